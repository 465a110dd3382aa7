// Polls a socket manager until a condition holds or a real-time limit passes. Only for tests that
// run real loopback I/O; everything else uses the virtual clock.
#pragma once
#include "core/SocketManager.h"

#include <chrono>
#include <thread>

namespace testsupport {

template <class Pred>
bool pollUntil(core::SocketManager& sockets, Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        sockets.poll();
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Polls for a fixed real time, for checking that nothing (more) arrives.
inline void pollFor(core::SocketManager& sockets, std::chrono::milliseconds span) {
    pollUntil(
        sockets, [] { return false; }, span);
}

} // namespace testsupport
