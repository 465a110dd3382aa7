// The screens' set-up without a test framework, for the benchmark and the fuzzer that feed every
// registered screen: the screen fixture's scene (the real panel manager over the client's registry,
// the alert layer, in game with a level-50 character, every picture 64 x 64, the virtual clock, a
// settings store in a temporary folder, a fixed time zone), the network client on an unconnected
// socket (requests are dropped), and optionally every event and log line recorded.
#pragma once
#include "app/GameEvent.h"
#include "app/GlobalDef.h"
#include "app/NetMessages.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/UserConfig.h"
#include "app/config/AttrConfig.h"
#include "app/config/ItemConfig.h"
#include "app/layers/LayerAlert.h"
#include "app/layers/LayerPanel.h"
#include "app/util/Services.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/NativeCore.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Display.h"
#include "host/FileUtils.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "host/TouchDispatcher.h"
#include "host/Widget.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class ScreenStage {
public:
    static constexpr int kLevel = 50;
    static constexpr float kFrameSeconds = 1.f / 60;

    explicit ScreenStage(bool record, const PanelRegistry& registry = panel_all()) {
        host::Clock::useVirtual();
        auto& d = host::Director::getInstance();
        d.reset();
        scene = host::Scene::create();
        d.runWithScene(scene);
        host::TouchDispatcher::shared().setRootProvider(
            [] { return host::Director::getInstance().getRunningScene().get(); });
        host::Display::getInstance().setFrameSize({1920, 1080});
        NetClient.removeAllEventListeners();
        NetClient.setSocketManager(&sockets);
        util::resetServices();
        ItemConfig.reset();
        AttrConfig.reset();
        game::resetSession();
        static_cast<NetSession&>(NetClient) = NetSession{};
        savedLinks = NetClient.links;
        NetClient.links.mainRole = [] { return NetClientLinks::MainRoleState{7, 0, 0, 0}; };
        host::setPictureSizeResolver([](const std::string&, host::TextureResType) -> std::optional<host::Size> {
            return host::Size{64, 64};
        });
        if (record) {
            oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
            for (auto name : Notify::all())
                NetClient.proxy().addEventListener(std::string(name),
                                                   [this](const NotifyEvent& e) { events.push_back(e); });
        }
        GameEvent::links.isInGame = [] { return true; };
        game::hooks.mainRoleLevel = [] { return std::optional<int>(kLevel); };
        if (const char* tz = std::getenv("TZ"))
            savedZone = tz;
        ::setenv("TZ", "CST-8", 1);
        ::tzset();
        auto& files = host::FileUtils::getInstance();
        savedWritable = files.getWritablePath();
        host::KeyValueStore::destroyInstance();
        files.setWritablePath(settingsDir.path());
        alerts = LayerAlert::init();
        scene->addChild(alerts, 110);
        panels = LayerPanel::create(registry);
        scene->addChild(panels, 50);
        frames(1);
        clearRecords();
    }
    ~ScreenStage() {
        scene->removeAllChildren();
        panels.reset();
        alerts.reset();
        GameEvent::links.isInGame = nullptr;
        game::hooks.mainRoleLevel = nullptr;
        UserConfig::reset();
        GlobalDef::load();
        host::KeyValueStore::destroyInstance();
        host::FileUtils::getInstance().setWritablePath(savedWritable);
        if (savedZone)
            ::setenv("TZ", savedZone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        host::setPictureSizeResolver(nullptr);
        NetClient.links = savedLinks;
        game::resetSession();
        static_cast<NetSession&>(NetClient) = NetSession{};
        AttrConfig.reset();
        core::resetAll();
        if (oldSink)
            host::setLogSink(oldSink);
        NetClient.removeAllEventListeners();
        NetClient.setSocketManager(nullptr);
        util::resetServices();
        ItemConfig.reset();
        host::TouchDispatcher::shared().cancelAllTouches();
        host::Director::getInstance().reset();
        host::Clock::useReal();
    }
    ScreenStage(const ScreenStage&) = delete;
    ScreenStage& operator=(const ScreenStage&) = delete;

    // Opens a key as a client control does, its atlas loaded at once.
    void open(const std::string& key, nlohmann::json extra = nlohmann::json::object()) {
        if (!extra.is_object())
            extra = nlohmann::json::object();
        extra["str"] = key;
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, extra));
        completeAtlas(key);
    }
    void completeAtlas(const std::string& key) {
        auto row = panels->registry().find(key);
        if (row != panels->registry().end() && row->second.res && panels->getPanel(key))
            frames_callback(LayerPanel::atlasOf(row->second));
    }
    void close(const std::string& key) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", key}}));
    }
    // Every open screen, those a push opened too, closed as a player would.
    void closeAll() {
        for (const std::string& other : std::vector<std::string>(panels->existPanels()))
            close(other);
        frames(1);
    }
    bool isOpen(const std::string& key) const { return panels->getPanel(key) != nullptr; }
    void frames(unsigned n) { host::Director::getInstance().stepFrames(n); }

    // A script-table push as the server sends it.
    static void push(const std::string& type, const std::string& body) {
        core::ByteArray m = nettest::push(type, body);
        NetClient.ParseMsg(m);
    }
    // What a fed screen leaves in the network client's mirrors and the session table goes.
    static void cleanUp() {
        static_cast<NetSession&>(NetClient) = NetSession{};
        game::resetSession();
    }
    void clearRecords() {
        events.clear();
        logs.clear();
    }

    host::ScenePtr scene;
    core::SocketManager sockets;
    LayerPanelPtr panels;
    host::WidgetPtr alerts;
    TempDir settingsDir;
    std::vector<NotifyEvent> events;
    std::vector<std::string> logs;

private:
    NetClientLinks savedLinks;
    host::LogSink oldSink;
    std::optional<std::string> savedZone;
    std::string savedWritable;
};

} // namespace testsupport
