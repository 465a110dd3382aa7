// A controller over a host loading bar (0 to 100 per cent) and an optional label of the numbers,
// with a step animation that wraps through full when the maximum grows or the value drops.
#pragma once
#include "host/LoadingBar.h"
#include "host/Text.h"

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class UIProgressBar {
public:
    static constexpr int kAnimationTag = 0x5b4f;
    // The label is the bar's child of that name; without a name, no label.
    UIProgressBar(const host::LoadingBarPtr& bar, const std::optional<std::string>& labelName);
    // The animation steps this controller: it ends with it.
    ~UIProgressBar();
    UIProgressBar(const UIProgressBar&) = delete;
    UIProgressBar& operator=(const UIProgressBar&) = delete;

    // Value: a number cut to whole, a numeric text rounded, anything else 0; a max not above 0 is 100.
    void setPercentByMaxValue(const nlohmann::json& value, const nlohmann::json& max);
    void setPercentWithAnimation(const nlohmann::json& value, const nlohmann::json& max,
                                 std::function<void()> done = {});

    double getPercent() const { return m_percent; }
    double getValue() const { return m_value; }
    double getMax() const { return m_max; }
    const host::TextPtr& getLabel() const { return m_label; }

private:
    void showPercent(double percent);
    void showLabel(double value, double max);

    host::LoadingBarPtr m_bar;
    host::TextPtr m_label;
    double m_percent = 0, m_value = 0, m_max = 0;
};
