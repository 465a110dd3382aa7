/*
 * Shows a friend's summons and sends back one of three replies: "agree" or "refuse" from the
 * buttons, or "noOperate" when the countdown runs out. Each path goes through answer, which sends
 * the reply and then closes the tip by its key.
 */
#include "app/tips/TipsGotCallFriend.h"

#include "host/Action.h"
#include "host/Text.h"

using namespace TipsModuleUtil;

namespace {
void answer(const std::string& key, const std::string& name, const char* reply) {
    sendScript("gui.PanelFriend.onPanelData", {{"actionid", "gotoFriend"}, {"param", {name, reply}}});
    hideTips(key);
}
} // namespace

void TipsGotCallFriend::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    const std::string key = self.str;
    const std::string name = text(event.fields, "playerName").value_or("");
    setLabel(self, "lblname", name);
    onTap(child<host::Widget>(self, "btn_agree"), [key, name] { answer(key, name, "agree"); });
    onTap(child<host::Widget>(self, "btn_refuse"), [key, name] { answer(key, name, "refuse"); });

    // The countdown runs on the tip's root, so a tip pushed aside stops counting.
    self.xmlTips->stopAllActions();
    auto label = child<host::Text>(self, "lblcountdown");
    if (label)
        label->setString("取消倒计时" + std::to_string(kCountdown) + "秒");
    // The counter is shared because the callback outlives initView and its captures are read-only.
    // The label starts at 30, shows 29 after the first second, and the thirtieth run brings it to
    // 0 and sends "noOperate".
    auto count = std::make_shared<int>(kCountdown);
    std::weak_ptr<host::Text> weakLabel = label;
    auto tick = host::Sequence::create({host::DelayTime::create(1), host::CallFunc::create([=] {
                                            --*count;
                                            // The count goes on without the label: only the
                                            // display depends on it, not the final answer.
                                            if (auto l = weakLabel.lock())
                                                l->setString("取消倒计时" + std::to_string(*count) + "秒");
                                            if (*count == 0)
                                                answer(key, name, "noOperate");
                                        })});
    self.xmlTips->runAction(host::Repeat::create(tick, kCountdown));
}
