#include "network/JsonRpcRequest.h"

#include "network/DataDownloader.h"
#include "network/JsonScanner.h"
#include "network/ServerManager.h"
#include "utilities/LogManager.h"
#include "vuz/events/ServiceEvents.h"

#include <json/reader.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <sstream>
#include <utility>

namespace Dazorez {

namespace {

// JSON string contents, as the services expect them: the text in the bytes they hold it in, the
// quotation mark and the reverse solidus escaped, control bytes as \u00XX, every other byte as it
// is.
void appendEscaped(std::string& out, const std::string& text,
                   ServiceCharset charset = ServiceCharset::Windows1250)
{
    static const char hex[] = "0123456789abcdef";
    for (const char c : serviceBytes(text, charset)) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0x0f];
        } else {
            out += c;
        }
    }
}

// Sets the finished flag however run() is left, last of all.
struct FinishGuard
{
    std::atomic<bool>& finished;
    ~FinishGuard() { finished = true; }
};

// Checks the form of a text without decoding its strings.
struct PlainFormCheck : JsonScanHandler
{
    bool wantsTexts() const override { return false; }
};

// Reads the reply into result (left as it was when the text is refused, and the reasons then go
// to errors).
bool parseReply(const std::string& reply, Json::Value& result, std::string* errors)
{
    Json::CharReaderBuilder builder;
    // Replies carry no comments worth keeping; collecting them costs a long reply dearly.
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // Refused before the reader, which would only throw on it after recursing that deep.
    if (jsonNestingDepth(reply.data(), reply.data() + reply.size()) > JsonNestingLimit) {
        if (errors)
            *errors = "Nesting deeper than " + std::to_string(JsonNestingLimit) + " levels";
        return false;
    }
    std::string reasons;
    Json::Value parsed;
    bool read = false;
    // The reader refuses some texts by throwing instead (nesting past its stack limit): they are
    // refused like any other, not left to the worker's last resort.
    try {
        read = reader->parse(reply.data(), reply.data() + reply.size(), &parsed, &reasons);
    } catch (const std::exception& error) {
        reasons = error.what();
    }
    if (!read) {
        if (errors)
            *errors = std::move(reasons);
        return false;
    }
    result = std::move(parsed);
    return true;
}

} // namespace

std::atomic<std::uint64_t> JsonRpcRequest::s_RequestCounter{0};

std::string uint64ToString(std::uint64_t value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(value));
    return buffer;
}

JsonRpcRequest::JsonRpcRequest()
    : _Id(++s_RequestCounter)
{
    _Priority = 2;
    _Finished = false;
}

JsonRpcRequest::~JsonRpcRequest()
{
    _Callbacks.clear();
    _Finished = true;
}

std::uint64_t JsonRpcRequest::requestCounter()
{
    return s_RequestCounter.load();
}

void JsonRpcRequest::setMethod(const std::string& name)
{
    _Method = name;
}

void JsonRpcRequest::addParam(const std::string& name, const std::string& value, ServiceCharset charset)
{
    auto position = _Params.find(name);
    if (position == _Params.end())
        position = _Params.emplace(name, Param{value, charset}).first;
    else
        position->second = Param{value, charset};
    _ParamOrder.push_back(position);
}

void JsonRpcRequest::addCallback(Callback callback)
{
    _Callbacks.push_back(std::move(callback));
}

const Json::Value& JsonRpcRequest::getReply() const
{
    std::lock_guard<std::mutex> lock(_ReplyMutex);
    if (_ReplyPending) {
        _ReplyPending = false;
        parseReply(_RawReply, _Result, nullptr);
    }
    return _Result;
}

void JsonRpcRequest::setTransport(Transport transport)
{
    _Transport = std::move(transport);
}

std::string JsonRpcRequest::buildBody() const
{
    std::string body = "{\"jsonrpc\": \"2.0\", \"method\": \"";
    appendEscaped(body, _Method);
    body += "\", \"params\": {";
    bool first = true;
    for (const auto& position : _ParamOrder) {
        if (!first)
            body += ", ";
        first = false;
        body += '"';
        appendEscaped(body, position->first);
        body += "\": \"";
        appendEscaped(body, position->second.value, position->second.charset);
        body += '"';
    }
    body += "}, \"id\": ";
    body += uint64ToString(_Id);
    body += '}';
    return body;
}

std::string JsonRpcRequest::post(const std::string& path, const std::string& body) const
{
    if (_Transport)
        return _Transport(path, body);
    return DataDownloader::instance()->httpsPost(path, body, "application/json", false);
}

void JsonRpcRequest::run()
{
    FinishGuard guard{_Finished};
    const std::string body = buildBody();
    _RawReply = post(ServerManager::getApiPath(), body);
    postEvent(Vuz::MessagePtr(new EvtJsonRpcDownloadFinished(static_cast<std::int64_t>(_Id))));

    // A long reply costs the full reader dearly: when it has the plain form, which that reader
    // surely reads, its tree waits until a callback asks for it, and one that reads the text
    // itself never has it built. Any other reply is parsed now, accepted or refused as ever.
    std::string errors;
    PlainFormCheck check;
    bool parsedOk = true;
    if (scanPlainJson(_RawReply.data(), _RawReply.data() + _RawReply.size(), check)) {
        std::lock_guard<std::mutex> lock(_ReplyMutex);
        _ReplyPending = true;
    } else {
        std::lock_guard<std::mutex> lock(_ReplyMutex);
        parsedOk = parseReply(_RawReply, _Result, &errors);
    }
    postEvent(Vuz::MessagePtr(new EvtJsonRpcParsingFinished(static_cast<std::int64_t>(_Id))));

    if (parsedOk)
        dispatchReply();
    else
        LogManager::instance()->log("ERROR: JSON Request: " + errors);
}

void JsonRpcRequest::dispatchReply()
{
    for (const Callback& callback : _Callbacks) {
        try {
            callback(std::static_pointer_cast<Request>(shared_from_this()));
        } catch (const std::exception& error) {
            LogManager::instance()->log(std::string("!!!ERROR: ") + error.what());
        }
    }
}

} // namespace Dazorez
