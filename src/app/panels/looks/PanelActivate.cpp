/*
 * Shows the server's entries of one kind as cards and draws the selected card in detail. A tab or
 * action button sends a request, and the cards change once a reply reaches rebuildRows, which
 * stores the worn list, refills the table and ends in updatainfoatt. A tap on a card needs no
 * reply: tapCard moves m_index and redraws the detail from the data already held. Cards, m_index
 * and the worn list count from 1, and key() says which kind they belong to.
 */
#include "app/panels/looks/PanelActivate.h"

#include "app/init.h"
#include "app/panels/base/AttrRows.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "host/Text.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr const char* kActivateEffect = "spriteEffect";
constexpr float kCardEffectScale = 0.4f;
const std::array<const char*, PanelActivate::kKinds> kActivateHeadings = {"activate_title", "activate_ls",
                                                                          "activate_zf", "activate_zj"};

// An entry counts as activated when "jihuo" reads as a number above 0; 0, a negative or no number
// at all means not activated.
bool activateOn(const nlohmann::json& entry) {
    auto v = ScriptPanel::number(entry, "jihuo");
    return v && *v > 0;
}

// A place from a reply, kept within reach of the screen.
constexpr double kActivateReach = 1e6;

// The clamp works on the double, before the cast, so a huge number cannot leave float's range:
// 5000000 becomes 1000000, and a field without a number becomes 0.
float activateCoord(const nlohmann::json& entry, const char* field) {
    return static_cast<float>(
        std::clamp(ScriptPanel::number(entry, field).value_or(0), -kActivateReach, kActivateReach));
}

// Replaces the holder's effect, so that it never carries two.
void activatePlay(const host::NodePtr& holder, const nlohmann::json& entry, const char* xField, const char* yField) {
    if (host::Node::isNull(holder))
        return;
    // The key is tested first because operator[] on a const json must not be given a key the
    // object lacks. Without a usable number the id is 0.
    const int id =
        ScriptPanel::int32(entry.is_object() && entry.contains("resources1") ? entry["resources1"] : nlohmann::json())
            .value_or(0);
    util::removeEffect(holder, kActivateEffect);
    util::addEffect(holder, kActivateEffect, AVATAR_RES::EFFECT, id,
                    util::OptionalPos{activateCoord(entry, xField), activateCoord(entry, yField)});
}

// Takes null, so that the result of a find can be passed on unchecked.
void activateShow(const host::NodePtr& node, bool shown) {
    if (node)
        node->setVisible(shown);
}

} // namespace

PanelActivate::PanelActivate() : AdvancementScreen(kKey, "uilayout/PanelActivate.uif") {}

host::WidgetPtr PanelActivate::initView(const NotifyEvent& record) {
    // The state is reset before the base builds the view, so a screen opened again starts at card
    // 1 and without a selection object tied to the former list.
    m_appaarel = nlohmann::json::array();
    m_index = 1;
    m_selection.reset();
    auto root = AdvancementScreen::initView(record);
    if (!root)
        return nullptr;
    bindControls();
    adjustButton(1);
    return root;
}

void PanelActivate::bindControls() {
    for (int k = 1; k <= kKinds; ++k)
        UIRedPoint::addUIPoint(find("Button" + std::to_string(k)),
                               [this, k](host::Widget&, host::TouchEventType) { chooseKind(k); });
    UIRedPoint::addUIPoint(find("jihuo"), [this](host::Widget&, host::TouchEventType) { act("jihuo"); });
    UIRedPoint::addUIPoint(find("drop"), [this](host::Widget&, host::TouchEventType) { act("drop"); });
    UIRedPoint::addUIPoint(find("apparel"), [this](host::Widget&, host::TouchEventType) { act("apparel"); });
    // Without the list m_selection stays null, which is why each later use tests it first.
    if (auto list = find<UITableView>("bossList"))
        m_selection = std::make_unique<RowSelection>(
            list, [](host::Widget& card, bool selected) { activateShow(card.findByName("activate_xz"), selected); });
}

// The key changes before the request goes out: takesUpdate compares replies with key(), so from
// here on an "updatefresh" for the former kind is refused. The selection goes back to card 1, as
// the old position means nothing in another kind.
void PanelActivate::chooseKind(int64_t kind) {
    // The cards on show stay until the server's next "fresh".
    setKey(kind);
    m_index = 1;
    send("update", {{"key", kind}});
    adjustButton(kind);
}

// Tabs count from 1 and the headings array from 0: kind 3 lights Button3 and shows the heading at
// place 2, "activate_zf", while the other three are turned off.
void PanelActivate::adjustButton(int64_t kind) {
    for (int k = 1; k <= kKinds; ++k) {
        if (auto tab = find("Button" + std::to_string(k)))
            tab->setHighlighted(k == kind);
        activateShow(find(kActivateHeadings[static_cast<size_t>(k - 1)]), k == kind);
    }
}

// The request carries the kind and the card number, and nothing is redrawn here; the outcome shows
// when a reply comes in.
void PanelActivate::act(const char* action) {
    send(action, {{"key", key()}, {"index", m_index}});
}

void PanelActivate::rebuildRows(const nlohmann::json& reply) {
    const nlohmann::json* kinds = list(reply, "Appaarel");
    // Stored before the detail is drawn, because updatainfoatt reads it to tell whether the card
    // is worn. A reply without the list clears it, and then no card counts as worn.
    m_appaarel = kinds ? *kinds : nlohmann::json::array();
    auto view = find<UITableView>("bossList");
    if (!view)
        return;
    const int64_t count = data().is_array() ? static_cast<int64_t>(data().size()) : 0;
    reloadList(*view, count, [this](host::Widget& card, int64_t t) { fillCard(card, t); });
    view->setSliderVisible(false);
    // The selection survives a reply: the card at index keeps its frame.
    if (m_selection)
        m_selection->select(m_index);
    updatainfoatt();
}

void PanelActivate::fillCard(host::Widget& card, int64_t t) {
    const nlohmann::json* entry = at(data(), t);
    if (!entry)
        return;
    if (auto effects = card.findByName("effects")) {
        effects->setScale(kCardEffectScale);
        activatePlay(effects, *entry, "positionxX", "positionxY");
    }
    if (auto name = std::dynamic_pointer_cast<host::Text>(card.findByName("name")))
        name->setString(text(*entry, "name"));
    if (m_selection)
        m_selection->onFill(card, t);
    activateShow(card.findByName("activate_yjjh"), activateOn(*entry));
    card.setTouchEnabled(true);
    // The row is read from the card at the moment of the tap and not captured from t, so the
    // handler follows whichever entry the card stands for by then.
    UIRedPoint::addUIPoint(
        std::dynamic_pointer_cast<host::Widget>(card.shared_from_this()),
        [this](host::Widget& sender, host::TouchEventType) { tapCard(UITableView::entryIndexOf(sender)); });
}

// A position outside the data is ignored, so m_index moves only to an entry that exists. The at()
// dereferenced on the last line relies on this same check.
void PanelActivate::tapCard(int64_t t) {
    if (!at(data(), t))
        return;
    if (m_selection)
        m_selection->select(t);
    m_index = t;
    updatainfoatt();
    if (auto view = find<UITableView>("bossList"))
        if (auto card = view->getModelByIndex(t))
            activateShow(card->findByName("activate_yjjh"), activateOn(*at(data(), t)));
}

bool PanelActivate::takesUpdate(const nlohmann::json& reply) const {
    const auto kind = integer(reply, "key");
    return kind && *kind == key() && list(reply, "Data");
}

void PanelActivate::redrawDetail(const nlohmann::json& reply) {
    (void)reply;
    updatainfoatt();
}

void PanelActivate::updatainfoatt() {
    const nlohmann::json* entry = at(data(), m_index);
    if (!entry || !view())
        return;
    const bool on = activateOn(*entry);
    // The worn list has one element per kind, holding the number of the worn card. With [3, 1, 0,
    // 0] and kind 2 the element is 1, so card 1 is the worn one, provided it is also activated.
    const nlohmann::json* wornEntry = at(m_appaarel, key());
    const auto worn = wornEntry ? ScriptPanel::integer(*wornEntry) : std::nullopt;
    const bool wearing = on && worn && *worn == m_index;
    // Exactly one of the three actions shows: "jihuo" while not activated, "apparel" when
    // activated but not worn, "drop" when worn. The cost slot goes with the first state.
    activateShow(find("jihuo"), !on);
    activateShow(find("attinfo5"), !on);
    activateShow(find("bagimg_cell"), !on);
    activateShow(find("activate_yjh"), on);
    activateShow(find("apparel"), on && !wearing);
    activateShow(find("drop"), wearing);

    // Each cost entry would take the one slot in turn, so the slot ends with the last one that
    // names an item: only that one is drawn, however long the list.
    if (const nlohmann::json* cost = list(*entry, "cost"))
        for (auto item = cost->rbegin(); item != cost->rend(); ++item) {
            // The walk starts at the end and passes over entries that are too short or have no
            // readable id: [[101, 5], [102, 3], [7]] skips [7], draws item 102 with count 3 and
            // stops.
            const auto id = item->is_array() && item->size() >= 2 ? ScriptPanel::int32((*item)[0]) : std::nullopt;
            if (!id)
                continue;
            ItemSlotParam p;
            p.parent = find("bagimg_cell");
            p.typeId = *id;
            p.num = ItemCount(ScriptPanel::number((*item)[1]).value_or(0));
            UIItem::getItem(p);
            break;
        }

    const nlohmann::json* attrs = list(*entry, "buffattinfo");
    AttrRows::fill(view(), AttrRows::numbered("attinfo", 4), attrs ? *attrs : nlohmann::json(),
                   {AttrRows::Missing::Hide, "", false});
    // The large preview has its own pair of coordinates in the entry; the small card preview in
    // fillCard reads "positionxX" and "positionxY" instead.
    activatePlay(find("activate_zy"), *entry, "positionX", "positionY");
}
