// The boss-map transfer: one boss map's description, picture and items with a transfer button,
// and, when the server offers it, a composing sub-panel. The server decides and moves.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <optional>

class PanelMapTransfer : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelMapTransfer";
    static constexpr const char* kModule = "PanelMapTransfer";
    static constexpr const char* kPath = "gui.PanelMapTransfer.handlePanelData";
    static constexpr std::size_t kCells = 6;
    // The values of a composing offer.
    static constexpr std::size_t kOfferValues = 7;
    static constexpr float kInsetHeight = 15, kInsetWidth = 5;

    PanelMapTransfer();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The main area from a BossMapInfo record.
    void initInterface(const nlohmann::json& info);
    const nlohmann::json& indexid() const { return m_indexid; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void fill(const nlohmann::json& body);
    void showOffer(const nlohmann::json& offer);
    // The two buttons named "Button": the main area's and the composing sub-panel's.
    host::WidgetPtr transferButton() const;
    host::WidgetPtr composeButton() const;

    nlohmann::json m_indexid = 0;
};
