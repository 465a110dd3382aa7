// The wing upgrade: the current and the next tier as animated previews with their attributes, the
// blessing bar, the material count and the time left until the blessing is cleared at 06:00 of the
// device's local clock. It sends single upgrade attempts or runs an automatic training that sends
// one every 0.3 seconds until the player stops it, the material runs out, the tier changes or the
// screen closes. The server decides every outcome.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "host/Node.h"
#include "host/Widget.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PanelWing : public ScriptPanel {
public:
    static constexpr const char* kKey = "menu_wing";
    static constexpr const char* kModule = "PanelWing";
    static constexpr const char* kPath = "gui.PanelWing.onPanelData";

    // Tiers 0 to 22; the preview of tier t is the effect 50000 + t + 20000 + 451001.
    static constexpr int64_t kTopTier = 22;
    static constexpr int64_t kPreviewBase = 50000 + 20000 + 451001;
    // The further arguments the animation manager is asked with for the previews.
    static constexpr int kPreviewParam = 4, kPreviewRate = 6;
    static constexpr int kButtonEffect = 300031;
    static constexpr int kSuccessEffect = 50020;
    static constexpr const char* kEffectName = "spriteEffect";
    static constexpr const char* kHalo = "select_bg";
    static constexpr const char* kTrainOff = "自动培养";
    static constexpr const char* kTrainOn = "停止培养";
    static constexpr double kStepSeconds = 0.3;
    static constexpr int kStepTag = 0x3e71;
    // The blessing is cleared at this hour of the local day, for tiers above kKeptTier.
    static constexpr int kCleanHour = 6;
    static constexpr int64_t kKeptTier = 3;
    static constexpr unsigned kCountdownTicks = 10000;
    static constexpr int kCountdownTag = 0x3e72;
    static constexpr const char* kCleanPrefix = "祝福值清理倒计时:";

    static const std::vector<std::string>& despLines();
    // The effect id of a tier's preview, or nothing for a value that is no tier.
    static std::optional<int64_t> previewEffect(double tier);
    // Seconds from the Unix time to the next 06:00 of the device's local day: that day's when
    // earlier, else the next day's.
    static int64_t secondsToCleanUp(int64_t unixSeconds);
    static std::string cleanTipText(int64_t seconds);
    // The two tier labels of a level name.
    static std::string leftTierText(int64_t levelName);
    static std::string rightTierText(int64_t levelName);

    PanelWing();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    bool training() const { return m_training; }
    std::optional<double> drawnTier() const { return m_winglv; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void initPageChiBang();
    void setTraining(bool on);
    void trainStep();
    void updatePageChiBang(const nlohmann::json& body);
    void showWingAnimation(double tier);
    void successAnimate();
    void startCleanCountdown();

    // The last push of the screen's type, whatever its cmd; automatic training reads its nostuff.
    nlohmann::json m_panelData;
    std::optional<double> m_winglv;
    bool m_actFlag = false;
    bool m_training = false;
    bool m_isInit = false;
    host::NodeWeak m_trainButton;
};
