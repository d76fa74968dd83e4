#include "view/dialogs/AlertDialogSupport.h"

#include "controller/AlertExpression.h"
#include "utilities/ApplicationStatus.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/PortfolioDialogFrame.h"

#include <QDate>
#include <QLineEdit>
#include <QLocale>

namespace Dazorez {

void lookUpAlertPrice(const std::string& name, const std::string& ticker, const std::string& source,
                      const QDate& day, QLineEdit& value)
{
    if (!day.isValid() || day > PortfolioDialogFrame::today()) {
        showDialogInformation("Niepoprawna data. Proszę o podanie poprawnej.");
        return;
    }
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

bool readAlertValue(const QString& text, float& value)
{
    bool ok = false;
    value = QLocale::c().toFloat(text, &ok);
    return ok;
}

std::string alertExpression(const QString& parameter, const QString& op, float value)
{
    return formatAlertExpression(parameter == QStringLiteral("Cena") ? "price" : "", op.toStdString(), value);
}

} // namespace Dazorez
