// The fashion and mount pages of the role screen, opened through the real screen: their requests,
// the two sub-tabs before and after the overview, the worn look's time left, the figures, the
// attribute sums, wearing and taking off, the shared selection, item changes and bad pushes.
#include "app/panels/character/FashionPage.h"
#include "app/init.h"
#include "app/panels/character/PanelFashion.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/GameItemRules.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "core/Downloader.h"
#include "core/HostBindings.h"
#include "core/SpriteFrameManager.h"
#include "host/Button.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Log.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/HeldDownloads.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fashion_page_test {

using Kind = FashionPage::Kind;
using utiltest::tapThrough;

constexpr const char* kFashionKey = PanelFashion::kKey;
// Both slots are worn positions, one for each page. A look is tied to its slot through its
// configured sub type: EQUIP_TYPE_FASHION_CLOTH for kCloth and -kMount / 2 for kMount, so the
// cases that run on both pages carry slot and sub type side by side.
constexpr int kCloth = Const::ITEM_FASHION_CLOTH_POSITION;
constexpr int kMount = Const::ITEM_MOUNT_POSITION;
// First depot position. Tests add small offsets such as kDepot + 7, so that an owned look sits at
// a position the page has to search for and not simply at the first one.
constexpr int kDepot = Const::ITEM_FASHIONDEPOT_BEGIN;
// A mount look number less this base gives the number of its effect animation: 13000001 - 12986991
// = 13010. A difference of zero or below means no effect.
constexpr int64_t kMountBase = 12986991;

// A test sets up the world first (items in NetClient, types in ItemConfig, figures in the role's
// net ghost, files on the device), then opens the real role screen and reads the widgets back
// through the helpers below. Writing to the world redraws nothing by itself. The page sees a
// change on its next opening, sub-tab choice, push or notify event, and the tests use that gap to
// tell which trigger redraws what.
class FashionPageScreen : public screentest::ScreenFixture {
protected:
    FashionPageScreen() {
        makeRole(10, 10);
        role->getNetGhost()->setNetValue(Const::net_name, std::string("阿青"));
        role->getNetGhost()->setNetValue(Const::net_job, int64_t(101));
        // NetClient and ItemConfig are shared by the whole process, so a test starts by emptying
        // them and ends the same way. Otherwise a look worn in one test could appear as owned in
        // the next.
        NetClient.mItems.clear();
        ItemConfig.reset();
    }
    ~FashionPageScreen() override {
        NetClient.mItems.clear();
        // Item definitions are emptied here and not in the constructor. The attribute tests fill
        // them by type id, and a leftover entry would add to a later test's sums.
        NetClient.mItemDesp.clear();
        ItemConfig.reset();
    }

    // ---- the world
    static void config(int typeId, int iconId, int subType = Const::EQUIP_TYPE_FASHION_CLOTH,
                       int type = Const::ITEM_TYPE_EQUIP) {
        // Calling this again with an id already loaded gives the type its new icon or sub type.
        // The reload test relies on that to move weapon 501 from icon 300 to 301 without touching
        // the worn item.
        ItemCfg c;
        c.Id = typeId;
        c.Name = "look" + std::to_string(typeId);
        c.Type = type;
        c.SubType = subType;
        c.IconId = iconId;
        ItemConfig.LoadConfig(c);
    }
    // With both times left at 0 the look is permanent. Otherwise it ends at createTime + lastTime,
    // in seconds of the device clock. An item already at the position is replaced, and no event is
    // sent.
    static void put(int pos, int typeId, int32_t createTime = 0, int32_t lastTime = 0) {
        NetItem item;
        item.position = pos;
        item.mTypeID = typeId;
        item.mNumber = 1;
        item.mCreateTime = createTime;
        item.mLastTime = lastTime;
        NetClient.mItems[pos] = item;
    }
    // Sends only the notice, which carries the position and not the item. Whatever the page should
    // find must be in NetClient before this is called.
    static void changed(int pos) { NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ITEM_CHANGE, {{"pos", pos}})); }
    // A still look picture on the device.
    void picture(const std::string& folder, int64_t id) {
        const std::filesystem::path dir = std::filesystem::path(device.path()) / "stateitem" / folder;
        std::filesystem::create_directories(dir);
        // The bytes are no real image. The tests compare file names, so it is enough that the file
        // exists. The temporary stream closes at the end of the statement, so the file is complete
        // when the helper returns.
        std::ofstream(dir / (std::to_string(id) + ".png")) << "png";
    }
    // An effect animation on the device: two frames <prefix>00 and <prefix>01.
    void effect(int64_t id, const std::string& prefix) const { device.atlas(AVATAR_RES::EFFECT, id, prefix); }
    // Builds the entries in the order of the ids, with texts derived from each id: 611 becomes
    // 名611 and 途径611. A row's text therefore tells which entry filled it, and the same entries
    // serve both pages.
    static nlohmann::json overview(const std::vector<int>& ids) {
        nlohmann::json data = nlohmann::json::array();
        for (int id : ids)
            data.push_back(
                {{"id", id}, {"name", "名" + std::to_string(id)}, {"accessway", "途径" + std::to_string(id)}});
        return data;
    }
    // Each page listens to its own push type and its own command, and both must fit. The payload
    // key is "Data" with a capital, unlike the lower-case "data" of the mount look list.
    void pushOverview(Kind kind, const nlohmann::json& data) {
        if (kind == Kind::Fashion)
            push("PanelFashion", nlohmann::json{{"cmd", "getFashionPreview"}, {"Data", data}});
        else
            push("PanelZuoqi", nlohmann::json{{"cmd", "getZuoqiPreview"}, {"Data", data}});
        settle();
    }

    // ---- the screen
    static int tabOf(Kind kind) { return kind == Kind::Fashion ? 2 : 3; }
    // The helper returns void because the ASSERT macros leave it with a plain return. Opening by
    // tab number and then checking the page key proves that the number led to the page meant.
    void openOn(Kind kind) {
        open(kFashionKey, {{"tab", tabOf(kind)}});
        settle();
        ASSERT_TRUE(isOpen(kFashionKey));
        ASSERT_EQ(screen()->currentPage(), FashionPage::key(kind));
    }
    PanelFashion* screen() const { return module<PanelFashion>(kFashionKey); }
    // Switches pages inside the open screen. A page already built is shown again, not built again,
    // so its stored overview and its widgets survive the switch.
    void showPage(Kind kind) {
        screen()->showPanelPage(tabOf(kind));
        settle();
    }
    host::WidgetPtr page(Kind kind) const { return screen()->pageRoot(FashionPage::key(kind)); }
    // The page root is looked up afresh on every call, so the helper keeps working after a screen
    // was closed and opened again. Widgets a test holds itself do not follow such a change.
    template <class T = host::Widget> std::shared_ptr<T> on(Kind kind, const std::string& name) {
        return w<T>(page(kind), name);
    }
    // Sub-tab 1 lists the owned looks, 2 the overview. Choosing the sub-tab already on show draws
    // its list again, which the tests use to undo a try-on.
    void subTab(Kind kind, int n) {
        auto tab = on<UITab>(kind, "tabhfashion");
        ASSERT_TRUE(tab);
        // As a tap would; the chosen tab takes no taps, so choosing it again goes through the bar.
        tab->setSelectedTab(n);
        settle();
    }
    std::shared_ptr<UITableView> list(Kind kind) { return on<UITableView>(kind, "fashionList"); }
    // A missing list gives -1 and not 0, so a test that expects an empty list fails when there is
    // no list at all.
    int64_t rowCount(Kind kind) {
        auto l = list(kind);
        return l ? l->getTotalLength() : -1;
    }
    // Rows count from 1, as the list's models do: the first entry of an overview is row 1.
    host::WidgetPtr cell(Kind kind, int64_t row) {
        auto l = list(kind);
        return l ? l->getModelByIndex(row) : nullptr;
    }
    // Everything a row tells the player, gathered in one value. The defaulted comparison checks
    // all four fields at once, so a button or remark that should be hidden cannot slip past a test
    // that only meant to check the name.
    struct Shown {
        std::string name;
        std::string button; // "" when hidden
        bool worn = false;
        std::string remark; // "" when hidden
        bool operator==(const Shown&) const = default;
    };
    Shown shown(Kind kind, int64_t row) {
        auto c = cell(kind, row);
        // A missing row comes back as a marked value instead of a null access, so the test fails
        // on the comparison and carries on.
        if (!c)
            return {"<no row>", "", false, ""};
        Shown s;
        s.name = text(c, "itemname");
        auto button = w<host::Button>(c, "btn_dress");
        s.button = button && button->isVisible() ? button->getTitleText() : "";
        s.worn = w(c, "hasDress")->isVisible();
        auto remark = w<host::Text>(c, "lbl_fashion_remark");
        s.remark = remark && remark->isVisible() ? remark->getString() : "";
        return s;
    }
    // A row that does not exist counts as unmarked.
    bool selectedMark(Kind kind, int64_t row) {
        auto c = cell(kind, row);
        return c && w(c, "img_selected")->isVisible();
    }
    // The file a look picture shows, "" when hidden or cleared.
    std::string look(Kind kind, const std::string& name) {
        // The cast makes this read sprites only: a plain node of the same name gives "". The page
        // need not be on show, and some tests read the fashion figure while the mount page covers
        // it.
        auto s = std::dynamic_pointer_cast<host::Sprite>(page(kind)->getChildByName(name));
        return s && s->isVisible() ? s->getPictureName() : "";
    }
    // The animation the mount figure's effect plays, "" for none.
    std::string mountEffect() {
        auto node = page(Kind::Zuoqi)->getChildByName("img_role");
        auto e = node ? std::dynamic_pointer_cast<host::Sprite>(node->getChildByName("effect")) : nullptr;
        // Frame names end in two digits, so cutting the last two characters leaves the animation's
        // prefix: m13010_00 and m13010_01 both give m13010_. The result does not depend on how
        // many frames have run. A name of two characters or fewer is returned whole.
        const std::string frame = e ? e->getDisplayFrameName() : "";
        // Which animation, whatever frame it has reached.
        return frame.size() > 2 ? frame.substr(0, frame.size() - 2) : frame;
    }
    // No list gives no rows, which differs from a page with nothing worn: that one shows three
    // rows of zeros, see kNoAttrs.
    std::vector<std::pair<std::string, std::string>> attrRows(Kind kind) {
        std::vector<std::pair<std::string, std::string>> out;
        auto l = on<host::ListView>(kind, "attrList");
        if (!l)
            return out;
        for (const auto& item : l->getItems())
            out.emplace_back(text(item, "attrName"), text(item, "attrValue"));
        return out;
    }
    // A hidden or missing label gives a marker no count-down can produce, so it cannot be mistaken
    // for a visible label with an empty text.
    std::string timeLeft(Kind kind) {
        auto t = on<host::Text>(kind, "lbllefttime");
        return t && t->isVisible() ? t->getString() : "<hidden>";
    }
    // The typed requests of one id, each as the ints that follow its id.
    std::vector<std::vector<int32_t>> typed(uint16_t id, int ints) {
        // The caller states how many ints the request carries: one for taking off (the slot), two
        // for using an item (position and type id). They are read in the order they were written.
        std::vector<std::vector<int32_t>> out;
        for (auto& m : sentWith(id)) {
            std::vector<int32_t> values;
            for (int i = 0; i < ints; ++i)
                values.push_back(m.readInt());
            out.push_back(values);
        }
        return out;
    }

    // The folder the pictures and effects are written to. As a member it lasts through the whole
    // test, across every closing and reopening of the screen.
    screentest::DeviceFiles device;
};

// The three rows stay in place when nothing counts towards them, each with a zero range. They are
// not removed.
const std::vector<std::pair<std::string, std::string>> kNoAttrs{
    {"物理攻击：", "0-0"}, {"物理防御：", "0-0"}, {"魔法防御：", "0-0"}};

// ---- requests

TEST_F(FashionPageScreen, EachPageAsksOnBuildOnceAndOnEveryShowing) {
    // Each page sends two scripts: one when it is built and one whenever it is shown. The other
    // page is listed so that a case can leave and come back.
    const struct {
        Kind kind, other;
        const char *buildPath, *showPath, *showAction;
    } cases[] = {
        {Kind::Fashion, Kind::Zuoqi, "gui.PanelFashion.onOpenPanel", "item.chufa.getfashionlook", "reqfashionData"},
        {Kind::Zuoqi, Kind::Fashion, "gui.PanelZuoqi.onOpenPanel", "item.chufa.getzuoqilook", "reqzuoqiData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FashionPage::key(c.kind));
        // Drops what the case before sent, so the counts below belong to this opening alone.
        forgetRequests();
        openOn(c.kind);
        const nlohmann::json fresh{{"actionid", "fresh"}};
        const nlohmann::json show{{"actionid", c.showAction}, {"params", nlohmann::json::object()}};
        EXPECT_EQ(scriptsTo(c.buildPath), std::vector<nlohmann::json>{fresh});
        EXPECT_EQ(scriptsTo(c.showPath), std::vector<nlohmann::json>{show});
        // Built first, shown after.
        std::vector<std::string> order;
        for (const auto& [path, body] : scripts())
            if (path == c.buildPath || path == c.showPath)
                order.push_back(path);
        EXPECT_EQ(order, (std::vector<std::string>{c.buildPath, c.showPath}));
        // Leaving and returning shows the page a second time without building it. The build script
        // therefore stays at one while the show script goes to two.
        showPage(c.other);
        showPage(c.kind);
        EXPECT_EQ(scriptsTo(c.buildPath).size(), 1u);
        EXPECT_EQ(scriptsTo(c.showPath), (std::vector<nlohmann::json>{show, show}));
        // Closing and running a frame makes the next openOn build new pages. The second case
        // depends on it: its page was already built during the first case, yet its build script is
        // expected again.
        close(kFashionKey);
        frames(1);
    }
}

// ---- texts and help

TEST_F(FashionPageScreen, NameJobAndGuildOnBothPages) {
    // Each job has its own picture, and an empty guild name is shown as the text for having no
    // guild. The middle case has a guild, so both branches of that text are covered.
    const struct {
        int64_t job;
        std::string guild, guildShown, jobPicture;
    } cases[] = {
        {100, "", "暂无帮会", "img_role_zhan"},
        {101, "青龙会", "青龙会", "img_role_fa"},
        {102, "", "暂无帮会", "img_role_dao"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        // Job and guild are set before the screen opens, so the pages read them as they are built
        // and no change event is needed.
        role->getNetGhost()->setNetValue(Const::net_job, c.job);
        role->getNetGhost()->setNetValue(Const::net_guild_name, c.guild);
        for (Kind kind : {Kind::Fashion, Kind::Zuoqi}) {
            openOn(kind);
            EXPECT_EQ(text(page(kind), "lbl_role_name"), "阿青");
            EXPECT_EQ(text(page(kind), "lbl_guild_name"), c.guildShown);
            EXPECT_EQ(on<host::ImageView>(kind, "img_Job")->getTextureName(), c.jobPicture);
            close(kFashionKey);
            frames(1);
        }
    }
}

TEST_F(FashionPageScreen, HelpListsItsFourLinesWhilePressed) {
    for (Kind kind : {Kind::Fashion, Kind::Zuoqi}) {
        openOn(kind);
        // Events from opening the screen are dropped, so the alerts counted below come from the
        // button alone.
        events.clear();
        auto info = on(kind, "btn_info");
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->isTouchEnabled());
        host::Touch t;
        // The touch is placed in world coordinates, just inside the button's corner, because that
        // is what the touch handler is given. A location outside the button would not count as a
        // press on it.
        t.location = t.startLocation = info->convertToWorldSpace({1, 1});
        // The help comes with the press, not with the release. Claiming the touch by returning
        // true also matters, as the release that hides the help follows from it.
        ASSERT_TRUE(info->onTouchBegan(t));
        auto alerts = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].get<std::string>("panel"), "tips");
        EXPECT_TRUE(alerts[0].get<bool>("visible"));
        EXPECT_EQ(alerts[0].fields["infoTable"],
                  (nlohmann::json{"<font color=#E7BA52 size=18>时装说明</font>", "1.\t穿戴时装即可获得该时装属性。",
                                  "2.\t限时类同款套装多次使用，剩余时间叠加。",
                                  "3.\t选中时装可预览时装形象，佩戴后可改变场景中角色形象。"}));
        // The release sends a second alert that hides all panels. The events were not cleared in
        // between, so the list now holds both, and the second one is checked.
        info->onTouchEnded(t);
        alerts = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(alerts.size(), 2u);
        EXPECT_EQ(alerts[1].get<std::string>("panel"), "all");
        // The default is true, so an alert that leaves out the field fails here instead of passing
        // as hidden.
        EXPECT_FALSE(alerts[1].get<bool>("visible", true));
        close(kFashionKey);
        frames(1);
    }
}

// ---- the two sub-tabs

TEST_F(FashionPageScreen, SubTabsAreEmptyUntilTheOverviewThenTheWornLookLeads) {
    // Slot and sub type change together with the page. Everything else in the case is the same, so
    // both pages are held to one set of rules.
    const struct {
        Kind kind;
        int slot;
        int subType;
    } cases[] = {{Kind::Fashion, kCloth, Const::EQUIP_TYPE_FASHION_CLOTH}, {Kind::Zuoqi, kMount, -kMount / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(FashionPage::key(c.kind));
        // Worn 601 (icon 61), in the depot 602 (icon 62), 603 (icon 63, in no overview entry),
        // 604 (icon 62 but a look for another slot) and 605 without configuration.
        config(601, 61, c.subType);
        config(602, 62, c.subType);
        config(603, 63, c.subType);
        config(604, 62, Const::EQUIP_TYPE_FASHION_WEAPON);
        put(c.slot, 601, 0, 0);
        put(kDepot + 7, 602);
        put(kDepot + 2, 603);
        put(kDepot + 3, 604);
        put(kDepot + 4, 605);
        // A fashion-cloth look in the bag is not owned in the depot.
        put(3, 602);
        // The overview: 611 shares icon 61, 612 icon 62, 699 has no configuration.
        config(611, 61, c.subType);
        config(612, 62, c.subType);
        openOn(c.kind);
        EXPECT_EQ(on<UITab>(c.kind, "tabhfashion")->getCurIndex(), 2);
        EXPECT_EQ(rowCount(c.kind), 0);
        // Before any overview the owned sub-tab is empty too, although 601 is worn and 602 lies in
        // the depot: owned looks are listed only when an overview entry brings their icon.
        tapThrough(on<UITab>(c.kind, "tabhfashion")->getItemByIndex(1));
        settle();
        EXPECT_EQ(on<UITab>(c.kind, "tabhfashion")->getCurIndex(), 1);
        EXPECT_EQ(rowCount(c.kind), 0);
        EXPECT_EQ(timeLeft(c.kind), "<hidden>");
        EXPECT_FALSE(on(c.kind, "lblleftstr")->isVisible());

        pushOverview(c.kind, overview({611, 699, 612}));
        // The push redraws the sub-tab on show, the owned one.
        ASSERT_EQ(rowCount(c.kind), 2);
        // Neither 601 nor 602 is named in the overview. They are listed because 611 shares icon 61
        // and 612 shares icon 62. The worn look comes first with the take-off button, then the
        // depot look with the wear button. Had the bag's 602 counted as well, there would be a
        // third row.
        EXPECT_EQ(shown(c.kind, 1), (Shown{"look601", "卸下", true, ""}));
        EXPECT_EQ(shown(c.kind, 2), (Shown{"look602", "穿戴", false, ""}));
        EXPECT_EQ(timeLeft(c.kind), "永久");
        EXPECT_TRUE(on(c.kind, "lblleftstr")->isVisible());

        subTab(c.kind, 2);
        // The overview sub-tab keeps the order of the push and filters nothing. Its rows have no
        // button and show how to get the look instead.
        ASSERT_EQ(rowCount(c.kind), 3);
        EXPECT_EQ(shown(c.kind, 1), (Shown{"名611", "", false, "途径611"}));
        // No configuration: the row stays, with the entry's texts.
        EXPECT_EQ(shown(c.kind, 2), (Shown{"名699", "", false, "途径699"}));
        EXPECT_EQ(shown(c.kind, 3), (Shown{"名612", "", false, "途径612"}));
        // The overview leaves the count-down as it was.
        EXPECT_EQ(timeLeft(c.kind), "永久");
        close(kFashionKey);
        frames(1);
        // The worn and depot items go before the next page's case, which wears 601 in another
        // slot. The types need no reset, since the case loads 601 to 612 again with its own sub
        // type.
        NetClient.mItems.clear();
    }
}

TEST_F(FashionPageScreen, WornLookWhoseIconIsInNoEntryIsNeitherListedNorTimed) {
    // 601 is worn and has icon 61, but the first overview names only 699, which has no
    // configuration and so brings no icon. The worn look then has nothing to match, and both its
    // row and its time stay away.
    config(601, 61);
    config(611, 61);
    put(kCloth, 601, 0, 0);
    openOn(Kind::Fashion);
    pushOverview(Kind::Fashion, overview({699}));
    subTab(Kind::Fashion, 1);
    EXPECT_EQ(rowCount(Kind::Fashion), 0);
    EXPECT_EQ(timeLeft(Kind::Fashion), "<hidden>");
    // Once an entry brings its icon, it leads the owned list.
    pushOverview(Kind::Fashion, overview({699, 611}));
    // The push alone is enough here: the owned sub-tab is on show, so it is drawn again with icon
    // 61 now known through 611.
    ASSERT_EQ(rowCount(Kind::Fashion), 1);
    EXPECT_EQ(shown(Kind::Fashion, 1).name, "look601");
    EXPECT_EQ(timeLeft(Kind::Fashion), "永久");
}

// ---- the time left of the worn look

TEST_F(FashionPageScreen, TimeLeftOfTheWornLook) {
    // All times hang on this one reading of the clock. The 90,000 s case is 86,400 + 3,600, one
    // day and one hour; a minute later 89,940 s are left, one day and 59 minutes. A limit that has
    // passed shows zeros and does not go negative: now - 7200 + 3600 lies an hour back.
    const int32_t now = static_cast<int32_t>(host::Clock::wallSeconds());
    const struct {
        const char* what;
        int32_t createTime, lastTime;
        std::string first, minuteLater;
    } cases[] = {
        {"permanent", now - 500, 0, "永久", "永久"},
        {"90,000 s left", now - 10, 90010, "01天01时00分", "01天00时59分"},
        {"one minute left", now, 60, "00天00时01分", "00天00时00分"},
        {"passed an hour ago", now - 7200, 3600, "00天00时00分", "00天00时00分"},
        {"ends now", now - 60, 60, "00天00时00分", "00天00时00分"},
    };
    config(601, 61);
    config(611, 61);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openOn(Kind::Fashion);
        pushOverview(Kind::Fashion, overview({611}));
        // The limit counts from a whole second of the device clock.
        host::Clock::setWallSeconds(now);
        // The look is put on after opening and after the clock was set back to now. The draw that
        // follows is then the first to see it, and the seconds spent on opening do not shorten the
        // time left.
        put(kCloth, 601, c.createTime, c.lastTime);
        subTab(Kind::Fashion, 1);
        EXPECT_EQ(timeLeft(Kind::Fashion), c.first);
        seconds(60);
        settle();
        EXPECT_EQ(timeLeft(Kind::Fashion), c.minuteLater);
        // A passed limit is written once: nothing runs on after it.
        if (c.lastTime != 0 && c.createTime + c.lastTime <= now) {
            EXPECT_EQ(on(Kind::Fashion, "lbllefttime")->getNumberOfRunningActions(), 0u);
        }
        close(kFashionKey);
        frames(1);
    }
}

TEST_F(FashionPageScreen, CountDownKeepsRunningOnTheOverviewAndStopsOnTheNextOwnedDraw) {
    const int32_t now = static_cast<int32_t>(host::Clock::wallSeconds());
    config(601, 61);
    config(611, 61);
    // Three hours are 10,800 s. After the 120 s below 10,680 s remain, which is two hours and 58
    // minutes.
    put(kCloth, 601, now, 3 * 3600);
    openOn(Kind::Fashion);
    pushOverview(Kind::Fashion, overview({611}));
    host::Clock::setWallSeconds(now);
    subTab(Kind::Fashion, 1);
    EXPECT_EQ(timeLeft(Kind::Fashion), "00天03时00分");
    subTab(Kind::Fashion, 2);
    seconds(120);
    settle();
    EXPECT_EQ(timeLeft(Kind::Fashion), "00天02时58分");
    // Taken off: the next owned draw hides and stops it.
    NetClient.mItems.erase(kCloth);
    subTab(Kind::Fashion, 1);
    EXPECT_EQ(timeLeft(Kind::Fashion), "<hidden>");
    EXPECT_EQ(on(Kind::Fashion, "lbllefttime")->getNumberOfRunningActions(), 0u);
}

// ---- the fashion figure

TEST_F(FashionPageScreen, WingLooks) {
    // Wings 70001 to 70014 use the picture 20001 below their number: 70001 shows 50000 and 70014
    // shows 50013. The neighbours 70000 and 70015 pin both ends of that range and keep their own
    // number. Wing 0 shows no picture.
    const struct {
        int64_t wing;
        std::string shown;
    } cases[] = {
        {70001, "stateitem/wing/50000.png"}, {70014, "stateitem/wing/50013.png"}, {70100, "stateitem/wing/70100.png"},
        {70000, "stateitem/wing/70000.png"}, {70015, "stateitem/wing/70015.png"}, {0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wing);
        // Only the file the page is expected to ask for is put on the device. A wrong number would
        // find no file there.
        if (c.wing > 0)
            picture("wing", c.wing >= 70001 && c.wing <= 70014 ? c.wing - 20001 : c.wing);
        role->getNetGhost()->setNetValue(Const::net_wing, c.wing);
        openOn(Kind::Fashion);
        EXPECT_EQ(look(Kind::Fashion, "img_wing"), c.shown);
        close(kFashionKey);
        frames(1);
    }
}

TEST_F(FashionPageScreen, TryOnHidesTheWeaponKeepsTheShieldAndTheNextDrawUndoesIt) {
    // The three worn pieces have icons that differ from each other, and each picture is taken from
    // its own folder by icon, not by type id: weapon 501 shows weapon/300.
    config(501, 300, Const::EQUIP_TYPE_WEAPON);
    config(502, 400, Const::EQUIP_TYPE_SHIELD);
    config(503, 200, Const::EQUIP_TYPE_CLOTH);
    config(611, 61);
    put(Const::ITEM_WEAPON_POSITION, 501);
    put(Const::ITEM_DUNPAI_POSITION, 502);
    put(Const::ITEM_CLOTH_POSITION, 503);
    picture("weapon", 300);
    picture("dunpai", 400);
    picture("cloth", 200);
    picture("fashion", 61);
    // The bare body, shown when neither clothes nor a look gives another picture.
    picture("cloth", 11100002);
    openOn(Kind::Fashion);
    EXPECT_EQ(look(Kind::Fashion, "img_weapon"), "stateitem/weapon/300.png");
    EXPECT_EQ(look(Kind::Fashion, "img_zuoshoudun"), "stateitem/dunpai/400.png");
    EXPECT_EQ(look(Kind::Fashion, "img_role"), "stateitem/cloth/200.png");

    pushOverview(Kind::Fashion, overview({611, 699}));
    // Trying on 611 takes its icon 61 from the fashion folder and hides the weapon. The shield
    // stays, so the two hands must be handled apart.
    tapThrough(cell(Kind::Fashion, 1));
    settle();
    EXPECT_EQ(look(Kind::Fashion, "img_weapon"), "");
    EXPECT_EQ(look(Kind::Fashion, "img_zuoshoudun"), "stateitem/dunpai/400.png");
    EXPECT_EQ(look(Kind::Fashion, "img_role"), "stateitem/fashion/61.png");
    // A look without configuration tries on the bare body.
    tapThrough(cell(Kind::Fashion, 2));
    settle();
    EXPECT_EQ(look(Kind::Fashion, "img_role"), "stateitem/cloth/11100002.png");

    // The overview is already on show, so this only draws it again. That ends the try-on and
    // brings back the weapon and the worn clothes.
    subTab(Kind::Fashion, 2);
    EXPECT_EQ(look(Kind::Fashion, "img_weapon"), "stateitem/weapon/300.png");
    EXPECT_EQ(look(Kind::Fashion, "img_role"), "stateitem/cloth/200.png");
    // Fashion clothes worn: no weapon even without a try-on; the body follows the fashion look shown.
    config(601, 61);
    // Two things change together. The look in the cloth slot is what hides the weapon, while the
    // body's picture follows the net_fashion value set next. Neither is seen until the avatar
    // event.
    put(kCloth, 601);
    role->getNetGhost()->setNetValue(Const::net_fashion, int64_t(61));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
    settle();
    EXPECT_EQ(look(Kind::Fashion, "img_weapon"), "");
    EXPECT_EQ(look(Kind::Fashion, "img_zuoshoudun"), "stateitem/dunpai/400.png");
    EXPECT_EQ(look(Kind::Fashion, "img_role"), "stateitem/fashion/61.png");
}

TEST_F(FashionPageScreen, LookPicturesReloadOnlyWhenTheirIdChanges) {
    config(501, 300, Const::EQUIP_TYPE_WEAPON);
    config(502, 400, Const::EQUIP_TYPE_SHIELD);
    put(Const::ITEM_WEAPON_POSITION, 501);
    put(Const::ITEM_DUNPAI_POSITION, 502);
    for (auto [folder, id] : {std::pair{"weapon", 300}, {"weapon", 301}, {"dunpai", 400}, {"cloth", 11100002}})
        picture(folder, id);
    openOn(Kind::Fashion);
    // Marks on the pictures show whether a redraw loads them again.
    for (const char* name : {"img_weapon", "img_zuoshoudun", "img_role"})
        std::dynamic_pointer_cast<host::Sprite>(page(Kind::Fashion)->getChildByName(name))->setTexture("mark.png");
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
    settle();
    EXPECT_EQ(look(Kind::Fashion, "img_weapon"), "mark.png");
    EXPECT_EQ(look(Kind::Fashion, "img_zuoshoudun"), "mark.png");
    EXPECT_EQ(look(Kind::Fashion, "img_role"), "mark.png");
    // Only the icon of the worn type changes, not the item. The picture id is therefore worked out
    // again on each redraw and compared with the one shown: the weapon goes from 300 to 301 and
    // the shield's mark stays.
    config(501, 301, Const::EQUIP_TYPE_WEAPON);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
    settle();
    EXPECT_EQ(look(Kind::Fashion, "img_weapon"), "stateitem/weapon/301.png");
    EXPECT_EQ(look(Kind::Fashion, "img_zuoshoudun"), "mark.png");
}

TEST_F(FashionPageScreen, AvatarChangeUndoesATryOnWhilePageIsHidden) {
    config(611, 61);
    picture("fashion", 61);
    picture("cloth", 11100002);
    openOn(Kind::Fashion);
    pushOverview(Kind::Fashion, overview({611}));
    tapThrough(cell(Kind::Fashion, 1));
    settle();
    ASSERT_EQ(look(Kind::Fashion, "img_role"), "stateitem/fashion/61.png");
    // The fashion page is now hidden with its try-on still in place. An avatar change reaches it
    // all the same, unlike an item change, which leaves a hidden page as it was.
    showPage(Kind::Zuoqi);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
    settle();
    // Nothing is worn and no fashion look is set, so undoing the try-on leaves the bare body.
    EXPECT_EQ(look(Kind::Fashion, "img_role"), "stateitem/cloth/11100002.png");
}

// ---- the mount figure

TEST_F(FashionPageScreen, MountEffectIsTheLookNumberLessTheBase) {
    // The look number comes from the mount look list when it has an entry for the type, otherwise
    // from the type's icon. The base is then taken off: 13000011 - 12986991 = 13020. At the base
    // the result is 0 and with icon 61 it is negative; both mean no effect.
    const struct {
        const char* what;
        std::optional<int> iconId;         // the tried type's configuration
        std::optional<int64_t> listedLook; // its entry in the mount look list
        std::string shown;
    } cases[] = {
        {"icon 13010 above the base", int(kMountBase + 13010), std::nullopt, "m13010_"},
        {"the look list entry wins", int(kMountBase + 13010), kMountBase + 13020, "m13020_"},
        {"listed, no configuration", std::nullopt, kMountBase + 13020, "m13020_"},
        {"look at the base: effect 0", int(kMountBase), std::nullopt, ""},
        {"look below the base", 61, std::nullopt, ""},
        {"neither: the bare body", std::nullopt, std::nullopt, ""},
    };
    // Both animations are on the device in every case, so an expected "" means the page chose no
    // effect and not that a file was absent.
    effect(13010, "m13010_");
    effect(13020, "m13020_");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.iconId)
            config(701, *c.iconId, -kMount / 2);
        openOn(Kind::Zuoqi);
        if (c.listedLook) {
            nlohmann::json data = nlohmann::json::array();
            // An entry of another id stands first, so a lookup that takes the head of the list
            // without comparing ids would show 13010 instead of 13020.
            data.push_back({{"id", 799}, {"effect", kMountBase + 13010}});
            data.push_back({{"id", 701}, {"effect", *c.listedLook}});
            // A second entry of the same id does not replace the first.
            data.push_back({{"id", 701}, {"effect", kMountBase + 13010}});
            push("Zuoqi", nlohmann::json{{"cmd", "dress_fashion"}, {"data", data}});
        }
        pushOverview(Kind::Zuoqi, overview({701}));
        tapThrough(cell(Kind::Zuoqi, 1));
        settle(5);
        EXPECT_EQ(mountEffect(), c.shown);
        close(kFashionKey);
        frames(1);
        // Type 701 must not stay configured, or the cases that need it without configuration would
        // find the icon of an earlier one. The look list needs no such step: cases after a listed
        // one get no entry from it, as it goes with the closed screen.
        ItemConfig.reset();
    }
}

TEST_F(FashionPageScreen, MountFigureWithoutTryOnFollowsTheOwnLook) {
    effect(13010, "m13010_");
    // Without a try-on the mount figure takes the role's own net_fashion value, with the same base
    // taken off: the effect shown is 13010.
    role->getNetGhost()->setNetValue(Const::net_fashion, kMountBase + 13010);
    openOn(Kind::Zuoqi);
    settle(5);
    EXPECT_EQ(mountEffect(), "m13010_");
    // The look list applies to try-ons only, and a new list redraws nothing.
    nlohmann::json data = nlohmann::json::array();
    // This entry would give a look far below the base and so no effect. The figure keeps 13010
    // because its own look does not pass through the list.
    data.push_back({{"id", 701}, {"effect", 1}});
    push("Zuoqi", nlohmann::json{{"cmd", "dress_fashion"}, {"data", data}});
    settle(5);
    EXPECT_EQ(mountEffect(), "m13010_");
    // A look of 0 is below the base, so the effect is removed once the avatar event makes the
    // figure draw again.
    role->getNetGhost()->setNetValue(Const::net_fashion, int64_t(0));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
    settle(5);
    EXPECT_EQ(mountEffect(), "");
}

// ---- attribute rows

TEST_F(FashionPageScreen, AttributeRowsSumTheThreeFashionSlots) {
    // Fills in a definition as if the server had already sent it. The rows read their numbers from
    // here by type id, so an item whose definition is absent adds nothing.
    auto desp = [](int id, int64_t dc, int64_t dcMax, int ac, int acMax, int mac, int macMax) {
        ItemDesp d;
        d.mTypeID = id;
        d.mDC = dc;
        d.mDCMax = dcMax;
        d.mAC = ac;
        d.mACMax = acMax;
        d.mMAC = mac;
        d.mMACMax = macMax;
        NetClient.mItemDesp[id] = d;
    };
    // The values are ones, tens, hundreds and thousands, so a sum shows which slots went into it:
    // 1 + 10 + 100 gives 111. Type 804 is placed only where it must not count, and a thousand in
    // the result would give it away.
    desp(801, 1, 2, 3, 4, 5, 6);
    desp(802, 10, 20, 30, 40, 50, 60);
    desp(803, 100, 200, 300, 400, 500, 600);
    desp(804, 1000, 2000, 3000, 4000, 5000, 6000);
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> worn; // position, type
        std::vector<std::pair<std::string, std::string>> rows;
    } cases[] = {
        {"nothing worn", {}, kNoAttrs},
        {"all three slots",
         {{kCloth, 801}, {Const::ITEM_FASHION_WEAPON_POSITION, 802}, {kMount, 803}},
         {{"物理攻击：", "111-222"}, {"物理防御：", "333-444"}, {"魔法防御：", "555-666"}}},
        {"other slots count nothing",
         {{Const::ITEM_WEAPON_POSITION, 804}, {kDepot, 804}, {kMount, 802}},
         {{"物理攻击：", "10-20"}, {"物理防御：", "30-40"}, {"魔法防御：", "50-60"}}},
        // No definition held yet: left out (and asked for).
        {"definition not held",
         {{kCloth, 809}, {kMount, 801}},
         {{"物理攻击：", "1-2"}, {"物理防御：", "3-4"}, {"魔法防御：", "5-6"}}},
        {"zero values", {{kCloth, 805}}, kNoAttrs},
    };
    // Type 805 is held with zeros throughout, which must look the same as wearing nothing. Type
    // 809 is never defined and stands for a definition not held.
    desp(805, 0, 0, 0, 0, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetClient.mItems.clear();
        for (auto [pos, type] : c.worn)
            put(pos, type);
        // Both pages show the same sum over the three slots, not only the slot their own looks go
        // to.
        for (Kind kind : {Kind::Fashion, Kind::Zuoqi}) {
            openOn(kind);
            EXPECT_EQ(attrRows(kind), c.rows);
            close(kFashionKey);
            frames(1);
        }
    }
}

// ---- wearing and taking off

TEST_F(FashionPageScreen, DressButtonsSendTakeOffAndWear) {
    const struct {
        Kind kind;
        int slot, subType;
    } cases[] = {{Kind::Fashion, kCloth, Const::EQUIP_TYPE_FASHION_CLOTH}, {Kind::Zuoqi, kMount, -kMount / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(FashionPage::key(c.kind));
        NetClient.mItems.clear();
        config(601, 61, c.subType);
        config(602, 62, c.subType);
        put(c.slot, 601);
        put(kDepot + 9, 602);
        openOn(c.kind);
        // The overview names the owned types themselves this time, so each one matches by its own
        // icon and both rows appear.
        pushOverview(c.kind, overview({601, 602}));
        subTab(c.kind, 1);
        ASSERT_EQ(rowCount(c.kind), 2);
        // Counts are taken before the taps, so requests sent earlier, by opening or by the case
        // before, do not matter.
        const size_t undressBefore = typed(NetProtocol::cReqUndressItem, 1).size();
        const size_t useBefore = typed(NetProtocol::cReqBagUseItem, 2).size();
        // Row 1 is the worn look and row 2 the depot look, so the same button name leads to two
        // different requests. Taking off names the slot alone. Wearing names the position the item
        // lies at and its type id, here kDepot + 9 and 602.
        tapThrough(w(cell(c.kind, 1), "btn_dress"));
        tapThrough(w(cell(c.kind, 2), "btn_dress"));
        frames(1);
        auto undress = typed(NetProtocol::cReqUndressItem, 1);
        auto use = typed(NetProtocol::cReqBagUseItem, 2);
        ASSERT_EQ(undress.size(), undressBefore + 1);
        EXPECT_EQ(undress.back(), (std::vector<int32_t>{c.slot}));
        ASSERT_EQ(use.size(), useBefore + 1);
        EXPECT_EQ(use.back(), (std::vector<int32_t>{kDepot + 9, 602}));
        // The page changes nothing itself.
        EXPECT_EQ(shown(c.kind, 1).button, "卸下");
        close(kFashionKey);
        frames(1);
    }
}

// ---- the selection

TEST_F(FashionPageScreen, SelectionMarkFollowsItsRowAndShowingEitherPageClearsIt) {
    for (int id : {611, 612, 613, 614})
        config(id, id, Const::EQUIP_TYPE_FASHION_CLOTH);
    openOn(Kind::Fashion);
    // Both pages are visited once, so that each is there to take its own overview before the
    // selection starts.
    showPage(Kind::Zuoqi);
    pushOverview(Kind::Zuoqi, overview({611, 612, 613, 614}));
    showPage(Kind::Fashion);
    pushOverview(Kind::Fashion, overview({611, 612, 613, 614}));
    // Two taps in a row: the mark has to leave row 1 when row 3 is chosen.
    tapThrough(cell(Kind::Fashion, 1));
    tapThrough(cell(Kind::Fashion, 3));
    settle();
    EXPECT_FALSE(selectedMark(Kind::Fashion, 1));
    EXPECT_TRUE(selectedMark(Kind::Fashion, 3));
    // Refilled cells, as scrolling refills them, keep the mark on the selected row only.
    list(Kind::Fashion)->updateCellInView();
    for (int64_t row = 1; row <= 4; ++row)
        EXPECT_EQ(selectedMark(Kind::Fashion, row), row == 3) << row;
    // Row 3 was chosen on the other page. Without the clearing, the shared selection would mark
    // row 3 here as well.
    showPage(Kind::Zuoqi);
    for (int64_t row = 1; row <= 4; ++row)
        EXPECT_FALSE(selectedMark(Kind::Zuoqi, row)) << row;
    tapThrough(cell(Kind::Zuoqi, 2));
    settle();
    EXPECT_TRUE(selectedMark(Kind::Zuoqi, 2));
    showPage(Kind::Fashion);
    for (int64_t row = 1; row <= 4; ++row)
        EXPECT_FALSE(selectedMark(Kind::Fashion, row)) << row;
}

TEST_F(FashionPageScreen, ItemSlotTapTriesOnAndSelects) {
    config(611, 61);
    config(612, 62);
    picture("fashion", 62);
    openOn(Kind::Fashion);
    pushOverview(Kind::Fashion, overview({611, 612}));
    // The tap lands on the item slot inside the row and not on the row itself, and must still act
    // as a tap on the row.
    tapThrough(w(cell(Kind::Fashion, 2), "icon"));
    // A second passes before the checks, so anything the slot does with a delay would have
    // happened by then.
    seconds(1);
    settle();
    EXPECT_TRUE(selectedMark(Kind::Fashion, 2));
    EXPECT_EQ(look(Kind::Fashion, "img_role"), "stateitem/fashion/62.png");
    // No tips: the slot is a try-on control.
    EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty());
}

// ---- item changes

TEST_F(FashionPageScreen, ItemChangesRedrawOnlyThePageOnShow) {
    // Least and greatest attack are set to the same value, so the first row reads 1-1 or 7-7 and
    // shows at once which definition it was drawn from.
    auto desp = [](int id, int64_t dc) {
        ItemDesp d;
        d.mTypeID = id;
        d.mDC = dc;
        d.mDCMax = dc;
        NetClient.mItemDesp[id] = d;
    };
    // A redrawn list is recognised by what it undoes, the try-on and the mark. Redrawn attributes
    // are recognised by the new figure. The attributes follow only the three fashion slots, while
    // any position redraws the list of the page on show.
    const struct {
        const char* what;
        Kind shownPage;
        int pos;
        bool listRedrawn, attrsRedrawn;
    } cases[] = {
        {"bag position", Kind::Fashion, 5, true, false},
        {"mount slot", Kind::Fashion, kMount, true, true},
        {"fashion weapon slot", Kind::Fashion, Const::ITEM_FASHION_WEAPON_POSITION, true, true},
        {"worn weapon", Kind::Fashion, Const::ITEM_WEAPON_POSITION, true, false},
        {"mount page on show", Kind::Zuoqi, kMount, false, false},
    };
    config(611, 61);
    config(801, 0, -kMount / 2);
    picture("fashion", 61);
    picture("cloth", 11100002);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        desp(801, 1);
        put(kMount, 801);
        openOn(Kind::Fashion);
        pushOverview(Kind::Fashion, overview({611}));
        tapThrough(cell(Kind::Fashion, 1));
        settle();
        ASSERT_EQ(look(Kind::Fashion, "img_role"), "stateitem/fashion/61.png");
        ASSERT_TRUE(selectedMark(Kind::Fashion, 1));
        // The fashion page is hidden before the change. Its cells are not refilled, so the try-on,
        // the mark and the old 1-1 all stay as they were.
        if (c.shownPage == Kind::Zuoqi)
            showPage(Kind::Zuoqi);
        // The definition changes after the page was drawn and before the notice goes out. The new
        // 7-7 can appear only if the notice redraws the rows.
        desp(801, 7);
        changed(c.pos);
        settle();
        // Comparing the result with the flag tests both directions: the body must be bare when the
        // list was redrawn and must still wear the look when it was not.
        EXPECT_EQ(look(Kind::Fashion, "img_role") == "stateitem/cloth/11100002.png", c.listRedrawn);
        EXPECT_EQ(!selectedMark(Kind::Fashion, 1), c.listRedrawn);
        EXPECT_EQ(attrRows(Kind::Fashion).at(0).second, c.attrsRedrawn ? "7-7" : "1-1");
        close(kFashionKey);
        frames(1);
    }
}

// ---- pushes

TEST_F(FashionPageScreen, BadMountLookPushes) {
    // Entries whose look number is not a 32-bit whole number are dropped: the configuration's
    // icon shows instead of them.
    const struct {
        // Each value must be dropped before the base is taken off. With the least 64-bit number
        // that subtraction would leave the range of int64_t. One past the 32-bit range is
        // 2147483648, the smallest value too large on that side.
        const char* what;
        nlohmann::json effect;
    } cases[] = {
        {"the least 64-bit number", std::numeric_limits<int64_t>::min()},
        {"the least 64-bit number as text", "-9223372036854775808"},
        {"one past the 32-bit range", int64_t(std::numeric_limits<int32_t>::max()) + 1},
        {"the greatest 64-bit number", std::numeric_limits<int64_t>::max()},
        {"a huge fraction", 1e300},
        {"a text", "look"},
        {"null", nullptr},
    };
    effect(13010, "m13010_");
    // The icon gives effect 13010, so a dropped entry has a visible result. If the bad entry were
    // kept, the figure would show another effect or none.
    config(701, int(kMountBase + 13010), -kMount / 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openOn(Kind::Zuoqi);
        nlohmann::json data = nlohmann::json::array();
        data.push_back({{"id", 701}, {"effect", c.effect}});
        push("Zuoqi", nlohmann::json{{"cmd", "dress_fashion"}, {"data", data}});
        pushOverview(Kind::Zuoqi, overview({701}));
        tapThrough(cell(Kind::Zuoqi, 1));
        settle(5);
        EXPECT_EQ(mountEffect(), "m13010_");
        close(kFashionKey);
        frames(1);
    }
}

TEST_F(FashionPageScreen, BadOverviewPushes) {
    config(601, 61);
    config(611, 61);
    put(kCloth, 601);
    const struct {
        const char* what;
        // Kept as raw text because a body that is not JSON could not be written as a JSON value.
        std::string body;
        // A body that is no command object changes nothing. Once the command is recognised the
        // push replaces the overview, and unusable data counts as an empty one.
        bool kept; // the earlier overview stays
    } cases[] = {
        {"not JSON", "{\"cmd\":\"getFashionPreview\",\"Data\":[", true},
        {"a body that is a list", R"([{"cmd":"getFashionPreview","Data":[]}])", true},
        {"no Data", R"({"cmd":"getFashionPreview"})", false},
        {"Data a text", R"({"cmd":"getFashionPreview","Data":"611"})", false},
        {"Data an object", R"({"cmd":"getFashionPreview","Data":{"id":611}})", false},
        {"entries of other kinds", R"({"cmd":"getFashionPreview","Data":[611,"611",null,[611]]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openOn(Kind::Fashion);
        pushOverview(Kind::Fashion, overview({611}));
        subTab(Kind::Fashion, 1);
        ASSERT_EQ(rowCount(Kind::Fashion), 1);
        ASSERT_EQ(timeLeft(Kind::Fashion), "永久");
        push("PanelFashion", c.body);
        settle();
        // Each sub-tab is chosen anew, so its list is drawn from the overview as stored now. With
        // an empty overview the worn look loses its icon match, and with it both its row and its
        // time.
        subTab(Kind::Fashion, 1);
        EXPECT_EQ(rowCount(Kind::Fashion), c.kept ? 1 : 0);
        EXPECT_EQ(timeLeft(Kind::Fashion), c.kept ? "永久" : "<hidden>");
        subTab(Kind::Fashion, 2);
        EXPECT_EQ(rowCount(Kind::Fashion), c.kept ? 1 : 0);
        close(kFashionKey);
        frames(1);
    }
}

TEST_F(FashionPageScreen, OverviewWithoutDataEmptiesAnEarlierOne) {
    config(611, 61);
    openOn(Kind::Fashion);
    pushOverview(Kind::Fashion, overview({611, 612}));
    ASSERT_EQ(rowCount(Kind::Fashion), 2);
    // No sub-tab is chosen after this push: the overview on show must empty at once.
    push("PanelFashion", nlohmann::json{{"cmd", "getFashionPreview"}});
    settle();
    EXPECT_EQ(rowCount(Kind::Fashion), 0);
}

TEST_F(FashionPageScreen, PushesReachOnlyTheirPage) {
    // Both pages are built first, so a push that goes to the wrong one would find it ready and
    // change its rows.
    openOn(Kind::Fashion);
    showPage(Kind::Zuoqi);
    showPage(Kind::Fashion);
    const struct {
        const char* type;
        nlohmann::json body;
        // The cases run on one screen, so each expects what the earlier ones left. The pages hold
        // 2 and 3 rows, and each push that must be ignored brings a single entry: a row count of 1
        // would show that it got through.
        int64_t fashionRows, mountRows;
    } cases[] = {
        {"PanelFashion", {{"cmd", "getFashionPreview"}, {"Data", overview({1, 2})}}, 2, 0},
        {"PanelZuoqi", {{"cmd", "getZuoqiPreview"}, {"Data", overview({1, 2, 3})}}, 2, 3},
        // A command of the other page, an unknown command, a command of another kind.
        {"PanelFashion", {{"cmd", "getZuoqiPreview"}, {"Data", overview({1})}}, 2, 3},
        {"PanelZuoqi", {{"cmd", "getFashionPreview"}, {"Data", overview({1})}}, 2, 3},
        {"PanelFashion", {{"cmd", "other"}, {"Data", overview({1})}}, 2, 3},
        {"PanelFashion", {{"cmd", 1}, {"Data", overview({1})}}, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.dump());
        push(c.type, c.body);
        settle();
        EXPECT_EQ(rowCount(Kind::Fashion), c.fashionRows);
        // The mount page, hidden, stored its overview without drawing it; its next showing does.
        showPage(Kind::Zuoqi);
        EXPECT_EQ(rowCount(Kind::Zuoqi), c.mountRows);
        showPage(Kind::Fashion);
    }
}

TEST_F(FashionPageScreen, HugeOverviewIsCapped) {
    nlohmann::json data = nlohmann::json::array();
    // Far more entries than the page keeps, with short texts, so that the entry cap decides and
    // not the byte cap.
    for (int i = 0; i < 10000; ++i)
        data.push_back({{"id", i + 1}, {"name", "n"}, {"accessway", "a"}});
    openOn(Kind::Fashion);
    pushOverview(Kind::Fashion, data);
    EXPECT_EQ(rowCount(Kind::Fashion), static_cast<int64_t>(Const::CAP::lookEntries));
    EXPECT_EQ(shown(Kind::Fashion, 1).name, "n");
    // Long texts (as long as a push keeps them, the push within a screen's bytes): the byte cap
    // holds before the entry cap.
    data = nlohmann::json::array();
    const std::string longText(ScriptPanel::kTextCap, 'x');
    // The way-to-get text is empty, so a name of kTextCap bytes is all an entry weighs. The number
    // of rows is the byte cap divided by that length, rounded down: an entry that no longer fits
    // whole is left out.
    for (int i = 0; i < 200; ++i)
        data.push_back({{"id", i + 1}, {"name", longText}, {"accessway", ""}});
    pushOverview(Kind::Fashion, data);
    EXPECT_EQ(rowCount(Kind::Fashion), static_cast<int64_t>(Const::CAP::lookBytes / longText.size()));
}

// ---- loads that land late

// Pictures missing from the device are fetched, and the fetches are answered when the test says.
class FashionPageHeldLoads : public FashionPageScreen, public screentest::HeldDownloads {
protected:
    // A picture the server has but the device has not yet.
    void farPicture(const std::string& folder, int64_t id) {
        // The key is the path the page asks for, relative and without the device folder, so it can
        // be compared with the names used in look() and fetching().
        transport->files["stateitem/" + folder + "/" + std::to_string(id) + ".png"] = "png";
    }
    // True while a fetch of this path waits for its answer. The tests assert it first, since a
    // late landing proves nothing unless the load was really under way.
    bool fetching(const std::string& path) const {
        return std::any_of(transport->open.begin(), transport->open.end(),
                           [&](const auto& fetch) { return fetch.first == path; });
    }
    // Answers every fetch and delivers the answers (a fetch reports on a later update).
    void answer() {
        // The order matters: the answers are given first, the downloader's updates then report
        // them, and the settling lets the page act on them.
        transport->answerAll();
        for (int i = 0; i < 2; ++i)
            core::Downloader::getInstance().update();
        settle(5);
    }
};

TEST_F(FashionPageHeldLoads, WeaponLandingDuringATryOnStaysHidden) {
    config(501, 300, Const::EQUIP_TYPE_WEAPON);
    config(611, 61);
    put(Const::ITEM_WEAPON_POSITION, 501);
    farPicture("weapon", 300);
    picture("fashion", 61);
    picture("cloth", 11100002);
    openOn(Kind::Fashion);
    // The weapon is asked for but not yet here, so its picture is empty for want of a file. After
    // the tap it is empty because of the try-on, and the landing file must not end that.
    ASSERT_TRUE(fetching("stateitem/weapon/300.png"));
    EXPECT_EQ(look(Kind::Fashion, "img_weapon"), "");
    pushOverview(Kind::Fashion, overview({611}));
    tapThrough(cell(Kind::Fashion, 1));
    settle();
    ASSERT_EQ(look(Kind::Fashion, "img_role"), "stateitem/fashion/61.png");
    answer();
    EXPECT_EQ(look(Kind::Fashion, "img_weapon"), "");
    EXPECT_EQ(look(Kind::Fashion, "img_role"), "stateitem/fashion/61.png");
    // The try-on undone, the weapon (now on the device) comes back.
    subTab(Kind::Fashion, 2);
    settle();
    EXPECT_EQ(look(Kind::Fashion, "img_weapon"), "stateitem/weapon/300.png");
}

TEST_F(FashionPageHeldLoads, AnOlderLoadLandingLastLeavesTheNewerPicture) {
    picture("cloth", 11100002);
    // Two try-ons: the first look must be fetched, the second is on the device.
    config(611, 61);
    config(612, 62);
    farPicture("fashion", 61);
    picture("fashion", 62);
    openOn(Kind::Fashion);
    pushOverview(Kind::Fashion, overview({611, 612}));
    // The second tap comes before the first look's file. Look 62 is shown at once, and when 61
    // lands it must be recognised as no longer wanted.
    tapThrough(cell(Kind::Fashion, 1));
    tapThrough(cell(Kind::Fashion, 2));
    settle();
    ASSERT_TRUE(fetching("stateitem/fashion/61.png"));
    EXPECT_EQ(look(Kind::Fashion, "img_role"), "stateitem/fashion/62.png");
    answer();
    EXPECT_EQ(look(Kind::Fashion, "img_role"), "stateitem/fashion/62.png");

    // Two wings: the first must be fetched, the second is on the device.
    farPicture("wing", 70100);
    picture("wing", 70200);
    role->getNetGhost()->setNetValue(Const::net_wing, int64_t(70100));
    // An event after each value makes each wing start its own load. Setting both and sending one
    // event would ask only for the second.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
    role->getNetGhost()->setNetValue(Const::net_wing, int64_t(70200));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
    settle();
    ASSERT_TRUE(fetching("stateitem/wing/70100.png"));
    EXPECT_EQ(look(Kind::Fashion, "img_wing"), "stateitem/wing/70200.png");
    answer();
    EXPECT_EQ(look(Kind::Fashion, "img_wing"), "stateitem/wing/70200.png");
    // No wing: a wing landing after it is not shown either.
    role->getNetGhost()->setNetValue(Const::net_wing, int64_t(70300));
    farPicture("wing", 70300);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
    // The wing is removed while 70300 is still on its way. The late file must not bring a wing
    // back.
    role->getNetGhost()->setNetValue(Const::net_wing, int64_t(0));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
    answer();
    EXPECT_EQ(look(Kind::Fashion, "img_wing"), "");
}

// ---- a layout node named like a look picture

TEST_F(FashionPageScreen, LayoutNodeNamedLikeALookPictureIsLeftAlone) {
    picture("wing", 70100);
    role->getNetGhost()->setNetValue(Const::net_wing, int64_t(70100));
    openOn(Kind::Fashion);
    auto root = page(Kind::Fashion);
    // Makes sure the page had made its own sprite under this name, so the swap below really
    // replaces it.
    ASSERT_TRUE(std::dynamic_pointer_cast<host::Sprite>(root->getChildByName("img_wing")));
    root->getChildByName("img_wing")->removeFromParent();
    // A plain node, not a sprite, takes the name. The page finds it when it looks for its wing
    // picture but cannot show a picture on it.
    auto node = host::Node::create();
    node->setName("img_wing");
    root->addChild(node);
    std::vector<std::string> lines;
    // The sink writes into a local list, so the old one is put back before the test ends. No
    // ASSERT stands in between, as it would leave the test with the sink still in place.
    auto old = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    // Several redraws show what repeats: a page that added its own sprite each time would leave
    // more children, and one that logged each time would leave more lines.
    for (int i = 0; i < 3; ++i) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
        settle();
    }
    host::setLogSink(old);
    size_t named = 0;
    for (const auto& child : root->getChildren())
        if (child && child->getName() == "img_wing")
            ++named;
    EXPECT_EQ(named, 1u);
    // The count alone could hold for a replaced node, so the child must also be the very node the
    // test added.
    EXPECT_EQ(root->getChildByName("img_wing"), node);
    // One line for three redraws: the clash is reported, but not on every draw.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("img_wing") != std::string::npos; }),
              1);
}

} // namespace fashion_page_test
