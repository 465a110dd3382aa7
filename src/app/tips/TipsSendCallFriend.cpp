/*
 * Offers to summon a friend and checks the waiting time only when the call button is tapped. The
 * tip closes whether the request is sent or refused.
 */
#include "app/tips/TipsSendCallFriend.h"

#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/Clock.h"
#include "host/Text.h"

#include <algorithm>

using namespace TipsModuleUtil;

void TipsSendCallFriend::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    const std::string key = self.str;
    const std::string name = text(event.fields, "playerName").value_or("");
    setLabel(self, "lblname", name);
    setLabel(self, "lblvcoin", text(event.fields, "vcoin").value_or("0"));
    onTap(child<host::Widget>(self, "btn_call"), [key, name] {
        // A confirmation time in the future counts as no time elapsed.
        int64_t elapsed = std::max<int64_t>(0, host::Clock::wallSeconds() - NetClient.lastCallFriendTime);
        if (elapsed >= kInterval)
            sendScript("gui.PanelFriend.onPanelData", {{"actionid", "callFriend"}, {"param", {name}}});
        else
            NetClient.alertLocalMsg("距离下次召唤好友还有" + std::to_string(kInterval - elapsed) + "秒！", "alert");
        hideTips(key);
    });
}
