// The official rank screen through the real panel manager under both of its keys: the frame and
// its two tabs (each showing asks again), the rank page (the two rank columns, the top rank, the
// exchange figures and the rank-up halo, the rank-up effect, the prestige shop), the seals page
// (the list and its selection mark, the selected seal's texts, picture, looping effect and
// requirement lines, the countdown of the seal in force from the character's buff table, the
// exchange with its replace confirmation) and the honour sub-page.
#include "app/panels/growth/PanelOfficial.h"

#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "core/HostBindings.h"
#include "core/SpriteFrameManager.h"
#include "host/Button.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "host/Widget.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace panel_official_test {

using nlohmann::json;
using utiltest::tapThrough;

// Both menu keys open the same PanelOfficial module, so the fixture must remember which one a test
// opened: screen() and the tab lookup search under that key.
constexpr const char* kOfficialMenuKey = "menu_official";
constexpr const char* kOfficialMainKey = "main_official";
constexpr const char* kOfficialPath = "gui.PanelOfficial.onPanelData";
// The buff table is keyed by character, so this id has to match in two places: the constructor
// puts it in MainRole.state.mID and giveBuff() files its entries under it.
constexpr int64_t kOfficialMe = 7;
// The constructor writes an atlas for both of these ids. An id without one, such as 99999 in the
// effect test, stands for an unknown effect.
constexpr int kOfficialSealEffect = 60015;
constexpr int kOfficialOtherEffect = 60016;

// One animation the screen put on a node.
struct OfficialPlayed {
    // Held weakly so that the record does not keep a sprite alive. A node that has gone simply
    // fails to lock, which the rank-up test counts as removed.
    host::NodeWeak node;
    int id = 0;
    int loops = 0;
};

// The values are spread so that no two attack ranges look alike: base 10 gives 10-20, 11-12 and
// 13-14 and a salary of 1000, base 20 gives 20-40, 21-22 and 23-24 and 2000. A label fed from the
// wrong column or field therefore shows a wrong number.
json officialRankRecord(int base, const char* imgName = nullptr) {
    json r{{"dc", base},
           {"dcmax", base * 2},
           {"mc", base + 1},
           {"mcmax", base + 2},
           {"sc", base + 3},
           {"scmax", base + 4},
           {"ac", 1},
           {"acmax", 2},
           {"mac", 3},
           {"macmax", 4},
           {"giveMoney", base * 100}};
    // Without a name the key is left out altogether, not sent as null.
    if (imgName)
        r["imgName"] = imgName;
    return r;
}

// The prestige figures that updateGuanWei carries under dataSw. The rank here is separate from the
// page's own curGwLev, and the halo cases depend on the two being able to differ.
json officialExchange(json curSw, json upNeedSw, json rank = nullptr, json level = 50) {
    json r{{"curLevel", std::move(level)},
           {"exchangeSw", 120},
           {"curSw", std::move(curSw)},
           {"upNeedSw", std::move(upNeedSw)}};
    // A null rank means the record has no curGwLev at all, which is how a test builds an exchange
    // that does not say its rank.
    if (!rank.is_null())
        r["curGwLev"] = std::move(rank);
    return r;
}

// The rank argument sets only the page's curGwLev; the names and records stay the same for each
// rank. A test that wants the exchange to know the rank must also pass it to officialExchange().
json officialRank(json rank, json exchange, bool up = false) {
    json body{{"cmd", "updateGuanWei"},
              {"curGwLev", rank},
              {"curData", officialRankRecord(10, "gw_name_3")},
              {"nextData", officialRankRecord(20, "gw_name_4")},
              {"curGyName", "校尉印"},
              {"nextGyName", "都尉印"},
              {"dataSw", std::move(exchange)}};
    // The key is added only for a real rise, so the default body tests the case of a missing up
    // and not of a false one.
    if (up)
        body["up"] = true;
    return body;
}

// The three bonuses are in hundredths of a percent: addS 150 is drawn as 1.5%, addM 200 as 2% and
// addAct 75 as 0.75%. Only addS varies between seals, so labDesp is the bonus text that tells them
// apart.
json officialSeal(const std::string& name, json addS, json effectid, json gwLevel = 3, json needRy = 100) {
    return json{{"name", name},     {"addS", std::move(addS)},        {"addM", 200},
                {"addAct", 75},     {"gwLevel", std::move(gwLevel)},  {"gwName", name + "官"},
                {"needRy", needRy}, {"effectid", std::move(effectid)}};
}

// Drives the real screen from outside: open it, push server messages with reply(), tap, then read
// widgets and sent requests. The page accessors return null until the screen has built that page,
// and they look under openedKey, so openOfficial() has to come before them.
class OfficialScreen : public screentest::ScreenFixture {
protected:
    OfficialScreen() {
        MainRole.state.mID = kOfficialMe;
        auto& files = host::FileUtils::getInstance();
        // Taken before the temporary folder is added, because the destructor puts exactly this
        // list back.
        savedPaths = files.getSearchPaths();
        files.addSearchPath(art.path(), true);
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        // The runner captures this fixture, so it must not be called once the fixture is gone. It
        // notes the play first and then still runs the real action; without that the rank-up
        // sprite would never finish and the seal effect would have no running action to check.
        core::AnimationManager::getInstance().setRunner([this](const host::NodePtr& node, const core::AnimationPtr& a) {
            played.push_back({node, a->id, a->loops});
            if (auto act = core::animationAction(a))
                node->runAction(act);
        });
        // Effects are looked up in a folder named after the number of their resource kind, so the
        // path is built from the enum and not written out.
        const std::string folder = art.path() + "anim/" + std::to_string(AVATAR_RES::EFFECT);
        std::filesystem::create_directories(folder);
        for (int id : {50022, kOfficialSealEffect, kOfficialOtherEffect}) {
            // Each atlas holds three 8 by 8 frames named after its id, such as e50022_00 to
            // e50022_02, which is enough for a short animation.
            const std::string f = "e" + std::to_string(id) + "_";
            std::ofstream(folder + "/" + std::to_string(id) + ".atlas")
                << "frame " << f << "00 0 0 8 8\nframe " << f << "01 0 0 8 8\nframe " << f << "02 0 0 8 8\n";
        }
        // The pictures the pages load.
        for (const char* picture :
             {"needload/img_gz_gz.jpg", "needload/img_gz_gy.jpg", "needload/img_rybuy_bg.png",
              "needload/Official/img_gy1.png", "needload/Official/img_gy2.png", "needload/Official/img_gy3.png"}) {
            // The paths lie at different depths, so the parent folder is made for each picture;
            // opening an ofstream does not create folders. The content is a plain word, since the
            // tests compare only texture names.
            std::filesystem::create_directories(std::filesystem::path(art.path() + picture).parent_path());
            std::ofstream(art.path() + picture) << "picture";
        }
    }
    // All of this is process-wide state that the next test would inherit: managers, search paths,
    // buff tables and the character id.
    ~OfficialScreen() override {
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        host::FileUtils::getInstance().setSearchPaths(savedPaths);
        NetClient.mNetBuff.clear();
        MainRole.state.mID = 0;
    }

    // The key is stored before opening because screen() reads it. A failed ASSERT here returns
    // from this helper only, so the calling test goes on, which is why the page accessors tolerate
    // a missing screen.
    void openOfficial(const std::string& key = kOfficialMenuKey) {
        openedKey = key;
        open(key);
        frames(2);
        ASSERT_TRUE(screen());
    }
    PanelOfficial* screen() { return module<PanelOfficial>(openedKey); }
    std::vector<json> sent() { return scriptsTo(kOfficialPath); }
    // Plays the server's part: one message of the panel's type, then one frame for the screen to
    // act on it. Steps that finish later need further frames() or settle() calls in the test.
    void reply(const json& body) {
        push("PanelOfficial", body);
        frames(1);
    }
    // Tabs count from 1 as in the screen's own numbering, 1 for ranks and 2 for seals, hence the n
    // - 1 into the vector. The size check keeps that index within bounds.
    void pressTab(int n) {
        auto tab = widget<UITab>(openedKey, "tablistv");
        ASSERT_TRUE(tab);
        ASSERT_GE(tab->getTabs().size(), static_cast<size_t>(n));
        tapThrough(tab->getTabs()[static_cast<size_t>(n - 1)]);
        frames(2);
    }
    host::WidgetPtr rank() { return screen() ? screen()->rankPage() : nullptr; }
    host::WidgetPtr seals() { return screen() ? screen()->sealPage() : nullptr; }
    host::WidgetPtr honour() { return screen() ? screen()->seals().honour() : nullptr; }
    template <class T = host::Widget> std::shared_ptr<T> on(const host::WidgetPtr& page, const std::string& name) {
        return w<T>(page, name);
    }
    // Reads either a text or a button title, since btnJump carries the seal's name as its title. A
    // missing widget records a failure and returns a marker that no expected text equals, so the
    // test goes on without a null access.
    std::string label(const host::WidgetPtr& page, const std::string& name) {
        if (auto t = std::dynamic_pointer_cast<host::Text>(page ? page->findByName(name) : nullptr))
            return t->getString();
        if (auto b = std::dynamic_pointer_cast<host::Button>(page ? page->findByName(name) : nullptr))
            return b->getTitleText();
        ADD_FAILURE() << name;
        return "<none>";
    }
    // A missing widget fails the test as well as returning false; otherwise
    // EXPECT_FALSE(shown(...)) would pass on a misspelt name.
    bool shown(const host::WidgetPtr& page, const std::string& name) {
        auto n = page ? page->findByName(name) : nullptr;
        EXPECT_TRUE(n) << name;
        return n && n->isVisible();
    }
    // The halo is a child added to the button under this name, so its presence is the state; there
    // is no flag to read. A null button counts as no halo.
    static bool haloed(const host::NodePtr& button) { return button && button->getChildByName("img_bln"); }
    // The seals page with the list of `count` seals, on show and its requests forgotten.
    void openSeals(int count = 10) {
        // No rank is pushed here, so the selection stays at its starting value of 1. No seal
        // records are sent either: a test that reads names or bonuses must push sealData() itself.
        openOfficial();
        pressTab(2);
        ASSERT_TRUE(seals());
        json list = json::array();
        for (int i = 1; i <= count; ++i)
            list.push_back({{"id", i}});
        reply({{"cmd", "updateGuanYinList"}, {"dataList", list}});
        // Opening and switching tabs send requests of their own. Dropping them lets a test compare
        // sent() with the exact list its own steps caused.
        forgetRequests();
        events.clear();
    }
    // Null has two meanings here: there is no list yet, or the cell is scrolled out of view. The
    // view fits four cells, so cell(5) is null while the list stands at its top.
    host::WidgetPtr cell(int64_t t) {
        auto list = seals() ? std::dynamic_pointer_cast<UITableView>(seals()->findByName("listGY")) : nullptr;
        return list ? list->getModelByIndex(t) : nullptr;
    }
    bool marked(int64_t t) {
        auto c = cell(t);
        auto mark = c ? c->findByName("imgSelect") : nullptr;
        return mark && mark->isVisible();
    }
    // The rich line as drawn: its texts joined, and the colour of each piece.
    static std::pair<std::string, std::vector<host::Color3B>> drawn(const std::shared_ptr<UIRichLabel>& rich) {
        std::pair<std::string, std::vector<host::Color3B>> out;
        if (!rich)
            return out;
        // Only text elements count, so the colours line up one to one with the text pieces and
        // their number tells how the line was split.
        for (const auto& e : rich->getRichText()->getElements())
            if (e.type == host::RichElement::Type::Text) {
                out.first += e.text;
                out.second.push_back(e.color);
            }
        return out;
    }
    // Matches by node and not by id, which shows whether one sprite was reused or restarted. An
    // expired record locks to null and so matches no live node.
    std::vector<OfficialPlayed> playedOn(const host::NodePtr& node) {
        std::vector<OfficialPlayed> out;
        for (const auto& p : played)
            if (p.node.lock() == node)
                out.push_back(p);
        return out;
    }
    int playedCount(int id) {
        int n = 0;
        // The comparison adds 1 or 0, so this counts plays, including those whose node has since
        // gone.
        for (const auto& p : played)
            n += p.id == id;
        return n;
    }
    // timeRemain is what was left at starttime, so the time left now is timeRemain minus
    // startedAgo: 70 with 10 gives 60 seconds. Values of 5 and 10 make a buff that has already run
    // out.
    void giveBuff(int32_t id, double timeRemain, int64_t startedAgo = 0) {
        NetBuff b;
        b.buffId = id;
        b.timeRemain = timeRemain;
        b.starttime = host::Clock::wallSeconds() - startedAgo;
        // The first call also creates the character's table. That matters in the countdown tests,
        // where having no table and having a table without the wanted buff lead to different
        // results.
        NetClient.mNetBuff[static_cast<uint32_t>(kOfficialMe)][id] = b;
    }
    // The seal in force is given by buffIndex and its buff is 900 in each message, so
    // giveBuff(900, ...) feeds the countdown and any other id does not. By default honour 150 and
    // rank 5 meet each rank in threeSeals() and miss only the third seal's 300 honour.
    json sealData(json curGyLev, json buffIndex, json seals, json curRy = 150, json curGwLev = 5) {
        return json{{"cmd", "updateGuanYin"}, {"dataGy", std::move(seals)}, {"curGyLev", std::move(curGyLev)},
                    {"curRy", curRy},         {"curGwLev", curGwLev},       {"buffIndex", std::move(buffIndex)},
                    {"buffId", 900}};
    }
    // Three seals that differ where the tests look: ranks 1, 3 and 5 lead to pictures 1, 2 and 3,
    // the second has an empty effect id, and the third costs 300 honour instead of 100.
    json threeSeals() {
        return json::array({officialSeal("一", 150, kOfficialSealEffect, 1), officialSeal("二", 200, "", 3),
                            officialSeal("三", 250, kOfficialOtherEffect, 5, 300)});
    }

    std::string openedKey = kOfficialMenuKey;
    testsupport::TempDir art;
    std::vector<std::string> savedPaths;
    std::vector<OfficialPlayed> played;
};

// --- the frame and the tabs

TEST_F(OfficialScreen, BothKeysOpenTheFrameOnTheRankPageAndAskForItsData) {
    for (const char* key : {kOfficialMenuKey, kOfficialMainKey}) {
        SCOPED_TRACE(key);
        // Needed for the second key, whose exact request list would otherwise still hold the first
        // key's request.
        forgetRequests();
        openOfficial(key);
        // Comparing the whole list also proves that opening asks once and does not ask for the
        // seals' data in advance.
        EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "reqSwData"}, {"params", json::object()}})});
        ASSERT_TRUE(rank());
        EXPECT_TRUE(rank()->isVisible());
        EXPECT_FALSE(seals()) << "the seals page waits for its tab";
        EXPECT_EQ(on<host::ImageView>(holder(key), "imgTitle")->getTextureName(), "title_gw");
        auto tab = widget<UITab>(key, "tablistv");
        ASSERT_TRUE(tab);
        ASSERT_EQ(tab->getTabs().size(), 2u);
        EXPECT_EQ(tab->getTabs()[0]->getName(), "btn_tab_post");
        EXPECT_EQ(tab->getTabs()[1]->getName(), "btn_tab_chop");
        EXPECT_EQ(tab->getParent()->getLocalZOrder(), 10) << "the bar is drawn over the pages";
        // The defence rows stay hidden.
        for (const char* name :
             {"curWf", "curMf", "nextWf", "nextMf", "curDesp4", "curDesp5", "nextDesp4", "nextDesp5"})
            EXPECT_FALSE(shown(rank(), name)) << name;
        // The large picture is read only after the loading has had time to finish, unlike the
        // title, which is checked right after opening.
        settle(2);
        EXPECT_EQ(on<host::ImageView>(rank(), "imgGZ")->getTextureName(), "needload/img_gz_gz.jpg");
        close(key);
        frames(1);
    }
}

TEST_F(OfficialScreen, EachShowingOfAPageAsksAgainAndTheRankPageDropsTheSealMarkAndTheHonourSubPage) {
    openSeals();
    ASSERT_TRUE(marked(1)) << "the rank's seal starts selected";
    // This push is what opens the honour sub-page, so the test can then see it hidden by the
    // change of tab.
    reply({{"cmd", "senderBuyHonourData"}, {"curVcion", 5}, {"curBVcion", 6}, {"data", json::array()}});
    ASSERT_TRUE(honour() && honour()->isVisible());
    forgetRequests();

    pressTab(1);
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "reqSwData"}, {"params", json::object()}})});
    EXPECT_TRUE(rank()->isVisible());
    EXPECT_FALSE(seals()->isVisible());
    EXPECT_FALSE(honour()->isVisible());
    EXPECT_FALSE(marked(1)) << "the selection mark goes with the rank page";
    EXPECT_EQ(on<host::ImageView>(holder(kOfficialMenuKey), "imgTitle")->getTextureName(), "title_gw");

    forgetRequests();
    // Keeping the pointer lets the test tell a page shown again from one built anew.
    auto before = seals();
    pressTab(2);
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "reqGyData"}, {"params", json::object()}})});
    EXPECT_EQ(seals(), before) << "built once per opening";
    EXPECT_TRUE(seals()->isVisible());
    EXPECT_FALSE(rank()->isVisible());
    EXPECT_FALSE(honour()->isVisible()) << "the honour sub-page stays hidden";
    EXPECT_EQ(on<host::ImageView>(holder(kOfficialMenuKey), "imgTitle")->getTextureName(), "title_gy");
}

TEST_F(OfficialScreen, TheHelpButtonsHoldTheirLines) {
    openOfficial();
    // The seals page must exist before the table of cases is built, because the table stores the
    // page pointers.
    pressTab(2);
    const std::vector<std::pair<host::WidgetPtr, json>> cases{
        {rank(), json::array({"<font color=#E7BA52 size=18>一 声望获得途径：</font>",
                              "<font color=#f1e8d0>   1. 除魔任务</font>", "<font color=#f1e8d0>   2. 声望兑换</font>",
                              "<font color=#f1e8d0>   3. 商城购买</font>", "<font color=#f1e8d0>    </font>",
                              "<font color=#E7BA52 size=18>二 每日俸禄发放：</font>",
                              "<font color=#f1e8d0>   每天22:00,通过邮件发放对应官位俸禄</font>"})},
        {seals(), json::array({"<font color=#E7BA52 size=18>官印说明：</font>",
                               "<font color=#f1e8d0>1.官职达到相应等级,可使用荣誉值兑换官印</font>",
                               "<font color=#f1e8d0>2.每次兑换的官印可以使用7天</font>",
                               "<font color=#f1e8d0>3.荣誉值可以通过在定时活动获得</font>",
                               "<font color=#f1e8d0>4.官印兑换后效果持续7天</font>",
                               "<font color=#f1e8d0>5.兑换多个官印时替换掉当前的效果</font>"})},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Each help button can be pressed only while its own page is on show.
        pressTab(static_cast<int>(i) + 1);
        // Created after the tab press, so a sound from the tab is not counted against the help
        // button.
        screentest::PlayedSounds sounds;
        auto help = on(cases[i].first, "btnDesp");
        ASSERT_TRUE(help);
        host::Size s = help->getContentSize();
        host::Vec2 at = help->convertToWorldSpace({s.width / 2, s.height / 2});
        events.clear();
        // Press and release are sent separately, where tapThrough() would do both at once, because
        // each has its own alert: the press opens the tips and the release sends a second alert
        // for all. The events are not cleared in between, so the count goes from 1 to 2.
        host::TouchDispatcher::shared().touchBegan(1, at);
        auto alerts = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].get<std::string>("panel"), "tips");
        EXPECT_EQ(alerts[0].fields.value("infoTable", json()), cases[i].second);
        host::TouchDispatcher::shared().touchEnded(1, at);
        alerts = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(alerts.size(), 2u);
        EXPECT_EQ(alerts[1].get<std::string>("panel"), "all");
        EXPECT_TRUE(sounds.files().empty()) << "the help plays no click sound";
    }
}

// --- the rank page

TEST_F(OfficialScreen, TheRankColumnsShowTheRangesSalaryNamesAndSeal) {
    openOfficial();
    // Rank 3 with records of base 10 and 20, so the current column reads 10-20 and 1000 and the
    // next one 20-40 and 2000.
    reply(officialRank(3, officialExchange(10, 100)));
    auto page = rank();
    EXPECT_EQ(label(page, "curWg"), "10-20");
    EXPECT_EQ(label(page, "curMg"), "11-12");
    EXPECT_EQ(label(page, "curDg"), "13-14");
    EXPECT_EQ(label(page, "curFL"), "1000金币");
    EXPECT_EQ(label(page, "nextWg"), "20-40");
    EXPECT_EQ(label(page, "nextDg"), "23-24");
    EXPECT_EQ(label(page, "nextFL"), "2000金币");
    EXPECT_EQ(label(page, "btnJump"), "校尉印");
    EXPECT_TRUE(shown(page, "btnJump"));
    EXPECT_EQ(label(page, "nextDH"), "都尉印");
    EXPECT_EQ(on<host::ImageView>(page, "imgCurName")->getTextureName(), "gw_name_3");
    EXPECT_EQ(on<host::ImageView>(page, "imgNextName")->getTextureName(), "gw_name_4");
    EXPECT_TRUE(shown(page, "imgCurName"));
    EXPECT_FALSE(shown(page, "labWu"));
    EXPECT_TRUE(shown(page, "imgNextName"));
    EXPECT_FALSE(shown(page, "labMax"));
    // Two ranks share a seal, rounded up: rank 3 gives (3 + 1) / 2 = 2.
    EXPECT_EQ(screen()->curSelectIdx(), 2);
}

TEST_F(OfficialScreen, RankZeroShowsNoRankAndLeavesTheSealButton) {
    openOfficial();
    // A rank comes first so that the button has a title to keep; on a fresh page there would be
    // nothing to show that rank 0 leaves it alone.
    reply(officialRank(4, officialExchange(0, 10)));
    ASSERT_EQ(label(rank(), "btnJump"), "校尉印");
    json none = officialRank(0, officialExchange(0, 10));
    none["curData"].erase("imgName");
    none["curGyName"] = "无印";
    reply(none);
    EXPECT_TRUE(shown(rank(), "labWu"));
    EXPECT_FALSE(shown(rank(), "imgCurName"));
    EXPECT_EQ(label(rank(), "btnJump"), "校尉印") << "the seal button is left as it was";
    EXPECT_TRUE(shown(rank(), "btnJump"));
    EXPECT_EQ(screen()->curSelectIdx(), 1);
}

TEST_F(OfficialScreen, TheRankGivesTheSealTwoRanksToASeal) {
    openOfficial();
    // The seal is half the rank rounded up and at least 1: 19 and 20 both give 10, while 0, -5 and
    // a text give 1. A rank of 1e300 ends at 500000000000, which is half of 10^12, so huge numbers
    // are capped instead of overflowing the integer.
    const std::vector<std::pair<json, int64_t>> cases{{0, 1},   {1, 1},   {2, 1},  {3, 2},     {4, 2},
                                                      {19, 10}, {20, 10}, {-5, 1}, {"abc", 1}, {1e300, 500000000000}};
    for (const auto& [lev, seal] : cases) {
        SCOPED_TRACE(lev.dump());
        reply(officialRank(lev, officialExchange(0, 10)));
        EXPECT_EQ(screen()->curSelectIdx(), seal);
    }
}

TEST_F(OfficialScreen, AnImgNameThatIsNoResourceNameShowsNoPicture) {
    openOfficial();
    json body = officialRank(5, officialExchange(0, 10));
    // A name with path parts is refused, and the current column falls back to the no-rank label
    // even though the rank is 5. In the next column a value of the wrong kind leaves the picture
    // without a texture.
    body["curData"]["imgName"] = "../secret";
    body["nextData"]["imgName"] = json::array({"gw_name_3"});
    reply(body);
    EXPECT_FALSE(shown(rank(), "imgCurName"));
    EXPECT_TRUE(shown(rank(), "labWu"));
    EXPECT_EQ(on<host::ImageView>(rank(), "imgNextName")->getTextureName(), "");
}

TEST_F(OfficialScreen, TheTopRankShowsFullInFiveNextFieldsAndTheMaxLabel) {
    openOfficial();
    reply(officialRank(20, officialExchange(0, 10)));
    auto page = rank();
    // All six widgets show the same text, but only labMax is a label of its own; the other five
    // are the ordinary next-rank fields. nextData is still present in the message, so the rank
    // alone decides this.
    for (const char* name : {"nextWg", "nextMg", "nextDg", "nextFL", "nextDH", "labMax"})
        EXPECT_EQ(label(page, name), "已满级") << name;
    EXPECT_TRUE(shown(page, "labMax"));
    EXPECT_FALSE(shown(page, "imgNextName"));
    // A lower rank after it shows the next column again.
    reply(officialRank(19, officialExchange(0, 10)));
    EXPECT_EQ(label(page, "nextWg"), "20-40");
    EXPECT_FALSE(shown(page, "labMax"));
    EXPECT_TRUE(shown(page, "imgNextName"));
}

TEST_F(OfficialScreen, RangeFieldsMissingOrOfTheWrongKindShowZero) {
    openOfficial();
    json body = officialRank(3, officialExchange(0, 10));
    // Each field falls back on its own: dc is a text and dcmax is missing, giving 0-0, while mc is
    // missing beside a good mcmax, giving 0-7. The next record is not an object at all and reads
    // as zeros throughout.
    body["curData"] = {{"dc", "x"}, {"mcmax", 7}, {"imgName", "gw_name_3"}};
    body["nextData"] = "not a record";
    reply(body);
    EXPECT_EQ(label(rank(), "curWg"), "0-0");
    EXPECT_EQ(label(rank(), "curMg"), "0-7");
    EXPECT_EQ(label(rank(), "curFL"), "0金币");
    EXPECT_EQ(label(rank(), "nextWg"), "0-0");
    EXPECT_EQ(label(rank(), "nextFL"), "0金币");
}

TEST_F(OfficialScreen, TheExchangeFiguresAndThePrestigeColour) {
    openOfficial();
    // The arguments are prestige 500, need 300, rank 3 and level 1. The next level shown is the
    // level minus one, so 1 gives 0, and the 0 pushed below gives -1.
    reply(officialRank(3, officialExchange(500, 300, 3, 1)));
    auto page = rank();
    EXPECT_EQ(label(page, "labCurLev"), "1");
    EXPECT_EQ(label(page, "labNextLev"), "0");
    EXPECT_EQ(label(page, "labGetExp"), "120");
    EXPECT_EQ(label(page, "labCurSw"), "500");
    EXPECT_EQ(label(page, "labNeedSw"), "300");
    EXPECT_EQ(on<host::Text>(page, "labCurSw")->getTextColor(), (host::Color4B{0xB2, 0xA5, 0x8B, 255}));
    // An exchange reply carries the same figures at its top level and not under dataSw. 299
    // against 300 is one short, which turns the prestige colour, and 1.5 shows that fractions are
    // kept.
    reply({{"cmd", "exchangeSwSucceed"}, {"curLevel", 0}, {"exchangeSw", 1.5}, {"curSw", 299}, {"upNeedSw", 300}});
    EXPECT_EQ(label(page, "labNextLev"), "-1") << "no lower bound";
    EXPECT_EQ(label(page, "labGetExp"), "1.5");
    EXPECT_EQ(on<host::Text>(page, "labCurSw")->getTextColor(), (host::Color4B{0xEF, 0x2F, 0x00, 255}));
}

TEST_F(OfficialScreen, TheHaloComesOnlyBelowRank19AndStaysThrough19) {
    struct Case {
        const char* what;
        std::vector<json> pushes;
        bool halo;
    };
    // Three rules are tried in turn. Too little prestige removes the halo whatever the rank.
    // Enough prestige adds it only when the exchange names a numeric rank below 19. Otherwise the
    // halo stays as it was, so rank 19 shows none on a fresh page but keeps one lit at rank 18.
    const std::vector<Case> cases{
        {"rank 18 with enough prestige", {officialRank(18, officialExchange(300, 300, 18))}, true},
        {"rank 19 with enough prestige, fresh", {officialRank(19, officialExchange(300, 300, 19))}, false},
        {"rank 20 with enough prestige, fresh", {officialRank(20, officialExchange(300, 300, 20))}, false},
        {"rank 18 then 19",
         {officialRank(18, officialExchange(300, 300, 18)), officialRank(19, officialExchange(900, 300, 19))},
         true},
        {"rank 18 with too little", {officialRank(18, officialExchange(299, 300, 18))}, false},
        {"a halo then too little",
         {officialRank(5, officialExchange(300, 300, 5)), officialRank(19, officialExchange(1, 300, 19))},
         false},
        {"an exchange without its rank adds none",
         {{{"cmd", "exchangeSwSucceed"}, {"curLevel", 50}, {"exchangeSw", 1}, {"curSw", 400}, {"upNeedSw", 300}}},
         false},
        {"an exchange without its rank keeps the halo",
         {officialRank(5, officialExchange(300, 300, 5)),
          {{"cmd", "exchangeSwSucceed"}, {"curLevel", 50}, {"exchangeSw", 1}, {"curSw", 400}, {"upNeedSw", 300}}},
         true},
        {"an exchange without its rank still removes",
         {officialRank(5, officialExchange(300, 300, 5)),
          {{"cmd", "exchangeSwSucceed"}, {"curLevel", 50}, {"exchangeSw", 1}, {"curSw", 10}, {"upNeedSw", 300}}},
         false},
        {"the exchange's own rank counts, not the page's",
         {officialRank(18, officialExchange(300, 300, nullptr))},
         false},
        {"a rank that is no number adds none", {officialRank(5, officialExchange(300, 300, "x"))}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh opening for each case, because the halo lasts from one push to the next and
        // would leak into the cases that expect none.
        openOfficial();
        for (const auto& p : c.pushes)
            reply(p);
        auto button = on(rank(), "btnGwUp");
        EXPECT_EQ(haloed(button), c.halo);
        if (c.halo) {
            auto img = std::dynamic_pointer_cast<host::ImageView>(button->getChildByName("img_bln"));
            ASSERT_TRUE(img);
            EXPECT_EQ(img->getTextureName(), "btn_normal_light13");
        }
        close(kOfficialMenuKey);
        frames(1);
    }
}

TEST_F(OfficialScreen, TheRankUpEffectPlaysOnceOnlyWithUp) {
    openOfficial();
    reply(officialRank(3, officialExchange(0, 10)));
    EXPECT_EQ(playedCount(50022), 0);
    json zeroUp = officialRank(3, officialExchange(0, 10));
    // Distinct from the missing key tried just before: the key is present but 0, and it must not
    // count as a rise.
    zeroUp["up"] = 0;
    reply(zeroUp);
    frames(1);
    EXPECT_EQ(playedCount(50022), 0) << "an up of 0 is no rise";
    reply(officialRank(4, officialExchange(0, 10), true));
    frames(1);
    ASSERT_EQ(playedCount(50022), 1);
    for (const auto& p : played)
        if (p.id == 50022) {
            EXPECT_EQ(p.loops, 1);
            auto node = p.node.lock();
            ASSERT_TRUE(node);
            EXPECT_EQ(node->getParent(), rank().get());
        }
    // A single run of the effect is over well within this time, after which its sprite should have
    // left the page.
    seconds(3);
    int left = 0;
    // A play counts as left over only if its node is alive and still has a parent, so both a
    // destroyed sprite and a detached one pass.
    for (const auto& p : played)
        left += p.id == 50022 && p.node.lock() && p.node.lock()->getParent();
    EXPECT_EQ(left, 0) << "the effect's sprite removes itself";
}

TEST_F(OfficialScreen, ThePrestigeShopListsTheOffersAndBuysByStoreId) {
    openOfficial();
    // The offers mix kinds on purpose: a price as a number and as text, a store id as a number, as
    // text and missing. The id is the item's, not the one to buy with.
    reply({{"cmd", "senderShopWsData"},
           {"data", json::array({{{"name", "声望令"}, {"money", 50}, {"id", 10001}, {"storeId", 3}},
                                 {{"name", "官印碎片"}, {"money", "20"}, {"id", 10002}, {"storeId", "s4"}},
                                 {{"name", "无号"}, {"money", 1}, {"id", 10003}}})}});
    auto list = on<UITableView>(rank(), "listSW");
    ASSERT_TRUE(list);
    auto first = list->getModelByIndex(1), second = list->getModelByIndex(2), third = list->getModelByIndex(3);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(label(first, "labName"), "声望令");
    EXPECT_EQ(label(first, "labPrice"), "50");
    EXPECT_EQ(label(second, "labPrice"), "20");
    EXPECT_TRUE(first->findByName("icon")->getChildrenCount() > 0) << "an item slot in the icon";
    forgetRequests();
    tapThrough(first->findByName("btnBuy"));
    tapThrough(second->findByName("btnBuy"));
    tapThrough(third->findByName("btnBuy"));
    frames(1);
    // The store id goes back in the kind it came in, 3 as a number and s4 as text, and the item id
    // is never sent. The third offer is still listed, and kept in shopSwData(), though its button
    // sends nothing.
    EXPECT_EQ(sent(), (std::vector<json>{{{"actionid", "swBuy"}, {"params", {{"index", 3}}}},
                                         {{"actionid", "swBuy"}, {"params", {{"index", "s4"}}}}}))
        << "an offer without its id sends nothing";
    EXPECT_EQ(screen()->shopSwData().size(), 3u);

    reply({{"cmd", "senderShopWsData"}, {"data", json::array()}});
    EXPECT_FALSE(list->getModelByIndex(1)) << "an empty shop has no cells";
    // Data that is not an array is treated like an empty shop.
    reply({{"cmd", "senderShopWsData"}, {"data", "none"}});
    EXPECT_FALSE(list->getModelByIndex(1));
}

TEST_F(OfficialScreen, PushesOfAnotherTypeNonJsonAndOtherCmdsChangeNothing) {
    openOfficial();
    reply(officialRank(3, officialExchange(0, 10)));
    // Rank 20 is used so that a wrongly accepted message would show at once: the next column would
    // read full and labMax would appear.
    push("PanelOfficialX", officialRank(20, officialExchange(0, 10)).dump());
    push("PanelOfficial", std::string("{not json"));
    push("PanelOfficial", json{{"cmd", "updateGuanWeiX"}, {"curGwLev", 20}}.dump());
    frames(1);
    EXPECT_EQ(label(rank(), "nextWg"), "20-40");
    EXPECT_FALSE(shown(rank(), "labMax"));
}

// --- the seals page

TEST_F(OfficialScreen, SealPushesBeforeTheSealsPageIsBuiltAreDropped) {
    openOfficial();
    reply({{"cmd", "updateGuanYinList"}, {"dataList", json::array({1, 2})}});
    // These messages arrive while the seals page does not exist. They must not be queued either:
    // after the tab is pressed there is still no cell, no seal name and no honour sub-page.
    reply(sealData(1, 0, threeSeals()));
    reply({{"cmd", "showReplaceTip"}});
    reply({{"cmd", "senderBuyHonourData"}, {"curVcion", 5}, {"data", json::array()}});
    EXPECT_FALSE(seals());
    EXPECT_TRUE(named(Notify::EVENT_SHOW_TIPS).empty());
    pressTab(2);
    EXPECT_FALSE(honour());
    EXPECT_FALSE(cell(1)) << "the list comes with its own push";
    EXPECT_EQ(label(seals(), "labName"), "");
}

TEST_F(OfficialScreen, TheSealsPageIsBuiltWithItsPictureButtonsAndTwoRequirementLines) {
    openOfficial();
    pressTab(2);
    settle(2);
    auto page = seals();
    ASSERT_TRUE(page);
    EXPECT_EQ(on<host::ImageView>(page, "imgGY")->getTextureName(), "needload/img_gz_gy.jpg");
    EXPECT_EQ(on(page, "btnDown")->getRotation(), 180);
    int lines = 0;
    // Both requirement lines share one name, so a lookup by name would find only one of them; they
    // are counted among the children instead.
    for (const auto& child : page->getChildren())
        lines += child->getName() == "richWidget" && std::dynamic_pointer_cast<UIRichLabel>(child) != nullptr;
    EXPECT_EQ(lines, 2);
    auto rankLine = screen()->seals().rankLine(), honourLine = screen()->seals().honourLine();
    ASSERT_TRUE(rankLine && honourLine);
    EXPECT_GT(rankLine->getPositionY(), honourLine->getPositionY()) << "the rank line stands above";
    // Until seal data arrives the lines hold the texts they were built with, not requirements
    // worked out from any seal.
    EXPECT_EQ(drawn(rankLine).first, "正八品校尉正八品校尉(未完成)");
    EXPECT_EQ(drawn(honourLine).first, "20000/60000(未完成)");
}

TEST_F(OfficialScreen, TheSealListSelectsTheRanksSealAndMovesTheMarkOnTaps) {
    openOfficial();
    // Rank 5 selects seal (5 + 1) / 2 = 3. The seals page is not built yet, so the selection has
    // to be kept by the screen and picked up when the list arrives.
    reply(officialRank(5, officialExchange(0, 10)));
    ASSERT_EQ(screen()->curSelectIdx(), 3);
    pressTab(2);
    // The records come before the list so that the selected cell has something to draw. This
    // message names seal 1, and the list push then replaces it with seal 3, the selected one.
    reply(sealData(1, 0, threeSeals()));
    // The entries are all 0, which shows that only their number matters; the icon and the
    // selection go by position.
    reply({{"cmd", "updateGuanYinList"}, {"dataList", json::array({0, 0, 0, 0})}});
    ASSERT_TRUE(cell(1) && cell(4));
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(marked(3));
    EXPECT_EQ(label(seals(), "labName"), "三") << "the cell of the selected seal draws it";
    EXPECT_EQ(on<host::ImageView>(cell(2), "icon")->getTextureName(), "2");

    screentest::PlayedSounds sounds;
    tapThrough(cell(2));
    frames(1);
    EXPECT_EQ(screen()->curSelectIdx(), 2);
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(3));
    EXPECT_EQ(label(seals(), "labName"), "二");
    EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/btnclick.mp3"});

    // A cell without a seal record moves only the mark.
    tapThrough(cell(4));
    frames(1);
    EXPECT_EQ(screen()->curSelectIdx(), 4);
    EXPECT_TRUE(marked(4));
    EXPECT_FALSE(marked(2));
    EXPECT_EQ(label(seals(), "labName"), "二");
}

TEST_F(OfficialScreen, TheSealDataDrawsTheSealOfCurGyLev) {
    openSeals();
    // Rank 2 and honour 150 against the first seal's rank 1 and 100 honour: both requirements are
    // met.
    reply(sealData(1, 0, threeSeals(), 150, 2));
    settle(2);
    auto page = seals();
    EXPECT_EQ(label(page, "labName"), "一");
    EXPECT_EQ(label(page, "labDesp"), "PK伤害:1.5%");
    EXPECT_EQ(label(page, "labDesp2"), "PK免伤:2%");
    EXPECT_EQ(label(page, "labDesp3"), "攻击增加:0.75%");
    // The attack text is filled in but stays hidden, so its content and its visibility are checked
    // apart.
    EXPECT_FALSE(shown(page, "labDesp3"));
    EXPECT_EQ(label(page, "labJie"), "");
    EXPECT_EQ(on<host::ImageView>(page, "imgBigShow")->getTextureName(), "needload/Official/img_gy1.png");
    auto rankLine = drawn(screen()->seals().rankLine());
    EXPECT_EQ(rankLine.first, "一官(已达成)");
    ASSERT_EQ(rankLine.second.size(), 2u);
    EXPECT_EQ(rankLine.second[1], (host::Color3B{0x30, 0xff, 0x00}));
    auto honourLine = drawn(screen()->seals().honourLine());
    EXPECT_EQ(honourLine.first, "150/100(已达成)");
    // A met line has two pieces, the figures and the state. When honour is short there are three,
    // because the 150 turns red by itself while the required amount keeps the plain colour.
    ASSERT_EQ(honourLine.second.size(), 2u);
    EXPECT_EQ(honourLine.second[0], (host::Color3B{0xE5, 0xDD, 0xCA}));

    // The third seal: rank 5 required (picture 3), 300 honour: neither met.
    reply(sealData(3, 0, threeSeals(), 150, 2));
    settle(2);
    EXPECT_EQ(label(page, "labDesp"), "PK伤害:2.5%");
    // The picture number follows the seal's rank and not its place in the list: rank 5 gives (5 +
    // 1) / 2 = 3.
    EXPECT_EQ(on<host::ImageView>(page, "imgBigShow")->getTextureName(), "needload/Official/img_gy3.png");
    rankLine = drawn(screen()->seals().rankLine());
    EXPECT_EQ(rankLine.first, "三官(未达成)");
    EXPECT_EQ(rankLine.second[1], (host::Color3B{0xFF, 0x3E, 0x3E}));
    honourLine = drawn(screen()->seals().honourLine());
    EXPECT_EQ(honourLine.first, "150/300(未达成)");
    ASSERT_EQ(honourLine.second.size(), 3u);
    EXPECT_EQ(honourLine.second[0], (host::Color3B{0xFF, 0x3E, 0x3E}));
    EXPECT_EQ(honourLine.second[1], (host::Color3B{0xE5, 0xDD, 0xCA}));
}

TEST_F(OfficialScreen, ACurGyLevOrGwLevelThatNamesNothingDrawsNothing) {
    openSeals();
    // A valid seal first, so that each bad value below has a name and a picture to leave
    // unchanged.
    reply(sealData(2, 0, threeSeals()));
    settle(2);
    const std::string picture = on<host::ImageView>(seals(), "imgBigShow")->getTextureName();
    ASSERT_EQ(picture, "needload/Official/img_gy2.png");
    // curGyLev counts from 1 and there are three records, so 0, -1 and 4 fall outside, and a text
    // or null is no index at all.
    for (const json& lev : {json(0), json(4), json("x"), json(nullptr), json(-1)}) {
        SCOPED_TRACE(lev.dump());
        reply(sealData(lev, 0, threeSeals()));
        EXPECT_EQ(label(seals(), "labName"), "二");
    }
    // The records themselves are valid here, so the names do change. Only the picture depends on
    // gwLevel, and neither 0 nor 2.5 gives a usable number.
    reply(sealData(1, 0, json::array({officialSeal("零", 100, "", 0), officialSeal("半", 100, "", 2.5)})));
    settle(2);
    EXPECT_EQ(label(seals(), "labName"), "零");
    EXPECT_EQ(on<host::ImageView>(seals(), "imgBigShow")->getTextureName(), picture) << "rank 0 loads no picture";
    reply(sealData(2, 0, json::array({officialSeal("零", 100, "", 0), officialSeal("半", 100, "", 2.5)})));
    settle(2);
    EXPECT_EQ(label(seals(), "labName"), "半");
    EXPECT_EQ(on<host::ImageView>(seals(), "imgBigShow")->getTextureName(), picture) << "nor a fraction";
}

TEST_F(OfficialScreen, TheSealEffectLoopsAndAnEmptyOrUnknownIdLeavesIt) {
    openSeals();
    reply(sealData(1, 0, threeSeals()));
    auto sprite = screen()->seals().effect();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getParent(), seals().get());
    EXPECT_TRUE(sprite->isBlendAdditive());
    auto runs = playedOn(sprite);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].id, kOfficialSealEffect);
    EXPECT_EQ(runs[0].loops, 10000);
    // Seal 2 has "" for its effect: the first one goes on.
    tapThrough(cell(2));
    frames(1);
    EXPECT_EQ(playedOn(sprite).size(), 1u);
    EXPECT_GT(sprite->getNumberOfRunningActions(), 0u) << "still playing";
    // No number, an id without an atlas, null and a fraction: each must leave the first animation
    // running on the same sprite instead of stopping it.
    for (const json& id : {json("abc"), json(99999), json(nullptr), json(1.5)}) {
        SCOPED_TRACE(id.dump());
        reply(sealData(1, 0, json::array({officialSeal("坏", 100, id)})));
        EXPECT_EQ(playedOn(sprite).size(), 1u);
        EXPECT_EQ(screen()->seals().effect(), sprite);
    }
    tapThrough(cell(3));
    frames(1);
    reply(sealData(3, 0, threeSeals()));
    runs = playedOn(sprite);
    // Only a lower bound and the last play are checked, so the test does not fix how often the
    // effect is restarted on the way to seal 3.
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs.back().id, kOfficialOtherEffect);
    EXPECT_EQ(screen()->seals().effect(), sprite) << "one sprite for the page";
}

TEST_F(OfficialScreen, TheCountdownLabelsFollowTheSealInForce) {
    openSeals();
    // 3600 seconds left and started just now, hence exactly one hour in the label.
    giveBuff(900, 3600);
    // Seal 1 selected, seal 2 in force.
    reply(sealData(1, 2, threeSeals()));
    EXPECT_FALSE(shown(seals(), "labBuffDesp"));
    EXPECT_FALSE(shown(seals(), "labBuffTime"));
    EXPECT_EQ(label(seals(), "labBuffTime"), "01时00分00S") << "counted though hidden";
    // Tapping alone switches the labels: they show only while the selected seal is the one in
    // force, here seal 2, and no new push is needed.
    tapThrough(cell(2));
    frames(1);
    EXPECT_TRUE(shown(seals(), "labBuffDesp"));
    EXPECT_TRUE(shown(seals(), "labBuffTime"));
    tapThrough(cell(3));
    frames(1);
    EXPECT_FALSE(shown(seals(), "labBuffDesp"));
    EXPECT_FALSE(shown(seals(), "labBuffTime"));
    tapThrough(cell(2));
    frames(1);
    EXPECT_TRUE(shown(seals(), "labBuffTime"));
}

TEST_F(OfficialScreen, TheBuffTableDecidesTheCountdown) {
    openSeals();
    auto time = [&] { return label(seals(), "labBuffTime"); };
    // No table for the character: the labels keep their state.
    reply(sealData(1, 1, threeSeals()));
    EXPECT_TRUE(shown(seals(), "labBuffTime"));
    EXPECT_EQ(time(), "");
    // A table without the seal's buff: hidden.
    giveBuff(901, 100);
    reply(sealData(1, 1, threeSeals()));
    EXPECT_FALSE(shown(seals(), "labBuffTime"));
    EXPECT_FALSE(shown(seals(), "labBuffDesp"));
    // The buff, started 10 seconds ago with 70 left then.
    giveBuff(900, 70, 10);
    reply(sealData(1, 1, threeSeals()));
    EXPECT_TRUE(shown(seals(), "labBuffTime"));
    EXPECT_EQ(time(), "00时01分00S");
    // Moves the clock on without a push, so the drop from 60 to 55 seconds comes from the running
    // count itself.
    seconds(5);
    EXPECT_EQ(time(), "00时00分55S");
    // One that has run out leaves the text and the running count.
    giveBuff(900, 5, 10);
    reply(sealData(1, 1, threeSeals()));
    EXPECT_EQ(time(), "00时00分55S");
    seconds(1);
    EXPECT_EQ(time(), "00时00分54S") << "the count running goes on";
    // A new one replaces the running count.
    giveBuff(900, 3);
    reply(sealData(1, 1, threeSeals()));
    EXPECT_EQ(time(), "00时00分03S");
    // Far past the three seconds, to show that the label rests on its last value and neither
    // reaches zero nor goes negative.
    seconds(10);
    EXPECT_EQ(time(), "00时00分01S") << "the count ends showing one second";
}

TEST_F(OfficialScreen, AHugeBuffTimeCountsWithoutOverflow) {
    openSeals();
    // Far beyond any 64-bit integer; in C++ converting such a double directly is undefined. The
    // test fixes no exact text and asks only that there is one and that it has no minus sign.
    giveBuff(900, 1e300);
    reply(sealData(1, 1, threeSeals()));
    const std::string shownTime = label(seals(), "labBuffTime");
    EXPECT_FALSE(shownTime.empty());
    EXPECT_EQ(shownTime.find('-'), std::string::npos) << shownTime;
}

TEST_F(OfficialScreen, TheExchangeButtonAndTheReplaceConfirmation) {
    openSeals();
    tapThrough(on(seals(), "btnDH"));
    frames(1);
    // level is the selected seal and pass 0 marks a first request. Only the server can ask for a
    // confirmation, through showReplaceTip, and the confirmed request repeats with pass 1.
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "reqShengYin"}, {"params", {{"level", 1}, {"pass", 0}}}})});
    forgetRequests();
    reply({{"cmd", "showReplaceTip"}});
    auto asks = named(Notify::EVENT_SHOW_TIPS);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].get<std::string>("str"), "confirm");
    EXPECT_EQ(asks[0].get<std::string>("lblConfirm"), "兑换新的官印将替换掉现有的官印，是否继续？");
    EXPECT_EQ(asks[0].get<std::string>("btnConfirm"), "是");
    EXPECT_EQ(asks[0].get<std::string>("btnCancel"), "否");
    EXPECT_TRUE(sent().empty()) << "nothing before the answer";
    // The selection changes before the answer: the new one is sent.
    tapThrough(cell(4));
    frames(1);
    const auto* confirm = asks[0].ref<std::function<void()>>("confirmCallBack");
    // Both the pointer and the function behind it are checked, since calling an empty
    // std::function throws.
    ASSERT_TRUE(confirm && *confirm);
    (*confirm)();
    frames(1);
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "reqShengYin"}, {"params", {{"level", 4}, {"pass", 1}}}})});
}

TEST_F(OfficialScreen, ARepushedListBringsTheSelectedFirstSealBackIntoViewAfterTheListWasScrolled) {
    // The scrolling runs as a widget animation, so without this callback the frames below would
    // not move the list.
    host::Director::getInstance().addFrameCallback("widgets", [](float dt) { host::advanceWidgetAnimations(dt); });
    openSeals(10);
    auto list = on<UITableView>(seals(), "listGY");
    ASSERT_TRUE(list);
    ASSERT_EQ(screen()->curSelectIdx(), 1);
    auto offset = [&] { return list->getContainer()->getPositionY(); };
    // Each tap moves one cell of 106 and the 30 frames let the movement finish before the next.
    // Four taps take the offset from -636 to -636 + 424 = -212, which puts the first cell out of
    // view.
    for (int i = 0; i < 4; ++i) {
        tapThrough(on(seals(), "btnDown"));
        frames(30);
    }
    ASSERT_FLOAT_EQ(offset(), -212.f);
    ASSERT_FALSE(cell(1));
    json again = json::array();
    for (int i = 1; i <= 10; ++i)
        again.push_back({{"id", i}});
    reply({{"cmd", "updateGuanYinList"}, {"dataList", again}});
    frames(30);
    // Ten cells of 106 make 1060 in a view of 424, so the top of the list is at 424 - 1060 = -636.
    // The push scrolls back there because the selected seal is the first.
    EXPECT_FLOAT_EQ(offset(), -636.f);
    EXPECT_TRUE(cell(1));
    EXPECT_TRUE(marked(1));
}

TEST_F(OfficialScreen, TheScrollButtonsMoveTheListOneCellAndNeitherAskNorSelect) {
    // The list scrolls as a widget animation, which the client's frame advances.
    host::Director::getInstance().addFrameCallback("widgets", [](float dt) { host::advanceWidgetAnimations(dt); });
    openSeals(10);
    auto list = on<UITableView>(seals(), "listGY");
    ASSERT_TRUE(list);
    // Ten cells of 106 in a view of 424: the list opens at its top, the fifth seal out of view.
    auto offset = [&] { return list->getContainer()->getPositionY(); };
    EXPECT_FLOAT_EQ(offset(), -636.f);
    EXPECT_FALSE(cell(5));
    screentest::PlayedSounds sounds;
    tapThrough(on(seals(), "btnUp"));
    frames(30);
    // At the top already, so the tap changes nothing, yet it still plays its click; the three
    // sounds below include this one.
    EXPECT_FLOAT_EQ(offset(), -636.f) << "nothing above the first seal";
    tapThrough(on(seals(), "btnDown"));
    frames(30);
    // One cell down: -636 + 106 = -530, which brings the fifth cell into view.
    EXPECT_FLOAT_EQ(offset(), -530.f);
    EXPECT_TRUE(cell(5));
    tapThrough(on(seals(), "btnUp"));
    frames(30);
    EXPECT_FLOAT_EQ(offset(), -636.f);
    EXPECT_EQ(sounds.files(),
              (std::vector<std::string>{"sound/btnclick.mp3", "sound/btnclick.mp3", "sound/btnclick.mp3"}));
    EXPECT_EQ(screen()->curSelectIdx(), 1) << "a cell below the list takes no tap meant for a button";
    EXPECT_TRUE(marked(1));
    EXPECT_TRUE(sent().empty());
}

// --- the honour sub-page

TEST_F(OfficialScreen, GetHonourAsksThenShowsTheOffersAndASecondTapHides) {
    openSeals();
    tapThrough(on(seals(), "btnGetRy"));
    frames(1);
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "reqBuyHonourData"}, {"params", json::object()}})});
    // The tap only asks. The sub-page is built when the offers arrive, so until then there is
    // none.
    EXPECT_FALSE(honour());
    reply({{"cmd", "senderBuyHonourData"},
           {"curVcion", 1000},
           {"curBVcion", 2.5},
           {"data", json::array({{{"name", "荣誉令"}, {"money", 10}, {"id", 10003}, {"storeId", 7}}})}});
    settle(2);
    auto sub = honour();
    ASSERT_TRUE(sub && sub->isVisible());
    EXPECT_EQ(sub->getParent(), seals().get());
    EXPECT_EQ(label(sub, "lblVcoin"), "1000");
    EXPECT_EQ(label(sub, "lblBVcoin"), "2.5");
    EXPECT_EQ(on<host::ImageView>(sub, "imgBg")->getTextureName(), "needload/img_rybuy_bg.png");
    auto list = on<UITableView>(sub, "listBuyHonour");
    auto row = list ? list->getModelByIndex(1) : nullptr;
    ASSERT_TRUE(row);
    EXPECT_EQ(label(row, "labName"), "荣誉令");
    EXPECT_EQ(label(row, "labPrice"), "10");
    forgetRequests();
    tapThrough(row->findByName("btnBuy"));
    frames(1);
    // The index is the offer's store id 7 and not the item id 10003, and the action differs from
    // the rank page's shop, which sends swBuy.
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "reqBuyHonour"}, {"params", {{"index", 7}}}})});

    forgetRequests();
    tapThrough(on(seals(), "btnGetRy"));
    frames(1);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_TRUE(sent().empty()) << "hiding asks nothing";
    // The button acts by whether the sub-page is showing: showing, it hides without a request;
    // hidden, it asks again and waits for the push to show it.
    tapThrough(on(seals(), "btnGetRy"));
    frames(1);
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "reqBuyHonourData"}, {"params", json::object()}})});
    // A balance that is no number shows 0. The empty data also clears the rows, and the list
    // pointer taken earlier can still be used because the sub-page is reused.
    reply({{"cmd", "senderBuyHonourData"}, {"curVcion", "x"}, {"data", json::array()}});
    EXPECT_EQ(honour(), sub) << "built once";
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(label(sub, "lblVcoin"), "0");
    EXPECT_FALSE(list->getModelByIndex(1));
}

TEST_F(OfficialScreen, TheHonourSubPageBackAndRechargeButtons) {
    openSeals();
    reply({{"cmd", "senderBuyHonourData"}, {"curVcion", 1}, {"curBVcion", 2}, {"data", json::array()}});
    auto sub = honour();
    ASSERT_TRUE(sub);
    screentest::PlayedSounds sounds;
    // Cleared after the sub-page is up, so the first open event found below is the one from the
    // recharge button.
    events.clear();
    tapThrough(on(sub, "btnChongZhi"));
    frames(1);
    auto opens = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_FALSE(opens.empty());
    EXPECT_EQ(opens[0].get<std::string>("str"), "panel_charge");
    EXPECT_TRUE(sounds.files().empty()) << "the recharge button plays no click sound";
    // Closed again before tapping the back button, and the check after it shows that opening the
    // recharge panel did not close this one.
    close("panel_charge");
    frames(1);
    ASSERT_TRUE(isOpen(kOfficialMenuKey));
    tapThrough(on(sub, "btnback"));
    frames(1);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/btnclick.mp3"});
    // The balances change only with the next offers push.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    frames(1);
    EXPECT_EQ(label(sub, "lblVcoin"), "1");
}

TEST_F(OfficialScreen, ANewOpeningStartsAfresh) {
    openSeals();
    // Leaves a selection other than the starting one behind, so the 1 seen after reopening cannot
    // be a leftover. The second opening uses the other key, so the selection must not pass between
    // the two either.
    tapThrough(cell(4));
    frames(1);
    ASSERT_EQ(screen()->curSelectIdx(), 4);
    close(kOfficialMenuKey);
    frames(1);
    openOfficial(kOfficialMainKey);
    EXPECT_EQ(screen()->curSelectIdx(), 1);
    EXPECT_FALSE(seals());
    EXPECT_TRUE(screen()->shopSwData().empty());
}

} // namespace panel_official_test
