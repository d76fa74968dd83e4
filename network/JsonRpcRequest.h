#pragma once

#include "controller/Request.h"
#include "network/ServiceRequest.h"
#include "vuz/Sender.h"

#include <json/value.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Dazorez {

// One call of a JSON-RPC 2.0 method of the services, run by the worker pool: the body is POSTed
// to the API path, the reply parsed and handed to the callbacks, and two events tell the GUI
// thread how far the request got.
//
// Each request takes its own id when it is built, so two requests built before either runs still
// carry different ids; requestCounter() is the id of the newest request built so far.
class JsonRpcRequest : public Request, public Vuz::Sender
{
public:
    // Sends the body to the path and returns the reply's body; raises when the connection fails.
    using Transport = std::function<std::string(const std::string& path, const std::string& body)>;

    JsonRpcRequest();
    ~JsonRpcRequest() override;

    static std::uint64_t requestCounter();

    std::uint64_t getId() const { return _Id; }
    void setMethod(const std::string& name);
    // A repeated name replaces the value and is written again at the place of this call. The
    // value goes out in the bytes the services hold it in (Windows-1250 unless it is one of their
    // UTF-8 texts).
    void addParam(const std::string& name, const std::string& value,
                  ServiceCharset charset = ServiceCharset::Windows1250);
    void addCallback(Callback callback);
    // The parsed reply (null before it is parsed); it stays as long as the request.
    const Json::Value& getReply() const;
    // The reply's body as it came (empty before it came), for a reader of its own.
    const std::string& getRawReply() const { return _RawReply; }

    // Test seam: where the body goes; by default the program's DataDownloader.
    void setTransport(Transport transport);

    void run() override;
    // The body as sent: one line of JSON in the services' bytes. Raises Windows1250Error (after
    // logging it) for a text the services' encoding cannot hold; nothing is sent then.
    std::string buildBody() const;
    std::string post(const std::string& path, const std::string& body) const;
    void dispatchReply();

private:
    static std::atomic<std::uint64_t> s_RequestCounter;

    const std::uint64_t _Id;
    std::string _Method;
    struct Param
    {
        std::string value;
        ServiceCharset charset;
    };
    std::map<std::string, Param> _Params;
    std::vector<std::map<std::string, Param>::const_iterator> _ParamOrder;
    std::string _RawReply;
    // A reply of the plain form is certain to parse: its tree is built when first asked for.
    mutable std::mutex _ReplyMutex;
    mutable bool _ReplyPending = false;
    mutable Json::Value _Result;
    Transport _Transport;
};

// The value as decimal text.
std::string uint64ToString(std::uint64_t value);

} // namespace Dazorez
