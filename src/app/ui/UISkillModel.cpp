/*
 * Shows shortcut skills in a ring of boxes, covers them while they cool down and turns touches
 * into attacks. init wipes the shared state, builds the boxes from named widgets and subscribes
 * the handlers to NetClient's events. The handlers read shortcut records and learned skills
 * afresh, since a box stores little beyond its position and weak links to its widgets. A cool-down
 * passes from handleCoolDown through startCoolDown, which raises a flag in NetClient.m_skillCD, to
 * runMask, whose finished action calls endCoolDown to lower it. While that flag stands, onBoxTouch
 * ignores the box.
 */
#include "app/ui/UISkillModel.h"

#include "app/Const.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/HudPart.h"
#include "app/ui/HudTargetLinks.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Effects.h"
#include "app/zuvek/GameSkillRules.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/Director.h"
#include "host/ImageView.h"
#include "host/ProgressTimer.h"
#include "host/TouchDispatcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>

namespace UISkillModel {

namespace {

constexpr float kGlowScale = 1.8f;
constexpr float kMaskScale = 0.9f;
constexpr float kCatcherSize = 80;
// Stacking inside a box: the mask covers the icon, the catcher lies over the mask and the glow is
// drawn above both. The flying picture of a new skill uses the glow's level too, but on the root.
constexpr int kMaskZ = 10, kCatcherZ = 11, kGlowZ = 20;
constexpr int kGlowEffect = 1140005;
constexpr const char* kGlowName = "imageFightEffect";

// Polar coordinates, turned into x and y by boxPosition; the angle runs counter-clockwise from the
// positive x axis.
struct BoxGeometry {
    float radius, degrees;
};
// Boxes 1 to 4 form the inner arc in steps of 30 degrees, boxes 5 to 8 the outer one in steps of
// 20. The entry for box n is at index n - 1.
constexpr std::array<BoxGeometry, kBoxes> kGeometry{
    {{280, 92}, {280, 122}, {280, 152}, {280, 182}, {430, 120}, {430, 140}, {430, 160}, {430, 180}}};

// The links are weak because the widget tree owns the nodes. A part that was not found or is
// already gone just fails to lock, and the helpers below then skip it.
struct Box {
    int position = 0;
    std::weak_ptr<host::Widget> box;
    std::weak_ptr<host::Button> button;
    std::weak_ptr<host::ImageView> icon;
    std::weak_ptr<host::ProgressTimer> mask;
    std::weak_ptr<host::Widget> catcher;
    std::weak_ptr<host::Node> glow;
    // The skill whose flag this box raised. It is kept apart from the shortcut record because the
    // position may be bound to another skill before the mask runs out.
    std::optional<int> coolingSkill;
};

struct State {
    std::weak_ptr<host::Widget> root;
    std::weak_ptr<host::Widget> boxSkills;
    std::array<Box, kBoxes> boxes;
    int preferred = kPreferPlayers;
    // 0 means that no repeat is scheduled.
    host::Scheduler::TimerId forcedTimer = 0;
    // Ids of touches claimed by installTouchClaim that have neither ended nor been cancelled.
    std::set<int> claimedTouches;
};
// Mask actions and button listeners keep the addresses of elements of state.boxes. Resetting
// assigns over the same object, so those addresses stay valid; moving the boxes into a container
// that reallocates would break them.
State state;

// The result points into the shortcut map, so use it at once and do not keep it across a change of
// the map.
const ShortCut* recordAt(int position) {
    auto it = NetClient.mShortCut.find(position);
    return it == NetClient.mShortCut.end() ? nullptr : &it->second;
}

const netSkill* learned(int skill) {
    auto it = NetClient.m_netSkill.find(skill);
    return it == NetClient.m_netSkill.end() ? nullptr : &it->second;
}

// The learned skill at a position, or nothing.
std::optional<int> skillAt(int position) {
    const ShortCut* r = recordAt(position);
    // A record alone is not enough: a parameter of 0 or a skill not yet learned counts as an empty
    // position here, while recordAt still returns the record.
    if (!r || r->param == 0 || !learned(r->param))
        return std::nullopt;
    return r->param;
}

// The picture changes above level 10: skill 7 uses pic/skill/7.png at level 10 and
// pic/skill/7_angry.png at level 11.
std::string iconOf(int skillId, int level) {
    return "pic/skill/" + std::to_string(skillId) + (level > 10 ? "_angry" : "") + ".png";
}

void placeMask(Box& b) {
    auto mask = b.mask.lock();
    auto icon = b.icon.lock();
    if (!mask || !icon)
        return;
    // The mask and the catcher are children of the box, and the icon's position is taken over
    // unchanged as box coordinates.
    host::Vec2 centre = icon->getPosition();
    mask->setPosition(centre.x, centre.y);
    if (auto c = b.catcher.lock())
        c->setPosition(centre.x, centre.y);
}

void setGlow(Box& b, bool on) {
    if (auto g = b.glow.lock())
        g->setVisible(on);
}

void setCatcher(Box& b, bool touchable) {
    if (auto c = b.catcher.lock())
        c->setTouchEnabled(touchable);
}

void redrawBox(Box& b) {
    std::string icon = "pic/null.png";
    // skillAt has already checked that the skill is learned, so learned() cannot return null here.
    if (auto skill = skillAt(b.position))
        icon = iconOf(*skill, learned(*skill)->mLevel);
    if (auto i = b.icon.lock())
        i->loadTexture(icon);
    placeMask(b);
    // The glow follows the record and not the learned skill, so a position bound to an unlearned
    // skill glows around the empty picture.
    setGlow(b, recordAt(b.position) != nullptr);
}

// Last step of the sequence started by runMask. The visual part is undone even if the shortcut
// record has gone in the meantime.
void endCoolDown(Box& b) {
    if (auto m = b.mask.lock())
        m->setVisible(false);
    setCatcher(b, false);
    setGlow(b, true);
    if (!recordAt(b.position))
        return;
    // Lowers the flag of the skill that started the cool-down, which need not be the one bound to
    // the position now.
    if (b.coolingSkill)
        NetClient.m_skillCD.erase(*b.coolingSkill);
    // An empty optional never equals a number, so a position without a learned skill cannot clear
    // this state.
    if (NetClient.mLiehuoAction && skillAt(b.position) == NetClient.mLiehuoType) {
        NetClient.mLiehuoAction = false;
        NetClient.mLiehuoType = 0;
    }
}

void runMask(Box& b, double seconds) {
    auto mask = b.mask.lock();
    if (!mask)
        return;
    // Drops a sequence still under way. Otherwise its final callback would end the new cool-down
    // at the old one's time.
    mask->stopAllActions();
    mask->setVisible(true);
    Box* box = &b;
    // The mask shrinks from full to nothing over the given seconds, and only then does endCoolDown
    // run.
    mask->runAction(host::Sequence::create(
        {host::ProgressFromTo::create(seconds, 100, 0), host::CallFunc::create([box] { endCoolDown(*box); })}));
}

// Either begins a cool-down or, for one already flagged, lengthens what the mask shows. A position
// without a learned skill is left alone.
void startCoolDown(Box& b, int usedSkill, double seconds) {
    auto skill = skillAt(b.position);
    if (!skill)
        return;
    // The skill selected for a grid target gets no cool-down here; handleGridSkillState keeps a
    // full, motionless mask on it instead.
    if (!NetClient.m_skillCD.count(*skill) && NetClient.mSelectGridSkill != *skill) {
        NetClient.m_skillCD.insert(*skill);
        // Has to be set before the mask runs, because endCoolDown reads it to know which flag to
        // lower.
        b.coolingSkill = *skill;
        runMask(b, seconds);
        setCatcher(b, true);
        setGlow(b, false);
    } else if (NetClient.m_skillCD.count(*skill) && usedSkill == NetClient.mLiehuoType && seconds > 1.0) {
        runMask(b, seconds);
    }
}

// May be called with no repeat running. Clearing the id afterwards keeps a later call from
// cancelling a timer that is no longer ours.
void stopForcedAttack() {
    if (state.forcedTimer != 0)
        host::Director::getInstance().getScheduler().cancel(state.forcedTimer);
    state.forcedTimer = 0;
}

void bounce(const host::WidgetPtr& box) {
    // Ends the shrinking begun by the press, which would otherwise work against the bounce on the
    // same scale.
    box->stopAllActions();
    box->runAction(host::Sequence::create({host::ScaleTo::create(0.2, 1.05f), host::ScaleTo::create(0.2, 1.0f)}));
}

void onBoxTouch(Box& b, host::TouchEventType phase) {
    auto box = b.box.lock();
    if (!box)
        return;
    auto skill = skillAt(b.position);
    // An empty position serves as a shortcut to the setup panel, and only a completed tap opens
    // it.
    if (!skill) {
        if (phase == host::TouchEventType::Ended)
            HudPart::openPanel("panel_quickset");
        return;
    }
    // This check is what holds back a cooling skill; the mask and the catcher do not block the
    // button.
    if (NetClient.m_skillCD.count(*skill))
        return;
    switch (phase) {
    case host::TouchEventType::Began:
        box->stopAllActions();
        box->runAction(host::ScaleTo::create(0.3, 0.95f));
        break;
    case host::TouchEventType::Canceled:
        bounce(box);
        break;
    case host::TouchEventType::Ended:
        bounce(box);
        // The attack goes out on release, so a press that slides off and is cancelled only
        // restores the size.
        HudTarget::quickAttack(*skill);
        break;
    case host::TouchEventType::Moved:
        break;
    }
}

void buildBox(const host::WidgetPtr& root, int n) {
    Box& b = state.boxes[n - 1];
    // Done before the lookup, so a box missing from the layout leaves an entry with expired links,
    // which the handlers pass over.
    b = Box{};
    b.position = n;
    auto box = HudPart::find<host::Widget>(root, "box_skill" + std::to_string(n));
    if (!box)
        return;
    b.box = box;
    auto button = HudPart::find<host::Button>(box, "btn_skill" + std::to_string(n));
    auto icon = HudPart::find<host::ImageView>(box, "img_skill" + std::to_string(n));
    b.button = button;
    b.icon = icon;
    host::Size size = box->getContentSize();
    if (icon) {
        icon->setScale(1);
        icon->setAnchorPoint({0.5f, 0.5f});
        // One unit left of and below the middle: a box of 80 by 80 puts the icon's centre at 39,
        // 39.
        icon->setPosition(size.width / 2 - 1, size.height / 2 - 1);
    }
    auto mask = host::ProgressTimer::create(host::Sprite::create("picicon/mark_circle.png"));
    mask->setType(host::ProgressTimer::Type::Radial);
    mask->setReverseDirection(true);
    mask->setScale(kMaskScale);
    mask->setVisible(false);
    box->addChild(mask, kMaskZ);
    b.mask = mask;
    // The catcher lets every touch through to the button beneath; taps on a cooling box queue nothing.
    auto catcher = host::Widget::create();
    catcher->setContentSize({kCatcherSize, kCatcherSize});
    catcher->setAnchorPoint({0.5f, 0.5f});
    catcher->setSwallowTouches(false);
    // Turned on by startCoolDown and off again by endCoolDown.
    catcher->setTouchEnabled(false);
    box->addChild(catcher, kCatcherZ);
    b.catcher = catcher;
    // Without the effect the link stays empty and setGlow does nothing.
    if (auto glow = util::addEffect(box, kGlowName, AVATAR_RES::EFFECT, kGlowEffect, util::OptionalPos{33, 36})) {
        glow->setScale(kGlowScale);
        glow->setLocalZOrder(kGlowZ);
        b.glow = glow;
    }
    if (button) {
        Box* self = &b;
        button->addTouchEventListener([self](host::Widget&, host::TouchEventType t) { onBoxTouch(*self, t); });
    }
}

// Claims stray touches on the wheel so that they do not reach the map beneath.
void installTouchClaim(const host::WidgetPtr& boxSkills) {
    // A strong pointer captured by the listener would keep the widget alive for as long as the
    // listener is stored.
    std::weak_ptr<host::Widget> weak = boxSkills;
    host::TouchDispatcher::TouchListener l;
    l.swallow = true;
    l.onBegan = [weak](const host::Touch& t) {
        auto centre = weak.lock();
        if (!centre || centre->isReleased())
            return false;
        // Checks the ancestors as well, since a node can be marked visible inside a hidden parent.
        for (const host::Node* n = centre.get(); n; n = n->getParent())
            if (!n->isVisible())
                return false; // the wheel is swapped out
        host::Vec2 p = centre->convertToNodeSpace(t.location);
        if (std::hypot(p.x, p.y) > kWheelRadius)
            return false;
        host::Rect screen = HudPart::screen();
        // Within 430 units of both the right and the bottom screen edge. On a screen 1136 wide
        // starting at 0, x = 800 lies 336 from the right edge and qualifies, while x = 700 lies
        // 436 away and does not.
        bool inCorner = screen.origin.x + screen.size.width - t.location.x <= kWheelRadius &&
                        t.location.y - screen.origin.y <= kWheelRadius;
        bool lowerRight = p.x > 0 && p.y < 0;
        // In the corner any number of touches is claimed. Elsewhere in the circle only one is, and
        // only outside the lower right quarter, so a second finger there goes on to whatever lies
        // beneath.
        if (!(inCorner || (!lowerRight && state.claimedTouches.empty())))
            return false;
        // Balanced by onEnded and onCancelled; an id left behind would make later touches outside
        // the corner fail the test above.
        state.claimedTouches.insert(t.id);
        return true;
    };
    l.onEnded = [](const host::Touch& t) { state.claimedTouches.erase(t.id); };
    l.onCancelled = [](const host::Touch& t) { state.claimedTouches.erase(t.id); };
    host::TouchDispatcher::shared().addTouchListener(boxSkills, std::move(l));
}

void hookForcedAttack(const host::WidgetPtr& root) {
    auto button = HudPart::find<host::Widget>(root, "RBPart_qianggong");
    if (!button)
        return;
    button->setTouchEnabled(true);
    button->addTouchEventListener([](host::Widget&, host::TouchEventType t) {
        if (t == host::TouchEventType::Began) {
            // A second press without a release in between would otherwise overwrite the timer id,
            // and the first repeat could no longer be cancelled.
            stopForcedAttack();
            state.forcedTimer = host::Director::getInstance().getScheduler().schedule(
                [](float) { HudTarget::quickAttack(Const::SKILL_TYPE_CiShaJianShu); }, kForcedAttackInterval,
                host::Scheduler::kForever, kForcedAttackInterval, "forced attack");
        } else if (t == host::TouchEventType::Ended || t == host::TouchEventType::Canceled) {
            stopForcedAttack();
        }
        // Reached in every phase, so the press attacks at once without waiting for the timer.
        HudTarget::quickAttack(Const::SKILL_TYPE_CiShaJianShu);
    });
}

void hookIdleButtons(const host::WidgetPtr& root) {
    if (auto cut = HudPart::find<host::Widget>(root, "RBPart_cut"))
        UIRedPoint::addUIPoint(cut, [](host::Widget&, host::TouchEventType) {});
    for (const char* name : {"RBPart_monster", "RBPart_player"})
        if (auto w = HudPart::find<host::Widget>(root, name))
            w->setTouchEnabled(true);
}

void hookMainAttack(const host::ButtonPtr& attack) {
    if (!attack)
        return;
    attack->setTouchEnabled(true);
    attack->setSwallowTouches(true);
    attack->setPressedActionEnabled(true);
    attack->setZoomScale(0.15f);
    // Hands over plain positions, so handleMainAttack works without a widget.
    attack->addTouchEventListener([](host::Widget& w, host::TouchEventType t) {
        handleMainAttack(t, w.getTouchBeganPosition(), w.getTouchMovePosition(), w.getTouchEndPosition());
    });
}

} // namespace

// Converts polar to Cartesian coordinates. Box 1 (280 at 92 degrees) lands at about (-9.8, 279.8)
// and box 8 (430 at 180 degrees) at (-430, 0). A number outside 1 to 8 gives a default vector.
host::Vec2 boxPosition(int n) {
    if (n < 1 || n > kBoxes)
        return {};
    const BoxGeometry& g = kGeometry[n - 1];
    double a = g.degrees * std::numbers::pi / 180.0;
    return {float(g.radius * std::cos(a)), float(g.radius * std::sin(a))};
}

void updateAllSkill() {
    for (Box& b : state.boxes)
        if (!b.box.expired())
            redrawBox(b);
}

// Spreads one use over the wheel. The first time is the skill's own cool-down; the second is
// shared by skills that have the same value there. Both are in milliseconds: after a skill with
// (8000, 1000), its own box cools for 8 seconds, a box whose second time is also 1000 for 1
// second, and one with 1500 not at all.
void handleCoolDown(int usedSkill) {
    auto used = game::getSkillCDTime(NetClient.m_skillsDesp, usedSkill);
    if (!used)
        return;
    for (Box& b : state.boxes) {
        auto skill = skillAt(b.position);
        if (!skill || b.box.expired())
            continue;
        if (*skill == usedSkill) {
            // A negative time is raised to 0, since it becomes the duration of an action.
            startCoolDown(b, usedSkill, std::max(0.0, double(used->first) / 1000.0));
            continue;
        }
        auto other = game::getSkillCDTime(NetClient.m_skillsDesp, *skill);
        if (other && other->second == used->second)
            startCoolDown(b, usedSkill, std::max(0.0, double(used->second) / 1000.0));
    }
}

// Works in two steps whose order matters: first the mask of a skill that is not cooling is hidden,
// then the one now selected gets a full mask again.
void handleGridSkillState() {
    for (Box& b : state.boxes) {
        const ShortCut* r = recordAt(b.position);
        if (!r || b.box.expired() || !mainrole::isSelectGridSkill(r->param))
            continue;
        auto mask = b.mask.lock();
        // A cooling skill keeps its running mask, which endCoolDown will hide.
        if (!NetClient.m_skillCD.count(r->param)) {
            if (mask)
                mask->setVisible(false);
            setCatcher(b, false);
        }
        if (NetClient.mSelectGridSkill == r->param && learned(r->param)) {
            if (mask) {
                mask->setVisible(true);
                mask->setPercentage(100);
            }
            setCatcher(b, false);
        }
    }
}

void handleSkillLevelUp(int skillType) {
    for (Box& b : state.boxes) {
        const ShortCut* r = recordAt(b.position);
        // Type 2 is the kind of record flyNewSkill writes for a skill; for other types the
        // parameter is not compared as a skill id.
        if (!r || r->type != 2 || r->param == 0 || r->param != skillType)
            continue;
        const netSkill* s = learned(skillType);
        const SkillDesp* desp = game::getSkillDesp(NetClient.m_skillsDesp, skillType);
        // Reloads the picture because the new level may have crossed the limit in iconOf.
        if (s && desp)
            if (auto icon = b.icon.lock())
                icon->loadTexture(iconOf(desp->skill_id, s->mLevel));
        return;
    }
}

// Prefers the box already bound to the skill, otherwise binds the first position without a record.
// When every position is taken, nothing is bound and nothing flies.
void flyNewSkill(int skillId, host::Vec2 position) {
    auto root = state.root.lock();
    if (host::Node::isNull(root))
        return;
    Box* target = nullptr;
    for (Box& b : state.boxes) {
        const ShortCut* r = recordAt(b.position);
        if (r && r->type == 2 && r->param == skillId) {
            target = &b;
            break;
        }
    }
    if (!target) {
        for (Box& b : state.boxes)
            if (!recordAt(b.position)) {
                // The record is stored before it is saved, so SaveShortcut can include it.
                NetClient.mShortCut[b.position] = ShortCut{b.position, 2, skillId, 1};
                NetClient.SaveShortcut(true);
                target = &b;
                break;
            }
    }
    if (!target)
        return;
    auto icon = target->icon.lock();
    if (host::Node::isNull(icon))
        return;
    auto picture = host::Sprite::create("pic/skill/" + std::to_string(skillId) + ".png");
    picture->setScale(52.0f / 70.0f);
    root->addChild(picture, kGlowZ);
    // The given position is in world coordinates, while the picture is a child of the root and
    // needs the root's own.
    picture->setPosition(root->convertToNodeSpace(position));
    // The origin relative to the icon's anchor is its centre, since buildBox puts the anchor in
    // the middle.
    host::Vec2 to = root->convertToNodeSpace(icon->convertToWorldSpaceAR({0, 0}));
    // The boxes are redrawn as the picture lands after one second, and then it removes itself.
    picture->runAction(host::Sequence::create(
        {host::MoveTo::create(1.0, to), host::CallFunc::create([] { updateAllSkill(); }), host::RemoveSelf::create()}));
}

// A vertical swipe first switches the preferred kind of target; the rest runs in every phase and
// attacks with the new preference.
void handleMainAttack(host::TouchEventType phase, host::Vec2 began, host::Vec2 moved, host::Vec2 ended) {
    if (phase == host::TouchEventType::Ended || phase == host::TouchEventType::Canceled) {
        // Positive means downwards. From y = 200 to 160 gives 40 and prefers monsters, 200 to 240
        // gives -40 and prefers players, and exactly 30 is no swipe. A cancelled touch is measured
        // to its last move position.
        float d = began.y - (phase == host::TouchEventType::Ended ? ended.y : moved.y);
        if (d > kSwipeDistance) {
            state.preferred = kPreferMonsters;
            NetClient.alertLocalMsg("【攻击模式】：切换优先攻击怪物！", "alert");
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_CHG_AVA, {{"targetType", Const::GHOST_MONSTER}}));
        } else if (d < -kSwipeDistance) {
            state.preferred = kPreferPlayers;
            NetClient.alertLocalMsg("【攻击模式】：切换优先攻击玩家！", "alert");
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_CHG_AVA, {{"targetType", Const::GHOST_PLAYER}}));
        }
    }
    int first = state.preferred == kPreferMonsters ? Const::GHOST_MONSTER : Const::GHOST_PLAYER;
    int second = first == Const::GHOST_MONSTER ? Const::GHOST_PLAYER : Const::GHOST_MONSTER;
    auto candidates = HudTarget::aimGhosts(first, NetClient.mAttackMode);
    // The other kind is a fallback only; with no candidate of either kind there is no attack, even
    // if a target is locked.
    if (candidates.empty())
        candidates = HudTarget::aimGhosts(second, NetClient.mAttackMode);
    if (candidates.empty())
        return;
    // A target already locked is kept. Otherwise the first candidate is selected and locked, after
    // the old aim has been cleared.
    if (MainRole.state.lockAttackPlayer == 0) {
        MainRole.setAimGhostID(0);
        HudTarget::selectSomeOne(candidates.front().mID);
        MainRole.state.lockAttackPlayer = candidates.front().mID;
    }
    HudTarget::quickAttack();
}

void init(const host::WidgetPtr& skillModel) {
    // Must come before the state is wiped: the timer id lives there, and without it the repeat
    // could not be cancelled.
    stopForcedAttack();
    state = State{};
    // Flags a torn-down wheel left set would keep their boxes from casting.
    NetClient.m_skillCD.clear();
    if (host::Node::isNull(skillModel))
        return;
    state.root = skillModel;
    auto boxSkills = HudPart::find<host::Widget>(skillModel, "box_skills");
    state.boxSkills = boxSkills;
    auto attack = HudPart::find<host::Button>(skillModel, "btn_main_attack");
    if (attack)
        attack->setScale(0.8f);
    hookForcedAttack(skillModel);
    for (int n = 1; n <= kBoxes; ++n)
        if (auto box = HudPart::find<host::Widget>(skillModel, "box_skill" + std::to_string(n))) {
            host::Vec2 p = boxPosition(n);
            box->setPosition(p.x, p.y);
        }
    if (boxSkills)
        installTouchClaim(boxSkills);
    for (int n = 1; n <= kBoxes; ++n)
        buildBox(skillModel, n);
    // Needs the boxes built above, because it draws through their links.
    updateAllSkill();
    hookMainAttack(attack);
    hookIdleButtons(skillModel);
    // The repeat never outlives the wheel.
    skillModel->setNodeEventHandler([](host::NodeEvent e) {
        if (e == host::NodeEvent::Exit || e == host::NodeEvent::Cleanup)
            stopForcedAttack();
    });
    NetClient.proxy(skillModel)
        .addEventListener(std::string(Notify::EVENT_SKILL_COOLDOWN),
                          [](const NotifyEvent& e) { handleCoolDown(e.get<int>("type")); })
        .addEventListener(std::string(Notify::EVENT_SET_SHORTCUT), [](const NotifyEvent&) { updateAllSkill(); })
        .addEventListener(std::string(Notify::EVENT_GRID_SKILL_STATE),
                          [](const NotifyEvent&) { handleGridSkillState(); })
        .addEventListener(std::string(Notify::EVENT_FLY_NEW_SKILL),
                          [](const NotifyEvent& e) {
                              // Keeps its default value unless the event brings an array of
                              // exactly two numbers.
                              host::Vec2 at;
                              auto pos = e.fields.find("position");
                              if (pos != e.fields.end() && pos->is_array() && pos->size() == 2 &&
                                  (*pos)[0].is_number() && (*pos)[1].is_number())
                                  at = {(*pos)[0].get<float>(), (*pos)[1].get<float>()};
                              flyNewSkill(e.get<int>("skillId"), at);
                          })
        .addEventListener(std::string(Notify::EVENT_SKILL_LEVEL_UP),
                          [](const NotifyEvent& e) { handleSkillLevelUp(e.get<int>("skill_type")); });
}

BoxView box(int n) {
    if (n < 1 || n > kBoxes)
        return {};
    const Box& b = state.boxes[n - 1];
    // Parts that are gone leave their defaults, so a box that was never built reads as empty,
    // unmasked and without glow.
    BoxView v;
    if (auto i = b.icon.lock())
        v.icon = i->getTextureName();
    if (auto m = b.mask.lock()) {
        v.masked = m->isVisible();
        v.maskPercent = m->getPercentage();
    }
    if (auto c = b.catcher.lock())
        v.catcherTouchable = c->isTouchEnabled();
    if (auto g = b.glow.lock())
        v.glow = g->isVisible();
    v.coolingSkill = b.coolingSkill;
    return v;
}

void reset() {
    // Cancels first, for the same reason as in init.
    stopForcedAttack();
    state = State{};
}

int preferredKind() {
    return state.preferred;
}

bool forcedAttackRunning() {
    // The id alone does not prove that the timer still exists, so the scheduler is asked as well.
    return state.forcedTimer != 0 && host::Director::getInstance().getScheduler().isScheduled(state.forcedTimer);
}

} // namespace UISkillModel
