// The artifact level screens: each shows one artifact of the player's (levels 0 to 20) as a name
// and ten stars, what the next level needs, four attributes now and at the next level, the
// artifact's effect sentence and its passive skill in a box shown while a finger rests on the
// skill. One button asks for the next level. Requests go on the feature's step channel and name
// their action in "btn"; the screen's own channel only hears the closing message. The server
// decides everything: every reply redraws the screen from its own fields. Three screens share this
// class, each described by one member row.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ArtifactLevelScreen : public ScriptPanel {
public:
    struct Skill {
        std::string icon; // sprite frame
        std::string name, kind, desp;
    };
    // What the hidden second button does.
    enum class Exchange { SendOnStep, OpenRefine };

    struct Member {
        std::string module;     // push type, layout name and registry row name
        std::string key;        // panel key
        std::string stepPath;   // opening and button requests
        std::string ownPath;    // the closing message
        std::string cmd;        // the reply's cmd
        std::string artifact;   // the name in texts
        std::string levelField; // the level in the reply record
        // The reply fields of the four attribute rows, now and at the next level.
        std::vector<std::string> curFields, nextFields;
        bool fourthPercent = false; // "%" behind the fourth row
        std::string effectField;    // the number of the effect sentence
        // The sentence's mark-up, cut where the number goes.
        std::vector<std::string> sentence;
        int showcaseEffect = 0;
        Skill skill;
        Exchange exchange = Exchange::SendOnStep;
    };

    // The level pair the button requests carry: read once, when the buttons are wired.
    struct LevelPair {
        double nowLv = 0, netLv = 0;
    };

    static constexpr int kStars = 10;
    static constexpr double kTopLevel = 20;
    // From this level on the fragments asked for are the shining kind.
    static constexpr double kShiningFrom = 10;
    static constexpr int kButtonEffect = 300025;
    static constexpr const char* kEffectName = "spriteEffect";
    static constexpr const char* kRefineKey = "main_xilian";
    static constexpr const char* kFullText = "已满级";

    static const std::vector<Member>& members();
    static const Member* member(std::string_view module);
    // Makes the screen of a member; the module must be a member's.
    static PanelFactory factory(std::string_view module);

    // How many of the ten stars a level lights: the second ten start the row again. A level is any
    // number the server sends; star i is lit when i is at most this.
    static double litStars(double level);
    // The need label of a level, or nothing for a level outside 0 to 20 (the label keeps its text).
    static std::optional<std::string> needText(const Member& member, double level, const std::string& ned);
    // The sentence with the number in its places.
    static std::string effectSentence(const Member& member, const std::string& number);

    explicit ArtifactLevelScreen(const Member& member);

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    const Member& memberRow() const { return m_member; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void initBtns();
    void initSkillBtns();
    void updateData(const nlohmann::json& dataTable);
    void sendLevelRequest(std::string_view btn, const std::optional<LevelPair>& pair);

    const Member& m_member;
};
