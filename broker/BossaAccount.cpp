#include "broker/BossaAccount.h"

#include "controller/InstrumentKind.h"
#include "utilities/Windows1250.h"
#include "broker/NolRecords.h"
#include "vuz/events/ServiceEvents.h"

#include <QByteArray>

namespace Dazorez {

// The kinds' table names the account an order goes to by these very types.
static_assert(int(InstrumentKind::SharesAccount) == BossaAccount::Shares, "shares account types differ");
static_assert(int(InstrumentKind::DerivativesAccount) == BossaAccount::Futures, "derivatives account types differ");
static_assert(int(InstrumentKind::NoBrokerAccount) == BossaAccount::NoType, "untyped accounts differ");

void BossaAccount::setNumber(const std::string& number)
{
    _Number = number;
    const std::string prefix = number.substr(0, 6);
    _Type = prefix == "00-22-" ? Futures : Shares;
}

std::string BossaAccount::getDisplayName() const
{
    const std::string prefix = _Number.substr(0, 6);
    // A shares or futures account bears its kind's list name.
    const std::string word = prefix == "00-55-"   ? InstrumentKind::of(InstrumentKind::Shares).listName()
                             : prefix == "00-22-" ? InstrumentKind::of(InstrumentKind::Futures).listName()
                                                  : std::string("Nieznany");
    return word + " - " + _Number;
}

float BossaAccount::getFund(const std::string& name) const
{
    const auto found = _Funds.find(name);
    return found == _Funds.end() ? 0.0f : found->second;
}

bool BossaAccount::differs(const BossaAccount& other) const
{
    return _Number != other._Number || _Funds != other._Funds;
}

BossaAccountPtr makeBossaAccount(const Nol::AccountRecord& record)
{
    auto account = std::make_shared<BossaAccount>();
    account->setNumber(fromWindows1250(Nol::readText(&record, offsetof(Nol::AccountRecord, number),
                                                     sizeof(Nol::AccountRecord::number))));
    const auto* funds = Nol::read<const Nol::FundsEntry*>(&record, offsetof(Nol::AccountRecord, funds));
    const int fundsCount = Nol::read<std::int32_t>(&record, offsetof(Nol::AccountRecord, fundsCount));
    for (int i = 0; funds && i < fundsCount; ++i) {
        const Nol::FundsEntry* entry = funds + i;
        const std::string name = Nol::readText(entry, offsetof(Nol::FundsEntry, name), sizeof(Nol::FundsEntry::name));
        const std::string text = Nol::readText(entry, offsetof(Nol::FundsEntry, value), sizeof(Nol::FundsEntry::value));
        // The C-locale reading of the whole text; anything else in it makes it no number.
        bool ok = false;
        const float value = QByteArray::fromStdString(text).trimmed().toFloat(&ok);
        account->setFund(fromWindows1250(name), ok ? value : 0.0f);
    }
    const auto* positions = Nol::read<const Nol::PositionEntry*>(&record, offsetof(Nol::AccountRecord, positions));
    const int positionsCount = Nol::read<std::int32_t>(&record, offsetof(Nol::AccountRecord, positionsCount));
    for (int i = 0; positions && i < positionsCount; ++i) {
        const Nol::PositionEntry* entry = positions + i;
        account->setPosition(
            fromWindows1250(Nol::readText(entry, offsetof(Nol::PositionEntry, name), sizeof(Nol::PositionEntry::name))),
            Nol::read<std::int32_t>(entry, offsetof(Nol::PositionEntry, units)));
    }
    return account;
}

std::shared_ptr<BossaAccountManager> BossaAccountManager::instance()
{
    static const auto manager = std::make_shared<BossaAccountManager>();
    return manager;
}

BossaAccountPtr BossaAccountManager::getAccount(const std::string& numberOrDisplayName) const
{
    if (numberOrDisplayName.empty())
        return nullptr;
    std::lock_guard<std::mutex> lock(_Mutex);
    auto found = _Accounts.find(numberOrDisplayName);
    if (found != _Accounts.end())
        return found->second;
    const auto dash = numberOrDisplayName.find('-');
    if (dash == std::string::npos || dash + 2 > numberOrDisplayName.size())
        return nullptr;
    found = _Accounts.find(numberOrDisplayName.substr(dash + 2));
    return found == _Accounts.end() ? nullptr : found->second;
}

void BossaAccountManager::updateAccount(const BossaAccountPtr& account)
{
    if (!account)
        return;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        BossaAccountPtr& stored = _Accounts[account->getNumber()];
        if (stored && !account->differs(*stored))
            return;
        stored = account;
    }
    postEvent(std::make_shared<EvtBossaAccountChanged>(account->getNumber()));
}

} // namespace Dazorez
