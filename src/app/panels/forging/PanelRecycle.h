// The recycling screen: the player's recycle rules by category and level group, twelve groups a
// page, the item types of one group with their prices, the automatic-recycling switch and the
// recycle-now button. It keeps its own group lists from its own pushes and makes the same choice
// as the automatic recycling, over its own lists. While it is open the bag marks what it would take.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/util/Recycle.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ItemCfg;

class PanelRecycle : public ScriptPanel {
public:
    static constexpr const char* kKey = "menu_recycle";
    static constexpr const char* kModule = "PanelRecycle";
    static constexpr std::string_view kPath = util::kRecycleScript;
    static constexpr const char* kBagPath = "gui.PanelBag.handlePanelData";
    static constexpr const char* kNothing = "背包没有可回收装备！";
    static constexpr const char* kSwitchKey = "RECAUTOCONFIG";
    static constexpr int kTabs = 5;
    static constexpr int kSlots = 12;
    // Before the first list is drawn.
    static constexpr int64_t kPagesAtStart = 10;

    PanelRecycle();
    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    // "RECYCCLE_<category>_<group>".
    static std::string groupKey(int64_t category, int64_t group);
    // "<type id>rec".
    static std::string itemKey(int64_t typeId);
    // The currency shown beside a price, "" for an unknown one.
    static std::string_view currencyName(int64_t priceId);
    // The item types of a group of a category: those whose sale level lies in its range, by level,
    // then by type id; none for a group without a two-number range.
    static std::vector<const ItemCfg*> groupItems(int64_t category, const nlohmann::json& group);

    // The choice over the bag and the screen's own lists: the request, or the notice when nothing
    // is to be recycled.
    void GetRecItemList();

    const nlohmann::json& groupLists() const { return m_lists.lists(); }
    int tab() const { return m_tab; }
    int64_t page() const { return m_page; }
    int64_t pageCount() const { return m_pageCount; }
    // The group whose items the list shows (0: none) and its category.
    int64_t shownGroup() const { return m_shownGroup; }
    int shownCategory() const { return m_shownCategory; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void bindControls();
    void selectTab(int tab);
    void takeCurrentList();
    void drawPage();
    int64_t groupAt(int slot) const { return kSlots * (m_page - 1) + slot; }
    const nlohmann::json* group(int64_t n) const;
    void tickItems(int64_t n, bool on);
    void tapSlot(int slot);
    void showGroup(int64_t n);
    void fillItems();
    void drawItemRow(host::Widget& row, int64_t index);
    void tapItemRow(host::Widget& row, int64_t index);
    void tickPage(bool on);
    void recycleNow();
    void toggleSwitch();
    void askBagMarks(const char* action);

    util::RecycleLists m_lists{"PanelRecycle group lists"};
    int m_tab = 1;
    int64_t m_page = 1;
    int64_t m_pageCount = kPagesAtStart;
    nlohmann::json m_current = nlohmann::json::array();
    int64_t m_shownGroup = 0;
    int m_shownCategory = 0;
    std::vector<int64_t> m_shownItems;
};
