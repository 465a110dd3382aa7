// The two map pickers an NPC opens: a fixed list of maps as check boxes of which one is ticked at a
// time, and an enter button that sends the chosen map's number, bare, to the NPC's script. The
// screen asks nothing when it opens and draws no server data. It takes the first push after its
// enter request as the server's answer and closes; what the answer says is not read.
#pragma once
#include "app/layers/LayerPanel.h"
#include "host/Widget.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PanelLevel : public PanelModule {
public:
    // How a picker gets its pictures: the small backdrop and a map picture, both loaded in the
    // background, or the talk backdrop at once over an atlas warmed before the layout is built.
    enum class Look { SmallBackdrop, TalkBackdrop };
    // What tells the two pickers apart.
    struct Kind {
        const char* key;    // the panel key it is opened and closed with
        const char* module; // the module, which names the layout and its root
        int choices;        // pickCheckBox_1 up to this one
        const char* path;   // where the enter request goes
        Look look;
    };
    static constexpr Kind kLevelMap{"PanelLevelMap", "PanelLevel", 4, "npc.vosktucheng.a1dengjiditu.enterMap",
                                    Look::SmallBackdrop};
    static constexpr Kind kRoleReinMap{"RoleReinMap", "PanelRoleReinMap", 6, "npc.RoleReinMap.enterMap",
                                       Look::TalkBackdrop};
    static constexpr const char* kNoChoice = "请选择一项进入！";
    static constexpr const char* kBoxPrefix = "pickCheckBox_";
    static constexpr const char* kEnterButton = "btn_enter";
    // The level picker's pictures.
    static constexpr const char* kLevelBackground = "needload/bg_role_small.png";
    static constexpr const char* kLevelMapPicture = "needload/img_ditu9.jpg";
    // The reincarnation picker's atlas and backdrop.
    static constexpr const char* kReinAtlas = "uipic/SceneSelectServer";
    static constexpr const char* kReinBackground = "needload/img_npc_talk_bg.png";

    static PanelFactory factory(Kind kind);

    explicit PanelLevel(Kind kind = kLevelMap);
    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPushPanelData(const std::string& type, const std::string& data) override;

    // The check-box names in order, then the enter button.
    std::vector<std::string> controls() const;
    // The number after the first "_" of a choice, when it is a whole decimal number.
    static std::optional<int64_t> choiceNumber(const std::string& choice);

    // The radio rule: every box unticked, then the tapped one ticked and taken as the choice.
    void checkboxSelect(host::Widget& sender);
    // Sends the choice's number, or shows the notice when there is none.
    void enterMap();

    const Kind& kind() const { return m_kind; }
    const std::string& choice() const { return m_choice; }

private:
    void initTabs();

    Kind m_kind;
    std::weak_ptr<host::Widget> m_root;
    std::string m_choice;
    // An enter request went out: the next push is taken as its answer.
    bool m_asked = false;
};
