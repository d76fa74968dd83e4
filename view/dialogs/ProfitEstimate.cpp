#include "view/dialogs/ProfitEstimate.h"

#include "controller/QuotationDataServer.h"
#include "utilities/ApplicationOptions.h"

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

QString colourOf(float profit)
{
    if (profit < 0.0f)
        return "#ff0000";
    if (profit > 0.0f)
        return "#008000";
    return "#000000";
}

QString formatted(float value)
{
    return QString("%L1").arg(static_cast<double>(value), 0, 'f', 2);
}

QString amountPiece(float value, const QString& colour)
{
    return "<span style=\"font-weight:600; color:" + colour + ";\">" + formatted(value) + Tail;
}

// A percentage that is no number (nothing bought, or no profit to take tax from) shows zero; an
// infinite one (a gain on a purchase that cost nothing) a dash.
QString percentPiece(float value, const QString& colour, PercentStyle style)
{
    const QString open = "<span style=\"color:" + colour + ";\">";
    if (std::isinf(value))
        return open + (style == PercentStyle::Parenthesised ? "(-)" : "-") + Tail;
    const QString number = formatted(std::isnan(value) ? 0.0f : value);
    if (style == PercentStyle::Parenthesised)
        return open + "(" + number + "%)" + Tail;
    return open + number + "%" + Tail;
}

float taxRate()
{
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    bool ok = false;
    const float tax = QString::fromStdString(options->textOrEmpty("tax")).toFloat(&ok);
    // A rate that is no number takes nothing off.
    return ok ? tax / 100.0f : 0.0f;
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

void showProfitEstimate(const ProfitLabels& labels, PercentStyle style, const std::string& portfolio,
                        const std::string& name, const std::string& ticker, const std::string& source, int amount,
                        float limit, float commission)
{
    const std::pair<double, double> gross =
        QuotationDataServer::instance()->computeSaleProfit(portfolio, name, ticker, source, amount, limit, false);
    const float a = static_cast<float>(gross.first);
    const float b = static_cast<float>(gross.second);
    const float p = a - commission;
    const float r = p / (a / b);
    const QString colour = colourOf(p);
    setRichText(labels.profitBeforeTax, amountPiece(p, colour));
    setRichText(labels.percentProfitBeforeTax, percentPiece(r, colour, style));

    const float t = taxRate();
    float q = p;
    float s = r * p / p;
    if (p > 0.0f) {
        q = p - t * p;
        s = q * r / p;
    }
    setRichText(labels.profit, amountPiece(q, colour));
    setRichText(labels.percentProfit, percentPiece(s, colour, style));
}

} // namespace Dazorez
