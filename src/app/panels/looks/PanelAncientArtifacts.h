// The ancient artifacts: one tall card per artifact side by side in a horizontal list, each with
// its picture and name picture, its level, the two items its next step costs, one more item, a red
// dot and the button that activates, upgrades or, at the highest level, rests disabled. The
// cards are copies of the layout's hidden card model; "init" builds them all, "fresh" redraws one.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace host {
class ListView;
}

class PanelAncientArtifacts : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelAncientArtifacts";
    static constexpr const char* kModule = "PanelAncientArtifacts";
    static constexpr const char* kPath = "gui.PanelAncientArtifacts.handlePanelData";
    static constexpr const char* kModel = "ancientartifacts_render";
    // The list the cards go into, made in code under the background panel.
    static constexpr const char* kCardList = "ancientartifacts_list";

    PanelAncientArtifacts();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Card n as the last "init" built it, or nothing.
    host::WidgetPtr card(int64_t n) const;
    std::size_t cardCount() const { return m_cards.size(); }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void init(const nlohmann::json& body);
    void fresh(const nlohmann::json& body);
    void drawCard(const host::WidgetPtr& card, const nlohmann::json& record);
    bool redSet(const nlohmann::json* redData, int64_t n) const;

    std::weak_ptr<host::Widget> m_model;
    std::weak_ptr<host::ListView> m_list;
    std::map<int64_t, std::weak_ptr<host::Widget>> m_cards;
};
