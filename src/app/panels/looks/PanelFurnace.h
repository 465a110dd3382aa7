// The body-tempering screen: four worn pieces, one per page, each raised up its ladder of pieces
// with fragments. A page shows the ladder (reached pieces marked), a preview of the next piece,
// the fragments needed and owned, the ingot amounts, and on the last two pages a fragment shop
// that slides in from below. The server decides every step and which page tabs to hide.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UITab;

class PanelFurnace : public ScriptPanel {
public:
    static constexpr const char* kKey = "main_furnace";
    static constexpr const char* kMenuKey = "menu_furnace";
    static constexpr const char* kModule = "PanelFurnace";
    static constexpr const char* kPath = "gui.PanelFurnace.onPanelData";
    static constexpr const char* kChargePath = "server.showChongzhi";
    static constexpr int kPages = 4;
    static constexpr int kFirstPage = 2;
    // Where the shop layer stands slid out (38 - 550) and slid in.
    static constexpr float kShopClosedY = -512;
    static constexpr float kShopOpenY = 0;
    static constexpr double kSlideSeconds = 0.3;
    // Buy clicks closer together than this (host clock) are dropped.
    static constexpr int64_t kBuyGapMs = 250;
    static constexpr int kAttrRows = 3;
    static constexpr const char* kFragmentEffectName = "fragmentEffect";
    static constexpr const char* kUpgradeEffectName = "upgradeEffect";

    PanelFurnace();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    int page() const { return m_tp; }
    int64_t currentPiece() const { return m_curId; }
    int64_t nextPiece() const { return m_nextId; }
    bool shopShown() const { return m_shopShow; }
    // The last reply, whatever its cmd; nothing before the first or after closing.
    const std::optional<nlohmann::json>& panelData() const { return m_panelData; }

    // The worn position of a page's piece; nothing outside 1 to 4.
    static std::optional<int32_t> slotOf(int page);
    // The five help lines of a page: its title, then the four numbered lines.
    static std::vector<std::string> explanation(int page);

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    struct BuyState;

    void initPageFurnace();
    void pushBtns(host::Widget& sender);
    void selectPage(int page);
    // Selects a tab for the screen itself: no click sound.
    void selectTabQuietly(UITab& tabs, int page);
    void reply(const nlohmann::json& body);
    void freshLabelAndIcon();
    void freshTableView(const nlohmann::json& ids, int64_t curId);
    void freshShopLayer(const nlohmann::json& entries);
    void resetSprit(int64_t typeId, bool up);
    void updateCurrentAttr();
    void updateNextAttr();
    void getItemDesp(const NotifyEvent& event);
    void slideShop();
    void buy(int64_t index, BuyState& state);
    void setAttrRows(const char* label, const char* value, bool hide, bool clear);

    int m_tp = 1;
    std::optional<nlohmann::json> m_panelData;
    int64_t m_curId = 0;
    int64_t m_nextId = 0;
    bool m_shopShow = false;
    // Set while the screen picks a tab itself, so only a player's tap clicks.
    bool m_openingTab = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
