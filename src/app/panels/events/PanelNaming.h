// The sponsor-title screen: three titles, each with its attribute lines, its looping title
// animation and a claim button, and an amount of money. The server's "reqData" push gives the
// state; each claim button forwards its title's number and the server decides.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include "host/Sprite.h"

#include <array>
#include <memory>

class PanelNaming : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelNaming";
    static constexpr const char* kModule = "PanelNaming";
    static constexpr const char* kPath = "gui.PanelNaming.handlePanelData";
    static constexpr int kTitles = 3;
    static constexpr int kAttrLines = 6;
    // The kind argument the client passes for frame animations.
    static constexpr int kAnimKind = 4;

    PanelNaming();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The animation sprite of title panel i (1..3), once the first push of the opening made it.
    host::SpritePtr titleSprite(int i) const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void updataMiaoshu(const nlohmann::json& body);
    void drawTitle(int i, const nlohmann::json& title);

    nlohmann::json m_data = nlohmann::json::array();
    std::array<std::weak_ptr<host::Widget>, kTitles> m_panels;
    std::array<std::weak_ptr<host::Sprite>, kTitles> m_sprites;
};
