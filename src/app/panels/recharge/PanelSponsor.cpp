/*
 * Turns the server's pushes into the sponsor screen and sends the player's taps back as requests.
 * Opening the screen asks for page 1; the "init" answer builds the strip of level buttons, a tap
 * on one sends "select", and each of the three push handlers ends in update, which redraws the
 * details. m_buttons and m_selected tie these together: a tap leaves both alone, and m_selected
 * follows the pageId of the pushes. The bonus lines need a second reading of the push text, since
 * their order is lost in the decoded record.
 */
#include "app/panels/recharge/PanelSponsor.h"

#include "app/GameEvent.h"
#include "app/panels/base/ScriptPanelPush.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/ui/HudPart.h"
#include "app/util/AttrList.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "host/ImageView.h"
#include "host/Json.h"
#include "host/ListView.h"
#include "host/Text.h"

#include <cmath>
#include <string>
#include <string_view>

namespace {

const host::Color3B kSponsorFortune{163, 73, 164};
const host::Color3B kSponsorAttribute{0, 255, 0};
constexpr const char* kSponsorFortuneText = "财源滚滚";

// A pushed amount; anything that is no number reads 0.
double sponsorAmount(const nlohmann::json& obj, const char* key) {
    return ScriptPanel::number(obj, key).value_or(0);
}

// The attribute bonuses in the order the push's text gives them; an entry whose value is no number
// keeps its place with no value.
std::vector<std::pair<std::string, nlohmann::json>> sponsorAttrs(std::string_view data) {
    std::vector<std::pair<std::string, nlohmann::json>> out;
    // Read again in the order it was written, within the screens' caps.
    const auto ordered = host::decodeOrderedJsonCapped(
        data, {ScriptPanel::kTextCap, ScriptPanel::kRowCap, Const::CAP::screenPushValues});
    // Text that can't be decoded within the caps, or that holds no object, gives no attributes;
    // update still draws the rest from the decoded body.
    if (!ordered || !ordered->is_object())
        return out;
    auto table = ordered->find("attrTable");
    if (table == ordered->end() || !table->is_object())
        return out;
    for (const auto& [key, value] : table->items()) {
        if (out.size() >= ScriptPanel::kRowCap)
            break;
        // The ordered value is rebuilt as a plain json because the two are different types. One
        // that is no number becomes null, which bonusLines later leaves out.
        const auto n = ScriptPanel::number(nlohmann::json(value));
        out.emplace_back(key, n ? nlohmann::json(*n) : nlohmann::json());
    }
    return out;
}

// Safe to repeat on each push: the dot is looked up by name first, so a second call with the same
// state neither stacks another dot nor fails on a missing one.
void sponsorSetDot(const host::NodePtr& target, bool shown) {
    if (host::Node::isNull(target))
        return;
    auto dot = target->getChildByName(PanelSponsor::kDot);
    if (!shown) {
        if (dot)
            dot->removeFromParent();
        return;
    }
    if (dot)
        return;
    auto image = host::ImageView::create("img_red_dot", host::TextureResType::Plist);
    // The dot's centre sits 10 units in from the right and top edges: on a 100 by 40 target it
    // lands at (90, 30).
    const host::Size s = target->getContentSize();
    image->setAnchorPoint({0.5f, 0.5f});
    image->setPosition(s.width - 10, s.height - 10);
    image->setName(PanelSponsor::kDot);
    target->addChild(image);
}

constexpr const char* kSponsorLaidOut = "sponsorLayoutColour";

// A text takes the colour as its text colour, a mark as its tint.
void sponsorColour(const host::WidgetPtr& node, host::Color3B colour) {
    if (host::Node::isNull(node))
        return;
    if (auto label = std::dynamic_pointer_cast<host::Text>(node))
        label->setTextColor({colour.r, colour.g, colour.b, 255});
    else
        node->setColor(colour);
}

// Must run before the first sponsorColour on the node, or a bonus colour would be kept as the
// layout's. A text stores a Color4B and other nodes a Color3B, and sponsorLayoutColour asks for
// the same types.
void sponsorKeepColour(const host::WidgetPtr& node) {
    if (host::Node::isNull(node))
        return;
    if (auto label = std::dynamic_pointer_cast<host::Text>(node))
        node->setUserValue(kSponsorLaidOut, label->getTextColor());
    else
        node->setUserValue(kSponsorLaidOut, node->getColor());
}

// Puts back what sponsorKeepColour stored. The stored type has to fit the kind of node; a node
// with nothing stored keeps its present colour.
void sponsorLayoutColour(const host::WidgetPtr& node) {
    if (host::Node::isNull(node))
        return;
    auto label = std::dynamic_pointer_cast<host::Text>(node);
    if (const auto* c = node->getUser<host::Color4B>(kSponsorLaidOut); c && label)
        label->setTextColor(*c);
    else if (const auto* t = node->getUser<host::Color3B>(kSponsorLaidOut); t && !label)
        node->setColor(*t);
}

} // namespace

PanelSponsor::PanelSponsor() : ScriptPanel({kModule, kPath, {}}) {
    // The bonus lines follow the order of the attributes in the push's text, which the decoded
    // record does not keep.
    on("init", [this](const nlohmann::json& body) {
        // init comes first because update puts its dots on the buttons that init creates.
        init(body);
        update(body, sponsorAttrs(ScriptPanelPush::text()));
    });
    on("select", [this](const nlohmann::json& body) {
        // select needs the old m_selected to restore the previous button, and update overwrites
        // it, so this order matters.
        select(body);
        update(body, sponsorAttrs(ScriptPanelPush::text()));
    });
    on("fresh", [this](const nlohmann::json& body) { update(body, sponsorAttrs(ScriptPanelPush::text())); });
}

host::WidgetPtr PanelSponsor::initView(const NotifyEvent& record) {
    (void)record;
    // Level 0 stands for no level until the first push arrives, and buttons of an earlier view are
    // dropped.
    m_selected = 0;
    m_buttons.clear();
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto templ = find("sponsor_level_btn"))
        templ->setVisible(false);
    // init looks this list up by the name kStrip and builds no buttons without it.
    TimeLimitedOffer::addList(find("sponsor_bg1"),
                              {kStrip, {960, 140}, {95, 495}, {0, 0}, host::ScrollView::Direction::Horizontal, 5});
    // m_selected is read when the tap happens, not when the listener is bound, so the claim names
    // the level on show at that moment.
    if (auto claim = find("sponsor_lq_btn1"))
        GameEvent::addClickEventListener(claim, [this](host::Widget&) {
            send("claimByItem", {{"selectedPageId", m_selected}});
        });
    if (auto claim = find("sponsor_lq_btn2"))
        GameEvent::addClickEventListener(claim, [this](host::Widget&) {
            send("claimByRecharge", {{"selectedPageId", m_selected}});
            reportGuideStep(kGuideRechargeClaim);
        });
    setText("sponsor_label_tips6", "荣耀之心领取");
    setText("sponsor_label_tips7", "累计充值领取");
    // The level line takes no colour of its own: it keeps the one its node was laid out with.
    for (int i = 1; i <= kLines; ++i)
        for (const char* prefix : {"sponsor_lingxing_label_brief", "sponsor_lingxing_label"})
            sponsorKeepColour(find(prefix + std::to_string(i)));
    return root;
}

void PanelSponsor::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init", {{"selectedPageId", 1}});
    reportGuideStep(kGuideOpened);
}

void PanelSponsor::onClosedByButton(const std::string& key, const std::string& from) {
    (void)key;
    (void)from;
    reportGuideStep(kGuideClosed);
}

// Levels count from 1 and the vector from 0: with ten buttons, level 10 gives index 9, while 0 and
// 11 give null.
host::WidgetPtr PanelSponsor::levelButton(int64_t level) const {
    if (level < 1 || static_cast<uint64_t>(level) > m_buttons.size())
        return nullptr;
    return m_buttons[static_cast<std::size_t>(level - 1)];
}

void PanelSponsor::showUnselected(int64_t level, bool shown) const {
    if (auto button = levelButton(level))
        TimeLimitedOffer::show(button->findByName("sponsor_unselected"), shown);
}

// The strip and m_buttons are emptied before the names are checked, so a push without names leaves
// no buttons from the previous one.
void PanelSponsor::init(const nlohmann::json& body) {
    m_buttons.clear();
    auto strip = find<host::ListView>(kStrip);
    if (strip)
        strip->removeAllItems();
    auto templ = find("sponsor_level_btn");
    const nlohmann::json* names = list(body, "Name");
    if (!strip || !templ || !names)
        return;
    const std::size_t count = cloneCount(names->size(), "Name");
    for (std::size_t i = 0; i < count; ++i) {
        auto button = templ->clone();
        if (!button)
            continue;
        const int64_t level = static_cast<int64_t>(i) + 1;
        // The template was hidden in initView, so its copy has to be made visible.
        button->setVisible(true);
        strip->pushBackCustomItem(button);
        if (auto label = HudPart::find<host::Text>(button, "sponsor_label_tips"))
            label->setString(ScriptPanel::text((*names)[i]));
        button->setTouchEnabled(true);
        // The tap moves no highlight itself; that waits for the server's "select" push.
        GameEvent::addClickEventListener(button, [this, level](host::Widget&) {
            send("select", {{"selectedPageId", level}});
        });
        m_buttons.push_back(button);
    }
    showUnselected(integer(body, "pageId").value_or(0), false);
}

// Going from level 2 to level 5 shows the unselected mark on 2 again and then hides it on 5. A
// previous level of 0 has no button and is skipped.
void PanelSponsor::select(const nlohmann::json& body) {
    showUnselected(m_selected, true);
    m_selected = integer(body, "pageId").value_or(0);
    showUnselected(m_selected, false);
}

void PanelSponsor::update(const nlohmann::json& body,
                          const std::vector<std::pair<std::string, nlohmann::json>>& attrs) {
    m_selected = integer(body, "pageId").value_or(0);
    const nlohmann::json* red = object(body, "red");
    const int64_t red1 = red ? integer(*red, "red1").value_or(0) : 0;
    const int64_t red2 = red ? integer(*red, "red2").value_or(0) : 0;

    // The strip carries at most one dot, and red1 wins: red1 = 3 with red2 = 5 marks button 3,
    // red1 = 0 with red2 = 5 marks button 5, and two zeros mark none.
    const int64_t marked = red1 > 0 ? red1 : red2;
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        sponsorSetDot(m_buttons[i], static_cast<int64_t>(i) + 1 == marked);

    const double count = sponsorAmount(body, "count");
    // Rounded down, so 99.9 shows as 99.
    setText("sponsor_label_count", "当前累计充值：" + util::numberText(std::floor(count)) + "元");
    TimeLimitedOffer::outline(find("sponsor_label_count"));
    setText("sponsor_recharge_need_tips", util::numberText(sponsorAmount(body, "rechargeCount")));

    // Level 0 is no level: nothing waits on it.
    sponsorSetDot(find("sponsor_lq_btn1"), m_selected > 0 && red1 == m_selected);
    sponsorSetDot(find("sponsor_lq_btn2"), m_selected > 0 && red2 == m_selected);

    // A level outside 1 to kTitles hides all the titles.
    for (int i = 1; i <= kTitles; ++i)
        TimeLimitedOffer::show(find("sponsor_vip_font" + std::to_string(i)), i == m_selected);

    // Holders past the level's items are emptied, so no reward of the level shown before stays.
    if (const nlohmann::json* items = list(body, "items"))
        for (int i = 1; i <= kRewardHolders; ++i)
            TimeLimitedOffer::fillSlot(find("sponsor_item" + std::to_string(i)), at(*items, i));

    const auto lines = bonusLines(body, attrs);
    for (int i = 1; i <= kLines; ++i) {
        auto brief = find("sponsor_lingxing_label_brief" + std::to_string(i));
        auto mark = find("sponsor_lingxing_label" + std::to_string(i));
        // With three lines, holders 1 to 3 are shown and 4 and 5 hidden, which clears what a
        // richer level left there.
        const bool shown = static_cast<std::size_t>(i) <= lines.size();
        TimeLimitedOffer::show(brief, shown);
        TimeLimitedOffer::show(mark, shown);
        if (!shown)
            continue;
        const Line& line = lines[static_cast<std::size_t>(i - 1)];
        setText("sponsor_lingxing_label_brief" + std::to_string(i), line.text);
        for (const auto& node : {brief, mark}) {
            // A holder may be an attribute line for one level and the level line for the next, so
            // the layout colour has to be put back explicitly.
            if (line.kind == Line::Kind::Level)
                sponsorLayoutColour(node);
            else
                sponsorColour(node, line.kind == Line::Kind::Fortune ? kSponsorFortune : kSponsorAttribute);
        }
    }
}

std::vector<PanelSponsor::Line>
PanelSponsor::bonusLines(const nlohmann::json& body, const std::vector<std::pair<std::string, nlohmann::json>>& attrs) {
    std::vector<Line> lines;
    if (flag(body, "hasBuff"))
        lines.push_back({kSponsorFortuneText, Line::Kind::Fortune});
    for (const auto& [key, value] : attrs) {
        if (lines.size() >= static_cast<std::size_t>(kLines))
            break;
        // An empty reading compares as not greater than 0, so null entries drop out here together
        // with zero and negative values.
        if (!(ScriptPanel::number(value) > 0.0))
            continue;
        // Each attribute is converted alone, as a list of one pair, so one that gives no row costs
        // just its own line.
        const auto rows = util::BUffAttclearup(nlohmann::json::array({nlohmann::json::array({key, value})}));
        if (!rows || rows->empty())
            continue;
        lines.push_back({rows->front().first + rows->front().second, Line::Kind::Attribute});
    }
    const double level = sponsorAmount(body, "level");
    // The level line comes last and needs a free place: the fortune line and four attributes
    // already fill kLines, and it is then left out.
    if (level != 0 && lines.size() < static_cast<std::size_t>(kLines))
        lines.push_back({"等级直升:" + util::numberText(level), Line::Kind::Level});
    return lines;
}
