// Helpers for network client tests: a fresh client on an unconnected socket manager (requests
// stay in the shared send buffer, where the test reads them), message builders and an event log.
#pragma once
#include "app/NetMessages.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "core/SocketManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nettest {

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
