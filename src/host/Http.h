// HTTP client on libcurl's multi interface, driven from the frame loop.
//
// Nothing runs on other threads: Http::poll() (once per frame) moves the transfers on without
// blocking and calls the finished requests' callbacks, on the main thread, each inside
// host::guarded. A request sent with a guard node calls back only while that node is alive and
// not released. TLS certificates and host names are always verified.
#pragma once
#include "host/Node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body; // POST only
    // Whole-request time-out; 0 means none of its own.
    long timeoutMs = 0;
    // Fails the request when no byte has arrived for this long, connecting included (a large file
    // on a slow link goes on as long as bytes keep coming); 0 means none.
    long stallTimeoutMs = 0;
    // The body cap of this request, smaller or larger than Http::kMaxBodyBytes (0: that one). It
    // counts the body as decoded (after Content-Encoding) while it arrives; a larger answer fails
    // as soon as it passes the cap.
    size_t maxBodyBytes = 0;
};

struct HttpResponse {
    // The HTTP status; 0 when no answer arrived (failed connection, time-out, cancel).
    long status = 0;
    // True when the transfer itself failed; status and body are then always 0 and empty, even when
    // part of an answer had arrived.
    bool failed = false;
    bool timedOut = false; // the whole-request time-out, or a stall (then `stalled` too)
    bool stalled = false;
    bool tooLarge = false; // the body passed the request's cap
    std::string error;     // transport error text when failed
    std::string body;
    // Answer headers in arrival order, names as sent.
    std::vector<std::pair<std::string, std::string>> headers;
    bool ok() const { return !failed && status == 200; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;
using HttpRequestId = uint64_t;

class Http {
public:
    static Http& getInstance();
    // Cancels everything (no callbacks) and drops the curl state; for shutdown and tests.
    static void destroyInstance();

    Http();
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Starts a request; its callback comes from a later poll(). Returns 0 when it could not start
    // (the callback then still comes, from the next poll, as a failure).
    HttpRequestId send(HttpRequest request, HttpCallback callback);
    // The same, but the callback is dropped when `guard` has expired or been released by then.
    HttpRequestId send(HttpRequest request, NodeWeak guard, HttpCallback callback);

    // Moves transfers on and delivers the finished ones. Call once per frame.
    void poll();
    // Drops one request, or all; their callbacks never come.
    void cancel(HttpRequestId id);
    void cancelAll();
    size_t pendingCount() const;

    // Answers larger than this fail with an error instead of growing without bound, unless the
    // request sets a cap of its own.
    static constexpr size_t kMaxBodyBytes = 32u << 20;
    // The cap for small text documents (server lists, login answers, notices, version files): many
    // times what they hold, and a bound on what a zipped answer may inflate to.
    static constexpr size_t kMaxDocumentBytes = 1u << 20;

    struct Transfer;

private:
    HttpRequestId start(HttpRequest&& request, HttpCallback&& callback, bool hasGuard, NodeWeak&& guard);
    void finish(Transfer& t);
    void failStalled();

    void* m_multi = nullptr;
    HttpRequestId m_nextId = 1;
    std::vector<std::unique_ptr<Transfer>> m_transfers;
    bool m_polling = false;
};

} // namespace host
