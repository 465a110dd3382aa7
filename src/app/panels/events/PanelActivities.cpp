/*
 * Turns the server's pushes into a tab column and the page beside it. initView resets the state,
 * registers one builder per page kind and asks for the tab list; when that list arrives, its first
 * row chooses itself, which shows a page and, for a competition tab, sends that competition's
 * request. Row fillers and touch handlers run long after the call that installs them, so those
 * that use the panel hold m_alive weakly and do nothing once it is replaced. Cells are reused, so
 * each fill sets a cell's state from the stored data instead of relying on what the cell showed
 * before.
 */
#include "app/panels/events/PanelActivities.h"
#include "app/panels/base/LabelCountdown.h"
#include "app/panels/base/PagedPanel.h"
#include "app/panels/events/RewardHallDailyPage.h"
#include "app/panels/events/RewardHallLeiChongPage.h"
#include "app/panels/events/RewardHallSlot.h"
#include "app/panels/events/RewardHallTeHuiPage.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/Format.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameColourRules.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

using nlohmann::json;

namespace {

// These strings are page keys, and all but kActJingJi are also matched against a tab's nameStr.
// The competition page is reached through the tab names in kActCompetitions instead.
constexpr const char* kActTehui = "tehui";
constexpr const char* kActLeiChong = "leichong";
constexpr const char* kActJingJi = "jingji";
constexpr const char* kActVorKas = "vorkas";
constexpr const char* kActDaily = "DailyRecharge";
constexpr const char* kActRankPicture = "needload/PanelRewardHall/img_actr_rankbg.jpg";
constexpr const char* kActVorKasPicture = "needload/PanelRewardHall/img_act_vrkbg.jpg";
constexpr const char* kActEnded = "已结束";
constexpr const char* kActNobody = "虚位以待";
constexpr const char* kActUnlimited = "不限";
constexpr uint32_t kActTabTitle = 0xfddfae;
constexpr uint32_t kActUnlimitedColour = 0x18d129;
// Far beyond any event; keeps seconds x 1000 inside 64 bits.
constexpr int64_t kActMaxSeconds = 100LL * 365 * 24 * 3600;
constexpr int kActRankRewards = 2;
constexpr int kActGoalRewards = 3;

// One competition tab: its request, its number, its goal header and its claim.
struct ActCompetition {
    // Matched against nameStr, so it must equal the server's spelling, including upper and lower
    // case.
    const char* tab;
    const char* request;
    // Sent with reqRankInfo to say whose leaders are wanted. The numbers have a gap (1, 3, 4), so
    // they cannot be derived from the position in the table.
    int index;
    const char* header;
    const char* claim;
};
constexpr std::array<ActCompetition, 3> kActCompetitions = {{
    {"dengji", "reqLevelJingJi", 1, "目标等级", "reqLevelAwrads"},
    {"longxin", "reqLongXinJingJi", 3, "炼魂等级", "reqLongXinAwrads"},
    {"Panacea", "reqPanaceaJingJi", 4, "炼魂等级", "reqPanaceaAwrads"},
}};

// The result points into the constant table, so it stays valid for the whole run. Null doubles as
// the answer that the tab is no competition, and callers use it as that test.
const ActCompetition* actCompetition(const std::string& tab) {
    for (const auto& c : kActCompetitions)
        if (tab == c.tab)
            return &c;
    return nullptr;
}

// The page key a tab kind shows; "" for a kind that names no page.
std::string actPageOf(const std::string& nameStr) {
    // Several tab kinds share one page: "dengji", "longxin" and "Panacea" all give "jingji", while
    // "tehui" gives itself.
    if (actCompetition(nameStr))
        return kActJingJi;
    for (const char* key : {kActTehui, kActLeiChong, kActVorKas, kActDaily})
        if (nameStr == key)
            return key;
    return "";
}

// Accepts null so that callers can pass a find result straight in, even when the layout lacks the
// widget.
void actShow(const host::NodePtr& node, bool shown) {
    if (!host::Node::isNull(node))
        node->setVisible(shown);
}

void actLabel(const host::NodePtr& root, const std::string& name, const std::string& value, bool outline) {
    if (auto label = HudPart::find<host::Text>(root, name)) {
        label->setString(value);
        if (outline)
            label->enableOutline({0, 0, 0, 255}, 1);
    }
}

void actFrame(const host::NodePtr& root, const std::string& name, const std::string& frame) {
    if (auto image = HudPart::find<host::ImageView>(root, name))
        image->loadTexture(frame, host::TextureResType::Plist);
}

// Reward i of a tier's list in its slot; a missing reward empties the slot.
void actReward(const host::WidgetPtr& slot, const json* award, int i) {
    // Positions count from 1, like the icon names in the layouts. The slot is filled even when the
    // reward is missing, because a reused cell would otherwise keep the icon of the tier it showed
    // before.
    const json* reward = award ? ScriptPanel::at(*award, i) : nullptr;
    rewardhall::fillReward(slot, reward ? *reward : json());
}

} // namespace

PanelActivities::PanelActivities() : ScriptPanel({kModule, kPath, {kPushType}}) {
    on("updateActTabs", [this](const json& body) { initTabList(body); });
    on("updateTabRedShow", [this](const json& body) { updateTabRedShow(body); });
    // The page pointers are tested because a push can arrive before the player has first visited
    // the page, when its object does not exist yet.
    on("updateTeHuiData", [this](const json& body) {
        if (m_teHui)
            m_teHui->onPush("updateTeHuiData", body);
    });
    on("updateLeiChongData", [this](const json& body) {
        if (m_leiChong)
            m_leiChong->onPush("updateLeiChongData", body);
    });
    on("updateDailyRecharge", [this](const json& body) {
        if (m_daily)
            m_daily->onPush("updateDailyRecharge", body);
    });
    // All of these commands share one handler. It reads cmd from the body again, because the goal
    // rows differ by competition.
    for (const char* cmd : {"updateLevelJingJi", "updateLongXinJingJi", "updatePanaceaJingJi", "updateShenYiJingJi"})
        on(cmd, [this](const json& body) { initJinJiList(body); });
    on("updateRankData", [this](const json& body) { updateRankInfo(body); });
}

// Defined here and not in the header, where the page classes are only declared: destroying the
// unique_ptr members needs the complete types.
PanelActivities::~PanelActivities() = default;

host::WidgetPtr PanelActivities::initView(const NotifyEvent& record) {
    (void)record;
    // A fresh token expires the weak copies held by callbacks of an earlier view. Those callbacks
    // also capture this, which can outlive the view they were made for.
    m_alive = std::make_shared<int>(0);
    m_teHuiIndex = 1;
    m_jinJiIndex = 1;
    m_curTabName.clear();
    m_choosing.clear();
    m_tabs = json::array();
    m_tabBtns.clear();
    m_redDots.clear();
    m_chosenIndex.reset();
    m_chosenRow = 0;
    m_chosenName.clear();
    m_curTab.reset();
    m_tabChosen = false;
    // The pager goes before the page objects, because its callbacks dereference them.
    m_pages.reset();
    m_teHui.reset();
    m_leiChong.reset();
    m_daily.reset();
    m_jingJi.reset();
    auto root = loadView(kLayout);
    // Stops before the pages are registered and the tab list is requested, so a failed layout
    // leaves m_pages null; the methods that use it test for that.
    if (!root)
        return nullptr;
    // Each page object is made with its page, so a cmd reaches it only once the page exists.
    auto load = [](const char* layout) { return UILayoutLoader::load(layout); };
    std::vector<PagedPanel::Page> pages;
    pages.push_back({kActTehui,
                     [this, load] {
                         auto page = load(RewardHallTeHuiPage::kLayout);
                         if (page) {
                             m_teHui = std::make_unique<RewardHallTeHuiPage>();
                             // The tier is read when the page is built, not when it is registered
                             // here, so a value stored by onScreenOpen before the first visit
                             // still counts.
                             m_teHui->setFirstTier(m_teHuiIndex);
                         }
                         return page;
                     },
                     [this](host::Widget& page) { m_teHui->initPage(page); },
                     [this](host::Widget&) { m_teHui->openPage(); }});
    pages.push_back({kActLeiChong,
                     [this, load] {
                         auto page = load(RewardHallLeiChongPage::kLayout);
                         if (page)
                             m_leiChong = std::make_unique<RewardHallLeiChongPage>();
                         return page;
                     },
                     [this](host::Widget& page) { m_leiChong->initPage(page); },
                     [this](host::Widget&) { m_leiChong->openPage(); }});
    // This page has no object of its own: the hall fills it through m_jingJi, which initJingJi
    // sets. The open step matters here because the competition tabs share the page and each needs
    // its own header.
    pages.push_back({kActJingJi, [load] { return load(kJingJiLayout); },
                     [this](host::Widget& page) { initJingJi(page); }, [this](host::Widget&) { openJingJi(); }});
    // The last entry is empty because the page is filled once from constants and has nothing to
    // refresh on a later visit.
    pages.push_back(
        {kActVorKas, [load] { return load(kVorKasLayout); }, [this](host::Widget& page) { initVorKas(page); }, {}});
    pages.push_back({kActDaily,
                     [this, load] {
                         auto page = load(RewardHallDailyPage::kLayout);
                         if (page)
                             m_daily = std::make_unique<RewardHallDailyPage>();
                         return page;
                     },
                     [this](host::Widget& page) { m_daily->initPage(page); },
                     [this](host::Widget&) { m_daily->openPage(); }});
    m_pages = std::make_unique<PagedPanel>(find("tabBox"), std::move(pages));
    // Requested last, since the answer leads to chooseTab, which shows a page only if m_pages
    // already exists.
    send("reqTabList", {{"params", json::object()}});
    return root;
}

void PanelActivities::onScreenOpen(const NotifyEvent& record) {
    // Without mParam the tier stays at the 1 that initView set. As initView writes that 1
    // unconditionally, this method has to run after it.
    const json* param = object(record.fields, "mParam");
    if (!param)
        return;
    // Anything but a whole tier number presses the first tier, never a tier 0 that cannot be bought.
    const std::optional<int64_t> index = ScriptPanel::whole(*param, "index");
    // With four tiers, an index of 4 is kept, while 0, 5 and 2.5 all give 1.
    m_teHuiIndex = index && *index >= 1 && *index <= RewardHallTeHuiPage::kTiers ? static_cast<int>(*index) : 1;
}

void PanelActivities::onPanelClose() {}

std::string PanelActivities::currentPage() const {
    return m_pages ? m_pages->current() : std::string();
}

host::WidgetPtr PanelActivities::currentTab() const {
    // Two tests are needed: the weak pointer can be expired, and a pointer that still locks can
    // refer to a node that isNull reports as gone.
    auto tab = m_curTab.lock();
    return host::Node::isNull(tab) ? nullptr : tab;
}

void PanelActivities::initTabList(const json& body) {
    m_tabBtns.clear();
    const json* tabs = list(body, "tabTable");
    if (!tabs)
        return;
    // Copied because rows are filled again while the column scrolls, long after the push body is
    // gone.
    m_tabs = *tabs;
    // Every tab of a new list shows its red dot until the server says otherwise.
    m_redDots.clear();
    // Only tabs with both a name and an index get an entry. This map also decides which indexes
    // updateTabRedShow accepts.
    for (const json& tab : m_tabs)
        if (tab.is_object() && tab.contains("name"))
            if (const std::optional<int64_t> index = integer(tab, "index"))
                m_redDots[*index] = true;
    if (auto view = find<UITableView>("tabList")) {
        view->setSliderVisible(false);
        view->setTouchEnabled(true);
        std::weak_ptr<int> alive = m_alive;
        reloadList(*view, static_cast<int64_t>(m_tabs.size()), [this, alive](host::Widget& cell, int64_t row) {
            if (alive.lock())
                fillTab(cell, row);
        });
    }
    // Sent once m_redDots holds the new tabs, because updateTabRedShow ignores an index that has
    // no entry.
    sendTo(kJingJiPath, "updateRedpoint", {{"params", json::object()}});
}

void PanelActivities::fillTab(host::Widget& cell, int64_t row) {
    auto button = HudPart::find<host::Button>(cell.shared_from_this(), "btnMode");
    if (!button)
        return;
    // A reused cell stops answering for the tab it showed before.
    for (auto it = m_tabBtns.begin(); it != m_tabBtns.end();)
        it = it->second.lock() == button ? m_tabBtns.erase(it) : std::next(it);
    // An entry without a name counts as no tab at all: its index and kind are left empty and the
    // cell is blanked further down.
    const json* tab = at(m_tabs, row);
    const bool named = tab && tab->is_object() && tab->contains("name");
    const std::optional<int64_t> index = named ? integer(*tab, "index") : std::nullopt;
    const std::string nameStr = named ? text(*tab, "nameStr") : std::string();
    // With an index the choice follows the tab and not its row: if tab 7 was chosen in row 2 and a
    // new list puts it in row 5, row 5 is highlighted.
    const bool chosen = index ? index == m_chosenIndex
                              : named && m_tabChosen && !m_chosenIndex && row == m_chosenRow && nameStr == m_chosenName;
    button->setHighlighted(chosen);
    // m_curTab moves along with the chosen tab from cell to cell. A cell that now shows another
    // tab gives it up, or currentTab would return a button that belongs to a different tab.
    if (chosen)
        m_curTab = button;
    else if (m_curTab.lock() == button)
        m_curTab.reset();
    auto dot = HudPart::find<host::Widget>(button, "imgRed");
    if (!named) {
        // Blank and without action, as a fresh cell.
        button->setTitleText("");
        button->addTouchEventListener(nullptr);
        actShow(dot, true);
        return;
    }
    button->setTitleText(text(*tab, "name"));
    button->setTitleColor(game::getColor(kActTabTitle));
    UILayoutLoader::attachEffect(button, "outline(0e0600,1)");
    // Lets the touch travel on to the table, so a drag that starts on a button can still scroll
    // the column.
    button->setSwallowTouches(false);
    // The default is what a tab without an index gets: it has no entry in m_redDots, so its dot
    // stays on.
    bool redDot = true;
    if (index) {
        m_tabBtns[*index] = button;
        if (auto it = m_redDots.find(*index); it != m_redDots.end())
            redDot = it->second;
    }
    actShow(dot, redDot);
    std::weak_ptr<int> alive = m_alive;
    // The handler is stored on this same button, so a strong pointer in it would make the button
    // own itself and never be freed.
    std::weak_ptr<host::Button> weak = button;
    UIRedPoint::addUIPoint(button, [this, alive, weak, nameStr, index, row](host::Widget&, host::TouchEventType) {
        if (alive.lock())
            if (auto b = weak.lock())
                chooseTab(b, nameStr, index, row);
    });
    // Happens once per view: chooseTab sets m_tabChosen, so neither a later list nor scrolling
    // back to row 1 changes the page on show.
    if (!m_tabChosen && row == 1)
        chooseTab(button, nameStr, index, row);
}

void PanelActivities::chooseTab(const std::shared_ptr<host::Button>& button, const std::string& nameStr,
                                std::optional<int64_t> index, int64_t row) {
    m_tabChosen = true;
    m_chosenIndex = index;
    m_chosenRow = row;
    m_chosenName = nameStr;
    // The old button is switched off before the new one is switched on. When the chosen tab is
    // pressed again both are the same button, and the reverse order would leave it dark.
    if (auto previous = m_curTab.lock())
        previous->setHighlighted(false);
    // Must be set before show, because openJingJi runs from there and copies it to m_curTabName.
    // Other pages do not copy it, so m_curTabName keeps the last competition.
    m_choosing = nameStr;
    if (m_pages)
        m_pages->show(actPageOf(nameStr));
    // Comes after show, so that the page is built before its data is requested: initJinJiList
    // drops a push that finds no page.
    if (const ActCompetition* c = actCompetition(nameStr)) {
        sendTo(kJingJiPath, c->request, {{"params", json::object()}});
        m_jinJiIndex = c->index;
    }
    button->setHighlighted(true);
    m_curTab = button;
}

void PanelActivities::updateTabRedShow(const json& body) {
    const std::optional<int64_t> index = integer(body, "index");
    if (!index)
        return;
    // Only the tabs of the list keep a state, for the cells that show them later.
    auto dot = m_redDots.find(*index);
    if (dot == m_redDots.end())
        return;
    dot->second = flagPresent(body, "isshow");
    auto it = m_tabBtns.find(*index);
    if (it == m_tabBtns.end())
        return;
    if (auto button = it->second.lock())
        actShow(HudPart::find<host::Widget>(button, "imgRed"), dot->second);
}

// --- rank competitions

void PanelActivities::initJingJi(host::Widget& page) {
    auto self = std::static_pointer_cast<host::Widget>(page.shared_from_this());
    // A weak hold, so the hall does not keep the page alive once the view that contains it is
    // gone.
    m_jingJi = self;
    // asyncload is given the parent and the child's name, so a picture without a parent is
    // skipped.
    if (auto bg = HudPart::find<host::Widget>(self, "img_rank_bg"); bg && bg->getParent())
        util::asyncload(bg->getParent()->shared_from_this(), "img_rank_bg", kActRankPicture);
    auto box = HudPart::find<host::Widget>(self, "rankBox");
    if (!box)
        return;
    // With touch enabled the open box takes presses itself instead of passing them to the widgets
    // behind it.
    box->setTouchEnabled(true);
    box->setVisible(false);
    // The close button lies inside the box, so a strong pointer in its handler would form an
    // ownership cycle. The handler does not use the panel and needs no m_alive.
    std::weak_ptr<host::Widget> weakBox = box;
    UIRedPoint::addUIPoint(HudPart::find<host::Widget>(box, "btnCloseRank"),
                           [weakBox](host::Widget&, host::TouchEventType) {
                               if (auto b = weakBox.lock())
                                   b->setVisible(false);
                           });
}

host::WidgetPtr PanelActivities::jingJi() const {
    auto page = m_jingJi.lock();
    return host::Node::isNull(page) ? nullptr : page;
}

void PanelActivities::openJingJi() {
    // Fixes which competition the page stands for; claim relies on it later. The leaders box is
    // closed as well, since it may still show another competition's names.
    m_curTabName = m_choosing;
    auto page = jingJi();
    actShow(HudPart::find<host::Widget>(page, "rankBox"), false);
    if (const ActCompetition* c = actCompetition(m_curTabName))
        actLabel(page, "labMuBiao", c->header, false);
}

void PanelActivities::initJinJiList(const json& body) {
    auto page = jingJi();
    if (!page)
        return;
    const std::string cmd = text(body, "cmd");
    const json* ranks = list(body, "rankTable");
    const json* goals = list(body, "mingTable");
    // The row callbacks outlive the push, so each list is copied once and shared with them. A push
    // without a list gives an empty array, so the table is reloaded with no rows and not left with
    // another tab's.
    auto rankTiers = std::make_shared<const json>(ranks ? *ranks : json::array());
    auto goalTiers = std::make_shared<const json>(goals ? *goals : json::array());
    // A missing or negative time becomes 0, and a huge one stops at 3,153,600,000 seconds, which
    // is still harmless when multiplied by 1000 for the label.
    const int64_t seconds = std::clamp<int64_t>(integer(body, "todaytime").value_or(0), 0, kActMaxSeconds);
    // A row filled again (the list scrolls) starts from the time left, not from the push's.
    const std::function<int64_t()> left = util::remedyCount(static_cast<double>(seconds));
    std::weak_ptr<int> alive = m_alive;
    if (auto view = HudPart::find<UITableView>(page, "rankList")) {
        view->setSliderVisible(false);
        reloadList(*view, static_cast<int64_t>(rankTiers->size()),
                   [this, alive, rankTiers, left](host::Widget& cell, int64_t row) {
                       const json* tier = at(*rankTiers, row);
                       if (alive.lock() && tier)
                           fillRankTier(cell, *tier, left());
                   });
    }
    if (auto view = HudPart::find<UITableView>(page, "mingList")) {
        view->setSliderVisible(false);
        reloadList(*view, static_cast<int64_t>(goalTiers->size()),
                   [this, alive, goalTiers, cmd](host::Widget& cell, int64_t row) {
                       const json* tier = at(*goalTiers, row);
                       if (alive.lock() && tier)
                           fillGoalTier(cell, *tier, cmd);
                   });
    }
    actLabel(page, "labTimeDesp", text(body, "actTime"), false);
    actLabel(page, "labDesp", text(body, "actDesp"), false);
}

// The time belongs to the whole competition, so each tier counts down from the same value.
void PanelActivities::fillRankTier(host::Widget& cell, const json& tier, int64_t seconds) {
    const host::NodePtr c = cell.shared_from_this();
    actLabel(c, "labRank", text(tier, "name"), true);
    const json* award = list(tier, "award");
    for (int i = 1; i <= kActRankRewards; ++i)
        actReward(HudPart::find<host::Widget>(c, "icon" + std::to_string(i)), award, i);
    std::weak_ptr<int> alive = m_alive;
    UIRedPoint::addUIPoint(HudPart::find<host::Widget>(c, "btnSee"),
                           [this, alive](host::Widget&, host::TouchEventType) {
                               if (alive.lock())
                                   showSeePanel();
                           });
    // Both callbacks receive the label as an argument instead of capturing it or the panel, so the
    // countdown neither keeps the label alive nor needs m_alive. setTimeFormat takes milliseconds:
    // 90 seconds left is passed as 90000.
    if (auto count = HudPart::find<host::Text>(c, "labCount"))
        LabelCountdown::start(
            count, seconds,
            [](host::Node& label, int64_t left) {
                if (auto* t = dynamic_cast<host::Text*>(&label))
                    t->setString(util::setTimeFormat(left * 1000, 2));
            },
            [](host::Node& label) {
                if (auto* t = dynamic_cast<host::Text*>(&label))
                    t->setString(kActEnded);
            });
}

void PanelActivities::fillGoalTier(host::Widget& cell, const json& tier, const std::string& cmd) {
    const host::NodePtr c = cell.shared_from_this();
    const int64_t needLev = integer(tier, "needLev").value_or(0);
    // Only the level competition can ask for turns instead of a level: needLev 80 gives "80级",
    // while needLev 0 with needZLev 3 gives "3转". The others print needLev even when it is 0.
    const bool level = cmd == "updateLevelJingJi";
    if (!level) {
        actLabel(c, "labLevel", std::to_string(needLev) + "级", true);
    } else if (needLev > 0) {
        actLabel(c, "labLevel", std::to_string(needLev) + "级", true);
    } else if (const int64_t turns = integer(tier, "needZLev").value_or(0); turns > 0) {
        actLabel(c, "labLevel", std::to_string(turns) + "转", true);
    }
    // The number is part of the frame name: needLev 5 gives "longzhu5" or "wing5". The remaining
    // commands share one fixed icon.
    if (cmd == "updateLongXinJingJi")
        actFrame(c, "imgIcon", "longzhu" + std::to_string(needLev));
    else if (cmd == "updateShenYiJingJi")
        actFrame(c, "imgIcon", "wing" + std::to_string(needLev));
    else
        actFrame(c, "imgIcon", "img_level_icon");
    const json* award = list(tier, "award");
    for (int i = 1; i <= kActGoalRewards; ++i)
        actReward(HudPart::find<host::Widget>(c, "icon" + std::to_string(i)), award, i);
    if (auto left = HudPart::find<host::Text>(c, "labYuNum")) {
        if (const std::optional<int64_t> all = integer(tier, "allNum")) {
            const int64_t taken = integer(tier, "lingNum").value_or(0);
            // Shows what is left over the total: allNum 10 with lingNum 3 gives "7/10", and
            // lingNum 12 gives "0/10" because the count taken is capped. The cap itself never
            // falls below 0, since std::clamp requires its low bound not to exceed the high one.
            left->setString(std::to_string(*all - std::clamp<int64_t>(taken, 0, *all > 0 ? *all : 0)) + "/" +
                            std::to_string(*all));
            // Set explicitly because a reused cell may still carry the colour of an unlimited
            // tier.
            left->setTextColor({255, 255, 255, 255});
        } else {
            left->setString(kActUnlimited);
            left->setTextColor(game::getColor4(kActUnlimitedColour));
        }
        left->enableOutline({0, 0, 0, 255}, 1);
    }
    auto flag = HudPart::find<host::Widget>(c, "imgFlag");
    auto button = HudPart::find<host::Widget>(c, "btnLing");
    // Both start hidden, so a tier without ling shows neither. Value 1 shows the button, 2 and 3
    // show the flag with their own picture, and other values show nothing.
    actShow(flag, false);
    actShow(button, false);
    if (const std::optional<int64_t> ling = integer(tier, "ling")) {
        if (*ling == 2 || *ling == 3) {
            actFrame(c, "imgFlag", *ling == 2 ? "img_wwc" : "img_ylq");
            actShow(flag, true);
        }
        actShow(button, *ling == 1);
    }
    // Read now and captured by value, as the handler must not refer to tier later. A tier without
    // an index gets a button that sends nothing.
    const std::optional<int64_t> index = integer(tier, "index");
    std::weak_ptr<int> alive = m_alive;
    UIRedPoint::addUIPoint(button, [this, alive, index](host::Widget&, host::TouchEventType) {
        if (alive.lock() && index)
            claim(*index);
    });
}

void PanelActivities::claim(int64_t index) {
    // The request name comes from the competition on show: with "longxin" open, claiming tier
    // index 2 sends reqLongXinAwrads with index 2.
    if (const ActCompetition* c = actCompetition(m_curTabName))
        sendTo(kJingJiPath, c->claim, {{"params", {{"index", index}}}});
}

void PanelActivities::showSeePanel() {
    auto box = HudPart::find<host::Widget>(jingJi(), "rankBox");
    // The button works as a switch. An open box is just hidden; a closed one only triggers the
    // request, and updateRankInfo opens it when the names arrive.
    if (box && box->isVisible()) {
        box->setVisible(false);
        return;
    }
    sendTo(kJingJiPath, "reqRankInfo", {{"params", {{"index", m_jinJiIndex}}}});
}

void PanelActivities::updateRankInfo(const json& body) {
    auto page = jingJi();
    if (!page)
        return;
    const json* names = list(body, "rankTable");
    // All the labels are written even for a short list, so no name from another competition
    // remains: with three names, labels 4 and 5 show the placeholder. The box is shown only after
    // that.
    for (int i = 1; i <= kLeaders; ++i) {
        const json* name = names ? at(*names, i) : nullptr;
        const std::string held = name ? text(*name) : std::string();
        actLabel(page, "labRank" + std::to_string(i), held.empty() ? kActNobody : held, false);
    }
    actShow(HudPart::find<host::Widget>(page, "rankBox"), true);
}

// --- castle siege

void PanelActivities::initVorKas(host::Widget& page) {
    const host::NodePtr p = page.shared_from_this();
    if (auto bg = HudPart::find<host::Widget>(p, "img_vrk_bg"); bg && bg->getParent())
        util::asyncload(bg->getParent()->shared_from_this(), "img_vrk_bg", kActVorKasPicture);
    // The rewards are fixed here, so the page needs no request. Entry 0 goes to icon1, entry 1 to
    // icon2 and so on; a further entry needs a matching icon in the layout.
    constexpr std::array<std::pair<int32_t, int>, 3> kRewards = {{{20004010, 1}, {20058014, 5}, {20058013, 50}}};
    for (size_t i = 0; i < kRewards.size(); ++i) {
        rewardhall::fillSlot(HudPart::find<host::Widget>(p, "icon" + std::to_string(i + 1)), kRewards[i].first,
                             kRewards[i].second, kVorKasGlow);
    }
}
