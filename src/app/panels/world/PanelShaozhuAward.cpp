#include "app/panels/world/PanelShaozhuAward.h"

#include "app/GameEvent.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/util/Encoding.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

void shaozhuSetLabel(const host::WidgetPtr& root, const std::string& name, const std::optional<std::string>& value) {
    if (!value)
        return;
    if (auto label = HudPart::find<host::Text>(root, name))
        label->setString(*value);
}

// The option a button stands for is its tag; no request goes out for any other.
void shaozhuClaim(host::Widget& button) {
    const int id = button.getTag();
    if (id < 1 || id > static_cast<int>(PanelShaozhuAward::kOptions))
        return;
    nlohmann::ordered_json body{{"actionid", "getAward"}, {"params", {{"id", id}}}};
    NetClient.PushScriptTable(PanelShaozhuAward::kPath, util::encode(body));
}

} // namespace

int64_t PanelShaozhuAward::baseExp(const nlohmann::json& param) {
    if (!param.is_object())
        return 0;
    auto it = param.find("exp");
    if (it == param.end())
        return 0;
    // Whole numbers and digit texts exactly; other numbers (exponents, hexadecimal texts, values
    // past the range) through their value.
    if (auto whole = ScriptPanel::integer(*it))
        return *whole;
    const std::optional<double> n = ScriptPanel::number(*it);
    if (!n)
        return 0;
    constexpr double kEnd = 9223372036854775808.0; // 2^63
    if (*n >= kEnd)
        return std::numeric_limits<int64_t>::max();
    if (*n <= -kEnd)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::trunc(*n));
}

int64_t PanelShaozhuAward::optionExp(int64_t exp, int64_t multiplier) {
    int64_t out = 0;
    if (!__builtin_mul_overflow(exp, multiplier, &out))
        return out;
    return (exp < 0) != (multiplier < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

host::WidgetPtr PanelShaozhuAward::initView(const NotifyEvent& record) {
    m_root = UILayoutLoader::load(kLayout);
    if (!m_root)
        return nullptr;
    auto param = record.fields.find("mParam");
    // Without the server's record the layout's texts stay and no claim can be made. Any record or
    // list counts, even one without the fields.
    if (param == record.fields.end() || !(param->is_object() || param->is_array()))
        return m_root;
    shaozhuSetLabel(m_root, "lbl_pass_section", ScriptPanel::textOf(*param, "pass_title_str"));
    shaozhuSetLabel(m_root, "lbl_exp_total", ScriptPanel::textOf(*param, "exp_str"));
    util::asyncload(m_root, "bg", kBackdrop);
    const int64_t exp = baseExp(*param);
    for (std::size_t i = 0; i < kOptions; ++i) {
        const std::string n = std::to_string(i + 1);
        if (auto button = HudPart::find<host::Widget>(m_root, "btn_get" + n)) {
            button->setTag(static_cast<int>(i + 1));
            GameEvent::addClickEventListener(button, shaozhuClaim);
        }
        if (auto label = HudPart::find<host::Text>(m_root, "lbl_exp" + n))
            label->setString(std::to_string(optionExp(exp, kMultipliers[i])) + "经验");
        layOutOption(i + 1);
    }
    return m_root;
}

void PanelShaozhuAward::layOutOption(std::size_t option) const {
    const std::string n = std::to_string(option);
    auto box = HudPart::find<host::Widget>(m_root, "box_award" + n);
    auto cost = HudPart::find<host::Text>(m_root, "lbl_cost" + n);
    auto exp = HudPart::find<host::Text>(m_root, "lbl_exp" + n);
    if (!box || !cost || !exp)
        return;
    // The cost from the line's left end, the experience after it, the line as wide as both and
    // centred where the button stands.
    const float costWidth = cost->getContentSize().width, expWidth = exp->getContentSize().width;
    cost->setPositionX(cost->getAnchorPoint().x * costWidth);
    exp->setPositionX(costWidth + kLineGap + exp->getAnchorPoint().x * expWidth);
    box->setContentSize({costWidth + kLineGap + expWidth, kLineHeight});
    box->setAnchorPoint({0.5f, box->getAnchorPoint().y});
    if (auto button = HudPart::find<host::Widget>(m_root, "btn_get" + n))
        box->setPositionX(button->getPositionX());
}
