/*
 * Shows the current map's picture with marks for NPCs, bosses and exits, and walks the avatar to a
 * tapped place or mark. The marks sit in three layers on the picture, which initView creates and
 * the draw methods refill. A tap stores its goal in m_touchEndPos and raises m_changeRoad; the
 * repeating refresh then draws the path once the avatar has one, moves the own mark, trims the
 * path behind it and clears it on arrival. Closing stops the refresh, so opening has to start it
 * again.
 */
#include "app/panels/world/PanelMiniMap.h"

#include "app/GameEvent.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/panels/base/LabelCountdown.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Format.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/MainAvatar.h"
#include "host/Button.h"
#include "host/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::array<const char*, 12> kMiniMapIgnoredV002 = {"传送员",     "每日泡点",   "暗殿使者",   "玛雅神殿",
                                                             "BOSS之家",   "转生神殿",   "第一男战士", "第一女战士",
                                                             "第一男法师", "第一女法师", "第一男道士", "第一女道士"};

constexpr int kMiniMapTrimPixels = 10;
constexpr std::size_t kMiniMapTrimPlaces = 5;

bool miniMapHasRecord() {
    return NetClient.mNetMap.mMapID.has_value();
}

// Returns a reference, so the empty case needs a string that outlives the call; hence the static.
const std::string& miniMapCurrentId() {
    static const std::string none;
    return NetClient.mNetMap.mMapID ? *NetClient.mNetMap.mMapID : none;
}

host::TextPtr miniMapLabel(const std::string& text, float size, host::Color4B colour, bool outline) {
    auto label = host::Text::create(text, std::string(FONT_NAME), size);
    label->setTextColor(colour);
    if (outline)
        label->enableOutline({0, 0, 0, 255}, 1);
    return label;
}

// Top centre of a dot drawn at its mark scale.
host::Vec2 miniMapTopOf(const host::WidgetPtr& dot) {
    const host::Vec2 p = dot->getPosition();
    // Half the scaled height is added because the dots are anchored at their centre: a dot at y
    // 100, 40 high at scale 0.5, has its top at 110.
    return {p.x, p.y + dot->getContentSize().height * dot->getScaleY() / 2};
}

} // namespace

std::string PanelMiniMap::pictureName(int64_t miniMapId) {
    // The range keeps the number within five digits and makes the cast to int lossless. Id 42
    // gives minimap/00042.jpg; an id outside gives an empty name, which loadMapPicture takes as no
    // picture.
    if (miniMapId < 0 || miniMapId > 99999)
        return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "minimap/%05d.jpg", static_cast<int>(miniMapId));
    return buf;
}

std::string PanelMiniMap::handleNpcName(const std::string& name) {
    static constexpr std::string_view kTag = "(Lv:";
    std::string out;
    out.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        // Cuts a complete level tag out of the name: "Guard12(Lv:30)" becomes "Guard". A tag that
        // is not closed right after its digits, as in "Guard(Lv:3", is copied like other text.
        if (name.compare(i, kTag.size(), kTag) == 0) {
            std::size_t j = i + kTag.size();
            while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j])))
                ++j;
            if (j < name.size() && name[j] == ')') {
                // The digits right before the tag go with it.
                while (!out.empty() && std::isdigit(static_cast<unsigned char>(out.back())))
                    out.pop_back();
                i = j + 1;
                continue;
            }
        }
        out += name[i++];
    }
    return out;
}

bool PanelMiniMap::ignoreNpc(const std::string& mapId, const std::string& npcName) {
    if (mapId != "v002")
        return false;
    // The whole name has to match, and it is compared as the server sent it, before handleNpcName
    // removes a level tag.
    return std::find(kMiniMapIgnoredV002.begin(), kMiniMapIgnoredV002.end(), npcName) != kMiniMapIgnoredV002.end();
}

host::WidgetPtr PanelMiniMap::initView(const NotifyEvent& record) {
    (void)record;
    m_root = UILayoutLoader::load(kLayout);
    if (!m_root)
        return nullptr;
    m_posCurrent = HudPart::find<host::Text>(m_root, "pos_current");
    util::asyncload(m_root, "panel_minimap_bg", kBackground, true);
    if (auto scroll = HudPart::find<host::Widget>(m_root, "mapScroll")) {
        m_view.build(scroll);
        m_built = true;
        if (auto picture = m_view.picture()) {
            m_npcMarks = host::Widget::create();
            m_npcMarks->setName("npcMarks");
            m_mapConMarks = host::Widget::create();
            m_mapConMarks->setName("mapConMarks");
            m_roadMarks = host::Widget::create();
            m_roadMarks->setName("roadMarks");
            // As children of the picture the layers move and scale with it, so marks are placed in
            // the picture's own coordinates. Having one layer for each kind lets it be emptied
            // without touching the others.
            for (auto& layer : {m_npcMarks, m_mapConMarks, m_roadMarks})
                picture->addChild(layer, kMarkZ);
        }
    }
    initBtns();
    events().addEventListener(std::string(Notify::EVENT_MAP_ENTER), [this](const NotifyEvent&) { handleMapEnter(); });
    return m_root;
}

void PanelMiniMap::loadMapPicture() {
    // No fallback picture: an id out of range or a missing file leaves the view without one.
    if (const std::string path = pictureName(NetClient.mNetMap.mMiniMapID); !path.empty())
        m_view.loadPicture(path);
}

void PanelMiniMap::onPanelOpen(const NotifyEvent& record) {
    (void)record;
    // Without a map record there is no map id to pick marks by, so nothing is drawn and the
    // refresh is not started.
    if (!m_built || !miniMapHasRecord())
        return;
    loadMapPicture();
    m_stretch = stretchMap(NetClient.mNetMap.mMiniMapID);
    // The view is fitted before initPanel, which draws marks using the view's scale.
    m_view.fitInto(MinimapW, MinimapH);
    initPanel();
    // A walk already under way gets its goal restored here, and the raised flag makes refresh draw
    // its path as if the goal had just been tapped.
    if (const auto& aim = game::aimPos) {
        m_touchEndPos = tileToMini(aim->x, aim->y);
        m_changeRoad = true;
    }
    // Started last, so that its first run already draws the path of a walk under way.
    m_root->stopAllActions();
    MiniMapView::startRefresh(m_root, kRefreshSeconds, [this] { refresh(); });
}

void PanelMiniMap::initPanel() {
    const bool hasAvatar = MainRole.updateAttr() != nullptr;
    if (auto name = HudPart::find<host::Text>(m_root, "map_name"))
        name->setString(NetClient.mNetMap.mName);
    m_view.takeHeight();
    // Without an avatar there is no direction to give, so the own mark is placed with an empty
    // one.
    if (m_view.usable())
        m_view.placeSelf(hasAvatar ? std::optional<int>(MainRole.state.mDir) : std::nullopt);
    else
        m_view.hideSelf();
    bindPictureTouch();
    drawMiniNpc();
    drawMapConn();
}

void PanelMiniMap::bindPictureTouch() {
    auto picture = m_view.picture();
    if (!picture)
        return;
    picture->addTouchEventListener([this](host::Widget& sender, host::TouchEventType type) {
        if (type == host::TouchEventType::Began) {
            m_touchBeganTime = game::getTime();
            m_touchBeganPos = sender.getTouchBeganPosition();
            return;
        }
        if (type != host::TouchEventType::Ended)
            return;
        const host::Vec2 end = sender.getTouchEndPosition();
        const double dx = end.x - m_touchBeganPos.x, dy = end.y - m_touchBeganPos.y;
        // A tap has to be both short and nearly still; a longer press or a drag of the map must
        // not start a walk. The squared distance is compared with a squared limit, which saves the
        // root.
        if (game::getTime() - m_touchBeganTime >= kTapMs || !(dx * dx + dy * dy < kTapMoveSquared))
            return;
        const host::Vec2 pixel = sender.convertToNodeSpace(end);
        // The touch point is first converted into the picture's coordinates, then into a tile. If
        // that gives no tile, the tap is ignored and the earlier goal stays.
        auto tile = m_view.miniPosToMap(pixel);
        if (!tile)
            return;
        m_touchEndPos = pixel;
        startAutoMoveToPos(tile->x, tile->y);
    });
}

void PanelMiniMap::drawMiniNpc() {
    if (!m_npcMarks)
        return;
    // Boss marks share this layer, so emptying it removes them too, and drawMiniMonster must run
    // after this, as it does at the end.
    m_npcMarks->removeAllChildren();
    if (m_view.usable()) {
        const std::string& mapId = miniMapCurrentId();
        const float scale = static_cast<float>(m_view.markScale());
        std::size_t drawn = 0, over = 0;
        for (const auto& npc : NetClient.mMiniNpc) {
            if (npc.mMapID != mapId || ignoreNpc(mapId, npc.mNpcName))
                continue;
            if (drawn >= kMarkCap) {
                // The loop goes on past the cap just to count what is left out. NPCs of other maps
                // and ignored ones were skipped before and do not count.
                ++over;
                continue;
            }
            ++drawn;
            const host::Vec2 tile{static_cast<float>(npc.mX), static_cast<float>(npc.mY)};
            auto dot = host::Button::create("img_npc_normal", "", "", host::TextureResType::Plist);
            dot->setAnchorPoint({0.5f, 0.5f});
            dot->setPosition(mapPosToMini(tile));
            dot->setScale(scale);
            GameEvent::addClickEventListener(dot, [this, tile](host::Widget&) { touchTarget(tile); });
            m_npcMarks->addChild(dot);
            if (npc.mShowNpcFlag > 0) {
                auto label = miniMapLabel(handleNpcName(npc.mNpcName), 30, {41, 255, 0, 255}, true);
                label->setAnchorPoint({0.5f, 0});
                const host::Vec2 top = miniMapTopOf(dot);
                label->setPosition({top.x, top.y + 5});
                label->setScale(scale);
                label->setTouchEnabled(true);
                GameEvent::addClickEventListener(label, [this, tile](host::Widget&) { touchTarget(tile); });
                m_npcMarks->addChild(label);
            }
        }
        if (over)
            m_capLog.dropped("full map NPC marks", over, util::Dropped::Newest);
    }
    drawMiniMonster();
}

void PanelMiniMap::drawMiniMonster() {
    NetClient.ReqMapMonGen("123");
    // The list held by the client may be of another map, so it is drawn only when its id is the
    // current one.
    if (!m_npcMarks || !m_view.usable() || NetClient.mMapMonGenId != miniMapCurrentId())
        return;
    const float scale = static_cast<float>(m_view.markScale());
    std::size_t drawn = 0;
    for (const auto& boss : NetClient.mMapMonGen) {
        if (drawn >= kMarkCap) {
            // No boss is filtered out in this loop, so the rest can be had by subtraction: with 3
            // more bosses than kMarkCap, 3 are reported.
            m_capLog.dropped("full map boss marks", NetClient.mMapMonGen.size() - drawn, util::Dropped::Newest);
            break;
        }
        ++drawn;
        const host::Vec2 tile{static_cast<float>(boss.x), static_cast<float>(boss.y)};
        auto dot = host::Button::create("img_npc_transfer", "", "", host::TextureResType::Plist);
        dot->setAnchorPoint({0.5f, 0.5f});
        dot->setPosition(mapPosToMini(tile));
        dot->setScale(scale);
        GameEvent::addClickEventListener(dot, [this, tile](host::Widget&) { touchTarget(tile); });
        m_npcMarks->addChild(dot);
        const host::Vec2 top = miniMapTopOf(dot);
        const bool counting = boss.time > 0;
        if (counting) {
            auto clock = miniMapLabel("", 24, {0, 255, 31, 255}, false);
            clock->setName("bossTime");
            clock->setAnchorPoint({0.5f, 0});
            // The clock is placed 65 below the top of the dot, and the name 5 above it. A boss
            // that is not counting down has its name right at the top.
            clock->setPosition({top.x, top.y - 65});
            clock->setScale(scale);
            clock->setTouchEnabled(true);
            m_npcMarks->addChild(clock);
            auto write = [](host::Node& n, int64_t left) {
                if (auto t = dynamic_cast<host::Text*>(&n))
                    t->setString(util::setTimeFormat(left * 1000, 2));
            };
            // Once the time has passed the label keeps its last text and the count-down ends.
            LabelCountdown::start(clock, boss.time, write, [](host::Node& n) {
                if (auto t = dynamic_cast<host::Text*>(&n))
                    t->setString(util::setTimeFormat(0, 2));
            });
        }
        auto name = miniMapLabel(boss.name, 30, {255, 0, 0, 255}, true);
        name->setAnchorPoint({0.5f, 0});
        name->setPosition({top.x, top.y + (counting ? 5.f : 0.f)});
        name->setScale(scale);
        name->setTouchEnabled(true);
        m_npcMarks->addChild(name);
    }
}

void PanelMiniMap::drawMapConn() {
    if (!m_mapConMarks)
        return;
    m_mapConMarks->removeAllChildren();
    if (!m_view.usable())
        return;
    auto exits = NetClient.mMiniMapConn.find(miniMapCurrentId());
    if (exits == NetClient.mMiniMapConn.end())
        return;
    const float scale = static_cast<float>(m_view.markScale());
    std::size_t drawn = 0, over = 0;
    // The map's entry lists keys into mMapConn, where the position and the destination's name are.
    // A key with no record there is passed over and does not use up the cap.
    for (const auto& dest : exits->second) {
        auto conn = NetClient.mMapConn.find(dest);
        if (conn == NetClient.mMapConn.end())
            continue;
        if (drawn >= kMarkCap) {
            ++over;
            continue;
        }
        ++drawn;
        const host::Vec2 tile{static_cast<float>(conn->second.mFromX), static_cast<float>(conn->second.mFromY)};
        auto dot = host::Button::create("img_boss_icon", "", "", host::TextureResType::Plist);
        dot->setAnchorPoint({0.5f, 0.5f});
        dot->setPosition(mapPosToMini(tile));
        dot->setScale(scale);
        GameEvent::addClickEventListener(dot, [this, tile](host::Widget&) { touchTarget(tile); });
        m_mapConMarks->addChild(dot);
        auto label = miniMapLabel(conn->second.mDesMapName, 18, {206, 209, 0, 255}, false);
        label->setAnchorPoint({0.5f, 0.5f});
        const host::Vec2 top = miniMapTopOf(dot);
        label->setPosition({top.x, top.y + 10});
        label->setScale(scale);
        m_mapConMarks->addChild(label);
    }
    if (over)
        m_capLog.dropped("full map exit marks", over, util::Dropped::Newest);
}

void PanelMiniMap::touchTarget(host::Vec2 tile) {
    if (!MainRole.updateAttr() || !m_view.usable())
        return;
    // The goal is the mark's own place, not the point touched, so a tap on a label above a dot
    // still leads to the dot.
    m_touchEndPos = mapPosToMini(tile);
    startAutoMoveToPos(tile.x, tile.y, kMarkWalkFlag);
}

void PanelMiniMap::startAutoMoveToPos(double x, double y, std::optional<int> flag) {
    // Raised before the avatar is looked up; refresh keeps trying to draw until there is a path.
    m_changeRoad = true;
    MainRole.state._moveToNearAttack = false;
    // Automatic fighting and the pending attack and NPC target are dropped before the walk starts,
    // so that they do not compete with the new goal.
    MainRole.stopAutoFight();
    MainRole.state._targetNPCName.clear();
    auto avatar = MainRole.updateAttr();
    if (!avatar || !std::isfinite(x) || !std::isfinite(y))
        return;
    // The core walks to whole tiles.
    const double tx = std::clamp(std::floor(x), -1e6, 1e6), ty = std::clamp(std::floor(y), -1e6, 1e6);
    avatar->autoMoveTo(static_cast<int>(tx), static_cast<int>(ty), flag.value_or(0));
}

void PanelMiniMap::clearRoad() {
    // The list and the layer are emptied together; trimRoad relies on the listed nodes being the
    // ones on the picture.
    m_road.clear();
    if (m_roadMarks)
        m_roadMarks->removeAllChildren();
}

void PanelMiniMap::drawRoad() {
    clearRoad();
    // The goal is read without a check here, so callers must make sure m_touchEndPos is set, as
    // refresh does.
    m_mapPos = m_view.miniPosToMap(*m_touchEndPos);
    auto avatar = MainRole.updateAttr();
    auto tile = MiniMapView::avatarTile();
    // The count restarts with the path, because trimRoad compares it with mark numbers that start
    // again at 0.
    m_moveCount = 0;
    if (!avatar || !tile || !m_mapPos)
        return;
    const std::vector<int> steps = avatar->getPathSteps();
    if (steps.empty())
        return;
    // Lowered only once there are steps. Until then the returns above leave it raised, and the
    // next refresh tries again.
    m_changeRoad = false;
    const int k = m_stretch ? 1 : 3;
    const int n = static_cast<int>(steps.size());
    const float scale = static_cast<float>(m_view.markScale());
    core::Tile at = *tile;
    int number = 0;
    for (int i = 1; i <= n; ++i) {
        // The steps are stored last first, so they are read from the back: of 7 steps, i = 1 takes
        // steps[6].
        const int code = steps[static_cast<std::size_t>(n - i)];
        // The code indexes the step tables, so one outside 0 to 7 is skipped and the position
        // stays where it was.
        if (code < 0 || code > 7)
            continue;
        at.x += core::kStepDx[code];
        at.y += core::kStepDy[code];
        // Positions add up over the steps, so this test comes after the move. On an unstretched
        // map one step in three gets a mark: 1, 4, 7 and so on.
        if (k != 1 && i % 3 != 1)
            continue;
        // Among the last k steps exactly one passes the spacing test, so one mark is the
        // destination. With k = 3 and 9 steps, steps 7 to 9 qualify and step 7 is drawn; with k =
        // 1 it is the last step.
        const bool destination = i > n - k;
        auto mark =
            host::ImageView::create(destination ? "img_destination" : "img_trackPoint", host::TextureResType::Plist);
        mark->setAnchorPoint({0.5f, 0.5f});
        mark->setPosition(tileToMini(at.x, at.y));
        mark->setScale(scale);
        if (!destination)
            mark->setRotation(static_cast<float>(MiniMapView::turnDegrees(code)));
        m_roadMarks->addChild(mark);
        m_road.push_back({mark, number++, destination});
    }
}

void PanelMiniMap::trimRoad(host::Vec2 self) {
    std::size_t place = 0;
    for (const auto& mark : m_road) {
        ++place;
        if (place >= kMiniMapTrimPlaces)
            return; // only the first four can go
        const host::Vec2 p = mark.node->getPosition();
        if (std::abs(p.x - self.x) + std::abs(p.y - self.y) >= kMiniMapTrimPixels)
            continue;
        // Being near is not enough, since a winding path can pass close to a later mark. The
        // number must also suit the moves counted so far: after 3 moves, marks 2 and 3 qualify,
        // while 1 and 4 do not.
        if (mark.number <= m_moveCount && m_moveCount <= 2 * mark.number) {
            // The reached mark goes together with those before it. The method must return
            // afterwards, because the loop's current element has been erased.
            for (std::size_t i = 0; i < place; ++i) {
                m_road.front().node->removeFromParent();
                m_road.pop_front();
            }
            return;
        }
    }
}

void PanelMiniMap::refresh() {
    auto self = m_view.selfMark();
    if (host::Node::isNull(self) || !m_view.usable())
        return;
    auto tile = MiniMapView::avatarTile();
    if (!tile)
        return;
    const host::Vec2 p = tileToMini(tile->x, tile->y);
    // Drawing comes before the move is counted, because drawRoad sets the count to 0 and the trim
    // below needs the new marks.
    if (m_touchEndPos && m_changeRoad && m_roadMarks)
        drawRoad();
    if (m_view.moveSelf(m_posCurrent.lock())) {
        ++m_moveCount;
        trimRoad(p);
    }
    if (!m_road.empty() && m_mapPos) {
        // Arrival allows one tile on both axes: with the goal at (50, 60), standing at (51, 59)
        // clears the path and (52, 60) does not. The avatar's place is converted to the picture
        // and back, so it goes through the same conversion as the goal.
        if (auto at = m_view.miniPosToMap(p);
            at && std::abs(at->x - m_mapPos->x) <= 1 && std::abs(at->y - m_mapPos->y) <= 1)
            clearRoad();
    }
}

void PanelMiniMap::initBtns() {
    auto bind = [this](const char* name, std::function<void()> act) {
        auto button = HudPart::find<host::Button>(m_root, name);
        if (!button)
            return;
        button->setPressedActionEnabled(true);
        UIRedPoint::addUIPoint(button, [act = std::move(act)](host::Widget&, host::TouchEventType) { act(); });
    };
    bind("btnChuanSong", [] { NetClient.useBackStone(); });
    bind("btnSuiJi", [] { NetClient.useRandomStone(); });
    bind("btnFeiSheng", [] {
        // The text is PanelMainland::kKey written out, so the two must stay equal for this button
        // to open that screen.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "extend_Mainland"}}));
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
    });
}

void PanelMiniMap::handleMapEnter() {
    // These marks belong to the map just left, so they are removed before the new map's picture is
    // requested.
    if (m_npcMarks)
        m_npcMarks->removeAllChildren();
    if (m_mapConMarks)
        m_mapConMarks->removeAllChildren();
    if (m_built && miniMapHasRecord())
        loadMapPicture();
}

void PanelMiniMap::onPanelClose() {
    m_touchBeganTime = 0;
    m_view.hideSelf();
    if (m_root)
        m_root->stopAllActions();
    clearRoad();
}
