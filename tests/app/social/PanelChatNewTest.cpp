// The chat screen: the tab it opens on and the chat strip's channel, the history by tab and its
// live rows, the private target from a sender, a name link or the partner picker, sending on each
// channel, the refusal and voice switches, the voice button's events and the voice rows.
#include "app/panels/social/PanelChatNew.h"
#include "app/Const.h"
#include "app/UserConfig.h"
#include "app/layers/LayerVoice.h"
#include "app/ui/UILeftBottom.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITab.h"
#include "app/util/Link.h"
#include "core/Codec.h"
#include "host/Button.h"
#include "host/CheckBox.h"
#include "host/EditBox.h"
#include "host/KeyValueStore.h"
#include "host/ListView.h"
#include "host/RichText.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "host/VoiceService.h"
#include "support/ScreenFixture.h"

namespace panel_chat_new_test {

using nlohmann::json;
using utiltest::tapThrough;

// Feeds the chat screen with messages built as bytes and passed to NetClient.ParseMsg, so the
// history, the chat strip and the open screen are reached by the path server messages take. Tests
// then pick tabs, type and tap, and read back the rows, the requests sent, the events or the calls
// to the voice backend. The history, the strip, the voice service and the playing flag are shared
// between tests and are put back by the constructor and destructor. rows() and screen() look
// things up afresh on each call, because closing and opening builds a new screen.
class ChatNewScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "panel_chatnew";

    ChatNewScreen() {
        // Sets the player's own name; the tests use "me" as the sender of messages that must not
        // become a private target.
        game::chrName = "me";
        UILeftBottom::reset();
        host::VoiceService::getInstance().reset();
    }
    ~ChatNewScreen() override {
        NetClient.mChatHistroy.clear();
        UILeftBottom::reset();
        host::VoiceService::getInstance().reset();
        // A tap on a voice row sets this flag, and nothing else in the tests clears it.
        game::isPlayVoice = false;
    }

    // Another player's message as the server sends it.
    void chat(uint16_t id, const std::string& name, const std::string& text, int source = 9, int job = Const::JOB_ZS) {
        // The defaults give the sender a job and a nonzero source id, because a chat link accepts
        // a sender only with both. The link test passes 0 for one of them at a time.
        core::ByteArray b = nettest::chatMessage(id, {source, name, 30, Const::SEX_MALE, job, 2, "g", text});
        NetClient.ParseMsg(b);
    }
    // A notice the server puts into the chat as a system line.
    void notice(const std::string& text) {
        core::ByteArray b = nettest::alertMessage(10, text);
        NetClient.ParseMsg(b);
    }
    // The echo of an own private message.
    void sentPrivate(const std::string& partner, const std::string& text) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cResPrivateChat);
        // The echo names the partner, not the sender, followed by the text.
        b.writeString(partner).writeString(text);
        NetClient.ParseMsg(b);
    }
    static std::string voiceText(const std::string& url, int flag, int ms) {
        // The parts are separated by bars: address, flag, file path and length in milliseconds.
        // Address and path are in base64, whose alphabet has no bar, so neither can break the
        // split.
        return "<voice>|" + core::codec::base64Encode(url) + "|" + std::to_string(flag) + "|" +
               core::codec::base64Encode("/sd/a.amr") + "|" + std::to_string(ms);
    }

    PanelChatNew* screen() { return module<PanelChatNew>(kKey); }
    std::vector<host::WidgetPtr> rows() {
        auto list = widget<host::ListView>(kKey, "list_chat");
        return list ? list->getItems() : std::vector<host::WidgetPtr>{};
    }
    // What a row shows: its plain labels and the text pieces of its rich label, in order.
    static std::string shown(const host::WidgetPtr& row) {
        std::string out;
        if (!row)
            return out;
        // Each label that exists is followed by a bar and a missing one adds nothing, so a
        // player's line reads "【世界】|bob|w1" and a system line, which has no sender, "【系统】|开服活动".
        for (const char* name : {ChatRows::kChannel, ChatRows::kSender})
            if (auto t = std::dynamic_pointer_cast<host::Text>(row->getChildByName(name)))
                out += t->getString() + "|";
        // The wrapped lines of the rich label are joined without a break, and pieces that are not
        // text are skipped.
        if (auto rich = std::dynamic_pointer_cast<UIRichLabel>(row->getChildByName(ChatRows::kText)))
            for (const auto& line : rich->getRichText()->getLines())
                for (const auto& piece : line)
                    if (auto t = std::dynamic_pointer_cast<host::Text>(piece))
                        out += t->getString();
        return out;
    }
    std::vector<std::string> shownRows() {
        std::vector<std::string> out;
        for (const auto& r : rows())
            out.push_back(shown(r));
        return out;
    }
    // The placeholder keeps an unset target apart from one set to an empty name.
    std::string target() const { return NetClient.m_strPrivateChatTarget.value_or("<none>"); }
    void pickTab(int tab) {
        auto bar = widget<UITab>(kKey, "tab_chat");
        ASSERT_TRUE(bar);
        tapThrough(bar->getItemByIndex(tab));
    }
    void type(const std::string& text) {
        auto box = widget<host::EditBox>(kKey, "edit_chat");
        ASSERT_TRUE(box);
        box->setText(text);
    }
    // The chat requests sent since the last call: id and texts.
    struct ChatRequest {
        uint16_t id;
        std::vector<std::string> texts;
    };
    // Reads the given number of strings from the front of every request, so the caller must know
    // the message's layout; 0 asks for the ids alone. The requests are then forgotten, so the next
    // call sees only newer ones. Nothing is filtered, so other requests would be returned too.
    std::vector<ChatRequest> chatRequests(size_t texts) {
        std::vector<ChatRequest> out;
        for (auto& sent : requests()) {
            ChatRequest r;
            r.id = sent.id;
            for (size_t k = 0; k < texts; ++k)
                r.texts.push_back(sent.fields.readString());
            out.push_back(std::move(r));
        }
        forgetRequests();
        return out;
    }
    std::vector<json> voiceEvents() {
        std::vector<json> out;
        for (const auto& e : named(Notify::EVENT_VOICE_HANDLE))
            out.push_back(e.fields);
        return out;
    }
    host::HeadlessVoiceBackend& voice() { return *host::VoiceService::getInstance().headless(); }
};

TEST_F(ChatNewScreen, OpensOnTheRecordsTabAndOnTheAllTabForAnyOther) {
    struct Case {
        const char* what;
        json tab;
        int shows;
    };
    // Tabs run from 1 to 8. Zero, -1, 9, a word and a list all lead to tab 1, while the text "6"
    // is read as the number 6.
    const Case cases[] = {
        {"private", 6, 6},    {"guild", 3, 3},
        {"horn", 8, 8},       {"none", nullptr, 1},
        {"zero", 0, 1},       {"past the end", 9, 1},
        {"negative", -1, 1},  {"a number in text", "6", 6},
        {"a word", "six", 1}, {"a list", json::array(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case "none" opens with an empty object, so the tab field is absent and not null.
        open(kKey, c.tab.is_null() ? json::object() : json{{"tab", c.tab}});
        ASSERT_TRUE(isOpen(kKey));
        EXPECT_EQ(screen()->currentTab(), c.shows);
        EXPECT_EQ(widget<UITab>(kKey, "tab_chat")->getCurIndex(), c.shows);
        EXPECT_EQ(widget(kKey, "box_private")->isVisible(), c.shows == Const::CHANNEL_TAG::PRIVATE);
        close(kKey);
    }
}

TEST_F(ChatNewScreen, TheOpeningTabAndEveryPickedTabSetTheStripsChannel) {
    auto strip = part("LBPart");
    // The strip has to be set up before the screen opens, or the change made by the opening tab
    // would have nothing to show on.
    UILeftBottom::init_ui(strip);
    open(kKey, {{"tab", Const::CHANNEL_TAG::GUILD}});
    // The strip shows the voice button of the guild channel only.
    EXPECT_TRUE(w(strip, "btn_voice4")->isVisible());
    EXPECT_FALSE(w(strip, "btn_voice1")->isVisible());
    pickTab(Const::CHANNEL_TAG::NEAR);
    EXPECT_EQ(screen()->currentTab(), Const::CHANNEL_TAG::NEAR);
    EXPECT_TRUE(w(strip, "btn_voice2")->isVisible());
    EXPECT_FALSE(w(strip, "btn_voice4")->isVisible());
    // The strip keeps the channel after the screen closes: a world line stays off it.
    close(kKey);
    // Counted after the close. The near channel picked last must still be in force, so the world
    // line below may not add to it.
    const size_t lines = w<host::ListView>(strip, "list_chat")->getItems().size();
    chat(NetProtocol::cNotifyWorldChat, "bob", "world line");
    frames(1);
    EXPECT_EQ(w<host::ListView>(strip, "list_chat")->getItems().size(), lines);
}

TEST_F(ChatNewScreen, PrivateChatToOpensThePrivateTabAndTheStripThenShowsEveryRecord) {
    auto strip = part("LBPart");
    UILeftBottom::init_ui(strip);
    // Starts the strip on the guild filter, which would keep a world line off. The later count can
    // therefore grow by two only if opening the private tab lifts that filter.
    UILeftBottom::changeChatChannel(Const::CHANNEL_TAG::GUILD);
    chat(NetProtocol::cNotifyPrivateChat, "pal", "hello");
    chat(NetProtocol::cNotifyWorldChat, "bob", "world line");
    NetClient.privateChatTo("pal");
    // Here privateChatTo opens the screen and not the fixture's open, so the test completes the
    // atlas itself before it checks that the screen is open.
    completeAtlas(kKey);
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_EQ(screen()->currentTab(), Const::CHANNEL_TAG::PRIVATE);
    EXPECT_TRUE(widget(kKey, "box_private")->isVisible());
    EXPECT_EQ(text(holder(kKey), "lbl_private_target"), "pal");
    // The private tab lists the private records only.
    EXPECT_EQ(shownRows(), std::vector<std::string>{"【私聊】|pal|hello"});
    // Tab 6 is no channel filter of the strip: every later record shows there.
    frames(1);
    const size_t lines = w<host::ListView>(strip, "list_chat")->getItems().size();
    chat(NetProtocol::cNotifyGroupChat, "mate", "team line");
    chat(NetProtocol::cNotifyWorldChat, "bob", "world again");
    frames(1);
    EXPECT_EQ(w<host::ListView>(strip, "list_chat")->getItems().size(), lines + 2);
}

TEST_F(ChatNewScreen, EachTabListsItsChannelAndTakesItsNewRecords) {
    chat(NetProtocol::cNotifyWorldChat, "bob", "w1");
    chat(NetProtocol::cNotifyGuildChat, "gil", "g1");
    chat(NetProtocol::cNotifyPrivateChat, "pal", "p1");
    notice("开服活动");
    struct Case {
        int tab;
        std::vector<std::string> rows;
        uint16_t takes, leaves; // a message of the tab's channel and one of another
    };
    // In takes, 0 means the new record is sent as a system notice. In leaves, 0 means there is
    // nothing to send, since the all tab takes every channel.
    const Case cases[] = {
        {Const::CHANNEL_TAG::ALL,
         {"【世界】|bob|w1", "【帮会】|gil|g1", "【私聊】|pal|p1", "【系统】|开服活动"},
         NetProtocol::cNotifyGuildChat,
         0},
        {Const::CHANNEL_TAG::WORLD, {"【世界】|bob|w1"}, NetProtocol::cNotifyWorldChat, NetProtocol::cNotifyGuildChat},
        {Const::CHANNEL_TAG::GUILD, {"【帮会】|gil|g1"}, NetProtocol::cNotifyGuildChat, NetProtocol::cNotifyWorldChat},
        {Const::CHANNEL_TAG::PRIVATE,
         {"【私聊】|pal|p1"},
         NetProtocol::cNotifyPrivateChat,
         NetProtocol::cNotifyGroupChat},
        {Const::CHANNEL_TAG::SYSTEM, {"【系统】|开服活动"}, 0, NetProtocol::cNotifyWorldChat},
        {Const::CHANNEL_TAG::GROUP, {}, NetProtocol::cNotifyGroupChat, NetProtocol::cNotifyPrivateChat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // Taken before the case adds its messages. The one for another channel joins the history
        // too, even though the tab does not show it, so up to two records have to be removed at
        // the end.
        const size_t history = NetClient.mChatHistroy.size();
        open(kKey, {{"tab", c.tab}});
        // Rows are listed oldest first, in the order the messages arrived.
        EXPECT_EQ(shownRows(), c.rows);
        const size_t before = rows().size();
        if (c.leaves)
            chat(c.leaves, "other", "elsewhere");
        // The message of the other channel is sent first, so a row added by mistake shows here and
        // cannot be confused with the one expected next.
        EXPECT_EQ(rows().size(), before);
        if (c.takes)
            chat(c.takes, "new", "fresh");
        else
            notice("新公告");
        EXPECT_EQ(rows().size(), before + 1);
        EXPECT_NE(shown(rows().back()).find(c.takes ? "fresh" : "新公告"), std::string::npos);
        close(kKey);
        // Reset the history to the four records of the table.
        while (NetClient.mChatHistroy.size() > history)
            NetClient.mChatHistroy.pop_back();
    }
}

TEST_F(ChatNewScreen, ATappedSenderBecomesThePrivateTargetButTheOwnNameDoesNot) {
    // A line under the player's own name comes first, so the tap on it is tested while no target
    // is set yet.
    chat(NetProtocol::cNotifyWorldChat, "me", "own words");
    open(kKey, {{"tab", Const::CHANNEL_TAG::WORLD}});
    tapThrough(rows().back()->getChildByName(ChatRows::kSender));
    EXPECT_EQ(screen()->currentTab(), Const::CHANNEL_TAG::WORLD);
    EXPECT_EQ(target(), "<none>");
    // This message arrives with the screen open, so the tapped sender belongs to a row added live
    // and not to one built on opening.
    chat(NetProtocol::cNotifyWorldChat, "bob", "hi");
    tapThrough(rows().back()->getChildByName(ChatRows::kSender));
    EXPECT_EQ(screen()->currentTab(), Const::CHANNEL_TAG::PRIVATE);
    EXPECT_EQ(target(), "bob");
    // The new target also goes to the front of the strip's list of recent partners, the list
    // behind the partner picker.
    EXPECT_EQ(UILeftBottom::privatePlayerName.front(), "bob");
    EXPECT_EQ(text(holder(kKey), "lbl_private_target"), "bob");
}

TEST_F(ChatNewScreen, ALocalChatLinkTargetsOnlyAHistorySenderWithAJobAndASourceId) {
    chat(NetProtocol::cNotifyWorldChat, "bob", "hi");
    chat(NetProtocol::cNotifyWorldChat, "me", "own");
    // This sender has a source id but job 0; the next one has a job but source id 0. Each lacks
    // exactly one of the two things a link needs.
    chat(NetProtocol::cNotifyWorldChat, "nojob", "hi", 10, 0);
    chat(NetProtocol::cNotifyWorldChat, "nosource", "hi", 0, Const::JOB_FS);
    struct Case {
        const char* link;
        bool targets;
    };
    // The whole text after the prefix is the name: "bob_x" is not cut at the underscore to give
    // bob. The player's own name, an empty name and a name missing from the history are refused as
    // well.
    const Case cases[] = {
        {"event:local_chat_bob", true},       {"event:local_chat_me", false},    {"event:local_chat_", false},
        {"event:local_chat_stranger", false}, {"event:local_chat_nojob", false}, {"event:local_chat_nosource", false},
        {"event:local_chat_bob_x", false},
    };
    open(kKey, {{"tab", Const::CHANNEL_TAG::WORLD}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // A link that works changes both the target and the tab, so both are set back before each
        // case.
        NetClient.m_strPrivateChatTarget.reset();
        screen()->showTab(Const::CHANNEL_TAG::WORLD);
        // The link is carried by the widget alone, which need not be in the scene; the key passed
        // to touchlink says which screen it was tapped in.
        auto link = host::Widget::create();
        util::setLink(*link, c.link);
        util::touchlink(link.get(), kKey);
        EXPECT_EQ(screen()->currentTab(), c.targets ? Const::CHANNEL_TAG::PRIVATE : Const::CHANNEL_TAG::WORLD);
        EXPECT_EQ(target(), c.targets ? "bob" : "<none>");
        EXPECT_TRUE(isOpen(kKey));
    }
}

TEST_F(ChatNewScreen, TheSendButtonSendsOnTheShownChannel) {
    // The remembered channel starts as guild so that it differs from what the last three cases
    // expect. Those rely on the near case running just before them, so the order of the table
    // matters.
    NetClient.lastChatChannel = std::string(Const::str_chat_guild);
    NetClient.m_strPrivateChatTarget = "pal";
    struct Case {
        int tab;
        uint16_t id;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {Const::CHANNEL_TAG::WORLD, NetProtocol::cReqWorldChat, {"hello"}},
        {Const::CHANNEL_TAG::GUILD, NetProtocol::cReqGuildChat, {"hello"}},
        {Const::CHANNEL_TAG::GROUP, NetProtocol::cReqGroupChat, {"hello"}},
        {Const::CHANNEL_TAG::PRIVATE, NetProtocol::cReqPrivateChat, {"pal", "hello"}},
        {Const::CHANNEL_TAG::NEAR, NetProtocol::cReqNormalChat, {"hello"}},
        // The other tabs use the channel of the last request: near after the near tab.
        {Const::CHANNEL_TAG::ALL, NetProtocol::cReqMapChat, {"hello"}},
        {Const::CHANNEL_TAG::SYSTEM, NetProtocol::cReqMapChat, {"hello"}},
        {Const::CHANNEL_TAG::HORN, NetProtocol::cReqMapChat, {"hello"}},
    };
    open(kKey);
    // Drops whatever was requested while the screen opened, so each case counts only its own.
    chatRequests(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        pickTab(c.tab);
        type("hello");
        tapThrough(widget(kKey, "btn_send"));
        auto sent = chatRequests(c.texts.size());
        ASSERT_EQ(sent.size(), 1u);
        // The private request carries the partner before the text, so two strings are read from it
        // and one from the others.
        EXPECT_EQ(sent[0].id, c.id);
        EXPECT_EQ(sent[0].texts, c.texts);
        // The box is emptied by a successful send, which is why each case types its text again.
        EXPECT_EQ(widget<host::EditBox>(kKey, "edit_chat")->getText(), "");
    }
    // An empty line sends nothing; the private tab without a partner keeps the text.
    tapThrough(widget(kKey, "btn_send"));
    // The target is removed before the private tab is picked, so the tab has no partner to send
    // to.
    NetClient.m_strPrivateChatTarget.reset();
    pickTab(Const::CHANNEL_TAG::PRIVATE);
    type("to nobody");
    tapThrough(widget(kKey, "btn_send"));
    // One check covers both taps, the empty line and the missing partner, because the requests
    // were last forgotten inside the loop.
    EXPECT_TRUE(chatRequests(0).empty());
    EXPECT_EQ(widget<host::EditBox>(kKey, "edit_chat")->getText(), "to nobody");
}

TEST_F(ChatNewScreen, ARefusalToggleWritesOneThenZeroAndTheHistoryFollows) {
    // The key is a fixed prefix followed by the channel's label, not its number.
    const std::string key = "isReceiveMsg_channel" + std::string(Const::str_chat_world);
    open(kKey, {{"tab", Const::CHANNEL_TAG::WORLD}});
    // The number in a box's name is the channel's tab, so refuse_2 belongs to world and refuse_8
    // to horn.
    auto box = widget<host::CheckBox>(kKey, "refuse_2");
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isSelected());
    tapThrough(box);
    EXPECT_EQ(host::KeyValueStore::getInstance().get(key), "1");
    chat(NetProtocol::cNotifyWorldChat, "bob", "refused");
    // A refused message never reaches the history, so lifting the refusal later does not bring it
    // back.
    EXPECT_TRUE(NetClient.mChatHistroy.empty());
    EXPECT_TRUE(rows().empty());
    // The tick survives a new run of the store.
    close(kKey);
    reopenSettings();
    open(kKey);
    // The old pointer belongs to the closed screen, so the box is looked up again before it is
    // read or tapped.
    box = widget<host::CheckBox>(kKey, "refuse_2");
    EXPECT_TRUE(box->isSelected());
    EXPECT_FALSE(widget<host::CheckBox>(kKey, "refuse_3")->isSelected());
    tapThrough(box);
    // Lifting the refusal writes "0" and does not remove the key.
    EXPECT_EQ(host::KeyValueStore::getInstance().get(key), "0");
    chat(NetProtocol::cNotifyWorldChat, "bob", "taken");
    // Only the new message is listed: "refused" was dropped when it arrived.
    EXPECT_EQ(shownRows(), std::vector<std::string>{"【世界】|bob|taken"});
    // Each box keys its own channel's label.
    tapThrough(widget(kKey, "refuse_8"));
    EXPECT_EQ(host::KeyValueStore::getInstance().get("isReceiveMsg_channel" + std::string(Const::str_chat_horn)), "1");
}

TEST_F(ChatNewScreen, TheVoiceSwitchesAreStoredSettings) {
    open(kKey);
    for (const auto& c : PanelChatNew::kVoiceChannels) {
        SCOPED_TRACE(c.name);
        // The name serves both as the widget's name and as the key of its setting.
        tapThrough(widget(kKey, c.name));
        EXPECT_EQ(UserConfig::getConf(c.name), true);
    }
    // A second tap turns this one off, so the reopened screen has to show a stored false as well
    // as stored trues.
    tapThrough(widget(kKey, "VoiceChannelGuild"));
    close(kKey);
    reopenSettings();
    // Reopening the store is not enough: the settings are loaded from it before the screen is
    // built from them.
    UserConfig::loadConfig();
    open(kKey);
    EXPECT_TRUE(widget<host::CheckBox>(kKey, "VoiceChannelWorld")->isSelected());
    EXPECT_FALSE(widget<host::CheckBox>(kKey, "VoiceChannelGuild")->isSelected());
    EXPECT_TRUE(widget<host::CheckBox>(kKey, "VoiceChannelNear")->isSelected());
}

TEST_F(ChatNewScreen, TheVoiceButtonReportsPressMoveAndReleaseWithItsChannel) {
    open(kKey, {{"tab", Const::CHANNEL_TAG::NEAR}});
    auto button = widget(kKey, "btn_voice");
    ASSERT_TRUE(button->isVisible());
    const host::Size s = button->getContentSize();
    const host::Vec2 on = button->convertToWorldSpace({s.width / 2, s.height / 2});
    // Three widths and heights from the button's origin is well outside it, so a move there counts
    // as leaving.
    const host::Vec2 off = button->convertToWorldSpace({s.width * 3, s.height * 3});
    auto& touches = host::TouchDispatcher::shared();
    // Drops the events logged while the screen opened, so the list holds only those of the two
    // gestures.
    events.clear();
    touches.touchBegan(1, on);
    touches.touchMoved(1, off);
    touches.touchMoved(1, on);
    touches.touchEnded(1, on);
    // The first gesture leaves the button, comes back and ends on it; this second one leaves and
    // ends outside.
    touches.touchBegan(1, on);
    touches.touchMoved(1, off);
    touches.touchEnded(1, off);
    // The first gesture gives four events: press, leaving, return, and a release that sends. The
    // second gives three, as it has no return, and its release does not send. The channel is named
    // only at the press.
    const std::vector<json> expected = {
        {{"vis", true}, {"channel", "VoiceChannelNear"}},
        {{"charVis", true}},
        {{"charVis", false}},
        {{"vis", false}, {"send", true}},
        {{"vis", true}, {"channel", "VoiceChannelNear"}},
        {{"charVis", true}},
        {{"vis", false}, {"send", false}},
    };
    EXPECT_EQ(voiceEvents(), expected);
    // Tabs without voice hide the button.
    pickTab(Const::CHANNEL_TAG::ALL);
    EXPECT_FALSE(button->isVisible());
    pickTab(Const::CHANNEL_TAG::WORLD);
    EXPECT_TRUE(button->isVisible());
}

TEST_F(ChatNewScreen, AVoiceRowCarriesTheBubbleAndATapPlaysIt) {
    // One voice message comes from another player and one is the echo of an own message, so both
    // values of the own-voice mark are covered.
    chat(NetProtocol::cNotifyWorldChat, "bob", voiceText("http://v/1", 7, 2000));
    sentPrivate("pal", voiceText("http://v/2", 8, 1500));
    open(kKey);
    ASSERT_EQ(rows().size(), 2u);
    auto bubble = std::dynamic_pointer_cast<host::Widget>(rows()[0]->getChildByName(ChatRows::kBubble));
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->getChildByName(LayerVoice::kIconName));
    // The clip is a pointer into data held by the bubble, so it may be used only while the bubble
    // lives; the shared pointer above keeps it alive here.
    const auto* clip = bubble->getUser<LayerVoice::Bubble>(LayerVoice::kBubbleKey);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->url, "http://v/1");
    EXPECT_EQ(clip->filepath, "/sd/a.amr");
    // The flag went in as the number 7 and is kept as text.
    EXPECT_EQ(clip->flag, "7");
    EXPECT_EQ(clip->duration, 2000);
    EXPECT_EQ(*bubble->getUser<bool>(ChatRows::kSelfVoice), false);
    auto own = rows()[1]->getChildByName(ChatRows::kBubble);
    ASSERT_TRUE(own);
    // The echo of an own message is marked as own, the message from bob is not.
    EXPECT_EQ(*own->getUser<bool>(ChatRows::kSelfVoice), true);
    tapThrough(bubble);
    ASSERT_FALSE(voice().calls.empty());
    EXPECT_EQ(voice().calls.back().op, "play");
    // The backend is given the address and the flag as parsed from the message, not the local file
    // path.
    EXPECT_EQ(voice().calls.back().a, "http://v/1");
    EXPECT_EQ(voice().calls.back().b, "7");
    EXPECT_TRUE(game::isPlayVoice);
}

TEST_F(ChatNewScreen, ThePartnerPickerListsTheRecentNamesInOrderAndPicksOne) {
    // Added as a, b, c and listed newest first as c, b, a, so index 1 below is b.
    for (const char* name : {"a", "b", "c"})
        UILeftBottom::setPrivatePlayerName(name);
    open(kKey, {{"tab", Const::CHANNEL_TAG::PRIVATE}});
    auto list = widget<host::ListView>(kKey, "list_partner");
    std::vector<std::string> titles;
    for (const auto& item : list->getItems())
        titles.push_back(std::dynamic_pointer_cast<host::Button>(item)->getTitleText());
    EXPECT_EQ(titles, (std::vector<std::string>{"c", "b", "a"}));
    tapThrough(list->getItems()[1]);
    EXPECT_EQ(target(), "b");
    EXPECT_EQ(text(holder(kKey), "lbl_private_target"), "b");
    type("hi");
    tapThrough(widget(kKey, "btn_send"));
    auto sent = chatRequests(2);
    // Nothing has forgotten the requests made since the screen opened, so only the last one is
    // compared.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().texts, (std::vector<std::string>{"b", "hi"}));
}

TEST_F(ChatNewScreen, NamesAndTextsFromPlayersStayTextAndBadEventsChangeNothing) {
    // The hex escape ends before the y, which is not a hex digit, so the name is x, one control
    // character and y. The control character is dropped, and the angle brackets in the text become
    // full-width ones, so the tag shows as plain words.
    chat(NetProtocol::cNotifyWorldChat, "x\x01y", "<font color='#ff0000'>red</font>");
    open(kKey);
    EXPECT_EQ(shownRows(), std::vector<std::string>{"【世界】|xy|＜font color='#ff0000'＞red＜/font＞"});
    // These events have the right names but the wrong shapes: no msg, a msg that is a number,
    // fields of the wrong type, a result that is not a list, and a list with a number in it.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CHAT_MSG, json::object()));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CHAT_MSG, {{"msg", 5}}));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CHAT_MSG, {{"msg", {{"m_strName", 3}, {"m_strMsg", nullptr}}}}));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_TALK_PANEL, {{"result", "local_chat_x"}}));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_TALK_PANEL, {{"result", {"local", 5, "x"}}}));
    // Only the record without a channel label joins the all tab.
    EXPECT_EQ(rows().size(), 2u);
    // Neither of the two malformed talk events may switch to the private tab.
    EXPECT_EQ(screen()->currentTab(), Const::CHANNEL_TAG::ALL);
}

} // namespace panel_chat_new_test
