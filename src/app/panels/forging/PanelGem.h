// The gem screen: the player chooses one of the ten basic worn pieces, the server answers with the
// gems in its six holes, and a double tap sets a gem of the gem list into the hole of its kind or
// takes a set gem out. For a set gem an upgrade dialog counts the gems of that kind and what the
// missing ones cost; a shop of five level-1 gems opens a quantity box. The server decides every
// setting, removal and purchase.
#pragma once
#include "app/panels/base/BuyPage.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/base/WornSlots.h"
#include "host/Widget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIRichLabel;

class PanelGem : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelGem";
    static constexpr const char* kModule = "PanelGem";
    static constexpr const char* kPath = "gui.PanelGem.handlePanelData";
    static constexpr const char* kHolesType = "insertsucceed";
    static constexpr const char* kNeedType = "curItemNeed";
    static constexpr const char* kBuyLayout = "uilayout/PanelGem_AlertBuy.uif";

    static constexpr int kHoles = 6;
    static constexpr int64_t kBagCells = 32;
    // A set gem of this level or above has no upgrade.
    static constexpr int kTopLevel = 12;
    // An upgrade takes three gems of one kind; a missing level-1 gem costs this many ingots.
    static constexpr int64_t kUpgradeGems = 3;
    static constexpr int64_t kGemVcoin = 100;
    static constexpr int64_t kMaxBuy = 999;
    static constexpr const char* kCheckOn = "btn_checkbox_sel";
    static constexpr const char* kCheckOff = "btn_checkbox_big";
    static constexpr const char* kCountLabel = "labGemCount";

    // The hole a gem type belongs to (0: none) and its level.
    struct GemKind {
        int hole = 0;
        int level = 0;
        bool operator==(const GemKind&) const = default;
    };
    static GemKind gemKind(int64_t typeId);
    // Level-1 gems an upgrade of a gem of that level lacks when `count` of its kind are at hand.
    static int64_t missingGems(int64_t count, int level);

    struct ShopRow {
        int32_t typeId;
        const char* name;
        int64_t price;
    };
    static const std::array<ShopRow, 5>& shopRows();
    // The ten slots in slot-number order.
    static WornSlotTable wornSlots();

    PanelGem();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // --- what the screen holds
    std::optional<int> curIndex() const { return m_curIndex; }
    int32_t selectPos() const { return m_selectPos; }
    // The type id set in each hole, 0 for an empty one.
    const std::array<int32_t, kHoles>& holes() const { return m_holes; }
    int64_t buyNum() const { return m_geNum; }
    int64_t buyPrice() const { return m_price; }
    bool checked() const { return m_btnCheckBool; }
    int64_t needGemNum() const { return m_needGemNum; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void chooseSlot(int index);
    void drawHoles(const nlohmann::json& body);
    void drawHole(int hole, int32_t typeId);
    void reloadLists();
    void fillBagCell(host::Widget& cell, int64_t row);
    void toggleUpgrade(int hole);
    void drawNeedVcoin();
    void flipCheck();
    void openBuyBox(int64_t row);
    void changeBuyNum(int64_t step);
    void maxBuyNum();
    void drawBuyNum();

    int32_t m_selectPos = 0;
    std::optional<int> m_curIndex;
    std::array<int32_t, kHoles> m_holes{};
    std::vector<NetItem> m_gemTable;
    int64_t m_geNum = 1;
    int64_t m_price = 0;
    int64_t m_vcoin = 0;
    bool m_btnCheckBool = false;
    int64_t m_needGemNum = 0;
    std::weak_ptr<host::Widget> m_xmlAlertBuy;
    std::weak_ptr<UIRichLabel> m_countLabel;
    BuyPage m_shop;
};
