/*
 * Builds a row of cards by cloning a hidden model from the layout and draws them from server
 * messages. Opening sends "init", whose reply empties the list and makes the cards anew, filing
 * each under a number counted from 1. That number ties the parts together: a card's button sends
 * it with "upgrade", and "fresh" names it to have the one card redrawn. Both replies draw through
 * drawCard, and init depends on initView having found the model and made the list.
 */
#include "app/panels/looks/PanelAncientArtifacts.h"

#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/NumberText.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Text.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

const host::Vec2 kArtifactListAt{90, 85};
const host::Size kArtifactListSize{960, 650};
constexpr float kArtifactCardGap = 5;

template <class T = host::Widget> std::shared_ptr<T> artifactPart(const host::NodePtr& card, const std::string& name) {
    return HudPart::find<T>(card, name);
}

void artifactShow(const host::NodePtr& node, bool visible) {
    if (!host::Node::isNull(node))
        node->setVisible(visible);
}

// An item slot showing one [item type id, count] pair; anything else leaves the slot empty.
void artifactSlot(const host::WidgetPtr& slot, const nlohmann::json* pair) {
    if (!slot)
        return;
    ItemSlotParam p;
    p.parent = slot;
    if (pair && pair->is_array() && pair->size() >= 2) {
        // An id of 0 or less counts as no item. A count that is not a number becomes 0 and does
        // not stop the item from being set: [1001, 5] gives item 1001 with count 5.
        if (auto id = ScriptPanel::int32((*pair)[0]); id && *id > 0) {
            p.typeId = *id;
            p.num = ItemCount(ScriptPanel::number((*pair)[1]).value_or(0));
        }
    }
    UIItem::getItem(p);
}

} // namespace

PanelAncientArtifacts::PanelAncientArtifacts() : ScriptPanel({kModule, kPath, {}}) {
    on("init", [this](const nlohmann::json& body) { init(body); });
    on("fresh", [this](const nlohmann::json& body) { fresh(body); });
}

host::WidgetPtr PanelAncientArtifacts::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    // The model stays in the layout as the pattern for the clones and is hidden so that it does
    // not show as a card itself.
    if (auto model = find(kModel)) {
        model->setVisible(false);
        m_model = model;
    }
    if (auto panel = find("ancientartifacts_panel")) {
        auto list = host::ListView::create();
        list->setName(kCardList);
        list->setDirection(host::ScrollView::Direction::Horizontal);
        // With the anchor at the lower left corner the position is that corner: the list spans
        // from (90, 85) to (1050, 735) in the panel's coordinates.
        list->setAnchorPoint({0, 0});
        list->setPosition(kArtifactListAt);
        list->setContentSize(kArtifactListSize);
        list->setItemsMargin(kArtifactCardGap);
        list->setBounceEnabled(true);
        list->setClippingEnabled(true);
        list->setScrollBarEnabled(false);
        panel->addChild(list);
        // The panel owns the list. The weak reference lets init notice that the view is gone and
        // return.
        m_list = list;
    }
    return root;
}

void PanelAncientArtifacts::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}

// A number that was never built and a card whose node no longer exists both give null, so callers
// need a single test.
host::WidgetPtr PanelAncientArtifacts::card(int64_t n) const {
    auto it = m_cards.find(n);
    if (it == m_cards.end())
        return nullptr;
    auto c = it->second.lock();
    return host::Node::isNull(c) ? nullptr : c;
}

// No red data, or no entry for this card, reads as no red dot.
bool PanelAncientArtifacts::redSet(const nlohmann::json* redData, int64_t n) const {
    const nlohmann::json* entry = redData ? at(*redData, n) : nullptr;
    return entry && flagPresent(*entry);
}

void PanelAncientArtifacts::init(const nlohmann::json& body) {
    auto cards = m_list.lock();
    if (host::Node::isNull(cards))
        return;
    // The old cards go before the reply's data is looked at, so a reply without a "data" list
    // leaves the row empty and cardCount() at 0. The map is cleared along with the list to keep
    // the two in step.
    cards->removeAllItems();
    m_cards.clear();
    auto model = m_model.lock();
    const nlohmann::json* data = list(body, "data");
    if (host::Node::isNull(model) || !data)
        return;
    const nlohmann::json* red = list(body, "red_data");
    // The loop indexes data up to this count, so it must not exceed data->size().
    const std::size_t count = cloneCount(data->size(), "data");
    for (std::size_t k = 0; k < count; ++k) {
        // Record 0 becomes card 1: it takes the pictures ending in 1, the first entry of
        // "red_data", and sends {"type": 1} when its button is pressed.
        const int64_t n = static_cast<int64_t>(k) + 1;
        host::WidgetPtr c = model->clone();
        UIRedPoint::addUIPoint(artifactPart(c, "ancientartifacts_btn"), [this, n](host::Widget&, host::TouchEventType) {
            send("upgrade", {{"type", n}});
        });
        artifactShow(artifactPart(c, "roint_red"), redSet(red, n));
        if (auto icon = artifactPart<host::ImageView>(c, "ancientartifact_icon"))
            icon->loadTexture("ancientartifact_icon" + std::to_string(n), host::TextureResType::Plist);
        if (auto name = artifactPart<host::ImageView>(c, "ancientartifact_name"))
            name->loadTexture("ancientartifact_name" + std::to_string(n), host::TextureResType::Plist);
        // The clone comes from a model hidden in initView, so it has to be shown explicitly.
        c->setVisible(true);
        drawCard(c, (*data)[k]);
        cards->pushBackCustomItem(c);
        // Held weakly because the list owns the card; removing it from the list is enough to let
        // it go.
        m_cards[n] = c;
    }
}

void PanelAncientArtifacts::fresh(const nlohmann::json& body) {
    // Only a card the last "init" built is redrawn: another number has no card to draw.
    const std::optional<int64_t> n = ScriptPanel::whole(body, "type");
    host::WidgetPtr c = n ? card(*n) : nullptr;
    const nlohmann::json* record = object(body, "data");
    if (!c || !record)
        return;
    drawCard(c, *record);
    // The dot is set anew from this reply alone, so a "fresh" without "red_data" turns it off.
    artifactShow(artifactPart(c, "roint_red"), redSet(list(body, "red_data"), *n));
}

void PanelAncientArtifacts::drawCard(const host::WidgetPtr& c, const nlohmann::json& record) {
    const nlohmann::json* needItems = list(record, "needItems");
    artifactSlot(artifactPart(c, "ancientartifacts_item1"), needItems ? at(*needItems, 1) : nullptr);
    artifactSlot(artifactPart(c, "ancientartifacts_item2"), needItems ? at(*needItems, 2) : nullptr);
    // Unlike "needItems", which is a list of pairs, "item" is itself one [id, count] pair and is
    // passed on whole.
    artifactSlot(artifactPart(c, "ancientartifacts_item3"), list(record, "item"));

    // The label shows the level as pushed, even above the top; 0 (not activated, as is anything
    // below it) reads as the first level.
    const double pushed = std::max(0.0, number(record, "level").value_or(0));
    if (auto label = artifactPart<host::Text>(c, "ancientartifacts_level_label")) {
        label->setString("LV:" + util::numberText(pushed == 0 ? 1.0 : pushed));
        label->enableOutline({0, 0, 0, 255}, 1);
    }
    // For the words and the button a level above the top counts as the top.
    double level = pushed;
    // With a top of 10, a pushed 12 still reads LV:12, but level becomes 10, so the card shows as
    // complete and its button is disabled. Without "max_level" there is no top and the button
    // stays enabled.
    const std::optional<double> top = number(record, "max_level");
    if (top && level > *top)
        level = std::max(0.0, *top);
    // The test for level > 0 matters when the top is 0 or less: level is then 0, and the card
    // offers activation instead of counting as complete.
    const bool atTop = top && level >= *top && level > 0;
    const bool activate = level == 0 && !atTop;
    // One of the three word pictures shows at a time. Level 0 gives the first, a level between 0
    // and the top the second, the top the third.
    artifactShow(artifactPart(c, "ancientartifacts_font_jh"), activate);
    artifactShow(artifactPart(c, "ancientartifacts_font_sj"), !activate && !atTop);
    artifactShow(artifactPart(c, "ancientartifacts_font_mj"), atTop);
    if (auto button = artifactPart(c, "ancientartifacts_btn"))
        button->setEnabled(!atTop);
}
