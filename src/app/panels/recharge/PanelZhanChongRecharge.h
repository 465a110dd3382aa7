// The battle-pet pack screen: one tab per pack on the left, cloned from the layout's hidden tab;
// the chosen pack's title, price digits, up to four items and one button on the right. Only a
// pack in state 0 is bought from here: state -1 shows the buy art but answers a tap with the
// "already claimed" notice, state 1 shows the greyed receive art and takes no taps. The purchase
// is the server's; the screen changes nothing until its next "init".
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace host {
class ListView;
class TextAtlas;
} // namespace host

class PanelZhanChongRecharge : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelZhanChongRecharge";
    static constexpr const char* kModule = "PanelZhanChongRecharge";
    static constexpr const char* kPath = "gui.PanelZhanChongRecharge.onPanelData";
    static constexpr const char* kDigits = "vcoinLabel";
    static constexpr int kHolders = 4;

    PanelZhanChongRecharge();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The tab of the pack at a 1-based position of the last "init", or nothing.
    host::WidgetPtr tab(int64_t n) const;
    std::size_t tabCount() const { return m_tabs.size(); }
    int64_t selected() const { return m_selected; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void init(const nlohmann::json& body);
    void select(int64_t index);
    void drawPack(const nlohmann::json& pack);
    void receive();

    std::weak_ptr<host::Widget> m_template;
    std::weak_ptr<host::ListView> m_list;
    std::weak_ptr<host::TextAtlas> m_digits;
    std::vector<std::weak_ptr<host::Widget>> m_tabs;
    nlohmann::json m_packs = nlohmann::json::array(); // parallel to m_tabs
    int64_t m_selected = 1;
};
