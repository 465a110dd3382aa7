// The pieces the widget, main-screen and screen fixtures are built of, without a test framework,
// so that the benchmark and the fuzzer that feed every screen stand on the same stage as the
// tests. Each piece sets up in its constructor and puts back in its destructor; a fixture holds
// them as bases in the order below.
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
#include "core/PixesGhost.h"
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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The virtual clock, a fresh director running an empty scene at 1920 x 1080 with touches
// dispatched to it, the global network client on an unconnected socket (requests stay in the
// send buffer), the utilities' services and item table cleared, the main role as `role` says;
// with `record`, every event and log line kept.
class WidgetWorld {
public:
    explicit WidgetWorld(bool record = true) : m_record(record) {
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
        sendBuffer = &sockets.getSendByteArray();
        util::resetServices();
        ItemConfig.reset();
        game::hooks.getMainRole = [this]() -> std::shared_ptr<core::PixesGhost> { return role; };
        if (!record)
            return;
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
        for (auto name : Notify::all())
            NetClient.proxy().addEventListener(std::string(name),
                                               [this](const NotifyEvent& e) { events.push_back(e); });
    }
    ~WidgetWorld() {
        if (m_record)
            host::setLogSink(oldSink);
        NetClient.removeAllEventListeners();
        NetClient.setSocketManager(nullptr);
        game::hooks.getMainRole = nullptr;
        util::resetServices();
        ItemConfig.reset();
        host::TouchDispatcher::shared().cancelAllTouches();
        host::Director::getInstance().reset();
        host::Clock::useReal();
    }
    WidgetWorld(const WidgetWorld&) = delete;
    WidgetWorld& operator=(const WidgetWorld&) = delete;

    void frames(unsigned n) { host::Director::getInstance().stepFrames(n); }
    // Frames worth the given seconds at 60 per second.
    void seconds(double s) { frames(static_cast<unsigned>(s * 60 + 0.5)); }
    void clearRecords() {
        events.clear();
        logs.clear();
    }

    host::ScenePtr scene;
    core::SocketManager sockets;
    core::ByteArray* sendBuffer = nullptr;
    std::shared_ptr<core::PixesGhost> role;
    std::vector<NotifyEvent> events;
    std::vector<std::string> logs;
    host::LogSink oldSink;

private:
    bool m_record;
};

// A fresh session: the session table, the network client's mirrors and attribute table cleared,
// its links kept to be put back (the main role's id 7), and every picture there, 64 x 64 unless
// `pictureSizes` gives another size, each load counted in `pictureLoads`. The core is reset at the
// end.
class SessionWorld {
public:
    SessionWorld() {
        game::resetSession();
        static_cast<NetSession&>(NetClient) = NetSession{};
        NetClient.last_ReqMapMonGen_time.reset();
        AttrConfig.reset();
        savedLinks = NetClient.links;
        NetClient.links.mainRole = [] { return NetClientLinks::MainRoleState{7, 0, 0, 0}; };
        host::setPictureSizeResolver(
            [this](const std::string& name, host::TextureResType) -> std::optional<host::Size> {
                ++pictureLoads[name];
                auto it = pictureSizes.find(name);
                return it == pictureSizes.end() ? host::Size{64, 64} : it->second;
            });
    }
    ~SessionWorld() {
        host::setPictureSizeResolver(nullptr);
        NetClient.links = savedLinks;
        game::resetSession();
        static_cast<NetSession&>(NetClient) = NetSession{};
        AttrConfig.reset();
        core::resetAll();
    }
    SessionWorld(const SessionWorld&) = delete;
    SessionWorld& operator=(const SessionWorld&) = delete;

    NetClientLinks savedLinks;
    std::map<std::string, host::Size> pictureSizes;
    std::map<std::string, int> pictureLoads;
};

// The screens' world on a scene: in game with a level-50 character, a fixed time zone (UTC+8, no
// summer time), a settings store in a temporary folder, the alert layer and the real panel manager
// over a registry; opening and closing as a client control does.
class ScreenWorld {
public:
    static constexpr const char* kTimeZone = "CST-8";
    static constexpr int kLevel = 50;
    static constexpr float kFrameSeconds = 1.f / 60;

    ScreenWorld(host::ScenePtr on, const PanelRegistry& registry) : m_scene(std::move(on)) {
        GameEvent::links.isInGame = [] { return true; };
        game::hooks.mainRoleLevel = [] { return std::optional<int>(kLevel); };
        if (const char* tz = std::getenv("TZ"))
            m_savedZone = tz;
        ::setenv("TZ", kTimeZone, 1);
        ::tzset();
        auto& files = host::FileUtils::getInstance();
        m_savedWritable = files.getWritablePath();
        host::KeyValueStore::destroyInstance();
        files.setWritablePath(settingsDir.path());
        alerts = LayerAlert::init();
        m_scene->addChild(alerts, 110);
        panels = LayerPanel::create(registry);
        m_scene->addChild(panels, 50);
    }
    ~ScreenWorld() {
        m_scene->removeAllChildren();
        panels.reset();
        alerts.reset();
        GameEvent::links.isInGame = nullptr;
        game::hooks.mainRoleLevel = nullptr;
        UserConfig::reset();
        GlobalDef::load(); // the switches a loaded config mirrored (the stick, the sounds) back to their start
        host::KeyValueStore::destroyInstance();
        host::FileUtils::getInstance().setWritablePath(m_savedWritable);
        if (m_savedZone)
            ::setenv("TZ", m_savedZone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScreenWorld(const ScreenWorld&) = delete;
    ScreenWorld& operator=(const ScreenWorld&) = delete;

    // Opens a key as a client control does; the atlas of a res row is loaded at once unless
    // loadAtlas is false (then completeAtlas finishes it).
    void open(const std::string& key, nlohmann::json extra = nlohmann::json::object(), bool loadAtlas = true) {
        if (!extra.is_object())
            extra = nlohmann::json::object();
        extra["str"] = key;
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, extra));
        if (loadAtlas)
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
    bool isOpen(const std::string& key) const { return panels->getPanel(key) != nullptr; }

    LayerPanelPtr panels;
    host::WidgetPtr alerts;
    TempDir settingsDir;

private:
    host::ScenePtr m_scene;
    std::optional<std::string> m_savedZone;
    std::string m_savedWritable;
};

} // namespace testsupport
