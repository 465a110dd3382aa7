/*
 * Shared helpers for the tip modules: finding and binding widgets, reading JSON fields, sending
 * script requests and filling lists. Widget helpers go through child, so a missing widget or one
 * of another kind usually means that nothing is done. Closing a tip is an event sent through
 * NetClient, not a direct call on the manager.
 */
#include "app/tips/TipsModule.h"

#include "app/Notify.h"
#include "app/ui/AlertCheckbox.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "host/CheckBox.h"
#include "host/Text.h"

namespace TipsModuleUtil {

namespace {
constexpr const char* kRichLabel = "richLabel";
} // namespace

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
    // The touch event type is ignored: the action runs each time the shared handler calls back.
    UIRedPoint::addUIPoint(widget, [action = std::move(action)](host::Widget&, host::TouchEventType) { action(); });
}

std::optional<std::string> text(const nlohmann::json& value) {
    if (value.is_string())
        return value.get<std::string>();
    // Integers are tested before other numbers so that they never pass through double, which would
    // turn 9007199254740993 into 9007199254740992. Booleans, null, arrays and objects give
    // nothing.
    if (value.is_number_integer())
        return std::to_string(value.get<int64_t>());
    if (value.is_number())
        return util::numberText(value.get<double>());
    return std::nullopt;
}

std::optional<std::string> text(const nlohmann::json& fields, const std::string& key) {
    if (!fields.is_object())
        return std::nullopt;
    auto it = fields.find(key);
    if (it == fields.end())
        return std::nullopt;
    return text(*it);
}

int intField(const nlohmann::json& r, const char* key, int fallback) {
    auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<int>() : fallback;
}

void sendScript(const std::string& path, const nlohmann::json& object) {
    NetClient.PushScriptTable(path, util::encode(object));
}

void fillRichRows(const TipRecord& self, const std::string& listName, std::vector<std::string> rows, host::Vec2 at) {
    auto list = child<UITableView>(self, listName);
    if (!list)
        return;
    const float width = list->getContentSize().width;
    // The rows outlive this call because the table asks for cells later; the callback holds them
    // through a shared pointer, so copying it does not copy the texts.
    auto shared = std::make_shared<const std::vector<std::string>>(std::move(rows));
    // Cells are built as they come into view and reused: the label of a reused cell is refilled.
    list->reloadData(static_cast<double>(shared->size()), [shared, width, at](host::Widget& cell) {
        // Entry indexes start at 1: with three rows, 1 to 3 map to elements 0 to 2, and anything
        // else leaves the cell as it is.
        const int64_t i = UITableView::entryIndexOf(cell);
        if (i < 1 || i > static_cast<int64_t>(shared->size()))
            return;
        // The label is found again by the name it was created with. If the two names differed, a
        // reused cell would get another label on top of the old one at each refill.
        auto label = std::dynamic_pointer_cast<UIRichLabel>(cell.getChildByName(kRichLabel));
        if (!label) {
            UIRichLabel::Options o;
            o.size = {width, 30};
            o.space = 3;
            o.name = kRichLabel;
            label = UIRichLabel::create(o);
            cell.addChild(label);
        }
        label->setPosition(at);
        label->setRichLabel((*shared)[static_cast<size_t>(i - 1)], std::nullopt, 18.f);
    });
}

host::WidgetPtr checkBoxOf(const TipRecord& self, host::Vec2 at) {
    // A box made by an earlier call is found here by its name, so calling twice does not add a
    // second one.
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
    // A box from checkBoxOf may be an AlertCheckbox or a widget of the layout, so both kinds are
    // tried. Null or any other kind counts as not ticked.
    if (auto* own = dynamic_cast<AlertCheckbox*>(box.get()))
        return own->isSelected();
    if (auto* plain = dynamic_cast<host::CheckBox*>(box.get()))
        return plain->isSelected();
    return false;
}

} // namespace TipsModuleUtil
