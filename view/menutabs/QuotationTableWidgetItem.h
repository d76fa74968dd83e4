#pragma once

#include <QTableWidgetItem>
#include <QVariant>

// The cell of the quotation tables and of the other tables that show quotations (search results,
// portfolios, alerts). It keeps the raw value it was given, shows numbers in the locale's decimal
// form and sorts numerically, so "9,5" comes before "10,25" whatever the displayed precision;
// texts sort in Polish alphabetical order.
class QuotationTableWidgetItem : public QTableWidgetItem
{
public:
    QuotationTableWidgetItem();
    ~QuotationTableWidgetItem() override;

    // For the display role: the text built from the stored number; any other value (a name,
    // a date) as it was given.
    QVariant data(int role) const override;
    // Giving a display value also keeps it as the sort value.
    void setData(int role, const QVariant& value) override;
    bool operator<(const QTableWidgetItem& other) const override;

    QVariant sortValue() const;

    // Exchange rates show four decimals wherever they are shown, in this form.
    static const int ExchangeRateDecimals = 4;
    static QString exchangeRateText(double rate);

    // The row of the owning table's data that a plot-icon cell stands for; -1 elsewhere.
    int _RowIndex = -1;
    QVariant _SortValue;
    bool _IsPercent = false;
    // Decimals of the display text; -1 picks two to four by the value.
    int _Precision = -1;
};
