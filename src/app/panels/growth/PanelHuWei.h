// The guard companion: the guard's look, name, power and attributes now and after the next advance,
// its level and experience bars, the advance condition, cost and failures, the ten skill slots with
// a held tips box, the summon button, and two quick-buy boxes (experience items and advancement
// pills). A new tier announces its skill in a notice whose icon then flies to the skill's slot; that
// flight, like every timer of the screen, is an action on one of its widgets. The server decides
// every outcome.
#pragma once
#include "app/panels/base/BuyPage.h"
#include "app/panels/base/ScriptPanel.h"
#include "host/Widget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PanelHuWei : public ScriptPanel {
public:
    static constexpr const char* kKey = "menu_huwei";
    static constexpr const char* kModule = "PanelHuWei";
    static constexpr const char* kPath = "gui.PanelHuWei.handlePanelData";
    static constexpr const char* kChargeKey = "panel_charge";

    static constexpr const char* kNewSkillLayout = "uilayout/PanelHuWei_newSkill.uif";
    static constexpr const char* kBuyExpLayout = "uilayout/PanelHuWei_buyExp.uif";
    static constexpr const char* kBuyDanLayout = "uilayout/PanelHuWei_buyDan.uif";
    static constexpr const char* kBackground = "needload/panel_hw_bg.jpg";
    static constexpr const char* kPowerFont = "fonts/hwNum.fnt";
    static constexpr const char* kPowerName = "powerNum";
    static constexpr const char* kRichName = "richWidget";
    static constexpr const char* kUpgradeHalo = "btn_normal_light3";
    static constexpr const char* kBoxHalo = "btn_normal_light12";
    static constexpr int kUpEffect = 50022;

    static constexpr int kSkills = 10;
    // Slots 1 to 5 show the tips box on their right, the others on their left.
    static constexpr int kRightTips = 5;
    static constexpr double kNoticeSeconds = 7;
    static constexpr double kFlightSeconds = 0.5;

    struct Skill {
        const char* frame;
        const char* name;
        const char* kind;
        const char* desp;
    };
    // Slot N (from 1) opens at tier N.
    static const std::array<Skill, kSkills>& skills();

    PanelHuWei();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    // True while a new-skill notice runs, until its icon lands.
    bool noticeRunning() const { return m_huiState; }
    double tier() const { return m_hwLevel; }
    // The slot the tips box was last filled for.
    std::optional<int> tipSlot() const { return m_skillIndex; }
    host::WidgetPtr expBox() const { return m_expBox.lock(); }
    host::WidgetPtr danBox() const { return m_danBox.lock(); }
    host::WidgetPtr noticeBox() const { return m_notice.lock(); }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    enum class Box { Exp, Dan };

    void bindControls();
    void updateData(const nlohmann::json& body);
    void drawSkillIcons(const nlohmann::json& body);
    void drawLook(const nlohmann::json& body);
    void loadLookPicture(const std::string& spriteName, const std::string& path);
    void setSummoned(bool summoned);
    void showSkillTip(int slot);
    void fillSkillTip(int slot);
    void openNewSkill(int64_t slot);
    void startFlight(int slot, bool wait);
    void hideNotice();
    void landFlight();
    void initBuy(Box which, const nlohmann::json& body);
    void tapBoxButton(Box which);
    void updateBtnHalo(const nlohmann::json& body);
    std::weak_ptr<host::Widget>& boxOf(Box which) { return which == Box::Exp ? m_expBox : m_danBox; }

    double m_hwLevel = 1;
    std::optional<int> m_skillIndex;
    std::optional<std::string> m_huWeiName;
    bool m_huiState = false;
    int m_flySlot = 0;
    std::optional<std::string> m_curClothId, m_curWeaponId;
    std::weak_ptr<host::Widget> m_expBox, m_danBox, m_notice;
    BuyPage m_expRows, m_danRows;
};
