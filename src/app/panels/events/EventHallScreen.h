// The event halls: one framed screen with a column of tab buttons beside a page area, for the
// celebration hall, the merged-server hall and the event hall. The server names the tabs and their
// keys ("tabName1" to "tabName11"); each key selects one activity page, built the first time its
// tab is chosen in an opening and then only hidden and shown until the hall closes. What differs
// between the halls is one row of EventHallScreen::Info; what a page is, one row of
// eventHallPages().
//
// Adding a page: a class deriving from EventHallPage (its own files), and one EventHallPageRow in
// eventHallPages() (EventHallScreen.cpp) naming the halls and tab key it serves, its layout, its
// background picture, the cmds it takes and how it is made.
#pragma once
#include "app/panels/base/PagedPanel.h"
#include "app/panels/base/ScriptPanel.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Button;
}

class EventHallScreen;

// One page of a hall. Made when its tab is first chosen, right after its layout has been added to
// the frame's "tabBox" and its background picture asked for; dropped with the hall. Every look-up
// goes through the page's own root, and a name the page does not hold finds nothing.
class EventHallPage {
public:
    EventHallPage(EventHallScreen& hall, const host::WidgetPtr& root);
    virtual ~EventHallPage() = default;
    EventHallPage(const EventHallPage&) = delete;
    EventHallPage& operator=(const EventHallPage&) = delete;

    // Once, right after the page is made: bind its buttons, send what is asked once per opening.
    virtual void built() {}
    // At every choice of its tab, the first included, once the page is on show.
    virtual void chosen() {}
    // A push of one of the cmds of the page's row. Pushes for a page not built never arrive here.
    virtual void take(const std::string& cmd, const nlohmann::json& body) = 0;

protected:
    EventHallScreen& hall() const { return m_hall; }
    // The page's root while it lives, else null.
    host::WidgetPtr root() const;
    template <class T = host::Widget> std::shared_ptr<T> find(const std::string& name) const {
        return HudPart::find<T>(root(), name);
    }
    // The page's countdown from a field of a push (seconds left; no number counts as 0).
    void count(const nlohmann::json& body, std::string_view field = "time") const;
    // Shows an item slot of {id, num} in each cell prefix1 .. prefixN from the list's entries in
    // order and hides a cell without an entry, or whose entry is not {id, num}.
    void fillCells(const nlohmann::json* items, const std::string& prefix, int cells) const;
    // A click listener (the click sound first, as for every button) on the named button.
    void onClick(const std::string& name, std::function<void()> action) const;

private:
    EventHallScreen& m_hall;
    std::weak_ptr<host::Widget> m_root;
};

using EventHallPageMaker =
    std::function<std::unique_ptr<EventHallPage>(EventHallScreen& hall, const host::WidgetPtr& root)>;

// One page of the page table.
struct EventHallPageRow {
    unsigned halls;                // the EventHallScreen::Hall bits of the halls that show it
    std::string tab;               // the tab key that chooses it
    std::string page;              // rows of one hall with the same page key share one page
    std::string layout;            // "uilayout/....uif"
    std::string background;        // a picture loaded into the page's "tabBg"; "" for none
    std::vector<std::string> cmds; // the hall's cmds that go to this page
    EventHallPageMaker make;
};
const std::vector<EventHallPageRow>& eventHallPages();

class EventHallScreen : public ScriptPanel {
public:
    enum Hall : unsigned { kCelebration = 1, kHeQu = 2, kJingCai = 4, kAllHalls = 7 };

    // How the halls differ.
    struct Info {
        Hall hall;
        const char* module; // the panel key and the module name
        const char* path;   // the hall's channel
        std::vector<std::string> types;
        const char* morePath;   // the channel of the hall's own further pages
        const char* frame;      // the frame layout
        bool asksTabsAtBuild;   // the tab list is asked for when the view is built, else when it opens
        const char* tabCmd;     // the push that carries the tab list
        bool titleByActType;    // "imgTitle" follows the tab list's actType
        const char* defaultTab; // "": the first cell's tab
        bool namesTabButtons;   // a tab button takes its tab key as its widget name
        bool needsCaption;      // a tab record without "name" leaves its button untouched
        bool skipsBadRecords;   // a tab record that is no record draws nothing
        bool touchableList;     // the tab list is made touchable at each build
        bool hidesRedOnDraw;    // drawing a tab cell first hides its red dot
        const char* outline;    // the caption outline
        std::optional<host::Color3B> tintNormal, tintChosen; // caption tints; none: the layout's
    };
    static const Info& info(Hall hall);
    // The registry's maker of a hall's screen.
    static PanelFactory factory(Hall hall);

    explicit EventHallScreen(const Info& info);
    ~EventHallScreen() override;

    host::WidgetPtr initView(const NotifyEvent& record) override;

    Hall hall() const { return m_info.hall; }
    const Info& hallInfo() const { return m_info; }
    // A request on the hall's channel, {actionid, params: {}} unless fields are given.
    void request(std::string_view action, nlohmann::ordered_json fields = nullptr);
    // The same on another script path.
    void requestTo(const std::string& path, std::string_view action, nlohmann::ordered_json fields = nullptr);

    // The tab key now chosen, "" for none (or a tab with no key).
    std::string currentTab() const;
    // The page of a page key once built, else null.
    host::WidgetPtr builtPage(const std::string& page) const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void tabList(const nlohmann::json& body);
    void drawTab(host::Widget& cell, int64_t row);
    void chooseTab(host::Button& sender);
    void tabRed(const nlohmann::json& body);
    void routeToPage(const EventHallPageRow& row, const std::string& cmd, const nlohmann::json& body);
    const EventHallPageRow* rowOf(const std::string& tab) const;

    const Info& m_info;
    std::unique_ptr<PagedPanel> m_pages;
    std::map<std::string, std::unique_ptr<EventHallPage>> m_built; // by page key
    nlohmann::json m_tabs = nlohmann::json::array();
    // The chosen tab's key, and its button while a cell shows it: the table view reuses its
    // cells, so a cell takes the highlight (and its red dot) from the key it shows now.
    std::weak_ptr<host::Button> m_curTab;
    std::string m_curKey;
    bool m_tabChosen = false;
    // Tab key to tab button: the red dots' and (event hall) the default tab's.
    std::map<std::string, std::weak_ptr<host::Button>> m_tabBtnArrs, m_tabArrs;
    // The red dot of each tab key of this build, for the halls that keep dots across draws.
    std::map<std::string, bool> m_redShown;
    bool m_defaultChosen = false;
};
