// The base of every screen that talks to a server script: it sends requests on the screen's
// channel and hands the screen's pushes, decoded once, to handlers chosen by their "cmd". Pushes
// that arrive before the view exists (a screen whose atlas is still loading) wait, in order, until
// the screen has opened.
#pragma once
#include "app/Const.h"
#include "app/layers/LayerPanel.h"
#include "app/ui/HudPart.h"
#include "app/util/Capped.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class UITableView;

class ScriptPanel : public PanelModule {
public:
    // How a screen meets its server script.
    struct Channel {
        std::string module; // the module name: the default push type and layout name
        std::string path;   // where requests go, e.g. "gui.PanelBoss.onPanelData"
        // The push types the screen takes; empty: {module}. "*" takes every type and holds none of
        // them before the screen opens.
        std::vector<std::string> types;
        std::string actionKey = "actionid";
        // Entries a pushed list keeps; the rest are left out as the push is decoded.
        std::size_t rows = Const::CAP::screenRows;
        // Bytes of a push the screen decodes, and the values it makes once cut; a longer one is
        // refused.
        std::size_t bytes = Const::CAP::screenPushBytes;
        std::size_t values = Const::CAP::screenPushValues;
    };
    using Handler = std::function<void(const nlohmann::json& body)>;
    using CellFill = std::function<void(host::Widget& cell, int64_t row)>;

    // Pushes held until the screen has opened, and their text; later ones are dropped.
    static constexpr std::size_t kHeldPushes = Const::CAP::screenHeldPushes;
    static constexpr std::size_t kHeldBytes = Const::CAP::screenHeldBytes;

    explicit ScriptPanel(Channel channel);

    const std::string& moduleName() const { return m_channel.module; }
    const std::string& scriptPath() const { return m_channel.path; }
    const std::vector<std::string>& pushTypes() const { return m_channel.types; }
    std::size_t listCap() const { return m_channel.rows; }

    // Loads "uilayout/<module>.uif"; a screen with more to set up overrides it and calls loadView.
    host::WidgetPtr initView(const NotifyEvent& record) override;
    // Runs the screen's own opening, then the pushes held until now.
    void onPanelOpen(const NotifyEvent& record) final;
    void onPushPanelData(const std::string& type, const std::string& data) final;

    // --- readers of decoded pushes: the one way every screen reads a field. None throws; a field of
    // the wrong kind reads as absent. Each keyed reader has a form that reads a value itself (a list
    // entry). The rules (also in docs/readers.md):
    // - A numeric text reads as its number wherever a number is expected: a text that the scripts'
    //   number conversion takes (blanks around, a sign, digits with fraction and exponent, or "0x"
    //   hexadecimal), so "6" and " 6" read 6 and "6.5" reads 6.5; "", "abc", true, lists and objects
    //   are not numbers. Non-finite values are never numbers.
    // - A flag is set for true or for a number (or numeric text) other than 0; everything else,
    //   absent, null, false, 0, "0", "" and any other text, list or object, leaves it clear. A screen
    //   whose data marks a field otherwise says so at the call with flagTrue or flagPresent.

    // A whole number, a fraction cut towards zero; exact for JSON integers and all-digit texts.
    // Nothing outside the 64-bit range.
    static std::optional<int64_t> integer(const nlohmann::json& obj, std::string_view key);
    static std::optional<int64_t> integer(const nlohmann::json& value);
    // An integer within the 32-bit range (item ids, positions, effect ids); nothing outside it.
    static std::optional<int32_t> int32(const nlohmann::json& obj, std::string_view key);
    static std::optional<int32_t> int32(const nlohmann::json& value);
    // A number without a fraction within the range a double holds exactly (below 9e15 either way);
    // nothing for a fraction. For counts and ids that must not be rounded.
    static std::optional<int64_t> whole(const nlohmann::json& obj, std::string_view key);
    static std::optional<int64_t> whole(const nlohmann::json& value);
    // A finite number.
    static std::optional<double> number(const nlohmann::json& obj, std::string_view key);
    static std::optional<double> number(const nlohmann::json& value);
    // A text as it stands, a finite number as its text (integers exactly), "" for anything else.
    static std::string text(const nlohmann::json& obj, std::string_view key);
    static std::string text(const nlohmann::json& value);
    // The same for a text or a finite number only: nothing for another kind, so that a label can be
    // left as it is for a field that is no text, while "" still empties it.
    static std::optional<std::string> textOf(const nlohmann::json& obj, std::string_view key);
    static std::optional<std::string> textOf(const nlohmann::json& value);
    // Only a JSON number, or only a JSON text: for fields whose Part reads them only so ("when it is
    // a number", "not a text: empty"), so a numeric text or a number is not taken for them.
    static std::optional<double> numberOnly(const nlohmann::json& obj, std::string_view key);
    static std::optional<double> numberOnly(const nlohmann::json& value);
    static std::optional<std::string> textOnly(const nlohmann::json& obj, std::string_view key);
    static std::optional<std::string> textOnly(const nlohmann::json& value);
    // The flag rule above.
    static bool flag(const nlohmann::json& obj, std::string_view key);
    static bool flag(const nlohmann::json& value);
    // Set only for JSON true: for fields whose data is a plain true or false.
    static bool flagTrue(const nlohmann::json& obj, std::string_view key);
    static bool flagTrue(const nlohmann::json& value);
    // Set when present and neither false nor null, so 0 and "" count as set: for fields whose data
    // marks by presence.
    static bool flagPresent(const nlohmann::json& obj, std::string_view key);
    static bool flagPresent(const nlohmann::json& value);
    static const nlohmann::json* object(const nlohmann::json& obj, std::string_view key);
    static const nlohmann::json* list(const nlohmann::json& obj, std::string_view key);
    // The entry at a 1-based index of a list, or nothing outside it.
    static const nlohmann::json* at(const nlohmann::json& list, int64_t index);

    // How many entries a list that clones one widget per entry keeps; the rest are dropped with a
    // log line. Table views reuse their cells and take any count.
    static constexpr std::size_t kCloneCap = Const::CAP::screenClones;
    // A pushed text is cut to this before any handler sees it.
    static constexpr std::size_t kTextCap = Const::CAP::screenTextBytes;
    // Rows a table view shows at most, whatever count it is given.
    static constexpr std::size_t kRowCap = Const::CAP::screenRows;
    std::size_t cloneCount(std::size_t entries, std::string_view list);

    // Shows count cells, each filled with its 1-based row. Cells are reused while the list scrolls:
    // each goes back to its layout before a fill, which then sets only what its row has.
    static void reloadList(UITableView& view, int64_t count, CellFill fill, std::size_t cap = kRowCap);

    // Reports a finished guide step to the guide script.
    static void reportGuideStep(int64_t step);

protected:
    // The screen's own part of onPanelOpen.
    virtual void onScreenOpen(const NotifyEvent& record) { (void)record; }
    // A push of a type the screen takes whose text is no JSON, while the screen is open: no handler
    // sees it, but a screen waiting for any answer may count it as one.
    virtual void onUnreadablePush(const std::string& type) { (void)type; }

    // A request on the screen's channel: the action key first, then the fields in their order.
    void send(std::string_view action, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
    // The same with another action key ("type", "cmd", "btn").
    void sendAs(std::string_view actionKey, std::string_view action,
                const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
    // The same on another script path.
    void sendTo(const std::string& path, std::string_view action,
                const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
    // A request whose payload is a bare word, not JSON.
    void sendBare(const std::string& text);

    // The handler of one "cmd" of the screen's pushes.
    void on(const std::string& cmd, Handler handler);
    // The handler of every push of one type, whatever its body (lists have no "cmd").
    void onBody(const std::string& type, Handler handler);

    // Loads the screen's layout ("uilayout/<module>.uif" by default) as its view.
    host::WidgetPtr loadView(const std::string& layout = "");
    // The view: the loaded layout, else the root initView returned; look-ups in it give nothing
    // for a missing name.
    host::WidgetPtr view() const;
    template <class T = host::Widget> std::shared_ptr<T> find(const std::string& name) const {
        return HudPart::find<T>(view(), name);
    }
    // Sets the text of a label or button title of that name; nothing when there is none.
    void setText(const std::string& name, const std::string& value) const;

private:
    void dispatch(const std::string& type, const nlohmann::json& body);
    // A push as its handlers see it: texts and lists within the screen's caps.
    std::optional<nlohmann::json> decodePush(std::string_view data);
    bool takes(const std::string& type) const;

    Channel m_channel;
    std::map<std::string, Handler, std::less<>> m_handlers;
    std::map<std::string, Handler, std::less<>> m_bodyHandlers;
    bool m_open = false;
    std::vector<std::pair<std::string, std::string>> m_held;
    std::size_t m_heldBytes = 0;
    host::WidgetPtr m_view;
    util::CapLog m_capLog;
};
