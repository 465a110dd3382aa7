// The pushes of the server-script channel that the client handles itself beyond function opening
// and the bottom tips: screens, tips and alerts, the main screen and the guide, tasks and fighting,
// items and the local records.
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/UserConfig.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/NetClientHost.h"
#include "app/zuvek/PushFields.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "core/NetGhost.h"
#include "core/PixesGhost.h"

#include <algorithm>

using nlohmann::json;
using pushfields::field;
using pushfields::fieldOrNull;
using pushfields::isSet;

namespace {

// The last deaths kept per character in the local store.
constexpr size_t kDieRecordsPerName = 20;

// JSON text of a server-script request; bytes that are no UTF-8 are replaced, never thrown on.
std::string jsonText(const json& v) {
    return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A null pointer, a JSON null and a value of another type all give an empty string, so a field
// lookup can be passed in unchecked.
std::string textOf(const json* v) {
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

} // namespace

// Fills m_pushTable, which leads from the name of a push to its handler. A handler receives that
// name, the decoded value, which is null if the body did not decode, and the raw body. Where
// several names share one handler, it tells them apart by the first argument, so a new name may
// need a case inside the handler as well as a row here.
void NetClientObject::buildClientPushes() {
    const std::pair<const char*, PushHandler> rows[] = {
        {"open", &NetClientObject::pushOpen},
        {"close", &NetClientObject::pushClose},
        {"npc_echo", &NetClientObject::pushNpcEcho},
        {"talk_npc", &NetClientObject::pushTalkNpc},
        {"fresh_npc", &NetClientObject::pushFreshNpc},
        {"alert", &NetClientObject::pushAlert},
        {"openTips", &NetClientObject::pushOpenTips},
        {"closeTips", &NetClientObject::pushCloseTips},
        {"showConfirm", &NetClientObject::pushShowConfirm},
        {"showAlert", &NetClientObject::pushShowConfirm},
        {"showFun", &NetClientObject::pushShowFun},
        {"callFriend", &NetClientObject::pushCallFriend},
        {"showRefreshBoss", &NetClientObject::pushInfoEvent},
        {"safeguaji", &NetClientObject::pushInfoEvent},
        {"lockExtendBtns", &NetClientObject::pushExtendVisible},
        {"extendVisible", &NetClientObject::pushExtendVisible},
        {"switchUIMode", &NetClientObject::pushSwitchUIMode},
        {"redPoint", &NetClientObject::pushRedPoint},
        {"guide", &NetClientObject::pushGuide},
        {"endGuide", &NetClientObject::pushGuide},
        {"showGestureGuide", &NetClientObject::pushGestureGuide},
        {"removeGestureGuide", &NetClientObject::pushGestureGuide},
        {"taskChange", &NetClientObject::pushTaskChange},
        {"stopTask", &NetClientObject::pushContinueTask},
        {"continueTask", &NetClientObject::pushContinueTask},
        {"effect_one", &NetClientObject::pushFieldEvent},
        {"showTaskTips", &NetClientObject::pushFieldEvent},
        {"showFly", &NetClientObject::pushShowFly},
        {"hideFly", &NetClientObject::pushShowFly},
        {"startAutoFight", &NetClientObject::pushAutoFight},
        {"stopAutoFight", &NetClientObject::pushAutoFight},
        {"autoCast", &NetClientObject::pushAutoCast},
        {"switchAutoCast", &NetClientObject::pushSwitchAutoCast},
        {"add_status", &NetClientObject::pushAddStatus},
        {"KHcandidate", &NetClientObject::pushKHcandidate},
        {"fakeShowItem", &NetClientObject::pushFieldEvent},
        {"item_param", &NetClientObject::pushFieldEvent},
        {"ItemDailyLimit", &NetClientObject::pushItemDailyLimit},
        {"ItemDailyLimitSingle", &NetClientObject::pushItemDailyLimit},
        {"Recitemnet_to", &NetClientObject::pushRecitemnet},
        {"dissolveGroup", &NetClientObject::pushDissolveGroup},
        {"callFriendIntime", &NetClientObject::pushCallFriendIntime},
        {"clearTradeRecord", &NetClientObject::pushClearTradeRecord},
        {"clearExploitAward", &NetClientObject::pushClearExploitAward},
        {"dieRecord", &NetClientObject::pushDieRecord},
        {"playcz", &NetClientObject::pushNothing},
    };
    // A name that is already in the table gets the handler given here, so the order in which
    // tables are filled decides which one stays.
    for (const auto& [type, fn] : rows)
        m_pushTable.insert_or_assign(type, fn);
}

// ---------------------------------------------------------------- screens, tips and alerts

void NetClientObject::pushOpen(const std::string&, json* v, const std::string&) {
    if (!v)
        return;
    // The event uses its own keys: the push's "name" becomes "str" and "extend" becomes "mParam".
    // Listeners know only the event's names.
    notify(Notify::EVENT_OPEN_PANEL, {{"str", fieldOrNull(v, "name")},
                                      {"tab", fieldOrNull(v, "tab")},
                                      {"mParam", fieldOrNull(v, "extend")},
                                      {"from", fieldOrNull(v, "from")}});
}

void NetClientObject::pushClose(const std::string&, json* v, const std::string&) {
    if (!v)
        return;
    notify(Notify::EVENT_CLOSE_PANEL, {{"str", fieldOrNull(v, "name")}});
}

void NetClientObject::pushNpcEcho(const std::string&, json* v, const std::string&) {
    if (!v)
        return;
    // The whole value travels inside the event. The stored talk id and text, which
    // onNotifyPlayerTalk sets for the same panel, are not changed.
    notify(Notify::EVENT_OPEN_PANEL, {{"str", "panel_playertalk"}, {"result", *v}});
}

void NetClientObject::pushTalkNpc(const std::string&, json* v, const std::string&) {
    // A body that does not decode still opens the dialog, empty, as the typed talk answer does.
    if (!v) {
        notify(Notify::EVENT_OPEN_PANEL, {{"str", "panel_npctalk"}});
        return;
    }
    notify(Notify::EVENT_OPEN_PANEL, {{"str", "panel_npctalk"}, {"talk_tab", *v}});
}

void NetClientObject::pushFreshNpc(const std::string&, json* v, const std::string&) {
    if (!v)
        return;
    notify(Notify::EVENT_FRESH_NPC, {{"talk_tab", *v}});
}

void NetClientObject::pushAlert(const std::string&, json* v, const std::string&) {
    // The whole value becomes the fields of the event, so anything but an object is turned away
    // before the event is built.
    if (!v || !v->is_object())
        return;
    NotifyEvent e(Notify::EVENT_PANEL_ON_ALERT, *v);
    // The buttons answer later, with what the push carried.
    std::string path = textOf(field(v, "path"));
    // Copied out of the value and captured by copy, because v may be gone by the time a button is
    // pressed. The client itself is captured as a plain pointer and has to outlive the callbacks.
    json actionid = fieldOrNull(v, "actionid"), cancelid = fieldOrNull(v, "cancelid"), param = fieldOrNull(v, "param");
    // The confirm callback takes a number from the panel and sends it back as "args".
    e.setRef("confirmCallBack", std::function<void(int)>([this, path, actionid, param](int n) {
                 PushScriptTable(path, jsonText({{"actionid", actionid}, {"param", param}, {"args", n}}));
             }));
    // Cancelling answers on the same path and under the same "actionid" key, but with the cancel
    // id and without "args". The script tells the two buttons apart by the id.
    e.setRef("cancelCallBack", std::function<void()>([this, path, cancelid, param] {
                 PushScriptTable(path, jsonText({{"actionid", cancelid}, {"param", param}}));
             }));
    dispatchEvent(e);
}

void NetClientObject::pushOpenTips(const std::string&, json* v, const std::string&) {
    if (!v)
        return;
    json name = fieldOrNull(v, "name");
    // Only "confirm" needs callbacks. Any other name, including a missing one, which compares
    // unequal, passes the whole value on to the tip.
    if (name != "confirm") {
        notify(Notify::EVENT_SHOW_TIPS, {{"str", name}, {"param", *v}});
        return;
    }
    NotifyEvent e(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"},
                                            {"lblConfirm", fieldOrNull(v, "lblConfirm")},
                                            {"btnConfirm", fieldOrNull(v, "confirmTitle")},
                                            {"btnCancel", fieldOrNull(v, "cancelTitle")}});
    // Both buttons answer on this one path and send just their action, with no further parameters.
    // As in pushAlert, everything they need is copied before the handler returns.
    std::string path = textOf(field(v, "svrPath"));
    json confirm = fieldOrNull(v, "confirmAction"), cancel = fieldOrNull(v, "cancelAction");
    e.setRef("confirmCallBack", std::function<void()>([this, path, confirm] {
                 PushScriptTable(path, jsonText({{"actionid", confirm}}));
             }));
    e.setRef("cancelCallBack", std::function<void()>([this, path, cancel] {
                 PushScriptTable(path, jsonText({{"actionid", cancel}}));
             }));
    dispatchEvent(e);
}

void NetClientObject::pushCloseTips(const std::string&, json* v, const std::string&) {
    if (!v)
        return;
    notify(Notify::EVENT_HIDE_TIPS, {{"str", fieldOrNull(v, "name")}, {"param", *v}});
}

// Serves showConfirm and showAlert, which differ only in the kind of tip. The text to show comes
// in as "str" but goes out as "lblConfirm", because the event uses "str" for the kind.
void NetClientObject::pushShowConfirm(const std::string& type, json* v, const std::string&) {
    if (!v)
        return;
    std::string callFunc = textOf(field(v, "callFunc"));
    json labelConfirm = fieldOrNull(v, "labelConfirm");
    // The review edition shows no recharge.
    if (netHost::platformBanshu() && callFunc == "server.showChongzhi") {
        // The tip still opens with its text. The button gets a plain "confirm" label, and its
        // callback no longer carries the recharge function.
        callFunc.clear();
        labelConfirm = "确定";
    }
    NotifyEvent e(Notify::EVENT_SHOW_TIPS, {{"str", type == "showConfirm" ? "confirm" : "alert"},
                                            {"lblConfirm", fieldOrNull(v, "str")},
                                            {"btnConfirm", labelConfirm},
                                            {"btnCancel", fieldOrNull(v, "labelCancel")},
                                            {"checkBox", fieldOrNull(v, "checkBox")}});
    const json* book = field(v, "book");
    // A string is sent as it is, without JSON quotes; any other value is sent as its JSON text,
    // and a missing "book" as an empty string. So "a1" goes out as a1, and {"id":3} as {"id":3}.
    std::string payload = !book ? std::string() : book->is_string() ? book->get<std::string>() : jsonText(*book);
    // Only confirming is given a callback here, so this handler prepares no answer for the cancel
    // button.
    e.setRef("confirmCallBack",
             std::function<void()>([this, callFunc, payload] { PushScriptTable(callFunc, payload); }));
    dispatchEvent(e);
}

void NetClientObject::pushShowFun(const std::string&, json* v, const std::string&) {
    if (!v)
        return;
    notify(Notify::EVENT_SHOW_TIPS, {{"str", "funOpen"},
                                     {"openpanel", fieldOrNull(v, "name")},
                                     {"funName", fieldOrNull(v, "funName")},
                                     {"icon", fieldOrNull(v, "showicon")}});
}

void NetClientObject::pushCallFriend(const std::string&, json* v, const std::string&) {
    if (!v)
        return;
    notify(Notify::EVENT_SHOW_TIPS, {{"str", "gotCallFriend"}, {"playerName", fieldOrNull(v, "friendName")}});
}

void NetClientObject::pushInfoEvent(const std::string& type, json* v, const std::string&) {
    if (!v)
        return;
    // Every name but showRefreshBoss falls to the second event, so a further name routed to this
    // handler needs its own case.
    notify(type == "showRefreshBoss" ? Notify::EVENT_REFRESH_BOSS : Notify::EVENT_SAFE_GUAJI, {{"info", *v}});
}

// ---------------------------------------------------------------- main screen and guide

void NetClientObject::pushExtendVisible(const std::string& type, json* v, const std::string&) {
    if (!v)
        return;
    json fields = {{"visible", fieldOrNull(v, "visible")}};
    // Only lockExtendBtns adds a "lock" field, with "unlock" standing in for a missing or null
    // one. For extendVisible the key is absent, so a listener can tell "no change of lock" from
    // "unlock".
    if (type == "lockExtendBtns") {
        const json* lock = field(v, "lock");
        fields["lock"] = lock && !lock->is_null() ? *lock : json("unlock");
    }
    notify(Notify::EVENT_EXTEND_VISIBLE, std::move(fields));
}

void NetClientObject::pushSwitchUIMode(const std::string&, json* v, const std::string&) {
    if (!v)
        return;
    // Only a JSON true selects the simple mode. The number 1, the string "true" or a missing field
    // all give the complete one, since JSON values of these different types never compare equal.
    bool simple = field(v, "simple") && *field(v, "simple") == true;
    notify(Notify::EVENT_SWITCH_UI_MODE, {{"mode", simple ? Const::UI_SIMPLIFIED : Const::UI_COMPLETE}});
}

void NetClientObject::pushRedPoint(const std::string&, json* v, const std::string&) {
    if (!v)
        return;
    // Strict in the same way: anything but a JSON true removes the red point.
    bool visible = field(v, "visible") && *field(v, "visible") == true;
    notify(visible ? Notify::EVENT_SHOW_REDPOINT : Notify::EVENT_REMOVE_REDPOINT,
           {{"lv", fieldOrNull(v, "lv")}, {"index", fieldOrNull(v, "index")}});
}

void NetClientObject::pushGuide(const std::string& type, json* v, const std::string&) {
    if (!v)
        return;
    notify(type == "guide" ? Notify::EVENT_SHOW_GUIDE : Notify::EVENT_END_GUIDE, {{"lv", fieldOrNull(v, "lv")}});
}

void NetClientObject::pushGestureGuide(const std::string& type, json* v, const std::string&) {
    if (!v)
        return;
    // The two events name their field differently, "slideIn" for showing and "slideGuide" for
    // removing, so each branch reads its own key.
    if (type == "showGestureGuide")
        notify(Notify::EVENT_SHOW_GESTURE_GUIDE, {{"slideIn", fieldOrNull(v, "slideIn")}});
    else
        notify(Notify::EVENT_REMOVE_GESTURE_GUIDE, {{"slideGuide", fieldOrNull(v, "slideGuide")}});
}

// ---------------------------------------------------------------- tasks, fighting and the character

void NetClientObject::pushTaskChange(const std::string&, json* v, const std::string&) {
    if (!v || !v->is_object())
        return;
    // A field that is missing or holds no integer counts as 0, so a partial push still gives a
    // complete task. That task replaces the stored entry whole; old values are not merged in.
    auto number = [&](const char* key) { return int32_t(util::jsonInteger(fieldOrNull(v, key)).value_or(0)); };
    NetTask t;
    t.mTaskID = number("mTaskID");
    t.mFlags = number("mFlags");
    t.mState = number("mState");
    t.mParam_1 = number("mParam_1");
    t.mParam_2 = number("mParam_2");
    t.mParam_3 = number("mParam_3");
    t.mParam_4 = number("mParam_4");
    t.mName = textOf(field(v, "mName"));
    // Here the description is already an object and goes straight into mInfo, while the binary
    // message brings it as text that must be decoded first. mShortDesp itself is not filled on
    // this route.
    if (const json* info = field(v, "mShortDesp"); info && info->is_object())
        t.mInfo = *info;
    setTask(std::move(t));
}

void NetClientObject::pushContinueTask(const std::string&, json*, const std::string&) {
    notify(Notify::EVENT_CONTINUE_TASK);
}

// Pushes that raise one event with one field of the value.
void NetClientObject::pushFieldEvent(const std::string& type, json* v, const std::string&) {
    if (!v)
        return;
    // "from" is the key read from the push and "field" the key written to the event, so the two
    // can differ without new code.
    struct Row {
        std::string_view type, event, field, from;
    };
    static constexpr Row rows[] = {
        {"effect_one", Notify::EVENT_SHOW_TASK_ANIM, "effect_type", "effect_type"},
        {"showTaskTips", Notify::EVENT_SHOW_TASK_TIPS, "tips", "tips"},
        {"fakeShowItem", Notify::EVENT_BETTER_ITEM, "mTypeID", "mTypeID"},
        {"item_param", Notify::EVENT_ITEM_TIME, "param_id", "param_id"},
    };
    // A name without a row raises no event, so adding a push of this kind takes a row here and one
    // in buildClientPushes.
    for (const Row& r : rows)
        if (r.type == type)
            notify(r.event, {{std::string(r.field), fieldOrNull(v, r.from)}});
}

void NetClientObject::pushShowFly(const std::string& type, json* v, const std::string&) {
    // Tested before the null check because hiding needs no value. It raises the same event as
    // showing, and the missing "info" is what tells the listener to hide.
    if (type == "hideFly") {
        notify(Notify::EVENT_SHOW_FLY);
        return;
    }
    if (!v)
        return;
    notify(Notify::EVENT_SHOW_FLY, {{"info", fieldOrNull(v, "flyInfo")}});
}

void NetClientObject::pushAutoFight(const std::string& type, json*, const std::string&) {
    // Without a main avatar there is nobody to fight, so the push is dropped and not kept for
    // later.
    if (!core::GhostManager::getInstance().getMainAvatar())
        return;
    if (type == "startAutoFight") {
        // The links may be unset, so each is tested before the call.
        if (links.startAutoFight)
            links.startAutoFight();
    } else if (links.stopAutoFight) {
        links.stopAutoFight(false);
    }
}

void NetClientObject::pushAutoCast(const std::string&, json* v, const std::string& body) {
    // Emptied before the body is looked at, so each push replaces the whole list and a bad one
    // does not leave the old skills active. Single skills are changed by pushSwitchAutoCast.
    NetAutoSkills = json::array();
    // A body that is no JSON list leaves the list empty.
    if (!body.empty() && v && v->is_array())
        NetAutoSkills = *v;
}

void NetClientObject::pushSwitchAutoCast(const std::string&, json* v, const std::string&) {
    if (!v || !v->is_object())
        return;
    if (!NetAutoSkills.is_array())
        NetAutoSkills = json::array();
    json skillType = fieldOrNull(v, "skillType");
    bool on = field(v, "state") && *field(v, "state") == true;
    // The search compares JSON values, type included: a skill listed as the number 5 is not found
    // by the string "5".
    auto it = std::find(NetAutoSkills.begin(), NetAutoSkills.end(), skillType);
    bool listed = it != NetAutoSkills.end();
    // Returns when the list already agrees with the push: on and listed, or off and not listed.
    // This prevents double entries and needless events, and it means that the erase below is
    // reached only with a valid iterator.
    if (on == listed)
        return;
    if (on)
        NetAutoSkills.push_back(skillType);
    else
        NetAutoSkills.erase(it);
    notify(Notify::EVENT_SWITCH_AUTO_SKILL, {{"skillType", skillType}, {"state", fieldOrNull(v, "state")}});
}

void NetClientObject::pushAddStatus(const std::string&, json* v, const std::string&) {
    if (!v)
        return;
    notify(Notify::EVENT_BUFF_GOT_ANIMATION,
           {{"buff_id", fieldOrNull(v, "buff_id")}, {"buff_level", fieldOrNull(v, "buff_level")}});
}

void NetClientObject::pushKHcandidate(const std::string&, json* v, const std::string&) {
    if (!v || !v->is_object())
        return;
    // A missing or non-integer state compares unequal to 1 and so clears the flag. The other bits
    // of mWarState stay as they are.
    if (util::jsonInteger(fieldOrNull(v, "vorkasState")) == 1)
        mWarState |= Const::WAR_STATE::VORKAS;
    else
        mWarState &= ~int64_t(Const::WAR_STATE::VORKAS);
    auto& ghosts = core::GhostManager::getInstance();
    auto avatar = ghosts.getMainAvatar();
    // The war state above is updated even without an avatar, whereas the candidate's name is only
    // taken once there is one.
    if (!avatar)
        return;
    // Stored before the redraw below, so that code drawing the titles already finds the new name.
    KHcandidate = textOf(field(v, "KHcandidate"));
    // Redraw the titles of the own character and of every drawn nearby player.
    auto redraw = [&](int64_t id) {
        // A player can be near without being drawn, or be drawn without a name sprite; both are
        // passed over.
        core::PixesGhostPtr drawn = ghosts.getPixesAvatarByID(id);
        if (drawn && drawn->getNameSprite())
            show_player_title(id, drawn->getNameSprite());
    };
    if (core::NetGhostPtr self = core::NativeNetClient::getInstance().getMainGhost())
        redraw(self->getID());
    for (int64_t id : core::NativeNetClient::getInstance().getNearGhost(Const::GHOST_PLAYER))
        redraw(id);
}

// ---------------------------------------------------------------- items and local records

void NetClientObject::pushItemDailyLimit(const std::string& type, json* v, const std::string&) {
    const json* data = field(v, "data");
    if (!data || !(data->is_array() || data->is_object()))
        return;
    bool single = type == "ItemDailyLimitSingle";
    // The plain push is the full list and replaces what was known; the single one changes only the
    // items it names.
    if (!single)
        itemDailyUseLimit.clear();
    // Over an object the loop visits the values and ignores the keys, so lists and keyed tables
    // both work. The item's id always comes from inside the entry.
    for (const json& entry : *data) {
        std::optional<int64_t> id = util::jsonInteger(fieldOrNull(&entry, "id"));
        if (!id)
            continue;
        itemDailyUseLimit.insert_or_assign(*id, entry);
        // Only the single push reports each item. After a full list, listeners get no event per
        // item from here.
        if (single)
            notify(Notify::EVENT_ITEM_USELIMIT_CHANGE, {{"typeId", *id}});
    }
    // Runs once after all entries are in, so the red dot is judged on the finished table and not
    // on a half-filled one.
    checkBagRedDot();
}

void NetClientObject::pushRecitemnet(const std::string&, json* v, const std::string&) {
    if (!Recitemnet_to.is_array())
        Recitemnet_to = json::array();
    // Groups are found by their place, so over the cap the new group is refused rather than the oldest dropped.
    json group = fieldOrNull(v, "data");
    // Two limits apply, the number of groups and their size in bytes. The count is tested before
    // adding, so with a limit of 3 the third group is accepted and the fourth refused; a total
    // exactly at the byte limit still fits.
    if (Recitemnet_to.size() >= Const::CAP::recycleGroups ||
        util::jsonBytes(Recitemnet_to) + util::jsonBytes(group) > Const::CAP::recycleBytes) {
        m_capLog.dropped("Recitemnet_to", 1, util::Dropped::Newest);
        return;
    }
    Recitemnet_to.push_back(std::move(group));
}

void NetClientObject::pushDissolveGroup(const std::string&, json*, const std::string&) {
    LeaveGroup();
}

void NetClientObject::pushClearTradeRecord(const std::string&, json*, const std::string& body) {
    // The list is emptied before storing, so storeTradeRecord runs with no trades left in memory.
    // It receives the body as raw text, not the decoded value.
    mTradeLocalRecord.clear();
    storeTradeRecord(body);
}

void NetClientObject::pushCallFriendIntime(const std::string&, json*, const std::string&) {
    // The time is taken when the push is handled; nothing is read from the push itself.
    lastCallFriendTime = wallSeconds();
}

void NetClientObject::pushClearExploitAward(const std::string&, json*, const std::string&) {
    auto avatar = core::GhostManager::getInstance().getMainAvatar();
    // The record is filed under the character's name, so without an avatar there is no key to
    // write to.
    if (!avatar)
        return;
    std::string name = pushfields::storeKey(avatar->getNetGhost() ? avatar->getNetGhost()->getName() : "");
    // An empty list is written in place of the old one, so a later reader still finds a list under
    // this key. Saving comes second because it has to include this change.
    UserConfig::setInfos(name, json::array(), "GongXunOpenAward");
    UserConfig::save("GongXunOpenAward");
}

void NetClientObject::pushDieRecord(const std::string&, json* v, const std::string&) {
    const json* rec = field(v, "data");
    if (!rec || !rec->is_object())
        return;
    // The key comes from the name inside the record, not from the current avatar, so each death is
    // filed under the character it names.
    std::string name = pushfields::storeKey(textOf(field(rec, "name")));
    json list = UserConfig::getInfos(name, "DieRecords");
    // Anything stored that is not a list, such as nothing at all on the first death, is replaced
    // by an empty one before the append.
    if (!list.is_array())
        list = json::array();
    list.push_back(*rec);
    // Trimming follows the append, so the newest record always stays: 20 stored plus 1 makes 21,
    // and the one at the front, the oldest, goes. The loop also shortens a stored list that is
    // longer than that.
    while (list.size() > kDieRecordsPerName)
        list.erase(list.begin());
    UserConfig::setInfos(name, list, "DieRecords");
    UserConfig::save("DieRecords");
}

// Gives playcz a handler in the table, so the push counts as known and changes nothing.
void NetClientObject::pushNothing(const std::string&, json*, const std::string&) {}
