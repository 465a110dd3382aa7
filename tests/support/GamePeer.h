// A loopback game-server peer for network tests. It listens on 127.0.0.1 (ephemeral port) on
// a thread of its own and speaks the client's wire format with the same core code. One client at
// a time: a new connection replaces the previous one. All methods are thread-safe.
#pragma once
#include "core/ByteArray.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

class GamePeer {
public:
    // Called on the peer's thread for every whole message received (positioned at its id);
    // it may call send() to answer.
    using Handler = std::function<void(GamePeer& peer, core::ByteArray& message)>;

    GamePeer();
    ~GamePeer();
    GamePeer(const GamePeer&) = delete;
    GamePeer& operator=(const GamePeer&) = delete;

    std::uint16_t port() const;

    // --- what arrived ---
    std::vector<core::ByteArray> messages() const; // every message so far, in order, each at position 0
    std::size_t messageCount() const;
    int connectionCount() const; // connections accepted so far
    bool clientConnected() const;
    bool sawBadFrame() const; // the client sent an illegal frame length (that connection was closed)

    // Bounded waits on the peer's side (the client is polled by the test's own thread).
    bool waitForMessages(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    bool waitForConnections(int count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    bool waitForDisconnect(std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

    void setHandler(Handler handler);

    // --- what to send to the current client (dropped when none is connected) ---
    void send(const core::ByteArray& message);     // one frame
    void sendRaw(std::vector<std::uint8_t> bytes); // written as they are, in one write
    // Closes after everything queued so far is written (an orderly close: the client sees EOF).
    void closeClient();
    // Closes at once with a reset.
    void resetClient();

    // One frame's bytes for a message, for building split or joined raw writes.
    static std::vector<std::uint8_t> frame(const core::ByteArray& message);
    // A loopback port that nothing listens on (was free a moment ago).
    static std::uint16_t unusedPort();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace testsupport
