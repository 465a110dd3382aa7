/*
 * Runs a TCP listener on a thread that does the socket work: it decodes the client's frames, hands
 * them to a handler and writes queued answers back. Calls that act on the connection post a task
 * to the io_context, while calls that report what arrived read a few fields under a mutex.
 * Accepting, reading and writing are chains of completion handlers, each starting the next, so the
 * session itself needs no lock. Changes to the fields a wait looks at are followed by a notify,
 * which lets the wait end before its limit.
 */
#include "support/GamePeer.h"

#include "core/Wire.h"

#include <asio.hpp>

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace testsupport {

using asio::ip::tcp;

struct GamePeer::Impl {
    // Completion handlers hold the session by shared_ptr, so its buffers outlive a pending
    // operation even after current has been reset or replaced.
    struct Session {
        explicit Session(asio::io_context& io) : sock(io) {}
        tcp::socket sock;
        std::array<std::uint8_t, 16 * 1024> rx{};
        // One decoder per session: half a frame left by a lost connection cannot run into the next
        // client's bytes.
        core::wire::FrameDecoder decoder;
        // The front entry is the buffer being written and must stay in place until its write
        // completes; appending to a deque does not move it.
        std::deque<std::vector<std::uint8_t>> writes;
        bool open = true;
        bool closeWhenDrained = false;
    };
    using SessionPtr = std::shared_ptr<Session>;

    // The work guard keeps run() from returning while nothing is pending. io is declared before
    // the acceptor and the guard because both are built from it.
    explicit Impl(GamePeer& o) : owner(o), acceptor(io), guard(asio::make_work_guard(io)) {}

    GamePeer& owner;
    asio::io_context io;
    tcp::acceptor acceptor;
    asio::executor_work_guard<asio::io_context::executor_type> guard;
    std::thread thread;
    // Set before the thread starts and not changed afterwards, so port() reads it without the
    // lock.
    std::uint16_t port = 0;
    SessionPtr current; // peer thread only

    mutable std::mutex mu;
    mutable std::condition_variable cv;
    std::vector<std::vector<std::uint8_t>> received;
    int connections = 0;
    bool connected = false;
    bool badFrame = false;
    // Shared so that the peer thread can take a reference under the lock and call it unlocked; a
    // handler replaced meanwhile lives until that call returns.
    std::shared_ptr<Handler> handler;

    // The predicate runs with mu held, and its last value is the result: false means the limit
    // passed first.
    template <class Pred> bool waitFor(Pred pred, std::chrono::milliseconds limit) const {
        std::unique_lock lock(mu);
        return cv.wait_for(lock, limit, pred);
    }

    void accept() {
        acceptor.async_accept([this](const asio::error_code& ec, tcp::socket sock) {
            if (ec)
                return; // acceptor closed
            if (current)
                close(current, false);
            auto s = std::make_shared<Session>(io);
            s->sock = std::move(sock);
            current = s;
            {
                std::lock_guard lock(mu);
                ++connections;
                connected = true;
            }
            cv.notify_all();
            read(s);
            // One async_accept takes one connection, so it is armed again for the client that may
            // replace this one.
            accept();
        });
    }

    void close(const SessionPtr& s, bool reset) {
        if (!s->open)
            return;
        // Cleared before the socket closes: operations still pending then complete into handlers
        // that see the flag and leave.
        s->open = false;
        asio::error_code ec;
        // Linger with a zero timeout makes close send a reset and discard unsent data; the other
        // branch ends the stream in order.
        if (reset)
            s->sock.set_option(asio::socket_base::linger(true, 0), ec);
        else
            s->sock.shutdown(tcp::socket::shutdown_both, ec);
        s->sock.close(ec);
        s->writes.clear();
        if (current == s) {
            current.reset();
            {
                std::lock_guard lock(mu);
                connected = false;
            }
            cv.notify_all();
        }
    }

    void read(const SessionPtr& s) {
        // A read returns whatever has arrived, perhaps half a frame or several, so the decoder is
        // drained in a loop before the next read reuses rx.
        s->sock.async_read_some(asio::buffer(s->rx), [this, s](const asio::error_code& ec, std::size_t n) {
            if (!s->open)
                return;
            if (ec) {
                close(s, false);
                return;
            }
            s->decoder.feed(s->rx.data(), n);
            std::vector<std::uint8_t> body;
            while (s->decoder.next(body)) {
                std::shared_ptr<Handler> h;
                {
                    std::lock_guard lock(mu);
                    received.push_back(body);
                    h = handler;
                }
                cv.notify_all();
                // Called with mu released, because a handler may call messageCount() or
                // setHandler(), which lock it again. Its message is already in received by then.
                if (h && *h) {
                    core::ByteArray msg(std::move(body));
                    (*h)(owner, msg);
                }
                body = {};
            }
            // The flag is set before the close, so a test that has waited for the disconnect can
            // rely on sawBadFrame().
            if (s->decoder.bad()) {
                {
                    std::lock_guard lock(mu);
                    badFrame = true;
                }
                close(s, false);
                return;
            }
            read(s);
        });
    }

    void write(const SessionPtr& s) {
        asio::async_write(s->sock, asio::buffer(s->writes.front()), [this, s](const asio::error_code& ec, std::size_t) {
            // close() has emptied writes by then, so the pop below must not run.
            if (!s->open)
                return;
            if (ec) {
                close(s, false);
                return;
            }
            s->writes.pop_front();
            if (!s->writes.empty())
                write(s);
            else if (s->closeWhenDrained)
                close(s, false);
        });
    }

    void queue(std::vector<std::uint8_t> bytes) {
        asio::post(io, [this, b = std::move(bytes)]() mutable {
            if (!current || b.empty())
                return;
            current->writes.push_back(std::move(b));
            // A size of 1 means no write was in flight. With three sends in a row the first starts
            // writing, and the other two are picked up by the completion handler, so writes never
            // overlap on the socket.
            if (current->writes.size() == 1)
                write(current);
        });
    }
};

GamePeer::GamePeer() : m_impl(std::make_unique<Impl>(*this)) {
    Impl& im = *m_impl;
    const tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
    im.acceptor.open(ep.protocol());
    im.acceptor.set_option(tcp::acceptor::reuse_address(true));
    im.acceptor.bind(ep);
    im.acceptor.listen();
    // Binding to port 0 lets the system choose, so the number is known only after bind.
    im.port = im.acceptor.local_endpoint().port();
    im.accept();
    im.thread = std::thread([&im] { im.io.run(); });
}

GamePeer::~GamePeer() {
    Impl& im = *m_impl;
    asio::post(im.io, [&im] {
        asio::error_code ec;
        im.acceptor.close(ec);
        if (im.current)
            im.close(im.current, false);
    });
    // run() returns once the guard is gone and the operations aborted by the posted closes have
    // completed; the join must precede the destruction of m_impl.
    im.guard.reset();
    im.thread.join();
}

std::uint16_t GamePeer::port() const {
    return m_impl->port;
}

std::vector<core::ByteArray> GamePeer::messages() const {
    std::lock_guard lock(m_impl->mu);
    std::vector<core::ByteArray> out;
    out.reserve(m_impl->received.size());
    for (const auto& b : m_impl->received)
        out.emplace_back(b);
    return out;
}

std::size_t GamePeer::messageCount() const {
    std::lock_guard lock(m_impl->mu);
    return m_impl->received.size();
}

int GamePeer::connectionCount() const {
    std::lock_guard lock(m_impl->mu);
    return m_impl->connections;
}

bool GamePeer::clientConnected() const {
    std::lock_guard lock(m_impl->mu);
    return m_impl->connected;
}

bool GamePeer::sawBadFrame() const {
    std::lock_guard lock(m_impl->mu);
    return m_impl->badFrame;
}

bool GamePeer::waitForMessages(std::size_t count, std::chrono::milliseconds limit) const {
    // Reads the field directly: messageCount() would lock mu a second time in the same thread.
    return m_impl->waitFor([&] { return m_impl->received.size() >= count; }, limit);
}

bool GamePeer::waitForConnections(int count, std::chrono::milliseconds limit) const {
    return m_impl->waitFor([&] { return m_impl->connections >= count; }, limit);
}

bool GamePeer::waitForDisconnect(std::chrono::milliseconds limit) const {
    return m_impl->waitFor([&] { return !m_impl->connected; }, limit);
}

void GamePeer::setHandler(Handler handler) {
    std::lock_guard lock(m_impl->mu);
    m_impl->handler = std::make_shared<Handler>(std::move(handler));
}

void GamePeer::send(const core::ByteArray& message) {
    m_impl->queue(frame(message));
}

void GamePeer::sendRaw(std::vector<std::uint8_t> bytes) {
    m_impl->queue(std::move(bytes));
}

void GamePeer::closeClient() {
    Impl& im = *m_impl;
    asio::post(im.io, [&im] {
        if (!im.current)
            return;
        // Sends posted earlier by the same thread have run by now, so an empty queue means all is
        // written. Otherwise the last write's completion does the closing.
        if (im.current->writes.empty())
            im.close(im.current, false);
        else
            im.current->closeWhenDrained = true;
    });
}

void GamePeer::resetClient() {
    Impl& im = *m_impl;
    asio::post(im.io, [&im] {
        if (im.current)
            im.close(im.current, true);
    });
}

std::vector<std::uint8_t> GamePeer::frame(const core::ByteArray& message) {
    std::vector<std::uint8_t> out;
    core::wire::appendFrame(out, message.data(), message.length());
    return out;
}

std::uint16_t GamePeer::unusedPort() {
    asio::io_context io;
    tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    // Read before close, since a closed acceptor has no local endpoint.
    const std::uint16_t p = a.local_endpoint().port();
    a.close();
    return p;
}

} // namespace testsupport
