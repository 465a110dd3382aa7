// The game-server connection: one TCP socket, framed as core/Wire.h says, driven by poll() once a
// frame on the main thread. Every callback runs inside poll(), through host::guarded.
#pragma once
#include "core/ByteArray.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace core {

// Codes handed to the error callback.
enum class SocketError : int {
    Closed = 1,      // the server closed the connection
    ReadFailed = 2,  // reset or another read error
    WriteFailed = 3, // a send could not be written
    BadFrame = 4,    // the server announced an illegal frame length; we closed the connection
};

class SocketManager {
public:
    using ConnectCallback = std::function<void(bool ok)>;
    // The whole message body, positioned at its id.
    using MessageCallback = std::function<void(ByteArray& message)>;
    using ErrorCallback = std::function<void(int code)>;

    SocketManager();
    ~SocketManager();
    SocketManager(const SocketManager&) = delete;
    SocketManager& operator=(const SocketManager&) = delete;

    // The process-wide manager the client uses.
    static SocketManager& getInstance();

    // Closes any current connection (silently), then resolves and connects. The callback gets the
    // result in a later poll(); a failed attempt is reported there only, never as an error.
    // An attempt cut short by stopSocket() or a newer start never calls its callback.
    void startSocketAsync(const std::string& host, int port, ConnectCallback callback);
    // Closes the connection or the attempt at once; no callback follows for it.
    void stopSocket();

    // The one shared send buffer, emptied on each call.
    ByteArray& getSendByteArray();
    // Frames the send buffer and queues it. Dropped while not connected, or when its size does not
    // fit a frame (with a log line).
    void sendPacket();

    // Runs every ready network completion; returns how many handlers ran.
    std::size_t poll();

    void setMessageCallback(MessageCallback cb);
    void setErrorCallback(ErrorCallback cb);

    // The native keep-alive switch. The client's own ping (the keep-alive message) does the work;
    // the switch is only kept so the client can set and read it.
    void setNativePing(bool on) { m_nativePing = on; }
    bool isNativePing() const { return m_nativePing; }

    bool isConnected() const;
    bool isConnecting() const;
    // Packets dropped by sendPacket since construction.
    std::uint64_t droppedPackets() const { return m_dropped; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    ByteArray m_send;
    bool m_nativePing = false;
    std::uint64_t m_dropped = 0;
};

} // namespace core
