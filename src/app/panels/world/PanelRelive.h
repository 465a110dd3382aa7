// The death dialog: revival in town or on the spot, both asked of the server, which revives and
// closes the dialog. Untouched, it asks for the revival in town after 10 seconds and closes.
#pragma once
#include "app/layers/LayerPanel.h"

class PanelRelive : public PanelModule {
public:
    static constexpr const char* kKey = "panel_relive";
    static constexpr const char* kLayout = "uilayout/PanelRelive.uif";
    static constexpr const char* kPath = "gui.PanelRelive.onPanelData";
    static constexpr int kCountdownSeconds = 10;

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelOpen(const NotifyEvent& record) override;

    int remainingSeconds() const { return m_left; }

private:
    void tick();

    host::WidgetPtr m_root;
    int m_left = kCountdownSeconds;
};
