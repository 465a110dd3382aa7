// The link slots left empty after the start-up wiring. The list below may only shrink: when a
// module lands, its callers call it directly or its link is installed in AppLinks, and its entry
// goes from this list (the test fails while a listed slot is filled). A new slot is installed
// when it is added; one that must stay empty for a while is a visible addition here.
#include "app/AppLinks.h"
#include "app/GameEvent.h"
#include "app/PlatformTool.h"
#include "app/UserConfig.h"
#include "app/init.h"
#include "app/ui/HudTargetLinks.h"
#include "app/util/Services.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/ui/UISceneGameModules.h"
#include "config.h"
#include "host/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace link_slots_test {

// Each slot left here ends in the engine or the phone host, which this build does not have.
const std::set<std::string> kAllowedEmpty = {
    // The Director's own scheduler runs the timers; there is no engine scheduler to bind.
    "StartupHooks.bindScheduler",
    // The entry program installs it with the application it runs.
    "StartupHooks.runApp",
    // Headless builds open no view.
    "StartupHooks.openView",
    // The native render rate and default font are the engine's; the Director's frame interval and
    // the front end's font library stand in for them.
    "appinit::hooks.setRenderRate",
    "appinit::hooks.setDefaultFont",
    // The channel SDK's second logout entry: only a phone host has one.
    "game::hooks.sdkLogout2",
    // The channel SDK's start-up report: only a phone host sends it.
    "PlatformTool::links.sceneStartHandStart",
};
// Lower this with the list; never raise it (but for a new struct of slots whose modules are not built).
constexpr size_t kMaxAllowedEmpty = 7;

// The link structs as a fresh process has them, then wired as the entry module wires them.
class LinkSlots : public ::testing::Test {
protected:
    void SetUp() override {
        saved = {appinit::hooks,     game::hooks,      NetClient.links, PlatformTool::links,
                 UserConfig::ghosts, GameEvent::links, util::services()};
        appinit::hooks = {};
        game::hooks = {};
        NetClient.links = NetClientObject().links; // what the network client installs itself
        PlatformTool::links = {};
        UserConfig::ghosts = {};
        GameEvent::links = {};
        util::resetServices();
        savedTarget = HudTarget::links;
        HudTarget::links = {};

        startup = hostStartupHooks();
        startup.bindPlatform();
        bindAppLinks();
    }
    void TearDown() override {
        appinit::hooks = saved.init;
        game::hooks = saved.game;
        NetClient.links = saved.net;
        PlatformTool::links = saved.platform;
        UserConfig::ghosts = saved.ghosts;
        GameEvent::links = saved.event;
        util::services() = saved.services;
        HudTarget::links = savedTarget;
    }
    struct Saved {
        appinit::Hooks init;
        game::Hooks game;
        NetClientLinks net;
        PlatformTool::Links platform;
        UserConfig::GhostLinks ghosts;
        GameEvent::Links event;
        util::Services services;
    } saved;
    HudTarget::Links savedTarget;
    StartupHooks startup;
};

TEST_F(LinkSlots, OnlyTheListedSlotsStayEmpty) {
    ASSERT_LE(kAllowedEmpty.size(), kMaxAllowedEmpty);
    const std::vector<std::string> empty = emptyLinkSlots(startup);
    const std::set<std::string> emptySet(empty.begin(), empty.end());
    for (const auto& slot : empty)
        EXPECT_TRUE(kAllowedEmpty.count(slot)) << slot << " is empty after start-up: install it in AppLinks";
    for (const auto& slot : kAllowedEmpty)
        EXPECT_TRUE(emptySet.count(slot)) << slot << " is filled now: take it off the allowed-empty list";
}

TEST_F(LinkSlots, AFilledSlotLeavesTheListAndAnEmptiedOneJoinsIt) {
    util::services().getPanel = [](const std::string&) { return host::NodePtr(); };
    NetClient.links.showAlert = nullptr;
    const std::vector<std::string> empty = emptyLinkSlots(startup);
    EXPECT_EQ(std::count(empty.begin(), empty.end(), "util::services().getPanel"), 0);
    EXPECT_EQ(std::count(empty.begin(), empty.end(), "NetClient.links.showAlert"), 1);
}

TEST_F(LinkSlots, StartUpLogsOneLinePerStructWithEmptySlots) {
    std::vector<std::string> lines;
    host::LogSink old = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    logEmptyLinkSlots(startup);
    host::setLogSink(old);
    ASSERT_EQ(lines.size(), 4u); // the structs with an empty slot
    EXPECT_EQ(lines[0], "links empty: StartupHooks: bindScheduler, runApp, openView");
    EXPECT_EQ(lines[3], "links empty: PlatformTool::links: sceneStartHandStart");
    size_t named = 0;
    for (const auto& l : lines)
        named += std::count(l.begin(), l.end(), ',') + 1;
    EXPECT_EQ(named, kAllowedEmpty.size());
}

TEST_F(LinkSlots, TheGameSceneFindsEveryBuiltPartAndLayerByName) {
    // The names whose modules are not built yet; a built one missing here is not wired.
    const std::vector<std::string> unbuilt = {};
    std::vector<std::string> missing = scenemodules::undefinedNames();
    std::sort(missing.begin(), missing.end());
    std::vector<std::string> expected = unbuilt;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(missing, expected);
}

TEST_F(LinkSlots, TheSceneListenersReachTheEffectOperationsByName) {
    // Without a scene each runs and does nothing.
    for (const char* op : {"handleBuffGotAnimation", "handleTaskFly", "onShakeScene"})
        EXPECT_TRUE(scenemodules::call("UISceneGame", op)) << op;
}

} // namespace link_slots_test
