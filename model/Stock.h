#pragma once

#include <memory>
#include <string>

namespace Dazorez {

class InformationSet;

// One share or NewConnect share as the share list hands it out: its identity and its news set.
// Held by shared pointer; setData needs that, since the news set is given the stock itself.
class Stock : public std::enable_shared_from_this<Stock>
{
public:
    Stock();
    Stock(std::string id, std::string name, std::string ticker, std::string source);
    // Copies the texts and shares the news set; the copy is not yet owned by any pointer.
    Stock(const Stock& other);
    Stock& operator=(const Stock& other);
    ~Stock();

    std::string getId() const { return _Id; }
    std::string getName() const { return _Name; }
    std::string getTicker() const { return _Ticker; }
    std::string getSource() const { return _Source; }
    std::shared_ptr<InformationSet> getInformationSet() const { return _Data; }

    // Gives the stock a new, empty news set. Throws std::bad_weak_ptr when no shared pointer
    // owns the stock.
    void setData();

    // By name, then ticker, then source, byte by byte. Comparing the parts one by one keeps
    // ("AB", "C") and ("A", "BC") apart in sorted sets.
    bool operator<(const Stock& other) const;

private:
    std::string _Id;
    std::string _Name;
    std::string _Ticker;
    std::string _Source;
    std::shared_ptr<InformationSet> _Data;
};

typedef std::shared_ptr<Stock> StockPtr;

} // namespace Dazorez
