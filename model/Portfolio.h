#pragma once

#include <memory>
#include <string>

namespace Dazorez {

// One of the user's portfolios as the lists show it: the internal name that every stored row
// refers to, the name shown to the user and the owner (-1 for every portfolio the program makes).
class Portfolio
{
public:
    Portfolio(std::string name, std::string displayName, int owner);

    const std::string& getName() const { return _Name; }
    const std::string& getDisplayName() const { return _DisplayName; }
    int getOwner() const { return _Owner; }

private:
    std::string _Name;
    std::string _DisplayName;
    int _Owner;
};

typedef std::shared_ptr<Portfolio> PortfolioPtr;

} // namespace Dazorez
