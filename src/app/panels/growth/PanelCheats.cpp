/*
 * Draws five manuals through numbered widgets of a shared screen and lists their attributes in an
 * overlay that is built on first use. build wires the taps, draw merges each reply into the kept
 * records and redraws, and pick redraws from those records alone. Until the first reply has set
 * m_replied, both picking and the overlay button do nothing. Manuals count from 1 in widget names
 * and in m_index, while the arrays count from 0, hence the n - 1 at each array access.
 */
#include "app/panels/growth/PanelCheats.h"

#include "app/init.h"
#include "app/panels/base/AttrRows.h"
#include "app/util/AttrList.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/PushFields.h"
#include "core/AnimationManager.h"
#include "host/ImageView.h"
#include "host/Layout.h"
#include "host/ListView.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

std::string cheatsNumbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

void cheatsShow(const host::NodePtr& node, bool shown) {
    if (!host::Node::isNull(node))
        node->setVisible(shown);
}

// A level as the replies carry it; anything else counts 0.
double cheatsLevel(const json& record) {
    // The finite check keeps NaN and infinity out of the level comparisons and the texts built
    // from the level.
    const std::optional<double> v = ScriptPanel::number(record, "level");
    return v && std::isfinite(*v) ? *v : 0;
}

host::TextPtr cheatsText(const std::string& value, int64_t colour) {
    auto t = host::Text::create();
    t->setFontName(std::string(FONT_NAME));
    t->setFontSize(PanelCheats::kRowFont);
    t->setString(value);
    const host::Color3B c = game::getColor(colour);
    t->setTextColor({c.r, c.g, c.b, 255});
    // The left-middle anchor lets cheatsRow use x as the text's left edge and half the row height
    // as its middle.
    t->setAnchorPoint({0, 0.5f});
    return t;
}

// One overlay row: its texts side by side from the left.
host::WidgetPtr cheatsRow(const std::vector<host::TextPtr>& texts) {
    auto row = host::Widget::create();
    row->setContentSize({PanelCheats::kRowWidth, PanelCheats::kRowHeight});
    float x = 0;
    for (const auto& t : texts) {
        t->setPosition(x, PanelCheats::kRowHeight / 2);
        // Each text starts where the previous one ended, so widths of 60 and 40 put a third text
        // at x = 100. Nothing wraps or is cut to kRowWidth here.
        x += t->getContentSize().width;
        row->addChild(t);
    }
    return row;
}

std::vector<util::AttrRow> cheatsRows(const json& record, const char* key) {
    const json* attrs = ScriptPanel::list(record, key);
    // A missing list and a list that yields no rows both come out as an empty vector, so callers
    // have no failure case to handle.
    return attrs ? util::BUffAttclearup(*attrs).value_or(std::vector<util::AttrRow>{}) : std::vector<util::AttrRow>{};
}

// A touch that ended near where it began: a tap, not a scroll of the list.
bool cheatsTapped(const host::Widget& w) {
    // Only the two end points count, not the path between them: an offset of (3, 4) measures 5.
    const host::Vec2 d = w.getTouchEndPosition() - w.getTouchBeganPosition();
    return std::sqrt(d.x * d.x + d.y * d.y) <= host::ScrollView::kChildFocusCancelOffset;
}

} // namespace

std::string PanelCheats::displayName(const std::string& name, double level) {
    // A level of 0 or below looks for stage 1, so a manual not yet raised still loses the stage
    // from its name.
    const std::string stage = util::numberText(level <= 0 ? 1.0 : level) + "阶";
    std::string out = name;
    // Only the first match is erased, and a name without this exact text comes back unchanged.
    if (auto at = out.find(stage); at != std::string::npos)
        out.erase(at, stage.size());
    return out;
}

void PanelCheats::build(RepairStageScreen& screen) {
    // The handlers keep this and a reference to screen, so both must outlive the widgets they are
    // attached to. n is copied, which gives each icon its own number.
    for (int n = 1; n <= kManuals; ++n)
        if (auto icon = screen.find(cheatsNumbered("PanelCheats_icon", n))) {
            icon->setTouchEnabled(true);
            icon->addClickEventListener([this, &screen, n](host::Widget&) { pick(screen, n); });
        }
    // A plain touch listener: it acts when the touch ends and plays no sound.
    if (auto button = screen.find("buttonfj"))
        button->addTouchEventListener([this, &screen](host::Widget&, host::TouchEventType type) {
            if (type == host::TouchEventType::Ended)
                toggleOverlay(screen);
        });
    if (auto area = screen.find("PanelCheats_bj2")) {
        // Building again on the same area would stack a second effect, so a sprite already there
        // under this name is removed first.
        if (auto old = area->getChildByName(kEffectSprite))
            old->removeFromParent();
        auto sprite = host::Sprite::create();
        sprite->setName(kEffectSprite);
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(kEffectX, kEffectY);
        area->addChild(sprite);
        core::AnimationManager::getInstance().loadAnimationAsync(sprite, AVATAR_RES::EFFECT, kEffectId, 4, 0, 5, true);
    }
}

void PanelCheats::draw(RepairStageScreen& screen, const json& reply) {
    // Set even if the reply carries no usable list: from here on drawing works with whatever has
    // been kept, and has to cope with records that are still null.
    m_replied = true;
    // An array of fewer than five records leaves the other manuals as they were.
    const std::pair<const char*, std::array<json, kManuals>*> arrays[] = {
        {"dqData", &m_current}, {"nextdata", &m_next}, {"data", &m_activation}};
    // Only an object replaces a kept record. A dqData of [a, null, c] with objects a and c updates
    // manuals 1 and 3 and leaves 2, 4 and 5 alone.
    for (const auto& [key, kept] : arrays)
        if (const json* records = ScriptPanel::list(reply, key))
            for (int n = 1; n <= kManuals; ++n)
                if (const json* r = ScriptPanel::at(*records, n); r && r->is_object())
                    (*kept)[static_cast<std::size_t>(n - 1)] = *r;
    // The red flags are not merged like the records: a reply without red_data resets them to null,
    // and drawArea then hides all the dots.
    const json* red = ScriptPanel::list(reply, "red_data");
    m_red = red ? *red : json();

    for (int n = 1; n <= kManuals; ++n) {
        const json& cur = m_current[static_cast<std::size_t>(n - 1)];
        // Records start as null, so a manual that no reply has described yet keeps the labels it
        // has.
        if (!cur.is_object())
            continue;
        screen.setText(cheatsNumbered("name", n), ScriptPanel::text(cur, "name"));
        screen.setText(cheatsNumbered("level", n), "Lv:" + ScriptPanel::text(cur, "level"));
    }
    // Must come last, as it reads the records and flags updated above.
    drawArea(screen);
}

void PanelCheats::pick(RepairStageScreen& screen, int n) {
    // Nothing to draw from before the first reply.
    if (!m_replied)
        return;
    // Stays within 1 to kManuals because build passes only its loop's numbers; drawArea relies on
    // that when it indexes m_next.
    m_index = n;
    drawArea(screen);
}

void PanelCheats::drawArea(RepairStageScreen& screen) {
    // The array test comes first because m_red is null until a reply brings a list.
    auto flag = [this](int n) { return m_red.is_array() && pushfields::isSet(ScriptPanel::at(m_red, n)); };
    // Every manual is visited, not just the picked one, so the previous pick's mark goes out in
    // the same pass.
    for (int n = 1; n <= kManuals; ++n) {
        cheatsShow(screen.find(cheatsNumbered("PanelCheats_gq", n)), n == m_index);
        cheatsShow(screen.find(cheatsNumbered("img_red_dot", n)), flag(n));
    }
    // This dot follows the picked manual, so it can change on a pick without a new reply.
    cheatsShow(screen.find("img_red_dotpanel"), flag(m_index));
    const json& next = m_next[static_cast<std::size_t>(m_index - 1)];
    // The marks and dots are already drawn by now; without a next record the cost slots and
    // attribute lines keep what they show.
    if (!next.is_object())
        return;
    if (const json* consume = ScriptPanel::list(next, "consume")) {
        screen.fillSlot("PanelMapTransfer_cellbox1", RepairStageScreen::costAt(consume, 1));
        screen.fillSlot("PanelMapTransfer_cellbox2", RepairStageScreen::costAt(consume, 2));
    }
    // fill is called even when attinfo1 is absent, with null and Missing::Empty, whereas a missing
    // consume list just skips the cost slots.
    const json* attrs = ScriptPanel::list(next, "attinfo1");
    AttrRows::Options o;
    o.missing = AttrRows::Missing::Empty;
    AttrRows::fill(screen.view(), AttrRows::numbered("attinfo", kAttrLines, "att"), attrs ? *attrs : json(nullptr), o);
}

void PanelCheats::toggleOverlay(RepairStageScreen& screen) {
    if (!m_replied)
        return;
    auto shown = m_overlay.lock();
    // Hiding keeps the layer in the tree, so the next press finds it through m_overlay and only
    // refills it.
    if (!host::Node::isNull(shown) && shown->isVisible()) {
        shown->setVisible(false);
        return;
    }
    auto main = screen.find("PanelCheats_main");
    auto root = screen.view();
    if (!main || !root)
        return;
    // Reached on the first showing, and again whenever the earlier layer no longer exists.
    if (host::Node::isNull(shown)) {
        const host::Size rs = root->getContentSize();
        auto layer = host::Layout::create();
        layer->setName(kOverlay);
        layer->setContentSize(rs);
        layer->setAnchorPoint({0, 0});
        // Over the whole screen: the root's corner in the background's space.
        layer->setPosition(main->convertToNodeSpace(root->convertToWorldSpace({0, 0})));
        layer->setTouchEnabled(true);
        // The layer is reached through sender: capturing its shared pointer in its own listener
        // would make it own itself and never be freed.
        layer->addClickEventListener([](host::Widget& sender) { sender.setVisible(false); });
        auto picture = host::ImageView::create("PanelCheats_db3", host::TextureResType::Plist);
        picture->setName("cheatsBg");
        picture->setAnchorPoint({0.5f, 0.5f});
        picture->setPosition(rs.width / 2, rs.height / 2 - kOverlayDrop);
        layer->addChild(picture);
        auto title = host::ImageView::create("PanelCheats_zt1", host::TextureResType::Plist);
        title->setName("cheatsTitle");
        title->setAnchorPoint({0, 1});
        title->setPosition(kTitleX, kTitleTop);
        picture->addChild(title);
        auto list = host::ListView::create();
        list->setName(kOverlayList);
        list->setDirection(host::ScrollView::Direction::Vertical);
        list->setBounceEnabled(true);
        list->setContentSize({kRowWidth, kListHeight});
        list->setAnchorPoint({0, 1});
        // The title hangs from its top left corner, so the list begins at its lower edge: a title
        // 40 high puts the list's top at 465 - 40 = 425.
        list->setPosition(kTitleX, kTitleTop - title->getContentSize().height);
        // The list takes the touches on it; a tap there hides the overlay too.
        list->addClickEventListener([overlay = host::NodeWeak(layer)](host::Widget& sender) {
            // The capture is weak because the list sits inside the layer; a strong one would close
            // an ownership cycle.
            if (auto shown = overlay.lock(); !host::Node::isNull(shown) && cheatsTapped(sender))
                shown->setVisible(false);
        });
        picture->addChild(list);
        main->addChild(layer, kOverlayOrder);
        m_overlay = layer;
        shown = layer;
    }
    // The rows are made anew at each showing from the records kept at that moment. draw does not
    // refresh an overlay that is already open.
    shown->setVisible(true);
    fillOverlay(screen);
}

void PanelCheats::fillOverlay(RepairStageScreen& screen) {
    auto overlay = m_overlay.lock();
    auto list = host::Node::isNull(overlay) ? nullptr : HudPart::find<host::ListView>(overlay, kOverlayList);
    if (!list)
        return;
    // The list survives between showings, so the earlier rows must go or the new ones would be
    // added below them.
    list->removeAllItems();
    // Every attribute row is a widget of its own: the rows of one showing are capped together.
    std::vector<host::WidgetPtr> rows;
    std::size_t attrRows = 0;
    for (int n = 1; n <= kManuals; ++n) {
        // Dividers stand between manuals only: five manuals get four.
        if (n > 1) {
            auto divider = host::Widget::create();
            divider->setContentSize({kRowWidth, kRowHeight});
            auto line = host::ImageView::create("PanelCheats_glx", host::TextureResType::Plist);
            line->setName("divider");
            line->setAnchorPoint({0.5f, 0.5f});
            line->setPosition(kRowWidth / 2, kRowHeight / 2);
            divider->addChild(line);
            rows.push_back(divider);
        }
        const json& cur = m_current[static_cast<std::size_t>(n - 1)];
        const json& act = m_activation[static_cast<std::size_t>(n - 1)];
        const double level = cheatsLevel(cur);
        // A manual without its activation record counts as active from level 0.
        const double activation = cheatsLevel(act);
        const std::string name = displayName(ScriptPanel::text(cur, "name"), level);
        // Equality counts as reached. With activation 50, a level of 30 shows 50 as the target and
        // grey attributes, while a level of 50 shows 50 in the reached colours.
        const bool reached = level >= activation;
        rows.push_back(
            cheatsRow({cheatsText(name, kNameColour),
                       cheatsText("提升至" + util::numberText(reached ? level : activation) + "级", kLightColour)}));
        // An unreached manual previews its activation record, and a reached one lists its own
        // attributes only from kHoldsFrom. Level 60 with activation 50 therefore gets no attribute
        // rows, level 120 with activation 50 lists the current ones, and level 120 with activation
        // 200 lists the preview.
        std::vector<util::AttrRow> lines;
        if (!reached)
            lines = cheatsRows(act, "attinfo2");
        else if (level >= kHoldsFrom)
            lines = cheatsRows(cur, "attinfo2");
        // cloneCount is asked about the running total, and the rows already used are taken off to
        // find this manual's share. If it allowed 40 in all and 36 were used, a manual with 10
        // lines would keep 4. The subtraction is unsigned, so the answer must not be below
        // attrRows.
        lines.resize(std::min(lines.size(), screen.cloneCount(attrRows + lines.size(), "attinfo2") - attrRows));
        attrRows += lines.size();
        for (const auto& [label, value] : lines)
            rows.push_back(cheatsRow({cheatsText(label + " ", reached ? kLightColour : kGreyColour),
                                      cheatsText(value, reached ? kValueColour : kGreyColour)}));
    }
    for (const auto& row : rows)
        list->pushBackCustomItem(row);
}
