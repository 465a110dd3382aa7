/*
 * Runs the seal page and its honour shop: taps become script requests, and server replies are
 * drawn onto widgets found by name. build wires the buttons and adds two rich text lines, opened
 * asks for the data, and onList and onSeal draw what comes back. The selection, the last seal
 * reply and the buff's index live in the shared OfficialState, which the exchange callbacks read
 * when they fire. onSeal has to store the reply before drawing, since drawSeal takes the player's
 * honour and rank from it. Widgets are held weakly and pass through sealLive before use.
 */
#include "app/panels/growth/OfficialSealPage.h"

#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/panels/base/CellParts.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/base/LabelCountdown.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Clock.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr const char* kSealBackground = "needload/img_gz_gy.jpg";
constexpr const char* kSealHonourBackground = "needload/img_rybuy_bg.png";
constexpr const char* kSealReplaceText = "兑换新的官印将替换掉现有的官印，是否继续？";
constexpr float kSealRichWidth = 300;
constexpr float kSealRichSpace = 3;
constexpr float kSealRichFont = 20;
constexpr int kSealEffectParam = 4;
constexpr int kSealHonourZ = 20;
const host::Vec2 kSealRankLineAt{600, 285}, kSealHonourLineAt{600, 250};
const host::Vec2 kSealEffectAt{360, 360};
const host::Vec2 kSealHonourAt{380, 300};

// Covers two cases with one null: the object is gone, or it still exists but Node::isNull rejects
// it. Callers therefore need a single test.
template <class T> std::shared_ptr<T> sealLive(const std::weak_ptr<T>& w) {
    auto p = w.lock();
    return host::Node::isNull(p) ? nullptr : p;
}

// A bonus in hundredths of a percent, as the page writes it.
std::string sealPercent(const nlohmann::json& seal, std::string_view key) {
    // A value of 1250 becomes 12.5 before the sign is added; the division is done in floating
    // point, so fractions survive. A missing key reads as 0.
    return util::numberText(ScriptPanel::number(seal, key).value_or(0) / 100) + "%";
}

} // namespace

// The shop's buy callback takes the row's store id as the index to send. A row for which storeIdOf
// finds no usable id sends nothing.
OfficialSealPage::OfficialSealPage(std::shared_ptr<OfficialState> state)
    : m_state(std::move(state)),
      m_honourShop(BuyPageOptions{{}, "money", "outline(0e0600,1)", [](int64_t, const nlohmann::json& row) {
                                      if (auto id = storeIdOf(row))
                                          request("reqBuyHonour", {{"index", *id}});
                                  }}) {}

const std::vector<std::string>& OfficialSealPage::sealHelp() {
    static const std::vector<std::string> lines{
        "<font color=#E7BA52 size=18>官印说明：</font>",
        "<font color=#f1e8d0>1.官职达到相应等级,可使用荣誉值兑换官印</font>",
        "<font color=#f1e8d0>2.每次兑换的官印可以使用7天</font>",
        "<font color=#f1e8d0>3.荣誉值可以通过在定时活动获得</font>",
        "<font color=#f1e8d0>4.官印兑换后效果持续7天</font>",
        "<font color=#f1e8d0>5.兑换多个官印时替换掉当前的效果</font>",
    };
    return lines;
}

// Copies the id with its JSON type kept, so a string id goes back to the server as a string and a
// number as a number. Other types, such as a boolean or an object, give no id.
std::optional<nlohmann::ordered_json> OfficialSealPage::storeIdOf(const nlohmann::json& row) {
    const nlohmann::json* id = CellParts::storeId(&row);
    if (!id)
        return std::nullopt;
    if (id->is_string())
        return nlohmann::ordered_json(id->get<std::string>());
    // Tested before is_number_integer, which is also true for unsigned values. In the other order,
    // an id above the int64_t maximum would be read through the signed type and change its value.
    if (id->is_number_unsigned())
        return nlohmann::ordered_json(id->get<uint64_t>());
    if (id->is_number_integer())
        return nlohmann::ordered_json(id->get<int64_t>());
    if (id->is_number_float())
        return nlohmann::ordered_json(id->get<double>());
    return std::nullopt;
}

// Needs no page object, so callbacks that hold only the shared state can send as well.
void OfficialSealPage::request(std::string_view action, const nlohmann::ordered_json& params) {
    nlohmann::ordered_json body{{"actionid", std::string(action)}, {"params", params}};
    HudPart::sendScript(kPath, body);
}

host::WidgetPtr OfficialSealPage::page() const {
    return sealLive(m_page);
}

host::WidgetPtr OfficialSealPage::honour() const {
    return sealLive(m_honour);
}

host::SpritePtr OfficialSealPage::effect() const {
    return sealLive(m_effect);
}

std::shared_ptr<UIRichLabel> OfficialSealPage::rankLine() const {
    return sealLive(m_rankLine);
}

std::shared_ptr<UIRichLabel> OfficialSealPage::honourLine() const {
    return sealLive(m_honourLine);
}

void OfficialSealPage::build(host::Widget& built) {
    auto root = std::dynamic_pointer_cast<host::Widget>(built.shared_from_this());
    m_page = root;
    util::asyncload(root, "imgGY", kSealBackground);
    bindHoldTips(HudPart::find<host::Widget>(root, "btnDesp"), sealHelp());
    // Callbacks that need the page or the list hold them weakly, so a button does not keep either
    // alive. The exchange button needs only the state and shares ownership of that.
    std::weak_ptr<OfficialSealPage> weak = weak_from_this();
    std::shared_ptr<OfficialState> state = m_state;
    // The selected seal is read at the tap, not at binding. pass is 0 here; the same action goes
    // out with pass 1 once the player confirms in onReplaceTip.
    UIRedPoint::addUIPoint(HudPart::find<host::Widget>(root, "btnDH"), [state](host::Widget&, host::TouchEventType) {
        request("reqShengYin", {{"level", state->curSelectIdx}, {"pass", 0}});
    });
    UIRedPoint::addUIPoint(HudPart::find<host::Widget>(root, "btnGetRy"), [weak](host::Widget&, host::TouchEventType) {
        auto self = weak.lock();
        if (!self)
            return;
        // The button works as a toggle: a visible sub-page is hidden without a request. Otherwise
        // only the request goes out, and onHonour shows the sub-page when the reply comes.
        if (auto sub = self->honour(); sub && sub->isVisible())
            sub->setVisible(false);
        else
            request("reqBuyHonourData", nlohmann::ordered_json::object());
    });
    std::weak_ptr<UITableView> list = HudPart::find<UITableView>(root, "listGY");
    UIRedPoint::addUIPoint(HudPart::find<host::Widget>(root, "btnUp"), [list](host::Widget&, host::TouchEventType) {
        if (auto l = sealLive(list))
            l->moveToNextItem();
    });
    UIRedPoint::addUIPoint(HudPart::find<host::Widget>(root, "btnDown"), [list](host::Widget&, host::TouchEventType) {
        if (auto l = sealLive(list))
            l->moveToPreItem();
    });
    // Both lines get the same node name, so they are reached through m_rankLine and m_honourLine
    // rather than by name. The first text stands until drawSeal replaces it.
    const auto line = [&](host::Vec2 at, const char* first) {
        UIRichLabelOptions o;
        o.size = {kSealRichWidth, 0};
        o.space = kSealRichSpace;
        o.anchor = {0, 0.5f};
        auto rich = UIRichLabel::create(o);
        rich->setName(kRichName);
        rich->setAnchorPoint({0, 0.5f});
        rich->setPosition(at);
        root->addChild(rich);
        rich->setRichLabel(first, std::string(kModule), kSealRichFont);
        return rich;
    };
    m_rankLine =
        line(kSealRankLineAt, "<font color=#E5DDCA>正八品校尉正八品校尉</font><font color=#30ff00>(未完成)</font>");
    m_honourLine = line(kSealHonourLineAt, "<font color=#E5DDCA>20000/60000</font><font color=#30ff00>(未完成)</font>");
    if (auto down = HudPart::find<host::Widget>(root, "btnDown"))
        down->setRotation(180);
}

// Call it after build: onList and onSeal drop a reply that arrives while there is no live page.
void OfficialSealPage::opened() {
    request("reqGyData", nlohmann::ordered_json::object());
}

// --- the list and the selection

void OfficialSealPage::onList(const nlohmann::json& body) {
    auto root = page();
    auto listView = root ? HudPart::find<UITableView>(root, "listGY") : nullptr;
    if (!listView)
        return;
    // A reply without dataList counts as an empty list, so the table is still reloaded, with zero
    // cells.
    const nlohmann::json* entries = ScriptPanel::list(body, "dataList");
    const int64_t count = entries ? static_cast<int64_t>(entries->size()) : 0;
    listView->setSliderVisible(false);
    std::weak_ptr<OfficialSealPage> weak = weak_from_this();
    ScriptPanel::reloadList(*listView, count, [weak](host::Widget& cell, int64_t t) {
        if (auto self = weak.lock())
            self->fillCell(cell, t);
    });
    // Wherever the player left the list, the selected seal comes into view.
    listView->moveToIndex(m_state->curSelectIdx);
}

void OfficialSealPage::fillCell(host::Widget& cell, int64_t t) {
    auto shared = std::dynamic_pointer_cast<host::Widget>(cell.shared_from_this());
    cell.setTouchEnabled(true);
    std::weak_ptr<OfficialSealPage> weak = weak_from_this();
    std::weak_ptr<host::Widget> weakCell = shared;
    // Cells are reused while the list scrolls: the tap is bound for this entry every time.
    UIRedPoint::addUIPoint(shared, [weak, weakCell, t](host::Widget&, host::TouchEventType) {
        if (auto self = weak.lock())
            self->select(t, sealLive(weakCell));
    });
    // Selecting again whenever the chosen entry is filled keeps selectedCell on the widget that
    // shows it now, which can change as cells are reused.
    const bool chosen = t == m_state->curSelectIdx;
    if (chosen)
        select(t, shared);
    if (auto icon = HudPart::find<host::ImageView>(shared, "icon"))
        icon->loadTexture(std::to_string(t), host::TextureResType::Plist);
    // Set in both directions, because a reused cell may still carry the mark of the entry it
    // showed before.
    if (auto mark = HudPart::find<host::Widget>(shared, "imgSelect"))
        mark->setVisible(chosen);
}

// The index is stored first, since drawSeal compares it with buffIndex. Without seal data for t
// the earlier texts stay, but the selection and the buff labels still move. A null cell moves the
// selection without marking anything.
void OfficialSealPage::select(int64_t t, const host::WidgetPtr& cell) {
    m_state->curSelectIdx = t;
    const nlohmann::json* seals = ScriptPanel::list(m_state->gyData, "dataGy");
    if (const nlohmann::json* seal = seals ? ScriptPanel::at(*seals, t) : nullptr; seal && seal->is_object())
        drawSeal(*seal);
    // Must come before the new mark is set. When the selected cell is tapped again, old and new
    // are the same widget, and the reverse order would leave it unmarked.
    dropSelection();
    if (cell) {
        if (auto mark = HudPart::find<host::Widget>(cell, "imgSelect"))
            mark->setVisible(true);
        m_state->selectedCell = cell;
    }
    showBuffLabels(t == m_state->buffIndex);
}

// The remembered cell may have been reused for another entry by now; hiding its mark is still
// correct, as that entry is not the chosen one.
void OfficialSealPage::dropSelection() {
    if (auto before = sealLive(m_state->selectedCell))
        if (auto mark = HudPart::find<host::Widget>(before, "imgSelect"))
            mark->setVisible(false);
    m_state->selectedCell.reset();
}

void OfficialSealPage::showBuffLabels(bool visible) {
    auto root = page();
    for (const char* name : {"labBuffDesp", "labBuffTime"})
        if (auto w = HudPart::find<host::Widget>(root, name))
            w->setVisible(visible);
}

// --- the seal data

void OfficialSealPage::onSeal(const nlohmann::json& body) {
    if (!page())
        return;
    // Stored, together with buffIndex, before drawSeal runs: the honour and rank comparisons and
    // the buff labels all read from the state.
    m_state->gyData = body;
    m_state->buffIndex = ScriptPanel::integer(body, "buffIndex").value_or(0);
    const nlohmann::json* seals = ScriptPanel::list(body, "dataGy");
    const std::optional<int64_t> shown = ScriptPanel::integer(body, "curGyLev");
    // The seal drawn is the one curGyLev names, not the selected one. If it is missing or not an
    // object, the texts already on the page remain.
    if (const nlohmann::json* seal = seals && shown ? ScriptPanel::at(*seals, *shown) : nullptr;
        seal && seal->is_object())
        drawSeal(*seal);
    const int64_t me = MainRole.state.mID;
    // The buff tables are keyed by uint32_t, and a negative id would wrap to some other key in the
    // cast. When the id does not fit, or has no table, the countdown is left as it was.
    if (me < 0 || me > static_cast<int64_t>(std::numeric_limits<uint32_t>::max()))
        return;
    auto table = NetClient.mNetBuff.find(static_cast<uint32_t>(me));
    if (table == NetClient.mNetBuff.end())
        return;
    const std::optional<int64_t> buffId = ScriptPanel::integer(body, "buffId");
    // Stays null when buffId is missing, does not fit int32_t or is not in the table. updateCount
    // then hides the labels, so it has to run after drawSeal, which may have just shown them.
    const NetBuff* buff = nullptr;
    if (buffId && *buffId >= std::numeric_limits<int32_t>::min() && *buffId <= std::numeric_limits<int32_t>::max())
        if (auto it = table->second.find(static_cast<int32_t>(*buffId)); it != table->second.end())
            buff = &it->second;
    updateCount(buff);
}

// The seal may be an element inside m_state->gyData, as it is when select calls this, so gyData
// must not be replaced while drawing.
void OfficialSealPage::drawSeal(const nlohmann::json& seal) {
    auto root = page();
    if (!root)
        return;
    playEffect(seal);
    CellParts::setText(root, "labName", ScriptPanel::text(seal, "name"));
    CellParts::setText(root, "labDesp", "PK伤害:" + sealPercent(seal, "addS"));
    CellParts::setText(root, "labDesp2", "PK免伤:" + sealPercent(seal, "addM"));
    CellParts::setText(root, "labDesp3", "攻击增加:" + sealPercent(seal, "addAct"));
    if (auto hidden = HudPart::find<host::Widget>(root, "labDesp3"))
        hidden->setVisible(false);
    CellParts::setText(root, "labJie", "");

    const std::optional<double> required = ScriptPanel::number(seal, "gwLevel");
    const std::optional<int64_t> whole = required ? util::wholeNumber(*required) : std::nullopt;
    // Two ranks share a picture: levels 1 and 2 give 1, levels 3 and 4 give 2, level 7 gives 4. A
    // level that is missing, not whole or below 1 leaves the current picture.
    if (whole && *whole >= 1)
        util::asyncload(root, "imgBigShow", "needload/Official/img_gy" + std::to_string((*whole + 1) / 2) + ".png");

    const nlohmann::json& g = m_state->gyData;
    const double held = ScriptPanel::number(g, "curRy").value_or(0);
    const double needed = ScriptPanel::number(seal, "needRy").value_or(0);
    const std::string heldText = util::numberText(held), neededText = util::numberText(needed);
    if (auto line = honourLine()) {
        // Reaching the exact amount is enough: 60000 of 60000 counts as met, while 20000 of 60000
        // puts the held amount in red. Missing numbers read as 0, so a seal without a price is
        // met.
        if (held >= needed)
            line->setRichLabel("<font color=#E5DDCA>" + heldText + "/" + neededText + "</font>" +
                                   "<font color=#30ff00>(已达成)</font>",
                               std::string(kModule), kSealRichFont);
        else
            line->setRichLabel("<font color=#FF3E3E>" + heldText + "</font>" + "<font color=#E5DDCA>/" + neededText +
                                   "</font>" + "<font color=#FF3E3E>(未达成)</font>",
                               std::string(kModule), kSealRichFont);
    }
    if (auto line = rankLine()) {
        // A missing rank counts as 0 on either side, so a seal that asks for no rank is met by a
        // player whose rank is not known.
        const bool met = ScriptPanel::number(g, "curGwLev").value_or(0) >= required.value_or(0);
        line->setRichLabel("<font color=#E5DDCA>" + ScriptPanel::text(seal, "gwName") + "</font>" +
                               (met ? "<font color=#30ff00>(已达成)</font>" : "<font color=#FF3E3E>(未达成)</font>"),
                           std::string(kModule), kSealRichFont);
    }
    showBuffLabels(m_state->curSelectIdx == m_state->buffIndex);
}

void OfficialSealPage::playEffect(const nlohmann::json& seal) {
    auto root = page();
    auto it = seal.find("effectid");
    if (!root || it == seal.end())
        return;
    // "" names no effect; an id that is not a whole number names none either: what plays goes on.
    const std::optional<double> n = ScriptPanel::number(*it);
    const std::optional<int64_t> id = n ? util::wholeNumber(*n) : std::nullopt;
    if (!id || *id <= 0 || *id > std::numeric_limits<int>::max())
        return;
    host::SpritePtr sprite = effect();
    // One sprite serves all seals: it is created for the first valid effect and reused while it
    // lives, so effects do not pile up on the page.
    if (!sprite) {
        sprite = host::Sprite::create();
        sprite->setName(kEffectName);
        sprite->setBlendAdditive(true);
        root->addChild(sprite);
        m_effect = sprite;
    }
    if (util::playEffectOn(sprite, *id, nullptr, {.runs = kEffectLoops, .param = kSealEffectParam}))
        sprite->setPosition(kSealEffectAt);
}

void OfficialSealPage::updateCount(const NetBuff* buff) {
    if (!buff) {
        showBuffLabels(false);
        return;
    }
    const double left = buff->remaining(host::Clock::wallSeconds());
    auto label = HudPart::find<host::Text>(page(), "labBuffTime");
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // times. The label then keeps its last text.
    if (!(left > 0) || !label)
        return;
    // A part of a second counts as a whole one; the count stays where its milliseconds fit.
    const auto seconds = static_cast<int64_t>(std::ceil(std::min(left, double(LabelCountdown::kMaxEventSeconds))));
    // With 12.3 seconds left the count starts at 13. The cap is applied before the cast, so a very
    // long buff cannot overflow the integer. The callback receives a plain node, hence the cast
    // back to a text.
    LabelCountdown::start(label, seconds, [](host::Node& node, int64_t s) {
        if (auto* t = dynamic_cast<host::Text*>(&node))
            t->setString(util::setTimeFormat(s * 1000, 8));
    });
}

// --- the replace confirmation

void OfficialSealPage::onReplaceTip() {
    if (!page())
        return;
    NotifyEvent ask(Notify::EVENT_SHOW_TIPS,
                    {{"str", "confirm"}, {"lblConfirm", kSealReplaceText}, {"btnConfirm", "是"}, {"btnCancel", "否"}});
    // The seal is read when the player confirms: a selection changed meanwhile is the one sent.
    std::shared_ptr<OfficialState> state = m_state;
    // The callback owns the state and holds no pointer to the page, so confirming still works if
    // the page has closed in the meantime.
    ask.setRef("confirmCallBack", std::function<void()>([state] {
                   request("reqShengYin", {{"level", state->curSelectIdx}, {"pass", 1}});
               }));
    NetClient.dispatchEvent(ask);
}

// --- the honour sub-page

host::WidgetPtr OfficialSealPage::buildHonour() {
    // Returns the existing sub-page while it lives and builds one otherwise. Null means there is
    // no page or the layout did not load, and onHonour then drops the reply.
    if (auto built = honour())
        return built;
    auto root = page();
    if (!root)
        return nullptr;
    auto sub = UILayoutLoader::load(kHonourLayout);
    if (!sub)
        return nullptr;
    sub->setAnchorPoint({0.5f, 0.5f});
    sub->setPosition(kSealHonourAt);
    sub->setLocalZOrder(kSealHonourZ);
    // The page's root takes ownership here; m_honour is only a weak pointer, so adding the child
    // must come before sub goes out of scope.
    root->addChild(sub);
    m_honour = sub;
    util::asyncload(sub, "imgBg", kSealHonourBackground);
    std::weak_ptr<host::Widget> weakSub = sub;
    // Going back hides the sub-page instead of removing it, so the next reply fills the same
    // widgets again.
    UIRedPoint::addUIPoint(HudPart::find<host::Widget>(sub, "btnback"), [weakSub](host::Widget&, host::TouchEventType) {
        if (auto s = sealLive(weakSub))
            s->setVisible(false);
    });
    // The recharge button plays no click sound.
    if (auto charge = HudPart::find<host::Widget>(sub, "btnChongZhi")) {
        charge->setTouchEnabled(true);
        charge->addClickEventListener([](host::Widget&) { HudPart::openPanel("panel_charge"); });
    }
    return sub;
}

void OfficialSealPage::onHonour(const nlohmann::json& body) {
    auto sub = buildHonour();
    if (!sub)
        return;
    sub->setVisible(true);
    CellParts::setText(sub, "lblVcoin", CellParts::numberOf(body, "curVcion"));
    CellParts::setText(sub, "lblBVcoin", CellParts::numberOf(body, "curBVcion"));
    const nlohmann::json* data = ScriptPanel::list(body, "data");
    // A reply without data passes an empty array, so the shop is still told to show, with no rows.
    if (auto listView = HudPart::find<UITableView>(sub, "listBuyHonour"))
        m_honourShop.show(*listView, data ? *data : nlohmann::json::array());
}

void OfficialSealPage::hideHonour() {
    // Uses honour and not buildHonour, so hiding a sub-page that was never opened does not create
    // it.
    if (auto sub = honour())
        sub->setVisible(false);
}
