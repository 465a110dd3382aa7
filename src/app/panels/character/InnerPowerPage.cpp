/*
 * Runs a page that shows a level, a pool of points against the need, and a bar that fills when a
 * level is gained. The init call builds the page and asks for fresh data; from then on accepted
 * update pushes go through onPush to draw, which sets the texts, bar and button halo. A level gain
 * starts a chain: levelGain fills the bar, step moves a spark along it, and filled either requests
 * the next upgrade or shows the remainder. Callbacks given to widgets hold the shared Impl weakly,
 * so they do nothing once it is gone.
 */
#include "app/panels/character/InnerPowerPage.h"

#include "app/Const.h"
#include "app/init.h"
#include "app/panels/base/InnerLook.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/util/Effects.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/game.h"
#include "core/AnimationManager.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kInnerPowerKey = "innerPower";
constexpr const char* kInnerPowerUpdate = "update";
constexpr const char* kInnerPowerHalo = "btn_normal_light3";
constexpr const char* kInnerPowerFont = "fonts/innerpower.fnt";
constexpr float kInnerPowerOrbScale = 0.75f;
constexpr float kInnerPowerReadyScale = 1.2f;
// Long enough to outlast a fill as a counted run; filled or a later plain update normally removes
// the spark sooner.
constexpr int kInnerPowerSparkRuns = 100;
// Where the spark starts from the bar's left end, and how far it keeps from its right end.
constexpr float kInnerPowerSparkStart = 90;
constexpr float kInnerPowerSparkLead = 3;
constexpr float kInnerPowerSparkMargin = 20;
constexpr float kInnerPowerSparkY = 2;
// The value fields of the three jobs, from job 100.
constexpr std::array<const char*, 3> kInnerPowerJobFields{"valWarrior", "valMage", "valPriests"};

// A field that is not a number counts as 0.
double innerPowerNumber(const nlohmann::json& obj, const char* key) {
    return ScriptPanel::number(obj, key).value_or(0);
}

void innerPowerSetText(const host::NodePtr& root, const std::string& name, const std::string& value) {
    if (auto t = HudPart::find<host::Text>(root, name))
        t->setString(value);
}

// How one effect is played. An empty pos means the target's origin and an empty anchor means the
// sprite's centre; done is used just for a counted run, since an endless one has no end.
struct InnerPowerEffect {
    int repeats = 0; // 0: for ever
    std::function<void()> done;
    std::optional<host::Vec2> pos;
    float scale = 1;
    std::optional<host::Vec2> anchor;
};

// The effect sprite of the target named after the effect id (made when missing) plays the effect
// afresh; a counted run ends with the callback and the sprite's removal. An effect the device
// lacks leaves the sprite empty.
host::SpritePtr innerPowerRunEffect(const host::NodePtr& target, int id, InnerPowerEffect e = {}) {
    if (host::Node::isNull(target))
        return nullptr;
    // The id as name makes each effect unique under its target: a second call restarts the same
    // sprite instead of stacking another, and the same name lets callers find or remove it later.
    const std::string name = std::to_string(id);
    host::SpritePtr sprite;
    if (host::NodePtr child = target->getChildByName(name)) {
        sprite = std::dynamic_pointer_cast<host::Sprite>(child);
        // A child of that name that is not a sprite is left alone, and the caller gets null.
        if (!sprite)
            return nullptr;
    } else {
        sprite = host::Sprite::create();
        sprite->setName(name);
        target->addChild(sprite);
    }
    sprite->setPosition(e.pos.value_or(host::Vec2{0, 0}));
    sprite->setScale(e.scale);
    sprite->setAnchorPoint(e.anchor.value_or(host::Vec2{0.5f, 0.5f}));
    sprite->stopAllActions();
    if (e.repeats > 0)
        util::playEffectOn(sprite, id, std::move(e.done),
                           {.runs = e.repeats, .param = InnerLook::kAnimParam, .extra = InnerLook::kAnimExtra});
    else
        util::playEffectLoop(sprite, id, AVATAR_RES::EFFECT, InnerLook::kAnimParam, InnerLook::kAnimExtra);
    return sprite;
}

} // namespace

// Must be owned by a shared_ptr, as make does, because weak() hands out references to it for the
// callbacks.
struct InnerPowerPage::Impl : std::enable_shared_from_this<InnerPowerPage::Impl> {
    Frame frame;
    host::WidgetPtr root;
    // True until the first accepted update has been drawn; that update sets the bar without
    // animation.
    bool init = true;
    // Set by each step of a bar animation and cleared by build and draw. While it is set, a click
    // on the upgrade button sends nothing.
    bool busy = false;
    bool stepInstalled = false;
    std::weak_ptr<UILoadingBar> bar;

    std::weak_ptr<Impl> weak() { return weak_from_this(); }

    void send(std::string_view action) const {
        if (frame.send)
            frame.send(kPath, action, nlohmann::ordered_json::object());
    }

    // Keeps the found bar weakly and searches the layout again when it has expired or been
    // released. The result can still be null, so callers check it.
    UILoadingBarPtr theBar() {
        auto b = bar.lock();
        if (!b || b->isReleased()) {
            b = HudPart::find<UILoadingBar>(root, "progressBar");
            bar = b;
        }
        return b;
    }

    void build() {
        // Set before the request so that the answer to it counts as the first update.
        init = true;
        send("fresh");
        if (auto b = theBar())
            b->setLabelVisible(false);
        busy = false;
        if (auto button = HudPart::find<host::Widget>(root, "btn_upgrade"))
            button->addClickEventListener([w = weak()](host::Widget&) {
                if (auto self = w.lock(); self && !self->busy)
                    self->send("upgrade");
            });
        addLevelLabel();
        if (auto father = HudPart::find<host::Node>(root, "animateFather")) {
            father->setScale(kInnerPowerOrbScale);
            innerPowerRunEffect(father, kOrbEffect);
        }
    }

    // Left-aligned right after the caption, in the root's space.
    void addLevelLabel() {
        auto label = host::TextBMFont::create("0", kInnerPowerFont);
        label->setName("lbl_level");
        label->setAnchorPoint({0, 0.5f});
        host::Vec2 at{0, 0};
        if (auto caption = HudPart::find<host::Node>(root, "Text_2")) {
            const host::Size s = caption->getContentSize();
            // The middle of the caption's right edge: a caption of 80 by 20 gives (80, 10), which
            // then goes through world space into the root's. Without a caption the label sits at
            // (0, 0).
            const host::Vec2 right{s.width, s.height / 2};
            at = root->convertToNodeSpace(caption->convertToWorldSpace(right));
        }
        label->setPosition(at);
        root->addChild(label);
    }

    bool animating(const UILoadingBarPtr& b) const {
        return b && b->getActionByTag(UILoadingBar::kAnimationTag) != nullptr;
    }

    void ready(const UILoadingBarPtr& b) {
        InnerPowerEffect e;
        e.scale = kInnerPowerReadyScale;
        innerPowerRunEffect(b, kReadyEffect, e);
    }

    void draw(const nlohmann::json& body, const nlohmann::json& data) {
        busy = false;
        const double pool = innerPowerNumber(body, "expPool");
        const double need = innerPowerNumber(data, "exp");
        const bool up = ScriptPanel::flag(body, "up");

        const int64_t job = [] {
            auto role = game::GetMainRole();
            return role ? core::toInt(role->NetAttr(Const::net_job)) : 0;
        }();
        // Job 101 reads the second field, valMage. A job outside 100 to 102, or no main role (0),
        // leaves the text as it was.
        if (job >= 100 && job < 100 + static_cast<int64_t>(kInnerPowerJobFields.size()))
            innerPowerSetText(root, "lbl_power_value",
                              ScriptPanel::text(data, kInnerPowerJobFields[static_cast<size_t>(job - 100)]));
        // The value comes in hundredths of a percent: a dtr of 250 becomes 2.5 before the sign is
        // added.
        innerPowerSetText(root, "lbl_reduce_injury", util::numberText(innerPowerNumber(data, "dtr") / 100) + "%");
        innerPowerSetText(root, "lbl_min", util::numberText(pool));
        innerPowerSetText(root, "lbl_max", util::numberText(need));

        auto b = theBar();
        if (b) {
            if (init) {
                // A level gain reported by the first update is not animated.
                b->setPercent(pool, need);
                if (pool >= need && !up)
                    ready(b);
            } else if (up) {
                // Takes precedence over a fill in progress, which it restarts; a plain update
                // leaves a running fill alone.
                levelGain(b, pool, need);
            } else if (!animating(b)) {
                b->setPercent(pool, need);
                util::removeEffect(b, std::to_string(kSparkEffect));
                if (pool >= need)
                    ready(b);
            }
        }

        if (auto button = HudPart::find<host::Node>(root, "btn_upgrade")) {
            if (pool >= need)
                util::addHaloToButton(button, kInnerPowerHalo);
            else
                util::removeHaloFromButton(button);
        }
        init = false;
        if (auto level = HudPart::find<host::TextBMFont>(root, "lbl_level"))
            level->setString(ScriptPanel::text(body, "level"));
    }

    void levelGain(const UILoadingBarPtr& b, double pool, double need) {
        util::removeEffect(b, std::to_string(kReadyEffect));
        // A fill still running is cut before its end runs.
        b->stopAllActions();
        // The bar first runs from empty to full for the level just gained; the pool left over is
        // shown afterwards by filled.
        b->setPercent(0, need);
        b->setLabelVisible(false);
        const float w = b->getContentSize().width;
        InnerPowerEffect spark;
        spark.repeats = kInnerPowerSparkRuns;
        spark.pos = host::Vec2{kInnerPowerSparkStart - w / 2, kInnerPowerSparkY};
        // Hidden until step finds the fill far enough along, so it does not show ahead of the
        // fill.
        if (auto s = innerPowerRunEffect(b, kSparkEffect, spark))
            s->setVisible(false);
        // One callback serves later fills too, so it is installed at the first level gain and not
        // again.
        if (!stepInstalled) {
            stepInstalled = true;
            b->setPerUnitCallBack([w = weak()](UILoadingBar& bar) {
                if (auto self = w.lock())
                    self->step(bar);
            });
        }
        InnerPowerEffect burst;
        burst.repeats = 1;
        innerPowerRunEffect(HudPart::find<host::Node>(root, "animateFather"), kBurstEffect, burst);
        // The target is need, not pool. This update's pool and need are captured so that filled
        // decides with the same numbers.
        b->setPercentWithAnimation(need, need, [w = weak(), pool, need] {
            if (auto self = w.lock())
                self->filled(pool, need);
        });
    }

    // Every step of a bar animation: the page is busy and the spark rides past the fill.
    void step(UILoadingBar& b) {
        busy = true;
        auto spark = b.getChildByName(std::to_string(kSparkEffect));
        if (!spark)
            return;
        const float w = b.getContentSize().width;
        const float fill = b.getClip() ? b.getClip()->getContentSize().width : 0;
        // Positions count from the bar's middle. With a width of 400, a fill of 100 gives 100 -
        // 200 + 3 = -97, past the start of -110, so the spark shows; a fill of 390 would give 193
        // and is held at 180.
        const float x = static_cast<float>(
            util::bound(-w / 2, fill - w / 2 + kInnerPowerSparkLead, w / 2 - kInnerPowerSparkMargin));
        spark->setPosition(x, kInnerPowerSparkY);
        spark->setVisible(x > kInnerPowerSparkStart - w / 2);
    }

    void filled(double pool, double need) {
        // Without a need every fill would ask again at once, for ever.
        if (need > 0 && pool >= need) {
            // Sent directly, past the button's busy check, so one click can carry on through
            // several levels: an answer with up set starts the next fill. With a pool of 120 and a
            // need of 100 it asks again; with 30 and 100 the bar empties and fills to 30.
            send("upgrade");
            return;
        }
        auto b = theBar();
        if (!b)
            return;
        b->setPercent(0, need);
        util::removeEffect(b, std::to_string(kSparkEffect));
        b->setPercentWithAnimation(pool, need);
    }
};

const char* InnerPowerPage::key() {
    return kInnerPowerKey;
}

std::unique_ptr<InnerPowerPage> InnerPowerPage::make(Frame frame) {
    // The page is built only when the layout loads; callers must handle null.
    auto root = UILayoutLoader::load(kLayout);
    if (!root)
        return nullptr;
    auto impl = std::make_shared<Impl>();
    impl->frame = std::move(frame);
    impl->root = std::move(root);
    return std::unique_ptr<InnerPowerPage>(new InnerPowerPage(std::move(impl)));
}

InnerPowerPage::InnerPowerPage(std::shared_ptr<Impl> impl) : m_impl(std::move(impl)) {}

InnerPowerPage::~InnerPowerPage() = default;

host::WidgetPtr InnerPowerPage::root() const {
    return m_impl->root;
}

void InnerPowerPage::init() {
    m_impl->build();
}

// The level, pool and up flag are read from the body itself, the need and attribute values from
// its Data object. A push without that object is dropped before draw, so the waiting and busy
// states stay unchanged.
void InnerPowerPage::onPush(const std::string& type, const nlohmann::json& body) {
    if (type != kPushType || !body.is_object())
        return;
    if (ScriptPanel::text(body, "cmd") != kInnerPowerUpdate)
        return;
    auto data = body.find("Data");
    if (data == body.end() || !data->is_object())
        return;
    m_impl->draw(body, *data);
}

// Also true before init has run, since the flag starts out set.
bool InnerPowerPage::waitingFirstUpdate() const {
    return m_impl->init;
}

bool InnerPowerPage::busy() const {
    return m_impl->busy;
}
