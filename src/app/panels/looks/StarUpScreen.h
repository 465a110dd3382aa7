// The star-up screens: each raises one growth track star by star with a material the server
// counts. A level reply draws six attribute lines, ten stars, the owned material against the cost
// of the next star, the level's looping effect with its name, and the picture of the level's tier
// (every ten levels form one). Six screens share this class, each described by one member row;
// the title and treasure screens draw their level replies through it and add their own tier view.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "host/Sprite.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIProgressBar;

class StarUpScreen : public ScriptPanel {
public:
    // The look of a level: an effect of the effect group and the name shown under it.
    struct EffectRecord {
        int resNei = 0;
        std::string name;
        bool operator==(const EffectRecord&) const = default;
    };
    // An effect that plays for as long as the screen is open, in a sprite of the root.
    struct StandingEffect {
        std::string sprite;
        int effect = 0;
    };

    struct Member {
        std::string module;                // registry key, push type and layout name
        std::string path;                  // the script channel
        std::string levelCmd;              // the level reply's cmd
        std::string dataRequest;           // sent at opening
        std::string starUp;                // sent by "btn_shenji"
        std::string material;              // sent by "btn_suipian"; "" leaves the button unbound
        std::string closesKey;             // the key "btn_suipian" closes after sending; "" keeps the screen open
        std::string ownedText, neededText; // written before the two counts
        std::string countSuffix;           // written after each count
        EffectRecord fallback;             // the look of every level (the level look-ups have no data)
        int floorEffect = 0;
        std::optional<StandingEffect> extra;
        std::string pictureFolder;   // tier pictures: folder + id + ".png"
        std::vector<int> pictureIds; // tiers 1 to 10; empty: the screen draws its tiers itself
        std::string touchImage;
        std::string pictureHolder, pictureSprite;
        std::string nameLabel = "labChName";
    };

    // The bar's length in pixels: the owned share is drawn in whole pixels of it.
    static constexpr double kBarSteps = 302;
    static constexpr int kStars = 10;
    static constexpr int kAttrLines = 6;
    static constexpr int kEffectRuns = 1000;
    static constexpr int kEffectDir = 4;
    static constexpr int kEffectSpeed = 5;
    static constexpr float kFloatHeight = 10;
    static constexpr double kFloatSeconds = 1;
    static constexpr int kLevelsPerTier = 10;
    static constexpr const char* kFloorSprite = "titleFloor";
    static constexpr const char* kEffectSprite = "fireworks";

    // The six screens, registered under their module names.
    static const std::vector<Member>& members();
    static const Member* member(std::string_view module);
    // Makes the screen of a member; the module must be a member's.
    static PanelFactory factory(std::string_view module);

    explicit StarUpScreen(const Member& member);
    ~StarUpScreen() override;

    host::WidgetPtr initView(const NotifyEvent& record) override;

    const Member& memberRow() const { return m_member; }
    // The effect now shown; none before the first level reply.
    std::optional<int> shownEffect() const { return m_curId; }

    // The tier of a level in 1..tiers, or nothing for a level outside them.
    static std::optional<int64_t> tierOf(int64_t level, int64_t tiers);

protected:
    void onScreenOpen(const NotifyEvent& record) override;

    // A level reply; nothing when a field is missing or of another kind.
    struct LevelReply {
        std::array<std::string, kAttrLines> lines;
        int64_t starNum = 0;
        double ownChip = 0, needChip = 0;
        int64_t level = 0;
    };
    static std::optional<LevelReply> readLevel(const nlohmann::json& body);

    // What follows the star-up drawing of a level reply; by default the tier picture.
    virtual void drawTier(int64_t level);

    // Plays an effect kEffectRuns times in the named sprite of a box (made when there is none or
    // it has removed itself after its runs), then the sprite removes itself; the box floats anew.
    static void playInBox(const host::NodePtr& box, const std::string& spriteName, int effect);
    // The sprite of that name under a parent, made when there is none.
    static host::SpritePtr childSprite(const host::NodePtr& parent, const std::string& name);

private:
    void updateLevel(const nlohmann::json& body);
    void drawBar(double own, double need);
    void startAnimOne();
    void showTierPicture(int64_t level);

    const Member& m_member;
    std::unique_ptr<UIProgressBar> m_progressBar;
    std::optional<int> m_curId;
};
