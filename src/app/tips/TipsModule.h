// The contract of a pop-up tip: the tips manager builds a fresh module for every build of a tip,
// hands it the tip record and the show event, and forgets it when the tip goes.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Widget.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the manager knows of the tip on screen: its key and the root of its layout (absent when
// the layout did not load). Modules keep their own fields in themselves.
struct TipRecord {
    std::string str;
    host::WidgetPtr xmlTips;
};

class TipsModule {
public:
    virtual ~TipsModule() = default;
    // Fills the tip; runs once per build after the root is on the layer and the record is the
    // built tip. It may close its own tip (the manager is re-entered): touch no widget after that.
    virtual void initView(TipRecord& self, const NotifyEvent& event) = 0;
    // Whether closeCall runs when the tip is hidden by its key.
    virtual bool hasCloseCall() const { return false; }
    virtual void closeCall(TipRecord& self) { (void)self; }
    // Whether a root this kind of tip filled, once pushed aside in the same frame, may be cleared
    // by clearForRefill and filled again by initView instead of built anew (a flood of shows then
    // builds one tree a frame).
    virtual bool canRefill() const { return false; }
    // Back to what a freshly built root shows before initView with this event: whatever an
    // earlier fill left set that this one does not set anew.
    virtual void clearForRefill(TipRecord& self, const NotifyEvent& event) {
        (void)self;
        (void)event;
    }
};

using TipsModuleFactory = std::function<std::unique_ptr<TipsModule>()>;

namespace TipsModuleUtil {

// Closes the tip of that key (EVENT_HIDE_TIPS through the hub).
void hideTips(const std::string& key);
// The widget of that name under the tip's root, as kind T; null when absent or of another kind.
template <class T> std::shared_ptr<T> child(const TipRecord& self, const std::string& name) {
    if (!self.xmlTips || self.xmlTips->isReleased())
        return nullptr;
    return std::dynamic_pointer_cast<T>(self.xmlTips->findByName(name));
}
// Sets the text of the tip's label of that name; nothing when there is none.
void setLabel(const TipRecord& self, const std::string& name, const std::string& value);
// Binds a tap through the shared button handler (click sound); nothing for a missing widget.
void onTap(const host::WidgetPtr& widget, std::function<void()> action);
// A value as text: strings as they are, numbers as their decimal text, else nothing.
std::optional<std::string> text(const nlohmann::json& value);
// A text field of the event (or of any object); nothing when the object has no such field.
std::optional<std::string> text(const nlohmann::json& fields, const std::string& key);
// A number field of a record as an int; the fallback when it is absent or no number.
int intField(const nlohmann::json& r, const char* key, int fallback);
// Sends a server-script request with the JSON text of the object.
void sendScript(const std::string& path, const nlohmann::json& object);
// Fills the tip's table view of that name with one row per mark-up text: each row holds a rich
// label "richLabel" (the list's width by 30, line spacing 3) at `at`, laid out at font size 18.
void fillRichRows(const TipRecord& self, const std::string& listName, std::vector<std::string> rows, host::Vec2 at);

} // namespace TipsModuleUtil

namespace TipsModuleUtil {
// The "do not show again" box of a tip: its own widget "checkBox", or a new hidden AlertCheckbox
// placed at `at` and named so. Needs a root.
host::WidgetPtr checkBoxOf(const TipRecord& self, host::Vec2 at);
bool isTicked(const host::WidgetPtr& box);
} // namespace TipsModuleUtil
