// The server-script channel, the push types the client keeps for itself here (function opening
// and the bottom tips), and the function-opening queries.
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/NetClientHost.h"
#include "core/ByteArray.h"
#include "host/Log.h"

using nlohmann::json;

namespace {

// JSON false, null and absent count as not set; everything else (0 and "" too) is set.
bool isSet(const json* v) {
    return v && !v->is_null() && !(v->is_boolean() && !v->get<bool>());
}

const json* field(const json* obj, std::string_view key) {
    if (!obj || !obj->is_object())
        return nullptr;
    auto it = obj->find(key);
    return it == obj->end() ? nullptr : &*it;
}

json fieldOrNull(const json* obj, std::string_view key) {
    const json* v = field(obj, key);
    return v ? *v : json();
}

// A record's key text when it names one ("funcKey", "mType", ...); numbers count as their text.
std::optional<std::string> keyText(const json* v) {
    if (!v)
        return std::nullopt;
    if (v->is_string())
        return v->get<std::string>();
    if (v->is_number_integer())
        return std::to_string(v->get<int64_t>());
    return std::nullopt;
}

FuncOpenState stateOf(const json& record) {
    FuncOpenState s;
    s.opened = isSet(field(&record, "opened"));
    s.level = fieldOrNull(&record, "level");
    s.funcname = fieldOrNull(&record, "funcname");
    return s;
}

} // namespace

void NetClientObject::PushScriptTable(const std::string& path, const std::string& payload) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqPushScriptTable);
    ba.writeString(path);
    ba.writeString(payload);
    sendMsg(ba);
}

void NetClientObject::ServerScript(const std::string& text) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqServerScript);
    ba.writeString(text);
    sendMsg(ba);
}

void NetClientObject::buildPushTable() {
    m_pushTable = {
        {"allGuiButtons", &NetClientObject::pushAllGuiButtons},
        {"allfunc", &NetClientObject::pushAllFunc},
        {"newfunc", &NetClientObject::pushNewFunc},
        {"funcPreview", &NetClientObject::pushFuncPreview},
        {"tip_guild", &NetClientObject::pushTipGuild},
        {"tipsMsg", &NetClientObject::pushTipsMsg},
        {"showBottomMsg", &NetClientObject::pushShowBottomMsg},
        {"activityOpen", &NetClientObject::pushActivityOpen},
    };
}

netmsg::NotifyPushScriptTable netmsg::NotifyPushScriptTable::decode(core::ByteArray& ba) {
    NotifyPushScriptTable m;
    m.type = ba.readString();
    int32_t flag = ba.readInt();
    m.body = flag > 0 ? ba.readStringByZip(flag) : ba.readString();
    return m;
}

void NetClientObject::onNotifyPushScriptTable(netmsg::NotifyPushScriptTable&& m) {
    const std::string& type = m.type;
    const std::string& body = m.body;
    // Only the types handled here look into the value; forwarded bodies go on as text.
    auto it = m_pushTable.find(type);
    if (it != m_pushTable.end()) {
        // The shared decoder refuses texts nested too deep to copy without exhausting the stack.
        std::optional<json> value = util::decode(body);
        (this->*(it->second))(type, value ? &*value : nullptr, body);
        return;
    }
    notify(Notify::EVENT_PUSH_PANEL_DATA, {{"type", type}, {"data", body}});
}

// ---------------------------------------------------------------- function opening pushes

void NetClientObject::pushAllGuiButtons(const std::string&, const json* value, const std::string&) {
    if (!value || !value->is_object())
        return;
    std::map<json, json> all;
    if (const json* list = field(value, "allFuncs"); list && (list->is_array() || list->is_object()))
        for (const json& rec : *list)
            if (const json* id = field(&rec, "funcid"))
                all[*id] = rec;
    json basic = json::object();
    for (const auto& [id, rec] : all) {
        std::optional<std::string> key = keyText(field(&rec, "funcKey"));
        if (!key)
            continue;
        auto held = basic.find(*key);
        if (held == basic.end()) {
            basic[*key] = rec;
            continue;
        }
        const json* heldLevel = field(&*held, "level");
        const json* level = field(&rec, "level");
        if (heldLevel && level && heldLevel->is_number() && level->is_number() &&
            heldLevel->get<double>() > level->get<double>())
            *held = rec;
    }
    mAllFuncs = std::move(all);
    mExtendButtons = fieldOrNull(value, "extend");
    mBasicButtons = std::move(basic);
    if (const json* pushed = field(value, "basic"); isSet(pushed))
        mBasicButtons = *pushed;
    notify(Notify::EVENT_GUI_BUTTON);
}

void NetClientObject::pushAllFunc(const std::string&, const json* value, const std::string&) {
    if (!value || !value->is_object())
        return;
    json all = fieldOrNull(value, "allfunc");
    m_func = all.is_object() ? std::move(all) : json::object();
}

void NetClientObject::pushNewFunc(const std::string&, const json* value, const std::string& body) {
    std::optional<std::string> func = keyText(field(value, "func"));
    std::optional<std::string> mType = keyText(field(value, "mType"));
    if (!func || !mType)
        return;
    json& ofType = m_func[*mType];
    if (!ofType.is_object())
        ofType = json::object();
    if (isSet(field(&ofType, *func)))
        return;
    ofType[*func] = 1;
    if (*mType == "menu")
        menuChange = true;
    if (netHost::guiding())
        guideTab[1] = body;
    else
        notify(Notify::EVENT_OPEN_NEWFUNC, {{"data", body}});
}

void NetClientObject::pushFuncPreview(const std::string&, const json* value, const std::string&) {
    if (!value)
        return;
    json visible = fieldOrNull(value, "visible");
    mFuncPreview = {{"visible", visible}, {"data", *value}};
    notify(Notify::EVENT_HANDLE_FUNC_PREVIEW, {{"visible", visible}, {"data", *value}});
}

FuncOpenState NetClientObject::checkFuncOpened(const std::string& name) const {
    std::string key = name.starts_with("main_") ? "btn_" + name : name;
    if (!mBasicButtons.is_object())
        return {};
    auto it = mBasicButtons.find(key);
    if (it == mBasicButtons.end() || it->is_null())
        return {};
    return stateOf(*it);
}

FuncOpenState NetClientObject::checkFuncOpenedByID(const json& id) const {
    if (id.is_null())
        return {};
    auto it = mAllFuncs.find(id);
    if (it == mAllFuncs.end())
        return {};
    return stateOf(it->second);
}

bool NetClientObject::checkGuiButton(const std::string& name) const {
    return !(netHost::platformBanshu() && name == "btn_main_boss");
}

// ---------------------------------------------------------------- bottom-tip pushes

void NetClientObject::pushTipGuild(const std::string&, const json*, const std::string&) {
    tipsMsg["tip_guild"].push_back("tip_guild");
    notify(Notify::EVENT_SHOW_BOTTOM, {{"str", "tip_guild"}});
}

void NetClientObject::pushTipsMsg(const std::string&, const json* value, const std::string&) {
    std::optional<std::string> tipType = keyText(field(value, "tipType"));
    if (!tipType)
        return;
    std::vector<json>& list = tipsMsg[*tipType];
    if (isSet(field(value, "visible"))) {
        const json* id = field(value, "tipId");
        json entry = isSet(id) ? *id : json(*tipType);
        if (std::find(list.begin(), list.end(), entry) == list.end())
            list.push_back(std::move(entry));
    } else {
        list.clear();
    }
    notify(Notify::EVENT_SHOW_BOTTOM, {{"str", *tipType}});
}

void NetClientObject::pushShowBottomMsg(const std::string&, const json* value, const std::string&) {
    const json* str = field(value, "str");
    if (!str || !str->is_string())
        return;
    std::string key = str->get<std::string>();
    if (key != "tip_king" && key != "tip_activity")
        return;
    std::vector<json>& list = tipsMsg[key];
    if (isSet(field(value, "hide")))
        list.clear();
    else
        list.insert(list.begin(), *value);
    notify(Notify::EVENT_SHOW_BOTTOM, {{"str", key}});
}

void NetClientObject::pushActivityOpen(const std::string&, const json* value, const std::string&) {
    if (!value)
        return;
    std::vector<json>& list = tipsMsg["tip_activity"];
    list.insert(list.begin(), *value);
    notify(Notify::EVENT_SHOW_BOTTOM, {{"str", "tip_activity"}});
}
