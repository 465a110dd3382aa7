// The per-slot enhancement screens: each raises a level the server keeps for the worn equipment.
// Two of them (awakening, satellite stars) let the player pick one of 20 worn slots around a figure
// of the character; the other two (treasure stages, sacrificial refining) show one track whose stage
// the server names. They share one skeleton: ask the screen's script for "reqData", send "repair"
// (and, after a confirmation, "clearatt") with an `index`, and redraw from the replies. Every rule
// of cost and outcome is the server's; the screens only guard the upgrade button.
//
// One class serves every member; a member is one row of the member table.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/base/WornSlots.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PerSlotScreen : public ScriptPanel {
public:
    static constexpr int kSlots = 20;
    static constexpr int kStages = 6;
    static constexpr const char* kDataAction = "reqData";
    static constexpr const char* kRepairAction = "repair";
    static constexpr const char* kClearAction = "clearatt";
    static constexpr const char* kNoPiece = "请先佩戴装备!";
    static constexpr const char* kFigureHolder = "effects";
    static constexpr const char* kEffectSprite = "effectSprite";
    static constexpr const char* kCostRow = "costRow";

    // What a member's reply and detail draw.
    enum class Kind { Awakening, Satellite, Treasure, Telomers };
    // When the upgrade button sends.
    enum class Upgrade {
        WithPiece,    // only with a piece worn in the selected slot; otherwise the notice
        OncePerReply, // once, then not again until the next reply
        Always,
    };
    // A looping effect of the effect group on a new sprite in a holder.
    struct Effect {
        std::string holder;
        int id = 0;
        float x = 0, y = 0;
        float rotation = 0;
    };

    struct Member {
        std::string module; // panel key, push type and layout name
        std::string path;   // the script channel
        Kind kind = Kind::Awakening;
        bool requestAtBuild = false; // "reqData" goes out while the view is built, not at opening
        std::string cellPrefix;      // the 20 slot cells; empty: the screen has no slot choice
        std::string upgradeButton;
        Upgrade upgrade = Upgrade::Always;
        std::string clearButton; // empty: no clearing
        std::string clearQuestion;
        bool figure = false;
        std::vector<Effect> effects;
        std::vector<std::string> cmds; // the reply cmds the screen takes
    };

    // The four screens, registered under their module names.
    static const std::vector<Member>& members();
    static const Member* member(std::string_view module);
    // Makes the screen of a member; a module that is no member's makes nothing.
    static PanelFactory factory(std::string_view module);

    // The worn slots of the slot-choosing members: row i is slot i.
    static WornSlotTable equipInfo();

    explicit PerSlotScreen(const Member& member);
    ~PerSlotScreen() override;

    host::WidgetPtr initView(const NotifyEvent& record) override;

    const Member& memberRow() const { return m_member; }
    // What requests carry as `index`: the selected slot, or the index of the last reply.
    int64_t index() const { return *m_index; }
    // The treasure screen's upgrade waits for a reply.
    bool busy() const { return m_busy; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void bindButtons();
    void upgrade();
    void askClear();
    void addEffects();
    // The figure of the character from the worn cloth and weapon; drawn once, when built.
    void fbnaikanDynamic();
    // The 20 slot cells, each an item slot on its worn position.
    void initEquipBox();
    void select(int slot);

    void reply(const nlohmann::json& body);
    void replyAwakening(const nlohmann::json& body);
    void replySatellite(const nlohmann::json& body);
    void replyTreasure(const nlohmann::json& body);
    void replyTelomers(const nlohmann::json& body);
    // Level texts and red dots of the records and flags given; slots past them stay as they are.
    void drawSlots(const nlohmann::json* records, const nlohmann::json* flags, bool levelFirst);
    // The part that depends on the selection.
    void initInterface();
    void drawSatelliteCost();
    // Fills a cell with the cost pair of that number of a list; no such pair empties it.
    void fillCost(const std::string& cell, const nlohmann::json& list, int64_t number) const;

    const Member& m_member;
    std::shared_ptr<int64_t> m_index = std::make_shared<int64_t>(1);
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    bool m_busy = false;
    std::optional<int> m_shownHighlight;
    // The slot records of the replies so far; a short reply leaves the slots past it.
    std::array<std::optional<nlohmann::json>, kSlots> m_records;
};
