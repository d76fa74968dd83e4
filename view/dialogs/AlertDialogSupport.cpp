#include "view/dialogs/AlertDialogSupport.h"

#include "controller/AlertExpression.h"
#include "utilities/ApplicationStatus.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/PortfolioDialogFrame.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>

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

std::string typedAlertExpression(const char* title, const QComboBox& parameter, const QComboBox& op,
                                 const QLineEdit& value)
{
    bool ok = false;
    const float threshold = QLocale::c().toFloat(value.text(), &ok);
    if (!ok) {
        showDialogWarning(title, "Niepoprawna wartość parametru.");
        return std::string();
    }
    return formatAlertExpression(parameter.currentText() == QStringLiteral("Cena") ? "price" : "",
                                 op.currentText().toStdString(), threshold);
}

} // namespace Dazorez
