/*
 * Runs any of the map-entry screens from one row of the members() table. A factory looks up the
 * row by key; the constructor registers handlers for its data, refusal and close commands, and
 * initView loads the layout and binds the buttons. One open request is then sent, and its answer
 * goes to the row's draw function, which writes back through rich, plain, hide and glow. A button
 * press sends its slot in the row's request form. Refusals from the server add up in per-rule
 * counters until the screen for the upgrade is opened.
 */
#include "app/panels/world/MapEntryScreen.h"

#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/util/Services.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "core/AnimationManager.h"
#include "host/Button.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <cmath>
#include <limits>

namespace {

// Adds in 64 bits, held at the ends of the range.
int64_t mapEntrySaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    // The sum can leave the range only in the direction of b, so the sign of b picks the end to
    // hold at.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

// An increment as a whole number: integers exactly, anything else numeric cut towards zero (the
// counters hold whole numbers), and what is beyond 64 bits held at the top so it still counts.
std::optional<int64_t> mapEntryIncrement(const nlohmann::json& v) {
    if (auto exact = ScriptPanel::integer(v))
        return exact;
    const std::optional<double> d = ScriptPanel::number(v);
    // Written as a negated comparison so that NaN is rejected along with zero and negatives.
    if (!d || !(*d > 0))
        return std::nullopt;
    // 2^63 itself is out of range.
    if (*d >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    // 2.9 becomes 2, and 0.5 becomes 0, which notMet then ignores.
    return static_cast<int64_t>(std::trunc(*d));
}

} // namespace

// The pointer leads into the static table and stays valid; an unknown key gives nullptr.
const MapEntryScreen::Member* MapEntryScreen::member(std::string_view key) {
    for (const Member& m : members())
        if (m.key == key)
            return &m;
    return nullptr;
}

PanelFactory MapEntryScreen::factory(std::string_view key) {
    const Member* row = member(key);
    // The key is resolved when the factory is made, but an unknown one shows only when the factory
    // is called and returns null.
    return [row]() -> std::unique_ptr<PanelModule> {
        if (!row)
            return nullptr;
        return std::make_unique<MapEntryScreen>(*row);
    };
}

MapEntryScreen::MapEntryScreen(const Member& member)
    : ScriptPanel({member.module, member.path, {}, "type"}), m_member(member), m_counters(member.notMet.size(), 0) {
    if (!m_member.dataCmd.empty())
        on(m_member.dataCmd, [this](const nlohmann::json& answer) {
            // An answer that comes while there is no view is dropped, not kept for later.
            if (m_member.draw && view())
                m_member.draw(*this, answer);
        });
    // The handler captures the index, which selects both the rule and its counter.
    for (std::size_t i = 0; i < m_member.notMet.size(); ++i)
        on(m_member.notMet[i].cmd, [this, i](const nlohmann::json& answer) { notMet(i, answer); });
    on(m_member.closeCmd, [this](const nlohmann::json&) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", m_member.key}}));
    });
}

// The order matters: the layout must be loaded before anything is looked up in it, and the setup
// step runs after the buttons are bound.
host::WidgetPtr MapEntryScreen::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView(m_member.layout);
    if (!root)
        return nullptr;
    for (const Backdrop& b : m_member.backdrops) {
        auto w = find(b.widget);
        // The root has no parent to load into yet, so onScreenOpen handles a backdrop placed on
        // it.
        if (w && w != root)
            util::asyncload(w->getParentPtr(), b.widget, b.picture);
    }
    if (m_member.openWhileBuilding)
        sendOpen();
    // Counts the buttons found, not those listed; mapEntryNames later uses that number as its
    // range.
    for (const Button& b : m_member.buttons)
        if (bind(b.name, b.slot))
            ++m_bound;
    if (m_member.setup)
        m_member.setup(*this);
    return root;
}

void MapEntryScreen::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // A backdrop that is the root itself loads once the root stands in its frame.
    if (auto root = view(); root && root->getParentPtr())
        for (const Backdrop& b : m_member.backdrops)
            if (b.widget == root->getName())
                util::asyncload(root->getParentPtr(), b.widget, b.picture);
    // The counterpart of the test in initView: the same flag decides, so the request leaves from
    // one place or the other.
    if (!m_member.openWhileBuilding)
        sendOpen();
}

void MapEntryScreen::sendOpen() {
    sendBare(util::encode(nlohmann::ordered_json{{"type", m_member.openRequest}}));
}

bool MapEntryScreen::bind(const std::string& name, int64_t slot) {
    auto button = find(name);
    if (!button)
        return false;
    // The handler holds a bare pointer to this panel, so the panel must outlive it.
    UIRedPoint::addUIPoint(button, [this, slot](host::Widget&, host::TouchEventType) { press(slot); });
    return true;
}

// For slot 2 the forms give {"type":"chongsong","num":2}, {"type":"map_cs","xuhao":2},
// {"type":"Enter_Map","xuhao":2}, {"type":2} and {"type":"enter_map"}.
void MapEntryScreen::press(int64_t slot) {
    nlohmann::ordered_json body;
    switch (m_member.entry) {
    case EntryForm::Chongsong:
        body = {{"type", "chongsong"}, {"num", slot}};
        break;
    case EntryForm::MapCs:
        body = {{"type", "map_cs"}, {"xuhao", slot}};
        break;
    case EntryForm::EnterMap:
        body = {{"type", "Enter_Map"}, {"xuhao", slot}};
        break;
    case EntryForm::Slot:
        body = {{"type", slot}};
        break;
    case EntryForm::Bare:
        body = {{"type", "enter_map"}};
        break;
    }
    sendBare(util::encode(body));
}

void MapEntryScreen::notMet(std::size_t which, const nlohmann::json& answer) {
    const NotMet& rule = m_member.notMet[which];
    // The counter adds the server's numbers; what is no number, or would lower it, adds nothing.
    auto it = answer.find(rule.increment);
    const std::optional<int64_t> step = it == answer.end() ? std::nullopt : mapEntryIncrement(*it);
    if (step && *step > 0)
        m_counters[which] = mapEntrySaturatingAdd(m_counters[which], *step);
    // Looks at all rules in table order, not just the one that was answered, and acts on the first
    // that has reached its threshold. The counters are not cleared here, so a later refusal asks
    // for the screen again.
    for (std::size_t i = 0; i < m_member.notMet.size(); ++i) {
        if (m_counters[i] < m_member.notMet[i].threshold)
            continue;
        const std::string& key = m_member.notMet[i].upgradeKey;
        // An open event for an open key would close the screen the player was just sent to.
        const auto& getPanel = util::services().getPanel;
        if (!(getPanel && getPanel(key)))
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", key}}));
        return;
    }
}

// The pointers lead into the answer and hold only as long as it does, so draw functions must not
// store them.
std::vector<const nlohmann::json*> MapEntryScreen::rows(const nlohmann::json& answer, std::string_view key) {
    std::vector<const nlohmann::json*> out;
    const nlohmann::json* all = list(answer, key);
    if (!all)
        return out;
    // Rows beyond the slots have nowhere to go.
    const std::size_t n =
        std::min<std::size_t>(all->size(), static_cast<std::size_t>(std::max<int64_t>(m_member.slots, 0)));
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(&(*all)[i]);
    return out;
}

// A null row or a missing element gives an empty text, which lets callers join texts without
// checks.
std::string MapEntryScreen::element(const nlohmann::json* row, int64_t k) {
    const nlohmann::json* e = row ? at(*row, k) : nullptr;
    return e ? ScriptPanel::text(*e) : "";
}

std::string MapEntryScreen::field(const nlohmann::json& record, std::string_view key) {
    return ScriptPanel::text(record, key);
}

std::optional<double> MapEntryScreen::elementNumber(const nlohmann::json* row, int64_t k) {
    const nlohmann::json* e = row ? at(*row, k) : nullptr;
    return e ? ScriptPanel::number(*e) : std::nullopt;
}

// Rounds downwards, so 98.7 gives 98 and -0.5 gives -1; missing, infinite and NaN values give an
// empty text.
std::string MapEntryScreen::floorText(const std::optional<double>& value) {
    if (!value || !std::isfinite(*value))
        return "";
    return util::numberText(std::floor(*value));
}

// A label the layout lacks is passed over, so one draw function can serve layouts that differ.
void MapEntryScreen::rich(const std::string& name, const std::string& markup, float size) {
    if (auto label = find<UIRichLabel>(name))
        label->setRichLabel(markup, m_member.key, size);
}

void MapEntryScreen::plain(const std::string& name, const std::string& value) {
    setText(name, value);
}

void MapEntryScreen::hide(const std::string& name) {
    if (auto w = find(name))
        w->setVisible(false);
}

bool MapEntryScreen::glow(const host::NodePtr& widget) {
    if (host::Node::isNull(widget))
        return false;
    // The child's name marks a widget that already glows. Without this test each new answer would
    // stack another sprite on it.
    if (widget->getChildByName(kGlowName))
        return true;
    auto sprite = host::Sprite::create();
    sprite->setName(kGlowName);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(kGlowAt, kGlowAt);
    sprite->setBlendAdditive(true);
    widget->addChild(sprite, kGlowOrder);
    core::AnimationManager::getInstance().loadAnimationAsync(sprite, AVATAR_RES::EFFECT, kGlowAnimation, 4, 0, 5, true);
    return true;
}

// Does nothing on a null widget or one without a glow, so it can be called whatever the state.
void MapEntryScreen::unglow(const host::NodePtr& widget) {
    if (!host::Node::isNull(widget) && widget->getChildByName(kGlowName))
        widget->removeChildByName(kGlowName);
}
