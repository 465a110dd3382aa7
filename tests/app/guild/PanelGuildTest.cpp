// The older guild screen: the frame's tabs and pages, the stones page (choice, tips, unlock
// effect), the guild list (rows, war countdowns, applying, creating), the applications, the red
// packets (limits, countdown, halo, escaped log) and the item log; and its layouts.
#include "app/panels/guild/PanelGuild.h"
#include "app/panels/base/LabelCountdown.h"
#include "app/panels/guild/GuildApplyPage.h"
#include "app/panels/guild/GuildHongbaoPage.h"
#include "app/panels/guild/GuildListPage.h"
#include "app/panels/guild/GuildLogPage.h"
#include "app/panels/guild/GuildPrayPage.h"

#include "app/init.h"
#include "app/tips/TipsCreateGuild.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/Format.h"
#include "core/AnimationManager.h"
#include "core/HostBindings.h"
#include "core/SpriteFrameManager.h"
#include "host/Button.h"
#include "host/CheckBox.h"
#include "host/EditBox.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/PageView.h"
#include "host/Sprite.h"
#include "host/SystemAlert.h"
#include "host/TextAtlas.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace panel_guild_test {

using utiltest::tapThrough;

// The key under which the screen is opened, looked up and closed. Every widget lookup in the
// fixture goes through it, so a screen that is not open gives no widgets.
constexpr const char* kGuildKey = "menu_guild";
// The script path by which requests to the guild panel are picked out. Scripts sent to another
// path, such as the recharge check, do not show up in guildScripts() or actions() and have to be
// read from scripts().
constexpr const char* kGuildPath = "gui.PanelGuild.onPanelData";
// The role's own guild in these tests. Rows and requests are recognised as the own guild by this
// name, so a list that should contain it must use exactly this text.
constexpr const char* kGuildOwn = "青龙会";
constexpr const char* kGuildMe = "侠客";

// One record of the guild list as the server would send it. warStart is in wall clock seconds, and
// 0 stands for no war. The defaults describe a small guild at peace to which the role has not
// applied, so a test gives only the values it cares about.
struct GuildListed {
    std::string name, seed, leader;
    int32_t members = 10, level = 1, entering = 0, warStart = 0;
};

// One entry of the applicants' answer. The default title 101 marks somebody who has applied and is
// not yet a member, which is the same value that leaves the role itself without a guild.
struct GuildApplicant {
    std::string name;
    int16_t title = 101, job = 100, level = 40;
    int32_t fight = 1000;
};

// A typed request read back: its id and the string and number it starts with, where it has them.
struct GuildSent {
    uint16_t id = 0;
    std::string text;
    int32_t number = 0;
    // Compares all three fields, so a whole vector of requests can be checked at once, including
    // its order and the absence of extra requests.
    bool operator==(const GuildSent&) const = default;
};
// Lets a failed comparison print readable requests. The id is written in hexadecimal, and the
// stream is put back to decimal before the number, which would otherwise be printed in hexadecimal
// too.
std::ostream& operator<<(std::ostream& os, const GuildSent& r) {
    return os << "{0x" << std::hex << r.id << std::dec << " \"" << r.text << "\" " << r.number << "}";
}

// The shared ground of the screen tests: a role without a guild, server messages built by hand and
// fed to NetClient, and helpers that press widgets and read back what was sent. Server data goes
// in through ParseMsg or push, and the effects are read from the widgets, the recorded events and
// the recorded requests.
class GuildScreen : public screentest::ScreenFixture {
protected:
    GuildScreen() {
        // Scrolling page views move on the widgets' frame step.
        host::Director::getInstance().addFrameCallback("widgets", [](float dt) { host::advanceWidgetAnimations(dt); });
        // NetClient outlives a single test, so the guild list is emptied here and again in the
        // destructor. A guild left over would add a row and shift the row numbers that the tests
        // count on.
        NetClient.mGuildList.clear();
        makeRole(10, 10);
        role->setNetValue(Const::net_name, std::string(kGuildMe));
        // Title 0 means no guild. Tests that need a member call setGuild() or memberOf() before
        // they open the screen, because the tabs are chosen at opening.
        role->setNetValue(Const::net_guild_title, int64_t(0));
    }
    ~GuildScreen() override { NetClient.mGuildList.clear(); }

    void setGuild(const std::string& name, int64_t title) {
        role->setNetValue(Const::net_guild_name, name);
        role->setNetValue(Const::net_guild_title, title);
    }
    // Plays the list answer as the server sends it: a begin message, one item for each guild, then
    // an end message. The writes must keep the order of the message's fields, with fixed values
    // for those that no test looks at. The war flag is derived from the start time, so warStart 0
    // writes flag 0 and start 0. The closing frame lets the rows be drawn.
    void listGuilds(const std::vector<GuildListed>& rows) {
        core::ByteArray begin = nettest::msg(NetProtocol::cNotifyListGuildBegin);
        NetClient.ParseMsg(begin);
        for (const auto& r : rows) {
            core::ByteArray m = nettest::msg(NetProtocol::cNotifyListGuildItem);
            m.writeString(r.name).writeString(r.seed).writeInt(r.members).writeString("");
            m.writeInt(0).writeInt(r.entering).writeString(r.leader).writeInt(r.level);
            m.writeInt(0).writeInt(r.warStart > 0 ? 1 : 0).writeInt(r.warStart);
            NetClient.ParseMsg(m);
        }
        core::ByteArray end = nettest::msg(NetProtocol::cNotifyListGuildEnd);
        NetClient.ParseMsg(end);
        frames(1);
    }
    // Feeds a member list answer of kind 100, the applicants; kind 101 carries the members. The
    // count is written before the entries and must match them. The constant 1 after the title is
    // the online mark.
    void applicants(const std::vector<GuildApplicant>& list) {
        core::ByteArray m = nettest::msg(NetProtocol::cResListGuildMember);
        m.writeString(kGuildOwn).writeInt(100).writeInt(static_cast<int32_t>(list.size()));
        for (const auto& e : list) {
            m.writeString(e.name).writeShort(e.title).writeShort(1).writeShort(200).writeShort(e.job);
            m.writeShort(e.level).writeInt(e.fight).writeInt(0).writeInt(0);
        }
        NetClient.ParseMsg(m);
        frames(1);
    }
    // A member of the own guild of that level, with the guild listed.
    void memberOf(int32_t guildLevel, int64_t title = 102) {
        // The name and title are set before the list arrives. The level comes from the list record
        // of the own guild, so both calls are needed before a test can depend on the guild level.
        setGuild(kGuildOwn, title);
        listGuilds({{kGuildOwn, "g0", "会长", 20, guildLevel}});
    }

    // Opens the screen with optional arguments such as the page to show. The assertion ends this
    // helper and marks the test as failed, but it does not stop the test that called it.
    void openScreen(nlohmann::json extra = nlohmann::json::object()) {
        open(kGuildKey, std::move(extra));
        frames(2);
        ASSERT_TRUE(isOpen(kGuildKey));
    }
    PanelGuild* screen() { return module<PanelGuild>(kGuildKey); }
    // Taps a widget by name as a whole press and release, then runs a frame so that what the tap
    // caused is visible to the next check.
    void press(const std::string& name) {
        tapThrough(widget(kGuildKey, name));
        frames(1);
    }
    // A finger put down on a widget and left there.
    void pressDown(const host::NodePtr& node) {
        ASSERT_TRUE(node);
        const host::Size s = node->getContentSize();
        host::TouchDispatcher::shared().touchBegan(1, node->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    void lift(const host::NodePtr& node) {
        const host::Size s = node->getContentSize();
        host::TouchDispatcher::shared().touchEnded(1, node->convertToWorldSpace({s.width / 2, s.height / 2}));
        frames(1);
    }
    std::string label(const std::string& name) { return text(holder(kGuildKey), name); }
    // Tells whether the widget exists at all, while seen() asks whether it shows. The pair
    // separates a page that was never built from one that is merely hidden. With the screen closed
    // the answer is false.
    bool built(const std::string& name) { return holder(kGuildKey) && holder(kGuildKey)->findByName(name); }

    // Drops the recorded requests and events alike. Call it right before the action under test, so
    // that later checks see only what that action caused.
    void forget() {
        forgetRequests();
        events.clear();
    }
    std::vector<nlohmann::json> guildScripts() { return scriptsTo(kGuildPath); }
    std::vector<std::string> actions() { return actionsTo(kGuildPath); }
    // Reads the recorded requests into a form that can be compared. Only the leading fields are
    // taken, and the reads must follow the order in which each message was written. An id not
    // named in the switch is kept with an empty text and 0, so an unexpected request still breaks
    // a comparison.
    std::vector<GuildSent> typed() {
        std::vector<GuildSent> out;
        for (auto& sent : requests()) {
            core::ByteArray& m = sent.fields;
            GuildSent r;
            r.id = sent.id;
            switch (r.id) {
            case NetProtocol::cReqListGuild:
                r.number = m.readInt();
                break;
            case NetProtocol::cReqGetGuildInfo:
            case NetProtocol::cReqCreateGuild:
            case NetProtocol::cReqJoinGuild:
            case NetProtocol::cReqListGuildMember:
                r.text = m.readString();
                r.number = m.readInt();
                break;
            case NetProtocol::cReqLeaveGuild:
                r.text = m.readString();
                break;
            case NetProtocol::cReqPushScriptTable:
                // Script requests are left out because guildScripts() and actions() check them.
                // Kept here, they would turn up between the typed requests and upset every exact
                // list.
                continue;
            default:
                break;
            }
            out.push_back(r);
        }
        return out;
    }
    // Rows count from 1, as the tests use them. A missing list gives null, and callers that go on
    // to use the row directly depend on it being there.
    host::WidgetPtr row(const std::string& list, int64_t index) {
        auto view = widget<UITableView>(kGuildKey, list);
        return view ? view->getModelByIndex(index) : nullptr;
    }
    // Reads the text of a label or the title of a button in a row. A missing row and a missing or
    // other widget give two different marks, so a failure says which of them happened, and neither
    // can be mistaken for an empty label.
    std::string rowText(const std::string& list, int64_t index, const std::string& name) {
        auto cell = row(list, index);
        if (!cell)
            return "<no row>";
        auto node = cell->findByName(name);
        if (auto* t = dynamic_cast<host::Text*>(node.get()))
            return t->getString();
        if (auto* b = dynamic_cast<host::Button*>(node.get()))
            return b->getTitleText();
        return "<none>";
    }
    // Gives false for a missing row or widget as well as for a hidden one, so checks of a hidden
    // widget are best read together with a rowText() check of the same row.
    bool rowShows(const std::string& list, int64_t index, const std::string& name) {
        auto cell = row(list, index);
        auto node = cell ? cell->findByName(name) : nullptr;
        return node && node->isVisible();
    }
    // Types like a player would. The box is emptied first, so the new text replaces the old one
    // instead of following it, and the return key ends the edit, after which the page may correct
    // the value. Typing an empty string therefore tests a box left empty.
    void typeInto(const std::string& box, const std::string& value) {
        auto b = widget<host::EditBox>(kGuildKey, box);
        ASSERT_TRUE(b) << box;
        b->setText("");
        b->openKeyboard();
        host::keyboard::type(value);
        host::keyboard::pressReturn();
        frames(1);
    }
    // Builds one stone entry. An empty locked text means the stone is open. attrNext is left out
    // altogether unless given, because a stone without a next value is drawn differently from one
    // whose next value is 0.
    static nlohmann::json stone(const std::string& name, int value, int level, int maxLevel,
                                const std::string& locked = "", std::optional<int> next = std::nullopt) {
        nlohmann::json e{
            {"attrName", name}, {"attrValue", value}, {"lockedDesp", locked}, {"level", level}, {"maxLevel", maxLevel}};
        if (next)
            e["attrNext"] = *next;
        return e;
    }
    // The position in the list decides the stone: the first entry is stone 1. The body is dumped
    // to text, so the page parses it as it would a server push.
    void prays(const std::vector<nlohmann::json>& infos) {
        push("PanelGuild", nlohmann::json{{"cmd", "guildPrays"}, {"infos", infos}}.dump());
        frames(1);
    }
    // Uses guild level 2, the lowest at which the tab opens. At level 1 the press would raise an
    // alert and stay on the info page.
    void openPray() {
        memberOf(2);
        openScreen();
        press("tab_pray");
        ASSERT_EQ(screen()->currentPage(), "pray");
    }
};

// ---------------------------------------------------------------- the frame

TEST_F(GuildScreen, OpeningChoosesTabsAndPagesByGuildAndRequestedPage) {
    // What the role has and asks for, against what must show. hiddenBuilt names pages that must
    // exist but be hidden: an opening on another page still builds the info page first.
    struct Case {
        std::string guild;
        int64_t title;
        std::string page;
        std::vector<std::string> tabs;
        std::string shown;
        std::vector<std::string> hiddenBuilt;
    };
    const std::vector<std::string> all{"tab_info", "tab_member", "tab_pray", "tab_list"};
    // A wanted page counts only for someone in a guild. Without one the list is shown whatever was
    // asked. Of the wanted pages, the applications and the red packets open directly, while the
    // log falls back to the info page.
    const Case cases[] = {
        {"", 0, "", {"tab_list"}, "page_guild_list", {}},
        {"", 0, "apply", {"tab_list"}, "page_guild_list", {}},
        {kGuildOwn, 102, "", all, "page_guild_info", {}},
        {kGuildOwn, 102, "apply", all, "page_guild_apply", {"page_guild_info"}},
        {kGuildOwn, 300, "hongbao", all, "page_guild_hongbao", {"page_guild_info"}},
        {kGuildOwn, 102, "log", all, "page_guild_info", {}},
        // Title 101 has applied only: no guild yet.
        {kGuildOwn, 101, "apply", {"tab_list"}, "page_guild_list", {}},
    };
    // Each case closes its screen at the end. Tabs and pages are settled at opening, so a screen
    // kept open would carry the previous case's pages into the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guild + "/" + std::to_string(c.title) + "/" + c.page);
        setGuild(c.guild, c.title);
        openScreen(c.page.empty() ? nlohmann::json::object() : nlohmann::json{{"page", c.page}});
        for (const auto& tab : all) {
            // All four tabs are looked at in every case, so a tab that shows without being
            // expected fails just like a missing one.
            const bool expected = std::find(c.tabs.begin(), c.tabs.end(), tab) != c.tabs.end();
            EXPECT_EQ(seen(kGuildKey, tab), expected) << tab;
        }
        EXPECT_TRUE(seen(kGuildKey, c.shown));
        for (const auto& page : c.hiddenBuilt) {
            EXPECT_TRUE(widget(kGuildKey, page)) << page << " was built";
            EXPECT_FALSE(seen(kGuildKey, page)) << page;
        }
        for (const char* page : {"page_guild_pray", "page_guild_log"})
            EXPECT_FALSE(built(page)) << page << " is built only when shown";
        close(kGuildKey);
        frames(1);
    }
}

TEST_F(GuildScreen, OpeningAsksForRedPacketsAndClosingEmptiesTheGuildTips) {
    setGuild(kGuildOwn, 102);
    // Two kinds of waiting tips are planted. Closing must empty the guild's and leave the
    // friends', which shows that the screen clears its own key and not the whole table.
    NetClient.tipsMsg["tip_guild"] = {nlohmann::json{{"name", "甲"}}};
    NetClient.tipsMsg["tip_friend"] = {nlohmann::json{{"name", "乙"}}};
    forget();
    openScreen();
    const auto sent = guildScripts();
    ASSERT_FALSE(sent.empty());
    // Looks at the last script, since other requests may come before the red packet check during
    // the opening.
    EXPECT_EQ(sent.back(), nlohmann::json({{"actionid", "checkRedPacket"}}));
    // The widget is proved to exist first, because seen() would also be false if it were missing.
    // The layout file has the point visible, so the screen itself must hide it.
    ASSERT_TRUE(widget(kGuildKey, "img_red_point"));
    EXPECT_FALSE(seen(kGuildKey, "img_red_point")) << "the member tab's red point is hidden";
    close(kGuildKey);
    frames(1);
    EXPECT_TRUE(NetClient.tipsMsg["tip_guild"].empty());
    EXPECT_EQ(NetClient.tipsMsg["tip_friend"].size(), 1u) << "only the guild's entries";
}

TEST_F(GuildScreen, ThePrayTabWaitsForGuildLevelTwo) {
    memberOf(1);
    openScreen();
    // The level is read from the listed record of the own guild, which is what the tab goes by
    // when it is pressed.
    EXPECT_EQ(screen()->state().mGuildLevel, 1);
    events.clear();
    press("tab_pray");
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"<font color='#30ff00'>行会2级开启行会祈祷"});
    // A refused press changes nothing: the current page stays, and the pray page is not even
    // built.
    EXPECT_EQ(screen()->currentPage(), "info");
    EXPECT_FALSE(built("page_guild_pray"));
    close(kGuildKey);
    frames(1);

    memberOf(2);
    openScreen();
    events.clear();
    press("tab_pray");
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_TRUE(seen(kGuildKey, "page_guild_pray"));
    EXPECT_FALSE(seen(kGuildKey, "page_guild_info"));
    // The title colour is the mark of the chosen tab. All four are compared, so the tab chosen
    // earlier must also have gone back to the plain colour.
    const host::Color3B chosen{0xEA, 0xB0, 0x65}, other{0xB6, 0xAA, 0x9A};
    for (const char* tab : {"tab_info", "tab_member", "tab_pray", "tab_list"})
        EXPECT_EQ(widget<host::Button>(kGuildKey, tab)->getTitleColor(),
                  std::string(tab) == "tab_pray" ? chosen : other)
            << tab;
}

TEST_F(GuildScreen, TheApplicantsButtonShowsTheApplyPageAndPagesAreBuiltOnce) {
    memberOf(1);
    openScreen();
    press("btn_applicant_list");
    EXPECT_EQ(screen()->currentPage(), "apply");
    // Keeps the page object itself. Comparing it after going away and coming back shows that the
    // same page is shown again; a rebuilt page would be another object and would have lost its
    // state.
    auto apply = widget(kGuildKey, "page_guild_apply");
    press("tab_info");
    press("btn_applicant_list");
    EXPECT_EQ(widget(kGuildKey, "page_guild_apply"), apply) << "hidden, not rebuilt";
    // A lookup by name gives a single match and would hide a second copy, so the direct children
    // are counted.
    size_t pages = 0;
    for (const auto& child : holder(kGuildKey)->findByName("PanelGuild")->getChildren())
        if (child->getName() == "page_guild_apply")
            ++pages;
    EXPECT_EQ(pages, 1u);
}

TEST_F(GuildScreen, OtherMembersRowsOpenTheMemberTipAndTheOwnRowDoesNot) {
    memberOf(2);
    core::ByteArray m = nettest::msg(NetProtocol::cResListGuildMember);
    // Kind 101 is the member list, here with three records. Titles 102 and 1000 are kept and title
    // 100 is dropped, so two members remain: the leader in row 1 and the role in row 2.
    m.writeString(kGuildOwn).writeInt(101).writeInt(3);
    struct M {
        const char* name;
        int16_t title, online;
    };
    for (const M& e : {M{kGuildMe, 102, 1}, M{"会长", 1000, 0}, M{"路人", 100, 1}}) {
        m.writeString(e.name).writeShort(e.title).writeShort(e.online).writeShort(200).writeShort(100);
        m.writeShort(40).writeInt(1).writeInt(0).writeInt(0);
    }
    openScreen();
    press("tab_member");
    // The answer is fed in once the member page is shown, as it would arrive after the page had
    // asked for it.
    NetClient.ParseMsg(m);
    frames(1);
    ASSERT_EQ(screen()->members().size(), 2u) << "titles of 100 and below are no members";
    EXPECT_EQ(rowText("list_member", 1, "lbl_member_name"), "会长");
    struct Case {
        int64_t row;
        bool opens;
    };
    // The own row is tried first and must raise no tip. The leader's row then raises one with his
    // name and his online mark 0, so the values come from the tapped record and not from the role.
    for (const Case c : {Case{2, false}, Case{1, true}}) {
        events.clear();
        tapThrough(row("list_member", c.row)->findByName("img_member_bg"));
        frames(1);
        auto tips = named(Notify::EVENT_SHOW_TIPS);
        ASSERT_EQ(tips.size(), c.opens ? 1u : 0u) << c.row;
        if (c.opens) {
            EXPECT_EQ(tips[0].get<std::string>("str"), "guildMember");
            EXPECT_EQ(tips[0].get<std::string>("memberName"), "会长");
            EXPECT_EQ(tips[0].get<std::string>("memberSeedName"), "会长");
            EXPECT_EQ(tips[0].fields["online"], 0);
        }
    }
    EXPECT_FALSE(seen(kGuildKey, "btn_guild_hongbao"));
}

// ---------------------------------------------------------------- stones

TEST_F(GuildScreen, TheChosenStoneStaysAcrossTabsAndItsCostIsAsked) {
    openPray();
    auto view = widget<host::PageView>(kGuildKey, "prayPageView");
    ASSERT_TRUE(view);
    // Twelve stones at six to a page make two pages, numbered from 0. On the first page only the
    // right arrow shows, on the last only the left one.
    EXPECT_EQ(view->getPageCount(), 2u);
    EXPECT_TRUE(seen(kGuildKey, "btn_right"));
    EXPECT_FALSE(seen(kGuildKey, "btn_left"));
    press("btn_right");
    // The page turn is animated and needs frames to finish. It must be over before stone 8 is
    // pressed, since stones 7 to 12 lie on the second page.
    frames(30);
    EXPECT_EQ(view->getCurrentPageIndex(), 1u);
    EXPECT_TRUE(seen(kGuildKey, "btn_left"));
    EXPECT_FALSE(seen(kGuildKey, "btn_right"));

    forget();
    press("box_guild_pray8");
    EXPECT_EQ(guildScripts(),
              std::vector<nlohmann::json>{nlohmann::json({{"actionid", "prayNeedDonate"}, {"index", 8}})});
    // The cost is not known to the page beforehand. It asks for it when a stone is chosen, and the
    // label is filled by this push.
    push("PanelGuild", R"({"cmd":"prayNeedDonate","needDonate":300})");
    frames(1);
    EXPECT_EQ(label("lbl_pray_cost"), "300贡献值");

    press("tab_list");
    press("tab_pray");
    EXPECT_EQ(label("lbl_pray_cost"), "") << "emptied at each showing";
    // The first entry comes from choosing the stone. The other three come from showing the page
    // again, which asks for the stones, the own contribution and the cost of the stone still
    // chosen.
    EXPECT_EQ(actions(), (std::vector<std::string>{"prayNeedDonate", "guildPrays", "myGuildDonate", "prayNeedDonate"}));
    EXPECT_EQ(guildScripts().back(), nlohmann::json({{"actionid", "prayNeedDonate"}, {"index", 8}}));
    // The tag holds the stone's number. All twelve are checked, so exactly one stone, number 8,
    // carries the light.
    for (int i = 1; i <= 12; ++i) {
        auto box = widget(kGuildKey, "box_guild_pray" + std::to_string(i));
        ASSERT_TRUE(box) << i;
        EXPECT_EQ(box->getTag(), i);
        EXPECT_EQ(box->findByName("img_pray_flag_light")->isVisible(), i == 8) << i;
    }
    forget();
    press("btn_begin_pray");
    EXPECT_EQ(guildScripts(), std::vector<nlohmann::json>{nlohmann::json({{"actionid", "guildPray"}, {"index", 8}})});
    EXPECT_EQ(screen()->state().mGuildPrayIndex, 8);
    close(kGuildKey);
    frames(1);
    openScreen();
    // The choice belongs to one opening. It outlives a change of tab but not the closing of the
    // screen.
    EXPECT_EQ(screen()->state().mGuildPrayIndex, 1) << "a new opening starts at stone 1";
}

TEST_F(GuildScreen, StonesAreLaidOutOnTwoPagesWithTheirPictures) {
    openPray();
    auto view = widget<host::PageView>(kGuildKey, "prayPageView");
    const host::Size size = view->getContentSize();
    // The pictures in stone order. Since the server sends stones by position, changing this order
    // would put a picture on another stone's values.
    const char* pictures[] = {"img_attack_flag",   "img_attack_max_flag", "img_ac_flag",
                              "img_ac_max_flag",   "img_mac_flag",        "img_mac_max_flag",
                              "img_hp_flag",       "img_mp_flag",         "img_holy_damage_flag",
                              "img_tenacity_flag", "img_baoji_pres_flag", "img_baoji_prob_flag"};
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        auto box = widget(kGuildKey, "box_guild_pray" + std::to_string(i));
        EXPECT_EQ(box->getParent(), view->getPage(i <= 6 ? 0 : 1).get());
        // The place within the page, from 0 to 5, in two rows of three. Stone 8 gives 7 % 6 = 1,
        // so it takes the second column of the first row on page two, 150 to the right of stone 7.
        // Stone 12 gives 5: the third column of the second row, 300 to the right and 170 lower
        // than stone 7.
        const int at = (i - 1) % 6;
        EXPECT_FLOAT_EQ(box->getPosition().x, (size.width - 450) / 2 + 50 + static_cast<float>(at % 3) * 150);
        EXPECT_FLOAT_EQ(box->getPosition().y, size.height / 2 + 105 - static_cast<float>(at / 3) * 170);
        auto flag = std::dynamic_pointer_cast<host::ImageView>(box->findByName("img_pray_flag"));
        ASSERT_TRUE(flag);
        EXPECT_EQ(flag->getTextureName(), pictures[i - 1]);
    }
    EXPECT_FALSE(widget(kGuildKey, "model_guild_pray")->isVisible());
}

TEST_F(GuildScreen, StoneTipsAndTheSummary) {
    openPray();
    // With no entries received yet the tip must be empty, and asking for one must not fail.
    EXPECT_EQ(screen()->prayPage()->stoneTip(1), "") << "before the first push";
    // Three kinds of stone: one that can still rise, one locked without a next value, and one at
    // its highest level. The third has a next value too, which the tip must leave out because the
    // level has reached the maximum.
    std::vector<nlohmann::json> infos{stone("攻击", 12, 3, 10, "", 15), stone("防御", 0, 0, 10, "行会3级解锁"),
                                      stone("魔防", 50, 10, 10, "", 60)};
    for (int i = 4; i <= 14; ++i) // two past the twelfth
        infos.push_back(stone("属性" + std::to_string(i), i, 1, 10));
    prays(infos);
    struct Case {
        int stone;
        std::string tip;
    };
    // Stone 1 shows level 3 and the step to 4, with +12 turning into +15. Stone 2 has no next
    // value, so the second half is missing. Stone 3 has level 10 of 10 and shows just the note
    // that it is full.
    const Case cases[] = {
        {1, "<font color=#fffaec>当前等级：<font color=#30ff00>3</font><br>攻击：<font color=#30ff00>+12</font><br>"
            "下一级别：<font color=#01c814>4</font><br>攻击：<font color=#01c814>+15</font></font>"},
        {2, "<font color=#fffaec>当前等级：<font color=#30ff00>0</font><br>防御：<font "
            "color=#30ff00>+0</font><br></font>"},
        {3, "<font color=#fffaec>当前等级：<br>已满级</font>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen()->prayPage()->stoneTip(c.stone), c.tip) << c.stone;

    // The total is 3 + 0 + 10 for the first three stones plus nine stones of level 1, which makes
    // 22. Counting the two surplus entries as well would give 24.
    std::string summary = "<font color=#fffaec><font color=#d0a124>神石等级：</font><font color=#01c814>22</font><br>"
                          "<font color=#d0a124>属性加成：</font><br>攻击：<font color=#01c814>12</font><br>"
                          "防御：<font color=#01c814>0</font><br>魔防：<font color=#01c814>50</font><br>";
    // Stops at 12, so the text also fails if the thirteenth or fourteenth entry is listed.
    for (int i = 4; i <= 12; ++i)
        summary += "属性" + std::to_string(i) + "：<font color=#01c814>" + std::to_string(i) + "</font><br>";
    summary += "</font>";
    EXPECT_EQ(screen()->prayPage()->summaryTip(), summary);
    EXPECT_EQ(label("tree_lv_num"), "22") << "the levels of the twelve stones only";

    // Drawn rows.
    auto box = [&](int i) { return widget(kGuildKey, "box_guild_pray" + std::to_string(i)); };
    // The row joins name and bonus. At a value of 0 it drops the bonus, while the tip of the same
    // stone still writes +0.
    EXPECT_EQ(text(box(1), "lbl_pray_attr"), "攻击+12");
    EXPECT_EQ(text(box(2), "lbl_pray_attr"), "防御") << "no bonus part at 0";
    EXPECT_EQ(text(box(2), "lbl_pray_unlock"), "行会3级解锁");
    EXPECT_TRUE(box(2)->findByName("img_pray_flag_lock")->isVisible());
    EXPECT_FALSE(box(1)->findByName("img_pray_flag_lock")->isVisible());
    EXPECT_EQ(text(box(3), "item_lv_num"), "LV.10");

    // A press shows the tip in its background, a release hides it.
    auto bg = widget(kGuildKey, "img_pray_attr_bg");
    EXPECT_FALSE(bg->isVisible());
    // The tip is tied to the finger: it shows while the touch is down and goes at the release.
    // That is why the touch is split into two halves here instead of using press().
    pressDown(widget(kGuildKey, "Button_see"));
    EXPECT_TRUE(bg->isVisible());
    EXPECT_EQ(screen()->prayPage()->shownTip(), summary);
    lift(widget(kGuildKey, "Button_see"));
    EXPECT_FALSE(bg->isVisible());
    pressDown(box(3));
    EXPECT_EQ(screen()->prayPage()->shownTip(), cases[2].tip);
    auto tip = HudPart::find<UIRichLabel>(bg, "rich_pray_attr");
    ASSERT_TRUE(tip);
    // The background is fitted to the text of the tip, 20 wider and 25 higher, so it has to be
    // sized after the text is laid out. Stone 3 has a much shorter tip than the summary shown just
    // before.
    EXPECT_FLOAT_EQ(bg->getContentSize().width, tip->getContentSize().width + 20);
    EXPECT_FLOAT_EQ(bg->getContentSize().height, tip->getContentSize().height + 25);
    lift(box(3));
    EXPECT_FALSE(bg->isVisible());
}

TEST_F(GuildScreen, TheUnlockEffectPlaysOnlyWhenAStoneOpensBetweenTwoPushes) {
    // The unlock animation, so that a played effect leaves its sprite over the lock.
    testsupport::TempDir art;
    auto& files = host::FileUtils::getInstance();
    // The search paths are shared by the whole process. They are saved here and restored at the
    // end, so that later tests do not look for art in this folder.
    const auto savedPaths = files.getSearchPaths();
    files.addSearchPath(art.path(), true);
    // Both managers are emptied before the screen opens, so that nothing loaded earlier stands in
    // for the animation written below.
    core::AnimationManager::getInstance().reset();
    core::SpriteFrameManager::getInstance().reset();
    // The runner turns an animation into an action on its node. An animation that gives no action
    // is not run.
    core::AnimationManager::getInstance().setRunner([](const host::NodePtr& node, const core::AnimationPtr& a) {
        if (auto action = core::animationAction(a))
            node->runAction(action);
    });
    const std::string folder = art.path() + "anim/9";
    std::filesystem::create_directories(folder);
    {
        // The inner block closes the file, and so writes it out in full, before the panel can ask
        // for the animation. Three frames are enough for an effect that lasts a moment and then
        // ends.
        std::ofstream out(folder + "/65402.atlas");
        for (int i = 0; i < 3; ++i)
            out << "frame fx65402_0" << i << " 0 0 8 8\n";
    }

    openPray();
    // Collects the places of the sprites directly under a stone's box. A playing effect is such a
    // child, so a rising count shows that one has started.
    const auto sprites = [&](int stone) {
        std::vector<host::Vec2> at;
        for (const auto& child : widget(kGuildKey, "box_guild_pray" + std::to_string(stone))->getChildren())
            if (dynamic_cast<host::Sprite*>(child.get()))
                at.push_back(child->getPosition());
        return at;
    };
    struct Step {
        std::vector<std::string> locks; // per stone 1-3
        std::vector<int> unlocked;
    };
    // An effect plays where a stone was locked in the previous push and is open in this one. In
    // the second step stone 2 opens; the third repeats the same state and plays none; in the
    // fourth stone 3 opens while stone 1 is locked again; in the fifth stone 1 opens once more and
    // plays.
    const Step steps[] = {
        {{"", "锁", "锁"}, {}},                                              // the first push plays none
        {{"", "", "锁"}, {2}},  {{"", "", "锁"}, {}}, {{"锁", "", ""}, {3}}, // a stone locked again plays nothing
        {{"", "", ""}, {1}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        std::vector<nlohmann::json> infos;
        for (const auto& l : steps[i].locks)
            infos.push_back(stone("攻击", 1, 1, 10, l));
        // Effects of earlier steps may still be running, so each step compares with the count just
        // before its push and not with 0.
        std::vector<size_t> before;
        for (int s = 1; s <= 3; ++s)
            before.push_back(sprites(s).size());
        // Pushed directly and not through prays(), which would also run a frame. Without a frame
        // no running effect can end between the two counts.
        push("PanelGuild", nlohmann::json{{"cmd", "guildPrays"}, {"infos", infos}}.dump());
        EXPECT_EQ(screen()->prayPage()->lastUnlocks(), steps[i].unlocked);
        for (int s = 1; s <= 3; ++s) {
            const bool plays =
                std::find(steps[i].unlocked.begin(), steps[i].unlocked.end(), s) != steps[i].unlocked.end();
            const auto now = sprites(s);
            EXPECT_EQ(now.size(), before[static_cast<size_t>(s - 1)] + (plays ? 1u : 0u)) << "stone " << s;
            if (plays && !now.empty()) {
                EXPECT_EQ(now.back(), widget(kGuildKey, "box_guild_pray" + std::to_string(s))
                                          ->findByName("img_pray_flag_lock")
                                          ->getPosition())
                    << "over the lock";
            }
        }
    }
    // Long enough for the three frames of each effect to pass. If an effect did not remove itself,
    // sprites would pile up on the box with every unlock.
    seconds(3);
    for (int s = 1; s <= 3; ++s)
        EXPECT_TRUE(sprites(s).empty()) << "an effect removes itself when it ends";

    core::AnimationManager::getInstance().reset();
    core::SpriteFrameManager::getInstance().reset();
    files.setSearchPaths(savedPaths);
}

TEST_F(GuildScreen, ContributionAndBadStoneEntries) {
    openPray();
    push("PanelGuild", R"({"cmd":"contribute","contribute":1234})");
    // The first entry is not an object but still takes its place, so the second one describes
    // stone 2. Its value and level are texts without a number and read as 0, which gives a name
    // without a bonus and level 0.
    push("PanelGuild", R"({"cmd":"guildPrays","infos":[7,{"attrName":"攻击","attrValue":"x","level":"y"}]})");
    // A stone list that is not an array, and below it a body that is not complete JSON, must leave
    // the stones from the push before as they were.
    push("PanelGuild", R"({"cmd":"guildPrays","infos":"none"})");
    push("PanelGuild", R"({"cmd":"guildPrays","infos":[)");
    frames(1);
    EXPECT_EQ(label("lbl_my_donate"), "1234");
    EXPECT_EQ(text(widget(kGuildKey, "box_guild_pray2"), "lbl_pray_attr"), "攻击");
    EXPECT_EQ(text(widget(kGuildKey, "box_guild_pray2"), "item_lv_num"), "LV.0");
}

TEST_F(GuildScreen, HugeStoneLevelsKeepTheSumAndTheNextLevelInRange) {
    openPray();
    // A level past the 32-bit range reads as 0; the largest one in it still counts.
    auto huge = [](nlohmann::json level, nlohmann::json maxLevel) {
        return nlohmann::json{{"attrName", "攻击"}, {"attrValue", 1},       {"lockedDesp", ""},
                              {"level", level},     {"maxLevel", maxLevel}, {"attrNext", 2}};
    };
    prays({huge(INT64_MAX, 10), huge(INT32_MAX, 10), huge(INT32_MAX, "x"), huge(INT64_MAX, 3)});
    // Two levels of 2147483647 add up to 4294967294, past the 32-bit signed range, so the sum
    // needs a wider type. The first and fourth stones read as 0 and add nothing.
    EXPECT_EQ(label("tree_lv_num"), "4294967294");
    EXPECT_EQ(text(widget(kGuildKey, "box_guild_pray1"), "item_lv_num"), "LV.0");
    struct Case {
        int stone;
        std::string level, next;
    };
    // The next level of stone 2 is 2147483648, one past the 32-bit range, and must not turn
    // negative. Its level lies above its maximum of 10, and a next level is shown all the same.
    // Stones 1 and 4 read as level 0 and show 1 as the next.
    for (const Case& c : {Case{1, "0", "1"}, Case{2, "2147483647", "2147483648"}, Case{4, "0", "1"}}) {
        SCOPED_TRACE(c.stone);
        EXPECT_EQ(screen()->prayPage()->stoneTip(c.stone),
                  "<font color=#fffaec>当前等级：<font color=#30ff00>" + c.level +
                      "</font><br>攻击：<font color=#30ff00>+1</font><br>下一级别：<font color=#01c814>" + c.next +
                      "</font><br>攻击：<font color=#01c814>+2</font></font>");
    }
    EXPECT_NE(screen()->prayPage()->summaryTip().find("<font color=#01c814>4294967294</font>"), std::string::npos);

    // A flood of entries keeps the twelve stones.
    std::vector<nlohmann::json> many(10'000, stone("防御", 1, 2, 10));
    prays(many);
    // Twelve stones of level 2 make 24; the other entries of the push must not be counted.
    EXPECT_EQ(label("tree_lv_num"), "24");
}

// ---------------------------------------------------------------- the guild list

TEST_F(GuildScreen, ListRowsAreRankedAndWarLabelsFollowTheDeviceClock) {
    // Title 300 may declare war, so the other guilds' rows have war buttons to check.
    setGuild(kGuildOwn, 300);
    const int32_t now = static_cast<int32_t>(host::Clock::wallSeconds());
    // A war lasts 1440 seconds from its start. Started 100 seconds ago it has 1340 left, shown as
    // 00:22:20; started 1440 seconds ago it has 0 left and counts as peace. The records are out of
    // order on purpose, and the one without a name has the highest level, so it would take the
    // first row if it were kept.
    listGuilds({{"白虎会", "g1", "甲", 70, 5, 0, now - 100},
                {kGuildOwn, "g0", "我", 20, 3},
                {"玄武会", "g2", "乙", 8, 5, 0, now - 1440},
                {"朱雀会", "g3", "丙", 1, 1},
                {"", "gx", "无名", 99, 9}});
    openScreen();
    press("tab_list");
    ASSERT_TRUE(seen(kGuildKey, "page_guild_list"));
    struct Row {
        std::string rank, name, level, master, member, war;
        bool warShown, rankPicture;
    };
    // Rows go by level, so the own guild moves from second in the list to third. Members are cut
    // at a cap that depends on the level: 60 at level 5, 80 at level 3 and 100 at level 1, so 70
    // members at level 5 read 60/60. The war button is missing in a running war and for the own
    // guild, and the first three ranks have a picture.
    const Row rows[] = {
        {"1", "白虎会", "5", "甲", "60/60", "宣战(00:22:20)", false, true}, // capped at the level's cap
        {"2", "玄武会", "5", "乙", "8/60", "正常", true, true},
        {"3", kGuildOwn, "3", "我", "20/80", "正常", false, true},
        {"4", "朱雀会", "1", "丙", "1/100", "正常", true, false},
    };
    ASSERT_EQ(screen()->state().mSortedGuilds.size(), 4u) << "the record without a name is skipped";
    for (int64_t i = 1; i <= 4; ++i) {
        const Row& r = rows[i - 1];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(rowText("list_guild", i, "lbl_guild_rank"), r.rank);
        EXPECT_EQ(rowText("list_guild", i, "lbl_guild_name"), r.name);
        EXPECT_EQ(rowText("list_guild", i, "lbl_guild_level"), r.level);
        EXPECT_EQ(rowText("list_guild", i, "lbl_guild_master"), r.master);
        EXPECT_EQ(rowText("list_guild", i, "lbl_guild_member"), r.member);
        EXPECT_EQ(rowText("list_guild", i, "lbl_guild_war"), r.war);
        EXPECT_TRUE(rowShows("list_guild", i, "lbl_guild_war"));
        EXPECT_EQ(rowShows("list_guild", i, "btn_guild_war"), r.warShown);
        EXPECT_EQ(rowShows("list_guild", i, "img_guild_rank"), r.rankPicture);
        if (r.warShown) {
            EXPECT_EQ(rowText("list_guild", i, "btn_guild_war"), "宣战");
        }
    }
    auto war = std::dynamic_pointer_cast<host::Text>(row("list_guild", 1)->findByName("lbl_guild_war"));
    // The label's colour follows the same state as its text: red while a war runs, green at peace.
    EXPECT_EQ(war->getTextColor(), (host::Color4B{0xFF, 0x3E, 0x3E, 0xFF}));
    auto peace = std::dynamic_pointer_cast<host::Text>(row("list_guild", 2)->findByName("lbl_guild_war"));
    EXPECT_EQ(peace->getTextColor(), (host::Color4B{0x30, 0xFF, 0x00, 0xFF}));
    EXPECT_EQ(std::dynamic_pointer_cast<host::ImageView>(row("list_guild", 1)->findByName("img_guild_rank"))
                  ->getTextureName(),
              "ph_rank_1");

    seconds(1);
    // The label counts down by itself, with no new message from the server.
    EXPECT_EQ(rowText("list_guild", 1, "lbl_guild_war"), "宣战(00:22:19)");

    // A war button sends the row's guild id; the one-key button declares on all.
    forget();
    // Row 2 belongs to the guild with id g2. The id sent must come from the sorted row, since in
    // the order received g2 was the third record.
    tapThrough(row("list_guild", 2)->findByName("btn_guild_war"));
    press("btn_onekey_declare");
    EXPECT_EQ(guildScripts(), (std::vector<nlohmann::json>{{{"actionid", "guildWar"}, {"guildId", "g2"}},
                                                           {{"actionid", "guildWarAll"}}}));
}

TEST_F(GuildScreen, AReusedRowDropsTheCountdownOfTheGuildItShowedBefore) {
    setGuild(kGuildOwn, 300);
    const int32_t now = static_cast<int32_t>(host::Clock::wallSeconds());
    listGuilds({{"白虎会", "g1", "甲", 50, 5, 0, now - 100}, {kGuildOwn, "g0", "我", 20, 3}});
    openScreen();
    press("tab_list");
    ASSERT_EQ(rowText("list_guild", 1, "lbl_guild_war"), "宣战(00:22:20)");
    // A guild at peace now takes the first row.
    listGuilds(
        {{"玄武会", "g2", "乙", 8, 9}, {"白虎会", "g1", "甲", 50, 5, 0, now - 100}, {kGuildOwn, "g0", "我", 20, 3}});
    seconds(2);
    EXPECT_EQ(rowText("list_guild", 1, "lbl_guild_name"), "玄武会");
    // Two seconds have passed since the change. A countdown left on the reused label would by now
    // have written over the peace text.
    EXPECT_EQ(rowText("list_guild", 1, "lbl_guild_war"), "正常");
    EXPECT_TRUE(rowShows("list_guild", 1, "btn_guild_war"));
    // The war goes on in its new row at the right time: 1340 seconds less 2 is 1338, or 00:22:18.
    EXPECT_EQ(rowText("list_guild", 2, "lbl_guild_war"), "宣战(00:22:18)");
}

TEST_F(GuildScreen, AGuildLevelWithoutACapShowsNoMembers) {
    // Level 7 has a cap of 50, so 120 members read 50/50. Levels 8 and 0 have none, and their rows
    // show 0/0 although 20 and 30 members were sent.
    listGuilds({{"白虎会", "g1", "甲", 20, 8}, {"朱雀会", "g3", "丙", 30, 0}, {"玄武会", "g2", "乙", 120, 7}});
    openScreen();
    struct Case {
        int64_t row;
        std::string name, member;
    };
    for (const Case& c : {Case{1, "白虎会", "0/0"}, Case{2, "玄武会", "50/50"}, Case{3, "朱雀会", "0/0"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowText("list_guild", c.row, "lbl_guild_name"), c.name);
        EXPECT_EQ(rowText("list_guild", c.row, "lbl_guild_member"), c.member);
    }
}

TEST_F(GuildScreen, AWarChangeAsksForTheListOnlyOnceTheListPageIsBuilt) {
    memberOf(3, 300);
    openScreen();
    ASSERT_EQ(screen()->currentPage(), "info");
    namespace P = NetProtocol;
    struct Step {
        std::string page;
        std::vector<GuildSent> asked;
    };
    // The steps share one open screen and depend on their order. The list page comes to exist in
    // the second step, and the third shows that it still reacts while hidden.
    const Step steps[] = {
        {"info", {}},
        {"list", {{P::cReqListGuild, "", 0}}},
        {"member", {{P::cReqListGuild, "", 0}}}, // the built list page goes on listening
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.page);
        screen()->showPanelPage(s.page);
        frames(1);
        // Showing a page sends requests of its own. They are dropped here, so that what follows
        // was caused by the war change alone.
        forget();
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GUILD_WAR_CHANGE));
        frames(1);
        // Other pages may answer the event or the frame with their own requests, so only the list
        // requests are kept for comparison.
        std::vector<GuildSent> lists;
        for (const GuildSent& r : typed())
            if (r.id == P::cReqListGuild)
                lists.push_back(r);
        EXPECT_EQ(lists, s.asked);
    }
}

TEST_F(GuildScreen, OnlyViceLeadersAndLeadersSeeWarButtons) {
    struct Case {
        int64_t title;
        bool buttons;
        std::string quit;
    };
    // Titles 300 and 1000 give war buttons, 102 and 200 do not. Only at 1000, the leader, does the
    // quit button offer to dissolve the guild.
    for (const Case& c : {Case{102, false, "退出行会"}, Case{200, false, "退出行会"}, Case{300, true, "退出行会"},
                          Case{1000, true, "解散行会"}}) {
        SCOPED_TRACE(c.title);
        setGuild(kGuildOwn, c.title);
        // Sorted by level, the own guild of level 3 lands in row 2 between levels 5 and 1. It must
        // have no button even for a leader.
        listGuilds({{"白虎会", "g1", "甲", 50, 5}, {"朱雀会", "g3", "丙", 1, 1}, {kGuildOwn, "g0", "我", 20, 3}});
        openScreen();
        press("tab_list");
        EXPECT_EQ(rowShows("list_guild", 1, "btn_guild_war"), c.buttons);
        EXPECT_EQ(rowShows("list_guild", 2, "btn_guild_war"), false) << "the own guild";
        EXPECT_EQ(rowShows("list_guild", 3, "btn_guild_war"), c.buttons);
        EXPECT_TRUE(seen(kGuildKey, "btn_quit_guild"));
        EXPECT_EQ(widget<host::Button>(kGuildKey, "btn_quit_guild")->getTitleText(), c.quit);
        // Unlike the buttons in the rows, this one shows at every title tried here.
        EXPECT_TRUE(seen(kGuildKey, "btn_onekey_declare"));
        EXPECT_FALSE(seen(kGuildKey, "btn_create_guild"));
        close(kGuildKey);
        frames(1);
    }
}

TEST_F(GuildScreen, WithoutAGuildRowsApplyOrWithdraw) {
    // The entering mark of the first guild is 1, an application already sent, so its button
    // withdraws; the second guild has 0 and its button applies.
    listGuilds({{"白虎会", "g1", "甲", 50, 5, 1}, {"朱雀会", "g3", "丙", 1, 1, 0}});
    forget();
    openScreen();
    namespace P = NetProtocol;
    // The page asks for the list again when it opens, even though one has already arrived.
    EXPECT_EQ(typed(), (std::vector<GuildSent>{{P::cReqListGuild, "", 0}}));
    EXPECT_TRUE(seen(kGuildKey, "btn_create_guild"));
    EXPECT_FALSE(seen(kGuildKey, "btn_quit_guild"));
    EXPECT_FALSE(seen(kGuildKey, "btn_onekey_declare"));
    EXPECT_EQ(rowText("list_guild", 1, "btn_guild_war"), "取消申请");
    EXPECT_EQ(rowText("list_guild", 2, "btn_guild_war"), "申请加入");
    EXPECT_FALSE(rowShows("list_guild", 1, "lbl_guild_war"));
    EXPECT_EQ(row("list_guild", 1)->findByName("btn_guild_war")->getColor(), (host::Color3B{0xFF, 0xFF, 0xFF}))
        << "level 50 draws the button bright";
    forget();
    tapThrough(row("list_guild", 1)->findByName("btn_guild_war"));
    tapThrough(row("list_guild", 2)->findByName("btn_guild_war"));
    frames(1);
    // Withdrawing uses the same request as leaving a guild. Both requests name the guild by its
    // name, whereas a war is declared by its id.
    EXPECT_EQ(typed(), (std::vector<GuildSent>{{P::cReqLeaveGuild, "白虎会", 0}, {P::cReqJoinGuild, "朱雀会", 0}}));
}

TEST_F(GuildScreen, BelowLevelFortyTheRowButtonIsDimmedButStillActs) {
    // Level 39 is the last one below the limit. The hook supplies the level and so has to be set
    // before the rows are drawn.
    game::hooks.mainRoleLevel = [] { return std::optional<int>(39); };
    listGuilds({{"朱雀会", "g3", "丙", 1, 1, 0}});
    openScreen();
    EXPECT_EQ(row("list_guild", 1)->findByName("btn_guild_war")->getColor(), (host::Color3B{0x80, 0x80, 0x80}));
    forget();
    tapThrough(row("list_guild", 1)->findByName("btn_guild_war"));
    frames(1);
    EXPECT_EQ(typed(), (std::vector<GuildSent>{{NetProtocol::cReqJoinGuild, "朱雀会", 0}}));
}

TEST_F(GuildScreen, CreatingAGuildChecksTitleMoneyLevelAndName) {
    // The role's state and the name entered, then everything that may follow. closes tells whether
    // the dialog for the name is hidden; in the other cases it stays open so that the player can
    // go on.
    struct Case {
        std::string what;
        int64_t title, gold, bind;
        std::optional<std::string> param19;
        int level;
        std::string name;
        std::vector<std::string> alerts;
        bool recharge, closes, created, messageBox;
    };
    const std::string g = "<font color='#30ff00'>";
    // The checks run in the order title, money, level, name, and each case passes all those before
    // its own. The price of 1000 must be met by one of the two moneys: 999 of each is not enough,
    // while 1000 of either is. Without the money, server parameter 19 decides between an alert and
    // the recharge script, and a missing parameter acts like 0. Five Chinese signs are the widest
    // name accepted, and one more letter is refused.
    const Case cases[] = {
        {"in a guild",
         102,
         5000,
         0,
         std::nullopt,
         80,
         "新会",
         {g + "当前已加入行会，不能创建新行会！"},
         false,
         false,
         false,
         false},
        {"poor, parameter 19 set",
         0,
         999,
         999,
         "1",
         80,
         "新会",
         {g + "创建行会需要1000金币或者绑钻！"},
         false,
         false,
         false,
         false},
        {"poor, parameter 19 is 0", 0, 999, 999, "0", 80, "新会", {}, true, true, false, false},
        {"poor, no parameter 19", 0, 999, 999, std::nullopt, 80, "新会", {}, true, true, false, false},
        {"too low", 0, 0, 1000, std::nullopt, 69, "新会", {g + "创建行会需要70级！"}, false, false, false, false},
        {"forbidden sign", 0, 1000, 0, std::nullopt, 70, "新<会", {}, false, true, false, true},
        {"empty", 0, 1000, 0, std::nullopt, 70, "", {g + "行会名称长度不符合要求！"}, false, true, false, false},
        {"too wide",
         0,
         1000,
         0,
         std::nullopt,
         70,
         "一二三四五a",
         {g + "行会名称长度不符合要求！"},
         false,
         true,
         false,
         false},
        {"widest", 0, 1000, 0, std::nullopt, 70, "一二三四五", {}, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        role->setNetValue(Const::net_guild_title, c.title);
        NetClient.mCharacter.mGameMoney = c.gold;
        NetClient.mCharacter.mGameMoneyBind = c.bind;
        // All parameters are dropped for each case, so that a case without parameter 19 really has
        // none and does not inherit the value of the case before.
        NetClient.mParam.clear();
        if (c.param19)
            setServerParam(19, *c.param19);
        const int level = c.level;
        // The level is captured by value, because the hook stays in place after this pass of the
        // loop has ended.
        game::hooks.mainRoleLevel = [level] { return std::optional<int>(level); };
        openScreen();
        // The system message box is shared and remembers what it has shown, so it is emptied for
        // each case before the count below.
        host::SystemAlert::getInstance().reset();
        events.clear();
        press("btn_create_guild");
        auto asks = named(Notify::EVENT_SHOW_TIPS);
        ASSERT_EQ(asks.size(), 1u);
        EXPECT_EQ(asks[0].get<std::string>("str"), "createGuild");
        EXPECT_TRUE(asks[0].get<bool>("noAutoClose", false));
        // The event carries the function that the dialog would call with the name. The pointer is
        // null if the field is missing or of another type, and the function itself could be empty,
        // so both are checked before the call.
        const auto* create = asks[0].ref<TipsCreateGuild::Callback>("confirmCallBack");
        ASSERT_TRUE(create && *create);
        // From here on only the effects of the confirmed name are recorded, not those of the
        // opening or the button.
        forget();
        (*create)(c.name);
        frames(1);
        EXPECT_EQ(alertTexts(), c.alerts);
        std::vector<std::pair<std::string, nlohmann::json>> scripts = this->scripts();
        if (c.recharge)
            EXPECT_EQ(scripts, (std::vector<std::pair<std::string, nlohmann::json>>{{"server.showChongzhi", "check"}}));
        else
            EXPECT_TRUE(scripts.empty());
        // Other dialogs might be hidden too, so the hide events are searched for this one's name.
        bool hidden = false;
        for (const auto& e : named(Notify::EVENT_HIDE_TIPS))
            hidden = hidden || e.get<std::string>("str") == "createGuild";
        EXPECT_EQ(hidden, c.closes);
        std::vector<GuildSent> sent = typed();
        if (c.created)
            EXPECT_EQ(sent, (std::vector<GuildSent>{{NetProtocol::cReqCreateGuild, c.name, 0}}));
        else
            EXPECT_TRUE(sent.empty());
        // The mark for a newly made guild is set only when the creation request goes out. It
        // decides whether the default notice is written later.
        EXPECT_EQ(screen()->state().isFirstInSelfGuild, c.created);
        const auto& boxes = host::SystemAlert::getInstance().headless()->shown;
        ASSERT_EQ(boxes.size(), c.messageBox ? 1u : 0u);
        if (c.messageBox) {
            EXPECT_EQ(boxes[0].message, "名称中包含非法字符");
            EXPECT_EQ(boxes[0].buttons, std::vector<std::string>{"确定"});
        }
        close(kGuildKey);
        frames(1);
    }
}

TEST_F(GuildScreen, ANewLeaderWritesTheDefaultNoticeOnce) {
    openScreen();
    press("btn_create_guild");
    const auto asks = named(Notify::EVENT_SHOW_TIPS);
    ASSERT_FALSE(asks.empty());
    // Money and level are set after the dialog has been asked for. The checks run when the name is
    // confirmed, not when the button is pressed.
    NetClient.mCharacter.mGameMoney = 5000;
    game::hooks.mainRoleLevel = [] { return std::optional<int>(80); };
    (*asks.back().ref<TipsCreateGuild::Callback>("confirmCallBack"))(kGuildOwn);
    ASSERT_TRUE(screen()->state().isFirstInSelfGuild);
    // The server's side of the creation: the role is now the leader and the new guild is in the
    // list. The mark set by the dialog must survive this.
    setGuild(kGuildOwn, 1000);
    listGuilds({{kGuildOwn, "g0", kGuildMe, 1, 1}});
    forget();
    screen()->showPanelPage("info");
    core::ByteArray info = nettest::msg(NetProtocol::cResGetGuildInfo);
    // The two empty strings are the guild's texts, still unwritten. The fields must stay in the
    // order in which the message is read.
    info.writeString(kGuildOwn).writeInt(1).writeString("").writeString("").writeString(kGuildMe);
    info.writeInt(1).writeInt(0).writeString("g0");
    NetClient.ParseMsg(info);
    frames(1);
    std::vector<uint16_t> ids;
    std::vector<std::string> setInfo;
    for (auto& r : requests()) {
        ids.push_back(r.id);
        // A braced list is evaluated from left to right, so the three reads take the strings in
        // the order in which they were sent. As arguments of a function call their order would not
        // be fixed.
        if (r.id == NetProtocol::cReqSetGuildInfo)
            setInfo = {r.fields.readString(), r.fields.readString(), r.fields.readString()};
    }
    // Showing the page asks for the info, its arrival makes the new leader write the notice, and
    // the info is then asked for again. The mark is cleared by then, so a second answer writes
    // nothing.
    EXPECT_EQ(ids, (std::vector<uint16_t>{NetProtocol::cReqGetGuildInfo, NetProtocol::cReqSetGuildInfo,
                                          NetProtocol::cReqGetGuildInfo}))
        << "once, though the guild info arrives again";
    EXPECT_EQ(setInfo, (std::vector<std::string>{kGuildOwn, "desp", "帮会信息"}));
    EXPECT_FALSE(screen()->state().isFirstInSelfGuild);
}

TEST_F(GuildScreen, TheQuitButtonAsksToDismissOrToLeave) {
    struct Case {
        int64_t title;
        std::string question;
    };
    // The leader is warned that the guild's stored goods are lost, a member that the contribution
    // is set to zero. The title at the moment of the press picks the question and also what is
    // sent.
    for (const Case& c : {Case{1000, "你确认解散行会吗？行会仓库内的所有东西将消失"},
                          Case{102, "主动退出行会贡献之清零,你确认要退出行会吗"}}) {
        SCOPED_TRACE(c.title);
        setGuild(kGuildOwn, c.title);
        listGuilds({{kGuildOwn, "g0", "我", 20, 3}});
        openScreen();
        press("tab_list");
        events.clear();
        press("btn_quit_guild");
        auto asks = named(Notify::EVENT_SHOW_TIPS);
        ASSERT_EQ(asks.size(), 1u);
        EXPECT_EQ(asks[0].get<std::string>("str"), "confirm");
        EXPECT_EQ(asks[0].get<std::string>("lblConfirm"), c.question);
        forget();
        (*asks[0].ref<std::function<void()>>("confirmCallBack"))();
        // Dissolving goes out as a script action, leaving as a typed request with the guild's
        // name, so each is looked for in its own record.
        if (c.title == 1000) {
            EXPECT_EQ(guildScripts(), std::vector<nlohmann::json>{nlohmann::json({{"actionid", "dismissGuild"}})});
        } else {
            EXPECT_EQ(typed(), (std::vector<GuildSent>{{NetProtocol::cReqLeaveGuild, kGuildOwn, 0}}));
        }
        close(kGuildKey);
        frames(1);
    }
}

// ---------------------------------------------------------------- applications

TEST_F(GuildScreen, ApplicationsAreSortedAndAnsweredByNickName) {
    struct Case {
        int64_t title;
        bool agreeAll, refuseAll;
    };
    // Title 102 has neither button for all applications, 200 may accept them, and 300 may also
    // refuse them.
    for (const Case c : {Case{102, false, false}, Case{200, true, false}, Case{300, true, true}}) {
        SCOPED_TRACE(c.title);
        memberOf(2, c.title);
        forget();
        openScreen({{"page", "apply"}});
        // Number 100 asks for the applicants. It is looked for at the end, because the info page
        // built first sends its own requests.
        EXPECT_EQ(typed().back(), (GuildSent{NetProtocol::cReqListGuildMember, kGuildOwn, 100}));
        EXPECT_EQ(seen(kGuildKey, "btn_onekey_agree"), c.agreeAll);
        EXPECT_EQ(seen(kGuildKey, "btn_onekey_refuse"), c.refuseAll);
        close(kGuildKey);
        frames(1);
    }
    memberOf(2, 300);
    openScreen({{"page", "apply"}});
    // The stronger applicant arrives second and must be shown first. Job 102 is written out as its
    // name.
    applicants({{"低级", 101, 100, 30, 500}, {"高级", 101, 102, 60, 9000}});
    EXPECT_EQ(rowText("list_applicant", 1, "lbl_player_name"), "高级");
    EXPECT_EQ(rowText("list_applicant", 1, "lbl_player_job"), "道士");
    EXPECT_EQ(rowText("list_applicant", 1, "lbl_player_level"), "60");
    EXPECT_EQ(rowText("list_applicant", 1, "lbl_player_fight"), "9000");
    EXPECT_EQ(rowText("list_applicant", 2, "lbl_player_name"), "低级");
    EXPECT_TRUE(row("list_applicant", 1)->findByName("btn_agree")->getChildByName("underline"));
    forget();
    // The answers must name the player of the sorted row. Taken from the order received, the two
    // names would be swapped.
    tapThrough(row("list_applicant", 1)->findByName("btn_agree"));
    tapThrough(row("list_applicant", 2)->findByName("btn_refuse"));
    press("btn_onekey_agree");
    press("btn_onekey_refuse");
    // The two buttons for all send an empty list although two players have applied. It is written
    // as an explicit array, since empty braces would give null and not match.
    EXPECT_EQ(guildScripts(), (std::vector<nlohmann::json>{
                                  {{"actionid", "agreeJoin"}, {"memberSeedName", "高级"}},
                                  {{"actionid", "refuseJoin"}, {"memberSeedName", "低级"}},
                                  {{"actionid", "agreeAll"}, {"applicants", nlohmann::json::array()}},
                                  {{"actionid", "refuseAll"}, {"applicants", nlohmann::json::array()}},
                              }));
    // A change of the members asks again.
    forget();
    // The message has no content. The page does not alter its rows from it but asks for the
    // applicants again.
    core::ByteArray change = nettest::msg(NetProtocol::cNotifyGuildMemberChange);
    NetClient.ParseMsg(change);
    frames(1);
    EXPECT_EQ(typed(), (std::vector<GuildSent>{{NetProtocol::cReqListGuildMember, kGuildOwn, 100}}));
}

// ---------------------------------------------------------------- red packets

TEST_F(GuildScreen, RedPacketBoxesKeepTheirValuesWithinTheLimits) {
    struct Case {
        std::string typed;
        int64_t vcoin, num;
    };
    // One text is tried against both boxes, with limits of 1000 to 2100000000 for the money and 10
    // to 50 for the packets. Text that is no number, nothing at all or a negative number gives the
    // lower limit. A number too long for any integer gives the upper one, so it must not be read
    // as a failure or wrap round.
    const Case cases[] = {
        {"999", 1000, 50},
        {"2100000000", 2100000000, 50},
        {"2100000001", 2100000000, 50},
        {"99999999999999999999999", 2100000000, 50},
        {"abc", 1000, 10},
        {"", 1000, 10},
        {"-5", 1000, 10},
        {"9", 1000, 10},
        {"51", 1000, 50},
        {"30", 1000, 30},
        {"5000", 5000, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(GuildHongbaoPage::boxValue(c.typed, 1000, 2100000000), c.vcoin);
        EXPECT_EQ(GuildHongbaoPage::boxValue(c.typed, 10, 50), c.num);
    }

    memberOf(2);
    forget();
    openScreen({{"page", "hongbao"}});
    // Both are scripts to the panel: the packet page asks for its figures before the screen asks
    // about the red point.
    EXPECT_EQ(actions(), (std::vector<std::string>{"hongbaoInfo", "checkRedPacket"}));
    // The log is asked for by a typed request with its own id, which is not in the list of actions
    // and so is searched for separately.
    bool askedLog = false;
    for (const auto& r : requests())
        askedLog = askedLog || r.id == NetProtocol::cReqGuildRedPacketLog;
    EXPECT_TRUE(askedLog);
    EXPECT_EQ(widget<host::EditBox>(kGuildKey, "edit_hongbao_vcoin")->getText(), "1000") << "an empty box";
    EXPECT_EQ(widget<host::EditBox>(kGuildKey, "edit_hongbao_num")->getText(), "10");
    // The layout's labels at the places of the edit boxes must be empty, or their text would show
    // together with the box's own.
    EXPECT_EQ(label("lbl_hongbao_num"), "");
    EXPECT_EQ(label("lbl_hongbao_vcoin"), "");
    // The correction is written back into the box, so the player sees the value that will be sent.
    typeInto("edit_hongbao_vcoin", "999");
    EXPECT_EQ(widget<host::EditBox>(kGuildKey, "edit_hongbao_vcoin")->getText(), "1000");
    typeInto("edit_hongbao_num", "51");
    EXPECT_EQ(widget<host::EditBox>(kGuildKey, "edit_hongbao_num")->getText(), "50");
    typeInto("edit_hongbao_vcoin", "123456");
    forget();
    press("btn_send_hongbao");
    press("btn_grab_hongbao");
    EXPECT_EQ(guildScripts(),
              (std::vector<nlohmann::json>{{{"actionid", "sendHongbao"}, {"vcoin", 123456}, {"num", 50}},
                                           {{"actionid", "grabHongbao"}}}));
    // Kept within the opening: the page shown again keeps them.
    press("tab_info");
    // There is no tab for this page, so it is shown by its key. Leaving it hides it, and its boxes
    // keep their values.
    screen()->showPanelPage("hongbao");
    EXPECT_EQ(widget<host::EditBox>(kGuildKey, "edit_hongbao_vcoin")->getText(), "123456");

    auto box = [&](const char* name) { return widget<host::EditBox>(kGuildKey, name)->getText(); };
    // The page's own limits, typed into its boxes and sent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto("edit_hongbao_vcoin", c.typed);
        typeInto("edit_hongbao_num", c.typed);
        EXPECT_EQ(box("edit_hongbao_vcoin"), std::to_string(c.vcoin));
        EXPECT_EQ(box("edit_hongbao_num"), std::to_string(c.num));
        forget();
        press("btn_send_hongbao");
        EXPECT_EQ(guildScripts(),
                  (std::vector<nlohmann::json>{{{"actionid", "sendHongbao"}, {"vcoin", c.vcoin}, {"num", c.num}}}));
    }
}

TEST_F(GuildScreen, TheRedPacketCountdownIsOneTimerThatAPushRestarts) {
    memberOf(2);
    openScreen({{"page", "hongbao"}});
    push("PanelGuild", R"({"cmd":"guildHongbao","numRemain":7,"timeRemain":5})");
    frames(1);
    EXPECT_EQ(label("lbl_hongbao_remain"), "7");
    EXPECT_EQ(label("lbl_hongbao_time"), "00:00:05");
    seconds(2);
    EXPECT_EQ(label("lbl_hongbao_time"), "00:00:03");
    // Sent while the first countdown still has 3 seconds. If that one went on beside the new one,
    // the next second would take off two steps or show the old time.
    push("PanelGuild", R"({"cmd":"guildHongbao","numRemain":6,"timeRemain":100})");
    frames(1);
    EXPECT_EQ(label("lbl_hongbao_time"), "00:01:40");
    seconds(1);
    EXPECT_EQ(label("lbl_hongbao_time"), "00:01:39") << "one second a second: the old countdown is gone";
    EXPECT_EQ(screen()->state().mHongBaoTime, 99);
    push("PanelGuild", R"({"cmd":"guildHongbao","numRemain":0,"timeRemain":1})");
    // Runs past the end: one second is left and three go by. The time must stop at 0, and the
    // timer must be gone, not run on below 0.
    seconds(3);
    EXPECT_EQ(label("lbl_hongbao_time"), "00:00:00");
    EXPECT_FALSE(LabelCountdown::running(widget(kGuildKey, "lbl_hongbao_time")));
    // Texts without a number read as 0 and start nothing.
    push("PanelGuild", R"({"cmd":"guildHongbao","numRemain":"x","timeRemain":"y"})");
    frames(1);
    EXPECT_EQ(label("lbl_hongbao_time"), "00:00:00");
}

TEST_F(GuildScreen, RedPacketFiguresOutOfRangeGiveABoundedCountdown) {
    memberOf(2);
    openScreen({{"page", "hongbao"}});
    struct Case {
        std::string body, remain;
        int64_t kept;
        std::string atOnce, aSecondLater;
    };
    // A whole day reads as 24 hours, not as a clock wrapped to 0.
    const Case cases[] = {
        {R"({"cmd":"guildHongbao","numRemain":3,"timeRemain":9223372036854775807})", "3", 86400, "24:00:00",
         "23:59:59"},
        {R"({"cmd":"guildHongbao","numRemain":3,"timeRemain":86401})", "3", 86400, "24:00:00", "23:59:59"},
        {R"({"cmd":"guildHongbao","numRemain":3,"timeRemain":86399})", "3", 86399, "23:59:59", "23:59:58"},
        {R"({"cmd":"guildHongbao","numRemain":3,"timeRemain":1e300})", "3", 0, "00:00:00", "00:00:00"},
        {R"({"cmd":"guildHongbao","numRemain":{"a":1},"timeRemain":-9223372036854775807})", "", 0, "00:00:00",
         "00:00:00"},
        {R"({"cmd":"guildHongbao","numRemain":[1,2],"timeRemain":[]})", "", 0, "00:00:00", "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        push("PanelGuild", c.body);
        frames(1);
        EXPECT_EQ(label("lbl_hongbao_remain"), c.remain);
        // The kept time is read before a second passes, as the countdown lowers this same value.
        EXPECT_EQ(screen()->state().mHongBaoTime, c.kept);
        EXPECT_EQ(label("lbl_hongbao_time"), c.atOnce);
        seconds(1);
        EXPECT_EQ(label("lbl_hongbao_time"), c.aSecondLater);
    }
}

TEST_F(GuildScreen, TheGrabHaloFollowsTheRedPointAndTheGrabbedFigureStaysHidden) {
    memberOf(2);
    openScreen({{"page", "hongbao"}});
    auto grab = widget(kGuildKey, "btn_grab_hongbao");
    struct Step {
        const char* body;
        bool halo;
    };
    // The steps run on one open screen, so a halo must also go away again. A push without the
    // field turns it off instead of keeping the last state. The text "1" counts as a number and
    // sets the flag, but the text "true" does not.
    for (const Step s :
         {Step{R"({"cmd":"redPacket","showRedPoint":true})", true},
          Step{R"({"cmd":"redPacket","showRedPoint":false})", false},
          Step{R"({"cmd":"redPacket","showRedPoint":true})", true}, Step{R"({"cmd":"redPacket"})", false},
          // A flag is set by true or a number other than 0.
          Step{R"({"cmd":"redPacket","showRedPoint":1})", true}, Step{R"({"cmd":"redPacket","showRedPoint":0})", false},
          Step{R"({"cmd":"redPacket","showRedPoint":"1"})", true},
          Step{R"({"cmd":"redPacket","showRedPoint":"true"})", false}}) {
        SCOPED_TRACE(s.body);
        push("PanelGuild", s.body);
        frames(1);
        EXPECT_EQ(grab->getChildByName("img_bln") != nullptr, s.halo);
    }
    push("PanelGuild", R"({"cmd":"getHongBao","vcoin":8888})");
    frames(1);
    // The figure is made and filled with the amount even though the picture belonging to it stays
    // hidden.
    auto figure = screen()->state().mHongBaoGot;
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->getString(), "8888");
    EXPECT_EQ(figure->getPictureName(), "fonts/hongBao.png");
    EXPECT_FLOAT_EQ(figure->getCellWidth(), 34);
    EXPECT_FLOAT_EQ(figure->getCellHeight(), 40);
    // The digits are cut from one picture in cells of 34 by 40, counted from this first sign, so
    // it has to match the first cell.
    EXPECT_EQ(figure->getFirstChar(), U'0');
    EXPECT_FALSE(seen(kGuildKey, "img_hongbao_get"));
}

TEST_F(GuildScreen, RedPacketLogsAreReplacedGrownAndEscaped) {
    struct Case {
        nlohmann::json entry;
        std::string markup;
    };
    // Code 0 means a packet was sent, and the other codes tried here, 1 and 3, read as received.
    // Angle brackets in a name are turned into their wide forms, so a player's name cannot open a
    // tag and colour the rest of the line. An amount that is no number reads as 0.
    const Case cases[] = {
        {{{"sender", "甲"}, {"opCode", 0}, {"vcoin", 5000}, {"num", 10}},
         "<font color=#ffdb00>【<font color=#ffdb00>甲</font>】发出<font color=#ffdb00>5000</font>金币</font>"},
        {{{"sender", "<font color=#ff0000>乙"}, {"opCode", 1}, {"vcoin", 12}},
         "<font color=#ffdb00>【<font color=#ffdb00>＜font color=#ff0000＞乙</font>】获得<font "
         "color=#ffdb00>12</font>金币</font>"},
        {{{"sender", "丙"}, {"opCode", 3}, {"vcoin", "多"}},
         "<font color=#ffdb00>【<font color=#ffdb00>丙</font>】获得<font color=#ffdb00>0</font>金币</font>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuildHongbaoPage::logMarkup(c.entry), c.markup);

    memberOf(2);
    openScreen({{"page", "hongbao"}});
    // The third item is a bare number and is skipped, so two lines remain and there is no third
    // row.
    NetClient.dispatchEvent(
        NotifyEvent(Notify::EVENT_GUILD_HONGBAO_LOGS, {{"logs", {cases[0].entry, cases[1].entry, 7}}}));
    frames(1);
    EXPECT_EQ(screen()->state().mHongBaoLogs.size(), 2u);
    EXPECT_TRUE(row("list_hongbao", 2));
    EXPECT_FALSE(row("list_hongbao", 3));
    auto rich = std::dynamic_pointer_cast<UIRichLabel>(row("list_hongbao", 1)->getChildByName("rich_hongbao_log"));
    ASSERT_TRUE(rich);
    EXPECT_FLOAT_EQ(rich->getPosition().x, 10);
    EXPECT_FLOAT_EQ(rich->getPosition().y, row("list_hongbao", 1)->getContentSize().height * 0.6f);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GUILD_HONGBAO_LOG, {{"log", cases[2].entry}}));
    frames(1);
    EXPECT_EQ(screen()->state().mHongBaoLogs.size(), 3u);
    // A single entry goes to the end of the list, and the raw entry is kept, not its markup.
    EXPECT_EQ(screen()->state().mHongBaoLogs.back(), cases[2].entry);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GUILD_HONGBAO_LOGS, {{"logs", {cases[2].entry}}}));
    frames(1);
    EXPECT_EQ(screen()->state().mHongBaoLogs.size(), 1u) << "a full log replaces the list";
    // A stream of single entries keeps only the newest.
    for (size_t i = 0; i < GuildHongbaoPage::kLogCap + 5; ++i)
        NetClient.dispatchEvent(
            NotifyEvent(Notify::EVENT_GUILD_HONGBAO_LOG, {{"log", {{"sender", "丁"}, {"vcoin", int64_t(i)}}}}));
    EXPECT_EQ(screen()->state().mHongBaoLogs.size(), GuildHongbaoPage::kLogCap);
    EXPECT_EQ(screen()->state().mHongBaoLogs.back()["vcoin"], GuildHongbaoPage::kLogCap + 4);
}

// ---------------------------------------------------------------- the item log

TEST_F(GuildScreen, ItemLogRowsNameTheActionAndEscapeNames) {
    struct Case {
        nlohmann::json entry;
        std::string markup;
    };
    // Codes 0, 1 and 2 each have their verb; an unknown one such as 9 leaves it out, and the line
    // is still shown. Brackets are widened in the player's name and in the item's, as either could
    // break the markup.
    const Case cases[] = {
        {{{"name", "甲"}, {"itemName", "屠龙"}, {"opCode", 0}},
         "<font color=#c0ac8c>甲捐献了<font color=#bc813a>【屠龙】</font></font>"},
        {{{"name", "乙"}, {"itemName", "裁决"}, {"opCode", 1}},
         "<font color=#c0ac8c>乙兑换了<font color=#bc813a>【裁决】</font></font>"},
        {{{"name", "丙"}, {"itemName", "<b>"}, {"opCode", 2}},
         "<font color=#c0ac8c>丙摧毁了<font color=#bc813a>【＜b＞】</font></font>"},
        {{{"name", "<i>丁"}, {"itemName", "盔"}, {"opCode", 9}},
         "<font color=#c0ac8c>＜i＞丁<font color=#bc813a>【盔】</font></font>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuildLogPage::logMarkup(c.entry), c.markup);

    memberOf(2);
    openScreen();
    forget();
    screen()->showPanelPage("log");
    // The page must ask for its log when it is shown. forget() has dropped the requests of the
    // opening, so one found here belongs to this page.
    bool asked = false;
    for (const auto& r : requests())
        asked = asked || r.id == NetProtocol::cReqGuildItemLog;
    EXPECT_TRUE(asked);
    // The second item is a text and not an entry, so it gives no row.
    NetClient.dispatchEvent(
        NotifyEvent(Notify::EVENT_GUILD_ITEM_LOGS,
                    {{"logs", {{{"name", "甲"}, {"itemName", "屠龙"}, {"opCode", 0}, {"time", 1700000000}}, "x"}}}));
    frames(1);
    // The expected text comes from the same helper as the row's, so the check does not fix a date
    // format of its own.
    EXPECT_EQ(rowText("list_log", 1, "lbl_log_time"), util::formatDate(1700000000));
    EXPECT_FALSE(row("list_log", 2));
    auto rich = std::dynamic_pointer_cast<UIRichLabel>(row("list_log", 1)->getChildByName("rich_guild_log"));
    ASSERT_TRUE(rich);
    EXPECT_FLOAT_EQ(rich->getPosition().x, 400);
}

TEST_F(GuildScreen, ShowingPagesByKey) {
    memberOf(2);
    openScreen();
    struct Case {
        std::string key, current;
        std::vector<std::string> seen;
    };
    // The cases build on each other. An unknown key leaves the member page of the case before in
    // place, whereas depot is a known key with nothing to build: it becomes current and every page
    // is hidden.
    const Case cases[] = {
        {"member", "member", {"page_guild_member"}},
        {"nowhere", "member", {"page_guild_member"}}, // not a page key: nothing changes
        {"depot", "depot", {}},                       // no builder: every page hidden
        {"list", "list", {"page_guild_list"}},
    };
    const char* pages[] = {"page_guild_info", "page_guild_member", "page_guild_list"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        screen()->showPanelPage(c.key);
        EXPECT_EQ(screen()->currentPage(), c.current);
        // Built is asked first, because the list page does not exist until the last case and
        // counts as not shown before that.
        for (const char* p : pages)
            EXPECT_EQ(built(p) && seen(kGuildKey, p), std::find(c.seen.begin(), c.seen.end(), p) != c.seen.end()) << p;
    }
}

// ---------------------------------------------------------------- layouts

TEST(GuildLayouts, EachLoadsWithItsRootAndNamedWidgets) {
    struct Node {
        std::string name;
        std::string kind;
        // The visibility the file itself gives, before any page has changed it. Without a value
        // only the name and the kind are checked.
        std::optional<bool> visible;
    };
    struct Case {
        std::string file, root;
        std::vector<Node> nodes;
    };
    // Widgets whose showing depends on title or state, such as the buttons to create, to quit or
    // to answer all, start hidden, and a page turns on those that apply. The red point is the
    // other way round: visible in the file and hidden by the screen.
    const Case cases[] = {
        {"uilayout/PanelGuild.uif",
         "PanelGuild",
         {{"tab_info", "Button", true},
          {"tab_member", "Button", true},
          {"tab_pray", "Button", true},
          {"tab_list", "Button", true},
          {"img_red_point", "ImageView", true}}},
        {"uilayout/PanelGuild_info.uif",
         "page_guild_info",
         {{"lbl_guild_name", "Text", true}, {"lbl_guild_level", "Text", true}, {"btn_applicant_list", "Button", true}}},
        {"uilayout/PanelGuild_member.uif",
         "page_guild_member",
         {{"list_member", "UITableView", true},
          {"chk_online", "CheckBox", true},
          {"btn_guild_hongbao", "Button", false}}},
        {"uilayout/PanelGuild_pray.uif",
         "page_guild_pray",
         {{"prayPageView", "PageView", true},
          {"model_guild_pray", "Widget", false},
          {"img_pray_flag", "ImageView", true},
          {"img_pray_flag_light", "ImageView", false},
          {"img_pray_flag_lock", "ImageView", false},
          {"item_lv_num", "Text", true},
          {"lbl_pray_attr", "Text", true},
          {"lbl_pray_unlock", "Text", true},
          {"btn_left", "Button", true},
          {"btn_right", "Button", true},
          {"Button_see", "Button", true},
          {"btn_pray_tips", "Button", true},
          {"btn_begin_pray", "Button", true},
          {"img_pray_attr_bg", "ImageView", false},
          {"lbl_my_donate", "Text", true},
          {"lbl_pray_cost", "Text", true},
          {"tree_lv_num", "Text", true}}},
        {"uilayout/PanelGuild_list.uif",
         "page_guild_list",
         {{"list_guild", "UITableView", true},
          {"btn_create_guild", "Button", false},
          {"btn_quit_guild", "Button", false},
          {"btn_onekey_declare", "Button", false}}},
        {"uilayout/PanelGuild_apply.uif",
         "page_guild_apply",
         {{"page_guild_apply_bg", "ImageView", true},
          {"list_applicant", "UITableView", true},
          {"btn_onekey_agree", "Button", false},
          {"btn_onekey_refuse", "Button", false}}},
        {"uilayout/PanelGuild_hongbao.uif",
         "page_guild_hongbao",
         {{"hongbao_bg", "ImageView", true},
          {"hongbao_bg2", "ImageView", true},
          {"img_editbox_hongbao_num", "ImageView", true},
          {"img_editbox_hongbao_vcoin", "ImageView", true},
          {"lbl_hongbao_num", "Text", true},
          {"lbl_hongbao_vcoin", "Text", true},
          {"lbl_hongbao_remain", "Text", true},
          {"lbl_hongbao_time", "Text", true},
          {"btn_send_hongbao", "Button", true},
          {"btn_grab_hongbao", "Button", true},
          {"btn_hongbao_tips", "Button", true},
          {"img_hongbao_get", "ImageView", false},
          {"list_hongbao", "UITableView", true}}},
        {"uilayout/PanelGuild_log.uif",
         "page_guild_log",
         {{"page_guild_log_bg", "ImageView", true}, {"list_log", "UITableView", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto root = UILayoutLoader::load(c.file);
        // A layout that does not load ends the test here, since the lookups below need its root.
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getName(), c.root);
        for (const Node& n : c.nodes) {
            SCOPED_TRACE(n.name);
            auto w = root->findByName(n.name);
            ASSERT_TRUE(w);
            // The kind matters as much as the name. The pages and tests cast a found widget to its
            // type, and a widget of another kind would give null there.
            EXPECT_EQ(std::string(w->typeName()), n.kind);
            if (n.visible) {
                EXPECT_EQ(w->isVisible(), *n.visible);
            }
        }
    }
}

} // namespace panel_guild_test
