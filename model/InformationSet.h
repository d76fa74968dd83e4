#pragma once

#include "model/RemoteObject.h"

#include <memory>

namespace Dazorez {

class Stock;

// The news items of one stock. For now it only knows its stock; fetching and holding the items
// come with the news services.
class InformationSet : public RemoteObject
{
public:
    explicit InformationSet(const std::shared_ptr<Stock>& stock);
    ~InformationSet() override;

    // Empty once the stock is gone: the set does not keep its stock alive, or every stock and
    // its news set would hold each other for ever.
    std::shared_ptr<Stock> getStock() const { return _Stock.lock(); }

    void requestUpdate() override;

private:
    std::weak_ptr<Stock> _Stock;
};

} // namespace Dazorez
