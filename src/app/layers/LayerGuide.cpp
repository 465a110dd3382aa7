/*
 * Walks the player through guide levels that arrive by event, pointing at one widget at a time and
 * reacting to the tap on it. A level number selects a step from the table; handleGuideAction
 * either runs it or parks it until its panel opens, and doGuideAction finds the widget and draws
 * around it. The running level is kept in g_state, where empty guideLevel and guideIndex mean that
 * none runs. A step whose widget cannot be found yet stays current, and updateGuidePosition tries
 * again at each call. init comes first: drawing and touch handling hang on its layer.
 */
#include "app/layers/LayerGuide.h"

#include "app/Const.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/layers/LayerPanel.h"
#include "app/ui/HudPart.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "core/MainAvatar.h"
#include "host/Action.h"
#include "host/ClippingNode.h"
#include "host/ImageView.h"
#include "host/Layer.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"

#include <cmath>
#include <limits>

namespace LayerGuide {

namespace {

State g_state;

// Marks the arrow's bobbing action, so that hideDrawing can stop that one by its tag before
// drawArrow starts another.
constexpr int kArrowTag = 0x4744;
constexpr const char* kGestureName = "layer_gesture";
// Length of one half of the bob: out and back together take 0.7 seconds.
constexpr double kBobSeconds = 0.35;
constexpr double kGestureTimeout = 30;

// A weak pointer can still lock while isNull no longer counts the node as usable, so both are
// asked. Callers get one answer, null, for a node never made and for one that is gone.
template <class T> std::shared_ptr<T> live(const std::weak_ptr<T>& w) {
    auto p = w.lock();
    return host::Node::isNull(p) ? nullptr : p;
}

GuideStep comp(const char* root, const char* panel, const char* node, int arrow) {
    GuideStep s;
    s.root = root;
    s.panel = panel;
    s.node = node;
    s.arrow = arrow;
    return s;
}

// A whole level number within int, from a JSON number only (text is no level).
std::optional<int> levelOf(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        // Read as 64 bits first, so that the range test sees the full number: 3000000000 is
        // refused here instead of being cut down to some other level.
        auto n = v.get<int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return static_cast<int>(n);
        return std::nullopt;
    }
    if (v.is_number_float()) {
        // 5.0 counts as level 5, while 5.5 fails the floor test. The bound of 1e9 keeps the
        // conversion to int within range.
        double d = v.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e9)
            return static_cast<int>(d);
    }
    return std::nullopt;
}

// The pointer leads into g_state.table, so it must not be kept across init, which replaces the
// table. Null means that no level runs or that the table has no such step.
const GuideStep* currentStep() {
    if (!g_state.guideLevel || !g_state.guideIndex)
        return nullptr;
    auto level = g_state.table.find(*g_state.guideLevel);
    if (level == g_state.table.end())
        return nullptr;
    auto step = level->second.find(*g_state.guideIndex);
    return step == level->second.end() ? nullptr : &step->second;
}

// Steps are numbered from 1, and handleGuideStart enters a level at that number; a level without a
// step 1 therefore cannot be started.
bool hasFirstStep(int level) {
    auto it = g_state.table.find(level);
    return it != g_state.table.end() && it->second.count(1) != 0;
}

// A target that is gone, or hidden itself or through an ancestor, is not in place: a forced step
// must never block every touch around a widget the player cannot tap.
host::NodePtr targetInPlace() {
    auto t = live(g_state.guideWidget);
    return t && t->isVisibleInTree() ? t : nullptr;
}

// LayerPanel listens for this: false hides the backdrops of the open panels, true shows the one of
// the panel opened last.
void dispatchBackdrop(bool visible) {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_ALL_TRANSLUCENTBG, {{"visible", visible}}));
}

void hideDrawing() {
    // Hiding the holder hides the arrow and its label too, as they are its children. The nodes
    // stay attached for the next step to use again.
    if (auto hand = live(g_state.guideHand))
        hand->setVisible(false);
    if (auto sprite = live(g_state.guideSprite))
        sprite->stopAllActionsByTag(kArrowTag);
    for (const auto* w : {&g_state.guideBubble, &g_state.guideClip})
        if (auto n = live(*w))
            n->setVisible(false);
}

// Null stands for a widget that does not exist yet as well as for one that is hidden.
// doGuideAction treats both as "try later".
host::NodePtr lookUp(const GuideStep& step) {
    nlohmann::json param{{"root", step.root}, {"panel", step.panel}, {"node", step.node}};
    host::NodePtr found = UISceneGame.getGuideWidget(param);
    return !host::Node::isNull(found) && found->isVisibleInTree() ? found : nullptr;
}

void stopMainRole() {
    if (auto avatar = MainRole.state._mainAvatar.lock())
        avatar->clearAutoMove();
    MainRole.state._moveToNearAttack = false;
    MainRole.stopAutoFight();
}

// The arrow is two nodes deep: the holder is moved to the target's edge, and the sprite inside it
// bobs around the holder's origin. That way following a moving target does not disturb the running
// animation. The holder stays hidden until drawArrow has given the sprite its frame.
void createArrow(const host::WidgetPtr& layer) {
    auto hand = host::Node::create();
    hand->setName("guideHand");
    hand->setVisible(false);
    layer->addChild(hand, 5);
    auto sprite = host::Sprite::createWithSpriteFrameName("null");
    sprite->setName("guideSprite");
    hand->addChild(sprite);
    util::LabelParams p;
    p.text = "点  击";
    p.fontSize = 22;
    p.color = host::Color3B{0xff, 0xf3, 0x8e};
    p.outlineColor = host::Color4B{0x1e, 0x0b, 0x00, 255};
    p.outlineStrength = 1;
    p.mName = "lbl_guide";
    auto label = util::newUILabel(p);
    sprite->addChild(label);
    util::LabelParams t;
    t.text = "";
    t.fontSize = 24;
    t.color = host::Color3B{0x30, 0xff, 0x00};
    t.mName = "lbl_times";
    auto times = util::newUILabel(t);
    label->addChild(times);
    g_state.guideHand = hand;
    g_state.guideSprite = sprite;
    g_state.lblGuide = label;
    g_state.lblTimes = times;
}

void setArrowLabel(const GuideStep& step) {
    auto label = std::dynamic_pointer_cast<host::Text>(live(g_state.lblGuide));
    auto times = std::dynamic_pointer_cast<host::Text>(live(g_state.lblTimes));
    if (!label || !times)
        return;
    // A step without a count gets the plain label. One with a count gets a label with a gap in it,
    // and the number is a child text laid over that gap; zero or less leaves the gap empty.
    if (!step.times) {
        label->setString("点  击");
        times->setString("");
        return;
    }
    label->setString("点击   次");
    times->setString(*step.times > 0 ? std::to_string(*step.times) : "");
    // The label is measured after its text is set, since the number's place depends on the new
    // width: a label of 100 by 24 puts it at 60, 12.
    host::Size s = label->getContentSize();
    times->setPosition(s.width / 2 + 10, s.height / 2);
}

// How the arrow stands for one direction: the anchor is the sprite edge that rests on the holder,
// bob is the far point of its swing, and labelShift moves the text off the sprite's middle.
struct Side {
    const char* frame;
    host::Vec2 anchor, bob, labelShift;
    bool mirrored;
};
Side sideOf(int arrow) {
    switch (arrow) {
    // TOP hangs the sprite by its upper edge, and placeDrawing puts the holder on the target's
    // lower edge, so the arrow stands below the target. DOWN is the reverse, above the target.
    case TOP:
        return {"img_guide_arrow1", {0.5f, 1}, {0, -20}, {0, -12}, false};
    case DOWN:
        return {"img_guide_arrow2", {0.5f, 0}, {0, 20}, {0, 12}, false};
    case RIGHT:
        // Mirrored, its right edge at the holder, so it stands left of the target.
        return {"img_guide_arrow3", {1, 0.5f}, {-20, 0}, {-10, 0}, true};
    default:
        return {"img_guide_arrow3", {0, 0.5f}, {20, 0}, {10, 0}, false};
    }
}

void drawArrow(const GuideStep& step) {
    auto hand = live(g_state.guideHand);
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(live(g_state.guideSprite));
    if (!hand || !sprite)
        return;
    // Frame, anchor, mirroring and position are all set anew, because one sprite serves each step
    // and still carries the settings of the step before.
    const Side side = sideOf(step.arrow);
    sprite->setSpriteFrame(side.frame);
    sprite->setAnchorPoint(side.anchor);
    sprite->setFlippedX(side.mirrored);
    sprite->setPosition(0, 0);
    host::Size s = sprite->getContentSize();
    if (auto label = live(g_state.lblGuide))
        label->setPosition(s.width / 2 + side.labelShift.x, s.height / 2 + side.labelShift.y);
    // The swing ends at 0, 0, where the sprite was just placed, so the loop repeats without a
    // jump.
    auto bob = host::RepeatForever::create(host::Sequence::create(
        {host::MoveTo::create(kBobSeconds, side.bob), host::MoveTo::create(kBobSeconds, {0, 0})}));
    bob->setTag(kArrowTag);
    sprite->runAction(bob);
    hand->setVisible(true);
}

// The bubble and its label are built at the first text and reused after that. Its place is not set
// here: placeDrawing does that once the bubble is visible.
void showGuidBubble(const std::string& text) {
    auto layer = live(g_state.layerGuide);
    if (!layer)
        return;
    auto bubble = std::dynamic_pointer_cast<host::ImageView>(live(g_state.guideBubble));
    if (!bubble) {
        bubble = host::ImageView::create("img_guide_bg", host::TextureResType::Plist);
        bubble->setScale9Enabled(true);
        bubble->setName("guideBubble");
        layer->addChild(bubble, 5);
        auto label = host::Text::create("", "DFYuan.ttf", 24);
        label->setName("labelBubble");
        label->setTextAreaSize({200, 0});
        label->setTextHorizontalAlignment(host::TextHAlignment::Left);
        label->setTextVerticalAlignment(host::TextVAlignment::Top);
        label->setTextColor({0, 0, 0, 255});
        label->setAnchorPoint({0, 1});
        bubble->addChild(label);
        g_state.guideBubble = bubble;
        g_state.labelBubble = label;
    }
    auto label = std::dynamic_pointer_cast<host::Text>(live(g_state.labelBubble));
    if (!label)
        return;
    label->setString(text);
    host::Size ls = label->getContentSize();
    // 30 units of padding with a smallest size of 75 by 85. A label of 200 by 48 gives 230 by 85,
    // since 78 is below the minimum height, and its top-left corner then sits at 15, 75.
    const float w = ls.width + 30 > 75 ? ls.width + 30 : 75;
    const float h = ls.height + 30 > 85 ? ls.height + 30 : 85;
    bubble->setContentSize({w, h});
    label->setPosition(15, h - 10);
    bubble->setVisible(true);
}

void showGuideStencil() {
    auto layer = live(g_state.layerGuide);
    if (!layer)
        return;
    auto clip = live(g_state.guideClip);
    if (!clip) {
        host::Rect s = HudPart::screen();
        auto stencil = host::Sprite::createWithSpriteFrameName("btn_com");
        auto c = host::ClippingNode::create(stencil);
        // Inverted, the clip shows the half-dark layer everywhere except where the stencil stands,
        // which leaves the target bright. placeDrawing fits the stencil to the target.
        c->setInverted(true);
        c->setAlphaThreshold(0);
        c->setName("guideClip");
        c->addChild(host::LayerColor::create({0, 0, 0, 128}, s.size.width, s.size.height));
        layer->addChild(c, 0);
        g_state.guideClip = c;
        g_state.stencil = stencil;
        clip = c;
    }
    clip->setVisible(true);
}

// The guide layer's point for a world point.
host::Vec2 local(const host::NodePtr& layer, host::Vec2 world) {
    return layer->convertToNodeSpace(world);
}

// Moves only those parts that are visible, so the caller has to show them first. It works from the
// target's centre in the guide layer's own space, since target and layer have different parents.
void placeDrawing(const GuideStep& step, const host::NodePtr& target) {
    auto layer = live(g_state.layerGuide);
    auto centre = util::getWidgetCenterPos(target);
    if (!layer || !centre)
        return;
    const host::Vec2 c = local(layer, *centre);
    const host::Size size = target->getContentSize();
    const float x = c.x, y = c.y, W = size.width, H = size.height;
    if (auto hand = live(g_state.guideHand); hand && hand->isVisible()) {
        host::Vec2 at{x, y};
        switch (step.arrow) {
        case TOP:
            at = {x, y - H / 2};
            break;
        case DOWN:
            at = {x, y + H / 2};
            break;
        case RIGHT:
            at = {x - W / 2, y};
            break;
        default:
            at = {x + W / 2, y};
            break;
        }
        hand->setPosition(at.x + step.offX.value_or(0), at.y + step.offY.value_or(0));
    }
    if (auto bubble = live(g_state.guideBubble); bubble && bubble->isVisible()) {
        const host::Size screen = layer->getContentSize();
        // Near a side edge the bubble grows inwards. On a screen 1000 wide, x = 100 anchors its
        // left edge to the target's centre, x = 900 its right edge, and anything from 200 to 800
        // centres it.
        const float ax = x < 0.2f * screen.width ? 0 : (x > 0.8f * screen.width ? 1 : 0.5f);
        // The bubble goes below the target, except in the lowest fifth of the screen, where it
        // goes above.
        if (y > 0.2f * screen.height) {
            bubble->setAnchorPoint({ax, 1});
            bubble->setPosition(x, y - H / 2);
        } else {
            bubble->setAnchorPoint({ax, 0});
            bubble->setPosition(x, y + H / 2);
        }
    }
    if (auto clip = live(g_state.guideClip); clip && clip->isVisible())
        if (auto stencil = live(g_state.stencil)) {
            // A stencil frame without art has no size: leave its scale alone.
            const host::Size s = stencil->getContentSize();
            if (s.width > 0 && s.height > 0)
                stencil->setScale(W / s.width, H / s.height);
            stencil->setPosition(x + step.maskoffX.value_or(0), y + step.maskoffY.value_or(0));
        }
}

// No answer from the hit test counts as outside.
bool inside(const host::NodePtr& target, host::Vec2 world) {
    return util::hitTest(target, world).value_or(false);
}

void installTouchLayers(const host::WidgetPtr& layer) {
    auto& touches = host::TouchDispatcher::shared();
    auto block = host::Layer::create();
    block->setName("layerBlock");
    layer->addChild(block, 20);
    host::TouchDispatcher::TouchListener b;
    // This layer claims a touch that falls outside the target of a forced step, and asks for it to
    // be swallowed. Weak steps leave isComGuide false and so block nothing.
    b.swallow = true;
    b.onBegan = [](const host::Touch& t) {
        auto target = targetInPlace();
        return g_state.isComGuide && target && !inside(target, t.location);
    };
    touches.addTouchListener(block, std::move(b));

    auto respond = host::Layer::create();
    respond->setName("layerRespond");
    layer->addChild(respond, 10);
    host::TouchDispatcher::TouchListener r;
    // The second layer watches touches on the target without swallowing them, so the widget
    // receives its own tap as well.
    r.onBegan = [](const host::Touch& t) {
        auto target = targetInPlace();
        return game::guiding && target && inside(target, t.location);
    };
    r.onEnded = [](const host::Touch& t) {
        // Asked again at the end: the target may have gone since the touch began, and a finger
        // that slid off it does not complete the step.
        auto target = targetInPlace();
        if (!target || !inside(target, t.location))
            return;
        // Dropped before the delayed call, so that neither touch layer has a target in the
        // meantime.
        g_state.guideWidget.reset();
        game::guiding = false;
        // After the touch has been handled whole, the target's own tap included.
        if (auto l = live(g_state.layerGuide))
            l->runAction(
                host::Sequence::create({host::DelayTime::create(0), host::CallFunc::create([] { doNextGuide(); })}));
    };
    touches.addTouchListener(respond, std::move(r));
}

void installListeners(const host::WidgetPtr& layer) {
    auto on = [](void (*fn)(const NotifyEvent&)) { return [fn](const NotifyEvent& e) { fn(e); }; };
    NetClient.proxy(layer)
        .addEventListener(std::string(Notify::EVENT_SHOW_GUIDE), on(&handleGuideArray))
        .addEventListener(std::string(Notify::EVENT_END_GUIDE), on(&handleStopGuide))
        .addEventListener(std::string(Notify::EVENT_OPEN_PANEL), on(&handlePanelOpen))
        .addEventListener(std::string(Notify::EVENT_UPDATE_PANELDICT), on(&handlePanelDictUpdate))
        .addEventListener(std::string(Notify::EVENT_SHOW_GESTURE_GUIDE), on(&showGestureGuide))
        .addEventListener(std::string(Notify::EVENT_REMOVE_GESTURE_GUIDE), on(&removeGestureGuide));
}

// The old drawing goes first, as the new step may have to wait. A step inside a panel needs that
// panel's key in panelDict; otherwise the key is noted and handlePanelDictUpdate continues when it
// arrives. Steps with another root are tried at once.
void handleGuideAction() {
    hideDrawing();
    const GuideStep* step = currentStep();
    if (!step)
        return;
    if (step->root == "LayerPanel") {
        if (g_state.panelDict.count(step->panel)) {
            if (step->gType == COMP)
                dispatchBackdrop(false);
            doGuideAction();
        } else {
            g_state.waitingPanel = step->panel;
        }
        return;
    }
    doGuideAction();
}

// Gesture guide pictures and hands.
void animateHands(const host::NodePtr& gesture, host::Size screen, bool slideIn) {
    // The hands swing around points 180 left and right of the centre. On a screen 1000 wide with
    // slideIn, the left hand goes from 220 to 420 and the right one from 780 to 580, towards each
    // other; otherwise both run outwards.
    const float x = 0.5f * screen.width - 180, y = 0.5f * screen.height - 50;
    const float x2 = 0.5f * screen.width + 180;
    const float d = slideIn ? 1 : -1;
    auto hand = [&](float cx, float dir, float sx) {
        auto h = host::Sprite::create("picicon/img_gesture_hand.png");
        h->setScale(sx, 1);
        h->setPosition(cx - 100 * dir, y);
        gesture->addChild(h);
        // One round takes 1.5 seconds: 0.8 for the stroke, then 0.35 twice to lift and return. The
        // scale is multiplied by sx, so a mirrored hand stays mirrored while it grows.
        auto loop = host::Sequence::create(
            {host::MoveTo::create(0.8, {cx + 100 * dir, y}),
             host::Spawn::create({host::MoveTo::create(0.35, {cx, y}), host::ScaleTo::create(0.35, 1.3f * sx, 1.3f)}),
             host::Spawn::create(
                 {host::MoveTo::create(0.35, {cx - 100 * dir, y}), host::ScaleTo::create(0.35, sx, 1)})});
        h->runAction(host::RepeatForever::create(loop));
        return h;
    };
    hand(x, d, 1)->setName("img_gesture_hand_left");
    // The right hand mirrors the left around the screen's centre.
    hand(x2, -d, -1)->setName("img_gesture_hand_right");
}

} // namespace

const GuideTable& guideTable() {
    static const GuideTable table = [] {
        const char* P = "LayerPanel";
        struct Row {
            int level;
            const char *root, *panel, *node;
            int arrow;
        };
        // Each level has a single step, stored as number 1. The root "LayerPanel" is the text
        // handleGuideAction compares with; rows with another root leave the panel empty.
        const Row rows[] = {
            {1, "m_tipsManager", "TipsWelcome", "btn_start_game", LEFT},
            {2, "m_rtPartUI", "", "extend_zbzl", TOP},
            {3, P, "extend_zbzl", "zbzl_label", LEFT},
            {4, P, "extend_zbzl", "zbzl_btn", LEFT},
            {5, P, "extend_zbzl", "panel_close", LEFT},
            {6, "m_rbPartUI", "", "imgWord", LEFT},
            {7, P, "extend_Contact", "Button10", LEFT},
            {8, P, "extend_Contact", "panel_close", LEFT},
            {9, "m_rbPartUI", "", "imageFigthState333", LEFT},
            {10, P, "menu_bag", "bag_cellbox1", LEFT},
            {11, "m_layerTips", "", "btn_tips_use", LEFT},
            {12, P, "menu_bag", "panel_close", LEFT},
            {13, "m_rtPartUI", "", "Panel_Sponsor", TOP},
            {14, P, "Panel_Sponsor", "sponsor_lq_btn2", LEFT},
            {15, P, "Panel_Sponsor", "panel_close", LEFT},
            {16, "m_rtPartUI", "", "extend_welfare", LEFT},
            {17, P, "extend_welfare", "welfarelist_btn_tips2", LEFT},
            {18, P, "extend_welfare", "welfarelist_btn", LEFT},
            {19, P, "extend_welfare", "panel_close", LEFT},
            {20, "m_lcPartUI", "", "buttong_into1", LEFT},
            {21, P, "Panel_TaskOverview", "Button", LEFT},
            {22, "m_rbPartUI", "", "imageFigthState333", LEFT},
            {23, P, "menu_bag", "button3", LEFT},
            {24, P, "menu_recycle", "PanelRecycle_boxgx1", LEFT},
            {25, P, "menu_recycle", "PanelRecycle_button", LEFT},
            {26, P, "menu_recycle", "panel_close", LEFT},
            {27, "m_lcPartUI", "", "buttong_into1", LEFT},
            {28, P, "Panel_TaskOverview", "Button", LEFT},
            {29, P, "Panel_TaskOverview", "panel_close", LEFT},
        };
        GuideTable t;
        for (const Row& r : rows)
            t[r.level][1] = comp(r.root, r.panel, r.node, r.arrow);
        return t;
    }();
    return table;
}

const State& state() {
    return g_state;
}

host::NodePtr init() {
    return init(guideTable());
}

host::NodePtr init(const GuideTable& table) {
    // Clearing the state drops the old layer's weak pointers and any queue. The table is set after
    // that, or it would be wiped with the rest.
    g_state = State{};
    g_state.table = table;
    host::Rect s = HudPart::screen();
    auto layer = host::Widget::create();
    layer->setName("layerGuide");
    layer->setContentSize(s.size);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(s.minX() + s.size.width / 2, s.minY() + s.size.height / 2);
    g_state.layerGuide = layer;
    installTouchLayers(layer);
    installListeners(layer);
    return layer;
}

// "lv" is one level or a list. In [3, 4, 99], with 99 unknown, 4 joins the queue and 3 starts now.
// A single number starts its level and leaves the queue as it is.
void handleGuideArray(const NotifyEvent& e) {
    auto it = e.fields.find("lv");
    if (it == e.fields.end() || it->is_null())
        return;
    if (it->is_array()) {
        if (it->empty())
            return;
        // Levels the table lacks are not queued: they would keep a finished guide running.
        for (size_t i = 1; i < it->size(); ++i)
            if (auto l = levelOf((*it)[i]); l && hasFirstStep(*l))
                g_state.guideArray.push_back(*l);
        if (auto first = levelOf((*it)[0]))
            handleGuideStart(*first);
        return;
    }
    if (auto l = levelOf(*it))
        handleGuideStart(*l);
}

// An unknown level leaves the running one alone; a known one replaces it at once.
void handleGuideStart(int level) {
    if (!hasFirstStep(level))
        return;
    g_state.guideLevel = level;
    g_state.guideIndex = 1;
    // The replaced level's target goes with it, so it blocks nothing while the new one is looked for.
    g_state.guideWidget.reset();
    g_state.isComGuide = false;
    // currentStep cannot be null here: hasFirstStep has just found step 1 of this level. A forced
    // step halts automatic walking and fighting, so the character does not act on while the player
    // is held at a widget.
    if (currentStep()->gType == COMP)
        stopMainRole();
    handleGuideAction();
}

void doGuideAction() {
    const GuideStep* step = currentStep();
    auto layer = live(g_state.layerGuide);
    if (!step || !layer)
        return;
    // Returning without a target keeps guideLevel set, which is what makes updateGuidePosition
    // come back here later.
    host::NodePtr target = lookUp(*step);
    if (!target)
        return;
    g_state.guideWidget = target;
    g_state.isComGuide = step->gType == COMP;
    if (!live(g_state.guideHand))
        createArrow(layer);
    setArrowLabel(*step);
    // Stops the previous bob and hides the previous bubble and dark layer, which this step may not
    // use. It has to run before drawArrow, or two bobs would run on one sprite.
    hideDrawing();
    drawArrow(*step);
    if (step->bubble)
        showGuidBubble(*step->bubble);
    if (step->gType == COMP)
        showGuideStencil();
    game::guiding = true;
    // Placed last, because placeDrawing skips hidden parts. The call does not loop: the target was
    // just found visible, so updateGuidePosition takes its first branch.
    updateGuidePosition();
}

void updateGuidePosition() {
    if (auto target = live(g_state.guideWidget)) {
        const GuideStep* step = currentStep();
        if (step && target->isVisibleInTree()) {
            placeDrawing(*step, target);
            return;
        }
        // Hidden since it was shown: looked for again like a target not built yet.
        g_state.guideWidget.reset();
        hideDrawing();
    }
    if (currentStep())
        doGuideAction();
}

void doNextGuide() {
    if (g_state.guideArray.empty()) {
        handleGuideEnded();
        return;
    }
    // Taken out before the start, so that the level is not run again when it completes.
    const int next = g_state.guideArray.front();
    g_state.guideArray.pop_front();
    handleGuideStart(next);
}

void handleGuideEnded() {
    hideDrawing();
    g_state.waitingPanel.clear();
    g_state.guideWidget.reset();
    game::guiding = false;
    auto parked = NetClient.guideTab.find(1);
    if (parked != NetClient.guideTab.end()) {
        // Copied before the clear, which destroys the stored string. Data parked during a guide is
        // sent on at this point.
        std::string data = parked->second;
        NetClient.guideTab.clear();
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_NEWFUNC, {{"data", data}}));
    }
    g_state.guideArray.clear();
    g_state.isComGuide = false;
    g_state.guideLevel.reset();
    g_state.guideIndex.reset();
    // Undoes the hiding that a forced step inside a panel asked for.
    dispatchBackdrop(true);
}

void handleStopGuide(const NotifyEvent& e) {
    // Without "lv" the running guide ends whatever its level is; LayerPanel sends it so whenever a
    // panel closes. With "lv" it ends only if that level is the running one.
    auto it = e.fields.find("lv");
    if (it == e.fields.end() || it->is_null()) {
        handleGuideEnded();
        return;
    }
    if (auto l = levelOf(*it); l && g_state.guideLevel && *l == *g_state.guideLevel)
        handleGuideEnded();
}

void handlePanelOpen(const NotifyEvent& e) {
    (void)e;
    // Level 6 ends as soon as any panel is asked for, whether or not its own target was tapped.
    if (g_state.guideLevel == 6 && g_state.guideIndex == 1)
        handleGuideEnded();
}

void handlePanelDictUpdate(const NotifyEvent& e) {
    // The keys are copied out of the sender's map, so nothing here points into LayerPanel
    // afterwards. The set is refreshed on every update, before the test for a waiting step can
    // return.
    g_state.panelDict.clear();
    if (const auto* const* panels = e.ref<const LayerPanel::PanelDict*>("panels"); panels && *panels)
        for (const auto& entry : **panels)
            g_state.panelDict.insert(entry.first);
    auto name = e.fields.find("pName");
    // LayerPanel names the panel on opening only, so a closing refreshes the set and stops here.
    if (name == e.fields.end() || !name->is_string() || g_state.waitingPanel.empty() ||
        name->get<std::string>() != g_state.waitingPanel)
        return;
    const GuideStep* step = currentStep();
    if (!step)
        return;
    if (step->gType == COMP)
        dispatchBackdrop(false);
    doGuideAction();
}

// ---------------------------------------------------------------- gesture guide

void showGestureGuide(const NotifyEvent& e) {
    auto layer = live(g_state.layerGuide);
    if (!layer)
        return;
    // A second show replaces the first, its dark layer and its time-out with it.
    layer->removeChildByName(kGestureName);
    const bool slideIn = e.get<bool>("slideIn", false);
    g_state.slideGuide = slideIn ? "slideIn" : "slideOut";
    const host::Size s = layer->getContentSize();
    auto gesture = host::LayerColor::create({0, 0, 0, 128}, s.width, s.height);
    gesture->setName(kGestureName);
    layer->addChild(gesture, 30);
    auto hint =
        host::Sprite::create(slideIn ? "needload/tips_gesture_slide_in.png" : "needload/tips_gesture_slide_out.png");
    hint->setName("img_gesture_hint");
    hint->setPosition(0.5f * s.width, 0.7f * s.height);
    gesture->addChild(hint);
    auto arrow = [&](const char* name, float x, bool mirrored) {
        auto a = host::Sprite::create("needload/img_gesture_arrow.png");
        a->setName(name);
        a->setFlippedX(mirrored);
        a->setPosition(x, 0.5f * s.height);
        gesture->addChild(a);
    };
    arrow("img_gesture_arrow_left", 0.5f * s.width - 180, slideIn);
    arrow("img_gesture_arrow_right", 0.5f * s.width + 180, !slideIn);
    gesture->runAction(host::Sequence::create(
        {host::DelayTime::create(kGestureTimeout), host::CallFunc::create([] {
             // On time-out the interface mode is switched as if the gesture had been made: slideIn
             // leads to the complete mode, slideOut to the simplified one. The removal event then
             // carries the same direction, so removeGestureGuide accepts it.
             const int mode = g_state.slideGuide == "slideIn" ? Const::UI_COMPLETE : Const::UI_SIMPLIFIED;
             NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SWITCH_UI_MODE, {{"mode", mode}}));
             NetClient.dispatchEvent(
                 NotifyEvent(Notify::EVENT_REMOVE_GESTURE_GUIDE, {{"slideGuide", g_state.slideGuide}}));
         })}));
    animateHands(gesture, s, slideIn);
}

void removeGestureGuide(const NotifyEvent& e) {
    auto it = e.fields.find("slideGuide");
    // A missing or null direction removes whatever is shown; a given one must be the text of the
    // current direction.
    if (it != e.fields.end() && !it->is_null() && !(it->is_string() && it->get<std::string>() == g_state.slideGuide))
        return;
    auto layer = live(g_state.layerGuide);
    // Without a gesture on screen nothing is sent, so a repeated removal reports only once.
    if (!layer || !layer->getChildByName(kGestureName))
        return;
    layer->removeChildByName(kGestureName);
    NetClient.PushScriptTable("map.kingjia.onDoneGuide", nlohmann::json{{"guideType", g_state.slideGuide}}.dump());
}

} // namespace LayerGuide
