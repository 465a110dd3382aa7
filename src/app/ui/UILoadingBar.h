// A bar made from a layout picture: the picture is clipped from the left to the part filled, with
// an optional animation between values and a label of the numbers centred on it.
#pragma once
#include "host/Layout.h"
#include "host/Text.h"

#include <functional>
#include <optional>
#include <string>

class UILoadingBar;
using UILoadingBarPtr = std::shared_ptr<UILoadingBar>;

class UILoadingBar : public host::Widget {
public:
    static constexpr int kAnimationTag = 0x5b4e;
    static constexpr const char* kLabelFont = "DFYuan.ttf";
    using Done = std::function<void()>;
    using Step = std::function<void(double fraction)>;
    using PerUnit = std::function<void(UILoadingBar& bar)>;

    // Wraps the picture: the bar takes its name, anchor, position and place in its parent.
    static UILoadingBarPtr create(const host::WidgetPtr& image);
    UILoadingBar() = default;
    const char* typeName() const override { return "UILoadingBar"; }

    // A max that is absent, 0 or not a number counts as 100; the value is rounded.
    UILoadingBar& setPercent(double value, std::optional<double> max = std::nullopt);
    void setPercentWithAnimation(double value, std::optional<double> max, Done done = {}, const Step& step = {});
    // Seconds of an animation, when above 0.
    void setProgressTime(double seconds);
    UILoadingBar& setFormatString(const std::optional<std::string>& format);
    UILoadingBar& setFormat2String(const std::optional<std::string>& format);
    UILoadingBar& setLabelVisible(bool visible);
    UILoadingBar& setFontSize(float size);
    UILoadingBar& setTextColor(host::Color3B colour);
    UILoadingBar& enableOutline(host::Color4B colour, int width);
    // 100 x value / max.
    double getPercent() const { return 100 * m_value / m_max; }
    UILoadingBar& setPerUnitCallBack(PerUnit callback);
    // The picture's size (the bar itself is a point at the picture's centre).
    host::Size getContentSize() const { return m_pictureSize; }
    const host::TextPtr& getLabel() const { return m_label; }
    double getValue() const { return m_value; }
    double getMax() const { return m_max; }
    const host::LayoutPtr& getClip() const { return m_clip; }

private:
    void wrap(const host::WidgetPtr& image);
    void redrawLabel();
    void animateTo(double target, double max, Done done, const Step& step);

    host::WidgetPtr m_image;
    host::Size m_pictureSize;
    host::LayoutPtr m_clip;
    host::TextPtr m_label;
    std::string m_format = "%d/%d", m_format2;
    bool m_labelVisible = true;
    double m_value = 0, m_max = 100;
    PerUnit m_perUnit;
    double m_progressTime = 1;
};
