/*
 * Turns parameter structs with optional fields into finished host widgets and hangs timed effects
 * on nodes. The edit box builders are layered: newCustomEditBox calls createEditBox, which calls
 * addEditBoxTo, which calls newEditBox. The countdowns, the delay and the halo run as actions on
 * their node and end when its actions are stopped, while performWithInterval uses the director's
 * scheduler and is tied to no node. runCountDown and addHaloToButton first stop all actions on the
 * widget or halo they animate, so an effect already running there is lost.
 */
#include "app/util/WidgetBuilders.h"

#include "app/init.h"
#include "app/util/Format.h"
#include "app/util/LatePicture.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameColourRules.h"
#include "host/Action.h"
#include "host/Director.h"
#include "host/Log.h"
#include "host/ScrollView.h"
#include "host/Sprite.h"
#include "host/SystemAlert.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

namespace util {

namespace {

// addHaloToButton looks for an existing halo by this name and removeHaloFromButton deletes by it,
// so no other child of a target may carry it.
constexpr const char* kHalo = "img_bln";
constexpr const char* kCountTimes = "countTimes";

// Repeat counts from data are bounded so a bogus server value cannot wrap.
unsigned repeatCount(int64_t n) {
    if (n <= 0)
        return 0;
    return static_cast<unsigned>(std::min<int64_t>(n, std::numeric_limits<unsigned>::max() - 1));
}

// "r,g,b": three finite numbers, blanks allowed around each; channels clamped to 0..1.
std::optional<std::array<float, 3>> parseRgbF(std::string_view text) {
    std::array<float, 3> out{};
    for (size_t i = 0; i < 3; ++i) {
        size_t comma = text.find(',');
        // The first two parts must end in a comma and the third must not contain one, so both
        // "1,1" and "1,1,1,1" are refused.
        if ((i < 2) == (comma == std::string_view::npos))
            return std::nullopt;
        std::string_view part = text.substr(0, comma);
        text = i < 2 ? text.substr(comma + 1) : std::string_view{};
        // from_chars skips no leading blanks and stops at trailing ones, which the end check below
        // would refuse, so both sides are trimmed first.
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front())))
            part.remove_prefix(1);
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back())))
            part.remove_suffix(1);
        float v = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // The whole part has to be used up, so "0.5x" fails. from_chars also accepts "inf" and
        // "nan", hence the finite check before the clamp.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || !std::isfinite(v))
            return std::nullopt;
        out[i] = std::clamp(v, 0.0f, 1.0f);
    }
    return out;
}

} // namespace

// Fields left empty are mostly skipped, which keeps the widget's own default; anchor and input
// mode instead fall back to the centre and to a single line. A position counts only when both x
// and y are given.
host::EditBoxPtr newEditBox(const EditBoxParams& p) {
    host::EditBoxPtr box;
    if (auto* sprite = std::get_if<host::ImageViewPtr>(&p.image))
        box = host::EditBox::create(p.size, *sprite);
    else if (auto& name = std::get<std::string>(p.image); !name.empty() && name[0] == '#')
        box = host::EditBox::create(p.size, name.substr(1), host::TextureResType::Plist);
    else
        box = host::EditBox::create(p.size, name);
    if (p.name)
        box->setName(*p.name);
    if (p.color)
        box->setFontColor(*p.color);
    if (p.listener) {
        // The host reports an enum while EditListener expects the event's name, so the wrapper
        // translates. It keeps its own copy of the listener, because p may be gone when the event
        // comes.
        auto listener = p.listener;
        box->registerEventHandler(
            [listener](host::EditBoxEvent e, host::EditBox& sender) { listener(host::editBoxEventName(e), sender); });
    }
    if (p.x && p.y)
        box->setPosition(*p.x, *p.y);
    if (p.placeHolder)
        box->setPlaceHolder(*p.placeHolder);
    if (p.placeHolderColor)
        box->setPlaceholderFontColor(*p.placeHolderColor);
    if (p.placeHolderSize)
        box->setPlaceholderFontSize(*p.placeHolderSize);
    if (p.fontSize)
        box->setFontSize(*p.fontSize);
    box->setAnchorPoint(p.anchor.value_or(host::Vec2{0.5f, 0.5f}));
    if (p.maxlen)
        box->setMaxLength(*p.maxlen);
    box->setInputMode(p.inputMode.value_or(host::EditBox::InputMode::SingleLine));
    return box;
}

// Without a size the touch area is not switched on here, and a position needs both x and y.
host::TextFieldPtr newTextField(const TextFieldParams& p) {
    auto field = host::TextField::create();
    if (p.size) {
        field->setContentSize(*p.size);
        field->setTouchSize(*p.size);
        field->setTouchAreaEnabled(true);
    }
    if (p.x && p.y)
        field->setPosition(*p.x, *p.y);
    field->setPlaceHolder(p.place.value_or(""));
    field->setFontSize(p.fontSize.value_or(22));
    if (p.maxlen) {
        field->setMaxLengthEnabled(true);
        field->setMaxLength(*p.maxlen);
    }
    if (p.anchor)
        field->setAnchorPoint(*p.anchor);
    if (p.listener)
        field->addEventListener(p.listener);
    if (p.text)
        field->setString(*p.text);
    return field;
}

// Since the defaults are written back, a caller that reuses p for a second label passes them on as
// if it had set them. The outline is drawn only when both its colour and its strength are given.
host::TextPtr newUILabel(LabelParams& p) {
    if (!p.text)
        p.text = "";
    if (!p.font)
        p.font = std::string(FONT_NAME);
    if (!p.fontSize)
        p.fontSize = 24;
    if (!p.color)
        p.color = host::Color3B{255, 255, 255};
    auto label = host::Text::create(*p.text, *p.font, *p.fontSize);
    label->setTextColor({p.color->r, p.color->g, p.color->b, 255});
    if (p.contentSize)
        label->setTextAreaSize(*p.contentSize);
    if (p.anchor)
        label->setAnchorPoint(*p.anchor);
    if (p.position)
        label->setPosition(*p.position);
    if (p.mName)
        label->setName(*p.mName);
    if (p.opacity)
        label->setOpacity(*p.opacity);
    if (p.outlineColor && p.outlineStrength)
        label->enableOutline(*p.outlineColor, *p.outlineStrength);
    return label;
}

// Lays a box of the parent's full size over it, measured now; a parent resized later does not
// resize the box.
host::EditBoxPtr addEditBoxTo(const FillEditBoxParams& p) {
    if (host::Node::isNull(p.parent))
        return nullptr;
    EditBoxParams e;
    e.image = "#null";
    e.size = p.parent->getContentSize();
    e.listener = p.listener;
    e.color = game::getColor4(p.color.value_or(0xD6BEA9));
    e.fontSize = p.fontSize.value_or(20);
    // This replaces newEditBox's own fallback, so boxes built here are not limited to a single
    // line unless the caller asks.
    e.inputMode = p.inputMode.value_or(host::EditBox::InputMode::Any);
    e.x = 0;
    e.y = 0;
    e.name = p.name.value_or("numInput");
    auto box = newEditBox(e);
    // newEditBox has just centred the anchor as none was passed; with the corner anchor at 0,0 the
    // box covers the parent exactly.
    box->setAnchorPoint({0, 0});
    box->setPosition(0, 0);
    box->setPlaceHolder(p.placeHolder.value_or(""));
    p.parent->addChild(box);
    box->setText("");
    return box;
}

// Works on a copy because it puts in its own listener; one set by the caller in p.listener is
// replaced and never called. The box serves as a one-shot input: it is emptied when editing begins
// and again once a text is handed over.
host::EditBoxPtr createEditBox(const FillEditBoxParams& p) {
    FillEditBoxParams own = p;
    auto endCall = p.endCallFunc;
    own.listener = [endCall](const std::string& event, host::EditBox& box) {
        if (event == "began") {
            box.setText("");
        } else if (event == "return") {
            // The text is taken out before the box is cleared and passed on last, so endCall sees
            // an empty box and may set it anew. Entering "12" calls endCall("12"); an empty entry
            // calls nothing.
            std::string text = box.getText();
            if (text.empty())
                return;
            box.setText("");
            if (endCall)
                endCall(text);
        }
    };
    return addEditBoxTo(own);
}

host::EditBoxPtr newCustomEditBox(const FillEditBoxParams& p) {
    // Both the parent and the label are required; the label is blanked even before the box exists,
    // and the typed text goes only to endCallFunc.
    if (host::Node::isNull(p.parent) || host::Node::isNull(p.bindLabel))
        return nullptr;
    p.bindLabel->setString("");
    return createEditBox(p);
}

void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               std::function<void(int)> listener, const host::NodePtr& guard) {
    // Wrapping the listener lets callers pass an empty one, which would throw if it were called
    // directly.
    auto forward = [listener](int index) {
        if (listener)
            listener(index);
    };
    // The guard is handed over as a weak reference, so an alert left open does not keep the node
    // alive.
    if (guard)
        host::SystemAlert::getInstance().show(title, message, buttons, host::NodeWeak(guard), forward);
    else
        host::SystemAlert::getInstance().show(title, message, buttons, forward);
}

bool isObjectExist(const host::Node* node) {
    return !host::Node::isNull(node);
}

// Half the content size is the middle in the widget's own space, whatever its anchor: 100 by 40
// gives (50, 20), which is then turned into world coordinates.
std::optional<host::Vec2> getWidgetCenterPos(const host::NodePtr& widget) {
    if (host::Node::isNull(widget))
        return std::nullopt;
    host::Size s = widget->getContentSize();
    return widget->convertToWorldSpace({s.width / 2, s.height / 2});
}

void asyncload(const host::NodePtr& parent, const std::string& childName, const std::string& file,
               std::optional<bool> touch) {
    if (host::Node::isNull(parent))
        return;
    host::NodePtr child = parent->getChildByName(childName);
    if (!child)
        return;
    // Only widgets have a touch switch; another kind of child still gets its picture.
    if (auto* w = dynamic_cast<host::Widget*>(child.get()))
        w->setTouchEnabled(touch.value_or(false));
    loadLatePicture(child, file);
}

void btnSetEnable(host::Widget* button, bool flag) {
    if (host::Node::isNull(button))
        return;
    button->setTouchEnabled(flag);
    button->setBright(flag);
}

// The wait is an action on the node, so stopping the node's actions also drops fn. A missing delay
// means 0.2 seconds; an explicit 0 is kept. Calls do not replace each other.
void runDelayCallfunc(const host::NodePtr& node, std::optional<double> delay, std::function<void()> fn) {
    if (host::Node::isNull(node))
        return;
    node->runAction(host::Sequence::create({host::DelayTime::create(delay.value_or(0.2)), host::CallFunc::create(fn)}));
}

// The edges count as inside. Callers must tell an empty result (no node) from false (a miss), as
// an optional holding false is itself true in a condition.
std::optional<bool> hitTest(const host::NodePtr& node, host::Vec2 worldPoint) {
    if (host::Node::isNull(node))
        return std::nullopt;
    host::Vec2 local = node->convertToNodeSpace(worldPoint);
    // A scroll view's content size is its view size here; its inner container is not looked at.
    host::Size s = node->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
}

std::optional<bool> hitTest(const host::NodePtr& node, const host::Widget& sender) {
    return hitTest(node, sender.getTouchEndPosition());
}

void shadeNode(const host::NodePtr& node, const std::string& kind, const std::string& rgbFString) {
    if (host::Node::isNull(node))
        return;
    host::NodeShading shading;
    // The colour text is not looked at for "gray", so a malformed one matters only for "outline".
    if (kind == "gray") {
        shading.kind = host::NodeShading::Kind::Grey;
    } else if (kind == "outline") {
        auto rgb = parseRgbF(rgbFString);
        if (!rgb) {
            host::log("shadeNode: bad outline colour \"" + rgbFString + "\"");
            return;
        }
        shading.kind = host::NodeShading::Kind::Outline;
        shading.r = (*rgb)[0];
        shading.g = (*rgb)[1];
        shading.b = (*rgb)[2];
    } else {
        return;
    }
    // Reached only with a complete shading, so a failed call leaves the earlier one in place.
    node->setShading(shading);
}

host::NodePtr getChildFromNode(const host::NodePtr& root, const std::string& name) {
    if (host::Node::isNull(root))
        return nullptr;
    return root->findByName(name);
}

// With times 3 the action ticks four times: titles "3", "2" and "1" with touch off, then a last
// tick that turns touch on and calls back. With times 0 the first tick already does so. The title
// is not restored, so the callback has to set it if "1" should not stay.
void setCountDown(const host::ButtonPtr& button, int times, double interval,
                  std::function<void(host::Button&)> callback) {
    if (host::Node::isNull(button))
        return;
    auto tick = host::CallFuncN::create([times, callback](host::Node* n) {
        auto* b = dynamic_cast<host::Button*>(n);
        if (host::Node::isNull(b))
            return;
        // The count lives on the button, and a missing one reads as 0.
        const int* stored = b->getUser<int>(kCountTimes);
        int count = stored ? *stored : 0;
        if (count < times) {
            b->setTouchEnabled(false);
            b->setBright(false);
            b->setTitleText(numberText(times - count));
            b->setUserValue(kCountTimes, count + 1);
        } else {
            b->setTouchEnabled(true);
            b->setBright(true);
            // Cleared before the callback, so that a countdown started from there begins at the
            // top again.
            b->clearUserValue(kCountTimes);
            if (callback)
                callback(*b);
        }
    });
    auto once = host::Sequence::create({tick, host::DelayTime::create(interval)});
    // One more than times, for the tick that ends the countdown.
    button->runAction(host::Repeat::create(once, repeatCount(int64_t(times) + 1)));
}

// With total 3, ticks one and two call listener and tick three calls endListener; with total 1 or
// less the first tick ends it. Nothing runs before one interval has passed, and an interval of 0
// or less becomes 1 second. Cancelling through the returned id means endListener never runs.
host::Scheduler::TimerId performWithInterval(std::function<void()> listener, std::function<void()> endListener,
                                             int total, double interval) {
    auto& scheduler = host::Director::getInstance().getScheduler();
    // Shared because the callback needs the timer's id to cancel itself, and the id is known only
    // after schedule has returned.
    auto state = std::make_shared<std::pair<int, host::Scheduler::TimerId>>(0, 0);
    state->second = scheduler.schedule(
        [state, listener, endListener, total](float) {
            state->first += 1;
            if (state->first < total) {
                if (listener)
                    listener();
                return;
            }
            // Cancelled before endListener runs, so the timer is already off if that starts
            // another one.
            host::Director::getInstance().getScheduler().cancel(state->second);
            if (endListener)
                endListener();
        },
        interval > 0 ? interval : 1, host::Scheduler::kForever, -1, "performWithInterval");
    return state->second;
}

void updateNamePos(const host::NodePtr&) {}

host::DrawNodePtr addUnderLine(const host::NodePtr& label, host::Color4F color, float width,
                               std::optional<float> posY) {
    if (host::Node::isNull(label))
        return nullptr;
    float y = posY.value_or(0);
    auto line = host::DrawNode::create();
    // The length is the label's width at this moment; a text changed later needs a new line. As a
    // child, the line moves with the label.
    line->drawLine({1, y}, {label->getContentSize().width, y}, color, width);
    label->addChild(line);
    return line;
}

// Calling it again reuses the halo already there: res is then ignored, and without pos it stays
// where it was last put.
void addHaloToButton(const host::NodePtr& target, const std::string& res, std::optional<host::Vec2> pos, float width,
                     float height) {
    if (host::Node::isNull(target))
        return;
    host::NodePtr halo = target->getChildByName(kHalo);
    if (!halo) {
        auto img = host::ImageView::create(res, host::TextureResType::Plist);
        host::Size s = target->getContentSize();
        img->setPosition(s.width / 2, s.height / 2);
        target->addChild(img);
        img->setName(kHalo);
        halo = img;
    }
    if (pos)
        halo->setPosition(*pos);
    if (width > 0 || height > 0) {
        if (auto* img = dynamic_cast<host::ImageView*>(halo.get())) {
            // Nine-slice scaling is switched on before the size is set, so that the picture
            // stretches to it.
            img->setScale9Enabled(true);
            img->setContentSize({std::max(width, 0.f), std::max(height, 0.f)});
        }
    }
    // Without this a repeated call would stack a second fade loop on the same halo.
    halo->stopAllActions();
    halo->runAction(
        host::RepeatForever::create(host::Sequence::create({host::FadeOut::create(0.5), host::FadeIn::create(0.5)})));
}

void removeHaloFromButton(const host::NodePtr& target) {
    if (host::Node::isNull(target))
        return;
    target->removeChildByName(kHalo);
}

// With count 3 the callback runs four times, at about 0, 1, 2 and 3 seconds. The seconds left come
// from the clock function made here and not from counting ticks, so late ticks do not add up to an
// error.
void runCountDown(const host::NodePtr& widget, int64_t count, std::function<void(host::Node&, int64_t)> cb) {
    if (host::Node::isNull(widget))
        return;
    // Ends an earlier countdown on this widget, but also any other action it is running.
    widget->stopAllActions();
    auto left = remedyCount(static_cast<double>(count));
    auto tick = host::CallFuncN::create([left, cb](host::Node* n) {
        if (!host::Node::isNull(n) && cb)
            cb(*n, left());
    });
    auto once = host::Sequence::create({tick, host::DelayTime::create(1)});
    widget->runAction(host::Repeat::create(once, repeatCount(count + 1)));
}

namespace {

void printLevel(const nlohmann::json& tbl, int level, bool filter) {
    std::string indent(static_cast<size_t>(std::max(level, 0)) * 2, ' ');
    host::log(indent + "{");
    if (tbl.is_object() || tbl.is_array()) {
        size_t index = 0;
        for (auto it = tbl.begin(); it != tbl.end(); ++it, ++index) {
            // Array entries are numbered from 1, and objects show their own keys.
            std::string key = tbl.is_object() ? it.key() : numberText(int64_t(index) + 1);
            if (filter && (key == "_class_type" || key == "DeleteMe"))
                continue;
            if (it->is_structured()) {
                host::log(indent + " " + key + " = ");
                // Nested tables are printed with the filter on, whatever the caller passed for the
                // outer one.
                printLevel(*it, level + 1, true);
            } else {
                std::string value = it->is_string()    ? it->get<std::string>()
                                    : it->is_number()  ? numberText(it->get<double>())
                                    : it->is_boolean() ? (it->get<bool>() ? "true" : "false")
                                                       : "nil";
                host::log(indent + " " + key + " = " + value);
            }
        }
    }
    host::log(indent + "}");
}

} // namespace

void PrintTable(const nlohmann::json& tbl, int level, bool filter) {
    printLevel(tbl, level, filter);
}

} // namespace util
