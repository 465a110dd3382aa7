/*
 * Exercises a client's chat through a test fixture in both directions. Outgoing calls are judged
 * by whether the count of sent messages moves, by the notice shown and by the request sent last.
 * Incoming lines are built field by field as byte arrays, fed to the client, and read back from
 * its history, horn list, tips, partner list and recorded events. Time stands still unless a test
 * advances it, so waits can be checked to the second. Within one test the client's state carries
 * over from step to step, so the order of calls matters and table loops clear what they compare.
 */
#include "SocialFixture.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/util/Encoding.h"
#include "host/Clock.h"
#include "host/KeyValueStore.h"
#include "support/TempDir.h"

#include <algorithm>
#include <string>
#include <vector>

namespace net_client_chat_test {

using namespace nettest;

// The clock is switched to virtual time before any test body runs, and the settings store is
// opened before the client receives its address.
struct Chat : SocialFixture {
    Chat() {
        host::Clock::useVirtual();
        store.open(dir / "settings.db");
        net.setKeyValueStore(&store);
    }
    // The clock mode is set through static calls, so it outlasts the fixture. Without this, later
    // tests in the same process would run on halted time.
    ~Chat() override { host::Clock::useReal(); }
    // Builds an incoming line in the field order the client reads: the sender's name second, the
    // guild (here "g") after four integers, the text last. Tests that vary the guild write the
    // same sequence by hand, so a change of layout must be made there too.
    core::ByteArray said(uint16_t id, const std::string& name, const std::string& text) {
        core::ByteArray b = msg(id);
        b.writeInt(7).writeString(name).writeInt(30).writeInt(200).writeInt(101).writeInt(2).writeString("g");
        b.writeString(text);
        return b;
    }
    // Each character takes three bytes in UTF-8, so n characters make 3n bytes. That lets a test
    // exceed a byte limit with far fewer characters, or place the limit inside a character.
    static std::string chinese(int n) {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += "字";
        return s;
    }
    // Declared before the store because members are destroyed in reverse order: the store goes
    // first, while the directory holding its file still exists.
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
    // The limits are inclusive. A text of exactly the limit raises the count by one; one byte more
    // leaves it there, which is why both checks expect the same number.
    for (const auto& [send, limit] : channels) {
        uint64_t before = sentCount();
        send(std::string(limit, 'a'));
        EXPECT_EQ(sentCount(), before + 1) << limit;
        send(std::string(limit + 1, 'a'));
        EXPECT_EQ(sentCount(), before + 1) << limit;
    }
    // 171 and 86 characters would pass if characters were counted. They are refused because the
    // limits, 511 and 256, count bytes.
    uint64_t before = sentCount();
    net.MapChat(chinese(171)); // 513 bytes
    net.HornChat(chinese(86)); // 258 bytes
    EXPECT_EQ(sentCount(), before);
    net.HornChat(chinese(85)); // 255 bytes
    EXPECT_EQ(sentCount(), before + 1);
    // The horn text that went through added no notice, so the newest one still belongs to the
    // refusals before it.
    EXPECT_EQ(notices().back(), std::string(Const::str_msg_too_long));
}

TEST_F(Chat, WorldChatWaitsTenSeconds) {
    net.WorldChat("one");
    host::Clock::advance(4);
    uint64_t before = sentCount();
    net.NormalChat("near");
    // Four seconds after the first world message, 10 - 4 = 6 seconds remain. The near message just
    // before is not held up by that wait, so it accounts for the one message sent.
    net.WorldChat("two");
    EXPECT_EQ(sentCount(), before + 1);
    EXPECT_EQ(notices().back(), "距下次世界频道发言6秒");
    // The near message had set the last channel, so finding the world channel here shows that even
    // a refused world message changes it.
    EXPECT_EQ(net.lastChatChannel, std::string(Const::str_chat_world));
    // 4 + 6 = 10 seconds since "one": the wait ends on the tenth second, and the refused "two" did
    // not start it again.
    host::Clock::advance(6);
    net.WorldChat("three");
    EXPECT_EQ(sentCount(), before + 2);

    // A horn message leaves the last channel on the horn, which sends on the world channel.
    host::Clock::advance(10);
    // The advance above matters: the mark-up goes out as a world message and would otherwise meet
    // the wait begun by "three".
    net.HornChat("h");
    net.sendChatToLastChannel("<item>");
    lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqWorldChat);
}

TEST_F(Chat, TheLastChannelPicksTheRequestThatSendsAnItemMarkUp) {
    // A near message is followed on the map channel; the horn, known by the shout label, and no
    // channel at all on the world channel.
    using Send = std::function<void()>;
    // The rows run in order on one client. The map row follows the group row and expects the group
    // label too, with the mark-up going out as a group request, so check that row before
    // reordering.
    const struct {
        Send send;
        std::string label;
        uint16_t followedBy;
    } cases[] = {
        {[&] { net.NormalChat("n"); }, std::string(Const::str_chat_near), NetProtocol::cReqMapChat},
        {[&] { net.HornChat("h"); }, std::string(Const::str_chat_shout), NetProtocol::cReqWorldChat},
        {[&] { net.GuildChat("g"); }, std::string(Const::str_chat_guild), NetProtocol::cReqGuildChat},
        {[&] { net.GroupChat("t"); }, std::string(Const::str_chat_group), NetProtocol::cReqGroupChat},
        {[&] { net.MapChat("m"); }, std::string(Const::str_chat_group), NetProtocol::cReqGroupChat},
        {[&] { net.lastChatChannel.reset(); }, "", NetProtocol::cReqWorldChat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Some rows end in a world request, so each starts ten seconds later to keep clear of the
        // wait left by an earlier one.
        host::Clock::advance(10);
        c.send();
        // The last row empties the optional label; value_or turns that into the empty string the
        // row expects.
        EXPECT_EQ(net.lastChatChannel.value_or(""), c.label);
        net.sendChatToLastChannel("<item>");
        lastSent();
        EXPECT_EQ(lastId, c.followedBy);
    }
}

TEST_F(Chat, HistoryCapRefusedChannelsAndBlacklist) {
    // Lines "0" to "200" are one more than the 200 kept, so "0" falls out and "1" becomes the
    // oldest.
    for (int k = 0; k < 201; ++k)
        feed(said(NetProtocol::cNotifyWorldChat, "mate", std::to_string(k)));
    ASSERT_EQ(net.mChatHistroy.size(), 200u);
    EXPECT_EQ(net.mChatHistroy.front().m_strMsg, "1");

    // A refused private channel drops the line but still sets the bottom tip.
    store.set("isReceiveMsg_channel【私聊】", "1");
    // The history must still end with "200", while the tip holds the text and the sender heads the
    // recent partners: the channel setting guards the history alone.
    feed(said(NetProtocol::cNotifyPrivateChat, "lead", "psst"));
    EXPECT_EQ(net.mChatHistroy.back().m_strMsg, "200");
    ASSERT_EQ(net.tipsMsg["tip_private"].size(), 1u);
    EXPECT_EQ(net.tipsMsg["tip_private"][0]["m_strMsg"], "psst");
    ASSERT_FALSE(net.chatRecent.empty());
    EXPECT_EQ(net.chatRecent.front().name, "lead");

    // Blacklisted senders are dropped everywhere.
    net.mFriends["troll"].title = 102;
    // Title 102 on the friend entry is what blocks the sender, matched by name. The newest history
    // line stays "200".
    feed(said(NetProtocol::cNotifyNoramlChat, "troll", "spam"));
    EXPECT_EQ(net.mChatHistroy.back().m_strMsg, "200");
}

TEST_F(Chat, EchoesHornLinesAndVoiceTexts) {
    record({std::string(Notify::EVENT_HORN_CHAT), std::string(Notify::EVENT_CHAT_MSG)});
    // The horn echo carries only the text, no sender fields, so the client puts the own name in
    // front by itself.
    core::ByteArray horn = msg(NetProtocol::cResHornChat);
    horn.writeString("大家好");
    feed(horn);
    EXPECT_EQ(net.mChatHistroy.back().m_strMsg, "me:大家好");
    EXPECT_EQ(net.mChatHistroy.back().m_strType, "【喇叭】");
    feed(said(NetProtocol::cNotifyHornChat, "mate", "嗨"));
    // The horn list keeps arrival order and two forms: the own line as name, colon, text, and
    // another player's with the name in brackets. The history has the channel label in a field of
    // its own instead.
    EXPECT_EQ(net.mHornChat, (std::vector<std::string>{"【喇叭】me:大家好", "【喇叭】[mate]嗨"}));
    EXPECT_EQ(countOf(Notify::EVENT_HORN_CHAT), 2u);

    // A voice line has five parts split by "|": the tag, the address in Base64, a flag, the local
    // path in Base64 and the duration. The history shows a fixed label as the text and keeps the
    // parts in separate fields.
    std::string voice = "<voice>|" + util::ToBase64("http://v/1.amr") + "|7|" + util::ToBase64("/sd/1.amr") + "|3200";
    feed(said(NetProtocol::cNotifyGuildChat, "mate", voice));
    const netChat& v = net.mChatHistroy.back();
    EXPECT_EQ(v.m_strMsg, "语音消息");
    EXPECT_EQ(v.duration, 3200);
    EXPECT_EQ(v.flag, "7");
    EXPECT_EQ(v.httpPath, "http://v/1.amr");
    EXPECT_EQ(v.m_strType, "【帮会】");
    // A file: address is dropped and leaves the address empty, yet the line still counts as a
    // voice message and gets the fixed label.
    VoiceParts local = NetClientObject::SeparateVipAndMsg("<voice>|" + util::ToBase64("file:///etc/x") + "|1|x|5");
    EXPECT_EQ(local.httpPath, "");
    EXPECT_EQ(local.text, "语音消息");
    // Without the voice tag the text comes back unchanged and the duration stays 0.
    VoiceParts plain = NetClientObject::SeparateVipAndMsg("hello");
    EXPECT_EQ(plain.text, "hello");
    EXPECT_EQ(plain.duration, 0);
}

TEST_F(Chat, TheOwnHornLineCarriesTheOwnNameAsTheHistoryDoes) {
    // The dot and the part before it stay: neither the history nor the horn list shortens the own
    // name.
    game::chrName = "s3.张三";
    core::ByteArray horn = msg(NetProtocol::cResHornChat);
    horn.writeString("大家好");
    feed(horn);
    EXPECT_EQ(net.mChatHistroy.back().m_strMsg, "s3.张三:大家好");
    ASSERT_EQ(net.mHornChat.size(), 1u);
    EXPECT_EQ(net.mHornChat.back(), "【喇叭】s3.张三:大家好");
}

TEST_F(Chat, HistoryKeepsItsByteBudgetOldestFirst) {
    constexpr size_t budget = Const::CAP::chatHistoryBytes;
    // Entries with a text of the given size; each starts with its index. Sizes leave kilobytes of
    // room for what an entry holds besides its text.
    auto entry = [](int k, size_t bytes) {
        netChat c;
        c.m_strName = "mate";
        c.m_strType = "【世界】";
        c.m_strMsg = std::to_string(k) + ":";
        // Pads to the wanted size but never cuts the index: entry(3, 10) is "3:" and eight x.
        // std::stoi later stops at the colon and gets the 3 back.
        c.m_strMsg.resize(std::max(bytes, c.m_strMsg.size()), 'x');
        return c;
    };
    struct Case {
        const char* what;
        std::vector<size_t> sizes;
        std::vector<int> kept; // indices into sizes, oldest first
    };
    // Three thirds come to 6144 bytes under the budget and two halves to 4096 under, so those fit,
    // while a fourth third or a third half goes over. The text alone makes four thirds overflow
    // only while the budget is above about 24 KB.
    const size_t third = budget / 3 - 2048, half = budget / 2 - 2048, tiny = 10;
    std::vector<size_t> tiny201(201, tiny);
    std::vector<int> last200;
    for (int k = 1; k <= 200; ++k)
        last200.push_back(k);
    // In the third case dropping the first half is enough: 10 bytes and two halves fit, so
    // eviction stops before the small entry. In the fourth, an entry too big by itself is turned
    // away without pushing out the one already held.
    const Case cases[] = {
        {"three thirds fit", {third, third, third}, {0, 1, 2}},
        {"a fourth drops the oldest", {third, third, third, third}, {1, 2, 3}},
        {"the big oldest goes, the small one stays", {half, tiny, half, half}, {1, 2, 3}},
        {"over the whole budget: refused", {tiny, budget + 1}, {0}},
        {"the 201st drops the first", tiny201, last200},
    };
    record({std::string(Notify::EVENT_CHAT_MSG)});
    for (const Case& c : cases) {
        // The history is emptied directly, so a running byte total kept apart from it would go
        // stale and evict too early in the next case.
        net.mChatHistroy.clear();
        events.clear();
        for (size_t k = 0; k < c.sizes.size(); ++k)
            net.addToMsgHistory(entry(int(k), c.sizes[k]));
        std::vector<int> kept;
        size_t bytes = 0;
        for (const netChat& e : net.mChatHistroy) {
            kept.push_back(std::stoi(e.m_strMsg));
            bytes += e.m_strMsg.size();
        }
        EXPECT_EQ(kept, c.kept) << c.what;
        EXPECT_LE(bytes, budget) << c.what;
        // Only what was kept was shown.
        const size_t shown = c.sizes.back() > budget ? c.sizes.size() - 1 : c.sizes.size();
        // Entries evicted later were shown on arrival and count, so the last case expects 201
        // events. The formula looks only at the final size, so a refused entry has to come last in
        // its case.
        EXPECT_EQ(countOf(Notify::EVENT_CHAT_MSG), shown) << c.what;
    }
}

TEST_F(Chat, IncomingTextsAndNamesAreClippedAtACharacterBoundary) {
    // Texts are held to 511 bytes and names to 64. For a name of 22 characters, 66 bytes, the cut
    // falls inside the last one, so 21 characters or 63 bytes remain.
    const std::string ascii511(511, 'a'), ascii64(64, 'n');
    struct Case {
        const char* what;
        uint16_t id;
        std::string name, guild, text;
        std::string keptName, keptGuild, keptText;
    };
    const Case cases[] = {
        {"a text exactly at the limit", NetProtocol::cNotifyWorldChat, "mate", "g", ascii511, "mate", "g", ascii511},
        {"a byte over", NetProtocol::cNotifyWorldChat, "mate", "g", ascii511 + "b", "mate", "g", ascii511},
        // 171 characters of three bytes: the limit falls in the last one, which goes whole.
        {"one over mid-character", NetProtocol::cNotifyGuildChat, "mate", "g", chinese(171), "mate", "g", chinese(170)},
        {"horn at its limit", NetProtocol::cNotifyHornChat, "mate", "g", std::string(256, 'h'), "mate", "g",
         std::string(256, 'h')},
        {"horn over mid-character", NetProtocol::cNotifyHornChat, "mate", "g", chinese(86), "mate", "g", chinese(85)},
        {"names at the limit", NetProtocol::cNotifyNoramlChat, ascii64, ascii64, "hi", ascii64, ascii64, "hi"},
        {"names over mid-character", NetProtocol::cNotifyPrivateChat, chinese(22), chinese(22), "hi", chinese(21),
         chinese(21), "hi"},
    };
    for (const Case& c : cases) {
        net.mChatHistroy.clear();
        net.mHornChat.clear();
        core::ByteArray b = msg(c.id);
        b.writeInt(7).writeString(c.name).writeInt(30).writeInt(200).writeInt(101).writeInt(2).writeString(c.guild);
        b.writeString(c.text);
        feed(b);
        ASSERT_EQ(net.mChatHistroy.size(), 1u) << c.what;
        const netChat& got = net.mChatHistroy.back();
        EXPECT_EQ(got.m_strName, c.keptName) << c.what;
        EXPECT_EQ(got.m_guild, c.keptGuild) << c.what;
        EXPECT_EQ(got.m_strMsg, c.keptText) << c.what;
        // The label and bracketed name are added after clipping: a text of 256 bytes is kept whole
        // behind them.
        if (c.id == NetProtocol::cNotifyHornChat) {
            EXPECT_EQ(net.mHornChat, std::vector<std::string>{"【喇叭】[mate]" + c.keptText}) << c.what;
        }
    }

    // The own echoes, the private one with its partner.
    struct Echo {
        uint16_t id;
        std::string text, kept;
    };
    // The horn echo is also clipped before "me:" is added. 86 characters become 85, 255 bytes, and
    // the stored line of 258 bytes is longer than the horn limit.
    const Echo echoes[] = {
        {NetProtocol::cResWorldChat, ascii511 + "b", ascii511},
        {NetProtocol::cResGroupChat, chinese(171), chinese(170)},
        {NetProtocol::cResHornChat, chinese(86), "me:" + chinese(85)},
    };
    for (const Echo& e : echoes) {
        core::ByteArray b = msg(e.id);
        b.writeString(e.text);
        feed(b);
        EXPECT_EQ(net.mChatHistroy.back().m_strMsg, e.kept) << e.id;
    }
    // This echo names the partner before the text, and the history files the line under that name,
    // clipped like a sender's.
    core::ByteArray priv = msg(NetProtocol::cResPrivateChat);
    priv.writeString(chinese(22)).writeString(ascii511 + "b");
    feed(priv);
    EXPECT_EQ(net.mChatHistroy.back().m_strName, chinese(21));
    EXPECT_EQ(net.mChatHistroy.back().m_strMsg, ascii511);

    // A voice text past the limit keeps its parts within the text's bytes.
    const std::string voice =
        "<voice>|" + util::ToBase64("http://v/1.amr") + "|7|" + util::ToBase64(std::string(2000, 'p')) + "|3200";
    // The 2000-byte path alone is 2668 characters in Base64, so clipping to 511 bytes cuts into
    // it. The address comes earlier and survives whole.
    feed(said(NetProtocol::cNotifyWorldChat, "mate", voice));
    const netChat& v = net.mChatHistroy.back();
    EXPECT_EQ(v.m_strMsg, "语音消息");
    EXPECT_EQ(v.httpPath, "http://v/1.amr");
    EXPECT_LE(v.localPath.size(), Const::CAP::chatTextBytes);
    EXPECT_EQ(v.duration, 0); // the duration lay past the cut
}

TEST_F(Chat, ControlCharactersAreRemovedAndANamelessSenderIsDropped) {
    record({std::string(Notify::EVENT_CHAT_MSG)});
    struct Case {
        const char* what;
        std::string name, guild, text;
        bool kept;
        std::string keptName, keptGuild, keptText;
    };
    // C1 controls are the two-byte sequences C2 80 to C2 9F, and the no-break space, C2 A0, comes
    // right after them. The literals are split because a hex escape takes in every hex digit that
    // follows: "\x85c" would be read as one escape.
    const Case cases[] = {
        {"C0, DEL and C1 go", "ma\x1bte\x7f", "g\tx",
         "a\nb\x7f\xc2\x85"
         "c\rd",
         true, "mate", "gx", "abcd"},
        {"a no-break space is no control", "mate", "g",
         "a\xc2\xa0"
         "b",
         true, "mate", "g",
         "a\xc2\xa0"
         "b"},
        {"a name of C0 controls only", "\x01\x02\x1f", "g", "hi", false, "", "", ""},
        {"a name of C1 controls only", "\xc2\x80\xc2\x9f", "g", "hi", false, "", "", ""},
        {"an empty name", "", "g", "hi", false, "", "", ""},
    };
    for (const Case& c : cases) {
        core::ByteArray b = msg(NetProtocol::cNotifyWorldChat);
        b.writeInt(7).writeString(c.name).writeInt(30).writeInt(200).writeInt(101).writeInt(2).writeString(c.guild);
        b.writeString(c.text);
        net.mChatHistroy.clear();
        events.clear();
        feed(b);
        ASSERT_EQ(net.mChatHistroy.size(), c.kept ? 1u : 0u) << c.what;
        EXPECT_EQ(countOf(Notify::EVENT_CHAT_MSG), c.kept ? 1u : 0u) << c.what;
        if (!c.kept)
            continue;
        EXPECT_EQ(net.mChatHistroy[0].m_strName, c.keptName) << c.what;
        EXPECT_EQ(net.mChatHistroy[0].m_guild, c.keptGuild) << c.what;
        EXPECT_EQ(net.mChatHistroy[0].m_strMsg, c.keptText) << c.what;
    }
    // A private line from a sender of control characters only sets no tip and no partner.
    feed(said(NetProtocol::cNotifyPrivateChat, "\x07\x08", "psst"));
    // A nameless sender is turned away before tips and partners are touched, unlike a line on a
    // refused private channel, which still sets both.
    EXPECT_TRUE(net.tipsMsg["tip_private"].empty());
    EXPECT_TRUE(net.chatRecent.empty());
    // The echo of an own private line to such a partner is dropped too.
    core::ByteArray priv = msg(NetProtocol::cResPrivateChat);
    // The last table case was dropped, so the history is already empty here, and the echo must
    // leave it so.
    priv.writeString("\x07").writeString("hi");
    feed(priv);
    EXPECT_TRUE(net.mChatHistroy.empty());
    EXPECT_FALSE(net.m_strPrivateChatTarget);
}

TEST_F(Chat, RecentPartners) {
    record({std::string(Notify::EVENT_CHAT_RECENT), std::string(Notify::EVENT_OPEN_PANEL)});
    std::vector<std::string> told;
    net.links.setPrivatePlayerName = [&](const std::string& n) { told.push_back(n); };
    for (const char* n : {"lead", "mate"})
        net.mFriends[n].name = n;
    net.mFriends["third"].name = "third";
    // New partners go to the front, so adding third, mate and lead in turn gives lead, mate,
    // third.
    net.addChatRecentPlayer("third");
    net.addChatRecentPlayer("mate");
    net.addChatRecentPlayer("lead"); // lead, mate, third
    events.clear();
    net.addChatRecentPlayer("lead"); // already first: nothing dispatched
    EXPECT_TRUE(events.empty());
    // A swap gives third, mate, lead; moving the entry to the front would give third, lead, mate.
    net.addChatRecentPlayer("third"); // the third swaps with the first
    std::vector<std::string> order;
    for (const FriendInfo& f : net.chatRecent)
        order.push_back(f.name);
    EXPECT_EQ(order, (std::vector<std::string>{"third", "mate", "lead"}));
    EXPECT_EQ(net.m_strPrivateChatTarget, "third");

    events.clear();
    net.privateChatTo("me"); // the own name
    EXPECT_TRUE(events.empty());
    // Mate stands second in the list, yet the panel event is the only one recorded: opening the
    // chat announces no change of partners.
    net.privateChatTo("mate");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get<std::string>("str"), "panel_chatnew");
    EXPECT_EQ(events[0].get<int>("tab"), 6);
    EXPECT_EQ(told.back(), "mate");
}

} // namespace net_client_chat_test
