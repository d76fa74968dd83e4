#pragma once

#include "model/Portfolio.h"
#include "utilities/Singleton.h"

#include <map>
#include <memory>
#include <string>

namespace Dazorez {

class QuotationDataServer;

// The user's portfolios, by internal name and by display name, as loaded at start-up.
class PortfolioManager : public Singleton<PortfolioManager>
{
public:
    PortfolioManager();
    ~PortfolioManager();

    // Replaces what the manager holds with the stored portfolios (the program's data server
    // unless another is given). A failed query throws DzException and leaves the lists as they were.
    bool loadPortfolios();
    bool loadPortfolios(QuotationDataServer& server);

    // Empty pointers for a name the manager does not hold.
    PortfolioPtr getPortfolio(const std::string& name) const;
    PortfolioPtr getPortfolioByDisplayName(const std::string& displayName) const;
    const std::map<std::string, PortfolioPtr>& portfolios() const { return _ByName; }

private:
    std::map<std::string, PortfolioPtr> _ByName;
    std::map<std::string, PortfolioPtr> _ByDisplayName;
};

} // namespace Dazorez
