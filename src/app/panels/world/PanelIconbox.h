// The tower's icon: a picture that opens the dice screen in its own place.
#pragma once
#include "app/layers/LayerPanel.h"

class PanelIconbox : public PanelModule {
public:
    static constexpr const char* kKey = "Panel_Iconbox";
    static constexpr const char* kLayout = "uilayout/PanelIconbox.uif";
    static constexpr const char* kPicture = "PanelIconbox_tp1";

    host::WidgetPtr initView(const NotifyEvent& record) override;
};
