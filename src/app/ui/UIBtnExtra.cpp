/*
 * Fans buttons out of a parent widget or gathers them back, with an optional strip behind them.
 * showBtn does not change the state: it reads the open flag stored on the parent, so the caller
 * uses setShowFlag first. Buttons and strip are created on the first call and found by name later.
 * A tap passes the button to btnFunc; with touchGroup, a touch outside the open group passes the
 * parent instead.
 */
#include "app/ui/UIBtnExtra.h"

#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/Guard.h"
#include "host/ImageView.h"

namespace UIBtnExtra {

namespace {

host::Vec2 directionOf(const std::string& dir) {
    if (dir == "left")
        return {-1, 0};
    if (dir == "top")
        return {0, 1};
    if (dir == "bottom")
        return {0, -1};
    // Any other text means to the right, and showBtn likewise treats it as horizontal.
    return {1, 0};
}

void background(const Params& p, bool vertical, bool open) {
    auto& parent = *p.parent;
    const float n = static_cast<float>(p.btnName.size());
    // Three buttons at a distance of 80 need 240 along the fan and 80 across it.
    const float along = n * p.btnDis, across = p.btnDis;
    auto strip = std::dynamic_pointer_cast<host::ImageView>(parent.getChildByName("btn_bg"));
    if (!strip) {
        strip = host::ImageView::create("null", host::TextureResType::Plist);
        strip->setScale9Enabled(true);
        strip->setContentSize({(vertical ? across : along) + 6, (vertical ? along : across) + 5});
        strip->setAnchorPoint({0, 1});
        strip->setPosition(-3, 0);
        strip->setUserValue(kAxis, std::string(vertical ? "Y" : "X"));
        parent.addChild(strip, -1, "btn_bg");
        // The first call always grows the strip open.
        if (vertical)
            strip->setScaleY(0.01f);
        else
            strip->setScaleX(0.01f);
        strip->runAction(host::ScaleTo::create(kSeconds, 1, 1));
        return;
    }
    // A quick reopening must stop the closing sequence, or its final Hide would make the strip
    // vanish after it has opened.
    strip->stopAllActions();
    strip->setContentSize({vertical ? across : along, vertical ? along : across});
    if (open) {
        strip->setVisible(true);
        strip->runAction(host::EaseSineOut::create(host::ScaleTo::create(kSeconds, 1, 1)));
        return;
    }
    // The axis is the one recorded when the strip was created. A "Y" strip keeps its width,
    // shrinks to 0.01 of its height and is then hidden.
    const std::string* axis = strip->getUser<std::string>(kAxis);
    const bool y = axis && *axis == "Y";
    strip->runAction(host::Sequence::create(
        {host::EaseSineOut::create(host::ScaleTo::create(kSeconds, y ? 1.0f : 0.01f, y ? 0.01f : 1.0f)),
         host::Hide::create()}));
}

void listenOutside(const Params& p) {
    auto& parent = *p.parent;
    // The mark allows one listener per parent; without it each showBtn call would add another, and
    // one touch would run btnFunc several times.
    if (parent.getUser<bool>(kListenerMark))
        return;
    parent.setUserValue(kListenerMark, true);
    std::weak_ptr<host::Widget> weak = p.parent;
    auto func = p.btnFunc;
    NetClient.proxy(p.parent).addEventListener(
        std::string(Notify::EVENT_CLOSE_EXTEND_MOREFUNC), [weak, func](const NotifyEvent& e) {
            auto parent = weak.lock();
            if (host::Node::isNull(parent) || !showFlag(*parent) || !func)
                return;
            auto pos = e.fields.find("pos");
            if (pos == e.fields.end() || !pos->is_object())
                return;
            auto coord = [&](const char* k) {
                auto v = pos->find(k);
                return v != pos->end() && v->is_number() ? v->get<float>() : 0.0f;
            };
            host::Vec2 at{coord("x"), coord("y")};
            // A touch on the parent or one of its children is not outside. A hit test without an
            // answer counts as a miss.
            for (const auto& child : parent->getChildren())
                if (util::hitTest(child, at).value_or(false))
                    return;
            if (util::hitTest(parent, at).value_or(false))
                return;
            // The flag is not changed here, so closing is up to btnFunc.
            func(*parent);
        });
}

} // namespace

bool showFlag(const host::Node& parent) {
    const bool* v = parent.getUser<bool>(kShowFlag);
    // A parent that never had the flag set counts as closed.
    return v && *v;
}

void setShowFlag(host::Node& parent, bool open) {
    parent.setUserValue(kShowFlag, open);
}

void showBtn(const Params& p) {
    if (host::Node::isNull(p.parent))
        return;
    auto& parent = *p.parent;
    const bool open = showFlag(parent);
    const bool vertical = p.btnDir == "top" || p.btnDir == "bottom";
    const host::Vec2 dir = directionOf(p.btnDir);
    if (p.needBg)
        background(p, vertical, open);
    std::weak_ptr<host::Widget> weakParent = p.parent;
    for (size_t k = 0; k < p.btnName.size(); ++k) {
        const std::string& name = p.btnName[k];
        // Counting from 1 puts the first button one full step away from the parent's origin. With
        // "left" and a distance of 80, the second one goes to x = -160.
        const float i = static_cast<float>(k + 1);
        auto button = std::dynamic_pointer_cast<host::Widget>(parent.getChildByName(name));
        if (!button) {
            auto b = host::Button::create(name, name, "", host::TextureResType::Plist);
            b->setAnchorPoint({0, 0});
            b->setPosition(0, 0);
            b->setPressedActionEnabled(true);
            auto func = p.btnFunc;
            UIRedPoint::addUIPoint(b, [func](host::Widget& sender, host::TouchEventType) {
                if (func)
                    func(sender);
            });
            parent.addChild(b, -1, name);
            button = b;
        }
        button->stopAllActions();
        // Touch stays off while the button moves; the callback at the end of the move decides
        // whether it comes back.
        button->setTouchEnabled(false);
        const host::Vec2 fan{dir.x * p.btnDis * i, dir.y * p.btnDis * i + (name == "main_bag" ? 5.0f : 0.0f)};
        const host::Vec2 target = open ? fan : host::Vec2{0, 0};
        // Each call starts from the opposite end, wherever an interrupted move had left the
        // button.
        button->setPosition(open ? host::Vec2{0, 0} : fan);
        if (p.runAction) {
            // The button owns this action, so a strong pointer inside it would keep the button
            // alive for as long as the action exists.
            std::weak_ptr<host::Widget> weakButton = button;
            button->runAction(host::Sequence::create({host::EaseSineOut::create(host::MoveTo::create(kSeconds, target)),
                                                      host::CallFunc::create([weakParent, weakButton] {
                                                          auto c = weakParent.lock();
                                                          auto b = weakButton.lock();
                                                          if (!c || !b)
                                                              return;
                                                          // The flag of that moment: the caller may have flipped it
                                                          // meanwhile.
                                                          b->setTouchEnabled(showFlag(*c));
                                                          b->setVisible(showFlag(*c));
                                                      })}));
        } else {
            // Without animation the button goes straight to its end position, and touch follows
            // the flag read at the start.
            button->setPosition(target);
            button->setTouchEnabled(open);
        }
        button->setVisible(open);
    }
    if (p.touchGroup)
        listenOutside(p);
}

} // namespace UIBtnExtra
