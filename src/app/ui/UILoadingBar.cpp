/*
 * Turns a plain picture into a bar by moving it into a clipping layout whose width follows value
 * over maximum, with a label on top. wrap, called from create, builds these parts and takes the
 * picture's place in its parent. Value, maximum and clip width change together in setPercent,
 * which the animation calls once per step. setPercentWithAnimation plans one or two legs, and
 * animateTo runs each as a tagged action, so a new run replaces the current one.
 */
#include "app/ui/UILoadingBar.h"

#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "host/Action.h"
#include "host/Guard.h"

#include <algorithm>
#include <cmath>

namespace {

double maxOrHundred(std::optional<double> max) {
    return max && std::isfinite(*max) && *max != 0 ? *max : 100;
}

double wholeValue(double v) {
    // Within 9e15 a double holds whole numbers exactly and the later cast to int64_t cannot
    // overflow; NaN and infinity become 0.
    return std::isfinite(v) ? std::round(std::clamp(v, -9e15, 9e15)) : 0;
}

} // namespace

UILoadingBarPtr UILoadingBar::create(const host::WidgetPtr& image) {
    // wrap needs shared_from_this, which works only once a shared_ptr owns the bar, so it cannot
    // run in the constructor.
    auto bar = std::make_shared<UILoadingBar>();
    if (!host::Node::isNull(image))
        bar->wrap(image);
    return bar;
}

void UILoadingBar::wrap(const host::WidgetPtr& image) {
    m_image = image;
    setName(image->getName());
    setAnchorPoint(image->getAnchorPoint());
    setPosition(image->getPosition());
    // The bar has taken over the old name, so the picture gets another and a lookup by the old one
    // finds the bar.
    image->setName("imageui");
    m_pictureSize = image->getContentSize();

    util::LabelParams lp;
    lp.font = kLabelFont;
    lp.fontSize = 24;
    lp.color = host::Color3B{255, 255, 255};
    lp.anchor = host::Vec2{0.5f, 0.5f};
    m_label = util::newUILabel(lp);
    m_clip = host::Layout::create();
    m_clip->setName("layout");
    m_clip->setContentSize(m_pictureSize);
    // The left edge is the fixed point: anchored there, half a width left of the bar's origin, the
    // clip shrinks from the right while the picture inside stays put.
    m_clip->setAnchorPoint({0, 0.5f});
    m_clip->setPosition(-m_pictureSize.width / 2, 0);
    m_clip->setClippingEnabled(true);

    if (host::NodePtr parent = image->getParentPtr()) {
        int z = image->getLocalZOrder();
        image->removeFromParent(false);
        parent->addChild(shared_from_this(), z);
    }
    m_clip->addChild(image);
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    addChild(m_clip);
    addChild(m_label, 5);
    setPercent(0, 100);
}

UILoadingBar& UILoadingBar::setPercent(double value, std::optional<double> max) {
    m_value = wholeValue(value);
    m_max = maxOrHundred(max);
    // 30 of 120 gives 0.25, so a picture 200 wide shows 50. Only the clip is limited: 150 of 100
    // fills it, while the label is still given 150.
    double fraction = std::clamp(m_value / m_max, 0.0, 1.0);
    if (m_clip)
        m_clip->setContentSize({static_cast<float>(m_pictureSize.width * fraction), m_pictureSize.height});
    redrawLabel();
    return *this;
}

void UILoadingBar::redrawLabel() {
    if (!m_label)
        return;
    std::string text = util::formatText(m_format, {static_cast<int64_t>(m_value), m_max});
    if (!m_format2.empty())
        text += util::formatText(m_format2, {100 * m_value / m_max});
    m_label->setString(text);
}

void UILoadingBar::setProgressTime(double seconds) {
    if (std::isfinite(seconds) && seconds > 0)
        m_progressTime = seconds;
}

UILoadingBar& UILoadingBar::setFormatString(const std::optional<std::string>& format) {
    if (format) {
        m_format = *format;
        redrawLabel();
    }
    return *this;
}

UILoadingBar& UILoadingBar::setFormat2String(const std::optional<std::string>& format) {
    if (format) {
        m_format2 = *format;
        redrawLabel();
    }
    return *this;
}

UILoadingBar& UILoadingBar::setLabelVisible(bool visible) {
    if (visible != m_labelVisible) {
        m_labelVisible = visible;
        if (m_label)
            m_label->setVisible(visible);
    }
    return *this;
}

UILoadingBar& UILoadingBar::setFontSize(float size) {
    if (m_label)
        m_label->setFontSize(size);
    return *this;
}

UILoadingBar& UILoadingBar::setTextColor(host::Color3B colour) {
    if (m_label)
        m_label->setTextColor({colour.r, colour.g, colour.b, 255});
    return *this;
}

UILoadingBar& UILoadingBar::enableOutline(host::Color4B colour, int width) {
    if (m_label)
        m_label->enableOutline(colour, width);
    return *this;
}

UILoadingBar& UILoadingBar::setPerUnitCallBack(PerUnit callback) {
    m_perUnit = std::move(callback);
    return *this;
}

void UILoadingBar::setPercentWithAnimation(double value, std::optional<double> max, Done done, const Step& step) {
    double m = maxOrHundred(max);
    // At 80 of 100, a call for 30 of 200 runs up to 100, drops to 0 of 200 and climbs to 30. done
    // is passed on to the second leg only, step to both.
    if (m != m_max && m_max > 0) {
        // Fill up under the old maximum first, then start again from empty under the new one.
        double newValue = value;
        animateTo(
            m_max, m_max,
            [this, newValue, m, done, step] {
                setPercent(0, m);
                animateTo(newValue, m, done, step);
            },
            step);
        return;
    }
    animateTo(value, m, std::move(done), step);
}

void UILoadingBar::animateTo(double target, double max, Done done, const Step& step) {
    if (isReleased())
        return;
    stopActionByTag(kAnimationTag);
    target = wholeValue(target);
    // With nothing to animate, done is called before this function returns, and neither step nor
    // the per-unit callback is called.
    if (m_value == target) {
        setPercent(target, max);
        if (done)
            host::guarded("loading bar done", done);
        return;
    }
    // A time that is not a whole number of frames runs the nearest count, the last on the target.
    const int steps = std::max(1, static_cast<int>(std::lround(m_progressTime * 60)));
    struct Run {
        int count = 0;
        double current = 0;
    };
    // Holds the unrounded position, because setPercent rounds: going from 0 to 10 in 30 steps adds
    // a third each time, and adding that to the rounded value would stay at 0.
    auto run = std::make_shared<Run>();
    run->current = m_value;
    const double increment = (target - m_value) / steps;
    auto oneStep = host::CallFunc::create([this, run, steps, increment, target, max, step] {
        double fraction;
        if (++run->count >= steps) {
            setPercent(target, max);
            fraction = target / max;
        } else {
            run->current += increment;
            setPercent(run->current, max);
            fraction = run->current / max;
        }
        if (step)
            step(fraction);
        if (m_perUnit) {
            auto perUnit = m_perUnit;
            perUnit(*this);
        }
    });
    auto body = host::Sequence::create({host::DelayTime::create(1.0 / 60), oneStep});
    std::vector<host::ActionPtr> parts{host::Repeat::create(body, static_cast<unsigned>(steps))};
    // done follows the repeat in the same sequence, so a run stopped by a newer one does not reach
    // it.
    if (done)
        parts.push_back(host::CallFunc::create(std::move(done)));
    auto action = host::Sequence::create(std::move(parts));
    action->setTag(kAnimationTag);
    runAction(action);
}
