/*
 * Draws the martial-soul stage from a server body and answers presses on its circles. build binds
 * the listeners and sets the drawing order; draw then fills the stage picture, the ring, the
 * circles, the bubble of the next circle and the totals. draw also leaves each circle's lists and
 * state in m_circles, where clickCircle reads them, so a press acts on the last body drawn.
 * Widgets come from two roots, the page itself and the frame around it, and both may be gone when
 * they are asked for. Bubble, preview and totals all turn id lists into text through the rows of
 * attrStr.
 */
#include "app/panels/growth/WuHunStagePage.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/init.h"
#include "app/panels/base/CellParts.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/util/AnnounceText.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Drawing order inside the page: its own pictures, then the ring, the circles and the bubbles.
constexpr int kWuHunRingZ = 1;
// Above the ring, so that its arc does not cover the circles.
constexpr int kWuHunCircleZ = 2;
constexpr int kWuHunBubbleZ = 3;
// Marks the preview's delayed hide, so that a new press can stop just that action.
constexpr int kWuHunPreviewTag = 0x5748;
constexpr const char* kWuHunEffectName = "effect";
// In the page's own coordinates, because makeRing adds the ring to the page.
const host::Vec2 kWuHunRingCentre{440.22f, 240};
// Colours of the needed score: red while it is above the player's score, green once the score
// reaches it.
const host::Color4B kWuHunShort{0xff, 0x00, 0x00, 0xff};
const host::Color4B kWuHunEnough{0x00, 0xff, 0x00, 0xff};

// The value of each id that has one, from two lists in the same order: an id past the end of the
// value list, or a value that is neither number nor text, counts as absent; the first place wins.
std::map<int64_t, std::string> wuHunValues(const nlohmann::json& types, const nlohmann::json& data) {
    std::map<int64_t, std::string> out;
    if (!types.is_array() || !data.is_array())
        return out;
    // The lists may differ in length; the shorter one bounds the pairs.
    const size_t n = std::min(types.size(), data.size());
    for (size_t i = 0; i < n; ++i) {
        const auto id = ScriptPanel::integer(types[i]);
        const nlohmann::json& v = data[i];
        // A repeated id is passed over once it has a value. If its first place had no text to
        // show, a later place can still supply it.
        if (!id || out.count(*id))
            continue;
        if (std::string shown = ScriptPanel::text(v); !shown.empty())
            out.emplace(*id, std::move(shown));
    }
    return out;
}

// The row's value when the row matches the values: one id's value, or the pair joined by "-".
std::optional<std::string> wuHunMatch(const WuHunStagePage::AttrRow& row,
                                      const std::map<int64_t, std::string>& values) {
    // A pair needs both ids: with 1004 at 10 and 1005 at 20 the physical attack row reads "10-20",
    // and with 1005 missing the row does not match at all.
    std::string out;
    for (size_t k = 0; k < row.ids.size(); ++k) {
        auto it = values.find(row.ids[k]);
        if (it == values.end())
            return std::nullopt;
        out += (k ? "-" : "") + it->second;
    }
    return out;
}

} // namespace

// Each row gives a label, the ids it needs and its slot among the totals. The three attack rows
// share slot 1, and build finds them by position, 1 to 3, so a row put before them would show the
// wrong name.
const std::vector<WuHunStagePage::AttrRow>& WuHunStagePage::attrStr() {
    static const std::vector<AttrRow> rows{
        {"最大生命值:", {1000}, 5},     {"物理攻击:", {1004, 1005}, 1}, {"魔法攻击:", {1006, 1007}, 1},
        {"道术攻击:", {1008, 1009}, 1}, {"物理防御:", {1010, 1011}, 2}, {"暴击伤害:", {1015}, 3},
        {"神圣攻击:", {1019}, 4},
    };
    return rows;
}

// The frame is kept so that it can be found missing later; the callback runs when the link on the
// page is clicked.
WuHunStagePage::WuHunStagePage(const host::WidgetPtr& frameRoot, std::function<void()> selectFortune)
    : m_frameRoot(frameRoot), m_selectFortune(std::move(selectFortune)) {}

host::WidgetPtr WuHunStagePage::page() const {
    auto p = m_page.lock();
    return host::Node::isNull(p) ? nullptr : p;
}

host::WidgetPtr WuHunStagePage::frameRoot() const {
    auto p = m_frameRoot.lock();
    return host::Node::isNull(p) ? nullptr : p;
}

host::WidgetPtr WuHunStagePage::circleWidget(int i) const {
    return HudPart::find<host::Widget>(page(), "circle" + std::to_string(i));
}

// The bubble has one name and one value label, so when several rows match, the last in attrStr
// order stays. When none matches, both labels keep their text and the result is false.
bool WuHunStagePage::fillBubble(const host::NodePtr& bubble, const std::string& name, const std::string& value,
                                const nlohmann::json& types, const nlohmann::json& data) {
    const auto values = wuHunValues(types, data);
    bool matched = false;
    for (const AttrRow& row : attrStr())
        if (auto v = wuHunMatch(row, values)) {
            CellParts::setText(bubble, name, row.name);
            CellParts::setText(bubble, value, *v);
            matched = true;
        }
    return matched;
}

// Writes just the slots whose rows match; the others keep what they show. If more than one attack
// row matches, the later one takes slot 1.
void WuHunStagePage::fillTotals(const nlohmann::json& types, const nlohmann::json& data) {
    const auto values = wuHunValues(types, data);
    auto p = page();
    for (const AttrRow& row : attrStr())
        if (auto v = wuHunMatch(row, values)) {
            const std::string slot = std::to_string(row.slot);
            CellParts::setText(p, "attr" + slot, row.name);
            CellParts::setText(p, "attrNum" + slot, *v);
        }
}

// The object must already be held by a shared pointer: the listeners take weak_from_this, which
// would otherwise be empty and leave the clicks without effect.
void WuHunStagePage::build(host::Widget& built) {
    auto self = std::dynamic_pointer_cast<host::Widget>(built.shared_from_this());
    // Set before the circles are bound, since circleWidget searches under the page.
    m_page = self;
    m_circles = {};
    util::asyncload(self, "img_wuhun_bg", kBackground);

    if (auto link = HudPart::find<host::Widget>(self, "lblgetvalue")) {
        link->setTouchEnabled(true);
        GameEvent::addClickEventListener(link, [weak = weak_from_this()](host::Widget&) {
            if (auto stage = weak.lock(); stage && stage->m_selectFortune)
                stage->m_selectFortune();
        });
    }
    // The bar itself is not shown; makeRing later takes its picture for the ring.
    if (auto bar = HudPart::find<host::Widget>(frameRoot(), "wuhun_progressbar"))
        bar->setVisible(false);

    // The attack row of the player's job names the first total: 100 the physical row, the second.
    if (auto role = HudPart::mainAvatar()) {
        const int64_t job = core::toInt(role->NetAttr(Const::net_job));
        // Job 100 gives row 1, 101 row 2 and 102 row 3. The range test keeps the index on the
        // attack rows, and another job leaves the label alone.
        if (job >= 100 && job <= 102)
            CellParts::setText(self, "attr1", attrStr()[static_cast<size_t>(job - 99)].name);
    }

    for (const char* name : {"circleAttrLayer", "preShowLayer"})
        if (auto layer = HudPart::find<host::Widget>(self, name))
            layer->setLocalZOrder(kWuHunBubbleZ);
    if (auto preview = HudPart::find<host::Widget>(self, "preShowLayer"))
        preview->setVisible(false);

    for (int i = 1; i <= kCircles; ++i) {
        auto c = circleWidget(i);
        if (!c)
            continue;
        if (auto* button = dynamic_cast<host::Button*>(c.get()))
            button->setPressedActionEnabled(true);
        c->setLocalZOrder(kWuHunCircleZ);
        c->setTouchEnabled(true);
        GameEvent::addClickEventListener(c, [weak = weak_from_this(), i](host::Widget&) {
            if (auto stage = weak.lock())
                stage->clickCircle(i);
        });
    }
}

// The next circle sends the upgrade request, without comparing the score here. Any other circle
// opens the preview, provided its body brought both lists; before the first draw no circle has
// them, so a press does nothing.
void WuHunStagePage::clickCircle(int i) {
    if (i < 1 || i > kCircles)
        return;
    const Circle& c = m_circles[static_cast<size_t>(i - 1)];
    if (c.up) {
        HudPart::sendScript(kPath, {{"actionid", "upwuhun"}});
        return;
    }
    if (!c.attrType || !c.attrData)
        return;
    auto preview = HudPart::find<host::Widget>(page(), "preShowLayer");
    auto button = circleWidget(i);
    if (!preview || !button)
        return;
    const host::Vec2 at = button->getPosition();
    // The preview opens to the right of circles 1 to 3 and to the left of the others, with a
    // smaller shift for circle 4.
    if (i <= 3)
        preview->setPosition(at.x + 30, at.y);
    else if (i == 4)
        preview->setPosition(at.x - 78, at.y - 30);
    else
        preview->setPosition(at.x - 180, at.y);
    preview->setVisible(true);
    // Without this, the hide started by an earlier press would close the preview before its new
    // time is up.
    preview->stopActionByTag(kWuHunPreviewTag);
    auto hide = host::Sequence::create({host::DelayTime::create(kPreviewSeconds), host::Hide::create()});
    hide->setTag(kWuHunPreviewTag);
    preview->runAction(hide);
    fillBubble(preview, "preShowAttrStr", "preShowAttr", *c.attrType, *c.attrData);
}

// Called by draw while there is no ring. The picture is loaded as the bar holds it, from a sprite
// sheet frame or from a file.
void WuHunStagePage::makeRing(const host::WidgetPtr& p) {
    auto bar = HudPart::find<host::ImageView>(frameRoot(), "wuhun_progressbar");
    host::SpritePtr picture;
    if (bar && bar->getTextureType() == host::TextureResType::Plist)
        picture = host::Sprite::createWithSpriteFrameName(bar->getTextureName());
    else
        picture = host::Sprite::create(bar ? bar->getTextureName() : std::string());
    auto ring = host::ProgressTimer::create(picture);
    ring->setType(host::ProgressTimer::Type::Radial);
    ring->setMidpoint({0.5f, 0.5f});
    ring->setAnchorPoint({0.5f, 0.5f});
    // The turn sets where the arc begins; draw limits how far it can reach.
    ring->setRotation(kRingTurn);
    ring->setPosition(kWuHunRingCentre);
    ring->setName(kRingName);
    p->addChild(ring, kWuHunRingZ);
    m_ring = ring;
}

// Uses the child of that name again if there is one, so repeated draws do not pile up sprites. A
// new one goes one level above the highest child.
void WuHunStagePage::runAmination(const host::NodePtr& target, const std::string& name, int animateId) {
    if (host::Node::isNull(target))
        return;
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(target->getChildByName(name));
    if (!sprite) {
        sprite = host::Sprite::create();
        sprite->setName(name);
        int top = 0;
        for (const auto& child : target->getChildren())
            if (child)
                top = std::max(top, child->getLocalZOrder() + 1);
        target->addChild(sprite, top);
    }
    const host::Size s = target->getContentSize();
    sprite->setPosition(s.width / 2, s.height / 2);
    sprite->stopAllActions();
    // Stays hidden unless the effect really starts, so no old picture is left standing on the
    // target.
    sprite->setVisible(false);
    if (util::playEffectLoop(sprite, animateId))
        sprite->setVisible(true);
}

// Redraws from one body. The circle loop has to run before the halo and the bubble: it takes the
// halos off and fills the lists that the bubble reads.
void WuHunStagePage::draw(const nlohmann::json& body) {
    auto p = page();
    if (!p)
        return;
    auto root = frameRoot();
    CellParts::setText(root, "lblneedvalue", CellParts::numberOf(body, "score"));
    if (auto jie = HudPart::find<host::ImageView>(root, "wuhun_jie")) {
        // A stage that is no whole number of zero or more reads as 0, so the frame name stays digits.
        const int64_t stageNo = std::max<int64_t>(ScriptPanel::whole(body, "jie").value_or(0), 0);
        const std::string frame = "img_jie" + std::to_string(stageNo);
        if (util::isSafeResName(frame, "martial-soul stage"))
            jie->loadTexture(frame, host::TextureResType::Plist);
    }

    if (!ring())
        makeRing(p);
    if (auto r = ring()) {
        // The ring covers an arc and not the full circle: 100 percent fills kRingSpan degrees and
        // 50 percent half of them. The clamp keeps a stray value from running past the arc.
        const double fill = std::clamp(ScriptPanel::number(body, "percentage").value_or(0), 0.0, 100.0);
        r->setPercentage(static_cast<float>(fill * kRingSpan / 360));
    }

    auto bubble = HudPart::find<host::Widget>(p, "circleAttrLayer");
    if (bubble)
        bubble->setVisible(false);
    runAmination(circleWidget(1), kWuHunEffectName, 0);

    const double next = ScriptPanel::number(body, "nextji").value_or(0);
    const nlohmann::json* levels = ScriptPanel::list(body, "attrTotal");
    for (int i = 1; i <= kCircles; ++i) {
        Circle& c = m_circles[static_cast<size_t>(i - 1)];
        // Emptied first, so a circle whose level is missing from this body does not keep the lists
        // of the last one.
        c = {};
        const nlohmann::json* level = levels ? ScriptPanel::at(*levels, i) : nullptr;
        if (level && level->is_object()) {
            if (const nlohmann::json* t = ScriptPanel::list(*level, "attrType"))
                c.attrType = *t;
            if (const nlohmann::json* d = ScriptPanel::list(*level, "attrData"))
                c.attrData = *d;
        }
        // With next at 3, circles 1 and 2 are bright, 3 takes the upgrade press and the rest are
        // dark. A missing value reads as 0: none is bright and none can be upgraded.
        c.up = i == next;
        if (auto w = circleWidget(i)) {
            w->setBright(i < next);
            util::removeHaloFromButton(w);
        }
    }
    // The range is tested before the cast, since a double too large for an int must not be
    // converted. A value such as 2.5, or one past the last circle, gives no next circle and so no
    // halo or bubble.
    const bool hasNext = next >= 1 && next <= kCircles && next == static_cast<int>(next);
    const int nextIndex = hasNext ? static_cast<int>(next) : 0;

    // Without needValue the label stays as it was and no circle gets the halo. A score equal to
    // the need counts as enough.
    if (auto need = ScriptPanel::number(body, "needValue")) {
        const double score = ScriptPanel::number(body, "score").value_or(0);
        if (auto label = HudPart::find<host::Text>(p, "needwuhun")) {
            label->setString(util::numberText(*need));
            label->setTextColor(*need > score ? kWuHunShort : kWuHunEnough);
        }
        if (*need <= score && hasNext)
            util::addHaloToButton(circleWidget(nextIndex), kCircleHalo);
    }

    // The bubble was hidden above and comes back just when the body holds a level for the next
    // circle.
    const nlohmann::json* nextLevel = hasNext && levels ? ScriptPanel::at(*levels, nextIndex) : nullptr;
    if (nextLevel && bubble) {
        if (auto c = circleWidget(nextIndex)) {
            const host::Vec2 at = c->getPosition();
            bubble->setPosition(at.x - 18, at.y + 12);
        }
        bubble->setVisible(true);
        const Circle& c = m_circles[static_cast<size_t>(nextIndex - 1)];
        if (c.attrType && c.attrData)
            fillBubble(bubble, "attrstr", "attrdata", *c.attrType, *c.attrData);
    }

    const nlohmann::json* allTypes = ScriptPanel::list(body, "attrTypeAll");
    const nlohmann::json* allData = ScriptPanel::list(body, "attrDataAll");
    // Needs both lists. Until they come, slot 1 keeps the attack name that build chose by job.
    if (allTypes && allData)
        fillTotals(*allTypes, *allData);
}
