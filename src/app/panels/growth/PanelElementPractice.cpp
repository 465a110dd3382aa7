/*
 * Shows the picked element's level, cost and attribute change, an overlay of suit tiers, and the
 * worn figure. pick only moves the highlight and requests data; the rest changes when draw
 * receives the answer and reads m_index. Levels and suit tiers are kept between replies because
 * showSuit needs them later, while costs and attribute rows are used once and dropped. The cost
 * row, the rich labels and the suit layer belong to the node tree and are held weakly here, so
 * each is locked and tested before reuse.
 */
#include "app/panels/growth/PanelElementPractice.h"

#include "app/Notify.h"
#include "app/init.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/AttrList.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/PushFields.h"
#include "host/ImageView.h"
#include "host/Layout.h"
#include "host/ListView.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

std::string elementNumbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

void elementShow(const host::NodePtr& node, bool shown) {
    if (!host::Node::isNull(node))
        node->setVisible(shown);
}

std::vector<util::AttrRow> elementRows(const json& reply, const char* key) {
    const json* attrs = ScriptPanel::list(reply, key);
    // No list and no rows look the same to the caller: an empty vector.
    return attrs ? util::BUffAttclearup(*attrs).value_or(std::vector<util::AttrRow>{}) : std::vector<util::AttrRow>{};
}

// Where a node stands in the space of another node.
host::Vec2 elementPlaceIn(const host::Node& target, const host::Node& node) {
    const host::Node* parent = node.getParent();
    // A direct child of the target already has its position in the right space, and a node without
    // a parent has no space to convert from. Any other goes through world space, starting from its
    // parent, since a position is relative to the parent.
    if (parent == &target || !parent)
        return node.getPosition();
    return target.convertToNodeSpace(parent->convertToWorldSpace(node.getPosition()));
}

// A touch that ended near where it began: a tap, not a scroll of the list.
bool elementTapped(const host::Widget& w) {
    const host::Vec2 d = w.getTouchEndPosition() - w.getTouchBeganPosition();
    // The straight distance between the two end points decides, so an offset of (3, 4) counts as
    // 5.
    return std::sqrt(d.x * d.x + d.y * d.y) <= host::ScrollView::kChildFocusCancelOffset;
}

} // namespace

void PanelElementPractice::build(RepairStageScreen& screen) {
    for (int n = 1; n <= kElements; ++n) {
        // The handler keeps this and a reference to screen, so both must outlive the button. n is
        // copied and stays this button's own.
        UIRedPoint::addUIPoint(screen.find(elementNumbered("Button", n)),
                               [this, &screen, n](host::Widget&, host::TouchEventType) { pick(screen, n); });
        if (auto mark = screen.find(elementNumbered("xunahzong", n))) {
            mark->setScaleX(kHighlightScaleX);
            mark->setScaleY(kHighlightScaleY);
        }
    }
    UIRedPoint::addUIPoint(screen.find("Button_ystz"),
                           [this, &screen](host::Widget&, host::TouchEventType) { showSuit(screen); });
    // pick hides whatever m_highlight points to, so the first mark has to be recorded here or it
    // would stay lit after the first pick.
    if (auto first = screen.find("xunahzong1")) {
        first->setVisible(true);
        m_highlight = first;
    }
    if (auto root = screen.view())
        NetClient.proxy(root).addEventListener(std::string(Notify::EVENT_AVATAR_CHANGE),
                                               [this, &screen](const NotifyEvent&) { naikanDynamic(screen); });
    // The listener only hears of later changes, so the figure is drawn once now.
    naikanDynamic(screen);
}

void PanelElementPractice::pick(RepairStageScreen& screen, int n) {
    m_index = n;
    // The old mark is hidden before the new one is shown. In the other order, picking the same
    // element twice would leave its mark hidden.
    elementShow(m_highlight.lock(), false);
    auto mark = screen.find(elementNumbered("xunahzong", n));
    elementShow(mark, true);
    m_highlight = mark;
    screen.requestData();
}

double PanelElementPractice::suitLevel() const {
    // The weakest element sets the suit's level, and one never received counts as 0. Levels of 5,
    // 3, 4 and 6 give 3; with any of them missing the result is 0.
    double lowest = m_levels[0].value_or(0);
    for (const auto& level : m_levels)
        lowest = std::min(lowest, level.value_or(0));
    return lowest;
}

std::optional<std::size_t> PanelElementPractice::reachedTier() const {
    const double level = suitLevel();
    std::optional<std::size_t> reached;
    // Tiers count from 1, and the last non-empty one not above the suit's level wins. Empty tiers
    // are passed over without ending the search: at level 4 with tiers 2 and 4 empty, the result
    // is 3. If none qualifies, the result is empty.
    for (std::size_t t = 1; t <= m_suitAttrs.size() && static_cast<double>(t) <= level; ++t) {
        const json& tier = m_suitAttrs[t - 1];
        if (tier.is_array() && !tier.empty())
            reached = t;
    }
    return reached;
}

void PanelElementPractice::draw(RepairStageScreen& screen, const json& reply) {
    // Lets showSuit open from now on, even if this reply brought no tiers.
    m_replied = true;
    // A list of fewer than four levels leaves the others as they were.
    if (const json* levels = ScriptPanel::list(reply, "levels"))
        for (int n = 1; n <= kElements; ++n)
            if (const json* e = ScriptPanel::at(*levels, n))
                if (auto v = ScriptPanel::number(*e))
                    m_levels[static_cast<std::size_t>(n - 1)] = *v;
    // A reply without this list leaves the earlier tiers in place for the overlay.
    if (const json* suit = ScriptPanel::list(reply, "suitAttrs"))
        m_suitAttrs = *suit;

    const json* red = ScriptPanel::list(reply, "red_data");
    // The flags come from this reply alone, so one without red_data hides every dot.
    auto flag = [red](int n) { return red && pushfields::isSet(ScriptPanel::at(*red, n)); };
    for (int n = 1; n <= kElements; ++n)
        elementShow(screen.find(elementNumbered("img_red_dot", n)), flag(n));
    // The dot without a number stands for the picked element, which is why it reads m_index.
    elementShow(screen.find("img_red_dot"), flag(m_index));

    // The numbered item widgets are hidden at each reply; the costs are shown by the row that
    // drawCost builds.
    for (int n = 1; n <= kFixedSlots; ++n)
        elementShow(screen.find(elementNumbered("item", n)), false);
    auto bg = screen.find(kBackground);
    if (bg)
        drawCost(screen, bg, ScriptPanel::list(reply, "items"));
    // A level never received reads 0 here as in the lines, not the previous element's.
    screen.setText("Label_lv", "LV：" + util::numberText(m_levels[static_cast<std::size_t>(m_index - 1)].value_or(0)));
    if (bg)
        drawLines(screen, bg, reply);
}

void PanelElementPractice::drawCost(RepairStageScreen& screen, const host::WidgetPtr& bg, const json* items) {
    // The number of costs can differ between replies, so the row is rebuilt, and the old one must
    // leave the tree or both would show at the same place.
    if (auto old = m_costRow.lock(); !host::Node::isNull(old))
        old->removeFromParent();
    m_costRow.reset();
    std::vector<RepairStageScreen::CostEntry> entries = RepairStageScreen::costEntries(items);
    // The filler entry is what resize needs in case the count is larger; with a smaller count it
    // just cuts the list.
    entries.resize(screen.cloneCount(entries.size(), "items"), {0, ItemCount(0.0)});
    // Fewer items stand further apart: one gives 20, two 15, three 10, and four or more stay at 5.
    // The size is made a float first, as an unsigned 5 - 6 would wrap round.
    const float gap = std::max(5.f, (5.f - static_cast<float>(entries.size())) * 5.f);
    auto row = UIItem::getItems(entries, gap);
    row->setName(kCostRow);
    row->setPosition(kCostX, kCostY);
    bg->addChild(row);
    m_costRow = row;
}

UIRichLabelPtr PanelElementPractice::line(RepairStageScreen& screen, const host::WidgetPtr& bg, int n) {
    // A reference, so that the assignment at the end stores the new label for the next call. While
    // that label exists it is returned as it is, and only its text changes.
    auto& kept = m_rich[static_cast<std::size_t>(n - 1)];
    if (auto rich = kept.lock(); !host::Node::isNull(rich))
        return rich;
    // This widget only marks the place. Without it there is no label, and drawLines skips the
    // line.
    auto place = screen.find(elementNumbered("Label_sx", n));
    if (!place)
        return nullptr;
    UIRichLabel::Options o;
    o.size = {kLineWidth, kLineHeight};
    o.space = 0;
    o.anchor = {0, 0.5f};
    o.name = elementNumbered("richLabel", n);
    auto rich = UIRichLabel::create(o);
    // The new label becomes a child of bg while the marker may sit deeper in the tree, so the
    // position has to be converted.
    rich->setPosition(elementPlaceIn(*bg, *place));
    bg->addChild(rich);
    kept = rich;
    return rich;
}

void PanelElementPractice::drawLines(RepairStageScreen& screen, const host::WidgetPtr& bg, const json& reply) {
    const double level = m_levels[static_cast<std::size_t>(m_index - 1)].value_or(0);
    const std::vector<util::AttrRow> cur = elementRows(reply, "curBuffinfo");
    const std::vector<util::AttrRow> next = elementRows(reply, "nextBuffinfo");
    for (int n = 1; n <= kLines; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        // Stays empty for a line without data and is still handed to the label, which wipes the
        // text of the element picked before.
        std::string markup;
        // From level 0 there is no current value to show, so the line starts from a written 0: a
        // next row of "A " and "10" reads "A 0 → 10". Lines after the second stay empty in this
        // case.
        if (level <= 0) {
            // Not practised yet: the next level's first two attributes from nothing.
            if (n <= 2 && i < next.size())
                markup = "<font color='#DAC195'>" + next[i].first + "0 → </font><font color='#29F339'>" +
                         next[i].second + "</font>";
        } else if (i < cur.size() && i < next.size()) {
            // The rows are paired by position and the name is taken from the current one, so both
            // lists need the same order. A current "10" and a next "12" for "A " read "A 10 → 12".
            markup = "<font color='#DAC195'>" + cur[i].first + cur[i].second + " → </font><font color='#29F339'>" +
                     next[i].second + "</font>";
        }
        if (auto rich = line(screen, bg, n))
            rich->setRichLabel(markup, std::nullopt, kLineFont);
    }
}

void PanelElementPractice::showSuit(RepairStageScreen& screen) {
    // Nothing to list before the first reply.
    if (!m_replied)
        return;
    auto bg = screen.find(kBackground);
    auto root = screen.view();
    if (!bg || !root)
        return;
    const host::Size rs = root->getContentSize();
    auto layer = std::dynamic_pointer_cast<host::Widget>(m_suit.lock());
    // The layer, picture and title are made once and then only shown and hidden; the list inside
    // is replaced at each showing.
    if (host::Node::isNull(layer)) {
        layer = host::Layout::create();
        layer->setName(kSuitLayer);
        layer->setContentSize(rs);
        layer->setAnchorPoint({0, 0});
        // Over the whole screen: the root's corner in the background's space.
        layer->setPosition(bg->convertToNodeSpace(root->convertToWorldSpace({0, 0})));
        layer->setTouchEnabled(true);
        // Uses sender instead of a captured pointer, since a layer whose own listener held it
        // strongly would never be freed.
        layer->addClickEventListener([](host::Widget& sender) { sender.setVisible(false); });
        auto picture = host::ImageView::create("PanelElementPractice_bg1", host::TextureResType::Plist);
        picture->setName("suitBg");
        picture->setAnchorPoint({0.5f, 0.5f});
        picture->setPosition(rs.width / 2, rs.height / 2 - kSuitDrop);
        layer->addChild(picture);
        auto title = host::ImageView::create("PanelElementPractice_10", host::TextureResType::Plist);
        title->setName("suitTitle");
        title->setAnchorPoint({0, 1});
        title->setPosition(kSuitTitleX, kSuitTitleTop);
        picture->addChild(title);
        bg->addChild(layer, kSuitOrder);
        m_suit = layer;
    }
    layer->setVisible(true);
    // Only the layer is remembered, so its parts are looked up by the names given when it was
    // built.
    auto picture = layer->getChildByName("suitBg");
    if (!picture)
        return;
    // Replacing the whole list brings in the latest tiers and moves the lit row when the levels
    // have changed.
    if (auto old = picture->getChildByName(kSuitList))
        old->removeFromParent();
    auto title = picture->getChildByName("suitTitle");
    // Without a title the list simply starts at kSuitTitleTop.
    const float titleHeight = title ? title->getContentSize().height : 0;
    auto list = host::ListView::create();
    list->setName(kSuitList);
    list->setDirection(host::ScrollView::Direction::Vertical);
    list->setBounceEnabled(true);
    list->setItemsMargin(kSuitRowGap);
    list->setContentSize({kSuitListWidth, kSuitListHeight});
    list->setAnchorPoint({0, 1});
    list->setPosition(kSuitTitleX, kSuitTitleTop - titleHeight);
    // The list takes the touches on it; a tap there hides the overlay too.
    list->addClickEventListener([overlay = host::NodeWeak(layer)](host::Widget& sender) {
        // The list lies inside the layer, so the capture is weak to avoid an ownership cycle.
        if (auto shown = overlay.lock(); !host::Node::isNull(shown) && elementTapped(sender))
            shown->setVisible(false);
    });
    picture->addChild(list);

    // An empty first item leaves room above the first tier.
    auto spacer = host::Widget::create();
    spacer->setContentSize({kSuitListWidth, kSuitSpacer});
    list->pushBackCustomItem(spacer);
    const std::optional<std::size_t> reached = reachedTier();
    // The cap applies to the tiers as sent, so empty ones skipped below use up part of it.
    const std::size_t tiers = screen.cloneCount(m_suitAttrs.size(), "suitAttrs");
    for (std::size_t t = 1; t <= tiers; ++t) {
        const json& tier = m_suitAttrs[t - 1];
        if (!tier.is_array() || tier.empty())
            continue;
        // The number is the tier's place in the list, so skipped tiers leave a gap: with tier 2
        // empty the rows read +1 and +3.
        std::string text = "全元素+" + std::to_string(t) + "  ";
        for (const auto& [label, value] : util::BUffAttclearup(tier).value_or(std::vector<util::AttrRow>{}))
            text += label + value + " ";
        auto row = host::Text::create();
        row->setFontName(std::string(FONT_NAME));
        row->setFontSize(kSuitFont);
        row->setString(text);
        // Only the highest tier reached is green; the lower ones are grey, like those not reached
        // yet.
        const bool lit = reached && *reached == t;
        row->setTextColor(lit ? host::Color4B{0, 255, 0, 255} : host::Color4B{180, 180, 180, 255});
        row->setName("suitTier");
        list->pushBackCustomItem(row);
    }
}

void PanelElementPractice::naikanDynamic(RepairStageScreen& screen) {
    auto holder = screen.find("effects");
    if (!holder)
        return;
    // Runs at build and again at each avatar change, so the sprites are made only when missing.
    // Otherwise every change would add another pair.
    if (!holder->getChildByName(InnerLook::kBodyLayer)) {
        auto body = host::Sprite::create();
        body->setName(InnerLook::kBodyLayer);
        holder->addChild(body, 0);
    }
    // The weapon's order of 1 puts it in front of the body, which has 0.
    if (!holder->getChildByName(InnerLook::kWeaponLayer)) {
        auto weapon = host::Sprite::create();
        weapon->setName(InnerLook::kWeaponLayer);
        weapon->setPosition(kWeaponStartX, kWeaponStartY);
        holder->addChild(weapon, 1);
    }
    InnerLook::Defaults d;
    d.bodyId = kBareBody;
    d.place = host::Vec2{kBareX, kBareY};
    d.scale = kBareScale;
    d.itemScaleAsIs = true;
    d.still = InnerLook::StillLook::Stop;
    d.stillKeepsScale = true;
    // draw is given the holder, not the sprites, so both have to be in it under their InnerLook
    // names by now.
    InnerLook::draw(holder, InnerLook::wornFigure(), d);
}
