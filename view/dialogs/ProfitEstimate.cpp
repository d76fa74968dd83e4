#include "view/dialogs/ProfitEstimate.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/NumberText.h"

#include <QLabel>
#include <QString>

#include <cmath>

namespace Dazorez {

namespace {

const char* const Tail = "</span></p></body></html>";

void setRichText(QLabel* label, const QString& piece)
{
    label->setTextFormat(Qt::RichText);
    label->setText(profitMarkupPrefix() + piece);
}

QString colourOf(double profit)
{
    if (profit < 0.0)
        return "#ff0000";
    if (profit > 0.0)
        return "#008000";
    return "#000000";
}

QString formatted(double value)
{
    return shownNumber(value, 2);
}

QString amountPiece(double value, const QString& colour)
{
    return "<span style=\"font-weight:600; color:" + colour + ";\">" + formatted(value) + Tail;
}

// A percentage that is no number (nothing bought, or no profit to take tax from) shows zero; an
// infinite one (a gain on a purchase that cost nothing) a dash.
QString percentPiece(double value, const QString& colour, PercentStyle style)
{
    const QString open = "<span style=\"color:" + colour + ";\">";
    if (std::isinf(value))
        return open + (style == PercentStyle::Parenthesised ? "(-)" : "-") + Tail;
    const QString number = formatted(std::isnan(value) ? 0.0 : value);
    if (style == PercentStyle::Parenthesised)
        return open + "(" + number + "%)" + Tail;
    return open + number + "%" + Tail;
}

double taxRate()
{
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    bool ok = false;
    const double tax = QString::fromStdString(options->textOrEmpty(Option::Tax)).toDouble(&ok);
    // A rate that is no number takes nothing off.
    return ok ? tax / 100.0 : 0.0;
}

} // namespace

QString profitMarkupPrefix()
{
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">"
           "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">p, li { white-space: "
           "pre-wrap; }</style></head><body style=\" font-family:'MS Shell Dlg 2'; font-weight:400; "
           "font-style:normal;\"><p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
           "-qt-block-indent:0; text-indent:0px;\">";
}

QString profitPercentMarkup(float percentage, float profit, PercentStyle style)
{
    return profitMarkupPrefix() + percentPiece(percentage, colourOf(profit), style);
}

void showZeroProfitSummary(const ProfitLabels& labels)
{
    setRichText(labels.profitBeforeTax, QString("<span style=\"font-weight:600; color:#000000;\">0.0") + Tail);
    setRichText(labels.percentProfitBeforeTax, QString("<span style=\" color:#000000;\">0.0%") + Tail);
    setRichText(labels.profit, QString("<span style=\"font-weight:600; color:#000000;\">0.0") + Tail);
    setRichText(labels.percentProfit, QString("<span style=\"color:#000000;\">0.0%") + Tail);
}

SaleProfitFigures saleProfitFigures(const std::pair<double, double>& gross, float commission, double taxRate)
{
    const double a = gross.first;
    const double b = gross.second;
    const double p = a - std::round(static_cast<double>(commission) * 100.0) / 100.0;
    const double r = p / (a / b);
    SaleProfitFigures figures{p, r, p, r * p / p};
    // A loss is shown as it is: no tax is taken off it.
    if (p > 0.0) {
        figures.profitAfterTax = p - taxRate * p;
        figures.percentAfterTax = figures.profitAfterTax * r / p;
    }
    return figures;
}

QString limitText(const std::string& stored)
{
    if (stored.empty())
        return QString();
    return shownNumber(QString::fromStdString(stored).toDouble(), 2);
}

void showProfitEstimate(const ProfitLabels& labels, PercentStyle style, const std::string& portfolio,
                        const std::string& name, const std::string& ticker, const std::string& source, int amount,
                        float limit, float commission)
{
    const SaleProfitFigures figures = saleProfitFigures(
        QuotationDataServer::instance()->computeSaleProfit(portfolio, name, ticker, source, amount, limit, false),
        commission, taxRate());
    const QString colour = colourOf(figures.profitBeforeTax);
    setRichText(labels.profitBeforeTax, amountPiece(figures.profitBeforeTax, colour));
    setRichText(labels.percentProfitBeforeTax, percentPiece(figures.percentBeforeTax, colour, style));
    setRichText(labels.profit, amountPiece(figures.profitAfterTax, colour));
    setRichText(labels.percentProfit, percentPiece(figures.percentAfterTax, colour, style));
}

} // namespace Dazorez
