/*
 * Drives a loading bar and its label from loosely typed JSON values, either at once or in small
 * timed steps. Both setters clean their input with wholeOf and maxOf, then keep m_value, m_max and
 * m_percent as the state that is drawn. The animation changes these same fields step by step, so
 * the getters return in-between values during a run. Its step function captures this, which is why
 * the destructor stops the action.
 */
#include "app/ui/UIProgressBar.h"

#include "app/util/NumberText.h"
#include "host/Action.h"

#include <cmath>

namespace {

// The number 7.9 gives 7 but the text "7.9" gives 8. The clamp keeps the result below 2^53, up to
// which a double holds every whole number exactly.
double wholeOf(const nlohmann::json& v) {
    if (v.is_number()) {
        double d = v.get<double>();
        return std::isfinite(d) ? std::floor(std::clamp(d, -9e15, 9e15)) : 0;
    }
    if (v.is_string()) {
        auto n = util::toNumber(v.get<std::string>());
        return n && std::isfinite(*n) ? std::round(std::clamp(*n, -9e15, 9e15)) : 0;
    }
    return 0;
}

std::optional<double> numberOf(const nlohmann::json& v) {
    if (v.is_number()) {
        double d = v.get<double>();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (v.is_string()) {
        auto n = util::toNumber(v.get<std::string>());
        return n && std::isfinite(*n) ? n : std::nullopt;
    }
    return std::nullopt;
}

// A maximum not above 0 would divide by zero: it counts as 100.
double maxOf(const nlohmann::json& v) {
    auto n = numberOf(v);
    return n && *n > 0 ? *n : 100;
}

} // namespace

UIProgressBar::UIProgressBar(const host::LoadingBarPtr& bar, const std::optional<std::string>& labelName) : m_bar(bar) {
    if (m_bar && labelName)
        m_label = std::dynamic_pointer_cast<host::Text>(m_bar->getChildByName(*labelName));
}

UIProgressBar::~UIProgressBar() {
    if (!host::Node::isNull(m_bar))
        m_bar->stopActionByTag(kAnimationTag);
}

void UIProgressBar::showPercent(double percent) {
    if (host::Node::isNull(m_bar))
        return;
    m_bar->setPercent(static_cast<float>(percent));
    // At a width of 200 the limit is 1000 / 200 = 5 per cent; a width of 0 hides the bar and skips
    // the division.
    float width = m_bar->getContentSize().width;
    // Shown only while the filled part is wider than 10 pixels.
    m_bar->setVisible(width > 0 && percent > 1000.0 / width);
}

void UIProgressBar::showLabel(double value, double max) {
    if (!host::Node::isNull(m_label))
        m_label->setString(util::numberText(value) + "/" + util::numberText(max));
}

void UIProgressBar::setPercentByMaxValue(const nlohmann::json& value, const nlohmann::json& max) {
    double v = wholeOf(value);
    double m = maxOf(max);
    showLabel(v, m);
    m_value = v;
    m_max = m;
    m_percent = v * 100 / m;
    showPercent(m_percent);
}

void UIProgressBar::setPercentWithAnimation(const nlohmann::json& value, const nlohmann::json& max,
                                            std::function<void()> done) {
    if (host::Node::isNull(m_bar))
        return;
    // A run cut short leaves the fields where its last step put them, and the new run starts from
    // there. The done callback of the stopped run is not called.
    m_bar->stopActionByTag(kAnimationTag);
    const double v = wholeOf(value);
    const double m = maxOf(max);
    bool wrap = m > m_max || v < m_value;
    // m_max is 0 only until the first values are set, so the first call draws at once instead of
    // animating.
    if (m_max == 0) {
        m_max = m;
        setPercentByMaxValue(v, m);
        return;
    }
    if (v == m_value && m == m_max)
        return;
    double steps, increment;
    if (wrap) {
        // One step per per cent: the rest of the old bar plus the filled part of the new. From
        // 80/100 to 30/200 that is 100 - 80 + 15 = 35 steps, each adding (100 - 80 + 30) / 35,
        // about 1.43.
        steps = std::floor(100 - 100 * m_value / m_max + 100 * v / m);
        if (!(steps > 0))
            steps = 1;
        increment = (m_max - m_value + v) / steps;
    } else {
        steps = std::floor(100 * (v - m_value) / m);
        // A change of less than one per cent still needs a step, and a count of 0 would break the
        // division.
        if (!(steps > 0))
            steps = 1;
        increment = (v - m_value) / steps;
    }
    // Keeps the cast to unsigned below in range.
    steps = std::min(steps, 1e6);
    struct Run {
        unsigned count = 0;
        bool wrap = false;
    };
    auto run = std::make_shared<Run>();
    run->wrap = wrap;
    const unsigned total = static_cast<unsigned>(steps);
    auto oneStep = host::CallFunc::create([this, run, total, increment, v, m] {
        // Past the old maximum the bar starts again from zero under the new one; clearing the flag
        // makes this happen at most once in a run.
        if (run->wrap && m_value > m_max) {
            m_value = 0;
            m_max = m;
            m_percent = 0;
            run->wrap = false;
        }
        m_value += increment;
        showLabel(std::floor(m_value), m_max);
        m_percent += 1;
        showPercent(m_percent);
        // The last step writes the exact target over the sums, removing what the rounded step
        // count left over.
        if (++run->count >= total) {
            showLabel(v, m);
            m_value = v;
            m_max = m;
            m_percent = v * 100 / m;
            showPercent(m_percent);
        }
    });
    auto body = host::Sequence::create({host::DelayTime::create(1.0 / 60), oneStep});
    std::vector<host::ActionPtr> parts{host::Repeat::create(body, total)};
    if (done)
        parts.push_back(host::CallFunc::create(std::move(done)));
    auto action = host::Sequence::create(std::move(parts));
    action->setTag(kAnimationTag);
    m_bar->runAction(action);
}
