/*
 * Turns server pushes into a refining page and a pill drawer, and turns button presses into
 * requests; no press changes a level or a purchase locally. Choosing the refining tab builds the
 * page on first use, shows it and asks for its data, and the answering push redraws whichever
 * fields it carries. The drawer is opened by the arrival of its rows, not by the buy button. The
 * node tree owns all widgets and sprites, while the class holds weak handles that must be checked
 * at each use. Pushes that arrive before the page exists are dropped.
 */
#include "app/panels/growth/PanelBossPictrue.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/panels/base/HoldHelp.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "core/MainAvatar.h"
#include "core/ScriptValue.h"
#include "host/Action.h"
#include "host/Log.h"
#include "host/Text.h"

#include <memory>
#include <optional>
#include <utility>

namespace {

using nlohmann::json;

// Locking is not enough, since a node can still be referenced yet count as null for the host. Both
// cases come back as nullptr, so callers need a single test.
template <class T> std::shared_ptr<T> lianHunLive(const std::weak_ptr<T>& weak) {
    auto p = weak.lock();
    return host::Node::isNull(p) ? nullptr : p;
}

void lianHunSetText(const host::NodePtr& root, const std::string& name, const std::string& value) {
    if (auto t = HudPart::find<host::Text>(root, name))
        t->setString(value);
}

// With wgmin 10 and wgmax 25 the label reads "10-25".
std::string lianHunRange(const json& data, const char* low, const char* high) {
    return ScriptPanel::text(data, low) + "-" + ScriptPanel::text(data, high);
}

// The life field of the player's job; nothing for another job or before the own ghost exists.
const char* lianHunLifeField() {
    auto avatar = MainRole.state._mainAvatar.lock();
    if (!avatar)
        return nullptr;
    // An attribute that is no number reads as 0, which matches no job, so the caller leaves the
    // life label as it stands.
    const double job = core::toNumber(avatar->NetAttr(Const::net_job), 0);
    if (job == 100)
        return "zhanhp";
    if (job == 101)
        return "fahp";
    if (job == 102)
        return "daohp";
    return nullptr;
}

} // namespace

const std::vector<std::string>& PanelBossPictrue::despLines() {
    static const std::vector<std::string> lines{"<font color=#E7BA52 size=18>炼魂说明：</font>",
                                                "<font color=#f1e8d0>1、击杀BOSS可获得大量炼魂丹</font>",
                                                "<font color=#f1e8d0>2、升级炼魂等级可以获得高额属性加成</font>"};
    return lines;
}

PanelBossPictrue::PanelBossPictrue()
    : ScriptPanel({kModule, kPath, {}}),
      m_buyRows(
          BuyPageOptions{{}, "money", "outline(0e0600,1)", [this](int64_t, const nlohmann::json& row) { buy(row); }}) {
    // The channel also carries the jigsaw and recycling pages' commands; this screen shows neither,
    // so those pushes fall through unhandled.
    on("updateLianHunData", [this](const nlohmann::json& body) { updateLianHun(body); });
    on("senderLinHunData", [this](const nlohmann::json& body) { initBuy(body); });
}

host::WidgetPtr PanelBossPictrue::page() const {
    return lianHunLive(m_page);
}

host::WidgetPtr PanelBossPictrue::drawer() const {
    return lianHunLive(m_drawer);
}

host::TextAtlasPtr PanelBossPictrue::levelLabel() const {
    return lianHunLive(m_level);
}

host::SpritePtr PanelBossPictrue::fire() const {
    return lianHunLive(m_fire);
}

host::SpritePtr PanelBossPictrue::levelUpEffect() const {
    return lianHunLive(m_levelUp);
}

host::WidgetPtr PanelBossPictrue::initView(const NotifyEvent& record) {
    (void)record;
    // Handles from an earlier view must go before the new one loads: a page still alive would make
    // initLinHun skip building, and the new root would stay without one.
    m_curTabIndex = kRefiningTab;
    m_page.reset();
    m_drawer.reset();
    m_curTab.reset();
    m_level.reset();
    m_fire.reset();
    m_levelUp.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "panel_bg", kBackdrop);
    initTabs();
    return root;
}

void PanelBossPictrue::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // Selects the remembered tab again at each showing, so the page's data is requested anew
    // instead of showing what the last visit left.
    chooseTab(m_curTabIndex);
    if (auto tab = find<UITab>("box_tab")) {
        tab->setTabRes("tab1_nor", "tab1_sel");
        tab->setItemMargin(kTabSpacing);
    }
}

void PanelBossPictrue::initTabs() {
    // The listener is added before the first chooseTab below, so that the selection can reach it.
    if (auto tab = find<UITab>("box_tab"))
        tab->addTabEventListener([this](host::Button& sender) {
            // Hiding comes first, so choosing the current tab again hides the page and initLinHun
            // shows it once more with a new request. A tab with another tag, say 1, leaves
            // m_curTab empty and no page visible, but its index is still remembered.
            if (auto shown = lianHunLive(m_curTab))
                shown->setVisible(false);
            m_curTab.reset();
            const int index = sender.getTag();
            if (index == kRefiningTab) {
                initLinHun();
                m_curTab = m_page;
            }
            m_curTabIndex = index;
        });
    chooseTab(kRefiningTab);
}

// With a tab bar the listener does the switching. Without one the index is ignored and the
// refining page is shown directly.
void PanelBossPictrue::chooseTab(int index) {
    if (auto tab = find<UITab>("box_tab")) {
        tab->setSelectedTab(index);
        return;
    }
    // A layout without its tab bar still shows the one page.
    if (auto shown = lianHunLive(m_curTab))
        shown->setVisible(false);
    initLinHun();
    m_curTab = m_page;
}

// Builds once; later calls only show the page and request data. If the backdrop or the layout is
// missing it returns before the request and leaves m_page empty, so the next selection tries
// again.
void PanelBossPictrue::initLinHun() {
    auto page = this->page();
    if (!page) {
        auto backdrop = find("panel_bg");
        if (!backdrop)
            return;
        page = UILayoutLoader::load(kPageLayout);
        if (!page) {
            host::log("PanelBossPictrue: the refining page did not load");
            return;
        }
        page->setAnchorPoint({0, 0});
        page->setPosition(kPagePlace);
        // The page has to be attached before the lookups of Button_ask and linHunBar, which search
        // the screen and not this page. From here the backdrop owns it and m_page only observes.
        backdrop->addChild(page);
        m_page = page;
        bindHoldTips(find("Button_ask"), despLines());
        util::asyncload(page, "panel_bg", kPageBackdrop);
        if (auto bar = find<UILoadingBar>("linHunBar"))
            bar->setPercent(kFirstExp, kFirstNeed).setFontSize(kBarFontSize).enableOutline({0, 0, 0, 255}, 1);
        // The strip is cut into cells of 20 by 25 starting at '0', so '3' takes the fourth cell.
        // The level and bar values set here are placeholders until the first push.
        auto level = host::TextAtlas::create(kFirstLevel, kLevelDigits, kDigitWidth, kDigitHeight, U'0');
        level->setName(kLevelName);
        level->setAnchorPoint({0.5f, 0.5f});
        level->setPosition(kLevelCentre);
        page->addChild(level);
        m_level = level;
        initLinHunBtns(page);
        lianHunAnimate(page);
    }
    page->setVisible(true);
    send("reqLianHunData", {{"params", json::object()}});
}

void PanelBossPictrue::initLinHunBtns(const host::WidgetPtr& page) {
    UIRedPoint::addUIPoint(HudPart::find<host::Widget>(page, "btnShengJi"),
                           [this](host::Widget&, host::TouchEventType) {
                               // Sent whether or not the bar is full; the halo is only a hint.
                               send("shengJiLianHun", {{"params", json::object()}});
                           });
    UIRedPoint::addUIPoint(HudPart::find<host::Widget>(page, "btnBuyTu"),
                           [this](host::Widget&, host::TouchEventType) { clickBtnBuy(); });
}

void PanelBossPictrue::updateLianHun(const json& body) {
    auto page = this->page();
    if (!page)
        return;
    if (const json* data = object(body, "dataTable")) {
        lianHunSetText(page, "labWg", lianHunRange(*data, "wgmin", "wgmax"));
        lianHunSetText(page, "labWf", lianHunRange(*data, "wfmin", "wfmax"));
        lianHunSetText(page, "labMf", lianHunRange(*data, "mfmin", "mfmax"));
        if (const char* life = lianHunLifeField())
            lianHunSetText(page, "labHp", text(*data, life));
    }
    // A missing or unreadable level keeps the one drawn; so do the bar and its value without both numbers.
    if (auto level = integer(body, "curLevel"))
        if (auto label = levelLabel())
            label->setString(std::to_string(*level));
    // The bar needs both numbers.
    const auto own = number(body, "ownExp");
    const auto need = number(body, "needExp");
    if (own && need)
        if (auto bar = find<UILoadingBar>("linHunBar"))
            bar->setPercent(*own, *need);
    auto button = HudPart::find<host::Widget>(page, "btnShengJi");
    util::addEffect(button, kButtonEffectName, AVATAR_RES::EFFECT, kButtonEffect,
                    util::OptionalPos{kButtonEffectPlace.x, kButtonEffectPlace.y});
    // Holding 120 of 100 lights the button, 80 of 100 clears it. When either number is missing the
    // halo is cleared too, although the bar keeps its last value.
    if (own && need && *own >= *need)
        util::addHaloToButton(button, kHalo);
    else
        util::removeHaloFromButton(button);
    if (flag(body, "upSucceed"))
        lianHunAnimate2();
}

void PanelBossPictrue::lianHunAnimate(const host::WidgetPtr& page) {
    // A living sprite means the loop is already running, so a second call adds no second fire.
    if (fire())
        return;
    auto sprite = host::Sprite::create();
    sprite->setName(kFireName);
    sprite->setPosition(kFirePlace);
    sprite->setScale(kFireScale);
    page->addChild(sprite);
    m_fire = sprite;
    util::playEffectLoop(sprite, kFireEffect, AVATAR_RES::EFFECT, kEffectDir, kEffectRate);
}

void PanelBossPictrue::lianHunAnimate2() {
    if (auto sprite = util::playEffectOnce(page(), kLevelUpEffect, kLevelUpPlace))
        m_levelUp = sprite;
}

// Closes a visible drawer, otherwise only asks for rows; initBuy opens it when they arrive. The
// drawer stays visible until its closing slide ends, so a press during that slide restarts the
// closing instead of reopening.
void PanelBossPictrue::clickBtnBuy() {
    auto box = drawer();
    if (box && box->isVisible()) {
        slideSheet(kSheetHiddenByBuy, true);
        return;
    }
    send("reqLinHunBuyData");
}

// Moves the sheet inside the drawer to height y, with x set to 0. With hideAfter the whole drawer
// is hidden as the last step of the sequence, because hiding it sooner would cut the movement
// short.
void PanelBossPictrue::slideSheet(float y, bool hideAfter) {
    auto box = drawer();
    auto sheet = box ? HudPart::find<host::Widget>(box, "shop_bg") : nullptr;
    if (!sheet)
        return;
    // A new slide takes over from one under way, so a closing never hides a drawer opened since.
    sheet->stopActionByTag(kSlideTag);
    std::vector<host::ActionPtr> steps{host::MoveTo::create(kSlideSeconds, {0, y})};
    if (hideAfter) {
        // The action hangs on a sheet inside this drawer, so a strong pointer here would make the
        // drawer keep itself alive while the slide is pending.
        std::weak_ptr<host::Widget> weak = box;
        steps.push_back(host::CallFunc::create([weak] {
            if (auto b = lianHunLive(weak))
                b->setVisible(false);
        }));
    }
    auto slide = host::Sequence::create(std::move(steps));
    // The tag goes on the whole sequence, so stopping it also cancels the pending hide.
    slide->setTag(kSlideTag);
    sheet->runAction(slide);
}

void PanelBossPictrue::initBuy(const json& body) {
    auto page = this->page();
    if (!page)
        return;
    auto box = drawer();
    // The first push builds the drawer and wires its labels and buttons; later ones reuse it and
    // only refill the list, so nothing is bound twice.
    if (!box) {
        box = UILayoutLoader::load(kDrawerLayout);
        if (!box) {
            host::log("PanelBossPictrue: the buy drawer did not load");
            return;
        }
        box->setAnchorPoint({0.5f, 0.5f});
        box->setPosition(kDrawerCentre);
        page->addChild(box);
        m_drawer = box;
        followMoneyLabels(events(), box, {{"lblcoin", MoneyField::VCoin}, {"lblbindcoin", MoneyField::VCoinBind}});
        if (auto sheet = HudPart::find<host::Widget>(box, "shop_bg")) {
            // Starts the sheet at -518, so the first opening slides up to 0 instead of appearing
            // in place.
            sheet->setPositionY(kSheetHidden);
            if (auto holder = sheet->getParent())
                util::asyncload(holder->shared_from_this(), "shop_bg", kDrawerBackdrop);
        }
        UIRedPoint::addUIPoint(HudPart::find<host::Widget>(box, "btnback"),
                               [this](host::Widget&, host::TouchEventType) { slideSheet(kSheetHidden, true); });
        GameEvent::addClickEventListener(HudPart::find<host::Widget>(box, "btnChongZhi"),
                                         [](host::Widget&) { HudPart::openPanel(kChargeKey); });
    }
    // A closed drawer was hidden at the end of its slide, so it must be made visible again before
    // the sheet moves.
    box->setVisible(true);
    slideSheet(0, false);
    // A push without a data list empties the shop instead of leaving the former rows on sale.
    const json* rows = list(body, "data");
    if (auto listView = HudPart::find<UITableView>(box, "listBuy"))
        m_buyRows.show(*listView, rows ? *rows : json::array());
}

void PanelBossPictrue::buy(const json& row) {
    // The store row names the purchase; a row without one names nothing to buy.
    const auto storeId = integer(row, "storeId");
    if (!storeId) {
        host::log("PanelBossPictrue: a shop row without a store row was not bought");
        return;
    }
    // Goes out on the other screen's channel, with the store row as index: storeId 7 sends params
    // {"index": 7}. The price is not compared with the player's money here.
    sendTo(kBuyPath, "reqBuyHonour", {{"params", {{"index", *storeId}}}});
}
