/*
 * Asks for the state on opening and redraws the three titles from each "reqData" push.
 * updataMiaoshu stores the data and hands each title record to drawTitle, which fills the
 * attribute lines, restarts the animation and wires the claim button. Panels and sprites are held
 * weakly and looked up by title number, so initView has to find the panels before a push can draw
 * anything.
 */
#include "app/panels/events/PanelNaming.h"

#include "app/GameEvent.h"
#include "app/init.h"
#include "app/util/AttrList.h"
#include "app/util/NumberText.h"
#include "core/AnimationManager.h"
#include "host/Text.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Places and scales from the push are held within these (our bounds).
constexpr double kNamingFar = 10000;
constexpr double kNamingMaxZoom = 1000;

// An absent value takes the fallback first and is then clamped to plus or minus the bound: with
// bound 10000, 25000 gives 10000 and an absent value gives 0.
float namingBounded(std::optional<double> v, double bound, double otherwise = 0) {
    return static_cast<float>(std::clamp(v.value_or(otherwise), -bound, bound));
}

} // namespace

PanelNaming::PanelNaming() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("reqData", [this](const nlohmann::json& body) { updataMiaoshu(body); });
}

host::WidgetPtr PanelNaming::initView(const NotifyEvent& record) {
    (void)record;
    m_data = nlohmann::json::array();
    m_panels = {};
    // Forgetting the old sprites makes drawTitle create new ones inside the newly loaded layout.
    m_sprites = {};
    auto root = loadView();
    if (!root)
        return nullptr;
    for (int i = 1; i <= kTitles; ++i)
        m_panels[static_cast<std::size_t>(i - 1)] = find("Panel_" + std::to_string(i));
    return root;
}

void PanelNaming::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("reqData");
}

// Titles count from 1 and the array from 0, so the range is checked before indexing. Null also
// means that the sprite has not been made yet or is gone.
host::SpritePtr PanelNaming::titleSprite(int i) const {
    if (i < 1 || i > kTitles)
        return nullptr;
    auto s = m_sprites[static_cast<std::size_t>(i - 1)].lock();
    return host::Node::isNull(s) ? nullptr : s;
}

void PanelNaming::updataMiaoshu(const nlohmann::json& body) {
    const nlohmann::json* data = list(body, "data");
    // A push without the list empties m_data, so no title is redrawn, while the amount is still
    // written, as 0 if absent.
    m_data = data ? *data : nlohmann::json::array();
    setText("info3", util::numberText(number(body, "gold").value_or(0)) + "元");
    // A panel whose record is absent keeps what it showed.
    for (int i = 1; i <= kTitles; ++i)
        if (const nlohmann::json* title = at(m_data, i); title && title->is_object())
            drawTitle(i, *title);
}

void PanelNaming::drawTitle(int i, const nlohmann::json& title) {
    auto panel = m_panels[static_cast<std::size_t>(i - 1)].lock();
    if (host::Node::isNull(panel))
        return;
    auto buffs = title.find("buffinfo");
    const auto lines = buffs != title.end() ? util::BUffAttclearup(*buffs) : std::nullopt;
    // Runs over all six labels, not just the lines received, so old text is blanked: with four
    // attributes, labels 5 and 6 become empty.
    for (int j = 1; j <= kAttrLines; ++j) {
        auto label = std::dynamic_pointer_cast<host::Text>(panel->findByName("att_" + std::to_string(j)));
        if (!label)
            continue;
        const bool has = lines && static_cast<std::size_t>(j) <= lines->size();
        label->setString(has ? (*lines)[static_cast<std::size_t>(j - 1)].first + "+" +
                                   (*lines)[static_cast<std::size_t>(j - 1)].second
                             : std::string());
    }

    // Made once an opening, where the first push put it; later pushes reuse it in place.
    auto sprite = titleSprite(i);
    if (!sprite) {
        if (auto special = panel->findByName("special")) {
            sprite = host::Sprite::create();
            sprite->setAnchorPoint({0.5f, 0.5f});
            sprite->setPosition(namingBounded(number(title, "effectsx"), kNamingFar),
                                namingBounded(number(title, "effectsy"), kNamingFar));
            // The parent keeps the sprite alive from here on; m_sprites only observes it.
            special->addChild(sprite);
            m_sprites[static_cast<std::size_t>(i - 1)] = sprite;
        }
    }
    if (sprite) {
        // Stops the running animation first, so that two loops never drive one sprite.
        sprite->stopAllActions();
        const auto effect = integer(title, "effects");
        const auto id = effect ? ScriptPanel::int32(nlohmann::json(*effect)) : std::nullopt;
        auto anim =
            id ? core::AnimationManager::getInstance().getAnimation(AVATAR_RES::TITLE, *id, kAnimKind) : nullptr;
        // Without the animation the sprite shows nothing, not the last frame of the one before.
        sprite->clearUserValue("animation");
        sprite->setTexture("");
        if (anim) {
            // Zoom is a percentage: 150 gives scale 1.5, an absent value gives 1, and the bound of
            // 1000 limits the scale to 10.
            sprite->setScale(namingBounded(number(title, "zoom"), kNamingMaxZoom, 100) / 100);
            // The loop count is changed on a copy, so the animation object handed out by the
            // manager keeps its own.
            auto forever = std::make_shared<core::Animation>(*anim);
            forever->loops = 0;
            core::AnimationManager::getInstance().runOn(sprite, forever);
        }
    }

    if (auto button = std::dynamic_pointer_cast<host::Widget>(panel->findByName("Button")))
        GameEvent::addClickEventListener(button, [this, i](host::Widget&) { send("draw", {{"index", i}}); });
    // Shown only while lingqu is above 0; an absent value hides it again.
    if (auto taken = panel->findByName("Buttonyc"))
        taken->setVisible(number(title, "lingqu").value_or(0) > 0);
}
