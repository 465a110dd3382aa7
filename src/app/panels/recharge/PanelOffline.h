// The cumulative-recharge claim screen: claim buttons over the tier picture, each asking the
// server for the reward of the tier its name carries. The account box of the template is kept
// out of sight, so every tap sends an empty account.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <functional>
#include <string>
#include <vector>

namespace util {
struct EditBoxParams;
}

class PanelOffline : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelOffline";
    static constexpr const char* kModule = "PanelOffline";
    static constexpr const char* kPath = "npc.voskui.a1leichong.onPanelData";
    static constexpr const char* kPicture = "needload/leijichongzhi.png";
    static constexpr const char* kAccountBox = "offline_account";
    static constexpr const char* kEffectName = "spriteEffect";
    static constexpr int kEffectId = 50020;
    static constexpr float kEffectX = 485, kEffectY = 250;

    PanelOffline();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The claim buttons by name, each with its tier.
    struct Tier {
        std::string button;
        int tier;
    };
    static const std::vector<Tier>& tiers();

    // The template's pieces shared by the box-and-buttons screens: a box on the blank image added
    // to holder with the given text, and a content button shown and wired to tap.
    static void addBox(const host::WidgetPtr& holder, util::EditBoxParams p, const std::string& text);
    static void showButton(const host::WidgetPtr& content, const std::string& name, std::function<void()> tap);

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void claim(int tier);
};
