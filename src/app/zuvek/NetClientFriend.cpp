// Relations (friends, enemies, blacklist), friend applications, the own team, nearby teams, team
// invitations and applications.
#include "app/Const.h"
#include "app/GlobalDef.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/UserConfig.h"
#include "app/util/AnnounceText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"
#include "core/GhostManager.h"
#include "core/NativeNetClient.h"
#include "core/PixesGhost.h"
#include "host/Log.h"

#include <algorithm>

using nlohmann::json;

namespace {

// The relation code as the server means it: the received value modulo 1000, never negative.
int32_t relationCode(int32_t received) {
    // In C++ the remainder takes the sign of the dividend, so a negative value needs one more
    // 1000: 2003 gives 3 at once, while -997 stays -997 and becomes 3 after the addition. The
    // result lies between 0 and 999.
    int32_t r = received % 1000;
    return r < 0 ? r + 1000 : r;
}

// Online state 2 ("offline, relation unknown") is kept as offline.
int32_t storedOnline(int32_t online) {
    // Other values pass through unchanged. onResFriendChange needs this where it touches a record
    // it already has or a recent chat entry; its full-record path runs for states below 2 and
    // stores them as received.
    return online == 2 ? 0 : online;
}

// Attributes are read as 64-bit values. Clamping keeps the sign and the order when one does not
// fit: 3000000000 becomes 2147483647, where a plain cast would turn it negative.
int32_t attrInt32(const core::NetGhost& g, int index) {
    return int32_t(std::clamp<int64_t>(g.attrInt(index), INT32_MIN, INT32_MAX));
}

// A ghost id without a drawn object is normal here: there is no label to refresh, and the call
// does nothing.
void redrawName(int64_t ghostId) {
    if (auto drawn = core::GhostManager::getInstance().getPixesGhostByID(ghostId))
        drawn->updateName(true);
}

// Keeps a tip list within its cap by dropping from the far end (the oldest of a newest-first list).
void capTail(std::vector<json>& list) {
    // This suits only lists that insert at the front, such as tip_friend. queueGroupRequest
    // appends at the back and trims the front itself; cutting its tail would lose the newest
    // request.
    if (list.size() > socialcap::kMaxTipEntries)
        list.resize(socialcap::kMaxTipEntries);
}

} // namespace

// ---------------------------------------------------------------- requests

void NetClientObject::FriendChange(const std::string& name, int32_t title) {
    // Only the request goes out. mFriends is left as it is until onResFriendChange brings the
    // relation the server reports.
    core::ByteArray& ba = BuildBA(NetProtocol::cReqFriendChange);
    ba.writeString(name);
    ba.writeInt(title);
    sendMsg(ba);
}

// The answer names the applicant, and agree is passed on as given. The queued entry in tipsMsg is
// not touched by this call.
void NetClientObject::FriendApplyAgree(const std::string& name, int32_t agree) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqFriendApplyAgree);
    ba.writeString(name);
    ba.writeInt(agree);
    sendMsg(ba);
}

// The request has no body, so the fresh buffer goes straight to sendMsg.
void NetClientObject::FriendFresh() {
    sendMsg(BuildBA(NetProtocol::cReqFriendFresh));
}

// mGroupID is not set here. It keeps its old value until onNotifyGroupInfoChange or
// onNotifyGroupState writes the id the server sends.
void NetClientObject::CreateGroup(int32_t flags) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqCreateGroup);
    ba.writeInt(flags);
    sendMsg(ba);
}

// The local member list stays until the server answers: onNotifyGroupInfoChange empties it when it
// receives no members, and shows the notice about leaving.
void NetClientObject::LeaveGroup() {
    sendMsg(BuildBA(NetProtocol::cReqLeaveGroup));
}

// A group id of 0 stands for having no team. CreateGroup builds and sends its whole message before
// the invitation is built, so the two bodies do not mix.
void NetClientObject::InviteGroup(const std::string& name) {
    // The server takes the two messages in order, so the team exists when the invitation arrives.
    if (mCharacter.mGroupID == 0)
        CreateGroup(0);
    core::ByteArray& ba = BuildBA(NetProtocol::cReqInviteGroup);
    ba.writeString(name);
    sendMsg(ba);
}

// Joining goes by team id, while an invitation goes by player name. On the leader's side the
// application arrives in onNotifyJoinGroupToLeader as the applicant's name.
void NetClientObject::JoinGroup(int32_t groupId) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqJoinGroup);
    ba.writeInt(groupId);
    sendMsg(ba);
}

void NetClientObject::GroupKickMember(const std::string& name) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqGroupKickMember);
    ba.writeString(name);
    sendMsg(ba);
}

void NetClientObject::GroupSetLeader(const std::string& name) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqGroupSetLeader);
    ba.writeString(name);
    sendMsg(ba);
}

// Both values come from the invitation, which is why the queued request carries group_id.
// onNotifyInviteGroupToMember also calls this directly when invitations are accepted
// automatically.
void NetClientObject::AgreeInviteGroup(const std::string& leader, int32_t groupId) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqAgreeInviteGroup);
    ba.writeString(leader);
    ba.writeInt(groupId);
    sendMsg(ba);
}

// The leader's answer to an application. Only the applicant's name is sent, with no team id.
void NetClientObject::AgreeJoinGroup(const std::string& name) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqAgreeJoinGroup);
    ba.writeString(name);
    sendMsg(ba);
}

// ---------------------------------------------------------------- queries

int32_t NetClientObject::getRelation(const std::string& name) const {
    // Uses find, not the index operator, so that a query never adds a record. A result of 0 covers
    // two cases: no record at all, or a record with title 0 such as getPlayerInfo creates.
    auto it = mFriends.find(name);
    return it == mFriends.end() ? 0 : it->second.title;
}

// Looks for a stored record first and falls back to the ghost with that name. A player found that
// way is stored too, so later calls answer from the stored copy and no longer from the ghost. The
// caller gets a copy and cannot change the record through it.
std::optional<FriendInfo> NetClientObject::getPlayerInfo(const std::string& name) {
    if (name.empty())
        return std::nullopt;
    auto it = mFriends.find(name);
    if (it != mFriends.end())
        return it->second;
    core::NetGhostPtr g = core::NativeNetClient::getInstance().findGhostByName(name);
    // The name search may return a ghost of another kind, whose attributes must not be read as a
    // player's.
    if (!g || g->getType() != Const::GHOST_PLAYER)
        return std::nullopt;
    FriendInfo f;
    f.name = g->attrText(Const::net_name);
    f.level = attrInt32(*g, Const::net_level);
    // Title 0 keeps getRelation at "no relation" for this player although a record now exists. The
    // state is set to 1 because the player's ghost was just found.
    f.title = 0;
    f.online_state = 1;
    f.job = attrInt32(*g, Const::net_job);
    f.gender = attrInt32(*g, Const::net_gender);
    f.guild = g->attrText(Const::net_guild_name);
    // The name is known to be missing from the map at this point, so the assignment adds an entry
    // and must respect the cap. With a full list the caller still gets the data; it is just not
    // kept.
    if (mFriends.size() < socialcap::kMaxFriends)
        mFriends[name] = f;
    return f;
}

bool NetClientObject::isGroupMember(const std::string& name) const {
    return std::any_of(mGroupMembers.begin(), mGroupMembers.end(),
                       [&](const GroupMember& m) { return m.name == name; });
}

// Drops a player from the recent private chats. If the player is the current chat target, the
// target is cleared as well, so that it does not point at someone no longer listed. The event is
// sent even when nothing was removed.
void NetClientObject::removeChatRecentPlayer(const std::string& name) {
    if (m_strPrivateChatTarget == name)
        m_strPrivateChatTarget.reset();
    std::erase_if(chatRecent, [&](const FriendInfo& f) { return f.name == name; });
    notify(Notify::EVENT_CHAT_RECENT, {{"str", "private"}});
}

// ---------------------------------------------------------------- decoders

netmsg::ResFriendApply netmsg::ResFriendApply::decode(core::ByteArray& ba) {
    // The fields are read one after another from the stream, so the order of the reads is the
    // message layout and must not be rearranged.
    ResFriendApply m;
    m.name = ba.readString();
    m.level = ba.readInt();
    m.job = ba.readInt();
    m.gender = ba.readInt();
    m.guild = ba.readString();
    return m;
}

netmsg::ResFriendChange netmsg::ResFriendChange::decode(core::ByteArray& ba) {
    ResFriendChange m;
    m.name = ba.readString();
    m.seedName = ba.readString();
    // Kept raw here; onResFriendChange reduces it with relationCode before comparing it.
    m.relation = ba.readInt();
    m.online = ba.readInt();
    m.job = ba.readInt();
    m.gender = ba.readInt();
    m.level = ba.readInt();
    m.guild = ba.readString();
    return m;
}

netmsg::NotifyTeamInfo netmsg::NotifyTeamInfo::decode(core::ByteArray& ba) {
    NotifyTeamInfo m;
    m.ghostId = ba.readInt();
    m.teamId = ba.readInt();
    // The core keeps this text on the ghost: the client reads it by the same rule.
    m.teamName = core::NativeNetClient::ghostText(ba.readStringView());
    return m;
}

netmsg::NotifyGroupInfoChange netmsg::NotifyGroupInfoChange::decode(core::ByteArray& ba) {
    NotifyGroupInfoChange m;
    m.groupId = ba.readInt();
    m.pickMode = ba.readInt();
    m.groupName = ba.readString();
    m.leader = ba.readString();
    // The format "iz" describes one member record, an int and a string, and has to match the two
    // reads in the loop. The loop also ends as soon as a read fails, so the list may be shorter
    // than the count.
    int32_t count = ba.readCount(socialcap::kMaxGroupMembers, wireBytesOf("iz"));
    for (int32_t i = 0; i < count && ba.ok(); ++i) {
        // The id is read in its own statement because C++ does not fix the order in which function
        // arguments are evaluated. With both reads inside the call, the name could be read before
        // the id.
        int64_t id = ba.readInt();
        m.members.emplace_back(id, ba.readString());
    }
    return m;
}

netmsg::NotifyGroupState netmsg::NotifyGroupState::decode(core::ByteArray& ba) {
    NotifyGroupState m;
    m.groupId = ba.readInt();
    // One letter per read below: state, three 64-bit values, job, level, power, the map text and
    // gender. A field added to the loop needs its letter here.
    int32_t count = ba.readCount(socialcap::kMaxGroupMembers, wireBytesOf("illliiizi"));
    for (int32_t i = 0; i < count && ba.ok(); ++i) {
        // The records hold neither name nor id, so those stay unset in this carrier.
        // onNotifyGroupState copies the other fields onto the real members by position.
        GroupMember s;
        s.state = ba.readInt();
        s.maxhp = ba.readInt64();
        s.hp = ba.readInt64();
        s.mp = ba.readInt64();
        s.job = ba.readInt();
        s.level = ba.readInt();
        s.power = ba.readInt();
        s.locateMap = ba.readString();
        s.gender = ba.readInt();
        m.states.push_back(std::move(s));
    }
    return m;
}

netmsg::NotifyGroupInfo netmsg::NotifyGroupInfo::decode(core::ByteArray& ba) {
    NotifyGroupInfo m;
    m.ghostId = ba.readInt();
    m.groupId = ba.readInt();
    m.groupName = ba.readString();
    m.leader = ba.readString();
    return m;
}

netmsg::NotifyInviteGroupToMember netmsg::NotifyInviteGroupToMember::decode(core::ByteArray& ba) {
    NotifyInviteGroupToMember m;
    m.leader = ba.readString();
    m.groupId = ba.readInt();
    return m;
}

// ---------------------------------------------------------------- apply: relations

void NetClientObject::onResFriendApply(netmsg::ResFriendApply&& m) {
    if (!isRecordName(m.name))
        return;
    // With the shield on, the application is dropped silently: nothing is queued, no event is
    // raised and no refusal is sent.
    if (G_ShieldAddFriend != 0)
        return;
    FriendInfo f;
    f.name = m.name;
    f.level = m.level;
    f.title = 0;
    f.online_state = 1;
    f.job = m.job;
    f.gender = m.gender;
    f.guild = m.guild;
    std::vector<json>& list = tipsMsg["tip_friend"];
    // The is_object test must come first, because value() throws on a JSON entry that is not an
    // object.
    bool queued = std::any_of(list.begin(), list.end(),
                              [&](const json& e) { return e.is_object() && e.value("name", std::string()) == m.name; });
    if (!queued) {
        // New applications go to the front, which makes the tail the oldest part and capTail the
        // right trim.
        list.insert(list.begin(), json(f));
        capTail(list);
    }
    // Sent for a repeated application too. That one adds no second entry: the first keeps its
    // place and its data.
    notify(Notify::EVENT_SHOW_BOTTOM, {{"str", "tip_friend"}});
}

void NetClientObject::onResFriendChange(netmsg::ResFriendChange&& m) {
    if (!isRecordName(m.name))
        return;
    const int32_t relation = relationCode(m.relation);
    // A renamed player leaves no record under the old name.
    std::erase_if(mFriends, [&](const auto& kv) { return kv.second.seedName == m.seedName; });
    // The search has to follow the erase, which would otherwise invalidate the iterator. What it
    // can still find is a record under this name with a different seedName, for example one made
    // by getPlayerInfo.
    auto it = mFriends.find(m.name);
    // A full record is written only for a real relation with a known online state. The cap applies
    // to new names alone, so a record still present is updated even when the list is full.
    if (relation > 0 && m.online < 2) {
        if (it != mFriends.end() || mFriends.size() < socialcap::kMaxFriends) {
            FriendInfo& f = mFriends[m.name];
            f.name = m.name;
            f.seedName = m.seedName;
            f.title = relation;
            f.online_state = m.online;
            f.gender = m.gender;
            f.job = m.job;
            f.level = m.level;
            f.guild = m.guild;
        } else {
            host::log("net: relation list full, " + m.name + " not kept");
        }
    } else if (it != mFriends.end()) {
        // Reached with relation 0 or online state 2. An existing record stays and changes only its
        // title and state; a name without a record is not added.
        it->second.title = relation;
        it->second.online_state = storedOnline(m.online);
    }
    // Only the search of the recent list stops at the first match; the steps after it always run.
    for (FriendInfo& recent : chatRecent) {
        if (recent.name == m.name) {
            recent.online_state = storedOnline(m.online);
            notify(Notify::EVENT_CHAT_RECENT, {{"str", "private"}});
            break;
        }
    }
    // Kept out of the loop above because it erases from chatRecent, the very list being walked. It
    // clears the chat target as well and raises the recent chat event itself.
    if (relation == Relation::Black)
        removeChatRecentPlayer(m.name);
    notify(Notify::EVENT_FRIEND_FRESH);
}

void NetClientObject::onResFriendFresh(netmsg::Empty&&) {
    notify(Notify::EVENT_FRIEND_FRESH, {{"action", "fresh"}});
}

// ---------------------------------------------------------------- apply: the team

void NetClientObject::onNotifyTeamInfo(netmsg::NotifyTeamInfo&& m) {
    // The native core keeps the team fields; only the name label needs drawing again.
    redrawName(m.ghostId);
}

// Replaces the team with the received one and works out the notices by comparing old and new. The
// comparisons need the previous leader and the previous members, so each is read before it is
// overwritten.
void NetClientObject::onNotifyGroupInfoChange(netmsg::NotifyGroupInfoChange&& m) {
    mCharacter.mGroupID = m.groupId;
    mCharacter.mGroupPickMode = m.pickMode;
    mCharacter.mGroupName = m.groupName;
    // Copied at the start because the flag is cleared near the end. The first message after it was
    // set only fills in the state and shows no notices.
    const bool quiet = isFirstGetGroupInfoChange;
    bool justJoined = false;
    if (auto me = game::GetMainRole()) {
        const std::string myName = core::toText(me->NetAttr(Const::net_name));
        // Must run before mGroupLeader is overwritten below. The notice needs a leader who is
        // neither the player nor the one already stored; without a main role there is no name to
        // compare, and the notice is left out.
        if (!m.leader.empty() && m.leader != myName && m.leader != mCharacter.mGroupLeader && !quiet) {
            alertLocalMsg("您成功加入[" + util::escapeRichText(m.leader) + "]的队伍", "alert");
            justJoined = true;
        }
    }
    mCharacter.mGroupLeader = m.leader;

    std::vector<GroupMember> old = std::move(mGroupMembers);
    // A moved-from vector has no guaranteed content, so it is cleared before the new members are
    // added.
    mGroupMembers.clear();
    if (m.members.empty() && !old.empty() && !quiet)
        alertLocalMsg("您已离开队伍", "alert");
    // Returns a pointer into the old list, or null for a new name. It stays valid because the old
    // list is not changed any more.
    auto oldOf = [&](const std::string& name) {
        auto it = std::find_if(old.begin(), old.end(), [&](const GroupMember& g) { return g.name == name; });
        return it == old.end() ? nullptr : &*it;
    };
    for (auto& [id, name] : m.members) {
        GroupMember member;
        // A known member starts as a copy of the old entry and so keeps health, map and the other
        // values from the last state message. A new member starts with defaults until
        // onNotifyGroupState fills them in. Right after joining, everyone in the list is new,
        // hence no notice for each of them.
        if (const GroupMember* before = oldOf(name)) {
            member = *before;
        } else if (!justJoined && !quiet) {
            alertLocalMsg(util::escapeRichText(name) + "加入了队伍", "alert");
        }
        // Written for known members too, so that the id follows the latest message and not the
        // copied entry.
        member.srcid = id;
        member.name = name;
        mGroupMembers.push_back(std::move(member));
    }
    // Goes through the old members only when the list became shorter without being empty, as from
    // 4 to 3; the empty case had its notice above. isGroupMember searches the new list, so this
    // must wait until that is complete.
    if (!m.members.empty() && m.members.size() < old.size() && !quiet) {
        for (const GroupMember& before : old)
            if (!isGroupMember(before.name))
                alertLocalMsg(util::escapeRichText(before.name) + "离开了队伍", "alert");
    }
    isFirstGetGroupInfoChange = false;
    notify(Notify::EVENT_GROUP_LIST_CHANGED, {{"type", NetProtocol::cNotifyGroupInfoChange}});
    // The event comes first, then the name labels of the whole team are drawn again, since the
    // player now belongs to it.
    if (justJoined)
        for (const GroupMember& member : mGroupMembers)
            redrawName(member.srcid);
}

// The state records carry no names, so they rely on the member order set by the last
// onNotifyGroupInfoChange. With 3 states and 2 members, the third state is ignored. Names and ids
// are left alone.
void NetClientObject::onNotifyGroupState(netmsg::NotifyGroupState&& m) {
    mCharacter.mGroupID = m.groupId;
    // Matched by position; records past the list's end are dropped.
    for (size_t i = 0; i < m.states.size() && i < mGroupMembers.size(); ++i) {
        GroupMember& member = mGroupMembers[i];
        const GroupMember& s = m.states[i];
        member.state = s.state;
        member.maxhp = s.maxhp;
        member.hp = s.hp;
        // Marks that the health values now come from a state message and are no longer defaults.
        member.hpKnown = true;
        member.mp = s.mp;
        member.job = s.job;
        member.level = s.level;
        member.power = s.power;
        member.locateMap = s.locateMap;
        member.gender = s.gender;
    }
    notify(Notify::EVENT_GROUP_LIST_CHANGED, {{"type", NetProtocol::cNotifyGroupState}});
}

// Keeps one entry per ghost. Group id 0 removes it; otherwise it is added or replaced, and a full
// map still accepts updates for ghosts it already holds. The label is redrawn and the event sent
// in each case.
void NetClientObject::onNotifyGroupInfo(netmsg::NotifyGroupInfo&& m) {
    if (m.groupId == 0) {
        nearByGroupInfo.erase(m.ghostId);
    } else if (nearByGroupInfo.count(m.ghostId) || nearByGroupInfo.size() < socialcap::kMaxNearbyGroups) {
        nearByGroupInfo[m.ghostId] = NearbyGroup{m.groupId, m.leader, m.groupName};
    }
    redrawName(m.ghostId);
    notify(Notify::EVENT_GROUP_LIST_CHANGED, {{"type", NetProtocol::cNotifyGroupInfo}});
}

namespace {

// A queued team request from the sender's ghost attributes.
json groupRequest(const core::NetGhost& g, const std::string& name, const std::string& msgType) {
    // The values are a snapshot taken when the request arrives, so the entry does not depend on
    // the ghost staying around.
    return {{"name", name},
            {"job", attrInt32(g, Const::net_job)},
            {"level", attrInt32(g, Const::net_level)},
            {"power", attrInt32(g, Const::net_fight_point)},
            {"gender", attrInt32(g, Const::net_gender)},
            {"state", attrInt32(g, Const::net_state)},
            {"msgType", msgType}};
}

} // namespace

// The request must hold "name" and "msgType" as strings, or get throws. Both are copied out before
// the request is moved into the list.
void NetClientObject::queueGroupRequest(json request) {
    std::vector<json>& list = tipsMsg["tip_group"];
    const std::string name = request["name"].get<std::string>();
    const std::string type = request["msgType"].get<std::string>();
    // Name and type must both match, so an invitation and an application from the same player can
    // stand side by side. A repeat replaces the earlier entry and moves to the end as the newest.
    auto same = std::find_if(list.begin(), list.end(), [&](const json& e) {
        return e.is_object() && e.value("msgType", std::string()) == type && e.value("name", std::string()) == name;
    });
    if (same != list.end())
        list.erase(same);
    list.push_back(std::move(request));
    // Oldest first: over the cap the front goes.
    if (list.size() > socialcap::kMaxTipEntries)
        list.erase(list.begin(), list.end() - socialcap::kMaxTipEntries);
    notify(Notify::EVENT_SHOW_BOTTOM, {{"str", "tip_group"}});
}

void NetClientObject::onNotifyInviteGroupToMember(netmsg::NotifyInviteGroupToMember&& m) {
    if (!isRecordName(m.leader))
        return;
    // The index operator creates the list if it is missing, so the key exists even when the
    // invitation is dropped or answered below.
    tipsMsg["tip_group"];
    // The leader's ghost supplies the level, job and other values shown with the request. Without
    // it the invitation ends here, before the setting is looked at.
    core::NetGhostPtr leader = core::NativeNetClient::getInstance().findGhostByName(m.leader);
    if (!leader)
        return;
    // Setting 3 ignores the invitation without an answer and 1 accepts it at once. Any other
    // value, including the default 2, queues it for the player to decide.
    const double groupType = UserConfig::confNumber("GroupType", 2);
    if (groupType == 3)
        return;
    if (groupType == 1) {
        AgreeInviteGroup(m.leader, m.groupId);
        return;
    }
    json request = groupRequest(*leader, m.leader, "invite");
    // AgreeInviteGroup needs the id later, and the ghost attributes do not supply it.
    request["group_id"] = m.groupId;
    queueGroupRequest(std::move(request));
}

void NetClientObject::onNotifyJoinGroupToLeader(netmsg::Text&& m) {
    if (!isRecordName(m.text))
        return;
    // Stored before the ghost is looked up, so the last applicant's name is kept even when no
    // request can be queued.
    m_strApplyerName = m.text;
    core::NetGhostPtr applicant = core::NativeNetClient::getInstance().findGhostByName(m.text);
    if (!applicant)
        return;
    queueGroupRequest(groupRequest(*applicant, m.text, "apply"));
}
