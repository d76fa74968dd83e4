#include "view/dialogs/AlertDialogSupport.h"

#include "controller/AlertExpression.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/NumberText.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/PortfolioDialogFrame.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

namespace Dazorez {

void lookUpAlertPrice(const std::string& name, const std::string& ticker, const std::string& source,
                      const QDate& day, QLineEdit& value)
{
    if (!day.isValid()) {
        showDialogInformation("Niepoprawna data. Proszę o podanie poprawnej.");
        return;
    }
    if (!PortfolioDialogFrame::checkNotInFuture(day))
        return;
    const std::string price = PortfolioDialogFrame::priceOnDate(name, ticker, source, day, true);
    if (price.empty()) {
        showDialogInformation("Nie było notowań w podanym dniu dla wybranej spółki lub nie są jeszcze ściągniete "
                              "najnowsze notowania - poczekaj kilka minut aż zostaną one automatycznie pobrane "
                              "(notowania są dostępne około godziny 18:15 po zakończeniu sesji).");
        return;
    }
    // As the database holds it: the user sees the stored close, not a reformatted one.
    value.setText(QString::fromStdString(price));
    ApplicationStatus::instance()->setUserActivity();
}

QString shownAlertCondition(const std::string& expression)
{
    std::string shown = expression;
    const std::size_t word = shown.find("price");
    if (word != std::string::npos)
        shown.replace(word, 5, "cena");
    const std::string value = extractAlertValue(shown);
    const std::size_t at = value.empty() ? std::string::npos : shown.find(value);
    if (at == std::string::npos)
        return QString::fromStdString(shown);
    return QString::fromStdString(shown.substr(0, at)) + shownNumberText(value)
           + QString::fromStdString(shown.substr(at + value.size()));
}

std::string typedAlertExpression(const char* title, const QComboBox& parameter, const QComboBox& op,
                                 const QLineEdit& value)
{
    float threshold = 0.0f;
    if (!readTypedNumber(value.text(), threshold)) {
        showDialogWarning(title, "Niepoprawna wartość parametru.");
        return std::string();
    }
    return formatAlertExpression(parameter.currentText() == QStringLiteral("Cena") ? "price" : "",
                                 op.currentText().toStdString(), threshold);
}

} // namespace Dazorez
