/*
 * Draws queued notices on named bands of one root widget. init_ui places the bands, replays what
 * the marquee queues already hold and then subscribes handleMsg, which every notice passes
 * through. handleMsg looks the event's type up in kKinds, takes the text from the front of that
 * type's NetClient queue, fills a NoticeDrawParam and hands it to UIAlertAttrPlus or UIAnimation.
 * The root is held weakly, so once it is gone notices are ignored until init_ui runs again.
 */
#include "app/ui/UIInfoPart.h"

#include "app/Notify.h"
#include "app/ui/UIAlertAttrPlus.h"
#include "app/ui/UIAnimation.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "host/Display.h"
#include "host/Log.h"

#include <array>
#include <optional>
#include <string>

namespace UIInfoPart {
namespace {

State g_state;

enum class Draw { Stack, Marquee, Nothing };

// One row per notice kind: the widget it draws on, how it is drawn and its look. Not every column
// matters to every row: lines, spacing and anchor are read only for Stack, dir only for Marquee.
struct Kind {
    std::string_view type;
    const char* band;
    Draw draw;
    const char* dir; // marquee
    const char* colour;
    int lines;
    float spacing;
    host::Vec2 offset;
    host::Vec2 anchor;
    const char* resBg;
};

constexpr host::Vec2 kBottomCentre{0.5f, 0};
constexpr std::array<Kind, 6> kKinds = {{
    {"post", "post_bg", Draw::Marquee, "h", "#00e8ea", 1, 0, {0, 0}, {0.5f, 0.5f}, nullptr},
    {"mid", "post_mid_bg", Draw::Stack, nullptr, "#fff843", 2, 30, {0, 0}, kBottomCentre, "img_second_notice_bg"},
    {"bottom", "post_bom_bg", Draw::Marquee, "v", nullptr, 1, 0, {0, 0}, {0.5f, 0.5f}, nullptr},
    {"right", "post_right_bg", Draw::Stack, nullptr, "#30ff00", 4, 30, {-700, 50}, {0, 0.5f}, nullptr},
    {"alert", "news_bg", Draw::Stack, nullptr, "#fff843", 3, 30, {-30, 90}, kBottomCentre, nullptr},
    {"map", "post_map_bg", Draw::Nothing, nullptr, nullptr, 1, 40, {0, 0}, kBottomCentre, nullptr},
}};

const Kind* kindOf(std::string_view type) {
    for (const Kind& k : kKinds)
        if (k.type == type)
            return &k;
    return nullptr;
}

host::WidgetPtr liveRoot() {
    auto r = g_state.root.lock();
    return host::Node::isNull(r) ? nullptr : r;
}

// The first segment's colour of a segment-form text, when it is six hex digits.
std::optional<std::string> segmentColour(const std::string& msg) {
    if (util::jsonOpening(msg) != '[')
        return std::nullopt;
    auto v = util::decode(msg);
    if (!v || !v->is_array() || v->empty())
        return std::nullopt;
    // For [["Hello", "00ff00"], ...] the first segment is ["Hello", "00ff00"], and its second
    // element goes to htmlColour, which has the last word on whether it is a colour.
    const auto& first = (*v)[0];
    if (!first.is_array() || first.size() < 2 || !first[1].is_string())
        return std::nullopt;
    return UIAlertAttrPlus::htmlColour(first[1].get<std::string>());
}

// The panel a notice opens when tapped: its param's non-empty "panel" text.
std::optional<std::string> panelOf(const NotifyEvent& event) {
    const auto param = event.fields.find("param");
    if (param == event.fields.end() || !param->is_object())
        return std::nullopt;
    const auto panel = param->find("panel");
    if (panel == param->end() || !panel->is_string() || panel->get_ref<const std::string&>().empty())
        return std::nullopt;
    return panel->get<std::string>();
}

} // namespace

State& state() {
    return g_state;
}

void reset() {
    g_state = State{};
}

void init_ui(const host::WidgetPtr& infoPart) {
    if (host::Node::isNull(infoPart))
        return;
    g_state = State{};
    g_state.root = infoPart;
    auto& display = host::Display::getInstance();
    const host::Size s = display.getVisibleSize();
    infoPart->setAnchorPoint({0, 0});
    infoPart->setPosition(0, 0);
    infoPart->setContentSize(s);
    // An empty x keeps the horizontal place the layout gave. On a screen 720 high, post_bg lands
    // at 0.87 * 720 = 626.4.
    auto place = [&](const char* name, std::optional<float> x, float y) {
        if (auto w = infoPart->findByName(name)) {
            if (x)
                w->setPositionX(*x);
            w->setPositionY(y);
        }
    };
    place("post_bg", std::nullopt, 0.87f * s.height);
    place("post_mid_bg", 0.5f * s.width, 0.73f * s.height);
    place("post_bom_bg", std::nullopt, 0.35f * s.height);
    place("news_bg", 0.5f * s.width, 0.23f * s.height);
    // The marquee bands show their background only while a line crosses them.
    for (const char* name : {"post_bg", "post_bom_bg"})
        if (auto band = infoPart->findByName(name))
            band->setVisible(false);
    // Marquee notices queued while the scene loaded: replayed in order, without their clicks.
    for (const char* type : {"post", "bottom"})
        for (size_t i = 0, n = NetClient.alertQueue(type)->size(); i < n; ++i)
            handleMsg(NotifyEvent(Notify::EVENT_ADD_ALERT, {{"type", type}, {"param", nlohmann::json::object()}}));
    NetClient.proxy(infoPart).addEventListener(std::string(Notify::EVENT_ADD_ALERT), handleMsg);
}

// The event supplies the kind, the colour and the tap target, while the text itself is read from
// the queue. An unknown type, a dead root, a missing band or a missing queue ends the call before
// anything is drawn or popped.
void handleMsg(const NotifyEvent& event) {
    const Kind* kind = kindOf(event.get<std::string>("type"));
    auto root = liveRoot();
    if (!kind || !root)
        return;
    auto band = std::dynamic_pointer_cast<host::Widget>(root->findByName(kind->band));
    std::deque<std::string>* queue = NetClient.alertQueue(kind->type);
    if (!band || !queue)
        return;
    NoticeDrawParam p;
    p.parent = band;
    p.msgTable = queue;
    if (!queue->empty())
        p.msg = queue->front();
    if (kind->colour)
        p.htmlcolor = kind->colour;
    // A colour inside the message wins over the kind's own. The bottom kind has none, so without
    // this one it keeps the default of NoticeDrawParam.
    if (auto c = segmentColour(event.get<std::string>("msg")))
        p.htmlcolor = *c;
    if (kind->resBg)
        p.resBg = kind->resBg;
    p.pos = kind->offset;

    if (auto key = panelOf(event)) {
        // The key is copied into both closures because they run after the event is gone. The tap
        // only raises the question; the panel is opened when confirmCallBack is called.
        p.onClick = [key = *key] {
            NotifyEvent ask(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"}, {"lblConfirm", std::string(kJumpQuestion)}});
            ask.setRef("confirmCallBack", std::function<void()>([key] {
                           NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", key}}));
                       }));
            NetClient.dispatchEvent(ask);
        };
    }

    switch (kind->draw) {
    case Draw::Stack:
        band->setUserValue(UIAlertAttrPlus::kMax, kind->lines);
        band->setUserValue(UIAlertAttrPlus::kMargin, kind->spacing);
        band->setUserValue(UIAlertAttrPlus::kAnchor, kind->anchor);
        p.fontSize = 24;
        p.richlabel = true;
        p.outline = {0, 0, 0, 255, 1};
        UIAlertAttrPlus::handleAttrPlus(band, p);
        break;
    case Draw::Nothing:
        band->setUserValue(UIAlertAttrPlus::kMax, 1);
        band->setUserValue(UIAlertAttrPlus::kMargin, 40.0f);
        band->setUserValue(UIAlertAttrPlus::kLife, 2.0);
        UIAlertAttrPlus::handleAttrPlus(band, p);
        break;
    case Draw::Marquee:
        p.dir = kind->dir;
        UIAnimation::onMessage(p);
        // The line has been handed over, so it leaves the queue here. The replay in init_ui relies
        // on this: it reads the queue size once, and each call then moves on to the next line.
        if (!queue->empty())
            queue->pop_front();
        break;
    }
}

} // namespace UIInfoPart
