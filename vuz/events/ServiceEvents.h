#pragma once

// Events of the download, news and broker machinery.

#include "vuz/events/MessageFamilies.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Dazorez {

class NolSecurityInfo;

// Progress of a long step: "ParseXmlData", "GroupedParseXmlData", "ParseXmlGroupedData",
// "ImportXmlData" or "InformationSet"; each listener follows only the steps it shows.
class EvtProgressChanged final : public NamedMessage<EvtProgressChanged>
{
public:
    EvtProgressChanged(std::int32_t current, std::int32_t total, std::string stepName)
        : _Current(current), _Total(total), _StepName(std::move(stepName))
    {
    }
    std::int32_t getCurrent() const { return _Current; }
    std::int32_t getTotal() const { return _Total; }
    const std::string& getStepName() const { return _StepName; }

private:
    const std::int32_t _Current;
    const std::int32_t _Total;
    const std::string _StepName;
};

// Takes ownership of a freshly made event, ready for posting.
inline Vuz::MessagePtr makeEvtProgressChanged(EvtProgressChanged* event)
{
    return Vuz::MessagePtr(event);
}

// A JSON-RPC reply arrived, and was parsed.
class EvtJsonRpcDownloadFinished final : public JsonRpcEvent<EvtJsonRpcDownloadFinished> { using JsonRpcEvent::JsonRpcEvent; };
class EvtJsonRpcParsingFinished final : public JsonRpcEvent<EvtJsonRpcParsingFinished> { using JsonRpcEvent::JsonRpcEvent; };

// One quotation snapshot from the broker's library, shared by every holder, never changed.
class EvtNolSecurityInfoChanged final : public NamedMessage<EvtNolSecurityInfoChanged>
{
public:
    explicit EvtNolSecurityInfoChanged(std::shared_ptr<NolSecurityInfo> info) : _Info(std::move(info)) {}
    const std::shared_ptr<NolSecurityInfo>& getSecurityInfo() const { return _Info; }

private:
    const std::shared_ptr<NolSecurityInfo> _Info;
};

// A broker account arrived or changed.
class EvtBossaAccountChanged final : public NamedMessage<EvtBossaAccountChanged>
{
public:
    explicit EvtBossaAccountChanged(std::string accountNumber) : _AccountNumber(std::move(accountNumber)) {}
    const std::string& getAccountNumber() const { return _AccountNumber; }

private:
    const std::string _AccountNumber;
};

} // namespace Dazorez
