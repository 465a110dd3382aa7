// Virtual clock, a fresh Director and a running scene for each test.
#pragma once
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class HostFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Clock::useVirtual();
        director().reset();
        scene = host::Scene::create();
        director().runWithScene(scene);
    }
    void TearDown() override {
        director().reset();
        host::Clock::useReal();
    }
    static host::Director& director() { return host::Director::getInstance(); }
    host::NodePtr addNode() {
        auto n = host::Node::create();
        scene->addChild(n);
        return n;
    }
    // A callback that records the frame it runs in.
    std::function<void()> mark(std::vector<uint64_t>& frames) {
        return [&frames] { frames.push_back(director().getTotalFrames()); };
    }
    host::ScenePtr scene;
};
