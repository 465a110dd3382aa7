/*
 * Shows one stored push in two parts: a strip of level tabs and the detail of the selected level.
 * The "fresh" handler keeps the pushed list in m_levels, draws the detail and then rebuilds the
 * tabs, and building the tab of the level after the player's selects it. A tap goes through the
 * same selectTab, which sets m_key and redraws from m_levels without asking the server. Keys are
 * 1-based positions in the pushed list, so m_levels, the strip and m_key must keep the same order.
 */
#include "app/panels/recharge/PanelVip.h"

#include "app/GameEvent.h"
#include "app/panels/base/AttrRows.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedDot.h"
#include "host/Button.h"
#include "host/ListView.h"
#include "host/Text.h"

#include <string>

namespace {

constexpr const char* kVipTabList = "tabList";
constexpr const char* kVipTabButton = "btnMode";
constexpr const char* kVipRedDot = "redPoint";

// The frame is looked up by name in a loaded sprite sheet, not as an image file. A widget that is
// no button is left as it is.
void vipFrame(const host::WidgetPtr& button, const char* frame) {
    if (auto b = std::dynamic_pointer_cast<host::Button>(button); !host::Node::isNull(b))
        b->loadTextureNormal(frame, host::TextureResType::Plist);
}

// Holders 1..count named prefix + n, filled from a list of [type id, count] entries; a holder past
// the list (or every holder, without a list) is emptied, so that no item of the level shown before
// stays behind.
void vipSlots(const host::NodePtr& root, const std::string& prefix, int count, const nlohmann::json* items) {
    // The counter is 1-based for both the holder's name and the list entry: prefix "vip_iteambok"
    // with n = 2 fills "vip_iteambok2" from the second entry.
    for (int n = 1; n <= count; ++n)
        TimeLimitedOffer::fillSlot(HudPart::find<host::Widget>(root, prefix + std::to_string(n)),
                                   items ? ScriptPanel::at(*items, n) : nullptr);
}

} // namespace

PanelVip::PanelVip() : ScriptPanel({kModule, kPath, {}}) {
    on("fresh", [this](const nlohmann::json& body) { fresh(body); });
}

// State is reset before the layout loads, so a screen built again starts at key 1 with no levels
// until a push arrives.
host::WidgetPtr PanelVip::initView(const NotifyEvent& record) {
    (void)record;
    m_key = 1;
    m_playerLevel = 0;
    m_levels = nlohmann::json::array();
    m_autoLevel.reset();
    m_highlighted.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    // The hidden tab stays in the layout as the model that each push clones. Only a weak reference
    // is held, so fresh must check that it still exists.
    if (auto model = find("render")) {
        model->setVisible(false);
        m_template = model;
    }
    // The key is read when the button is tapped, not when the listener is added, so one listener
    // serves whichever level is selected by then.
    GameEvent::addClickEventListener(find("purchase"), [this](host::Widget&) { send("purchase", {{"key", m_key}}); });
    GameEvent::addClickEventListener(find("sji"), [this](host::Widget&) { send("ActivateVip", {{"key", m_key}}); });
    // Here the row number is captured by value while the key is still read at the tap: the second
    // row on level 3 sends key 3 and index 2.
    for (int i = 1; i <= kTasks; ++i)
        GameEvent::addClickEventListener(find("vip_taskgo" + std::to_string(i)), [this, i](host::Widget&) {
            send("jump", {{"key", m_key}, {"index", i}});
        });
    return root;
}

void PanelVip::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("fresh");
}

// Key 1 is the strip's item 0. The test for key < 1 comes before the cast, because a negative key
// turned into an unsigned size would become a huge number.
host::WidgetPtr PanelVip::tab(int64_t key) const {
    auto strip = find<host::ListView>(kVipTabList);
    if (!strip || key < 1 || static_cast<std::size_t>(key) > strip->getItems().size())
        return nullptr;
    return strip->getItems()[static_cast<std::size_t>(key - 1)];
}

std::size_t PanelVip::tabCount() const {
    auto strip = find<host::ListView>(kVipTabList);
    return strip ? strip->getItems().size() : 0;
}

// A push without a vipData list changes nothing, so the levels and tabs of the push before stay on
// screen.
void PanelVip::fresh(const nlohmann::json& body) {
    const nlohmann::json* levels = list(body, "vipData");
    if (!levels)
        return;
    // A missing vipLv reads as 0, which makes level 1 the one to select. At player level 2 the
    // automatic choice is the record whose lv is 3.
    m_playerLevel = number(body, "vipLv").value_or(0);
    m_levels = *levels;
    m_autoLevel = m_playerLevel + 1;
    // Drawn with the key held so far, before any tab exists. If no record carries the wanted lv,
    // no tab selects itself and this drawing is the one that stays.
    drawDetail();

    auto strip = find<host::ListView>(kVipTabList);
    auto model = m_template.lock();
    if (!strip || host::Node::isNull(model))
        return;
    // The old tabs go first; otherwise every push would append another full set and tab(key) would
    // no longer match the records.
    strip->removeAllItems();
    const std::size_t count = cloneCount(m_levels.size(), "vipData");
    for (std::size_t k = 0; k < count; ++k) {
        // The model is hidden, so its copy is made visible explicitly.
        host::WidgetPtr cell = model->clone();
        cell->setVisible(true);
        // Appended first, so that the auto-selected tab is already on the strip when it is chosen.
        strip->pushBackCustomItem(cell);
        fillTab(cell, static_cast<int64_t>(k) + 1, m_levels[k]);
    }
}

void PanelVip::fillTab(const host::WidgetPtr& cell, int64_t key, const nlohmann::json& record) {
    auto button = HudPart::find<host::Widget>(cell, kVipTabButton);
    if (!button)
        return;
    button->setTag(static_cast<int>(key));
    UILayoutLoader::attachEffect(button, "outline(0e0600,1)");
    if (auto b = std::dynamic_pointer_cast<host::Button>(button))
        b->setTitleText(text(record, "name"));
    button->setTouchEnabled(true);
    // The strip is dragged through its tabs.
    button->setSwallowTouches(false);
    // The listener belongs to the button itself; a strong pointer captured in it would make the
    // button keep itself alive after the strip drops it.
    std::weak_ptr<host::Widget> weak = button;
    GameEvent::addClickEventListener(button, [this, weak, key](host::Widget&) {
        if (auto b = weak.lock())
            selectTab(b, key);
    });
    // The match is on the record's own lv, not on its position. A record without a numeric lv is
    // never chosen automatically and gets the plain frame.
    const std::optional<double> lv = number(record, "lv");
    if (m_autoLevel && lv && *lv == *m_autoLevel)
        selectTab(button, key);
    else
        vipFrame(button, kTabFrame);
    UIRedDot::addRedPointToTarget(button);
    TimeLimitedOffer::show(button->findByName(kVipRedDot), flag(record, "redPoint"));
}

// Used by taps and by the automatic choice. The earlier tab is set back before the new one is
// marked; in the other order, tapping the selected tab again would leave it with the plain frame.
void PanelVip::selectTab(const host::WidgetPtr& button, int64_t key) {
    if (auto before = m_highlighted.lock(); !host::Node::isNull(before))
        vipFrame(before, kTabFrame);
    vipFrame(button, kTabFrameSelected);
    m_highlighted = button;
    m_key = key;
    // The automatic choice is used up here, so a later record with the same lv cannot take the
    // selection while the remaining tabs are being filled.
    m_autoLevel.reset();
    drawDetail();
}

void PanelVip::drawDetail() {
    // With no object record under the key, the detail is left as it was drawn last.
    const nlohmann::json* record = at(m_levels, m_key);
    if (!record || !record->is_object() || !view())
        return;
    const nlohmann::json* attrs = list(*record, "buffattinfo");
    AttrRows::fill(view(), AttrRows::numbered("att_info", kPrivilegeLines), attrs ? *attrs : nlohmann::json(),
                   {AttrRows::Missing::Hide, "", false});
    vipSlots(view(), "vip_iteamboki", kActivationHolders, list(*record, "reward"));
    drawBox(m_key, *record);
    drawGift(*record);
    drawTasks(*record);
}

// Exactly one of the three boxes is shown. At player level 2, key 3 is still open and key 4 is
// locked. Locked is tested first, so an Activate value on a locked level has no effect.
void PanelVip::drawBox(int64_t key, const nlohmann::json& record) {
    const bool locked = static_cast<double>(key) > m_playerLevel + 1;
    const bool activated = !locked && number(record, "Activate").value_or(0) > 0;
    TimeLimitedOffer::show(find("vip_taskbok1"), !locked && !activated);
    TimeLimitedOffer::show(find("vip_taskbok2"), activated);
    TimeLimitedOffer::show(find("vip_taskbok3"), locked);
    TimeLimitedOffer::show(find("vip_target"), activated);
    TimeLimitedOffer::show(find("sji"), !locked && !activated);
}

void PanelVip::drawGift(const nlohmann::json& record) {
    auto box = find("vip_taskbok2");
    if (!box)
        return;
    // Holders 1 to 4 show the gift. The fifth shares their name prefix but shows the first demand
    // entry instead, which is why kGiftHolders must stop short of it.
    vipSlots(box, "vip_iteambok", kGiftHolders, list(record, "onceGift"));
    const nlohmann::json* demand = list(record, "demand");
    TimeLimitedOffer::fillSlot(HudPart::find<host::Widget>(box, "vip_iteambok5"), demand ? at(*demand, 1) : nullptr);
    // Bought so far against the limit: 0 of 1 leaves the purchase button and its cost visible, 1
    // of 1 swaps them for the bought mark. When both numbers are missing, 0 < 0 is false and the
    // gift counts as bought.
    const bool left = number(record, "astrictnumdq").value_or(0) < number(record, "astrictnum").value_or(0);
    TimeLimitedOffer::show(HudPart::find<host::Widget>(box, "purchase"), left);
    TimeLimitedOffer::show(HudPart::find<host::Widget>(box, "xiaohaoinfo"), left);
    TimeLimitedOffer::show(HudPart::find<host::Widget>(box, "vip_iteambok5"), left);
    TimeLimitedOffer::show(HudPart::find<host::Widget>(box, "vip_bought1"), !left);
}

void PanelVip::drawTasks(const nlohmann::json& record) {
    const nlohmann::json* tasks = list(record, "monster");
    for (int i = 1; i <= kTasks; ++i) {
        auto row = find("vip_taskboka" + std::to_string(i));
        if (!row)
            continue;
        // Without a monster list every row ends up hidden, so no task of the level shown before
        // remains.
        const nlohmann::json* task = tasks ? at(*tasks, i) : nullptr;
        // A task is [id, target, reached, monster name]; a shorter one shows no row.
        if (!task || !task->is_array() || task->size() < 4) {
            row->setVisible(false);
            continue;
        }
        row->setVisible(true);
        if (auto info = HudPart::find<host::Text>(row, "taskinfo"))
            info->setString("击杀:" + ScriptPanel::text((*task)[3]));
        // The reached count is written before the target although the entry holds them the other
        // way round: [7, 10, 3, name] gives "(3/10)".
        if (auto count = HudPart::find<host::Text>(row, "taskinfonum"))
            count->setString("(" + ScriptPanel::text((*task)[2]) + "/" + ScriptPanel::text((*task)[1]) + ")");
    }
}
