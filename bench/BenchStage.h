// A benchmark's stage: the virtual clock, a fresh director running an empty scene, and the network
// client without listeners, writing to a socket manager of its own.
#pragma once
#include "app/zuvek/NetClient.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Scene.h"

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
