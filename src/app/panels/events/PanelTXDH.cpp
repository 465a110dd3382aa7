/*
 * Turns the server's pushes into a recycling table of exchange cards. Opening the screen asks for
 * the list; the "fresh" push replaces m_entries and reloads the table, whose cells are then filled
 * through cellAt and fillCard. A tap on a card's button only sends that entry's id; the screen
 * changes when a "getReward" push marks the entry as taken and redraws its card. Each card stores
 * the number of the entry it shows, m_cards maps the other way from entry to card, and fillCard
 * keeps the two in step.
 */
#include "app/panels/events/PanelTXDH.h"

#include "app/config/ItemConfig.h"
#include "app/panels/base/CellParts.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/ui/CellLayout.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "host/Text.h"

#include <string>

namespace {

const host::Size kTxdhViewSize{960, 640};
const host::Vec2 kTxdhViewAt{90, 130};
const host::Size kTxdhRowSize{960, 180};
constexpr float kTxdhFirstCardX = 163;
constexpr float kTxdhCardPitch = 315;
constexpr float kTxdhCardY = 86;

void txdhOutline(const host::WidgetPtr& label) {
    if (auto t = std::dynamic_pointer_cast<host::Text>(label); t && !t->isReleased())
        t->enableOutline({0, 0, 0, 255}, 2);
}

// A card that was never filled has no stored value and reads as 0, the same as a card hidden for
// want of an entry.
int64_t txdhEntryOf(const host::Node& card) {
    const int64_t* v = card.getUser<int64_t>(PanelTXDH::kEntryKey);
    return v ? *v : 0;
}

} // namespace

PanelTXDH::PanelTXDH() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("fresh", [this](const nlohmann::json& body) { fresh(body); });
    on("getReward", [this](const nlohmann::json& body) { getReward(body); });
}

// Rounds up so that a partly filled row still counts: 7 entries give (7 + 2) / 3 = 3 rows, 6 give
// 2.
int64_t PanelTXDH::rowCount(int64_t entries) {
    return entries <= 0 ? 0 : (entries + kPerRow - 1) / kPerRow;
}

// Index 0 is the bottom row, so the order is flipped to put entry 1 in the top one: with 3 rows,
// index 2 starts at entry 1 and index 0 at entry 7.
int64_t PanelTXDH::firstEntryOfRow(int64_t rows, int64_t rowFromBottom) {
    return kPerRow * (rows - 1 - rowFromBottom) + 1;
}

host::WidgetPtr PanelTXDH::initView(const NotifyEvent& record) {
    (void)record;
    m_entries = nlohmann::json::array();
    m_cards.clear();
    auto root = loadView();
    if (!root)
        return nullptr;
    txdhOutline(find("Label_1"));
    txdhOutline(find("Label_2"));
    if (auto model = find(kTemplate)) {
        model->setVisible(false);
        m_template = model;
    }
    if (auto holder = find("PanelTXDH_bg")) {
        host::TableViewDataSource source;
        // The callbacks read m_entries when they are called, so a new list needs only a swap of
        // m_entries and a reload.
        source.numberOfCellsInTableView = [this](host::TableView&) {
            return static_cast<size_t>(rowCount(static_cast<int64_t>(m_entries.size())));
        };
        source.tableCellSizeForIndex = [](host::TableView&, size_t) { return kTxdhRowSize; };
        source.tableCellAtIndex = [this](host::TableView& t, size_t idx) { return cellAt(t, idx); };
        auto t = host::TableView::create(std::move(source), kTxdhViewSize);
        t->setName(kTable);
        t->setDirection(host::ScrollView::Direction::Vertical);
        t->setVerticalFillOrder(host::TableView::VerticalFillOrder::BottomUp);
        t->setPosition(kTxdhViewAt);
        holder->addChild(t);
        m_table = t;
        t->reloadData();
    }
    return root;
}

void PanelTXDH::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("fresh");
}

std::shared_ptr<host::TableView> PanelTXDH::table() const {
    auto t = m_table.lock();
    return host::Node::isNull(t) ? nullptr : t;
}

host::TableViewCellPtr PanelTXDH::cellAt(host::TableView& t, size_t idx) {
    host::TableViewCellPtr cell = t.dequeueCell();
    // Cards are cloned and wired only for a new cell. The tap handler looks up the entry on the
    // card at tap time, so it stays right when the cell is reused for another row.
    if (!cell) {
        cell = host::TableViewCell::create();
        auto model = m_template.lock();
        if (!host::Node::isNull(model))
            for (int k = 1; k <= kPerRow; ++k) {
                host::WidgetPtr card = model->clone();
                card->setName(kTemplate + std::to_string(k));
                // The three cards stand at x 163, 478 and 793.
                card->setPosition({kTxdhFirstCardX + kTxdhCardPitch * static_cast<float>(k - 1), kTxdhCardY});
                if (auto button = HudPart::find<host::Widget>(card, "Button_dh"))
                    UIRedPoint::addUIPoint(button,
                                           [this](host::Widget& sender, host::TouchEventType) { exchange(sender); });
                cell->addChild(card);
            }
    }
    const int64_t rows = rowCount(static_cast<int64_t>(m_entries.size()));
    const int64_t first = firstEntryOfRow(rows, static_cast<int64_t>(idx));
    // The bottom row may run past the list: with 7 entries it asks for 7, 8 and 9, and fillCard
    // hides the last two cards.
    for (int k = 1; k <= kPerRow; ++k)
        if (auto card = HudPart::find<host::Widget>(cell, kTemplate + std::to_string(k)))
            fillCard(card, first + k - 1);
    return cell;
}

void PanelTXDH::fillCard(const host::WidgetPtr& card, int64_t entry) {
    CellLayout::prepare(*card);
    const int64_t before = txdhEntryOf(*card);
    // A reused card gives up its old mapping, but only while the map still points to this very
    // card; another card may have taken over that entry since.
    if (auto it = m_cards.find(before); it != m_cards.end() && it->second.lock() == card)
        m_cards.erase(it);
    const nlohmann::json* e = at(m_entries, entry);
    if (!e || !e->is_object()) {
        // Ids start at 1, so a hidden card with key 0 can't match one in getReward.
        card->setUserValue(kEntryKey, int64_t{0});
        card->setVisible(false);
        return;
    }
    card->setUserValue(kEntryKey, entry);
    card->setVisible(true);
    CellParts::setText(card, "Label_jf", "积分：" + text(*e, "num"));
    const nlohmann::json* items = list(*e, "items");
    const nlohmann::json* reward = items ? at(*items, 1) : nullptr;
    TimeLimitedOffer::fillSlot(HudPart::find<host::Widget>(card, "icon"), reward);
    // Only the first item gives the card its icon and name. Without a usable id or a config the
    // name is set to empty, so a reused card doesn't keep the previous one.
    const ItemCfg* cfg = nullptr;
    if (reward && reward->is_array() && !reward->empty())
        if (auto id = ScriptPanel::int32((*reward)[0]))
            cfg = ItemConfig.GetConfig(*id);
    CellParts::setText(card, "Label_name", cfg ? cfg->Name : std::string());
    const bool taken = integer(*e, "isExchange") == 1;
    TimeLimitedOffer::show(HudPart::find<host::Widget>(card, "Button_dh"), !taken);
    TimeLimitedOffer::show(HudPart::find<host::Widget>(card, "PanelTXDH_z2"), !taken);
    TimeLimitedOffer::show(HudPart::find<host::Widget>(card, "PanelTXDH_ylq"), taken);
    m_cards[entry] = card;
}

void PanelTXDH::exchange(host::Widget& button) {
    // The entry number is stored on the card itself, so the button has to be a direct child of the
    // card.
    const host::Node* card = button.getParent();
    if (!card)
        return;
    const nlohmann::json* e = at(m_entries, txdhEntryOf(*card));
    const auto id = e ? integer(*e, "id") : std::nullopt;
    if (!id)
        return;
    auto t = table();
    if (!t || util::hitTest(t, button) != true)
        return; // the tap ended outside the table's visible area
    send("getReward", {{"id", *id}});
}

void PanelTXDH::setPoints(const nlohmann::json& body) {
    setText("Label_1", "当前积分：" + text(body, "exchangeScore"));
}

void PanelTXDH::fresh(const nlohmann::json& body) {
    const nlohmann::json* entries = list(body, "itemData");
    m_entries = entries ? *entries : nlohmann::json::array();
    // Must come before the reload: the fills it causes register their cards here, and clearing
    // afterwards would drop them.
    m_cards.clear();
    if (auto t = table()) {
        t->reloadData();
        t->setContentOffset(t->minContainerOffset());
    }
    setPoints(body);
}

void PanelTXDH::getReward(const nlohmann::json& body) {
    if (const auto id = integer(body, "id")) {
        // The id doubles as the 1-based position in the list: id 4 marks element 3. An id out of
        // range marks nothing, but the points below can still be updated.
        nlohmann::json* e = *id >= 1 && static_cast<std::size_t>(*id) <= m_entries.size()
                                ? &m_entries[static_cast<std::size_t>(*id - 1)]
                                : nullptr;
        if (e && e->is_object()) {
            (*e)["isExchange"] = 1;
            auto it = m_cards.find(*id);
            auto card = it == m_cards.end() ? nullptr : it->second.lock();
            // A reused card may show another entry by now; only the card showing this one changes.
            if (!host::Node::isNull(card) && txdhEntryOf(*card) == *id)
                fillCard(card, *id);
        }
    }
    // A push without the score leaves the shown points as they are.
    if (body.contains("exchangeScore"))
        setPoints(body);
}
