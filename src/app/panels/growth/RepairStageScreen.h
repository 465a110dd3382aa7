// The repair-stage screens: growth screens that share one request cycle. The screen asks its script
// for "reqData" (when it opens, or already while its view is built), redraws everything from each
// "reqData" reply, and its action buttons send "repair", with the index of the button's way when
// the screen offers several. Nothing is tested or locked on the client: every press sends one
// request and the server's next reply tells the outcome.
//
// One class serves every member; a member is one row of the member table: its module name (panel
// key, push type and layout), its channel, its way buttons, when it asks for its data, and the
// drawing that holds the member's own widgets and draws its replies. A new member adds a row and a
// drawing; a drawing that keeps a selection gives the index its action button sends and the fields
// its data request carries.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UIItem.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class RepairStageScreen : public ScriptPanel {
public:
    static constexpr const char* kDataAction = "reqData";
    static constexpr const char* kRepairAction = "repair";

    // A member's own drawing, made afresh with the screen at each opening.
    class Drawing {
    public:
        virtual ~Drawing() = default;
        // After the layout has loaded and the way buttons are bound.
        virtual void build(RepairStageScreen& screen) = 0;
        // One "reqData" reply, drawn in full.
        virtual void draw(RepairStageScreen& screen, const nlohmann::json& reply) = 0;
        // The data request's fields after its action.
        virtual nlohmann::ordered_json dataFields() const { return nlohmann::ordered_json::object(); }
        // The index the one action button sends; none: it sends no index.
        virtual std::optional<int> selected() const { return std::nullopt; }
    };

    struct Member {
        std::string module; // panel key, push type and layout name
        std::string path;   // the script channel
        // Ways 1..ways, each with its button "Button" + N sending "repair" with index N; 0: the one
        // action button sends "repair", with the drawing's selected index when it has one.
        int ways = 0;
        std::string actionButton = "Button";
        bool requestAtBuild = false; // the data request goes out while the view is built, not at opening
        std::function<std::unique_ptr<Drawing>()> drawing;
    };

    // Every member, registered under its module name.
    static const std::vector<Member>& members();
    static const Member* member(std::string_view module);
    // Makes the screen of a member; a module that is no member's makes nothing.
    static PanelFactory factory(std::string_view module);

    explicit RepairStageScreen(const Member& member);
    ~RepairStageScreen() override;

    host::WidgetPtr initView(const NotifyEvent& record) override;

    const Member& memberRow() const { return m_member; }
    // Asks the script for the data, with the fields the drawing adds.
    void requestData();

    // --- what the drawings share
    using CostEntry = std::pair<int32_t, ItemCount>;
    // The entries of a cost list ([type id, count] each) in order; an entry of another shape, or
    // whose type id is not positive once cut towards zero, is skipped. A missing list gives none.
    static std::vector<CostEntry> costEntries(const nlohmann::json* list);
    // The entry at a 1-based position, read in place: a bad entry does not move the ones after it
    // into its slot.
    static std::optional<CostEntry> costAt(const nlohmann::json* list, int64_t index);
    // A value as the server sent it: a text as it stands, a number as its text, "" for anything else.
    static std::string valueText(const nlohmann::json& value);
    // Draws an item by type id and count in the slot of a parent; without an entry the slot is
    // emptied.
    void fillSlot(const std::string& parent, const std::optional<CostEntry>& entry) const;
    // Empties a label or button title of that name.
    void clear(const std::string& name) const { setText(name, ""); }
    using ScriptPanel::find;
    using ScriptPanel::setText;
    using ScriptPanel::view;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void repair(std::optional<int> index);

    const Member& m_member;
    std::unique_ptr<Drawing> m_drawing;
};
