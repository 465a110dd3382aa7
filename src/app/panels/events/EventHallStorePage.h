// The mystery store of the celebration and merged-server halls: a few goods the server draws anew
// at every refresh, each bought at most once per refresh, the time to the next free refresh and a
// paid refresh now. It talks to a store script of its own; its answers come under the hall's type.
#pragma once
#include "app/panels/events/EventHallScreen.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class EventHallStorePage : public EventHallPage {
public:
    static constexpr const char* kPath = "gui.PanelMysteryStore.handlePanelData";
    static constexpr int kRefreshTag = 0x5e0d;

    EventHallStorePage(EventHallScreen& hall, const host::WidgetPtr& root);

    void chosen() override;
    void take(const std::string& cmd, const nlohmann::json& body) override;

    // The server clock the refresh counts against; nothing while the client has none.
    static std::optional<int64_t> serverNow();

private:
    void refreshCountdown(const nlohmann::json& body);
    void drawGood(host::Widget& cell, int64_t row) const;
    void ask(std::string_view action, nlohmann::ordered_json fields = nlohmann::ordered_json::object()) const;

    nlohmann::json m_goods = nlohmann::json::array();
    // Held by the page alone: the refresh count checks the page is still there.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
