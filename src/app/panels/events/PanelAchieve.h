// The achievements screen. Page 1 shows the achievements as a row of badges (those waiting to be
// activated first, locked previews last), the chosen one's condition and progress, and lets the
// player activate a completed one (an unlock effect reveals the next of its chain first) or go to
// where it is earned. Page 2 turns points into the twelve medal levels and holds the medal shop, a
// drawer that slides up from below. The award box, built on first use, lists what the activated
// achievements give. The server decides every outcome; the screen draws its pushes.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PanelAchieveAward;

class PanelAchieve : public ScriptPanel {
public:
    static constexpr const char* kKey = "main_achieve";
    static constexpr const char* kModule = "PanelAchieve";
    static constexpr const char* kPath = "gui.PanelAchieve.onPanelData";
    static constexpr const char* kChargePath = "server.showChongzhi";
    // Medal level n is the item 14500000 + n, up to level 12.
    static constexpr int64_t kMedalBase = 14500000;
    static constexpr int64_t kTopLevel = 12;
    // Buy presses closer together than this (host clock) send nothing.
    static constexpr int64_t kBuyGapMs = 250;
    // The drawer's two heights: down shows only its top strip (38 - 550), up shows it whole.
    static constexpr float kShopDownY = -512;
    static constexpr float kShopUpY = 0;
    static constexpr double kSlideSeconds = 0.3;
    static constexpr int kLockEffect = 65400;
    static constexpr int kFireworksEffect = 65401;
    static constexpr int kUpgradeEffect = 50024;
    static constexpr const char* kHalo = "btn_normal_light3";

    PanelAchieve();
    ~PanelAchieve() override;

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    // The achievement rows in display order, as last drawn.
    const nlohmann::json& rows() const { return m_rows; }
    // The achievement of the detail area; nothing before the first detail push.
    std::optional<int64_t> shownTask() const { return m_curTaskId; }
    // The highlighted badge (from 1).
    int64_t selectedBadge() const { return m_selectIdx; }
    bool shopShown() const { return m_shopShow; }
    // The award box once the first press of its button has built it.
    PanelAchieveAward* award() const { return m_award.get(); }

    // Sorts achievement rows in place: not yet activated first, previews after the others, then
    // the more complete first (a target of 0 or less counts as no progress), then by id.
    static void sortRows(nlohmann::json& rows);
    // The medal that follows a level (the top medal at the top level); the level is held in range.
    static int64_t nextMedal(int64_t level);

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    struct ShopState;

    void showPage(int page);
    void updateList(const nlohmann::json& body);
    void fillBadge(host::Widget& cell, int64_t row);
    void selectBadge(int64_t row);
    void updateDetail(const nlohmann::json& body);
    void moneyEnough();
    void unlock(int64_t taskId);
    void activated();
    void go();
    void activate();
    void updateMedals(const nlohmann::json& body);
    void drawWornMedal();
    void drawNextMedal(int64_t level);
    void drawShop(const nlohmann::json& body);
    void buy(int64_t row, ShopState& state);
    void slideShop();
    void openAward();

    nlohmann::json m_rows = nlohmann::json::array();
    std::optional<int64_t> m_curTaskId;
    int64_t m_selectIdx = 1;
    // Set by a reload: the first badge drawn after it, when it is the first, is chosen.
    bool m_chooseFirst = false;
    // The achievement whose activation waits for the unlock effect to end.
    std::optional<int64_t> m_pendingActivation;
    bool m_shopShow = false;
    std::unique_ptr<PanelAchieveAward> m_award;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
