// Guilds: the own guild, the guild list and details, member and applicant lists, guild wars, the
// castle holders, the guild depot and the guild logs.
#include "app/Const.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/util/AnnounceText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/NetClientHost.h"
#include "core/ByteArray.h"
#include "core/NativeNetClient.h"
#include "host/Log.h"
#include "host/Utf8.h"

#include <algorithm>

using nlohmann::json;

namespace {

// A guild name or text that may not be sent: outside letters, digits and common Chinese
// characters, or a blocked word.
bool refusedText(const std::string& text) {
    return netHost::checkInvalidChar(text);
}

// Starting from json::object() makes an empty map come out as an empty object; a default json
// value would be null.
json memberMap(const std::map<std::string, GuildMember>& members) {
    json out = json::object();
    for (const auto& [name, member] : members)
        out[name] = member;
    return out;
}

} // namespace

// ---------------------------------------------------------------- requests

void NetClientObject::ListGuild(int32_t tag) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqListGuild);
    ba.writeInt(tag);
    sendMsg(ba);
}

// The answer lands in onResGetGuildInfo, which adds a record if the guild is not in the list yet.
void NetClientObject::GetGuildInfo(const std::string& name, int32_t flags) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqGetGuildInfo);
    ba.writeString(name);
    ba.writeInt(flags);
    sendMsg(ba);
}

// The three texts are checked in order, and the first refused one decides the message. One refusal
// stops the whole request, so a valid name is not sent with a refused notice.
void NetClientObject::SetGuildInfo(const std::string& name, const std::string& desp, const std::string& notice) {
    const char* refusal = refusedText(name)     ? "名称中包含非法字符"
                          : refusedText(desp)   ? "文字中包含非法字符"
                          : refusedText(notice) ? "文字中包含非法字符"
                                                : nullptr;
    if (refusal) {
        // The alert callback may be unset. The request is refused either way; only the message to
        // the player is missing then.
        if (links.showAlert)
            links.showAlert("", refusal, {"确定"}, nullptr);
        return;
    }
    core::ByteArray& ba = BuildBA(NetProtocol::cReqSetGuildInfo);
    ba.writeString(name);
    ba.writeString(desp);
    ba.writeString(notice);
    sendMsg(ba);
}

void NetClientObject::CreateGuild(const std::string& name, int32_t flags) {
    // Checked before the buffer is built, so a refused name leaves no started message behind.
    if (refusedText(name)) {
        if (links.showAlert)
            links.showAlert("", "名称中包含非法字符", {"确定"}, nullptr);
        return;
    }
    core::ByteArray& ba = BuildBA(NetProtocol::cReqCreateGuild);
    ba.writeString(name);
    ba.writeInt(flags);
    sendMsg(ba);
}

void NetClientObject::JoinGuild(const std::string& name, int32_t flags) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqJoinGuild);
    ba.writeString(name);
    ba.writeInt(flags);
    sendMsg(ba);
}

// The list type comes back with the answer, where onResListGuildMember uses it to choose between
// full members (101) and applicants (100).
void NetClientObject::ListGuildMember(const std::string& name, int32_t listType) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqListGuildMember);
    ba.writeString(name);
    ba.writeInt(listType);
    sendMsg(ba);
}

void NetClientObject::ChangeGuildMemberTitle(const std::string& guild, const std::string& member, int32_t dir) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqChangeGuildMemberTitle);
    ba.writeString(guild);
    ba.writeString(member);
    ba.writeInt(dir);
    sendMsg(ba);
}

void NetClientObject::LeaveGuild(const std::string& name) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqLeaveGuild);
    ba.writeString(name);
    sendMsg(ba);
}

// The depot is not stored on the client: onResListGuildDepot passes the entries on inside its
// event, so a screen that needs them again has to ask again.
void NetClientObject::GuildReperotry() {
    sendMsg(BuildBA(NetProtocol::cReqListGuildDepot));
}

void NetClientObject::reqGuildRedPacketLog() {
    sendMsg(BuildBA(NetProtocol::cReqGuildRedPacketLog));
}

void NetClientObject::reqGuildItemLog() {
    sendMsg(BuildBA(NetProtocol::cReqGuildItemLog));
}

// The pointer leads into mGuildList and must not be held across a change to it: a new guild list
// clears all records. Null means that no guild has this name.
const GuildRecord* NetClientObject::getGuildByName(const std::string& name) const {
    auto it = std::find_if(mGuildList.begin(), mGuildList.end(), [&](const GuildRecord& g) { return g.mName == name; });
    return it == mGuildList.end() ? nullptr : &*it;
}

// Finds the record or creates an empty one holding only its name, which the caller then fills.
// Null comes back for an unknown guild with an unacceptable name or when the list is full, so
// callers have to test it. An existing record is returned even at the cap.
GuildRecord* NetClientObject::guildRecordFor(const std::string& name) {
    auto it = std::find_if(mGuildList.begin(), mGuildList.end(), [&](const GuildRecord& g) { return g.mName == name; });
    if (it != mGuildList.end())
        return &*it;
    if (!isRecordName(name))
        return nullptr;
    if (mGuildList.size() >= socialcap::kMaxGuilds) {
        host::log("net: guild list full, " + name + " not kept");
        return nullptr;
    }
    GuildRecord& g = mGuildList.emplace_back();
    g.mName = name;
    return &g;
}

// ---------------------------------------------------------------- decoders

netmsg::NotifyGuildInfo netmsg::NotifyGuildInfo::decode(core::ByteArray& ba) {
    // The core keeps the same texts for the own character's plate: one rule for both readers.
    NotifyGuildInfo m;
    m.name = core::NativeNetClient::ghostText(ba.readStringView());
    m.title = ba.readInt();
    m.key = core::NativeNetClient::ghostText(ba.readStringView());
    return m;
}

netmsg::NotifyWarInfo netmsg::NotifyWarInfo::decode(core::ByteArray& ba) {
    NotifyWarInfo m;
    // The value is dropped, but it still has to be read: otherwise the next read would start on
    // its bytes and not on the guild name.
    ba.readInt(); // war state: not kept
    m.kingGuild = ba.readString();
    m.kingOfKings = ba.readString();
    return m;
}

netmsg::NotifyListGuildItem netmsg::NotifyListGuildItem::decode(core::ByteArray& ba) {
    NotifyListGuildItem m;
    // A reference, so the reads fill the record inside the message directly.
    GuildRecord& r = m.record;
    r.mName = ba.readString();
    r.mGuildSeedId = ba.readString();
    r.mMemberNumber = ba.readInt();
    r.mDesp = ba.readString();
    r.mMasterLevel = ba.readInt();
    r.entering = ba.readInt();
    r.mLeader = ba.readString();
    r.mLevelGuild = ba.readInt();
    r.mGuildExp = ba.readInt();
    r.mWarStatus = ba.readInt();
    r.mWarStartTime = ba.readInt();
    return m;
}

netmsg::ResListGuild netmsg::ResListGuild::decode(core::ByteArray& ba) {
    ResListGuild m;
    const ListCount count = readListCount(ba, Const::CAP::screenRows, wireBytesOf("zizii"));
    // The number of records left out travels with the message, so that the apply step can log it.
    m.unread = count.unread;
    for (int32_t i = 0; i < count.read && ba.ok(); ++i) {
        GuildRecord r;
        r.mName = ba.readString();
        r.mMemberNumber = ba.readInt();
        r.mDesp = ba.readString();
        r.mMasterLevel = ba.readInt();
        r.mLeader = ba.readString();
        m.records.push_back(std::move(r));
    }
    // Has to follow the loop, because the records to pass over lie behind the ones just read.
    skipUnread(ba, count);
    return m;
}

netmsg::ResListGuildMember netmsg::ResListGuildMember::decode(core::ByteArray& ba) {
    ResListGuildMember m;
    // Guild name and list type stand before the count and apply to the whole list.
    m.guild = ba.readString();
    m.listType = ba.readInt();
    // The minimum size sits next to GuildMember::read, which does the reading; a change to that
    // layout has to be made in both.
    const ListCount count = readListCount(ba, Const::CAP::screenRows, GuildMember::kMinWireBytes);
    m.unread = count.unread;
    for (int32_t i = 0; i < count.read && ba.ok(); ++i)
        m.members.push_back(GuildMember::read(ba));
    skipUnread(ba, count);
    return m;
}

netmsg::NotifyGuildWar netmsg::NotifyGuildWar::decode(core::ByteArray& ba) {
    NotifyGuildWar m;
    const ListCount count = readListCount(ba, Const::CAP::screenRows, wireBytesOf("z"));
    // Each record is a single string, the name of a guild.
    m.unread = count.unread;
    for (int32_t i = 0; i < count.read && ba.ok(); ++i)
        m.guilds.push_back(ba.readString());
    skipUnread(ba, count);
    return m;
}

netmsg::ResGetGuildInfo netmsg::ResGetGuildInfo::decode(core::ByteArray& ba) {
    ResGetGuildInfo m;
    m.name = ba.readString();
    m.memberNumber = ba.readInt();
    // The description and the notice are raw here. onResGetGuildInfo clips and escapes them before
    // they are stored.
    m.desp = ba.readString();
    m.notice = ba.readString();
    m.leader = ba.readString();
    m.level = ba.readInt();
    m.exp = ba.readInt();
    m.key = ba.readString();
    return m;
}

netmsg::ResListGuildDepot netmsg::ResListGuildDepot::decode(core::ByteArray& ba) {
    ResListGuildDepot m;
    // The letters follow the reads below: four ints, the 64-bit price, then the job. The price is
    // the only wide field, and reading it as an int would shift everything after it.
    const ListCount count = readListCount(ba, Const::CAP::screenRows, wireBytesOf("iiiili"));
    m.unread = count.unread;
    for (int32_t i = 0; i < count.read && ba.ok(); ++i) {
        GuildDepotEntry e;
        e.pos = ba.readInt();
        e.typeID = ba.readInt();
        e.level = ba.readInt();
        e.zlevel = ba.readInt();
        e.price = ba.readInt64();
        e.job = ba.readInt();
        m.entries.push_back(e);
    }
    skipUnread(ba, count);
    return m;
}

netmsg::ResGuildRedPacketLog netmsg::ResGuildRedPacketLog::decode(core::ByteArray& ba) {
    ResGuildRedPacketLog m;
    const ListCount count = readListCount(ba, Const::CAP::screenRows, RedPacketLogEntry::kMinWireBytes);
    m.unread = count.unread;
    for (int32_t i = 0; i < count.read && ba.ok(); ++i)
        m.logs.push_back(RedPacketLogEntry::read(ba));
    skipUnread(ba, count);
    return m;
}

netmsg::NotifyGuildRedPacketLog netmsg::NotifyGuildRedPacketLog::decode(core::ByteArray& ba) {
    // Uses the same reader as the full log, so a single new entry has the same form as those in
    // the list.
    return {RedPacketLogEntry::read(ba)};
}

netmsg::ResGuildItemLog netmsg::ResGuildItemLog::decode(core::ByteArray& ba) {
    ResGuildItemLog m;
    // Two strings, the player's and the item's name, then two ints for the operation and the time.
    const ListCount count = readListCount(ba, Const::CAP::screenRows, wireBytesOf("zzii"));
    m.unread = count.unread;
    for (int32_t i = 0; i < count.read && ba.ok(); ++i) {
        GuildItemLogEntry e;
        e.name = ba.readString();
        e.itemName = ba.readString();
        e.opCode = ba.readInt();
        e.time = ba.readInt();
        m.logs.push_back(std::move(e));
    }
    skipUnread(ba, count);
    return m;
}

// ---------------------------------------------------------------- apply

void NetClientObject::onNotifyGuildInfo(netmsg::NotifyGuildInfo&& m) {
    // Both comparisons have to come before the assignments, which overwrite the old values and
    // move the name out of the message. A promotion within the same guild gives guildChanged false
    // and titleChanged true.
    const bool guildChanged = m.name != mCharacter.mGuildName;
    const bool titleChanged = m.title != mCharacter.mGuildTitle;
    mCharacter.mGuildName = std::move(m.name);
    mCharacter.mGuildTitle = m.title;
    // The key has no change flag of its own. The event below goes out even when both flags are
    // false.
    mCharacter.mGuildSeedId = std::move(m.key);
    notify(Notify::EVENT_GUILD_MSG, {{"guildChanged", guildChanged}, {"titleChanged", titleChanged}});
}

// The message is accepted and then ignored: nothing is stored and no event is raised.
void NetClientObject::onNotifyGuildCondition(netmsg::Text&&) {}

// Only stores the two names; no event is raised, so readers see the new values the next time they
// look.
void NetClientObject::onNotifyWarInfo(netmsg::NotifyWarInfo&& m) {
    mKingGuild = std::move(m.kingGuild);
    mKingOfKings = std::move(m.kingOfKings);
}

// Opens a list sent in pieces: this clears the old records, the items fill in new ones, and the
// end message raises the event.
void NetClientObject::onNotifyListGuildBegin(netmsg::Empty&&) {
    mGuildList.clear();
}

void NetClientObject::onNotifyListGuildItem(netmsg::NotifyListGuildItem&& m) {
    // Goes by name, so an item sent twice updates one record and does not add a second. Null means
    // the name was refused or the list is full, and the item is dropped.
    GuildRecord* g = guildRecordFor(m.record.mName);
    if (!g)
        return;
    GuildRecord& r = m.record;
    // The fields are assigned one by one and not as a whole record, which leaves alone what the
    // item does not carry, such as the notice and the member lists.
    g->mGuildSeedId = std::move(r.mGuildSeedId);
    g->mMemberNumber = r.mMemberNumber;
    // The description comes from players and is shown as rich text, so it is escaped before it is
    // stored.
    g->mDesp = util::escapeRichText(r.mDesp);
    g->mMasterLevel = r.mMasterLevel;
    g->entering = r.entering;
    g->mLeader = std::move(r.mLeader);
    g->mLevelGuild = r.mLevelGuild;
    g->mGuildExp = r.mGuildExp;
    g->mWarStatus = r.mWarStatus;
    g->mWarStartTime = r.mWarStartTime;
}

void NetClientObject::onNotifyListGuildEnd(netmsg::Empty&&) {
    // Raised only here and not for each item, so listeners are told once the list is complete.
    notify(Notify::EVENT_GUILD_LIST);
}

void NetClientObject::onResListGuild(netmsg::ResListGuild&& m) {
    // A list longer than the cap is still used as far as it was read; the number of records left
    // out goes to the log.
    if (m.unread)
        m_capLog.dropped("guild list", m.unread, util::Dropped::Newest);
    // This message replaces the whole list, so notices and member lists stored with the old
    // records go too.
    mGuildList.clear();
    for (GuildRecord& r : m.records) {
        if (!isRecordName(r.mName))
            continue;
        // Escaped once, before the record is moved into the list; escaping the stored text a
        // second time would change it again.
        r.mDesp = util::escapeRichText(r.mDesp);
        mGuildList.push_back(std::move(r));
    }
}

void NetClientObject::onResListGuildMember(netmsg::ResListGuildMember&& m) {
    if (m.unread)
        m_capLog.dropped("guild members", m.unread, util::Dropped::Newest);
    // The map is keyed by name: if a name occurs twice, the later entry wins. Entries with an
    // unacceptable name are skipped.
    std::map<std::string, GuildMember> members;
    for (GuildMember& member : m.members) {
        if (!isRecordName(member.nick_name))
            continue;
        // The name is copied out first so that the key does not depend on the record being moved.
        std::string key = member.nick_name;
        members[key] = std::move(member);
    }
    auto it =
        std::find_if(mGuildList.begin(), mGuildList.end(), [&](const GuildRecord& g) { return g.mName == m.guild; });
    if (it != mGuildList.end()) {
        // Type 101 fills the full members and 100 the applicants; any other type changes no
        // record. The map is copied and not moved, because the event below still needs it.
        if (m.listType == 101)
            it->mRealMembers = members;
        else if (m.listType == 100)
            it->mEnteringMembers = members;
    }
    // Sent even when the guild is not in the list. The members travel in the event itself, so a
    // screen can show them without a stored record.
    notify(Notify::EVENT_GUILD_MEMBER, {{"data", memberMap(members)}, {"memberType", m.listType}});
}

void NetClientObject::onNotifyGuildMemberChange(netmsg::Empty&&) {
    notify(Notify::EVENT_GUILD_MEMBER_CHANGE);
}

void NetClientObject::onNotifyGuildWar(netmsg::NotifyGuildWar&& m) {
    if (m.unread)
        m_capLog.dropped("guild wars", m.unread, util::Dropped::Newest);
    // The message holds the complete list of wars, so it replaces the old one and an empty message
    // ends them all.
    GuildWar = std::move(m.guilds);
    // Only the guild war bit changes; the other war states in mWarState keep their value. The
    // constant is widened to 64 bits before it is inverted, so that the mask also keeps the upper
    // bits.
    if (!GuildWar.empty())
        mWarState |= Const::WAR_STATE::GROUP_WAR;
    else
        mWarState &= ~int64_t(Const::WAR_STATE::GROUP_WAR);
    notify(Notify::EVENT_GUILD_WAR_CHANGE);
}

void NetClientObject::onResGetGuildInfo(netmsg::ResGetGuildInfo&& m) {
    // A guild not listed yet gets a record here. If none can be kept, the data is dropped, but the
    // event still goes out.
    if (GuildRecord* g = guildRecordFor(m.name)) {
        g->mMemberNumber = m.memberNumber;
        // Texts a screen shows, within a screen's text cap.
        g->mDesp = util::escapeRichText(host::utf8::clipped(m.desp, Const::CAP::screenTextBytes));
        // Clipping comes before escaping, so the cut cannot fall inside an escape sequence and the
        // cap counts the bytes as received.
        g->mNotice = util::escapeRichText(host::utf8::clipped(m.notice, Const::CAP::screenTextBytes));
        g->mLeader = std::move(m.leader);
        g->mLevelGuild = m.level;
        g->mGuildExp = m.exp;
        g->mGuildSeedId = std::move(m.key);
    }
    // Carries no data: a listener looks the record up by name and has to expect that there is
    // none.
    notify(Notify::EVENT_GUILD_INFO);
}

void NetClientObject::onResListGuildDepot(netmsg::ResListGuildDepot&& m) {
    if (m.unread)
        m_capLog.dropped("guild depot", m.unread, util::Dropped::Newest);
    // The entries exist only in this event; no copy is kept on the client.
    notify(Notify::EVENT_GUILD_REPERTORY, {{"data", m.entries}});
}

void NetClientObject::onResGuildRedPacketLog(netmsg::ResGuildRedPacketLog&& m) {
    if (m.unread)
        m_capLog.dropped("red packet log", m.unread, util::Dropped::Newest);
    // The whole log goes out under "logs", while a single new entry has its own event with the key
    // "log". Neither is stored, so joining the two is left to the listener.
    notify(Notify::EVENT_GUILD_HONGBAO_LOGS, {{"logs", m.logs}});
}

void NetClientObject::onNotifyGuildRedPacketLog(netmsg::NotifyGuildRedPacketLog&& m) {
    notify(Notify::EVENT_GUILD_HONGBAO_LOG, {{"log", m.log}});
}

void NetClientObject::onResGuildItemLog(netmsg::ResGuildItemLog&& m) {
    if (m.unread)
        m_capLog.dropped("guild item log", m.unread, util::Dropped::Newest);
    // As with the depot, the rows are handed over in the event and not kept.
    notify(Notify::EVENT_GUILD_ITEM_LOGS, {{"logs", m.logs}});
}
