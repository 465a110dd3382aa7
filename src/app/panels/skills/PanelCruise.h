// The cruise settings screen: three switches of the patrol rules, each stored through UserConfig
// and confirmed by a notice.
#pragma once
#include "app/layers/LayerPanel.h"

#include <array>
#include <string_view>

class PanelCruise : public PanelModule {
public:
    static constexpr const char* kLayout = "uilayout/PanelCruise.uif";
    // The settings, which are also the names of their check boxes.
    static constexpr std::array<std::string_view, 3> kSwitches = {"CruiseBackFight", "CruiseAutoRand",
                                                                  "CruiseAutoRandsji"};
    static constexpr std::string_view kOnNotice = "开启成功!";
    static constexpr std::string_view kOffNotice = "关闭成功!";

    host::WidgetPtr initView(const NotifyEvent& record) override;

private:
    host::WidgetPtr m_root;
};
