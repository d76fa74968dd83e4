#pragma once

#include <QWidget>

namespace Dazorez {

// The quotations page: the tables of the session's quotations by market and instrument kind.
class QuotationTab : public QWidget
{
    Q_OBJECT
public:
    explicit QuotationTab(QWidget* parent = nullptr);
    ~QuotationTab() override;

    // Builds the page's tables and connects its controls; once, after the main window's form exists.
    void initialize();
};

} // namespace Dazorez
