#pragma once

#include "vuz/Sender.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Nol {
struct AccountRecord;
}

namespace Dazorez {

// One account at the broker: its number, named amounts of money and held securities.
class BossaAccount
{
public:
    enum Type { NoType = 0, Shares = 1, Futures = 2 };

    // Also sets the type from the number's first six characters.
    void setNumber(const std::string& number);
    const std::string& getNumber() const { return _Number; }
    int getType() const { return _Type; }
    // "Akcje - 00-55-...", "Kontrakty - 00-22-...", "Nieznany - ..."
    std::string getDisplayName() const;
    float getFund(const std::string& name) const;
    void setFund(const std::string& name, float value) { _Funds[name] = value; }
    void setPosition(const std::string& name, int units) { _Positions[name] = units; }
    const std::map<std::string, float>& getFunds() const { return _Funds; }
    const std::map<std::string, int>& getPositions() const { return _Positions; }
    // Number or funds differ; type and positions are not compared.
    bool differs(const BossaAccount& other) const;

private:
    std::string _Number;
    int _Type = NoType;
    std::map<std::string, float> _Funds;
    std::map<std::string, int> _Positions;
};

typedef std::shared_ptr<BossaAccount> BossaAccountPtr;

// An account built from one of the library's account records. An amount that is not a number
// counts as 0; of two amounts of one name the later wins.
BossaAccountPtr makeBossaAccount(const Nol::AccountRecord& record);

// The latest account of every number the broker reported; announces new and changed ones with
// EvtBossaAccountChanged. The library's thread stores, the GUI thread reads: every access locks.
class BossaAccountManager : public Vuz::Sender
{
public:
    static std::shared_ptr<BossaAccountManager> instance();

    // By number, or by display name; null when unknown or empty.
    BossaAccountPtr getAccount(const std::string& numberOrDisplayName) const;
    void updateAccount(const BossaAccountPtr& account);

private:
    mutable std::mutex _Mutex;
    std::map<std::string, BossaAccountPtr> _Accounts;
};

} // namespace Dazorez
