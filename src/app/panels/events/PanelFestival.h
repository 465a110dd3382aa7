// The festival gift: the five items of the gift and a box for a gift code, claimed with whatever
// was typed. The client holds no code and checks none; the server decides and tells the player.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <string>

namespace host {
class EditBox;
}

class PanelFestival : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelFestival";
    static constexpr const char* kModule = "PanelFestival";
    static constexpr const char* kPath = "gui.PanelFestival.handlePanelData";
    static constexpr const char* kInputName = "festival_input";
    static constexpr int kItems = 5;

    PanelFestival();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void onEdit(const std::string& event, host::EditBox& box);
    void claim();
    void drawItems(const nlohmann::json* items);

    // The code as last read from the box.
    std::string m_jhm;
};
