// The server-script channel, the push types the client keeps for itself here (function opening
// and the bottom tips), and the function-opening queries.
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/PushedBody.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/NetClientHost.h"
#include "app/zuvek/PushFields.h"
#include "core/ByteArray.h"
#include "host/Json.h"
#include "host/Log.h"

using nlohmann::json;
using pushfields::field;
using pushfields::fieldOrNull;
using pushfields::isSet;
using pushfields::keyText;

namespace {

// A record kept for display holds only the fields the client reads.
json pick(const json* value, std::initializer_list<std::string_view> keys) {
    // The result is built from copies, so a kept record does not depend on the decoded push, which
    // is gone once the handler returns. A key that is not found is left out instead of being
    // stored as null.
    json out = json::object();
    for (std::string_view k : keys)
        if (const json* v = field(value, k))
            out[std::string(k)] = *v;
    return out;
}

// The bottom-tip records: the confirm tip reads str, msg, callFunc and book; the activity notice
// reads name, explain and up to six awards of id and num.
json kingRecord(const json* value) {
    return pick(value, {"str", "msg", "callFunc", "book"});
}

constexpr size_t kActivityAwards = 6;

json activityRecord(const json* value) {
    json out = pick(value, {"name", "explain"});
    // The awards key goes in only when the push carries an array under it; otherwise the record
    // has no such key at all, and a reader has to allow for that.
    if (const json* awards = field(value, "awards"); awards && awards->is_array()) {
        json kept = json::array();
        for (const json& a : *awards) {
            // The test comes before the append, so a push with eight awards keeps the first six,
            // and one with four keeps all four.
            if (kept.size() == kActivityAwards)
                break;
            kept.push_back(pick(&a, {"id", "num"}));
        }
        out["awards"] = std::move(kept);
    }
    return out;
}

// The size measure behind the byte caps of the handlers below. capTipList also hands it to
// trimToCap, so tips are weighed the same way as function records.
size_t entryBytes(const json& v) {
    return util::jsonBytes(v);
}

// A record can exist and still be closed: opened depends on isSet accepting the field, while level
// and funcname are filled in either way. Both lookups, by name and by id, answer through here.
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

namespace {
// The pushes of buildPushTable (keep the lists alike) with caps of their own: the function lists,
// which hold more entries than a screen's list, and the tips, whose lists keep records by bytes
// (a text is cut at a whole list's bytes, so a record that could not be kept still is not).
bool isFunctionList(std::string_view type) {
    for (std::string_view t : {"allGuiButtons", "allfunc", "newfunc", "funcPreview"})
        if (type == t)
            return true;
    return false;
}
bool isTip(std::string_view type) {
    for (std::string_view t : {"tip_guild", "tipsMsg", "showBottomMsg", "activityOpen"})
        if (type == t)
            return true;
    return false;
}
} // namespace

void NetClientObject::buildPushTable() {
    // The assignment throws away whatever the table held, so buildClientPushes has to run after
    // it. The value for each type is a member function with the shared signature of type, decoded
    // value and raw body.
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
    buildClientPushes();
}

netmsg::NotifyPushScriptTable netmsg::NotifyPushScriptTable::decode(core::ByteArray& ba) {
    NotifyPushScriptTable m;
    m.type = ba.readString();
    // The flag decides how the body that follows is read: above zero the body is compressed and
    // the flag is passed to the unzip call, at zero or below it is a plain string. The type, flag
    // and body must be read in this order.
    int32_t flag = ba.readInt();
    m.body = flag > 0 ? ba.readStringByZip(flag) : ba.readString();
    return m;
}

void NetClientObject::onNotifyPushScriptTable(netmsg::NotifyPushScriptTable&& m) {
    const std::string& type = m.type;
    const std::string& body = m.body;
    // Only the types handled here look into the value; forwarded bodies go on as text.
    auto it = m_pushTable.find(type);
    // Types in the table are used up here and are not forwarded as a panel event. The handler gets
    // a null value when the body could not be decoded or, for types in neither list above, when it
    // is longer than screenPushBytes; the raw body is passed along in each case.
    if (it != m_pushTable.end()) {
        // The shared decoder refuses texts nested too deep to copy without exhausting the stack.
        // The lists kept here have caps of their own; what goes on to screens, dialogs and notices
        // is decoded within the screens' caps.
        std::optional<json> value;
        if (isFunctionList(type))
            value = util::decode(body);
        else if (isTip(type))
            value = host::decodeJsonCapped(
                body, {Const::CAP::tipBytes, Const::CAP::screenRows, Const::CAP::screenPushValues});
        else if (body.size() <= Const::CAP::screenPushBytes)
            value = host::decodeJsonCapped(
                body, {Const::CAP::screenTextBytes, Const::CAP::screenRows, Const::CAP::screenPushValues});
        (this->*(it->second))(type, value ? &*value : nullptr, body);
        // Returning here also keeps the body whole for the handler, since the code below moves it
        // away.
        return;
    }
    // The body moves into the event: a long push is not copied on its way to the screens; the
    // parts that read every push share one decoding of it.
    NotifyEvent event(Notify::EVENT_PUSH_PANEL_DATA, {{"type", type}, {"data", std::move(m.body)}});
    // The sharing is set up after the body has moved into the event and before the dispatch, so it
    // is in place when the first listener runs. From here on the local name body refers to a
    // moved-from string and must not be read.
    PushedBody::share(event);
    dispatchEvent(event);
}

// ---------------------------------------------------------------- function opening pushes

void NetClientObject::pushAllGuiButtons(const std::string&, json* value, const std::string&) {
    // A push that is not an object leaves the held buttons as they were and raises no event.
    if (!value || !value->is_object())
        return;
    // The new table is built aside and replaces the held one only at the end. Its keys are the
    // JSON ids themselves, so the number 5 and the text "5" are two different functions, and
    // checkFuncOpenedByID has to be asked with the type the server used.
    std::map<json, json> all;
    size_t allBytes = 0, refused = 0;
    if (const json* list = field(value, "allFuncs"); list && (list->is_array() || list->is_object()))
        for (const json& rec : *list)
            if (const json* id = field(&rec, "funcid")) {
                size_t bytes = entryBytes(rec);
                // The caps turn away new ids only. A repeated id replaces the record held for it
                // even when the table is full, so the last record for an id wins.
                if (!all.count(*id) &&
                    (all.size() >= Const::CAP::allFuncEntries || allBytes + bytes > Const::CAP::allFuncBytes)) {
                    ++refused;
                    continue;
                }
                allBytes += bytes;
                all[*id] = rec;
            }
    if (refused)
        m_capLog.dropped("mAllFuncs", refused, util::Dropped::Newest);
    json basic = json::object();
    // Several functions can share one funcKey, and the button table keeps one record for each key.
    // The walk goes in id order, so the outcome does not depend on the order in the push.
    for (const auto& [id, rec] : all) {
        std::optional<std::string> key = keyText(field(&rec, "funcKey"));
        if (!key)
            continue;
        auto held = basic.find(*key);
        if (held == basic.end()) {
            basic[*key] = rec;
            continue;
        }
        // The record with the lower level wins: with 30 held and 20 arriving, 20 takes the place;
        // with 20 and 20, the first stays. If either level is missing or is not a number, the held
        // record stays too.
        const json* heldLevel = field(&*held, "level");
        const json* level = field(&rec, "level");
        if (heldLevel && level && heldLevel->is_number() && level->is_number() &&
            heldLevel->get<double>() > level->get<double>())
            *held = rec;
    }
    // The move empties the local table, so it has to come after the loop that fills the button
    // records from it.
    mAllFuncs = std::move(all);
    mExtendButtons = fieldOrNull(value, "extend");
    // An extend value that is too big is replaced by null, not cut, because part of it would be a
    // different value.
    if (entryBytes(mExtendButtons) > Const::CAP::buttonBytes) {
        m_capLog.dropped("mExtendButtons", 1, util::Dropped::Newest);
        mExtendButtons = json();
    }
    mBasicButtons = std::move(basic);
    // A basic table sent by the server replaces the one worked out from the function list as a
    // whole; the two are not merged. If it is over buttonBytes, the worked-out table set just
    // above stays in force.
    if (const json* pushed = field(value, "basic"); isSet(pushed)) {
        if (entryBytes(*pushed) <= Const::CAP::buttonBytes)
            mBasicButtons = *pushed;
        else
            m_capLog.dropped("mBasicButtons", 1, util::Dropped::Newest);
    }
    notify(Notify::EVENT_GUI_BUTTON);
}

void NetClientObject::pushAllFunc(const std::string&, json* value, const std::string&) {
    if (!value || !value->is_object())
        return;
    json all = fieldOrNull(value, "allfunc");
    m_func = all.is_object() ? std::move(all) : json::object();
    // The queue names functions added one by one to the table just replaced. Left in place, it
    // could make a later pushNewFunc evict entries that came with the new table.
    m_funcAdded.clear();
    // A table replaced whole has no age: what lies past the cap in its own order goes.
    size_t entries = 0, bytes = 0, dropped = 0;
    for (auto kind = m_func.begin(); kind != m_func.end(); ++kind) {
        bytes += kind.key().size() + util::kJsonValueBytes;
        // A kind whose value is not an object has no functions to drop, so it is only counted
        // against the bytes and kept.
        if (!kind->is_object()) {
            bytes += entryBytes(*kind);
            continue;
        }
        // The step forward is inside the body because erase already returns the next position.
        // Once the entry cap is reached, each later function goes; under the byte cap alone, a
        // smaller one further on may still fit.
        for (auto f = kind->begin(); f != kind->end();) {
            size_t b = f.key().size() + entryBytes(*f);
            if (entries >= Const::CAP::funcEntries || bytes + b > Const::CAP::funcBytes) {
                f = kind->erase(f);
                ++dropped;
                continue;
            }
            ++entries;
            bytes += b;
            ++f;
        }
    }
    if (dropped)
        m_capLog.dropped("m_func", dropped, util::Dropped::Newest);
}

void NetClientObject::pushNewFunc(const std::string&, json* value, const std::string& body) {
    std::optional<std::string> func = keyText(field(value, "func"));
    std::optional<std::string> mType = keyText(field(value, "mType"));
    if (!func || !mType)
        return;
    // Indexing creates the kind when it is absent, and a value of another type is replaced by an
    // empty object, so the function can be added below.
    json& ofType = m_func[*mType];
    if (!ofType.is_object())
        ofType = json::object();
    // A function that is already open ends the handling here: no second queue entry, no menu
    // change, no guide record and no event.
    if (isSet(field(&ofType, *func)))
        return;
    ofType[*func] = 1;
    m_funcAdded.emplace_back(*mType, *func);
    // The totals are counted afresh from the table on each push, so there is no running count that
    // pushAllFunc would have to keep in step.
    size_t entries = 0, bytes = 0;
    for (auto kind = m_func.begin(); kind != m_func.end(); ++kind) {
        bytes += kind.key().size() + entryBytes(*kind);
        entries += kind->is_object() ? kind->size() : 0;
    }
    size_t dropped = 0;
    // Only functions added by this handler can be evicted, oldest first; those from a pushAllFunc
    // table are not in the queue. The loop therefore also ends when the queue runs out, even if
    // the table is still over a cap.
    while (!m_funcAdded.empty() && (entries > Const::CAP::funcEntries || bytes > Const::CAP::funcBytes)) {
        // The pair is copied out, not referenced, because pop_front destroys the element while
        // both names are still needed.
        auto [oldType, oldFunc] = m_funcAdded.front();
        m_funcAdded.pop_front();
        auto kind = m_func.find(oldType);
        if (kind == m_func.end() || !kind->is_object() || !kind->contains(oldFunc))
            continue;
        bytes -= oldFunc.size() + util::kJsonValueBytes + entryBytes((*kind)[oldFunc]);
        kind->erase(oldFunc);
        --entries;
        ++dropped;
    }
    if (dropped)
        m_capLog.dropped("m_func", dropped, util::Dropped::Oldest);
    if (*mType == "menu")
        menuChange = true;
    // During the guide the raw body is kept in slot 1 of guideTab and no event is raised; a later
    // one overwrites it. Outside the guide the body goes straight to the listeners.
    if (netHost::guiding()) {
        if (body.size() <= Const::CAP::recordBytes)
            guideTab[1] = body;
        else
            m_capLog.dropped("guideTab", 1, util::Dropped::Newest);
    } else
        notify(Notify::EVENT_OPEN_NEWFUNC, {{"data", body}});
}

void NetClientObject::pushFuncPreview(const std::string&, json* value, const std::string&) {
    if (!value)
        return;
    // The preview reads visible, level and pushicon of the push.
    json data = pick(value, {"visible", "level", "pushicon"});
    // An oversized preview is dropped before anything is changed, so the previous preview stays
    // and no event goes out.
    if (entryBytes(data) > Const::CAP::recordBytes) {
        m_capLog.dropped("mFuncPreview", 1, util::Dropped::Newest);
        return;
    }
    json visible = fieldOrNull(value, "visible");
    // The held preview takes copies first, since the event below moves both values away.
    mFuncPreview = {{"visible", visible}, {"data", data}};
    notify(Notify::EVENT_HANDLE_FUNC_PREVIEW, {{"visible", std::move(visible)}, {"data", std::move(data)}});
}

FuncOpenState NetClientObject::checkFuncOpened(const std::string& name) const {
    // Names beginning with main_ are stored under a btn_ prefix, so main_boss is looked up as
    // btn_main_boss; other names are used as given.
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
    // An id that is not in the table gives the default state, the same answer as a null id.
    auto it = mAllFuncs.find(id);
    if (it == mAllFuncs.end())
        return {};
    return stateOf(it->second);
}

bool NetClientObject::checkGuiButton(const std::string& name) const {
    return !(netHost::platformBanshu() && name == "btn_main_boss");
}

// ---------------------------------------------------------------- bottom-tip pushes

std::vector<json>* NetClientObject::tipList(const std::string& key) {
    // Finds or creates the list for a key. At tipKeys keys, one empty list is given up to make
    // room; if none is empty, the new key is refused and the caller gets null. The pointer should
    // be used at once, because a later call may erase a list that has become empty.
    if (auto it = tipsMsg.find(key); it != tipsMsg.end())
        return &it->second;
    if (tipsMsg.size() >= Const::CAP::tipKeys)
        for (auto it = tipsMsg.begin(); it != tipsMsg.end(); ++it)
            if (it->second.empty()) {
                tipsMsg.erase(it);
                break;
            }
    if (tipsMsg.size() >= Const::CAP::tipKeys) {
        m_capLog.dropped("tipsMsg keys", 1, util::Dropped::Newest);
        return nullptr;
    }
    return &tipsMsg[key];
}

void NetClientObject::capTipList(std::vector<json>& list, util::Oldest oldest) {
    // The caller must name the end where its oldest entry sits: Front for lists that grow at the
    // back, Back for lists that put the newest first. The wrong end would throw away the tip just
    // added.
    util::trimToCap(list, {Const::CAP::tipEntries, Const::CAP::tipBytes}, oldest, entryBytes, m_capLog, "tipsMsg");
}

void NetClientObject::pushTipGuild(const std::string&, json*, const std::string&) {
    std::vector<json>* list = tipList("tip_guild");
    if (!list)
        return;
    // Here each push adds one more equal entry, unlike pushTipsMsg, which skips an entry it
    // already holds.
    list->push_back("tip_guild");
    capTipList(*list, util::Oldest::Front);
    notify(Notify::EVENT_SHOW_BOTTOM, {{"str", "tip_guild"}});
}

void NetClientObject::pushTipsMsg(const std::string&, json* value, const std::string&) {
    std::optional<std::string> tipType = keyText(field(value, "tipType"));
    if (!tipType)
        return;
    std::vector<json>* list = tipList(*tipType);
    if (!list)
        return;
    if (isSet(field(value, "visible"))) {
        const json* id = field(value, "tipId");
        // Without a set tipId the type text itself becomes the entry, so repeated pushes of that
        // type count as one tip.
        json entry = isSet(id) ? *id : json(*tipType);
        if (std::find(list->begin(), list->end(), entry) == list->end()) {
            list->push_back(std::move(entry));
            capTipList(*list, util::Oldest::Front);
        }
    } else {
        // A push that is not visible removes all tips of its type, not just the one named by
        // tipId.
        list->clear();
    }
    notify(Notify::EVENT_SHOW_BOTTOM, {{"str", *tipType}});
}

void NetClientObject::pushShowBottomMsg(const std::string&, json* value, const std::string&) {
    const json* str = field(value, "str");
    if (!str || !str->is_string())
        return;
    std::string key = str->get<std::string>();
    // Only these two lists can be reached through this push; any other str is ignored before
    // tipList could create a key for it.
    if (key != "tip_king" && key != "tip_activity")
        return;
    std::vector<json>* list = tipList(key);
    if (!list)
        return;
    if (isSet(field(value, "hide"))) {
        list->clear();
    } else {
        // The newest record goes to the front, so trimming takes from the back.
        list->insert(list->begin(), key == "tip_king" ? kingRecord(value) : activityRecord(value));
        capTipList(*list, util::Oldest::Back);
    }
    notify(Notify::EVENT_SHOW_BOTTOM, {{"str", key}});
}

void NetClientObject::pushActivityOpen(const std::string&, json* value, const std::string&) {
    if (!value)
        return;
    std::vector<json>* list = tipList("tip_activity");
    if (!list)
        return;
    // Shares the tip_activity list and its record form with pushShowBottomMsg, whose hide push
    // therefore clears these entries too.
    list->insert(list->begin(), activityRecord(value));
    capTipList(*list, util::Oldest::Back);
    notify(Notify::EVENT_SHOW_BOTTOM, {{"str", "tip_activity"}});
}
