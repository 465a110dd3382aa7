/*
 * Drives the running game scene from entry to exit. Module load publishes the handlers to the
 * engine by name and ties them to event ids; the engine then calls scene entry, the frame update
 * and scene exit. Entry resets the shared record, starts the ping, subscribes to network events
 * and queues the step that builds the screen parts and sends the first requests. The flag
 * MAIN_IS_IN_GAME gates both building and the frame loop. A lost connection clears it, shows a
 * wait overlay and retries; an answer leads to the "waiting" scene, six silent tries lead to the
 * login.
 */
#include "app/zuvek/ui/UISceneGame.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/GlobalDef.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/PlatformTool.h"
#include "app/UserConfig.h"
#include "app/config/ItemConfig.h"
#include "app/layers/LayerAlert.h"
#include "app/layers/LayerPanel.h"
#include "app/ui/UILayoutLoader.h"
#include "app/util/Encoding.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/base.h"
#include "app/zuvek/game.h"
#include "app/zuvek/myapp.h"
#include "app/zuvek/scenes/login.h"
#include "app/zuvek/ui/UISceneGameModules.h"
#include "core/CacheManager.h"
#include "core/Downloader.h"
#include "core/GameScene.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/ScriptEvents.h"
#include "core/SocketManager.h"
#include "host/Action.h"
#include "host/Director.h"
#include "host/Display.h"
#include "host/ImageView.h"
#include "host/Layer.h"
#include "host/Log.h"
#include "host/Text.h"

#include <cmath>

namespace {

using core::argAt;
using core::Args;

// Encodes a JSON payload into text before sending it to the given script path. Calls that already
// have a plain string go straight to PushScriptTable instead.
void pushScript(const std::string& path, const nlohmann::json& payload) {
    NetClient.PushScriptTable(path, util::encode(payload));
}

// With the 5-second pause after each try, six tries give the server 30 seconds before the return
// to login.
constexpr int kSceneGameReconnectTries = 6;
// Used twice when the tries run out: as the message shown at once and as the prompt the login
// scene shows on entry.
constexpr const char* kSceneGameConnectionLost = "服务器连接已断开";
constexpr int kSceneGameReconnectTag = 0x5245; // the overlay's running tries

// The overlay's line under the spinner: what happened and which try runs.
std::string sceneGameReconnectText(int attempt) {
    // For attempt 2 the text ends in "(2/6)". Attempts count from 1, so the last one reads
    // "(6/6)".
    return "与服务器的连接已断开,正在重新连接(" + std::to_string(attempt) + "/" +
           std::to_string(kSceneGameReconnectTries) + ")";
}

} // namespace

// ---------------------------------------------------------------- module load

void UISceneGameObject::loadModule() {
    // The record is cleared first, then the functions are registered by name, then the event ids
    // are bound to those names. Every name and id added here also belongs in the lists of
    // unloadModule. The handlers capture this object, so it has to outlive their registration; the
    // global UISceneGame does.
    initVar();
    auto& se = core::ScriptEvents::getInstance();
    auto node = [](const Args& a) { return core::toNode(argAt(a, 0)); };
    // Wraps a handler without a result so that it returns the empty Value the script interface
    // expects. The handler is moved into the registered function, which therefore owns it after
    // loadModule returns; the reference to the event registry is used only during this call.
    auto reg = [&se](const char* name, std::function<void(const Args&)> fn) {
        se.registerFunction(name, [fn = std::move(fn)](const Args& a) {
            fn(a);
            return core::Value{};
        });
    };
    reg("scene_game_enter", [this, node](const Args& a) { scene_game_enter(node(a)); });
    reg("scene_game_exit", [this, node](const Args& a) { scene_game_exit(node(a)); });
    reg("game_scene_update", [this](const Args& a) { game_scene_update(core::toNumber(argAt(a, 0))); });
    reg("application_did_enter_background",
        [this](const Args& a) { application_did_enter_background(core::toInt(argAt(a, 0))); });
    reg("application_will_enter_foreground",
        [this](const Args& a) { application_will_enter_foreground(core::toInt(argAt(a, 0))); });
    reg("after_add_net_ghost", [this](const Args& a) { after_add_net_ghost(core::toInt(argAt(a, 0))); });
    reg("select_some_one", [this](const Args& a) {
        select_some_one(core::toInt(argAt(a, 0)), core::toObject<core::PixesGhost>(argAt(a, 1)));
    });
    reg("ghost_map_meet", [this](const Args& a) { ghost_map_meet(core::toInt(argAt(a, 0))); });
    reg("ghost_map_bye", [this](const Args& a) { ghost_map_bye(core::toInt(argAt(a, 0))); });
    reg("mainrole_auto_move", [this](const Args& a) {
        mainrole_auto_move(core::toInt(argAt(a, 0)), core::toInt(argAt(a, 1)), core::toInt(argAt(a, 2)));
    });
    // This function has no event id in the table below. It is reached by its name, when
    // scene_game_enter visits the ghosts of kind GHOST_DART.
    reg("show_dart_halo", [this](const Args& a) {
        showDartHalo(core::toInt(argAt(a, 0)), core::toObject<core::PixesGhost>(argAt(a, 1)));
    });
    // Binds by string, so a name here has to match a registered one letter for letter; the
    // compiler cannot catch a difference.
    const std::pair<int, const char*> bindings[] = {
        {core::SCRIPTEVENT_SCENE_GAME_ENTER, "scene_game_enter"},
        {core::SCRIPTEVENT_SCENE_GAME_EXIT, "scene_game_exit"},
        {core::SCRIPTEVENT_SCENE_GAME_UPDATE, "game_scene_update"},
        {core::SCRIPTEVENT_APPLICATION_DID_ENTER_BACKGROUND, "application_did_enter_background"},
        {core::SCRIPTEVENT_APPLICATION_WILL_ENTER_FOREGROUND, "application_will_enter_foreground"},
        {core::SCRIPTEVENT_AFTER_ADD_NET_GHOST, "after_add_net_ghost"},
        {core::SCRIPTEVENT_SELECT_SOME_ONE, "select_some_one"},
        {core::SCRIPTEVENT_MAP_MEET, "ghost_map_meet"},
        {core::SCRIPTEVENT_MAP_BYE, "ghost_map_bye"},
        {core::SCRIPTEVENT_MAINROLE_AUTOMOVE, "mainrole_auto_move"},
    };
    for (const auto& [id, name] : bindings)
        se.registerEvent(id, name);
    registerTouchCallbacks();
    loadEffects();
}

// Takes back what loadModule registered: eleven function names but ten event ids, because
// show_dart_halo is bound to no event. The closing initVar lets go of the scene nodes the record
// and fields still hold.
void UISceneGameObject::unloadModule() {
    auto& se = core::ScriptEvents::getInstance();
    for (const char* name :
         {"scene_game_enter", "scene_game_exit", "game_scene_update", "application_did_enter_background",
          "application_will_enter_foreground", "after_add_net_ghost", "select_some_one", "ghost_map_meet",
          "ghost_map_bye", "mainrole_auto_move", "show_dart_halo"})
        se.unregisterFunction(name);
    for (int id :
         {core::SCRIPTEVENT_SCENE_GAME_ENTER, core::SCRIPTEVENT_SCENE_GAME_EXIT, core::SCRIPTEVENT_SCENE_GAME_UPDATE,
          core::SCRIPTEVENT_APPLICATION_DID_ENTER_BACKGROUND, core::SCRIPTEVENT_APPLICATION_WILL_ENTER_FOREGROUND,
          core::SCRIPTEVENT_AFTER_ADD_NET_GHOST, core::SCRIPTEVENT_SELECT_SOME_ONE, core::SCRIPTEVENT_MAP_MEET,
          core::SCRIPTEVENT_MAP_BYE, core::SCRIPTEVENT_MAINROLE_AUTOMOVE})
        se.unregisterEvent(id);
    unregisterTouchCallbacks();
    unloadEffects();
    initVar();
}

host::Size UISceneGameObject::screenSize() {
    return host::Display::getInstance().getVisibleSize();
}

host::ScenePtr UISceneGameObject::enterGameScene() {
    auto scene = core::GameScene::create();
    host::Director::getInstance().replaceScene(scene);
    return scene;
}

// Replaces the whole record with a fresh one and empties the screen fields. The mainRole links are
// not part of either, so operations installed there survive from one scene to the next. The scene
// pointer is lost too, so anything that needs it has to run before.
void UISceneGameObject::initVar() {
    m_st = State{};
    clearFields();
}

// Drops only this object's references; it does not remove the nodes from the scene. A newly added
// screen field has to join one of these lists, or it would keep a node of the previous scene
// alive.
void UISceneGameObject::clearFields() {
    for (host::WidgetPtr* f : {&m_ltPartUI, &m_rtPartUI, &m_rbPartUI, &m_lcPartUI, &m_lbPartUI, &m_tcPartUI,
                               &m_cbPartUI, &InfoPart, &uiWanfaTips})
        f->reset();
    for (host::NodePtr* f : {&m_layerGuide, &m_LayerRockerRunning, &m_layerRocker, &m_layerTips, &m_layerTouch,
                             &m_layerAlert, &m_tipsManager, &m_layerVoice})
        f->reset();
    m_LayerPanel.reset();
}

// ---------------------------------------------------------------- entry

void UISceneGameObject::applySettingsPresets() {
    // A null value counts as never stored and gets the entry's default, while any other value,
    // false included, is set again unchanged. Nothing is written out here; both callers follow
    // with UserConfig::save().
    for (int page : {1, 2})
        for (const SettingEntry& e : Settings::page(page)) {
            const std::string key(e.con);
            const nlohmann::json stored = UserConfig::getConf(key);
            if (stored.is_null())
                UserConfig::setConf(key, Settings::defaultOn(e));
            else
                UserConfig::setConf(key, stored);
        }
}

// The order matters: the record is reset before the scene is stored in it, and the scene is stored
// before the listeners are subscribed, since their proxy is made from it.
void UISceneGameObject::scene_game_enter(const host::NodePtr& scene) {
    initVar();
    // Runs before the map test because this call may change what the test reads. With map id 0 the
    // method stops before raising the flag, starting the ping or queuing the build.
    NetClient.GameEnterMap();
    // Without a map the network client has gone back to login: the game is not entered.
    if (!NetClient.mNetMap.mMapID)
        return;
    MAIN_IS_IN_GAME = true;
    m_st.scene = scene;
    if (host::Node::isNull(scene))
        return;

    // The keep-alive: a ping every 3 s, the first 3 s after entry.
    auto ping = host::RepeatForever::create(
        host::Sequence::create({host::DelayTime::create(3.0), host::CallFunc::create([] { NetClient.Ping(); })}));
    // The tag names this job among the scene's actions. The ping also ends whenever all actions of
    // the scene are stopped, as onSocketError and scene_game_exit do.
    ping->setTag(kPingTag);
    scene->runAction(ping);

    // An absent setting is stored as 1.4 and applied; a number is applied as it is. A value of
    // another type is left alone and the zoom stays as the scene has it.
    const nlohmann::json scale = UserConfig::getConf("scale30");
    if (scale.is_null()) {
        UserConfig::setConf("scale30", 1.4);
        setGameScale(1.4);
    } else if (scale.is_number()) {
        setGameScale(scale.get<double>());
    }
    applySettingsPresets();
    UserConfig::save();

    // Downloads are permitted while the game scene runs; scene_game_exit turns both download
    // switches off again.
    game::downLoading = true;
    core::Downloader::getInstance().setDownloadAllowed(true);
    NetClient.socket().setNativePing(true);

    // The map layers are found by name below "shake_db". The "map_alive" layer is looked up only
    // once "map_dest" has been found, so alivelayer is never set without destlayer.
    if (host::NodePtr shake = scene->getChildByName("shake_db"); !host::Node::isNull(shake)) {
        host::NodePtr dest = shake->getChildByName("map_dest");
        if (!host::Node::isNull(dest)) {
            m_st.destlayer = dest;
            host::NodePtr alive = shake->getChildByName("map_alive");
            if (!host::Node::isNull(alive))
                m_st.alivelayer = alive;
        }
    }

    // The build is an action of the scene instead of a direct call, so stopping the scene's
    // actions before it has run cancels it.
    auto chain = host::CallFunc::create([this] { runBuildChain(); });
    chain->setTag(kChainTag);
    scene->runAction(chain);

    subscribeListeners();
    ItemConfig.SetAllConfigsType();
    // Handles ghosts that are already known at entry. The visits pass a function name, so
    // loadModule has to have registered "show_dart_halo" beforehand.
    auto& gm = core::GhostManager::getInstance();
    gm.visitGhosts(Const::GHOST_DART, "show_dart_halo");
    gm.visitGhosts(Const::GHOST_MONSTER, core::fn::handleMonsterVisible);
}

// Subscribes through a proxy made for the current scene, so m_st.scene must be set. Some events go
// directly to methods of this object; others go through the module registry under "UISceneGame"
// and depend on an operation of that name being registered there. Socket errors, connects and
// pongs feed the reconnect logic further down.
void UISceneGameObject::subscribeListeners() {
    auto p = NetClient.proxy(m_st.scene);
    p.addEventListener(std::string(Notify::EVENT_SHOW_PLOT), [this](const NotifyEvent& e) { handleShowPlot(&e); })
        .addEventListener(std::string(Notify::EVENT_MAINUI_VISIBLE),
                          [this](const NotifyEvent& e) { handleMainUIVisible(&e); })
        .addEventListener(std::string(Notify::EVENT_MAP_TOUCHED),
                          [](const NotifyEvent& e) { scenemodules::call("UISceneGame", "handleMapTouched", e); })
        .addEventListener(std::string(Notify::EVENT_HANDLE_CHG_AVA),
                          [](const NotifyEvent& e) { scenemodules::call("UISceneGame", "handleAutoChangeAim", e); })
        .addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA),
                          [this](const NotifyEvent& e) { handlePanelData(e); })
        .addEventListener(std::string(Notify::EVENT_SOCKET_ERROR), [this](const NotifyEvent& e) { onSocketError(&e); })
        .addEventListener(std::string(Notify::EVENT_START_PROGRESS),
                          [this](const NotifyEvent& e) { onShowProgressbar(e); })
        .addEventListener(std::string(Notify::EVENT_STOP_PROGRESS),
                          [this](const NotifyEvent& e) { onHideProgressbar(&e); })
        .addEventListener(std::string(Notify::EVENT_BUFF_GOT_ANIMATION),
                          [](const NotifyEvent& e) { scenemodules::call("UISceneGame", "handleBuffGotAnimation", e); })
        .addEventListener(std::string(Notify::EVENT_MAP_ENTER), [this](const NotifyEvent& e) { updatePkEnable(&e); })
        .addEventListener(std::string(Notify::EVENT_SCENE_SHAKE),
                          [](const NotifyEvent& e) { scenemodules::call("UISceneGame", "onShakeScene", e); })
        .addEventListener(std::string(Notify::EVENT_SHOW_TASK_ANIM),
                          [this](const NotifyEvent& e) { onSwitchTaskAnim(e); })
        .addEventListener(std::string(Notify::EVENT_PLATFORM_LOGOUT),
                          [this](const NotifyEvent& e) { onPlatformLogout(&e); })
        .addEventListener(std::string(Notify::EVENT_CONNECT_ON), [this](const NotifyEvent& e) { onConnect(&e); })
        .addEventListener(std::string(Notify::EVENT_SELF_HPMP_CHANGE),
                          [this](const NotifyEvent& e) { handleHPMPChange(&e); })
        .addEventListener(std::string(Notify::EVENT_SHOW_FLY),
                          [](const NotifyEvent& e) { scenemodules::call("UISceneGame", "handleTaskFly", e); })
        .addEventListener(std::string(Notify::EVENT_MONSTER_OWNER_CHANGE),
                          [this](const NotifyEvent& e) { updateMonsterOwner(&e); })
        .addEventListener(std::string(Notify::EVENT_SHOW_TASK_TIPS), [this](const NotifyEvent& e) { showTaskTips(e); })
        .addEventListener(std::string(Notify::EVENT_SERVER_PONG), [this](const NotifyEvent& e) { pong(&e); });
}

// Loads a layout, e.g. "LTPart" from "uilayout/LTPart.uif", and attaches it at depth z. The field
// is set and the part attached before init_ui runs, so the module can already reach its part
// through this object. If the layout does not load, the field keeps its value; if the module is
// not registered, the part is still shown, just without initialisation.
void UISceneGameObject::buildPart(host::WidgetPtr& field, const char* layout, const char* module, int z) {
    if (!MAIN_IS_IN_GAME || host::Node::isNull(m_st.scene))
        return;
    host::WidgetPtr root = UILayoutLoader::load(std::string("uilayout/") + layout + ".uif");
    if (!root)
        return;
    field = root;
    m_st.scene->addChild(root, z);
    if (const scenemodules::Module* m = scenemodules::find(module); m && m->init_ui)
        m->init_ui(root);
}

// Unlike buildPart there is no layout to fall back on: the module's init makes the layer. Without
// a module or an init operation the field becomes null and nothing is added, which is why users of
// these fields test for null.
void UISceneGameObject::buildLayer(host::NodePtr& field, const char* module, int z) {
    if (!MAIN_IS_IN_GAME || host::Node::isNull(m_st.scene))
        return;
    const scenemodules::Module* m = scenemodules::find(module);
    host::NodePtr layer = m && m->init ? m->init() : nullptr;
    field = layer;
    if (!host::Node::isNull(layer))
        m_st.scene->addChild(layer, z);
}

// Depth comes from the z values, not from the order of the calls. The HUD parts mostly lie between
// 10 and 19, the damage layer at 20 and the panel layer at 50, so numbers float over the HUD but
// under the screens. The wait overlay at 9999 lies over all of them.
void UISceneGameObject::runBuildChain() {
    buildPart(m_ltPartUI, "LTPart", "UILeftTop", 11);
    buildPart(m_rtPartUI, "RTPart", "UIRightTop", 19);
    buildPart(m_rbPartUI, "RBPart", "UIRightBottom", 13);
    buildPart(m_lcPartUI, "LCPart", "UILeftCenter", 12);
    buildPart(m_lbPartUI, "LBPart", "UILeftBottom", 14);
    buildPart(m_tcPartUI, "TCPart", "UITopCenter", 10);
    buildPart(m_cbPartUI, "CBPart", "UICenterBottom", 15);
    buildPart(InfoPart, "InfoPart", "UIInfoPart", 300);
    buildPart(uiWanfaTips, "PanelWanfaTips", "UIWanfaTips", 10);

    buildLayer(m_layerGuide, "LayerGuide", 200);
    buildLayer(m_LayerRockerRunning, "LayerRockerRunning", 4);
    buildLayer(m_layerRocker, "LayerRocker", 5);
    buildLayer(m_layerTips, "LayerTips", 106);
    buildLayer(m_layerTouch, "LayerTouch", 300);
    // The alert layer is ours to build; the registry may still take its place.
    if (MAIN_IS_IN_GAME && !host::Node::isNull(m_st.scene)) {
        if (scenemodules::find("LayerAlert")) {
            buildLayer(m_layerAlert, "LayerAlert", 110);
        } else {
            m_layerAlert = LayerAlert::init();
            if (!host::Node::isNull(m_layerAlert))
                m_st.scene->addChild(m_layerAlert, 110);
        }
    }
    buildLayer(m_tipsManager, "UITipsManager", 105);
    buildLayer(m_layerVoice, "LayerVoice", 100);

    // Tests the flag and the scene again before each step, because code run by an earlier step may
    // have ended the game. The remaining steps then do nothing instead of touching a scene that is
    // gone.
    auto step = [this](auto&& fn) {
        if (MAIN_IS_IN_GAME && !host::Node::isNull(m_st.scene))
            fn();
    };
    step([this] {
        m_LayerPanel = LayerPanel::create();
        m_st.scene->addChild(m_LayerPanel, 50);
    });
    step([this] { buildTargetFrames(); });
    step([this] { sendEntryRequests(); });
    for (const char* module : {"UIUsageTip", "UIQuickSuccession", "UIFuncPreview"})
        step([this, module] {
            if (const scenemodules::Module* m = scenemodules::find(module); m && m->initScene)
                m->initScene(m_st.scene);
        });
    step([this] {
        if (const scenemodules::Module* m = scenemodules::find("UIRedDot"); m && m->initScene)
            m->initScene(m_st.scene);
        // However many skills are marked, one event is sent: three red skills still give a single
        // red point.
        bool anyRed = false;
        for (const auto& [skill, red] : NetClient.skillRed)
            anyRed = anyRed || red;
        if (anyRed)
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_REDPOINT, {{"lv", 2022}, {"index", 1}}));
        NetClient.checkBagRedDot();
        // The rockers are hidden, not skipped, so both fields stay valid for modules that use
        // them.
        if (G_OpenRocker == 0)
            for (const host::NodePtr& l : {m_layerRocker, m_LayerRockerRunning})
                if (!host::Node::isNull(l))
                    l->setVisible(false);
    });
    // The last step runs whatever the flag says.
    applySettingsPresets();
    // One save after both settings pages, instead of one for each entry.
    UserConfig::save();
}

// Sends the requests that fill the fresh screen. The welcome tip is shown only when the
// character's level is 1 and task 1000 is present in state 100014; with no main avatar that test
// is skipped and the requests still go out.
void UISceneGameObject::sendEntryRequests() {
    auto me = core::GhostManager::getInstance().getMainAvatar();
    if (me && me->getNetGhost()->attrInt(Const::net_level) == 1) {
        auto it = NetClient.mTasks.find(1000);
        if (it != NetClient.mTasks.end() && it->second.mState == 100014)
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_TIPS, {{"str", "welcome"}}));
    }
    NetClient.PushScriptTable("gui.moduleRedPoint.reqRedPointInfo", "");
    NetClient.getMails();
    NetClient.checkBagFull();
    NetClient.PushScriptTable("gui.PanelLoadAward.onPanelData", "downall");
    pushScript("gui.PanelOffline.onPanelData", {{"actionid", "check"}});
    pushScript("gui.PanelVorkas.onPanelData", {{"actionid", "vorkasState"}});
    NetClient.FriendFresh();
    handleHPMPChange();
    // Sent after the other entry requests, so this notice closes the sequence.
    pushScript("player.onClientData", {{"actionid", "enterGame"}});
}

// ---------------------------------------------------------------- exit

void UISceneGameObject::scene_game_exit(const host::NodePtr& scene) {
    (void)scene;
    // Works on the recorded scene, not on the argument. This has to come before initVar, which
    // drops that pointer; otherwise the ping and the pong watchdog could not be stopped from here.
    if (!host::Node::isNull(m_st.scene))
        m_st.scene->stopAllActions();
    clearFramesCallback();
    game::downLoading = false;
    core::Downloader::getInstance().setDownloadAllowed(false);
    if (mainRole.initVar)
        mainRole.initVar(false);
    // The clock goes back to 0 together with the frame count, and initVar below empties the time
    // of the last activity check. If that time stayed at, say, 6000, a new clock at 10 would give
    // a difference of -5990 and the check would wait until the clock had caught up.
    game::session.ClockTick = 0;
    m_st.tick = 0;
    MAIN_IS_IN_GAME = false;
    initVar();
    // Makes the matching choice to runBuildChain: a registered module with an "exit" operation
    // closes its own alert layer, otherwise the built-in one is closed.
    if (const scenemodules::Module* m = scenemodules::find("LayerAlert"); m && m->ops.count("exit"))
        scenemodules::call("LayerAlert", "exit");
    else
        LayerAlert::exit();
    scenemodules::call("LayerTips", "exit");
    // Comes after the fields and record have been emptied, since a texture still held by a node
    // does not count as unused.
    core::CacheManager::getInstance().removeUnusedTextures();
}

// ---------------------------------------------------------------- main screen

void UISceneGameObject::setMainUIVisible(bool visible) {
    // Covers the left, right and bottom-left HUD parts and both rockers. The top-centre and
    // bottom-centre parts, InfoPart and the other layers keep their visibility. Parts that were
    // not built are passed over.
    for (const host::NodePtr& n :
         {host::NodePtr(m_ltPartUI), host::NodePtr(m_lcPartUI), host::NodePtr(m_lbPartUI), host::NodePtr(m_rtPartUI),
          host::NodePtr(m_rbPartUI), m_layerRocker, m_LayerRockerRunning})
        if (!host::Node::isNull(n))
            n->setVisible(visible);
}

void UISceneGameObject::handleMainUIVisible(const NotifyEvent* event) {
    // An event without "visible" reads as false and hides the main screen; a null event changes
    // nothing.
    if (event)
        setMainUIVisible(event->get<bool>("visible", false));
}

void UISceneGameObject::handleShowPlot(const NotifyEvent* event) {
    // The reverse of "visible": showing the plot hides the main screen. An event without "show"
    // brings the screen back.
    if (event)
        setMainUIVisible(!event->get<bool>("show", false));
}

host::NodePtr UISceneGameObject::getGuideWidget(const nlohmann::json& param, const std::string& label) {
    (void)label;
    // Resolves a guide target in three stages: the panel layer's own lookup, then the fields by
    // name, then the submenu alias. A param that is not an object, an unknown root or a part that
    // is not built gives null.
    if (!param.is_object())
        return nullptr;
    // A missing key and a value that is not a string both read as an empty string, so a malformed
    // param cannot throw here.
    auto text = [&](const char* key) {
        auto it = param.find(key);
        return it != param.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string root = text("root"), node = text("node");
    // The root "LayerPanel" asks the panel layer to find the node within the named panel. The root
    // "m_LayerPanel" in the table below names the same object but searches its children directly
    // and ignores "panel".
    if (root == "LayerPanel" && m_LayerPanel && !m_LayerPanel->isReleased()) {
        auto found = m_LayerPanel->getGuideWidget(text("panel"), node);
        return found ? found->first : nullptr;
    }
    const std::pair<const char*, host::NodePtr> fields[] = {{"m_ltPartUI", m_ltPartUI},
                                                            {"m_rtPartUI", m_rtPartUI},
                                                            {"m_rbPartUI", m_rbPartUI},
                                                            {"m_lcPartUI", m_lcPartUI},
                                                            {"m_lbPartUI", m_lbPartUI},
                                                            {"m_tcPartUI", m_tcPartUI},
                                                            {"m_cbPartUI", m_cbPartUI},
                                                            {"InfoPart", InfoPart},
                                                            {"uiWanfaTips", uiWanfaTips},
                                                            {"m_layerGuide", m_layerGuide},
                                                            {"m_LayerRockerRunning", m_LayerRockerRunning},
                                                            {"m_layerRocker", m_layerRocker},
                                                            {"m_layerTips", m_layerTips},
                                                            {"m_layerTouch", m_layerTouch},
                                                            {"m_layerAlert", m_layerAlert},
                                                            {"m_tipsManager", m_tipsManager},
                                                            {"m_layerVoice", m_layerVoice},
                                                            {"m_LayerPanel", m_LayerPanel}};
    for (const auto& [name, n] : fields)
        if (root == name && !host::Node::isNull(n))
            return util::getChildFromNode(n, node);
    // "mSubMenu" has no field of its own; its nodes are looked up inside the bottom-right part.
    if (root == "mSubMenu" && !host::Node::isNull(m_rbPartUI))
        return util::getChildFromNode(m_rbPartUI, node);
    return nullptr;
}

// ---------------------------------------------------------------- frame loop

void UISceneGameObject::game_scene_update(double dt) {
    (void)dt;
    // Work is paced by counting calls, not by elapsed time. The main role and the damage layer are
    // updated on each call, the rest on every tenth.
    if (!MAIN_IS_IN_GAME)
        return;
    ++game::session.ClockTick;
    if (mainRole.update)
        mainRole.update();
    syncDamageLayer();
    // Calls 1 to 9 return here; the tenth sets the count back to 0 and goes on.
    if (++m_st.tick < 10)
        return;
    m_st.tick = 0;
    if (m_st.showTargetID > 0)
        freshHP();
    scenemodules::call("UIRightBottom", "update");
    // This line is reached when the clock is a multiple of 10, as long as both counters started
    // from 0 together, so the test passes on every fifth pass. Were they out of step, with passes
    // at 13, 23, 33 and so on, it would never pass.
    if (game::session.ClockTick % 50 == 0)
        scenemodules::call("UILeftCenter", "playerAmj");
    scenemodules::call("UILeftTop", "update");
    scenemodules::call("LayerGuide", "updateGuidePosition");
    const int64_t clock = game::session.ClockTick;
    // An empty time lets the first pass through. After a check at clock 10 the next one comes at
    // 70.
    if (!m_st.t || clock - *m_st.t >= 60) {
        m_st.t = clock;
        // The key is tested before it is read, because indexing a mutable JSON object with a
        // missing key would insert it. The reference keeps the resulting temporary alive, and an
        // absent list reads as null.
        const nlohmann::json& acts = game::timelimit.is_object() && game::timelimit.contains("act_type")
                                         ? game::timelimit["act_type"]
                                         : nlohmann::json();
        // While no activity list has arrived, the request is repeated at each check; once there is
        // one, only the label is refreshed.
        if (!acts.is_array() || acts.empty())
            pushScript("gui.PanelTimeLimitActivity.handlePanelData", {{"actionid", "init"}});
        else
            scenemodules::call("UIExtendModel", "updateTimeLimitLabel");
    }
}

// ---------------------------------------------------------------- connection

host::NodePtr UISceneGameObject::overlay() {
    // Finds the overlay by name or builds it, so repeated losses reuse one layer. The caller must
    // have checked that the scene exists. The spinner, its rotation and the text are each tested
    // separately, and a missing one is added. The alpha of 102 out of 255 dims the scene by 40
    // percent.
    host::NodePtr layer = m_st.scene->getChildByName("waitLayer");
    if (host::Node::isNull(layer)) {
        auto c = host::LayerColor::create({0, 0, 0, 102}, screenSize().width, screenSize().height);
        c->setName("waitLayer");
        m_st.scene->addChild(c, 9999);
        layer = c;
    }
    host::NodePtr spin = layer->getChildByName("circle1");
    if (host::Node::isNull(spin)) {
        auto img = host::ImageView::create("break_line_res", host::TextureResType::Plist);
        img->setName("circle1");
        img->setAnchorPoint({0.5f, 0.5f});
        img->setPosition(screenSize().width / 2, screenSize().height / 2);
        layer->addChild(img, 0);
        spin = img;
    }
    // A second rotation on top of a running one would turn the picture twice as fast, so the tag
    // is checked first. One turn takes 1.5 seconds.
    if (!spin->getActionByTag(kSpinTag)) {
        auto turn = host::RepeatForever::create(host::RotateBy::create(1.5, 360));
        turn->setTag(kSpinTag);
        spin->runAction(turn);
    }
    // A waiting player reads what happened, not only a turning picture.
    if (host::Node::isNull(layer->getChildByName("waitText"))) {
        auto text = host::Text::create(sceneGameReconnectText(1), "", 22);
        text->setName("waitText");
        text->setTextColor({255, 255, 255, 255});
        text->setPosition(screenSize().width / 2, screenSize().height / 2 - 70);
        layer->addChild(text, 1);
    }
    return layer;
}

void UISceneGameObject::onSocketError(const NotifyEvent* event) {
    (void)event;
    // Reached from a socket error event, from the pong watchdog and from a long stay in the
    // background. Whichever comes first starts the tries.
    if (host::Node::isNull(m_st.scene))
        return;
    host::NodePtr layer = overlay();
    // A socket layer may report each failed try as an error of its own: the tries under way go
    // on, so the sixth still ends at the login.
    if (layer->isVisible() && layer->getActionByTag(kSceneGameReconnectTag))
        return;
    layer->setVisible(true);
    // Stops the work of the frame loop and any build steps still to come while the connection is
    // down.
    MAIN_IS_IN_GAME = false;
    layer->stopAllActions();
    // Ends the ping and the watchdog. The tries run on the overlay layer instead of the scene, so
    // they are not affected by this call.
    m_st.scene->stopAllActions();
    NetClient.socket().stopSocket();
    host::logError("reconnect: the connection to the game server is lost");
    // The closure lives in an action of the layer that owns the text. A weak pointer keeps it from
    // holding the text alive, and a try still runs when the text is gone.
    std::weak_ptr<host::Text> text = std::dynamic_pointer_cast<host::Text>(layer->getChildByName("waitText"));
    if (auto t = text.lock())
        t->setString(sceneGameReconnectText(1));
    auto attempt = [text](int n) {
        if (auto t = text.lock(); !host::Node::isNull(t))
            t->setString(sceneGameReconnectText(n));
        NetClient.disconnect(true);
        // The cross-server address while a transfer is held, else home.
        auto kuafu = game::hooks.kuaFuAddress ? game::hooks.kuaFuAddress() : std::nullopt;
        const std::string& addr = kuafu ? kuafu->first : game::serverIP;
        const int port = kuafu ? kuafu->second : game::serverPort;
        host::log("reconnect: attempt " + std::to_string(n) + " of " + std::to_string(kSceneGameReconnectTries) +
                  " to " + addr + ":" + std::to_string(port));
        // The connection type has to agree with the address: KUAFU for the cross-server one, BACK
        // for the home server.
        if (kuafu)
            NetClient.connect(kuafu->first, kuafu->second, CONNECT_TYPES::KUAFU);
        else
            NetClient.connect(game::serverIP, game::serverPort, CONNECT_TYPES::BACK);
    };
    // Tries start at 0, 5, 10, 15, 20 and 25 seconds, and the final step runs at 30. A successful
    // connection stops the sequence in onConnect.
    std::vector<host::ActionPtr> steps;
    for (int i = 1; i <= kSceneGameReconnectTries; ++i) {
        steps.push_back(host::CallFunc::create([attempt, i] { attempt(i); }));
        steps.push_back(host::DelayTime::create(5.0));
    }
    steps.push_back(host::CallFunc::create([] {
        host::logError("reconnect: no answer after " + std::to_string(kSceneGameReconnectTries) +
                       " attempts; back to the login");
        // The player is told, as the reconnect wait scene tells a lost connection.
        PlatformTool::showMsg(std::string(kSceneGameConnectionLost));
        // Set before ExitToRelogin, so the prompt is already waiting when the login scene is
        // entered.
        SceneLogin::promptOnEntry(kSceneGameConnectionLost);
        game::ExitToRelogin();
    }));
    host::ActionPtr tries = host::Sequence::create(std::move(steps));
    // The check at the top of this method finds running tries by this tag; without it, each
    // further error would start the count again from the first try.
    tries->setTag(kSceneGameReconnectTag);
    layer->runAction(tries);
}

void UISceneGameObject::onConnect(const NotifyEvent* event) {
    (void)event;
    if (!host::Node::isNull(m_st.scene)) {
        host::NodePtr layer = m_st.scene->getChildByName("waitLayer");
        if (!host::Node::isNull(layer) && layer->isVisible())
            host::log("reconnect: connected again");
        if (!host::Node::isNull(layer)) {
            // The layer is hidden, not removed, so overlay() can use it again. Stopping its
            // actions cancels the remaining tries and the return to login, which would otherwise
            // still come after the connection is back.
            layer->setVisible(false);
            layer->stopAllActions();
        }
    }
    if (NetClient.links.initClient)
        NetClient.links.initClient();
    // The reconnect scene authenticates again and enters a new game scene.
    zuvekEnterScene("waiting");
}

void UISceneGameObject::onPlatformLogout(const NotifyEvent* event) {
    (void)event;
    game::ExitToRelogin();
}

void UISceneGameObject::pong(const NotifyEvent* event) {
    (void)event;
    if (host::Node::isNull(m_st.scene))
        return;
    // Each pong replaces the previous 5-second watchdog. With a ping every 3 seconds, a pong at
    // 3.0 allows until 8.0, which leaves the answer to the ping at about 6.0 some 2 seconds. If
    // the old watchdog were left running, it would fire despite newer pongs. Nothing is watched
    // before the first pong.
    m_st.scene->stopActionByTag(kPongTag);
    auto watch =
        host::Sequence::create({host::DelayTime::create(5.0), host::CallFunc::create([this] { onSocketError(); })});
    watch->setTag(kPongTag);
    m_st.scene->runAction(watch);
}

// Applies the zoom to the running scene only and stores nothing. A scene of another type, or a
// released one, is left unchanged.
void UISceneGameObject::setGameScale(double val) {
    if (auto scene = std::dynamic_pointer_cast<core::GameScene>(m_st.scene); scene && !scene->isReleased())
        scene->setZoom(val);
}

void UISceneGameObject::application_did_enter_background(int64_t time) {
    game::session.backtime = time;
}

// The stored time is taken and cleared at once, so a second foreground call without a background
// call in between does nothing. The limit is exclusive: after leaving at 100000, a return at
// 130000 keeps the connection, while one at 130001 starts a reconnect if the game is running.
void UISceneGameObject::application_will_enter_foreground(int64_t time) {
    const std::optional<int64_t> back = game::session.backtime;
    game::session.backtime.reset();
    if (back && time > *back + 30000 && MAIN_IS_IN_GAME)
        onSocketError();
}
