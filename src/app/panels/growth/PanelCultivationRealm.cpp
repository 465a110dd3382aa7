/*
 * Requests the realm's data when the screen opens and writes each reply straight into the widgets.
 * fresh passes the costs to drawCosts and the attributes to drawBriefs. The button only sends a
 * request, so nothing on the screen moves until a fresh message arrives. Slots and briefs are
 * found by names numbered from 1.
 */
#include "app/panels/growth/PanelCultivationRealm.h"

#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/AttrList.h"
#include "app/util/NumberText.h"

#include <vector>

namespace {

std::string realmNumbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

} // namespace

PanelCultivationRealm::PanelCultivationRealm() : ScriptPanel({kModule, kPath, {}}) {
    on("fresh", [this](const nlohmann::json& body) { fresh(body); });
}

host::WidgetPtr PanelCultivationRealm::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto button = find("cultivation_realm_btn"))
        UIRedPoint::addUIPoint(button, [this](host::Widget&, host::TouchEventType) { send("upgrade"); });
    return root;
}

void PanelCultivationRealm::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}

void PanelCultivationRealm::fresh(const nlohmann::json& body) {
    // A part the reply does not carry, or carries in another shape, stays as it is.
    if (const nlohmann::json* needItems = list(body, "needItems"))
        drawCosts(*needItems);
    // An empty name counts as not sent, so the label never shows the bare caption.
    if (const std::string name = text(body, "curName"); !name.empty())
        setText("cultivation_realm_cur_level", "当前仙境:" + name);
    if (const std::string name = text(body, "nextName"); !name.empty())
        setText("cultivation_realm_next_level", "下阶仙境:" + name);
    if (const nlohmann::json* attrInfo = object(body, "attrInfo"))
        drawBriefs(*attrInfo);
}

void PanelCultivationRealm::drawCosts(const nlohmann::json& needItems) {
    for (int n = 1; n <= kCostSlots; ++n) {
        auto slot = find(realmNumbered("cultivation_realm_need_item", n));
        if (!slot)
            continue;
        // Cleared before drawing, so that the item of an earlier reply does not stay in the slot.
        slot->removeAllChildren();
        // A cost shorter than the slots costs nothing more: the rest stay empty.
        ItemSlotParam p;
        p.parent = slot;
        // An entry is a pair of item id and count: [1001, 5] sets typeId 1001 and num 5. A shorter
        // entry or an id of 0 or below leaves both at their defaults, and the slot is drawn all
        // the same.
        if (const nlohmann::json* entry = at(needItems, n); entry && entry->is_array() && entry->size() >= 2) {
            if (auto id = ScriptPanel::int32((*entry)[0]); id && *id > 0) {
                p.typeId = *id;
                p.num = ItemCount(ScriptPanel::number((*entry)[1]).value_or(0));
            }
        }
        UIItem::getItem(p);
    }
}

void PanelCultivationRealm::drawBriefs(const nlohmann::json& attrInfo) {
    // Counts the briefs written, not the members visited. Values of 5, 0 and 7 fill briefs 1 and 2
    // without a gap for the one skipped.
    int filled = 0;
    // Members are visited in key order, so one reply always shows the same four briefs.
    for (const auto& [key, value] : attrInfo.items()) {
        if (filled == kBriefs)
            break;
        const std::optional<double> v = ScriptPanel::number(value);
        // Written as a negated comparison so that NaN is skipped too; a plain test for 0 or below
        // would let it through.
        if (!v || !(*v > 0))
            continue;
        // The pair is wrapped twice because a list of attributes is expected: key "k" with value 5
        // becomes [["k", 5]].
        const auto rows = util::BUffAttclearup(nlohmann::json::array({nlohmann::json::array({key, value})}));
        if (!rows || rows->empty())
            continue;
        ++filled;
        const std::string name = realmNumbered("cultivation_realm_attr_brief", filled);
        setText(name, rows->front().first + rows->front().second);
        if (auto brief = find(name))
            brief->setVisible(true);
    }
    // Hides what an earlier, longer reply may have shown: with two briefs filled, 3 and 4
    // disappear.
    for (int n = filled + 1; n <= kBriefs; ++n)
        if (auto brief = find(realmNumbered("cultivation_realm_attr_brief", n)))
            brief->setVisible(false);
}
