// A benchmark's stage: the virtual clock, a fresh director running an empty scene, and the network
// client without listeners, writing to a socket manager of its own.
#pragma once
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILeftBottom.h"
#include "app/zuvek/NetClient.h"
#include "core/NativeCore.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/KeyValueStore.h"
#include "host/Scene.h"

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

struct BenchStage {
    BenchStage() {
        host::Clock::useVirtual();
        auto& d = host::Director::getInstance();
        d.reset();
        scene = host::Scene::create();
        d.runWithScene(scene);
        NetClient.removeAllEventListeners();
        NetClient.setSocketManager(&sockets);
    }
    host::ScenePtr scene;
    core::SocketManager sockets;
};

// The panel manager over the client's registry on the stage's scene, in game; the stage ends with
// the network client, the core and the director reset.
struct PanelStage : BenchStage {
    PanelStage() {
        GameEvent::links.isInGame = [] { return true; };
        panels = LayerPanel::create(panel_all());
        scene->addChild(panels);
        host::Director::getInstance().stepFrames(1);
    }
    ~PanelStage() {
        scene->removeAllChildren();
        panels.reset();
        GameEvent::links.isInGame = nullptr;
        NetClient.removeAllEventListeners();
        NetClient.setSocketManager(nullptr);
        core::resetAll();
        host::Director::getInstance().reset();
        host::Clock::useReal();
    }
    PanelStage(const PanelStage&) = delete;
    PanelStage& operator=(const PanelStage&) = delete;
    // Opens a key as a control does; the atlas of a res row, when named, is loaded at once.
    void open(const std::string& key, const std::string& atlas = "") {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", key}}));
        if (!atlas.empty())
            frames_callback(atlas);
        host::Director::getInstance().stepFrames(1);
    }
    LayerPanelPtr panels;
};

// A folder of the run's own under the system's temporary folder, removed with its contents.
struct BenchTempDir {
    BenchTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "client-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern + "/";
    }
    ~BenchTempDir() {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    BenchTempDir(const BenchTempDir&) = delete;
    BenchTempDir& operator=(const BenchTempDir&) = delete;
    std::string path;
};

// The running client's chat road: the network client with its handlers and a settings store in a
// folder of its own, the HUD's chat strip built from its layout on the scene (root is empty when
// the layout is missing). With a layout root the layouts are read from there and the settings
// written to the run's folder; else both are as the binary's folder has them.
struct ChatStripStage : BenchStage {
    explicit ChatStripStage(const std::string& layoutRoot = "") : ownFiles(!layoutRoot.empty()) {
        if (ownFiles) {
            auto& files = host::FileUtils::getInstance();
            files.setSearchPaths({layoutRoot});
            files.setWritablePath(dir.path);
        }
        store.open(dir.path + "settings.db");
        NetClient.init();
        NetClient.setSocketManager(&sockets);
        NetClient.setKeyValueStore(&store);
        root = UILayoutLoader::load("uilayout/LBPart.uif");
        if (!root)
            return;
        scene->addChild(root);
        UILeftBottom::init_ui(root);
    }
    ~ChatStripStage() {
        NetClient.init();
        NetClient.setKeyValueStore(nullptr);
        NetClient.setSocketManager(nullptr);
        UILeftBottom::reset();
        core::resetAll();
        host::Director::getInstance().reset();
        if (ownFiles)
            host::FileUtils::getInstance().reset();
        host::Clock::useReal();
    }
    bool ownFiles;
    BenchTempDir dir;
    host::KeyValueStore store;
    host::WidgetPtr root;
};
