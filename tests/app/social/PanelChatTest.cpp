// The older chat screen: the history of every channel, and the player menu from a sender or a
// name link with the message's player record.
#include "app/panels/social/PanelChat.h"
#include "app/Const.h"
#include "app/panels/social/PanelChatNew.h"
#include "app/util/Link.h"
#include "core/NativeNetClient.h"
#include "core/NetGhost.h"
#include "host/ListView.h"
#include "support/ScreenFixture.h"

namespace panel_chat_test {

using nlohmann::json;
using utiltest::tapThrough;

// Feeds chat and notice messages through NetClient.ParseMsg, opens the older chat screen, and
// compares its rows and the tip events it raises with what each test expects. The history lives in
// the shared NetClient, so a test may fill it before the screen opens, and the destructor clears
// it so that its lines do not reach the next test. Rows are read from the list afresh on each
// call, so messages sent while the screen is open show up too.
class ChatOldScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "panel_chat";

    ChatOldScreen() { game::chrName = "me"; }
    ~ChatOldScreen() override { NetClient.mChatHistroy.clear(); }

    // Level 42, vip 3 and the guild are fixed and come back in the expected menu data. The
    // defaults give a complete player record; a test passes source 0 or job 0 to make it
    // incomplete.
    void chat(uint16_t id, const std::string& name, const std::string& text, int source = 9, int job = Const::JOB_DS) {
        core::ByteArray b = nettest::chatMessage(id, {source, name, 42, Const::SEX_FEMALE, job, 3, "天下", text});
        NetClient.ParseMsg(b);
    }
    void notice(const std::string& text) {
        core::ByteArray b = nettest::alertMessage(10, text);
        NetClient.ParseMsg(b);
    }
    // A missing list gives no rows, so a size check fails instead of a null pointer being
    // followed.
    std::vector<host::WidgetPtr> rows() {
        auto list = widget<host::ListView>(kKey, "list_chat");
        return list ? list->getItems() : std::vector<host::WidgetPtr>{};
    }
    // The data of each player menu asked for.
    std::vector<json> menus() {
        std::vector<json> out;
        // Other tips share this event, so only "friendOperate" counts. A menu without data is kept
        // as null, so it still shows up in a comparison.
        for (const auto& e : named(Notify::EVENT_SHOW_TIPS))
            if (e.get<std::string>("str") == "friendOperate")
                out.push_back(e.fields.value("data", json()));
        return out;
    }
    // The first link widget of a row's text.
    static host::NodePtr linkOf(const host::WidgetPtr& row) {
        host::NodePtr found;
        row->walk([&](host::Node& n) {
            if (n.getUser<std::string>(util::kLinkUserData))
                found = n.shared_from_this();
            return !found;
        });
        return found;
    }
};

TEST_F(ChatOldScreen, ListsTheHistoryOfEveryChannelAndTakesNewRecords) {
    chat(NetProtocol::cNotifyWorldChat, "bob", "w");
    chat(NetProtocol::cNotifyGuildChat, "gil", "g");
    chat(NetProtocol::cNotifyPrivateChat, "pal", "p");
    notice("开服");
    open(kKey);
    ASSERT_TRUE(isOpen(kKey));
    ASSERT_EQ(rows().size(), 4u);
    std::vector<std::string> labels;
    for (const auto& r : rows())
        labels.push_back(text(r, ChatRows::kChannel));
    // The labels follow the order of arrival, so this one comparison checks both the mixing of
    // channels and the oldest-first order.
    EXPECT_EQ(labels, (std::vector<std::string>{"【世界】", "【帮会】", "【私聊】", "【系统】"}));
    chat(NetProtocol::cNotifyGroupChat, "mate", "t");
    ASSERT_EQ(rows().size(), 5u);
    EXPECT_EQ(text(rows().back(), ChatRows::kSender), "mate");
}

TEST_F(ChatOldScreen, ATappedSenderOpensThePlayerMenuWithTheMessagesRecord) {
    // Id 9 is the default source in chat(), which ties bob's message to this ghost. "far" is sent
    // with source 12, for which no ghost is added.
    auto ghost = core::NativeNetClient::getInstance().addGhost(9, Const::GHOST_PLAYER, 3, 4, "bob");
    ghost->setNetValue(Const::net_seedname, std::string("seed-bob"));
    chat(NetProtocol::cNotifyWorldChat, "bob", "hi");
    chat(NetProtocol::cNotifyWorldChat, "far", "hi", 12);
    open(kKey);
    tapThrough(rows()[0]->getChildByName(ChatRows::kSender));
    tapThrough(rows()[1]->getChildByName(ChatRows::kSender));
    const std::vector<json> expected = {
        {{"seedName", "seed-bob"},
         {"name", "bob"},
         {"job", Const::JOB_DS},
         {"gender", Const::SEX_FEMALE},
         {"level", 42},
         {"vip", 3},
         {"guild", "天下"}},
        // A sender off the map has no seed name to give.
        {{"seedName", ""},
         {"name", "far"},
         {"job", Const::JOB_DS},
         {"gender", Const::SEX_FEMALE},
         {"level", 42},
         {"vip", 3},
         {"guild", "天下"}},
    };
    EXPECT_EQ(menus(), expected);
    EXPECT_TRUE(isOpen(kKey));
}

// Job 0 and source 0 each reduce the menu data from an object to the bare name string. "me" has a
// complete record but opens nothing, so three taps give two menus.
TEST_F(ChatOldScreen, ASenderWithoutAPlayerRecordGivesTheNameAndTheOwnNameNothing) {
    chat(NetProtocol::cNotifyWorldChat, "nojob", "hi", 10, 0);
    chat(NetProtocol::cNotifyWorldChat, "nosource", "hi", 0);
    chat(NetProtocol::cNotifyWorldChat, "me", "own");
    open(kKey);
    for (const auto& r : rows())
        tapThrough(r->getChildByName(ChatRows::kSender));
    EXPECT_EQ(menus(), (std::vector<json>{"nojob", "nosource"}));
}

TEST_F(ChatOldScreen, ANameLinkOpensTheMenuOfThatSenderOnlyWhenTheHistoryHasThem) {
    chat(NetProtocol::cNotifyWorldChat, "bob", "hi");
    chat(NetProtocol::cNotifyWorldChat, "nojob", "hi", 10, 0);
    struct Case {
        const char* name;
        bool opens;
    };
    // "nojob" is in the history but has no player record: a tap on the sender would still give the
    // name, while the link opens nothing.
    const Case cases[] = {{"bob", true}, {"me", false}, {"nojob", false}, {"stranger", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The history grows by one notice on each pass, so the link under test is in the last row.
        notice(std::string("<a href='event:local_chat_") + c.name + "'>" + c.name + "</a>击杀了首领");
        events.clear();
        open(kKey);
        auto link = linkOf(rows().back());
        ASSERT_TRUE(link);
        tapThrough(link);
        const auto shown = menus();
        if (c.opens) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].value("name", ""), c.name);
            EXPECT_EQ(shown[0].value("job", 0), Const::JOB_DS);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        // The link does not close the screen, as the shared link rule would.
        EXPECT_TRUE(isOpen(kKey));
        close(kKey);
    }
}

// The same mark-up is sent twice: from a player it makes no link widget, from the server it does.
TEST_F(ChatOldScreen, PlayerTextStaysTextAndAServerLineKeepsItsMarkUp) {
    chat(NetProtocol::cNotifyWorldChat, "bob", "<a href='event:local_chat_bob'>bob</a>");
    open(kKey);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_FALSE(linkOf(rows()[0]));
    notice("<a href='event:local_chat_bob'>bob</a>");
    EXPECT_TRUE(linkOf(rows().back()));
}

} // namespace panel_chat_test
