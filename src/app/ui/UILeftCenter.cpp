/*
 * Runs the left-centre part: its pages with team and nearby-target rows, the task cards and the
 * fold button. init_ui replaces the shared g_state, links the widgets weakly and registers the
 * listeners; handlers then start from root() and return when the part is gone. Data flows from
 * NetClient's member list, the target lists and pushed task data into rows and cards. Taps look
 * their entry up by index, nearby targets and tasks in copies kept in g_state, team members in the
 * current list, so rows and lists must keep the same order.
 */
#include "app/ui/UILeftCenter.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/init.h"
#include "app/ui/HudPart.h"
#include "app/ui/HudTargetLinks.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "core/PixesGhost.h"
#include "host/Button.h"
#include "host/Text.h"
#include "host/Utf8.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace UILeftCenter {

namespace {

using nlohmann::json;

// The module state, replaced by every set-up.
struct State {
    // Weak like the other widget links here: the scene owns the widgets, and a dead link makes the
    // handlers do nothing.
    std::weak_ptr<host::Widget> leftCenter;
    // The page shown, counted from 1, while panellist counts from 0.
    int index = 1;
    // False while Button1 and Button2 are shown, true while Button3 and Button4 are.
    bool cutshow = false;
    std::vector<std::weak_ptr<host::Widget>> panellist;
    // True while the part is folded to the side.
    bool judgezoom = false;
    // Whether a member popup counts as open; dianjiaplayer flips it and closePopups clears it.
    bool showzd = false;
    // The team member tapped last, kept as the target of the kick button.
    std::string curName;
    // The latest task list. handlePanelData replaces anything that is not an array by an empty
    // one.
    nlohmann::json newStakData = nlohmann::json::array();
    // The nearby lists exactly as last drawn; attackRow reads its target from them.
    std::vector<mainrole::AimGhost> allAtkGhostPlayer;
    std::vector<mainrole::AimGhost> allAtkGhostMonster;
    std::weak_ptr<host::Widget> targetTaskBtn;
};
State g_state;

// Entry check for the handlers: null when the part was not set up or its node has been destroyed.
host::WidgetPtr root() {
    auto r = g_state.leftCenter.lock();
    return host::Node::isNull(r) ? nullptr : r;
}

host::WidgetPtr widget(const host::WidgetPtr& parent, const std::string& name) {
    return HudPart::find<host::Widget>(parent, name);
}

void setVisible(const host::WidgetPtr& parent, const std::string& name, bool on) {
    if (auto w = widget(parent, name))
        w->setVisible(on);
}

// Also makes the text visible, which brings back a card's texts after update_task_datamonster has
// hidden them.
void setText(const host::WidgetPtr& parent, const std::string& name, const std::string& text) {
    if (auto t = HudPart::find<host::Text>(parent, name)) {
        t->setString(text);
        t->setVisible(true);
    }
}

// "taskjianju": the part's offset from the left edge, 0 to 100; 0 when unset or not a number.
float taskOffset() {
    const json v = UserConfig::getConf("taskjianju");
    if (!v.is_number())
        return 0;
    // A value that is not finite gives 0 and does not reach the clamp, which would pass a NaN
    // through. For example -20 gives 0, 35 gives 35 and 250 gives 100.
    const double d = v.get<double>();
    return std::isfinite(d) ? static_cast<float>(std::clamp(d, 0.0, 100.0)) : 0.f;
}

// The top left corner is the anchor, so the part hangs down from 92 percent of the screen height:
// y is 588 plus a fraction on a screen 640 high with origin 0.
void anchor(host::Widget& r) {
    const host::Rect s = HudPart::screen();
    r.setAnchorPoint({0, 1});
    r.setPosition(s.origin.x + taskOffset(), s.origin.y + s.size.height * 0.92f);
}

void hidePopups(const host::WidgetPtr& r) {
    for (int i = 1; i <= 3; ++i)
        setVisible(r, "membercaptain" + std::to_string(i), false);
}

// Besides hiding the popups this clears the open flag, so the next member tap opens one again.
void closePopups(const host::WidgetPtr& r) {
    g_state.showzd = false;
    hidePopups(r);
}

// Empty while there is no main avatar; dianjiaplayer checks for that before comparing names.
std::string myName() {
    auto avatar = HudPart::mainAvatar();
    return avatar ? core::toText(avatar->NetAttr(core::attr::name)) : std::string();
}

// Shows a row with a name and an HP bar, or hides it.
void fillRow(const host::WidgetPtr& row, const std::string* name, int64_t hp, int64_t maxHp) {
    if (!row)
        return;
    // A null name means the row has no entry. An empty name is still an entry and keeps the row
    // visible.
    if (!name) {
        row->setVisible(false);
        return;
    }
    // Names are other players' and the server's: no control character reaches the label.
    if (auto t = HudPart::find<host::Text>(row, "name"))
        t->setString(host::utf8::stripControls(*name));
    if (auto bar = widget(row, "LCPart_xt"))
        bar->setScaleX(hpScale(hp, maxHp));
    row->setVisible(true);
}

void buttonInit();

void bindTeamActions(const host::WidgetPtr& r) {
    // Each action first closes the popups and then runs. curName survives the closing, which the
    // kick action depends on.
    auto bind = [&](const char* name, std::function<void()> action) {
        GameEvent::addClickEventListener(widget(r, name), [action = std::move(action)](host::Widget&) {
            if (auto p = root())
                closePopups(p);
            action();
        });
    };
    bind("Button_jies", [] {
        HudPart::sendScript("gui.PanelGroup.handlePanelData",
                            {{"actionid", "dissolveGroup"}, {"params", json::object()}});
    });
    bind("Button_tichu", [] {
        // The name is cleared after use, so a second press without a new member tap kicks nobody.
        if (!g_state.curName.empty())
            NetClient.GroupKickMember(g_state.curName);
        g_state.curName.clear();
    });
    bind("Button_tuichu", [] { NetClient.LeaveGroup(); });
}

// Shows the page given by g_state.index and hides the rest; callers set the index first. Any open
// popup closes with the page switch.
void buttonInit() {
    auto r = root();
    if (!r)
        return;
    for (size_t i = 0; i < g_state.panellist.size(); ++i)
        if (auto page = g_state.panellist[i].lock(); !host::Node::isNull(page))
            page->setVisible(static_cast<int>(i) + 1 == g_state.index);
    closePopups(r);
    bindTeamActions(r);
}

// Refills the team rows, at set-up and whenever the group list changes.
void init_FormDataList1() {
    auto r = root();
    if (!r)
        return;
    const std::vector<GroupMember> members = NetClient.mGroupMembers;
    for (int i = 1; i <= kRows; ++i) {
        auto row = widget(r, "lcp_zuduiList" + std::to_string(i));
        const GroupMember* m = i <= static_cast<int>(members.size()) ? &members[i - 1] : nullptr;
        // A member whose HP is not known yet hides its row, and the rows below do not move up. Row
        // numbers thus stay equal to member positions, which dianjiaplayer uses.
        if (m && m->hpKnown)
            fillRow(row, &m->name, m->hp, m->maxhp);
        else
            fillRow(row, nullptr, 0, 0);
    }
}

// Handles a tap on team row i: remembers the member and shows the popup that fits the player's
// role.
void dianjiaplayer(int i) {
    auto r = root();
    if (!r)
        return;
    const std::vector<GroupMember> members = NetClient.mGroupMembers;
    // The group may have shrunk since the rows were filled, so the index is checked against the
    // current list.
    if (i < 1 || i > static_cast<int>(members.size()))
        return;
    g_state.curName = members[i - 1].name;
    const std::string me = myName();
    // The check for an empty own name matters: without an avatar and without a group leader both
    // names could be empty and would compare equal.
    const bool leader = !me.empty() && me == NetClient.mCharacter.mGroupLeader;
    const bool own = members[i - 1].name == me;
    // A leader gets popup 1 on the own row and 2 on another member's; an ordinary member gets 3 on
    // the own row and none elsewhere.
    const char* shown = leader ? (own ? "membercaptain1" : "membercaptain2") : (own ? "membercaptain3" : nullptr);
    for (int k = 1; k <= 3; ++k) {
        const std::string name = "membercaptain" + std::to_string(k);
        if (auto p = widget(r, name)) {
            p->setTouchEnabled(true);
            p->setVisible(shown && name == shown);
        }
    }
    // From the closed state the first tap leaves the popup chosen above on screen, and the next
    // one hides it again.
    g_state.showzd = !g_state.showzd;
    if (!g_state.showzd)
        hidePopups(r);
}

// Nearby row tap: the entry as it was at the last refresh.
void attackRow(bool players, int i) {
    const auto& list = players ? g_state.allAtkGhostPlayer : g_state.allAtkGhostMonster;
    if (i < 1 || i > static_cast<int>(list.size()))
        return;
    // Taking the id from the stored list hits the target the row was drawn with, even if the
    // surroundings have changed since.
    const int64_t id = list[i - 1].mID;
    // The lock, the aim and the selection all get the same id before the attack starts.
    MainRole.state.lockAttackPlayer = id;
    MainRole.setAimGhostID(id);
    HudTarget::selectSomeOne(id);
    HudTarget::quickAttack();
}

// Fills card i from list entry i - 1. A card without a usable entry is hidden piece by piece, so a
// shorter list clears the cards left over from a longer one.
void update_task_datamonster(const json& list) {
    auto r = root();
    if (!r)
        return;
    for (int i = 1; i <= kCards; ++i) {
        const std::string n = std::to_string(i);
        const json* entry = list.is_array() && static_cast<int>(list.size()) >= i ? &list[i - 1] : nullptr;
        std::optional<std::string> line;
        // The key must be known to exist before the lookup, because reading a missing key of a
        // constant JSON object is undefined.
        if (entry && entry->is_object() && entry->contains("bosslist"))
            line = progressLine((*entry)["bosslist"]);
        if (!line) {
            for (const char* name :
                 {"effect", "buttong_into", "btmiaoshu_", "timiaoshu_", "jsmiaoshu_", "bossmiaoshu_"})
                setVisible(r, name + n, false);
            continue;
        }
        setVisible(r, "buttong_into" + n, true);
        setVisible(r, "btmiaoshu_" + n, true);
        // A missing or non-text name leaves the label empty instead of keeping the previous
        // entry's text.
        setText(r, "timiaoshu_" + n,
                entry->value("daluname", json()).is_string() ? (*entry)["daluname"].get<std::string>() : "");
        setText(r, "jsmiaoshu_" + n,
                entry->value("type_dalu", json()).is_string() ? (*entry)["type_dalu"].get<std::string>() : "");
        setText(r, "bossmiaoshu_" + n, *line);
        // Reading the first entries needs no size check here: progressLine gave a line, so the
        // array holds at least three, the first two of them numbers.
        const json& boss = (*entry)["bosslist"];
        // The highlight shows once the count reaches its goal: 10 of 10 or 12 of 10 qualifies, 9
        // of 10 does not.
        const bool done = boss[0].is_number() && boss[1].is_number() && boss[0].get<double>() >= boss[1].get<double>();
        setVisible(r, "effect" + n, done);
    }
}

// Tells the server about the tap in any case, then decides from the stored list whether the
// overview may open.
void cardTap(int i) {
    HudPart::sendScript("gui.PanelNewTaskData.handlePanelData", {{"actionid", "openPanel"}, {"index", i}});
    const json& list = g_state.newStakData;
    if (!list.is_array() || static_cast<int>(list.size()) < i || !list[i - 1].is_object())
        return;
    const json& entry = list[i - 1];
    const json boss = entry.value("bosslist", json());
    // The fourth entry is the switch. Missing, null or false means closed, and any other value
    // opens, the number 0 included.
    const bool open =
        boss.is_array() && boss.size() >= 4 && !boss[3].is_null() && !(boss[3].is_boolean() && !boss[3].get<bool>());
    if (!open) {
        NetClient.alertLocalMsg("请先激活下个大陆在开始任务!", "alert");
        return;
    }
    HudPart::openPanel("Panel_TaskOverview", {{"key", entry.value("opendalu", json())}, {"index", i}});
}

// Connects the cards' buttons and puts the animated highlight into each holder. The holder's
// visibility, set by update_task_datamonster, decides whether it is seen.
void init_ButtonEvent(const host::WidgetPtr& r) {
    for (int i = 1; i <= kCards; ++i) {
        const std::string n = std::to_string(i);
        GameEvent::addClickEventListener(widget(r, "buttong_into" + n), [i](host::Widget&) { cardTap(i); });
        if (auto holder = widget(r, "effect" + n)) {
            // Removing the earlier sprite first keeps a repeated set-up on the same widgets from
            // stacking effects.
            holder->removeChildByName("effectSprite");
            if (auto s = util::addEffect(holder, "effectSprite", AVATAR_RES::EFFECT, kCardEffect,
                                         util::OptionalPos{170, 45}, host::Vec2{0.5f, 0.5f}, true)) {
                s->setScaleX(4.2f);
                s->setScaleY(1.2f);
            }
        }
    }
}

// Slides the part aside by kFoldShift or back, and turns the arrow by half a circle to match. The
// position is computed from the offset setting each time, not from the current place, so repeated
// folding does not drift.
void fold() {
    auto r = root();
    if (!r)
        return;
    const float offset = taskOffset();
    g_state.judgezoom = !g_state.judgezoom;
    if (auto close = widget(r, "close"))
        close->setRotation(g_state.judgezoom ? -180.f : 0.f);
    r->setPositionX(g_state.judgezoom ? offset - kFoldShift : offset);
    hidePopups(r);
}

} // namespace

// Drops the links and stored lists; the widgets themselves are left as they are.
void reset() {
    g_state = State{};
}

// Bar length from 0 to 1: 30 of 120 gives 0.25, 150 of 100 gives 1 and a negative HP gives 0. The
// division is done in double, since whole numbers would give 0 for anything below full.
float hpScale(int64_t hp, int64_t maxHp) {
    // No known maximum draws an empty bar and avoids a division by zero.
    if (maxHp <= 0)
        return 0;
    return static_cast<float>(std::clamp(static_cast<double>(hp) / static_cast<double>(maxHp), 0.0, 1.0));
}

// Turns [3, 10, "Wolves"] into "Wolves(3/10)". Fewer than three entries, or a count that is not a
// number, gives no line, and the card is hidden for it. A label that is not text is left out,
// giving "(3/10)".
std::optional<std::string> progressLine(const json& bosslist) {
    if (!bosslist.is_array() || bosslist.size() < 3 || !bosslist[0].is_number() || !bosslist[1].is_number())
        return std::nullopt;
    const std::string label = bosslist[2].is_string() ? bosslist[2].get<std::string>() : std::string();
    return label + "(" + util::numberText(bosslist[0].get<double>()) + "/" +
           util::numberText(bosslist[1].get<double>()) + ")";
}

void handlePanelData(const NotifyEvent& event) {
    // The event carries pushes for many panels, and those of another type end here.
    auto body = HudPart::pushOfType(event, "PanelNewTaskData");
    if (!body || !body->is_object())
        return;
    json data = body->value("data", json());
    // Data of the wrong form becomes an empty list, which hides every card and makes later card
    // taps stop at the bounds check.
    g_state.newStakData = data.is_array() ? data : json::array();
    update_task_datamonster(g_state.newStakData);
}

// Takes a new snapshot of the nearby players and monsters and draws both row sets from it. Storing
// and drawing belong together, because a tap on a row looks up the stored list by number.
void playerAmj() {
    auto r = root();
    if (!r)
        return;
    g_state.allAtkGhostPlayer = HudTarget::aimGhosts(Const::GHOST_PLAYER, NetClient.mAttackMode);
    g_state.allAtkGhostMonster = HudTarget::aimGhosts(Const::GHOST_MONSTER, NetClient.mAttackMode);
    auto fill = [&](const char* prefix, const std::vector<mainrole::AimGhost>& list) {
        for (int i = 1; i <= kRows; ++i) {
            auto row = widget(r, prefix + std::to_string(i));
            const mainrole::AimGhost* g = i <= static_cast<int>(list.size()) ? &list[i - 1] : nullptr;
            // Rows beyond the end of the list get a null name and are hidden.
            fillRow(row, g ? &g->mName : nullptr, g ? g->mHp : 0, g ? g->mMaxHp : 0);
        }
    };
    fill("lcp_playerList", g_state.allAtkGhostPlayer);
    fill("lcp_monsterList", g_state.allAtkGhostMonster);
}

// Reads the offset setting and the screen size again, so a change of either takes effect without
// rebuilding the part.
void sssssssssss() {
    if (auto r = root())
        anchor(*r);
}

namespace {

// New characters start with automatic recycling on; a switch the player has set is kept.
void recycleForNewRole(int64_t level) {
    // Null means the setting was never stored. A stored false is the player's own choice and is
    // not overwritten.
    if (level < 2 && UserConfig::getConf("RECAUTOCONFIG").is_null()) {
        UserConfig::setConf("RECAUTOCONFIG", true);
        UserConfig::save();
    }
}

} // namespace

void init_ui(const host::WidgetPtr& r) {
    g_state = State{};
    if (host::Node::isNull(r))
        return;
    // Must come before the fills further down, which reach the part through root().
    g_state.leftCenter = r;
    anchor(*r);
    if (auto bg = widget(r, "LCPart_mainbg"))
        bg->setTouchEnabled(true);
    // A page missing from the layout still takes its slot, so list positions and page numbers stay
    // aligned.
    for (int i = 1; i <= 4; ++i)
        g_state.panellist.push_back(widget(r, "LCPart_main" + std::to_string(i)));
    for (int i = 1; i <= 4; ++i)
        GameEvent::addClickEventListener(widget(r, "Button" + std::to_string(i)), [i](host::Widget&) {
            g_state.index = i;
            buttonInit();
        });
    // Swaps the two pairs of tab buttons and opens the first page of the pair now shown: page 3
    // after the first press, page 1 after the second.
    GameEvent::addClickEventListener(widget(r, "Buttonqiehuan"), [](host::Widget&) {
        auto p = root();
        if (!p)
            return;
        g_state.cutshow = !g_state.cutshow;
        setVisible(p, "Button1", !g_state.cutshow);
        setVisible(p, "Button2", !g_state.cutshow);
        setVisible(p, "Button3", g_state.cutshow);
        setVisible(p, "Button4", g_state.cutshow);
        g_state.index = g_state.cutshow ? 3 : 1;
        buttonInit();
    });

    // This button is created in code and placed relative to the part, so it moves along when the
    // part is folded or offset.
    auto task = host::Button::create("panel_targettask", "panel_targettask", "", host::TextureResType::Plist);
    task->setScale(0.8f);
    task->setPosition(370, -75);
    task->setTouchEnabled(true);
    r->addChild(task);
    UIRedPoint::addUIPoint(task, [](host::Widget&, host::TouchEventType) { HudPart::openPanel("Panel_TaskOverview"); });
    g_state.targetTaskBtn = task;

    GameEvent::addClickEventListener(widget(r, "close"), [](host::Widget&) { fold(); });

    for (int i = 1; i <= kRows; ++i) {
        const std::string n = std::to_string(i);
        // Makes the bar area of a row tappable. The tap carries the row number and not an entry,
        // so refilling the rows needs no new binding.
        auto bindRow = [&](const std::string& rowName, std::function<void()> tap) {
            auto area = widget(widget(r, rowName), "LCPart_zdxt");
            if (!area)
                return;
            area->setTouchEnabled(true);
            GameEvent::addClickEventListener(area, [tap = std::move(tap)](host::Widget&) { tap(); });
        };
        bindRow("lcp_playerList" + n, [i] { attackRow(true, i); });
        bindRow("lcp_monsterList" + n, [i] { attackRow(false, i); });
        bindRow("lcp_zuduiList" + n, [i] { dianjiaplayer(i); });
    }

    NetClient.proxy(r)
        .addEventListener(std::string(Notify::EVENT_GROUP_LIST_CHANGED),
                          [](const NotifyEvent&) { init_FormDataList1(); })
        .addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), handlePanelData);

    // The first drawing, from data that may have arrived before the part was built; later changes
    // come through the listeners.
    buttonInit();
    init_FormDataList1();
    playerAmj();

    // Without a main avatar yet its level is unknown: the check waits for the first level news.
    if (auto avatar = HudPart::mainAvatar()) {
        recycleForNewRole(core::toInt(avatar->NetAttr(core::attr::level), 0));
    } else {
        // Shared with the listener so that the first level event alone runs the check; later level
        // changes find it false and return.
        auto pending = std::make_shared<bool>(true);
        NetClient.proxy(r).addEventListener(std::string(Notify::EVENT_LEVEL_CHANGE),
                                            [pending](const NotifyEvent& event) {
                                                if (!*pending)
                                                    return;
                                                *pending = false;
                                                recycleForNewRole(event.get<int64_t>("level"));
                                            });
    }
    init_ButtonEvent(r);
    // Sent last, when the push listener and the cards are ready for whatever task data comes back.
    HudPart::sendScript("task.task_model.get_task_cfg", {{"task_id", 1}});
}

} // namespace UILeftCenter
