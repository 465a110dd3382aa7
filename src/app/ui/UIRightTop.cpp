/*
 * Runs the corner widget tree that init_ui is given: one module-wide state holds weak pointers to
 * its widgets plus the flags of the fold box, the mode panel and the mode row. init_ui fills that
 * state, hooks up the buttons and event listeners, and starts a repeating pass that places the
 * dots twenty times a second. Map events load or clear the picture, whose size mapPosToMini needs
 * to turn tiles into picture points, so initsmallmap has to run before dots land in the right
 * place. Pushes arrive through handlePanelData, and one of them starts the server clock.
 */
#include "app/ui/UIRightTop.h"

#include "app/AppLinks.h"
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIExtendModel.h"
#include "app/ui/UIMiniMap.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Encoding.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameOtherRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/GameMap.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/PixesGhost.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/Director.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace UIRightTop {

namespace {

// Position in this table plus one is the chooser index, so the order must match the numbering of
// the mosbutton and moshi widgets. Index 5 gives 105, and 104 has no index.
constexpr std::array<int, 5> kModes = {100, 101, 102, 103, 105};
// Marks the slide actions, so that onSwitchMode can stop an earlier slide without touching other
// actions on the same widget.
constexpr int kSlideTag = 5;

// The two resting heights of a widget that onSwitchMode slides: y is `in` for the complete screen
// and `out` for the simplified one.
struct Slide {
    const char* name;
    float in, out;
};
constexpr Slide kSlides[] = {{"btn_control_extend", 275, 485}, {"box_extend", 325, 575}, {"btn_main_boss", 328, 472}};

// The pointers are weak because the widget tree owns the widgets. Each use has to lock its pointer
// and cope with a widget that is gone.
struct State {
    std::weak_ptr<host::Widget> righttop;
    bool showFlag = false; // the fold button's: whether the box is open
    // The last choice made with the fold button. An extend-visible event can open the box without
    // changing this, and a later event can then return to it.
    bool extVisible = false;
    // While set, extend-visible events leave the box alone; the fold button still works.
    bool lock = false;
    // Starts true because UpdataPatternshow flips it before use, so the call in init_ui ends with
    // the row hidden.
    bool patternshow = true;
    int patternindex = 1;
    // What the next tap in modePanelTap will do: true shows the panel, false hides it.
    bool showpanelmianban = true;
    bool bossCanShow = false;
    int miniMapID = -1;
    float minmapwidth = 0, minmapheight = 0;
    std::weak_ptr<host::ImageView> imgMap1;
    std::weak_ptr<host::ImageView> rolePoint;
    // Keyed by ghost id for monsters and NPCs and by spawn id for bosses, all in one map.
    std::map<int64_t, std::weak_ptr<host::ImageView>> ghostPoints;
    std::weak_ptr<host::Text> txtSafeArea, txtSafeArea1;
};
// A single instance serves the whole module, so only the tree last given to init_ui is driven.
State state;

host::WidgetPtr root() {
    auto r = state.righttop.lock();
    return host::Node::isNull(r) ? nullptr : r;
}

host::WidgetPtr child(const std::string& name) {
    return HudPart::find<host::Widget>(root(), name);
}

void setVisible(const std::string& name, bool v) {
    if (auto w = child(name))
        w->setVisible(v);
}

// Sets the box, fold button and boss button together so that they can't disagree. It leaves
// extVisible alone, which lets events use it without overwriting the player's choice.
void applyBoxState(bool open) {
    state.showFlag = open;
    if (auto fold = child("btn_control_extend")) {
        // A scale of -1 turns the button's picture round to show the closed state.
        fold->setScale(open ? 1.f : -1.f);
        fold->setPositionY(270);
    }
    setVisible("box_extend", open);
    if (auto boss = child("btn_main_boss")) {
        boss->setScale(0.9f);
        boss->setVisible(open && state.bossCanShow);
    }
}

// Asks again whether the boss button is allowed and shifts the box to make room for it, x 465 with
// the button and 520 without. The button also needs the box to be open, the same condition
// applyBoxState uses.
void bossRule() {
    state.bossCanShow = NetClient.checkGuiButton("btn_main_boss");
    if (auto box = child("box_extend"))
        box->setPositionX(state.bossCanShow ? 465 : 520);
    if (auto boss = child("btn_main_boss"))
        boss->setVisible(state.bossCanShow && state.showFlag);
}

void onExtendVisible(const NotifyEvent& e) {
    std::string lock = e.get<std::string>("lock");
    // Unlocking comes before the test and locking after it, so an event that carries either word
    // still has its own visibility applied.
    if (lock == "unlock")
        state.lock = false;
    if (!state.lock) {
        // A true value brings back the state the player last chose; false or a missing value opens
        // the box.
        if (e.get<bool>("visible", false))
            applyBoxState(state.extVisible);
        else
            applyBoxState(true);
    }
    if (lock == "lock")
        state.lock = true;
}

// Moves a widget only if it is not yet at or past the height for the new mode, so a repeated event
// starts nothing. For example, box_extend at y 325 goes to 575 in simplified mode, and a second
// such event finds 575 < 575 false.
void onSwitchMode(const NotifyEvent& e) {
    int mode = e.get<int>("mode", 0);
    for (const auto& s : kSlides) {
        auto w = child(s.name);
        if (!w)
            continue;
        host::Vec2 p = w->getPosition();
        std::optional<float> to;
        if (mode == Const::UI_COMPLETE && p.y > s.in)
            to = s.in;
        else if (mode == Const::UI_SIMPLIFIED && p.y < s.out)
            to = s.out;
        if (!to)
            continue;
        // An unfinished slide would otherwise go on pulling the widget towards the old height.
        w->stopAllActionsByTag(kSlideTag);
        auto move = host::MoveTo::create(0.5, {p.x, *to});
        move->setTag(kSlideTag);
        w->runAction(move);
    }
}

// The flag is read for both widgets before it is flipped. On the first tap it is true, so the
// panel appears, the button moves to x -100, and the flag becomes false for the closing tap.
void modePanelTap() {
    if (auto panel = child("mianban"))
        panel->setVisible(state.showpanelmianban);
    if (auto b = child("btn_control_extend2"))
        b->setPositionX(state.showpanelmianban ? -100 : 465);
    state.showpanelmianban = !state.showpanelmianban;
}

void modeButtonTap(int index) {
    auto mode = modeOfIndex(index);
    if (!mode)
        return;
    NetClient.ChangeAttackMode(*mode);
    // The indicator changes at once with the chosen mode, without waiting for the network client's
    // own mode to follow.
    moshiShow(*mode);
    setVisible("mianban", false);
    // With the panel open the flag is false, so this flip makes it true again and the next tap of
    // the panel button opens the panel. Hiding the panel without the flip would cost the player an
    // extra tap.
    state.showpanelmianban = !state.showpanelmianban;
    if (auto b = child("btn_control_extend2"))
        b->setPositionX(465);
}

// The row's modes: all, peace, guild, team.
constexpr std::array<int, 4> kPatternModes = {100, 101, 103, 102};

// One handler for all the shortcut buttons, told apart by name. The size checks admit exactly one
// character after the prefix: 16 + 1 for btn_short_haoyou and 7 + 1 for pattern.
void shortButton(const std::string& name) {
    if (name == "btn_short_group") {
        HudPart::openPanel("panel_minimap", {{"noBg", false}});
    } else if (name == "btn_main_boss") {
        HudPart::openPanel("btn_main_boss");
    } else if (name == "btn_short_jishou") {
        HudPart::openPanel("main_consign");
    } else if (name.rfind("btn_short_haoyou", 0) == 0 && name.size() == 17) {
        // The last character is the index, so btn_short_haoyou3 gives 3. UpdataPatternshow then
        // opens or closes the row.
        state.patternindex = name.back() - '0';
        UpdataPatternshow();
    } else if (name.rfind("pattern", 0) == 0 && name.size() == 8) {
        int i = name.back() - '0';
        if (i < 1 || i > 4)
            return;
        state.patternindex = i;
        // The row has its own order: pattern3 sends 103 and pattern4 sends 102, whereas the
        // mosbutton table has these two the other way round.
        NetClient.ChangeAttackMode(kPatternModes[size_t(i - 1)]);
        UpdataPatternshow();
    }
}

host::ImageViewPtr makeDot(const std::string& picture, float scale) {
    auto dot = host::ImageView::create(picture);
    dot->setScale(scale);
    dot->setAnchorPoint({0.5f, 0.5f});
    dot->setTouchEnabled(true);
    return dot;
}

// Reuses the dot stored under the key and only moves it; picture and scale count just when the dot
// is first made or its widget has gone. The map picture owns the dot, and the slot keeps a weak
// pointer to it.
void placeDot(int64_t key, const std::string& picture, float scale, host::Vec2 at, const host::ImageViewPtr& map) {
    auto& slot = state.ghostPoints[key];
    auto dot = slot.lock();
    if (host::Node::isNull(dot)) {
        dot = makeDot(picture, scale);
        map->addChild(dot);
        slot = dot;
    }
    dot->setPosition(at);
}

// Places the player's dot and then scrolls the picture under the viewport.
void initsmallmapPlayer(const std::shared_ptr<core::PixesGhost>& role, const host::ImageViewPtr& map) {
    const auto& g = *role->getNetGhost();
    host::Vec2 p = mapPosToMini({float(g.attrInt(Const::net_x)), float(g.attrInt(Const::net_y))});
    auto dot = state.rolePoint.lock();
    if (host::Node::isNull(dot)) {
        dot = makeDot("needload/main_rw.png", 0.7f);
        map->addChild(dot);
        state.rolePoint = dot;
    }
    dot->setPosition(p);
    // Keep the player's dot in the middle of the viewport; the picture stops at its edges.
    auto view = child("skill_touch");
    if (!view)
        return;
    host::Size v = view->getContentSize();
    const float W = state.minmapwidth, H = state.minmapheight;
    // The picture is anchored at its centre, so x is where that centre lies in the viewport. With
    // W 800, a viewport 200 wide and the player at 300, x is 400 + 100 - 300 = 200 and the dot
    // shows at 100, the middle. At 50 the sum is 450, cut to 400, so the left edges meet and the
    // dot shows at 50. If the picture is narrower than the viewport, the outer min wins and the
    // left edges meet.
    float x = std::min(std::max(W / 2 + v.width / 2 - p.x, v.width - W / 2), W / 2);
    float y = std::min(std::max(H / 2 + v.height / 2 - p.y, v.height - H / 2), H / 2);
    map->setPosition(x, y);
}

// Brings the stored dots in line with the ghosts now near: first drops those that have left, then
// places or moves the rest.
void initsmallmapMonster(const host::ImageViewPtr& map) {
    auto& native = core::NativeNetClient::getInstance();
    std::vector<int64_t> ids = native.getNearGhost(Const::GHOST_MONSTER);
    auto npcs = native.getNearGhost(Const::GHOST_NPC);
    ids.insert(ids.end(), npcs.begin(), npcs.end());
    std::set<int64_t> near(ids.begin(), ids.end());
    for (auto it = state.ghostPoints.begin(); it != state.ghostPoints.end();) {
        // Boss dots are in the same map, so one whose id is not among the near ghosts is dropped
        // here as well. initsmallmapBoss puts it back later in the same pass, which is why it must
        // run after this.
        if (near.count(it->first) == 0) {
            if (auto dot = it->second.lock())
                dot->removeFromParent();
            // erase returns the next element; advancing the erased iterator would be undefined
            // behaviour.
            it = state.ghostPoints.erase(it);
        } else {
            ++it;
        }
    }
    for (int64_t id : ids) {
        auto ghost = native.getGhostByID(id);
        // A listed id may have no ghost to read, and then it gets no new position in this pass.
        if (!ghost)
            continue;
        host::Vec2 p = mapPosToMini({float(ghost->attrInt(Const::net_x)), float(ghost->attrInt(Const::net_y))});
        bool monster = ghost->attrInt(Const::net_type) == Const::GHOST_MONSTER;
        placeDot(id, monster ? "needload/main_gw.png" : "needload/main_npc.png", 0.7f, p, map);
    }
}

void initsmallmapBoss(const host::ImageViewPtr& map) {
    NetClient.ReqMapMonGen();
    for (const auto& gen : NetClient.mMapMonGen) {
        // A spawn entry gets a dot only while its time is 0; with any other value its dot is taken
        // away.
        if (gen.time == 0) {
            placeDot(gen.id, "needload/main_gwboss.png", 1.f, mapPosToMini({float(gen.x), float(gen.y)}), map);
        } else if (auto it = state.ghostPoints.find(gen.id); it != state.ghostPoints.end()) {
            if (auto dot = it->second.lock())
                dot->removeFromParent();
            state.ghostPoints.erase(it);
        }
    }
}

// The anchor is the lower left corner, so `at` is where the text begins and a longer text grows to
// the right.
host::TextPtr makeLabel(const std::string& text, host::Color3B colour, host::Vec2 at) {
    util::LabelParams lp;
    lp.text = text;
    lp.fontSize = 20;
    lp.color = colour;
    lp.outlineColor = host::Color4B{0, 0, 0, 255};
    lp.outlineStrength = 1;
    lp.anchor = host::Vec2{0, 0};
    lp.position = at;
    return util::newUILabel(lp);
}

} // namespace

std::optional<int> modeOfIndex(int index) {
    if (index < 1 || index > int(kModes.size()))
        return std::nullopt;
    return kModes[size_t(index - 1)];
}

// An id missing from the table, such as 104, gives nothing, and moshiShow then changes nothing.
std::optional<int> indexOfMode(int mode) {
    auto it = std::find(kModes.begin(), kModes.end(), mode);
    if (it == kModes.end())
        return std::nullopt;
    return int(it - kModes.begin()) + 1;
}

void serverStartDay(const std::string& data) {
    // The old timer goes before anything else, so two clocks can't both add seconds to the same
    // server time.
    game::serverTimeFreshActor.reset();
    auto j = util::decode(data);
    if (!j || !j->is_object())
        return;
    auto num = [&](const char* k) { return HudPart::integer(*j, k); };
    // Kept optional, unlike the counts below that fall back to 0: without a server time there is
    // nothing to advance, and no timer is started.
    NetClient.serverTime = num("serverTime");
    NetClient.severDay = num("dayNum").value_or(0);
    NetClient.mergeDay = num("mergeDay").value_or(0);
    NetClient.mergeTimes = num("mergeTimes").value_or(0);
    NetClient.isGM = num("isGM").value_or(0);
    NetClient.server_start_time = HudPart::textOf(*j, "server_start_time");
    NetClient.server_merge_time = HudPart::textOf(*j, "server_merge_time");
    if (!NetClient.serverTime)
        return;
    auto id = host::Director::getInstance().getScheduler().schedule(
        [](float) {
            // The time may have been cleared since the timer started; such a tick does nothing.
            if (!NetClient.serverTime)
                return;
            *NetClient.serverTime += 1;
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SERVER_TIME, {{"time", *NetClient.serverTime}}));
        },
        1.0, host::Scheduler::kForever, -1, "server clock");
    // The handle is kept globally so that the next push can stop this timer.
    game::serverTimeFreshActor = globalTimerHandle(id);
}

// Handles the server-day push first, because serverStartDay decodes the raw data string itself;
// the other types share the body decoded by pushBody.
void handlePanelData(const NotifyEvent& event) {
    std::string type = event.get<std::string>("type");
    if (type == "server_start_day") {
        serverStartDay(event.get<std::string>("data"));
        return;
    }
    auto body = HudPart::pushBody(event);
    if (!body)
        return;
    if (type == "changeQiangHuaLev") {
        game::setQiangHuaTable(*body, NetClient.equipTable, nullptr);
    } else if (type == "enter_safe_area") {
        // Only the value 1 counts as safe; a missing field shows the danger text.
        bool safe = HudPart::integer(*body, "isSafe") == 1;
        if (auto label = state.txtSafeArea.lock()) {
            label->setString(safe ? "安全区域" : "危险区域");
            label->setTextColor(safe ? host::Color4B{0x30, 0xff, 0x30, 255} : host::Color4B{0xff, 0x30, 0x30, 255});
        }
        // Set even when the label is gone, since it is global state and not part of this display.
        game::mpaAreatype = safe ? 1 : 0;
    }
}

void initsmallmap() {
    auto map = state.imgMap1.lock();
    if (host::Node::isNull(map))
        return;
    int id = NetClient.mNetMap.mMiniMapID;
    // The texture is loaded only when the id changes, but the size below is read again on every
    // call. An id outside the range is still remembered, and the picture already there stays.
    if (id != state.miniMapID) {
        state.miniMapID = id;
        // Mini-map ids are five digits; anything else names no picture.
        if (id >= 0 && id <= 99999)
            map->loadTexture("minimap/" + std::string(5 - std::min<size_t>(5, std::to_string(id).size()), '0') +
                             std::to_string(id) + ".jpg");
    }
    host::Size sz = map->getContentSize();
    state.minmapwidth = sz.width;
    state.minmapheight = sz.height;
}

// Removing all children takes the player, ghost and boss dots off the picture, so the stored
// pointers are dropped with them. miniMapID stays, and entering a map with the same id keeps the
// loaded picture.
void deinitsmallmap() {
    state.rolePoint.reset();
    state.ghostPoints.clear();
    if (auto map = state.imgMap1.lock())
        map->removeAllChildren();
    core::clearMapLeave();
}

// Scales a tile to a point on the picture and flips y, since tiles count down from the top and the
// picture counts up from the bottom. With a 400 x 300 picture of a 200 x 150 map, tile (50, 30)
// becomes (100, 300 - 60) = (100, 240).
host::Vec2 mapPosToMini(host::Vec2 tile) {
    auto map = core::NativeNetClient::getInstance().getMap();
    if (!map)
        return {0, 0};
    const float lw = float(map->getWidth()), lh = float(map->getHeight());
    const float W = state.minmapwidth, H = state.minmapheight;
    // A map of no size puts everything at the corner.
    float x = lw > 0 ? W / lw * tile.x : 0;
    float y = lh > 0 ? H - H / lh * tile.y : 0;
    return {x, y};
}

// One pass of the repeating action. Without the picture or the player's avatar it does nothing and
// tries again on the next pass.
void initsmallmapGhosts() {
    auto map = state.imgMap1.lock();
    auto role = HudPart::mainAvatar();
    if (host::Node::isNull(map) || !role)
        return;
    initsmallmapPlayer(role, map);
    initsmallmapMonster(map);
    initsmallmapBoss(map);
    if (auto label = state.txtSafeArea1.lock()) {
        const auto& g = *role->getNetGhost();
        label->setString("X:" + util::numberText(g.attrInt(Const::net_x)) +
                         " Y:" + util::numberText(g.attrInt(Const::net_y)));
    }
}

// Negates what is shown and not the last choice, so a tap closes a box that an event had opened.
// The result becomes the new choice.
void pushControlButton() {
    state.extVisible = !state.showFlag;
    applyBoxState(state.extVisible);
}

// Each call flips the row, so it must run once per tap. Only the button of the current index stays
// visible next to it.
void UpdataPatternshow() {
    state.patternshow = !state.patternshow;
    for (int i = 1; i <= 4; ++i) {
        setVisible("pattern" + std::to_string(i), state.patternshow);
        setVisible("btn_short_haoyou" + std::to_string(i), i == state.patternindex);
    }
}

// Counts only dots whose widget still exists, not stored keys.
View view() {
    size_t dots = 0;
    for (const auto& [k, w] : state.ghostPoints)
        dots += !w.expired();
    return {state.showFlag, state.extVisible, state.lock, state.bossCanShow, state.miniMapID, dots};
}

host::WidgetPtr dotOf(int64_t key) {
    auto it = state.ghostPoints.find(key);
    if (it == state.ghostPoints.end())
        return nullptr;
    auto d = it->second.lock();
    return host::Node::isNull(d) ? nullptr : d;
}

host::WidgetPtr rolePoint() {
    auto d = state.rolePoint.lock();
    return host::Node::isNull(d) ? nullptr : d;
}

void init_ui(const host::WidgetPtr& r) {
    // Starts from a clean state, so flags and pointers from an earlier tree can't leak into this
    // one. With a null root the state stays empty.
    state = State{};
    if (host::Node::isNull(r))
        return;
    state.righttop = r;
    HudPart::sendScript("gui.PanelGem.handlePanelData",
                        {{"actionid", "getServerDay"}, {"params", nlohmann::json::object()}});
    r->setAnchorPoint({1, 1});
    HudPart::alignToScreen(*r, {1, 1});

    auto fold = HudPart::find<host::Button>(r, "btn_control_extend");
    if (fold) {
        fold->setScale(0.9f);
        fold->setPressedActionEnabled(true);
    }
    GameEvent::addClickEventListener(child("btn_control_extend1"),
                                     [](host::Widget&) { HudPart::openPanel("panel_minimap"); });
    // With the flag false, the pushControlButton call below opens the box, so the part starts
    // unfolded.
    state.showFlag = false;
    if (auto bg = child("main_mapname_bg"))
        bg->setTouchEnabled(true);
    if (fold)
        UIRedPoint::addUIPoint(fold, [](host::Widget&, host::TouchEventType) { pushControlButton(); });
    pushControlButton();

    for (int i = 1; i <= 5; ++i)
        GameEvent::addClickEventListener(child("mosbutton" + std::to_string(i)),
                                         [i](host::Widget&) { modeButtonTap(i); });
    GameEvent::addClickEventListener(child("btn_control_extend2"), [](host::Widget&) { modePanelTap(); });
    if (auto panel = child("mianban"))
        panel->setTouchEnabled(true);
    moshiShow();

    // These buttons are looked up by name, and those the layout lacks are skipped.
    std::vector<std::string> shorts = {"btn_short_group", "btn_main_boss", "btn_short_jishou"};
    for (int i = 1; i <= 4; ++i) {
        shorts.push_back("btn_short_haoyou" + std::to_string(i));
        shorts.push_back("pattern" + std::to_string(i));
    }
    for (const auto& name : shorts) {
        auto b = HudPart::find<host::Button>(r, name);
        if (!b)
            continue;
        b->setPressedActionEnabled(true);
        UIRedPoint::addUIPoint(b, [name](host::Widget&, host::TouchEventType) { shortButton(name); });
    }
    // Has to follow the opening of the box: bossCanShow was still false then, so only this call
    // can reveal the boss button.
    bossRule();
    UpdataPatternshow();
    UIExtendModel::init(r);

    NetClient.proxy(r)
        .addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), handlePanelData)
        .addEventListener(std::string(Notify::EVENT_GUI_BUTTON), [](const NotifyEvent&) { bossRule(); })
        .addEventListener(std::string(Notify::EVENT_MAP_ENTER), [](const NotifyEvent&) { initsmallmap(); })
        .addEventListener(std::string(Notify::EVENT_MAP_LEAVE), [](const NotifyEvent&) { deinitsmallmap(); })
        .addEventListener(std::string(Notify::EVENT_EXTEND_VISIBLE), onExtendVisible)
        .addEventListener(std::string(Notify::EVENT_SWITCH_UI_MODE), onSwitchMode);
    UIMiniMap::init(child("main_map_bg"));

    auto view = child("skill_touch");
    auto map = host::ImageView::create();
    map->setName("imgMap1");
    map->setAnchorPoint({0.5f, 0.5f});
    map->setPosition(280, 180);
    map->setTouchEnabled(true);
    UIRedPoint::addUIPoint(map, [](host::Widget&, host::TouchEventType) {
        HudPart::openPanel("panel_minimap", {{"noBg", false}});
    });
    if (view)
        view->addChild(map);
    // Must be set before initsmallmap, which finds the picture through this pointer. The pointer
    // is weak, so the viewport has to own the picture.
    state.imgMap1 = map;
    // Covers a map that was entered before the listener above existed.
    initsmallmap();
    // The pass comes first in the sequence, then a wait of 1/20 second.
    r->runAction(host::RepeatForever::create(host::Sequence::create(
        {host::CallFunc::create([] { initsmallmapGhosts(); }), host::DelayTime::create(1.0 / 20)})));

    auto area = makeLabel("安全区域", {0x30, 0xff, 0x30}, {0, 0});
    auto coords = makeLabel("安全区域3", {0xff, 0xff, 0xff}, {110, 0});
    // The labels belong to the viewport and not to the picture, so they stay in place while the
    // picture scrolls.
    if (view) {
        view->addChild(area);
        view->addChild(coords);
    }
    state.txtSafeArea = area;
    state.txtSafeArea1 = coords;
}

} // namespace UIRightTop

// Turns on one of the five indicators and turns the others off, so mode 103 lights moshi4. A mode
// without an index leaves them as they are.
void moshiShow(std::optional<int> mode) {
    auto k = UIRightTop::indexOfMode(mode.value_or(NetClient.mAttackMode));
    if (!k)
        return;
    for (int i = 1; i <= 5; ++i)
        UIRightTop::setVisible("moshi" + std::to_string(i), i == *k);
}
