// The rename screen: the player types a new name, the client refuses what the server would refuse
// anyway (empty, all digits, too wide, characters a name may not hold, a blocked word), and the
// server's confirmation writes the new name into the account's character list and sends the
// player back to the login, where the list shows it.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace host {
class TextField;
}

class PanelRename : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_PanelRename";
    static constexpr const char* kModule = "PanelRename";
    static constexpr const char* kPath = "gui.PanelVipnew.onPanelData";
    static constexpr const char* kPrompt = "请先输入用户名称";
    static constexpr const char* kEmpty = "名字不能为空!";
    static constexpr const char* kDigits = "不能使用纯数字!";
    static constexpr const char* kTooLong = "角色名称过长!";
    static constexpr const char* kInvalid = "角色名称不得包含非法字符!";
    static constexpr const char* kFieldName = "PanelRename_name";
    // Seven CJK characters, or fourteen letters and digits.
    static constexpr double kMaxWidth = 14;
    static constexpr float kFieldWidth = 220;
    static constexpr float kFieldHeight = 45;
    static constexpr float kFieldFont = 20;
    static constexpr int kFieldMaxChars = 100;
    static constexpr float kFieldX = 25;
    static constexpr float kFieldY = 15;

    // Display width: 1 for an ASCII character, 2 for a three-byte one.
    static double nameWidth(std::string_view name);
    // The notice that refuses the name, or null when it may be sent.
    static const char* refusal(std::string_view name);

    PanelRename();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The confirm button: checks the field's text and asks for it.
    void confirm();

private:
    std::shared_ptr<host::TextField> field() const;
    static void onInitExit(const nlohmann::json& body);
};
