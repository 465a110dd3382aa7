// The transformation looks of six types: the type's looks as cards sorted by id, the selected
// look drawn large with its effect and attributes, and one action button for an owned or worn
// look (the server decides what it does); a look not owned shows the item that obtaining it needs.
#pragma once
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <memory>
#include <optional>

class PanelImpersonative : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_Impersonative";
    static constexpr const char* kModule = "PanelImpersonative";
    static constexpr const char* kPath = "gui.PanelImpersonative.handlePanelData";
    static constexpr int kTypes = 6;
    static constexpr int kAttrRows = 4;

    // Ownership states of a look.
    static constexpr int64_t kOwned = 0;
    static constexpr int64_t kNotOwned = 1;
    static constexpr int64_t kWorn = 2;

    PanelImpersonative();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The type the last list belongs to (0 before any) and the selected card (1 at opening and
    // after every list).
    int64_t index() const { return m_index; }
    int64_t reqTag() const { return m_selection ? m_selection->selected() : 0; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void reqData(const nlohmann::json& body);
    void fillCard(host::Widget& card, int64_t t);
    void tapCard(int64_t t);
    void showLook(const nlohmann::json& look);
    void clearLook();
    void hideLargeParts();
    void markTypes();
    int64_t shownId() const;

    int64_t m_index = 0;
    nlohmann::json m_looks = nlohmann::json::array();
    std::optional<nlohmann::json> m_curData;
    std::unique_ptr<RowSelection> m_selection;
};
