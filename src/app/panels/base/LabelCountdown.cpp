#include "app/panels/base/LabelCountdown.h"

#include "app/util/Format.h"
#include "host/Action.h"
#include "host/Clock.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

void LabelCountdown::start(const host::NodePtr& label, int64_t seconds, Tick tick, End end) {
    if (host::Node::isNull(label))
        return;
    label->stopAllActionsByTag(kTag);
    if (seconds <= 0) {
        if (end)
            end(*label);
        return;
    }
    if (tick)
        tick(*label, seconds);
    // Counted from the start's own instant, not from the whole second it fell in: a start late in
    // a second would read one lower at its first tick. The slack takes a tick that comes a hair
    // before the wall clock's full second.
    const double startWall = host::Clock::wallTime();
    auto step =
        host::CallFuncN::create([seconds, startWall, tick = std::move(tick), end = std::move(end)](host::Node* n) {
            if (host::Node::isNull(n))
                return;
            constexpr double kSlack = 0.01;
            const double passed = std::floor(host::Clock::wallTime() - startWall + kSlack);
            // A device clock set back never counts above the start.
            const int64_t now = passed <= 0 ? seconds : passed >= double(seconds) ? 0 : seconds - int64_t(passed);
            if (now > 0) {
                if (tick)
                    tick(*n, now);
                return;
            }
            // Stopped before end runs, so an end that starts a new countdown on the label keeps it.
            auto finish = end;
            n->stopAllActionsByTag(kTag);
            if (finish)
                finish(*n);
        });
    auto loop = host::RepeatForever::create(host::Sequence::create({host::DelayTime::create(1), step}));
    loop->setTag(kTag);
    label->runAction(loop);
}

void LabelCountdown::stop(const host::NodePtr& label) {
    if (!host::Node::isNull(label))
        label->stopAllActionsByTag(kTag);
}

bool LabelCountdown::running(const host::NodePtr& label) {
    return !host::Node::isNull(label) && label->getActionByTag(kTag) != nullptr;
}

void LabelCountdown::updateCount(const host::NodePtr& page, double seconds) {
    if (host::Node::isNull(page))
        return;
    auto label = std::dynamic_pointer_cast<host::Text>(page->findByName("labCount"));
    if (!label)
        return;
    // Any time left above 0 counts, as whole seconds.
    const double held = std::isfinite(seconds) ? std::clamp(std::ceil(seconds), 0.0, double(kMaxEventSeconds)) : 0.0;
    start(
        label, static_cast<int64_t>(held),
        [](host::Node& n, int64_t left) {
            if (auto* text = dynamic_cast<host::Text*>(&n))
                text->setString(util::setTimeFormat(left * 1000, 8));
        },
        [](host::Node& n) {
            if (auto* text = dynamic_cast<host::Text*>(&n))
                text->setString("活动已结束");
        });
}
