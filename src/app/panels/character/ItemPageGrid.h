// The item pages of the bag and the depot: forty cells "bag_cellbox1".."bag_cellbox40" that show
// one page of container positions at a time, chosen by the tabs "listtab1".."listtab5" (and, for
// positions the server adds past the five pages, by further tabs made after "listtab5"), and the
// tidy button with its cool-down. Each cell is an item slot bound to its position; the slot draws
// and follows the item itself, so the grid only rebinds the cells when the page changes.
#pragma once
#include "app/Const.h"
#include "host/Button.h"
#include "host/ScrollView.h"
#include "host/Widget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ItemPageGrid {
public:
    static constexpr int kPages = 5;
    static constexpr int kCells = 40;
    // The five pages hold this many positions; added ones follow them.
    static constexpr int kShown = kPages * kCells;
    // Added positions are held to what the network client accepts: the depot runs up to the next container.
    static constexpr int64_t kMaxAdded = Const::ITEM_LOTTERYDEPOT_BEGIN - Const::ITEM_DEPOT_END;
    static constexpr const char* kTabNormal = "bag_button0";
    static constexpr const char* kTabSelected = "bag_button1";

    struct Options {
        int base = 0; // the first position of page 1
        int iconType = 0;
        int tipsType = 0;
        bool compare = false;
        // Tab presses play the click sound of buttons.
        bool clickSound = true;
        // Positions past the five pages, shown on further pages; none when not given.
        std::function<int64_t()> added;
        // After a press of another tab has rebound the cells.
        std::function<void()> pageShown;
    };

    // --- the page rule
    // The position cell (1..40) of page (1..) shows.
    static int position(int base, int page, int cell);
    // The pages that hold the five pages' positions and the added ones.
    static int pagesFor(int64_t added);

    // Finds the tabs and cells under root and wires the tabs; nothing is drawn yet.
    ItemPageGrid(const host::WidgetPtr& root, Options options);

    int page() const { return m_page; }
    int pageCount() const { return pagesFor(added()); }
    // The position cell i of the current page shows; nothing past the last position.
    std::optional<int> cellPosition(int cell) const;

    // A press of tab i: the current tab only keeps its selected look; another one is shown.
    void press(int tab);
    // The tabs' looks, then the cells of the current page.
    void initButton();
    // The selected look on the current tab, the normal one on the others.
    void showTabs();
    // Rebinds the forty cells to the current page; cells past the last position are hidden.
    void fill();
    // Makes or hides the tabs after "listtab5" so that there is one per page (a current page that
    // is gone gives way to the last one), then draws the tabs and the cells again. Once the column
    // would run below the frame, every tab moves into a scroll view of the column's width that
    // reaches from the first tab's top to the frame's foot.
    void syncTabs();
    static constexpr const char* kTabScroll = "listtab_scroll";

    // Wires the tidy button: a press sends the sort of the container (0 the bag, 1 the depot), hides
    // the button's label and runs the cool-down; at its end the label shows again and done runs.
    void bindTidy(const std::string& buttonName, const std::string& labelName, int32_t sortFlag,
                  std::function<void()> done = nullptr);

private:
    int64_t added() const;
    host::WidgetPtr tab(int i) const;
    // Where tab i stands in the column, in the frame's coordinates.
    host::Vec2 columnAt(int i) const;
    void placeTabs(int pages);
    void wireTab(const host::WidgetPtr& button, int i);
    void tidy(const std::string& buttonName, const std::string& labelName, int32_t sortFlag,
              const std::function<void()>& done);
    host::WidgetPtr root() const { return m_root.lock(); }

    std::weak_ptr<host::Widget> m_root;
    Options m_options;
    int m_page = 1;
    std::vector<std::weak_ptr<host::Widget>> m_tabs;  // tab i at i - 1, made ones included
    std::vector<std::weak_ptr<host::Widget>> m_cells; // cell i at i - 1
    std::vector<host::Vec2> m_columnAt;               // the layout's tabs, as built
    host::Vec2 m_columnStep;                          // from one made tab to the next
    std::weak_ptr<host::ScrollView> m_tabScroll;
};

// Gold or ingots as the bag and the depot write them: the two amounts summed (an unset one counts
// as 0, a sum past the 64-bit range stops at its end), in whole digits without grouping.
std::string moneyText(const std::optional<int64_t>& a, const std::optional<int64_t>& b);
