/*
 * Plays the server's side of one client connection: handle() takes one request and appends the
 * answers to an Outbox, and tick() does the work that falls due with time. Pings are answered at
 * once, then come authentication and the character requests, and only after enterGame() the game
 * requests. enterGame() copies the scenario's map into the session's own position, hit points,
 * monsters and items, which the handlers then check and change. Accounts and characters live in
 * the Realm, while the scenario is only read. Handlers read their fields first, test isBad() and
 * only then act, so a malformed request is logged and changes nothing.
 */
#include "GameSession.h"

#include "app/Const.h"
#include "app/NetProtocol.h"
#include "app/zuvek/NetMessagesOwn.h"
#include "app/zuvek/NetRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace testserver {

namespace P = NetProtocol;
using core::ByteArray;
using json = nlohmann::json;

namespace {

// The one skill id useSkill() holds to the melee reach; other ids get the skill reach. A monster's
// strike back is sent under this id too.
constexpr int kSkillAttack = 100;
constexpr int kMeleeReach = 1, kSkillReach = 8, kPickReach = 1;

// The dice tower: its path, its top floor and the one cost entry (id, amount) of a move.
constexpr const char* kTowerPath = "gui.PanelApotheosize.handlePanelData";
// Rolls are clamped to the top floor, so m_towerFloor never passes it.
constexpr int64_t kTowerTop = 88, kTowerCostId = 1, kTowerCost = 20000;

// The star-sign screen: its path, the rate of the next activation by the number lit (out of
// 10000), the draw material and what one draw takes, the item each lit card shows and the suit's
// attributes. The rates hold both edges of the draw: 0 with nothing lit (the draw has no lit sign
// to land on and takes an unlit one after all), a sure rate next, and 0 with eleven lit, so the
// last unlit sign never lights: from there every sound claim names a lit sign.
constexpr const char* kStarPath = "gui.PanelConstellation.onPanelData";
// The index is the number of signs already lit, 0 to 11. starSignScript() looks here only while
// fewer than twelve are lit, which keeps the index in range; pushStarSigns() also sends the
// entries one per card.
constexpr int64_t kStarRates[12] = {0, 10000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000, 500, 0};
constexpr int64_t kStarMaterialId = 5001, kStarCost = 1, kStarCardId = 5002;

// The recharge screen: its path, and the offers its opening is answered with, each (pay id, price,
// two [item type id, count] entries, caption, taken). Nothing is taken in a fresh session.
constexpr const char* kRechargePath = "gui.PanelRecharge.onPanelData";
struct RechargeOffer {
    int64_t goldid, gold;
    // The size is fixed and rechargeScript() sends both pairs, so an offer given a single item
    // would still send a second pair of zeros.
    int64_t items[2][2];
    const char* info;
};
constexpr RechargeOffer kRechargeOffers[] = {{1001, 6, {{5001, 1}, {5002, 1}}, "0"},
                                             {1002, 30, {{5001, 5}, {5002, 2}}, "0"},
                                             {1003, 68, {{5001, 10}, {5002, 5}}, "加赠10%"}};

// The gift-code screen: its path and the notices its answers show (as alerts).
constexpr const char* kGiftPath = "npc.voskui.a3libaoma.luaitem";
constexpr const char* kGiftGranted = "礼包领取成功：";
constexpr const char* kGiftUnknown = "激活码不存在，请核对后再试！";

// The artifact level screens' step paths. Their level requests carry the client's claim of its
// level (its inner power / 100) and the next one, which must match what the session told it.
constexpr const char* kArtifactPaths[] = {"gui.StepCutting.handlePanelData", "gui.StepCuDouli.handlePanelData",
                                          "gui.StepCuHudun.handlePanelData"};
// The own inner power: the one value the session ever sends (in the own injuries); a client that
// has not heard one reads 0 as well.
constexpr int32_t kOwnInnerPower = 0;

// A message starts with its 16-bit id, which handle() reads the same way on requests. The fields
// carry no names or tags, so the writes after this must keep the exact order and widths.
ByteArray msg(uint16_t id) {
    ByteArray b;
    b.writeUShort(id);
    return b;
}

std::string hexId(uint16_t id) {
    // "0x", four digits and the closing zero take seven of the eight bytes; a 16-bit id never
    // needs more digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04X", unsigned(id));
    return buf;
}

// Taken in 64 bits: a step request carries any 32-bit tile.
int64_t distance(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    // The larger of the two axis differences, so a diagonal step counts as one: from 3,4 to 5,3
    // the differences are 2 and 1 and the distance is 2.
    return std::max(std::abs(x1 - x2), std::abs(y1 - y2));
}

// The grid direction from one tile towards another: 0 up, clockwise to 7 up-left; 4 on the spot.
int directionTo(int x1, int y1, int x2, int y2) {
    // Only the signs of the differences count, so a far target gives one of the eight directions
    // too. From 5,5 to 8,5 dx is 1 and dy is 0, which picks kDir[1][2] = 2, to the right; y grows
    // downwards.
    const int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
    static constexpr int kDir[3][3] = {{7, 0, 1}, {6, 4, 2}, {5, 4, 3}}; // [dy + 1][dx + 1]
    return kDir[dy + 1][dx + 1];
}

// One record by getValues letters, values taken from a JSON object or array; the rest 0 or "".
void writeRecord(ByteArray& b, std::string_view letters, const std::function<const json*(size_t)>& valueAt) {
    // Each letter writes a field even when valueAt gives null, because the record has no field
    // marks and a skipped value would shift all that follow. Letters "izl" with a value at
    // position 1 only give a 32-bit 0, the string and a 64-bit 0.
    for (size_t i = 0; i < letters.size(); ++i) {
        const json* v = valueAt(i);
        switch (letters[i]) {
        case 'z':
            // The type is tested before get(), which throws on a mismatch; a number where a string
            // belongs is sent as an empty string instead.
            b.writeString(v && v->is_string() ? v->get<std::string>() : std::string());
            break;
        case 'l':
            b.writeInt64(v && v->is_number() ? v->get<int64_t>() : 0);
            break;
        case 's':
            b.writeShort(v && v->is_number() ? v->get<int16_t>() : 0);
            break;
        default:
            b.writeInt(v && v->is_number() ? v->get<int32_t>() : 0);
            break;
        }
    }
}

#define DESP_FIELD_NAME(kind, name) #name,
// The field list expands to its names as strings, in list order. sendWorld() finds the name for a
// letter by its position, so this order must match that of ItemDesp::kAllLetters.
const char* const kItemDespNames[] = {ITEM_DESP_FIELDS(DESP_FIELD_NAME)};
#undef DESP_FIELD_NAME
// Compares the counts only: a field added on one side alone stops the build, but two fields
// swapped on one side would not be noticed.
static_assert(std::size(kItemDespNames) == ItemDesp::kAllLetters.size());

// The configuration record positions the scenario names (the rest stay 0 or "").
constexpr size_t kCfgId = 0, kCfgName = 1, kCfgType = 2, kCfgSubType = 3, kCfgIcon = 5, kCfgColor = 15,
                 kCfgCanPush = 32, kCfgStackMax = 34, kCfgDesp = 36;

// An own item on the wire (cNotifyItemChange), shown to the player; the fields the scenario does
// not name are 0 or empty.
ByteArray itemChangeMessage(const OwnItem& item) {
    // Only the position, type id, level and number come from the scenario. The zeros and empty
    // strings hold the places of the other fields and cannot be left out.
    ByteArray b = msg(P::cNotifyItemChange);
    b.writeInt(item.pos).writeInt(item.typeId).writeInt(0).writeInt(0).writeInt(0).writeInt(item.level);
    b.writeInt(item.number);
    for (int k = 0; k < 2; ++k)
        b.writeShort(0).writeShort(0).writeInt64(0).writeShort(0).writeShort(0);
    b.writeShort(0).writeShort(0).writeShort(0); // upgrades, failures, luck
    b.writeInt(0);                               // show flags: shown
    b.writeShort(0).writeShort(0).writeInt64(0).writeInt64(0).writeInt64(0);
    b.writeInt(0).writeInt(0).writeInt(0).writeInt(0);
    b.writeString("").writeString("").writeString("");
    b.writeShort(0).writeInt(0).writeInt(0).writeInt(0).writeInt(0).writeInt(0);
    b.writeShort(0);
    return b;
}

} // namespace

// A body that is a JSON string goes out as its bare text, without quotes; any other value is
// dumped in compact form. The replace handler keeps dump() from throwing on text that is not valid
// UTF-8.
ByteArray pushMessage(const Push& push, size_t zipAbove) {
    ByteArray b = msg(P::cNotifyPushScriptTable);
    const std::string body = push.body.is_string() ? push.body.get<std::string>()
                                                   : push.body.dump(-1, ' ', false, json::error_handler_t::replace);
    b.writeString(push.type);
    // The limit is in bytes and is itself still sent plain: with 1000, a body of 1000 bytes goes
    // plain and one of 1001 goes zipped. The plain form has an int 0 in front of the text.
    if (body.size() > zipAbove)
        b.writeStringByZip(body);
    else
        b.writeInt(0).writeString(body);
    return b;
}

GameSession::GameSession(const Scenario& scenario, Realm& realm) : m_scenario(scenario), m_realm(realm) {}

// The sink is optional and without one the lines are dropped. As the function returns void,
// handlers can log and leave in one statement with return log(...).
void GameSession::log(const std::string& line) const {
    if (m_log)
        m_log(line);
}

// The message is queued before the flag is set, so the Outbox that asks for the close also holds
// the client's notice of it.
void GameSession::serverClose(Outbox& out) {
    out.messages.push_back(msg(P::cResServerClose));
    out.close = true;
}

void GameSession::handle(const ByteArray& message, int64_t nowMs, Outbox& out) {
    // A reader of its own over the unread part, so reading the fields does not move the position
    // in the caller's message.
    ByteArray b(message.data() + message.position(), message.available());
    const uint16_t id = b.readUShort();
    if (b.isBad()) {
        log("dropped a message without an id");
        return;
    }
    // The session's clock never runs back: a call with 500 after one with 800 leaves it at 800.
    // Corpse and patrol times are counted from it.
    m_now = std::max(m_now, nowMs);
    // Answered ahead of the authentication check, with the client's own number sent back
    // unchanged.
    if (id == P::cReqPing) {
        const double t = b.readDouble();
        if (b.isBad())
            return log("dropped malformed cReqPing");
        out.messages.push_back(msg(P::cResPing));
        out.messages.back().writeDouble(t);
        return;
    }
    if (id == P::cReqAuthenticate)
        return authenticate(b, out);
    if (!authenticated())
        return log("ignored " + hexId(id) + " before authentication");
    switch (id) {
    case P::cReqListCharacter:
        // The value is not used, but it must be there: a request without it counts as malformed.
        b.readInt();
        if (b.isBad())
            return log("dropped malformed cReqListCharacter");
        return listCharacter(out);
    case P::cReqCreateCharacter:
        return createCharacter(b, out);
    case P::cReqDeleteCharacter:
        return deleteCharacter(b, out);
    case P::cReqEnterGame:
        return enterGame(b, out);
    default:
        break;
    }
    // The character requests above are handled before this check and so are answered during the
    // game as well. deleteCharacter() allows for that by refusing the character being played.
    if (!m_inGame)
        return log("ignored " + hexId(id) + " outside the game");
    switch (id) {
    case P::cReqWalk:
        return step(b, false, out);
    case P::cReqRun:
        return step(b, true, out);
    case P::cReqTurn:
        return turn(b, out);
    case P::cReqUseSkill:
        return useSkill(b, out);
    case P::cReqPickUp:
        return pickUp(b, out);
    case P::cReqPickUpAll:
        return pickUpAll(out);
    case P::cReqPushScriptTable: {
        std::string path = b.readString();
        const std::string payload = b.readString(); // read by the scripts below that answer by content
        if (b.isBad())
            return log("dropped malformed cReqPushScriptTable");
        // The screen scripts return true once they have dealt with a request, refusals included.
        // False lets it go on to the scenario's pushes for the same path, so an action a script
        // does not know can still have a scripted answer.
        if (path == kTowerPath && towerScript(payload, out))
            return;
        if (path == kStarPath && starSignScript(payload, out))
            return;
        if (path == kRechargePath && rechargeScript(payload, out))
            return;
        // The gift script answers whatever the payload holds, so this path never gets as far as
        // pushPaths.
        if (path == kGiftPath)
            return giftScript(payload, out);
        // Only a filter: a refused level claim ends here without an answer, while a sound one, or
        // another button, goes on to the scripted push.
        if (std::find(std::begin(kArtifactPaths), std::end(kArtifactPaths), path) != std::end(kArtifactPaths) &&
            artifactClaimRefused(payload))
            return;
        auto it = m_scenario.pushPaths.find(path);
        // The path and payload come from the client, so both are cut to keep the log line short.
        if (it == m_scenario.pushPaths.end())
            return log("no scripted push for path " + path.substr(0, 80) + " " + payload.substr(0, 200));
        return pushScript(&it->second, out);
    }
    case P::cReqBagUseItem: {
        const int32_t pos = b.readInt(), typeId = b.readInt(), count = b.readInt();
        if (b.isBad())
            return log("dropped malformed cReqBagUseItem");
        // Only logged: no answer goes out and no item state changes. A test can read the request
        // from the log line.
        return log("bag use " + std::to_string(pos) + " " + std::to_string(typeId) + " " + std::to_string(count));
    }
    case P::cReqItemPositionExchange: {
        const int32_t from = b.readInt(), to = b.readInt();
        if (b.isBad())
            return log("dropped malformed cReqItemPositionExchange");
        return log("item move " + std::to_string(from) + " " + std::to_string(to));
    }
    case P::cReqServerScript: {
        std::string text = b.readString();
        if (b.isBad())
            return log("dropped malformed cReqServerScript");
        // The whole text is the key, so a script call with other arguments needs an entry of its
        // own.
        auto it = m_scenario.scriptTexts.find(text);
        if (it == m_scenario.scriptTexts.end())
            return log("no scripted answer for server script " + text.substr(0, 80));
        return pushScript(&it->second, out);
    }
    default:
        // P::log() gives the name of a known id and an empty text for others.
        log("ignored " + hexId(id) + (P::log(id).empty() ? " (unknown id)" : " " + std::string(P::log(id))));
    }
}

bool GameSession::towerScript(const std::string& payload, Outbox& out) {
    // With exceptions off, broken JSON yields a discarded value, which is not an object, so the
    // next test covers malformed text as well as arrays and bare numbers.
    const json request = json::parse(payload, nullptr, false);
    if (!request.is_object())
        return false;
    const auto action = request.find("actionid");
    if (action == request.end() || !action->is_string())
        return false;
    if (*action == "pagupdate") {
        // The floor is told only here. A roll changes it without an answer, and the client learns
        // the result with its next pagupdate.
        json body = {{"cmd", "reqData"}, {"level", m_towerFloor}, {"data", {{"gold", {{kTowerCostId, kTowerCost}}}}}};
        out.messages.push_back(pushMessage(Push{"PanelPagodanew", std::move(body)}, m_scenario.zipAbove));
        return true;
    }
    if (*action != "pagupdatenum")
        return false;
    // The die is the client's: only a whole 1 to 6 moves, anything else is refused unanswered.
    const auto index = request.find("index");
    int64_t value = 0;
    // The parser stores whole numbers from 0 up as unsigned. They are compared before the
    // conversion, since a value beyond the signed range would not survive it; anything above 6
    // becomes 0 and is refused below. A fraction such as 3.0 matches neither branch and stays 0.
    if (index != request.end() && index->is_number_unsigned())
        value = index->get<uint64_t>() <= 6 ? static_cast<int64_t>(index->get<uint64_t>()) : 0;
    else if (index != request.end() && index->is_number_integer())
        value = index->get<int64_t>();
    if (value < 1 || value > 6) {
        log("refused dice index " + (index == request.end() ? std::string("(none)") : index->dump().substr(0, 40)));
        // True although nothing was sent: the request is dealt with, and false would hand the
        // refused roll to the scripted push.
        return true;
    }
    // From floor 85 a roll of 6 gives min(88, 91) = 88. Further rolls at the top are accepted and
    // change nothing.
    m_towerFloor = std::min(kTowerTop, m_towerFloor + value);
    log("dice " + std::to_string(value) + ": floor " + std::to_string(m_towerFloor));
    return true;
}

bool GameSession::starSignScript(const std::string& payload, Outbox& out) {
    const json request = json::parse(payload, nullptr, false);
    if (!request.is_object())
        return false;
    const auto action = request.find("actionid");
    if (action == request.end() || !action->is_string())
        return false;
    // Asking for the data changes nothing and may be repeated; only avatar below spends material.
    if (*action == "reqData") {
        pushStarSigns(out);
        return true;
    }
    if (*action != "avatar")
        return false;
    // The sign is the client's draw. A sound claim names one of the twelve as a JSON integer, comes
    // with the material for a draw while a sign is still unlit, and lies in a list the rate allows:
    // a sure rate lands only on unlit signs, a zero rate only on lit ones unless none is lit yet.
    const auto index = request.find("index");
    int64_t sign = 0;
    // Parsed numbers from 0 up are unsigned, so this branch takes the negative ones, which the
    // range test then refuses. A missing index, a string or a fraction leaves sign at 0, refused
    // as well.
    if (index != request.end() && index->is_number_integer() && !index->is_number_unsigned())
        sign = index->get<int64_t>();
    else if (index != request.end() && index->is_number_unsigned() && index->get<uint64_t>() <= 12)
        sign = static_cast<int64_t>(index->get<uint64_t>());
    const int64_t lit = std::count(m_starLit.begin(), m_starLit.end(), true);
    // Besides refusing a draw when all are lit, lit < 12 keeps the table index below in range, and
    // the range test on sign does the same for m_starLit.
    bool sound = sign >= 1 && sign <= 12 && m_starMaterials >= kStarCost && lit < 12;
    if (sound) {
        const int64_t rate = kStarRates[lit];
        // With none lit the rate is 0 and lit == 0 lets any sign through. With one lit the rate is
        // 10000, so claiming the lit one is refused. With two lit, 8000 allows both kinds. With
        // eleven lit the rate is 0 and only lit signs pass.
        sound = m_starLit[static_cast<size_t>(sign - 1)] ? rate < 10000 : rate > 0 || lit == 0;
    }
    if (!sound) {
        log("refused star sign claim " + payload.substr(0, 200));
        return true;
    }
    // A draw that lands on a lit sign costs the material too and leaves the number lit as it was.
    m_starMaterials -= kStarCost;
    m_starLit[static_cast<size_t>(sign - 1)] = true;
    log("star sign " + std::to_string(sign) + ": " +
        std::to_string(std::count(m_starLit.begin(), m_starLit.end(), true)) + " lit");
    // The screen's new state goes out before the scenario's own pushes for this path, and is still
    // in the Outbox if one of those ends the session.
    pushStarSigns(out);
    if (auto it = m_scenario.pushPaths.find(kStarPath); it != m_scenario.pushPaths.end())
        pushScript(&it->second, out);
    return true;
}

bool GameSession::rechargeScript(const std::string& payload, Outbox& out) const {
    const json request = json::parse(payload, nullptr, false);
    if (!request.is_object())
        return false;
    const auto action = request.find("actionid");
    // Only fresh is answered here; any other action returns false and is left to the scenario's
    // pushes.
    if (action == request.end() || !action->is_string() || *action != "fresh")
        return false;
    json data = json::array();
    // Built anew from the fixed table on each request. Each item pair becomes a [type id, count]
    // array, so the first offer carries [[5001, 1], [5002, 1]].
    for (const RechargeOffer& o : kRechargeOffers)
        data.push_back({{"goldid", o.goldid},
                        {"gold", o.gold},
                        {"item", json::array({json::array({o.items[0][0], o.items[0][1]}),
                                              json::array({o.items[1][0], o.items[1][1]})})},
                        {"info", o.info},
                        {"lingq", 0}});
    json body = {{"cmd", "reqData"}, {"data", std::move(data)}};
    out.messages.push_back(pushMessage(Push{"PanelRecharge", std::move(body)}, m_scenario.zipAbove));
    return true;
}

void GameSession::giftScript(const std::string& payload, Outbox& out) const {
    // Only the code counts: a gift name sent beside it is not looked at, and a bare name alone
    // claims nothing. Codes are not logged.
    const json request = json::parse(payload, nullptr, false);
    // A payload that is not an object gives end(), the same as an object without a code, so both
    // lead to the notice for an unknown code.
    const auto code = request.is_object() ? request.find("code") : request.end();
    const GiftCode* found = nullptr;
    if (code != request.end() && code->is_string())
        for (const GiftCode& g : m_scenario.giftCodes)
            if (g.code == code->get_ref<const std::string&>()) {
                // The pointer refers to the scenario's own entry and the first match wins. Nothing
                // records the claim, so the same code is granted again when it is sent again.
                found = &g;
                break;
            }
    // Exactly one alert goes out for each request, granted or not; only its text differs.
    ByteArray b = msg(P::cNotifyAlert);
    b.writeInt(1).writeInt(0); // an alert, no flags
    if (!found) {
        log("refused gift request");
        b.writeString(kGiftUnknown);
    } else {
        log("gift " + found->gift);
        b.writeString(kGiftGranted + found->gift);
    }
    out.messages.push_back(std::move(b));
}

void GameSession::pushStarSigns(Outbox& out) const {
    json data = json::array();
    // Sends all the cards each time, not just the one that changed. The loop index also reads
    // kStarRates, so m_starLit must not be longer than that table.
    for (size_t i = 0; i < m_starLit.size(); ++i) {
        json entry = {{"lingqu", m_starLit[i] ? 1 : 0}, {"probability", kStarRates[i]}, {"typeId", kStarCardId}};
        // The material and its price belong to the draw as a whole and are sent once, on the first
        // card.
        if (i == 0) {
            entry["item"] = kStarMaterialId;
            entry["num"] = kStarCost;
        }
        data.push_back(std::move(entry));
    }
    json suit = json::array();
    // Each attribute becomes a two-element array, such as ["HpMax", 500].
    for (const auto& [key, value] : {std::pair<const char*, int>{"HpMax", 500}, {"DC", 20}, {"DCMax", 40}})
        suit.push_back(json::array({key, value}));
    json body = {{"cmd", "reqData"}, {"data", std::move(data)}, {"ismaterials", m_starMaterials}, {"buffinfo", suit}};
    out.messages.push_back(pushMessage(Push{"PanelConstellation", std::move(body)}, m_scenario.zipAbove));
}

bool GameSession::artifactClaimRefused(const std::string& payload) const {
    const json request = json::parse(payload, nullptr, false);
    if (!request.is_object())
        return false;
    const auto btn = request.find("btn");
    // Other buttons carry no level claim to check; false lets them through to the scripted push.
    if (btn == request.end() || !btn->is_string() || (*btn != "btnJinJie" && *btn != "btnDuihuan"))
        return false;
    // Compared as the client computes them: power / 100, and that plus 1.
    const double level = double(kOwnInnerPower) / 100;
    const auto now = request.find("NowLv"), next = request.find("NetLv");
    // With the power at 0 the level is 0, so only NowLv 0 with NetLv 1 is sound; 1 and 2 are
    // refused, as is a field that is missing or not a number. Exact comparison of doubles works
    // because both sides do the same arithmetic.
    const bool sound = now != request.end() && now->is_number() && now->get<double>() == level &&
                       next != request.end() && next->is_number() && next->get<double>() == level + 1;
    if (!sound)
        log("refused artifact level claim " + payload.substr(0, 200));
    return !sound;
}

void GameSession::authenticate(ByteArray& b, Outbox& out) {
    const int32_t type = b.readInt();
    const std::string ticket = b.readString();
    // These fields are not used, but reading them lets a request cut short be caught by the check
    // below.
    b.readInt();    // seed
    b.readInt();    // platform id
    b.readString(); // system code
    b.readInt();    // zone id
    if (b.isBad())
        return log("dropped malformed cReqAuthenticate");
    // 100 is success, 104 a type other than 101, and 1 a ticket the realm does not redeem. The
    // type is tested first, so a wrong one never reaches redeem(). A failed attempt leaves
    // m_account as it was and is still answered.
    int32_t result = 100;
    if (type != 101) {
        result = 104;
    } else if (auto account = m_realm.redeem(ticket)) {
        m_account = *account;
    } else {
        result = 1;
    }
    out.messages.push_back(msg(P::cResAuthenticate));
    out.messages.back().writeInt(result);
}

void GameSession::listCharacter(Outbox& out) {
    ByteArray b = msg(P::cResListCharacter);
    auto list = m_realm.characters(m_account);
    // The number of characters stands before the records, which carry no end mark of their own.
    b.writeInt(0).writeInt(0).writeInt(int32_t(list.size()));
    for (const Character& c : list) {
        b.writeInt(c.level).writeInt(c.job).writeInt(c.gender).writeInt(c.svrid).writeInt(0);
        b.writeString(c.name).writeString(c.seedName);
        b.writeInt(c.cloth).writeInt(c.weapon).writeInt(0).writeInt(0).writeInt(c.wing);
    }
    out.messages.push_back(std::move(b));
}

void GameSession::createCharacter(ByteArray& b, Outbox& out) {
    Character c;
    c.name = b.readString();
    c.job = b.readInt();
    c.gender = b.readInt();
    c.svrid = b.readInt();
    b.readString(); // guest key
    if (b.isBad())
        return log("dropped malformed cReqCreateCharacter");
    std::string seed;
    // The realm decides, and its result code goes to the client unchanged along with the seed.
    const int result = m_realm.createCharacter(m_account, c, seed);
    ByteArray r = msg(P::cResCreateCharacter);
    r.writeInt(result).writeString(seed);
    out.messages.push_back(std::move(r));
}

void GameSession::deleteCharacter(ByteArray& b, Outbox& out) {
    const std::string name = b.readString();
    if (b.isBad())
        return log("dropped malformed cReqDeleteCharacter");
    // The character in play is refused before the realm is asked, so the session cannot lose the
    // one it stands on. sendStatus() still looks it up there by name.
    const bool ok = !(m_inGame && name == m_charName) && m_realm.deleteCharacter(m_account, name);
    out.messages.push_back(msg(P::cResDeleteCharacter));
    out.messages.back().writeInt(ok ? 100 : 101);
}

void GameSession::enterGame(ByteArray& b, Outbox& out) {
    const std::string name = b.readString();
    b.readString(); // seed name
    if (b.isBad())
        return log("dropped malformed cReqEnterGame");
    // The index is both the test that the account has this character and the offset for its id in
    // the world.
    const int index = m_realm.indexOf(m_account, name);
    if (index < 0) {
        out.messages.push_back(msg(P::cResEnterGame));
        out.messages.back().writeInt(101);
        return;
    }
    m_inGame = true;
    m_charName = name;
    // Characters at different places in the account's list get different ids: with a base of 1000,
    // index 2 becomes 1002.
    m_ownId = m_scenario.ghostIdBase + uint32_t(index);
    const MapInfo& map = m_scenario.map;
    m_x = map.spawnX;
    m_y = map.spawnY;
    m_dir = map.spawnDir;
    m_hp = m_scenario.hp;
    m_mp = m_scenario.mp;
    // Monsters, items and due work are rebuilt from the scenario, so entering again starts the map
    // afresh. The tower floor, the star signs and the next drop id are not touched here and carry
    // on through the session.
    m_monsters.clear();
    for (const Monster& m : map.monsters)
        m_monsters.push_back({m, m.x, m.y, m.dir, m.hp, false, 0});
    m_items.clear();
    // Without an Outbox the item is stored but not announced. sendWorld() sends the items once the
    // client has its map; passing out here would announce them early and twice.
    for (const GroundItem& item : map.items)
        addItem(item, nullptr);
    // Work left from an earlier entry would otherwise move or remove the new monsters, which have
    // the same ids.
    m_due.clear();
    // Only monsters with a patrol are scheduled. tick() relies on this when it takes a remainder
    // by the patrol's length.
    for (const LiveMonster& m : m_monsters)
        if (!m.m.patrol.empty())
            m_due.push_back({m_now + m_scenario.patrolMs, m.m.id, Due::Patrol});
    out.messages.push_back(msg(P::cResEnterGame));
    out.messages.back().writeInt(100);
    sendWorld(out);
}

// The order matters: first the tables that later messages refer to by id, then the map, the own
// character and its status, then what stands on the map. The scripted pushes come last because one
// of them may end the session.
void GameSession::sendWorld(Outbox& out) {
    const Scenario& s = m_scenario;
    const MapInfo& map = s.map;

    ByteArray cfg = msg(P::cNotifyItemConfigList);
    cfg.writeInt(int32_t(s.itemConfigs.size()));
    for (const ItemConfigEntry& e : s.itemConfigs) {
        // This list and the one below run in step: the value at k belongs at record position
        // at[k]. A field added to one needs its partner in the other.
        const json fields[] = {e.id, e.name, e.type, e.subType, e.iconId, e.color, e.canPush, e.stackMax, e.desp};
        const size_t at[] = {kCfgId,    kCfgName,    kCfgType,     kCfgSubType, kCfgIcon,
                             kCfgColor, kCfgCanPush, kCfgStackMax, kCfgDesp};
        // For position 3 the search finds kCfgSubType at k = 3 and gives the subtype. Position 4
        // is not in the list, so null makes writeRecord() put the default there.
        writeRecord(cfg, kItemCfgFormat, [&](size_t pos) -> const json* {
            for (size_t k = 0; k < std::size(at); ++k)
                if (at[k] == pos)
                    return &fields[k];
            return nullptr;
        });
    }
    out.messages.push_back(std::move(cfg));

    ByteArray attrs = msg(P::cNotifyAttrConfigList);
    attrs.writeInt(int32_t(s.attrConfigs.size()));
    for (const json& a : s.attrConfigs) {
        // Named copies, because the function below hands out pointers to them that must stay valid
        // while the record is written.
        const json id = a.value("id", 0);
        const json values = a.value("values", json::array());
        writeRecord(attrs, kAttrCfgFormat, [&](size_t pos) -> const json* {
            // Position 0 is the id, so the values are shifted by one: position 1 takes values[0].
            // A list shorter than the format is filled up with defaults.
            if (pos == 0)
                return &id;
            return pos - 1 < values.size() ? &values[pos - 1] : nullptr;
        });
    }
    out.messages.push_back(std::move(attrs));

    ByteArray desps = msg(P::cNotifyListItemDesp);
    desps.writeInt(int32_t(s.itemDesps.size()));
    for (const json& d : s.itemDesps)
        writeRecord(desps, ItemDesp::kAllLetters, [&](size_t pos) -> const json* {
            // Found by field name, so the scenario may give the keys in any order and leave some
            // out.
            auto it = d.find(kItemDespNames[pos]);
            return it == d.end() ? nullptr : &*it;
        });
    out.messages.push_back(std::move(desps));

    ByteArray buffs = msg(P::cNotifyBuffDesp);
    buffs.writeInt(int32_t(s.buffs.size()));
    for (const BuffEntry& e : s.buffs)
        buffs.writeInt(e.id).writeInt(e.ui).writeInt(e.uisort).writeString(e.name).writeString(e.desp).writeString(
            e.icon);
    out.messages.push_back(std::move(buffs));

    for (const SkillEntry& k : s.skills) {
        ByteArray desp = msg(P::cNotifySkillDesp);
        desp.writeInt(k.id).writeString(k.name).writeString("");
        // icon, level, level max, shortcut, effect type, effect resource, base spell, spell
        for (int32_t v : {k.id, std::max(k.level, 1), 3, 0, 0, 0, 0, 0})
            desp.writeInt(v);
        desp.writeInt(k.mp);
        // use range, least and most distance, sound, shown, cast way, select way
        for (int32_t v : {k.maxDis, 0, k.maxDis, 0, 1, 1, 1})
            desp.writeInt(v);
        desp.writeInt(k.cd).writeInt(k.publicCd).writeInt(k.id).writeInt(1).writeInt(0);
        for (int i = 0; i < 8; ++i)
            desp.writeString("");
        desp.writeInt(0);
        out.messages.push_back(std::move(desp));
        // Every skill is described, but only one with a level above 0 is also reported as learned.
        // The description shows at least level 1, so a skill at level 0 is sent as level 1 with no
        // learned message after it.
        if (k.level <= 0)
            continue;
        ByteArray learned = msg(P::cNotifySkillChange);
        learned.writeInt(k.id).writeInt(k.level).writeInt(0).writeInt(0);
        out.messages.push_back(std::move(learned));
    }

    ByteArray option = msg(P::cNotifyMapOption);
    option.writeString(map.id);
    for (uint8_t v : map.options)
        option.writeByte(v);
    out.messages.push_back(std::move(option));

    ByteArray enter = msg(P::cNotifyMapEnter);
    enter.writeString(map.id).writeInt(m_x).writeInt(m_y).writeInt(m_dir).writeInt(map.miniMapId);
    enter.writeString(map.file)
        .writeString(map.name)
        .writeInt(0)
        .writeInt(0)
        .writeInt(map.roaming)
        .writeInt(map.mapType);
    out.messages.push_back(std::move(enter));

    ByteArray load = msg(P::cNotifyCharacterLoad);
    load.writeUInt(m_ownId).writeString(m_charName).writeShort(int16_t(m_x)).writeShort(int16_t(m_y));
    load.writeByte(uint8_t(m_dir));
    out.messages.push_back(std::move(load));

    // Comes after the character is loaded, since the look message refers to it by m_ownId.
    sendStatus(out);

    ByteArray hpmp = msg(P::cNotifyHPMPChange);
    hpmp.writeUInt(m_ownId).writeInt64(m_hp).writeInt64(m_mp).writeInt64(s.maxHp).writeInt64(s.maxMp);
    out.messages.push_back(std::move(hpmp));

    // The NPCs are sent twice: here as marks for the small map, and further down as figures
    // standing on it.
    for (const Npc& n : map.npcs) {
        ByteArray mark = msg(P::cNotifyMapMiniNpc);
        mark.writeString(map.id).writeString(n.name).writeString(n.shortName).writeInt(n.x).writeInt(n.y);
        mark.writeInt(n.flyId).writeInt(n.showFlag).writeInt(n.number);
        out.messages.push_back(std::move(mark));
    }
    for (const Exit& e : map.exits) {
        ByteArray conn = msg(P::cNotifyMapConn);
        conn.writeString(map.id).writeString(e.destId).writeString(e.destName).writeInt(e.fromX).writeInt(e.fromY);
        conn.writeInt(e.toX).writeInt(e.toY).writeInt(e.size);
        out.messages.push_back(std::move(conn));
    }
    for (const Npc& n : map.npcs) {
        ByteArray meet = msg(P::cNotifyMapMeet);
        // NPCs are sent with 500 where sendMonster() writes 502. They face 4, which is down in
        // directionTo()'s numbering.
        meet.writeUInt(n.id).writeInt(500).writeShort(int16_t(n.x)).writeShort(int16_t(n.y)).writeByte(4);
        meet.writeString(n.name).writeInt(n.cloth).writeInt(0).writeInt(0).writeInt(0);
        meet.writeInt(0).writeInt(0).writeInt(0).writeInt(0).writeInt64(0).writeInt64(0);
        meet.writeInt(n.state).writeInt(0).writeUInt(0).writeInt(0);
        out.messages.push_back(std::move(meet));
    }
    // Sends the session's live copies, which enterGame() must have filled before this runs.
    for (const LiveMonster& m : m_monsters)
        sendMonster(m, out);
    for (const LiveItem& item : m_items)
        sendItem(item, out);
    pushScript(&s.onEnter, out);
}

void GameSession::sendStatus(Outbox& out) const {
    const CharacterStatus& st = m_scenario.status;
    const auto list = m_realm.characters(m_account);
    const int index = m_realm.indexOf(m_account, m_charName);
    // A name missing from the list, or an index beyond it, gives a default Character, so the
    // status messages still go out complete.
    const Character c = index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : Character{};

    // The look and the reincarnations (the core keeps the name when it is empty).
    ByteArray look = msg(P::cNotifyAvatarChange);
    look.writeUInt(m_ownId).writeInt(c.cloth).writeInt(c.weapon).writeInt(0).writeString("").writeString("");
    look.writeInt(c.wing).writeInt(0).writeInt(0).writeInt(c.zsLevel).writeInt(0).writeByte(0).writeInt(0);
    out.messages.push_back(std::move(look));

    ByteArray level = msg(P::cNotifyLevelChange);
    level.writeInt(c.level);
    out.messages.push_back(std::move(level));

    // The attribute message by position (1-based); the combat values follow the named attributes.
    auto named = [&st](const char* key) -> int64_t {
        // Looked up with find(), so a name the scenario leaves out reads as 0.
        auto it = st.attrs.find(key);
        return it == st.attrs.end() ? 0 : it->second;
    };
    // Keyed by the message's positions, which count from 1, while writeRecord() counts from 0;
    // hence the i + 1 below. Index 8 is position 9 and takes ACMax. Positions not in the map are
    // sent as 0.
    std::map<size_t, json> byPos = {{1, m_scenario.maxHp}, {2, m_scenario.maxMp}, {24, st.fightPoint}};
    const std::pair<size_t, const char*> combat[] = {
        {9, "ACMax"}, {10, "AC"},    {11, "MACMax"}, {12, "MAC"}, {13, "DCMax"}, {14, "DC"},  {15, "MCMax"},
        {16, "MC"},   {17, "SCMax"}, {18, "SC"},     {19, "Hit"}, {20, "Dodge"}, {25, "Luck"}};
    for (const auto& [pos, key] : combat)
        byPos[pos] = named(key);
    ByteArray attributes = msg(P::cNotifyAttributeChange);
    writeRecord(attributes, netmsg::AttributeChange::kFormat, [&](size_t i) -> const json* {
        auto it = byPos.find(i + 1);
        return it == byPos.end() ? nullptr : &it->second;
    });
    out.messages.push_back(std::move(attributes));

    // One slot for each entry of Const::Attr, all 0 at first; names that attrIndex() does not know
    // are passed over.
    std::vector<json> values(Const::Attr.size(), json(0));
    for (const auto& [key, value] : st.attrs)
        if (auto at = Const::attrIndex(key))
            values[size_t(*at)] = value;
    ByteArray attrs = msg(P::cNotifyAttrChange);
    // The index is not checked here, so kFormat must not have more letters than Const::Attr has
    // entries.
    writeRecord(attrs, netmsg::AttrChange::kFormat, [&](size_t i) -> const json* { return &values[i]; });
    out.messages.push_back(std::move(attrs));

    ByteArray exp = msg(P::cNotifyExpChange);
    exp.writeDouble(st.exp).writeDouble(st.expMax).writeInt(0);
    out.messages.push_back(std::move(exp));

    // Gold, bound gold, ingots, bound ingots, vouchers, then five changes of none.
    ByteArray money = msg(P::cNotifyGameMoneyChange);
    for (int64_t v : {st.gold, int64_t(0), st.vcoin, int64_t(0), int64_t(0), int64_t(0), int64_t(0), int64_t(0),
                      int64_t(0), int64_t(0)})
        money.writeInt64(v);
    out.messages.push_back(std::move(money));
}

void GameSession::sendMonster(const LiveMonster& m, Outbox& out) const {
    ByteArray meet = msg(P::cNotifyMapMeet);
    meet.writeUInt(m.m.id).writeInt(502).writeShort(int16_t(m.x)).writeShort(int16_t(m.y)).writeByte(uint8_t(m.dir));
    meet.writeString(m.m.name).writeInt(m.m.cloth).writeInt(0).writeInt(0).writeInt(0);
    // The live hit points come first, then the full ones from the scenario, so a wounded monster
    // shows its true share.
    meet.writeInt(m.m.level).writeInt(0).writeInt(0).writeInt(0).writeInt64(m.hp).writeInt64(m.m.hp);
    meet.writeInt(0).writeInt(m.m.monType).writeUInt(0).writeInt(0);
    out.messages.push_back(std::move(meet));
}

void GameSession::sendItem(const LiveItem& item, Outbox& out) const {
    ByteArray b = msg(P::cNotifyMapItem);
    // An item type without a configuration entry is still sent, with type 0; addItem() has stored
    // an empty name for it.
    const ItemConfigEntry* cfg = m_scenario.findItem(item.item.typeId);
    b.writeUInt(item.item.id).writeShort(int16_t(item.item.x)).writeShort(int16_t(item.item.y));
    b.writeInt(item.item.typeId).writeInt(cfg ? cfg->type : 0).writeUInt(item.item.owner).writeString(item.name);
    out.messages.push_back(std::move(b));
}

// The name is looked up once and kept with the item. With out null the item is only stored, and
// with an Outbox the client is told of it at once, as for drops.
void GameSession::addItem(GroundItem item, Outbox* out) {
    const ItemConfigEntry* cfg = m_scenario.findItem(item.typeId);
    m_items.push_back({item, cfg ? cfg->name : std::string()});
    if (out)
        sendItem(m_items.back(), *out);
}

// Removes the item and tells the client it is gone. An unknown id returns false and sends nothing.
// The erase invalidates iterators into m_items, so callers must not use theirs afterwards.
bool GameSession::takeItem(uint32_t id, Outbox& out) {
    auto it = std::find_if(m_items.begin(), m_items.end(), [id](const LiveItem& i) { return i.item.id == id; });
    if (it == m_items.end())
        return false;
    m_items.erase(it);
    ByteArray bye = msg(P::cNotifyMapBye);
    bye.writeUInt(id);
    out.messages.push_back(std::move(bye));
    return true;
}

bool GameSession::walkable(int x, int y) const {
    // The bounds come first, so isBlocked() is only asked about tiles on the map.
    return m_scenario.map.inside(x, y) && !m_scenario.map.isBlocked(x, y);
}

// Also finds dead monsters until their corpse is removed, so callers test dead themselves. The
// pointer goes into m_monsters and is good only until that vector changes.
GameSession::LiveMonster* GameSession::monster(uint32_t id) {
    for (LiveMonster& m : m_monsters)
        if (m.m.id == id)
            return &m;
    return nullptr;
}

void GameSession::step(ByteArray& b, bool run, Outbox& out) {
    const int32_t x = b.readInt(), y = b.readInt(), dir = b.readInt();
    if (b.isBad())
        return log(run ? "dropped malformed cReqRun" : "dropped malformed cReqWalk");
    const int64_t reach = distance(m_x, m_y, x, y);
    // Standing still and steps by a dead character are refused. A two-tile run must be straight or
    // fully diagonal, with its middle tile free: 10,10 to 12,12 passes 11,11, while 10,10 to 12,11
    // fails because the difference of 1 is odd.
    bool ok = m_hp > 0 && reach >= 1 && reach <= (run ? 2 : 1) && walkable(x, y);
    // A two-tile run passes the tile between.
    if (ok && reach == 2)
        ok = walkable(m_x + (x - m_x) / 2, m_y + (y - m_y) / 2) && std::abs(x - m_x) % 2 == 0 &&
             std::abs(y - m_y) % 2 == 0;
    if (ok) {
        m_x = x;
        m_y = y;
        // A direction out of range does not spoil the step; the character moves and keeps its old
        // facing.
        if (dir >= 0 && dir <= 7)
            m_dir = dir;
    } else {
        log("refused a step to " + std::to_string(x) + "," + std::to_string(y));
    }
    ByteArray r = msg(run ? P::cResRun : P::cResWalk);
    // Carries the session's position either way, which after a refusal is the tile the character
    // never left.
    r.writeByte(ok ? 1 : 0).writeShort(int16_t(m_x)).writeShort(int16_t(m_y));
    out.messages.push_back(std::move(r));
    // A refused step is also followed by a forced move to the session's tile, which gives the
    // client the facing as well.
    if (!ok) {
        ByteArray back = msg(P::cNotifyForceMove);
        back.writeUInt(m_ownId).writeShort(int16_t(m_x)).writeShort(int16_t(m_y)).writeByte(uint8_t(m_dir));
        out.messages.push_back(std::move(back));
    }
}

void GameSession::turn(ByteArray& b, Outbox& out) {
    const int32_t dir = b.readInt();
    if (b.isBad())
        return log("dropped malformed cReqTurn");
    // A refused turn is answered with 0 and the facing the session keeps.
    const bool ok = dir >= 0 && dir <= 7;
    if (ok)
        m_dir = dir;
    ByteArray r = msg(P::cResTurn);
    r.writeByte(ok ? 1 : 0).writeByte(uint8_t(m_dir));
    out.messages.push_back(std::move(r));
}

void GameSession::useSkill(ByteArray& b, Outbox& out) {
    const int32_t skill = b.readInt();
    // The target tile is read and dropped: the reach is measured to where the session has the
    // monster.
    b.readInt(); // target x
    b.readInt(); // target y
    const uint32_t target = b.readUInt();
    b.readInt(); // send tag
    b.readInt(); // milliseconds
    if (b.isBad())
        return log("dropped malformed cReqUseSkill");
    LiveMonster* m = monster(target);
    const int reach = skill == kSkillAttack ? kMeleeReach : kSkillReach;
    // The null test has to stay first. A dead character, a corpse and a target out of reach all
    // give the same result, 1.
    const bool ok = m && !m->dead && m_hp > 0 && distance(m_x, m_y, m->x, m->y) <= reach;
    ByteArray r = msg(P::cResUseSkill);
    r.writeInt(ok ? 0 : 1).writeInt(skill);
    // The answer goes out before any effect, so the client hears that the skill worked before the
    // strike, the injury and a death.
    out.messages.push_back(std::move(r));
    if (!ok)
        return;
    m_dir = directionTo(m_x, m_y, m->x, m->y);
    // At least 1, so a strong defence cannot heal or stall: attack 50 against defence 20 takes 30,
    // and against 60 it takes 1.
    const int64_t damage = std::max<int64_t>(1, int64_t(m_scenario.attack) - m->m.defence);
    m->hp = std::max<int64_t>(0, m->hp - damage);

    ByteArray strike = msg(P::cNotifyAttack);
    strike.writeUInt(m_ownId).writeByte(uint8_t(m_dir)).writeInt(skill).writeUInt(target);
    strike.writeShort(int16_t(m->x)).writeShort(int16_t(m->y));
    out.messages.push_back(std::move(strike));
    ByteArray hurt = msg(P::cNotifyInjury);
    // Carries the hit points left and the damage as a negative number. The damage is not cut to
    // what was left: 30 on a monster with 10 is told as 0 left and -30.
    hurt.writeUInt(target).writeInt64(m->hp).writeInt(0).writeInt64(-damage).writeInt(0).writeUInt(m_ownId);
    hurt.writeInt(0).writeInt(0);
    out.messages.push_back(std::move(hurt));

    if (m->hp == 0) {
        // The monster stays in the list as a corpse; this flag stops further hits on it and ends
        // its patrol. Its id can still be found until the Bye queued below removes it.
        m->dead = true;
        // The drops lie on the ground before the death is told, so a pick-up at the death sees them.
        for (int typeId : m->m.drops)
            addItem({m_nextDropId++, typeId, m->x, m->y, m_ownId}, &out);
        ByteArray die = msg(P::cNotifyDie);
        die.writeUInt(target).writeInt(0);
        out.messages.push_back(std::move(die));
        m_due.push_back({m_now + m_scenario.corpseMs, target, Due::Bye});
        // A killed monster does not strike back.
        return;
    }
    // A monster with no attack takes hits without answering, so the character cannot die from it.
    if (m->m.attack <= 0)
        return;
    // The monster strikes back at once.
    m->dir = directionTo(m->x, m->y, m_x, m_y);
    // The full attack counts, as the character has no defence in this sum.
    m_hp = std::max<int64_t>(0, m_hp - m->m.attack);
    ByteArray back = msg(P::cNotifyAttack);
    back.writeUInt(target).writeByte(uint8_t(m->dir)).writeInt(kSkillAttack).writeUInt(m_ownId);
    back.writeShort(int16_t(m_x)).writeShort(int16_t(m_y));
    out.messages.push_back(std::move(back));
    ByteArray own = msg(P::cNotifyInjury);
    // The own inner power travels here. artifactClaimRefused() checks level claims against the
    // same constant, so the two must stay equal.
    own.writeUInt(m_ownId).writeInt64(m_hp).writeInt(kOwnInnerPower).writeInt64(-int64_t(m->m.attack)).writeInt(0);
    own.writeUInt(target).writeInt(0).writeInt(0);
    out.messages.push_back(std::move(own));
    // From here on step() and useSkill() refuse, and only entering the game again restores the hit
    // points.
    if (m_hp == 0) {
        ByteArray die = msg(P::cNotifyDie);
        die.writeUInt(m_ownId).writeInt(0);
        out.messages.push_back(std::move(die));
    }
}

void GameSession::pickUp(ByteArray& b, Outbox& out) {
    const uint32_t id = b.readUInt();
    b.readInt();
    b.readInt();
    if (b.isBad())
        return log("dropped malformed cReqPickUp");
    auto it = std::find_if(m_items.begin(), m_items.end(), [id](const LiveItem& i) { return i.item.id == id; });
    // 0 is taken, 1 no such item, 2 too far and 3 owned by another, tested in that order. An owner
    // of 0 means anyone may take it; drops carry the id of the character that killed the monster.
    int32_t result = 0;
    if (it == m_items.end())
        result = 1;
    else if (distance(m_x, m_y, it->item.x, it->item.y) > kPickReach)
        result = 2;
    else if (it->item.owner != 0 && it->item.owner != m_ownId)
        result = 3;
    // The result is queued before the item's removal, so the client knows it got the item when it
    // vanishes.
    ByteArray r = msg(P::cResPickUp);
    r.writeInt(result).writeUInt(id);
    out.messages.push_back(std::move(r));
    // takeItem() searches again by id and erases, so the iterator above must not be used after
    // this.
    if (result == 0)
        takeItem(id, out);
}

void GameSession::pickUpAll(Outbox& out) {
    // The ids are gathered first because takeItem() erases from m_items, which would break a loop
    // running over it.
    std::vector<uint32_t> ids;
    for (const LiveItem& i : m_items)
        if (distance(m_x, m_y, i.item.x, i.item.y) <= kPickReach && (i.item.owner == 0 || i.item.owner == m_ownId))
            ids.push_back(i.item.id);
    // Sorted so that the answer and the removals follow the ids, whatever order the items lie in.
    std::sort(ids.begin(), ids.end());
    log("pick-up-all at " + std::to_string(m_x) + "," + std::to_string(m_y) + " takes " + std::to_string(ids.size()));
    ByteArray r = msg(P::cResPickUpAll);
    // With nothing in reach the answer still goes out, with a count of 0.
    r.writeInt(int32_t(ids.size()));
    for (uint32_t id : ids)
        r.writeUInt(id);
    out.messages.push_back(std::move(r));
    for (uint32_t id : ids)
        takeItem(id, out);
}

// Sends the pushes in the scenario's order, one message each. A null list sends nothing. A push
// that ends the session stops the run, so entries after it are not sent.
void GameSession::pushScript(const std::vector<Push>* pushes, Outbox& out) {
    if (!pushes)
        return;
    for (const Push& p : *pushes) {
        if (p.serverClose)
            return serverClose(out);
        // The text goes to the client with the closing message, ahead of the close flag.
        if (p.sessionEnd) {
            ByteArray end = msg(P::cNotifySessionClosed);
            end.writeString(*p.sessionEnd);
            out.messages.push_back(std::move(end));
            out.close = true;
            return;
        }
        if (p.item) {
            out.messages.push_back(itemChangeMessage(*p.item));
            continue;
        }
        out.messages.push_back(pushMessage(p, m_scenario.zipAbove));
    }
}

// Carries out the corpse removals and patrol steps due by now, and keeps the rest.
void GameSession::tick(int64_t nowMs, Outbox& out) {
    m_now = std::max(m_now, nowMs);
    // Due work in time order; a patrol step schedules the next one.
    std::stable_sort(m_due.begin(), m_due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    // Gathers what remains to be done. m_due itself is not changed during the loop, so its indices
    // stay good.
    std::vector<Due> later;
    for (size_t i = 0; i < m_due.size(); ++i) {
        Due d = m_due[i];
        if (d.at > m_now) {
            later.push_back(d);
            continue;
        }
        LiveMonster* m = monster(d.ghost);
        // An entry whose monster is already gone is simply dropped.
        if (!m)
            continue;
        if (d.kind == Due::Bye) {
            ByteArray bye = msg(P::cNotifyMapBye);
            bye.writeUInt(d.ghost);
            out.messages.push_back(std::move(bye));
            // This invalidates m, so the branch must leave the loop body right after it.
            std::erase_if(m_monsters, [&](const LiveMonster& x) { return x.m.id == d.ghost; });
            continue;
        }
        // The entry is not queued again, so a monster's death ends its patrol for good.
        if (m->dead)
            continue;
        // The monster goes straight to its next stop, however far. With three stops patrolAt runs
        // 0, 1, 2 and back to 0.
        const auto [tx, ty] = m->m.patrol[m->patrolAt];
        m->patrolAt = (m->patrolAt + 1) % m->m.patrol.size();
        m->dir = directionTo(m->x, m->y, tx, ty);
        m->x = tx;
        m->y = ty;
        ByteArray walk = msg(P::cNotifyWalk);
        walk.writeUInt(m->m.id).writeShort(int16_t(tx)).writeShort(int16_t(ty)).writeByte(uint8_t(m->dir));
        out.messages.push_back(std::move(walk));
        // Counted from the due time, not from now, so late calls do not shift the beat. Each call
        // makes at most one step for each entry: due at 1000 with 1000 between steps, a call at
        // 3500 moves once and queues 2000, which the next call then carries out.
        later.push_back({d.at + m_scenario.patrolMs, d.ghost, Due::Patrol});
    }
    m_due = std::move(later);
}

} // namespace testserver
