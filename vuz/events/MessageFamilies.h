#pragma once

// The shared bases of the program's events and messages. Each class of the program is one line
// on top of a base here; the bases differ only in their payload.

#include "vuz/Message.h"

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>

namespace Dazorez {

// "Dazorez::EvtShareListChanged" -> "EvtShareListChanged".
std::string bareClassName(const std::type_info& type);

// Names itself after the concrete class, so no class spells its own name out by hand.
template <class Derived>
class NamedMessage : public Vuz::Message
{
public:
    std::string getTypeName() const override
    {
        static const std::string name = bareClassName(typeid(Derived));
        return name;
    }
};

// Events that tell only that something changed; the receivers read the new state themselves.
template <class Derived>
using ChangeEvent = NamedMessage<Derived>;

// One name: a portfolio's or set's internal name, an instrument's name.
template <class Derived>
class NameEvent : public NamedMessage<Derived>
{
public:
    explicit NameEvent(std::string name) : _Name(std::move(name)) {}
    const std::string& getName() const { return _Name; }

private:
    const std::string _Name;
};

// One page address for the main window to open.
template <class Derived>
class UrlEvent : public NamedMessage<Derived>
{
public:
    explicit UrlEvent(std::string url) : _Url(std::move(url)) {}
    const std::string& getUrl() const { return _Url; }

private:
    const std::string _Url;
};

// One share or NewConnect share, by name and ticker.
template <class Derived>
class InstrumentEvent : public NamedMessage<Derived>
{
public:
    InstrumentEvent(std::string name, std::string ticker) : _Name(std::move(name)), _Ticker(std::move(ticker)) {}
    const std::string& getName() const { return _Name; }
    const std::string& getTicker() const { return _Ticker; }

private:
    const std::string _Name;
    const std::string _Ticker;
};

// The value of the process-wide JSON-RPC request counter when the event was made.
template <class Derived>
class JsonRpcEvent : public NamedMessage<Derived>
{
public:
    explicit JsonRpcEvent(std::int64_t requestId) : _RequestId(requestId) {}
    std::int64_t getRequestId() const { return _RequestId; }

private:
    const std::int64_t _RequestId;
};

} // namespace Dazorez
