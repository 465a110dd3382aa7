/*
 * Shows two purchasable things, moti and xianti, with their prices, attributes and an effect.
 * Opening sends "init", whose push sets all state and redraws everything; a later "update" push
 * changes only the two ownership flags. The buttons send requests, and buying changes nothing on
 * screen until a push reports it. Values for places, scales and effects come from the push and are
 * bounded or checked before use.
 */
#include "app/panels/growth/PanelXXZL.h"

#include "app/GameEvent.h"
#include "app/init.h"
#include "app/panels/base/AttrRows.h"
#include "app/panels/base/WornPreview.h"
#include "app/ui/UIItem.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace {

// 0 (a numeric text included), absent or null: not owned; any other value: owned.
bool xxzlOwned(const nlohmann::json& body, const char* key) {
    // A value that is present but gives no number is an empty optional, which compares unequal to
    // 0.0 and so counts as owned.
    return ScriptPanel::flagPresent(body, key) && ScriptPanel::number(body, key) != 0.0;
}

// Places and scales from the push are held within these (our bounds).
constexpr double kXxzlFar = 10000;
// After the division by 100 the scale lies between -100 and 100: 150 becomes 1.5, and 2000000 is
// held at 10000 and becomes 100.
constexpr double kXxzlMaxScale = 10000; // percent

// A list [x, y] as a point; (0, 0) for anything but two numbers.
host::Vec2 xxzlPlace(const nlohmann::json& info, const char* key) {
    // Both entries are checked before get<double>, which throws on a value that is no number. A
    // list of [120, -20000] becomes (120, -10000).
    const nlohmann::json* p = ScriptPanel::list(info, key);
    if (!p || p->size() != 2 || !ScriptPanel::numberOnly((*p)[0]) || !ScriptPanel::numberOnly((*p)[1]))
        return {0, 0};
    const auto bounded = [](const nlohmann::json& v) {
        return static_cast<float>(std::clamp(v.get<double>(), -kXxzlFar, kXxzlFar));
    };
    return {bounded((*p)[0]), bounded((*p)[1])};
}

// A scale given in percent; one that is not a number leaves the node at its own size.
float xxzlScale(const nlohmann::json& info, const char* key) {
    return static_cast<float>(std::clamp(ScriptPanel::number(info, key).value_or(100), -kXxzlMaxScale, kXxzlMaxScale) /
                              100);
}

} // namespace

PanelXXZL::PanelXXZL() : ScriptPanel({kModule, kPath, {}}) {
    on("init", [this](const nlohmann::json& body) { init(body); });
    // Prices, effect and switch keep what the last "init" gave them.
    on("update", [this](const nlohmann::json& body) {
        m_bHasMoti = xxzlOwned(body, "bHasMoti");
        m_bHasXianti = xxzlOwned(body, "bHasXianti");
        update();
    });
}

host::WidgetPtr PanelXXZL::initView(const NotifyEvent& record) {
    (void)record;
    m_bHasMoti = m_bHasXianti = false;
    // Until "init" brings the server's value the switch counts as 1, so a tap before that sends 2.
    m_bSwitchOnOrOff = 1;
    auto root = loadView();
    if (!root)
        return nullptr;
    const auto bind = [this](const char* name, std::function<void()> action) {
        if (auto w = find(name))
            GameEvent::addClickEventListener(w, [action = std::move(action)](host::Widget&) { action(); });
    };
    bind("xiuxian_effects_switch_btn", [this] { switchEffects(); });
    bind("xiuxian_activate_moti_btn", [this] { send("buyMoti"); });
    bind("xiuxian_activate_xianti_btn", [this] { send("buyXianti"); });
    // Both labels of a row are made visible here; xiuxianBrief later hands the same names to
    // AttrRows, with its Hide setting for missing rows.
    for (int i = 1; i <= kAttrRows; ++i)
        for (const char* prefix : {"xiuxian_property_brief_", "xiuxian_property_"})
            if (auto label = find(prefix + std::to_string(i)))
                label->setVisible(true);
    // The preview is drawn into "role_eff", the same node that init later scales and places.
    fbnaikanDynamic();
    return root;
}

void PanelXXZL::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}

void PanelXXZL::init(const nlohmann::json& body) {
    m_bHasMoti = xxzlOwned(body, "bHasMoti");
    m_bHasXianti = xxzlOwned(body, "bHasXianti");
    // A switch that is 0 or not a number is on.
    const auto sw = integer(body, "bSwitchOnOrOff").value_or(0);
    // A value of 2 stays 2; 0, absent or unreadable becomes 1, since switchEffects flips only
    // between 1 and 2.
    m_bSwitchOnOrOff = sw == 0 ? 1 : sw;
    update();
    const nlohmann::json* info = object(body, "effectinfo");
    // Stands in for missing effect data: the role then gets its own size at (0, 0), and drawEffect
    // finds no group and removes the effect.
    const nlohmann::json none = nlohmann::json::object();
    if (auto role = find("role_eff")) {
        role->setScale(xxzlScale(info ? *info : none, "rngeffscale"));
        role->setVisible(true);
        role->setPosition(xxzlPlace(info ? *info : none, "rngeffpos"));
    }
    drawPrices(body);
    drawEffect(info ? *info : none);
    const nlohmann::json* buffs = list(body, "Buffinfo");
    xiuxianBrief(buffs ? *buffs : nlohmann::json());
}

void PanelXXZL::update() {
    hasMotiStatus(m_bHasMoti);
    hasXiantiStatus(m_bHasXianti);
}

// The opening mark and the purchase button are opposites: one shows exactly when the other is
// hidden. The label "xiuxian_font2" goes with moti and "xiuxian_font1" with xianti.
void PanelXXZL::hasMotiStatus(bool has) {
    if (auto w = find("xiuxian_moti_opening"))
        w->setVisible(has);
    for (const char* name : {"xiuxian_activate_moti_btn", "xiuxian_font2"})
        if (auto w = find(name))
            w->setVisible(!has);
}

void PanelXXZL::hasXiantiStatus(bool has) {
    if (auto w = find("xiuxian_xianti_opening"))
        w->setVisible(has);
    for (const char* name : {"xiuxian_activate_xianti_btn", "xiuxian_font1"})
        if (auto w = find(name))
            w->setVisible(!has);
}

void PanelXXZL::xiuxianBrief(const nlohmann::json& propertyTable) {
    AttrRows::fill(view(), AttrRows::numbered("xiuxian_property_brief_", kAttrRows, "xiuxian_property_"), propertyTable,
                   AttrRows::Options{AttrRows::Missing::Hide, "", false});
}

void PanelXXZL::drawPrices(const nlohmann::json& body) {
    // Each holder is paired with its key in the push; "xiuxian_item_xiuxian" takes the xianti
    // price.
    for (const auto& [holderName, key] :
         {std::pair{"xiuxian_item_moti", "motiConsume"}, std::pair{"xiuxian_item_xiuxian", "xiantiConsume"}}) {
        auto holder = find(holderName);
        if (!holder)
            continue;
        const nlohmann::json* price = object(body, key);
        const nlohmann::json none = nlohmann::json::object();
        // The reference is const, and operator[] on a const json object must not be given an
        // absent key, which is why contains is asked first below.
        const nlohmann::json& p = price ? *price : none;
        ItemSlotParam slot;
        slot.parent = holder;
        // A price that is not a number reads as 0.
        const auto id = p.contains("needCurrencyId") ? ScriptPanel::int32(p["needCurrencyId"]) : std::nullopt;
        slot.typeId = id.value_or(0);
        const auto num = number(p, "needNum").value_or(0);
        // An infinite or NaN amount is drawn as 0. A missing price object still draws its slot,
        // with id 0 and amount 0.
        slot.num = ItemCount(std::isfinite(num) ? num : 0.0);
        UIItem::getItem(slot);
    }
}

void PanelXXZL::drawEffect(const nlohmann::json& effectinfo) {
    auto holder = find("ngeffect_bg");
    if (!holder)
        return;
    holder->setVisible(true);
    holder->setScale(xxzlScale(effectinfo, "ngeffscale"));
    const auto group = integer(effectinfo, "ngefftype");
    const auto id = integer(effectinfo, "ngeffid");
    // Only the animation manager's groups play; anything else shows no effect.
    if (!group || *group < AVATAR_RES::CLOTH || *group > AVATAR_RES::SHIELD || !id || !ScriptPanel::int32(*id)) {
        // An effect from an earlier push would otherwise keep playing when the new data names
        // none.
        util::removeEffect(holder, kEffectSprite);
        return;
    }
    const host::Vec2 at = xxzlPlace(effectinfo, "ngeffpos");
    // The id is cast down to int only after the int32 check above has accepted it.
    util::addEffect(holder, kEffectSprite, static_cast<int>(*group), static_cast<int>(*id),
                    util::OptionalPos{at.x, at.y}, std::nullopt, true);
}

void PanelXXZL::switchEffects() {
    // Only the two states flip; the server applies the switch and the screen shows nothing of it.
    if (m_bSwitchOnOrOff == 1)
        m_bSwitchOnOrOff = 2;
    else if (m_bSwitchOnOrOff == 2)
        m_bSwitchOnOrOff = 1;
    // The new state is stored first and sent, so from 1 the server receives 2. Any value other
    // than 1 or 2 is sent unchanged.
    send("effectSwitch", {{"bSwitchOnOrOff", m_bSwitchOnOrOff}});
}

void PanelXXZL::fbnaikanDynamic() {
    WornPreview::draw(find("role_eff"));
}
