/*
 * Runs a game server and an HTTP server on loopback, both served by one background thread that
 * runs an asio io_context. Accepted game connections pass decoded frames and a regular tick to a
 * GameSession and write out what it puts in the Outbox; HTTP connections each carry one request to
 * the HttpApi and close. Connection objects live on through the shared pointers held by their
 * pending handlers. Public methods that touch connections post their work to the io thread and
 * wait for it, so they need a started server and must not be called from that thread. Only the
 * logger and the session count are shared through a mutex.
 */
#include "TestServer.h"

#include "GameSession.h"
#include "HttpApi.h"

#include "core/Wire.h"

#include <asio.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <future>
#include <mutex>
#include <set>
#include <thread>

namespace testserver {

using asio::ip::tcp;

namespace {

// Also the granularity of whatever a session does by time, since its tick runs no more often.
constexpr auto kTickEvery = std::chrono::milliseconds(50);
constexpr size_t kMaxHttpHead = 64 * 1024, kMaxHttpBody = 1024 * 1024;

const char* reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 500:
        return "Internal Server Error";
    default:
        return "Error";
    }
}

// Changes ASCII letters only, independent of the locale, which is enough for comparing header
// names.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

} // namespace

// Holds the io_context and all that runs on it. scenario and realm are plain pointers to objects
// that TestServer owns, so those must outlive this one.
struct TestServer::Impl {
    using Log = std::function<void(const std::string&)>;

    // One game connection.
    struct Game : std::enable_shared_from_this<Game> {
        // ticker takes its executor from sock, so sock must stay declared before it: members are
        // initialised in order of declaration.
        Game(Impl& impl, tcp::socket s)
            : impl(impl), sock(std::move(s)), ticker(sock.get_executor()), session(*impl.scenario, *impl.realm),
              begun(std::chrono::steady_clock::now()) {
            // The explicit this-> is needed, because plain impl would name the constructor's
            // parameter. Capturing the bare pointer works since session is a member and does not
            // outlive the connection.
            session.setLogger([this](const std::string& l) { this->impl.log("game: " + l); });
        }
        Impl& impl;
        tcp::socket sock;
        asio::steady_timer ticker;
        GameSession session;
        std::chrono::steady_clock::time_point begun;
        core::wire::FrameDecoder decoder;
        std::array<uint8_t, 16 * 1024> rx{};
        // Frames waiting to go out; the front one is being sent while writing is set. A deque
        // keeps its elements in place when others are appended, so the buffer under a running
        // write stays valid.
        std::deque<std::vector<uint8_t>> writes;
        // closing: no new messages are taken, and the connection ends once the queue is empty.
        // closed: the socket is shut. writing: one async_write is under way.
        bool closing = false, closed = false, writing = false;

        // Milliseconds since the connection was accepted. The steady clock keeps handle and tick
        // on one time line that changes to the system time cannot move.
        int64_t now() const {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun)
                .count();
        }
        void start() {
            read();
            tick();
        }
        // Keeps exactly one read pending and starts the next after all complete frames are
        // handled. The captured self keeps the connection alive while it waits, even after forget
        // has dropped it from the set.
        void read() {
            auto self = shared_from_this();
            sock.async_read_some(asio::buffer(rx), [self](const asio::error_code& ec, size_t n) {
                if (ec || self->closed)
                    return self->close();
                self->decoder.feed(self->rx.data(), n);
                core::ByteArray::Bytes body;
                // One read may bring several frames or only part of one, so this drains the
                // decoder. Once an answer asks to close, the frames behind it are left unhandled.
                while (!self->closing && self->decoder.next(body)) {
                    Outbox out;
                    try {
                        self->session.handle(core::ByteArray(std::move(body)), self->now(), out);
                    } catch (const std::exception& e) {
                        self->impl.log(std::string("game: dropped a message: ") + e.what());
                        // Discards whatever the session had already put out before it threw, so no
                        // half answer is sent; the connection goes on with the next frame.
                        out = {};
                    }
                    self->send(out);
                }
                if (self->decoder.bad()) {
                    self->impl.log("game: a frame of an illegal length; closing");
                    return self->close();
                }
                self->read();
            });
        }
        void tick() {
            auto self = shared_from_this();
            ticker.expires_after(kTickEvery);
            ticker.async_wait([self](const asio::error_code& ec) {
                // The closed test is needed besides ec: a timer that expired just before cancel
                // still calls its handler without an error.
                if (ec || self->closed)
                    return;
                Outbox out;
                self->session.tick(self->now(), out);
                self->send(out);
                self->tick();
            });
        }
        // Queues the messages as frames and sees that a write is running. Called after each
        // handled message and each tick, mostly from this connection's own handlers; an empty
        // Outbox changes nothing.
        void send(const Outbox& out) {
            if (closing || closed)
                return;
            for (const core::ByteArray& m : out.messages) {
                std::vector<uint8_t> frame;
                if (core::wire::appendFrame(frame, m.data(), m.length()))
                    writes.push_back(std::move(frame));
                else
                    impl.log("game: a message outside the frame limits was not sent");
            }
            // Set only after the messages are queued, so the ones that come with the close request
            // still go out first.
            closing = out.close;
            if (writing)
                return;
            // With nothing left to send, no write handler will come to finish the job, so the
            // close happens here and at once.
            if (!writes.empty())
                write();
            else if (closing)
                close();
        }
        // Sends the front frame; its handler removes it and starts the next. Overlapping
        // async_write calls on one socket could mix the bytes of two frames, hence the single
        // chain.
        void write() {
            if (writing || writes.empty())
                return;
            writing = true;
            auto self = shared_from_this();
            asio::async_write(sock, asio::buffer(writes.front()), [self](const asio::error_code& ec, size_t) {
                self->writing = false;
                if (ec)
                    return self->close();
                self->writes.pop_front();
                if (!self->writes.empty())
                    return self->write();
                if (self->closing)
                    self->close();
            });
        }
        // May be reached from the read handler, the write handler and the server's own methods, so
        // a second call must do nothing. forget comes last, as it drops the reference held by the
        // set; callers hold one of their own.
        void close() {
            if (closed)
                return;
            closed = true;
            asio::error_code ignored;
            ticker.cancel();
            sock.shutdown(tcp::socket::shutdown_both, ignored);
            sock.close(ignored);
            impl.forget(this);
        }
    };

    // One HTTP exchange: a request, its answer, then the connection closes.
    struct Http : std::enable_shared_from_this<Http> {
        Http(Impl& impl, tcp::socket s) : impl(impl), sock(std::move(s)) {}
        Impl& impl;
        tcp::socket sock;
        std::array<char, 8 * 1024> rx{};
        // out is a member because async_write needs its buffer to stay alive until the handler has
        // run.
        std::string in, out;

        void start() { read(); }
        void read() {
            auto self = shared_from_this();
            sock.async_read_some(asio::buffer(rx), [self](const asio::error_code& ec, size_t n) {
                if (ec)
                    return;
                self->in.append(self->rx.data(), n);
                self->parse();
            });
        }
        // Starts again from the beginning of in whenever more bytes arrive, and goes back to read
        // until head and body are complete.
        void parse() {
            const size_t headEnd = in.find("\r\n\r\n");
            if (headEnd == std::string::npos) {
                if (in.size() > kMaxHttpHead)
                    return reply({400, "text/plain", "header too long"});
                return read();
            }
            HttpRequest req;
            const std::string head = in.substr(0, headEnd);
            const size_t lineEnd = head.find("\r\n");
            const std::string line = head.substr(0, lineEnd);
            // Without any space sp1 is npos and sp1 + 1 wraps to 0, so the second search starts at
            // the front and also finds nothing.
            const size_t sp1 = line.find(' '), sp2 = line.find(' ', sp1 + 1);
            if (sp1 == std::string::npos || sp2 == std::string::npos)
                return reply({400, "text/plain", "bad request line"});
            req.method = line.substr(0, sp1);
            // "POST /login?x=1 HTTP/1.1" gives the method POST, the path /login and the query x=1;
            // without a question mark the query is empty.
            std::string target = line.substr(sp1 + 1, sp2 - sp1 - 1);
            const size_t qm = target.find('?');
            req.path = target.substr(0, qm);
            req.query = qm == std::string::npos ? std::string() : target.substr(qm + 1);
            size_t length = 0;
            // A head of only the request line has no line end in it, and the header loop is then
            // skipped.
            size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
            while (pos < head.size()) {
                size_t e = head.find("\r\n", pos);
                if (e == std::string::npos)
                    e = head.size();
                const std::string h = head.substr(pos, e - pos);
                const size_t colon = h.find(':');
                if (colon != std::string::npos && lower(h.substr(0, colon)) == "content-length") {
                    try {
                        // stoul skips the blank after the colon and throws when there is no number
                        // or it is too large, which becomes a 400. Without this header the length
                        // stays 0.
                        length = std::stoul(h.substr(colon + 1));
                    } catch (...) {
                        return reply({400, "text/plain", "bad length"});
                    }
                }
                pos = e + 2;
            }
            if (length > kMaxHttpBody)
                return reply({400, "text/plain", "body too long"});
            // The 4 is the blank line "\r\n\r\n" after the head. With headEnd 100 and a length of
            // 5, at least 109 bytes must have arrived.
            if (in.size() < headEnd + 4 + length)
                return read();
            req.body = in.substr(headEnd + 4, length);
            HttpResponse answer;
            try {
                // Runs on the io thread, so game connections wait while the answer is made. An
                // exception costs this request a 500 and nothing more.
                answer = impl.api->answer(req);
            } catch (const std::exception& e) {
                impl.log(std::string("http: ") + e.what());
                answer = {500, "text/plain", "internal error"};
            }
            reply(answer);
        }
        void reply(const HttpResponse& r) {
            out = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) +
                  "\r\nContent-Type: " + r.contentType + "\r\nContent-Length: " + std::to_string(r.body.size()) +
                  "\r\nConnection: close\r\n\r\n" + r.body;
            auto self = shared_from_this();
            asio::async_write(sock, asio::buffer(out), [self](const asio::error_code&, size_t) {
                asio::error_code ignored;
                self->sock.shutdown(tcp::socket::shutdown_both, ignored);
                self->sock.close(ignored);
            });
        }
    };

    Impl(const Scenario& s, Realm& r) : scenario(&s), realm(&r), game(io), web(io) {}

    const Scenario* scenario;
    Realm* realm;
    asio::io_context io;
    tcp::acceptor game, web;
    std::unique_ptr<HttpApi> api;
    std::thread thread;
    std::set<std::shared_ptr<Game>> games; // io thread only
    mutable std::mutex mu;
    // Copy of games.size() for other threads, which may not touch the set itself.
    size_t openGames = 0;
    Log logger;

    // The logger runs with mu held, so it must not call setLogger or sessionCount, which lock the
    // same mutex.
    void log(const std::string& line) {
        std::lock_guard lock(mu);
        if (logger)
            logger(line);
    }
    // Erasing invalidates iterators to the entry, which is why loops that may close connections
    // walk a copy of the set.
    void forget(Game* g) {
        for (auto it = games.begin(); it != games.end(); ++it)
            if (it->get() == g) {
                games.erase(it);
                break;
            }
        std::lock_guard lock(mu);
        openGames = games.size();
    }
    // Accepts one connection and then asks for the next. An error, such as the one from closing
    // the acceptor, ends the chain, so reopening needs a new call.
    void acceptGame() {
        game.async_accept([this](const asio::error_code& ec, tcp::socket s) {
            if (ec)
                return;
            auto g = std::make_shared<Game>(*this, std::move(s));
            games.insert(g);
            {
                std::lock_guard lock(mu);
                openGames = games.size();
            }
            g->start();
            acceptGame();
        });
    }
    void acceptWeb() {
        web.async_accept([this](const asio::error_code& ec, tcp::socket s) {
            if (ec)
                return;
            // No list keeps these connections; the handler of the pending read or write holds the
            // only reference, and the object goes when that chain ends.
            std::make_shared<Http>(*this, std::move(s))->start();
            acceptWeb();
        });
    }
};

// The scenario sits behind a unique_ptr, so its address stays fixed for the realm and the Impl
// that refer to it.
TestServer::TestServer(Scenario scenario)
    : m_scenario(std::make_unique<Scenario>(std::move(scenario))), m_realm(std::make_unique<Realm>(*m_scenario)),
      m_impl(std::make_unique<Impl>(*m_scenario, *m_realm)) {}

// The thread must be joined first, as destroying a joinable std::thread ends the program.
TestServer::~TestServer() {
    stop();
}

// Opens both ports before the thread starts. When it runs already, this returns true and ignores
// the ports given. After a failure both acceptors are closed, so another attempt can open them
// afresh.
bool TestServer::start(uint16_t gamePort, uint16_t httpPort, std::string* error) {
    auto& impl = *m_impl;
    if (impl.thread.joinable())
        return true;
    const auto loopback = asio::ip::make_address_v4("127.0.0.1");
    for (auto [acceptor, port] : {std::pair{&impl.game, gamePort}, std::pair{&impl.web, httpPort}}) {
        asio::error_code ec;
        tcp::endpoint at(loopback, port);
        acceptor->open(at.protocol(), ec);
        if (!ec)
            acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec)
            acceptor->bind(at, ec);
        if (!ec)
            acceptor->listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
            if (error)
                *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message();
            asio::error_code ignored;
            impl.game.close(ignored);
            impl.web.close(ignored);
            return false;
        }
    }
    // Port 0 lets the system choose, so the real numbers are read back here. The HttpApi is built
    // after that because it receives them, and before any request can be served.
    m_gamePort = impl.game.local_endpoint().port();
    m_httpPort = impl.web.local_endpoint().port();
    impl.api = std::make_unique<HttpApi>(*m_scenario, *m_realm, m_gamePort, m_httpPort);
    impl.acceptGame();
    impl.acceptWeb();
    // A stop leaves the io_context stopped, and run would return at once without this. The accepts
    // queued above give run work to wait for.
    impl.io.restart();
    impl.thread = std::thread([&impl] { impl.io.run(); });
    return true;
}

// Closes everything on the io thread and waits for that thread to end. Frames still queued are
// dropped, unlike in closeAllSessions.
void TestServer::stop() {
    auto& impl = *m_impl;
    if (!impl.thread.joinable())
        return;
    asio::post(impl.io, [&impl] {
        asio::error_code ignored;
        impl.game.close(ignored);
        impl.web.close(ignored);
        auto games = impl.games;
        for (auto& g : games)
            g->close();
        impl.io.stop();
    });
    impl.thread.join();
}

std::string TestServer::httpUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_httpPort) + path;
}

// Sends each session the close message and lets its queue drain. On return the messages are
// queued, but connections may still be open.
void TestServer::closeAllSessions() {
    auto& impl = *m_impl;
    if (!impl.thread.joinable())
        return;
    // The handler refers to this local promise, which works because the function does not return
    // before the value is set.
    std::promise<void> done;
    asio::post(impl.io, [&impl, &done] {
        auto games = impl.games;
        for (auto& g : games) {
            Outbox out;
            GameSession::serverClose(out);
            g->send(out);
        }
        done.set_value();
    });
    done.get_future().wait();
}

// Stops listening for game connections and cuts the open ones without a message, while HTTP goes
// on. m_gamePort is kept for reviveGame.
void TestServer::killGame() {
    auto& impl = *m_impl;
    if (!impl.thread.joinable())
        return;
    std::promise<void> done;
    asio::post(impl.io, [&impl, &done] {
        asio::error_code ignored;
        impl.game.close(ignored);
        auto games = impl.games;
        for (auto& g : games)
            g->close();
        done.set_value();
    });
    done.get_future().wait();
}

// Listens again on the port used before, so addresses already handed out stay right. Returns true
// at once when the acceptor is still open.
bool TestServer::reviveGame() {
    auto& impl = *m_impl;
    if (!impl.thread.joinable())
        return false;
    std::promise<bool> done;
    const uint16_t port = m_gamePort;
    asio::post(impl.io, [&impl, &done, port] {
        if (impl.game.is_open())
            return done.set_value(true);
        asio::error_code ec;
        tcp::endpoint at(asio::ip::make_address_v4("127.0.0.1"), port);
        impl.game.open(at.protocol(), ec);
        if (!ec)
            impl.game.set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec)
            impl.game.bind(at, ec);
        if (!ec)
            impl.game.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
            asio::error_code ignored;
            // Leaves the acceptor closed after a partial failure, so the is_open test at the top
            // stays truthful for the next try.
            impl.game.close(ignored);
            impl.log("game: cannot listen again on port " + std::to_string(port) + ": " + ec.message());
            return done.set_value(false);
        }
        impl.acceptGame();
        done.set_value(true);
    });
    return done.get_future().get();
}

// The message is captured by reference, which the wait at the end allows. A session that is
// already closing does not get it, and returning means queued, not delivered.
void TestServer::sendToAllSessions(const core::ByteArray& message) {
    auto& impl = *m_impl;
    if (!impl.thread.joinable())
        return;
    std::promise<void> done;
    asio::post(impl.io, [&impl, &done, &message] {
        auto games = impl.games;
        for (auto& g : games) {
            Outbox out;
            out.messages.push_back(message);
            g->send(out);
        }
        done.set_value();
    });
    done.get_future().wait();
}

size_t TestServer::sessionCount() const {
    std::lock_guard lock(m_impl->mu);
    return m_impl->openGames;
}

void TestServer::setLogger(std::function<void(const std::string&)> logger) {
    std::lock_guard lock(m_impl->mu);
    m_impl->logger = std::move(logger);
}

} // namespace testserver
