// The claim of a wave task's experience award: the waves passed, the experience earned, and six
// claims of the award at growing multipliers. The server opens the screen with its figures and
// decides whether a claim is allowed; the screen computes the experience each claim shows and sends
// the chosen one.
#pragma once
#include "app/layers/LayerPanel.h"

#include <array>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

class PanelShaozhuAward : public PanelModule {
public:
    static constexpr const char* kKey = "PanelShaozhuAward";
    static constexpr const char* kLayout = "uilayout/PanelShaozhuAward.uif";
    static constexpr const char* kPath = "npc.task.n018.btnGetAward";
    static constexpr const char* kBackdrop = "needload/img_kuan_bg.png";
    static constexpr std::size_t kOptions = 6;
    // Between the cost and the experience of an option, and the height of the line that holds them.
    static constexpr float kLineGap = 10, kLineHeight = 10;

    // The multiplier of each option, from option 1: the last one is 8, not 6.
    static constexpr std::array<int64_t, kOptions> kMultipliers{1, 2, 3, 4, 5, 8};

    // The base experience of an open record: a whole number; anything that is no number is 0, and
    // a number beyond the 64-bit range stands at its end.
    static int64_t baseExp(const nlohmann::json& param);
    // The experience an option shows; a product beyond the 64-bit range stands at its end.
    static int64_t optionExp(int64_t exp, int64_t multiplier);

    host::WidgetPtr initView(const NotifyEvent& record) override;

private:
    void layOutOption(std::size_t option) const;

    host::WidgetPtr m_root;
};
