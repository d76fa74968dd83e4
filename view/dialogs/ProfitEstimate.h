#pragma once

#include <string>
#include <utility>

class QLabel;
class QString;

namespace Dazorez {

// The four rich-text labels in which the take-profit and stop-loss dialogs show what a planned
// sale would earn, before and after tax.
struct ProfitLabels
{
    QLabel* profitBeforeTax;
    QLabel* percentProfitBeforeTax;
    QLabel* profit;
    QLabel* percentProfit;
};

// The add dialogs write their percentages in parentheses, the remove dialogs without.
enum class PercentStyle { Parenthesised, Plain };

// The document head every label's text starts with.
QString profitMarkupPrefix();

// A percentage label's text in the colour of the profit: a percentage that is no number shows
// zero, an infinite one a dash.
QString profitPercentMarkup(float percentage, float profit, PercentStyle style);

// The black zero summary, in literal texts.
void showZeroProfitSummary(const ProfitLabels& labels);

// The four figures of a planned sale. gross is the sale's profit before its own commission and
// that profit as a percentage of what the units sold cost; the commission counts as it is stored,
// to the grosz, so that the dialog adding an order and the one removing it show the same figures.
// Nothing is rounded here: each figure is rounded once, where it is shown.
struct SaleProfitFigures
{
    double profitBeforeTax;
    double percentBeforeTax;
    double profitAfterTax;
    double percentAfterTax;
};
SaleProfitFigures saleProfitFigures(const std::pair<double, double>& gross, float commission, double taxRate);

// A stored activation limit as the dialogs and tables show it: two decimals, like prices; an
// empty text stays empty.
QString limitText(const std::string& stored);

// Sells amount units at limit against the position's open purchases, oldest first; the
// commission is the sale's. A loss is shown as it is: no tax is taken off it.
void showProfitEstimate(const ProfitLabels& labels, PercentStyle style, const std::string& portfolio,
                        const std::string& name, const std::string& ticker, const std::string& source, int amount,
                        float limit, float commission);

} // namespace Dazorez
