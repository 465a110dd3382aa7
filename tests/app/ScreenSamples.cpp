/*
 * Supplies a table from panel key to sample server messages, and the feeders that play a sample to
 * the client as wire bytes. A feeder writes the sample's fields or its whole JSON text into
 * core::ByteArray messages and gives them to parseSampleMessage, which hands them to the sink in
 * force or else to NetClient.ParseMsg. Where a screen must be open first, the feeder opens it and
 * lets its pictures or frames finish before the data goes in. The main role hook and the nearby
 * players are shared state, so feeders that change them put them back. fedSamples selects the
 * samples meant for a screen already open.
 */
#include "ScreenSamples.h"
#include "app/GameEvent.h"
#include "app/NetMessages.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/layers/LayerPanel.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "core/NativeNetClient.h"
#include "core/PixesGhost.h"
#include "host/Button.h"
#include "host/Director.h"
#include "host/TouchDispatcher.h"

namespace screentest {

namespace {

// The sink is a function-local static, so it exists from the first call on, whatever the order in
// which other statics are set up. It starts out empty. The returned reference lets
// setSampleMessageSink exchange the very value that parseSampleMessage reads.
MessageSink& sampleMessageSink() {
    static MessageSink sink;
    return sink;
}

// The feeders send their messages through here, so a sink sees the same bytes that the client
// would parse. Events that a feeder dispatches straight on NetClient, such as EVENT_OPEN_PANEL, do
// not pass through and reach the client even while a sink is set. The message is handed on by
// reference, so a feeder builds a new one for each send.
void parseSampleMessage(core::ByteArray& m) {
    // A sink takes the message in place of the client, not in addition to it: while one is set,
    // NetClient parses nothing from here unless the sink itself passes the bytes on.
    if (sampleMessageSink())
        sampleMessageSink()(m);
    else
        NetClient.ParseMsg(m);
}

// An inspection as the server answers it: the worn items of "items" ({"pos", "type"} each), then
// the player-information reply for "name", asked for first as an inspect action does.
void screenSampleInspection(const std::string& body) {
    // With a null callback and exceptions switched off, bad JSON yields a discarded value instead
    // of a throw. That value is not an object, so the lookups below come back null: a body cut off
    // in the middle asks for the empty name, sends no items and still sends a reply.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    // Looks up a key without relying on the shape of the value: anything but an object, and an
    // object without the key, gives null. The contains() check has to come before the [], because
    // the const operator[] of nlohmann::json must not be used with a missing key. The pointer
    // leads into o, so it holds only as long as the parsed document lives.
    const auto field = [&](const nlohmann::json& o, const char* key) -> const nlohmann::json* {
        return o.is_object() && o.contains(key) ? &o[key] : nullptr;
    };
    const nlohmann::json* name = field(j, "name");
    // A name that is a number, a list or null counts as no name. Without the is_string() check,
    // get<std::string>() would throw a type error on such a value.
    const std::string who = name && name->is_string() ? name->get<std::string>() : "";
    NetClient.CheckPlayerEquip(who);
    // The array check makes a wrong kind, such as "items":5, the same as no items. A range-for
    // over a single JSON number would otherwise visit that number as its one element and send an
    // item with position 0 and type 0.
    if (const nlohmann::json* items = field(j, "items"); items && items->is_array())
        for (const auto& e : *items) {
            const nlohmann::json* pos = field(e, "pos");
            const nlohmann::json* type = field(e, "type");
            // One message for each worn item. An entry that is not an object, or lacks a field, is
            // still sent, with 0 in the place of what is missing; {"pos":-4,"type":1004} goes out
            // as -4 and 1004.
            core::ByteArray m = nettest::msg(NetProtocol::cNotifyInfoItemChange);
            // Only whole numbers pass the check: 1.5 and "4" both become 0. Negative positions are
            // ordinary here, as the sample's -4 and -2 show, so the value stays signed.
            nettest::writeOtherItem(m, 9, pos && pos->is_number_integer() ? pos->get<int32_t>() : 0,
                                    type && type->is_number_integer() ? type->get<int32_t>() : 0);
            parseSampleMessage(m);
        }
    // The reply goes last because it is what makes the client open the inspection; the worn items
    // sent above have to be known by then for the screen to show them.
    core::ByteArray reply = nettest::msg(NetProtocol::cResInfoPlayer);
    // who is the name that CheckPlayerEquip was given, so this answers the request made above; the
    // other fields are fixed. The bytes carry no field names, so the order and width of these
    // writes are the format: leaving one out would shift all that follows it.
    reply.writeInt(2).writeString(who).writeString("").writeString("").writeInt(101).writeInt(201);
    reply.writeInt(88000).writeInt(70).writeInt(5).writeInt(305).writeInt(9);
    parseSampleMessage(reply);
}

// The strengthening screen's pushes, one of each cmd, under both of its keys.
std::vector<PushSample> screenSampleDuanZao() {
    // Returned by value, so the rows of main_forge and menu_duanzao hold equal but separate
    // copies. Neighbouring raw strings join into one JSON text at compile time. The two shop
    // entries differ in kind: vcion is 10 in one and the text "20" in the other, and id is 10001
    // and then 1.5, so the screen's number reading meets a text and a fraction as well as whole
    // numbers.
    return {
        {"PanelDuanZao", R"({"cmd":"updateQiangHua","dataTable":{"level":12,"chipTypeId":10001,"chipNum":3,)"
                         R"("ownNum":1,"needMoney":500,"needVcion":20,"winPro":60,"curValues":["攻击+10"],)"
                         R"("nextValues":["攻击+12","防御+3"]}})"},
        {"PanelDuanZao", R"({"cmd":"qiangHuaSucceed"})"},
        {"PanelDuanZao", R"({"cmd":"qiangHuaFailed"})"},
        {"PanelDuanZao", R"({"cmd":"senderShopData","data":[{"name":"强化石","vcion":10,"id":10001},)"
                         R"({"name":"护符","vcion":"20","id":1.5}]})"},
        {"PanelDuanZao", R"({"cmd":"updateTransfer","dataTable":{"oldValues":["攻击+10","防御+5"],"needVcion":30}})"},
        {"PanelDuanZao", R"({"cmd":"updateNewValue","newTable":["攻击+10"]})"},
        {"PanelDuanZao", R"({"cmd":"successTransfer"})"},
    };
}

// The official rank screen's pushes, one of each cmd, under both of its keys (the seal pushes
// reach a screen on its rank page, where they are dropped).
std::vector<PushSample> screenSampleOfficial() {
    // Serves both menu_official and main_official. In the first push curData has its full set of
    // fields while nextData stops at dc, dcmax, giveMoney and imgName, so the screen must cope
    // with absent values. The shop entries again mix kinds: money is 50 and then "20", storeId is
    // 3 and then "4".
    return {
        {"PanelOfficial", R"({"cmd":"updateGuanWei","curGwLev":3,"curData":{"dc":10,"dcmax":20,"mc":5,"mcmax":8,)"
                          R"("sc":1,"scmax":2,"ac":0,"acmax":0,"mac":0,"macmax":0,"giveMoney":5000,"imgName":"gw_3"},)"
                          R"("nextData":{"dc":12,"dcmax":24,"giveMoney":6000,"imgName":"gw_4"},"curGyName":"校尉印",)"
                          R"("nextGyName":"都尉印","dataSw":{"curLevel":60,"exchangeSw":100,"curSw":500,)"
                          R"("upNeedSw":300,"curGwLev":3},"up":true})"},
        {"PanelOfficial", R"({"cmd":"exchangeSwSucceed","curLevel":59,"exchangeSw":100,"curSw":100,"upNeedSw":300})"},
        {"PanelOfficial", R"({"cmd":"senderShopWsData","data":[{"name":"声望令","money":50,"id":10001,"storeId":3},)"
                          R"({"name":"官印碎片","money":"20","id":10002,"storeId":"4"}]})"},
        {"PanelOfficial", R"({"cmd":"updateGuanYinList","dataList":[1,2,3]})"},
        {"PanelOfficial", R"({"cmd":"updateGuanYin","dataGy":[{"name":"校尉印","addS":150,"addM":200,"addAct":50,)"
                          R"("gwLevel":1,"gwName":"校尉","needRy":100,"effectid":""}],"curGyLev":1,"curRy":50,)"
                          R"("curGwLev":3,"buffIndex":1,"buffId":900})"},
        {"PanelOfficial", R"({"cmd":"showReplaceTip"})"},
        {"PanelOfficial", R"({"cmd":"senderBuyHonourData","curVcion":1000,"curBVcion":20,)"
                          R"("data":[{"name":"荣誉令","money":10,"id":10003,"storeId":1}]})"},
    };
}

// The server's "PanelOne" as push bytes, heard as the client hears it: by the game scene's listener.
void screenSampleServerOpens(const std::string& body) {
    // A proxy made for this one message plays the part of the game scene's listener, so the sample
    // works without that scene running. It hears the event that NetClient raises when the push
    // below is parsed.
    NetEventProxy scene(NetClient);
    scene.addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), [](const NotifyEvent& e) {
        // The event is shared by script pushes of other types, so the type is checked before the
        // panel code is called. Without the check, any such push heard while the proxy listens
        // would be treated as a request to open a screen.
        if (e.get<std::string>("type") == "PanelOne")
            UISceneGame.handlePanelData(e);
    });
    // A script push is laid out as the type name, an int and the JSON text. The text is not parsed
    // here, so a damaged body travels on unchanged and it is the receiving side that has to deal
    // with it.
    core::ByteArray m = nettest::msg(NetProtocol::cNotifyPushScriptTable);
    m.writeString("PanelOne").writeInt(0).writeString(body);
    // The listener must be attached before this call, since the event is raised while the bytes
    // are parsed. With a sink set that keeps the message to itself, the event does not come and no
    // screen opens.
    parseSampleMessage(m);
    // Ends the listening with this sample. A listener left behind would answer later "PanelOne"
    // pushes too, and a screen would be opened more than once for them.
    scene.removeAllEventListeners();
}

// An activity notice as the server pushes it ("activityOpen", kept by the network client as the
// only pending one), then the notice screen opened as its pending-notice icon opens it.
void screenSampleActivityNotice(const std::string& body) {
    // Notices from earlier samples go first, otherwise the one pushed below would join them and
    // the screen might show an older one. Erasing a key that is absent does nothing, so the first
    // sample needs no special case.
    NetClient.tipsMsg.erase("tip_activity");
    core::ByteArray m = nettest::msg(NetProtocol::cNotifyPushScriptTable);
    m.writeString("activityOpen").writeInt(0).writeString(body);
    // Storing comes before opening: the notice screen is given no data by the open event, whose
    // only field is the panel key, so the notice has to be pending already.
    parseSampleMessage(m);
    // Sent straight to NetClient and not through parseSampleMessage, because opening this screen
    // is a step inside the client and has no server message behind it.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "panel_acttip"}}));
}

// Nearby players as the core holds them, from "players" ({"id", "name", "job", "level", "team"}
// each; "team" 1: in a team), then the invitation opened as the contacts screen opens it. The
// screen takes its list at opening, so the players leave again at once and no other key of the
// walk meets them.
void screenSampleNearbyPlayers(const std::string& body) {
    // A damaged body is treated as a list without players. The invitation is opened all the same,
    // so its empty state is covered by the same path.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    auto& native = core::NativeNetClient::getInstance();
    // Holds the ids that this call really put into the core. The clean-up at the end goes by this
    // list, so players who were there before are not touched.
    std::vector<int64_t> added;
    // Points at the list only if the document is an object that has the key; whether it is an
    // array is tested in the loop condition, together with the null check.
    const nlohmann::json* players = j.is_object() && j.contains("players") ? &j["players"] : nullptr;
    // Entries without a usable id get numbers from here on. The start lies far above the ids 501
    // to 503 of the sample, so made-up ids do not meet the given ones.
    int64_t nextId = 100000;
    for (size_t i = 0; players && players->is_array() && i < players->size(); ++i) {
        // The limit counts players added, not entries read: entries skipped below do not use it
        // up. It keeps a very long list in a body from asking the core for more ghosts than
        // kMaxGhosts.
        if (added.size() >= core::NativeNetClient::kMaxGhosts)
            break;
        const nlohmann::json& e = (*players)[i];
        // Works on the entry e of the current round, so the lambda is made anew for each player.
        // An entry that is a plain number or text answers null for every key and becomes a
        // nameless player with a made-up id.
        const auto field = [&](const char* key) -> const nlohmann::json* {
            return e.is_object() && e.contains(key) ? &e[key] : nullptr;
        };
        const nlohmann::json* id = field("id");
        // nextId moves on only when it is used. Three entries with the ids 501, "x" and none at
        // all become 501, 100000 and 100001.
        const int64_t ghostId = id && id->is_number_integer() ? id->get<int64_t>() : nextId++;
        // An id the core holds already (the own character, a repeat) is left alone: replacing it
        // and removing it afterwards would take it from the rest of the walk.
        if (native.getGhostByID(ghostId))
            continue;
        const nlohmann::json* name = field("name");
        // A name of another kind is replaced with "" instead of dropping the player, so a nameless
        // player also gets into the list that the screen shows.
        auto ghost = native.addGhost(ghostId, Const::GHOST_PLAYER, 1, 1,
                                     name && name->is_string() ? name->get<std::string>() : "");
        // If the core gives back no ghost, the id must not get into added, and there is nothing to
        // set values on. The entry is passed over and the loop goes on with the next one.
        if (!ghost)
            continue;
        // Pairs the JSON key with the index of the ghost's net value, so both fields share one
        // check. A missing or wrongly typed field is not written at all, which leaves the ghost's
        // own starting value in place instead of forcing a 0.
        for (const auto& [key, index] : {std::pair{"job", Const::net_job}, std::pair{"level", Const::net_level}})
            if (const nlohmann::json* v = field(key); v && v->is_number_integer())
                ghost->setNetValue(index, v->get<int64_t>());
        // The comparison is made between JSON values, so 1 and 1.0 count as in a team while "1"
        // and true do not. The group record is stored under the ghost's id, which is how the
        // screen can tell the second sample player from the other two.
        if (const nlohmann::json* team = field("team"); team && *team == 1)
            NetClient.nearByGroupInfo[ghostId] = NearbyGroup{7, "lead", "t"};
        // Reached only by players that were really created, after their values are set; these are
        // the ones the loop at the end takes away again.
        added.push_back(ghostId);
    }
    // All players have to be in the core before this event, as the screen reads its list while it
    // opens. Dispatching it earlier would show an empty invitation.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "extend_Invite"}}));
    // Undoes both stores for each id added. The group record is erased even for players who had
    // none, which has no effect, so the loop needs no second list of those in a team.
    for (int64_t id : added) {
        native.removeGhost(id);
        NetClient.nearByGroupInfo.erase(id);
    }
}

// A trade info notification as the server sends it, its fields read from the body by name; a
// field that is missing or of another kind is sent as 0 or "".
void screenSampleTradeInfo(const std::string& body) {
    // The notification is sent even if this fails to parse; it then holds zeros and an empty
    // partner, a trade info that names nobody.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    // Returns 64 bits so that money and vcoin keep large amounts; callers that write an int narrow
    // the result themselves. A value like 50.0 is a float to nlohmann::json and therefore counts
    // as another kind, giving 0.
    const auto whole = [&](const char* key) -> int64_t {
        return j.is_object() && j.contains(key) && j[key].is_number_integer() ? j[key].get<int64_t>() : 0;
    };
    // The text twin of whole. Numbers are not turned into text: "partner":5 gives "", just like a
    // body without the key.
    const auto word = [&](const char* key) -> std::string {
        return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
    };
    // The fields go out by position: own money, vcoin and submit, then the partner's name and the
    // des fields, and result at the end. For the sample that is 50, 30, 0, the name, 70, 100, 1,
    // 40, 0. The order in the JSON body plays no part.
    core::ByteArray m = nettest::msg(NetProtocol::cNotifyTradeInfo);
    // submit is narrowed to 32 bits because the format has an int at this place. A number beyond
    // that range loses its upper half: 4294967297 would be sent as 1.
    m.writeInt64(whole("money")).writeInt64(whole("vcoin")).writeInt(int32_t(whole("submit")));
    // The name decides what the client does with the message, as the trade window opens on a trade
    // info that names a partner. The amounts before and after it are 64-bit, so writing one with
    // writeInt would shift the rest.
    m.writeString(word("partner")).writeInt64(whole("desMoney")).writeInt64(whole("desVcoin"));
    m.writeInt(int32_t(whole("desSubmit"))).writeInt(int32_t(whole("desLevel"))).writeInt(int32_t(whole("result")));
    parseSampleMessage(m);
}

// The review opened as the guild screen's apply button opens it, while the main avatar belongs to
// "guild", then the guild list holding that guild and its applicants' list ("applicants":
// {"name", "job", "level"} each) as the server answers them.
void screenSampleGuildApplicants(const std::string& body) {
    // If the text cannot be parsed, the guild name is empty and the applicants are missing, yet
    // the screen is opened and both messages go out, with an empty guild name and a count of 0.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    // Captures nothing and takes the object as a parameter, so it serves the top level of the body
    // as well as the single applicants in the loop below.
    const auto field = [](const nlohmann::json& o, const char* key) -> const nlohmann::json* {
        return o.is_object() && o.contains(key) ? &o[key] : nullptr;
    };
    const nlohmann::json* name = field(j, "guild");
    const std::string guild = name && name->is_string() ? name->get<std::string>() : "";
    // A stand-alone ghost with just the guild name set. It is not added to the core, so the rest
    // of the walk does not meet it and there is nothing to remove afterwards.
    auto ghost = std::make_shared<core::NetGhost>(7, 0);
    ghost->setNetValue(Const::net_guild_name, guild);
    auto avatar = std::make_shared<core::PixesGhost>(ghost);
    // Keeps the whole hook, which may be empty, so that the last line can bring back exactly the
    // state in which the feeder was called.
    const auto savedRole = game::hooks.getMainRole;
    // The lambda holds its own shared_ptr to the avatar, so the avatar lives for as long as the
    // hook is installed, and repeated calls give the same object.
    game::hooks.getMainRole = [avatar]() -> std::shared_ptr<core::PixesGhost> { return avatar; };
    // The order counts: the hook is in place first, so the screen finds the guild's member as main
    // role when it opens, and the two answers follow only when there is a screen to hear them.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "extend_examine"}}));
    core::ByteArray list = nettest::msg(NetProtocol::cResListGuild);
    // The leading 1 is the number of guild records that follow, and one record is written. The
    // same guild name stands in this record and at the head of the applicants' message, which ties
    // the two together.
    list.writeInt(1).writeString(guild).writeInt(20).writeString("").writeInt(3).writeString("lead");
    parseSampleMessage(list);
    // Null when the body has no applicants. The uses below test the pointer first and the kind
    // next, so a list of the wrong kind gives a well-formed message with no applicants.
    const nlohmann::json* people = field(j, "applicants");
    core::ByteArray members = nettest::msg(NetProtocol::cResListGuildMember);
    // The count must agree with the number of records that the loop writes, since the reader goes
    // by it. Both use people->size() under the same array check; changing one condition alone
    // would make the message too long or too short. The int after the guild name is 100 here,
    // where screenSampleGuildRecords sends 101 in the same kind of message.
    members.writeString(guild).writeInt(100).writeInt(people && people->is_array() ? int32_t(people->size()) : 0);
    // The null and array checks sit in the condition, so the loop body can use people freely.
    // Entries are not skipped inside, as that would break the count already written.
    for (size_t i = 0; people && people->is_array() && i < people->size(); ++i) {
        const nlohmann::json& e = (*people)[i];
        // Narrows to the 16 bits that the format has for these fields, after reading the full
        // value. A level of 70000 would go out as 4464, which is 70000 - 65536; a missing or
        // wrongly typed one as 0.
        const auto shortOf = [&](const char* key) {
            const nlohmann::json* v = field(e, key);
            return v && v->is_number_integer() ? static_cast<int16_t>(v->get<int64_t>()) : int16_t(0);
        };
        const nlohmann::json* who = field(e, "name");
        // A record runs name, five shorts and three ints. Of the shorts only the last two, job and
        // level, come from the body. An applicant that is not an object still writes a complete
        // record with an empty name, so the records behind it stay in step.
        members.writeString(who && who->is_string() ? who->get<std::string>() : "").writeShort(101).writeShort(1);
        members.writeShort(0).writeShort(shortOf("job")).writeShort(shortOf("level"));
        members.writeInt(0).writeInt(0).writeInt(1700000000);
    }
    // The applicants come after the guild list, so the guild they belong to is already known to
    // the client when their records are read.
    parseSampleMessage(members);
    // Last step on purpose of order: both answers are parsed while the avatar is the main role.
    // Putting the hook back earlier would leave the client without the guild membership during the
    // parsing.
    game::hooks.getMainRole = savedRole;
}

// The guild screen opened while the main avatar leads "guild" (named as the info's "leader"), then
// a guild list ("guilds": {"name", "seed", "leader", "members", "level", "entering"} each), a
// guild's info ("info": {"name", "notice", "leader", "level"}) and a member list ("members" of
// "guild": {"name", "title", "online", "job", "level"} each), each as the server's messages.
void screenSampleGuildRecords(const std::string& body) {
    // As no exception is thrown for bad text, the whole chain below still runs on one: the screen
    // opens, the guild list is begun and ended without items, and the info and member messages
    // carry empty texts and zeros.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    // Returns a copy of the text and std::string() for everything else, so callers can write the
    // result without a check. It accepts a null object as well, which matters for info when the
    // body has none.
    const auto text = [](const nlohmann::json& o, const char* key) {
        return o.is_object() && o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : std::string();
    };
    // Gives a 32-bit number, the widest that the guild messages below use; the shorts are narrowed
    // further where they are written. Fractions, texts and missing keys give 0.
    const auto number = [](const nlohmann::json& o, const char* key) {
        return o.is_object() && o.contains(key) && o[key].is_number_integer() ? o[key].get<int32_t>() : 0;
    };
    // Returns the list by value: one branch is a reference into j and the other a fresh empty
    // array, so their common type is a json of its own. The loop over "guilds" can therefore run
    // on the returned temporary, which lives until the loop ends.
    const auto list = [&](const char* key) {
        return j.is_object() && j.contains(key) && j[key].is_array() ? j[key] : nlohmann::json::array();
    };
    // A body without info leaves this as null, not as an empty object. text and number test for an
    // object first, so each info field then reads as "" or 0.
    const nlohmann::json info = j.is_object() && j.contains("info") ? j["info"] : nlohmann::json();
    // The avatar becomes the leader by name: its guild is the body's "guild" and its own name is
    // the info's leader. In the sample both match the first guild, so the screen is opened from
    // the leader's point of view.
    auto ghost = std::make_shared<core::NetGhost>(7, 0);
    ghost->setNetValue(Const::net_guild_name, text(j, "guild"));
    // The name has to equal the leader sent in the guild's info further down. If the two were read
    // from different keys, the avatar would be an ordinary member and the leader's part of the
    // screen would not be covered.
    ghost->setNetValue(Const::net_name, text(info, "leader"));
    auto avatar = std::make_shared<core::PixesGhost>(ghost);
    // The hook is global to the game code, so the former one is stored before it is overwritten;
    // the last line relies on this copy.
    const auto savedRole = game::hooks.getMainRole;
    game::hooks.getMainRole = [avatar]() -> std::shared_ptr<core::PixesGhost> { return avatar; };
    // Opened while the hook is already replaced, because the screen may ask for the main role
    // during its construction as well as later, when the records come in.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "extend_GuildNew"}}));
    frames_callback("uipic/PanelGuildNew"); // its pictures loaded: the screen is built before the records come
    // The guild list is sent in pieces: a begin message without fields, one item message per
    // guild, and an end message without fields. An empty list is thus a begin followed at once by
    // an end.
    core::ByteArray begin = nettest::msg(NetProtocol::cNotifyListGuildBegin);
    parseSampleMessage(begin);
    // Each guild needs its own message, unlike the members below, which share one. No count is
    // sent, so the end message is what tells the client that the list is complete.
    for (const auto& g : list("guilds")) {
        core::ByteArray m = nettest::msg(NetProtocol::cNotifyListGuildItem);
        // The writes alternate between body fields and fixed fillers, and the fillers hold the
        // places of fields that the samples do not vary. They cannot be left out, as later fields
        // are found by position.
        m.writeString(text(g, "name")).writeString(text(g, "seed")).writeInt(number(g, "members")).writeString("");
        // entering is absent in the first sample guild and 1 in the second, so the two go out as 0
        // and 1 and the list shows both cases. level is 1 and 9.
        m.writeInt(0).writeInt(number(g, "entering")).writeString(text(g, "leader")).writeInt(number(g, "level"));
        m.writeInt(0).writeInt(0).writeInt(0);
        parseSampleMessage(m);
    }
    // Sent even if no guild was written, otherwise the client would be left with a list that has
    // begun and not ended when the next message comes.
    core::ByteArray end = nettest::msg(NetProtocol::cNotifyListGuildEnd);
    parseSampleMessage(end);
    // The info names its own guild from info.name and not from the outer "guild". The sample gives
    // both the same value; a damaged body can make them differ, and the message is still complete.
    core::ByteArray i = nettest::msg(NetProtocol::cResGetGuildInfo);
    // The notice goes out as it stands in the body, with its font markup, so the screen has to
    // turn the markup into coloured text by itself.
    i.writeString(text(info, "name")).writeInt(1).writeString("").writeString(text(info, "notice"));
    i.writeString(text(info, "leader")).writeInt(number(info, "level")).writeInt(0).writeString("k");
    parseSampleMessage(i);
    // A named copy, because it is used twice: its size goes into the message and its entries are
    // then walked. Both uses see the same array, so count and records agree.
    const nlohmann::json members = list("members");
    core::ByteArray m = nettest::msg(NetProtocol::cResListGuildMember);
    // The sample gives the guild, 101 and a count of 2. The records follow in the same message, so
    // a count larger than the records written would send the reader past the end of the data.
    m.writeString(text(j, "guild")).writeInt(101).writeInt(static_cast<int32_t>(members.size()));
    for (const auto& e : members) {
        // The second sample member has just a name and a job, so title, online and level go out as
        // 0, while the first has title 1000 and online 1. An entry of the wrong kind writes a full
        // record of empty values and is not skipped.
        m.writeString(text(e, "name")).writeShort(static_cast<int16_t>(number(e, "title")));
        m.writeShort(static_cast<int16_t>(number(e, "online"))).writeShort(200);
        // job and level are the last two shorts, as in screenSampleGuildApplicants, which fills
        // the same record layout. A change to the layout has to be made in both places.
        m.writeShort(static_cast<int16_t>(number(e, "job"))).writeShort(static_cast<int16_t>(number(e, "level")));
        m.writeInt(0).writeInt(0).writeInt(0);
    }
    parseSampleMessage(m);
    // The members were the last message to be parsed as the leader; from here on the rest of the
    // walk sees its own main role again.
    game::hooks.getMainRole = savedRole;
}

// The rankings opened by key, then the chart answer of "type" ("rows": {"name", "guild", "lv",
// "param", "zslv", "cloth", "weapon"} each) as the network client receives it; a field that is
// missing or of another kind is sent as 0 or "".
void screenSampleChartAnswer(const std::string& body) {
    // A body that cannot be parsed still opens the rankings and sends an answer, of type 0 and
    // without rows.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    // Takes the object as a parameter, as it reads the type from the document and the numbers from
    // the rows. The result has 64 bits because param can be larger than an int holds: the sample's
    // 123456789012 would not survive a 32-bit read.
    const auto whole = [](const nlohmann::json& o, const char* key) -> int64_t {
        return o.is_object() && o.contains(key) && o[key].is_number_integer() ? o[key].get<int64_t>() : 0;
    };
    // Text fields of a row may be absent: the third sample row has no guild and gives "". The
    // second row has the word "null" as its guild, which is an ordinary text and is sent as such.
    const auto word = [](const nlohmann::json& o, const char* key) -> std::string {
        return o.is_object() && o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : "";
    };
    // The screen is opened before the answer so that it is already listening; an answer parsed
    // earlier would find no screen to fill.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "extend_Ranking"}}));
    // Copies the rows, or makes an empty array if the key is missing or holds something else.
    // After this the code needs no further check before it takes the size or loops.
    const nlohmann::json rows =
        j.is_object() && j.contains("rows") && j["rows"].is_array() ? j["rows"] : nlohmann::json::array();
    core::ByteArray m = nettest::msg(NetProtocol::cResGetChartInfo);
    // The header is the type, 1 and the number of rows. The sample gives 100, 1 and 4, and the
    // loop then writes four records; the reader relies on that match.
    m.writeInt(int32_t(whole(j, "type"))).writeInt(1).writeInt(static_cast<int32_t>(rows.size()));
    for (const auto& r : rows) {
        // The place in the wire format, not the place in the JSON, decides the order: param goes
        // between the name and the guild, as 64 bits, and is followed by an empty text that the
        // samples do not vary.
        m.writeString(word(r, "name")).writeInt64(whole(r, "param")).writeString(word(r, "guild")).writeString("");
        // lv and zslv are ints with a single byte between them. The first sample row sends 80 and
        // 3; the others have no zslv and send 0 there.
        m.writeInt(100).writeInt(int32_t(whole(r, "lv"))).writeByte(0).writeInt(int32_t(whole(r, "zslv")));
        // weapon is written before cloth, though the body lists cloth first. For the first row
        // that is 7000 and then 8000; swapping the two calls would dress the figure in the
        // weapon's id without any error.
        m.writeInt(200).writeInt64(whole(r, "weapon")).writeInt64(whole(r, "cloth"));
    }
    parseSampleMessage(m);
}

// The reward hall as the server opens it, its tab list's one tab showing the page of nameStr, then
// body once the list has chosen that tab (list cells fill a frame after the list is made).
void screenSampleHallPage(const char* nameStr, const std::string& body) {
    // Wraps type and text as a script push and has it parsed at once. The three calls below
    // therefore take effect in order, and each one finds the state that the one before it left.
    const auto pushBytes = [](const std::string& type, const std::string& text) {
        core::ByteArray m = nettest::msg(NetProtocol::cNotifyPushScriptTable);
        m.writeString(type).writeInt(0).writeString(text);
        parseSampleMessage(m);
    };
    // Uses the server's own way of opening, an "open" push that names the panel, so the path from
    // the message to the screen is covered as well. The reward hall is PanelActivities as a panel,
    // while its data comes under PanelRewardHall.
    pushBytes("open", R"({"name":"PanelActivities","extend":{"index":3}})");
    // Reports the screen's pictures as loaded, without which the hall would not be built yet and
    // the tab list would have no one to take it. The key has to be listed in panel_all().
    frames_callback(LayerPanel::atlasOf(panel_all().at("PanelActivities")));
    // With a single tab in the list, the tab chosen by the hall can be no other than the page
    // wanted. nameStr is put between the quotes as it is, so it must not hold quotes or
    // backslashes; the callers pass plain words such as leichong.
    pushBytes("PanelRewardHall", std::string(R"({"cmd":"updateActTabs","tabTable":[{"name":"页签","nameStr":")") +
                                     nameStr + R"(","index":1}]})");
    host::Director::getInstance().stepFrames(2);
    // Goes in only after the frames above. Sent earlier, the data would reach a hall whose page
    // has not been made yet, and it would be lost instead of shown.
    pushBytes("PanelRewardHall", body);
}

// The stand-alone wheel as the server opens it, then body.
void screenSampleZhuanPan(const std::string& body) {
    // Does the same as the lambda in screenSampleHallPage. A message is built inside for each
    // call, so no write position or leftover bytes pass from the opening push to the data push.
    const auto pushBytes = [](const std::string& t, const std::string& text) {
        core::ByteArray m = nettest::msg(NetProtocol::cNotifyPushScriptTable);
        m.writeString(t).writeInt(0).writeString(text);
        parseSampleMessage(m);
    };
    // Opens the wheel afresh for each sample, so the record push and the spin both start from a
    // new screen and not from what the sample before them left.
    pushBytes("open", R"({"name":"PanelZhuanPan"})");
    // The wheel's parts exist only once its pictures count as loaded, so this has to stand between
    // the opening and the data.
    frames_callback(LayerPanel::atlasOf(panel_all().at("PanelZhuanPan")));
    // One frame is enough to settle the new screen; there is no tab list to fill here, for which
    // the halls step two frames.
    host::Director::getInstance().stepFrames(1);
    // The body goes under the same type name as the panel key, unlike the reward hall, where the
    // two differ.
    pushBytes("PanelZhuanPan", body);
}

// An event hall as the server opens it on the page of tabKey, then body under the push type. The
// celebration halls choose their first tab; the event hall its "tabName4", so the wheel's tab
// ("幸运转盘") is tapped.
void screenSampleWheelHallPage(const std::string& hall, const char* tabKey, const std::string& type,
                               const std::string& body) {
    // Used for the opening, for the tab list and for the page's data. These go under different
    // types: "open", the hall's own name, and the type the caller asks for.
    const auto pushBytes = [](const std::string& t, const std::string& text) {
        core::ByteArray m = nettest::msg(NetProtocol::cNotifyPushScriptTable);
        m.writeString(t).writeInt(0).writeString(text);
        parseSampleMessage(m);
    };
    auto& director = host::Director::getInstance();
    // The hall's name is spliced into the JSON text without escaping, so it has to be a plain
    // panel key. The same string is used below to find the pictures and as the type of the tab
    // push.
    pushBytes("open", R"({"name":")" + hall + R"("})");
    // The hall must be a key of panel_all(), and its pictures are reported as loaded before any
    // tab is sent, since the tab list is part of the screen that is built at that moment.
    frames_callback(LayerPanel::atlasOf(panel_all().at(hall)));
    director.stepFrames(1);
    // Only this hall needs a tap; for any other name a list with the one tab is sent and the hall
    // picks it by itself.
    const bool eventHall = hall == "PanelJingCaiAct";
    // For the event hall the wanted page is the second tab, and it carries the wheel's title
    // whatever page it is: with tabKey "tabName2" the recharge page appears under that title. The
    // search further down goes by this title, so the two texts must stay equal. The other halls
    // get a list of one, with actType 1 for each of them.
    pushBytes(hall,
              eventHall
                  ? std::string(R"({"cmd":"updateJingCaiTabs","tabTable":[{"name":"双倍","nameStr":"tabName4"},)"
                                R"({"name":"幸运转盘","nameStr":")") +
                        tabKey + R"("}]})"
                  : std::string(R"({"cmd":"updateQinDianTabs","actType":1,"tabTable":[{"name":"页签","nameStr":")") +
                        tabKey + R"("}]})");
    // The tabs are cells of a list and are filled a frame after it, so without these frames the
    // search below would find no button and the other halls would have no page yet.
    director.stepFrames(2);
    if (eventHall) {
        // Owning the button, and not just pointing at it, keeps it alive while it is tapped, even
        // if the tap makes the hall rebuild its tabs.
        std::shared_ptr<host::Button> tab;
        if (auto scene = director.getRunningScene())
            scene->walk([&](host::Node& n) {
                // The walk visits nodes of every kind; the cast gives null for those that are not
                // buttons, and the title is read only after that test.
                auto* b = dynamic_cast<host::Button*>(&n);
                if (b && b->getTitleText() == "幸运转盘")
                    tab = std::static_pointer_cast<host::Button>(b->shared_from_this());
                // The result is true until the tab has been found and false from then on, which
                // tells the walk that there is nothing more to look for.
                return !tab;
            });
        // If no button has the title, nothing is tapped and the body is pushed to whatever page is
        // open. The sample then does not fail here; it merely finds the wrong page.
        if (tab) {
            // Taps the middle of the button: half its size in its own coordinates, turned into
            // world coordinates because touches are given in those. A button of 120 by 40 is
            // touched at its inner point (60, 20), wherever the list has put it.
            const host::Size size = tab->getContentSize();
            const host::Vec2 at = tab->convertToWorldSpace({size.width / 2, size.height / 2});
            // Begin and end come at the same point and with the same touch id, so they make up one
            // tap without any movement that a list could take for scrolling.
            host::TouchDispatcher::shared().touchBegan(1, at);
            host::TouchDispatcher::shared().touchEnded(1, at);
            // Lets the page chosen by the tap come into being before its data is pushed. The halls
            // that were not tapped have had their frames already and skip this.
            director.stepFrames(1);
        }
    }
    // type may differ from hall: the wheel page lives in PanelJingCaiAct but listens to
    // PanelZhuanPan, and a push under the hall's name would not reach it.
    pushBytes(type, body);
}

} // namespace

// One row per panel key whose screen takes pushes, with a body for each of its push types as the
// server sends it, e.g. {"panel_boss", {{"PanelBoss", R"({"cmd":"fresh","list":[...]})"}}}.
MessageSink setSampleMessageSink(MessageSink sink) {
    // After the swap the parameter holds the former sink, which is returned so that the caller can
    // set it again when done. Passing an empty sink sends the messages to NetClient.ParseMsg
    // again.
    std::swap(sampleMessageSink(), sink);
    return sink;
}

// The gameplay schedule's samples, for both of its keys.
std::vector<PushSample> screenSamplesWanfa() {
    // A list push and a later update, "fresh" and "upfresh". The entries are not equally full: the
    // one with id 4 has no miaoshu, item or info texts, and the one with id 5 no time or timecx,
    // so the screen has to fill rows from partial data. PanelWanfa and extend_playing each get a
    // copy.
    return {{"PanelWanfa", R"({"cmd":"fresh","timeday":0,"time":1800,"index":1,"data":[{"id":3,"time":20,)"
                           R"("timecx":30,"isservice":1,"opentime":"20:00","endtime":"20:30","miaoshu":"元宝",)"
                           R"("icon":"wanfa_1","item":[[10001,1],[10002,5]],"info1":"每日开启","info2":"0"},)"
                           R"({"id":4,"time":60,"timecx":10,"opentime":"21:00","endtime":"21:30","icon":"wanfa_2"}]})"},
            {"PanelWanfa", R"({"cmd":"upfresh","timeday":5,"time":900000,"data":[{"id":5,)"
                           R"("opentime":"12:00","endtime":"13:00","miaoshu":"经验","icon":"wanfa_3",)"
                           R"("item":[[10003,2]],"info1":"限时"}]})"}};
}

// The table is built on the first call and lives until the program ends, so references and
// pointers into it stay valid. A sample lists its push type, its body, whether it opens the screen
// itself, a feeder to send it with and the arguments to open the screen with; trailing parts may
// be left out. The PanelInnerPower sample, for one, has false, no feeder and {"tab":2}, since its
// page must be showing. A sample that opens its screen by a message of another form than a script
// push needs a feeder.
const SampleTable& screenSamples() {
    static const SampleTable table{
        {"extend_download", {{"PanelDownLoad", R"({"isGetLoadAwarded":1})"}}},
        {"extend_examine",
         {{"guildApplicants",
           R"({"guild":"青龙会","applicants":[{"name":"甲","job":100,"level":31},{"name":"乙","job":101,"level":42},)"
           R"({"name":"丙","job":102,"level":53}]})",
           true, screenSampleGuildApplicants}}},
        {"extend_GuildNew",
         {{"guildRecords",
           R"({"guilds":[{"name":"青龙会","seed":"g1","leader":"甲","members":12,"level":1},{"name":"白虎会",)"
           R"("seed":"g2","leader":"乙","members":40,"level":9,"entering":1}],"info":{"name":"青龙会",)"
           R"("notice":"<font color='#ff0000'>欢迎</font>","leader":"甲","level":1},"guild":"青龙会",)"
           R"("members":[{"name":"甲","title":1000,"online":1,"job":100,"level":60},{"name":"丙","job":102}]})",
           true, screenSampleGuildRecords}}},
        // The rankings hear the network client's chart answer, not script pushes.
        {"extend_Ranking",
         {{"chartAnswer",
           R"({"type":100,"rows":[{"name":"甲","guild":"青龙会","lv":80,"param":123456789012,"zslv":3,)"
           R"("cloth":8000,"weapon":7000},{"name":"乙","guild":"null","lv":70},{"name":"丙","lv":60},)"
           R"({"name":"丁","lv":50,"cloth":16777215}]})",
           true, screenSampleChartAnswer}}},
        {"extend_Invite",
         {{"nearbyPlayers",
           R"({"players":[{"id":501,"name":"甲","job":100,"level":45},{"id":502,"name":"乙","job":101,"level":50,)"
           R"("team":1},{"id":503,"name":"丙","job":102,"level":60}]})",
           true, screenSampleNearbyPlayers}}},
        {"panel_npctalk",
         {{"talk_npc",
           R"({"title":{"str":"老人"},"func":"npc.laoren.onTalk","con_tab":[{"mtype":"text","str":"你好",)"
           R"("posX":20,"posY":100},{"mtype":"button","name":"确定","posX":400,"posY":150,"funcIndex":1}]})",
           true},
          {"fresh_npc", R"({"title":{"str":"城主","fontSize":24,"color":"0xf1e8d0"},"func":"npc.cz.onTalk",)"
                        R"("con_tab":[{"mtype":"text","str":"开服:","posX":20,"posY":300,"anch":4,)"
                        R"("time":1700000000},{"mtype":"button","name":"进入","posX":400,"posY":200,)"
                        R"("funcIndex":2,"haveNext":1},{"mtype":"itemicon","id":10001,"posX":100,"posY":120},)"
                        R"({"mtype":"image","res":"img_line","imgState":"rule","posX":0,"posY":60},)"
                        R"({"mtype":"uif","res":"PanelTalkNpcChart"}],"fixed_tab":[{"mtype":"button",)"
                        R"("name":"离开","posX":400,"posY":50,"funcIndex":"leave"}]})"}}},
        {"panel_playertalk",
         {{"npc_echo",
           R"({"panelType":"kuangzhu","npcName":"矿主","btn":"领取","talk_str":{"strs1":"s1","strs2":"剩余：",)"
           R"("strs3":"s3","strs4":"s4","count":7,"func":"npc.mine.onAward","resData":{"btnRes":"btn_1"},)"
           R"("awards":[{"id":101,"num":2,"texiao":7001},{"id":102,"num":1}]}})",
           true}}},
        {"panel_mainTask",
         {{"cResNPCTalk",
           R"({"m_tasknpc":1,"task_name":"初入江湖","desc":"<font color=#00ff00>去找村长</font>","event":"step3",)"
           R"("award":[{"itemId":201,"num":1,"bind":1},{"itemId":202,"num":2,"bind":0}]})",
           true,
           [](const std::string& body) {
               // The client routes only a message naming the task NPC to this dialog.
               if (body.find("m_tasknpc") == std::string::npos)
                   return;
               // The test above looks for the word in the raw text and does not parse it. A body
               // with broken JSON that still holds m_tasknpc is therefore sent on, and the client
               // gets to see the damage.
               core::ByteArray m = nettest::msg(NetProtocol::cResNPCTalk);
               // The body is the last text of the talk message, behind the fixed numbers and the
               // title. It is sent whole, so the task data stays JSON inside a binary message and
               // is parsed by the client.
               m.writeUInt(7).writeInt(1).writeInt(2).writeString("title").writeString(body);
               parseSampleMessage(m);
           }}}},
        {"panel_minimap", {{"open", R"({"name":"panel_minimap"})", true}}},
        // The trade window opens on a trade info that names a partner.
        {"panel_trade",
         {{"cNotifyTradeInfo",
           R"({"money":50,"vcoin":30,"submit":0,"partner":"对手","desMoney":70,"desVcoin":100,"desSubmit":1,)"
           R"("desLevel":40,"result":0})",
           true, screenSampleTradeInfo}}},
        {"panel_relive", {{"open", R"({"name":"panel_relive","extend":{"gold":"100","name":"骷髅"}})", true}}},
        {"panel_chumo",
         {{"PanelChuMo", R"({"npcName":"使者","timesRemain":3,"acceptCost":98,"taskAward":{"exp":500},)"
                         R"("canRefresh":true,"taskDesp":"<font color=#ff0000>杀</font>","taskState":1,)"
                         R"("taskLevel":4})"}}},
        {"extend_Avatarnew", {{"PanelAvatarnew", R"({"cmd":"fresh"})"}}},
        {"extend_Avatar",
         // Only the inner power page (tab 2) takes its pushes; the role page shows by default.
         {{"PanelInnerPower",
           R"({"cmd":"update","level":3,"expPool":120,"up":false,)"
           R"("Data":{"valWarrior":70,"valMage":80,"valPriests":90,"dtr":1234,"exp":100}})",
           false, nullptr, R"({"tab":2})"},
          {"PanelOne", R"({"panelName":"extend_Avatar"})", true, screenSampleServerOpens},
          {"open", R"({"name":"extend_Avatar","tab":2,"extend":{"tab":2}})", true}}},
        // The server opens the rename screen by key; its one push confirms the new name.
        {"extend_PanelRename",
         {{"PanelRename", R"({"cmd":"initexit","name":"新名字"})"},
          {"PanelOne", R"({"panelName":"extend_PanelRename"})", true, screenSampleServerOpens}}},
        // The inspection takes no pushes; one of its type must change nothing. The network client
        // opens it on the reply to an inspection.
        {"panel_checkequip",
         {{"PanelCheckEquip", R"({"cmd":"fresh"})"},
          {"cResInfoPlayer", R"({"name":"对手","items":[{"pos":-4,"type":1004},{"pos":-2,"type":1002}]})", true,
           screenSampleInspection}}},
        // The two views of twelve slots take no pushes; one of their type must change nothing.
        {"PanelEquipTwelveAnimals", {{"PanelEquipTwelveAnimals", R"({"cmd":"fresh"})"}}},
        {"PanelEquipConstellation", {{"PanelEquipConstellation", R"({"cmd":"fresh"})"}}},
        {"PanelFashion",
         {{"PanelFashion", R"({"cmd":"getFashionPreview","Data":[{"id":70001,"name":"霓裳","accessway":"商城购买"},)"
                           R"({"id":70002,"name":"战袍","accessway":"活动获得"}]})"},
          {"PanelZuoqi", R"({"cmd":"getZuoqiPreview","Data":[{"id":80001,"name":"白马","accessway":"坐骑任务"}]})"},
          {"Zuoqi", R"({"cmd":"dress_fashion","data":[{"id":80001,"effect":13010}]})"}}},
        {"main_dress",
         {{"Dress",
           R"({"cmd":"dress_title","data":[{"id":88513205,"name":"天下无双","accessway":"获取途径：强化等级300",)"
           R"("jihuo":1,"skill":{"icon":"skill_icon","skillname":"破军","skilldesc":"伤害提升","killNum":3,)"
           R"("progress":10,"addattr":0.5}},{"id":88513218,"name":"至尊","accessway":"获取途径：首冲活动赠送",)"
           R"("jihuo":0}]})"},
          {"PanelDress", R"({"YF":5,"WQ":2,"ZQ":2,"ZJ":500,"CH":2,"GH":1,"YFLv":1,"WQLv":1,"ZQLv":1,"ZJLv":1,)"
                         R"("CHLv":1,"GHLv":1})"}}},
        // The older guild screen. The walk has no guild, so only the list page is built and the
        // stones push checks that pushes for pages not built are dropped; the guild tests feed bad
        // pushes to the built pages.
        {"menu_guild",
         {{"PanelGuild", R"({"cmd":"guildPrays","infos":[{"attrName":"攻击","attrValue":12,"lockedDesp":"",)"
                         R"("level":3,"maxLevel":10,"attrNext":15},{"attrName":"防御","attrValue":0,)"
                         R"("lockedDesp":"行会3级解锁","level":0,"maxLevel":10}]})"}}},
        {"menu_wing",
         {{"PanelWing", R"({"cmd":"update","wingLv":4,"levelName":3,"isaction":1,"blessvalue":30,"maxValue":120,)"
                        R"("num_of_lingyu":3,"need_num_of_lingyu":10,"wingAttr":["攻击 10-20","x","y","防御 5",)"
                        R"("魔防 5"],"nextAttr":["攻击 12-24","x","y","防御 6","魔防 6"],"nostuff":0})"}}},
        // The guard: two records with two names, so the second starts a notice; both boxes.
        {"menu_huwei",
         {{"PanelHuWei", R"({"cmd":"updateHuWei","curData":{"maxhp":500,"wgmin":10,"wgmax":20,"wfmin":5,"wfmax":8,)"
                         R"("mfmin":4,"mfmax":6,"huixue":3},"nextData":{"maxhp":600},"failNum":2,"curLevel":30,)"
                         R"("needLevel":40,"curExp":50,"needExp":200,"curDanNum":1,"needDanNum":5,"name":"护卫一",)"
                         R"("curJie":3,"clothRes":1001,"weapRes":2001,"state":0,"canUpgrade":1,"up":1})"},
          {"PanelHuWei", R"({"cmd":"updateHuWei","name":"护卫二","curJie":4,"skillNum":4,"clothRes":1002,"state":1})"},
          {"PanelHuWei", R"({"cmd":"senderExpData","data":[{"id":40000030,"name":"经验珠","vcion":20,"bvcion":0,)"
                         R"("con":1,"maxNum":5}],"ownData":{"itemName":"经验珠","num":3}})"},
          {"PanelHuWei", R"({"cmd":"senderDanData","data":[{"id":40000031,"name":"进阶丹","vcion":50,"bvcion":30,)"
                         R"("maxNum":10,"num":2}]})"},
          {"PanelHuWei", R"({"cmd":"huWeiZhaoHuan"})"},
          {"PanelHuWei", R"({"cmd":"huWeiZhaoHui"})"},
          {"PanelHuWei", R"({"cmd":"updateBtnHalo","haloExp":"0","haloDan":3})"}}},
        {"PanelChib",
         {{"PanelChib", R"({"cmd":"updateChib","curTable":["攻击 10-20","防御 5",12,"x","y","z"],"starNum":3,)"
                        R"("ownChip":40,"needChip":120,"level":23})"}}},
        {"PanelDoul",
         {{"PanelDoul", R"({"cmd":"updateDoul","curTable":["攻击 10-20","防御 5",12,"x","y","z"],"starNum":3,)"
                        R"("ownChip":40,"needChip":120,"level":23})"}}},
        {"PanelPif",
         {{"PanelPif", R"({"cmd":"updatePif","curTable":["攻击 10-20","防御 5",12,"x","y","z"],"starNum":3,)"
                       R"("ownChip":40,"needChip":120,"level":23})"}}},
        {"PanelShenjia",
         {{"PanelShenjia", R"({"cmd":"updateShenjia","curTable":["攻击 10-20","防御 5",12,"x","y","z"],"starNum":3,)"
                           R"("ownChip":40,"needChip":120,"level":23})"}}},
        {"PanelShenqi",
         {{"PanelShenqi", R"({"cmd":"updateShenqi","curTable":["攻击 10-20","防御 5",12,"x","y","z"],"starNum":3,)"
                          R"("ownChip":40,"needChip":120,"level":23})"}}},
        {"PanelWuh",
         {{"PanelWuh", R"({"cmd":"updateWuh","curTable":["攻击 10-20","防御 5",12,"x","y","z"],"starNum":3,)"
                       R"("ownChip":40,"needChip":120,"level":23})"}}},
        {"menu_cheng",
         {{"PanelCheng", R"({"cmd":"updateCheng","curTable":["攻击 10-20","防御 5",12,"x","y","z"],"starNum":3,)"
                         R"("ownChip":40,"needChip":120,"level":95})"}}},
        {"menu_fabao",
         {{"PanelFaBao", R"({"cmd":"senderData","data":[{"name":"法宝石","vcion":50,"id":40000020,"num":1},)"
                         R"({"name":"法宝石礼包","vcion":"480","id":40000021,"num":10}]})"}}},
        // The gem screen's holes come as a bare list; an object of that type must change nothing.
        {"PanelGem",
         {{"insertsucceed", R"([25060001,25010005,0,25050012,0,25020015])"},
          {"insertsucceed", R"({"cmd":"insertsucceed","data":[25010001]})"},
          {"curItemNeed", R"({"cmd":"curItemNeed","num":3})"}}},
        {"extend_Mainland",
         {{"PanelMainland", R"({"cmd":"reqData","data":[{"Name":"东原大陆","show":1,"minimap":"00102",)"
                            R"("item":[10001,10002,10003]},{"Name":"封魔大陆","show":false,"minimap":"00201"}]})"}}},
        {"PanelMapTransfer",
         {{"PanelMapTransfer",
           R"({"cmd":"reqData","data":{"Name":"魔龙洞","refreshtime":"每2小时","difficultyinfo":"困难",)"
           R"("info":"转生1级","mapicon":"00305","item1":[10001,10002],"id":3},)"
           R"("isbutton":[10001,2,10002,1,5,"img_hec","可合成"]})"}}},
        // The boss screen under both its keys: the list under one, a boss's details under the other.
        {"btn_main_boss",
         {{"PanelBoss", R"({"cmd":"updatePersonalBossName","monTable":[{"monName":"赤焰魔王[个人]","index":1,)"
                        R"("useTimes":1,"allTimes":1},{"monName":"冰魄妖姬","index":2,"useTimes":0,"allTimes":2}]})"}}},
        {"panel_boss",
         {{"PanelBoss", R"({"cmd":"senderPersonalBossDesp","monTable":{"monName":"冰魄妖姬","monLev":60,)"
                        R"("freshTime":180000,"drop":[10001,"10002",10003],"monImg":"5001"},)"
                        R"("needDesp":["<font color=#00ff00>等级60级</font>","需要门票1张"]})"}}},
        {"Panel_TaskOverview",
         {{"PanelTaskOverview",
           R"({"cmd":"reqData","bossdata":[["东域",0,1],["西岭",0,1],["南荒",0,false]],)"
           R"("datalist":[[["石魔",0,1],["火灵",0,0]],[["冰妖",0,0]]],)"
           R"("daludata":[[{"jsbossname":"石魔王","jsbossmapname":"石窟","buffinfo":[["DC",10],["DCMax",20]],)"
           R"("modeid":301,"bossx":70,"bossy":20,"bosssace":80,"ji_num":5,"jsnum":5,"jh_num":0,)"
           R"("buffinfotz":[["HpMax",500]],"taozhaungjh":0}],[{"jsbossname":"火灵尊者","ji_num":1,"jsnum":3}]]})"}}},
        {"Panel_ChallengeLeader",
         {{"PanelChallengeLeader",
           R"({"cmd":"reqData","dataname":["世界首领","个人首领"],"data":[{"id":101,"parameter1":"赤炎魔",)"
           R"("time":65,"itemdro":[10001,10002],"item":"神兵","mapname":"炎狱","xiaohao":500,"num":3,)"
           R"("chishutongji":2,"pos_x":10,"pos_y":-5,"sace":80,"saceid":20010},{"id":"b2","parameter1":"冰魄",)"
           R"("time":0,"itemdro":[10003],"item":"寒甲","mapname":"冰原","xiaohao":0,"num":0,"chishutongji":0,)"
           R"("pos_x":0,"pos_y":0,"sace":100,"saceid":20011}]})"}}},
        {"PanelSafeGuaJi",
         {{"PanelSafeGuaJi", R"({"cmd":"reqData","realRecharge":1,"data":[{"Name":"安全挂机一","show":1,)"
                             R"("minimap":"00401","item":[10001]},{"Name":"安全挂机二","minimap":"00402"}]})"}}},
        {"PanelDefend",
         {{"PanelDefend", R"({"cmd":"updatePanel","bossName":"守关魔将","recommendFight":120000,"remainTimes":3,)"
                          R"("remainDesp":"今日剩余3次","firstAward":{"id":10001,"count":2},"totalAward":[{"id":10001,)"
                          R"("count":1},{"id":10002,"count":5}],"monId":3001,"firstAwardState":1,"challengeState":1,)"
                          R"("sweepState":0,"openGemTips":"开启宝石","openGemIcon":"img_gem_head","level":7})"}}},
        // The recipe-list screens: both answers; the promotion screen also as the server opens it and
        // with the main screen's own promotion list, which shares its type and cmd.
        {"Panel_Compound",
         {{"PanelCompound",
           R"({"cmd":"reqData","dataname":["装备","首饰"],"data":[{"itemname":"神剑","hechenq":[[10001,1]],)"
           R"("hechenh":[[10002,1]],"xiaohao":[[10003,5]],"probability":80,"expend":200},{"itemname":"圣甲",)"
           R"("hechenq":[[10004,2]],"hechenh":[[10005,1]],"xiaohao":[[10003,9]],"probability":100,"expend":0}],)"
           R"("red_data":[[true,false],[false]]})"},
          {"PanelCompound",
           R"({"cmd":"upData1","data":[{"itemname":"戒指","hechenq":[[10006,1]],"hechenh":[[10007,1]],)"
           R"("xiaohao":[[10003,2]],"probability":"50","expend":"30"}],"red_data":[[false],[true]]})"}}},
        {"PanelTiSheng",
         {{"PanelTiSheng",
           R"({"cmd":"reqData","dataname":["一阶","二阶"],"data":[{"itemname":"护符","hechenq":[[10001,1]],)"
           R"("hechenh":[[10002,1]],"xiaohao":[[10003,5]],"probability":60,"expend":100}]})"},
          {"PanelTiSheng", R"({"cmd":"reqData","data":[{"id":4,"name":"提升"}]})"},
          {"PanelTiSheng", R"({"cmd":"upData1","data":[{"itemname":"勋章","hechenq":[[10004,1]],)"
                           R"("hechenh":[[10005,1]],"xiaohao":[[10003,1]],"probability":100}]})"},
          {"PanelOne", R"({"panelName":"PanelTiSheng"})", true, screenSampleServerOpens}}},
        {"PanelCaiLiao",
         {{"PanelCaiLiao", R"({"cmd":"req_open","data":[{"title":"青龙洞","index":1,"useTimes":2,"allTimes":2},)"
                           R"({"title":"白虎洞","index":2,"useTimes":0,"allTimes":3},{"title":"朱雀洞","index":3}]})"},
          {"PanelCaiLiao_go", R"({"award":[{"id":10001,"num":2},{"id":10002,"num":1}],"times":3,"juan":1,)"
                              R"("time":30,"lv":40,"index":2})"}}},
        {"PanelYuanshenChart",
         {{"updateChartStr", R"({"charts":[{"name":"甲","lv":40,"award":10001,"num":2},{"name":"","lv":25,)"
                             R"("award":10002,"num":1}],"myMaxTower":13,"myRanking":5,"isGetAward":true})"}}},
        {"Panel_Apotheosize",
         {{"PanelApotheosize", R"({"cmd":"reqData","num":2,"num_mf":1,"data":{"items":[10001,10002,10003,10004]}})"},
          {"PanelOne", R"({"panelName":"Panel_Apotheosize"})", true, screenSampleServerOpens}}},
        {"Panel_ApotheosizeExtend",
         {{"PanelApotheosizeExtend",
           R"({"cmd":"init","payid":[101,102,103],"prize":[68,128,328],"isBuyed":[0,1,0],)"
           R"("items":[[[10001,1],[10002,2],[10003,3]],[[10004,1],[10005,5],[10006,1]],[[10007,2],[10008,1],)"
           R"([10009,9]]]})"}}},
        {"menu_breakup",
         {{"PanelPagoda", R"({"cmd":"fresh","data":[{"firstCon":1},{"firstCon":0},{},{},{},{}],"curChapter":1,)"
                          R"("curSection":2,"ticket":5,"challengeTimes":"1/3"})"},
          {"PanelOne", R"({"panelName":"menu_breakup"})", true, screenSampleServerOpens}}},
        {"extend_kingWar",
         {{"PanelImpericalCity",
           R"({"cmd":"panel","openTime":"每日20:00","guildName":"龙腾","kingInfo":[{"cloth":30001,"weapon":20001,)"
           R"("wing":19005,"gender":200,"name":"城主甲"}],"ViceAdminInfo":[{"gender":201,"name":"副城主乙"}],)"
           R"("ViceInfo":[]})"},
          {"PanelOne", R"({"panelName":"extend_kingWar"})", true, screenSampleServerOpens},
          {"open", R"({"name":"extend_kingWar"})", true}}},
        // The tower's icon takes no pushes: the server opens it by key.
        {"Panel_Iconbox",
         {{"PanelOne", R"({"panelName":"Panel_Iconbox"})", true, screenSampleServerOpens},
          {"open", R"({"name":"Panel_Iconbox"})", true}}},
        {"Panel_PanelPagodanew",
         {{"PanelPagodanew", R"({"cmd":"reqData","level":85,"data":{"gold":[[1,20000],[2,50]]}})"}}},
        {"menu_bag",
         {{"PanelBag", R"({"cmd":"sendreqData","data":[{"levellist":[1,10],"recinfo":"1-10级"},)"
                       R"({"levellist":[11,20],"recinfo":"11-20级"}]})"}}},
        {"menu_recycle",
         {{"PanelRecycle", R"({"cmd":"sendreqData","data":[{"levellist":[1,10],"recinfo":"1-10级"},)"
                           R"({"levellist":[11,20],"recinfo":"11-20级"}]})"},
          {"PanelRecycle", R"({"cmd":"reqData"})"}}},
        {"PanelRecycleSet", {{"PanelRecycleSet", R"({"cmd":"getPlayerData","dataTable":"[1,0,1,1]"})"}}},
        {"PanelVorkas",
         {{"PanelVorkas", R"({"cmd":"fresh","leaderOfKing":"霸天","guildName":"天下会"})"},
          {"PanelOne", R"({"panelName":"PanelVorkas"})", true, screenSampleServerOpens}}},
        // The award claim takes no pushes: the server's "open" brings its figures.
        {"PanelShaozhuAward",
         {{"open",
           R"({"name":"PanelShaozhuAward","extend":{"pass_title_str":"通过最大波数:8/10",)"
           R"("exp_str":"本次累计获得经验:12000","exp":12000}})",
           true}}},
        // The depot takes no pushes; one of its type must change nothing.
        {"panel_depot", {{"PanelDepot", R"({"cmd":"fresh"})"}}},
        {"extend_Contact", {{"PanelFriend", R"({"cmd":"getRevenge","str":"血债血偿"})"}}},
        {"menu_friend", {{"PanelFriend", R"({"cmd":"getRevenge","str":"血债血偿"})"}}},
        {"menu_mail", {{"PanelFriend", R"({"cmd":"getRevenge","str":"血债血偿"})"}}},
        // The teleport screens take no pushes; one of their type must change nothing.
        {"panel_chuansong", {{"PanelChuanSong", R"({"cmd":"fresh","map":"minimap/00516.png"})"}}},
        {"panel_guanchuan", {{"PanelGuanChuan", R"({"cmd":"fresh","map":"minimap/00516.png"})"}}},
        {"main_forge", screenSampleDuanZao()},
        {"menu_duanzao", screenSampleDuanZao()},
        // The refining screen, one push of each cmd.
        {"PanelDuanZaomy",
         {{"PanelDuanZaomy", R"({"cmd":"updateQiangHua","dataTable":{"level":3,"chipTypeId":10001,"chipNum":2,)"
                             R"("ownNum":1,"needMoney":500,"needVcion":20,"winPro":0.37,)"
                             R"("curValues":["攻击+10","防御+5","生命+80"]}})"},
          {"PanelDuanZaomy", R"({"cmd":"qiangHuaSucceed"})"},
          {"PanelDuanZaomy", R"({"cmd":"qiangHuaFailed"})"},
          {"PanelDuanZaomy", R"({"cmd":"senderShopData","data":[{"name":"精炼石","vcion":10,"id":10001}]})"},
          {"PanelDuanZaomy", R"({"cmd":"updateTransfer","dataTable":{"needMoney":0,"needVcion":30,"vcion":12,)"
                             R"("oldValues":["攻击+10"]}})"},
          {"PanelDuanZaomy", R"({"cmd":"updateNewValue"})"},
          {"PanelDuanZaomy", R"({"cmd":"successTransfer"})"}}},
        // The creation-god forging screen, one push of each cmd.
        {"PanelDaZao",
         {{"PanelDaZao", R"({"cmd":"updateShengshi","needDiamond":500,"itemPos":-2,"dataTable":)"
                         R"([{"needTypeId":24091002,"shengshiId":"7"},{"needTypeId":24091003,"shengshiId":8}]})"},
          {"PanelDaZao", R"({"cmd":"dazaoSucess"})"},
          {"PanelDaZao", R"({"cmd":"chaifenSucess"})"},
          {"PanelDaZao", R"({"cmd":"senderShopData","data":[{"name":"创世石","vcion":10,"id":10001}]})"}}},
        {"main_xilian",
         {{"PanelXiLian", R"({"cmd":"updateXiLian","up":true,"cur":[120,50,3],"next":{"id":10001,"number":3,)"
                          R"("datas":[{"min":100,"max":200},{"min":10,"max":80}]},"hasStone":10})"},
          {"PanelXiLian", R"({"cmd":"curJiChengEquip","cur":{"1":120,"10":30},)"
                          R"("money":{"needMoney":0,"needVcion":50}})"},
          {"PanelXiLian", R"({"cmd":"successTransfer"})"}}},
        {"main_compose",
         {{"PanelCompose", R"({"cmd":"getComposeData","leftData":[{"str":"战神","typeId":10001,"equipType":22},)"
                           R"({"str":"法神","typeId":10002,"equipType":11}],"rightData":[{"id":3,)"
                           R"("typeId":10001,"num":2,"needNum":3,"info":"5转头盔"}],"notice":"锁","serverDay":8})"}}},
        // The quick level-up dialog takes no pushes; opened with a scroll as the bag use opens it, one
        // of its type must change nothing.
        {"panel_quickAddEquip",
         {{"PanelQuickAddEquip", R"({"cmd":"fresh"})", false, nullptr, R"({"value":15,"id":28000013})"}}},
        // The dialog takes no pushes of its own; one of its type must change nothing.
        {"extend_throwsplit", {{"PanelBagThrowSplit", R"({"cmd":"fresh","item":{"windowType":1}})"}}},
        // The map pickers take no data; the server's "PanelOne" opens them.
        {"PanelLevelMap", {{"PanelOne", R"({"panelName":"PanelLevelMap"})", true, screenSampleServerOpens}}},
        {"RoleReinMap", {{"PanelOne", R"({"panelName":"RoleReinMap"})", true, screenSampleServerOpens}}},
        // The artifact level screens: one reply each, part way up the second ten levels.
        {"panel_cutting",
         {{"PanelCutting", R"({"cmd":"updateCutting","dataTable":{"QieLv":12,"Full":0,"Ned":5,"Sub":20000,"hp":1200,)"
                           R"("GJmax":80,"ZSsh":30,"QieSh":12,"nhp":1400,"nGJmax":90,"nZSsh":35,"nQieSh":14,)"
                           R"("QieSm":2.5}})"}}},
        {"extend_invest",
         {{"PanelCuDouli", R"({"cmd":"updateCuDouli","dataTable":{"DouLv":12,"Full":0,"Ned":5,"Sub":20000,"hp":1200,)"
                           R"("GJmax":80,"FYmax":30,"BJsh":12,"nhp":1400,"nGJmax":90,"nFYmax":35,"nBJsh":14,)"
                           R"("TZ":3}})"}}},
        {"extend_exploit",
         {{"PanelCuHudun", R"({"cmd":"updateCuHudun","dataTable":{"Dunlv":12,"Full":0,"Ned":5,"Sub":20000,"hp":1200,)"
                           R"("GJmax":80,"FYmax":30,"PSsh":12,"nhp":1400,"nGJmax":90,"nFYmax":35,"nPSsh":14,)"
                           R"("TZ":3}})"}}},
        // The map-entry screens, which the server opens by key.
        {"Panel_Fashion_Map",
         {{"PanelFashionMap",
           R"({"cmd":"updateData","dataTable":[[5,0,"一号",100],[8,0,"二号",300],[12,0,"三号",500]]})"},
          {"PanelOne", R"({"panelName":"Panel_Fashion_Map"})", true, screenSampleServerOpens}}},
        {"Panel_Du_Jie_Map",
         {{"PanelDuJieMap", R"({"cmd":"updateData","dataTable":[[0,0,"渡劫一","一次"],[0,0,"渡劫二","两次"]]})"},
          {"PanelOne", R"({"panelName":"Panel_Du_Jie_Map"})", true, screenSampleServerOpens}}},
        {"Panel_chenghao_Map",
         {{"PanelchenghaoMap", R"({"cmd":"updateData","dataTable":[[3,0,"甲",80],[6,0,"乙",90]]})"},
          {"PanelOne", R"({"panelName":"Panel_chenghao_Map"})", true, screenSampleServerOpens}}},
        {"Panel_Daily_Rec",
         {{"PanelDailyRec", R"({"cmd":"updateData","dataTable":{"map_nme":["一","二","三"],"ytzcs":[1,3,4],"ztzcs":[3,)"
                            R"(3,3],"richong":[6,68,328],"rc_jin_e":99.9}})"},
          {"PanelOne", R"({"panelName":"Panel_Daily_Rec"})", true, screenSampleServerOpens}}},
        {"Paenl_dengji_Map",
         {{"PanelDengJiMap", R"({"cmd":"postdata","dengji_level":520,"dengji_data":[[300,0,350],[600,0,650]]})"},
          {"PanelOne", R"({"panelName":"Paenl_dengji_Map"})", true, screenSampleServerOpens}}},
        {"Panel_Full_Map",
         {{"PanelFullMap", R"({"cmd":"postdata","dataTable":[[0,0,"一"],[0,0,"二"],[0,0,"三"],[0,0,"四"]],)"
                           R"("leiji_money":1288.5,"map_iD":"di3dalu"})"},
          {"PanelOne", R"({"panelName":"Panel_Full_Map"})", true, screenSampleServerOpens}}},
        {"Panel_Sanren",
         {{"PanelSanRen",
           R"({"cmd":"postdata","level_":160,"ditu_name":[[0,0,"一"],[0,0,"二"],[0,0,"三"],[0,0,"四"]]})"},
          {"PanelOne", R"({"panelName":"Panel_Sanren"})", true, screenSampleServerOpens}}},
        {"Panel_Sanren_dabao",
         {{"PanelSanrendabao", R"({"cmd":"Update_Panel_data","lianhun_level":8,"enter_num":2})"},
          {"PanelOne", R"({"panelName":"Panel_Sanren_dabao"})", true, screenSampleServerOpens}}},
        {"RoleReinMap_",
         {{"PanelRoleReinMap_",
           R"({"cmd":"postdata","level_":3,"ditu_name":[[2,0,"一",0,800,"甲"],[4,0,"二",0,900,"乙"]]})"},
          {"PanelOne", R"({"panelName":"RoleReinMap_"})", true, screenSampleServerOpens}}},
        {"Panel_shengqi1_map",
         {{"Panelshengqi1", R"({"cmd":"postdata","map_name":"di2dalu","dataTable":[[0,0,0,0,16,900],[0,0,0,0,18,)"
                            R"(950]]})"},
          {"PanelOne", R"({"panelName":"Panel_shengqi1_map"})", true, screenSampleServerOpens}}},
        {"Panel_shengqi2_map",
         {{"Panelshengqi2", R"({"cmd":"postdata","map_name":"di2dalu","dataTable":[[0,0,0,0,16,900],[0,0,0,0,18,)"
                            R"(950]]})"},
          {"PanelOne", R"({"panelName":"Panel_shengqi2_map"})", true, screenSampleServerOpens}}},
        {"Panel_shengqi3_map",
         {{"Panelshengqi3", R"({"cmd":"postdata","map_name":"di2dalu","dataTable":[[0,0,0,0,16,900],[0,0,0,0,18,)"
                            R"(950]]})"},
          {"PanelOne", R"({"panelName":"Panel_shengqi3_map"})", true, screenSampleServerOpens}}},
        {"Paenl_shengyi_Map",
         {{"Panelshengyi", R"({"cmd":"Updatashow","shengyi_level":12,"shengyi_data":[[1,5,0,300,"一阶"],[6,10,0,500,)"
                           R"("二阶"]]})"},
          {"PanelOne", R"({"panelName":"Paenl_shengyi_Map"})", true, screenSampleServerOpens}}},
        {"Panel__Sixiangcuiti",
         {{"PanelSixiangcuiti",
           R"({"cmd":"postdata","dataTable":[[1000,0,"青龙",0,1],[2000,0,"白虎",0,3],[3000,0,"朱雀",0,5],)"
           R"([4000,0,"玄武",0,7]],"level":[1001,2003,3002,4000]})"},
          {"PanelOne", R"({"panelName":"Panel__Sixiangcuiti"})", true, screenSampleServerOpens}}},
        {"PanelCultivationRealm",
         {{"PanelCultivationRealm", R"({"cmd":"fresh","needItems":[[10001,2],[10002,"1"],[10003,5]],"curName":"圣人",)"
                                    R"("nextName":"天道圣人","attrInfo":{"ParalyticPro":500,"HpMax":"1200","DC":30,)"
                                    R"("MC":0,"Luck":"x"}})"}}},
        // The realm, reincarnation, rule-method and cultivation-road screens.
        {"PanelRealm",
         {{"PanelRealm", R"({"cmd":"reqData","data":[{"name":"筑基","level":3,"buffinfo":[["DC",10],["DCMax",20],)"
                         R"(["HpMax",500]],"effectsid":7001,"effectspos":[[120,300]],"scaleTo":1.5},)"
                         R"({"name":"金丹","level":4,"consume":[[10001,2],[10002,5]]}]})"},
          {"PanelRealm", R"({"cmd":"reqDatatrue"})"}}},
        {"PanelReincarnation",
         {{"PanelReincarnation",
           R"({"cmd":"reqData","data":{"level":3,"xjlevel":"四转","item1":[10001,500],"purchase1":[10001,1000],)"
           R"("item2":[10002,20],"purchase2":[10002,40],"zsnum":5,"zsnum1":3,"lsnum":5,"lsnum1":5,)"
           R"("buffattinfo":[["DC",10],["DCMax",20]],"increase":[10003],"itemnum":2,"xiuwei":300,"exp":1000}})"}}},
        {"PanelRuleMethod",
         {{"PanelRuleMethod",
           R"({"cmd":"reqData","data":[{"level":1,"refreshtime":20,"consume":[[10001,2],[10002,1]],"succeed":80,)"
           R"("bdnum":3,"minimum":10},{"level":0,"refreshtime":5,"consume":[[10003,1]],"succeed":50,"bdnum":0,)"
           R"("minimum":5}]})"}}},
        {"PanelXXZL",
         {{"PanelXXZL",
           R"({"cmd":"init","bHasMoti":1,"bHasXianti":0,"bSwitchOnOrOff":0,"motiConsume":{"needCurrencyId":10001,)"
           R"("needNum":500},"xiantiConsume":{"needCurrencyId":10002,"needNum":20},"effectinfo":{"rngeffscale":80,)"
           R"("rngeffpos":[300,200],"ngeffscale":120,"ngefftype":9,"ngeffid":1140014,"ngeffpos":[100,150]},)"
           R"("Buffinfo":[["DC",10],["DCMax",20],["HpMax",500]]})"},
          {"PanelXXZL", R"({"cmd":"update","bHasMoti":1,"bHasXianti":1})"}}},
        {"PanelCorssRobbery",
         {{"PanelCorssRobbery",
           R"({"cmd":"reqData","red_data":[1,false,0],"nextData":{"name":"金仙劫","buffattinfo":[["DC",10],)"
           R"(["DCMax",20],["HpMax",500]],"rand1":80,"rand2":55.5,"rand3":30,"rand4":"10","way1":[[10001,150000]],)"
           R"("way2":[[10001,123456],[10002,3]],"way3":[[10001,1],[10002,2],[10003,3]],"way4":[]}})"}}},
        {"PanelEmergenceAscension",
         {{"PanelEmergenceAscension",
           R"({"cmd":"reqData","levels":[5,5,5,5,5,5,5,5,5],"conf":[{"limit1":5,"limit2":4,"limit3":3,"limit4":2,)"
           R"("limit5":1,"limit6":1,"limit7":1,"limit8":1,"limit9":5,"items":[[10001,2],[10002,3]],)"
           R"("item":[[10003,1]]},{"items":[[10004,1]],"item":[]},{"items":[],"item":[[10005,9]]}]})"}}},
        {"PanelChaosTree",
         {{"PanelChaosTree", R"({"cmd":"reqData","level":7,"data":{"buffinfo":[["DC",10],["DCMax",20],)"
                             R"(["HpMax",500]],"consume":[[10001,5],[10002,150000]]}})"}}},
        {"PanelElementPractice",
         {{"PanelElementPractice",
           R"({"cmd":"reqData","red_data":[1,false,0],"levels":[5,3,7,4],"items":[[10001,2],[10002,150000]],)"
           R"("curBuffinfo":[["DC",10],["DCMax",20],["HpMax",500]],"nextBuffinfo":[["DC",12],["DCMax",24],)"
           R"(["HpMax",600]],"suitAttrs":[[["HpMax",100]],[],[["DC",5],["DCMax",9]],[],[["AC",3]]]})"}}},
        {"PanelCheats",
         {{"PanelCheats", R"({"cmd":"reqData","red_data":[true,false,0],"dqData":[{"name":"天罡3阶","level":3,)"
                          R"("attinfo2":[["HpMax",500]]},{"name":"地煞1阶","level":0},{"name":"玄元5阶","level":100,)"
                          R"("attinfo2":[["DC",5],["DCMax",9]]}],"nextdata":[{"consume":[[10001,2],[10002,150000]],)"
                          R"("attinfo1":[["HpMax",600],["MpMax",300]]},{"consume":[[10003,1]]}],"data":[{"level":50,)"
                          R"("attinfo2":[["HpMax",500]]},{"level":10,"attinfo2":[["AC",3]]},{"level":100}]})"}}},
        // The title advancement screens: a list and its detail each; the martial-arts screen hears none.
        {"PanelActivate",
         {{"PanelActivate",
           R"({"cmd":"fresh","Appaarel":[2,0,0,0],"Data":[{"name":"霓裳","jihuo":1,"resources1":71104,)"
           R"("positionxX":100,"positionxY":60,"positionX":230,"positionY":150,"cost":[[10001,2]],)"
           R"("buffattinfo":[["DC",10],["DCMax",20],["HpMax",500]]},{"name":"羽衣","jihuo":1},)"
           R"({"name":"青衫","jihuo":0,"cost":[[10002,1],[10003,5]]}]})"},
          {"PanelActivate", R"({"cmd":"updatefresh","key":1,"Data":[{"name":"霓裳","jihuo":0}],"DataNext":[]})"}}},
        {"PanelTitle",
         {{"PanelTitle", R"({"cmd":"fresh","titlenamelist":["初出茅庐","名动一方"],"activate":1,"current":1,)"
                         R"("Data":{"resources":71202,"resourcespos":[[300,110]],"cost":[[10001,3],[10002,1]],)"
                         R"("buffattinfo":[["AC",3],["ACMax",6],["HpMax",200]]}})"},
          {"PanelTitle", R"({"cmd":"updatefresh","titlenamelist":["初出茅庐","名动一方"],"activate":0,"current":1,)"
                         R"("Data":{"resources":71204,"resourcespos":[[0,0]]}})"}}},
        {"PanelGongfu", {{"PanelGongfu", R"({"cmd":"fresh","Data":[{"name":"功法"}]})"}}},
        // The success-rate advancement screens: a track each, and the reply of its own actions.
        {"PanelValuable",
         {{"PanelValuable",
           R"({"cmd":"fresh","iconlist":[1,2,3],"iconlistbc":["v1","v2","v3"],"Data":[{"name":"玉佩一阶",)"
           R"("success":80,"cost":[[10001,2],[10002,1]],"buffattinfo":[["DC",10],["HpMax",500]],)"
           R"("effects":71104,"position":[[120,80]]},{"buffattinfo":[["DC",12],["HpMax",600]]}]})"},
          {"PanelValuable", R"({"cmd":"updatefresh","iconlist":[1],"iconlistbc":["v1"],"Data":[{"name":"玉佩二阶",)"
                            R"("success":60,"cost":[[10001,4]],"effects":71202,"position":[[0,0]]}]})"}}},
        {"PanelRegulation",
         {{"PanelRegulation",
           R"({"cmd":"fresh","Data":[{"name":"天枢","cost1":[[10001,1]],"buffattinfo":[["AC",3]]},{"name":"天璇"},)"
           R"({"name":"天玑"},{"name":"天权"},{"name":"玉衡"}],"DataNext":[{"buffattinfo":[["AC",4]]},{},{},{},{}]})"},
          {"PanelRegulation", R"({"cmd":"updatefresh","key":2,"Data":{"name":"天璇","cost1":[[10002,3]]},)"
                              R"("DataNext":{"buffattinfo":[["MC",2]]}})"}}},
        {"PanelQuality",
         {{"PanelQuality", R"({"cmd":"fresh","whether":1,"cooling":3,"Data":[{"name":"筑基","nextLevel":"金丹",)"
                           R"("success":50,"cost":[[10001,5]],"cost2":[[10002,1]],"buffattinfo":[["HpMax",100]]},)"
                           R"({"buffattinfo":[["HpMax",200]]}],"coolingitemconf":{"cd":[10,30,60],"1":[10003,1],)"
                           R"("2":[10004,1],"3":[10005,1]}})"},
          {"PanelQuality", R"({"cmd":"updafresh","cooling":0})"}}},
        {"PanelPet",
         {{"PanelPet", R"({"cmd":"fresh","Data":{"exp":100,"exp10":10,"cost1":[[10001,1]],"cost2":[[10002,2]],)"
                       R"("cost3":[[10003,1]],"buffattinfo":[["HpMax",300]],"buffName":"灵狐"},)"
                       R"("DataNext":{"buffattinfo":[["HpMax",400]]},"special":[71104,100,80,0,95]})"},
          {"PanelPet", R"({"cmd":"updatefresh","key":1,"Data":{"exp":100},"DataNext":{}})"}}},
        // The per-index level screens: the list, one index's detail and the upgrade's empty reply.
        {"PanelDreamDzi",
         {{"PanelDreamDzi", R"({"cmd":"openData","datas":[{"icon":"dzi1","level":3},{"icon":"dzi2","level":1}],)"
                            R"("suitAttrs":[[["DC",10],["DCMax",20]],[["HpMax",500]]],"red_data":[true,false]})"},
          {"PanelDreamDzi", R"({"cmd":"indexData","index":1,"level":4,"curBuffinfo":[["DC",10],["DCMax",20]],)"
                            R"("nextBuffinfo":[["DC",12],["DCMax",24]],"items":[[10001,5]],"red_data":[1,0]})"},
          {"PanelDreamDzi", R"({"cmd":"UpLv"})"}}},
        {"FiveElementsEightTrigrams",
         {{"FiveElementsEightTrigrams", R"({"cmd":"openData","datas":[{"type":1,"level":2},{"type":2,"level":0}],)"
                                        R"("suitAttrs":[[["HpMax",500]]],"red_data":[false,true]})"},
          {"FiveElementsEightTrigrams",
           R"({"cmd":"indexData","index":2,"level":1,"curBuffinfo":[["HpMax",200]],"nextBuffinfo":[["HpMax",300]],)"
           R"("items":[[10001,2],[10002,150000]],"red_data":[false,true]})"},
          {"FiveElementsEightTrigrams", R"({"cmd":"UpLv"})"}}},
        {"PanelPeerlessHolyCostume",
         {{"PanelPeerlessHolyCostume",
           R"({"cmd":"openData","datas":[{"icon":"sy1","level":2},{"icon":"sy2","level":2},{"icon":"sy3","level":5}],)"
           R"("suitAttrs":[[["AC",5],["ACMax",9]],[["HpMax",800]]],"red_data":[true,true,false]})"},
          {"PanelPeerlessHolyCostume",
           R"({"cmd":"indexData","index":1,"level":3,"curBuffinfo":[["AC",5],["ACMax",9]],)"
           R"("nextBuffinfo":[["AC",6],["ACMax",10]],"items":[[10003,1]],"red_data":[false,true,false]})"},
          {"PanelPeerlessHolyCostume", R"({"cmd":"UpLv"})"}}},
        // The per-slot enhancement screens: the slot records, the stages and the refining look.
        {"PanelAwakening",
         {{"PanelAwakening", R"({"cmd":"reqData","data":[{"level":7,"buffinfo":[["DC",10]],"rand":[5,20],)"
                             R"("consume":[[10001,2],[10002,5]]},{"level":0,"buffinfo":[["HpMax",0]],"rand":[1,3]}],)"
                             R"("red_data":[true,false]})"}}},
        {"PanelSatellite",
         {{"PanelSatellite", R"({"cmd":"reqData","data":{"Datalist":[[3,[[103,500]]],[5,[[101,2000]]]],"satenum":200,)"
                             R"("DC":10,"AC":5,"MAC":4,"HpMax":300},"red_data":[false,true]})"}}},
        {"PanelTreasure",
         {{"PanelTreasure", R"({"cmd":"reqData","index":4,"data":[{"level":3,"atttype1":"DC","consume":[[10001,2]]},)"
                            R"({"level":4,"consume":[[10001,3],[10002,1]]}],"dateinfo":[[["DC",10],["DCMax",20]],)"
                            R"([["DC",12],["DCMax",24]]]})"},
          {"PanelTreasure", R"({"cmd":"reqDatatrue"})"}}},
        {"PanelTelomers",
         {{"PanelTelomers", R"({"cmd":"reqData","index":2,"data":{"info":["生命 +100","攻击 +5","防御 +3"],)"
                            R"("consume":[[10001,2],[10002,5]],"own":["HpMax",300]}})"}}},
        // The per-slot forging-level screens: one "fresh" each.
        {"PanelForge",
         {{"PanelForge",
           R"({"cmd":"fresh","equipId":3,"red_data":[true,false,1,0,false,false,false,false,false,true],)"
           R"("cur_level":[1,2,3,0,0,0,0,0,0,9],"cur_data":{"attr_info":{"HpMax":120,"Hit":0,"Luck":"2"}},)"
           R"("next_data":{"items":[[10001,2],[10002,5],[10003,150000]],"attr_info":{"HpMax":150,"DC":4}}})"}}},
        {"PanelJewelryRefining",
         {{"PanelJewelryRefining",
           R"({"cmd":"fresh","equipId":2,"data_row":{"info":["祭炼可获得随机属性","最高10%"],)"
           R"("items":[[10001,3],[10002,20000]]},"cur_attr":"HpRecoverPer","cur_attr_value":250})"}}},
        // The level-breakthrough NPC: its data with two recipes.
        {"Panel_Grade_Breach",
         {{"PanelGradeBreach", R"({"cmd":"postdata","dataTable":[80,0,0,3,"突破石","金币",500000,35],)"
                               R"("hcTable":[[1,"等级丹碎片",10,0,"一级等级丹",0,"金币",20000,80],)"
                               R"([2,"一级等级丹",3,0,"二级等级丹",0,"金币",50000,50]]})"}}},
        // The special stage screen: a piece below its highest stage.
        {"Panel_Blood_Item",
         {{"PanelBloodItem",
           R"({"cmd":"show_blast_Data","blastID":50001,"blastIDNewID":50002,"blastData":{"ItemID1":10001,)"
           R"("ItemID2":10002,"ItemID3":10003,"sum1":2,"sum2":3,"sum3":1,"money":150000},"blastLevel":4,"blast":12})"}}},
        // Special forging: two recipes, the first with three materials; the combine answer.
        {"PanelSpecialForge",
         {{"PanelSpecialForge", R"({"cmd":"reqData","confData":[{"conflate":[[10001,1]],"items":[[10002,3],)"
                                R"([10003,1],[10004,2]],"info":"三转可用","isRecommend":1},)"
                                R"({"conflate":[[10005,1]],"items":[[10002,8]],"info":"","isRecommend":0}]})"},
          {"PanelSpecialForge", R"({"cmd":"conflate","result":1})"}}},
        // Fragment resolve: two entries.
        {"debrisResolve",
         {{"debrisResolve", R"({"cmd":"reqData","data":[{"info1":"碎片*10","info2":"可分解为强化石*5"},)"
                            R"({"info1":"碎片*20","info2":"可分解为强化石*12"}]})"}}},
        // Luck refinement: a step from level 3 with two materials; the re-arming answer.
        {"PanelLucky",
         {{"PanelLucky", R"({"cmd":"reqData","data":{"level":3,"baoji":12,"rand":[15],"succeed":60,)"
                         R"("refreshtime":[[10001,2],[10002,1]]}})"},
          {"PanelLucky", R"({"cmd":"upData"})"}}},
        // The collection book: one reply of each cmd; the transformation looks: one list.
        {"Panel_Illustrated",
         {{"PanelIllustrated",
           R"({"cmd":"reqData","data":[{"itemname":"青龙刃","jh":1,"itemid":10001},{"itemname":"白虎甲","jh":0,)"
           R"("itemid":10002}],"datajj":[[1,"神兵"],[0,"神甲"]],"datajjname":[["青龙套",3,5,0,"集齐激活",)"
           R"([["DC",10],["DCMax",20]]],["白虎套",5,5,1,"已激活",[["HpMax",500]]]],"attrtz":[["AC",3],["ACMax",6]]})"},
          {"PanelIllustrated",
           R"({"cmd":"update","data":[{"itemname":"朱雀羽","jh":0,"itemid":10003}],"datajj":[[0,"神兵"],[1,"神甲"]],)"
           R"("datajjname":[["朱雀套",0,4,0,"",[]]],"attrtz":[]})"}}},
        {"extend_Impersonative",
         {{"PanelImpersonative",
           R"({"cmd":"reqData","typ":2,"data":[{"id":30,"names":"赤焰","lingqu":2,"ngeffid":71104,"ngeffidx":100,)"
           R"("ngeffidy":60,"ngeffscale":50,"dngeffidx":230,"dngeffidy":150,"dngeffscale":120,"item":[[10001,1]],)"
           R"("buffinfo":[["DC",10],["DCMax",20]]},{"id":10,"names":"寒霜","lingqu":1,"ngeffid":0,)"
           R"("item":[[10002,3]],"buffinfo":[["HpMax",500]]},{"id":20,"names":"雷鸣","lingqu":0,"ngefftype":"x"}]})"}}},
        // Pill soul refining: a level reply right after a rise, the drawer's rows, a jigsaw command.
        {"main_puzzle",
         {{"PanelBossPictrue",
           R"({"cmd":"updateLianHunData","dataTable":{"wgmin":10,"wgmax":20,"wfmin":5,"wfmax":8,"mfmin":4,)"
           R"("mfmax":6,"zhanhp":900,"fahp":600,"daohp":700},"curLevel":13,"ownExp":"40","needExp":120,)"
           R"("upSucceed":true})"},
          {"PanelBossPictrue", R"({"cmd":"senderLinHunData","data":[{"name":"炼魂丹","money":100,"id":10001,)"
                               R"("storeId":3},{"name":"超级炼魂丹","money":"500","id":10002,"storeId":4}]})"},
          {"PanelBossPictrue", R"({"cmd":"updatePinTuData","data":[1,2,3]})"}}},
        // The star-sign screen: three signs lit of twelve, the material and the suit attributes.
        {"PanelConstellation",
         {{"PanelConstellation",
           R"({"cmd":"reqData","ismaterials":3,"buffinfo":[["DC",10],["DCMax",20],["HpMax",500]],"data":[)"
           R"({"lingqu":1,"probability":9000,"typeId":10001,"item":10005,"num":1},{"lingqu":1,"probability":8000,)"
           R"("typeId":10002},{"lingqu":0,"probability":7000,"typeId":10003},{"lingqu":1,"probability":6000},)"
           R"({"lingqu":0,"probability":5000},{"lingqu":0,"probability":4500},{"lingqu":0,"probability":4000},)"
           R"({"lingqu":0,"probability":3500},{"lingqu":0,"probability":3000},{"lingqu":0,"probability":2500},)"
           R"({"lingqu":0,"probability":2000},{"lingqu":0,"probability":1000}]})"}}},
        // The official rank screen under both of its keys.
        {"menu_official", screenSampleOfficial()},
        {"main_official", screenSampleOfficial()},
        // Merit: the counts with a clear, an award line, the flying item, the shop and the tasks.
        {"menu_gongxun",
         {{"PanelGongXun", R"({"cmd":"updateGongXun","curGx":75,"curBoxNum":2,"stateTable":[1,0,0,0],"needClear":0})"},
          {"PanelGongXun", R"({"cmd":"updateGetRecord","record":"<font color=#ff0000>甲</font>开启宝箱","boxNum":1})"},
          {"PanelGongXun", R"({"cmd":"updateGongXunFly","typeId":23040003})"},
          {"PanelGongXun", R"({"cmd":"senderGongXunData","data":[{"id":10001,"name":"转生丹","vcion":50},)"
                           R"({"id":10002,"name":"金砖","vcion":"20"}]})"},
          {"PanelGongXun", R"({"cmd":"senderTaskData","data":[{"id":7,"taskName":"除魔","taskDesp":"击杀10只怪物",)"
                           R"("taskAward":10,"npcId":3,"isCom":0},{"id":8,"taskName":"副本","taskDesp":"通关一次",)"
                           R"("taskAward":20,"panelName":"menu_fuben","isCom":1},{"id":9,"taskName":"签到"}]})"}}},
        // The ancient artifacts: two cards, then the second one redrawn.
        {"PanelAncientArtifacts",
         {{"PanelAncientArtifacts",
           R"({"cmd":"init","data":[{"needItems":[[10001,2],[10002,5]],"item":[10003,1],"level":0,"max_level":10},)"
           R"({"needItems":[[10001,4]],"item":[10004,1],"level":3,"max_level":10}],"red_data":[false,true]})"},
          {"PanelAncientArtifacts", R"({"cmd":"fresh","type":2,"data":{"needItems":[[10001,6],[10002,1]],)"
                                    R"("item":[10004,1],"level":10,"max_level":10},"red_data":[false,false]})"}}},
        // The fate blade: seven attributes, one at the top, and the cost table by locked count.
        {"PanelFateSword",
         {{"PanelFateSword", R"({"cmd":"fresh","attrs":[["SmitePro",500],["PKIncrement",2000],["HpMax","800"],)"
                             R"(["DC",1200],["PKReduce",2000],[7,1],["Luck",1999]],"data":[{"num":0,"items":)"
                             R"([[10001,2],[10002,1]]},{"num":2,"items":[[10001,4],[10002,3]]}]})"}}},
        // The glove artifact: three levels reached, with the pity counter.
        {"PanelGlove",
         {{"PanelGlove", R"({"cmd":"fresh","cur_level":3,"baodi":12,"data":[{"name":"一","describe":"攻击+1",)"
                         R"("items":[[10001,1],[10002,2]],"percent":90},{"name":"二","describe":"攻击+2","items":)"
                         R"([[10001,2],[10002,2]],"percent":70},{"name":"三","describe":"攻击+3","items":[[10001,3],)"
                         R"([10002,2]],"percent":50},{"name":"四","describe":"攻击+4","items":[[10001,4],[10002,2]],)"
                         R"("percent":35},{"name":"五","describe":"攻击+5","items":[[10001,5],[10002,2]],"percent":)"
                         R"(20},{"name":"六","describe":"攻击+6","items":[[10001,6],[10002,2]],"percent":10}]})"}}},
        // The title wardrobe, which takes pushes of every type: the shop list and the owned list,
        // one entry without an id.
        {"PanelChengHao",
         {{"*", R"({"cmd":"getFashionPreview","Data":[{"id":301,"attr":"<font color=#2DFF00>攻击+10</font>"},)"
                R"({"id":302,"attr":"防御+5"}],"Has":[{"id":201,"attr":"生命+100"},{"attr":"无"}]})"}}},
        // The body-tempering screen: a page-2 reply; under the menu key, page 4 with its shop.
        {"main_furnace",
         {{"PanelFurnace", R"({"cmd":"fresh","openFunc":[3],"curId":50012,"nextId":50013,"needNum":5,)"
                           R"("stonePool":8,"ids":[{"id":50011},{"id":50012},{"id":50013}],"up":1,"breath":true})"}}},
        {"menu_furnace",
         {{"PanelFurnace",
           R"({"cmd":"fresh","openFunc":2,"curId":0,"nextId":50021,"needNum":3,"stonePool":1,)"
           R"("ids":[{"id":50021},{"id":50022}],"langyaShop":[{"id":10001,"name":"碎片","money":20,"storeId":7,)"
           R"("MoneyKind":102},{"id":10002,"name":"碎片包","money":"150","storeId":"8","MoneyKind":103}]})",
           false, nullptr, R"({"tab":4})"}}},
        // The composition screen: a tab's products and a product's counts; the server opens it.
        {"PanelHeCheng",
         {{"PanelHeCheng", R"({"cmd":"getData","data":[{"id":11,"type2":1,"targetid":10001,"needid1":10002,)"
                           R"("neednum1":3,"needid2":0,"neednum2":0,"needid3":0,"neednum3":0},{"id":12,"type2":"2",)"
                           R"("targetid":10003,"needid1":10002,"neednum1":2,"needid2":10004,"neednum2":1}]})"},
          {"PanelHeCheng", R"({"cmd":"get_item_data","max_num":5,"num1":4,"num2":0})"},
          {"PanelOne", R"({"panelName":"PanelHeCheng"})", true, screenSampleServerOpens}}},
        // The experience pop-up: a new roll, and the server's open with the amount and the level.
        {"panel_levelTip",
         {{"PanelLevelTip", R"({"cmd":"recycleUpLevel","exp":123456,"upLevel":12})"},
          {"open", R"({"name":"panel_levelTip","extend":{"exp":98765,"upLevel":3}})", true}}},
        // The reward pop-up: opened with its rewards by a screen and by the server; a redraw.
        {"extend_Rewards",
         {{"PanelRewards", R"({"cmd":"fresh","rewards":[[10001,2],[10002,1],[10003,"5"]]})", false, nullptr,
           R"({"rewards":[[10001,3]]})"},
          {"open", R"({"name":"extend_Rewards","extend":{"rewards":[[10001,1],[10002,4]]}})", true}}},
        // The optional reward pick and the choose-one reward box.
        {"PanelOptional",
         {{"PanelOptional", R"({"cmd":"update","data":[{"itemid":10001,"num":1},{"itemid":10002,"num":"3"}]})"}}},
        {"PanelUniformSelect", {{"PanelUniformSelect", R"({"cmd":"init","items":[[10001,1],[10002,2],[10003,1]]})"}}},
        // The recharge pop-up takes no push of its own; it is opened with an offer's pay id and price.
        {"extend_rechargePop",
         {{"PanelrechargePop", R"({"cmd":"fresh"})", false, nullptr, R"({"key":"101","num":68})"}}},
        // The recharge screen: the offer list, then a redraw of it.
        {"extend_Recharge",
         {{"PanelRecharge", R"({"cmd":"reqData","data":[{"goldid":101,"gold":68,"item":[[10001,2],[10002,1]],)"
                            R"("info":"0","lingq":0},{"goldid":102,"gold":128,"item":[[10003,5],[10004,1]],)"
                            R"("info":"加送10%","lingq":1}]})"},
          {"PanelRecharge", R"({"cmd":"upreqData","data":[{"goldid":101,"gold":68,"item":[[10001,2],[10002,1]],)"
                            R"("info":"0","lingq":1}]})"}}},
        // The gateway screen: its address and tiers.
        {"panel_charge",
         {{"PanelCharge",
           R"({"cmd":"fresh","gateWay":"https://pay.example.com/gw?uid=7&money=","data":[{"vcoin":680,)"
           R"("num":68,"res":"icon_04"},{"vcoin":"1280","num":128,"res":"icon_05"}],"limit6Charge":1})"}}},
        // The time-limited recharge pages of a merged server: one "fresh" answer each.
        {"ctimelimit_zg",
         {{"PanelConXSZG", R"({"cmd":"fresh","times":1,"act_info":{"startDate":1,"endDate":4},"buy_counts":2,)"
                           R"("data":[{"target":68,"payid":301,"awardItem":[[10001,1],[10002,2]],"isfinished":0},)"
                           R"({"target":128,"payid":302,"awardItem":[[10003,1]],"isfinished":1},)"
                           R"({"isfinished":0,"ng_type":3,"ng_id":1001,"ng_pos":[0,20],"ng_scale":80}]})"}}},
        {"ctimelimit_lc",
         {{"PanelConXSLC", R"({"cmd":"fresh","times":1,"act_info":{"startDate":1,"endDate":4},"count":300,)"
                           R"("data":[{"target":100,"awardItem":[[10001,1]],"isfinished":1},)"
                           R"({"target":300,"awardItem":[[10002,2],[10003,1]],"isfinished":0}]})"}}},
        {"ctimelimit_lcfl",
         {{"PanelConLCFL", R"({"cmd":"fresh","times":1,"act_info":{"startDate":1,"endDate":4},)"
                           R"("recharge_count":250.5,"level":2,"isfinished":0,"data":[{"target":100,)"
                           R"("awardItem":[[10001,1],[10002,3]],"ng_type":3,"ng_id":1001,)"
                           R"("ng_pos":[0,0],"ng_scale":100}]})"}}},
        {"ctimelimit_mrcz",
         {{"PanelConMRCZ", R"({"cmd":"fresh","times":1,"act_info":{"startDate":1,"endDate":4},"daily_recharge":30,)"
                           R"("data":[{"target":30,"awardItem":[[10001,1]],"isfinished":0},)"
                           R"({"target":60,"awardItem":[[10002,1],[10003,2]],"isfinished":0}]})"}}},
        // The time-limited offer pages: their lists, then a purchase or a claim.
        {"timelimit_zg",
         {{"PanelXSZG", R"({"cmd":"init","itemData":[{"payid":201,"prize":68,"items":[[10001,1],[10002,2],)"
                        R"([10003,1],[10004,1]],"isBuyed":0,"times":0},{"payid":202,"prize":128,"items":[[10001,3]],)"
                        R"("isBuyed":1,"times":0}]})"},
          {"PanelXSZG", R"({"cmd":"buySuccess","buyId":201})"}}},
        {"extend_xsth",
         {{"PanelXSTH", R"({"cmd":"init","itemData":[{"payid":211,"prize":30,"items":[[10001,1],[10002,1],)"
                        R"([10003,1],[10004,1]],"isBuyed":0,"times":2}]})"},
          {"PanelXSTH", R"({"cmd":"buySuccess","buyId":211})"}}},
        {"timelimit_fl",
         {{"PanelXSFL", R"({"cmd":"fresh","itemData":[{"payid":221,"prize":6,"count":60,"isBuyed":0},)"
                        R"({"payid":222,"prize":30,"count":"300","isBuyed":1}]})"},
          {"PanelXSFL", R"({"cmd":"buySuccess","buyId":1})"}}},
        {"timelimit_lb",
         {{"PanelXSLB", R"({"cmd":"list","names":["每日礼包","超值礼包"]})"},
          {"PanelXSLB",
           R"({"cmd":"fresh","pageId":1,"act_info":{"startDate":1,"endDate":4},"data":[{"payid":231,)"
           R"("prize":68,"items":[[10001,1],[10002,2],[10003,1]],"isfinished":0},{"payid":232,"prize":128,)"
           R"("items":[[10001,5]],"isfinished":1}]})"}}},
        {"timelimit_lc",
         {{"PanelXSLC", R"({"cmd":"fresh","itemData":[{"czNum":100,"statue":3,"items":[[10001,1]]},{"czNum":300,)"
                        R"("statue":2,"items":[[10002,2],[10003,1]]},{"czNum":1000,"statue":1,"items":[]}],)"
                        R"("cumuRecharge":300,"time":{"startDate":1,"endDate":3}})"},
          {"PanelXSLC", R"({"cmd":"getReward","success":true,"index":2})"}}},
        // The primordial spirit: a stage update, the shop offers and the red-point answer.
        {"menu_spirit",
         {{"PanelYuanshen", R"({"cmd":"update","ysJie":5,"ysXing":4,"tpJie":5,"tpXing":1,"yslAttr":["攻击+10",)"
                            R"("防御+5"],"pageIndex":3,"chenghao":"元神初成","xingName":"天魂","xwExp":1200,)"
                            R"("needexp":300,"curAttr":[10,20,30],"attrTable":[1,2,3,40,50,60]})"},
          {"PanelYuanshen", R"({"cmd":"senderysData","data":[{"name":"元神珠","vcion":20,"id":10001,"num":5},)"
                            R"({"name":"元神令","vcion":"50","id":10002,"num":1}]})"},
          {"PanelYuanshen", R"({"cmd":"checkRedPoint"})"}}},
        // The ranking competition's rewards and window; the overflow rebate's tiers.
        {"timelimit_xfjj",
         {{"PanelXFJJ", R"({"cmd":"fresh","reward":[{"items":[[10001,1],[10002,2]]},{"items":[[10003,1]]},)"
                        R"({"items":[]},{"items":[[10004,3],[10005,1]]}],"time":{"startDate":1,"endDate":4}})"}}},
        {"extend_overflowRebate",
         {{"PaneloverflowRebate",
           R"({"cmd":"init","data":[{"id":1,"czNum":100,"zt":1,"items":[[10001,1],[10002,1],[10003,1],)"
           R"([10004,1]]},{"id":2,"czNum":500,"zt":0,"items":[[10001,2]]},{"id":3,"czNum":5000,"zt":0,)"
           R"("items":[]}],"chognzhi":600,"time":{"startDate":1,"endDate":5}})"}}},
        // The become-stronger guide: a tab's two recommended items and three ways.
        {"extend_strengthen",
         {{"PanelStrengthen",
           R"({"cmd":"fresh","item":[10001,10002],"panelData":[{"name":"升级","operate":"前往","star":5},)"
           R"({"name":"强化装备","operate":"去强化","star":"3"},{"name":"日常任务","operate":"前往","star":0}]})"}}},
        // The event halls: a tab list whose first (or, in the event hall, fourth) tab is chosen at
        // once, then the chosen page's data; the event hall's wheel pushes come under their own type.
        {"PanelCelebrationAct",
         {{"PanelCelebrationAct",
           R"({"cmd":"updateQinDianTabs","actType":1,"tabTable":[{"name":"瑞兽","nameStr":"tabName1"},)"
           R"({"name":"探宝","nameStr":"tabName5"},{"name":"双倍","nameStr":"tabName4"}]})"},
          {"PanelCelebrationAct", R"({"cmd":"updateRuiShouCount","time":3600})"},
          // The castle-war and mystery store pages, each opened on its own tab first.
          {"PanelCelebrationAct",
           R"({"cmd":"updateWangChengData","time":86400,"dataTable":[{"mergeDay":2,"ling":0,)"
           R"("awards":[{"id":10001,"num":1},{"id":10002,"num":2}]},{"mergeDay":4,"ling":1,"awards":[{"id":10003,"num":1}]},)"
           R"({"mergeDay":6,"ling":0,"awards":[]}]})",
           true,
           [](const std::string& b) {
               // tabName10 is the castle-war page in this hall, while PanelJingCaiAct uses the
               // same key for its wheel, so a key says nothing without its hall. The three rows
               // cover ling 0, ling 1 and an empty award list.
               screenSampleWheelHallPage("PanelCelebrationAct", "tabName10", "PanelCelebrationAct", b);
           }},
          {"PanelCelebrationAct",
           R"({"cmd":"updateupdateSmsd","timei":7200,"time":1750000100,"iteminfo":[{"index":1,"id":10001,"num":2,)"
           R"("money":100,"moneyNum":5000,"con":0},{"index":2,"id":10002,"num":1,"money":103,"moneyNum":"80","con":1}]})",
           true,
           [](const std::string& b) {
               // The two offers differ in con, 0 and 1, and in the kind of moneyNum, the number
               // 5000 and the text "80". The body also has two separate times, timei and time,
               // which must not be mixed up.
               screenSampleWheelHallPage("PanelCelebrationAct", "tabName11", "PanelCelebrationAct", b);
           }},
          // The gift, sale, ranking and rebate pages, each opened on its own tab first.
          {"PanelCelebrationAct",
           R"({"cmd":"updateRechargeData","time":60,"awards":[{"id":10001,"num":1},{"id":10002,"num":"2"}],)"
           R"("ling":1})",
           true,
           [](const std::string& b) {
               // This page has one award list for the whole push and no rows. The counts are given
               // once as a number and once as the text "2", so both kinds pass through the same
               // cells.
               screenSampleWheelHallPage("PanelCelebrationAct", "tabName2", "PanelCelebrationAct", b);
           }},
          {"PanelCelebrationAct", R"({"cmd":"updateLoginData","time":60,"awards":[{"id":10001,"num":1}],"ling":0})",
           true,
           [](const std::string& b) {
               // The same layout as the recharge gift, but with ling 0. The PanelHeQuAct sample of
               // this command has ling 1, so the two halls together cover both states of the page.
               screenSampleWheelHallPage("PanelCelebrationAct", "tabName3", "PanelCelebrationAct", b);
           }},
          {"PanelCelebrationAct",
           R"({"cmd":"updateQiangGouData","time":60,"goods":[{"name":"特价","id":10001,"moneyType":102,)"
           R"("pricey":888,"price":66,"yuNum":2,"num":5},{"name":"绑元","id":10002,"moneyType":103,"pricey":50,)"
           R"("price":"30","yuNum":0,"num":"9"}]})",
           true,
           [](const std::string& b) {
               // One article with 2 of 5 left and one with yuNum 0, so the page is drawn with an
               // article on offer and with one that has run out. The second gives price and num as
               // texts.
               screenSampleWheelHallPage("PanelCelebrationAct", "tabName6", "PanelCelebrationAct", b);
           }},
          {"PanelCelebrationAct",
           R"({"cmd":"updateXiaoFeiData","time":60,"awards":[{"awards":[{"id":10001,"num":1},{"id":10002,"num":2}],)"
           R"("name":"甲"},{"awards":[{"id":10003,"num":1}],"name":""}],"myRank":2,"curXiaoFei":5000})",
           true,
           [](const std::string& b) {
               // Here awards is a list of ranks and each rank has an awards list of its own
               // inside, one with two items and one with a single item. The second rank has an
               // empty name, as a place that nobody holds.
               screenSampleWheelHallPage("PanelCelebrationAct", "tabName7", "PanelCelebrationAct", b);
           }},
          {"PanelCelebrationAct",
           R"({"cmd":"updateLangYaData","time":60,"allUse":3,"dataTable":[{"name":"狼牙","useNum":2,"id":10001,)"
           R"("num":1,"awards":[{"id":10002,"num":1}],"ling":0},{"name":"狼牙","useNum":5,"id":10001,"num":2,)"
           R"("awards":[{"id":10003,"num":1}],"ling":1}]})",
           true,
           [](const std::string& b) {
               // allUse 3 lies between the two useNum values 2 and 5, so one row is reached and
               // the other is not. The rows also differ in ling, 0 and 1.
               screenSampleWheelHallPage("PanelCelebrationAct", "tabName8", "PanelCelebrationAct", b);
           }},
          {"PanelCelebrationAct",
           R"({"cmd":"updateLongXinData","time":60,"allUse":0,"dataTable":[{"name":"龙心","useNum":2,)"
           R"("awards":[{"id":10002,"num":1}],"ling":0}]})",
           true,
           [](const std::string& b) {
               // allUse 0 is below the useNum of 2, the state before anything has been used. The
               // row carries no id and no num, which the wolf-fang rows do have, so the page must
               // do without them.
               screenSampleWheelHallPage("PanelCelebrationAct", "tabName9", "PanelCelebrationAct", b);
           }}}},
        {"PanelHeQuAct",
         {{"PanelHeQuAct", R"({"cmd":"updateQinDianTabs","actType":2,"tabTable":[{"name":"探宝","nameStr":"tabName5"},)"
                           R"({"name":"瑞兽","nameStr":"tabName1"}]})"},
          {"PanelHeQuAct", R"({"cmd":"updateLotteryData","time":90000,"equips":[{"id":10001,"num":1},)"
                           R"({"id":10002,"num":"2"}]})"},
          {"PanelHeQuAct",
           R"({"cmd":"updateWangChengData","time":0,"dataTable":[{"mergeDay":4,"ling":0,"awards":[{"id":10001,"num":1}]}]})",
           true,
           [](const std::string& b) { screenSampleWheelHallPage("PanelHeQuAct", "tabName10", "PanelHeQuAct", b); }},
          {"PanelHeQuAct",
           R"({"cmd":"updateupdateSmsd","timei":600,"time":0,"iteminfo":[{"index":3,"id":10003,"num":1,"money":102,)"
           R"("moneyNum":66,"con":2}]})",
           true,
           [](const std::string& b) { screenSampleWheelHallPage("PanelHeQuAct", "tabName11", "PanelHeQuAct", b); }},
          // The recharge gift, sale and wolf-fang pages, each opened on its own tab first.
          {"PanelHeQuAct", R"({"cmd":"updateRechargeData","time":60,"awards":[{"id":10001,"num":1}],"ling":1})", true,
           [](const std::string& b) { screenSampleWheelHallPage("PanelHeQuAct", "tabName2", "PanelHeQuAct", b); }},
          {"PanelHeQuAct",
           R"({"cmd":"updateQiangGouData","time":60,"goods":[{"name":"特价","id":10001,"moneyType":102,)"
           R"("pricey":888,"price":66,"yuNum":2,"num":5}]})",
           true,
           [](const std::string& b) { screenSampleWheelHallPage("PanelHeQuAct", "tabName6", "PanelHeQuAct", b); }},
          {"PanelHeQuAct",
           R"({"cmd":"updateLangYaData","time":60,"allUse":3,"dataTable":[{"name":"狼牙","useNum":2,"id":10001,)"
           R"("num":1,"awards":[{"id":10002,"num":1}],"ling":0}]})",
           true,
           [](const std::string& b) { screenSampleWheelHallPage("PanelHeQuAct", "tabName8", "PanelHeQuAct", b); }},
          // The login gift, spending rank and dragon-heart pages, each opened on its own tab first.
          {"PanelHeQuAct", R"({"cmd":"updateLoginData","time":60,"awards":[{"id":10001,"num":1}],"ling":1})", true,
           [](const std::string& b) { screenSampleWheelHallPage("PanelHeQuAct", "tabName3", "PanelHeQuAct", b); }},
          {"PanelHeQuAct",
           R"({"cmd":"updateXiaoFeiData","time":60,"awards":[{"awards":[{"id":10001,"num":1}],"name":"乙"},)"
           R"({"awards":[{"id":10002,"num":1},{"id":10003,"num":1}],"name":""}],"myRank":1,"curXiaoFei":"800"})",
           true,
           [](const std::string& b) { screenSampleWheelHallPage("PanelHeQuAct", "tabName7", "PanelHeQuAct", b); }},
          {"PanelHeQuAct",
           R"({"cmd":"updateLongXinData","time":60,"allUse":4,"dataTable":[{"name":"龙心","useNum":2,)"
           R"("awards":[{"id":10002,"num":1}],"ling":0},{"name":"龙心","useNum":6,"awards":[],"ling":1}]})",
           true,
           [](const std::string& b) { screenSampleWheelHallPage("PanelHeQuAct", "tabName9", "PanelHeQuAct", b); }}}},
        {"PanelJingCaiAct",
         {{"PanelJingCaiAct", R"({"cmd":"updateJingCaiTabs","tabTable":[{"name":"双倍","nameStr":"tabName4"},)"
                              R"({"name":"探宝","nameStr":"tabName5"},{"name":"瑞兽","nameStr":"tabName1"}]})"},
          {"PanelZhuanPan", R"({"cmd":"updateYuTimes","yuTimes":3})"},
          {"PanelJingCaiAct", R"({"cmd":"updateDoubleExpCount","time":120})"},
          // The wheel page, opened on its tab first: its prizes, its record and a spin.
          {"PanelZhuanPan",
           R"({"cmd":"updateShowItems","dataTable":[{"index":1,"id":10001,"num":1},{"index":10,"id":10002,"num":3}]})",
           true,
           [](const std::string& b) { screenSampleWheelHallPage("PanelJingCaiAct", "tabName10", "PanelZhuanPan", b); }},
          {"PanelZhuanPan",
           R"({"cmd":"updateRecord","yuTimes":2,"time":3600,"curWorldRecord":["<font color=#ffff00>甲</font>抽中宝物"]})",
           true,
           [](const std::string& b) { screenSampleWheelHallPage("PanelJingCaiAct", "tabName10", "PanelZhuanPan", b); }},
          {"PanelZhuanPan", R"({"cmd":"startRotate","index":7})", true,
           [](const std::string& b) { screenSampleWheelHallPage("PanelJingCaiAct", "tabName10", "PanelZhuanPan", b); }},
          // The daily recharge, spending, sale, ranking and rebate pages, each opened on its own tab first.
          {"PanelJingCaiAct",
           R"({"cmd":"updateczData","time":60,"datas":{"award":[{"id":10001,"num":1},{"id":10002,"num":2}]},)"
           R"("kl_num":3,"jr_num":1,"cznum":500})",
           true,
           [](const std::string& b) {
               // In the event hall the page is reached by a tap, as the hall opens on tabName4.
               // This command keeps its awards one level deeper than the other halls' recharge
               // gift, under datas.award, next to the counters kl_num and jr_num.
               screenSampleWheelHallPage("PanelJingCaiAct", "tabName2", "PanelJingCaiAct", b);
           }},
          {"PanelJingCaiAct", R"({"cmd":"updatejsczData","time":60,"kl_num":1})", true,
           [](const std::string& b) {
               // The shortest body of the hall: a time and kl_num, with no award list. The same
               // tabName11 stands for the mystery store in the celebration halls, whose command
               // and fields are quite different.
               screenSampleWheelHallPage("PanelJingCaiAct", "tabName11", "PanelJingCaiAct", b);
           }},
          {"PanelJingCaiAct",
           R"({"cmd":"updatexfData","time":60,"xfnum":1000,"datas":[{"need":500,"award":[{"id":10001,"num":1}],)"
           R"("index":1,"con":1},{"need":800,"award":[{"id":10002,"num":1}],"index":2,"con":0},{"need":2000,)"
           R"("award":[],"index":3,"con":0}]})",
           true,
           [](const std::string& b) {
               // With xfnum 1000 the first two rows, needing 500 and 800, are reached and differ
               // in con, 1 and 0. The third needs 2000, is not reached and has no awards.
               screenSampleWheelHallPage("PanelJingCaiAct", "tabName3", "PanelJingCaiAct", b);
           }},
          {"PanelJingCaiAct",
           R"({"cmd":"updateQiangGouData","time":60,"goods":[{"id":10001,"moneyType":103,"pricey":50,"price":30,)"
           R"("yuNum":1,"num":3}]})",
           true,
           [](const std::string& b) {
               // The article has no name, unlike those sent to the other two halls under the same
               // command, so this page is drawn with the name missing. 1 of 3 is left.
               screenSampleWheelHallPage("PanelJingCaiAct", "tabName6", "PanelJingCaiAct", b);
           }},
          {"PanelJingCaiAct",
           R"({"cmd":"updateRechargeRankData","time":60,"awards":[{"awards":[{"id":10001,"num":1}],"name":"甲"}],)"
           R"("myRank":0,"curXiaoFei":"500000"})",
           true,
           [](const std::string& b) {
               // The ranking page has the command updateRechargeRankData here, where the
               // celebration halls use updateXiaoFeiData for tabName7. myRank 0 gives a player
               // without a place, and curXiaoFei comes as the text "500000".
               screenSampleWheelHallPage("PanelJingCaiAct", "tabName7", "PanelJingCaiAct", b);
           }},
          {"PanelJingCaiAct",
           R"({"cmd":"updateLongXinData","time":60,"allUse":1,"dataTable":[{"name":"龙心","useNum":2,"id":10001,)"
           R"("num":1,"awards":[{"id":10002,"num":1},{"id":10003,"num":1}],"ling":0}]})",
           true,
           [](const std::string& b) {
               // allUse 1 is one short of the useNum of 2, so the row is shown as not yet reached.
               // Unlike the rows sent to the other halls, it has an id and a num.
               screenSampleWheelHallPage("PanelJingCaiAct", "tabName9", "PanelJingCaiAct", b);
           }},
          // The wolf-fang page, whose cells draw the fragment too.
          {"PanelJingCaiAct",
           R"({"cmd":"updateLangYaData","time":60,"allUse":5,"dataTable":[{"name":"魂珠","useNum":2,"id":10001,)"
           R"("num":3,"awards":[{"id":10002,"num":1}],"ling":0},{"name":"魂珠","useNum":9,"id":"x","num":1,)"
           R"("awards":[{"id":10003,"num":2}],"ling":0}]})",
           true,
           [](const std::string& b) {
               // allUse 5 reaches the first row, which needs 2, and not the second, which needs 9.
               // The second row's id is the text "x", so the cell has to be drawn although its
               // fragment cannot be looked up.
               screenSampleWheelHallPage("PanelJingCaiAct", "tabName8", "PanelJingCaiAct", b);
           }}}},
        // The stand-alone wheel: its prizes and cost first, then (opened anew) its record and a spin.
        {"PanelZhuanPan",
         {{"PanelZhuanPan", R"({"cmd":"updateShowItems","needVcoin":100,"dataTable":[{"index":1,"id":10001,"num":1},)"
                            R"({"index":2,"id":10002,"num":2},{"index":8,"id":10003,"num":1}]})"},
          {"PanelZhuanPan",
           R"({"cmd":"updateRecord","yuTimes":1,"curWorldRecord":["<font color=#ffff00>乙</font>抽中宝物","丙抽中宝物"]})",
           true, screenSampleZhuanPan},
          {"PanelZhuanPan", R"({"cmd":"startRotate","index":3})", true, screenSampleZhuanPan}}},
        // The escort screen: one grade's limit and rewards, and the escorts left.
        {"menu_escort",
         {{"PanelDart", R"({"cmd":"updateDart","curData":{"limitTime":30,"awardDesp":"大量金币","moneyNum":50000,)"
                        R"("expNum":8000,"dartLev":3},"yuTimes":"1/2"})"}}},
        // The donation ranking: the podium, the player's totals, the thresholds and the bonuses.
        {"PanelDonate",
         {{"PanelDonate", R"({"cmd":"reqData","data":{"1":["甲",5000],"2":["乙","3000"],"3":["",0],)"
                          R"("juanxian":100,"juanxianlj":150000},"dataconf":{"minimum":100,"perlimit1":150000,)"
                          R"("perlimit2":123456,"perlimit3":1000000,"buffinfo1":[["DC",10],["DCMax",20]],)"
                          R"("buffinfo2":[["HpMax",500]],"buffinfo3":[["AC",5]],"buffinfo4":[["MC",3]],)"
                          R"("buffinfo5":[["SC",4]],"buffinfo6":[["Luck",1]]}})"}}},
        // The reward hall: the tabs (the level competition first), its record, the leaders and a red dot.
        {"PanelActivities",
         {{"PanelRewardHall", R"({"cmd":"updateActTabs","tabTable":[{"name":"等级竞技","nameStr":"dengji","index":1},)"
                              R"({"name":"攻城","nameStr":"vorkas","index":2}]})"},
          {"PanelRewardHall", R"({"cmd":"updateLevelJingJi","todaytime":5,"actTime":"开区前三天","actDesp":"冲级",)"
                              R"("rankTable":[{"name":"第1名","award":[{"id":10001,"num":1,"effectRes":65080}]}],)"
                              R"("mingTable":[{"needLev":60,"award":[{"id":10002,"num":2}],"allNum":10,)"
                              R"("lingNum":3,"ling":1,"index":1}]})"},
          {"PanelRewardHall", R"({"cmd":"updateRankData","rankTable":["甲","乙"]})"},
          {"PanelRewardHall", R"({"cmd":"updateTabRedShow","index":2,"isshow":true})"},
          // Each of these pages is built only when its tab is the first one of an opening.
          {"PanelRewardHall",
           R"({"cmd":"updateLeiChongData","dataTable":[{"needNum":1000,"ids":[10001,10002],"nums":[1,2],)"
           R"("effectRes":[65080,0],"index":1,"flag":2},{"needNum":2000,"ids":[10003],"nums":[1],)"
           R"("effectRes":[65080],"index":2,"flag":3}]})",
           true, [](const std::string& b) { screenSampleHallPage("leichong", b); }},
          {"PanelRewardHall",
           R"({"cmd":"updateTeHuiData","dataTable":{"award":[{"id":10001,"num":1,"effectRes":65080},)"
           R"({"id":10002,"num":5}],"buy":0}})",
           true, [](const std::string& b) { screenSampleHallPage("tehui", b); }},
          {"PanelRewardHall",
           R"({"cmd":"updateDailyRecharge","awards":[{"awards":[{"id":10001,"num":1},{"id":10002,"num":2}],)"
           R"("name":"甲"},{"awards":[{"id":10003,"num":1}],"name":""}],"myRank":3,"dailyRecharge":12345})",
           true, [](const std::string& b) { screenSampleHallPage("DailyRecharge", b); }},
          // The server's opening with a discount tier: its fuzzed variants try every wrong kind of index.
          {"open", R"({"name":"PanelActivities","extend":{"index":3}})", true}}},
        // The treasure hunt: records, showcase, boxes, the sort and a box description.
        {"extend_lottory",
         {{"PanelLottery",
           R"({"cmd":"updateLotteryRecord","curJiFen":120,"curRecord":"<font color='#ff0000'>甲</font>寻得宝物",)"
           R"("curWorldRecord":["乙寻得宝物","丙寻得宝物"],"keyNum":6})"},
          {"PanelLottery", R"({"cmd":"updateShowItems","dataTable":[10001,10002,10003],"serverday":8})"},
          {"PanelLottery", R"({"cmd":"updateBoxsState","dataTable":[{"needNum":10,"ling":1},{"needNum":20,"ling":0}],)"
                           R"("lotteryNum":25})"},
          {"PanelLottery", R"({"cmd":"startSort"})"},
          {"PanelLottery", R"({"cmd":"showBoxTips","desp":["<font color='#ffff00'>宝箱</font>","十次寻宝可领"]})"}}},
        // The points exchange: the offers, then the records.
        {"extend_lottery_ex",
         {{"PanelLotteryExchange",
           R"({"cmd":"fresh","curJiFen":300,"exchangeData":[{"id":1,"name":"神级部件",)"
           R"("typeId":10001,"itemNum":1,"bind":1,"needScore":200,"needId":10002,"needName":"碎片"}]})"},
          {"PanelLotteryExchange",
           R"({"cmd":"updateLotteryRecord","curJiFen":100,"curWorldRecord":[["甲","神级部件"]]})"},
          {"PanelLotteryExchange", R"({"cmd":"updateLotteryRecord","curJiFen":90,"myRecord":["我",10001]})"}}},
        // The red-packet and sponsor-title claims.
        {"PanelAnchor",
         {{"PanelAnchor", R"({"cmd":"reqData","data":[{"item":[[10001,2],[10002,1]]}],"lingqu":1,"lingqu2":1,)"
                          R"("lingqu3":0,"lingqu4":0})"}}},
        {"PanelNaming",
         {{"PanelNaming", R"({"cmd":"reqData","gold":648,"data":[{"buffinfo":[["DC",10],["DCMax",20]],"effects":7001,)"
                          R"("effectsx":100,"effectsy":60,"zoom":80,"lingqu":1}]})"}}},
        // The achievements: the badge row, a detail, the activation answers and the medal page;
        // the award box's pushes, which reach it only once it is built.
        {"main_achieve",
         {{"PanelAchieve", R"({"cmd":"updateList","score":120,"data":[{"taskId":101,"name":"初出茅庐",)"
                           R"("huizhang":"hz_101","curNum":7,"num":5,"activate":0},{"taskId":102,"name":"小有名气",)"
                           R"("huizhang":"hz_102","curNum":1,"num":10,"activate":0,"preShow":1}]})"},
          {"PanelAchieve", R"({"cmd":"updateAchieveWithId","data":{"taskId":101,"huizhang":"hz_101","curNum":7,)"
                           R"("num":5,"completeDesp":"等级达到10级","coin":500,"achieveValue":20,"jiangli":"jl_1",)"
                           R"("btn":"null"}})"},
          {"PanelAchieve", R"({"cmd":"moneyenough"})"},
          {"PanelAchieve", R"({"cmd":"activate"})"},
          {"PanelAchieve",
           R"({"cmd":"updateXunzhang","score":30,"scoreMax":100,"medalLv":3,"breath":true,)"
           R"("data":[{"name":"一级勋章"},{"name":"二级勋章"}],"medalShop":[{"id":10001,"name":"成就令牌",)"
           R"("money":50,"storeId":7,"MoneyKind":102}],"up":1})"},
          {"PanelAchieveAward", R"({"cmd":"updateAwardList","data":[{"type":1,"desp":"经验+5%","name":"初出茅庐",)"
                                R"("huizhang":"hz_101"}]})"}}},
        // The activity calendar: the day list (the list is the one fuzzed), then the details by name.
        {"PanelActivityGuide",
         {{"PanelActivityGuide", R"({"cmd":"updateClientShow","actsTable":[{"name":"世界BOSS","startTime":1930,)"
                                 R"("endTime":2030,"openState":2,"levelLimit":40},{"name":"双倍经验","startTime":800,)"
                                 R"("endTime":1030,"openState":3,"levelLimit":60}]})"},
          {"PanelActivityGuide", R"({"cmd":"senderActsInfo","actsInfo":{"世界BOSS":{"explain":"击杀首领",)"
                                 R"("awards":[{"id":10001,"num":1},{"id":10002,"num":5}]}}})"}}},
        // The notice's own type carries nothing it acts on; a notice reaches it through the pending list.
        {"panel_acttip",
         {{"PanelActivityTip", R"({"cmd":"none"})"},
          {"activityOpen", R"({"name":"世界BOSS","explain":"击杀首领","awards":[{"id":10001,"num":1}]})", true,
           screenSampleActivityNotice}}},
        // The store: a tab's offers (limited, unlimited, a foreign currency); the expedition's draws,
        // tiers and price, then a draw; the points exchange and one granted exchange.
        {"extend_store",
         {{"PanelStore", R"({"cmd":"fresh","storeData":[{"itemID":10001,"itemnum":1,"bind":1,"Name":"强化石",)"
                         R"("currency":101,"currencynum":100,"salable":1,"xiangounum":2,"purchasenum":5},)"
                         R"({"itemID":10002,"itemnum":5,"bind":0,"Name":"金创药","currency":104,"currencynum":20,)"
                         R"("salable":2},{"itemID":10003,"Name":"龙石","currency":105,"currencynum":1}]})"}}},
        {"timelimit_tx",
         {{"PanelXSTX", R"({"cmd":"fresh","itemData":[{"type":1,"num":1,"txMaterialNUm":3,"items":[[10001,1]]},)"
                        R"({"type":1,"num":10,"txMaterialNUm":3,"items":[[10001,10]]},{"type":2,"num":30,)"
                        R"("items":[[10002,1],[10003,2]]},{"type":2,"num":60,"items":[]},)"
                        R"({"type":3,"items":[[103,20]]}]})"},
          {"PanelXSTX", R"({"cmd":"getReward","rewards":[[10002,1],[10003,2]]})"}}},
        {"timelimit_txdh",
         {{"PanelTXDH", R"({"cmd":"fresh","exchangeScore":120,"itemData":[{"id":1,"num":50,"items":[[10001,1]],)"
                        R"("isExchange":0},{"id":2,"num":80,"items":[[10002,2]],"isExchange":1},)"
                        R"({"id":3,"num":200,"items":[[10003,1]],"isExchange":0},{"id":4,"num":300,"items":[]}]})"},
          {"PanelTXDH", R"({"cmd":"getReward","id":1,"exchangeScore":70})"}}},
        // The month cards: the whole state, then the days left and the claims alone.
        {"extend_monthcard",
         {{"PanelMonthCard", R"({"cmd":"init","card_status":[0,25],"card_claim_status":[0,1],)"
                             R"("attridinfo":[[["DC",10],["DCMax",20],["HpMax",300]],[["MC",5],["MCMax",9]]],)"
                             R"("rewards":[100,300],"payid":[11,12],"prize":[30,98],"property":[0,0]})"},
          {"PanelMonthCard", R"({"cmd":"fresh","card_status":[30,24]})"},
          {"PanelMonthCard", R"({"cmd":"claim_rewards","card_claim_status":[1,1]})"}}},
        // The investment plans: the level plan's rows (its page is built at the opening), then the
        // same rows refreshed in place; the day plans' pushes reach only pages already shown.
        {"PanelInvest",
         {{"PanelInvest", R"({"cmd":"yr","childCmd":"updateList","remainnum":88,"investState":1,"table":[)"
                          R"({"typeId":10001,"num":1,"needlevel":40,"isZs":0,"getState":1},)"
                          R"({"typeId":10002,"num":5,"bind":1,"needlevel":60,"isZs":0,"getState":0},)"
                          R"({"typeId":10003,"num":2,"needlevel":2,"isZs":1,"getState":0}]})"},
          {"PanelInvest", R"({"cmd":"yr","childCmd":"updateList","investState":1,"noReplace":true,"table":[)"
                          R"({"typeId":10001,"num":1,"needlevel":40,"isZs":0,"getState":1}]})"},
          {"PanelInvest",
           R"({"cmd":"my","childCmd":"updateList","buydates":3,"table":[)"
           R"({"typeId":10001,"num":1,"needdays":1,"getState":1},{"typeId":10002,"num":2,"needdays":5}]})"},
          {"PanelInvest", R"({"cmd":"xh","childCmd":"updateList","buydates":0,"table":[)"
                          R"({"typeId":10003,"num":1,"needdays":1,"getState":0}]})"}}},
        // The festival gift: its five items.
        {"PanelFestival",
         {{"PanelFestival", R"({"cmd":"init","items":[[10001,1],[10002,2],[10003,3],[10004,4],[10005,5]]})"}}},
        // The martial soul: the red dot, the game's counts, a draw's go-ahead and result, a re-draw,
        // the freeing of the lock and the end of a fortune; the stage record reaches only a built
        // stage page, so the walk's copy is dropped.
        {"PanelWuHun",
         {{"PanelWuHun", R"({"cmd":"checkRedPoint","red":true})"},
          {"PanelWuHun", R"({"cmd":"updateTimesShow","curResult":[0,3,0,5,0,0],"yuTimes":2,"mfgyTimes":0,)"
                         R"("wuHunNum":1200,"curWnNum":40,"needDiamond":20})"},
          {"PanelWuHun", R"({"cmd":"startYaoAction"})"},
          {"PanelWuHun", R"({"cmd":"updateShowInfo","curResult":[1,3,0,5,0,6],"yuTimes":1,"mfgyTimes":3,)"
                         R"("curWnNum":80,"needDiamond":20,"curNum":6,"sixNum":2})"},
          {"PanelWuHun", R"({"cmd":"startGaiYunAction"})"},
          {"PanelWuHun", R"({"cmd":"setBtnEnable"})"},
          {"PanelWuHun", R"({"cmd":"hideLingBox","wuHunNum":1280,"yuTimes":1})"},
          {"PanelWuHun", R"({"cmd":"freshwuhun","score":500,"jie":2,"nextji":3,"percentage":40,)"
                         R"("attrTotal":[{"attrType":[1000],"attrData":[100]},{"attrType":[1004,1005],)"
                         R"("attrData":[5,9]}],"needValue":300,"attrTypeAll":[1000,1010,1011],)"
                         R"("attrDataAll":[400,3,6]})"}}},
        // The first-recharge screens: the tiers with their states, the gift, and their flag updates.
        {"extend_firstrecharge",
         {{"PanelFirstRechargenew",
           R"({"cmd":"init","nIsFirstCharge":1,"claimState":0,"red_data":[2,1,0,0,0],"data":[{"itemID":[[10001,1],)"
           R"([10002,2]],"payId":0,"gold":6,"l_effect_type":9,"l_effect_id":300031,"l_effect_x":10,"l_effect_y":20,)"
           R"("l_effect_scale":150,"r_effect_id":300032,"r_effect_scale":80},{"itemID":[[10003,1]],"payId":501,)"
           R"("gold":98}]})"},
          {"PanelFirstRechargenew", R"({"cmd":"update","nIsFirstCharge":1,"claimState":1})"}}},
        {"extend_firstPay",
         {{"PanelFirstRechargenew",
           R"({"cmd":"init","nIsFirstCharge":1,"claimState":0,"red_data":[2,1,0,0,0],"data":[{"itemID":[[10001,1],)"
           R"([10002,2]],"payId":0,"gold":6,"l_effect_type":9,"l_effect_id":300031,"l_effect_x":10,"l_effect_y":20,)"
           R"("l_effect_scale":150,"r_effect_id":300032,"r_effect_scale":80},{"itemID":[[10003,1]],"payId":501,)"
           R"("gold":98}]})"},
          {"PanelFirstRechargenew", R"({"cmd":"update","nIsFirstCharge":1,"claimState":1})"}}},
        {"extend_newacti",
         {{"PanelFirstRecharge",
           R"({"cmd":"init","nIsFirstCharge":0,"claimState":0,"data":{"itemID":[10001,10002,10003],)"
           R"("itemnum":[1,2,"3"],"l_effect_type":9,"l_effect_id":300031,"l_effect_scale":100,"r_effect_id":300032,)"
           R"("r_effect_x":5,"r_effect_y":5,"r_effect_scale":250}})"},
          {"PanelFirstRecharge", R"({"cmd":"update","nIsFirstCharge":1,"claimState":1})"}}},
        // The daily recharge's target and rewards; the recharge privileges' total and claimed levels.
        {"PanelDailyRecharge",
         {{"PanelDailyRecharge", R"({"cmd":"updateRechargeAwards","againc":30,"ling":0,"hideBtn":false,)"
                                 R"("dataTable":{"value":1000,"ids":[10001,10002,10003,10004,10005,10006],)"
                                 R"("nums":[1,2,3,4,5,6],"need":600}})"}}},
        {"PanelBianshi", {{"PanelBianshi", R"({"cmd":"fresh","cumuRecharge":648,"privileges":2})"}}},
        // The gift-code screens: the activation screen takes no push of its own; the claim screen's
        // eighteen rewards.
        {"extend_breakup", {{"PanelBreakUp", R"({"cmd":"none"})"}}},
        {"extend_zbzl",
         {{"PanelZBZL", R"({"cmd":"init","items":[[10001,1],[10002,2],[10003,3],[10004,4],[10005,5],[10006,6],)"
                        R"([10007,7],[10008,8],[10009,9],[10010,10],[10011,11],[10012,12],[10013,13],[10014,14],)"
                        R"([10015,15],[10016,16],[10017,17],[10018,18]]})"}}},
        // The cash-out screen's captions, count and account; the cumulative-recharge claim takes no
        // push (its module name is the scene's idle-exit push, which it ignores).
        {"panel_tixian",
         {{"PanelTixian", R"({"cmd":"fresh","config":["￥10","￥20","￥30","￥40"],"count":12,"account":"a@b.c"})"}}},
        {"PanelOffline", {{"PanelOffline", R"({"cmd":"none"})"}}},
        // The recharge reward hall: the extended-welfare page, whose rows carry an effect; the
        // battle-pet packs: two packs, one bought.
        {"extend_activity",
         {{"PanelPayList",
           R"({"cmd":"fresh","pageId":6,"schedule":88.5,"canBuy":0,"day":1,"lucky_name":"甲",)"
           R"("data":[{"isfinished":0,"task_target":68,"awardItem":[[10001,1],[10002,2]],)"
           R"("extend":[2],"count":1,"ng_type":9,"ng_id":300031,"ng_pos":{"x":10,"y":20},)"
           R"("ng_scale":80},{"isfinished":1,"task_target":30,"awardItem":[[10003,1]],"extend":[1]}]})"},
          {"PanelPayList",
           R"({"cmd":"fresh","pageId":3,"schedule":250,"data":[{"isfinished":0,"task_target":100,"count":2,)"
           R"("awardItem":[[10001,1],[10002,2],[10003,3]]}]})"},
          {"PanelPayList",
           R"({"cmd":"fresh","pageId":8,"schedule":0,"data":[{"isfinished":0,"task_target":68,)"
           R"("awardItem":[[10001,1]],"extend":[301]},{"isfinished":0,"task_target":30,"extend":["302"]}]})"},
          {"PanelPayList",
           R"({"cmd":"fresh","pageId":2,"schedule":100,"canBuy":0,"day":2,"lucky_name":"甲",)"
           R"("data":[{"isfinished":0,"task_target":50,"awardItem":[[10001,1],[10002,2]],"extend":[3]},)"
           R"({"isfinished":0,"task_target":50,"extend":[4]}]})"}}},
        {"PanelZhanChongRecharge",
         {{"PanelZhanChongRecharge",
           R"({"cmd":"init","table":[{"type":1,"needDiamond":680,"state":0,"awards":[{"typeId":10001,"num":1},)"
           R"({"typeId":10002,"num":5,"bind":1}]},{"type":2,"needDiamond":1280,"state":1,"awards":[]}]})"}}},
        // The seven-day sign-in: the day states (the list is built at once), then the awards and the
        // days signed; the daily pop-up's awards (its other push opens the seven-day screen).
        {"Paenl_meiriqiandao",
         {{"Panelmeiriqiandao", R"({"cmd":"updateClientShow","SigninTable":[{"openState":2},{"openState":1},)"
                                R"({"openState":3},{"openState":3},{"openState":3},{"openState":3},{"openState":3}]})"},
          {"Panelmeiriqiandao", R"({"cmd":"updateItemShow","SigninDay":1,"SigninItemTable":[{"day":"第一天",)"
                                R"("awards":[{"id":10001,"num":1},{"id":10002,"num":5}]},{"day":"第二天",)"
                                R"("awards":[{"id":10003,"num":2}]}]})"}}},
        {"Panelmeiriqiandao1",
         {{"Panelmeiriqiandao1", R"({"cmd":"ItemData","SigninNum":0,"SigninDay":3,)"
                                 R"("SigninItemTable":{"awards":[{"id":10001,"num":1},{"id":10002,"num":5}]}})"}}},
        // The worship of the castle lord: a lord with looks, levels, awards and the sparkle.
        {"PanelWorship",
         {{"PanelWorship", R"({"cmd":"worshipPanel","expTimes":2,"percent":40,"expAward":[{"exp":1000},{"exp":2000},)"
                           R"({"exp":4000},{"exp":8000}],"name":"城主甲","activity_time":"每日20:00-21:00",)"
                           R"("needcoin":100,"worshipTimes":7,"awardget":0,"showEffect":true,"cloth":30001,)"
                           R"("weapon":20001,"wing":5,"gender":200})"}}},
        // The welfare list: the achievement page in every claim state, with an animation; the sponsor
        // levels: the strip, the waiting claims and every kind of bonus line.
        {"extend_welfare",
         {{"PanelWelfareList", R"({"cmd":"fresh","pageId":2,"data":[{"brief":"击杀首领","schedule":3,)"
                               R"("task_target":5,"isfinished":0,"awardItem":[[10001,1]],"ng_type":9,)"
                               R"("ng_id":300031,"ng_pos":[10,20],"ng_scale":80},{"brief":"升级","schedule":5,)"
                               R"("task_target":5,"isfinished":1,"awardItem":[[10002,2]]},{"brief":"强化",)"
                               R"("schedule":9,"task_target":5,"isfinished":0,"awardItem":[[10003,1]]}]})"}}},
        {"Panel_Sponsor",
         {{"PanelSponsor", R"({"cmd":"init","Name":["一级","二级","三级"],"pageId":1,"red":{"red1":0,"red2":3},)"
                           R"("count":1999.6,"rechargeCount":500,"items":[[10001,1],[10002,2]],"hasBuff":1,)"
                           R"("attrTable":{"HpMax":500,"Luck":1,"DC":0},"level":10})"}}},
        // The gameplay schedule: the opening's list on the server's first day, a weekday's later one;
        // the first-drop and first-kill records, each a JSON text inside the push.
        {"PanelWanfa", screenSamplesWanfa()},
        {"extend_playing", screenSamplesWanfa()},
        {"Panelshoubao",
         {{"Panelshoubao", R"({"cmd":"sbflag","tdata":"[[5201601,\"甲\",\"盟重\"],[5203001,\"乙\",\"比奇\"]]"})"},
          {"Panelshoubao", R"({"cmd":"ssflag","tdata":"[[12,\"丙\",\"魔龙\"],[10101127,\"丁\",\"沃玛\"]]"})"}}},
        // The membership levels with activation tasks: five levels, the third with its kill tasks.
        {"panel_vip",
         {{"PanelVip", R"({"cmd":"fresh","vipLv":2,"vipData":[{"lv":1,"name":"VIP1","redPoint":true,)"
                       R"("buffattinfo":[["HpMax",100]],"reward":[[10001,1]],"Activate":1,"onceGift":[[10002,2]],)"
                       R"("demand":[[10003,50]],"astrictnum":1,"astrictnumdq":0},{"lv":2,"name":"VIP2"},)"
                       R"({"lv":3,"name":"VIP3","buffattinfo":[["DC",5],["DCMax",9]],"reward":[[10004,1]],)"
                       R"("Activate":0,"monster":[[1,10,3,"牛魔王"],[2,5,5,"虎卫"]]},{"lv":4,"name":"VIP4"},)"
                       R"({"lv":5,"name":"VIP5"}]})"}}},
        // The membership levels by recharge: the opening answer with its red-dot flags, and a level's.
        {"extend_VipNew",
         {{"PanelVipnew", R"({"cmd":"vipinfo","vipLvnum":5,"vipLv":2,"chongzhi":800,"data":{"gold":500,)"
                          R"("buffattinfo":[["HpMax",100]],"item":[[10001,1],[10002,3]],"task1":1,"task2":2,)"
                          R"("task3":0,"task4":6,"taskdata":[10,4,0,2],"pras1":10,"pras4":3,"pras5":4,)"
                          R"("pras10":1,"lqjl":0},"datared":[[false,true],[true,false],[false,false]]})"},
          {"PanelVipnew", R"({"cmd":"fresh","vipLvnum":5,"vipLv":2,"chongzhi":800,"data":{"gold":1000,)"
                          R"("task1":3,"taskdata":[60],"pras1":50,"lqjl":1}})"}}},
    };
    return table;
}

// Picks, in row order, the samples of one type that can be fed to a screen already open; those
// that open it themselves are left out. The result points into row, so row must outlive it and
// must not be a temporary. Types are compared as plain text, so the "*" of PanelChengHao is found
// only when "*" is asked for. If nothing matches, the result is empty.
std::vector<FedSample> fedSamples(const std::string& key, const std::vector<PushSample>& row, const std::string& type) {
    std::vector<FedSample> out;
    // The loop variable has to be a reference: its address is stored, and the address of a copy
    // would be dead after each round.
    for (const auto& sample : row)
        if (sample.type == type && !sample.opens)
            // The first sample of a type keeps the seed it always had.
            out.push_back({&sample, out.empty() ? key + type : key + type + "#" + std::to_string(out.size())});
    // The seeds are distinct because the number is the size of the list so far. For the five
    // update pushes of a key K and type T it gives KT, KT#1, KT#2 and so on. Adding a sample in
    // the middle of a row renumbers those of its type behind it.
    return out;
}

} // namespace screentest
