/*
 * Decides whether a panel may open, and adds touch helpers to panels. handleOpenPanelState checks
 * the role's levels and the function flags against the rows of showButtonTab. addSlideMove lays a
 * touch area over a panel, and a shared SlideState carries each drag from its start to its end,
 * where onSlideTouch picks slideOut or slideBack. setPanelMoveEnabled later finds that area by its
 * name, so the name must be the same in both. clickOtherPlace adds a layer that reports touches to
 * a callback without swallowing them.
 */
#include "app/util/PanelGate.h"

#include "app/Const.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/PixesGhost.h"
#include "host/Action.h"
#include "host/Display.h"
#include "host/TouchDispatcher.h"

#include <cmath>

namespace util {

namespace {

// Looks up funcFlags[group][key]. A missing entry, null and false count as off; any other value
// counts as on, even 0 or an empty text.
bool flagged(const nlohmann::json& funcFlags, const std::string& group, const std::string& key) {
    if (!funcFlags.is_object())
        return false;
    auto g = funcFlags.find(group);
    if (g == funcFlags.end() || !g->is_object())
        return false;
    auto v = g->find(key);
    return v != g->end() && !v->is_null() && !(v->is_boolean() && !v->get<bool>());
}

struct SlideState {
    // Weak, because the panel owns the area, the area its listener and the listener this state; a
    // strong pointer would close the circle and keep the panel alive.
    host::NodeWeak panel;
    float restX = 0;
    host::Vec2 restPos;
    host::Size dragSize;
    std::function<void()> callback;
    int lastKind = -1; // began 0, moved 1, ended 2, cancelled 3; -1 between touches
    host::Vec2 start;
    int64_t startTime = 0;
    // Empty until the finger moves, which is how a plain tap is told from a drag.
    std::optional<host::Vec2> lastMove;
};

void slideBack(SlideState& s, host::Node& panel) {
    // A position stored on the panel under this key wins over the one noted when the slide was set
    // up.
    const host::Vec2* stored = panel.getUser<host::Vec2>(kDefaultPosKey);
    host::Vec2 target = stored ? *stored : s.restPos;
    panel.stopAllActions();
    // The time grows with the distance from restX, so short and long returns run at the same
    // average speed.
    double t = std::fabs(s.restX - panel.getPositionX()) / kSlideBackSpeed;
    panel.runAction(host::EaseSineOut::create(host::MoveTo::create(t, target)));
}

void slideOut(SlideState& s, host::Node& panel, bool right) {
    const float W = host::Display::getInstance().getVisibleSize().width;
    const float w = s.dragSize.width;
    const float ax = panel.getAnchorPoint().x;
    const float X = panel.getPositionX();
    float distance, target;
    if (right) {
        // The way until the panel has just left the screen; the target lies 50 further. With W
        // 1000, w 400, ax 0.5 and X 600 the distance is 600 and the target 1250, which puts the
        // left edge at 1050.
        distance = W - X + ax * w;
        target = W + ax * w + 50;
    } else {
        // The mirror case: the same numbers give the distance 800 and the target -250, with the
        // right edge at -50.
        distance = X + (1 - ax) * w;
        target = (ax - 1) * w - 50;
    }
    // The closure below takes its own copy, so it does not depend on the state still existing when
    // the move ends.
    auto cb = s.callback;
    // The panel is already past the edge, so there is nothing to animate and the callback runs at
    // once.
    if (distance < 0) {
        if (cb)
            cb();
        return;
    }
    panel.stopAllActions();
    auto move =
        host::EaseSineOut::create(host::MoveTo::create(distance / kSlideOutSpeed, {target, panel.getPositionY()}));
    panel.runAction(host::Sequence::create({move, host::CallFunc::create([cb] {
                                                if (cb)
                                                    cb();
                                            })}));
}

void onSlideTouch(SlideState& s, host::Widget& area, host::TouchEventType type) {
    const int kind = static_cast<int>(type);
    // Within one touch the kind may only stay or rise. Repeated moves pass, but a second Began
    // after a move is dropped.
    if (s.lastKind >= 0 && kind < s.lastKind)
        return;
    // Between touches only Began is accepted, so a stray move or end cannot act on an old start
    // point.
    if (s.lastKind < 0 && type != host::TouchEventType::Began)
        return;
    s.lastKind = kind;
    host::NodePtr panel = s.panel.lock();
    if (host::Node::isNull(panel))
        return;
    switch (type) {
    case host::TouchEventType::Began:
        s.start = area.getTouchBeganPosition();
        s.startTime = game::getTime();
        s.lastMove.reset();
        break;
    case host::TouchEventType::Moved: {
        host::Vec2 p = area.getTouchMovePosition();
        s.lastMove = p;
        float dx = p.x - s.start.x;
        // Taking the gap off again lets the panel start from rest without a jump: 5 beyond the gap
        // puts it at restX + 5. Inside the gap it is not moved.
        if (dx > kSlideFollowGap)
            panel->setPositionX(s.restX + dx - kSlideFollowGap);
        else if (dx < -kSlideFollowGap)
            panel->setPositionX(s.restX + dx + kSlideFollowGap);
        break;
    }
    case host::TouchEventType::Ended:
    case host::TouchEventType::Canceled: {
        if (s.lastMove) {
            // Measured to the last move, not to the point of release. Its sign later picks the
            // side the panel leaves by.
            float d = s.lastMove->x - s.start.x;
            float ad = std::fabs(d);
            bool out = false;
            // A long drag sends the panel out at any speed; a shorter one has to be fast as well.
            if (ad > kSlideOutDistance) {
                out = true;
            } else if (ad > kSlideFlickDistance) {
                int64_t ms = game::getTime() - s.startTime;
                // Speed is distance per second: 90 in 300 ms is 300. A time of zero or less counts
                // as fast, which also avoids dividing by zero.
                out = ms <= 0 || ad / (static_cast<double>(ms) / 1000.0) > kSlideFlickSpeed;
            }
            if (out)
                slideOut(s, *panel, d > 0);
            else
                slideBack(s, *panel);
        }
        // Without this reset the next Began, kind 0, would rank below the finished touch and be
        // dropped.
        s.lastKind = -1;
        s.lastMove.reset();
        s.startTime = 0;
        break;
    }
    }
}

} // namespace

// Built on the first call and then shared. Rows are looked up after handleOpenPanelState has
// renamed some panels, so a row under "panel_boss" would never be found; it has to be "main_boss".
const std::map<std::string, GateRow>& showButtonTab() {
    static const std::map<std::string, GateRow> table{
        {"menu_wing", GateRow{59, "翅膀", "menu", {}, {}, {}}},
        {"btn_main_rank", GateRow{1, "排行榜", "menu", {}, {}, {}}},
    };
    return table;
}

GateAnswer handleOpenPanelState(const std::string& pName, std::optional<int> tabIndex,
                                const nlohmann::json& funcFlags) {
    // Without a main role both levels count as 1.
    int64_t level = 1, zslevel = 1;
    if (auto role = game::GetMainRole()) {
        level = core::toInt(role->NetAttr(Const::net_level), 1);
        zslevel = core::toInt(role->NetAttr(Const::net_zslevel), 1);
    }
    std::string key = pName == "panel_boss" ? "main_boss" : pName == "extend_lottery_ex" ? "extend_xunbao" : pName;
    const auto& table = showButtonTab();
    auto it = table.find(key);
    if (it == table.end())
        return {};
    const GateRow& row = it->second;
    GateAnswer answer;
    // For a single tab only that tab's limits and flag are checked, not the flag of the row
    // itself. A tab not listed in openTabs leaves the answer at its defaults.
    if (tabIndex) {
        auto tab = row.openTabs.find(*tabIndex);
        if (tab != row.openTabs.end()) {
            const GateTab& t = tab->second;
            // One failed condition is enough to shut the tab: with a limit of 50 and a role at
            // level 49 it is shut whatever the flag says.
            bool shut = (t.level && *t.level > level) || (t.zslevel && *t.zslevel > zslevel) ||
                        !flagged(funcFlags, t.mType, key);
            if (shut) {
                answer.info["name"] = t.tabName;
                if (t.level)
                    answer.info["level"] = *t.level;
                answer.open = false;
            }
        }
        return answer;
    }
    if (flagged(funcFlags, row.mType, key)) {
        for (const auto& [tabid, t] : row.openTabs) {
            nlohmann::json e{{"tabid", tabid}};
            if (t.level)
                e["level"] = *t.level;
            if (t.zslevel)
                e["zslevel"] = *t.zslevel;
            // Here reaching either limit is enough, unlike the single-tab check above, where every
            // limit that is set must be met.
            e["visible"] = (t.level && *t.level <= level) || (t.zslevel && *t.zslevel <= zslevel);
            // The entry is filed under the tab's index as text; the key it has in openTabs goes
            // inside as tabid.
            answer.info[std::to_string(t.index)] = e;
        }
        return answer;
    }
    answer.open = false;
    answer.info["name"] = row.name;
    // Only one reason is given, the day before the level and the level before zslevel.
    if (row.day)
        answer.info["day"] = *row.day;
    else if (row.level)
        answer.info["level"] = *row.level;
    else if (row.zslevel)
        answer.info["zslevel"] = *row.zslevel;
    return answer;
}

GateAnswer handleOpenPanelState(const std::string& pName, std::optional<int> tabIndex) {
    return handleOpenPanelState(pName, tabIndex, NetClient.m_func);
}

void addSlideMove(const host::NodePtr& panel, std::function<void()> slideOutCallBack) {
    if (host::Node::isNull(panel))
        return;
    auto state = std::make_shared<SlideState>();
    state->panel = panel;
    // Position and size are read once, so the panel must already be laid out; later changes do not
    // reach the state.
    state->restX = panel->getPositionX();
    state->restPos = panel->getPosition();
    state->dragSize = panel->getContentSize();
    state->callback = std::move(slideOutCallBack);

    auto area = host::Widget::create();
    area->setName("dragArea");
    area->setAnchorPoint({0, 0});
    area->setPosition(0, 0);
    area->setContentSize(state->dragSize);
    area->setTouchEnabled(true);
    // Touches go on to whatever lies beneath, so controls under the area keep working.
    area->setSwallowTouches(false);
    area->addTouchEventListener(
        [state](host::Widget& sender, host::TouchEventType type) { onSlideTouch(*state, sender, type); });
    panel->addChild(area, 10);
}

void setPanelMoveEnabled(const host::NodePtr& panel, bool movable) {
    if (host::Node::isNull(panel))
        return;
    host::NodePtr found = panel->findByName("dragArea");
    auto* area = dynamic_cast<host::Widget*>(found.get());
    // The search may return the panel itself if it bears that name; its own touch setting is then
    // left alone.
    if (!area || found == panel)
        return;
    area->setTouchEnabled(movable);
    area->setSwallowTouches(false);
}

host::LayerPtr clickOtherPlace(const host::NodePtr& layer_name, int zorder,
                               std::function<bool(const host::Touch&)> hideAddList) {
    if (host::Node::isNull(layer_name))
        return nullptr;
    auto layer = host::Layer::create();
    layer->setContentSize(host::Display::getInstance().getVisibleSize());
    layer_name->addChild(layer, zorder);
    host::TouchDispatcher::TouchListener l;
    l.swallow = false;
    // The callback's answer becomes the result of the began event, or false when there is no
    // callback. It runs again for each move and for the end, where its answer is ignored, so it
    // must cope with several calls per touch.
    l.onBegan = [hideAddList](const host::Touch& t) { return hideAddList ? hideAddList(t) : false; };
    l.onMoved = [hideAddList](const host::Touch& t) {
        if (hideAddList)
            hideAddList(t);
    };
    l.onEnded = l.onMoved;
    host::TouchDispatcher::shared().addTouchListener(layer, std::move(l));
    return layer;
}

} // namespace util
