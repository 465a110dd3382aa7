#include "app/tips/TipsModule.h"

#include "app/Notify.h"
#include "app/ui/AlertCheckbox.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "host/CheckBox.h"
#include "host/Text.h"

namespace TipsModuleUtil {

void hideTips(const std::string& key) {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HIDE_TIPS, {{"str", key}}));
}

void setLabel(const TipRecord& self, const std::string& name, const std::string& value) {
    if (auto l = child<host::Text>(self, name))
        l->setString(value);
}

void onTap(const host::WidgetPtr& widget, std::function<void()> action) {
    if (!widget)
        return;
    widget->setTouchEnabled(true);
    UIRedPoint::addUIPoint(widget, [action = std::move(action)](host::Widget&, host::TouchEventType) { action(); });
}

std::optional<std::string> text(const nlohmann::json& fields, const std::string& key) {
    auto it = fields.find(key);
    if (it == fields.end())
        return std::nullopt;
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer())
        return std::to_string(it->get<int64_t>());
    if (it->is_number())
        return util::numberText(it->get<double>());
    return std::nullopt;
}

void sendScript(const std::string& path, const nlohmann::json& object) {
    NetClient.PushScriptTable(path, util::encode(object));
}

host::WidgetPtr checkBoxOf(const TipRecord& self, host::Vec2 at) {
    if (auto own = child<host::Widget>(self, "checkBox"))
        return own;
    auto box = AlertCheckbox::create("");
    box->setPosition(at);
    box->setName("checkBox");
    box->setVisible(false);
    box->setString("下次不再提示");
    self.xmlTips->addChild(box);
    return box;
}

bool isTicked(const host::WidgetPtr& box) {
    if (auto* own = dynamic_cast<AlertCheckbox*>(box.get()))
        return own->isSelected();
    if (auto* plain = dynamic_cast<host::CheckBox*>(box.get()))
        return plain->isSelected();
    return false;
}

} // namespace TipsModuleUtil
