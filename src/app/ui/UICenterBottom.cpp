/*
 * Fills and wires the centre-bottom part of the main screen. One file-wide state holds weak links
 * to the widgets, the last numbers written, and the promotion and guard state; init_ui replaces it
 * whole, so one part is served at a time. Events registered in init_ui call the handlers, which
 * look the widgets up under the kept root, read the current values from NetClient or the main
 * avatar, and write only what differs where a cache exists. Button taps send script requests or
 * open panels, and the server's answers come back through handlePanelData. init_ui has to run
 * first: without a root the other entry points find no widgets to work on.
 */
#include "app/ui/UICenterBottom.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIPropModel.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/PixesGhost.h"
#include "host/Action.h"
#include "host/Clock.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <array>
#include <tuple>
#include <vector>

namespace UICenterBottom {

namespace {

// Marks the countdown action on the revive label, so that a restart, or the countdown's own end,
// stops just that action.
constexpr int kReviveTag = 0x7e51;

// One row of the promotion list. An entry without a usable id keeps it empty, and updateListShop
// then sends 1.
struct Entry {
    std::optional<int64_t> id;
    std::string name;
};

// HP, MP, attribute and experience events come in bursts that mostly repeat the numbers shown. The
// part keeps its widgets between events (found again only after they have left the part), formats a
// text again only for new numbers and sets it only when it differs, and skips a bar fill with the
// numbers of its last fill onto a bar that has not changed since: a repeat costs no formatting and
// no text layout, and what is shown is what a full redraw shows.
template <class Key> struct NumberLabel {
    // Weak, so the widget tree alone decides how long the label lives.
    std::weak_ptr<host::Text> label;
    bool formatted = false;
    Key key{}; // the numbers whose text `text` is, once formatted
    std::string text;
};

// `bar` is the bar found for the name, `filled` the one that took the last fill. They are kept
// apart so that a replaced bar, which is found anew while `filled` still names the old one, is
// filled even for unchanged numbers.
struct Fill {
    std::weak_ptr<UILoadingBar> bar, filled;
    std::array<double, 3> in{}; // value, max and rotation of the last fill of `filled`
    // What that fill left on the bar.
    double value = 0, max = 0;
    float rotation = 0;
    host::Size clip;
    std::string label;
    bool labelShown = false;
};

using Pair = std::array<int64_t, 2>;

struct State {
    std::weak_ptr<host::Widget> root;
    int guard = 1;
    bool listOpen = false;
    std::vector<Entry> entries;
    std::weak_ptr<host::Text> clock;
    std::weak_ptr<host::TextBMFont> fight;
    // Empty until the first formatting, so it differs from any known power, 0 included.
    std::optional<int64_t> fightShown; // the power whose text fightText holds
    std::string fightText;
    Fill hpGlobe, mpGlobe, expBar;
    NumberLabel<Pair> hpText, mpText, levelText;
    NumberLabel<std::optional<int64_t>> slicingText, dcUpText;
    std::weak_ptr<host::Text> revive;
};
State state;

// Null both when the root is gone and when the host counts it as a null node, so callers need a
// single check.
host::WidgetPtr root() {
    auto r = state.root.lock();
    return host::Node::isNull(r) ? nullptr : r;
}

// Two separate checks: the key decides whether to format, the label's own string whether to set. A
// label that was rebuilt, or changed by other code, gets the kept text back without a new
// formatting.
template <class Key, class Format>
void showNumbers(NumberLabel<Key>& l, const host::WidgetPtr& r, const char* name, const Key& key, Format format) {
    auto label = HudPart::findKept(l.label, r, name);
    if (!label)
        return;
    // The flag is needed because a fresh key can equal real input: a pair starts as {0, 0} and an
    // optional as empty. Without it, first numbers of 0/0 would count as already formatted and the
    // label would be given an empty string.
    if (!l.formatted || !(l.key == key)) {
        l.text = format();
        l.key = key;
        l.formatted = true;
    }
    if (label->getString() != l.text)
        label->setString(l.text);
}

// Fills the bar through `fill` unless its last fill had the same numbers and the bar shows what
// that fill left.
template <class Refill>
void fillBar(Fill& f, const host::WidgetPtr& r, const char* name, const std::array<double, 3>& in, Refill fill) {
    auto bar = HudPart::findKept(f.bar, r, name);
    if (!bar)
        return;
    // Reads back the six values that describe the bar's look. Their order must match both tuples
    // below. A missing clip counts as an empty size, a missing label as an empty, hidden one.
    auto shown = [&] {
        const auto& label = bar->getLabel();
        const auto& clip = bar->getClip();
        return std::tuple(bar->getValue(), bar->getMax(), bar->getRotation(),
                          clip ? clip->getContentSize() : host::Size{}, label ? label->getString() : std::string(),
                          label && label->isVisible());
    };
    // The input alone is not enough: if other code changed the bar's value, rotation, clip or
    // label since, the same numbers have to be filled in again.
    if (f.filled.lock() == bar && f.in == in &&
        shown() == std::tuple(f.value, f.max, f.rotation, f.clip, f.label, f.labelShown))
        return;
    fill(*bar);
    f.filled = bar;
    f.in = in;
    // Taken from the bar after the fill, not from the input, so whatever the bar made of the
    // numbers is what the next call compares with.
    std::tie(f.value, f.max, f.rotation, f.clip, f.label, f.labelShown) = shown();
}

// The bar is given the missing share, not the present one: with cur 30 and max 100 it gets
// setPercent(70, 100), and a full globe gets 0. The rotation is part of the compared input, and
// the bar's own label is hidden because separate text labels show the numbers.
void setGlobe(Fill& f, const host::WidgetPtr& r, const char* name, int64_t cur, int64_t max, float rotation) {
    fillBar(f, r, name, {double(cur), double(max), rotation}, [&](UILoadingBar& bar) {
        bar.setFormatString("");
        bar.setLabelVisible(false);
        bar.setRotation(rotation);
        bar.setPercent(double(max - cur), double(max));
    });
}

// Server parameter 11 is taken as an end time in seconds and compared with the wall clock. Each
// call works out the remaining time afresh, so restarting it on every refresh also corrects any
// drift of the one-second steps.
void startRevive(const host::WidgetPtr& r) {
    auto label = HudPart::findKept(state.revive, r, "atttableinfo6");
    if (!label)
        return;
    // Must come before the new start: each countdown owns its counter, so two running on one label
    // would overwrite each other's text.
    label->stopAllActionsByTag(kReviveTag);
    int64_t at = 0;
    // A missing or unreadable parameter leaves the end time at 0, which gives a negative rest and
    // so the ready text at once.
    if (auto p = NetClient.getServerParam(11))
        at = static_cast<int64_t>(util::toNumber(*p).value_or(0));
    // Shared, because the counter has to outlive this call and keep its value from one step to the
    // next.
    auto left = std::make_shared<int64_t>(at - host::Clock::wallSeconds());
    if (*left <= 0) {
        if (label->getString() != "可复活")
            label->setString("可复活");
        return;
    }
    // The label owns the action and the action owns the step, so a strong pointer captured here
    // would form a cycle that keeps the label alive.
    std::weak_ptr<host::Text> weak = label;
    // The step runs after each delay. With 2 seconds left the label reads "1秒" after one second,
    // "0秒" after two, and after three the counter is below 1, so the action stops and the ready
    // text appears.
    auto step = host::CallFunc::create([weak, left] {
        auto l = weak.lock();
        if (host::Node::isNull(l))
            return;
        if (*left < 1) {
            l->stopAllActionsByTag(kReviveTag);
            l->setString("可复活");
            return;
        }
        --*left;
        l->setString(util::numberText(*left) + "秒");
    });
    auto action = host::RepeatForever::create(host::Sequence::create({host::DelayTime::create(1), step}));
    action->setTag(kReviveTag);
    label->runAction(action);
}

// The init request goes out on closing as well as on opening. The flag flips even if the panel is
// not found.
void togglePromote() {
    HudPart::sendScript("gui.PanelTiSheng.handlePanelData", {{"actionid", "init"}});
    state.listOpen = !state.listOpen;
    if (auto panel = HudPart::find<host::Widget>(root(), "promotemianban"))
        panel->setVisible(state.listOpen);
}

// Only asks for the change. state.guard stays as it is until the answering command reaches
// handlePanelData, so the next tap follows what the server confirmed.
void tapGuard() {
    nlohmann::ordered_json body = {{"actionid", state.guard == 2 ? "reqZhaoHui" : "reqZhaoHuan"},
                                   {"params", {{"type", "world"}}}};
    HudPart::sendScript("gui.PanelHuWei.handlePanelData", body);
}

void clickOpen(const std::string& name, const std::string& key) {
    GameEvent::addClickEventListener(HudPart::find<host::Widget>(root(), name),
                                     [key](host::Widget&) { HudPart::openPanel(key); });
}

// The callback is moved into the listener, which then owns it for as long as the widget keeps that
// listener.
void clickDo(const std::string& name, std::function<void()> fn) {
    GameEvent::addClickEventListener(HudPart::find<host::Widget>(root(), name),
                                     [fn = std::move(fn)](host::Widget&) { fn(); });
}

void setPromoteVisible(bool v) {
    if (auto p = HudPart::find<host::Widget>(root(), "promote"))
        p->setVisible(v);
}

// Replaces the whole list. Data that is not an array empties it, and the table is still reloaded
// so that old rows go.
void fillPromotions(const nlohmann::json& data) {
    state.entries.clear();
    if (data.is_array())
        for (const auto& e : data) {
            // An element that is not an object still takes a row, with an empty name and no id, so
            // row positions stay those of the received array.
            Entry entry;
            if (e.is_object()) {
                entry.id = HudPart::integer(e, "id");
                if (auto n = e.find("name"); n != e.end() && n->is_string())
                    entry.name = n->get<std::string>();
            }
            state.entries.push_back(std::move(entry));
        }
    // Comes last because updateListShop fills the cells from state.entries.
    if (auto list = HudPart::find<UITableView>(root(), "sort_itembglist"))
        list->reloadData(double(state.entries.size()), updateListShop, std::nullopt, false);
}

} // namespace

int guardState() {
    return state.guard;
}

// Nothing is drawn until the current experience is known. An unknown maximum is passed as 0, and
// the third input is a constant because this fill sets no rotation.
void handleExpChange() {
    const auto& c = NetClient.mCharacter;
    if (!c.mCurExperience)
        return;
    auto r = root();
    if (!r)
        return;
    const double cur = *c.mCurExperience, max = c.mCurrentLevelMaxExp.value_or(0);
    fillBar(state.expBar, r, "LBPart_jytiao", {cur, max, 0}, [&](UILoadingBar& bar) { bar.setPercent(cur, max); });
}

// Refreshes every number of the part from two sources: the main avatar's attributes, and
// NetClient.mCharAttr for the two combat values. Without an avatar it returns before all of them,
// the revive countdown included.
void handlefreshHPMP() {
    auto r = root();
    if (!r)
        return;
    auto role = HudPart::mainAvatar();
    if (!role)
        return;
    const auto& g = *role->getNetGhost();
    int64_t hp = g.attrInt(Const::net_hp), maxHp = g.attrInt(Const::net_maxhp);
    int64_t mp = g.attrInt(Const::net_mp), maxMp = g.attrInt(Const::net_maxmp);
    setGlobe(state.hpGlobe, r, "LBPart_hp", hp, maxHp, 90);
    setGlobe(state.mpGlobe, r, "LBPart_mp", mp, maxMp, 88);
    auto ofTotal = [](const Pair& p) {
        return util::CurrencyTransition(double(p[0])) + "/" + util::CurrencyTransition(double(p[1]));
    };
    showNumbers(state.hpText, r, "atttableinfo1", Pair{hp, maxHp}, [&] { return ofTotal({hp, maxHp}); });
    showNumbers(state.mpText, r, "atttableinfo2", Pair{mp, maxMp}, [&] { return ofTotal({mp, maxMp}); });
    // One pair for one label, so a change of either number formats it again: {2, 85} reads
    // "2转85级".
    const Pair level{g.attrInt(Const::net_zslevel), g.attrInt(Const::net_level)};
    showNumbers(state.levelText, r, "atttableinfo3", level,
                [&] { return util::numberText(level[0]) + "转" + util::numberText(level[1]) + "级"; });
    // Keeps "not received" apart from a received 0 in the cache key, although both are shown as
    // zero.
    auto charAttr = [](const char* key) -> std::optional<int64_t> {
        auto it = NetClient.mCharAttr.find(key);
        return it == NetClient.mCharAttr.end() ? std::nullopt : std::optional(it->second);
    };
    const auto slicing = charAttr("Slicing"), dcUp = charAttr("DCUpPer");
    showNumbers(state.slicingText, r, "atttableinfo4", slicing,
                [&] { return slicing ? util::numberText(*slicing) : std::string("0"); });
    // Held in hundredths of a percent: 1250 becomes 12.5 before the sign is added. The division is
    // done in double, since an integer one would drop the fraction.
    showNumbers(state.dcUpText, r, "atttableinfo5", dcUp,
                [&] { return dcUp ? util::numberText(double(*dcUp) / 100) + "%" : std::string("0%"); });
    startRevive(r);
}

// The mark is made by the first such event and reused afterwards. Until then bagFullPoint has
// nothing to return. An event without "vis" hides it.
void showBagFull(const NotifyEvent& event) {
    auto bag = HudPart::find<host::Widget>(root(), "bag_btn");
    if (!bag)
        return;
    auto mark = bag->getChildByName("img_bag_full");
    if (!mark) {
        auto img = host::ImageView::create();
        img->setName("img_bag_full");
        img->setAnchorPoint({0.5f, 0.5f});
        img->setPosition(52, 52);
        // Named and attached before the load below, which is given the bag and the mark's name
        // rather than the image itself.
        bag->addChild(img);
        mark = img;
    }
    util::asyncload(bag, "img_bag_full", "needload/img_bag_full.png", false);
    mark->setVisible(event.get<bool>("vis", false));
}

// Called by the attribute event and directly by init_ui. It does nothing until both the label and
// the power exist.
void UpdataFighting() {
    auto f = state.fight.lock();
    const auto& power = NetClient.mCharacter.mFightPoint;
    if (!f || !power)
        return;
    if (state.fightShown != power) {
        state.fightText = util::numberText(*power);
        state.fightShown = power;
    }
    if (f->getString() != state.fightText)
        f->setString(state.fightText);
}

void onServerTime() {
    auto label = state.clock.lock();
    if (!label || !NetClient.serverTime)
        return;
    label->setString(util::setTimeFormat(*NetClient.serverTime * 1000, 2, 8));
}

void updateListShop(host::Widget& cell) {
    // Cell indexes start at 1, so index 1 is entries[0]. A cell outside the current list is left
    // untouched.
    int64_t index = UITableView::entryIndexOf(cell);
    if (index < 1 || index > int64_t(state.entries.size()))
        return;
    const Entry& e = state.entries[size_t(index - 1)];
    cell.setTouchEnabled(true);
    if (auto name = std::dynamic_pointer_cast<host::Text>(cell.findByName("name")))
        name->setString(e.name);
    // Copied out of the entry: the listener outlives this call, and fillPromotions clears the
    // vector, which would leave a captured reference dangling.
    int64_t id = e.id.value_or(1);
    cell.addClickEventListener([id](host::Widget&) {
        HudPart::sendScript("gui.PanelTiSheng.handlePanelData", {{"actionid", "initmap"}, {"index", id}});
        // Reset together with hiding the panel; otherwise the next tap on the promote button would
        // flip the flag to closed and show nothing.
        state.listOpen = false;
        if (auto panel = HudPart::find<host::Widget>(root(), "promotemianban"))
            panel->setVisible(false);
    });
}

// Works in three stages: the push type picks the promotion actions, the effect is then rebuilt
// whatever the type, and last the body's "cmd" is applied, also whatever the type.
void handlePanelData(const NotifyEvent& event) {
    auto body = HudPart::pushBody(event);
    if (!body || !root())
        return;
    std::string type = event.get<std::string>("type");
    // is_object has to be tested first, because value() throws on JSON that is not an object.
    if (type == "PanelTiSheng" && body->is_object() && body->value("cmd", nlohmann::json()) == "reqData")
        fillPromotions(body->value("data", nlohmann::json()));
    else if (type == "PanelTiShengguangquan")
        setPromoteVisible(HudPart::integer(*body, "index") == 1);
    if (auto host = HudPart::find<host::Widget>(root(), "effect")) {
        // Removed before the new one is added under the same name, so repeated pushes do not stack
        // sprites.
        host->removeChildByName("effectSprite");
        if (auto s = util::addEffect(host, "effectSprite", AVATAR_RES::EFFECT, 1140005, util::OptionalPos{200, 75},
                                     host::Vec2{0.5f, 0.5f}, true))
            s->setScale(1.4f);
    }
    game::tishengdsqpanelhelp = root()->findByName("promote");
    game::tishengdsqpanel = root();
    if (!body->is_object())
        return;
    // A missing command becomes JSON null, which equals none of the strings below.
    auto cmd = body->value("cmd", nlohmann::json());
    if (cmd == "huWeiZhaoHuan")
        state.guard = 2;
    else if (cmd == "huWeiZhaoHui")
        state.guard = 1;
    else if (cmd == "showPromote")
        setPromoteVisible(true);
    else if (cmd == "hidePromote")
        setPromoteVisible(false);
}

void showAutoBlood(bool flag) {
    if (auto mark = HudPart::find<host::Widget>(root(), "img_auto_blood"))
        mark->setVisible(flag);
}

std::optional<host::Vec2> bagFullPoint() {
    auto bag = HudPart::find<host::Widget>(root(), "bag_btn");
    auto mark = bag ? bag->getChildByName("img_bag_full") : nullptr;
    if (host::Node::isNull(mark))
        return std::nullopt;
    // The origin in anchor-relative space is the anchor itself, here the middle of the mark. A
    // hidden mark still gives its point.
    return mark->convertToWorldSpaceAR({0, 0});
}

void init_ui(const host::WidgetPtr& r) {
    // Done even for a null root, so no cached text, fill or list entry of an earlier part carries
    // over.
    state = State{};
    if (host::Node::isNull(r))
        return;
    // Set before anything below runs, since the click helpers and the first refreshes at the end
    // find their widgets through root().
    state.root = r;
    host::Rect screen = HudPart::screen();
    r->setAnchorPoint({0.5f, 0});
    // With a screen starting at x 0 and 1334 wide, the bottom centre of the part lands at 567, a
    // hundred left of the middle.
    r->setPosition(screen.minX() + screen.size.width / 2 - 100, screen.minY() + 75);

    if (auto panel = HudPart::find<host::Widget>(r, "promotemianban"))
        panel->setTouchEnabled(true);
    util::LabelParams lp;
    lp.text = "";
    lp.fontSize = 22;
    lp.anchor = host::Vec2{0, 0.5f};
    lp.position = host::Vec2{1245, -48};
    lp.outlineColor = host::Color4B{0, 0, 0, 255};
    lp.outlineStrength = 2;
    auto clock = util::newUILabel(lp);
    clock->setTextHorizontalAlignment(host::TextHAlignment::Left);
    r->addChild(clock);
    state.clock = clock;

    NetClient.proxy(r)
        .addEventListener(std::string(Notify::EVENT_EXP_CHANGE), [](const NotifyEvent&) { handleExpChange(); })
        .addEventListener(std::string(Notify::EVENT_SELF_HPMP_CHANGE), [](const NotifyEvent&) { handlefreshHPMP(); })
        .addEventListener(std::string(Notify::EVENT_BAG_UNFULL), showBagFull)
        .addEventListener(std::string(Notify::EVENT_ATTRIBUTE_CHANGE), [](const NotifyEvent&) { UpdataFighting(); })
        .addEventListener(std::string(Notify::EVENT_SERVER_TIME), [](const NotifyEvent&) { onServerTime(); });

    // Set before the first experience fill at the end of init_ui, so that fill already uses the
    // two-decimal percent format.
    if (auto exp = HudPart::find<UILoadingBar>(r, "LBPart_jytiao")) {
        exp->setFontSize(20);
        exp->setFormatString("");
        exp->setFormat2String("%.2f%%");
    }
    if (auto holder = HudPart::find<host::Widget>(r, "LBPart_zdlbj")) {
        auto fight = host::TextBMFont::create("", "fonts/posui.fnt");
        fight->setAnchorPoint({0, 0});
        fight->setPosition(100, 17);
        fight->setScale(0.9f);
        holder->addChild(fight);
        state.fight = fight;
        // The power may already be known, in which case it is shown without waiting for the next
        // attribute event.
        UpdataFighting();
    }
    if (auto layer = HudPart::find<host::Widget>(r, "layerHpMp")) {
        const std::tuple<const char*, int, host::Vec2> effects[] = {{"effectSprite", 1140019, {-182, 98}},
                                                                    {"effectSprite1", 1140020, {-100, 94}}};
        for (const auto& [name, id, pos] : effects)
            if (auto s = util::addEffect(layer, name, AVATAR_RES::EFFECT, id, util::OptionalPos{pos.x, pos.y},
                                         host::Vec2{0.5f, 0.5f}, true)) {
                s->setRotation(-90);
                s->setScale(1.4f);
            }
    }

    clickOpen("LBPart_ranking", "extend_Ranking");
    clickDo("bag_BUTTON1", [] { NetClient.useBackStone(); });
    clickDo("bag_BUTTON2", [] { NetClient.useRandomStone(); });
    clickDo("bag_BUTTON3", [] { NetClient.useBackStoneMainland(); });
    if (HudPart::find<host::Widget>(r, "BtnStore"))
        clickOpen("BtnStore", "extend_store");
    clickOpen("bag_btn0", "extend_Cruise");
    clickDo("promote", togglePromote);
    clickDo("zcbtn", tapGuard);
    NetClient.proxy(r)
        .addEventListener(std::string(Notify::EVENT_GUI_BUTTON),
                          [](const NotifyEvent&) {
                              // This listener only hides the guard button; a later event that
                              // finds the gate open does not show it again.
                              if (!NetClient.checkGuiButton("extend_mars"))
                                  if (auto z = HudPart::find<host::Widget>(root(), "zcbtn"))
                                      z->setVisible(false);
                          })
        .addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), handlePanelData);

    UIPropModel::init(HudPart::find<host::Widget>(r, "panelRect"));
    if (auto bag = HudPart::find<host::Widget>(r, "bag_btn"))
        UIRedPoint::addUIPoint(bag, [](host::Widget&, host::TouchEventType) {
            HudPart::openPanel("menu_bag", {{"mParam", nlohmann::json::object()}});
        });
    // Shows what has already arrived before the part existed. Both calls return quietly while
    // their data is missing.
    handleExpChange();
    handlefreshHPMP();
}

} // namespace UICenterBottom
