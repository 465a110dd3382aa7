/*
 * Draws the server's pushes onto the rank page and hands the seal pushes on to OfficialSealPage.
 * The constructor registers the handlers, initView sets up the two pages and selects the first
 * tab, and the rank page's open callback sends reqSwData. An updateGuanWei push redraws the rank
 * page in an order that matters: exchange figures, then both ranks, then the overrides for no rank
 * and for the top rank. OfficialState is shared with the seals page, so the rank drawn here also
 * sets the seal selected there. Pushes for the rank page are dropped while that page does not
 * exist.
 */
#include "app/panels/growth/PanelOfficial.h"

#include "app/init.h"
#include "app/panels/base/CellParts.h"
#include "app/panels/base/HoldHelp.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameColourRules.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr const char* kOfficialRankPicture = "needload/img_gz_gz.jpg";
constexpr int64_t kOfficialEnoughColour = 0xB2A58B;
constexpr int64_t kOfficialShortColour = 0xEF2F00;
constexpr int kOfficialTabZ = 10;
const host::Vec2 kOfficialUpEffectAt{290, 300};

// Labels and button titles of the rank page.
void officialText(const host::NodePtr& root, const std::string& name, const std::string& value) {
    // A Text of that name wins over a Button; if neither is found the value is dropped without an
    // error.
    if (auto t = HudPart::find<host::Text>(root, name))
        t->setString(value);
    else if (auto b = HudPart::find<host::Button>(root, name))
        b->setTitleText(value);
}

void officialShow(const host::NodePtr& root, const std::string& name, bool visible) {
    if (auto w = HudPart::find<host::Widget>(root, name))
        w->setVisible(visible);
}

// The seal of a rank: two ranks to a seal, never below the first. Ranks far past the top are held
// where the arithmetic stays exact.
int64_t officialSealOfRank(double rank) {
    // NaN has to be caught here: it compares false with 2 and would otherwise reach the integer
    // cast below, where the result is undefined.
    if (!std::isfinite(rank) || rank <= 2)
        return 1;
    // Rounds up, so ranks 3 and 4 give seal 2, rank 5 gives seal 3 and rank 20 gives seal 10.
    return static_cast<int64_t>(std::ceil(std::min(rank, 1e12) / 2));
}

// The sprite frame a pushed name gives, or nothing for no name or one that is not a resource name.
std::optional<std::string> officialFrame(const nlohmann::json* record) {
    if (!record)
        return std::nullopt;
    const std::string name = ScriptPanel::text(*record, "imgName");
    if (name.empty())
        return std::nullopt;
    // The name comes from the push and ends up in loadTexture, so it is checked before any caller
    // can use it.
    if (!util::isSafeResName(name, "official rank name"))
        return std::nullopt;
    return name;
}

} // namespace

// m_state is declared before m_seals in the class, so it is already built when the seals page
// receives it. Both objects hold the same state from then on.
PanelOfficial::PanelOfficial()
    : ScriptPanel({kModule, kPath, {}}), m_state(std::make_shared<OfficialState>()),
      m_seals(std::make_shared<OfficialSealPage>(m_state)),
      m_shop(BuyPageOptions{{}, "money", "outline(076900,1)", [](int64_t, const nlohmann::json& row) {
                                // Runs for a bought shop row. The id sent is the one storeIdOf
                                // reads from the row, not the row's position, and a row without an
                                // id sends nothing.
                                if (auto id = OfficialSealPage::storeIdOf(row))
                                    OfficialSealPage::request("swBuy", {{"index", *id}});
                            }}) {
    on("updateGuanWei", [this](const nlohmann::json& body) { updateGuanWeiShow(body); });
    // The reply to an exchange carries the same figures as "dataSw" in the full rank push, so both
    // end in updateExchange.
    on("exchangeSwSucceed", [this](const nlohmann::json& body) {
        if (rankPage())
            updateExchange(body);
    });
    on("senderShopWsData", [this](const nlohmann::json& body) { initSwShop(body); });
    on("updateGuanYinList", [this](const nlohmann::json& body) { m_seals->onList(body); });
    on("updateGuanYin", [this](const nlohmann::json& body) { m_seals->onSeal(body); });
    on("showReplaceTip", [this](const nlohmann::json&) { m_seals->onReplaceTip(); });
    on("senderBuyHonourData", [this](const nlohmann::json& body) { m_seals->onHonour(body); });
}

const std::vector<std::string>& PanelOfficial::rankHelp() {
    static const std::vector<std::string> lines{
        "<font color=#E7BA52 size=18>一 声望获得途径：</font>",
        "<font color=#f1e8d0>   1. 除魔任务</font>",
        "<font color=#f1e8d0>   2. 声望兑换</font>",
        "<font color=#f1e8d0>   3. 商城购买</font>",
        "<font color=#f1e8d0>    </font>",
        "<font color=#E7BA52 size=18>二 每日俸禄发放：</font>",
        "<font color=#f1e8d0>   每天22:00,通过邮件发放对应官位俸禄</font>",
    };
    return lines;
}

host::WidgetPtr PanelOfficial::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    // The page callbacks hold the seals page weakly, so they neither keep it alive after the panel
    // is gone nor call into a destroyed one.
    std::weak_ptr<OfficialSealPage> seals = m_seals;
    // Each page is given a name, a loader, a build step and an open step. The rank callbacks
    // capture this, so they first test a weak copy of m_alive: the panel holds the only strong
    // reference, and once it is destroyed the lock fails and the callback does nothing.
    m_pages =
        std::make_unique<PagedPanel>(find<host::Widget>("tabContent"),
                                     std::vector<PagedPanel::Page>{
                                         {kRankPage, [] { return UILayoutLoader::load(kRankLayout); },
                                          [this, alive = std::weak_ptr<int>(m_alive)](host::Widget& page) {
                                              if (alive.lock())
                                                  buildRankPage(page);
                                          },
                                          [this, alive = std::weak_ptr<int>(m_alive)](host::Widget&) {
                                              if (alive.lock())
                                                  openRankPage();
                                          }},
                                         {kSealPage, [] { return UILayoutLoader::load(OfficialSealPage::kLayout); },
                                          [seals](host::Widget& page) {
                                              if (auto s = seals.lock())
                                                  s->build(page);
                                          },
                                          [seals](host::Widget&) {
                                              if (auto s = seals.lock())
                                                  s->opened();
                                          }},
                                     });
    // Must come after m_pages is set, because showTab uses it without a null check.
    initTabs();
    // The defence rows stay hidden while the screen is open.
    if (auto page = rankPage())
        for (const char* name :
             {"curWf", "curMf", "nextWf", "nextMf", "curDesp4", "curDesp5", "nextDesp4", "nextDesp5"})
            officialShow(page, name, false);
    return root;
}

host::WidgetPtr PanelOfficial::rankPage() const {
    // Gives nullptr until initView has created m_pages, which is why the push handlers test the
    // result first.
    return m_pages ? m_pages->page(kRankPage) : nullptr;
}

host::WidgetPtr PanelOfficial::sealPage() const {
    return m_seals->page();
}

void PanelOfficial::initTabs() {
    auto tab = find<UITab>("tablistv");
    // Without a tab bar the rank page is still shown, but there is no way to reach the seals page
    // from here.
    if (!tab) {
        showTab(1);
        return;
    }
    // Added before the first tab is selected, so that a notification raised by the selection
    // itself is not missed. The button's tag is the 1-based tab index showTab expects.
    tab->addTabEventListener([this, alive = std::weak_ptr<int>(m_alive)](host::Button& sender) {
        if (alive.lock())
            showTab(sender.getTag());
    });
    tab->setSelectedTab(1);
    if (auto* holder = tab->getParent())
        holder->setLocalZOrder(kOfficialTabZ);
    // Item i takes names[i - 1], so the array and the loop bound have to change together.
    const char* names[] = {"btn_tab_post", "btn_tab_chop"};
    for (int i = 1; i <= 2; ++i)
        if (auto button = tab->getItemByIndex(i))
            button->setName(names[i - 1]);
}

void PanelOfficial::showTab(int index) {
    // Tags other than 1 and 2 leave the current page and title as they are.
    if (index != 1 && index != 2)
        return;
    m_pages->show(index == 1 ? kRankPage : kSealPage);
    if (auto title = find<host::ImageView>("imgTitle"))
        title->loadTexture(index == 1 ? "title_gw" : "title_gy", host::TextureResType::Plist);
}

void PanelOfficial::buildRankPage(host::Widget& page) {
    // The lookup helpers take a shared node pointer, so one is obtained from the reference.
    host::NodePtr root = page.shared_from_this();
    util::asyncload(root, "imgGZ", kOfficialRankPicture);
    bindHoldTips(HudPart::find<host::Widget>(root, "btnDesp"), rankHelp());
}

void PanelOfficial::openRankPage() {
    m_seals->hideHonour();
    send("reqSwData", {{"params", nlohmann::ordered_json::object()}});
    m_seals->dropSelection();
}

// Fills in the exchange figures and marks whether the prestige held covers the next rank. Absent
// numbers count as 0, so an empty record draws 0 held against 0 needed, which counts as enough.
void PanelOfficial::updateExchange(const nlohmann::json& record) {
    auto page = rankPage();
    if (!page)
        return;
    const double level = number(record, "curLevel").value_or(0);
    officialText(page, "labCurLev", util::numberText(level));
    officialText(page, "labNextLev", util::numberText(level - 1));
    officialText(page, "labGetExp", CellParts::numberOf(record, "exchangeSw"));
    const double held = number(record, "curSw").value_or(0);
    const double needed = number(record, "upNeedSw").value_or(0);
    auto held_label = HudPart::find<host::Text>(page, "labCurSw");
    if (held_label)
        held_label->setString(util::numberText(held));
    auto button = HudPart::find<host::Widget>(page, "btnGwUp");
    if (held >= needed) {
        if (held_label)
            held_label->setTextColor(game::getColor4(kOfficialEnoughColour));
        // An absent curGwLev adds no halo, and neither does rank 19 or above; rank 18 with enough
        // prestige does.
        const std::optional<double> rank = number(record, "curGwLev");
        if (button && rank && *rank < kHaloBelowRank)
            util::addHaloToButton(button, kRankHalo);
    } else {
        if (held_label)
            held_label->setTextColor(game::getColor4(kOfficialShortColour));
        if (button)
            util::removeHaloFromButton(button);
    }
    officialText(page, "labNeedSw", util::numberText(needed));
}

// Writes one side of the comparison; prefix "cur" or "next" selects the labels, for example
// "curWg" or "nextWg". A null record is drawn as an empty one, so the labels are rewritten rather
// than left with the figures of an earlier push.
void PanelOfficial::drawRank(const nlohmann::json* record, const std::string& prefix) {
    auto page = rankPage();
    // Needs a name of its own because r may refer to it for the rest of the function.
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& r = record ? *record : empty;
    const auto range = [&](const char* low, const char* high) {
        return CellParts::numberOf(r, low) + "-" + CellParts::numberOf(r, high);
    };
    officialText(page, prefix + "Wg", range("dc", "dcmax"));
    officialText(page, prefix + "Mg", range("mc", "mcmax"));
    officialText(page, prefix + "Dg", range("sc", "scmax"));
    // The two defence texts are still written although initView hid their labels; nothing here
    // makes them visible again.
    officialText(page, prefix + "Wf", range("ac", "acmax"));
    officialText(page, prefix + "Mf", range("mac", "macmax"));
    officialText(page, prefix + "FL", CellParts::numberOf(r, "giveMoney") + "金币");
}

void PanelOfficial::updateGuanWeiShow(const nlohmann::json& body) {
    auto page = rankPage();
    if (!page)
        return;
    const nlohmann::json* exchange = object(body, "dataSw");
    updateExchange(exchange ? *exchange : nlohmann::json::object());

    const nlohmann::json* cur = object(body, "curData");
    drawRank(cur, "cur");
    auto curName = HudPart::find<host::ImageView>(page, "imgCurName");
    // The picture of the current rank and the label "labWu" exclude each other: a usable frame
    // name shows the first, anything else the second.
    if (auto frame = officialFrame(cur)) {
        if (curName) {
            curName->loadTexture(*frame, host::TextureResType::Plist);
            curName->setVisible(true);
        }
        officialShow(page, "labWu", false);
    } else {
        if (curName)
            curName->setVisible(false);
        officialShow(page, "labWu", true);
    }

    const nlohmann::json* next = object(body, "nextData");
    drawRank(next, "next");
    auto nextName = HudPart::find<host::ImageView>(page, "imgNextName");
    // Without a usable frame the earlier texture stays; whether the picture is visible is decided
    // further down by the rank alone.
    if (auto frame = officialFrame(next); frame && nextName)
        nextName->loadTexture(*frame, host::TextureResType::Plist);

    const double rank = number(body, "curGwLev").value_or(0);
    // Written to the shared state, so the seals page acts on the seal that belongs to the current
    // rank: rank 7 selects seal 4.
    m_state->curSelectIdx = officialSealOfRank(rank);
    if (rank > 0) {
        if (auto jump = HudPart::find<host::Button>(page, "btnJump")) {
            jump->setTitleText(text(body, "curGyName"));
            jump->setVisible(true);
        }
    } else {
        // Overrides the choice made above: at rank 0 or below the picture is hidden even if
        // curData named a frame. This has to stay after that block.
        officialShow(page, "labWu", true);
        if (curName)
            curName->setVisible(false);
    }
    officialText(page, "nextDH", text(body, "nextGyName"));

    // At rank 20 and above the full-level text replaces what drawRank and the "nextDH" line have
    // just written, so this block has to follow both.
    if (rank >= kTopRank) {
        if (nextName)
            nextName->setVisible(false);
        officialShow(page, "labMax", true);
        for (const char* name : {"labMax", "nextWg", "nextMg", "nextDg", "nextFL", "nextDH"})
            officialText(page, name, kFull);
    } else {
        // Undoes the top-rank look for a push with a lower rank. The other labels need no undoing,
        // as each push rewrites them above.
        if (nextName)
            nextName->setVisible(true);
        officialShow(page, "labMax", false);
    }

    // Tied to the flag in this one push, so an ordinary refresh of the page does not replay the
    // effect.
    if (flag(body, "up"))
        util::playEffectOnce(page, kRankUpEffect, kOfficialUpEffectAt);
}

void PanelOfficial::initSwShop(const nlohmann::json& body) {
    const nlohmann::json* data = list(body, "data");
    // A push without a "data" list becomes an empty array, so the shop is shown with no rows
    // instead of keeping the earlier ones.
    const nlohmann::json rows = data ? *data : nlohmann::json::array();
    auto page = rankPage();
    auto listView = page ? HudPart::find<UITableView>(page, "listSW") : nullptr;
    // Reached only if both the page and its list exist; otherwise the push is dropped and m_shop
    // keeps its rows.
    if (listView)
        m_shop.show(*listView, rows);
}
