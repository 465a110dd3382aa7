#include "app/tips/TipsAlert.h"

#include "app/tips/TipsConfirm.h"
#include "app/ui/UIRichLabel.h"
#include "app/zuvek/GameColourRules.h"
#include "host/Text.h"
#include "host/Utf8.h"

#include <algorithm>

using namespace TipsModuleUtil;

namespace {
constexpr float kRichHeight = 30;
constexpr float kRichSpace = 10;
constexpr float kFont = 20;
} // namespace

void TipsAlert::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    const std::string key = self.str;
    host::WidgetPtr box = checkBoxOf(self, {120, 120});
    const std::optional<std::string> checkKey = TipsConfirmUtil::checkKeyOf(event);
    TipsConfirmUtil::bindButton(self, "btnConfirm", event, "是", "confirmCallBack", checkKey, box);

    auto message = event.fields.find("lblConfirm");
    auto label = child<host::Text>(self, "lbl_confirm_content");
    if (message != event.fields.end() && message->is_string() && label) {
        const std::string msg = message->get<std::string>();
        const float labelWidth = label->getContentSize().width;
        float width = kCharWidth * static_cast<float>(host::utf8::length(game::clearHtmlText(msg).first));
        const bool wraps = width > labelWidth;
        if (wraps)
            width = std::max(0.0f, labelWidth);
        label->setString("");
        auto rich = child<UIRichLabel>(self, "richtext");
        if (!rich) {
            UIRichLabel::Options o;
            o.size = {width, kRichHeight};
            o.space = kRichSpace;
            rich = UIRichLabel::create(o);
            rich->setAnchorPoint({0, 0});
            rich->setPosition(labelWidth / 2, label->getContentSize().height / 2);
            rich->setName("richtext");
            label->addChild(rich);
        }
        rich->getRichText()->setContentSize({width, kRichHeight});
        rich->setContentSize({width, kRichHeight});
        rich->setRichLabel(msg, std::nullopt, kFont);
        if (!wraps)
            rich->setPositionX(labelWidth / 2 - width / 2);
    }
    TipsConfirmUtil::applyRemembered(key, event, checkKey, box);
}
