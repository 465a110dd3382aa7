/*
 * Shows an achievement panel with two pages: a sorted row of badges with a detail area, and a
 * medal page with a sliding shop. Server pushes reach the handlers set in the constructor, which
 * redraw their part from the body. m_curTaskId comes from the detail push and names what the
 * activation and go buttons act on. Activation runs in order: checkmoney is sent, moneyenough
 * starts the unlock effect, its end sends activation, and the activate push reloads the first
 * page. Click and effect callbacks test a weak m_alive before touching the panel.
 */
#include "app/panels/events/PanelAchieve.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/config/AttrConfig.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/panels/base/BuyPage.h"
#include "app/panels/base/CellParts.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/base/ResultEffect.h"
#include "app/panels/events/PanelAchieveAward.h"
#include "app/ui/CellLayout.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/Effects.h"
#include "app/util/Encoding.h"
#include "app/util/LatePicture.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/AnimationManager.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/Clock.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr const char* kAchieveBg = "needload/img_achieve_bg.jpg";
constexpr const char* kAchieveMedalBg = "needload/img_xunzhang_bg.jpg";
constexpr const char* kAchieveShopBg = "needload/img_furnace_buy_bg.png";
constexpr const char* kAchieveButtonLook = "outline(076900,1)";
// Names for nodes added at run time. The rich label and the two sprites are looked up by them, so
// that a redraw reuses the node and does not stack a second one.
constexpr const char* kAchieveRich = "rich_percent";
constexpr const char* kAchieveFireworks = "fireworks";
constexpr const char* kAchieveLock = "lockSprite";
constexpr const char* kAchieveUnlock = "unlockEffect";
constexpr float kAchieveBadgeScale = 0.55f;
constexpr float kAchieveFireworksRise = 8;
constexpr float kAchieveRichFont = 22;
constexpr float kAchieveRichWidth = 460;
constexpr int64_t kAchieveBarText = 0xf7f0e2;
constexpr float kAchieveBarFont = 18;
constexpr float kAchieveTabFont = 18;
// The drawer starts at its lower position, which matches m_shopShow being false after initView.
constexpr host::Vec2 kAchieveShopAt{168, PanelAchieve::kShopDownY};
constexpr host::Vec2 kAchieveUpgradeSpot{302.03f, 414.19f};
constexpr int kAchieveAwardZ = 100;

const std::vector<std::string>& achievePointsHelp() {
    static const std::vector<std::string> lines{
        "<font color=#E7BA52 size=18>积分说明</font>",
        "1.\t积分可用来兑换勋章，增加角色属性",
        "2.\t积分通过完成成就，活动，使用成就令牌获得",
        "3.\t成就令牌可通过商城或右侧链接购买",
    };
    return lines;
}

void achieveShow(const host::NodePtr& node, bool visible) {
    // Lets callers pass the result of a find or of an expired lock without a test of their own.
    if (!host::Node::isNull(node))
        node->setVisible(visible);
}

// A picture named by the server, as a path under needload; nothing for a name that is no plain
// resource name.
std::optional<std::string> achievePicture(const std::string& name) {
    if (!util::isSafeResName(name, "achievement picture"))
        return std::nullopt;
    // The name becomes part of a path, hence the test above; a name such as medal3 gives
    // needload/medal3.png.
    return "needload/" + name + ".png";
}

// Loads a picture into the named image wherever it sits below root (the loader looks among one
// parent's children).
void achieveLoad(const host::NodePtr& root, const std::string& name, const std::optional<std::string>& path) {
    auto node = HudPart::find<host::Widget>(root, name);
    if (!node || !path || !node->getParent())
        return;
    util::asyncload(node->getParent()->shared_from_this(), name, *path);
}

void achieveBadge(const host::ButtonPtr& button, const std::optional<std::string>& path) {
    // A refused picture is still handed on, as empty text, whereas achieveLoad returns early and
    // leaves the image as it was.
    util::loadLatePicture(button, path.value_or(std::string()));
}

// A detail record counts as activated when its flag is true or a number above 0 (a negative one
// is not).
bool achieveActivated(const nlohmann::json& detail) {
    return ScriptPanel::flagTrue(detail, "activate") || ScriptPanel::number(detail, "activate").value_or(0) > 0;
}

// The attack ranges of an attribute record: three captions and three "low-high" values.
void achieveAttrRows(const host::NodePtr& root, const char* caption, const char* value, const AttrCfg* attr) {
    static constexpr std::array<const char*, 3> kCaptions{"物攻：", "魔攻：", "道攻："};
    for (int n = 1; n <= 3; ++n) {
        const std::string c = caption + std::to_string(n);
        const std::string v = value + std::to_string(n);
        // Without a record the six texts are emptied but the labels keep their visibility; the
        // next record writes them and makes them visible.
        if (!attr) {
            CellParts::setText(root, c, "");
            CellParts::setText(root, v, "");
            continue;
        }
        // Row 2, for example, takes MC and MCMAX: 5 and 12 are written as 5-12 under the second
        // caption.
        const std::pair<int64_t, int64_t> range = n == 1   ? std::pair<int64_t, int64_t>{attr->DC, attr->DCMAX}
                                                  : n == 2 ? std::pair<int64_t, int64_t>{attr->MC, attr->MCMAX}
                                                           : std::pair<int64_t, int64_t>{attr->SC, attr->SCMAX};
        CellParts::setText(root, c, kCaptions[static_cast<std::size_t>(n - 1)]);
        CellParts::setText(root, v, std::to_string(range.first) + "-" + std::to_string(range.second));
        achieveShow(HudPart::find<host::Widget>(root, c), true);
        achieveShow(HudPart::find<host::Widget>(root, v), true);
    }
}

// The attribute record of an item type, when both records exist.
const AttrCfg* achieveAttrOf(int64_t typeId) {
    const ItemCfg* cfg = ItemConfig.GetConfig(typeId);
    return cfg ? AttrConfig.GetConfig(cfg->AttrId) : nullptr;
}

// The values a row is ordered by, read once per row so that the comparisons need no JSON lookups.
struct AchieveSortKey {
    double activate, preShow, ratio, taskId;
};

AchieveSortKey achieveSortKey(const nlohmann::json& row) {
    const double cur = ScriptPanel::number(row, "curNum").value_or(0);
    const double num = ScriptPanel::number(row, "num").value_or(0);
    // A target of 0 or less gives no ratio: nothing to divide by.
    double ratio = num > 0 ? cur / num : 0;
    // A quotient can still overflow when the target is tiny. It becomes 0 here, and a NaN would
    // break the strict weak ordering that std::stable_sort requires.
    if (!std::isfinite(ratio))
        ratio = 0;
    return {ScriptPanel::number(row, "activate").value_or(0), ScriptPanel::number(row, "preShow").value_or(0), ratio,
            ScriptPanel::number(row, "taskId").value_or(0)};
}

} // namespace

// One drawing of the shop: its rows and the last buy sent from them.
struct PanelAchieve::ShopState {
    nlohmann::json rows = nlohmann::json::array();
    std::optional<int64_t> lastBuy;
};

// The panel listens to the award box's type as well as its own and passes those bodies on to the
// box through onBody.
PanelAchieve::PanelAchieve() : ScriptPanel({kModule, kPath, {kModule, PanelAchieveAward::kType}}) {
    on("updateList", [this](const nlohmann::json& body) { updateList(body); });
    on("updateAchieveWithId", [this](const nlohmann::json& body) { updateDetail(body); });
    on("moneyenough", [this](const nlohmann::json&) { moneyEnough(); });
    on("activate", [this](const nlohmann::json&) { activated(); });
    on("updateXunzhang", [this](const nlohmann::json& body) { updateMedals(body); });
    // The award box's pushes reach it once it is built; before that there is nothing to draw.
    onBody(PanelAchieveAward::kType, [this](const nlohmann::json& body) {
        if (m_award)
            m_award->onPush(body);
    });
}

// Defined here, where PanelAchieveAward is a complete type, which the unique pointer in m_award
// needs in order to delete it.
PanelAchieve::~PanelAchieve() = default;

host::WidgetPtr PanelAchieve::initView(const NotifyEvent& record) {
    (void)record;
    // Everything tied to an earlier view is reset before a new one is loaded. The award box was a
    // child of the old root, so openAward has to build another under the new one.
    m_rows = nlohmann::json::array();
    m_curTaskId.reset();
    m_selectIdx = 1;
    m_chooseFirst = false;
    m_pendingActivation.reset();
    m_shopShow = false;
    m_award.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    achieveLoad(root, "innerbg", kAchieveBg);
    achieveLoad(root, "xunzhang_bg", kAchieveMedalBg);
    achieveLoad(root, "shop_bg", kAchieveShopBg);

    std::weak_ptr<int> alive = m_alive;
    if (auto tabs = find<UITab>("tab")) {
        tabs->setFontSize(kAchieveTabFont);
        tabs->setTabRes("tab_v4", "tab_v4_sel");
        // A tab's tag is its page number: 1 shows page1 and 2 shows page2, and showPage ignores
        // any other.
        tabs->addTabEventListener([this, alive](host::Button& tab) {
            if (alive.lock())
                showPage(tab.getTag());
        });
    }
    if (auto bar = find<UILoadingBar>("progressbar")) {
        bar->setFontSize(kAchieveBarFont);
        bar->setTextColor(game::getColor(kAchieveBarText));
        bar->enableOutline({0, 0, 0, 255}, 1);
    }
    if (auto layer = find("unlockLayer")) {
        layer->setPosition(0, 0);
        layer->setVisible(false);
    }
    if (auto shop = find("LayerShop"))
        shop->setPosition(kAchieveShopAt);
    if (auto container = find("shopcontainer")) {
        container->setPosition(0, 0);
        container->setVisible(true);
    }
    if (auto left = find("btn_arrow_left"))
        left->setRotation(-180);

    // Bound to the widgets' own click: these controls play no click sound.
    const auto bind = [&](const char* name, std::function<void()> action) {
        // The handler owns copies of alive and action, because bind captures by reference and is
        // gone when initView returns.
        if (auto w = find(name))
            w->addClickEventListener([alive, action = std::move(action)](host::Widget&) {
                if (alive.lock())
                    action();
            });
    };
    bind("btn_activation", [this] { activate(); });
    bind("btn_go", [this] { go(); });
    bind("btn_check", [this] { openAward(); });
    bind("btn_arrow_left", [this] {
        if (auto list = find<UITableView>("achieveList"))
            list->moveToPreItem();
    });
    bind("btn_arrow_right", [this] {
        if (auto list = find<UITableView>("achieveList"))
            list->moveToNextItem();
    });
    bind("btn_upgrade", [this] { send("upgradeXZ"); });
    bind("btn_buy", [this] { slideShop(); });
    // Goes to a script path other than the panel's own, so it bypasses send and needs no panel
    // state.
    bind("btn_charge", [] { NetClient.PushScriptTable(kChargePath, util::encode(nlohmann::json::object())); });
    bindHoldTips(find("Text_64"), achievePointsHelp());
    return root;
}

void PanelAchieve::onScreenOpen(const NotifyEvent& record) {
    int page = 1;
    // Only an exact 1 or 2 is taken. A tab of 2.5 is refused before the cast could cut it to 2,
    // and like an absent tab it opens page 1.
    if (const auto asked = number(record.fields, "tab"); asked == 1 || asked == 2)
        page = static_cast<int>(*asked);
    // Selecting a tab leads to showPage through the listener bound in initView. Calling showPage
    // here as well would send the page's request twice, so it is called directly only without
    // tabs.
    if (auto tabs = find<UITab>("tab"))
        tabs->setSelectedTab(page);
    else
        showPage(page);
}

void PanelAchieve::onPanelClose() {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_PANEL_ON_ALERT, {{"panel", "all"}, {"visible", false}}));
}

void PanelAchieve::showPage(int page) {
    if (page != 1 && page != 2)
        return;
    achieveShow(find("page1"), page == 1);
    achieveShow(find("page2"), page == 2);
    // Asked for on every showing, so a page keeps its old contents until the new answer arrives.
    send(page == 1 ? "updateList" : "updateXunzhang");
}

// ---------------------------------------------------------------- the badge row

void PanelAchieve::sortRows(nlohmann::json& rows) {
    if (!rows.is_array())
        return;
    std::vector<std::pair<AchieveSortKey, nlohmann::json>> keyed;
    keyed.reserve(rows.size());
    // std::move is only a cast here. The row is emptied inside emplace_back, after its key has
    // been read, so the order of the two arguments does no harm.
    for (auto& row : rows)
        keyed.emplace_back(achieveSortKey(row), std::move(row));
    // Order: lower activate, then lower preShow, then higher progress, then lower taskId. A row at
    // 9 of 10 precedes one at 1 of 10, and both precede an activated row. Rows equal in all four
    // keep the order the server sent.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const AchieveSortKey& x = a.first;
        const AchieveSortKey& y = b.first;
        if (x.activate != y.activate)
            return x.activate < y.activate;
        if (x.preShow != y.preShow)
            return x.preShow < y.preShow;
        if (x.ratio != y.ratio)
            return x.ratio > y.ratio;
        return x.taskId < y.taskId;
    });
    rows = nlohmann::json::array();
    for (auto& [key, row] : keyed)
        rows.push_back(std::move(row));
}

void PanelAchieve::updateList(const nlohmann::json& body) {
    setText("score", text(body, "score"));
    const nlohmann::json* data = list(body, "data");
    // The score is already written by now; without a list the badge row stays as it was.
    if (!data)
        return;
    nlohmann::json rows = nlohmann::json::array();
    // Entries that are not objects are dropped before sorting, so the row count given to the list
    // matches the rows that can be drawn.
    for (const auto& row : *data)
        if (row.is_object())
            rows.push_back(row);
    sortRows(rows);
    // Replaced before the reload, because fillBadge and selectBadge look rows up in m_rows by
    // number.
    m_rows = std::move(rows);
    auto view = find<UITableView>("achieveList");
    if (!view)
        return;
    // The new order makes the old selection meaningless, so the first cell drawn after this may
    // select row 1, which also requests its detail.
    m_chooseFirst = true;
    reloadList(*view, static_cast<int64_t>(m_rows.size()),
               [this](host::Widget& cell, int64_t row) { fillBadge(cell, row); });
}

void PanelAchieve::fillBadge(host::Widget& cell, int64_t row) {
    if (m_chooseFirst) {
        // Cleared whichever row is drawn first, so scrolling back to row 1 later does not take the
        // selection away from the player.
        m_chooseFirst = false;
        if (row == 1)
            selectBadge(1);
    }
    const nlohmann::json* found = at(m_rows, row);
    const nlohmann::json e = found && found->is_object() ? *found : nlohmann::json::object();
    host::NodePtr c = cell.shared_from_this();
    const double cur = number(e, "curNum").value_or(0);
    const double num = number(e, "num").value_or(0);
    // Absent numbers read as 0, so a row without a target counts as complete.
    const bool complete = cur >= num;
    const bool preview = flagPresent(e, "preShow");
    const double activate = number(e, "activate").value_or(0);

    CellParts::setText(c, "modelname", text(e, "name"));
    if (auto badge = HudPart::find<host::Button>(c, "modelimg")) {
        badge->setScale(kAchieveBadgeScale);
        badge->setBright(complete);
        badge->setPressedActionEnabled(true);
        // A drag that starts on a badge still scrolls the row.
        badge->setSwallowTouches(false);
        achieveBadge(badge, achievePicture(text(e, "huizhang")));
        std::weak_ptr<int> alive = m_alive;
        // The badge is a child of the cell and owns this handler, so a strong pointer to the cell
        // would keep both alive.
        std::weak_ptr<host::Node> weakCell = c;
        badge->addClickEventListener([this, alive, weakCell](host::Widget&) {
            auto owner = weakCell.lock();
            // The row is asked of the cell at the moment of the click and not captured, so it is
            // the row the cell stands for then.
            if (alive.lock() && owner)
                selectBadge(UITableView::entryIndexOf(*owner));
        });
    }
    achieveShow(HudPart::find<host::Widget>(c, "modelgot"), activate > 0);

    const host::Size size = cell.getContentSize();
    const host::Vec2 centre{size.width / 2, size.height / 2};
    // Marks what can be activated now: 10 of 10 with activate 0 gets the fireworks, while a
    // preview or an activated row does not.
    if (complete && activate <= 0 && !preview) {
        if (auto fireworks = util::addEffect(c, kAchieveFireworks, AVATAR_RES::EFFECT, kFireworksEffect,
                                             util::OptionalPos{centre.x, centre.y + kAchieveFireworksRise})) {
            fireworks->setLocalZOrder(1);
            fireworks->setVisible(true);
        }
    }
    // Looked up by name first, so a cell drawn again keeps a single lock. Its order of 2 puts it
    // above the fireworks at 1.
    auto lock = std::dynamic_pointer_cast<host::Sprite>(c->getChildByName(kAchieveLock));
    if (!lock) {
        lock = host::Sprite::create();
        lock->setName(kAchieveLock);
        lock->setPosition(centre);
        c->addChild(lock, 2);
    }
    // A preview shows the closed lock: the first frame of the unlock effect, standing still.
    core::AnimationPtr closed = preview ? core::AnimationManager::getInstance().getAnimation(
                                              AVATAR_RES::EFFECT, kLockEffect, ResultEffect::kAnimParam)
                                        : nullptr;
    if (closed && !closed->frames.empty()) {
        lock->setSpriteFrame(closed->frames.front());
        lock->setVisible(true);
    } else {
        // Hidden explicitly, since a sprite found in the cell may still show the lock from an
        // earlier drawing.
        lock->setVisible(false);
    }
    // Taken from m_selectIdx on every drawing, so the mark is right for cells that had no widget
    // when the selection changed. It also covers row 1 when it was selected at the top of this
    // call.
    achieveShow(HudPart::find<host::Widget>(c, "modelimg_select"), row == m_selectIdx);
}

void PanelAchieve::selectBadge(int64_t row) {
    auto view = find<UITableView>("achieveList");
    if (view)
        if (auto old = view->getModelByIndex(m_selectIdx))
            achieveShow(old->findByName("modelimg_select"), false);
    // Changed only after the old mark is cleared, because that step finds the old cell through
    // this index.
    m_selectIdx = row;
    if (view)
        if (auto chosen = view->getModelByIndex(row))
            achieveShow(chosen->findByName("modelimg_select"), true);
    const nlohmann::json* e = at(m_rows, row);
    // m_curTaskId is not set here but by the answer in updateDetail, so the buttons act on the
    // achievement whose detail is on show.
    if (const std::optional<int64_t> id = e ? integer(*e, "taskId") : std::nullopt)
        send("updateAchieveWithId", {{"taskId", *id}});
}

// ---------------------------------------------------------------- the detail area

void PanelAchieve::updateDetail(const nlohmann::json& body) {
    const nlohmann::json* found = object(body, "data");
    if (!found)
        return;
    const nlohmann::json& d = *found;
    auto root = view();
    m_curTaskId = integer(d, "taskId");
    achieveLoad(root, "imgachieve", achievePicture(text(d, "huizhang")));

    const double cur = number(d, "curNum").value_or(0);
    const double num = number(d, "num").value_or(0);
    const bool complete = cur >= num;
    const bool preview = flagPresent(d, "preShow");
    // Progress is held between 0 and the target: 12 of 10 is written as 10, and -1 as 0.
    const double shown = std::min(std::max(cur, 0.0), std::max(num, 0.0));
    for (const char* name : {"lbltasks_percent", "lbltasks", "lbltasktitle"})
        setText(name, "");
    if (auto holder = find<host::Text>("lbltasks_percent")) {
        // Created on the first detail only; later ones find it by name and replace its markup.
        auto rich = std::dynamic_pointer_cast<UIRichLabel>(holder->getChildByName(kAchieveRich));
        if (!rich) {
            UIRichLabelOptions o;
            o.size = {kAchieveRichWidth, 30};
            o.ignoreSize = true;
            o.anchor = {0.5f, 0.5f};
            rich = UIRichLabel::create(o);
            rich->setName(kAchieveRich);
            rich->setAnchorPoint({0.5f, 0.5f});
            const host::Size s = holder->getContentSize();
            rich->setPosition(s.width / 2, s.height / 2);
            holder->addChild(rich);
        }
        // At 3 of 10 the description is followed by (3/10) with the 3 in red; at 10 of 10 that
        // number turns green. A preview shows the description alone.
        std::string markup = "<font color=#ff7800>" + text(d, "completeDesp") + "</font>";
        if (!preview)
            markup += "<font color=#FFF843>(<font color=#" + std::string(shown < num ? "ff0000" : "00ff00") + ">" +
                      util::numberText(shown) + "</font><font color=#00ff00>/" + util::numberText(num) +
                      "</font>)</font>";
        rich->setRichLabel(markup, std::nullopt, kAchieveRichFont);
    }

    const bool activated = achieveActivated(d);
    achieveShow(find("lbltaskneed"), !activated);
    setText("lbltaskneed", "消耗" + text(d, "coin") + "绑定金币");
    setText("cangetjf", text(d, "achieveValue"));
    achieveLoad(root, "taskinfobg", achievePicture(text(d, "jiangli")));

    // The server may send the word null as text, which counts as no go button.
    const bool hasGo = flagPresent(d, "btn") && text(d, "btn") != "null" && !preview;
    const bool goShown = hasGo && cur < num;
    achieveShow(find("btn_go"), goShown);
    achieveShow(find("img_achieve_finish"), complete);
    auto button = find("btn_activation");
    if (button) {
        button->setVisible(!activated);
        button->setEnabled(complete);
        UILayoutLoader::attachEffect(button, kAchieveButtonLook);
    }
    // Has to follow the visibility set above, which it overrides: the go button replaces the
    // activation button and its cost line. An unfinished achievement with no go button shows the
    // activation button disabled instead.
    if (goShown) {
        achieveShow(button, false);
        achieveShow(find("lbltaskneed"), false);
    }
    const NetCharacter& me = NetClient.mCharacter;
    // Bound and unbound money count together, each turned into a double before the addition so
    // that the integer sum cannot overflow.
    const double funds =
        static_cast<double>(me.mGameMoneyBind.value_or(0)) + static_cast<double>(me.mGameMoney.value_or(0));
    if (button) {
        // With a cost of 500, 300 bound and 200 unbound light the halo. It is a hint only: an
        // enabled button sends checkmoney whatever the funds are.
        if (complete && funds >= number(d, "coin").value_or(0))
            util::addHaloToButton(button, kHalo);
        else
            util::removeHaloFromButton(button);
    }
}

// ---------------------------------------------------------------- activation and go

void PanelAchieve::activate() {
    // Does nothing until a detail has arrived. The activation itself is not sent from here but
    // from unlock, once moneyenough has come back.
    if (m_curTaskId)
        send("checkmoney", {{"taskId", *m_curTaskId}});
}

void PanelAchieve::moneyEnough() {
    // Hidden before the effect starts, so a second press cannot send checkmoney again while it
    // plays.
    achieveShow(find("btn_activation"), false);
    achieveShow(find("lbltaskneed"), false);
    if (m_curTaskId)
        unlock(*m_curTaskId);
}

// Plays the unlock effect over the picture of the following achievement and sends activation when
// it ends. Where the effect cannot be shown, for want of the layer, a following row or the
// animation, activation is sent at once, so it never depends on the drawing.
void PanelAchieve::unlock(int64_t taskId) {
    // An unlock cut short by a newer one still activates its achievement.
    if (m_pendingActivation) {
        send("activation", {{"taskId", *m_pendingActivation}});
        m_pendingActivation.reset();
    }
    auto layer = find("unlockLayer");
    // Captures by reference, so it may be called only within this method; the effect's callback
    // below copies what it needs.
    const auto activateNow = [&] {
        achieveShow(layer, false);
        send("activation", {{"taskId", taskId}});
    };
    if (!layer) {
        activateNow();
        return;
    }
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(layer->getChildByName(kAchieveUnlock));
    if (!sprite) {
        sprite = host::Sprite::create();
        sprite->setName(kAchieveUnlock);
        const host::Size s = layer->getContentSize();
        sprite->setPosition(s.width / 2, s.height / 2);
        layer->addChild(sprite, 1);
    }
    const nlohmann::json* next = nullptr;
    // The following achievement is the one with the next id, so 7 looks for 8. It is searched for
    // by id because m_rows is sorted by state and progress. The guard keeps taskId + 1 from
    // overflowing.
    if (taskId < std::numeric_limits<int64_t>::max())
        for (const auto& row : m_rows)
            if (integer(row, "taskId") == taskId + 1) {
                next = &row;
                break;
            }
    if (!next) {
        activateNow();
        return;
    }
    achieveLoad(layer, "unlockicon", achievePicture(text(*next, "huizhang")));
    std::weak_ptr<int> alive = m_alive;
    std::weak_ptr<host::Node> weakLayer = layer;
    const bool plays = util::playEffectOn(sprite, kLockEffect,
                                          [this, alive, weakLayer] {
                                              if (!alive.lock())
                                                  return;
                                              achieveShow(weakLayer.lock(), false);
                                              // The id is read from the member and cleared after
                                              // sending, so one that a newer unlock has already
                                              // sent is not sent again.
                                              if (m_pendingActivation) {
                                                  send("activation", {{"taskId", *m_pendingActivation}});
                                                  m_pendingActivation.reset();
                                              }
                                          },
                                          {.keep = true});
    if (!plays) {
        activateNow();
        return;
    }
    layer->setVisible(true);
    // Set only once the effect is playing. Set earlier, an id sent at once by activateNow would
    // stay pending and be sent a second time by the next unlock.
    m_pendingActivation = taskId;
}

void PanelAchieve::activated() {
    achieveShow(find("btn_activation"), false);
    achieveShow(find("lbltaskneed"), false);
    // Goes through page 1 again so that updateList is requested and the badges are sorted anew
    // with the activated one in its new place.
    if (auto tabs = find<UITab>("tab"))
        tabs->setSelectedTab(1);
    else
        showPage(1);
}

void PanelAchieve::go() {
    if (!m_curTaskId)
        return;
    // Sent before the close event, while the panel is still open.
    send("btn_go", {{"taskId", *m_curTaskId}});
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
}

// ---------------------------------------------------------------- the medal page

int64_t PanelAchieve::nextMedal(int64_t level) {
    // Level 0 gives kMedalBase + 1, and the top level stays at kMedalBase + kTopLevel. Clamping
    // first also keeps the addition from overflowing on an extreme level.
    const int64_t held = std::clamp<int64_t>(level, 0, kTopLevel);
    return std::min(kMedalBase + held + 1, kMedalBase + kTopLevel);
}

void PanelAchieve::updateMedals(const nlohmann::json& body) {
    auto root = view();
    if (!root)
        return;
    drawMoneyLabels(root, {{"lblcoin", MoneyField::VCoin}, {"lblbindcoin", MoneyField::VCoinBind}});
    if (auto bar = find<UILoadingBar>("progressbar"))
        bar->setPercent(number(body, "score").value_or(0), number(body, "scoreMax"));

    // Held within the known levels, since the caption, the next medal and the marks in the list
    // all compare against it.
    const int64_t level = std::clamp<int64_t>(integer(body, "medalLv").value_or(0), 0, kTopLevel);
    if (auto button = find<host::Button>("btn_upgrade")) {
        if (flag(body, "breath"))
            util::addHaloToButton(button, kHalo);
        else
            util::removeHaloFromButton(button);
        // The caption reads as full at the top level, as an upgrade from level 1 on, and as
        // claiming the first medal at 0.
        button->setTitleText(level == kTopLevel ? "已满级" : level > 0 ? "升级勋章" : "领取勋章");
    }
    drawNextMedal(level);
    drawWornMedal();
    // Past the top there is no next medal; a next medal the tables do not know leaves the lines.
    if (level >= kTopLevel)
        achieveAttrRows(root, "lblnextattr", "nextattr", nullptr);
    else if (const AttrCfg* next = achieveAttrOf(nextMedal(level)))
        achieveAttrRows(root, "lblnextattr", "nextattr", next);

    if (const nlohmann::json* medals = list(body, "data"))
        if (auto view = find<UITableView>("xzList")) {
            // A shared copy, because cells may be drawn after this call has returned and body is
            // gone.
            auto rows = std::make_shared<const nlohmann::json>(*medals);
            reloadList(*view, static_cast<int64_t>(rows->size()), [rows, level](host::Widget& cell, int64_t row) {
                host::NodePtr c = cell.shared_from_this();
                const nlohmann::json* entry = at(*rows, row);
                // Row numbers double as medal levels: row 3 shows item kMedalBase + 3 and is
                // marked as held from level 3 on.
                CellParts::itemSlot(HudPart::find<host::Widget>(c, "modelimg"), kMedalBase + row);
                CellParts::setText(c, "modelname", entry ? text(*entry, "name") : std::string());
                achieveShow(HudPart::find<host::Widget>(c, "modelget"), level >= row);
            });
        }
    drawShop(body);
    // Tied to a flag in the body, so a push without it redraws the page and plays nothing.
    if (flag(body, "up"))
        util::playEffectOnce(root, kUpgradeEffect, kAchieveUpgradeSpot);
}

void PanelAchieve::drawNextMedal(int64_t level) {
    const int64_t id = nextMedal(level);
    // A medal the item table does not know leaves the old name, while the slot below is still
    // given the id.
    if (const ItemCfg* cfg = ItemConfig.GetConfig(id))
        setText("medalname", cfg->Name);
    CellParts::itemSlot(find("nextSprit"), id);
}

void PanelAchieve::drawWornMedal() {
    auto root = view();
    const NetItem* worn = NetClient.getNetItem(Const::ITEM_ACHIEVE_MEDAL_POSITION);
    if (!worn) {
        // Emptied, since the medal shown by an earlier push may no longer be worn.
        achieveAttrRows(root, "lblcurattr", "curattr", nullptr);
        return;
    }
    // A worn medal the tables do not know leaves the lines as they were.
    if (const AttrCfg* attr = achieveAttrOf(worn->mTypeID))
        achieveAttrRows(root, "lblcurattr", "curattr", attr);
}

void PanelAchieve::drawShop(const nlohmann::json& body) {
    auto view = find<UITableView>("listshop");
    if (!view)
        return;
    // Shared by the list's callback and the buy handlers, so the rows last as long as a button can
    // still ask for them.
    auto state = std::make_shared<ShopState>();
    // An absent or null shop passes as an empty one and clears the list.
    if (auto it = body.find("medalShop"); it != body.end() && !it->is_null()) {
        // A shop that is there but is no list leaves the drawer as it was.
        if (!it->is_array())
            return;
        state->rows = *it;
    }
    std::weak_ptr<int> alive = m_alive;
    view->reloadData(
        static_cast<double>(state->rows.size()),
        [this, alive, state](host::Widget& cell) {
            CellLayout::prepare(cell);
            const int64_t row = UITableView::entryIndexOf(cell);
            const nlohmann::json* found = at(state->rows, row);
            const nlohmann::json entry = found && found->is_object() ? *found : nlohmann::json::object();
            host::NodePtr c = cell.shared_from_this();
            CellParts::itemSlot(HudPart::find<host::Widget>(c, "modelicon"), integer(entry, "id"));
            CellParts::setText(c, "modelname", text(entry, "name"));
            CellParts::setText(c, "modellblcoin", text(entry, "money"));
            CellParts::showMoneyFrame(c, "modelcoin", entry);
            if (auto button = HudPart::find<host::Widget>(c, "modelbtnbuy")) {
                UILayoutLoader::attachEffect(button, kAchieveButtonLook);
                button->addClickEventListener([this, alive, state, row](host::Widget&) {
                    if (alive.lock())
                        buy(row, *state);
                });
            }
        },
        std::nullopt, false);
}

void PanelAchieve::buy(int64_t row, ShopState& state) {
    // A row without a store id sends nothing and does not start the timer below.
    const nlohmann::json* storeId = CellParts::storeId(at(state.rows, row));
    if (!storeId)
        return;
    // One timer for every row of this drawing; a new drawing starts it afresh.
    const int64_t now = host::Clock::millis();
    // A press that comes less than kBuyGapMs after the last buy is dropped. It does not move
    // lastBuy, so the gap runs from the last buy sent and not from the last press.
    if (state.lastBuy && now - *state.lastBuy < kBuyGapMs)
        return;
    state.lastBuy = now;
    send("buy", {{"param", nlohmann::ordered_json::array({*storeId})}});
}

void PanelAchieve::slideShop() {
    auto shop = find("LayerShop");
    if (!shop)
        return;
    // m_shopShow picks the target: false slides to kShopUpY, true back to kShopDownY. It is
    // flipped by the callback handed to the slide and not here, so this method must not change it
    // as well.
    CellParts::slideDrawer(
        shop, find("btn_buy"), m_shopShow ? kShopDownY : kShopUpY, kSlideSeconds,
        [](host::Widget& b, bool on) { b.setEnabled(on); }, m_alive, [this] { m_shopShow = !m_shopShow; });
}

// ---------------------------------------------------------------- the award box

void PanelAchieve::openAward() {
    auto root = view();
    if (!root)
        return;
    // Built on the first press and kept; later presses only show it again, until initView drops it
    // with its view.
    if (!m_award) {
        std::weak_ptr<int> alive = m_alive;
        // The box sends its requests through this panel, so its callback tests alive like the
        // click handlers.
        auto award = std::make_unique<PanelAchieveAward>(
            [this, alive](std::string_view action, const nlohmann::ordered_json& fields) {
                if (alive.lock())
                    send(action, fields);
            });
        auto box = award->initView();
        // The new award object is dropped here and m_award stays empty, so the next press tries
        // again.
        if (!box)
            return;
        const host::Size s = box->getContentSize();
        // A centred anchor at half the size keeps the box's corner at the origin: a box of 600 by
        // 400 sits at 300, 200.
        box->setAnchorPoint({0.5f, 0.5f});
        box->setPosition(s.width / 2, s.height / 2);
        root->addChild(box, kAchieveAwardZ);
        // Stored only when the box hangs in the view, so pushes are not forwarded to a box that
        // failed to build.
        m_award = std::move(award);
    }
    if (auto box = m_award->root()) {
        box->setVisible(true);
        // Called on every opening and not just the first, after the box has been made visible.
        m_award->onPanelOpen();
    }
}
