/*
 * Shows the current realm and the step to the next from a list kept in m_dataList, where entry 1
 * is the current realm and entry 2 the next. initView sends reqData, the reply replaces the list,
 * and initInterface redraws texts, attributes, cost row and animation from it. m_truean gates the
 * button: a click clears it and sends "repair", and either reply sets it again. The cost row and
 * the sprite are held weakly, as their parent nodes own them, so each use checks that they still
 * exist.
 */
#include "app/panels/growth/PanelRealm.h"

#include "app/GameEvent.h"
#include "app/init.h"
#include "app/panels/base/AttrRows.h"
#include "app/panels/base/WornPreview.h"
#include "app/ui/UIItem.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Places and scales from the push are held within these (our bounds).
constexpr double kRealmFar = 10000;
// Bounds the size in both directions; a negative scale from the push is let through down to -100.
constexpr double kRealmMaxScale = 100;
// The further argument the animation manager is asked with.
constexpr int kRealmAnimParam = 4;

std::string realmLine(const nlohmann::json& realm) {
    return ScriptPanel::text(realm, "name") + "(Lv." + ScriptPanel::text(realm, "level") + ")";
}

// The first entry of "effectspos" as a point; (0, 0) for anything but two numbers.
host::Vec2 realmEffectPlace(const nlohmann::json& current) {
    // The lookup is 1-based, so 1 is the first entry. A push of [[120, 20000]] gives (120, 10000)
    // after clamping.
    const nlohmann::json* places = ScriptPanel::list(current, "effectspos");
    const nlohmann::json* first = places ? ScriptPanel::at(*places, 1) : nullptr;
    if (!first || !first->is_array() || first->size() != 2)
        return {0, 0};
    const std::optional<double> x = ScriptPanel::number((*first)[0]);
    const std::optional<double> y = ScriptPanel::number((*first)[1]);
    if (!x || !y)
        return {0, 0};
    return {static_cast<float>(std::clamp(*x, -kRealmFar, kRealmFar)),
            static_cast<float>(std::clamp(*y, -kRealmFar, kRealmFar))};
}

// A cost entry: a pair of an item type id and a count; nothing for anything else.
std::optional<std::pair<int32_t, ItemCount>> realmCost(const nlohmann::json& entry) {
    // The shape is checked before the entry is indexed: [1001, 5] gives type 1001 and count 5,
    // while [1001] or a plain number is skipped by drawCost.
    if (!entry.is_array() || entry.size() != 2)
        return std::nullopt;
    const auto id = ScriptPanel::int32(entry[0]);
    const auto count = ScriptPanel::number(entry[1]);
    if (!id || !count)
        return std::nullopt;
    return std::pair<int32_t, ItemCount>{*id, ItemCount(*count)};
}

} // namespace

PanelRealm::PanelRealm() : ScriptPanel({kModule, kPath, {}}) {
    on("reqData", [this](const nlohmann::json& body) { reqData(body); });
    on("reqDatatrue", [this](const nlohmann::json&) { m_truean = true; });
}

host::WidgetPtr PanelRealm::initView(const NotifyEvent& record) {
    (void)record;
    // Clears what an earlier opening left, so the new view starts armed, with no data and with no
    // links to old nodes.
    m_dataList = nlohmann::json::array();
    m_truean = true;
    m_itemLayout.reset();
    m_autoActionSprite.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    send("reqData");
    if (auto button = find("Button"))
        GameEvent::addClickEventListener(button, [this](host::Widget&) {
            // Clicks made while a request is under way are dropped, so a quick double click sends
            // one "repair".
            if (!m_truean)
                return;
            m_truean = false;
            send("repair");
        });
    fbnaikanDynamic();
    return root;
}

float PanelRealm::costSpacing(std::size_t n) {
    // The gap shrinks as the row fills: 1 entry gives 20, 2 give 15, 3 give 10, and 4 or more stay
    // at 5.
    const auto entries = static_cast<float>(std::min<std::size_t>(n, 5));
    return std::max(5.f, (5 - entries) * 5);
}

void PanelRealm::reqData(const nlohmann::json& body) {
    // Arms the button even if the reply holds no usable list.
    m_truean = true;
    const nlohmann::json* data = list(body, "data");
    m_dataList = data ? *data : nlohmann::json::array();
    initInterface();
}

void PanelRealm::initInterface() {
    // With no current realm nothing is redrawn and the screen keeps what it showed. The pointers
    // taken here point into m_dataList, so the list must not be replaced while drawing.
    const nlohmann::json* current = at(m_dataList, 1);
    if (!current || !current->is_object())
        return;
    const nlohmann::json* next = at(m_dataList, 2);
    // A next entry that is not an object is treated like a missing one, which is how the last
    // realm is drawn.
    if (next && !next->is_object())
        next = nullptr;
    setText("dqjjinfo", realmLine(*current));
    // Without a next realm there is no step to show: no line and no cost.
    setText("xjjjinfo", next ? realmLine(*next) : std::string());

    const nlohmann::json* buffs = list(*current, "buffinfo");
    AttrRows::fill(view(), AttrRows::numbered("attinfo", kAttrRows, "attnum"), buffs ? *buffs : nlohmann::json(),
                   AttrRows::Options{AttrRows::Missing::Empty, "", false});

    if (!next)
        removeCost();
    else if (const nlohmann::json* consume = list(*next, "consume"))
        drawCost(*consume);

    drawAnimation(*current);
}

void PanelRealm::removeCost() {
    // The row may already have gone with its view, so the weak pointer is locked and tested before
    // the node is touched.
    auto row = m_itemLayout.lock();
    if (!host::Node::isNull(row))
        row->removeFromParent();
    m_itemLayout.reset();
}

void PanelRealm::drawCost(const nlohmann::json& consume) {
    // The cells fixed in the layout give way to the row built below.
    for (int i = 1; i <= kFixedCells; ++i)
        if (auto cell = find("item_box" + std::to_string(i)))
            cell->setVisible(false);
    // Taken out before a new row is made, or each reply would stack another one on the holder.
    removeCost();
    std::vector<std::pair<int32_t, ItemCount>> items;
    for (const auto& entry : consume)
        if (auto cost = realmCost(entry))
            items.push_back(*cost);
    // Caps how many cells a push can create. The erase relies on the cap not exceeding
    // items.size().
    const std::size_t kept = cloneCount(items.size(), "consume");
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
    auto holder = find("PanelRealm_db3");
    if (!holder)
        return;
    // The gap follows the entries actually kept: three pushed costs with one malformed leave two
    // cells and a gap of 15.
    auto row = UIItem::getItems(items, costSpacing(items.size()));
    row->setName(kCostRow);
    const host::Size size = holder->getContentSize();
    row->setPosition(size.width / 2, size.height / 2);
    holder->addChild(row);
    // Only a weak link is kept; the holder owns the row from addChild on.
    m_itemLayout = row;
}

void PanelRealm::drawAnimation(const nlohmann::json& current) {
    auto holder = find("role_eff");
    if (!holder)
        return;
    auto sprite = m_autoActionSprite.lock();
    if (host::Node::isNull(sprite)) {
        // Made at the first realm of an opening, where that realm puts it; it stays there.
        sprite = host::Sprite::create();
        sprite->setName(kAnimSprite);
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(realmEffectPlace(current));
        holder->addChild(sprite, 2);
        m_autoActionSprite = sprite;
    }
    // Stops the earlier loop before the id is checked, so a realm without a valid id does not go
    // on playing the previous realm's animation.
    sprite->stopAllActions();
    const auto id = integer(current, "effectsid");
    // Passed back through JSON to reuse the range check of int32; an id that does not fit gives no
    // animation instead of a truncated one.
    const auto id32 = id ? ScriptPanel::int32(nlohmann::json(*id)) : std::nullopt;
    if (!id32)
        return;
    // The scale is changed only if the effect was started; an absent scaleTo means 1.
    if (util::playEffectLoop(sprite, *id32, AVATAR_RES::TITLE, kRealmAnimParam))
        sprite->setScale(
            static_cast<float>(std::clamp(number(current, "scaleTo").value_or(1), -kRealmMaxScale, kRealmMaxScale)));
}

void PanelRealm::fbnaikanDynamic() {
    // Draws into the same node that carries the realm animation, whose sprite is added there with
    // order 2.
    WornPreview::draw(find("role_eff"));
}
