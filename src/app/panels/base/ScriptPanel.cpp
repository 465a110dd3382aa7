/*
 * Connects a screen to its server channel: it loads the layout, takes pushes, sends JSON requests
 * and reads loosely typed fields. A push passes takes, then decodePush under the channel's caps,
 * then dispatch to a handler registered with on or onBody. Pushes that arrive before onPanelOpen
 * are parked as text and replayed there in order of arrival, so handlers must be registered by the
 * time onScreenOpen returns. The static readers answer an unsuitable field with an empty optional,
 * an empty text, false or null.
 */
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/base/ScriptPanelPush.h"

#include "app/tips/TipsWelcome.h"
#include "app/ui/CellLayout.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/Json.h"
#include "host/Log.h"
#include "host/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

ScriptPanel::ScriptPanel(Channel channel) : m_channel(std::move(channel)) {
    // With no types given, the screen takes the pushes whose type equals its module name.
    if (m_channel.types.empty())
        m_channel.types.push_back(m_channel.module);
    if (m_channel.actionKey.empty())
        m_channel.actionKey = "actionid";
}

host::WidgetPtr ScriptPanel::initView(const NotifyEvent& record) {
    (void)record;
    return loadView();
}

host::WidgetPtr ScriptPanel::loadView(const std::string& layout) {
    m_view = UILayoutLoader::load(layout.empty() ? "uilayout/" + m_channel.module + ".uif" : layout);
    return m_view;
}

// Falls back to the widget the holder keeps under "xmlPanel" when loadView hasn't stored one. That
// entry is a weak pointer, so the result is null once the widget is gone.
host::WidgetPtr ScriptPanel::view() const {
    if (m_view)
        return m_view;
    auto h = holder();
    const auto* root = h ? h->getUser<std::weak_ptr<host::Widget>>("xmlPanel") : nullptr;
    return root ? root->lock() : nullptr;
}

namespace {

// The push being handled; a handler that leads to another push sees that one's text until it ends.
const std::string* g_scriptPushText = nullptr;

// Points g_scriptPushText at the text being handled and puts the former pointer back on
// destruction, so nested pushes unwind in order, also when a handler throws. Only a pointer is
// stored: the string must outlive the scope.
class ScriptPushScope {
public:
    explicit ScriptPushScope(const std::string& text) : m_outer(g_scriptPushText) { g_scriptPushText = &text; }
    ~ScriptPushScope() { g_scriptPushText = m_outer; }
    ScriptPushScope(const ScriptPushScope&) = delete;
    ScriptPushScope& operator=(const ScriptPushScope&) = delete;

private:
    const std::string* m_outer;
};

} // namespace

// A view into the current push's own string, empty when none is being handled; a handler that
// needs the text later must copy it.
std::string_view ScriptPanelPush::text() {
    return g_scriptPushText ? std::string_view(*g_scriptPushText) : std::string_view();
}

void ScriptPanel::onPanelOpen(const NotifyEvent& record) {
    onScreenOpen(record);
    // Set only after onScreenOpen, so a push delivered from within it still takes the parking path
    // and is replayed below instead of running ahead of the earlier ones.
    m_open = true;
    // A handler may close the screen, so the loop runs on its own copy and stops once it is closed.
    auto held = std::move(m_held);
    // A moved-from container has no specified content, so it is emptied explicitly, together with
    // its byte count.
    m_held.clear();
    m_heldBytes = 0;
    for (const auto& [type, data] : held) {
        if (host::Node::isNull(holder()))
            return; // closed by its own opening or by an earlier push
        if (auto body = decodePush(data)) {
            ScriptPushScope scope(data);
            dispatch(type, *body);
        }
    }
}

bool ScriptPanel::takes(const std::string& type) const {
    // A list holding "*" takes pushes of every type (a screen that the server feeds under types of
    // its own choosing); its handlers then choose by "cmd".
    for (const std::string& t : m_channel.types)
        if (t == type || t == "*")
            return true;
    return false;
}

void ScriptPanel::onPushPanelData(const std::string& type, const std::string& data) {
    if (!takes(type))
        return;
    if (m_open) {
        if (auto body = decodePush(data)) {
            ScriptPushScope scope(data);
            dispatch(type, *body);
        } else {
            // Reached only on an open screen; a parked push that later fails to decode is passed
            // over in onPanelOpen without this call.
            onUnreadablePush(type);
        }
        return;
    }
    // A screen that takes every type would park other screens' traffic; its own reply comes only
    // after its opening request, so it holds nothing.
    if (std::find(m_channel.types.begin(), m_channel.types.end(), "*") != m_channel.types.end())
        return;
    // Held as text, which bounds what a hostile server can park here; text that is no JSON at all
    // takes no place.
    if (data.size() > m_channel.bytes || !host::acceptsJsonCapped(data, {kTextCap, m_channel.rows, m_channel.values}))
        return;
    // Both limits apply, the number of pushes and their total bytes. A push that would pass either
    // is dropped, which keeps the earliest ones.
    if (m_held.size() >= kHeldPushes || m_heldBytes + data.size() > kHeldBytes) {
        m_capLog.dropped(m_channel.module + " pushes before opening", 1, util::Dropped::Newest);
        return;
    }
    m_heldBytes += data.size();
    m_held.emplace_back(type, data);
}

// Gives nothing for text over the byte cap or text that doesn't decode. Cut texts and dropped
// entries are only logged: the shortened body is still returned, so handlers can't assume that a
// list is complete.
std::optional<nlohmann::json> ScriptPanel::decodePush(std::string_view data) {
    if (data.size() > m_channel.bytes) {
        m_capLog.dropped(m_channel.module + " pushes over " + std::to_string(m_channel.bytes) + " bytes", 1,
                         util::Dropped::Newest);
        return std::nullopt;
    }
    host::JsonCapsHit hit;
    auto body = host::decodeJsonCapped(data, {kTextCap, m_channel.rows, m_channel.values}, &hit);
    // Logged before the test for a missing body, so that hitting this cap is recorded whether or
    // not a body came back.
    if (hit.tooManyValues)
        m_capLog.dropped(m_channel.module + " pushes over " + std::to_string(m_channel.values) + " values", 1,
                         util::Dropped::Newest);
    if (!body)
        return body;
    if (hit.textsCut != 0)
        m_capLog.dropped(m_channel.module + " pushed texts cut", hit.textsCut, util::Dropped::Cut);
    if (hit.entriesDropped != 0)
        m_capLog.dropped(m_channel.module + " pushed entries", hit.entriesDropped, util::Dropped::Newest);
    return body;
}

// A handler registered for the type goes first and receives any kind of JSON. Only without one
// must the body be an object, whose "cmd" text then picks the handler; an unregistered cmd is
// ignored.
void ScriptPanel::dispatch(const std::string& type, const nlohmann::json& body) {
    // Called from a copy: a handler may replace its own entry.
    if (auto whole = m_bodyHandlers.find(type); whole != m_bodyHandlers.end()) {
        Handler h = whole->second;
        h(body);
        return;
    }
    if (!body.is_object())
        return;
    auto cmd = body.find("cmd");
    if (cmd == body.end() || !cmd->is_string())
        return;
    auto handler = m_handlers.find(cmd->get_ref<const std::string&>());
    if (handler != m_handlers.end()) {
        Handler h = handler->second;
        h(body);
    }
}

// One handler per cmd: registering again replaces the earlier one.
void ScriptPanel::on(const std::string& cmd, Handler handler) {
    m_handlers[cmd] = std::move(handler);
}

void ScriptPanel::onBody(const std::string& type, Handler handler) {
    m_bodyHandlers[type] = std::move(handler);
}

void ScriptPanel::send(std::string_view action, const nlohmann::ordered_json& fields) {
    sendAs(m_channel.actionKey, action, fields);
}

namespace {

// Puts the action first and the fields after it in their own order, which ordered_json keeps. A
// field named like the action key is skipped so that it can't overwrite the action: key
// "actionid", action "buy" and fields {"actionid": "x", "n": 2} make {"actionid": "buy", "n": 2}
// before encoding. Fields that are no object add nothing.
std::string scriptPanelBody(std::string_view actionKey, std::string_view action, const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body[std::string(actionKey)] = std::string(action);
    if (fields.is_object())
        for (const auto& [k, v] : fields.items())
            if (k != actionKey)
                body[k] = v;
    return util::encode(body);
}

} // namespace

void ScriptPanel::sendAs(std::string_view actionKey, std::string_view action, const nlohmann::ordered_json& fields) {
    NetClient.PushScriptTable(m_channel.path, scriptPanelBody(actionKey, action, fields));
}

// Only the path differs from send: the action still goes under this channel's own key.
void ScriptPanel::sendTo(const std::string& path, std::string_view action, const nlohmann::ordered_json& fields) {
    NetClient.PushScriptTable(path, scriptPanelBody(m_channel.actionKey, action, fields));
}

// The text goes out as given, with no action key added and no encoding, so the caller must supply
// what the server expects.
void ScriptPanel::sendBare(const std::string& text) {
    NetClient.PushScriptTable(m_channel.path, text);
}

// Uses the guide's path and a fixed "actionid", whatever this screen's own path and action key
// are.
void ScriptPanel::reportGuideStep(int64_t step) {
    nlohmann::ordered_json body{{"actionid", "check"}, {"index", step}};
    NetClient.PushScriptTable(TipsWelcome::kGuidePath, util::encode(body));
}

namespace {

// The field, or nothing when obj is no object or lacks it.
const nlohmann::json* scriptField(const nlohmann::json& obj, std::string_view key) {
    if (!obj.is_object())
        return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Lets the keyed readers reuse the single-value ones: an absent field reads just like an explicit
// null. The null is static, so the reference stays valid after the return; a found field lives
// only as long as obj.
const nlohmann::json& scriptFieldOrNull(const nlohmann::json& obj, std::string_view key) {
    static const nlohmann::json none;
    const auto* v = scriptField(obj, key);
    return v ? *v : none;
}

} // namespace

std::optional<int64_t> ScriptPanel::integer(const nlohmann::json& value) {
    if (value.is_number())
        return util::jsonInteger(value);
    if (!value.is_string())
        return std::nullopt;
    // All digits: exact, also beyond what a double holds.
    std::string_view s = value.get_ref<const std::string&>();
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    int64_t n = 0;
    const char* first = s.data();
    // from_chars takes a minus but no plus, so one plus is stepped over when a digit follows: "
    // +42 " gives 42.
    if (s.size() > 1 && s[0] == '+' && std::isdigit(static_cast<unsigned char>(s[1])))
        ++first;
    auto [p, ec] = std::from_chars(first, s.data() + s.size(), n);
    // The parse must reach the end of the text, so "12x" isn't taken as 12. Such texts, and digits
    // beyond int64_t, go on to the general number reader below.
    if (!s.empty() && ec == std::errc() && p == s.data() + s.size())
        return n;
    auto d = util::jsonNumber(value);
    // Wrapped as JSON again so that it goes through the same conversion as a pushed number.
    return d ? util::jsonInteger(nlohmann::json(*d)) : std::nullopt;
}

std::optional<int64_t> ScriptPanel::integer(const nlohmann::json& obj, std::string_view key) {
    return integer(scriptFieldOrNull(obj, key));
}

// A value out of range gives nothing instead of wrapping: 2147483648 is refused, -2147483648 is
// accepted.
std::optional<int32_t> ScriptPanel::int32(const nlohmann::json& value) {
    const auto n = integer(value);
    if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*n);
}

std::optional<int32_t> ScriptPanel::int32(const nlohmann::json& obj, std::string_view key) {
    return int32(scriptFieldOrNull(obj, key));
}

std::optional<int64_t> ScriptPanel::whole(const nlohmann::json& value) {
    auto d = util::jsonNumber(value);
    return d ? util::wholeNumber(*d) : std::nullopt;
}

std::optional<int64_t> ScriptPanel::whole(const nlohmann::json& obj, std::string_view key) {
    return whole(scriptFieldOrNull(obj, key));
}

std::optional<double> ScriptPanel::number(const nlohmann::json& value) {
    return util::jsonNumber(value);
}

std::optional<double> ScriptPanel::number(const nlohmann::json& obj, std::string_view key) {
    return number(scriptFieldOrNull(obj, key));
}

// Integers are written straight from the JSON without passing through jsonNumber, so long ids keep
// every digit. The empty result for an unreadable value looks the same as an empty text; textOf
// tells the two apart.
std::string ScriptPanel::text(const nlohmann::json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer() || value.is_number_unsigned())
        return value.dump();
    if (auto d = util::jsonNumber(value))
        return util::numberText(*d);
    return "";
}

// The JSON kind is tested first, so the text "5" gives nothing here, though integer reads it as 5.
std::optional<double> ScriptPanel::numberOnly(const nlohmann::json& value) {
    return value.is_number() ? util::jsonNumber(value) : std::nullopt;
}

std::optional<double> ScriptPanel::numberOnly(const nlohmann::json& obj, std::string_view key) {
    return numberOnly(scriptFieldOrNull(obj, key));
}

std::optional<std::string> ScriptPanel::textOnly(const nlohmann::json& value) {
    return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
}

std::optional<std::string> ScriptPanel::textOnly(const nlohmann::json& obj, std::string_view key) {
    return textOnly(scriptFieldOrNull(obj, key));
}

// The test repeats the branches of text(value): a kind added there must be added here too, or it
// would still read as absent.
std::optional<std::string> ScriptPanel::textOf(const nlohmann::json& value) {
    if (value.is_string() || value.is_number_integer() || value.is_number_unsigned() || util::jsonNumber(value))
        return text(value);
    return std::nullopt;
}

std::optional<std::string> ScriptPanel::textOf(const nlohmann::json& obj, std::string_view key) {
    return textOf(scriptFieldOrNull(obj, key));
}

std::string ScriptPanel::text(const nlohmann::json& obj, std::string_view key) {
    return text(scriptFieldOrNull(obj, key));
}

// A boolean counts as itself and anything else by its number, so 0 and values without a number are
// false.
bool ScriptPanel::flag(const nlohmann::json& value) {
    if (value.is_boolean())
        return value.get<bool>();
    auto d = util::jsonNumber(value);
    return d && *d != 0;
}

bool ScriptPanel::flag(const nlohmann::json& obj, std::string_view key) {
    return flag(scriptFieldOrNull(obj, key));
}

// Accepts the boolean alone: the number 1, which flag takes as true, is false here.
bool ScriptPanel::flagTrue(const nlohmann::json& value) {
    return value.is_boolean() && value.get<bool>();
}

bool ScriptPanel::flagTrue(const nlohmann::json& obj, std::string_view key) {
    return flagTrue(scriptFieldOrNull(obj, key));
}

// Anything but null and false counts, so 0, an empty text and an empty list are all true here,
// while flag reads 0 as false.
bool ScriptPanel::flagPresent(const nlohmann::json& value) {
    return !value.is_null() && !(value.is_boolean() && !value.get<bool>());
}

bool ScriptPanel::flagPresent(const nlohmann::json& obj, std::string_view key) {
    const auto* v = scriptField(obj, key);
    return v && flagPresent(*v);
}

// The pointer leads into obj and is good only while obj lives unchanged. An absent field and one
// of another kind both give null.
const nlohmann::json* ScriptPanel::object(const nlohmann::json& obj, std::string_view key) {
    if (!obj.is_object())
        return nullptr;
    auto it = obj.find(key);
    return it != obj.end() && it->is_object() ? &*it : nullptr;
}

const nlohmann::json* ScriptPanel::list(const nlohmann::json& obj, std::string_view key) {
    if (!obj.is_object())
        return nullptr;
    auto it = obj.find(key);
    return it != obj.end() && it->is_array() ? &*it : nullptr;
}

// Counts from 1: in a list of three, 1 gives the first entry, while 0 and 4 give null. Testing
// index < 1 first keeps negative numbers away from the unsigned cast.
const nlohmann::json* ScriptPanel::at(const nlohmann::json& list, int64_t index) {
    if (!list.is_array() || index < 1 || static_cast<uint64_t>(index) > list.size())
        return nullptr;
    return &list[static_cast<std::size_t>(index - 1)];
}

// Only counts and logs: the caller must build no more than the returned number. With kCloneCap + 5
// entries it logs 5 as dropped and returns kCloneCap.
std::size_t ScriptPanel::cloneCount(std::size_t entries, std::string_view list) {
    if (entries <= kCloneCap)
        return entries;
    m_capLog.dropped(m_channel.module + " " + std::string(list), entries - kCloneCap, util::Dropped::Newest);
    return kCloneCap;
}

void ScriptPanel::reloadList(UITableView& view, int64_t count, CellFill fill, std::size_t cap) {
    static util::CapLog rowLog;
    // Raised to 0 before the unsigned cast below, where a negative count would turn into a huge
    // one and be logged as dropped rows.
    count = std::max<int64_t>(count, 0);
    if (static_cast<uint64_t>(count) > cap) {
        rowLog.dropped("table rows", static_cast<std::size_t>(static_cast<uint64_t>(count) - cap),
                       util::Dropped::Newest);
        count = static_cast<int64_t>(cap);
    }
    // fill is moved into the callback handed to the view, so whatever it captures must live as
    // long as the view may call it. The row number is asked of the cell instead of being counted
    // here, so the order in which cells are filled doesn't matter.
    view.reloadData(static_cast<double>(count), [fill = std::move(fill)](host::Widget& cell) {
        if (!fill)
            return;
        CellLayout::prepare(cell);
        fill(cell, UITableView::entryIndexOf(cell));
    });
}

// A Text of that name goes first, then a Button, whose title is set; with neither, nothing
// happens.
void ScriptPanel::setText(const std::string& name, const std::string& value) const {
    if (auto label = find<host::Text>(name))
        label->setString(value);
    else if (auto button = find<host::Button>(name))
        button->setTitleText(value);
}
