// Damage numbers floating up from actors, a new buff's icon flying to the buff button, the
// direct-fly button a task offers, and the scene shake.
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/init.h"
#include "app/util/AnnounceText.h"
#include "app/util/Effects.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "core/CacheManager.h"
#include "core/GameMap.h"
#include "core/GhostManager.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/Clock.h"
#include "host/Display.h"
#include "host/ImageView.h"
#include "host/Log.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// The gap is counted per actor and per damage kind. Hits of one kind at 0, 60 and 120 ms show the
// first and the third, since the dropped one doesn't move the stamp.
constexpr int64_t kThrottleMs = 100;
// Divides the native core's delay into seconds: 750 becomes 0.5.
constexpr double kDelayUnitsPerSecond = 1500;
// A larger wait from the native core would only pile up hidden labels.
constexpr double kMaxFloatDelay = 5.0;
constexpr float kLetterSpacing = -2;
constexpr int kLabelZ = 10000;

} // namespace

// ---------------------------------------------------------------- tables

const UISceneGameObject::DamageEffectMap& UISceneGameObject::PlayerDamageEffectMap() {
    // A row holds the optional title effect, the title picture, the number's font, the title's x
    // position inside the label, the scale, the start offset from the actor and the motion. An
    // empty font means that no number is written, just the title.
    static const DamageEffectMap rows{
        {DAMAGE_EFFECT_DAMAGE, {{}, "", "fonts/damage.fnt", 50, 0.8f, {33, 88}, {0, 50}}},
        {DAMAGE_EFFECT_QIEGE, {1940003, "", "fonts/zhansha.fnt", 50, 0.8f, {183, 68}, {50, 50}}},
        {DAMAGE_EFFECT_BAOJI, {1940000, "", "fonts/qiege.fnt", 50, 0.8f, {183, 168}, {50, 50}}},
        {DAMAGE_EFFECT_REALHURT, {{}, "fonts/realhurt.png", "fonts/zhansha.fnt", 0, 0.8f, {113, 238}, {0, 50}}},
        {DAMAGE_EFFECT_PARRY, {{}, "fonts/parry.png", "fonts/mabi.fnt", 0, 0.8f, {63, 178}, {0, 50}}},
        {DAMAGE_EFFECT_MISS, {{}, "fonts/miss.png", "", 0, 0.8f, {33, 108}, {-50, 50}}},
        {DAMAGE_EFFECT_FANTAN, {{}, "fonts/fanshang.png", "fonts/fanshang.fnt", 50, 0.8f, {-17, 138}, {-50, 50}}},
        {DAMAGE_EFFECT_HUIFU, {{}, "", "fonts/add.fnt", 0, 0.8f, {33, 208}, {0, 50}}},
        {DAMAGE_EFFECT_HUIFUPERCENT, {{}, "", "fonts/add.fnt", 0, 0.8f, {33, 268}, {0, 50}}},
        {DAMAGE_EFFECT_XIXUE, {{}, "fonts/xixue.png", "fonts/add.fnt", 0, 0.8f, {-17, 68}, {-50, 50}}},
        {DAMAGE_EFFECT_MABI, {1940002, "", "", 0, 0.8f, {63, 198}, {0, 50}}},
        {DAMAGE_EFFECT_GLOVE, {{}, "fonts/glove.png", "fonts/fate_glove.fnt", 0, 1.0f, {63, 198}, {0, 100}}},
        {DAMAGE_EFFECT_FATE_SWORD, {{}, "fonts/fatesword.png", "fonts/fate_glove.fnt", 0, 1.0f, {63, 198}, {0, 100}}},
        {DAMAGE_EFFECT_SELF_DAMAGE, {{}, "", "fonts/damage.fnt", 50, 0.5f, {33, 88}, {0, 50}}},
    };
    return rows;
}

const UISceneGameObject::DamageEffectMap& UISceneGameObject::MonsterDamageEffectMap() {
    // Built once, on the first call, from the player rows whose kind is not above
    // DAMAGE_EFFECT_MABI. Changes to a player row therefore reach monsters too, except for the
    // start and motion values replaced below.
    static const DamageEffectMap rows = [] {
        DamageEffectMap m;
        for (const auto& [kind, row] : PlayerDamageEffectMap())
            if (kind <= DAMAGE_EFFECT_MABI)
                m.emplace(kind, row);
        // Replaces just the two positions of a row, so font, title and scale stay those of the
        // player row.
        auto place = [&m](int kind, host::Vec2 start, host::Vec2 motion) {
            m[kind].start = start;
            m[kind].motion = motion;
        };
        place(DAMAGE_EFFECT_DAMAGE, {33, 118}, {50, 50});
        place(DAMAGE_EFFECT_HUIFU, {83, 208}, {0, 50});
        place(DAMAGE_EFFECT_HUIFUPERCENT, {63, 268}, {0, 50});
        return m;
    }();
    return rows;
}

// Turns a buff id into the first part of its icon's file name. An id outside the table gives no
// value, and the caller then shows no flight.
std::optional<std::string_view> UISceneGameObject::buffStem(int64_t buffId) {
    static constexpr std::array<std::pair<int64_t, std::string_view>, 14> stems{{
        {0, "status_dun"},
        {7, "status_exp"},
        {10, "status_wu"},
        {11, "status_mo"},
        {12, "status_dao"},
        {14, "status_add_exp"},
        {30, "status_xue"},
        {39, "status_vip"},
        {40, "status_guild"},
        {50, "status_zs"},
        {56, "status_mount"},
        {68, "status_wing"},
        {79, "status_guild"},
        {80, "status_yuan"},
    }};
    // Ids are matched exactly and the first hit wins; two ids may share a stem, as 40 and 79 do.
    for (const auto& [id, stem] : stems)
        if (id == buffId)
            return stem;
    return std::nullopt;
}

// Clamps the wait to between 0 and 5 seconds: 9000 units would be 6 seconds and become 5, and a
// negative delay becomes 0.
double UISceneGameObject::floatDelay(double delay) {
    // NaN must be caught before the clamp, which would pass it through into the action's duration.
    if (!std::isfinite(delay))
        return 0;
    return std::clamp(delay / kDelayUnitsPerSecond, 0.0, kMaxFloatDelay);
}

// ---------------------------------------------------------------- engine callback

void UISceneGameObject::loadEffects() {
    // The function is registered under a name and the event is then bound to that name, so the two
    // strings must agree here and in unloadEffects.
    auto& se = core::ScriptEvents::getInstance();
    se.registerFunction("show_hp_mp_change", [this](const core::Args& a) {
        // The arguments are taken by position. A missing kind becomes -1, which show_hp_mp_change
        // turns away.
        show_hp_mp_change(core::toInt(core::argAt(a, 0)), core::toInt(core::argAt(a, 1)),
                          core::toInt(core::argAt(a, 2)), core::toNumber(core::argAt(a, 3)),
                          core::toInt(core::argAt(a, 4), -1));
        return core::Value{};
    });
    se.registerEvent(core::SCRIPTEVENT_SHOW_HP_MP_CHANGE, "show_hp_mp_change");
}

void UISceneGameObject::unloadEffects() {
    // The registered function holds a bare pointer to this object, so it has to be taken out
    // before the object goes away, or a later event would call into freed memory.
    auto& se = core::ScriptEvents::getInstance();
    se.unregisterFunction("show_hp_mp_change");
    se.unregisterEvent(core::SCRIPTEVENT_SHOW_HP_MP_CHANGE);
}

// ---------------------------------------------------------------- floating numbers

void UISceneGameObject::show_hp_mp_change(int64_t id, int64_t hp, int64_t mp, double delay, int64_t kind) {
    (void)mp; // not shown
    // On unless stored off.
    const nlohmann::json floatText = UserConfig::getConf("FloatText");
    // With nothing stored the value is null, which equals neither false nor 0, so the numbers stay
    // on.
    if (floatText == false || floatText == 0)
        return;
    auto actor = core::GhostManager::getInstance().getPixesGhostByID(id);
    if (!actor)
        return;
    const int actorKind = actor->getType();
    const host::NodePtr& sprite = actor->getSprite();
    if (host::Node::isNull(sprite))
        return;
    // The kind comes from outside, so it is bounded before it is narrowed to int and used as the
    // throttle slot.
    if (kind < 0 || kind > DAMAGE_EFFECT_SELF_DAMAGE)
        return;
    const int k = static_cast<int>(kind);
    const int64_t now = game::getTime();
    if (now - actor->getThrottleStamp(k) < kThrottleMs)
        return;
    // The stamp is set before the table lookup, so a kind without a row uses up its slot as well.
    actor->setThrottleStamp(k, now);

    const DamageEffectMap* table = nullptr;
    if (actorKind == Const::GHOST_PLAYER || actorKind == Const::GHOST_THIS)
        table = &PlayerDamageEffectMap();
    else if (actorKind == Const::GHOST_MONSTER)
        table = &MonsterDamageEffectMap();
    // Actors that are neither players nor monsters have no table and show no numbers.
    if (!table)
        return;
    auto rowIt = table->find(k);
    if (rowIt == table->end())
        return;
    const DamageEffect& row = rowIt->second;
    host::NodePtr over = damageLayerFor(sprite);
    // When the overlay can't be used, the label goes beside the sprite in the sprite's own parent.
    host::Node* layer = over ? over.get() : sprite->getParent();
    if (!layer)
        return;

    // The random shift keeps numbers of the same kind from lying exactly on top of each other. Its
    // bound is half the upward motion, 25 for a motion of 50.
    const auto offset = static_cast<float>(host::Clock::randomInt(0, static_cast<int64_t>(row.motion.y / 2)));
    // The position is in the parent's coordinates. The overlay copies that layer's origin and
    // scale, so the same numbers fit whichever layer was chosen.
    const host::Vec2 at = sprite->getPosition();
    const host::Vec2 start{at.x + row.start.x + offset, at.y + row.start.y + offset};
    // The shift counts again on the way up. A player's plain damage with a shift of 10 starts at
    // (+43, +98) from the actor and ends at (+53, +158).
    const host::Vec2 end{start.x + row.motion.x + offset, start.y + row.motion.y + offset};

    auto label = host::TextBMFont::create();
    // Without a font the label stays empty but is still needed as the node that carries the title
    // and the motion.
    if (!row.font.empty()) {
        label->setFntFile(row.font);
        label->setString(util::numberText(hp));
        label->setLetterSpacing(kLetterSpacing);
    }
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(start);
    label->setScale(row.scale);
    // Hidden until the delay has passed; otherwise the number would stand still at its start point
    // during the wait.
    label->setVisible(false);
    layer->addChild(label, kLabelZ);

    if (row.titleEffect || !row.titlePicture.empty()) {
        auto title = host::Sprite::create();
        // The title's right edge sits at row.diff, so it extends to the left from there, in front
        // of the number.
        title->setAnchorPoint({1.0f, 0.5f});
        title->setPosition(row.diff, label->getContentSize().height / 2);
        label->addChild(title);
        // An effect takes precedence over a picture if a row has both.
        if (row.titleEffect)
            util::addEffect(title, "spriteEffect", AVATAR_RES::EFFECT, *row.titleEffect,
                            util::OptionalPos{-100.0f, 0.0f});
        else
            title->setTexture(row.titlePicture);
    }

    // Wait, appear, rise for one second while slowing down, then remove itself. With a delay of
    // 750 units the label lives for about 1.5 seconds and needs no outside cleanup.
    label->runAction(host::Sequence::create({
        host::DelayTime::create(floatDelay(delay)),
        host::Show::create(),
        host::EaseQuarticOut::create(host::MoveTo::create(1.0, end)),
        host::DelayTime::create(0.001),
        host::RemoveSelf::create(),
    }));
}

// Returns the scene's overlay for numbers, or null when the sprite isn't directly in the current
// map's actor layer or the map isn't attached. In those cases the overlay's coordinates wouldn't
// match the sprite's.
host::NodePtr UISceneGameObject::damageLayerFor(const host::NodePtr& sprite) {
    auto map = core::NativeNetClient::getInstance().getMap();
    if (host::Node::isNull(m_st.scene) || !map || sprite->getParent() != map->getActorLayer().get() ||
        !map->isAttached())
        return nullptr;
    host::NodePtr layer = m_st.scene->getChildByName(kDamageLayerName);
    // Found by name and made on first need, so the layer is shared by later numbers and goes with
    // its scene.
    if (host::Node::isNull(layer)) {
        layer = host::Node::create();
        layer->setName(kDamageLayerName);
        m_st.scene->addChild(layer, kDamageLayerZ);
    }
    // Lined up before use, so that a label added to a new layer or after a camera move starts at
    // the actor.
    syncDamageLayer();
    return layer;
}

// Moves and scales the overlay to lie exactly over the actor layer. It creates nothing and does
// nothing without a scene, an overlay or a map, so it can be called at times when no number is up.
void UISceneGameObject::syncDamageLayer() {
    if (host::Node::isNull(m_st.scene))
        return;
    host::NodePtr layer = m_st.scene->getChildByName(kDamageLayerName);
    auto map = core::NativeNetClient::getInstance().getMap();
    if (host::Node::isNull(layer) || !map)
        return;
    // The actor layer's origin and unit steps seen from the scene (camera, zoom and shake included).
    const host::NodePtr& alive = map->getActorLayer();
    auto inScene = [&](host::Vec2 p) { return m_st.scene->convertToNodeSpace(alive->convertToWorldSpace(p)); };
    // Long steps keep the scale's precision far from the origin.
    constexpr float kStep = 1024;
    const host::Vec2 origin = inScene({0, 0});
    // Subtracting the origin leaves the pure step vectors, free of the layer's shift.
    const host::Vec2 ex = inScene({kStep, 0}) - origin, ey = inScene({0, kStep}) - origin;
    layer->setPosition(origin);
    // The length of a step divided by 1024 is the scale along that axis: at a zoom of 1.5 the step
    // measures 1536, which gives 1.5.
    layer->setScale(std::hypot(ex.x, ex.y) / kStep, std::hypot(ey.x, ey.y) / kStep);
}

// ---------------------------------------------------------------- buff icon flight

void UISceneGameObject::handleBuffGotAnimation(const NotifyEvent* event) {
    // Shows a new buff's icon near the screen's middle and flies it to the buff button. An unknown
    // id, a refused level or a missing button ends the method before a node is made.
    if (!event || host::Node::isNull(m_st.scene))
        return;
    const auto buffId = util::jsonInteger(event->fields.value("buff_id", nlohmann::json()));
    const auto stem = buffId ? buffStem(*buffId) : std::nullopt;
    if (!stem)
        return;
    std::string name(*stem);
    // Without a level the stem alone is the name. Id 7 with the text level "3" gives status_exp_3,
    // and so picicon/status_exp_3.png.
    if (const nlohmann::json level = event->fields.value("buff_level", nlohmann::json()); !level.is_null()) {
        std::string text; // anything but a text or a number is refused below
        if (level.is_string())
            text = level.get<std::string>();
        else if (level.is_number_integer())
            text = util::numberText(level.get<int64_t>());
        else if (level.is_number())
            text = util::numberText(level.get<double>());
        // The level becomes part of a file path. A boolean, list or object leaves the text empty,
        // and it goes through the same check.
        if (!util::isSafeResName(text, "buff level"))
            return;
        name += "_" + text;
    }
    // The buff button of the right-top part; without it there is nowhere to fly.
    const host::NodePtr button =
        host::Node::isNull(m_rtPartUI) ? nullptr : util::getChildFromNode(m_rtPartUI, "main_buff");
    const std::optional<host::Vec2> target = util::getWidgetCenterPos(button);
    if (!target)
        return;

    auto frame = host::ImageView::create("img_gezi_80", host::TextureResType::Plist);
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition(screenSize().width / 2 + 33, screenSize().height / 2 - 22);
    m_st.scene->addChild(frame, 150);

    const std::string path = "picicon/" + name + ".png";
    // Loading may outlast the frame, so the callbacks hold it weakly and find out when it is gone.
    host::NodeWeak weak = frame;
    // Takes the waiting frame off the scene; without this an empty frame would stay at the
    // screen's middle when no picture comes.
    auto drop = [weak] {
        if (auto f = weak.lock(); !host::Node::isNull(f))
            f->removeFromParent();
    };
    asyncload_callback(
        path, frame,
        [weak, drop, pos = *target](const std::string& p, const core::TexturePtr& texture) {
            auto f = weak.lock();
            if (host::Node::isNull(f))
                return;
            // No art yet (or an unreadable file): nothing to scale by.
            if (!texture || texture->width <= 0) {
                drop();
                return;
            }
            auto picture = host::ImageView::create(p);
            picture->setAnchorPoint({0.0f, 1.0f});
            picture->setPosition(10, 83);
            f->addChild(picture);
            // The scale applies to the frame with the picture in it and is worked out from the
            // picture's width: 140 pixels give 0.5. The width test above also prevents a division
            // by zero.
            f->setScale(70.0f / static_cast<float>(texture->width));
            f->runAction(host::Sequence::create({host::MoveTo::create(1.0, pos), host::RemoveSelf::create()}));
        },
        false, drop);
}

// ---------------------------------------------------------------- direct-fly button

void UISceneGameObject::handleTaskFly(const NotifyEvent* event) {
    // A missing event, a missing info field and an explicit null all mean that there is nothing to
    // offer, and the button is hidden.
    const nlohmann::json info = event ? event->fields.value("info", nlohmann::json()) : nlohmann::json();
    if (info.is_null()) {
        if (!host::Node::isNull(m_st.directFlyWidget))
            m_st.directFlyWidget->setVisible(false);
        return;
    }
    // The button is built on the first offer and reused afterwards, so its click listener is added
    // just once.
    if (host::Node::isNull(m_st.directFlyWidget)) {
        if (host::Node::isNull(m_st.scene))
            return;
        auto button = host::Button::create("picicon/fly.png");
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(screenSize().width / 2 + 100, screenSize().height / 2 - 265);
        button->addClickEventListener([this](host::Widget&) {
            NetClient.PushScriptTable("player.reqDirectFly",
                                      util::encode(nlohmann::json{{"flyId", m_st.directFlyId.value_or(nullptr)}}));
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_FLY));
        });
        m_st.scene->addChild(button, 10);
        m_st.directFlyWidget = button;
    }
    // Stored before the button is shown, so a click can't send the previous task's id.
    m_st.directFlyId = info;
    m_st.directFlyWidget->setVisible(true);
}

// ---------------------------------------------------------------- scene shake

void UISceneGameObject::onShakeScene(const NotifyEvent* event) {
    (void)event;
    if (host::Node::isNull(m_st.scene))
        return;
    // A shake cut short from outside (the reconnect overlay clears the scene's actions) ends here.
    if (m_st.isRunningAction && m_st.scene->getActionByTag(kShakeTag))
        return;
    // Set before the action starts, so that a second event during the shake is turned away by the
    // test above.
    m_st.isRunningAction = true;
    std::vector<host::ActionPtr> steps;
    // Two dips of 40 down and 40 up take 0.2 seconds in all. The moves are relative and cancel
    // out, so the scene ends where it began; keep them in pairs when changing the shake.
    for (int i = 0; i < 2; ++i) {
        steps.push_back(host::MoveBy::create(0.05, {0, -40}));
        steps.push_back(host::MoveBy::create(0.05, {0, 40}));
    }
    // Runs last, once the moves have cancelled out, and opens the way for the next shake.
    steps.push_back(host::CallFunc::create([this] { m_st.isRunningAction = false; }));
    auto shake = host::Sequence::create(std::move(steps));
    // The tag is what lets the test above tell a running shake from a flag left over by one that
    // was cleared.
    shake->setTag(kShakeTag);
    m_st.scene->runAction(shake);
}
