#include "app/tips/TipsAddFriend.h"

#include "app/zuvek/NetClient.h"
#include "host/Text.h"

using namespace TipsModuleUtil;

void TipsAddFriend::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    const std::string key = self.str;
    // The server opens this tip with its fields under "param".
    std::optional<std::string> name = text(event.fields, "pName");
    if (!name)
        if (auto param = event.fields.find("param"); param != event.fields.end() && param->is_object())
            name = text(*param, "pName");
    const std::string applicant = name.value_or("");
    setLabel(self, "lblname", applicant);
    onTap(child<host::Widget>(self, "btn_agree"), [key, applicant] {
        NetClient.FriendApplyAgree(applicant, 1);
        hideTips(key);
    });
    onTap(child<host::Widget>(self, "btn_refuse"), [key, applicant] {
        NetClient.FriendApplyAgree(applicant, 0);
        hideTips(key);
    });
}
