// The main-task dialog: the message of the last NPC talk answer (description, centred award
// slots, task name, the pending event), the confirmation by press or after 30 seconds, closing
// without confirming, the guide hooks and the description's links, which act as in the chat.
#include "app/panels/world/PanelMainTask.h"

#include "app/Const.h"
#include "app/panels/social/PanelChatNew.h"
#include "app/panels/world/PanelNpcTalk.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/Link.h"
#include "app/util/Services.h"
#include "host/FileUtils.h"
#include "host/ListView.h"
#include "host/RichText.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

namespace panel_main_task_test {

using nlohmann::json;
using utiltest::tapThrough;

// Slots stand 85 apart, and the 9 after the last one is not counted: x = 0.5 × (width - 85 × n +
// 9). For two slots in 400 that is 0.5 × (400 - 170 + 9) = 119.5. A row wider than its box starts
// left of it, so six slots begin at 0.5 × (400 - 510 + 9) = -50.5. Without slots the formula would
// give 204.5; the expected 0 is a case of its own.
TEST(MainTaskSlots, TheRowOfSlotsIsCentredAndAnEmptyRowStartsAtZero) {
    const struct {
        double width;
        std::size_t n;
        double first;
    } cases[] = {{400, 2, 119.5}, {400, 1, 162}, {400, 6, -50.5}, {400, 0, 0}, {780, 4, 224.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_DOUBLE_EQ(PanelMainTask::firstSlotX(c.width, c.n), c.first);
    }
}

// Drives the dialog through the network: answer() feeds a server message to NetClient, and the
// tests read the widgets and the requests sent in return. NetClient and the file search paths
// outlive a test, so whatever a test changes there has to be undone in the destructor.
class MainTaskScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "panel_mainTask";
    static constexpr uint32_t kNpc = 77;

    // The paths are put back only if useLayout() saved them. This body runs before the members are
    // destroyed, so the search paths no longer name layoutDir when the directory object goes.
    ~MainTaskScreen() override {
        NetClient.mChatHistroy.clear();
        if (savedPaths)
            host::FileUtils::getInstance().setSearchPaths(*savedPaths);
    }

    // From now on the dialog is built from a copy of its layout changed by edit, found first on
    // the search paths as a hot-updated file would be.
    void useLayout(const std::function<std::string(const std::string&)>& edit) {
        auto& files = host::FileUtils::getInstance();
        const std::string rel = std::string("src/app/") + PanelNpcTalk::kLayout;
        // Saved on the first call only; a second call would otherwise store paths that already
        // contain layoutDir, and the destructor would restore those.
        if (!savedPaths)
            savedPaths = files.getSearchPaths();
        // Back to the original paths before reading, so that edit gets the shipped layout and not
        // the copy written by an earlier call.
        files.setSearchPaths(*savedPaths);
        auto text = files.getContents(rel);
        ASSERT_TRUE(text);
        // The copy keeps the same relative path below layoutDir; with layoutDir first in the list,
        // a lookup of that path meets the copy before the original.
        std::filesystem::create_directories(std::filesystem::path(layoutDir / rel).parent_path());
        std::ofstream(layoutDir / rel) << edit(*text);
        std::vector<std::string> paths{layoutDir.path()};
        paths.insert(paths.end(), savedPaths->begin(), savedPaths->end());
        files.setSearchPaths(paths);
    }
    // Relies on w= following the name after a single space. A layout written otherwise comes back
    // unchanged without an error, which is why the test of the centred slots asserts the box's
    // width before it looks at positions.
    static std::string awardRowWidth(const std::string& layout, int width) {
        return std::regex_replace(layout, std::regex(R"(n="box_task_award" w=\d+)"),
                                  R"(n="box_task_award" w=)" + std::to_string(width));
    }
    bool seen(const std::string& name) { return ScreenFixture::seen(kKey, name); }

    testsupport::TempDir layoutDir;
    // Empty until useLayout() is called, which also tells the destructor that there is nothing to
    // restore.
    std::optional<std::vector<std::string>> savedPaths;

    // The NPC's answer, as the server sends it; its message holds the main-task marker.
    void answer(const std::string& message) {
        // The fields must be written in the order the parser reads them: message id, NPC id, two
        // integers, title, message. kNpc is the id that a confirmation later sends back.
        core::ByteArray b;
        b.writeUShort(NetProtocol::cResNPCTalk);
        b.writeUInt(kNpc).writeInt(1).writeInt(2).writeString("title").writeString(message);
        NetClient.ParseMsg(b);
    }
    // Adds the marker to a record and passes it on as text. Tests of malformed messages use the
    // string overload and have to write the marker themselves.
    void answer(json message) {
        message["m_tasknpc"] = 1;
        answer(message.dump());
    }
    // Type ids run from 201, so the award at place i has type 200 + i and a slot shows by its type
    // which award it was given.
    static json awards(int n) {
        json list = json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back({{"itemId", 200 + i}, {"num", i}, {"bind", 1}});
        return list;
    }
    // The NPC talk requests sent so far: NPC id and parameter.
    std::vector<std::pair<uint32_t, std::string>> npcTalks() {
        std::vector<std::pair<uint32_t, std::string>> out;
        for (auto& m : sentWith(NetProtocol::cReqNPCTalk)) {
            // The id is read into a variable first: as two arguments of one call, the reads could
            // run in either order, and the string must come after the id.
            const uint32_t id = m.readUInt();
            out.emplace_back(id, m.readString());
        }
        return out;
    }
    std::vector<json> guide() { return scriptsTo(LayerPanel::kGuidePath); }
    // Compares the whole body, not just the action. A close message with a param therefore does
    // not match {"actionid": "mainTaskClose"}, which is how the tests tell a confirmed close from
    // an unconfirmed one.
    bool guideSent(const json& body) {
        auto all = guide();
        return std::find(all.begin(), all.end(), body) != all.end();
    }
    // The label is found by its type among the children of the list's inner container, and the
    // first one counts. Null if the list or the label is missing.
    std::shared_ptr<UIRichLabel> description() {
        auto area = widget<host::ListView>(kKey, "lblList1");
        if (!area)
            return nullptr;
        for (const auto& child : area->getInnerContainer()->getChildren())
            if (auto rich = std::dynamic_pointer_cast<UIRichLabel>(child))
                return rich;
        return nullptr;
    }
    // Joins the text pieces of all lines without a separator, so line wrapping does not show in
    // the result; pieces that are not text are left out.
    std::string descriptionText() {
        std::string out;
        if (auto rich = description())
            for (const auto& line : rich->getRichText()->getLines())
                for (const auto& piece : line)
                    if (auto t = std::dynamic_pointer_cast<host::Text>(piece))
                        out += t->getString();
        return out;
    }
    // Searches depth first and returns the first node that carries link data, the node itself
    // included. The tap has to go to that piece, not to the label around it.
    static host::NodePtr linkIn(const host::NodePtr& node) {
        if (!node)
            return nullptr;
        if (node->getUser<std::string>(util::kLinkUserData))
            return node;
        for (const auto& child : node->getChildren())
            if (auto found = linkIn(child))
                return found;
        return nullptr;
    }
};

TEST_F(MainTaskScreen, TheMessageFillsNameDescriptionAndCentredSlots) {
    useLayout([](const std::string& layout) { return awardRowWidth(layout, 400); });
    // With six awards the row is centred as if six slots were shown, but the layout has four
    // icons: they take the first four places, -50.5 and then 85 further each, and the last two
    // awards are not shown.
    const struct {
        int n;
        std::vector<float> xs; // the shown slots' x in a row 400 wide
    } cases[] = {{2, {119.5f, 204.5f}}, {1, {162}}, {6, {-50.5f, 34.5f, 119.5f, 204.5f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        answer({{"desc", "<font color=#00ff00>去找村长</font>"},
                {"award", awards(c.n)},
                {"event", "step3"},
                {"task_name", "初入江湖"}});
        ASSERT_TRUE(isOpen(kKey));
        // Guards the x values below: they hold only if the edited layout was really the one
        // loaded.
        ASSERT_EQ(widget(kKey, "box_task_award")->getContentSize().width, 400);
        EXPECT_EQ(text(holder(kKey), "lbl_task_name"), "初入江湖");
        EXPECT_FALSE(widget(kKey, "lbl_task_count")->isVisible());
        // The font markup is gone from the text, and the dialog puts five spaces in front as an
        // indent.
        EXPECT_EQ(descriptionText(), "     去找村长");
        for (int i = 1; i <= 4; ++i) {
            SCOPED_TRACE(i);
            const std::string name = "item_icon_" + std::to_string(i);
            const bool has = static_cast<size_t>(i) <= c.xs.size();
            EXPECT_EQ(seen(name), has);
            if (!has)
                continue;
            auto icon = widget(kKey, name);
            EXPECT_FLOAT_EQ(icon->getPositionX(), c.xs[i - 1]);
            // The item sits in a child of the icon, so the state is read from that child; type 200
            // + i proves that icon i got award i.
            auto slot = UIItem::slotState(icon->getChildByName(UIItem::kSlotName));
            ASSERT_TRUE(slot);
            EXPECT_EQ(slot->typeId, 200 + i);
        }
        auto area = widget<host::ListView>(kKey, "lblList1");
        EXPECT_EQ(area->getContentSize(), (host::Size{370, 130}));
        auto rich = description();
        ASSERT_TRUE(rich);
        EXPECT_EQ(rich->getPosition(), (host::Vec2{0, 0}));
        EXPECT_EQ(rich->getAnchorPoint(), (host::Vec2{0, 0}));
        EXPECT_TRUE(guideSent({{"actionid", "mainTaskOpen"}}));
        // Each round needs a new dialog and an empty request list; otherwise the guide message of
        // one round would satisfy the check of the next.
        close(kKey);
        forgetRequests();
    }
}

// No useLayout() here: this pins the width of the unedited layout, 780, and the places that follow
// from it. Four slots start at 0.5 × (780 - 340 + 9) = 224.5.
TEST_F(MainTaskScreen, TheDialogsOwnLayoutShowsTheSlots) {
    answer({{"award", awards(4)}, {"event", "step3"}});
    ASSERT_TRUE(isOpen(kKey));
    ASSERT_EQ(widget(kKey, "box_task_award")->getContentSize().width, 780);
    const float xs[] = {224.5f, 309.5f, 394.5f, 479.5f};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(seen("item_icon_" + std::to_string(i)));
        EXPECT_FLOAT_EQ(widget(kKey, "item_icon_" + std::to_string(i))->getPositionX(), xs[i - 1]);
    }
}

TEST_F(MainTaskScreen, AnIconMissingFromTheLayoutIsSkippedAndTheOthersKeepTheirPlaces) {
    useLayout([](const std::string& layout) {
        // Cuts the whole line that names the icon, which works as long as the layout keeps a
        // widget on one line. The findByName check below shows that the icon is really gone.
        return std::regex_replace(awardRowWidth(layout, 400), std::regex(R"([^\n]*n="item_icon_2"[^\n]*\n)"), "");
    });
    answer({{"award", awards(3)}, {"event", "step3"}});
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_FALSE(holder(kKey)->findByName("item_icon_2"));
    // Three awards in 400: the first at 0.5 × (400 - 255 + 9).
    const struct {
        // The place follows from the award's number, not from the icons found: icon 3 stands at 77
        // + 2 × 85 = 247 and holds award 203. Award 202 is not moved to another icon.
        int i;
        float x;
    } placed[] = {{1, 77}, {3, 247}};
    for (const auto& p : placed) {
        SCOPED_TRACE(p.i);
        const std::string name = "item_icon_" + std::to_string(p.i);
        EXPECT_TRUE(seen(name));
        EXPECT_FLOAT_EQ(widget(kKey, name)->getPositionX(), p.x);
        auto slot = UIItem::slotState(widget(kKey, name)->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->typeId, 200 + p.i);
    }
    EXPECT_FALSE(seen("item_icon_4"));
}

// Each message contains the text m_tasknpc, and that is enough to open this dialog even if the
// message cannot be parsed. Unusable fields then count as absent, and an empty task name leaves
// the layout's text in place.
TEST_F(MainTaskScreen, AMessageThatIsNoJsonLeavesNoTextNoSlotsAndNothingPending) {
    const struct {
        std::string message;
        const char* why;
    } cases[] = {
        {"m_tasknpc: talk to me", "not JSON"},
        {R"(["m_tasknpc"])", "not a record"},
        {R"({"m_tasknpc":1,"desc":[5],"award":"many","event":{"e":7},"task_name":""})", "fields of the wrong kind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        answer(c.message);
        ASSERT_TRUE(isOpen(kKey));
        EXPECT_EQ(text(holder(kKey), "lbl_task_name"), "主线任务") << "the layout's text";
        EXPECT_EQ(descriptionText(), "     ");
        for (int i = 1; i <= 4; ++i)
            EXPECT_FALSE(widget(kKey, "item_icon_" + std::to_string(i))->isVisible()) << i;
        // An event that is an object is not taken as pending. Without a pending event the guide is
        // not told of the opening, and the press below closes the dialog without a talk request,
        // though the guide still hears of the close.
        EXPECT_FALSE(module<PanelMainTask>(kKey)->pendingEvent());
        EXPECT_FALSE(guideSent({{"actionid", "mainTaskOpen"}}));
        tapThrough(widget(kKey, "btn_task_change"));
        EXPECT_FALSE(isOpen(kKey));
        EXPECT_TRUE(npcTalks().empty());
        EXPECT_TRUE(guideSent({{"actionid", "mainTaskClose"}}));
        forgetRequests();
    }
}

// The press comes one second before the limit. The five seconds afterwards carry the clock to 34,
// past the point where a timer still running would send the event a second time.
TEST_F(MainTaskScreen, APressAt29SecondsConfirmsOnceAndTheTimerNeverFiresLater) {
    answer({{"event", "step3"}});
    seconds(29);
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_TRUE(npcTalks().empty());
    tapThrough(widget(kKey, "btn_task_change"));
    EXPECT_FALSE(isOpen(kKey));
    using Talks = std::vector<std::pair<uint32_t, std::string>>;
    EXPECT_EQ(npcTalks(), (Talks{{kNpc, "step3"}}));
    EXPECT_TRUE(guideSent({{"actionid", "mainTaskClose"}})) << "confirmed: no param";
    // Confirming also resets the stored talk, both the NPC id and the message.
    EXPECT_EQ(NetClient.m_nNpcTalkId, 0);
    EXPECT_EQ(NetClient.m_strNpcTalkMsg, "");
    seconds(5);
    EXPECT_EQ(npcTalks(), (Talks{{kNpc, "step3"}}));
}

// 29.9 and 30.1 seconds enclose the limit of 30. The event is an empty string on purpose: it is
// still sent, unlike a missing event, so the code must test for presence and not for emptiness.
TEST_F(MainTaskScreen, UntouchedTheDialogConfirmsAfterThirtySeconds) {
    answer({{"event", ""}});
    seconds(29.9);
    EXPECT_TRUE(isOpen(kKey));
    EXPECT_TRUE(npcTalks().empty());
    seconds(0.2);
    EXPECT_FALSE(isOpen(kKey));
    using Talks = std::vector<std::pair<uint32_t, std::string>>;
    EXPECT_EQ(npcTalks(), (Talks{{kNpc, ""}})) << "the empty event is an event";
}

// The arrow starts a slide during which the dialog still exists. The clock passes 30 seconds in
// that time (29.9 + 0.15 = 30.05), so both ways of confirming must already be off when the slide
// begins, not when it ends.
TEST_F(MainTaskScreen, TheArrowJustBeforeTheTimerClosesWithoutConfirming) {
    answer({{"event", "step3"}});
    seconds(29.9);
    tapThrough(widget(kKey, "arrow_close"));
    // While it slides away the timer runs out and the button is pressed: neither confirms.
    seconds(0.15);
    ASSERT_TRUE(isOpen(kKey));
    tapThrough(widget(kKey, "btn_task_change"));
    EXPECT_TRUE(npcTalks().empty());
    EXPECT_TRUE(isOpen(kKey)) << "still sliding";
    // 0.25 seconds after the tap the slide is over; at 0.15 it was not.
    seconds(0.1);
    EXPECT_FALSE(isOpen(kKey));
    EXPECT_TRUE(guideSent({{"actionid", "mainTaskClose"}, {"param", "step3"}}));
    seconds(5);
    EXPECT_TRUE(npcTalks().empty());
}

TEST_F(MainTaskScreen, ClosingWithoutConfirmingHandsTheEventToTheGuideAndSendsNoTalk) {
    answer({{"event", "step3"}});
    tapThrough(widget(kKey, "arrow_close"));
    seconds(0.3);
    EXPECT_FALSE(isOpen(kKey));
    EXPECT_TRUE(guideSent({{"actionid", "mainTaskClose"}, {"param", "step3"}}));
    // Well past the 30 seconds, so a timer that survived the close would show up as a talk
    // request.
    seconds(31);
    EXPECT_TRUE(npcTalks().empty());

    forgetRequests();
    // A second dialog closed directly, without the arrow, must report its event too. The new name
    // step4 keeps the first half's message from matching.
    answer({{"event", "step4"}});
    close(kKey);
    EXPECT_TRUE(guideSent({{"actionid", "mainTaskClose"}, {"param", "step4"}}));
    EXPECT_TRUE(npcTalks().empty());
}

TEST_F(MainTaskScreen, DescriptionLinksActAsInTheChatWindow) {
    game::chrName = "me";
    core::ByteArray chat = nettest::chatMessage(NetProtocol::cNotifyWorldChat,
                                                {9, "bob", 30, Const::SEX_MALE, Const::JOB_ZS, 2, "g", "hi"});
    // The message from bob is parsed before the chat window opens; the fixture's destructor clears
    // the chat history again.
    NetClient.ParseMsg(chat);
    std::vector<std::string> walks;
    util::services().startAutoMoveToPos = [&](int x, int y, int mode) {
        walks.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(mode));
    };
    const struct {
        std::string link;
        std::string target; // the chat's private target afterwards
        std::string walk;   // the walk started, if any
        bool chatStaysOpen;
    } cases[] = {
        {"event:local_chat_bob", "bob", "", true},
        {"event:local_goto_10_20", "<none>", "10,20,2", true},
        {"event:panel_menu_x", "<none>", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        NetClient.m_strPrivateChatTarget.reset();
        walks.clear();
        open("panel_chatnew");
        ASSERT_TRUE(isOpen("panel_chatnew"));
        answer({{"desc", "<a href='" + c.link + "'>点此</a>"}, {"event", "e"}});
        ASSERT_TRUE(isOpen(kKey));
        tapThrough(linkIn(description()));
        EXPECT_EQ(NetClient.m_strPrivateChatTarget.value_or("<none>"), c.target);
        // The link event:local_goto_10_20 gives x 10 and y 20; the 2 is not in the link but is the
        // mode passed along with it. An empty walk in the table means that no call was made.
        EXPECT_EQ(walks, c.walk.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.walk});
        // The panel link closes its owner, and the owner is the chat window even though the link
        // was tapped in this dialog.
        EXPECT_EQ(isOpen("panel_chatnew"), c.chatStaysOpen);
        EXPECT_TRUE(isOpen(kKey)) << "the owner is the chat, not this dialog";
        close(kKey);
        close("panel_chatnew");
        close("panel_menu");
    }
}

} // namespace panel_main_task_test
