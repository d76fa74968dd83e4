#pragma once

#include <memory>
#include <string>

namespace Dazorez {

class BossaAccount;
class NolSecurityInfo;

// What the broker binding tells the broker tab. Every call arrives on the GUI thread, in the order
// the library delivered its data, so an implementation may touch widgets.
class BossaApiEventListener
{
public:
    virtual void statusMessage(const std::string& text) = 0;
    virtual void accountChanged(std::shared_ptr<BossaAccount> account) = 0;
    virtual void securityInfoChanged(std::shared_ptr<NolSecurityInfo> info) = 0;

protected:
    ~BossaApiEventListener() = default;
};

} // namespace Dazorez
