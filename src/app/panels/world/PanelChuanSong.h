// The teleport to the reincarnation maps: ten fixed destinations, each showing its preview picture
// with the character's mark over it, and an enter button that asks the teleport script for the
// chosen one with a bare word. The script answers through other parts of the client (a map change
// at best), so the screen waits for nothing and takes no push. Two keys serve it, each with its
// own layout; the layouts carry their one difference, a pressed picture.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/world/MiniMapView.h"
#include "host/Text.h"

#include <memory>
#include <string>

class PanelChuanSong : public ScriptPanel {
public:
    // What tells the two keys apart: the module names the layout and its root.
    struct Kind {
        const char* key;
        const char* module;
    };
    static constexpr Kind kChuanSong{"panel_chuansong", "PanelChuanSong"};
    static constexpr Kind kGuanChuan{"panel_guanchuan", "PanelGuanChuan"};
    static constexpr const char* kPath = "npc.chuansong.cchuansong.chuansong";
    static constexpr const char* kBackground = "needload/bg_max11.png";
    static constexpr int kDestinations = 10;
    // The enter button follows the destination buttons.
    static constexpr int kEnterButton = kDestinations + 1;
    static constexpr float kRefreshSeconds = 0.05f;

    static PanelFactory factory(Kind kind);

    explicit PanelChuanSong(Kind kind = kChuanSong);
    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    // Destination n (1 to 10, held there): its preview, "minimap/00510.png" on, and the word that
    // asks for it.
    static std::string previewOf(int n);
    static std::string wordOf(int n);

    const Kind& kind() const { return m_kind; }
    int chosen() const { return m_chosen; }
    const MiniMapView& map() const { return m_map; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void onButton(int n);
    void showPreview(int n);
    void setUpView();
    void handleMapEnter();
    static bool hasMap();

    Kind m_kind;
    int m_chosen = 1;
    MiniMapView m_map;
    std::weak_ptr<host::Text> m_pos;
};
