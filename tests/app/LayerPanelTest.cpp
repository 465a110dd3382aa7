/*
 * Drives the panel manager with the same NetClient events the game uses: the fixture's open and
 * close helpers dispatch a request with the key under "str", and the manager looks that key up in
 * a registry of test rows and builds its screen. The test screens share one ScreenLog, reached
 * through g_log, which both records their callbacks and holds the switches that change their
 * behaviour. Alert layer and manager must be in the scene before a request is sent, since the
 * manager listens while it is there. A second open request for an open key closes it, so the order
 * of requests matters in these tests.
 */
#include "app/layers/LayerPanel.h"
#include "app/AppLinks.h"
#include "app/GameEvent.h"
#include "app/init.h"
#include "app/layers/LayerAlert.h"
#include "app/ui/UILayoutLoader.h"
#include "app/util/Services.h"
#include "app/zuvek/api.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/FileUtils.h"
#include "support/TempDir.h"

#include "UtilWidgetFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace layer_panel_test {

// What the test screens did, shared by every instance.
struct ScreenLog {
    // A screen that refuses to build its view raises made but not views or opened, so the counters
    // can tell the stages of an opening apart.
    int made = 0, views = 0, opened = 0, closed = 0, topClosed = 0, heard = 0;
    std::vector<NotifyEvent> openRecords;
    std::vector<std::pair<std::string, std::string>> pushes;
    // While true, checkPanelClose answers false and the manager has to leave the screen open.
    bool veto = false;
    bool noView = false;
    bool showTips = false;
    // Smaller than the 400 x 300 rows on purpose: the rest of the holder is where the tap-to-close
    // tests touch.
    host::Size rootSize{200, 100};
    // Widget names handed out as gesture-blocking areas; a name without a widget may be listed
    // too.
    std::vector<std::string> blocked;
};
// Does not own the log. Test screens dereference it without a null check, so it must be set before
// the first screen is made and stay set until the last one is closed.
ScreenLog* g_log = nullptr;

// A small screen: a root of the configured size with a widget "blk", listening to level changes.
class TestScreen : public PanelModule {
public:
    TestScreen() { ++g_log->made; }
    host::WidgetPtr initView(const NotifyEvent&) override {
        // Returns before counting, so views counts roots that were really handed to the manager.
        if (g_log->noView)
            return nullptr;
        ++g_log->views;
        auto root = host::Widget::create();
        root->setContentSize(g_log->rootSize);
        auto blk = host::Widget::create();
        blk->setName("blk");
        blk->setContentSize({10, 20});
        blk->setPosition(50, 50);
        root->addChild(blk);
        // With this mark on the root, a tap beside the root goes to closeTopPanel instead of
        // closing the panel.
        if (g_log->showTips)
            root->setUserValue("showTips", true);
        return root;
    }
    void onPanelOpen(const NotifyEvent& record) override {
        ++g_log->opened;
        g_log->openRecords.push_back(record);
        // Registered through the screen's own events() and not removed here; a later test checks
        // that the listener is gone once the screen is closed.
        events().addEventListener(std::string(Notify::EVENT_LEVEL_CHANGE), [](const NotifyEvent&) { ++g_log->heard; });
    }
    bool checkPanelClose() override { return !g_log->veto; }
    void onPanelClose() override { ++g_log->closed; }
    std::vector<std::string> getBlockedArea() override { return g_log->blocked; }
    void closeTopPanel() override { ++g_log->topClosed; }
    void onPushPanelData(const std::string& type, const std::string& data) override {
        g_log->pushes.emplace_back(type, data);
    }
};

// A screen built from a layout file, as real screens are.
class LayoutScreen : public PanelModule {
public:
    host::WidgetPtr initView(const NotifyEvent&) override { return UILayoutLoader::load("uilayout/AlertHint.uif"); }
};

// Base row for the registry below. For rows with res set, the name also selects the atlas:
// "TestAtlas" is loaded as "uipic/TestAtlas".
PanelRow testRow(float w, float h) {
    PanelRow r;
    r.name = "TestScreen";
    r.w = w;
    r.h = h;
    r.make = makePanel<TestScreen>;
    return r;
}

// Starts from the real registry, so that keys such as menu_bag and main_skill exist, then adds or
// replaces rows. Each added row differs from the base in the few settings its test looks at.
PanelRegistry testRegistry() {
    PanelRegistry reg = panel_all();
    PanelRow a = testRow(400, 300);
    // test_a alone among the added test rows has the close button and closeCall, so closing test_b
    // leaves log.closed unchanged.
    a.btnClose = true;
    a.closeCall = true;
    reg["test_a"] = a;
    reg["test_b"] = testRow(400, 300);
    PanelRow tap = testRow(400, 300);
    // Lets a tap inside the holder but beside the root close the panel.
    tap.noMask = true;
    reg["test_tap"] = tap;
    PanelRow slide = tap;
    // Same tap behaviour, but the holder first slides to the left and is removed when the movement
    // ends.
    slide.closeDir = 0;
    reg["test_slide"] = slide;
    PanelRow res = testRow(300, 200);
    // The view is built after the atlas has loaded; until then the holder exists but stays hidden.
    res.res = true;
    res.name = "TestAtlas";
    reg["test_res"] = res;
    // Two keys of one screen share its atlas.
    PanelRow shared = testRow(300, 200);
    shared.res = true;
    shared.name = "CommonUI";
    reg["test_shared_a"] = shared;
    reg["test_shared_b"] = shared;
    PanelRow left = testRow(300, 200);
    left.pos = "left";
    reg["test_left"] = left;
    // These keys have rules of their own in the manager, chosen by key and not by screen, so a
    // plain test screen is enough to exercise them.
    reg["panel_relive"] = testRow(300, 200);
    reg["panel_charge"] = testRow(300, 200);
    reg["panel_chongzhi"] = testRow(300, 200);
    reg["panel_mainTask"] = testRow(300, 200);
    PanelRow layout = testRow(300, 420);
    layout.make = makePanel<LayoutScreen>;
    reg["test_layout"] = layout;
    // Swaps the screen but keeps the registered row, because the drawing order and position of
    // these two keys are under test. at() throws if the key is missing from the real registry.
    reg["menu_bag"] = reg.at("menu_bag").screen(makePanel<TestScreen>);
    reg["menu_recycle"] = reg.at("menu_recycle").screen(makePanel<TestScreen>);
    reg["main_skill"].make = nullptr; // a fixed row whose screen is not built
    return reg;
}

struct Panels : utiltest::UtilWidgetFixture {
    // The log and hooks are set before the manager exists, so whatever it calls finds them. One
    // frame then runs, and the events and log lines of the setup are dropped to let tests count
    // from zero.
    Panels() {
        g_log = &log;
        // Reads the member at call time, which is why a test can flip inGame between two requests.
        GameEvent::links.isInGame = [this] { return inGame; };
        game::hooks.mainRoleLevel = [this] { return std::optional<int>(level); };
        alerts = LayerAlert::init();
        scene->addChild(alerts, 110);
        panels = LayerPanel::create(testRegistry());
        scene->addChild(panels, 50);
        frames(1);
        events.clear();
        logs.clear();
    }
    ~Panels() override {
        // Must come first: panels still open are closed as the manager leaves the scene, and their
        // screens write to g_log, which is cleared last.
        scene->removeAllChildren();
        // The hooks capture this fixture and would dangle in the next test. The globals below are
        // reset for the same reason: they outlive the fixture.
        GameEvent::links.isInGame = nullptr;
        game::hooks.mainRoleLevel = nullptr;
        NetClient.mBasicButtons = nlohmann::json::object();
        zuvekKuaFu.state = 0;
        PLATFORM_BANSHU = false;
        zuvek_quick_setplayer = false;
        NetClient.m_alertListAlert.clear();
        g_log = nullptr;
    }

    // Works as a toggle: for an open key the manager treats the request as a close. The key
    // overwrites any "str" already in extra.
    void open(const std::string& key, nlohmann::json extra = nlohmann::json::object()) {
        extra["str"] = key;
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, extra));
    }
    // The key "all" addresses every open panel instead of one.
    void close(const std::string& key, nlohmann::json extra = nlohmann::json::object()) {
        extra["str"] = key;
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, extra));
    }
    bool isOpen(const std::string& key) const { return panels->getPanel(key) != nullptr; }
    // Null for a closed key as well as for a holder without a backdrop, so callers that
    // dereference the result need the panel open.
    host::NodePtr backdropOf(const std::string& key) const {
        auto h = panels->getPanel(key);
        return h ? h->getChildByName("translucentBg") : nullptr;
    }
    // Began and ended at one point with the same touch id, which the dispatcher sees as a tap
    // without a drag.
    void tapAt(host::Vec2 world) {
        auto& t = host::TouchDispatcher::shared();
        t.touchBegan(1, world);
        t.touchEnded(1, world);
    }
    // Taps the middle of the widget's content. The assertion leaves this helper, not the calling
    // test, when the widget is missing.
    void tap(const host::NodePtr& w) {
        ASSERT_TRUE(w);
        host::Size s = w->getContentSize();
        tapAt(w->convertToWorldSpace({s.width / 2, s.height / 2}));
    }

    ScreenLog log;
    bool inGame = true;
    int level = 50;
    host::WidgetPtr alerts;
    // This reference keeps the manager alive after it is taken out of the scene, which the test of
    // leaving and re-entering depends on.
    LayerPanelPtr panels;
};

TEST_F(Panels, OpenBuildsFramesAndShowsTheScreenAndASecondRequestClosesIt) {
    open("test_a", {{"tab", 2}});
    ASSERT_TRUE(isOpen("test_a"));
    auto holder = panels->getPanel("test_a");
    EXPECT_EQ(holder->getName(), "test_a");
    EXPECT_TRUE(holder->isVisible());
    EXPECT_EQ(holder->getContentSize(), (host::Size{400, 300}));
    host::Size screen = host::Display::getInstance().getVisibleSize();
    EXPECT_EQ(holder->getPosition(), (host::Vec2{screen.width / 2, screen.height / 2}));
    EXPECT_EQ(log.made, 1);
    ASSERT_EQ(log.openRecords.size(), 1u);
    EXPECT_EQ(log.openRecords[0].get<int>("tab"), 2) << "the whole record reaches the screen";
    // The root's bottom-left corner on the holder's; the close button added at its top right.
    auto root = holder->findByName("blk")->getParent();
    // Half of the 200 x 100 root, so with a centred anchor its corner lies at (0, 0) of the
    // holder.
    EXPECT_EQ(root->getPosition(), (host::Vec2{100, 50}));
    auto closeBtn = root->getChildByName("panel_close");
    ASSERT_TRUE(closeBtn);
    // 15 px in from the root's right edge and 18 px down from its top: 200 - 15 and 100 - 18.
    EXPECT_EQ(closeBtn->getPosition(), (host::Vec2{185, 82}));
    EXPECT_FLOAT_EQ(closeBtn->getScale(), 1.2f);
    // Rows without noBoader get the two frame pictures.
    EXPECT_TRUE(holder->findByName("externalBg"));
    EXPECT_TRUE(holder->findByName("innerBg"));
    auto dict = named(Notify::EVENT_UPDATE_PANELDICT);
    ASSERT_EQ(dict.size(), 1u);
    EXPECT_EQ(dict[0].get<std::string>("pName"), "test_a");
    auto panelsRef = dict[0].ref<const LayerPanel::PanelDict*>("panels");
    ASSERT_TRUE(panelsRef);
    // Compares addresses: listeners receive the manager's own dictionary, not a snapshot of it.
    EXPECT_EQ(*panelsRef, &panels->panelDict());
    EXPECT_EQ(lastSent().a, "gui.moduleGuide.checkGuide");
    EXPECT_EQ(lastSent().b, R"({"actionid":"onPanelOpen","pName":"test_a"})");

    // From here the recorded events belong to the closing alone.
    events.clear();
    open("test_a");
    EXPECT_FALSE(isOpen("test_a"));
    // The test's own pointer keeps the object alive, so the released flag is what shows that the
    // manager took it down.
    EXPECT_TRUE(holder->isReleased());
    EXPECT_EQ(log.closed, 1);
    EXPECT_EQ(named(Notify::EVENT_END_GUIDE).size(), 1u);
    auto block = named(Notify::EVENT_GESTURE_BLOCK);
    ASSERT_EQ(block.size(), 1u);
    // An empty list tells the gesture code that the closed screen no longer blocks any area.
    EXPECT_EQ(block[0].fields["block"], nlohmann::json::array());
    ASSERT_EQ(named(Notify::EVENT_UPDATE_PANELDICT).size(), 1u);
    // The missing pName is what distinguishes the update after a close from the one after an open.
    EXPECT_FALSE(named(Notify::EVENT_UPDATE_PANELDICT)[0].has("pName"));
    EXPECT_EQ(lastSent().b, R"({"actionid":"onPanelClose","pName":"test_a"})");
    EXPECT_TRUE(panels->existPanels().empty());
    // A fresh instance at each opening.
    open("test_a");
    EXPECT_EQ(log.made, 2);
}

TEST_F(Panels, GatesAndTheirNotices) {
    inGame = false;
    open("test_a");
    EXPECT_FALSE(isOpen("test_a"));
    inGame = true;

    PLATFORM_BANSHU = true;
    open("panel_charge");
    EXPECT_FALSE(isOpen("panel_charge"));
    PLATFORM_BANSHU = false;

    makeRole(1, 1);
    // A dead role may still open the revive and charge panels, while an ordinary key is refused.
    role->getNetGhost()->setNetValue(Const::net_dead, int64_t(1));
    for (const char* key : {"test_a", "panel_relive", "panel_charge"})
        open(key);
    EXPECT_FALSE(isOpen("test_a"));
    EXPECT_TRUE(isOpen("panel_relive"));
    EXPECT_TRUE(isOpen("panel_charge"));
    // With the dead role gone, the requests below meet their own gates instead of this one.
    role.reset();

    // Unknown keys are ignored silently; a row whose screen is not built logs one line.
    open("no_such_key");
    open("");
    EXPECT_TRUE(logs.empty());
    open("main_skill");
    EXPECT_FALSE(isOpen("main_skill"));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("main_skill"), std::string::npos);

    // The role is at level 50 and the button needs 60, so the notice is put together from funcname
    // and that level.
    NetClient.mBasicButtons["test_b"] = {{"opened", false}, {"level", 60}, {"funcname", "背包"}};
    events.clear();
    open("test_b");
    EXPECT_FALSE(isOpen("test_b"));
    ASSERT_EQ(NetClient.m_alertListAlert.size(), 1u);
    EXPECT_EQ(NetClient.m_alertListAlert.back(), "背包功能暂未开放，60级开放");
    // The level is still too low here, so the new text shows that the cross-server state takes
    // precedence over the level notice.
    zuvekKuaFu.state = 1;
    open("test_b");
    EXPECT_EQ(NetClient.m_alertListAlert.back(), "跨服状态中~");
    zuvekKuaFu.state = 0;
    level = 60;
    open("test_b");
    EXPECT_EQ(NetClient.m_alertListAlert.size(), 2u) << "level reached but not opened: no notice";
    EXPECT_FALSE(isOpen("test_b"));
    EXPECT_EQ(named(Notify::EVENT_ADD_ALERT).size(), 2u);
    // The two are panel_relive and panel_charge, still open from the dead-role step.
    EXPECT_TRUE(panels->existPanels().size() == 2u) << "refused requests leave no entry";
}

TEST_F(Panels, MainTaskHidesTipsAndAlertsFirstAndQuickPlayerFlagIsOneShot) {
    zuvek_quick_setplayer = true;
    open("panel_mainTask");
    EXPECT_FALSE(zuvek_quick_setplayer);
    auto tips = named(Notify::EVENT_HANDLE_TIPS);
    ASSERT_EQ(tips.size(), 1u);
    // The default of true makes the check fail if the field is missing, not just if it is true.
    EXPECT_FALSE(tips[0].get<bool>("visible", true));
    auto alert = named(Notify::EVENT_PANEL_ON_ALERT);
    ASSERT_EQ(alert.size(), 1u);
    EXPECT_EQ(alert[0].get<std::string>("panel"), "all");
}

TEST_F(Panels, CloseButtonReopensFromWithItsParamUnlessRefused) {
    // Gives the close button's picture a 40 x 40 size, so the button has an area that the tap can
    // hit.
    host::setPictureSizeResolver([](const std::string& name, host::TextureResType) -> std::optional<host::Size> {
        if (name == LayerPanel::kCloseButton)
            return host::Size{40, 40};
        return std::nullopt;
    });
    open("test_a", {{"from", "test_b"}, {"mParam", {{"tab", 3}}}});
    tap(panels->getPanel("test_a")->findByName("panel_close"));
    EXPECT_FALSE(isOpen("test_a"));
    ASSERT_TRUE(isOpen("test_b"));
    EXPECT_EQ(log.openRecords.back().fields["mParam"], (nlohmann::json{{"tab", 3}}));
    // Left open, test_b would spoil the check below that it was not reopened.
    close("test_b");

    open("test_a", {{"from", "test_b"}});
    makeRole(1, 1);
    // The role dies after test_a has opened, since a dead role could not open it. The reopening of
    // test_b then runs into that gate.
    role->getNetGhost()->setNetValue(Const::net_dead, int64_t(1));
    tap(panels->getPanel("test_a")->findByName("panel_close"));
    EXPECT_FALSE(isOpen("test_a"));
    EXPECT_FALSE(isOpen("test_b"));
    // The resolver is global to the host and must not reach the next test.
    host::setPictureSizeResolver(nullptr);
}

TEST_F(Panels, OnlyTheBackdropOfTheLastRequestShowsAndAlertsHideThemAll) {
    open("test_a");
    open("test_b");
    EXPECT_FALSE(backdropOf("test_a")->isVisible());
    EXPECT_TRUE(backdropOf("test_b")->isVisible());
    // The backdrop spans the visible screen, not the 400 x 300 holder.
    EXPECT_EQ(backdropOf("test_a")->getContentSize(), host::Display::getInstance().getVisibleSize());

    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_PANEL_ON_ALERT, {{"panel", "hint"}, {"visible", true}}));
    // While an alert is up, no panel shows its backdrop; closing the alert brings back that of the
    // last request.
    EXPECT_FALSE(backdropOf("test_b")->isVisible());
    auto hint = LayerAlert::state().hint.lock();
    ASSERT_TRUE(hint);
    LayerAlert::handleAlertClose();
    EXPECT_TRUE(backdropOf("test_b")->isVisible());

    // A panel closing closes every alert dialog, also one another screen asked for.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_PANEL_ON_ALERT, {{"panel", "hint"}, {"visible", true}}));
    EXPECT_TRUE(hint->isVisibleInTree());
    close("test_b");
    EXPECT_FALSE(hint->isVisible());
    // With test_b gone, the panel opened before it becomes the last request and gets its backdrop
    // back.
    EXPECT_TRUE(backdropOf("test_a")->isVisible());
    // The alert layer draws above the panel manager.
    EXPECT_GT(alerts->getLocalZOrder(), panels->getLocalZOrder());
}

TEST_F(Panels, DrawingOrdersOfHoldersAndTheEffectLayer) {
    // Opens the same keys in two opposite orders, proving that the drawing order comes from the
    // row and not from the sequence of requests.
    for (const auto& order : std::vector<std::vector<std::string>>{{"menu_bag", "menu_recycle", "test_b"},
                                                                   {"test_b", "menu_recycle", "menu_bag"}}) {
        for (const auto& key : order)
            open(key);
        auto bag = panels->getPanel("menu_bag"), recycle = panels->getPanel("menu_recycle"),
             plain = panels->getPanel("test_b");
        EXPECT_EQ(bag->getLocalZOrder(), 999);
        EXPECT_EQ(recycle->getLocalZOrder(), 998);
        EXPECT_EQ(plain->getLocalZOrder(), 0);
        EXPECT_EQ(recycle->getPosition(), (host::Vec2{1400, 510}));
        EXPECT_EQ(panels->getEffectPanel()->getLocalZOrder(), LayerPanel::kEffectZOrder);
        // The effect layer must not take touches, or it would keep them from the panels.
        EXPECT_FALSE(panels->getEffectPanel()->isTouchEnabled());
        // Needed between the two passes: opening a key that is still open would close it.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", "all"}}));
        EXPECT_TRUE(panels->panelDict().empty());
    }
}

TEST_F(Panels, PushesReachOpenScreensOnlyAndClosedScreensHearNothing) {
    open("test_a");
    open("test_b");
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_LEVEL_CHANGE));
    // One count from each of the two open screens, since every instance registers its own
    // listener.
    EXPECT_EQ(log.heard, 2);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_PUSH_PANEL_DATA, {{"type", "bagInfo"}, {"data", "{\"a\":1}"}}));
    EXPECT_EQ(log.pushes.size(), 2u);
    close("test_a");
    close("test_b");
    log.pushes.clear();
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_LEVEL_CHANGE));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_PUSH_PANEL_DATA, {{"type", "bagInfo"}, {"data", "{}"}}));
    EXPECT_EQ(log.heard, 2);
    EXPECT_TRUE(log.pushes.empty());
    EXPECT_EQ(NetClient.listenerCount(Notify::EVENT_LEVEL_CHANGE), 1u) << "only the fixture's recorder";
}

TEST_F(Panels, VetoKeepsAScreenOpenAndAllClosesTheOthers) {
    open("test_a");
    open("test_b");
    log.veto = true;
    // A repeated open is a request to close, so it asks the screen and is refused like an explicit
    // close.
    open("test_a");
    EXPECT_TRUE(isOpen("test_a"));
    close("all");
    EXPECT_TRUE(isOpen("test_a"));
    EXPECT_TRUE(isOpen("test_b"));
    log.veto = false;
    close("all");
    EXPECT_TRUE(panels->panelDict().empty());
    // Two panels were closed, but test_b's row has no closeCall.
    EXPECT_EQ(log.closed, 1) << "only the closeCall row hears onPanelClose";
}

TEST_F(Panels, AtlasRowsBuildAfterTheLoadAndAClosedKeyBuildsNothing) {
    open("test_res");
    auto holder = panels->getPanel("test_res");
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->isVisible());
    // The holder is already registered under its key although initView has not run, so a second
    // request can still find and close it.
    EXPECT_EQ(log.views, 0);
    frames_callback("uipic/TestAtlas");
    EXPECT_EQ(log.views, 1);
    EXPECT_TRUE(holder->isVisible());
    close("test_res");

    open("test_res");
    open("test_res"); // closes the hidden holder while its atlas loads
    EXPECT_FALSE(isOpen("test_res"));
    frames_callback("uipic/TestAtlas");
    // The count stays at 1 because the finished load finds its key closed and builds nothing.
    EXPECT_EQ(log.views, 1);
    inGame = true;
    open("test_res");
    // The game state is checked again when the load finishes, not just at the request.
    inGame = false;
    frames_callback("uipic/TestAtlas");
    EXPECT_EQ(log.views, 1) << "the game scene ended meanwhile";
    inGame = true;
}

TEST_F(Panels, AnAtlasStaysWhileAnotherKeyOfItsScreenIsOpen) {
    testsupport::TempDir art;
    std::filesystem::create_directories(art.path() + "uipic");
    // The explicit length of 24 keeps the zero bytes, at the first of which a plain string would
    // end. The temporary stream is closed at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(art.path() + "uipic/CommonUI.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x03\0\0\0\x02", 24); // a size is enough
    auto& files = host::FileUtils::getInstance();
    // Search paths are shared by the whole process, so the old list is kept and put back at the
    // end.
    const auto paths = files.getSearchPaths();
    files.addSearchPath(art.path(), true);
    auto& textures = core::CacheManager::getInstance();
    const std::string picture = "uipic/CommonUI.png";
    open("test_shared_a");
    frames_callback("uipic/CommonUI");
    open("test_shared_b");
    frames_callback("uipic/CommonUI");
    // Puts the picture into the cache, giving the checks below a texture whose removal can be
    // seen.
    ASSERT_TRUE(textures.addImage(picture, true)) << "the stand-in art has this picture";
    close("test_shared_a");
    EXPECT_TRUE(textures.getTextureForKey(picture)) << "the other key still shows it";
    close("test_shared_b");
    EXPECT_FALSE(textures.getTextureForKey(picture));
    files.setSearchPaths(paths);
}

TEST_F(Panels, ScreensWithoutAViewStayHiddenUntilTheNextRequest) {
    log.noView = true;
    open("test_b");
    ASSERT_TRUE(isOpen("test_b"));
    EXPECT_FALSE(panels->getPanel("test_b")->isVisible());
    EXPECT_EQ(log.opened, 0);
    // The hidden panel keeps its entry, so this request closes it instead of trying to build the
    // view again.
    open("test_b");
    EXPECT_FALSE(isOpen("test_b"));
}

TEST_F(Panels, TapToCloseSlideOutAndShowTips) {
    open("test_tap");
    auto holder = panels->getPanel("test_tap");
    // Inside the holder but outside the 200 x 100 root.
    tapAt(holder->convertToWorldSpace({390, 290}));
    EXPECT_FALSE(isOpen("test_tap"));

    open("test_slide");
    holder = panels->getPanel("test_slide");
    host::Vec2 start = holder->getPosition();
    tapAt(holder->convertToWorldSpace({390, 290}));
    // With closeDir set, the entry outlives the tap: after 0.1 s the holder has moved left, and
    // after 0.3 s in total it is gone.
    EXPECT_TRUE(isOpen("test_slide"));
    seconds(0.1);
    EXPECT_LT(holder->getPositionX(), start.x);
    seconds(0.2);
    EXPECT_FALSE(isOpen("test_slide"));

    log.showTips = true;
    open("test_tap");
    holder = panels->getPanel("test_tap");
    tapAt(holder->convertToWorldSpace({390, 290}));
    // The marked root hands the tap to the screen's closeTopPanel, and the panel itself stays.
    EXPECT_TRUE(isOpen("test_tap"));
    EXPECT_EQ(log.topClosed, 1);

    // The request can ask for a slide and its direction itself, although this row has no closeDir.
    close("test_tap", {{"anima", true}, {"dir", 1}});
    seconds(0.3);
    EXPECT_FALSE(isOpen("test_tap"));
}

TEST_F(Panels, LeftRowsBlockedAreasAndLookUps) {
    log.blocked = {"blk", "missing"};
    open("test_left");
    auto holder = panels->getPanel("test_left");
    auto root = holder->findByName("blk")->getParent();
    // Anchored at the middle of its left edge, the root's position is that edge, which can be
    // compared directly with the visible origin.
    EXPECT_EQ(root->getAnchorPoint(), (host::Vec2{0, 0.5f}));
    host::Vec2 world = root->getParent()->convertToWorldSpace(root->getPosition());
    host::Vec2 origin = host::Display::getInstance().getVisibleOrigin();
    EXPECT_NEAR(world.x, origin.x, 0.01);
    auto block = named(Notify::EVENT_GESTURE_BLOCK);
    ASSERT_EQ(block.size(), 1u);
    // Two names were listed, but "missing" has no widget and is skipped.
    ASSERT_EQ(block[0].fields["block"].size(), 1u);
    // The area is given in screen units: the 10 px width of "blk" times the game scale.
    EXPECT_FLOAT_EQ(block[0].fields["block"][0]["width"].get<float>(), 10 * Const::gameScale());

    auto guide = panels->getGuideWidget("test_left", "blk");
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->first->getName(), "blk");
    EXPECT_TRUE(guide->second);
    EXPECT_FALSE(panels->getGuideWidget("test_a", "blk"));

    bindPanelManager(panels);
    EXPECT_EQ(util::services().getPanel("test_left"), holder);
    EXPECT_FALSE(util::services().getPanel("test_a"));
    // The scene holds a reference as well, so both have to go before the lookup is tried without a
    // manager.
    panels.reset();
    scene->removeAllChildren();
    EXPECT_FALSE(util::services().getPanel("test_left"));
}

TEST_F(Panels, LeavingTheSceneClosesEveryPanelAndDropsTheListeners) {
    open("test_a");
    open("test_b");
    // Leaving the scene ends the subscription too, so the next request goes unheard; adding the
    // manager back subscribes it again.
    panels->removeFromParent(false);
    EXPECT_TRUE(panels->panelDict().empty());
    open("test_a");
    EXPECT_FALSE(isOpen("test_a"));
    scene->addChild(panels, 50);
    open("test_a");
    EXPECT_TRUE(isOpen("test_a"));
}

TEST_F(Panels, AddButtonCloseOnlyWithoutADirectCloseChild) {
    auto w = host::Widget::create();
    w->setContentSize({100, 80});
    auto b = LayerPanel::addButtonClose(w);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getNormalTexture(), "btn_panel_close");
    EXPECT_FLOAT_EQ(b->getZoomScale(), -0.12f);
    // The same inset as for a panel root: 100 - 15 and 80 - 18.
    EXPECT_EQ(b->getPosition(), (host::Vec2{85, 62}));
    // The first call left a close button among the direct children, so the second adds none and
    // returns nothing.
    EXPECT_FALSE(LayerPanel::addButtonClose(w));
}

// Every registered screen opens and closes headless; later screens are covered by their rows.
TEST_F(Panels, TheRechargeScreenStopsAutomaticFightingWhileTheMainTaskCanRun) {
    int stops = 0;
    game::hooks.mainRoleStopAutoFight = [&] { ++stops; };
    const struct {
        std::optional<int32_t> state;
        int stops;
    } cases[] = {{std::nullopt, 0}, {11, 0}, {12, 1}, {39, 1}, {-8, 1}, {-9, 0}};
    // The pairs 11 and 12, and -8 and -9, straddle the edges: 12 and -8 stop the fight, 11 and -9
    // do not.
    for (const auto& c : cases) {
        stops = 0;
        NetClient.mTasks.clear();
        // Indexing creates the entry, so it is done just when a state is given; otherwise the "no
        // main task" case would have a task.
        if (c.state)
            NetClient.mTasks[1000].mState = *c.state;
        open("panel_chongzhi");
        ASSERT_TRUE(isOpen("panel_chongzhi"));
        close("panel_chongzhi");
        // Opened before the count is checked, to show that this key adds no stop of its own.
        open("panel_charge");
        close("panel_charge");
        EXPECT_EQ(stops, c.stops) << (c.state ? std::to_string(*c.state) : "no main task");
    }
    NetClient.mTasks.clear();
    // The hook captures the local counter by reference and must not outlive this test.
    game::hooks.mainRoleStopAutoFight = nullptr;
}

} // namespace layer_panel_test
