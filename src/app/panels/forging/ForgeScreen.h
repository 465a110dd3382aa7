// The frame of the forging screens: vertical page tabs on the left, the page area `tabContent`, and
// the equipment picker column `contentRight` (list tabs worn / bag over a grid of item slots, the
// currency labels) with, optionally, the stone-shop box over it.
//
// How a page plugs in:
//   - A page is a class derived from ForgeScreen::Page, made by a PageFactory that loads the page's
//     layout and returns the page, or null when the layout cannot be loaded (no page is shown then).
//     Config::pages lists the factories in tab order: tab n makes pages[n - 1].
//   - Only the page on show exists. Choosing another tab makes the new page; then the old page
//     hears removed() and is destroyed with its widgets, and only after that the new page's root is
//     added to `tabContent` at (0, 0) and it hears init() once and then shown(). So a page chosen
//     again starts empty, and state that must be forgotten with the page (its fields of Data) is
//     cleared in removed().
//   - The picker asks the page on show which items it lists (lists()); data().curEquipType already
//     names the kind being listed then, so a page may list by kind. A tap on a picker cell
//     holding a piece calls the page's choose(pos); an empty cell (kEmptyPos) calls nothing and a
//     double tap does nothing. rebuildPicker() lists again with the current kind: a page calls it
//     after a choice that changes what lists() says. curEquips is set before the grid reloads.
//   - Pushes: the screen registers the commands its pages take with routeToPage(cmd); such a push
//     goes to the page on show through onPush(cmd, body), and the page ignores every cmd that is not
//     its own, so a push for a page that was removed changes nothing. Work that happens whatever
//     page is shown (an effect on the frame) is the screen's own handler: see PanelDuanZao.
//   - A page sends with screen().sendAction(action, params): {"actionid": action, "params": params}
//     on the screen's path; playOnFrame() plays a one-shot effect on the frame's root.
//   - Widget callbacks that outlive the page (the item tips of a slot, which stay open after a
//     switch) go through guard(), which does nothing once the page is gone.
#pragma once
#include "app/panels/base/BuyPage.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/base/WornSlots.h"
#include "host/Types.h"
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct NetItem;
class UILoadingBar;
class UITab;
class UITableView;

class ForgeScreen : public ScriptPanel {
public:
    // An item slot or a chosen position with no piece.
    static constexpr int32_t kEmptyPos = -9999;
    static constexpr const char* kRoleEquips = "roleEquips";
    static constexpr const char* kBagEquips = "bagEquips";
    // The widget name of the picker's first cell, which the step guide points at.
    static constexpr const char* kFirstCellName = "item_upgrade";
    static constexpr const char* kEffectName = "spriteEffect";

    // The screen state, made anew at every opening. Positions are kEmptyPos while unset.
    struct Data {
        int curTab = 0;                 // the page on show, from 1; 0 before the first
        std::string curEquipType;       // kRoleEquips or kBagEquips; the first page choice sets it
        std::vector<int32_t> curEquips; // the positions the picker lists, in order
        int32_t curQhPos = kEmptyPos;
        bool openVcion = false; // sent as flag1
        bool openStone = false; // sent as flag2
        // The choice of a page that moves something from a source piece to a receiving piece.
        int32_t oldPos = kEmptyPos, oldTypeid = 0, newPos = kEmptyPos, newTypeid = 0;
        int32_t qhLevel = 0;
        nlohmann::json shopData = nlohmann::json::array();
    };

    class Page {
    public:
        Page(ForgeScreen& screen, host::WidgetPtr root);
        virtual ~Page(); // takes the root out of the frame
        Page(const Page&) = delete;
        Page& operator=(const Page&) = delete;

        ForgeScreen& screen() const { return m_screen; }
        const host::WidgetPtr& root() const { return m_root; }
        // A widget of the page by name and kind, or null.
        template <class T = host::Widget> std::shared_ptr<T> find(const std::string& name) const;

        // Once, right after the root was added to the frame.
        virtual void init() {}
        // Each time the page is shown (after init when it was just made).
        virtual void shown() {}
        // Whether the picker lists this item (its position is item.position); data().curEquipType
        // is the kind being listed.
        virtual bool lists(const NetItem& item) const = 0;
        // A tap on a picker cell that holds a position (never kEmptyPos).
        virtual void choose(int32_t pos) = 0;
        // A push routed with routeToPage; a cmd the page does not know is ignored.
        virtual void onPush(const std::string& cmd, const nlohmann::json& body) {
            (void)cmd;
            (void)body;
        }
        // Right before the page is destroyed at a switch: clear the page's fields of Data.
        virtual void removed() {}

    protected:
        // The function, run only while this page exists.
        std::function<void()> guard(std::function<void()> fn) const;

        // Drawing shared by the pages; a widget the page lacks is skipped.
        void setText(const std::string& name, const std::string& value,
                     std::optional<host::Color3B> colour = std::nullopt) const;
        void setShown(const std::string& name, bool visible) const;
        // labNeedMoney shows the amount in the cost colour.
        void setCost(int64_t amount, bool canPay) const;
        // The chance bar's label: size 15, outlined 0x000049, width 1.
        static void styleBar(UILoadingBar& bar);
        // Element `index` (from 1) of a pushed list: a text as it stands, a number as its text;
        // anything else, or no element, is none.
        static std::optional<std::string> lineOf(const nlohmann::json* list, int64_t index);
        // Whether gold and bound gold together cover `need`.
        static bool canPayGold(int64_t need);
        // The slot shows nothing and takes no taps.
        static void emptySlot(const host::WidgetPtr& slot);
        // The shared button handler on the page's widget `name`, acting only while the page exists.
        void onButton(const std::string& name, std::function<void()> action) const;
        // Loads `path` into the page's picture `name` in the background.
        void loadPicture(const std::string& name, const std::string& path) const;
        // The page's slot `slotName` shows the item at `pos` as a bag slot with bag tips.
        void showPiece(const std::string& slotName, int32_t pos) const;
        // The page's slot `slotName` shows the placed piece at `pos` with item tips that offer
        // "取出": that button, or a double tap on the slot, runs onTakeOut (while the page exists)
        // and then lists the picker again.
        void showTakeOut(const std::string& slotName, int32_t pos, std::function<void()> onTakeOut,
                         bool showBetter = false) const;
        // "startJiCheng" with both pieces of Data, or the notice of the piece missing.
        void requestTransfer(const char* noSource, const char* noTarget) const;

    private:
        // The tips place whose item tips offer "取出".
        static constexpr int kTakeOutTipsPlace = 6;

        ForgeScreen& m_screen;
        host::WidgetPtr m_root;
        std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    };
    using PageFactory = std::function<std::unique_ptr<Page>(ForgeScreen& screen)>;

    struct Effect {
        int id = 0;
        host::Vec2 at;
    };

    // What a screen on this frame sets.
    struct Config {
        Channel channel;
        std::string frameLayout;        // "" : "uilayout/<module>.uif"
        WornSlotTable roleEquipPos;     // the worn list, in list order
        std::vector<PageFactory> pages; // tab n makes pages[n - 1]
        int pickerCells = 76;           // the grid always shows this many cells
        std::string pageTabNormal = "tab2_nor", pageTabSelected = "tab2_sel";
        float pageTabMargin = 16;
        std::string listTabNormal = "btn_red_chang", listTabSelected = "btn_red3";
        float listTabMargin = 16;
        std::optional<Effect> columnEffect; // looping on contentRight at every page choice
        std::optional<Effect> listEffect;   // looping on equipList at every picker rebuild
        std::vector<MoneyLabel> moneyLabels;
        bool shop = false; // the stone-shop box: btnBuyMoney, btnBuyMoneyHide, listShop, "senderShopData"
        // A page choice sets the list tabs back to tab 1 and lists the worn pieces; otherwise it
        // lists again with the kind shown.
        bool pageShowsWornList = false;
        // The bag list takes only items the local item configuration names equipment before the
        // page's own rule; off, the page's rule alone decides.
        bool bagNeedsEquipConfig = true;
    };

    explicit ForgeScreen(Config config);
    ~ForgeScreen() override;

    // Loads the frame (null without it), binds the money labels, sets up both tab bars and selects
    // tab 1 of each, which makes page 1 and lists the worn pieces.
    host::WidgetPtr initView(const NotifyEvent& record) override;

    Data& data() { return m_data; }
    const Data& data() const { return m_data; }
    const Config& config() const { return m_config; }
    // The frame's root (effects on the frame go here) and the page area.
    host::WidgetPtr frameRoot() const { return view(); }
    host::WidgetPtr pageArea() const;
    // The page on show, or null.
    Page* page() const { return m_page.get(); }
    template <class T> T* pageAs() const { return dynamic_cast<T*>(m_page.get()); }

    // Shows page `tab` (from 1) as a press of its tab does; a tab without a factory does nothing.
    void showPage(int tab);
    // Lists the kind (kRoleEquips or kBagEquips; anything else lists the worn pieces) and reloads
    // the grid.
    void initEquipList(const std::string& kind);
    void rebuildPicker() { initEquipList(m_data.curEquipType); }
    // A tap on a picker cell: the page's choice, for a position that is not kEmptyPos.
    void choose(int32_t pos);
    // The position that picker cell `cell` (from 1) shows: a listed one or kEmptyPos.
    int32_t cellPosition(int64_t cell) const;

    // The worn pieces of the table (in table order) and the bag pieces (by position; equipment by
    // the local item configuration only, unless that is not asked for) that the test keeps.
    static std::vector<int32_t> roleEquips(WornSlotTable table, const std::function<bool(const NetItem&)>& keep);
    static std::vector<int32_t> bagEquips(const std::function<bool(const NetItem&)>& keep,
                                          bool needsEquipConfig = true);

    // {"actionid": action, "params": params} on the screen's path.
    void sendAction(std::string_view action, const nlohmann::ordered_json& params = nlohmann::ordered_json::object());
    // A one-shot effect of the effect group on the frame's root, centred at `at`.
    void playOnFrame(int64_t effectId, host::Vec2 at);
    // The stone-shop box (no effect on a frame without one).
    void showShop(bool visible);
    bool shopShown() const;

protected:
    // Pushes of this cmd go to the page on show.
    void routeToPage(const std::string& cmd);

private:
    void initTabs();
    void initShopInfo();
    void reloadPicker();
    void fillCell(host::Widget& cell, int64_t index);

    Config m_config;
    Data m_data;
    std::unique_ptr<Page> m_page;
    std::unique_ptr<BuyPage> m_shop;
    // Held weakly by the grid's and tabs' callbacks: gone with the screen.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

template <class T> std::shared_ptr<T> ForgeScreen::Page::find(const std::string& name) const {
    return HudPart::find<T>(m_root, name);
}
