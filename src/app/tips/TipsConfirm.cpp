#include "app/tips/TipsConfirm.h"

#include "app/Const.h"
#include "app/ui/AlertCheckbox.h"
#include "app/ui/UIRichLabel.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/ListView.h"
#include "host/Text.h"

using namespace TipsModuleUtil;

namespace {
constexpr float kLineHeight = 60;
constexpr float kLineSpace = 3;
constexpr float kLineFont = 20;
} // namespace

namespace TipsConfirmUtil {

void press(const std::string& tipKey, const std::function<void()>* callback, const std::optional<std::string>& checkKey,
           const std::weak_ptr<host::Widget>& box) {
    if (callback && *callback)
        (*callback)();
    if (checkKey) {
        auto b = box.lock();
        if (b && !b->isReleased() && isTicked(b))
            NetClient.AlertCheckbox[*checkKey] = true;
    }
    hideTips(tipKey);
}

std::optional<std::string> checkKeyOf(const NotifyEvent& event) {
    auto it = event.fields.find("checkBox");
    if (it != event.fields.end() && it->is_string())
        return it->get<std::string>();
    return std::nullopt;
}

void bindButton(const TipRecord& self, const char* name, const NotifyEvent& event, const std::string& fallback,
                const char* callback, const std::optional<std::string>& checkKey, const host::WidgetPtr& box) {
    auto button = child<host::Button>(self, name);
    if (!button)
        return;
    // A refilled tip mostly keeps its titles: laying out the same title again is wasted.
    const std::string title = text(event.fields, name).value_or(fallback);
    if (title.empty() || button->getTitleText() != title)
        button->setTitleText(title);
    std::function<void()> cb;
    if (const auto* f = event.ref<std::function<void()>>(callback))
        cb = *f;
    std::weak_ptr<host::Widget> weakBox = box;
    onTap(button, [key = self.str, cb, checkKey, weakBox] { press(key, cb ? &cb : nullptr, checkKey, weakBox); });
}

bool applyRemembered(const std::string& tipKey, const NotifyEvent& event, const std::optional<std::string>& checkKey,
                     const host::WidgetPtr& box) {
    if (!checkKey)
        return false;
    box->setVisible(true);
    auto it = NetClient.AlertCheckbox.find(*checkKey);
    if (it == NetClient.AlertCheckbox.end() || !it->second)
        return false;
    if (const auto* confirm = event.ref<std::function<void()>>("confirmCallBack"); confirm && *confirm)
        (*confirm)();
    hideTips(tipKey);
    return true;
}

} // namespace TipsConfirmUtil

void TipsConfirm::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    const std::string key = self.str;
    onTap(child<host::Widget>(self, "panel_close"), [key] { hideTips(key); });
    host::WidgetPtr box = checkBoxOf(self, {240, 140});
    const std::optional<std::string> checkKey = TipsConfirmUtil::checkKeyOf(event);
    TipsConfirmUtil::bindButton(self, "btnConfirm", event, std::string(Const::str_titletext_confirm), "confirmCallBack",
                                checkKey, box);
    TipsConfirmUtil::bindButton(self, "btnCancel", event, std::string(Const::str_titletext_cancel), "cancelCallBack",
                                checkKey, box);

    auto message = event.fields.find("lblConfirm");
    if (message != event.fields.end() && message->is_string()) {
        if (auto label = child<host::Text>(self, "lbl_confirm_content"))
            label->setString(message->get<std::string>());
    } else if (message != event.fields.end() && message->is_array()) {
        if (auto list = child<host::ListView>(self, "list_confirm_content")) {
            list->removeAllItems();
            int n = 0;
            for (const auto& line : *message) {
                ++n;
                UIRichLabel::Options o;
                o.size = {list->getContentSize().width, kLineHeight};
                o.space = kLineSpace;
                o.name = "hintMsg" + std::to_string(n);
                auto rich = UIRichLabel::create(o);
                rich->setName("hintMsg" + std::to_string(n));
                rich->setRichLabel(line.is_string() ? line.get<std::string>() : std::string(), std::nullopt, kLineFont);
                list->pushBackCustomItem(rich);
            }
        }
    }
    TipsConfirmUtil::applyRemembered(key, event, checkKey, box);
}

void TipsConfirm::clearForRefill(TipRecord& self, const NotifyEvent& event) {
    // The layout's message label is empty and its list holds no line; the titles and taps of the
    // buttons are set by every initView.
    auto message = event.fields.find("lblConfirm");
    const bool text = message != event.fields.end() && message->is_string();
    if (auto label = child<host::Text>(self, "lbl_confirm_content"); label && !text && !label->getString().empty())
        label->setString("");
    if (auto list = child<host::ListView>(self, "list_confirm_content"); list && !list->getItems().empty())
        list->removeAllItems();
    if (auto box = child<AlertCheckbox>(self, "checkBox")) {
        if (box->isSelected())
            box->setSelected(false);
        box->setVisible(false);
    }
}
