/*
 * Runs a marquee band that shows one queued message at a time. onMessage queues the text and calls
 * drawNext, which does nothing while a line is still on show; when that line's actions end, finish
 * removes it, pops its entry and draws the next or hides the band. The queue, the clip and the
 * current line are kept as user values on the band, and the entry on show stays at the queue's
 * front until finish.
 */
#include "app/ui/UIAnimation.h"

#include "app/init.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/Effects.h"
#include "host/Action.h"
#include "host/Layout.h"

namespace UIAnimation {
namespace {

MarqueeQueue& queue(host::Node& band) {
    if (!band.getUser<MarqueeQueue>(kQueue))
        band.setUserValue(kQueue, MarqueeQueue{});
    return *const_cast<MarqueeQueue*>(band.getUser<MarqueeQueue>(kQueue));
}

// Kept through a weak handle and made again once the old clip is gone. It takes the band's size at
// the moment it is made.
host::LayoutPtr clipOf(host::Widget& band) {
    if (const auto* w = band.getUser<std::weak_ptr<host::Layout>>(kClip))
        if (auto clip = w->lock(); clip && !clip->isReleased())
            return clip;
    auto clip = host::Layout::create();
    clip->setClippingEnabled(true);
    clip->setContentSize(band.getContentSize());
    clip->setAnchorPoint({0, 0});
    clip->setPosition(0, 0);
    band.addChild(clip);
    band.setUserValue(kClip, std::weak_ptr<host::Layout>(clip));
    band.setUserValue("size", band.getContentSize());
    return clip;
}

void drawNext(const host::WidgetPtr& band, NoticeDrawParam param);

void finish(const std::weak_ptr<host::Widget>& weakBand, const std::weak_ptr<host::Node>& weakLine,
            const NoticeDrawParam& param) {
    auto band = weakBand.lock();
    if (!band || band->isReleased())
        return;
    if (auto line = weakLine.lock())
        line->removeFromParent();
    // Must come before drawNext, which returns at once while lastMsg still finds a line.
    band->clearUserValue(kLastMsg);
    auto& q = queue(*band);
    if (!q.empty())
        q.pop_front();
    // The next entry brings its own text and click handler, but colour and direction carry over
    // from the param of the line that just ended.
    if (!q.empty())
        drawNext(band, param);
    else
        band->setVisible(false);
}

// Takes param by value because it resets the parent in its own copy, which the closing callback
// then captures.
void drawNext(const host::WidgetPtr& band, NoticeDrawParam param) {
    auto& q = queue(*band);
    if (lastMsg(*band) || q.empty())
        return;
    const MarqueeEntry entry = q.front();
    auto clip = clipOf(*band);
    UIRichLabel::Options o;
    o.ignoreSize = true;
    o.space = 2;
    auto line = UIRichLabel::create(o);
    auto colour = param.htmlcolor ? UIAlertAttrPlus::htmlColour(*param.htmlcolor) : std::nullopt;
    std::string markup = colour ? "<font color=" + *colour + ">" + entry.msg + "</font>" : entry.msg;
    host::Size text = line->setRichLabel(markup, std::string("alert"), kFontSize);
    line->setAnchorPoint({0.5f, 0.5f});
    clip->addChild(line, 1);
    util::addEffect(line, "spriteEffect", AVATAR_RES::EFFECT, kEffectId, util::OptionalPos{170, -190});

    const host::Size size = band->getContentSize();
    const bool horizontal = param.dir == "h";
    if (horizontal)
        line->setPosition(size.width + text.width / 2, size.height / 2);
    else
        line->setPosition(0, 0);
    if (entry.onClick) {
        line->setTouchEnabled(true);
        auto click = entry.onClick;
        line->addClickEventListener([click](host::Widget&) { click(); });
    }
    band->setUserValue(kLastMsg, std::weak_ptr<host::Node>(line));

    std::weak_ptr<host::Widget> weakBand = band;
    std::weak_ptr<host::Node> weakLine = line;
    param.parent.reset(); // the band is reached through its weak handle only
    auto done = host::CallFunc::create([weakBand, weakLine, param] { finish(weakBand, weakLine, param); });
    if (horizontal) {
        // Time for each of two equal legs, so the speed stays constant. With a band 600 wide and a
        // text 200 wide, the centre goes from 700 to 300 to -100: 400 per leg, or 400 / kSpeed.
        const double t = (size.width + text.width) / (2 * kSpeed);
        line->runAction(host::Sequence::create({host::MoveTo::create(t, {size.width / 2, size.height / 2}),
                                                host::MoveTo::create(t, {-text.width / 2, size.height / 2}), done}));
    } else {
        // Takes 5 seconds whatever the text's length: 1 to move in, 3 at rest and 1 to move up by
        // 30.
        line->runAction(host::Sequence::create(
            {host::EaseExponentialOut::create(host::MoveTo::create(1, {size.width / 2, 0})), host::DelayTime::create(3),
             host::EaseExponentialOut::create(host::MoveTo::create(1, {size.width / 2, 30})), done}));
    }
}

} // namespace

// Unlike queue(), this does not create a queue, so a band that never had one gives nullptr.
const MarqueeQueue* queueOf(const host::Node& band) {
    return band.getUser<MarqueeQueue>(kQueue);
}

host::NodePtr lastMsg(const host::Node& band) {
    if (const auto* w = band.getUser<std::weak_ptr<host::Node>>(kLastMsg))
        if (auto n = w->lock(); n && !n->isReleased())
            return n;
    return nullptr;
}

void onMessage(const NoticeDrawParam& param) {
    if (host::Node::isNull(param.parent))
        return;
    auto band = param.parent;
    auto& q = queue(*band);
    if (param.msg)
        q.push_back({UIAlertAttrPlus::shownText(*param.msg), param.onClick});
    // Over the cap the oldest waiting entry goes. While a line is on show the front entry is its
    // own and is skipped, as finish will pop it later.
    while (q.size() > kQueueCap)
        q.erase(q.begin() + (lastMsg(*band) ? 1 : 0));
    clipOf(*band);
    drawNext(band, param);
    // An empty band draws no background over what lies below it.
    band->setVisible(lastMsg(*band) != nullptr);
}

} // namespace UIAnimation
