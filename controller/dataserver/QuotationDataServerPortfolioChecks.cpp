#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "model/PortfolioOperation.h"
#include "utilities/LogManager.h"
#include "utilities/NumberText.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Dazorez {
namespace PortfolioDetail {

namespace {

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// A value as the user entered it: the fewest digits that give the same float back, in the form the
// user reads ("1 234,5"), and nan or inf as they are, since those are what the message has to point at.
std::string shown(float value)
{
    char text[64];
    if (std::isfinite(value) && std::fabs(value) < 1e15f) {
        for (int decimals = 0; decimals <= 9; ++decimals) {
            std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
            if (std::strtof(text, nullptr) == value)
                break;
        }
    } else {
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    }
    return utf8(shownNumberText(std::string(text)));
}

std::string limitText(long long value)
{
    return utf8(shownWholeNumber(value));
}

// "<field> <value> jest nieprawidłowa (dozwolona od <low> do <high>)": every field named here is
// feminine in Polish.
std::string outOfRange(const char* field, const std::string& value, const std::string& low, const std::string& high)
{
    return std::string(field) + " " + value + " jest nieprawidłowa (dozwolona od " + low + " do " + high + ")";
}

// The value is compared as it would be stored, to the grosz; written so that NaN fails too.
std::string moneyFault(const char* field, float value, int leastGrosze)
{
    if (value >= 0.0 && std::round(value * 100.0) >= leastGrosze && value <= MostMoney)
        return std::string();
    return outOfRange(field, shown(value), shown(leastGrosze / 100.0f), limitText(static_cast<long long>(MostMoney)));
}

std::string dateFault(const boost::gregorian::date& date)
{
    if (!date.is_special())
        return std::string();
    return "data operacji " + boost::gregorian::to_simple_string(date)
           + " jest nieprawidłowa (wymagana data w postaci RRRR-MM-DD)";
}

bool isStoredDate(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    try {
        const boost::gregorian::date date = boost::gregorian::from_simple_string(text);
        // Round trip: "2011-02-30" and other texts that the parser bends are not dates.
        return !date.is_special() && boost::gregorian::to_iso_extended_string(date) == text;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::string tradeFault(const boost::gregorian::date& date, int amount, float price, float commission,
                       const char* priceName)
{
    std::string fault = dateFault(date);
    if (fault.empty())
        fault = amountFault(amount);
    if (fault.empty())
        fault = moneyFault(priceName, price, 0);
    if (fault.empty())
        fault = moneyFault("prowizja", commission, 0);
    return fault;
}

std::string tradeFault(const PortfolioOperation& op)
{
    return tradeFault(op.date, op.amount, op.price, op.commission, "cena");
}

std::string amountFault(int amount)
{
    return amount < 1 ? outOfRange("liczba akcji", limitText(amount), "1", limitText(MostUnits)) : std::string();
}

std::string priceFault(float price, const char* priceName)
{
    return moneyFault(priceName, price, 0);
}

std::string unitsFault(long long mostHeld)
{
    if (mostHeld <= MostUnits)
        return std::string();
    return "w portfelu byłoby " + limitText(mostHeld) + " akcji, a może ich być najwyżej " + limitText(MostUnits);
}

std::string splitFault(const PortfolioOperation& op)
{
    std::string fault = dateFault(op.date);
    if (fault.empty() && op.ratio < 1)
        fault = "stosunek " + limitText(op.ratio) + " jest nieprawidłowy (dozwolony od 1 do "
                + limitText(MostUnits) + ")";
    return fault;
}

std::string cashFault(float value, float tax, const std::string& type, const std::string& date)
{
    if (type != "payment" && type != "payout" && type != "dividend")
        return "rodzaj operacji \"" + type + "\" jest nieprawidłowy (dozwolone: payment, payout, dividend)";
    if (!isStoredDate(date))
        return "data \"" + date + "\" jest nieprawidłowa (wymagana data w postaci RRRR-MM-DD)";
    // Less than one grosz would be stored as nothing.
    std::string fault = moneyFault("kwota", value, 1);
    if (fault.empty() && !(tax >= 0.0f && tax <= 100.0f))
        fault = outOfRange("stawka podatku", shown(tax), "0", "100");
    return fault;
}

std::string refusedOperationText(const PortfolioOperation& op, const std::string& reason)
{
    const char* what = "kupna";
    if (op.type == PortfolioOperation::Sell)
        what = "sprzedaży";
    else if (op.type == PortfolioOperation::Split)
        what = "podziału";
    else if (op.type == PortfolioOperation::Resplit)
        what = "scalenia";
    return std::string("Nie można zapisać ") + what + " akcji spółki \"" + op.name + "\": " + reason
           + ". Operacja nie została zapisana.";
}

std::string logRefusal(const std::string& text)
{
    LogManager::instance()->log("Portfolio: input refused, nothing stored: " + text);
    return text;
}

} // namespace PortfolioDetail
} // namespace Dazorez
