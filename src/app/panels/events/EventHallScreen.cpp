/*
 * Builds a hall's frame, fills its tab column from the server's list and passes pushes on to the
 * activity pages. The constructor registers the cmds of the hall's rows in the page table, and
 * initView turns the same rows into pages that are made on first show. Choosing a tab maps its key
 * to a row, shows that row's page and so triggers the page's own request; the answer comes back
 * through routeToPage. Since the table view reuses its cells, the chosen key and the red dots are
 * held by tab key, and drawTab derives a button's look from them at each draw.
 */
#include "app/panels/events/EventHallScreen.h"

#include "app/GameEvent.h"
#include "app/panels/base/LabelCountdown.h"
#include "app/panels/events/EventHallCastlePage.h"
#include "app/panels/events/EventHallCountdownPage.h"
#include "app/panels/events/EventHallGiftPages.h"
#include "app/panels/events/EventHallPageReads.h"
#include "app/panels/events/EventHallRankPage.h"
#include "app/panels/events/EventHallRebatePage.h"
#include "app/panels/events/EventHallSalePage.h"
#include "app/panels/events/EventHallSpendingPage.h"
#include "app/panels/events/EventHallStorePage.h"
#include "app/panels/events/EventHallWheelPage.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/WidgetBuilders.h"
#include "host/Button.h"
#include "host/ImageView.h"

#include <set>
#include <utility>

namespace {

// The tab key a tab button stands for, kept on the button.
constexpr const char* kEventHallTabKey = "eventHallTab";
constexpr const char* kEventHallRed = "imgRed";

// Gives each page class the one signature the table's make column needs, so a page must have a
// constructor taking the hall and its root.
template <class Page> std::unique_ptr<EventHallPage> eventHallMake(EventHallScreen& hall, const host::WidgetPtr& root) {
    return std::make_unique<Page>(hall, root);
}

// The cell's tab button: the first button in it (the halls that name buttons after their tab key
// rename it, and cells are reused).
std::shared_ptr<host::Button> eventHallTabButton(host::Widget& cell) {
    // Returning false ends the walk at the first button; found stays null for a cell without one,
    // and drawTab then skips the cell.
    std::shared_ptr<host::Button> found;
    cell.walk([&](host::Node& n) {
        if (auto* b = dynamic_cast<host::Button*>(&n)) {
            found = std::static_pointer_cast<host::Button>(b->shared_from_this());
            return false;
        }
        return true;
    });
    return found;
}

// A button that was never given a key reads as the empty key, which matches no row of the page
// table.
std::string eventHallKeyOf(const host::Node& button) {
    const auto* key = button.getUser<std::string>(kEventHallTabKey);
    return key ? *key : std::string();
}

// A reused cell's button stands for its new key only.
void eventHallRecord(std::map<std::string, std::weak_ptr<host::Button>>& tabs, const std::string& key,
                     const std::shared_ptr<host::Button>& button) {
    // If a cell goes from tabName1 to tabName5, the tabName1 entry is erased before tabName5 is
    // set. Otherwise a red dot meant for tabName1 would light the button now showing tabName5.
    for (auto it = tabs.begin(); it != tabs.end();)
        it = it->second.lock() == button ? tabs.erase(it) : std::next(it);
    tabs[key] = button;
}

} // namespace

// ---------------------------------------------------------------- the page table

const std::vector<EventHallPageRow>& eventHallPages() {
    using H = EventHallScreen;
    // The rows live for the whole run, which the cmd handlers and page hooks rely on when they
    // hold references to them. Order matters among rows of one hall that share a page key: the
    // first supplies the layout, background and maker, and later ones only add another tab key. So
    // the two dailycz rows give tabName2 and tabName11 one page, and the first row lists the cmds
    // for both.
    static const std::vector<EventHallPageRow> rows{
        {H::kAllHalls,
         "tabName1",
         "ruishou",
         "uilayout/PanelCelebrationAct_ruishou.uif",
         "needload/Celebration/img_ruishou_bg.jpg",
         {"updateRuiShouCount"},
         eventHallMake<EventHallBeastPage>},
        {H::kAllHalls,
         "tabName4",
         "doubleexp",
         "uilayout/PanelCelebrationAct_doubleexp.uif",
         "needload/Celebration/img_shuangbei_bg.jpg",
         {"updateDoubleExpCount"},
         eventHallMake<EventHallDoublePage>},
        {H::kAllHalls,
         "tabName5",
         "lottery",
         "uilayout/PanelCelebrationAct_lottery.uif",
         "needload/Celebration/img_tanbao_bg.jpg",
         {"updateLotteryData"},
         eventHallMake<EventHallLotteryPage>},
        {H::kCelebration | H::kHeQu,
         "tabName10",
         "cyzb",
         "uilayout/PanelCelebrationAct_cyzb.uif",
         "needload/Celebration/img_cyzb_bg.jpg",
         {"updateWangChengData"},
         eventHallMake<EventHallCastlePage>},
        {H::kCelebration | H::kHeQu,
         "tabName11",
         "smsd",
         "uilayout/PanelCelebrationAct_smsd.uif",
         "needload/Celebration/img_smsd_bg.jpg",
         {"updateupdateSmsd"},
         eventHallMake<EventHallStorePage>},
        {H::kJingCai,
         "tabName10",
         "zhuanpan",
         "uilayout/PanelJingCaiAct_zp.uif",
         "",
         {"updateShowItems", "updateRecord", "updateYuTimes", "startRotate", "openStartBtn"},
         eventHallMake<EventHallWheelPage>},
        {H::kCelebration | H::kHeQu,
         "tabName2",
         "chongzhi",
         "uilayout/PanelCelebrationAct_chongzhi.uif",
         "needload/Celebration/img_chongzhi_bg.jpg",
         {"updateRechargeData"},
         eventHallMake<EventHallRechargeGiftPage>},
        {H::kCelebration | H::kHeQu,
         "tabName3",
         "login",
         "uilayout/PanelCelebrationAct_login.uif",
         "needload/Celebration/img_denglu_bg.jpg",
         {"updateLoginData"},
         eventHallMake<EventHallLoginGiftPage>},
        {H::kAllHalls,
         "tabName6",
         "zhekou",
         "uilayout/PanelCelebrationAct_zhekou.uif",
         "needload/Celebration/img_qianggou_bg.jpg",
         {"updateQiangGouData"},
         eventHallMake<EventHallSalePage>},
        {H::kCelebration | H::kHeQu,
         "tabName7",
         "xiaofei",
         "uilayout/PanelCelebrationAct_xiaofei.uif",
         "needload/Celebration/img_xiaofei_bg.jpg",
         {"updateXiaoFeiData"},
         eventHallMake<EventHallRankPage>},
        {H::kJingCai,
         "tabName7",
         "xiaofei",
         "uilayout/PanelJingCaiAct_xiaofei.uif",
         "needload/img_jingcai_czrank.png",
         {"updateRechargeRankData"},
         eventHallMake<EventHallRankPage>},
        {H::kCelebration | H::kHeQu,
         "tabName8",
         "langya",
         "uilayout/PanelCelebrationAct_huikui.uif",
         "",
         {"updateLangYaData"},
         eventHallMake<EventHallWolfFangPage>},
        {H::kCelebration | H::kHeQu,
         "tabName9",
         "longxin",
         "uilayout/PanelCelebrationAct_huikui.uif",
         "",
         {"updateLongXinData"},
         eventHallMake<EventHallDragonHeartPage>},
        {H::kJingCai,
         "tabName8",
         "langya",
         "uilayout/PanelJingCaiAct_huikui.uif",
         "",
         {"updateLangYaData"},
         eventHallMake<EventHallWolfFangPage>},
        {H::kJingCai,
         "tabName9",
         "longxin",
         "uilayout/PanelJingCaiAct_huikui.uif",
         "",
         {"updateLongXinData"},
         eventHallMake<EventHallDragonHeartPage>},
        // One daily recharge page serves both of the event hall's keys.
        {H::kJingCai,
         "tabName2",
         "dailycz",
         "uilayout/PanelCelebrationAct_chongzhi.uif",
         "needload/Celebration/img_chongzhi_bg.jpg",
         {"updateczData", "updatejsczData"},
         eventHallMake<EventHallDailyRechargePage>},
        {H::kJingCai,
         "tabName11",
         "dailycz",
         "uilayout/PanelCelebrationAct_chongzhi.uif",
         "needload/Celebration/img_chongzhi_bg.jpg",
         {},
         eventHallMake<EventHallDailyRechargePage>},
        {H::kJingCai,
         "tabName3",
         "leijixf",
         "uilayout/PanelJingCaiAct_xf.uif",
         "",
         {"updatexfData"},
         eventHallMake<EventHallSpendingPage>},
    };
    return rows;
}

// ---------------------------------------------------------------- a page

EventHallPage::EventHallPage(EventHallScreen& hall, const host::WidgetPtr& root) : m_hall(hall), m_root(root) {}

// Both an expired pointer and a widget that is already released count as gone, so callers need
// only a null check.
host::WidgetPtr EventHallPage::root() const {
    auto r = m_root.lock();
    return host::Node::isNull(r) ? nullptr : r;
}

void EventHallPage::count(const nlohmann::json& body, std::string_view field) const {
    LabelCountdown::updateCount(root(), ScriptPanel::number(body, field).value_or(0));
}

// Cells and entries both count from 1. With two entries and four cells, cells 3 and 4 are hidden;
// a null list hides every cell. Numbers the layout lacks are passed over without ending the loop.
void EventHallPage::fillCells(const nlohmann::json* items, const std::string& prefix, int cells) const {
    for (int n = 1; n <= cells; ++n) {
        auto cell = find(prefix + std::to_string(n));
        if (!cell)
            continue;
        const nlohmann::json* entry = items ? ScriptPanel::at(*items, n) : nullptr;
        if (!entry || !eventhall::putItem(cell, *entry))
            cell->setVisible(false);
    }
}

// A name missing from the layout is skipped silently, so one page class can serve layouts that
// lack some of its buttons.
void EventHallPage::onClick(const std::string& name, std::function<void()> action) const {
    if (auto button = find(name))
        GameEvent::addClickEventListener(button, [action = std::move(action)](host::Widget&) {
            if (action)
                action();
        });
}

// ---------------------------------------------------------------- the halls

const EventHallScreen::Info& EventHallScreen::info(Hall hall) {
    // The initializers are positional: a field added to Info must be added at the same place here
    // and in jingCai, or neighbouring flags of the same type shift without an error. The objects
    // are static because each screen keeps a reference to its Info.
    static const Info celebration{kCelebration,
                                  "PanelCelebrationAct",
                                  "gui.PanelCelebrationAct.onPanelData",
                                  {"PanelCelebrationAct"},
                                  EventHallStorePage::kPath,
                                  "uilayout/PanelCelebrationAct.uif",
                                  true,
                                  "updateQinDianTabs",
                                  true,
                                  "",
                                  true,
                                  true,
                                  false,
                                  false,
                                  false,
                                  "outline(0e0600,1)",
                                  std::nullopt,
                                  std::nullopt};
    // The merged-server hall is the celebration hall on its own channel, passing over bad tab
    // records and making its list touchable.
    static const Info heQu = [] {
        // Only the fields set below differ; every other change to the celebration hall reaches
        // this one too.
        Info i = celebration;
        i.hall = kHeQu;
        i.module = "PanelHeQuAct";
        i.path = "gui.PanelHeQuAct.onPanelData";
        i.types = {"PanelHeQuAct"};
        i.skipsBadRecords = true;
        i.touchableList = true;
        return i;
    }();
    static const Info jingCai{kJingCai,
                              "PanelJingCaiAct",
                              "gui.PanelJingCaiAct.onPanelData",
                              {"PanelJingCaiAct", "PanelZhuanPan"},
                              EventHallWheelPage::kPath,
                              "uilayout/PanelJingCaiAct.uif",
                              false,
                              "updateJingCaiTabs",
                              false,
                              "tabName4",
                              false,
                              false,
                              false,
                              false,
                              true,
                              "outline(000000,1)",
                              host::Color3B{195, 173, 136},
                              host::Color3B{253, 223, 174}};
    // Any value other than the two named ones, kAllHalls included, gets the celebration hall.
    switch (hall) {
    case kHeQu:
        return heQu;
    case kJingCai:
        return jingCai;
    default:
        return celebration;
    }
}

// Only the hall value is captured; the Info is looked up when a screen is made.
PanelFactory EventHallScreen::factory(Hall hall) {
    return [hall]() -> std::unique_ptr<PanelModule> { return std::make_unique<EventHallScreen>(info(hall)); };
}

EventHallScreen::EventHallScreen(const Info& info) : ScriptPanel({info.module, info.path, info.types}), m_info(info) {
    on(m_info.tabCmd, [this](const nlohmann::json& body) { tabList(body); });
    on("updateTabRed", [this](const nlohmann::json& body) { tabRed(body); });
    for (const auto& row : eventHallPages()) {
        // The hall's bit is tested against the row's mask: the event hall is 4, so a row for the
        // other two halls (1 | 2 = 3) gives 0 and is skipped, while kAllHalls (7) gives 4 and is
        // taken.
        if (!(row.halls & m_info.hall))
            continue;
        // Handlers are registered before any page exists, and routeToPage decides at arrival
        // whether there is one to take the push. The cmd is captured by copy and the row by
        // reference, which is sound because the table is static.
        for (const auto& cmd : row.cmds)
            on(cmd, [this, &row, cmd](const nlohmann::json& body) { routeToPage(row, cmd, body); });
    }
}

EventHallScreen::~EventHallScreen() = default;

host::WidgetPtr EventHallScreen::initView(const NotifyEvent& record) {
    (void)record;
    // Everything from an earlier opening is dropped first, so no page, button or chosen tab of the
    // old view is carried into the new one.
    m_built.clear();
    m_pages.reset();
    m_tabs = nlohmann::json::array();
    m_curTab.reset();
    m_curKey.clear();
    m_tabChosen = false;
    m_tabBtnArrs.clear();
    m_tabArrs.clear();
    m_redShown.clear();
    m_defaultChosen = false;
    auto root = loadView(m_info.frame);
    if (!root)
        return nullptr;

    std::vector<PagedPanel::Page> pages;
    std::set<std::string> keys;
    for (const auto& row : eventHallPages()) {
        // The hall test must come before the insert. The xiaofei row of the other two halls stands
        // ahead of the event hall's own; if it claimed the key first, the event hall's row would
        // be skipped and its page never made.
        if (!(row.halls & m_info.hall) || !keys.insert(row.page).second)
            continue;
        PagedPanel::Page page;
        page.key = row.page;
        page.build = [layout = row.layout] { return UILayoutLoader::load(layout); };
        // This hook prepares the page's widget: the background is asked for, then the page object
        // is made over the widget.
        page.initPage = [this, &row](host::Widget& built) {
            auto shared = std::static_pointer_cast<host::Widget>(built.shared_from_this());
            if (!row.background.empty())
                util::asyncload(shared, "tabBg", row.background);
            if (!row.make)
                return;
            auto& slot = m_built[row.page];
            // The page is stored before built() runs, so the hall can already find it in m_built
            // during that call. The slot reference stays good because inserting into a std::map
            // does not move its elements.
            slot = row.make(*this, shared);
            if (slot)
                slot->built();
        };
        // The page is looked up by key at each showing rather than captured, since the object does
        // not exist yet when this hook is made.
        page.openPage = [this, key = row.page](host::Widget&) {
            auto it = m_built.find(key);
            if (it != m_built.end() && it->second)
                it->second->chosen();
        };
        pages.push_back(std::move(page));
    }
    m_pages = std::make_unique<PagedPanel>(find("tabBox"), std::move(pages));

    // The celebration and merged-server halls ask here; the event hall asks in onScreenOpen
    // instead. The two tests are opposites, so a hall sends the request from one place only.
    if (m_info.asksTabsAtBuild)
        request("reqTabList");
    return root;
}

void EventHallScreen::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    if (!m_info.asksTabsAtBuild && view())
        request("reqTabList");
}

void EventHallScreen::request(std::string_view action, nlohmann::ordered_json fields) {
    // Null stands for "no fields" and becomes an empty params object. A caller that passes fields
    // must bring its own params key, as nothing is merged in.
    if (fields.is_null())
        fields = {{"params", nlohmann::ordered_json::object()}};
    send(action, fields);
}

void EventHallScreen::requestTo(const std::string& path, std::string_view action, nlohmann::ordered_json fields) {
    if (fields.is_null())
        fields = {{"params", nlohmann::ordered_json::object()}};
    sendTo(path, action, fields);
}

std::string EventHallScreen::currentTab() const {
    // The flag tells "nothing chosen yet" from a chosen tab whose key is empty, though both give
    // an empty string here.
    return m_tabChosen ? m_curKey : std::string();
}

host::WidgetPtr EventHallScreen::builtPage(const std::string& page) const {
    return m_pages ? m_pages->page(page) : nullptr;
}

// The hall must be matched as well as the key, because halls reuse keys: tabName2 is chongzhi in
// the celebration hall but dailycz in the event hall.
const EventHallPageRow* EventHallScreen::rowOf(const std::string& tab) const {
    for (const auto& row : eventHallPages())
        if ((row.halls & m_info.hall) && row.tab == tab)
            return &row;
    return nullptr;
}

void EventHallScreen::tabList(const nlohmann::json& body) {
    const nlohmann::json* tabs = list(body, "tabTable");
    // The list is stored before the reload because drawTab reads its records from m_tabs by row. A
    // push without a tabTable empties the column.
    m_tabs = tabs ? *tabs : nlohmann::json::array();
    if (m_info.titleByActType) {
        const auto actType = integer(body, "actType");
        // Type 1 gives "title" and type 2 "title_hf"; any other value keeps the picture already
        // there.
        const char* title = actType == 1 ? "title" : actType == 2 ? "title_hf" : nullptr;
        if (auto img = find<host::ImageView>("imgTitle"); img && title)
            img->loadTexture(title, host::TextureResType::Plist);
    }
    // Each build records its own buttons: an earlier build's may be released or show another tab.
    m_tabBtnArrs.clear();
    // The chosen key is left alone on purpose here: drawTab compares it with each record, so a
    // list sent again highlights the same tab.
    m_tabArrs.clear();
    m_redShown.clear();
    m_defaultChosen = false;
    if (auto view = find<UITableView>("tabList")) {
        reloadList(*view, static_cast<int64_t>(m_tabs.size()),
                   [this](host::Widget& cell, int64_t row) { drawTab(cell, row); });
        view->setSliderVisible(false);
        if (m_info.touchableList)
            view->setTouchEnabled(true);
    }
    // Asked for only after the reload, as tabRed can light a dot only on a button that drawTab has
    // recorded, and the dots known so far were just cleared.
    request("updateRedpoint");
}

void EventHallScreen::drawTab(host::Widget& cell, int64_t row) {
    const nlohmann::json* entry = at(m_tabs, row);
    const bool isRecord = entry && entry->is_object();
    // May be null when the cell holds no button; the cell is then left as it is.
    auto button = eventHallTabButton(cell);
    if (!button)
        return;
    // The dot is the button's own child: a button renamed after its key may carry the dot's name.
    auto red = button->getChildByName(kEventHallRed);

    static const nlohmann::json kNoRecord = nlohmann::json::object();
    const nlohmann::json& rec = isRecord ? *entry : kNoRecord;
    const bool captioned = rec.contains("name") && !rec["name"].is_null();
    // A bad record is drawn as nothing; a record without caption leaves the button as it was made.
    const bool drawn = isRecord || !m_info.skipsBadRecords;
    // setUp means the button takes on this record. In the halls that need a caption, a record
    // without a name is drawn but not set up; in the event hall, any entry is set up, even with
    // empty texts.
    const bool setUp = drawn && (captioned || !m_info.needsCaption);
    const std::string key = setUp ? text(rec, "nameStr") : std::string();

    // A reused cell shows the chosen look and the red dot of the tab it stands for now only.
    const bool chosen = m_tabChosen && setUp && !key.empty() && key == m_curKey;
    button->setHighlighted(chosen);
    if (chosen)
        m_curTab = button;
    else if (m_curTab.lock() == button)
        m_curTab.reset();
    bool dot = false;
    // A key with no stored state counts as no dot. The event hall skips the lookup, so its dots go
    // out at each draw until the next push.
    if (setUp && !m_info.hidesRedOnDraw)
        if (auto it = m_redShown.find(key); it != m_redShown.end())
            dot = it->second;
    if (red)
        red->setVisible(dot);

    if (setUp) {
        button->setTitleText(text(rec, "name"));
        // The key must be on the button before any call to chooseTab, which reads it back from
        // there and not from the record.
        button->setUserValue(kEventHallTabKey, key);
        if (m_info.namesTabButtons)
            button->setName(key);
        UILayoutLoader::attachEffect(button, m_info.outline);
        // An unset tint leaves the title colour of the layout, as in the celebration and
        // merged-server halls.
        if (const auto& tint = chosen ? m_info.tintChosen : m_info.tintNormal)
            button->setTitleColor(*tint);
        button->setTouchEnabled(true);
        UIRedPoint::addUIPoint(button, [this](host::Widget& sender, host::TouchEventType) {
            if (auto* b = dynamic_cast<host::Button*>(&sender))
                chooseTab(*b);
        });
        eventHallRecord(m_tabBtnArrs, key, button);
    } else {
        // A reused cell keeps nothing of the record it showed before.
        button->setUserValue(kEventHallTabKey, std::string());
        button->setTouchEnabled(false);
        for (auto it = m_tabBtnArrs.begin(); it != m_tabBtnArrs.end();)
            it = it->second.lock() == button ? m_tabBtnArrs.erase(it) : std::next(it);
        if (!drawn)
            return;
    }

    // Without a default tab, the first cell opens the hall. The m_tabChosen test keeps a later
    // redraw of row 1, by scrolling or a new list, from pulling the player off the tab they chose.
    if (!*m_info.defaultTab) {
        if (row == 1 && !m_tabChosen)
            chooseTab(*button);
        return;
    }
    // The default tab is chosen as the cell after it is drawn, from this build's buttons only.
    if (!m_defaultChosen) {
        // The lookup comes before this cell is recorded below, which is why the default tab waits
        // for the next cell. For example, with tabName4 in row 3, drawing row 4 finds its button
        // and chooses it. The flag limits this to once for each tab list.
        auto it = m_tabArrs.find(m_info.defaultTab);
        if (auto chosen = it == m_tabArrs.end() ? nullptr : it->second.lock(); chosen && !chosen->isReleased()) {
            m_defaultChosen = true;
            chooseTab(*chosen);
        }
    }
    eventHallRecord(m_tabArrs, key, button);
}

void EventHallScreen::chooseTab(host::Button& sender) {
    // A strong reference is held for the whole call, because showing a page runs page code that
    // might remove the button from the screen.
    auto keep = std::static_pointer_cast<host::Button>(sender.shared_from_this());
    // The old button is reset before the new one is lit. When the same tab is tapped twice, its
    // button is dimmed here and lit again at the end.
    if (auto cur = m_curTab.lock(); cur && !cur->isReleased()) {
        cur->setHighlighted(false);
        if (m_info.tintNormal)
            cur->setTitleColor(*m_info.tintNormal);
    }
    const std::string key = eventHallKeyOf(sender);
    const EventHallPageRow* row = rowOf(key);
    // The state is set before the page is shown: show leads to the page's chosen(), and a page
    // that calls currentTab() there must get the new key.
    m_curTab = keep;
    m_curKey = key;
    m_tabChosen = true;
    // A key without a row passes the empty page key, which belongs to no page of the table.
    if (m_pages)
        m_pages->show(row ? row->page : std::string());
    // The button is tested again because it can have been released while the page was being shown;
    // the key stays chosen either way.
    if (keep->isReleased())
        return;
    keep->setHighlighted(true);
    if (m_info.tintChosen)
        keep->setTitleColor(*m_info.tintChosen);
}

void EventHallScreen::tabRed(const nlohmann::json& body) {
    const std::string name = text(body, "name");
    // An empty name is refused, since the map can hold a button under the empty key when a record
    // came without nameStr.
    if (name.empty())
        return;
    auto it = m_tabBtnArrs.find(name);
    auto button = it == m_tabBtnArrs.end() ? nullptr : it->second.lock();
    if (!button || button->isReleased())
        return;
    const bool shows = ScriptPanel::flag(body, "show");
    // The state is kept by key so that drawTab can bring the dot back when another cell takes over
    // this tab. It is stored even if the button has no dot child.
    m_redShown[name] = shows;
    if (auto red = button->getChildByName(kEventHallRed))
        red->setVisible(shows);
}

void EventHallScreen::routeToPage(const EventHallPageRow& row, const std::string& cmd, const nlohmann::json& body) {
    auto it = m_built.find(row.page);
    // Pushes for a page that was never opened are dropped, not queued. A page therefore has to ask
    // for its data itself when it is built or chosen, as the sale page does in chosen(). The
    // widget is checked too, so that a page is not handed data after its view is gone.
    if (it == m_built.end() || !it->second || !builtPage(row.page))
        return;
    it->second->take(cmd, body);
}
