/*
 * Turns a place number into an angle, the angle into a forward leg measured from m_angle, and the
 * leg into one tagged action sequence on the pointer. spin() stores the target as m_angle when the
 * spin starts, not when it ends, so the next plan() already measures from where the pointer is
 * going to rest.
 */
#include "app/panels/events/WheelSpin.h"

#include "host/Action.h"
#include "host/Log.h"

#include <string>
#include <utility>

int WheelSpin::places() const {
    return m_wheel == Wheel::Segments ? 10 : 8;
}

std::optional<double> WheelSpin::angleOf(int64_t index) const {
    if (index < 1 || index > places())
        return std::nullopt;
    const double i = static_cast<double>(index);
    return m_wheel == Wheel::Segments ? 36 * i - 15 : 45 * (i - 1);
}

std::optional<WheelSpin::Leg> WheelSpin::plan(int64_t index) const {
    auto target = angleOf(index);
    if (!target)
        return std::nullopt;
    Leg leg;
    leg.target = *target;
    leg.extra = *target - m_angle;
    // Going from 345 to 21 gives -324, which becomes a leg of 36 degrees lasting 36 / 270, about
    // 0.13 seconds. Both angles lie between 0 and 345, so adding one turn is enough.
    if (leg.extra <= 0)
        leg.extra += 360;
    leg.seconds = leg.extra / kDegreesPerSecond;
    return leg;
}

bool WheelSpin::spinning() const {
    auto p = m_pointer.lock();
    return p && !host::Node::isNull(p) && p->getActionByTag(kTag) != nullptr;
}

std::optional<WheelSpin::Leg> WheelSpin::spin(const host::NodePtr& pointer, int64_t index, std::function<void()> done) {
    auto leg = plan(index);
    if (!leg) {
        host::log("wheel: no place " + std::to_string(index) + " on a wheel of " + std::to_string(places()));
        return std::nullopt;
    }
    if (host::Node::isNull(pointer)) {
        // Nothing to turn: the spin still ends, so the server hears of it and the draw unlocks.
        m_angle = leg->target;
        if (done)
            done();
        return leg;
    }
    // m_restRotation belongs to the last pointer spun, so a different pointer must not be moved by
    // it.
    if (auto old = m_pointer.lock(); old == pointer && pointer->getActionByTag(kTag)) {
        pointer->stopActionByTag(kTag);
        pointer->setRotation(m_restRotation);
    }
    m_angle = leg->target;
    m_pointer = pointer;
    // Counted from the node's own rotation, which keeps growing, while m_angle stays within one
    // turn: from rotation 0 to segment 1 this is 0 + 1440 + 21 = 1461.
    m_restRotation = pointer->getRotation() + kTurns + static_cast<float>(leg->extra);
    std::weak_ptr<host::Node> weak = pointer;
    auto end = host::CallFunc::create([weak, done = std::move(done)] {
        auto p = weak.lock();
        if (!p || host::Node::isNull(p))
            return;
        // Run after the action is done with: done may start the next spin.
        p->stopAllActions();
        if (done)
            done();
    });
    auto turns = host::RotateBy::create(kTurnsSeconds, kTurns);
    auto last =
        host::EaseIn::create(host::RotateBy::create(leg->seconds, static_cast<float>(leg->extra)), leg->seconds);
    auto all = host::Sequence::create({turns, last, end});
    all->setTag(kTag);
    pointer->runAction(all);
    return leg;
}
