// Target frames, boss bars and the low-HP warning of the game scene.
#include "app/Const.h"
#include "app/GlobalDef.h"
#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/util/AnnounceText.h"
#include "app/util/Encoding.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "app/zuvek/ui/UISceneGameModules.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/Display.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Accepts a null root, so the helpers built on it can be called for a frame whose layout did not
// load.
host::NodePtr child(const host::NodePtr& root, const std::string& name) {
    return host::Node::isNull(root) ? nullptr : util::getChildFromNode(root, name);
}

// A missing child and a child that is not a Text both end as a null cast, and the call then does
// nothing.
void setText(const host::NodePtr& root, const std::string& name, const std::string& text) {
    if (auto t = std::dynamic_pointer_cast<host::Text>(child(root, name)))
        t->setString(text);
}

void setShown(const host::NodePtr& root, const std::string& name, bool visible) {
    if (auto n = child(root, name))
        n->setVisible(visible);
}

std::shared_ptr<UILoadingBar> barOf(const host::NodePtr& root, const std::string& name) {
    return std::dynamic_pointer_cast<UILoadingBar>(child(root, name));
}

// The bar's fill picture (its child "imageui") takes a sprite frame.
void setBarPicture(const std::shared_ptr<UILoadingBar>& bar, const std::string& frame) {
    if (auto img = std::dynamic_pointer_cast<host::ImageView>(child(bar, "imageui")))
        img->loadTexture(frame, host::TextureResType::Plist);
}

// A frame that does not exist counts as hidden, which lets callers branch on visibility without a
// null test of their own.
bool isVisible(const host::NodePtr& n) {
    return !host::Node::isNull(n) && n->isVisible();
}

int64_t attr(const core::NetGhostPtr& g, int index) {
    return g ? g->attrInt(index) : 0;
}

// "taskjianju": the target frame's offset from the left edge; 0 when unset or not a number.
float taskOffset() {
    const nlohmann::json v = UserConfig::getConf("taskjianju");
    if (!v.is_number())
        return 0;
    const double d = v.get<double>();
    return std::isfinite(d) ? static_cast<float>(d) : 0.f;
}

void extendVisible(bool visible) {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_EXTEND_VISIBLE, {{"visible", visible}}));
}

// Ceiling of a / b for b >= 1 and a >= 0.
int64_t ceilDiv(int64_t a, int64_t b) {
    // Adding b - 1 before the division rounds up: 950 / 100 becomes 1049 / 100 = 10, while 900 /
    // 100 becomes 999 / 100 = 9.
    return a <= 0 ? 0 : (a + b - 1) / b;
}

} // namespace

const std::string& UISceneGameObject::colorlist(int index) {
    static const std::array<std::string, 6> kColours{
        "img_bossMonster_hp_bgnew", "mian_xtc", "mian_xtl", "mian_xtls", "mian_xtzs", "mian_xtl"};
    // An index outside 0 to 5 is pulled to the nearest end. Entry 5 is the same picture as entry
    // 2.
    return kColours[static_cast<size_t>(std::clamp(index, 0, 5))];
}

// Returns the 1-based number of the first bar whose upper end reaches hp. With 100 HP per bar and
// 10 bars, 250 and 300 both give 3, 301 gives 4, 0 gives 1, and anything above 1000 gives 0.
int UISceneGameObject::getCurHpIndex(int64_t hp, int64_t hpPerBar, int64_t bars) {
    for (int64_t i = 1; i <= bars; ++i)
        if (hp <= i * hpPerBar)
            return static_cast<int>(i);
    return 0;
}

// ---------------------------------------------------------------- building

void UISceneGameObject::buildTargetFrames() {
    // Needs m_st.scene to be set. The three layouts load independently: if one fails, its members
    // in m_st are not assigned here, which is why the other methods test them before use. All
    // three frames start hidden and are anchored at their top edge, so the height given is where
    // that edge hangs.
    const host::Size win = screenSize();
    if (auto boss = UILayoutLoader::load("uilayout/UIPlayernew.uif")) {
        boss->setAnchorPoint({0.5f, 1});
        boss->setPosition(win.width / 2, win.height * 0.95f);
        boss->setVisible(false);
        m_st.scene->addChild(boss, 8);
        m_st.uiPlayernew = boss;
        m_st.LBPart_hp1 = barOf(boss, "lifebar_bj");
        m_st.LBPart_hp = barOf(boss, "lifebar_dq");
        for (const auto& bar : {m_st.LBPart_hp1, m_st.LBPart_hp})
            if (bar)
                bar->setFormatString("");
    }
    if (auto frame = UILayoutLoader::load("uilayout/UImonsternew.uif")) {
        frame->setAnchorPoint({0, 1});
        frame->setPosition(taskOffset(), win.height * 0.65f);
        frame->setVisible(false);
        m_st.scene->addChild(frame, 8);
        m_st.uimonsternew = frame;
        if (auto bar = barOf(frame, "img_bossMonster_head_bgnewhp")) {
            m_st.monsterBar = bar;
            bar->setFontSize(14);
            bar->enableOutline({0, 0, 0, 255}, 1);
            bar->setFormatString("");
            bar->setFormat2String("(%.1f%%)");
            bar->setPercent(1, 1);
        }
        // Makes a child clickable; a child that is missing from the layout or is not a Widget is
        // skipped, so the remaining buttons still work.
        auto onTap = [](const host::NodePtr& n, std::function<void()> fn) {
            if (auto w = std::dynamic_pointer_cast<host::Widget>(n)) {
                w->setTouchEnabled(true);
                w->addClickEventListener([fn = std::move(fn)](host::Widget&) { fn(); });
            }
        };
        // The listeners belong to widgets inside the frame. A shared pointer captured there would
        // let the frame keep itself alive through its own children, so they hold weak ones and
        // lock them on each tap.
        std::weak_ptr<host::Widget> weakFrame = frame;
        onTap(child(frame, "newCommonUI_close"), [weakFrame] {
            if (auto f = weakFrame.lock())
                f->setVisible(false);
            core::GhostManager::getInstance().selectGhost(0);
        });
        host::NodePtr menu = child(frame, "newCommonUI_tipsbb1");
        std::weak_ptr<host::Node> weakMenu = menu;
        onTap(child(frame, "LCPart_rwtx"), [weakMenu] {
            if (auto m = weakMenu.lock())
                m->setVisible(!m->isVisible());
        });
        // The menu acts on the shown target while it can still be looked up.
        auto targetName = [this]() -> std::optional<std::string> {
            // The id is read at the moment of the tap, so the buttons follow whichever target is
            // shown then, not the one present when the frame was built.
            auto g = core::NativeNetClient::getInstance().getGhostByID(m_st.showTargetID);
            if (!g)
                return std::nullopt;
            return g->attrText(Const::net_name);
        };
        onTap(child(frame, "Button_xuanye1"), [targetName] {
            if (auto name = targetName())
                NetClient.CheckPlayerEquip(*name);
        });
        onTap(child(frame, "Button_xuanye2"), [targetName] {
            if (auto name = targetName()) {
                // The chat target and the left-bottom part receive the name before the event that
                // opens the chat panel goes out. If no module or operation answers to that name,
                // the call just returns false and the panel is still requested.
                NetClient.m_strPrivateChatTarget = *name;
                scenemodules::call("UILeftBottom", "setPrivatePlayerName",
                                   NotifyEvent("setPrivatePlayerName", {{"name", *name}}));
                NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "panel_chatnew"}, {"tab", 6}}));
            }
        });
        onTap(child(frame, "Button_xuanye3"), [targetName] {
            auto name = targetName();
            // Membership of a group is tested first, so the alert appears without a group even if
            // the target is already gone. Inside a group, a vanished target means that nothing
            // happens.
            if (NetClient.mCharacter.mGroupID != 0) {
                if (name)
                    NetClient.InviteGroup(*name);
            } else {
                NetClient.alertLocalMsg("你还没有队伍！", "alert");
            }
        });
        onTap(child(frame, "Button_xuanye4"), [targetName] {
            if (auto name = targetName())
                NetClient.FriendChange(*name, 100);
        });
        onTap(child(frame, "Button_xuanye5"), [targetName] {
            if (auto name = targetName()) {
                NetClient.FriendChange(*name, 102);
                NetClient.alertLocalMsg("已拉黑玩家！", "alert");
            }
        });
        onTap(child(frame, "Button_xuanye6"), [weakMenu] {
            if (auto m = weakMenu.lock())
                m->setVisible(false);
        });
    }
    // This is the frame in which setBossDropShow looks for "box_boss" and its drop slots.
    if (auto head = UILayoutLoader::load("uilayout/UIPlayer.uif")) {
        head->setAnchorPoint({0.5f, 1});
        head->setPosition(win.width / 2, win.height);
        head->setVisible(false);
        m_st.scene->addChild(head, 8);
        m_st.uiPlayer = head;
    }
}

// ---------------------------------------------------------------- showing and hiding

void UISceneGameObject::showUIPlayer(int64_t ghostId) {
    // A map with a nonzero map_fightstate shows no target frame at all; whatever is on screen
    // stays as it is.
    if (auto map = core::NativeNetClient::getInstance().getMap(); map && map->getSwitch(Const::map_fightstate) != 0)
        return;
    // Nothing is touched until both the avatar and the ghost record are found, so a failed lookup
    // leaves the previous target and its frame in place.
    if (!core::GhostManager::getInstance().getPixesAvatarByID(ghostId) || !m_st.uimonsternew)
        return;
    auto g = core::NativeNetClient::getInstance().getGhostByID(ghostId);
    if (!g)
        return;
    if (m_st.uiPlayernew)
        m_st.uiPlayernew->setVisible(false);
    m_st.uimonsternew->setVisible(true);
    const std::string name = g->attrText(Const::net_name);
    const std::string level = "Lv." + std::to_string(attr(g, Const::net_level));
    const int64_t hp = attr(g, Const::net_hp), maxhp = attr(g, Const::net_maxhp);
    m_st.showTargetID = ghostId;
    const host::NodePtr frame = m_st.uimonsternew;
    // The kind comes from m_st.ghostType, not from the ghost itself, so it has to be set before
    // this call; unset counts as 0.
    const int kind = m_st.ghostType.value_or(0);
    if (kind == Const::GHOST_PLAYER || kind == Const::GHOST_THIS) {
        if (m_st.monsterBar)
            m_st.monsterBar->setPercent(static_cast<double>(hp), static_cast<double>(maxhp));
        setText(frame, "name", name);
        setText(frame, "level", level);
        setShown(frame, "LCPart_gwtx", false);
        setShown(frame, "LCPart_rwtx", true);
        setShown(frame, "affiliation", false);
        extendVisible(false);
        return;
    }
    if (kind != Const::GHOST_MONSTER)
        return;
    // The boss frame is shown for every monster at first, because updateMonsterOwner returns at
    // once while it is hidden. For an ordinary monster it is hidden again further down.
    if (m_st.uiPlayernew)
        m_st.uiPlayernew->setVisible(true);
    // Has to be set before updateMonsterOwner, which looks the owner up by this id.
    m_st.shownMonsterID = ghostId;
    updateMonsterOwner();
    // The text becomes part of a picture path, so an empty name or one that isSafeResName rejects
    // is replaced by a fixed portrait.
    std::string head = g->attrText(Const::net_show_head);
    if (head.empty() || !util::isSafeResName(head, "monster portrait"))
        head = "31003";
    if (auto img = std::dynamic_pointer_cast<host::ImageView>(child(m_st.uiPlayernew, "head_boss"))) {
        img->loadTexture("");
        img->loadTexture("pic/monhead/" + head + ".png");
    }
    setText(m_st.uiPlayernew, "boss_name", name);
    setText(m_st.uiPlayernew, "boss_level", level);
    BossBars& b = m_st.boss;
    // The whole record is reset so that no steps left over from the previous target are played on
    // this one. The HP is then clamped to 0 through the maximum, which keeps the divisions and
    // remainders below from going negative.
    b = BossBars{};
    b.boss_zuida = std::max<int64_t>(maxhp, 0);
    b.boss_before = std::clamp<int64_t>(hp, 0, b.boss_zuida);
    b.boss_deductxl = 0;
    // HP per bar, at least 1 because it is used as a divisor, also for a maximum of 0 or one
    // smaller than the number of bars.
    b.boss_timeRemainnum = std::max<int64_t>(1, b.boss_zuida / b.boss_zuidanummr);
    b.boss_zuidanum = ceilDiv(b.boss_before, b.boss_timeRemainnum);
    // HP left in the front bar. With a maximum of 1000 and 100 per bar, 950 HP gives 100 - (50 %
    // 100) = 50 on bar 10, and 900 HP gives 100 - (100 % 100) = 100, a full bar 9.
    b.boss_schedule = b.boss_timeRemainnum - ((b.boss_zuida - b.boss_before) % b.boss_timeRemainnum);
    setText(frame, "name", name);
    setText(frame, "level", level);
    setShown(frame, "LCPart_gwtx", true);
    setShown(frame, "LCPart_rwtx", false);
    setShown(frame, "affiliation", true);
    if (m_st.monsterBar)
        m_st.monsterBar->setPercent(1, 1);
    // Leaves just one of the two frames visible, and freshHP later uses that visibility to decide
    // which bars to update. With nothing to deduct yet, boss_xuetiao only draws the state and its
    // stepping stops at the first tick.
    if (attr(g, Const::net_monType) == Const::MONSTER_TYPE_BOSS) {
        frame->setVisible(false);
        boss_xuetiao();
    } else if (m_st.uiPlayernew) {
        m_st.uiPlayernew->setVisible(false);
    }
    NetClient.PushScriptTable(
        "gui.PanelBoss.onPanelData",
        util::encode(nlohmann::json{{"actionid", "reqDropItems"}, {"params", {{"monid", ghostId}}}}));
    extendVisible(false);
}

void UISceneGameObject::hideUIPlayer() {
    // With the id at 0, further freshHP calls end up here again and change nothing, since frames
    // already hidden are skipped.
    m_st.showTargetID = 0;
    for (const host::NodePtr& f : {host::NodePtr(m_st.uiPlayernew), host::NodePtr(m_st.uimonsternew)})
        if (isVisible(f))
            f->setVisible(false);
}

void UISceneGameObject::freshHP() {
    if (m_st.showTargetID <= 0) {
        hideUIPlayer();
        return;
    }
    auto g = core::NativeNetClient::getInstance().getGhostByID(m_st.showTargetID);
    if (!g)
        return;
    const core::Value attacked = g->NetAttr(Const::net_attacked_time);
    // A target that carries no attack time is not refreshed at all; the steps below, including the
    // check for death, are not reached.
    if (core::isNothing(attacked))
        return;
    const int64_t t = core::toInt(attacked);
    // An attack time already handled is skipped until getSkipTime() catches up with it. With 500
    // handled last, another 500 is ignored while the skip time is 400 and processed once it is
    // 500; a different time passes at once.
    if (!(game::getSkipTime() >= t || t != m_st.lastAttackTime))
        return;
    m_st.lastAttackTime = t;
    const int64_t maxhp = attr(g, Const::net_maxhp);
    const int64_t hp = attr(g, Const::net_hp);
    const int kind = g->getType();
    // showUIPlayer left only one of the two frames visible for a monster, so visibility separates
    // a boss with stacked bars from an ordinary monster with a single bar.
    if (kind == Const::GHOST_MONSTER && isVisible(m_st.uiPlayernew)) {
        BossBars& b = m_st.boss;
        const int64_t now = std::clamp<int64_t>(hp, 0, b.boss_zuida);
        // Unchanged HP leaves a running stepping alone; a change takes over from it.
        if (now != b.boss_before) {
            if (m_st.LBPart_hp)
                m_st.LBPart_hp->stopAllActions();
            // Bars and front-bar HP are worked out from the HP before the hit, and the loss is
            // kept apart, so the stepping can play it from old to new. boss_before must therefore
            // move to the new HP only after these lines.
            b.boss_deductxl = b.boss_before - now;
            b.boss_timeRemainnum = std::max<int64_t>(1, b.boss_zuida / b.boss_zuidanummr);
            b.boss_zuidanum = ceilDiv(b.boss_before, b.boss_timeRemainnum);
            b.boss_schedule = b.boss_timeRemainnum - ((b.boss_zuida - b.boss_before) % b.boss_timeRemainnum);
            boss_xuetiao();
            b.boss_before = now;
        }
    } else if (kind == Const::GHOST_MONSTER && isVisible(m_st.uimonsternew)) {
        if (m_st.monsterBar)
            m_st.monsterBar->setPercent(static_cast<double>(hp), static_cast<double>(maxhp));
    } else if ((kind == Const::GHOST_PLAYER || kind == Const::GHOST_THIS) && m_st.monsterBar) {
        m_st.monsterBar->setFontSize(14);
        m_st.monsterBar->setFormatString("");
        m_st.monsterBar->setFormat2String("(%.1f%%)");
        m_st.monsterBar->setPercent(static_cast<double>(hp), static_cast<double>(maxhp));
    }
    // Comes last, so the final HP has been handed to the bars before the frames disappear.
    if (core::toBool(g->NetAttr(Const::net_dead)))
        hideUIPlayer();
}

// ---------------------------------------------------------------- boss bars

void UISceneGameObject::boss_xuetiao() {
    // Draws the state held in m_st.boss and starts the stepping. Callers must fill in
    // boss_zuidanum, boss_schedule and boss_timeRemainnum first; with no bar left or no front
    // widget nothing is drawn or started.
    BossBars& b = m_st.boss;
    const auto front = m_st.LBPart_hp, back = m_st.LBPart_hp1;
    if (b.boss_zuidanum < 1 || !front)
        return;
    const int64_t n = b.boss_zuidanum;
    // The back bar takes picture n % 5 and the front one the picture after it. At n = 8 these are
    // 3 and 4; at n = 7 the front takes 3, the picture that was showing behind it. The last bar
    // has nothing behind it, so the back is hidden at n = 1.
    const int colour = static_cast<int>(n % 5);
    if (back) {
        setBarPicture(back, colorlist(colour));
        back->setPercent(1, 1);
        back->setLabelVisible(false);
        back->setVisible(n > 1);
    }
    setBarPicture(front, colorlist(colour + 1));
    front->setLabelVisible(false);
    front->setPercent(static_cast<double>(b.boss_schedule), static_cast<double>(b.boss_timeRemainnum));
    setText(m_st.uiPlayernew, "boss_num", "X" + std::to_string(n));
    startBossStepping();
}

void UISceneGameObject::startBossStepping() {
    const auto front = m_st.LBPart_hp;
    // Ends any earlier stepping on this bar, so two of them never deduct from the same record.
    front->stopAllActions();
    // The HP still shown in the front bar. It sits behind a shared pointer because it must survive
    // from tick to tick, even if the callback is copied.
    auto r = std::make_shared<int64_t>(m_st.boss.boss_schedule);
    // The action runs on the bar and holds this callback; a strong pointer here would tie the bar
    // to itself.
    std::weak_ptr<UILoadingBar> weak = front;
    auto tick = [this, r, weak] {
        auto bar = weak.lock();
        if (!bar)
            return;
        BossBars& b = m_st.boss;
        // A bar stepped empty rolls over before the stepping rests, so a boss at 0 HP ends at no bars.
        if (*r < 1) {
            b.boss_zuidanum -= 1;
            const auto back = m_st.LBPart_hp1;
            if (b.boss_zuidanum <= 0) {
                b.boss_zuidanum = 0;
                setText(m_st.uiPlayernew, "boss_num", "");
                if (back)
                    back->setVisible(false);
                bar->setPercent(0, 1);
            } else {
                if (b.boss_zuidanum == 1 && back)
                    back->setVisible(false);
                setText(m_st.uiPlayernew, "boss_num", "X" + std::to_string(b.boss_zuidanum));
            }
            // Must come before boss_xuetiao, which starts the stepping for the next bar on this
            // same widget; stopping afterwards would end that one too. The loss still to be played
            // remains in boss_deductxl and carries over.
            bar->stopAllActions();
            if (b.boss_zuidanum > 0) {
                b.boss_schedule = b.boss_timeRemainnum;
                boss_xuetiao();
            }
            return;
        }
        // The whole loss has been played, so the front bar rests where it is until freshHP sees
        // another change.
        if (b.boss_deductxl < 1) {
            bar->stopAllActions();
            return;
        }
        // A tenth of a bar per step, never more than is still to go.
        const int64_t step = std::min(std::max<int64_t>(1, b.boss_timeRemainnum / 10), b.boss_deductxl);
        *r -= std::min(step, *r);
        // Example with 100 HP per bar, going from 950 to 820: the loss is 130 and bar 10 holds 50.
        // Five ticks of 10 empty it and leave 80, the next tick rolls over to a full bar 9, and
        // eight more bring that down to 20, which matches 8 * 100 + 20.
        b.boss_deductxl -= step;
        bar->setPercent(static_cast<double>(*r), static_cast<double>(b.boss_timeRemainnum));
    };
    auto action = host::RepeatForever::create(
        host::Sequence::create({host::DelayTime::create(0.01), host::CallFunc::create(std::move(tick))}));
    action->setTag(kStepTag);
    front->runAction(action);
}

// ---------------------------------------------------------------- owner, place, low HP

void UISceneGameObject::updateMonsterOwner(const NotifyEvent* event) {
    if (!isVisible(m_st.uiPlayernew))
        return;
    // An event that names another monster is ignored. Without an event, or without "srcid" in it,
    // the shown monster is refreshed in any case.
    if (event && event->has("srcid") && event->get<int64_t>("srcid", -1) != m_st.shownMonsterID)
        return;
    const MonsterOwner* owner = NetClient.getMonsterOwner(static_cast<uint32_t>(m_st.shownMonsterID));
    const bool named = owner && !owner->name.empty();
    // Without a named owner the line is emptied and hidden in both frames, so the owner of a
    // previous target does not stay on screen.
    const std::string line = named ? "归属：" + owner->name : "";
    for (const auto& [root, name] : {std::pair{host::NodePtr(m_st.uiPlayernew), "player_name"},
                                     std::pair{host::NodePtr(m_st.uimonsternew), "affiliation"}}) {
        setText(root, name, line);
        setShown(root, name, named);
    }
}

void UISceneGameObject::updatepos() {
    if (host::Node::isNull(m_st.uimonsternew))
        return;
    // Moves the frame from the height of 0.65 it was built with down to 0.45. The side offset is
    // read from the configuration again, so a changed setting takes effect here.
    m_st.uimonsternew->setAnchorPoint({0, 1});
    m_st.uimonsternew->setPosition(taskOffset(), screenSize().height * 0.45f);
}

void UISceneGameObject::handleHPMPChange(const NotifyEvent* event) {
    (void)event;
    if (host::Node::isNull(m_st.scene))
        return;
    const bool on = G_Settings_RemnantBloodShow != 0;
    host::NodePtr notice = m_st.scene->getChildByName("deathNotice");
    // Built on the first call with the setting on and found by its name from then on; without
    // setName every call would add another picture. With the setting off an existing picture still
    // goes through the hiding branch below.
    if (on && host::Node::isNull(notice)) {
        auto img = host::ImageView::create("needload/img_death_notice.png");
        img->setScale9Enabled(true);
        img->setContentSize(screenSize());
        img->setAnchorPoint({0.5f, 0.5f});
        img->setPosition(screenSize().width / 2, screenSize().height / 2);
        img->setName("deathNotice");
        img->setVisible(false);
        m_st.scene->addChild(img, 400);
        notice = img;
    }
    auto me = core::GhostManager::getInstance().getMainAvatar();
    if (host::Node::isNull(notice) || !me)
        return;
    const int64_t hp = me->getNetGhost()->attrInt(Const::net_hp), maxhp = me->getNetGhost()->attrInt(Const::net_maxhp);
    // Without a maximum there is no ratio: the warning stays hidden.
    const double ratio = maxhp > 0 ? static_cast<double>(hp) / static_cast<double>(maxhp) : 0;
    // Shown above 0 and up to a fifth of the maximum: 200 of 1000 blinks, 201 does not, and
    // neither does 0, so the warning ends at death.
    if (on && ratio > 0 && ratio <= 0.2) {
        // This runs on every HP change, so a blink already under way is left alone instead of
        // being stacked or restarted.
        if (notice->getNumberOfRunningActions() == 0) {
            notice->setVisible(true);
            auto blink = host::RepeatForever::create(
                host::Sequence::create({host::FadeIn::create(0.4), host::FadeOut::create(0.4)}));
            blink->setTag(kBlinkTag);
            notice->runAction(blink);
        }
    } else {
        // Stopping the blink also brings the count of running actions back to 0, which is what
        // lets the warning start again next time.
        notice->stopAllActions();
        notice->setVisible(false);
    }
}
