// The function menu: a scrolling grid of the eighteen function buttons, unlocked ones first, and
// the side buttons; a tap opens the function's screen and counts its use on the server.
#pragma once
#include "app/layers/LayerPanel.h"

#include <string>
#include <vector>

class PanelMenu : public PanelModule {
public:
    struct Entry {
        std::string name; // button name and panel key
        std::string caption;
        bool unlocked = false;
        int level = 1;
    };
    static constexpr const char* kLayout = "uilayout/PanelMenu.uif";
    static constexpr const char* kKey = "panel_menu";
    // The grid's entries in table order, all locked.
    static const std::vector<Entry>& menuTable();
    // The side buttons with their captions.
    static const std::vector<Entry>& sideButtons();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelOpen(const NotifyEvent& record) override;
    void onPanelClose() override {}
    // The action of every grid and side button.
    static void pushMenuButton(const std::string& name);

    const std::vector<Entry>& entries() const { return m_entries; }

private:
    void buildGrid();

    host::WidgetPtr m_root;
    std::vector<Entry> m_entries;
    bool m_firstBuild = true;
};
