#pragma once

#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/NameEvents.h"

#include <map>
#include <string>
#include <vector>

namespace Dazorez::Testing {

// The end-of-day change events of the five kinds, as "<kind> <name>", in the order delivered.
class EodChangeRecorder : public Vuz::Receiver
{
public:
    EodChangeRecorder()
    {
        setName("TestEodChangeRecorder");
        Vuz::Engine::instance()->registerReceiver(this);
        listen<EvtEodShareChanged>("shrs");
        listen<EvtEodIndexChanged>("inds");
        listen<EvtEodNcShareChanged>("ncon");
        listen<EvtEodEtfChanged>("etf");
        listen<EvtEodFutureChanged>("futr");
    }
    std::vector<std::string> changes;

private:
    template <class Event>
    void listen(const std::string& kind)
    {
        _Kinds[Vuz::messageTypeId<Event>()] = kind;
        setHandler(Vuz::messageTypeId<Event>(), this, &EodChangeRecorder::onChange<Event>);
        Vuz::Engine::instance()->registerEventListener(Vuz::messageTypeId<Event>(), this);
    }
    template <class Event>
    void onChange(Vuz::MessagePtr event)
    {
        changes.push_back(_Kinds[Vuz::messageTypeId<Event>()] + " " + std::static_pointer_cast<Event>(event)->getName());
    }
    std::map<std::string, std::string> _Kinds;
};

} // namespace Dazorez::Testing
