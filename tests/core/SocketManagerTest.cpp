/*
 * Drives a SocketManager against a real loopback peer and checks what its callbacks report about
 * connecting, framing, closing, failing and restarting. The fixture turns incoming messages into
 * comparable records in got and error codes into errors, so a test acts through the manager or the
 * peer, waits, and then compares those lists. Waiting goes through pollUntil and pollFor, which
 * take the manager, because its work and its callbacks advance as it is polled. Tests that need a
 * live link call connect() first, which returns once both ends have seen the connection.
 */
#include "core/SocketManager.h"
#include "core/Wire.h"
#include "host/Log.h"
#include "support/GamePeer.h"
#include "support/Polling.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace socket_manager_test {

using core::ByteArray;
using core::SocketError;
using core::SocketManager;
using testsupport::GamePeer;
using testsupport::pollFor;
using testsupport::pollUntil;

// The field order id, value, text has to match the reads in the fixture's message callback and the
// writes in send(); with no text the string is still written, as an empty one, so that the third
// read succeeds.
ByteArray message(std::uint16_t id, std::int32_t value, const std::string& text = "") {
    ByteArray b;
    b.writeUShort(id).writeInt(value).writeString(text);
    return b;
}

struct Received {
    std::uint16_t id;
    std::int32_t value;
    std::string text;
    bool operator==(const Received&) const = default;
};

// A socket manager wired to a loopback peer, recording what its callbacks see.
class SocketFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous sink is kept for TearDown, as the log sink outlives the fixture and a later
        // test would otherwise stay silent.
        oldSink = host::setLogSink([](std::string_view) {});
        // ok() is asked once, after all three reads, so a message too short for any of them leaves
        // no entry in got and shows up as a wrong count.
        sockets.setMessageCallback([this](ByteArray& m) {
            const std::uint16_t id = m.readUShort();
            const std::int32_t v = m.readInt();
            std::string t = m.readString();
            if (m.ok())
                got.push_back({id, v, t});
        });
        sockets.setErrorCallback([this](int code) { errors.push_back(code); });
    }
    void TearDown() override { host::setLogSink(oldSink); }

    // The order of the conditions matters: result is dereferenced only after the wait has seen it
    // set. The peer is awaited last because a TCP connect can complete on this side before the
    // other side has accepted, and a peer.send() straight afterwards needs an accepted client.
    bool connect() {
        std::optional<bool> result;
        sockets.startSocketAsync("127.0.0.1", peer.port(), [&](bool ok) { result = ok; });
        return pollUntil(sockets, [&] { return result.has_value(); }) && *result && peer.waitForConnections(1);
    }
    // Fills the manager's own send buffer, which getSendByteArray() hands out empty, so nothing
    // from an earlier packet leaks into this one.
    void send(std::uint16_t id, std::int32_t value, const std::string& text = "") {
        ByteArray& b = sockets.getSendByteArray();
        b.writeUShort(id).writeInt(value).writeString(text);
        sockets.sendPacket();
    }

    host::LogSink oldSink;
    GamePeer peer;
    // Declared after peer and therefore destroyed before it, so the manager goes away while its
    // counterpart still exists.
    SocketManager sockets;
    std::vector<Received> got;
    std::vector<int> errors;
};

TEST_F(SocketFixture, ConnectsSendsAndReceivesWholeMessages) {
    ASSERT_TRUE(connect());
    EXPECT_TRUE(sockets.isConnected());
    send(0x7000, 101, "ticket");
    send(0x7132, -1, "名字");
    // Queued sends go out as poll() completes the earlier ones.
    ASSERT_TRUE(pollUntil(sockets, [&] { return peer.messageCount() == 2; }));
    auto in = peer.messages();
    EXPECT_EQ(in[0].readUShort(), 0x7000);
    EXPECT_EQ(in[0].readInt(), 101);
    EXPECT_EQ(in[0].readString(), "ticket");
    EXPECT_EQ(in[1].readUShort(), 0x7132);
    // The length covers the whole message although the id was just read: 2 for the id, 4 for the
    // value, 4 for the string's length prefix, then the bytes of the text. The string counts
    // bytes, not characters; as UTF-8 the two characters take 6, which gives 16.
    EXPECT_EQ(in[1].length(), 2u + 4 + 4 + std::string("名字").size());

    peer.send(message(0x7001, 100, "ok"));
    ASSERT_TRUE(pollUntil(sockets, [&] { return got.size() == 1; }));
    EXPECT_EQ(got[0], (Received{0x7001, 100, "ok"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SocketFixture, TheSendBufferComesBackEmptyAndIsSentOnlyWhenAsked) {
    ASSERT_TRUE(connect());
    ByteArray& b = sockets.getSendByteArray();
    // This packet is abandoned without sendPacket(). The next getSendByteArray() returns the same
    // object emptied, so only the 0x7020 message may reach the peer.
    b.writeUShort(0x7010).writeInt(5);
    EXPECT_EQ(&sockets.getSendByteArray(), &b);
    EXPECT_EQ(b.length(), 0u);
    b.writeUShort(0x7020).writeInt(6).writeString("");
    sockets.sendPacket();
    ASSERT_TRUE(pollUntil(sockets, [&] { return peer.messageCount() >= 1; }));
    // Polls on after the first arrival, to give a wrongly sent second message time to show before
    // the count is taken.
    pollFor(sockets, std::chrono::milliseconds(20));
    EXPECT_EQ(peer.messageCount(), 1u);
    EXPECT_EQ(peer.messages()[0].readUShort(), 0x7020);
}

TEST_F(SocketFixture, AMessageSplitAcrossReadsIsDeliveredOnceWhole) {
    ASSERT_TRUE(connect());
    // The body is 2 + 4 + 4 + 300 = 310 bytes, so the 50 bytes sent first stay short of a whole
    // frame even if both pieces arrive in a single read.
    const auto f = GamePeer::frame(message(0x7042, 7, std::string(300, 'x')));
    peer.sendRaw({f.begin(), f.begin() + 3});      // part of the header
    peer.sendRaw({f.begin() + 3, f.begin() + 50}); // header done, part of the body
    pollFor(sockets, std::chrono::milliseconds(30));
    EXPECT_TRUE(got.empty());
    peer.sendRaw({f.begin() + 50, f.end()});
    ASSERT_TRUE(pollUntil(sockets, [&] { return !got.empty(); }));
    EXPECT_EQ(got, (std::vector<Received>{{0x7042, 7, std::string(300, 'x')}}));
}

TEST_F(SocketFixture, SeveralMessagesInOneWriteComeOutInOrder) {
    ASSERT_TRUE(connect());
    std::vector<std::uint8_t> raw;
    // The value repeats the index, so comparing got[k] with k checks the order as well as the
    // content.
    for (int k = 0; k < 5; ++k) {
        const auto f = GamePeer::frame(message(static_cast<std::uint16_t>(0x7100 + k), k, "m"));
        raw.insert(raw.end(), f.begin(), f.end());
    }
    peer.sendRaw(raw);
    ASSERT_TRUE(pollUntil(sockets, [&] { return got.size() == 5; }));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(got[k], (Received{std::uint16_t(0x7100 + k), k, "m"}));
}

TEST_F(SocketFixture, ThePeerClosingReportsClosedAfterEveryEarlierMessage) {
    ASSERT_TRUE(connect());
    peer.send(message(0x7003, 1));
    peer.send(message(0x7003, 2));
    peer.closeClient();
    ASSERT_TRUE(pollUntil(sockets, [&] { return !errors.empty(); }));
    // No polling happens between seeing the error and this check, so both messages must have been
    // delivered before Closed was reported.
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(errors, std::vector<int>{static_cast<int>(SocketError::Closed)});
    EXPECT_FALSE(sockets.isConnected());
    send(0x7000, 1); // dropped: no connection
    EXPECT_EQ(sockets.droppedPackets(), 1u);
    // Neither the close nor the dropped send may add another error on later polls.
    pollFor(sockets, std::chrono::milliseconds(20));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SocketFixture, AResetReportsAReadError) {
    ASSERT_TRUE(connect());
    // A reset is told apart from an orderly close: it arrives as ReadFailed, not as Closed.
    peer.resetClient();
    ASSERT_TRUE(pollUntil(sockets, [&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<int>{static_cast<int>(SocketError::ReadFailed)});
}

TEST_F(SocketFixture, AnOversizeFrameLengthClosesTheConnectionWithAnError) {
    ASSERT_TRUE(connect());
    std::vector<std::uint8_t> raw = GamePeer::frame(message(0x7001, 1));
    // One more than the largest body allowed, written below with the high byte first. The 64 zero
    // bytes after it are data that must not be taken for further messages once the length is
    // refused.
    const std::uint32_t huge = static_cast<std::uint32_t>(core::wire::kMaxFrameBody + 1);
    raw.insert(raw.end(),
               {std::uint8_t(huge >> 24), std::uint8_t(huge >> 16), std::uint8_t(huge >> 8), std::uint8_t(huge)});
    raw.insert(raw.end(), 64, 0);
    peer.sendRaw(raw);
    ASSERT_TRUE(pollUntil(sockets, [&] { return !errors.empty(); }));
    EXPECT_EQ(got.size(), 1u); // the good message before it was delivered
    EXPECT_EQ(errors, std::vector<int>{static_cast<int>(SocketError::BadFrame)});
    EXPECT_FALSE(sockets.isConnected());
    EXPECT_TRUE(peer.waitForDisconnect());
}

TEST_F(SocketFixture, ARefusedConnectionCallsBackFalseAndReportsNoError) {
    std::optional<bool> result;
    sockets.startSocketAsync("127.0.0.1", GamePeer::unusedPort(), [&](bool ok) { result = ok; });
    // Checked before any polling, while the attempt is still pending.
    EXPECT_TRUE(sockets.isConnecting());
    ASSERT_TRUE(pollUntil(sockets, [&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(sockets.isConnected());
    EXPECT_FALSE(sockets.isConnecting());
    EXPECT_TRUE(errors.empty());

    // Just outside the valid range of 1 to 65535. Cut to 16 bits, -1 would turn into 65535 and
    // 65536 into 0, so the range has to be checked on the int; the answer still comes through the
    // callback.
    for (int badPort : {0, -1, 65536}) {
        std::optional<bool> r;
        sockets.startSocketAsync("127.0.0.1", badPort, [&](bool ok) { r = ok; });
        ASSERT_TRUE(pollUntil(sockets, [&] { return r.has_value(); }));
        EXPECT_FALSE(*r);
    }
}

TEST_F(SocketFixture, StoppingSilencesTheAttemptOrTheConnection) {
    bool called = false;
    sockets.startSocketAsync("127.0.0.1", peer.port(), [&](bool) { called = true; });
    // Stopped before the first poll, so the pending attempt must never call back. The same manager
    // then connects normally, which shows that a stop is not final.
    sockets.stopSocket();
    pollFor(sockets, std::chrono::milliseconds(30));
    EXPECT_FALSE(called);

    ASSERT_TRUE(connect());
    sockets.stopSocket();
    EXPECT_FALSE(sockets.isConnected());
    ASSERT_TRUE(peer.waitForDisconnect());
    pollFor(sockets, std::chrono::milliseconds(20));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SocketFixture, StartingAgainReplacesTheLiveConnection) {
    ASSERT_TRUE(connect());
    std::optional<bool> second;
    // No stopSocket() first: starting while connected is itself the replacement. Traffic is then
    // checked in both directions over the new connection.
    sockets.startSocketAsync("localhost", peer.port(), [&](bool ok) { second = ok; });
    ASSERT_TRUE(pollUntil(sockets, [&] { return second.has_value(); }));
    ASSERT_TRUE(*second);
    ASSERT_TRUE(peer.waitForConnections(2));
    send(0x7120, 3);
    ASSERT_TRUE(pollUntil(sockets, [&] { return peer.messageCount() >= 1; }));
    peer.send(message(0x7121, 4));
    ASSERT_TRUE(pollUntil(sockets, [&] { return got.size() == 1; }));
    EXPECT_TRUE(errors.empty()); // the replaced connection reports nothing
}

TEST_F(SocketFixture, AThrowingHandlerIsContainedAndAStopInsideAHandlerEndsDelivery) {
    ASSERT_TRUE(connect());
    int seen = 0;
    // Takes the place of the fixture's callback, so got stays empty here and seen counts instead.
    // Message 1 throws, 2 passes, 3 stops the socket, and 4 came in the same write but must be
    // discarded.
    sockets.setMessageCallback([&](ByteArray& m) {
        ++seen;
        const std::uint16_t id = m.readUShort();
        if (id == 1)
            throw std::runtime_error("handler fault");
        if (id == 3)
            sockets.stopSocket();
    });
    std::vector<std::uint8_t> raw;
    for (std::uint16_t id : {1, 2, 3, 4}) {
        const auto f = GamePeer::frame(message(id, 0));
        raw.insert(raw.end(), f.begin(), f.end());
    }
    peer.sendRaw(raw);
    // Waits for at least 3 rather than exactly 3, so that a wrongly delivered fourth message fails
    // the count below instead of the wait.
    ASSERT_TRUE(pollUntil(sockets, [&] { return seen >= 3; }));
    pollFor(sockets, std::chrono::milliseconds(20));
    EXPECT_EQ(seen, 3); // 4 was never delivered
    EXPECT_FALSE(sockets.isConnected());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SocketFixture, TheNativePingSwitchIsKept) {
    EXPECT_FALSE(sockets.isNativePing());
    sockets.setNativePing(true);
    EXPECT_TRUE(sockets.isNativePing());
}

TEST_F(SocketFixture, AnEmptySendBufferIsNotFramed) {
    ASSERT_TRUE(connect());
    sockets.getSendByteArray();
    // With nothing written there is no message to frame, so the call counts as a dropped packet.
    // The real send afterwards shows that no stray bytes went out ahead of it.
    sockets.sendPacket();
    EXPECT_EQ(sockets.droppedPackets(), 1u);
    send(0x7000, 1);
    ASSERT_TRUE(pollUntil(sockets, [&] { return peer.messageCount() >= 1; }));
    EXPECT_FALSE(peer.sawBadFrame());
}

TEST_F(SocketFixture, AHandlerMayReplaceItselfAndReconnectFromACallback) {
    ASSERT_TRUE(connect());
    int first = 0, second = 0;
    sockets.setMessageCallback([&](ByteArray&) {
        ++first;
        // Replaces the callback while it is running. The inner lambda refers to the test's own
        // second, not to a copy inside the outer lambda, so it stays valid after the outer one is
        // gone. Of three frames the first counts in first and the other two in second.
        sockets.setMessageCallback([&](ByteArray&) { ++second; });
    });
    std::vector<std::uint8_t> raw;
    for (int k = 0; k < 3; ++k) {
        const auto f = GamePeer::frame(message(0x7001, k));
        raw.insert(raw.end(), f.begin(), f.end());
    }
    peer.sendRaw(raw);
    ASSERT_TRUE(pollUntil(sockets, [&] { return first + second == 3; }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // The error hook starts a new connection, as the reconnect path does.
    std::optional<bool> again;
    sockets.setErrorCallback(
        [&](int) { sockets.startSocketAsync("127.0.0.1", peer.port(), [&](bool ok) { again = ok; }); });
    peer.closeClient();
    ASSERT_TRUE(pollUntil(sockets, [&] { return again.has_value(); }));
    EXPECT_TRUE(*again);
    // The peer's count includes the connection that was closed, hence 2.
    EXPECT_TRUE(peer.waitForConnections(2));
}

} // namespace socket_manager_test
