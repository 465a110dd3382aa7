// A loaded engine callback layer over a fresh native core, a running scene on the virtual clock,
// resources in a temporary folder, the network client's requests kept in a local send buffer,
// and every sound the layer asks for recorded.
#pragma once
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/GlobalDef.h"
#include "app/NetProtocol.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "core/SocketManager.h"
#include "host/FileUtils.h"
#include "host/HostFixture.h"
#include "host/Text.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class GameEventFixture : public HostFrameTest {
protected:
    void SetUp() override {
        HostFrameTest::SetUp();
        core::resetAll();
        std::filesystem::create_directories(dir / "tl");
        std::filesystem::create_directories(dir / "res");
        host::FileUtils::getInstance().setSearchPaths({dir / "tl", dir / "res"});
        host::FileUtils::getInstance().setWritablePath(dir.path()); // downloads land in its "tl/"
        GameEvent::reset();
        GameEvent::load();
        GameEvent::links.playEffect = [this](const std::string& p) { sounds.push_back(p); };
        G_SwitchEffect = 1;
        G_ShieldMonster = 0;
        game::hooks.getMainRole = []() -> std::shared_ptr<core::PixesGhost> {
            return core::GhostManager::getInstance().getMainAvatar();
        };
        NetClient.init();
        NetClient.setSocketManager(&sockets);
        sendBuffer = &sockets.getSendByteArray();
        map = core::NativeNetClient::getInstance().enterMap("m1", 60, 60);
    }
    void TearDown() override {
        GameEvent::reset();
        core::resetAll();
        game::hooks.getMainRole = nullptr;
        NetClient.init();
        NetClient.setSocketManager(nullptr);
        G_SwitchEffect = 0;
        G_ShieldMonster = 0;
        host::FileUtils::getInstance().reset();
        HostFrameTest::TearDown();
    }

    // Frames of the host and the native core together, as the application runs them.
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            director().step(dt);
            core::update(static_cast<float>(dt));
        }
    }
    // Frames with the socket polled before each, as the application runs them.
    void run(double seconds) {
        const int n = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < n; ++i) {
            sockets.poll();
            frames(1);
        }
    }
    void write(const std::string& rel, const std::string& data = "x") {
        std::filesystem::path p = std::filesystem::path(dir / "res") / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << data;
    }
    // A minimal picture the texture cache can size.
    void writePng(const std::string& rel) {
        write(rel, std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x03\0\0\0\x02", 24));
    }

    // The own character at (10, 10), its sprite on the scene.
    std::shared_ptr<core::PixesGhost> addOwn(int64_t id = 1) {
        core::NativeNetClient::getInstance().addGhost(id, Const::GHOST_THIS, 10, 10, "me");
        auto own = core::GhostManager::getInstance().getMainAvatar();
        if (own)
            own->setNetValue(Const::net_id, id);
        return own;
    }
    std::shared_ptr<core::PixesGhost> addGhost(int64_t id, int kind, const std::string& name = "g") {
        core::NativeNetClient::getInstance().addGhost(id, kind, 12, 12, name);
        auto g = core::GhostManager::getInstance().getPixesGhostByID(id);
        // Actors live in the map's layer: put that tree on the running scene.
        if (g && g->getSprite()) {
            host::Node* root = g->getSprite().get();
            while (root->getParent())
                root = root->getParent();
            if (root != scene.get())
                scene->addChild(root->shared_from_this());
        }
        return g;
    }
    static std::shared_ptr<host::Text> label(const host::NodePtr& plate, const std::string& name) {
        return plate ? std::dynamic_pointer_cast<host::Text>(plate->getChildByName(name)) : nullptr;
    }
    static core::ScriptEvents& se() { return core::ScriptEvents::getInstance(); }

    // Requests handed to the (unconnected) socket since the start of the test.
    uint64_t sentCount() const { return sockets.droppedPackets(); }
    // The last request's script path and payload.
    std::pair<std::string, std::string> lastPush() {
        core::ByteArray copy(sendBuffer->bytes());
        uint16_t id = copy.readUShort();
        EXPECT_EQ(id, NetProtocol::cReqPushScriptTable);
        std::string path = copy.readString();
        return {path, copy.readString()};
    }
    void record(const std::string& name) {
        NetClient.proxy().addEventListener(name, [this](const NotifyEvent& e) { events.push_back(e); });
    }

    testsupport::TempDir dir;
    core::SocketManager sockets;
    core::ByteArray* sendBuffer = nullptr;
    std::shared_ptr<core::GameMap> map;
    std::vector<std::string> sounds;
    std::vector<NotifyEvent> events;
};
