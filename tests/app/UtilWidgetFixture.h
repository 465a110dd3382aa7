// Fixture of the widget-side utilities: virtual clock, a running scene, the global network client
// on an unconnected socket (requests stay in the send buffer), every event recorded, and the
// utilities' neighbour entries cleared.
#pragma once
#include "app/Const.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/util/Services.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"
#include "core/MainAvatar.h"
#include "core/NetGhost.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Display.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "host/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace utiltest {

// A finger put down at the middle of a node and lifted there, through the touch dispatcher.
inline void tapThrough(const host::NodePtr& node) {
    ASSERT_TRUE(node);
    host::Size s = node->getContentSize();
    host::Vec2 at = node->convertToWorldSpace({s.width / 2, s.height / 2});
    auto& touches = host::TouchDispatcher::shared();
    touches.touchBegan(1, at);
    touches.touchEnded(1, at);
}

class UtilWidgetFixture : public ::testing::Test {
protected:
    UtilWidgetFixture() {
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
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
        for (auto name : Notify::all())
            NetClient.proxy().addEventListener(std::string(name),
                                               [this](const NotifyEvent& e) { events.push_back(e); });
    }
    ~UtilWidgetFixture() override {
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

    void frames(unsigned n) { host::Director::getInstance().stepFrames(n); }
    // Frames worth the given seconds at 60 per second.
    void seconds(double s) { frames(static_cast<unsigned>(s * 60 + 0.5)); }

    // A main character standing at a tile, in a guild or not.
    void makeRole(int x, int y, const std::string& guild = "") {
        auto ghost = std::make_shared<core::NetGhost>(7, 0);
        ghost->setNetValue(Const::net_x, int64_t(x));
        ghost->setNetValue(Const::net_y, int64_t(y));
        ghost->setNetValue(Const::net_guild_name, guild);
        role = std::make_shared<core::PixesGhost>(ghost);
    }

    std::vector<NotifyEvent> named(std::string_view name) const {
        std::vector<NotifyEvent> out;
        for (const auto& e : events)
            if (e.name == name)
                out.push_back(e);
        return out;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            out.push_back(e.name);
        return out;
    }

    // Requests in the send buffer: (id, first text, second text) of each.
    struct Sent {
        uint16_t id;
        std::string a, b;
    };
    size_t sentCount() const { return static_cast<size_t>(sockets.droppedPackets()); }
    Sent lastSent() {
        core::ByteArray copy(sendBuffer->bytes());
        Sent s;
        s.id = copy.readUShort();
        s.a = copy.readString();
        s.b = copy.readString();
        return s;
    }

    void addItem(int id, const std::string& name, int iconId = 0, int type = 0) {
        ItemCfg c;
        c.Id = id;
        c.Name = name;
        c.IconId = iconId;
        c.Type = type;
        ItemConfig.LoadConfig(c);
    }

    host::ScenePtr scene;
    core::SocketManager sockets;
    core::ByteArray* sendBuffer = nullptr;
    std::shared_ptr<core::PixesGhost> role;
    std::vector<NotifyEvent> events;
    std::vector<std::string> logs;
    host::LogSink oldSink;
};

} // namespace utiltest
