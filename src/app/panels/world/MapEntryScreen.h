// The map-entry screens that NPC scripts open: one slot per map with its entry condition, and a
// press that sends the slot back to the NPC's script. The server decides every rule; the screen
// only counts the "not met" numbers the server sends and, past a threshold, opens the screen where
// the missing value is raised. Fourteen screens share this class, each described by one member row
// (its key, layout, buttons, requests and answers) and a draw function of its own.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MapEntryScreen : public ScriptPanel {
public:
    // What a map button sends for its slot number i.
    enum class EntryForm {
        Chongsong, // {type = "chongsong", num = i}
        MapCs,     // {type = "map_cs", xuhao = i}
        EnterMap,  // {type = "Enter_Map", xuhao = i}
        Slot,      // {type = i}
        Bare,      // {type = "enter_map"}
    };
    // A map button and the slot number its press sends.
    struct Button {
        std::string name;
        int64_t slot = 0;
    };
    // A not-met answer: its cmd, the field with the server's increment, and when its counter
    // reaches the threshold, the screen it opens.
    struct NotMet {
        std::string cmd;
        std::string increment;
        int64_t threshold = 0;
        std::string upgradeKey;
    };
    struct Backdrop {
        std::string widget;
        std::string picture;
    };
    using Draw = std::function<void(MapEntryScreen& screen, const nlohmann::json& answer)>;
    using Setup = std::function<void(MapEntryScreen& screen)>;

    struct Member {
        std::string key;    // panel key, compared exactly
        std::string module; // push type and registry module
        std::string layout;
        std::string path; // "npc.<script>.onPanelData"
        // The buttons bound when the screen is built (members that bind after data have none).
        std::vector<Button> buttons;
        // The buttons a data answer may bind, and so the slots the screen has.
        int64_t slots = 0;
        std::string openRequest = "GetData";
        // The open request leaves while the screen is built rather than once it shows.
        bool openWhileBuilding = false;
        std::string dataCmd;
        EntryForm entry = EntryForm::Chongsong;
        // In the order their counters are checked: the first counter past its threshold opens.
        std::vector<NotMet> notMet;
        std::string closeCmd = "guanbi";
        std::vector<Backdrop> backdrops;
        Draw draw;
        Setup setup; // last step of building the screen
    };

    // The highlight of a map or a showcase slot: the looping effect drawn additively above the
    // widget's content.
    static constexpr const char* kGlowName = "mapEntryGlow";
    static constexpr int kGlowAnimation = 65078;
    static constexpr float kGlowAt = 32;
    static constexpr int kGlowOrder = 10;

    // The fourteen members.
    static const std::vector<Member>& members();
    // The member of a panel key, or nothing.
    static const Member* member(std::string_view key);
    // Makes the screen of the member with that key; the key must be a member's.
    static PanelFactory factory(std::string_view key);

    explicit MapEntryScreen(const Member& member);

    host::WidgetPtr initView(const NotifyEvent& record) override;

    const Member& memberRow() const { return m_member; }
    // The not-met counters, in the member's order.
    const std::vector<int64_t>& counters() const { return m_counters; }
    // The buttons bound so far (the slot count of members that bind after data).
    int64_t boundCount() const { return m_bound; }

    // --- what the draw functions use
    // The rows of a list field, at most the member's slots of them; nothing when it is no list.
    std::vector<const nlohmann::json*> rows(const nlohmann::json& answer, std::string_view key);
    // Element k (from 1) of a row as text: a text as it is, a number as its text, "" otherwise.
    static std::string element(const nlohmann::json* row, int64_t k);
    // The same for a field of a record.
    static std::string field(const nlohmann::json& record, std::string_view key);
    // A number of a row's element or of a field; nothing when it is neither number nor numeric text.
    static std::optional<double> elementNumber(const nlohmann::json* row, int64_t k);
    // A whole number shown rounded down ("99" for 99.9); "" for what is no number.
    static std::string floorText(const std::optional<double>& value);

    void rich(const std::string& name, const std::string& markup, float size);
    void plain(const std::string& name, const std::string& value);
    void hide(const std::string& name);
    // Binds a map button to the press handler (again: the binding replaces the earlier one).
    // False when the layout has no such button.
    bool bind(const std::string& name, int64_t slot);
    void setBoundCount(int64_t n) { m_bound = n; }
    // Adds the highlight to a widget once; true when it has one now.
    static bool glow(const host::NodePtr& widget);
    static void unglow(const host::NodePtr& widget);
    host::WidgetPtr widget(const std::string& name) const { return find(name); }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void sendOpen();
    void press(int64_t slot);
    void notMet(std::size_t which, const nlohmann::json& answer);

    const Member& m_member;
    std::vector<int64_t> m_counters;
    int64_t m_bound = 0;
};
