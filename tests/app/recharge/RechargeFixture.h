// Fixture of the payment screens: the screen fixture plus a phone bridge that records what the
// client hands the host (browser addresses, payment calls), the login centre on a loopback HTTP
// peer for the phone's order requests, and the desktop's test-mode payment switched on, so that a
// payment the desktop starts shows as its "charge" request.
#pragma once
#include "app/PlatformTool.h"
#include "app/zuvek/game.h"
#include "config.h"
#include "host/Http.h"
#include "support/HttpPeer.h"
#include "support/ScreenFixture.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace rechargetest {

class RechargeBridge : public PlatformHostBridge {
public:
    struct Log {
        std::vector<std::string> urls;
        std::vector<nlohmann::ordered_json> calls;
        std::vector<std::string> prints; // the host log lines the client writes
    };
    RechargeBridge(Log& log, PlatformKind kind) : m_log(log), m_kind(kind) {}
    PlatformKind kind() const override { return m_kind; }
    Error setPlatfromListener(std::function<void(const std::string&)>) override { return {}; }
    Error callPlatformFunc(const nlohmann::ordered_json& call) override {
        m_log.calls.push_back(call);
        return {};
    }
    void CCPrintJ(const std::string& line) override { m_log.prints.push_back(line); }
    Error showToast(const std::string&, int) override { return {}; }
    Error showActivityIndicator(const std::string&, double) override { return {}; }
    Error hideActivityIndicator() override { return {}; }
    Error openURL(const std::string& url) override {
        m_log.urls.push_back(url);
        return {};
    }
    std::optional<int> getNetState() override { return 2; }
    std::optional<std::string> getConfigString(const std::string&) override { return std::nullopt; }

private:
    Log& m_log;
    PlatformKind m_kind;
};

class RechargeFixture : public screentest::ScreenFixture {
protected:
    RechargeFixture() : savedSwitches(buildSwitches), savedLinks(PlatformTool::links), savedGameKey(game::gameKey) {
        PlatformTool::reset();
        PlatformTool::links = {};
        buildSwitches.IS_TEST_MOD = true;
        useBridge(PlatformKind::Desktop);
    }
    ~RechargeFixture() override {
        host::Http::destroyInstance();
        PlatformTool::reset();
        PlatformTool::links = savedLinks;
        buildSwitches = savedSwitches;
        game::gameKey = savedGameKey;
    }

    void useBridge(PlatformKind kind) { PlatformTool::setBridge(std::make_unique<RechargeBridge>(host, kind)); }
    // The host reports its initialisation: the channel id and the login centre's address.
    static void hostStarted(int platformId, const std::string& centre = "http://127.0.0.1:1/") {
        platform_listener("onInit|ch|" + std::to_string(platformId) + "|s|o|m|d|t|" + centre);
    }
    // A phone whose login centre is the loopback peer and creates every order asked for, so that a
    // payment reaches the bridge's "pay" call. The channel id is 5 and the login key kPhoneLoginKey.
    void phoneWithCentre() {
        buildSwitches.IS_TEST_MOD = false; // test mode only logs the bridge's calls
        game::gameKey = kPhoneLoginKey;
        useBridge(PlatformKind::Android);
        // The order echoes the pay id it was asked for, which the payment then names.
        centre.route("POST", "/centre/quickCreateOrder", [](const testsupport::HttpPeer::Request& r) {
            const auto asked = nlohmann::json::parse(r.body, nullptr, false);
            const nlohmann::json payId = asked.is_object() ? asked.value("playerId", nlohmann::json()) : nullptr;
            nlohmann::json answer{{"code", 0}, {"data", {{"order", {{"playerId", payId}, {"id", "ORD-1"}}}}}};
            return testsupport::HttpPeer::Response{200, answer.dump()};
        });
        hostStarted(5, centre.url("/centre/"));
    }
    // Every line the screens logged, through the host log or the bridge's prints, that holds a
    // secret of the phone payment: the login key or the order id the centre answers.
    std::vector<std::string> secretLines() const {
        std::vector<std::string> out;
        for (const auto* lines : {&logs, &host.prints})
            for (const auto& l : *lines)
                if (l.find(kPhoneLoginKey) != std::string::npos || l.find("ORD-1") != std::string::npos)
                    out.push_back(l);
        return out;
    }
    // The order the phone asked the login centre for last.
    nlohmann::json lastOrder() const {
        auto asked = centre.requests();
        if (asked.empty())
            return nullptr;
        EXPECT_EQ(asked.back().path, "/centre/quickCreateOrder");
        return nlohmann::json::parse(asked.back().body, nullptr, false);
    }

    static constexpr const char* kPhoneLoginKey = "LOGIN-KEY-7f3a";

    // Polls HTTP (real loopback I/O) until pred holds or a real-time limit passes.
    static bool pollHttpUntil(const std::function<bool()>& pred) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            host::Http::getInstance().poll();
            if (pred())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The notices shown, as "text|kind".
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const auto& e : named(Notify::EVENT_ADD_ALERT))
            out.push_back(e.get<std::string>("msg", "") + "|" + e.get<std::string>("type", ""));
        return out;
    }

    RechargeBridge::Log host;
    testsupport::HttpPeer centre;

private:
    BuildSwitches savedSwitches;
    PlatformTool::Links savedLinks;
    std::string savedGameKey;
};

} // namespace rechargetest
