// Shared pieces of the phone-bridge and settings tests: a bridge that records what the client asks
// of the host, the settings over a store in a temporary folder, and bounded HTTP polling.
#pragma once
#include "app/GlobalDef.h"
#include "app/PlatformTool.h"
#include "app/UserConfig.h"
#include "config.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/Http.h"
#include "host/KeyValueStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Each override answers at once with a canned value; those that record write into the Log passed
// to the constructor. Because that Log lives outside the bridge, a test can still read it after
// PlatformTool has dropped the bridge.
class RecordingBridge : public PlatformHostBridge {
public:
    struct Log {
        std::vector<nlohmann::ordered_json> calls;
        std::vector<std::string> toasts;
        std::vector<std::string> indicators;
        int hides = 0;
        std::vector<std::string> prints;
    };
    RecordingBridge(Log& log, PlatformKind kind) : m_log(log), m_kind(kind) {}
    PlatformKind kind() const override { return m_kind; }
    Error setPlatfromListener(std::function<void(const std::string&)>) override { return {}; }
    Error callPlatformFunc(const nlohmann::ordered_json& call) override {
        m_log.calls.push_back(call);
        return {};
    }
    void CCPrintJ(const std::string& text) override { m_log.prints.push_back(text); }
    Error showToast(const std::string& text, int) override {
        m_log.toasts.push_back(text);
        return {};
    }
    Error showActivityIndicator(const std::string& text, double) override {
        m_log.indicators.push_back(text);
        return {};
    }
    // The count goes up before failHide is looked at, so a refused hide is counted like an
    // accepted one.
    Error hideActivityIndicator() override {
        ++m_log.hides;
        return failHide ? Error("indicator busy") : Error();
    }
    Error openURL(const std::string&) override { return {}; }
    std::optional<int> getNetState() override { return 5; }
    std::optional<std::string> getConfigString(const std::string&) override { return "x"; }
    bool failHide = false;

private:
    // Held by reference, so the Log must outlive the bridge.
    Log& m_log;
    PlatformKind m_kind;
};

// Virtual clock, fresh Director, fresh bridge state, settings and writable folder in a temp dir.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Clock::useVirtual();
        host::Director::getInstance().reset();
        PlatformTool::reset();
        PlatformTool::links = {};
        buildSwitches = BuildSwitches{};
        GlobalDef::load();
        UserSettingManager::reset();
        host::FileUtils::getInstance().reset();
        host::FileUtils::getInstance().setWritablePath(dir.path());
        // Runs after the writable path is set and before UserConfig::reset(), so the settings
        // already have their store when they are reset.
        openStore();
        UserConfig::reset();
        UserConfig::ghosts = {};
    }
    void TearDown() override {
        host::Http::destroyInstance();
        // UserConfig holds a raw pointer to the store, and the store member dies only after
        // TearDown, so the pointer is cleared here first.
        UserConfig::setStorage(nullptr);
        UserConfig::reset();
        PlatformTool::reset();
        PlatformTool::links = {};
        host::Director::getInstance().reset();
        host::FileUtils::getInstance().reset();
        host::Clock::useReal();
    }
    // May be called again to reopen the same file: the assignment destroys the earlier store
    // before open() runs. ASSERT_TRUE leaves only this function, so after a failed open the new
    // store is not handed to UserConfig.
    void openStore() {
        store = std::make_unique<host::KeyValueStore>();
        ASSERT_TRUE(store->open(dir / "settings.db"));
        UserConfig::setStorage(store.get());
    }
    // A phone-like (or desktop) bridge whose calls land in `host`.
    RecordingBridge& installBridge(PlatformKind kind) {
        auto b = std::make_unique<RecordingBridge>(hostLog, kind);
        // Taken before the move; moving the unique_ptr leaves the object where it is, so the
        // reference holds as long as PlatformTool keeps this bridge.
        RecordingBridge& ref = *b;
        PlatformTool::setBridge(std::move(b));
        return ref;
    }
    static void stepSeconds(double s) {
        // Rounds to the nearest whole frame: 0.5 s gives 30.5, cut to 30 frames, while 0.008 s
        // gives 0.98 and steps nothing.
        const int frames = static_cast<int>(s * 60 + 0.5);
        for (int i = 0; i < frames; ++i)
            host::Director::getInstance().step(1.0 / 60);
    }
    // Polls HTTP (real loopback I/O) until pred holds or a real-time limit passes.
    template <class P> static bool pollHttpUntil(P pred, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        // Uses steady_clock because the fixture's virtual clock does not advance with real network
        // traffic.
        auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            host::Http::getInstance().poll();
            if (pred())
                return true;
            // Checked after pred, so even a zero limit gets one poll and one test of the
            // condition.
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Declared before the store, so it is destroyed after it and the folder outlasts the open
    // database.
    testsupport::TempDir dir;
    std::unique_ptr<host::KeyValueStore> store;
    RecordingBridge::Log hostLog;
};
