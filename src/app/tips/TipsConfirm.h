// The general confirmation: a message, two buttons and a close button, with an optional
// "do not show again" box that makes later tips of the same box key confirm at once.
#pragma once
#include "app/tips/TipsModule.h"

class TipsConfirm : public TipsModule {
public:
    using Callback = std::function<void()>; // "confirmCallBack", "cancelCallBack" in the event refs
    void initView(TipRecord& self, const NotifyEvent& event) override;
    bool hasCloseCall() const override { return true; }
    void closeCall(TipRecord&) override {}
    bool canRefill() const override { return true; }
    void clearForRefill(TipRecord& self, const NotifyEvent& event) override;
};

namespace TipsConfirmUtil {
// The shared step of both buttons (and of the alert's one): the callback, then a ticked box is
// remembered under its key, then the tip closes.
void press(const std::string& tipKey, const std::function<void()>* callback, const std::optional<std::string>& checkKey,
           const std::weak_ptr<host::Widget>& box);
// The check-box key of the event, when it is a text.
std::optional<std::string> checkKeyOf(const NotifyEvent& event);
// Titles a button from the event (or the fallback) and binds it to press with its callback.
void bindButton(const TipRecord& self, const char* name, const NotifyEvent& event, const std::string& fallback,
                const char* callback, const std::optional<std::string>& checkKey, const host::WidgetPtr& box);
// Step 5: the box shows when there is a key; a remembered key confirms at once and closes the
// tip. True when the tip closed.
bool applyRemembered(const std::string& tipKey, const NotifyEvent& event, const std::optional<std::string>& checkKey,
                     const host::WidgetPtr& box);
} // namespace TipsConfirmUtil
