// A hostile server: whatever it pushes, the lists, queues and tables the client keeps stay within
// their caps, drops are logged once a minute per list, and the session goes on.
#include "NetTestUtil.h"

#include "app/Notify.h"
#include "app/util/Capped.h"
#include "app/zuvek/NetMessagesSocial.h"
#include "app/zuvek/NetMessagesWorld.h"
#include "core/NativeNetClient.h"
#include "host/Clock.h"
#include "host/Log.h"
#include "support/GamePeer.h"
#include "support/Polling.h"

#include <fstream>
#include <unistd.h>

namespace net_client_hostile_test {

using namespace nettest;
using nlohmann::json;
using testsupport::GamePeer;
using testsupport::pollUntil;

core::ByteArray alert(int kinds, const std::string& text) {
    core::ByteArray m = msg(NetProtocol::cNotifyAlert);
    m.writeInt(kinds).writeInt(0).writeString(text);
    return m;
}

// Resident size of this process in bytes.
size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * size_t(::sysconf(_SC_PAGESIZE));
}

size_t listBytes(const std::vector<json>& list) {
    size_t n = 0;
    for (const auto& e : list)
        n += util::jsonBytes(e);
    return n;
}

struct Hostile : NetFixture {
    Hostile() {
        host::Clock::useVirtual();
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
    }
    ~Hostile() override {
        host::setLogSink(oldSink);
        host::Clock::useReal();
    }
    size_t logsWith(std::string_view part) const {
        size_t n = 0;
        for (const auto& l : logs)
            n += l.find(part) != std::string::npos;
        return n;
    }
    void expectTipsWithinCaps() {
        EXPECT_LE(net.tipsMsg.size(), Const::CAP::tipKeys);
        for (const auto& [key, list] : net.tipsMsg) {
            SCOPED_TRACE(key);
            EXPECT_LE(list.size(), Const::CAP::tipEntries);
            EXPECT_LE(listBytes(list), Const::CAP::tipBytes);
        }
    }
    std::vector<std::string> logs;
    host::LogSink oldSink;
};

// The pushes of a server that tries to exhaust memory: most inflate to about 4 MB (just under the
// wire's cap on an inflated text) from a few KB.
std::vector<core::ByteArray> bigPushes() {
    const size_t size = (4u << 20) - 1024;
    const std::string big(size, 'x');
    std::string zeros = "[0";
    zeros.reserve(size);
    while (zeros.size() < size)
        zeros += ",0";
    zeros += "]";
    std::vector<core::ByteArray> out;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        // Written out as the encoder would write them (keys in order): encoding 4 MB texts costs
        // more than the client's handling of them.
        out.push_back(zippedPush("showBottomMsg", R"({"msg":")" + big + R"(","str":"tip_king"})"));
        out.push_back(zippedPush("activityOpen", zeros));
        out.push_back(zippedPush("tipsMsg", R"({"tipId":")" + big + R"(","tipType":"t)" + n + R"(","visible":true})"));
        out.push_back(zippedPush("funcPreview", R"({"visible":true,"level":3,"pad":)" + zeros + "}"));
        out.push_back(zippedPush("activityOpen", R"({"explain":")" + std::string(30000, 'e') + R"(","name":"a)" + n +
                                                     R"(","pad":")" + std::string(1u << 20, 'p') + R"("})"));
    }
    return out;
}

TEST_F(Hostile, BigZippedPushesOverLoopbackStayWithinTheCaps) {
    record({std::string(Notify::EVENT_SHOW_BOTTOM)});
    GamePeer peer;
    sockets.setMessageCallback([this](core::ByteArray& m) { net.ParseMsg(m); });
    net.connect("127.0.0.1", peer.port());
    ASSERT_TRUE(pollUntil(sockets, [&] { return net._connected; }));
    std::vector<core::ByteArray> pushes = bigPushes();
    ASSERT_EQ(pushes.size(), 15u);
    size_t wire = 0;
    for (const auto& p : pushes)
        wire += p.length();
    EXPECT_LT(wire, 200u << 10); // a few KB each on the wire

    const size_t before = residentBytes();
    for (const auto& p : pushes)
        peer.send(p);
    // Every push is handled: each announces a bottom-tip key or leaves a preview; the refused
    // ones (decoder budget) do neither, so wait for the four small activity notices.
    ASSERT_TRUE(pollUntil(
        sockets, [&] { return countOf(Notify::EVENT_SHOW_BOTTOM) >= 9; }, std::chrono::seconds(30)));
    const size_t after = residentBytes();

    expectTipsWithinCaps();
    EXPECT_TRUE(net.tipsMsg["tip_king"].empty()) << "a record over the list's byte cap is not kept";
    // Two 30 KB notices fit the 64 KB list; the oldest went.
    ASSERT_EQ(net.tipsMsg["tip_activity"].size(), 2u);
    EXPECT_EQ(net.tipsMsg["tip_activity"][0]["name"], "a2");
    EXPECT_FALSE(net.tipsMsg["tip_activity"][0].contains("pad"));
    EXPECT_TRUE(net.mFuncPreview.is_null()) << "a body over the decoder's budget is no value";
    EXPECT_EQ(logsWith("tipsMsg over its cap"), 1u) << "one line per list per minute";
#if defined(__has_feature)
#if __has_feature(address_sanitizer) // clang's way of saying it
#define HOSTILE_UNDER_ASAN 1
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(HOSTILE_UNDER_ASAN)
    // Sanitized builds hold freed memory in quarantine, so only the plain build measures this.
    EXPECT_LT(after - std::min(after, before), size_t(64u << 20));
#else
    (void)after;
    (void)before;
#endif

    // The session goes on.
    peer.send(push("activityOpen", R"({"name":"after"})"));
    ASSERT_TRUE(pollUntil(sockets, [&] { return net.tipsMsg["tip_activity"][0]["name"] == "after"; }));
    net.disconnect(true);
}

TEST_F(Hostile, EveryServerFilledListDropsItsOldestAtTheCap) {
    record({std::string(Notify::EVENT_ADD_ALERT)});
    const size_t over = 300;
    for (size_t i = 0; i < over; ++i) {
        const std::string n = std::to_string(i);
        feed(push("activityOpen", json({{"name", n}}).dump()));
        feed(push("showBottomMsg", json({{"str", "tip_king"}, {"msg", n}}).dump()));
        feed(push("tip_guild", ""));
        feed(push("tipsMsg", json({{"tipType", "tip_red_packet"}, {"visible", true}, {"tipId", i}}).dump()));
        feed(push("tipsMsg", json({{"tipType", "key" + n}, {"visible", true}}).dump()));
        feed(alert(1 + 100 + 1000, "notice " + n));
    }
    expectTipsWithinCaps();
    // Newest first: the front is the last push, the oldest are gone.
    ASSERT_EQ(net.tipsMsg["tip_activity"].size(), Const::CAP::tipEntries);
    EXPECT_EQ(net.tipsMsg["tip_activity"].front()["name"], std::to_string(over - 1));
    EXPECT_EQ(net.tipsMsg["tip_activity"].back()["name"], std::to_string(over - Const::CAP::tipEntries));
    EXPECT_EQ(net.tipsMsg["tip_king"].size(), Const::CAP::tipEntries);
    EXPECT_EQ(net.tipsMsg["tip_guild"].size(), Const::CAP::tipEntries);
    // Newest last.
    ASSERT_EQ(net.tipsMsg["tip_red_packet"].size(), Const::CAP::tipEntries);
    EXPECT_EQ(net.tipsMsg["tip_red_packet"].front(), over - Const::CAP::tipEntries);
    EXPECT_EQ(net.tipsMsg["tip_red_packet"].back(), over - 1);
    EXPECT_EQ(net.tipsMsg.size(), Const::CAP::tipKeys);
    for (auto [q, cap] : {std::pair{&net.m_alertListAlert, Const::CAP::alertStackEntries},
                          std::pair{&net.m_alertListMid, Const::CAP::alertStackEntries},
                          std::pair{&net.m_alertListBottom, Const::CAP::alertEntries}}) {
        ASSERT_EQ(q->size(), cap);
        EXPECT_EQ(q->front(), "notice " + std::to_string(over - cap));
        EXPECT_EQ(q->back(), "notice " + std::to_string(over - 1));
    }
    // A notice over the queue's byte cap is neither kept nor shown.
    const size_t shown = countOf(Notify::EVENT_ADD_ALERT);
    EXPECT_EQ(shown, 3 * over);
    feed(alert(10000, std::string(Const::CAP::alertBytes + 1, 'n')));
    EXPECT_TRUE(net.m_alertListPost.empty());
    EXPECT_EQ(countOf(Notify::EVENT_ADD_ALERT), shown);

    // One line per list per minute, with the count dropped since the last line.
    // Each line says which went: the kept oldest, or the newest refused.
    EXPECT_EQ(logsWith("net: tipsMsg over its cap, 1 oldest dropped"), 1u);
    EXPECT_EQ(logsWith("net: tipsMsg keys over its cap, 1 newest dropped"), 1u);
    EXPECT_EQ(logsWith("net: notice queue post over its cap, 1 newest dropped"), 1u);
    EXPECT_EQ(logsWith("notice queue alert over its cap"), 1u);
    host::Clock::advance(61);
    feed(alert(1, "late"));
    const size_t later = over - Const::CAP::alertStackEntries; // all drops after the first line, and the late one
    EXPECT_EQ(logsWith("net: notice queue alert over its cap, " + std::to_string(later) + " oldest dropped"), 1u);
    for (const auto& l : logs)
        EXPECT_EQ(l.find('\n'), std::string::npos);
}

TEST_F(Hostile, OpenedFunctionsAndDefinitionTablesAreCapped) {
    const size_t over = Const::CAP::funcEntries + 50;
    for (size_t i = 0; i < over; ++i)
        feed(push("newfunc", json({{"func", "f" + std::to_string(i)}, {"mType", "extend"}}).dump()));
    ASSERT_TRUE(net.m_func["extend"].is_object());
    EXPECT_EQ(net.m_func["extend"].size(), Const::CAP::funcEntries);
    EXPECT_FALSE(net.m_func["extend"].contains("f0")) << "the oldest opened function went";
    EXPECT_TRUE(net.m_func["extend"].contains("f" + std::to_string(over - 1)));

    // A whole table past the cap keeps what fits.
    json all = json::object();
    for (size_t i = 0; i < over; ++i)
        all["menu"]["m" + std::to_string(i)] = 1;
    feed(push("allfunc", json({{"allfunc", all}}).dump()));
    EXPECT_EQ(net.m_func["menu"].size(), Const::CAP::funcEntries);

    json funcs = json::array();
    for (size_t i = 0; i < Const::CAP::allFuncEntries + 10; ++i)
        funcs.push_back({{"funcid", i}, {"funcKey", "k" + std::to_string(i)}});
    feed(push("allGuiButtons", json({{"allFuncs", funcs}}).dump()));
    EXPECT_EQ(net.mAllFuncs.size(), Const::CAP::allFuncEntries);
    EXPECT_EQ(logsWith("mAllFuncs over its cap"), 1u);
}

// The typed messages whose lists become rows: how one is written (its head, then entry i) and
// what its decoder keeps (rows, entries left unread). Entries of zero bytes are whole records
// whose texts are empty.
struct TypedList {
    const char* name;
    size_t cap;
    size_t entryBytes;
    void (*head)(core::ByteArray&);
    std::pair<size_t, size_t> (*decode)(core::ByteArray&);
};

template <class Msg, auto Rows> std::pair<size_t, size_t> decodedRows(core::ByteArray& ba) {
    Msg m = Msg::decode(ba);
    return {(m.*Rows).size(), m.unread};
}

void noHead(core::ByteArray&) {}

const TypedList kTypedLists[] = {
    {"chart", socialcap::kMaxChartRows, ChartRow::kMinWireBytes,
     [](core::ByteArray& b) { b.writeInt(100).writeInt(1); },
     &decodedRows<netmsg::ResGetChartInfo, &netmsg::ResGetChartInfo::rows>},
    {"guild list", Const::CAP::screenRows, wireBytesOf("zizii"), &noHead,
     &decodedRows<netmsg::ResListGuild, &netmsg::ResListGuild::records>},
    {"guild members", Const::CAP::screenRows, GuildMember::kMinWireBytes,
     [](core::ByteArray& b) { b.writeString("青龙会").writeInt(101); },
     &decodedRows<netmsg::ResListGuildMember, &netmsg::ResListGuildMember::members>},
    {"guild wars", Const::CAP::screenRows, wireBytesOf("z"), &noHead,
     &decodedRows<netmsg::NotifyGuildWar, &netmsg::NotifyGuildWar::guilds>},
    {"guild depot", Const::CAP::screenRows, wireBytesOf("iiiili"), &noHead,
     &decodedRows<netmsg::ResListGuildDepot, &netmsg::ResListGuildDepot::entries>},
    {"red packet log", Const::CAP::screenRows, RedPacketLogEntry::kMinWireBytes, &noHead,
     &decodedRows<netmsg::ResGuildRedPacketLog, &netmsg::ResGuildRedPacketLog::logs>},
    {"guild item log", Const::CAP::screenRows, wireBytesOf("zzii"), &noHead,
     &decodedRows<netmsg::ResGuildItemLog, &netmsg::ResGuildItemLog::logs>},
    {"mail list", socialcap::kMaxMails, wireBytesOf("zzziiii"), &noHead,
     &decodedRows<netmsg::ResGetMails, &netmsg::ResGetMails::mails>},
    {"market list", socialcap::kMaxConsignItems, ConsignItem::kMinWireBytes,
     [](core::ByteArray& b) { b.writeInt(1).writeInt(0).writeInt(0); },
     &decodedRows<netmsg::ResGetConsignableItems, &netmsg::ResGetConsignableItems::items>},
    {"shop goods", Const::CAP::screenRows, NetShopItem::kMinWireBytes,
     [](core::ByteArray& b) { b.writeInt(9).writeString("").writeInt(0); },
     &decodedRows<netmsg::ResNPCShop, &netmsg::ResNPCShop::goods>},
};

core::ByteArray typedList(const TypedList& t, int32_t count, size_t entries) {
    core::ByteArray b;
    t.head(b);
    b.writeInt(count);
    const std::vector<uint8_t> zeros(entries * t.entryBytes, 0);
    b.writeBytes(zeros.data(), zeros.size());
    return b;
}

TEST(TypedLists, EntriesPastTheRowCapAreLeftUnreadAndBrokenCountsRefused) {
    struct Case {
        const char* what;
        int32_t count;
        size_t entries; // on the wire
        bool ok;
    };
    for (const TypedList& t : kTypedLists) {
        SCOPED_TRACE(t.name);
        ASSERT_LE(t.cap, Const::CAP::screenRows);
        const int32_t cap = int32_t(t.cap);
        const Case cases[] = {
            {"100,000 entries", 100000, 100000, true},
            {"one past the cap", cap + 1, size_t(cap) + 1, true},
            {"the cap", cap, size_t(cap), true},
            {"a count the bytes cannot hold", 100000, size_t(cap) + 5, false},
            {"a huge count", INT32_MAX, 10, false},
            {"a negative count", -1, 0, false},
            {"a cut entry within the cap", 3, 2, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            core::ByteArray b = typedList(t, c.count, c.entries);
            const auto [rows, unread] = t.decode(b);
            EXPECT_EQ(b.ok(), c.ok);
            EXPECT_EQ(b.available(), 0u) << "nothing after the list is read as a later field";
            if (c.ok) {
                EXPECT_EQ(rows, std::min(size_t(c.count), t.cap));
                EXPECT_EQ(unread, size_t(c.count) - rows);
            }
        }
    }
}

// A mailbox of 100,000 mails (within a frame) and then a ranking page, over a real connection:
// the mailbox keeps the first mails up to its cap, one line is logged, and the next message is
// read whole.
TEST_F(Hostile, ALongTypedListKeepsItsFirstRowsAndTheNextMessageIsReadWhole) {
    record({std::string(Notify::EVENT_GET_MAILS), std::string(Notify::EVENT_REQCHART_LIST)});
    GamePeer peer;
    sockets.setMessageCallback([this](core::ByteArray& m) { net.ParseMsg(m); });
    net.connect("127.0.0.1", peer.port());
    ASSERT_TRUE(pollUntil(sockets, [&] { return net._connected; }));
    const int32_t sent = 100000;
    core::ByteArray mails = msg(NetProtocol::cResGetMails);
    mails.writeInt(sent);
    for (int32_t i = 0; i < sent; ++i)
        mails.writeString("m" + std::to_string(i))
            .writeString("t")
            .writeString("")
            .writeInt(i)
            .writeInt(1)
            .writeInt(1)
            .writeInt(0);
    core::ByteArray chart = msg(NetProtocol::cResGetChartInfo);
    chart.writeInt(100).writeInt(1).writeInt(1);
    chart.writeString("甲").writeInt64(9).writeString("g").writeString("").writeInt(101).writeInt(60);
    chart.writeByte(0).writeInt(0).writeInt(200).writeInt64(0).writeInt64(0);
    peer.send(mails);
    peer.send(chart);
    ASSERT_TRUE(pollUntil(
        sockets, [&] { return countOf(Notify::EVENT_REQCHART_LIST) >= 1; }, std::chrono::seconds(30)));
    ASSERT_EQ(net.mails.size(), socialcap::kMaxMails);
    // Newest date first: the last kept mail on the wire leads.
    EXPECT_EQ(net.mails.front().id, "m" + std::to_string(socialcap::kMaxMails - 1));
    EXPECT_EQ(net.mails.back().id, "m0");
    EXPECT_EQ(countOf(Notify::EVENT_GET_MAILS), 1u);
    ASSERT_EQ(net.mChartData[100].rows.size(), 1u);
    EXPECT_EQ(net.mChartData[100].rows[0].name, "甲");
    EXPECT_EQ(logsWith("net: mail list over its cap, " + std::to_string(sent - int32_t(socialcap::kMaxMails))), 1u);
    net.disconnect(true);
}

// Texts of the flagged messages the core keeps on ghosts: the client's own readers take them by
// the core's rule, so the two never disagree and neither holds more than the cap.
TEST_F(Hostile, FlaggedTeamAndGuildTextsAreCleanedAndCutAsTheCoreKeepsThem) {
    const size_t cap = core::NativeNetClient::kMaxGhostTextBytes;
    const struct {
        const char* what;
        std::string wire, kept;
    } cases[] = {
        {"a plain name", "青龙会", "青龙会"},
        {"an over-long text", std::string(100000, 'a'), std::string(cap, 'a')},
        {"control characters", "青\x01龙\n会\x7f\t", "青龙会"},
        {"a cut inside a character", std::string(cap - 1, 'a') + "龙", std::string(cap - 1, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core::ByteArray team;
        team.writeInt(7).writeInt(3).writeString(c.wire);
        const netmsg::NotifyTeamInfo t = netmsg::NotifyTeamInfo::decode(team);
        EXPECT_TRUE(team.ok());
        EXPECT_EQ(t.teamName, c.kept);

        core::ByteArray guild = msg(NetProtocol::cNotifyGuildInfo);
        guild.writeString(c.wire).writeInt(102).writeString("k" + c.wire);
        feed(guild);
        EXPECT_EQ(net.mCharacter.mGuildName, c.kept);
        EXPECT_EQ(net.mCharacter.mGuildSeedId, core::NativeNetClient::ghostText("k" + c.wire));
        EXPECT_LE(net.mCharacter.mGuildSeedId.size(), cap);
    }
}

TEST_F(Hostile, ACapLogLineCountsWhatWentSinceTheLastLineByWhichEnd) {
    util::CapLog log;
    log.dropped("l", 2, util::Dropped::Newest);
    log.dropped("l", 5, util::Dropped::Oldest);
    log.dropped("l", 1, util::Dropped::Cut);
    log.dropped("l", 3, util::Dropped::Newest);
    host::Clock::advance(61);
    log.dropped("l", 1, util::Dropped::Cut);
    EXPECT_EQ(logs, (std::vector<std::string>{"net: l over its cap, 2 newest dropped",
                                              "net: l over its cap, 5 oldest dropped, 3 newest dropped, 2 cut"}));

    // A trim takes the oldest first; the newest goes only when it alone is over the byte cap.
    logs.clear();
    std::vector<std::string> seq{"aa", "bb", "cc", "dddddddddddd"};
    auto size = [](const std::string& e) { return e.size(); };
    EXPECT_EQ(util::trimToCap(seq, {3, 10}, util::Oldest::Front, size, log, "seq"), 4u);
    EXPECT_TRUE(seq.empty());
    host::Clock::advance(61);
    log.dropped("seq", 0, util::Dropped::Oldest);
    EXPECT_EQ(logs, (std::vector<std::string>{"net: seq over its cap, 3 oldest dropped",
                                              "net: seq over its cap, 1 newest dropped"}));
}

TEST(CappedTable, OldestKeysGoAndReplacingKeepsTheAge) {
    std::unordered_map<int, std::string> table;
    util::TableOrder<int> order;
    util::CapLog log;
    auto size = [](const std::string& s) { return s.size(); };
    const util::Cap cap{3, 10};
    for (int k : {1, 2, 3})
        util::putCapped(table, order, k, std::string(2, 'a'), cap, size, log, "t");
    util::putCapped(table, order, 1, std::string(3, 'b'), cap, size, log, "t"); // replace: 1 stays oldest
    util::putCapped(table, order, 4, std::string(1, 'c'), cap, size, log, "t");
    EXPECT_FALSE(table.count(1));
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(order.bytes, 5u);
    util::putCapped(table, order, 5, std::string(9, 'd'), cap, size, log, "t"); // bytes: 2 and 3 go
    EXPECT_EQ(table.size(), 2u);
    EXPECT_TRUE(table.count(4) && table.count(5));
    EXPECT_EQ(order.bytes, 10u);
    util::putCapped(table, order, 6, std::string(11, 'e'), cap, size, log, "t"); // alone over the cap
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(order.bytes, 0u);
}

} // namespace net_client_hostile_test

#undef HOSTILE_UNDER_ASAN
