#pragma once

#include <QString>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace Dazorez {

// Stores one option at once: set, then save of that key.
void storeOption(const std::string& key, const std::string& value);

// A port the proxy can use, read as every port of the program is; 0 when the text names none.
int proxyPort(const QString& text);

// The commissions and the tax, in the order in which the first-start wizard and the settings
// dialog check and store them, with their limits and the refusal each shows.
struct CostOption
{
    const char* key;
    float below; // exclusive upper limit, 0 for none
    float most;  // inclusive upper limit, 0 for none
    const char* refusal;
};
constexpr int CostOptionCount = 7;
extern const CostOption CostOptions[CostOptionCount];

// The option's refusal followed by the field it names, as the portfolio page of the first-start
// wizard and of the settings dialog shows it: "Niepoprawna wartość prowizji.\nPole: Prowizje
// akcje, Kupno/Sprzedaż (%).", so that the user of four alike commission fields sees which one.
std::string costRefusal(int option);

// Whether a number is within the option's limits: above 0 (or, with zeroTax, a tax of 0 too),
// below its exclusive and not above its inclusive upper limit.
bool withinLimits(const CostOption& option, float value, bool zeroTax);

// The forms' fields of those options, in the same order; both forms name them alike.
template <class Form>
std::array<QLineEdit*, CostOptionCount> costFields(Form& form)
{
    return {form.commissionLineEdit,           form.minCommissionLineEdit,     form.commissionDaytradingLineEdit,
            form.minCommissionDaytradingLineEdit, form.futuresCommissionLineEdit, form.futuresCommissionDaytradingLineEdit,
            form.taxLineEdit};
}

// The proxy fields of a form, as the first-start wizard and the settings dialog share them.
struct ProxyFields
{
    QCheckBox* useProxy;
    QLineEdit* server;
    QLineEdit* port;
    QCheckBox* authorization;
    QLineEdit* userName;
    QLineEdit* password;
};

// With the proxy on: the server, the port (1-65535) and, with authorization, the user name and
// password. A failed check shows its refusal, puts the focus on its field and gives false;
// `showField`, when given, is told the field before the refusal shows (a dialog of several pages
// turns to the field's page).
bool checkProxyFields(const ProxyFields& fields, const std::function<void(QWidget*)>& showField = {});
// With the proxy off, use_proxy becomes "0" when it is stored and nothing else changes. With it on,
// the fields are checked first: refused, nothing is stored (false); else use_proxy = "1" and the
// rest are stored as typed. The proxy password is stored but never logged.
bool storeProxyFields(const ProxyFields& fields);

} // namespace Dazorez
