#include "view/dialogs/OptionFields.h"

#include "network/AccountExchange.h"
#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"

#include <QCheckBox>
#include <QLineEdit>

namespace Dazorez {

const CostOption CostOptions[CostOptionCount] = {
    {Option::Commission.name, 100.f, 0.f, "Niepoprawna wartość prowizji."},
    {Option::MinCommission.name, 0.f, 0.f, "Niepoprawna wartość minimalnej prowizji."},
    {Option::DaytradingCommission.name, 100.f, 0.f, "Niepoprawna wartość prowizji (daytrading)."},
    {Option::MinDaytradingCommission.name, 0.f, 0.f, "Niepoprawna wartość minimalnej prowizji (daytrading)."},
    {Option::FuturesCommission.name, 0.f, 0.f, "Niepoprawna wartość prowizji dla kontraktów."},
    {Option::FuturesDaytradingCommission.name, 0.f, 0.f, "Niepoprawna wartość prowizji dla kontraktów (daytrading)."},
    {Option::Tax.name, 0.f, 100.f, "Niepoprawna wartość podatku."},
};

namespace {

// The cost fields as the portfolio page shows them (the box's title, the label before the field
// and the unit after it), in the order of CostOptions.
const char* const CostFieldNames[CostOptionCount] = {
    "Prowizje akcje, Kupno/Sprzedaż (%)",
    "Prowizje akcje, Kupno/Sprzedaż (min.)",
    "Prowizje akcje, Kupno/Sprzedaż (daytrading) (%)",
    "Prowizje akcje, Kupno/Sprzedaż (daytrading) (min.)",
    "Prowizje kontrakty, Kupno/Sprzedaż",
    "Prowizje kontrakty, Kupno/Sprzedaż (daytrading)",
    "Podatek, Wysokość podatku",
};

} // namespace

std::string costRefusal(int option)
{
    return std::string(CostOptions[option].refusal) + "\nPole: " + CostFieldNames[option] + ".";
}

bool withinLimits(const CostOption& option, float value, bool zeroTax)
{
    const bool isTax = option.most > 0.f;
    if ((zeroTax && isTax) ? value < 0.f : value <= 0.f)
        return false;
    return !(option.below > 0.f && value >= option.below) && !(option.most > 0.f && value > option.most);
}

void storeOption(const std::string& key, const std::string& value)
{
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    options->set(key, value);
    options->save(key);
}

int proxyPort(const QString& text)
{
    return ServiceSettings::portOr(text.toStdString(), 0);
}

bool checkProxyFields(const ProxyFields& fields, const std::function<void(QWidget*)>& showField)
{
    if (!fields.useProxy->isChecked())
        return true;
    const auto refuse = [&showField](QLineEdit* field, const char* text) {
        if (showField)
            showField(field);
        AccountBoxes::information(text);
        field->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (fields.server->text().isEmpty())
        return refuse(fields.server, "Niepoprawna nazwa serwera proxy.");
    if (proxyPort(fields.port->text()) == 0)
        return refuse(fields.port, "Niepoprawny numer portu serwera proxy.");
    const bool authorization = fields.authorization->isChecked();
    if (authorization && fields.userName->text().isEmpty())
        return refuse(fields.userName, "Niepoprawna nazwa użytkownika dla serwera proxy.");
    if (authorization && fields.password->text().isEmpty())
        return refuse(fields.password, "Niepoprawne hasło użytkownika dla serwera proxy.");
    return true;
}

bool storeProxyFields(const ProxyFields& fields)
{
    const auto utf8 = [](const QLineEdit* field) { return field->text().toUtf8().toStdString(); };
    if (!fields.useProxy->isChecked()) {
        if (ApplicationOptions::instance()->contains(Option::UseProxy))
            storeOption(Option::UseProxy, "0");
        return true;
    }
    // A refused proxy leaves the stored one whole: a use_proxy without a usable server would make
    // every later save fail until the box is unticked.
    if (!checkProxyFields(fields))
        return false;
    storeOption(Option::UseProxy, "1");
    const bool authorization = fields.authorization->isChecked();
    storeOption(Option::ProxyServer, utf8(fields.server));
    storeOption(Option::ProxyPort, utf8(fields.port));
    if (authorization) {
        storeOption(Option::ProxyAuthorization, "1");
        storeOption(Option::ProxyUserName, utf8(fields.userName));
        // Stored as typed: the proxy needs it back. settings.dat is readable by its owner only.
        storeOption(Option::ProxyUserPassword, utf8(fields.password));
    } else if (ApplicationOptions::instance()->contains(Option::ProxyAuthorization)) {
        storeOption(Option::ProxyAuthorization, "0");
    }
    return true;
}

} // namespace Dazorez
