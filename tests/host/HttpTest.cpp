/*
 * Runs the HTTP client against a scripted peer on the loopback interface and checks what the
 * caller gets back: status, body, headers, and the flags that tell kinds of failure apart. Sending
 * only queues a request; answers reach their callbacks through poll(), so the tests pump it in a
 * loop as a frame loop would. Most tests set a route on the peer, call run() and inspect the
 * copied response, while those about guards, cancelling and chained sends drive the client
 * directly. Time-outs run on the real clock, so the delays are chosen to leave wide gaps between
 * the outcomes.
 */
#include "host/Http.h"
#include "core/Codec.h"
#include "host/Log.h"
#include "support/HttpPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <optional>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace http_test {

using host::Http;
using host::HttpRequest;
using host::HttpResponse;
using testsupport::HttpPeer;

// The body as "Content-Encoding: deflate" sends it (a zlib stream).
std::string httpTestDeflate(const std::string& text) {
    const std::vector<uint8_t> z = core::codec::deflateZlib(text);
    return std::string(z.begin(), z.end());
}

// Gives each test its own peer and client, and a log sink that is swapped back afterwards because
// its callback captures the fixture.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
    }
    void TearDown() override { host::setLogSink(oldSink); }

    // Polls like the frame loop until `done` holds, with a real-time bound for loopback I/O.
    template <class P> bool pollUntil(P done, std::chrono::milliseconds bound = std::chrono::seconds(5)) {
        auto end = std::chrono::steady_clock::now() + bound;
        // The condition is tested before the deadline and before the first poll, so one that
        // already holds returns true at once. The short sleep keeps the loop from spinning while
        // the peer's thread works.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Sends one request and waits for its callback, copying the response out. The result is empty
    // if nothing arrives within the default five seconds, so callers assert it before reading.
    // Time-outs under test must stay well below that bound, or a missing answer could not be told
    // from a late one.
    std::optional<HttpResponse> run(HttpRequest req) {
        std::optional<HttpResponse> got;
        http.send(std::move(req), [&](const HttpResponse& r) { got = r; });
        pollUntil([&] { return got.has_value(); });
        return got;
    }

    HttpPeer peer;
    Http http;
    std::vector<std::string> logs;
    host::LogSink oldSink;
};

TEST_F(HttpTest, GetDeliversStatusBodyAndHeadersAndSendsRequestHeaders) {
    peer.route("GET", "/probe", HttpPeer::Response{200, "hello 中文", {{"X-Answer", "42"}}});
    HttpRequest req;
    req.url = peer.url("/probe?a=1&b=2");
    // Of the three headers, one has a line break in its name and one in its value. Both must be
    // dropped whole rather than cut at the break, while the valid one still goes out.
    req.headers = {{"Proxy-Connection", "Keep-Alive"}, {"Bad\r\nInjected", "x"}, {"X-Evil", "a\r\nInjected: y"}};
    req.timeoutMs = 2000;
    auto r = run(req);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->failed);
    // A failed flag of false means an answer arrived; ok() also looks at the status, as the test
    // for error statuses shows.
    EXPECT_TRUE(r->ok());
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "hello 中文");
    bool sawHeader = false;
    for (const auto& [k, v] : r->headers)
        sawHeader |= (k == "X-Answer" && v == "42");
    EXPECT_TRUE(sawHeader);
    auto seen = peer.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/probe");
    EXPECT_EQ(seen[0].query, "a=1&b=2");
    // The header was sent as "Proxy-Connection" and is looked up here in lower case.
    EXPECT_EQ(seen[0].header("proxy-connection"), "Keep-Alive");
    EXPECT_EQ(seen[0].header("injected"), ""); // header lines with line breaks are not sent
    EXPECT_EQ(seen[0].header("x-evil"), "");
    // A request stops counting as pending once its answer has been delivered.
    EXPECT_EQ(http.pendingCount(), 0u);
}

TEST_F(HttpTest, PostCarriesBodyAndContentType) {
    std::string body = R"({"login":"x","key":"secret"})";
    peer.route("POST", "/notifyLogin", HttpPeer::Response{200, R"({"code":0})", {}});
    HttpRequest req;
    req.method = HttpRequest::Method::Post;
    req.url = peer.url("/notifyLogin");
    req.headers = {{"Content-Type", "application/json"}};
    req.body = body + std::string(5000, ' '); // large enough for a 100-continue round
    auto r = run(req);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, R"({"code":0})");
    auto seen = peer.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    // run() took a copy of the request, so the padded body is still here to compare in full.
    EXPECT_EQ(seen[0].body, req.body);
    EXPECT_EQ(seen[0].header("content-type"), "application/json");
    // Nothing about the request reaches the log.
    for (const auto& l : logs)
        EXPECT_EQ(l.find("secret"), std::string::npos);
}

// An error status comes with its body and failed stays false, so callers must check ok() or the
// status as well as failed. The peer answers 404 for a path without a route, which gives the
// second case.
TEST_F(HttpTest, HttpErrorStatusIsAnAnswerNotAFailure) {
    peer.route("GET", "/boom", HttpPeer::Response{500, "oops", {}});
    HttpRequest req;
    req.url = peer.url("/boom");
    auto r = run(req);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->failed);
    EXPECT_EQ(r->status, 500);
    EXPECT_EQ(r->body, "oops");
    req.url = peer.url("/unrouted");
    r = run(req);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
    EXPECT_FALSE(r->ok());
}

TEST_F(HttpTest, TimeOutReportsStatusZeroAndTheFlag) {
    HttpPeer::Response slow{200, "late", {}};
    slow.delay = std::chrono::seconds(3);
    peer.route("GET", "/slow", slow);
    HttpRequest req;
    req.url = peer.url("/slow");
    req.timeoutMs = 200;
    auto start = std::chrono::steady_clock::now();
    auto r = run(req);
    ASSERT_TRUE(r);
    // The peer would answer after 3 s and the limit is 200 ms. Finishing in under 2 s shows that
    // the time-out ended the wait, not the late answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(r->failed);
    EXPECT_TRUE(r->timedOut);
    EXPECT_EQ(r->status, 0);
    EXPECT_TRUE(r->body.empty());
    EXPECT_FALSE(r->ok());
}

TEST_F(HttpTest, ConnectionRefusedAndDroppedConnectionFail) {
    // A port that was just free and has no listener.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the system picks a free one at bind; getsockname then reads
    // which. The socket never listens and is closed before the request, so the connection should
    // be refused at once.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    HttpRequest req;
    req.url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
    req.timeoutMs = 2000;
    auto r = run(req);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->failed);
    // Refusal and time-out both give status 0; this flag is what separates them.
    EXPECT_FALSE(r->timedOut);
    EXPECT_EQ(r->status, 0);
    EXPECT_FALSE(r->error.empty());

    HttpPeer::Response drop;
    drop.dropConnection = true;
    peer.route("GET", "/drop", drop);
    req.url = peer.url("/drop");
    r = run(req);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->failed);
    EXPECT_EQ(r->status, 0);
}

TEST_F(HttpTest, OnlyWebSchemesAreFetched) {
    // Even a URL that cannot be fetched produces a callback with a failed response, so a caller
    // waiting for an answer is not left hanging.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "", "not a url"}) {
        HttpRequest req;
        req.url = url;
        auto r = run(req);
        ASSERT_TRUE(r) << url;
        EXPECT_TRUE(r->failed) << url;
        EXPECT_EQ(r->status, 0) << url;
        EXPECT_TRUE(r->body.empty()) << url;
    }
}

TEST_F(HttpTest, GuardNodeGoneMeansNoCallback) {
    HttpPeer::Response answer{200, "ok", {}};
    // The delay leaves time to drop two of the guards while all three requests are still under
    // way.
    answer.delay = std::chrono::milliseconds(50);
    peer.route("GET", "/x", answer);
    HttpRequest req;
    req.url = peer.url("/x");
    req.timeoutMs = 3000;

    auto released = host::Node::create();
    auto destroyed = host::Node::create();
    auto alive = host::Node::create();
    int releasedCalls = 0, destroyedCalls = 0, aliveCalls = 0;
    // The second argument ties the callback to a node. It is skipped if the node has been released
    // by the time the answer arrives, even when a handle still keeps the object in memory, and
    // also if the node is gone altogether.
    http.send(req, released, [&](const HttpResponse&) { ++releasedCalls; });
    http.send(req, destroyed, [&](const HttpResponse&) { ++destroyedCalls; });
    http.send(req, alive, [&](const HttpResponse&) { ++aliveCalls; });
    released->removeFromParent(); // releases it; the handle stays
    destroyed.reset();
    // Requests whose callback is skipped must still leave the pending count, or this wait would
    // run out.
    ASSERT_TRUE(pollUntil([&] { return http.pendingCount() == 0; }));
    EXPECT_EQ(releasedCalls, 0);
    EXPECT_EQ(destroyedCalls, 0);
    EXPECT_EQ(aliveCalls, 1);
    EXPECT_TRUE(peer.waitForRequests(3)); // the requests did go out
    peer.clearRequests();
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(HttpTest, CancelAllDropsCallbacksAndAThrowingCallbackIsContained) {
    peer.route("GET", "/x", HttpPeer::Response{200, "ok", {}});
    HttpRequest req;
    req.url = peer.url("/x");
    int calls = 0;
    http.send(req, [&](const HttpResponse&) { ++calls; });
    http.send(req, [&](const HttpResponse&) { ++calls; });
    http.cancelAll();
    // Cancelling empties the pending count at once, without a poll. The polls that follow check
    // that nothing cancelled is delivered afterwards.
    EXPECT_EQ(http.pendingCount(), 0u);
    for (int i = 0; i < 20; ++i)
        http.poll();
    EXPECT_EQ(calls, 0);

    // One handler throws; the next one still runs, and the error is logged.
    bool second = false;
    // The exception must stop inside poll(): if it escaped, it would leave pollUntil and end the
    // test. Its text has to turn up in the log.
    http.send(req, [&](const HttpResponse&) { throw std::runtime_error("handler bug"); });
    http.send(req, [&](const HttpResponse&) { second = true; });
    // The two answers may come in either order: wait for both.
    ASSERT_TRUE(pollUntil([&] { return http.pendingCount() == 0; }));
    EXPECT_TRUE(second);
    bool logged = false;
    for (const auto& l : logs)
        logged |= l.find("handler bug") != std::string::npos;
    EXPECT_TRUE(logged);

    // A callback that sends again is served by a later poll.
    std::optional<HttpResponse> chained;
    // The inner send happens while poll() is delivering the outer answer, so the client must
    // accept new requests in the middle of a delivery.
    http.send(req, [&](const HttpResponse&) { http.send(req, [&](const HttpResponse& r) { chained = r; }); });
    ASSERT_TRUE(pollUntil([&] { return chained.has_value(); }));
    EXPECT_EQ(chained->status, 200);
}

TEST_F(HttpTest, BodyCapsHoldForTheDecodedBodyAtTheEdges) {
    struct Case {
        const char* name;
        size_t bytes;
        bool deflated;
        // The cap counts decoded bytes. In the fourth case 1001 identical letters shrink to far
        // less than 1000 bytes on the wire, yet the answer is refused because it unpacks to one
        // byte over.
        size_t cap; // 0: the default
        bool ok;
    };
    // One byte over the default cap. It fails with cap 0 and passes when the request names this
    // size itself, so a request's cap replaces the default and may be larger.
    const size_t big = Http::kMaxBodyBytes + 1;
    for (const Case& c :
         {Case{"plain at the cap", 1000, false, 1000, true}, Case{"plain one over", 1001, false, 1000, false},
          Case{"deflated at the cap", 1000, true, 1000, true},
          Case{"deflated one over, the wire far under", 1001, true, 1000, false},
          Case{"over the default cap", big, true, 0, false}, Case{"a cap above the default", big, true, big, true}}) {
        const std::string body(c.bytes, 'a');
        HttpPeer::Response answer{200, c.deflated ? httpTestDeflate(body) : body, {}};
        if (c.deflated)
            answer.headers = {{"Content-Encoding", "deflate"}};
        // The same path is routed anew in each pass, so the peer has to serve the latest answer.
        peer.route("GET", "/doc", answer);
        HttpRequest req;
        req.url = peer.url("/doc");
        req.maxBodyBytes = c.cap;
        auto r = run(req);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->ok(), c.ok) << c.name;
        EXPECT_EQ(r->tooLarge, !c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(r->body.size(), c.bytes) << c.name;
        } else {
            EXPECT_TRUE(r->failed) << c.name;
            // An answer that is too large is reported like a lost connection, with status 0 and no
            // partial body; tooLarge and the error text carry the reason. The text names the cap
            // in force, so a cap of 0 shows up as the default.
            EXPECT_EQ(r->status, 0) << c.name;
            EXPECT_TRUE(r->body.empty()) << c.name;
            const size_t cap = c.cap == 0 ? Http::kMaxBodyBytes : c.cap;
            EXPECT_EQ(r->error, "answer larger than " + std::to_string(cap) + " bytes") << c.name;
        }
    }
}

TEST_F(HttpTest, AZippedBombIsRefusedWhileItArrives) {
    // 30 MiB of brackets in 30 KB: under the default cap, far over a document's.
    const std::string bomb = httpTestDeflate(std::string(30u << 20, '['));
    // Guards the test's own premise: the wire form stays below 65,536 bytes while the text is
    // 31,457,280, so a refusal must come from counting unpacked bytes.
    ASSERT_LT(bomb.size(), 64u * 1024);
    HttpPeer::Response whole{200, bomb, {{"Content-Encoding", "deflate"}}};
    peer.route("GET", "/whole", whole);
    // Half the stream (some 15 MiB inflated), then silence: only a cap checked as the bytes come
    // ends this request; one checked at the end would wait for the rest.
    HttpPeer::Response half = whole;
    half.sendOnly = bomb.size() / 2;
    peer.route("GET", "/half", half);

    HttpRequest req;
    req.url = peer.url("/half");
    req.maxBodyBytes = Http::kMaxDocumentBytes;
    // The request sets no time-out of its own. If the cap were not applied during receipt, run()
    // would give up after five seconds with an empty result.
    auto r = run(req);
    ASSERT_TRUE(r) << "no answer: the cap was not checked while receiving";
    EXPECT_TRUE(r->failed);
    EXPECT_TRUE(r->tooLarge);
    EXPECT_FALSE(r->timedOut);
    EXPECT_EQ(r->error, "answer larger than " + std::to_string(Http::kMaxDocumentBytes) + " bytes");
    EXPECT_TRUE(r->body.empty());

    req.url = peer.url("/whole");
    r = run(req);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->tooLarge);
    req.maxBodyBytes = 0;
    // Cap 0 selects the default, and the same bytes now arrive complete. The earlier refusals
    // therefore came from the smaller cap and not from the stream.
    r = run(req);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok()) << "the default cap alone lets it through";
    EXPECT_EQ(r->body.size(), 30u << 20);
}

TEST_F(HttpTest, AStallTimeOutLetsASlowAnswerFinishAndEndsASilentOne) {
    // 21 pieces 100 ms apart: 2 s in all, longer than the stall time-out, each gap far shorter.
    const std::string text = "slow but sure to come";
    HttpPeer::Response trickle{200, text, {}};
    trickle.pieceBytes = 1;
    trickle.pieceGap = std::chrono::milliseconds(100);
    HttpPeer::Response stops = trickle;
    stops.sendOnly = 4;
    HttpPeer::Response silent{200, text, {}};
    // Ten seconds is beyond the five that run() waits, so only the stall time-out can produce an
    // answer in time.
    silent.delay = std::chrono::seconds(10);
    struct Case {
        const char* name;
        HttpPeer::Response answer;
        // Zero leaves the limit in question off. With timeoutMs at 0 the trickle may take its 20
        // gaps of 100 ms, about 2 s, although the stall limit is 1500 ms, because each byte starts
        // that limit afresh. With timeoutMs at 1500 the same trickle is cut off.
        long timeoutMs, stallMs;
        bool ok, stalled;
    };
    for (const Case& c : {Case{"a byte every 100 ms", trickle, 0, 1500, true, false},
                          Case{"stops after four bytes", stops, 0, 1500, false, true},
                          Case{"never answers", silent, 0, 1500, false, true},
                          Case{"a whole-request time-out ends the trickle", trickle, 1500, 0, false, false}}) {
        peer.route("GET", "/slow", c.answer);
        HttpRequest req;
        req.url = peer.url("/slow");
        req.timeoutMs = c.timeoutMs;
        req.stallTimeoutMs = c.stallMs;
        auto r = run(req);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->ok(), c.ok) << c.name;
        EXPECT_EQ(r->stalled, c.stalled) << c.name;
        if (c.ok) {
            EXPECT_EQ(r->body, text) << c.name;
            continue;
        }
        // Both limits set timedOut; stalled is added only when silence was the cause. Bytes that
        // had already arrived are dropped, so the body is empty even after four of them.
        EXPECT_TRUE(r->timedOut) << c.name;
        EXPECT_EQ(r->status, 0) << c.name;
        EXPECT_TRUE(r->body.empty()) << c.name;
        if (c.stalled) {
            EXPECT_EQ(r->error, "stalled: no data for 1500 ms") << c.name;
        }
    }
}

} // namespace http_test
