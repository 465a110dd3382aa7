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

struct State {
    std::weak_ptr<host::Widget> root;
    host::TextBMFontPtr fightLabel, vipLabel;
};
State state;

host::WidgetPtr root() {
    auto r = state.root.lock();
    return host::Node::isNull(r) ? nullptr : r;
}

void setText(const host::WidgetPtr& r, const std::string& name, const std::string& text) {
    if (auto t = HudPart::find<host::Text>(r, name))
        t->setString(text);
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
    setText(r, "zhuanshigold",
            "金币:" + util::CurrencyTransition(double(amount(c.mGameMoney) + amount(c.mGameMoneyBind))));
    setText(r, "lingshigold", "元宝:" + util::CurrencyTransition(double(amount(c.mVCoin) + amount(c.mVCoinBind))));
    setText(r, "lingshigoldls", util::CurrencyTransition(double(amount(c.mVoucher))));
    setText(r, "miaoshuinfozuans", util::numberText(amount(c.mVCoin)));
    setText(r, "miaoshuinfolings", util::numberText(amount(c.mGameMoney)));
    setText(r, "miaoshuinfozuans2", util::numberText(amount(c.mVCoinBind)));
    setText(r, "miaoshuinfolings2", util::numberText(amount(c.mGameMoneyBind)));
    setText(r, "goldLongs", util::numberText(amount(c.mVoucher)));
}

void UpdataFighting() {
    if (!root())
        return;
    if (state.vipLabel)
        state.vipLabel->setString("V" + NetClient.getServerParam(1018).value_or("0"));
    if (state.fightLabel && NetClient.mCharacter.mFightPoint)
        state.fightLabel->setString(util::numberText(*NetClient.mCharacter.mFightPoint));
}

void handlePanelData(const NotifyEvent& event) {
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

    UpdataFighting();
    UpdataMoney();
    auto goumai = HudPart::find<host::Widget>(r, "LTPart_goumai");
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
    HudPart::sendScript("gui.PanelVipnew.onPanelData", {{"actionid", "UILeftTopvip"}});
}

} // namespace UILeftTop
