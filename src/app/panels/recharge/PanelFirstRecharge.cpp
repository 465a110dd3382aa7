/*
 * Shows one gift in numbered item slots and keeps two buttons in step with the flags the server
 * sends. Opening the screen sends "init"; its reply fills the slots, binds the buttons and plays
 * the side effects, while a later "update" renews only the flags and the buttons. Both handlers
 * store the flags before applyButtons, which reads nothing but the members. showItem and
 * playEffect are static and hold no panel state, so another recharge panel can draw with them too.
 */
#include "app/panels/recharge/PanelFirstRecharge.h"

#include "app/GameEvent.h"
#include "app/panels/recharge/PanelRecharge.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "host/Widget.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A coordinate that is missing stays unset instead of becoming 0, so playEffect can tell "no
// position" from a real 0. A value of 250000 comes out as 100000.
std::optional<float> firstRechargeCoord(const nlohmann::json& record, const std::string& key) {
    auto v = ScriptPanel::number(record, key);
    if (!v)
        return std::nullopt;
    // Bounded far beyond any screen, so that a wild push never reaches the renderer as infinity.
    return static_cast<float>(std::clamp(*v, -1e5, 1e5));
}

} // namespace

PanelFirstRecharge::PanelFirstRecharge() : ScriptPanel({kModule, kPath, {}}) {
    on("init", [this](const nlohmann::json& body) {
        keepFlags(body);
        // The empty object is static so that the gift reference always has something to point at.
        // With no "data" in the push every lookup below finds nothing: the slots are drawn empty
        // and no effect is added.
        static const nlohmann::json kNoGift = nlohmann::json::object();
        const nlohmann::json* found = object(body, "data");
        const nlohmann::json& gift = found ? *found : kNoGift;
        const nlohmann::json* ids = list(gift, "itemID");
        const nlohmann::json* nums = list(gift, "itemnum");
        for (int i = 1; i <= kItems; ++i)
            showItem(find("firstRecharge_item_bg_" + std::to_string(i)), ids, nums, i);
        if (auto button = find("btn_recharge"))
            GameEvent::addClickEventListener(button, [](host::Widget&) { HudPart::openPanel(PanelRecharge::kKey); });
        if (auto button = find("btn_claim"))
            GameEvent::addClickEventListener(button, [this](host::Widget&) { send("claim"); });
        playEffect(find("effect_left"), gift, "l", false);
        playEffect(find("effect_right"), gift, "r", false);
        applyButtons();
    });
    on("update", [this](const nlohmann::json& body) {
        keepFlags(body);
        applyButtons();
    });
}

void PanelFirstRecharge::showItem(const host::WidgetPtr& holder, const nlohmann::json* ids, const nlohmann::json* nums,
                                  int i) {
    if (!holder)
        return;
    // The slot starts as type 0 and goes to getItem in every case, so a bad id is drawn as an
    // empty slot instead of being skipped. With ids [501, 0] and counts [3, 9], slot 1 gets item
    // 501 with count 3, and slot 2 stays empty with its 9 unread.
    ItemSlotParam p;
    p.parent = holder;
    p.typeId = 0;
    const nlohmann::json* id = ids ? at(*ids, i) : nullptr;
    if (auto typeId = id ? ScriptPanel::int32(*id) : std::nullopt; typeId && *typeId > 0) {
        p.typeId = *typeId;
        if (const nlohmann::json* num = nums ? at(*nums, i) : nullptr)
            if (auto count = ScriptPanel::number(*num))
                p.num = ItemCount(*count);
    }
    UIItem::getItem(p);
}

host::WidgetPtr PanelFirstRecharge::initView(const NotifyEvent& record) {
    (void)record;
    m_firstCharge = 0;
    m_claimState = 0;
    return loadView();
}

void PanelFirstRecharge::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}

void PanelFirstRecharge::keepFlags(const nlohmann::json& body) {
    // A flag that is missing or no number reads 0: not recharged, not claimed.
    m_firstCharge = number(body, "nIsFirstCharge").value_or(0) != 0 ? 1 : 0;
    // The two flags are read differently: any number but 0 counts as recharged, while only exactly
    // 1 counts as claimed, so a claimState of 2 reads as 0.
    m_claimState = number(body, "claimState").value_or(0) == 1 ? 1 : 0;
}

void PanelFirstRecharge::applyButtons() {
    auto recharge = find("btn_recharge");
    auto claim = find("btn_claim");
    if (recharge)
        recharge->setVisible(m_firstCharge == 0);
    if (claim) {
        claim->setVisible(m_firstCharge != 0);
        // Greyed only: it still sends, and it stays grey until the screen opens anew.
        if (m_firstCharge != 0 && m_claimState == 1)
            claim->setBright(false);
    }
}

void PanelFirstRecharge::playEffect(const host::WidgetPtr& node, const nlohmann::json& record, const std::string& side,
                                    bool fresh) {
    if (host::Node::isNull(node))
        return;
    // This must come before the new effect is added, since both go by the same kEffectName.
    if (fresh)
        util::removeEffect(node, kEffectName);
    const std::string prefix = side + "_effect_";
    // Whole steps of 100 percent: 150 is 1, 80 is 0. A scale that is no number leaves the node whole.
    double scale = 1;
    // A percentage of 250 gives 2, and 5000 would give 50 but is held at 10. The scale is set
    // before the id is looked at, so a record without an effect still rescales the node.
    if (auto percent = number(record, prefix + "scale"); percent && std::isfinite(*percent))
        scale = std::clamp(std::trunc(*percent / 100), 0.0, kLargestEffectScale);
    node->setScale(static_cast<float>(scale));
    // The range is checked before the cast because a wide value would otherwise wrap: 4294967297
    // would turn into effect id 1. Out of range counts as missing.
    auto whole = [&](const std::string& key) -> std::optional<int> {
        const auto n = integer(record, key);
        if (!n || *n < INT32_MIN || *n > INT32_MAX)
            return std::nullopt;
        return static_cast<int>(*n);
    };
    const std::optional<int> id = whole(prefix + "id");
    if (!id || *id <= 0)
        return;
    // A group that is no number: the common effect group.
    const std::optional<int> group = whole(prefix + "type");
    util::OptionalPos at{firstRechargeCoord(record, prefix + "x"), firstRechargeCoord(record, prefix + "y")};
    // No position at all: the node's centre.
    std::optional<util::OptionalPos> pos;
    // One coordinate is enough to pass a position; the other axis then travels on as unset.
    if (at.x || at.y)
        pos = at;
    util::addEffect(node, kEffectName, group, id, pos, std::nullopt, true);
}
