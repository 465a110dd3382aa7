#include "app/panels/looks/PanelGlove.h"

#include "app/GameEvent.h"
#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameColourRules.h"
#include "host/Text.h"

#include <optional>
#include <string>

namespace {

constexpr int kGloveCostSlots = 2;
constexpr int64_t kGloveShortColour = 0xA7A8A7;
const host::Color4B kGloveReached{0, 255, 0, 255};

std::string gloveNumbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

} // namespace

PanelGlove::PanelGlove() : ScriptPanel({kModule, kPath, {}}) {
    on("fresh", [this](const nlohmann::json& body) { update(body); });
}

host::WidgetPtr PanelGlove::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    // Never disabled, not even at the last level: the server answers every attempt.
    GameEvent::addClickEventListener(find("glove_btn"), [this](host::Widget&) { send("activate"); });
    return root;
}

void PanelGlove::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}

void PanelGlove::update(const nlohmann::json& body) {
    // Without a level there is nothing to measure the rows against: the reply is not drawn.
    const std::optional<double> level = number(body, "cur_level");
    if (!level)
        return;
    const nlohmann::json* data = list(body, "data");
    const host::Color4B short_ = game::getColor4(kGloveShortColour);
    for (int i = 1; i <= kLevels; ++i) {
        // A level the reply carries no entry for keeps its row as it was.
        const nlohmann::json* entry = data ? at(*data, i) : nullptr;
        if (!entry || !entry->is_object())
            continue;
        const bool reached = *level >= i;
        if (auto label = find<host::Text>(gloveNumbered("glove_attr_tips", i))) {
            label->setString(text(*entry, "name") + ":" + text(*entry, "describe"));
            label->setTextColor(reached ? kGloveReached : short_);
        }
        if (auto gem = find(gloveNumbered("glove_gemstone", i)))
            gem->setVisible(!reached);
    }

    // A level that is no whole number has no next entry.
    const std::optional<int64_t> whole = util::wholeNumber(*level);
    const nlohmann::json* next = data && whole ? at(*data, *whole + 1) : nullptr;
    drawNext(next && next->is_object() ? next : nullptr);

    const bool active = *level >= kLevels;
    if (auto off = find("glove_disable"))
        off->setVisible(!active);
    if (auto on = find("glove_enable"))
        on->setVisible(active);

    // The counter is optional: a reply without one leaves the last one shown.
    if (const std::string left = text(body, "baodi"); !left.empty())
        setText("glove_attr_tips99", "保底次数:" + left);
}

void PanelGlove::drawNext(const nlohmann::json* entry) {
    const nlohmann::json* items = entry ? list(*entry, "items") : nullptr;
    for (int n = 1; n <= kGloveCostSlots; ++n) {
        auto slot = find(gloveNumbered("glove_need_item", n));
        if (!slot)
            continue;
        slot->removeAllChildren();
        const nlohmann::json* pair = items ? at(*items, n) : nullptr;
        if (!pair || !pair->is_array() || pair->size() < 2)
            continue;
        const std::optional<int32_t> id = ScriptPanel::int32((*pair)[0]);
        if (!id || *id <= 0)
            continue;
        ItemSlotParam p;
        p.parent = slot;
        p.typeId = *id;
        p.num = ItemCount(ScriptPanel::number((*pair)[1]).value_or(0));
        UIItem::getItem(p);
    }
    setText("glove_attr_tips7", entry ? "提升成功率：" + text(*entry, "percent") + "%" : "");
}
