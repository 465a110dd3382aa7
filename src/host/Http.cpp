/*
 * Runs HTTP requests on one libcurl multi handle, with all progress made inside poll(). Each
 * request lives in a heap-allocated Transfer that start() fills and queues in m_transfers; libcurl
 * gets its raw address for the hooks below. poll() moves the transfers on, turns libcurl's results
 * into responses, fails the stalled ones, then takes the finished ones out of the list and calls
 * back. A request that could not start joins the same list already done. An easy handle is
 * detached from the multi handle before its Transfer is destroyed.
 */
#include "host/Http.h"

#include "host/Guard.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <mutex>
#include <string>

namespace host {

struct Http::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string requestBody;
    HttpResponse response;
    HttpCallback callback;
    bool hasGuard = false;
    NodeWeak guard;
    bool done = false;
    bool tooLarge = false;
    size_t maxBody = Http::kMaxBodyBytes;
    std::chrono::milliseconds stallLimit{0};
    std::chrono::steady_clock::time_point lastByte;
    curl_off_t bytesSeen = 0;

    // The easy handle goes first, because it may still refer to headerList and requestBody, which
    // libcurl does not copy.
    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
};

namespace {

using HttpClock = std::chrono::steady_clock;

// libcurl hands the body over as decoded, so the cap holds for what a zipped answer inflates to.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Http::Transfer*>(user);
    size_t n = size * count;
    t->lastByte = HttpClock::now();
    // Subtracting cannot wrap, since the body never grows past maxBody, while a sum could
    // overflow. With a cap of 10 and 8 bytes held, a chunk of 2 fits and one of 3 sets tooLarge,
    // from which poll() words the error.
    if (n > t->maxBody - t->response.body.size()) {
        t->tooLarge = true;
        return 0; // aborts the transfer
    }
    t->response.body.append(data, n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Http::Transfer*>(user);
    size_t n = size * count;
    t->lastByte = HttpClock::now();
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        t->response.headers.clear(); // a new answer after a redirect or a 100 Continue
        return n;
    }
    size_t colon = line.find(':');
    // The blank line that ends the headers has no colon and is passed over; past 200 headers the
    // rest are dropped. Returning n in both cases lets the transfer go on.
    if (colon == std::string::npos || t->response.headers.size() >= 200)
        return n;
    // In "Age:  7" the colon is at 3 and v at 6, giving "Age" and "7"; a header with nothing after
    // its colon gets an empty value.
    size_t v = line.find_first_not_of(" \t", colon + 1);
    t->response.headers.emplace_back(line.substr(0, colon), v == std::string::npos ? "" : line.substr(v));
    return n;
}

// Bytes on the wire either way (compressed ones too, before they make any body) keep a transfer alive.
int onProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
    auto* t = static_cast<Http::Transfer*>(user);
    if (dlnow + ulnow != t->bytesSeen) {
        t->bytesSeen = dlnow + ulnow;
        t->lastByte = HttpClock::now();
    }
    return 0;
}

std::unique_ptr<Http>& shared() {
    static std::unique_ptr<Http> h;
    return h;
}

} // namespace

Http& Http::getInstance() {
    auto& h = shared();
    if (!h)
        h = std::make_unique<Http>();
    return *h;
}

void Http::destroyInstance() {
    shared().reset();
}

Http::Http() {
    static std::once_flag once;
    // Global set-up runs once per process, even when the instance is dropped and made again.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_multi = curl_multi_init();
}

Http::~Http() {
    cancelAll();
    if (m_multi)
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

HttpRequestId Http::send(HttpRequest request, HttpCallback callback) {
    return start(std::move(request), std::move(callback), false, NodeWeak());
}

HttpRequestId Http::send(HttpRequest request, NodeWeak guard, HttpCallback callback) {
    // The separate flag is needed because an empty NodeWeak locks to null just like an expired
    // one: with true, an empty guard drops the callback.
    return start(std::move(request), std::move(callback), true, std::move(guard));
}

HttpRequestId Http::start(HttpRequest&& req, HttpCallback&& callback, bool hasGuard, NodeWeak&& guard) {
    auto t = std::make_unique<Transfer>();
    t->id = m_nextId++;
    t->callback = std::move(callback);
    t->hasGuard = hasGuard;
    t->guard = std::move(guard);
    t->requestBody = std::move(req.body);
    if (req.maxBodyBytes > 0)
        t->maxBody = req.maxBodyBytes;
    t->stallLimit = std::chrono::milliseconds(std::max(req.stallTimeoutMs, 0L));
    // The stall clock starts here, so time spent connecting counts.
    t->lastByte = HttpClock::now();
    CURL* e = curl_easy_init();
    t->easy = e;
    bool ok = e && m_multi;
    if (ok) {
        // Lets poll() get from a finished easy handle back to its Transfer. The address stays
        // valid when m_transfers grows, because the vector holds pointers.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // The limit on schemes is repeated for redirects, so an answer cannot send the client on
        // to another protocol.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        if (req.timeoutMs > 0)
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, req.timeoutMs);
        if (t->stallLimit.count() > 0) {
            curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
            curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        }
        for (const auto& [k, v] : req.headers) {
            // A header name or value with a line break would smuggle extra header lines.
            if (k.empty() || k.find_first_of("\r\n:") != std::string::npos ||
                v.find_first_of("\r\n") != std::string::npos)
                continue;
            // libcurl reads "Name:" with nothing after it as an order to leave that header out;
            // "Name;" sends it with an empty value.
            std::string line = v.empty() ? k + ";" : k + ": " + v;
            t->headerList = curl_slist_append(t->headerList, line.c_str());
        }
        if (t->headerList)
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
        if (req.method == HttpRequest::Method::Post) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->requestBody.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
        }
        ok = curl_multi_add_handle(static_cast<CURLM*>(m_multi), e) == CURLM_OK;
    }
    HttpRequestId id = t->id;
    if (!ok) {
        // Set by hand, as libcurl has no message for a handle it never took. The caller gets 0,
        // which no Transfer carries, since ids start at 1.
        t->done = true;
        t->response.failed = true;
        t->response.error = "could not start the request";
        id = 0;
    }
    m_transfers.push_back(std::move(t));
    return id;
}

void Http::finish(Transfer& t) {
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), t.easy);
    t.done = true;
}

// Checked after the transfers moved on, so bytes that waited in the socket while the frame loop
// was busy count as arrived.
void Http::failStalled() {
    const auto now = HttpClock::now();
    for (auto& t : m_transfers) {
        // With a limit of 5000 ms, a silence of 4999 ms passes and one of 5000 ms fails.
        if (t->done || t->stallLimit.count() <= 0 || now - t->lastByte < t->stallLimit)
            continue;
        finish(*t);
        t->response.status = 0;
        t->response.failed = true;
        t->response.timedOut = true;
        t->response.stalled = true;
        t->response.error = "stalled: no data for " + std::to_string(t->stallLimit.count()) + " ms";
        t->response.body.clear();
    }
}

void Http::poll() {
    // A poll() called from a callback returns at once, so deliveries never nest.
    if (m_polling || !m_multi)
        return;
    m_polling = true;
    auto* multi = static_cast<CURLM*>(m_multi);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t)
            continue;
        // Copied now, because finish() removes the handle and the message does not outlive that.
        CURLcode rc = msg->data.result;
        // OK means a whole answer came, whatever its status: a 404 has failed false and status
        // 404.
        if (rc == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            t->response.status = status;
        } else {
            // A half-received answer is not an answer: the status stays 0 so no caller takes it for one.
            t->response.status = 0;
            t->response.failed = true;
            t->response.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
            t->response.tooLarge = t->tooLarge;
            t->response.error = t->tooLarge ? "answer larger than " + std::to_string(t->maxBody) + " bytes"
                                            : std::string(curl_easy_strerror(rc));
            t->response.body.clear();
        }
        finish(*t);
    }
    failStalled();
    // Deliver one at a time, looking each up again: a callback may send, cancel or cancel all.
    std::vector<HttpRequestId> ready;
    // Only what is done by now is delivered; a request that fails to start inside a callback waits
    // for the next poll().
    for (const auto& t : m_transfers)
        if (t->done)
            ready.push_back(t->id);
    for (HttpRequestId id : ready) {
        auto it = std::find_if(m_transfers.begin(), m_transfers.end(), [id](const auto& t) { return t->id == id; });
        if (it == m_transfers.end())
            continue;
        // Taken out before the callback, so the response outlives a cancelAll() made there, and
        // cancelling its own id finds nothing.
        std::unique_ptr<Transfer> t = std::move(*it);
        m_transfers.erase(it);
        if (t->hasGuard) {
            NodePtr g = t->guard.lock();
            if (!g || g->isReleased())
                continue;
        }
        // An exception that got out here would leave m_polling true, and every later poll() would
        // return at once.
        if (t->callback)
            guarded("http answer", [&] { t->callback(t->response); });
    }
    m_polling = false;
}

void Http::cancel(HttpRequestId id) {
    auto it = std::find_if(m_transfers.begin(), m_transfers.end(), [id](const auto& t) { return t->id == id; });
    if (it == m_transfers.end())
        return;
    // A done transfer was already detached by finish(), or never added.
    if (!(*it)->done && (*it)->easy)
        curl_multi_remove_handle(static_cast<CURLM*>(m_multi), (*it)->easy);
    m_transfers.erase(it);
}

void Http::cancelAll() {
    for (auto& t : m_transfers)
        if (!t->done && t->easy)
            curl_multi_remove_handle(static_cast<CURLM*>(m_multi), t->easy);
    m_transfers.clear();
}

size_t Http::pendingCount() const {
    // Counts finished requests still awaiting delivery, but not the one whose callback is running.
    return m_transfers.size();
}

} // namespace host
