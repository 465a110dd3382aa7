/*
 * Runs one TCP connection at a time on an asio io_context that advances only when poll is called.
 * Starting goes through resolve and connect to a read loop that feeds a frame decoder and hands
 * each complete body to the message callback; sending frames the shared buffer and queues it for a
 * single running write. Each attempt has its own Conn object, kept alive by its pending handlers.
 * Once its open flag is false, those handlers return without touching the connection that may have
 * replaced it.
 */
#include "core/SocketManager.h"

#include "core/Wire.h"
#include "host/Guard.h"
#include "host/Log.h"

#include <asio.hpp>

#include <array>
#include <deque>

namespace core {

namespace {
using asio::ip::tcp;

constexpr std::size_t kReadChunk = 64 * 1024;
// A server that stops reading must not make us buffer without end.
constexpr std::size_t kMaxQueuedBytes = 16u * 1024 * 1024;
} // namespace

// Keeps the asio types out of the header. The io_context is declared before the connection so that
// it is destroyed after it, as the socket and resolver depend on it.
struct SocketManager::Impl {
    // One connection attempt and, when it succeeds, its session. Handlers hold it alive; `open`
    // false means it was stopped or failed, and late completions do nothing.
    struct Conn {
        explicit Conn(asio::io_context& io) : sock(io), resolver(io) {}
        tcp::socket sock;
        tcp::resolver resolver;
        bool open = true;
        bool connected = false;
        SocketManager::ConnectCallback onConnect;
        std::array<std::uint8_t, kReadChunk> rx{};
        wire::FrameDecoder decoder;
        std::deque<std::vector<std::uint8_t>> writes;
        // Sum of the frame sizes in writes, including the one being sent, which stays at the front
        // until its write completes.
        std::size_t queuedBytes = 0;
        bool writing = false;
    };
    using ConnPtr = std::shared_ptr<Conn>;

    asio::io_context io;
    ConnPtr conn;
    // Held by shared_ptr so a callback may replace itself while it runs.
    std::shared_ptr<const MessageCallback> onMessage;
    std::shared_ptr<const ErrorCallback> onError;

    // Completions run guarded and asio reports close errors by code, so nothing throws here.
    ~Impl() { // NOLINT(bugprone-exception-escape)
        close(conn);
        // Let aborted completions run so nothing outlives the io_context holding a socket.
        io.restart();
        io.poll();
    }

    // Safe to repeat and a no-op on null. The argument may be a reference to conn itself, as in
    // stopSocket, so the reset must stay the last step: c is null after it.
    void close(const ConnPtr& c) {
        if (!c)
            return;
        c->open = false;
        c->connected = false;
        asio::error_code ec;
        c->resolver.cancel();
        c->sock.close(ec);
        c->writes.clear();
        c->queuedBytes = 0;
        if (conn == c)
            conn.reset();
    }

    void finishConnect(const ConnPtr& c, bool ok) {
        // Moved out so that the callback can run only once for this attempt.
        ConnectCallback cb = std::move(c->onConnect);
        if (ok) {
            c->connected = true;
            asio::error_code ec;
            // Turns off the delay that gathers small packets. A failure is ignored, as the
            // connection works without the option.
            c->sock.set_option(tcp::no_delay(true), ec);
            startRead(c);
        } else {
            // Closing comes before the callback, so a callback that starts a new attempt does not
            // have that attempt closed here.
            close(c);
        }
        if (cb)
            host::guarded("socket connect", [&] { cb(ok); });
    }

    void fail(const ConnPtr& c, SocketError code, const char* why) {
        // The connection is closed first, so the error callback already sees it as gone and may
        // start another one.
        close(c);
        host::log(std::string("socket: ") + why);
        // The copied pointer keeps this function alive if the callback installs a different one
        // while it runs.
        auto cb = onError;
        if (cb && *cb)
            host::guarded("socket error", [&] { (*cb)(static_cast<int>(code)); });
    }

    // Keeps a single read outstanding, because each read fills the same rx buffer. The next read
    // starts only after the handler has drained the decoder.
    void startRead(const ConnPtr& c) {
        c->sock.async_read_some(asio::buffer(c->rx), [this, c](const asio::error_code& ec, std::size_t n) {
            if (!c->open)
                return;
            if (ec) {
                if (ec == asio::error::eof)
                    fail(c, SocketError::Closed, "connection closed by the server");
                else
                    fail(c, SocketError::ReadFailed, "read failed");
                return;
            }
            c->decoder.feed(c->rx.data(), n);
            ByteArray::Bytes body;
            // One read may complete several frames or none; the decoder keeps its state in the
            // Conn between reads. The message is local to each round, so a callback must copy
            // whatever it wants to keep.
            while (c->decoder.next(body)) {
                ByteArray msg(std::move(body));
                body = {};
                auto cb = onMessage;
                if (cb && *cb)
                    host::guarded("socket message", [&] { (*cb)(msg); });
                if (!c->open)
                    return; // a handler stopped or replaced the connection
            }
            // Checked after the loop, so complete frames that next has already yielded are
            // delivered before the connection is closed.
            if (c->decoder.bad()) {
                fail(c, SocketError::BadFrame,
                     ("bad frame length " + std::to_string(c->decoder.badLength()) + ", closing").c_str());
                return;
            }
            startRead(c);
        });
    }

    // Sends the front frame and chains to the next on completion. Overlapping async_write calls on
    // one socket could mix their bytes, hence the writing flag. New frames can join during a
    // write, because push_back on a deque leaves the front element where it is.
    void startWrite(const ConnPtr& c) {
        c->writing = true;
        asio::async_write(c->sock, asio::buffer(c->writes.front()), [this, c](const asio::error_code& ec, std::size_t) {
            if (!c->open)
                return;
            if (ec) {
                fail(c, SocketError::WriteFailed, "write failed");
                return;
            }
            c->queuedBytes -= c->writes.front().size();
            c->writes.pop_front();
            if (c->writes.empty())
                c->writing = false;
            else
                startWrite(c);
        });
    }
};

SocketManager::SocketManager() : m_impl(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
SocketManager::~SocketManager() = default;

SocketManager& SocketManager::getInstance() {
    static SocketManager instance;
    return instance;
}

void SocketManager::startSocketAsync(const std::string& host, int port, ConnectCallback callback) {
    Impl& im = *m_impl;
    // The earlier attempt loses its open flag here, so its connect callback is never called.
    im.close(im.conn);
    auto c = std::make_shared<Impl::Conn>(im.io);
    c->onConnect = std::move(callback);
    im.conn = c;
    if (host.empty() || port <= 0 || port > 65535) {
        // Posted instead of called directly, so that a bad host or port is also reported from a
        // later poll and not from within this call.
        asio::post(im.io, [&im, c] {
            if (c->open)
                im.finishConnect(c, false);
        });
        return;
    }
    c->resolver.async_resolve(
        host, std::to_string(port), [&im, c](const asio::error_code& ec, const tcp::resolver::results_type& results) {
            if (!c->open)
                return;
            if (ec) {
                host::log("socket: cannot resolve the server address");
                im.finishConnect(c, false);
                return;
            }
            // Tries the resolved endpoints in turn; ec2 is set only when none of them could be
            // connected.
            asio::async_connect(c->sock, results, [&im, c](const asio::error_code& ec2, const tcp::endpoint&) {
                if (!c->open)
                    return;
                im.finishConnect(c, !ec2);
            });
        });
}

void SocketManager::stopSocket() {
    m_impl->close(m_impl->conn);
}

ByteArray& SocketManager::getSendByteArray() {
    m_send.clear();
    return m_send;
}

void SocketManager::sendPacket() {
    Impl& im = *m_impl;
    Impl::ConnPtr c = im.conn;
    if (!c || !c->connected) {
        ++m_dropped;
        return;
    }
    // The packet is copied into a frame of its own, so the shared send buffer can be refilled at
    // once while this frame waits in the queue.
    std::vector<std::uint8_t> frame;
    if (!wire::appendFrame(frame, m_send.data(), m_send.length())) {
        ++m_dropped;
        host::log("socket: packet of " + std::to_string(m_send.length()) + " bytes cannot be framed, dropped");
        return;
    }
    if (c->queuedBytes + frame.size() > kMaxQueuedBytes) {
        ++m_dropped;
        // Closes the connection and runs the error callback before sendPacket returns, so the
        // caller may find the connection gone or replaced afterwards.
        im.fail(c, SocketError::WriteFailed, "send queue full, closing");
        return;
    }
    c->queuedBytes += frame.size();
    c->writes.push_back(std::move(frame));
    if (!c->writing)
        im.startWrite(c);
}

std::size_t SocketManager::poll() {
    // An io_context that runs out of work becomes stopped and runs no further handlers until it is
    // restarted.
    if (m_impl->io.stopped())
        m_impl->io.restart();
    return m_impl->io.poll();
}

void SocketManager::setMessageCallback(MessageCallback cb) {
    // Stores a new object instead of assigning into the old one, which a running callback may
    // still be using. An empty function gives a non-null pointer, so callers test both the pointer
    // and the function.
    m_impl->onMessage = std::make_shared<const MessageCallback>(std::move(cb));
}
void SocketManager::setErrorCallback(ErrorCallback cb) {
    m_impl->onError = std::make_shared<const ErrorCallback>(std::move(cb));
}

bool SocketManager::isConnected() const {
    return m_impl->conn && m_impl->conn->connected;
}
bool SocketManager::isConnecting() const {
    // True from the start of an attempt through resolving and connecting. A failed or stopped
    // attempt clears conn, so both queries then return false.
    return m_impl->conn && !m_impl->conn->connected;
}

} // namespace core
