/*
 * Runs three investment plans with one set of methods, told apart by a plan number from 1 to 3 and
 * a table of names. The paged panel loads a page, has buildPage complete it and sends the plan's
 * own request when it is shown. The pushes arrive under the plan's tag in update, which stores
 * rows and progress in m_plans before it refreshes the header and the list. fillRow and due read
 * that stored state whenever a cell is drawn, so storing has to come first.
 */
#include "app/panels/recharge/PanelInvest.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/panels/world/PanelNpcTalk.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Button.h"
#include "host/Text.h"
#include "host/TextAtlas.h"

#include <utility>
#include <vector>

using nlohmann::json;

// One table entry per plan. The tag is also the key its pushes are registered under and the key of
// its page, so changing it moves all of these together.
struct PanelInvest::Plan {
    const char* tag; // also names the page's layout
    const char* init;
    const char* invest;
    const char* award;
    const char* dayLabel; // "" for the plan paid by level
    const char* total;    // the page's fixed figures
    const char* profit;
    host::Color3B claimedColour;
};

namespace {

// Has to agree with the plan table, with the three entries of m_plans and with the three tags
// handed to the tab bar.
constexpr int kInvestPlans = 3;
constexpr host::Color3B kInvestTabNormal{0xC3, 0xAD, 0x88};
constexpr host::Color3B kInvestTabSelected{0xFD, 0xDF, 0xAE};
constexpr host::Color3B kInvestClaimColour{253, 223, 174};
constexpr host::Vec2 kInvestTotalAt{301, 435};
constexpr float kInvestTotalScale = 0.45f;
constexpr host::Vec2 kInvestProfitAt{615, 420};
constexpr float kInvestProfitScale = 1.25f;

// Widgets carry the plan number at the end: "btn_invest" and 2 give "btn_invest2".
std::string investName(const char* prefix, int plan) {
    return prefix + std::to_string(plan);
}

// The character's level, or its reincarnation level; 0 while the character is not loaded.
int64_t investLevel(bool reincarnation) {
    auto avatar = HudPart::mainAvatar();
    return avatar ? core::toInt(avatar->NetAttr(reincarnation ? Const::net_zslevel : Const::net_level), 0) : 0;
}

} // namespace

// Plans count from 1 and the number is not checked, so callers must stay within 1 to 3. The table
// is static, which lets listeners keep its text pointers for as long as they like.
const PanelInvest::Plan& PanelInvest::planOf(int plan) {
    static const Plan plans[kInvestPlans] = {
        {"yr", "initYr", "investyr", "getawardyr", "", "688888", "300", {255, 0, 0}},
        {"my", "initMy", "investmy", "getawardmy", "lbl_my_dateno", "488888", "550", {255, 0, 0}},
        {"xh", "initXh", "investxh", "getawardxh", "lbl_xh_dateno", "188888", "3000", {253, 0, 0}},
    };
    return plans[plan - 1];
}

PanelInvest::PanelInvest() : ScriptPanel(Channel{kModule, kPath, {}, "actionid"}) {
    for (int plan = 1; plan <= kInvestPlans; ++plan)
        on(planOf(plan).tag, [this, plan](const json& body) {
            // Other child commands under the same tag are ignored.
            if (text(body, "childCmd") == "updateList")
                update(plan, body);
        });
}

PanelInvest::~PanelInvest() = default;

host::WidgetPtr PanelInvest::initView(const NotifyEvent& record) {
    (void)record;
    // The pages go first, and the stored plans with them. Until new pages exist currentPlan gives
    // "" and update drops its pushes, which also covers a view that fails to load.
    m_pages.reset();
    m_plans = {};
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "panel_bg", kBackground);

    std::vector<PagedPanel::Page> pages;
    for (int plan = 1; plan <= kInvestPlans; ++plan) {
        const Plan& p = planOf(plan);
        // Each page is described by its key, a loader, a builder and what to do when it is shown.
        // For plan 2 the loader reads "uilayout/PanelInvest_my.uif".
        pages.push_back(
            {p.tag,
             [layout = std::string("uilayout/PanelInvest_") + p.tag + ".uif"] { return UILayoutLoader::load(layout); },
             [this, plan](host::Widget& page) { buildPage(plan, page); },
             [this, init = p.init](host::Widget&) { send(init); }});
    }
    m_pages = std::make_unique<PagedPanel>(find("tabBox"), std::move(pages));
    if (auto bar = find<UITab>("box_tab")) {
        // The tags are listed in plan order, so the first tab stands for "yr", the second for "my"
        // and the third for "xh".
        m_pages->bindTab(*bar, {planOf(1).tag, planOf(2).tag, planOf(3).tag});
        bar->setSelectedTab(1);
        bar->setScaleEnabled(false);
        bar->setTabRes("tab2_nor", "tab2_sel");
        bar->setTabColor(kInvestTabNormal, kInvestTabSelected);
    }
    return root;
}

void PanelInvest::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("fresh");
}

const std::string& PanelInvest::currentPlan() const {
    // The function returns a reference, so the "no plan" answer needs a string that outlives the
    // call.
    static const std::string none;
    return m_pages ? m_pages->current() : none;
}

void PanelInvest::buildPage(int plan, host::Widget& page) {
    const Plan& p = planOf(plan);
    // The listener captures the request name by value as a pointer into the static plan table, not
    // a reference to the local p.
    if (auto button = HudPart::find<host::Widget>(page.shared_from_this(), investName("btn_invest", plan)))
        GameEvent::addClickEventListener(button, [this, invest = p.invest](host::Widget&) { send(invest); });
    auto total = host::TextAtlas::create(p.total, kTotalFont, 34, 40, U'0');
    total->setName(kTotalName);
    total->setAnchorPoint({0, 0.5f});
    total->setPosition(kInvestTotalAt);
    total->setScale(kInvestTotalScale);
    page.addChild(total);
}

void PanelInvest::update(int plan, const json& body) {
    // The page is the plan's only view: a plan not yet shown has nothing to update.
    auto page = m_pages ? m_pages->page(planOf(plan).tag) : nullptr;
    if (!page)
        return;
    PlanState& state = m_plans[plan - 1];
    // The rows are due by the newest push that says whether the plan is taken, also when they are
    // refreshed in place; a push that leaves it out keeps what the rows knew.
    const bool investedBefore = state.invested;
    const double buydatesBefore = state.buydates;
    if (plan == 1) {
        // A given investState other than 1 turns the plan off, while a push without the field
        // changes nothing.
        if (body.contains("investState"))
            state.invested = number(body, "investState") == 1.0;
    } else if (body.contains("buydates")) {
        // A buydates that is present but not a number counts as 0, not invested.
        state.buydates = number(body, "buydates").value_or(0);
    }
    const bool stateChanged = state.invested != investedBefore || state.buydates != buydatesBefore;
    drawHeader(plan, *page, body);

    // Pushes repeat for the same page, so the figure is added only when no child of that name is
    // there yet.
    if (!page->getChildByName(kProfitName)) {
        auto profit = host::TextAtlas::create(planOf(plan).profit, kProfitFont, 13, 19, U'0');
        profit->setName(kProfitName);
        profit->setAnchorPoint({0, 0});
        profit->setPosition(kInvestProfitAt);
        profit->setScale(kInvestProfitScale);
        page->addChild(profit);
    }

    auto awards = HudPart::find<UITableView>(page, investName("list_award", plan));
    const json* table = list(body, "table");
    if (!table) {
        // No new rows, but the rows on show may have become due or stopped being due.
        if (stateChanged && awards)
            awards->updateCellInView();
        return;
    }
    // Stored before the list is touched, because fillRow takes its row from here and not from the
    // push.
    state.rows = *table;
    if (!awards)
        return;
    // The cells on show are drawn again from the new rows, but the list is not given a new row
    // count. A push that adds or removes rows should therefore come without this flag.
    if (flag(body, "noReplace")) {
        awards->updateCellInView();
        return;
    }
    // The callback looks the row up in m_plans when it runs, so a later refresh in place shows
    // newer rows through the same callback.
    reloadList(*awards, static_cast<int64_t>(state.rows.size()),
               [this, plan](host::Widget& cell, int64_t index) { fillRow(plan, cell, index); });
}

void PanelInvest::drawHeader(int plan, host::Widget& page, const json& body) {
    // The header shows the push as it is: a missing state reads as not invested.
    auto root = page.shared_from_this();
    bool invested = number(body, "investState") == 1.0;
    if (plan == 1) {
        if (auto remain = HudPart::find<host::Text>(root, "lbl_remain")) {
            if (const std::string left = text(body, "remainnum"); !left.empty())
                remain->setString(left);
        }
    } else {
        // For the plans paid by day the investState read above is replaced: a buydates of 3 means
        // invested, shows day 3 and disables the button, while 0 hides the day label.
        const double buydates = number(body, "buydates").value_or(0);
        invested = buydates > 0;
        if (auto day = HudPart::find<host::Text>(root, planOf(plan).dayLabel)) {
            if (invested)
                day->setString("当前投资第" + util::numberText(buydates) + "天");
            day->setVisible(invested);
        }
    }
    if (auto button = HudPart::find<host::Button>(root, investName("btn_invest", plan))) {
        // Touch and title are set in both cases, so the button also recovers when a later push
        // says not invested.
        button->setTouchEnabled(!invested);
        button->setTitleText(invested ? "已投资" : "立即投资");
    }
}

bool PanelInvest::due(int plan, const json& row, int64_t index) const {
    const PlanState& state = m_plans[plan - 1];
    // The row's place in the list is compared, not its needdays, so the rows have to come in day
    // order. A buydates of 3 makes rows 1 to 3 due, and 0 makes none due.
    if (plan != 1)
        return static_cast<double>(index) <= state.buydates;
    if (!state.invested)
        return false;
    // A level that is no number is never reached.
    const auto need = number(row, "needlevel");
    // isZs picks which level counts. A needlevel of 80 with isZs 0 is due from character level 80;
    // with isZs above 0 the reincarnation level has to reach 80.
    return need && *need <= static_cast<double>(investLevel(number(row, "isZs").value_or(0) > 0));
}

void PanelInvest::fillRow(int plan, host::Widget& cell, int64_t index) {
    const Plan& p = planOf(plan);
    auto root = cell.shared_from_this();
    auto caption = HudPart::find<host::Text>(root, investName("lbl_item_name", plan));
    auto button = HudPart::find<host::Button>(root, investName("btn_getAward", plan));
    auto holder = HudPart::find<host::Widget>(root, investName("img_item_bg", plan));

    // index counts from 1 here, in due and in the "tag" sent with a claim, so all three mean the
    // same row.
    const json* row = at(m_plans[plan - 1].rows, index);
    if (!row || !row->is_object()) {
        // Cells are reused: one with no row behind it must not keep an earlier row's claim.
        if (caption)
            caption->setString("");
        if (button) {
            button->setTouchEnabled(false);
            button->setVisible(false);
            util::removeHaloFromButton(button);
        }
        if (holder)
            holder->setVisible(false);
        return;
    }

    if (caption) {
        if (plan == 1)
            caption->setString((number(*row, "isZs").value_or(0) > 0 ? "转生达到" : "等级达到") +
                               text(*row, "needlevel") + "级");
        else
            caption->setString("投资第" + text(*row, "needdays") + "天");
    }

    if (button) {
        button->setVisible(true);
        // Both branches set title, colour, touch and halo in full, since the reused cell may last
        // have shown a row in the other state.
        if (number(*row, "getState") == 1.0) {
            button->setTitleText("已领取");
            button->setTitleColor(p.claimedColour);
            button->setTouchEnabled(false);
            util::removeHaloFromButton(button);
        } else {
            button->setTitleText("领取奖励");
            button->setTitleColor(kInvestClaimColour);
            button->setTouchEnabled(true);
            GameEvent::addClickEventListener(button, [this, award = p.award, index](host::Widget&) {
                send(award, {{"tag", index}});
            });
            // Being due decides only the halo; the claim is bound to every row not yet claimed.
            if (due(plan, *row, index))
                util::addHaloToButton(button, kHalo);
            else
                util::removeHaloFromButton(button);
        }
    }

    if (holder) {
        PanelNpcTalk::typeIdSlot(holder, *row);
        // The slot takes its taps for the tips; drags go on to the list.
        holder->setSwallowTouches(false);
        // Undoes the hiding done above when the same cell last had no row.
        holder->setVisible(true);
    }
}
