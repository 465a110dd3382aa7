/*
 * Keeps a few labels in step with the character held by NetClient and wires the taps of one screen
 * part. init_ui must run first: it stores the root in a shared state, registers the event
 * listeners, creates the bitmap labels, draws once and then sends a request for the red dot, whose
 * push arrives in handlePanelData. Money and attribute events lead to the two redraw functions,
 * which compare with texts kept in the state before touching a label. Once the root is gone the
 * redraws return without effect.
 */
#include "app/ui/UILeftTop.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "host/Text.h"

namespace UILeftTop {

namespace {

// A money text of the part. Bursts of money events mostly repeat the sums: the label is found once
// (again only after it has left the part), its text is formatted again only for a new sum and set
// only when it differs, so a repeat costs neither formatting nor text layout.
struct MoneyText {
    std::weak_ptr<host::Text> label;
    std::optional<int64_t> sum;
    std::string text;
};

// One instance serves the whole module. The root is held weakly, so the part does not keep the
// screen alive, while the two bitmap labels are held by owning pointers and may outlast it; that
// is why both redraws ask root() first.
struct State {
    std::weak_ptr<host::Widget> root;
    host::TextBMFontPtr fightLabel, vipLabel;
    std::optional<int64_t> fightShown; // the power whose text fightText holds
    std::string fightText;
    MoneyText gold, ingots, vouchers, ingotsFree, goldFree, ingotsBound, goldBound, voucherCount;
};
State state;

host::WidgetPtr root() {
    auto r = state.root.lock();
    return host::Node::isNull(r) ? nullptr : r;
}

template <class Format>
void showMoney(MoneyText& m, const host::WidgetPtr& r, const char* name, int64_t sum, Format format) {
    auto label = HudPart::findKept(m.label, r, name);
    if (!label)
        return;
    // An empty sum differs from every number, so the first call formats even 0. The text check
    // below is separate because a newly found label can hold another text while the sum is
    // unchanged.
    if (m.sum != sum) {
        m.text = format(sum);
        m.sum = sum;
    }
    if (label->getString() != m.text)
        label->setString(m.text);
}

void setIfChanged(host::TextBMFont& label, const std::string& text) {
    if (label.getString() != text)
        label.setString(text);
}

int64_t amount(const std::optional<int64_t>& v) {
    return v.value_or(0);
}

} // namespace

void UpdataMoney() {
    auto r = root();
    if (!r)
        return;
    const auto& c = NetClient.mCharacter;
    auto& s = state;
    auto plain = [](int64_t n) { return util::numberText(n); };
    auto abbreviated = [](int64_t n) { return util::CurrencyTransition(double(n)); };
    // The bar adds the free and bound amounts, so 300 and 200 count as 500, while the detail lines
    // further down print the two apart and unabbreviated. A field that is not set counts as 0.
    showMoney(s.gold, r, "zhuanshigold", amount(c.mGameMoney) + amount(c.mGameMoneyBind),
              [&](int64_t n) { return "金币:" + abbreviated(n); });
    showMoney(s.ingots, r, "lingshigold", amount(c.mVCoin) + amount(c.mVCoinBind),
              [&](int64_t n) { return "元宝:" + abbreviated(n); });
    showMoney(s.vouchers, r, "lingshigoldls", amount(c.mVoucher), abbreviated);
    showMoney(s.ingotsFree, r, "miaoshuinfozuans", amount(c.mVCoin), plain);
    showMoney(s.goldFree, r, "miaoshuinfolings", amount(c.mGameMoney), plain);
    showMoney(s.ingotsBound, r, "miaoshuinfozuans2", amount(c.mVCoinBind), plain);
    showMoney(s.goldBound, r, "miaoshuinfolings2", amount(c.mGameMoneyBind), plain);
    showMoney(s.voucherCount, r, "goldLongs", amount(c.mVoucher), plain);
}

void UpdataFighting() {
    if (!root())
        return;
    if (state.vipLabel)
        setIfChanged(*state.vipLabel, "V" + NetClient.getServerParam(1018).value_or("0"));
    const auto& fight = NetClient.mCharacter.mFightPoint;
    // An unknown power leaves the last text standing rather than showing 0.
    if (state.fightLabel && fight) {
        if (state.fightShown != fight) {
            state.fightText = util::numberText(*fight);
            state.fightShown = fight;
        }
        setIfChanged(*state.fightLabel, state.fightText);
    }
}

void handlePanelData(const NotifyEvent& event) {
    // Pushes of other types, bodies that are not objects and commands other than "fresh" leave the
    // dot as it is.
    auto body = HudPart::pushOfType(event, "UILeftTopvip");
    if (!body || !body->is_object() || body->value("cmd", nlohmann::json()) != "fresh")
        return;
    // Only a missing, null or false result hides the dot; 0 shows it.
    auto it = body->find("curResult");
    bool show = it != body->end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>());
    if (auto dot = game::panel_vip.lock(); !host::Node::isNull(dot))
        dot->setVisible(show);
}

void update() {}
void resetTick() {}

void init_ui(const host::WidgetPtr& r) {
    // Starting from a blank state drops the labels and cached sums of an earlier root, so the
    // draws below fill the new labels. With a null root the state stays blank and the redraws do
    // nothing.
    state = State{};
    if (host::Node::isNull(r))
        return;
    state.root = r;
    NetClient.proxy(r)
        .addEventListener(std::string(Notify::EVENT_GAME_MONEY_CHANGE), [](const NotifyEvent&) { UpdataMoney(); })
        .addEventListener(std::string(Notify::EVENT_ATTRIBUTE_CHANGE), [](const NotifyEvent&) { UpdataFighting(); })
        .addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), handlePanelData);

    for (const char* name : {"LTPart_ztdb", "LTPart_buffdb", "LTPart_goumai"})
        if (auto w = HudPart::find<host::Widget>(r, name))
            w->setTouchEnabled(true);
    r->setTouchEnabled(true);
    r->setAnchorPoint({0, 1});
    HudPart::alignToScreen(*r, {0, 1});

    if (auto holder = HudPart::find<host::Widget>(r, "zhandouli")) {
        state.fightLabel = host::TextBMFont::create("", "fonts/posui.fnt");
        state.fightLabel->setAnchorPoint({0, 0});
        state.fightLabel->setPosition(0, 7);
        state.fightLabel->setScale(1.3f);
        holder->addChild(state.fightLabel);
    }
    if (auto holder = HudPart::find<host::Widget>(r, "LTPart_newlevel1")) {
        state.vipLabel = host::TextBMFont::create("", "fonts/Viplevel.fnt");
        state.vipLabel->setAnchorPoint({0.5f, 0.5f});
        state.vipLabel->setPosition(38, 35);
        holder->addChild(state.vipLabel);
        holder->setTouchEnabled(true);
        holder->addTouchEventListener([](host::Widget&, host::TouchEventType t) {
            if (t == host::TouchEventType::Ended)
                HudPart::openPanel("extend_VipNew");
        });
    }
    game::panel_vip = r->findByName("redPoint");

    // The listeners react to changes only, so the current values are drawn once here.
    UpdataFighting();
    UpdataMoney();
    auto goumai = HudPart::find<host::Widget>(r, "LTPart_goumai");
    // The touch handlers share the detail panel through a weak pointer: they do not keep it alive,
    // and a press does nothing if the layout lacks it.
    std::weak_ptr<host::Widget> weakGoumai = goumai;
    for (const char* name : {"zhuanshigold", "lingshigold", "lingshigoldls", "chongzhi"}) {
        auto w = HudPart::find<host::Widget>(r, name);
        if (!w)
            continue;
        w->setTouchEnabled(true);
        w->addTouchEventListener([weakGoumai](host::Widget&, host::TouchEventType t) {
            auto g = weakGoumai.lock();
            if (host::Node::isNull(g))
                return;
            // Canceled hides the panel too, otherwise an interrupted press would leave it open.
            if (t == host::TouchEventType::Began)
                g->setVisible(true);
            else if (t == host::TouchEventType::Ended || t == host::TouchEventType::Canceled)
                g->setVisible(false);
        });
    }
    const std::pair<const char*, const char*> links[] = {
        {"mushi6", "extend_VipNew"}, {"mushi7", "Panel_Illustrated"}, {"mushi8", "extend_Recharge"}};
    for (const auto& [name, key] : links)
        GameEvent::addClickEventListener(HudPart::find<host::Widget>(r, name),
                                         [key = std::string(key)](host::Widget&) { HudPart::openPanel(key); });
    // Sent last, when the push listener and the dot are in place; handlePanelData accepts only
    // pushes whose type equals the action id given here.
    HudPart::sendScript("gui.PanelVipnew.onPanelData", {{"actionid", "UILeftTopvip"}});
}

} // namespace UILeftTop
