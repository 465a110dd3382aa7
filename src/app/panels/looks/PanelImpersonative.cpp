/*
 * Lists the looks of one type as cards and draws the selected look large beside them. A lifted
 * type button sends "fresh"; the "reqData" reply replaces m_looks, puts the selection back on card
 * 1 and draws the first look, or clears the large view when there is none. Tapping a card only
 * redraws from m_looks and sends nothing. m_curData keeps a copy of the look on show and supplies
 * the id that the action button sends.
 */
#include "app/panels/looks/PanelImpersonative.h"

#include "app/init.h"
#include "app/panels/base/AttrRows.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr const char* kCardEffect = "spriteEffect";
constexpr const char* kLargeEffect = "mspriteEffect";
constexpr const char* kFrameName = "choseImage";
constexpr const char* kFramePicture = "PanelAwakening_gq";
constexpr const char* kOwnedPicture = "PanelImpersonative_bj3";
constexpr const char* kWornPicture = "PanelImpersonative_bj4";
constexpr float kFrameSide = 230;
// Measured in the card's own coordinates, since the frame is added as a child of the card.
const host::Vec2 kFrameCentre{115, 88};
// Places and scales from a reply, kept within reach of the screen.
constexpr double kPlaceReach = 1e6;
constexpr double kScaleReach = 1000; // percent

// A field that cannot be read gives no place rather than 0. The clamp runs on the double before it
// narrows, because converting a double beyond float's range is undefined; 5e9 comes out as 1e6.
std::optional<float> impersonativePlace(const nlohmann::json& look, const char* field) {
    const auto v = ScriptPanel::number(look, field);
    if (!v)
        return std::nullopt;
    return static_cast<float>(std::clamp(*v, -kPlaceReach, kPlaceReach));
}

// The reply gives percent and the node takes a factor: 150 gives 1.5, while 5000 is cut to 1000
// and gives 10. Zero and negative values pass through, so a caller that cannot use them has to
// test for them.
std::optional<float> impersonativeScale(const nlohmann::json& look, const char* field) {
    const auto v = ScriptPanel::number(look, field);
    if (!v)
        return std::nullopt;
    return static_cast<float>(std::clamp(*v, -kScaleReach, kScaleReach) / 100);
}

std::optional<int> impersonativeInt(const nlohmann::json& look, const char* field) {
    // The contains() test has to come first: operator[] on a const json object must not be given a
    // key that is absent.
    return look.contains(field) ? ScriptPanel::int32(look[field]) : std::nullopt;
}

// The effect group of a look: the effects' own group unless the look names another.
std::optional<int> impersonativeGroup(const nlohmann::json& look) {
    const auto g = impersonativeInt(look, "ngefftype");
    return g ? g : std::optional<int>(AVATAR_RES::EFFECT);
}

void impersonativeShow(const host::NodePtr& node, bool shown) {
    if (node)
        node->setVisible(shown);
}

// The frame is made on the first call for a card and found by its name afterwards, so a card that
// is filled again does not gather a second one. Unselected cards get one too, hidden.
void impersonativeFrame(host::Widget& card, bool selected) {
    auto frame = card.getChildByName(kFrameName);
    if (!frame) {
        auto image = host::ImageView::create(kFramePicture, host::TextureResType::Plist);
        image->setScale9Enabled(true);
        image->setContentSize({kFrameSide, kFrameSide});
        image->setAnchorPoint({0.5f, 0.5f});
        image->setPosition(kFrameCentre);
        image->setName(kFrameName);
        card.addChild(image);
        frame = image;
    }
    frame->setVisible(selected);
}

} // namespace

PanelImpersonative::PanelImpersonative() : ScriptPanel({kModule, kPath, {}}) {
    on("reqData", [this](const nlohmann::json& body) { reqData(body); });
}

host::WidgetPtr PanelImpersonative::initView(const NotifyEvent& record) {
    (void)record;
    m_index = 0;
    m_looks = nlohmann::json::array();
    m_curData.reset();
    // The old selection was built on the previous view's list, so it goes before a new view loads.
    // It stays null when the view has no "datalist", which is why the other methods test it.
    m_selection.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    for (int k = 1; k <= kTypes; ++k)
        if (auto button = find("Button" + std::to_string(k)))
            button->addTouchEventListener([this, k](host::Widget&, host::TouchEventType phase) {
                if (phase != host::TouchEventType::Ended && phase != host::TouchEventType::Canceled)
                    return;
                // Only a lift asks for the type. m_index is left alone here and changes when a
                // reply names its type, so the highlight does not run ahead of the list.
                if (phase == host::TouchEventType::Ended)
                    send("fresh", {{"index", k}});
                // Lifting or losing the press took the pressed look off; the highlight stays where the
                // last list put it.
                if (m_index > 0)
                    markTypes();
            });
    UIRedPoint::addUIPoint(find("Button"), [this](host::Widget&, host::TouchEventType) {
        // The id is read at the moment of the tap, so it belongs to the look on show then; with no
        // look it is 0.
        send("select", {{"id", shownId()}});
    });
    if (auto list = find<UITableView>("datalist")) {
        m_selection = std::make_unique<RowSelection>(list, impersonativeFrame);
        // Card 1 stands selected from the start, so the first list frames it.
        m_selection->select(1);
    }
    return root;
}

void PanelImpersonative::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("fresh", {{"index", 1}});
}

void PanelImpersonative::reqData(const nlohmann::json& body) {
    // The selection returns to card 1 before the list reloads, because fillCard hands each card to
    // m_selection as it is drawn.
    if (m_selection) {
        m_selection->clear();
        m_selection->select(1);
    }
    // Entries that are not objects are dropped here, so card numbers count the kept looks only and
    // match positions in m_looks. A reply without "data" leaves the list empty and ends in
    // clearLook().
    m_looks = nlohmann::json::array();
    if (const nlohmann::json* data = list(body, "data"))
        for (const auto& look : *data)
            if (look.is_object())
                m_looks.push_back(look);
    // Looks without an id go last, in the order they came.
    auto sortKey = [](const nlohmann::json& look) {
        return number(look, "id").value_or(std::numeric_limits<double>::infinity());
    };
    // Ids 7, none, 3 become 3, 7, none. This order decides which look is card 1, and looks with
    // equal ids keep the order of the reply.
    std::stable_sort(m_looks.begin(), m_looks.end(),
                     [&](const nlohmann::json& a, const nlohmann::json& b) { return sortKey(a) < sortKey(b); });
    if (auto view = find<UITableView>("datalist")) {
        // The callback reads m_looks by position when a card is filled, so the looks must be
        // stored and sorted before this call.
        reloadList(*view, static_cast<int64_t>(m_looks.size()),
                   [this](host::Widget& card, int64_t t) { fillCard(card, t); });
        view->setSliderVisible(false);
    }
    // A reply without "typ" keeps the earlier type, and markTypes() then highlights the same
    // button as before.
    if (auto typ = integer(body, "typ"))
        m_index = *typ;
    if (const nlohmann::json* first = at(m_looks, 1))
        showLook(*first);
    else
        clearLook();
    markTypes();
}

// Fills card t, counted from 1, from m_looks; a position with no look leaves the card as it is.
void PanelImpersonative::fillCard(host::Widget& card, int64_t t) {
    const nlohmann::json* look = at(m_looks, t);
    if (!look)
        return;
    if (auto name = std::dynamic_pointer_cast<host::Text>(card.findByName("name")))
        name->setString(text(*look, "names"));
    // A look without an effect leaves the holder as the card's last look had it.
    const auto effect = impersonativeInt(*look, "ngeffid");
    if (auto holder = card.findByName("efff"); holder && effect && *effect > 0) {
        // Cards are filled more than once, so the effect of the earlier look comes off before the
        // new one goes on under the same name.
        util::removeEffect(holder, kCardEffect);
        util::addEffect(holder, kCardEffect, impersonativeGroup(*look), effect,
                        util::OptionalPos{impersonativePlace(*look, "ngeffidx"), impersonativePlace(*look, "ngeffidy")},
                        std::nullopt, true);
        if (auto scale = impersonativeScale(*look, "ngeffscale"))
            holder->setScale(*scale);
    }
    if (auto mark = std::dynamic_pointer_cast<host::ImageView>(card.findByName("jihuo"))) {
        const auto state = integer(*look, "lingqu");
        if (state && *state == kOwned)
            mark->loadTexture(kOwnedPicture, host::TextureResType::Plist);
        else if (state && *state == kWorn)
            mark->loadTexture(kWornPicture, host::TextureResType::Plist);
        // A look that is not owned, or that has no readable state, hides the mark whatever picture
        // it last had.
        mark->setVisible(state && (*state == kOwned || *state == kWorn));
    }
    card.setTouchEnabled(true);
    card.addTouchEventListener([this](host::Widget& sender, host::TouchEventType phase) {
        // The row is asked of the card at tap time instead of capturing t, so the answer follows
        // the card if it has since been given to another row.
        if (phase == host::TouchEventType::Ended)
            tapCard(UITableView::entryIndexOf(sender));
    });
    if (m_selection)
        m_selection->onFill(card, t);
}

void PanelImpersonative::tapCard(int64_t t) {
    const nlohmann::json* look = at(m_looks, t);
    if (!look)
        return;
    if (m_selection)
        m_selection->select(t);
    showLook(*look);
    markTypes();
}

void PanelImpersonative::hideLargeParts() {
    for (const char* name : {"show1", "show2", "show3", "info1", "info2", "item_box1", "jihuo", "Button"})
        impersonativeShow(find(name), false);
}

// Redraws the large view in a fixed order: effect, attributes, then the parts that depend on the
// ownership state. The look is copied, so m_curData does not depend on m_looks staying unchanged.
void PanelImpersonative::showLook(const nlohmann::json& look) {
    m_curData = look;
    if (auto holder = find("effects")) {
        util::removeEffect(holder, kLargeEffect);
        // A zero scale would make the effect vanish, so only a positive one is applied; 120 gives
        // 1.2.
        if (auto scale = impersonativeScale(look, "dngeffscale"); scale && *scale > 0)
            holder->setScale(*scale);
        util::addEffect(holder, kLargeEffect, impersonativeGroup(look), impersonativeInt(look, "ngeffid"),
                        util::OptionalPos{impersonativePlace(look, "dngeffidx"), impersonativePlace(look, "dngeffidy")},
                        std::nullopt, true);
    }
    const nlohmann::json* attrs = list(look, "buffinfo");
    AttrRows::fill(view(), AttrRows::numbered("attt", kAttrRows), attrs ? *attrs : nlohmann::json(),
                   {AttrRows::Missing::Hide, "", false});

    // Hiding comes before the state is read, so a look without a state ends with none of these
    // parts, the action button included.
    hideLargeParts();
    const auto state = integer(look, "lingqu");
    if (!state)
        return;
    if (*state == kNotOwned) {
        impersonativeShow(find("info1"), true);
        auto slot = find("item_box1");
        impersonativeShow(slot, true);
        if (!slot)
            return;
        // Emptied before the item is examined, so a look that names no usable item does not show
        // the one of an earlier look.
        slot->removeAllChildren();
        const nlohmann::json* items = list(look, "item");
        // Only the first entry is drawn, read as type id and count: [[1001, 5]] shows item 1001
        // with count 5. A count that cannot be read becomes 0.
        const nlohmann::json* need = items ? at(*items, 1) : nullptr;
        if (need && need->is_array() && need->size() >= 2)
            if (auto id = ScriptPanel::int32((*need)[0])) {
                ItemSlotParam p;
                p.parent = slot;
                p.typeId = *id;
                p.num = ItemCount(ScriptPanel::number((*need)[1]).value_or(0));
                UIItem::getItem(p);
            }
    } else if (*state == kWorn || *state == kOwned) {
        // Worn and owned looks share the button and the mark; they differ in "show2" for worn and
        // "show3" for owned.
        impersonativeShow(find("Button"), true);
        impersonativeShow(find(*state == kWorn ? "show2" : "show3"), true);
        impersonativeShow(find("jihuo"), true);
    }
}

// An empty list shows no look: nothing stays of another type's, and "select" names none.
void PanelImpersonative::clearLook() {
    m_curData.reset();
    util::removeEffect(find("effects"), kLargeEffect);
    AttrRows::fill(view(), AttrRows::numbered("attt", kAttrRows), nlohmann::json(),
                   {AttrRows::Missing::Hide, "", false});
    hideLargeParts();
}

void PanelImpersonative::markTypes() {
    // Buttons count from 1, so an m_index of 0, before any list, highlights none of them.
    for (int k = 1; k <= kTypes; ++k)
        if (auto button = find("Button" + std::to_string(k)))
            button->setHighlighted(k == m_index);
}

int64_t PanelImpersonative::shownId() const {
    return m_curData ? integer(*m_curData, "id").value_or(0) : 0;
}
