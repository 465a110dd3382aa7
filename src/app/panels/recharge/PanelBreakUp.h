// The gift-code activation screen: the typed code goes to the server, which checks it, hands out
// the gift it names and tells the player; the build's configured codes only name the gift beside
// the code and the newbie code in the hint. A second button opens the community's group-join page.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <string>

namespace host {
class EditBox;
}

class PanelBreakUp : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_breakup";
    static constexpr const char* kModule = "PanelBreakUp";
    static constexpr const char* kPath = "npc.voskui.a3libaoma.luaitem";
    static constexpr const char* kPicture = "needload/tbdalibao.png";
    static constexpr const char* kCodeBox = "breakup_code";
    static constexpr const char* kPlaceHolder = "点击输入激活码";
    static constexpr const char* kEmptyCode = "请输入正确的礼包码！";
    static constexpr const char* kNewbieHint = "新手礼包码：";
    // The gift whose code the first hint line shows.
    static constexpr const char* kNewbieGift = "xinshou";

    PanelBreakUp();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The gift name of the first configured code that equals the text exactly; "" for none.
    static std::string giftFor(const std::string& code);

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void redeem();
    void joinGroup();
};
