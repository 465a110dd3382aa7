// The fortune-stick game of the martial-soul screen: a draw shuffles six big sticks once round an
// ellipse, turns the front one over to reveal the stick drawn, and then fills the six result
// slots from the result the server pushed meanwhile. The draw buttons stay locked from the click
// until the reveal has shown a result (or the server frees them). The server decides every outcome.
#pragma once
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class WuHunFortunePage : public std::enable_shared_from_this<WuHunFortunePage> {
public:
    static constexpr const char* kLayout = "uilayout/PanelWuHun_qiuqian.uif";
    static constexpr const char* kBackground = "needload/img_qiuqian_bg.png";
    static constexpr const char* kPath = "gui.PanelYaoYaoLe.handlePanelData";
    static constexpr const char* kDrawHalo = "qiuqianBtn_sel";
    static constexpr const char* kClaimHalo = "btn_normal_light3";
    static constexpr const char* kFaceUp = "qianbg";
    static constexpr const char* kFaceDown = "no_qianbg";
    static constexpr const char* kFacePrefix = "lbl_qian_";
    static constexpr const char* kClaimQuestion = "当前天机不是最佳值是否领取？";
    static constexpr int kSticks = 6;
    static constexpr int kFrontStick = 4;
    static constexpr int kLuckyAll = 6;
    static constexpr float kHaloScale = 0.8f;
    static constexpr float kSlotScale = 0.3f;
    static constexpr double kStepSeconds = 0.1;
    static constexpr double kStepBudget = 3;
    static constexpr double kStepCost = 0.5;

    struct StickPlace {
        float x, y, scale;
    };
    // Positions 1 to 6 round the ellipse: back, upper right, right, front, left, upper left.
    static const std::array<StickPlace, kSticks>& itemPos();
    static const std::vector<std::string>& despTable();

    // Made shared: the actions and listeners on its widgets hold it weakly. Once, after the page is built and added.
    void build(host::Widget& page);

    // The pushes of the game.
    void updateTimesShow(const nlohmann::json& body);
    void updateShowInfo(const nlohmann::json& body);
    void startYaoAction();
    void startGaiYunAction();
    void hideLingBox(const nlohmann::json& body);
    void setBtnEnable();

    bool locked() const { return m_locked; }
    bool playing() const { return m_playing; }
    int64_t sixNum() const { return m_sixNum; }
    const std::array<int64_t, kSticks>& testArr() const { return m_testArr; }

private:
    host::WidgetPtr root() const;
    host::WidgetPtr node(const std::string& name) const;
    void clickDraw(const char* action);
    void clickClaim();
    void startQiuQian();
    void playQiuQianAnim(double seconds);
    void stepDone();
    void playQiuQianAnimEnd();
    void revealFace();
    void revealEnd();
    // isShow false stores the record; true draws the stored one.
    void updateQiuqianShow(const nlohmann::json& body, bool isShow);
    void setRedrawPrice(const nlohmann::json& body);
    void setDrawHalo(const nlohmann::json& body);
    void drawSlots(const nlohmann::json& body);
    void takeResult(const nlohmann::json& body);

    std::weak_ptr<host::Widget> m_root;
    std::optional<nlohmann::json> m_qqdata;
    std::array<int64_t, kSticks> m_testArr{};
    int64_t m_sixNum = 0;
    bool m_locked = false;
    // A shuffle or a reveal is on the sticks.
    bool m_playing = false;
    // The last reveal found no result: the next one is drawn when it arrives.
    bool m_resultLate = false;
    double m_animEndTime = kStepBudget;
    int m_stepsLeft = 0;
};
