/*
 * Runs the right-bottom part of the main screen from one file-wide state that holds weak pointers
 * to the widgets plus the player and boss data they show. init_ui must come first: it clears that
 * state, stores the root, hooks the buttons and registers the listeners through which later events
 * arrive. From then on, update polls automatic fighting and the nearby players, while
 * handlePanelData turns server pushes into the boss tip, the red packet and a few switches. Taps
 * lead back out as panel openings, script messages or calls on the main role. Widgets are looked
 * up by name, and a missing one is skipped.
 */
#include "app/ui/UIRightBottom.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/init.h"
#include "app/ui/HudPart.h"
#include "app/ui/HudTargetLinks.h"
#include "app/ui/UIBasicFunc.h"
#include "app/ui/UIBottomTipManager.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UINewsManager.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UISkillModel.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/PixesGhost.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace UIRightBottom {

namespace {

// Separate tags let one kind of action be stopped without disturbing other actions on the same
// widget.
constexpr int kModeMoveTag = 0x5242, kBossTickTag = 0x5243, kHopTag = 0x5244;
constexpr float kPartY = 50;
// Resting heights for the two interface modes. Both pairs are 124 apart (62 to -62, 12 to -112),
// so the bag button and the function box travel the same distance together.
constexpr float kBagCompleteY = 62, kBagSimplifiedY = -62, kFuncCompleteY = 12, kFuncSimplifiedY = -112;
constexpr host::Color4B kDueColour{0x30, 0xff, 0x00, 255}, kWaitColour{0xE7, 0xBA, 0x52, 255};
constexpr const char* kGlowName = "imageFightEffect";
constexpr int kGlowEffect = 1140005;

// Button name in the further-buttons panel, then the panel key it opens; several buttons may share
// a key, as friendBtn and emailBtn do. Keep the 16 equal to the number of entries: with fewer, the
// spare pairs hold null pointers, which init_ui would turn into strings.
constexpr std::array<std::pair<const char*, const char*>, 16> kMoreButtons{{{"panaceaBtn", "main_puzzle"},
                                                                            {"friendBtn", "extend_Contact"},
                                                                            {"payBtn", "main_consign"},
                                                                            {"rankBtn", "extend_Ranking"},
                                                                            {"equipBtn", "main_convert"},
                                                                            {"composeBtn", "main_consign"},
                                                                            {"officalBtn", "main_official"},
                                                                            {"dressBtn", "extend_GuildNew"},
                                                                            {"stoveBtn", "menu_setting"},
                                                                            {"shieldBtn", "extend_Impersonative"},
                                                                            {"emailBtn", "extend_Contact"},
                                                                            {"settingBtn", "menu_setting"},
                                                                            {"cuttingBtn", "extend_Contact"},
                                                                            {"flyBtn", "btn_main_wing"},
                                                                            {"guildBtn", "extend_GuildNew"},
                                                                            {"skillBtn", "main_skill"}}};

// One entry of the pushed boss list. Without an index the row can still be selected, but a tap
// sends no request; upTime counts in seconds from the arrival of the list, on the same scale as
// State::bossSeconds.
struct Boss {
    std::optional<int64_t> index;
    std::string bossName;
    int64_t upTime = 0;
};

// The widgets belong to the scene, so they are held weakly and must be locked and tested at each
// use. A new State{} forgets them all at once.
struct State {
    std::weak_ptr<host::Widget> root, skillTouch, morePanel, monBox, mountBtn, autoDajin;
    bool wheelShown = true, swapping = false;
    // Empty until the first update, so that the first comparison differs whatever the fight state
    // is and the picture gets loaded once.
    std::optional<bool> autoFightShown;
    std::array<std::weak_ptr<host::Widget>, kPlayerRows> rows;
    // Entry i is the player shown in rows[i]; tapRow relies on this match.
    std::vector<mainrole::AimGhost> players;
    std::optional<size_t> tappedRow;
    // The id outlives a reordering of the list: updateMonPlayer colours rows by it, while
    // tappedRow just says which row to turn back at the next tap.
    std::optional<int64_t> tappedPlayer;
    std::weak_ptr<host::Widget> bossTip;
    std::vector<Boss> bosses;
    // Seconds since the present list arrived; tickBosses raises it and updateAndianBoss sets it
    // back to 0.
    int64_t bossSeconds = 0;
    std::optional<size_t> selectedBoss;
    std::weak_ptr<host::Button> redPacket;
    // The raw text of the latest push, sent back when the packet is opened.
    std::string redPacketText;
};
State state;

// Gives null both for an expired pointer and for a node that isNull rejects, so callers need a
// single test.
host::WidgetPtr root() {
    auto r = state.root.lock();
    return host::Node::isNull(r) ? nullptr : r;
}

host::WidgetPtr widget(const std::string& name) {
    return HudPart::find<host::Widget>(root(), name);
}

// The picture of a button (normal state) or an image.
void setPicture(const host::WidgetPtr& w, const std::string& name) {
    // A null widget fails both casts, so callers may pass the result of a lookup unchecked.
    if (auto b = std::dynamic_pointer_cast<host::Button>(w))
        b->loadTextureNormal(name, host::TextureResType::Plist);
    else if (auto i = std::dynamic_pointer_cast<host::ImageView>(w))
        i->loadTexture(name, host::TextureResType::Plist);
}

void setText(const host::NodePtr& parent, const std::string& name, const std::string& text) {
    if (auto t = HudPart::find<host::Text>(parent, name))
        t->setString(text);
}

// For buttons with a simple click listener; sharedButton instead registers through UIRedPoint and
// takes the widget itself, so it also serves widgets looked up under another parent.
void plainClick(const std::string& name, std::function<void()> action) {
    if (auto w = widget(name)) {
        w->setTouchEnabled(true);
        GameEvent::addClickEventListener(w, [action = std::move(action)](host::Widget&) { action(); });
    }
}

void sharedButton(const host::WidgetPtr& w, std::function<void()> action) {
    if (w)
        UIRedPoint::addUIPoint(w, [action = std::move(action)](host::Widget&, host::TouchEventType) { action(); });
}

// Pins the bottom right corner to the screen's right edge, less the configured gap. With a screen
// origin of 0, a width of 1136 and a gap of 20, the corner lands at x 1116, y 50.
void anchorPart() {
    auto r = root();
    if (!r)
        return;
    // A missing setting counts as 0, and so does a NaN or infinite one, which would otherwise go
    // straight into the position.
    auto gap = util::jsonNumber(UserConfig::getConf("skilljianju")).value_or(0);
    if (!std::isfinite(gap))
        gap = 0;
    host::Rect screen = HudPart::screen();
    r->setAnchorPoint({1, 0});
    r->setPosition(screen.origin.x + screen.size.width - float(gap), screen.origin.y + kPartY);
}

void toggleAutoFight() {
    if (MainRole.state._autoFight)
        MainRole.stopAutoFight();
    else
        MainRole.startAutoFight();
}

// The button appears only while an item lies in the mount slot. Its picture follows the avatar's
// net_mount attribute; with no avatar or ghost yet, it shows the unmounted picture.
void updateMount() {
    auto mount = state.mountBtn.lock();
    if (host::Node::isNull(mount))
        return;
    if (!NetClient.getNetItem(Const::ITEM_MOUNT_POSITION)) {
        mount->setVisible(false);
        return;
    }
    mount->setVisible(true);
    auto me = HudPart::mainAvatar();
    const bool mounted = me && me->getNetGhost() && me->getNetGhost()->attrInt(Const::net_mount) > 0;
    setPicture(mount, mounted ? "menu_zuoqi_down" : "menu_zuoqi_up");
}

// Reacts to the "fight" key alone. "start" adds the glow, and any other state takes it away and
// restores the plain picture.
void onQuickButtonState(const NotifyEvent& e) {
    if (e.get<std::string>("key") != "fight")
        return;
    auto fight = widget("imageFigthState");
    if (e.get<std::string>("state") == "start") {
        if (fight)
            if (auto glow =
                    util::addEffect(fight, kGlowName, AVATAR_RES::EFFECT, kGlowEffect, util::OptionalPos{50, 50}))
                glow->setScale(1.5f);
        // The character runs while it fights automatically.
        HudPart::sendScript("player.change_speed_run", nlohmann::ordered_json::object());
        return;
    }
    if (fight) {
        if (auto glow = fight->getChildByName(kGlowName)) {
            glow->stopAllActions();
            glow->removeFromParent();
        }
        setPicture(fight, "RBPart_zhandou");
    }
}

// Moves a widget only when it is short of the height for the mode, so a repeated event starts
// nothing. The present height decides, not the last mode: a bag button at y 0 on its way down is
// below 62 and turns back up when the complete mode returns.
void moveY(const std::string& name, bool complete, float completeY, float simplifiedY) {
    auto w = widget(name);
    if (!w)
        return;
    const float y = w->getPosition().y;
    float to = 0;
    if (complete && y < completeY)
        to = completeY;
    else if (!complete && y > simplifiedY)
        to = simplifiedY;
    else
        return;
    // The earlier move has to go first, or two moves would pull at the position together.
    w->stopActionByTag(kModeMoveTag);
    auto move = host::MoveTo::create(kModeMoveSeconds, {w->getPosition().x, to});
    move->setTag(kModeMoveTag);
    w->runAction(move);
}

void onSwitchMode(const NotifyEvent& e) {
    const int mode = e.get<int>("mode");
    if (mode != Const::UI_COMPLETE && mode != Const::UI_SIMPLIFIED)
        return;
    const bool complete = mode == Const::UI_COMPLETE;
    moveY("btn_main_bag", complete, kBagCompleteY, kBagSimplifiedY);
    moveY("box_basic_func", complete, kFuncCompleteY, kFuncSimplifiedY);
}

// Trades the skill wheel for the panel of further buttons, or back. The wheel must exist, the
// panel need not.
void swapBlocks() {
    auto wheel = state.skillTouch.lock();
    auto more = state.morePanel.lock();
    // Taps during a running swap are dropped; otherwise two sets of moves and fades would overlap
    // on the same widgets.
    if (state.swapping || host::Node::isNull(wheel))
        return;
    state.swapping = true;
    // Goes into the wheel's sequence in both directions, because the wheel is known to exist here.
    // Without this step swapping would stay true and the button would answer no more.
    auto ended = host::CallFunc::create([] {
        state.swapping = false;
        setPicture(widget("changeBtn"), "RBPart_qiehuan");
    });
    const bool toMore = state.wheelShown;
    // Flipped at the start, so view() already reports the coming block while the animation runs.
    state.wheelShown = !toMore;
    // The block that fades out is hidden at the end, so that its buttons take no touches.
    auto fadeIn = [](const host::WidgetPtr& w, host::Vec2 to, const host::ActionPtr& then) {
        // The earlier fade-out ended with Hide, so the widget must be made visible before it can
        // fade in.
        w->setVisible(true);
        std::vector<host::ActionPtr> steps{
            host::Spawn::create({host::MoveTo::create(kSwapSeconds, to), host::FadeIn::create(kSwapSeconds)})};
        if (then)
            steps.push_back(then);
        w->runAction(host::Sequence::create(std::move(steps)));
    };
    auto fadeOut = [](const host::WidgetPtr& w, host::Vec2 to, const host::ActionPtr& then) {
        std::vector<host::ActionPtr> steps{
            host::Spawn::create({host::MoveTo::create(kSwapSeconds, to), host::FadeOut::create(kSwapSeconds)}),
            host::Hide::create()};
        if (then)
            steps.push_back(then);
        w->runAction(host::Sequence::create(std::move(steps)));
    };
    if (toMore) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_UPDATE_MENUDICT,
                                            {{"menus", {{"btn_right_bottom", 1}}}, {"mName", "btn_right_bottom"}}));
        fadeOut(wheel, {600, 0}, ended);
        if (more)
            fadeIn(more, {-100, 0}, nullptr);
        return;
    }
    fadeIn(wheel, {0, 0}, ended);
    if (more)
        fadeOut(more, {400, 0}, nullptr);
}

// The bound is tested here because the row indexes a fixed array.
void setRowLook(size_t row, bool tapped) {
    if (row >= kPlayerRows)
        return;
    if (auto r = state.rows[row].lock())
        setPicture(HudPart::find<host::Widget>(r, "atkbg"), tapped ? "common_atk_orange" : "common_atk_red");
}

// The row may have emptied since it was drawn, hence the test against the present players. The old
// row is turned back before the new one is marked, so tapping the same row twice leaves it marked.
void tapRow(size_t row) {
    if (row >= state.players.size() || row >= kPlayerRows)
        return;
    if (state.tappedRow)
        setRowLook(*state.tappedRow, false);
    state.tappedRow = row;
    state.tappedPlayer = state.players[row].mID;
    setRowLook(row, true);
    HudTarget::selectSomeOne(state.players[row].mID);
    HudTarget::quickAttack();
}

void askQuit() {
    NotifyEvent ask(
        Notify::EVENT_SHOW_TIPS,
        {{"str", "confirm"}, {"lblConfirm", "确认要退出游戏嘛！"}, {"btnConfirm", "确认"}, {"btnCancel", "取消"}});
    // The callback travels as a ref beside the JSON fields, since JSON cannot hold a function. It
    // closes the dialogue before leaving for the character selection.
    ask.setRef("confirmCallBack", std::function<void()>([] {
                   NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HIDE_TIPS, {{"str", "confirm"}}));
                   game::ExitToReSelect();
               }));
    NetClient.dispatchEvent(ask);
}

// ---- boss list tip

void fillBossRow(host::Widget& clone) {
    // Entries count from 1 and bosses from 0. The k < 1 test comes first because a negative number
    // cast to size_t would become huge.
    const int64_t k = UITableView::entryIndexOf(clone);
    if (k < 1 || size_t(k) > state.bosses.size())
        return;
    const size_t i = size_t(k - 1);
    const Boss& boss = state.bosses[i];
    if (auto select = clone.findByName("imgSelect"))
        select->setVisible(state.selectedBoss == i);
    auto self = std::dynamic_pointer_cast<host::Widget>(clone.shared_from_this());
    if (self) {
        self->setTouchEnabled(true);
        std::optional<int64_t> index = boss.index;
        // The handler keeps copies of the position and index rather than a reference to the boss,
        // whose vector is replaced by the next push.
        UIRedPoint::addUIPoint(self, [i, index](host::Widget&, host::TouchEventType) {
            if (index)
                HudPart::sendScript("mon.bossRefresh.onPanelData", {{"actionid", "reqGotoTarget"}, {"index", *index}});
            state.selectedBoss = i;
            // Goes over all the entries, so the mark leaves the old row as it reaches the new one;
            // entries without a row model are passed over.
            if (auto tip = state.bossTip.lock())
                if (auto list = HudPart::find<UITableView>(tip, "listBoss"))
                    for (size_t r = 1; r <= state.bosses.size(); ++r)
                        if (auto row = list->getModelByIndex(int64_t(r)))
                            if (auto select = row->findByName("imgSelect"))
                                select->setVisible(r - 1 == i);
        });
    }
    setText(self, "bossName", boss.bossName);
    if (auto count = HudPart::find<host::Text>(self, "bossCount")) {
        // Comparing first keeps the result from going below 0. With upTime 90 and 30 seconds
        // counted, 60 remain; from the 90th second on it is 0 and the row turns to the due colour.
        const int64_t r = boss.upTime <= state.bossSeconds ? 0 : boss.upTime - state.bossSeconds;
        count->setString(bossCountText(r));
        count->setTextColor(r <= 0 ? kDueColour : kWaitColour);
    }
}

// Each second the counter rises and the rows in view count down.
void tickBosses() {
    ++state.bossSeconds;
    auto tip = state.bossTip.lock();
    auto list = tip ? HudPart::find<UITableView>(tip, "listBoss") : nullptr;
    if (!list)
        return;
    for (size_t r = 1; r <= state.bosses.size(); ++r)
        if (auto row = list->getModelByIndex(int64_t(r)))
            fillBossRow(*row);
}

// Returns the present tip or builds it on first use, with its handlers attached once. Null means
// there is no part or the layout did not load.
host::WidgetPtr loadBossTip() {
    if (auto tip = state.bossTip.lock(); tip && !tip->isReleased())
        return tip;
    auto r = root();
    auto tip = UILayoutLoader::load("uilayout/anDianTip.uif");
    if (!r || !tip)
        return nullptr;
    tip->setAnchorPoint({0, 0.5f});
    tip->setPosition(-400, 330);
    r->addChild(tip);
    // From here the part owns the tip as its child; the state just watches it.
    state.bossTip = tip;
    for (const char* name : {"imgTitleBg", "imgBg"})
        if (auto w = HudPart::find<host::Widget>(tip, name))
            w->setTouchEnabled(true);
    if (auto link = HudPart::find<host::Widget>(tip, "labLink")) {
        link->setTouchEnabled(true);
        GameEvent::addClickEventListener(link, [](host::Widget&) { HudPart::openPanel("panel_minimap"); });
    }
    if (auto fold = HudPart::find<host::Widget>(tip, "btnShou")) {
        fold->setTouchEnabled(true);
        // The handler sits on a child of the tip, so a strong pointer in it would make the tip
        // keep itself alive.
        std::weak_ptr<host::Widget> weakTip = tip;
        GameEvent::addClickEventListener(fold, [weakTip](host::Widget& button) {
            auto t = weakTip.lock();
            auto list = t ? t->findByName("listBoss") : nullptr;
            auto bg = t ? t->findByName("imgBg") : nullptr;
            // Read before anything changes, so the list and its background get the same new
            // visibility and cannot drift apart.
            const bool open = list && list->isVisible();
            for (const auto& n : {list, bg})
                if (n)
                    n->setVisible(!open);
            button.setRotation(open ? 90 : 0);
        });
    }
    return tip;
}

// Tolerates bad input: anything but an array gives an empty list, entries that are not objects are
// skipped, and a missing upTime becomes 0, which shows as due at once.
std::vector<Boss> decodeBosses(const nlohmann::json& list) {
    std::vector<Boss> out;
    if (!list.is_array())
        return out;
    for (const auto& e : list) {
        if (!e.is_object())
            continue;
        Boss b;
        b.index = HudPart::integer(e, "index");
        if (auto n = e.find("bossName"); n != e.end() && n->is_string())
            b.bossName = n->get<std::string>();
        b.upTime = HudPart::integer(e, "upTime").value_or(0);
        out.push_back(std::move(b));
    }
    // Soonest first. The sort is stable, so equal times keep the server's order: 90, 0, 90 becomes
    // 0, then the first 90, then the second.
    std::stable_sort(out.begin(), out.end(), [](const Boss& a, const Boss& b) { return a.upTime < b.upTime; });
    return out;
}

// ---- red packet

void openRedPacket() {
    auto button = state.redPacket.lock();
    if (host::Node::isNull(button))
        return;
    // Touches go off before the animation starts, so a second tap cannot send the opening twice.
    button->setTouchEnabled(false);
    auto parent = button->getParent();
    if (!parent)
        return;
    auto anim = host::Sprite::createWithSpriteFrameName("icon_red_packet");
    anim->setName("animSprite");
    anim->setBlendAdditive(true);
    anim->setPosition(button->getPosition().x - 24, button->getPosition().y + 2);
    parent->addChild(anim, button->getLocalZOrder() + 1);
    // A weak pointer, so that the pending animation does not keep the button alive.
    std::weak_ptr<host::Button> weak = button;
    // Our opening: the packet's glow swells and fades in half a second.
    anim->runAction(
        host::Sequence::create({host::Spawn::create({host::ScaleTo::create(0.3, 1.3f), host::FadeOut::create(0.5)}),
                                host::CallFunc::create([weak] {
                                    // Runs after the longer of the two parallel effects, at 0.5
                                    // seconds, and reads the text at that moment: a push arriving
                                    // in between replaces what is sent.
                                    NetClient.PushScriptTable("npc.hongbao.openHongBao", state.redPacketText);
                                    if (auto b = weak.lock())
                                        b->setVisible(false);
                                }),
                                host::RemoveSelf::create()}));
}

void showRedPacket(const std::string& text, const nlohmann::json& body) {
    auto r = root();
    if (!r)
        return;
    auto button = state.redPacket.lock();
    // The button is built once and reused by later pushes, which renew its text, visibility and
    // touch.
    if (host::Node::isNull(button)) {
        button = host::Button::create();
        button->loadTextures("icon_red_packet", "icon_red_packet", "", host::TextureResType::Plist);
        button->setName("btnhongbao");
        host::Rect screen = HudPart::screen();
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(-screen.size.width / 2, screen.size.height / 2 - 100);
        r->addChild(button);
        state.redPacket = button;
    }
    state.redPacketText = text;
    auto visible = body.find("visible");
    // Shown only for a real boolean true; a missing field or the number 1 hides it.
    button->setVisible(visible != body.end() && visible->is_boolean() && visible->get<bool>());
    button->setTouchEnabled(true);
    GameEvent::addClickEventListener(button, [](host::Widget&) { openRedPacket(); });
    button->stopActionByTag(kHopTag);
    // The four moves add up to zero (10 - 5 + 5 - 10), so the button does not creep away as the
    // cycle repeats. One cycle takes 1.3 seconds, the first of them at rest.
    auto hop = host::RepeatForever::create(host::Sequence::create(
        {host::DelayTime::create(1), host::MoveBy::create(0.1, {0, 10}), host::MoveBy::create(0.05, {0, -5}),
         host::MoveBy::create(0.05, {0, 5}), host::MoveBy::create(0.1, {0, -10})}));
    hop->setTag(kHopTag);
    button->runAction(hop);
}

// The names are matched exactly as written, odd spellings included. A name the layout lacks leaves
// its action unhooked.
void hookButtons() {
    sharedButton(widget("btn_main_bag"), [] { HudPart::openPanel("menu_bag"); });
    plainClick("main_youjian", [] { HudPart::openPanel("extend_Avatarnew"); });
    plainClick("imageFigthState333", [] { HudPart::openPanel("menu_bag"); });
    plainClick("main_shiqu", [] { NetClient.useBackStoneMainland(); });
    plainClick("recharge", [] { HudPart::openPanel("extend_Recharge"); });
    plainClick("main_shezhi", [] { HudPart::openPanel("extend_Cruise"); });
    plainClick("RBPart_zbskill", [] { HudPart::openPanel("panel_quickset"); });
    plainClick("hecheng", [] { HudPart::openPanel("Panel_Compound"); });
    plainClick("forgeBtn", askQuit);
    plainClick("targetBtn", [] {
        // Showing this box also starts the player query, which update makes only while the box is
        // visible.
        if (auto box = state.monBox.lock())
            box->setVisible(!box->isVisible());
    });
    if (auto bg = widget("targetBtnBg"))
        bg->setScale(0.9f);
    plainClick("mainui_auto_dajin", [] {
        HudPart::sendScript("gui.PanelBoss.onPanelData",
                            {{"actionid", "reqEnterBossFuBen"}, {"params", nlohmann::ordered_json{{"index", 1}}}});
    });
    plainClick("mountBtn", [] { NetClient.ChangeMount(); });
    plainClick("imageFigthState", toggleAutoFight);
    plainClick("changeBtn", swapBlocks);
}

} // namespace

std::string hpText(int64_t hp, int64_t maxHp) {
    int64_t percent = 0;
    // Cut down, not rounded, and capped at 100. 50 of 200 gives 25%, while 1 of 200 is half a per
    // cent, becomes 0 and reads as dead.
    if (maxHp > 0 && hp > 0)
        percent = int64_t(std::min(100.0, double(hp) / double(maxHp) * 100));
    return percent == 0 ? "陣亡" : std::to_string(percent) + "%";
}

std::string bossCountText(int64_t remaining) {
    if (remaining <= 0)
        return "可击杀";
    // Minutes and seconds only: the hours drop out.
    return util::setTimeFormat(remaining % 3600 * 1000, 3) + " 后刷新";
}

void updateMonPlayer(const std::vector<mainrole::AimGhost>& list) {
    // Copies at most four players, so the row index stays within both the list and the row
    // widgets.
    state.players.assign(list.begin(), list.begin() + int64_t(std::min(kPlayerRows, list.size())));
    for (size_t i = 0; i < kPlayerRows; ++i) {
        auto row = state.rows[i].lock();
        if (!row)
            continue;
        if (i >= state.players.size()) {
            // Left-over rows are hidden; otherwise they would go on showing players from an
            // earlier, longer list.
            row->setVisible(false);
            continue;
        }
        const mainrole::AimGhost& p = state.players[i];
        row->setVisible(true);
        setText(row, "lbl_name", p.mName);
        setText(row, "lbl_level", util::numberText(p.mLevel));
        setText(row, "lbl_hp", hpText(p.mHp, p.mMaxHp));
        // The mark follows the player's id. If the tapped player slips from the first row to the
        // third, the third turns orange and the first red.
        setRowLook(i, state.tappedPlayer == p.mID);
    }
}

void updateAndianBoss(const nlohmann::json& list) {
    auto tip = loadBossTip();
    if (!tip)
        return;
    tip->setVisible(true);
    // The list, counter and selection must be renewed before reloadData below, because fillBossRow
    // reads all three.
    state.bosses = decodeBosses(list);
    state.bossSeconds = 0;
    state.selectedBoss.reset();
    if (auto link = HudPart::find<host::Widget>(tip, "labLink")) {
        // Stops the ticker of the previous list; with two running, the counter would rise by 2
        // each second.
        link->stopActionByTag(kBossTickTag);
        auto tick = host::RepeatForever::create(
            host::Sequence::create({host::DelayTime::create(1), host::CallFunc::create([] { tickBosses(); })}));
        tick->setTag(kBossTickTag);
        link->runAction(tick);
    }
    if (auto listBoss = HudPart::find<UITableView>(tip, "listBoss"))
        listBoss->reloadData(double(state.bosses.size()), fillBossRow);
}

// Sorts pushes by their type and ignores unknown ones. A boss push without a body still shows the
// tip, with an empty list.
void handlePanelData(const NotifyEvent& event) {
    if (!root())
        return;
    const std::string type = event.get<std::string>("type");
    auto body = HudPart::pushBody(event);
    if (type == "weiZhiAnDian") {
        updateAndianBoss(body ? *body : nlohmann::json::array());
    } else if (type == "hideWeiZhiAnDian") {
        if (auto tip = state.bossTip.lock())
            tip->setVisible(false);
    } else if (type == "PanelAutoDajin") {
        if (auto b = state.autoDajin.lock())
            b->setVisible(true);
    } else if (type == "startAutoFight") {
        MainRole.startAutoFight();
    } else if (type == "showhongbao") {
        // Both forms are passed on: the parsed body decides the visibility, the raw text is kept
        // for the reply.
        if (body && body->is_object())
            showRedPacket(event.get<std::string>("data"), *body);
    }
}

void updatepos() {
    anchorPart();
}

void update() {
    auto r = root();
    if (!r)
        return;
    const bool fighting = MainRole.state._autoFight;
    // The picture is loaded again only when the fight state has changed since the last refresh.
    if (state.autoFightShown != fighting) {
        state.autoFightShown = fighting;
        setPicture(widget("main_autofight"), fighting ? "btn_auto_on" : "btn_auto");
    }
    UIBottomTipManager::update();
    // Skips the search for nearby players while their box is hidden.
    if (auto box = state.monBox.lock(); box && box->isVisible())
        updateMonPlayer(HudTarget::aimGhosts(Const::GHOST_PLAYER, NetClient.mAttackMode));
    // The nearby-ghost query yields no NPCs, so the NPC box stays hidden.
    if (auto npc = widget("npcBox"))
        npc->setVisible(false);
}

void init_ui(const host::WidgetPtr& rightBottom) {
    // Cleared even when the given widget is null, so nothing of an earlier part stays behind.
    state = State{};
    if (host::Node::isNull(rightBottom))
        return;
    // Must come before the lookups and anchorPart below, which all go through root().
    state.root = rightBottom;
    anchorPart();
    hookButtons();
    NetClient.proxy(rightBottom)
        .addEventListener(std::string(Notify::EVENT_QUICKBUTTON_STATE), onQuickButtonState)
        .addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), handlePanelData)
        .addEventListener(std::string(Notify::EVENT_SWITCH_UI_MODE), onSwitchMode)
        .addEventListener(std::string(Notify::EVENT_MOUNT_CHANGE), [](const NotifyEvent&) { updateMount(); });
    state.mountBtn = widget("mountBtn");
    state.autoDajin = widget("mainui_auto_dajin");
    updateMount();
    auto monBox = widget("monBox");
    state.monBox = monBox;
    for (size_t i = 0; i < kPlayerRows; ++i) {
        auto row = HudPart::find<host::Widget>(monBox, "item" + std::to_string(i + 1));
        state.rows[i] = row;
        if (auto atk = HudPart::find<host::Widget>(row, "atkbg")) {
            atk->setTouchEnabled(true);
            // The row number is captured by value; tapRow looks up who stands in that row at the
            // time of the tap.
            GameEvent::addClickEventListener(atk, [i](host::Widget&) { tapRow(i); });
        }
    }
    auto skillTouch = widget("skill_touch");
    state.skillTouch = skillTouch;
    sharedButton(HudPart::find<host::Widget>(skillTouch, "main_autofight"), toggleAutoFight);
    UISkillModel::init(skillTouch);
    UIBasicFunc::init(widget("box_basic_func"));
    UIBottomTipManager::init(rightBottom);
    UINewsManager::init(HudPart::find<UITableView>(rightBottom, "tipsList"));
    auto more = widget("moreBtnPanel");
    state.morePanel = more;
    if (more) {
        // Out of view until swapped in.
        more->setPosition(400, 0);
        more->setOpacity(0);
        more->setVisible(false);
        for (const auto& [name, panel] : kMoreButtons) {
            // The handler holds its own copy of the key.
            std::string key = panel;
            sharedButton(HudPart::find<host::Widget>(more, name), [key] { HudPart::openPanel(key); });
        }
    }
    HudPart::sendScript("gui.PanelBoss.onPanelData", {{"actionid", "reqBind"}});
}

// Forgets the widgets and data but removes nothing from the scene; update and handlePanelData then
// do nothing until init_ui runs again.
void reset() {
    state = State{};
}

// A copy of the present values; later changes do not reach it. built is worked out anew from the
// root, so it turns false once the part is gone.
View view() {
    View v;
    v.built = root() != nullptr;
    v.wheelShown = state.wheelShown;
    v.swapping = state.swapping;
    v.tappedPlayer = state.tappedPlayer;
    v.players = state.players.size();
    v.bossSeconds = state.bossSeconds;
    v.bosses = state.bosses.size();
    return v;
}

} // namespace UIRightBottom
