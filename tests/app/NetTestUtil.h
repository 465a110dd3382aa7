// Helpers for network client tests: a fresh client on an unconnected socket manager (requests
// stay in the shared send buffer, where the test reads them), message builders and an event log.
#pragma once
#include "app/NetProtocol.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/api.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"
#include "core/SocketManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nettest {

inline core::ByteArray msg(uint16_t id) {
    core::ByteArray b;
    b.writeUShort(id);
    return b;
}

// Writes one value per letter: int k*10, int64 k*10^10, short k, string "v<k>" for position k (1-based),
// starting the positions at `first`.
inline void writeRun(core::ByteArray& b, std::string_view letters, int first = 1) {
    int k = first;
    for (char c : letters) {
        switch (c) {
        case 'i':
            b.writeInt(k * 10);
            break;
        case 'l':
            b.writeInt64(int64_t(k) * 10'000'000'000LL);
            break;
        case 's':
            b.writeShort(int16_t(k));
            break;
        case 'z':
            b.writeString("v" + std::to_string(k));
            break;
        }
        ++k;
    }
}

inline void resetGameState() {
    game::resetSession();
    zuvekKuaFu = ZuvekKuaFu{};
}

class NetFixture : public ::testing::Test {
protected:
    NetFixture() {
        resetGameState();
        net.setSocketManager(&sockets);
        sendBuffer = &sockets.getSendByteArray();
    }

    // Parses one incoming message.
    void feed(core::ByteArray m) { net.ParseMsg(m); }

    // Requests handed to the socket manager so far.
    uint64_t sentCount() const { return sockets.droppedPackets(); }
    // The last request, positioned after its id; the id itself in lastId.
    core::ByteArray lastSent() {
        core::ByteArray copy(sendBuffer->bytes());
        lastId = copy.readUShort();
        return copy;
    }

    // Records every event of the given names.
    void record(std::initializer_list<std::string> names) {
        for (const auto& n : names)
            net.proxy().addEventListener(n, [this](const NotifyEvent& e) { events.push_back(e); });
    }
    size_t countOf(std::string_view name) const {
        size_t n = 0;
        for (const auto& e : events)
            n += e.name == name;
        return n;
    }

    core::SocketManager sockets;
    NetClientObject net;
    core::ByteArray* sendBuffer = nullptr;
    uint16_t lastId = 0;
    std::vector<NotifyEvent> events;
};

} // namespace nettest
