#include "SocialFixture.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/util/Encoding.h"
#include "host/Clock.h"
#include "host/KeyValueStore.h"
#include "support/TempDir.h"

using namespace nettest;

namespace {

struct Chat : SocialFixture {
    Chat() {
        host::Clock::useVirtual();
        store.open(dir / "settings.db");
        net.setKeyValueStore(&store);
    }
    ~Chat() override { host::Clock::useReal(); }
    core::ByteArray said(uint16_t id, const std::string& name, const std::string& text) {
        core::ByteArray b = msg(id);
        b.writeInt(7).writeString(name).writeInt(30).writeInt(200).writeInt(101).writeInt(2).writeString("g");
        b.writeString(text);
        return b;
    }
    static std::string chinese(int n) {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += "字";
        return s;
    }
    testsupport::TempDir dir;
    host::KeyValueStore store;
};

TEST_F(Chat, ByteLimitsPerChannel) {
    using Send = std::function<void(const std::string&)>;
    const std::pair<Send, size_t> channels[] = {
        {[&](const std::string& t) { net.NormalChat(t); }, 511},
        {[&](const std::string& t) { net.GuildChat(t); }, 511},
        {[&](const std::string& t) { net.PrivateChat("mate", t); }, 511},
        {[&](const std::string& t) { net.HornChat(t); }, 256},
    };
    for (const auto& [send, limit] : channels) {
        uint64_t before = sentCount();
        send(std::string(limit, 'a'));
        EXPECT_EQ(sentCount(), before + 1) << limit;
        send(std::string(limit + 1, 'a'));
        EXPECT_EQ(sentCount(), before + 1) << limit;
    }
    uint64_t before = sentCount();
    net.MapChat(chinese(171)); // 513 bytes
    net.HornChat(chinese(86)); // 258 bytes
    EXPECT_EQ(sentCount(), before);
    net.HornChat(chinese(85)); // 255 bytes
    EXPECT_EQ(sentCount(), before + 1);
    EXPECT_EQ(notices().back(), std::string(Const::str_msg_too_long));
}

TEST_F(Chat, WorldChatWaitsTenSeconds) {
    net.WorldChat("one");
    host::Clock::advance(4);
    uint64_t before = sentCount();
    net.NormalChat("near");
    net.WorldChat("two");
    EXPECT_EQ(sentCount(), before + 1);
    EXPECT_EQ(notices().back(), "距下次世界频道发言6秒");
    EXPECT_EQ(net.lastChatChannel, std::string(Const::str_chat_world));
    host::Clock::advance(6);
    net.WorldChat("three");
    EXPECT_EQ(sentCount(), before + 2);

    // A horn message leaves the last channel on the horn, which sends on the world channel.
    host::Clock::advance(10);
    net.HornChat("h");
    net.sendChatToLastChannel("<item>");
    lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqWorldChat);
}

TEST_F(Chat, HistoryCapRefusedChannelsAndBlacklist) {
    for (int k = 0; k < 201; ++k)
        feed(said(NetProtocol::cNotifyWorldChat, "mate", std::to_string(k)));
    ASSERT_EQ(net.mChatHistroy.size(), 200u);
    EXPECT_EQ(net.mChatHistroy.front().m_strMsg, "1");

    // A refused private channel drops the line but still sets the bottom tip.
    store.set("isReceiveMsg_channel【私聊】", "1");
    feed(said(NetProtocol::cNotifyPrivateChat, "lead", "psst"));
    EXPECT_EQ(net.mChatHistroy.back().m_strMsg, "200");
    ASSERT_EQ(net.tipsMsg["tip_private"].size(), 1u);
    EXPECT_EQ(net.tipsMsg["tip_private"][0]["m_strMsg"], "psst");
    ASSERT_FALSE(net.chatRecent.empty());
    EXPECT_EQ(net.chatRecent.front().name, "lead");

    // Blacklisted senders are dropped everywhere.
    net.mFriends["troll"].title = 102;
    feed(said(NetProtocol::cNotifyNoramlChat, "troll", "spam"));
    EXPECT_EQ(net.mChatHistroy.back().m_strMsg, "200");
}

TEST_F(Chat, EchoesHornLinesAndVoiceTexts) {
    record({std::string(Notify::EVENT_HORN_CHAT), std::string(Notify::EVENT_CHAT_MSG)});
    core::ByteArray horn = msg(NetProtocol::cResHornChat);
    horn.writeString("大家好");
    feed(horn);
    EXPECT_EQ(net.mChatHistroy.back().m_strMsg, "me:大家好");
    EXPECT_EQ(net.mChatHistroy.back().m_strType, "【喇叭】");
    feed(said(NetProtocol::cNotifyHornChat, "mate", "嗨"));
    EXPECT_EQ(net.mHornChat, (std::vector<std::string>{"【喇叭】大家好", "【喇叭】[mate]嗨"}));
    EXPECT_EQ(countOf(Notify::EVENT_HORN_CHAT), 2u);

    std::string voice = "<voice>|" + util::ToBase64("http://v/1.amr") + "|7|" + util::ToBase64("/sd/1.amr") + "|3200";
    feed(said(NetProtocol::cNotifyGuildChat, "mate", voice));
    const netChat& v = net.mChatHistroy.back();
    EXPECT_EQ(v.m_strMsg, "语音消息");
    EXPECT_EQ(v.duration, 3200);
    EXPECT_EQ(v.flag, "7");
    EXPECT_EQ(v.httpPath, "http://v/1.amr");
    EXPECT_EQ(v.m_strType, "【帮会】");
    VoiceParts local = NetClientObject::SeparateVipAndMsg("<voice>|" + util::ToBase64("file:///etc/x") + "|1|x|5");
    EXPECT_EQ(local.httpPath, "");
    EXPECT_EQ(local.text, "语音消息");
    VoiceParts plain = NetClientObject::SeparateVipAndMsg("hello");
    EXPECT_EQ(plain.text, "hello");
    EXPECT_EQ(plain.duration, 0);
}

TEST_F(Chat, RecentPartners) {
    record({std::string(Notify::EVENT_CHAT_RECENT), std::string(Notify::EVENT_OPEN_PANEL)});
    std::vector<std::string> told;
    net.links.setPrivatePlayerName = [&](const std::string& n) { told.push_back(n); };
    for (const char* n : {"lead", "mate"})
        net.mFriends[n].name = n;
    net.mFriends["third"].name = "third";
    net.addChatRecentPlayer("third");
    net.addChatRecentPlayer("mate");
    net.addChatRecentPlayer("lead"); // lead, mate, third
    events.clear();
    net.addChatRecentPlayer("lead"); // already first: nothing dispatched
    EXPECT_TRUE(events.empty());
    net.addChatRecentPlayer("third"); // the third swaps with the first
    std::vector<std::string> order;
    for (const FriendInfo& f : net.chatRecent)
        order.push_back(f.name);
    EXPECT_EQ(order, (std::vector<std::string>{"third", "mate", "lead"}));
    EXPECT_EQ(net.m_strPrivateChatTarget, "third");

    events.clear();
    net.privateChatTo("me"); // the own name
    EXPECT_TRUE(events.empty());
    net.privateChatTo("mate");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get<std::string>("str"), "panel_chatnew");
    EXPECT_EQ(events[0].get<int>("tab"), 6);
    EXPECT_EQ(told.back(), "mate");
}

} // namespace
