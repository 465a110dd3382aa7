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

#include <vector>

namespace UICenterBottom {

namespace {

constexpr int kReviveTag = 0x7e51;

struct Entry {
    std::optional<int64_t> id;
    std::string name;
};

struct State {
    std::weak_ptr<host::Widget> root;
    int guard = 1;
    bool listOpen = false;
    std::vector<Entry> entries;
    std::weak_ptr<host::Text> clock;
    std::weak_ptr<host::TextBMFont> fight;
};
State state;

host::WidgetPtr root() {
    auto r = state.root.lock();
    return host::Node::isNull(r) ? nullptr : r;
}

void setText(const std::string& name, const std::string& text) {
    if (auto t = HudPart::find<host::Text>(root(), name))
        t->setString(text);
}

void setGlobe(const std::string& name, int64_t cur, int64_t max, float rotation) {
    auto bar = HudPart::find<UILoadingBar>(root(), name);
    if (!bar)
        return;
    bar->setFormatString("");
    bar->setLabelVisible(false);
    bar->setRotation(rotation);
    bar->setPercent(double(max - cur), double(max));
}

void startRevive() {
    auto label = HudPart::find<host::Text>(root(), "atttableinfo6");
    if (!label)
        return;
    label->stopAllActionsByTag(kReviveTag);
    int64_t at = 0;
    if (auto p = NetClient.getServerParam(11))
        at = static_cast<int64_t>(util::toNumber(*p).value_or(0));
    auto left = std::make_shared<int64_t>(at - host::Clock::wallSeconds());
    if (*left <= 0) {
        label->setString("可复活");
        return;
    }
    std::weak_ptr<host::Text> weak = label;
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

void togglePromote() {
    HudPart::sendScript("gui.PanelTiSheng.handlePanelData", {{"actionid", "init"}});
    state.listOpen = !state.listOpen;
    if (auto panel = HudPart::find<host::Widget>(root(), "promotemianban"))
        panel->setVisible(state.listOpen);
}

void tapGuard() {
    nlohmann::ordered_json body = {{"actionid", state.guard == 2 ? "reqZhaoHui" : "reqZhaoHuan"},
                                   {"params", {{"type", "world"}}}};
    HudPart::sendScript("gui.PanelHuWei.handlePanelData", body);
}

void clickOpen(const std::string& name, const std::string& key) {
    GameEvent::addClickEventListener(HudPart::find<host::Widget>(root(), name),
                                     [key](host::Widget&) { HudPart::openPanel(key); });
}

void clickDo(const std::string& name, std::function<void()> fn) {
    GameEvent::addClickEventListener(HudPart::find<host::Widget>(root(), name),
                                     [fn = std::move(fn)](host::Widget&) { fn(); });
}

void setPromoteVisible(bool v) {
    if (auto p = HudPart::find<host::Widget>(root(), "promote"))
        p->setVisible(v);
}

void fillPromotions(const nlohmann::json& data) {
    state.entries.clear();
    if (data.is_array())
        for (const auto& e : data) {
            Entry entry;
            if (e.is_object()) {
                entry.id = HudPart::integer(e, "id");
                if (auto n = e.find("name"); n != e.end() && n->is_string())
                    entry.name = n->get<std::string>();
            }
            state.entries.push_back(std::move(entry));
        }
    if (auto list = HudPart::find<UITableView>(root(), "sort_itembglist"))
        list->reloadData(double(state.entries.size()), updateListShop, std::nullopt, false);
}

} // namespace

int guardState() {
    return state.guard;
}

void handleExpChange() {
    const auto& c = NetClient.mCharacter;
    if (!c.mCurExperience)
        return;
    if (auto bar = HudPart::find<UILoadingBar>(root(), "LBPart_jytiao"))
        bar->setPercent(*c.mCurExperience, c.mCurrentLevelMaxExp.value_or(0));
}

void handlefreshHPMP() {
    if (!root())
        return;
    auto role = HudPart::mainAvatar();
    if (!role)
        return;
    const auto& g = *role->getNetGhost();
    int64_t hp = g.attrInt(Const::net_hp), maxHp = g.attrInt(Const::net_maxhp);
    int64_t mp = g.attrInt(Const::net_mp), maxMp = g.attrInt(Const::net_maxmp);
    setGlobe("LBPart_hp", hp, maxHp, 90);
    setGlobe("LBPart_mp", mp, maxMp, 88);
    setText("atttableinfo1", util::CurrencyTransition(double(hp)) + "/" + util::CurrencyTransition(double(maxHp)));
    setText("atttableinfo2", util::CurrencyTransition(double(mp)) + "/" + util::CurrencyTransition(double(maxMp)));
    setText("atttableinfo3", util::numberText(g.attrInt(Const::net_zslevel)) + "转" +
                                 util::numberText(g.attrInt(Const::net_level)) + "级");
    auto slicing = NetClient.mCharAttr.find("Slicing");
    setText("atttableinfo4", slicing == NetClient.mCharAttr.end() ? "0" : util::numberText(slicing->second));
    auto dcUp = NetClient.mCharAttr.find("DCUpPer");
    setText("atttableinfo5",
            dcUp == NetClient.mCharAttr.end() ? "0%" : util::numberText(double(dcUp->second) / 100) + "%");
    startRevive();
}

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
        bag->addChild(img);
        mark = img;
    }
    util::asyncload(bag, "img_bag_full", "needload/img_bag_full.png", false);
    mark->setVisible(event.get<bool>("vis", false));
}

void UpdataFighting() {
    auto f = state.fight.lock();
    if (f && NetClient.mCharacter.mFightPoint)
        f->setString(util::numberText(*NetClient.mCharacter.mFightPoint));
}

void onServerTime() {
    auto label = state.clock.lock();
    if (!label || !NetClient.serverTime)
        return;
    label->setString(util::setTimeFormat(*NetClient.serverTime * 1000, 2, 8));
}

void updateListShop(host::Widget& cell) {
    int64_t index = UITableView::entryIndexOf(cell);
    if (index < 1 || index > int64_t(state.entries.size()))
        return;
    const Entry& e = state.entries[size_t(index - 1)];
    cell.setTouchEnabled(true);
    if (auto name = std::dynamic_pointer_cast<host::Text>(cell.findByName("name")))
        name->setString(e.name);
    int64_t id = e.id.value_or(1);
    cell.addClickEventListener([id](host::Widget&) {
        HudPart::sendScript("gui.PanelTiSheng.handlePanelData", {{"actionid", "initmap"}, {"index", id}});
        state.listOpen = false;
        if (auto panel = HudPart::find<host::Widget>(root(), "promotemianban"))
            panel->setVisible(false);
    });
}

void handlePanelData(const NotifyEvent& event) {
    auto body = HudPart::pushBody(event);
    if (!body || !root())
        return;
    std::string type = event.get<std::string>("type");
    if (type == "PanelTiSheng" && body->is_object() && body->value("cmd", nlohmann::json()) == "reqData")
        fillPromotions(body->value("data", nlohmann::json()));
    else if (type == "PanelTiShengguangquan")
        setPromoteVisible(HudPart::integer(*body, "index") == 1);
    if (auto host = HudPart::find<host::Widget>(root(), "effect")) {
        host->removeChildByName("effectSprite");
        if (auto s = util::addEffect(host, "effectSprite", AVATAR_RES::EFFECT, 1140005, util::OptionalPos{200, 75},
                                     host::Vec2{0.5f, 0.5f}, true))
            s->setScale(1.4f);
    }
    game::tishengdsqpanelhelp = root()->findByName("promote");
    game::tishengdsqpanel = root();
    if (!body->is_object())
        return;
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
    return mark->convertToWorldSpaceAR({0, 0});
}

void init_ui(const host::WidgetPtr& r) {
    state = State{};
    if (host::Node::isNull(r))
        return;
    state.root = r;
    host::Rect screen = HudPart::screen();
    r->setAnchorPoint({0.5f, 0});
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
    handleExpChange();
    handlefreshHPMP();
}

} // namespace UICenterBottom
