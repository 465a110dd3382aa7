// Fight traffic: injuries, deaths, buffs and status definitions, the attack mode, relive and the
// count-down, monster owners, the pet state and the escort carts with their robbery tip.
#include "app/Const.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/util/Services.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/NetClientHost.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"
#include "core/NativeNetClient.h"
#include "core/PixesGhost.h"

using nlohmann::json;

namespace {

// Caps on list lengths, far above any real table.
constexpr int32_t kMaxStatusLevels = 10000;
constexpr int32_t kMaxBuffs = 10000;
constexpr int32_t kMaxCarts = 10000;
// Relation code of a contact whose robberies are not told.
constexpr int kQuietRelation = 50;

// Field n (from 1) of a text split at every ",", empty fields counted; nothing past the last.
std::optional<std::string> fieldAt(const std::string& text, int64_t n) {
    // Fields count from 1, so zero or a negative number has no field.
    if (n < 1)
        return std::nullopt;
    size_t start = 0;
    for (int64_t k = 1;; ++k) {
        size_t comma = text.find(',', start);
        // The wanted field is tested before the end of the text, so the last one, with no comma
        // after it, is still returned. In "a,,b" field 2 is empty, field 3 is "b" and field 4 is
        // nullopt; an empty text has one empty field.
        if (k == n)
            return text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (comma == std::string::npos)
            return std::nullopt;
        start = comma + 1;
    }
}

json cartJson(const ChargeDart& c) {
    // These keys are what listeners of EVENT_PUSH_DART_DATA receive, so renaming one changes the
    // event's contract.
    return {{"charName", c.charName},
            {"icon", c.icon},
            {"remainTime", c.remainTime},
            {"duration", c.duration},
            {"fightForce", c.fightForce},
            {"stolenTimes", c.stolenTimes},
            {"totalAwards", c.totalAwards},
            {"remainAward", c.remainAward},
            {"state", c.state},
            {"robName", c.robName}};
}

} // namespace

// ---------------------------------------------------------------- decoders

netmsg::Injury netmsg::Injury::decode(core::ByteArray& ba) {
    // The ignored fields still have to be listed with their types, because the wire is read in
    // order and the delay and the attacker lie behind them.
    Injury m;
    // The HP change, the effect flags and the power change are the core's.
    std::tie(m.srcid, m.hp, m.power, std::ignore, m.delay, m.attacker, std::ignore, std::ignore) =
        ba.readFields<uint32_t, int64_t, int32_t, int64_t, int32_t, uint32_t, int32_t, int32_t>();
    return m;
}

netmsg::Die netmsg::Die::decode(core::ByteArray& ba) {
    Die m;
    m.srcid = std::get<0>(ba.readFields<uint32_t, int32_t>()); // then the delay
    return m;
}

netmsg::NotifyStatusDef netmsg::NotifyStatusDef::decode(core::ByteArray& ba) {
    NotifyStatusDef m;
    m.statusId = ba.readInt();
    int32_t count = ba.readCount(kMaxStatusLevels, StatusDef::kMinWireBytes);
    // Only the reservation needs the clamp: a negative count already ends the loop before its
    // first round, but cast to size_t it would be huge.
    m.levels.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i)
        m.levels.push_back(StatusDef::read(ba));
    return m;
}

netmsg::BuffChange netmsg::BuffChange::decode(core::ByteArray& ba) {
    BuffChange m;
    std::tie(m.ghostId, m.buffId, m.op, m.timeRemain) = ba.readFields<int32_t, int32_t, int32_t, double>();
    return m;
}

netmsg::ListBuff netmsg::ListBuff::decode(core::ByteArray& ba) {
    ListBuff m;
    m.ghostId = ba.readInt();
    // An entry is a four-byte id and an eight-byte double for the time left, so it takes 12 bytes.
    int32_t count = ba.readCount(kMaxBuffs, 4 + 8);
    m.buffs.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i) {
        int32_t id = ba.readInt();
        m.buffs.emplace_back(id, ba.readDouble());
    }
    return m;
}

netmsg::CountDown netmsg::CountDown::decode(core::ByteArray& ba) {
    CountDown m;
    m.delay = ba.readInt();
    m.text = ba.readString();
    return m;
}

netmsg::MonExpHiterChange netmsg::MonExpHiterChange::decode(core::ByteArray& ba) {
    MonExpHiterChange m;
    m.monsterId = ba.readInt();
    m.ownerId = ba.readInt();
    m.name = ba.readString();
    return m;
}

netmsg::ListChargeDart netmsg::ListChargeDart::decode(core::ByteArray& ba) {
    ListChargeDart m;
    int32_t count = ba.readCount(kMaxCarts, ChargeDart::kMinWireBytes);
    m.carts.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i)
        m.carts.push_back(ChargeDart::read(ba));
    return m;
}

// ---------------------------------------------------------------- apply

void NetClientObject::onNotifyInjury(netmsg::Injury&& m) {
    // The attacked time is set for any ghost that is known, not only the own character. The delay
    // is in milliseconds and the clock in seconds: a skip time of 12 with a delay of 250 gives
    // 12.25.
    if (core::NetGhostPtr g = core::NativeNetClient::getInstance().getGhostByID(m.srcid))
        g->setNetValue(Const::net_attacked_time, double(game::getSkipTime()) + double(m.delay) / 1000.0);
    if (!isMainRoleId(m.srcid))
        return;
    // onNotifyHPMPChange sends the same event with mp and the maxima, while here there is power
    // instead. A listener must cope with either set of keys, and hp is not raised to zero here.
    notify(Notify::EVENT_SELF_HPMP_CHANGE, {{"param", {{"srcid", m.srcid}, {"hp", m.hp}, {"power", m.power}}}});
    if (links.handleAttacked)
        links.handleAttacked(m.attacker);
}

void NetClientObject::onNotifyDie(netmsg::Die&&) {
    // The message's ghost is not looked at, so any reported death turns this on, provided both
    // links are set.
    if (links.mainRole && links.doAutoPick)
        links.doAutoPick(true);
}

void NetClientObject::onNotifyStatusDef(netmsg::NotifyStatusDef&& m) {
    for (StatusDef& d : m.levels) {
        // The rows carry no status id of their own; it comes once in the message and is written
        // into each before storing.
        d.mStatusID = m.statusId;
        // The key joins status and level: status 12 at level 3 is stored under 1203. Keys stay
        // distinct for levels 0 to 99. Widening before the multiplication keeps a large status id
        // from overflowing.
        mStatusDesp.insert_or_assign(int64_t(m.statusId) * 100 + d.mLv, std::move(d));
    }
}

std::optional<NetBuff> NetClientObject::makeBuff(int32_t buffId, double timeRemain) const {
    const core::BuffDef* def = core::NativeNetClient::getInstance().getBuffDef(buffId);
    // A buff the core has no definition for, or one with id 0, yields nothing, and the callers
    // then leave their table entry as it was.
    if (!def || def->id == 0)
        return std::nullopt;
    NetBuff b;
    b.buffId = buffId;
    b.timeRemain = timeRemain;
    b.buffdef = NetBuffDef{def->id, def->ui, def->uisort, def->name, def->desp, def->icon};
    b.enable = true;
    // The local time of arrival is kept beside timeRemain, which stays as received and is not
    // counted down here.
    b.starttime = wallSeconds();
    return b;
}

void NetClientObject::onNotifyBuffChange(netmsg::BuffChange&& m) {
    const uint32_t ghost = uint32_t(m.ghostId);
    // A ghost not met before gets an empty table here, whatever the operation.
    auto& table = mNetBuff[ghost];
    switch (m.op) {
    case 0:
        table.erase(m.buffId);
        break;
    case 1:
    // Operations 1 and 2 are handled alike: the entry is rebuilt whole, so it is enabled again and
    // its start time is renewed.
    case 2:
        if (auto b = makeBuff(m.buffId, m.timeRemain))
            table.insert_or_assign(m.buffId, std::move(*b));
        break;
    case 3:
    case 4:
        // Operation 4 enables and 3 disables an entry already there, leaving its times alone; an
        // unknown buff is not created.
        if (auto it = table.find(m.buffId); it != table.end())
            it->second.enable = m.op == 4;
        break;
    default:
        break;
    }
    // Sent after the table is changed, and for an unrecognised operation too. Changes on other
    // ghosts are stored without an event.
    if (isMainRoleId(ghost))
        notify(Notify::EVENT_BUFF_CHANGE, {{"srcId", ghost}, {"opCode", m.op}});
}

void NetClientObject::onNotifyListBuff(netmsg::ListBuff&& m) {
    const uint32_t ghost = uint32_t(m.ghostId);
    // The list is merged into the table rather than replacing it: buffs it does not name stay, and
    // those it names are rebuilt.
    for (const auto& [id, left] : m.buffs)
        if (auto b = makeBuff(id, left))
            mNetBuff[ghost].insert_or_assign(id, std::move(*b));
    // Unlike the event of a single change, this one has no opCode.
    if (isMainRoleId(ghost))
        notify(Notify::EVENT_BUFF_CHANGE, {{"srcId", ghost}});
}

void NetClientObject::onResChangeAttackMode(netmsg::IntValue&& m) {
    // The comparison has to come before the assignment, or the event would always report no
    // change.
    const bool changed = m.value != mAttackMode;
    mAttackMode = m.value;
    notify(Notify::EVENT_ATTACKMODE_CHANGE, {{"modeChange", changed}});
}

void NetClientObject::onResRelive(netmsg::IntValue&& m) {
    const uint32_t ghost = uint32_t(m.value);
    if (isMainRoleId(ghost))
        notify(Notify::EVENT_PLAYER_RELIVE, {{"srcId", ghost}});
}

void NetClientObject::onNotifyFreeReliveLevel(netmsg::Skipped<"i">&&) {}

void NetClientObject::onNotifyCountDown(netmsg::CountDown&& m) {
    // The event carries no data, so the delay and the text must be in place before it is sent.
    m_nCountDownDelay = m.delay;
    m_strCountDownMsg = std::move(m.text);
    notify(Notify::EVENT_COUNT_DOWN);
}

void NetClientObject::onNotifyMonExpHiterChange(netmsg::MonExpHiterChange&& m) {
    const uint32_t monster = uint32_t(m.monsterId);
    // A new owner replaces the former one. The event names only the monster, and getMonsterOwner
    // gives the rest.
    mMonsterOwner.insert_or_assign(monster, MonsterOwner{monster, uint32_t(m.ownerId), std::move(m.name)});
    notify(Notify::EVENT_MONSTER_OWNER_CHANGE, {{"srcid", monster}});
}

void NetClientObject::onNotifySlaveState(netmsg::IntValue&& m) {
    mSlaveState = m.value;
}

void NetClientObject::onNotifyListChargeDart(netmsg::ListChargeDart&& m) {
    json data = json::array();
    for (const ChargeDart& cart : m.carts) {
        // The robber is the field after as many commas as there were robberies: with ",A,B" and 2
        // robberies field 3 is B, while "A,B" has no field 3. Widening first keeps the + 1 from
        // overflowing.
        std::optional<std::string> robber = fieldAt(cart.robName, int64_t(cart.stolenTimes) + 1);
        auto avatar = game::GetMainRole();
        const std::string myName = avatar ? core::toText(avatar->NetAttr(Const::net_name)) : std::string();
        // A tip is considered only for the own cart, with a robber list that is not empty and does
        // not contain the own name. Without an avatar there is no name to compare, so nothing is
        // due.
        bool due = avatar && !cart.robName.empty() && cart.charName == myName &&
                   cart.robName.find(myName) == std::string::npos;
        // A robber who is in mFriends with the quiet relation code cancels the tip, and the stored
        // count then stays as it was.
        if (due && robber && mFriends.count(*robber) && getRelation(*robber) == kQuietRelation)
            due = false;
        // The member remembers the count last handled, so the same list sent again gives no second
        // tip. A count of 0 is stored without a tip, and the next robbery is told again.
        if (due && cart.stolenTimes != stolenTimes) {
            stolenTimes = cart.stolenTimes;
            if (cart.stolenTimes > 0) {
                // This is the average loss per robbery: awards of 900 with 600 remaining after 3
                // robberies give 100. The test above keeps the divisor from being zero.
                double robMoney = double(int64_t(cart.totalAwards) - cart.remainAward) / double(cart.stolenTimes);
                tipsMsg["tip_car_robbed"].push_back({{"name", robber.value_or("")}, {"robMoney", robMoney}});
                notify(Notify::EVENT_SHOW_BOTTOM, {{"str", "tip_car_robbed"}});
            }
        }
        // The cart goes into the data whether or not a tip was due.
        data.push_back(cartJson(cart));
    }
    notify(Notify::EVENT_PUSH_DART_DATA, {{"data", std::move(data)}});
}

// ---------------------------------------------------------------- requests and queries

void NetClientObject::ChangeAttackMode(int32_t mode) {
    const std::string mapId = util::services().mapId ? util::services().mapId() : std::string();
    // On a listed map the request is not sent at all. Elsewhere mAttackMode still keeps its value
    // here and changes only when onResChangeAttackMode gets the answer.
    if (std::find(PKMapIds.begin(), PKMapIds.end(), mapId) != PKMapIds.end()) {
        alertLocalMsg("PK战场不可以切换攻击模式", "alert");
        return;
    }
    core::ByteArray& ba = BuildBA(NetProtocol::cReqChangeAttackMode);
    ba.writeInt(mode);
    sendMsg(ba);
}

void NetClientObject::Relive(int32_t kind) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqRelive);
    ba.writeInt(kind);
    sendMsg(ba);
}

void NetClientObject::CountDownFinish() {
    core::ByteArray& ba = BuildBA(NetProtocol::cCountDownFinish);
    sendMsg(ba);
}

// The result points into mMonsterOwner and is not a copy, so a later owner message for the same
// monster overwrites what it shows. It is null for a monster with no recorded owner.
const MonsterOwner* NetClientObject::getMonsterOwner(uint32_t monsterId) const {
    auto it = mMonsterOwner.find(monsterId);
    return it == mMonsterOwner.end() ? nullptr : &it->second;
}
