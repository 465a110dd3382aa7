/*
 * Checks how server messages about relations, private chat partners and the own team change the
 * client's tables, which events they raise and which requests go out. The free functions write
 * each message field by field in wire order; a test feeds them to the client and then reads net
 * and the recorded events. Team builds on Friends by feeding one empty team message first, since
 * the first one of a session raises no notices. Where a test clears events between steps, the
 * counts after it cover only what followed.
 */
#include "SocialFixture.h"

#include "app/util/AnnounceText.h"
#include "core/ScriptEvents.h"

namespace net_client_friend_test {

using namespace nettest;
using nlohmann::json;

// The last four fields are fixed and come back as job 102, gender 200, level 55 and guild "guild".
// Only the name, the seed name, the relation code and the online state vary between tests.
core::ByteArray friendChange(const std::string& name, const std::string& seed, int relation, int online) {
    core::ByteArray m = msg(NetProtocol::cResFriendChange);
    m.writeString(name).writeString(seed).writeInt(relation).writeInt(online);
    m.writeInt(102).writeInt(200).writeInt(55).writeString("guild");
    return m;
}

core::ByteArray friendApply(const std::string& name) {
    core::ByteArray m = msg(NetProtocol::cResFriendApply);
    // The 30 comes back as the applicant's level and "gg" as the guild.
    m.writeString(name).writeInt(30).writeInt(100).writeInt(201).writeString("gg");
    return m;
}

core::ByteArray groupChange(const std::string& leader, const std::vector<std::pair<int, std::string>>& members,
                            int groupId = 7) {
    core::ByteArray m = msg(NetProtocol::cNotifyGroupInfoChange);
    // No members means no team, so the group id is then written as 0 whatever groupId says.
    m.writeInt(members.empty() ? 0 : groupId).writeInt(1).writeString("team").writeString(leader);
    // The member count precedes the id and name pairs; the client reads as many pairs as this
    // says.
    m.writeInt(int32_t(members.size()));
    for (const auto& [id, name] : members)
        m.writeInt(id).writeString(name);
    return m;
}

core::ByteArray invite(const std::string& leader, int groupId) {
    core::ByteArray m = msg(NetProtocol::cNotifyInviteGroupToMember);
    m.writeString(leader).writeInt(groupId);
    return m;
}

struct Friends : SocialFixture {
    Friends() {
        record({std::string(Notify::EVENT_FRIEND_FRESH), std::string(Notify::EVENT_CHAT_RECENT),
                std::string(Notify::EVENT_SHOW_BOTTOM), std::string(Notify::EVENT_GROUP_LIST_CHANGED)});
    }
};

TEST_F(Friends, RelationCodesAreTakenModulo1000AndZeroRemoves) {
    // received and online are what the message carries; kept and title are the state expected
    // afterwards.
    struct Case {
        int received;
        int online;
        bool kept;
        int title;
    };
    // 1100 modulo 1000 is 100, so it is stored as 100; 1000 gives 0 and removes the record like a
    // plain 0. In the last row the relation is valid, but online state 2 removes the record.
    const Case cases[] = {
        {100, 1, true, 100}, {101, 0, true, 101}, {102, 1, true, 102}, {1100, 1, true, 100},
        {1000, 1, false, 0}, {0, 1, false, 0},    {100, 2, false, 0},
    };
    for (const Case& c : cases) {
        // Each case starts without relations. init also drops the fixture's recording listeners,
        // so events are not checked in this test.
        net.init();
        feed(friendChange("ann", "seed-a", 100, 1)); // an existing friend
        feed(friendChange("ann", "seed-a", c.received, c.online));
        // An ASSERT, so that at() below is not reached for a missing record.
        ASSERT_EQ(net.mFriends.count("ann"), c.kept ? 1u : 0u) << c.received << "/" << c.online;
        EXPECT_EQ(net.getRelation("ann"), c.title) << c.received;
        if (c.kept) {
            const FriendInfo& f = net.mFriends.at("ann");
            EXPECT_EQ(f.seedName, "seed-a");
            EXPECT_EQ(f.online_state, c.online);
            EXPECT_EQ(f.job, 102);
            EXPECT_EQ(f.gender, 200);
            EXPECT_EQ(f.level, 55);
            EXPECT_EQ(f.guild, "guild");
        }
    }
    // An unknown name gives 0, the same as a removed relation.
    EXPECT_EQ(net.getRelation("nobody"), 0);
}

TEST_F(Friends, ARenamedPlayerMovesToTheNewName) {
    feed(friendChange("old", "seed-1", 100, 1));
    feed(friendChange("other", "seed-2", 101, 1));
    // The seed name stays the same when a player is renamed: seed-1 arriving under a new name
    // removes the record under "old". The record with seed-2 is untouched.
    feed(friendChange("new", "seed-1", 100, 0));
    EXPECT_EQ(net.mFriends.count("old"), 0u);
    ASSERT_EQ(net.mFriends.count("new"), 1u);
    EXPECT_EQ(net.mFriends.at("new").online_state, 0);
    EXPECT_EQ(net.getRelation("other"), 101);
}

TEST_F(Friends, OfflineOfUnknownRelationUpdatesOnlyARecordWithoutSeed) {
    // A stranger met nearby: a record without a seed name, relation 0.
    std::optional<FriendInfo> met = net.getPlayerInfo("lead");
    ASSERT_TRUE(met);
    EXPECT_EQ(met->level, 42);
    EXPECT_EQ(met->job, 101);
    EXPECT_EQ(met->guild, "g2");
    EXPECT_EQ(met->online_state, 1);
    // Looking up a nearby player stores a record in mFriends, as the update below finds it there,
    // yet it still counts as no relation.
    EXPECT_EQ(net.getRelation("lead"), 0);
    EXPECT_FALSE(net.getPlayerInfo("nobody near"));
    EXPECT_FALSE(net.getPlayerInfo(""));

    // The message says level 55, but for a record without a seed name only the title and the
    // online state are taken. State 2 is stored as 0 and the level stays 42.
    feed(friendChange("lead", "seed-l", 100, 2));
    ASSERT_EQ(net.mFriends.count("lead"), 1u);
    EXPECT_EQ(net.mFriends.at("lead").title, 100);
    EXPECT_EQ(net.mFriends.at("lead").online_state, 0);
    EXPECT_EQ(net.mFriends.at("lead").level, 42); // the other fields stay
    EXPECT_FALSE(net.mFriends.at("lead").seedName);

    // With the same seed name, the record goes in step 2 and nothing builds it again.
    feed(friendChange("ann", "seed-a", 100, 1));
    feed(friendChange("ann", "seed-a", 100, 2));
    EXPECT_EQ(net.mFriends.count("ann"), 0u);
}

// The match in the recent list ends only that search: a blacklisted partner is still removed
// from the list and the relation screens still hear of the change.
TEST_F(Friends, AMatchInTheRecentListStopsOnlyItsSearch) {
    FriendInfo a, b;
    a.name = "ann";
    a.online_state = 1;
    b.name = "bob";
    b.online_state = 0;
    // The two partners differ in online state, so a change of either one can be told from the
    // other.
    net.chatRecent = {a, b};
    net.m_strPrivateChatTarget = "ann";

    // Bob goes from offline to online: one event for the recent list and one for the relation
    // screens.
    feed(friendChange("bob", "seed-b", 100, 1));
    EXPECT_EQ(net.chatRecent[1].online_state, 1);
    EXPECT_EQ(countOf(Notify::EVENT_CHAT_RECENT), 1u);
    EXPECT_EQ(countOf(Notify::EVENT_FRIEND_FRESH), 1u);

    events.clear();
    // Relation 102 is the blacklist. Ann's record in the recent list first changes its online
    // state and is then removed, which also clears her as the private chat target.
    feed(friendChange("ann", "seed-a", 102, 2));
    EXPECT_EQ(countOf(Notify::EVENT_CHAT_RECENT), 2u); // the online change, then the removal
    ASSERT_EQ(net.chatRecent.size(), 1u);
    EXPECT_EQ(net.chatRecent[0].name, "bob");
    EXPECT_FALSE(net.m_strPrivateChatTarget);
    EXPECT_EQ(countOf(Notify::EVENT_FRIEND_FRESH), 1u);
    // A relation change raises the event without fields; the separate fresh message below raises
    // the same event with an action.
    EXPECT_TRUE(eventsNamed(Notify::EVENT_FRIEND_FRESH)[0].fields.empty());

    feed(msg(NetProtocol::cResFriendFresh));
    EXPECT_EQ(eventsNamed(Notify::EVENT_FRIEND_FRESH).back().get<std::string>("action"), "fresh");
}

TEST_F(Friends, FriendApplicationsQueueOnceAndAShieldDropsThem) {
    feed(friendApply("ann"));
    feed(friendApply("bob"));
    // A repeated application neither adds an entry nor moves the old one to the front, so bob
    // stays first.
    feed(friendApply("ann"));
    const auto& list = net.tipsMsg["tip_friend"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["name"], "bob"); // newest first
    EXPECT_EQ(list[1]["name"], "ann");
    EXPECT_EQ(list[1]["title"], 0);
    EXPECT_EQ(list[1]["online_state"], 1);
    EXPECT_EQ(list[1]["level"], 30);
    EXPECT_EQ(list[1]["guild"], "gg");
    // The repeat raises the event too: three messages, three events, two entries.
    EXPECT_EQ(countOf(Notify::EVENT_SHOW_BOTTOM), 3u);

    events.clear();
    // The shield is a global variable. It is put back right after the one message it is meant for,
    // so the empty and the broken name below are refused for their own sake.
    G_ShieldAddFriend = 1;
    feed(friendApply("cid"));
    G_ShieldAddFriend = 0;
    feed(friendApply("")); // without the name it needs
    // A name with a line break is refused like an empty one.
    feed(friendApply("a\nb"));
    EXPECT_EQ(net.tipsMsg["tip_friend"].size(), 2u);
    EXPECT_EQ(countOf(Notify::EVENT_SHOW_BOTTOM), 0u);
    EXPECT_EQ(sentCount(), 0u);
}

TEST_F(Friends, TheRelationListKeepsItsCap) {
    // Five more distinct names than the cap allows, so the list has to hold at its limit.
    for (size_t i = 0; i < socialcap::kMaxFriends + 5; ++i)
        feed(friendChange("p" + std::to_string(i), "s" + std::to_string(i), 100, 1));
    EXPECT_EQ(net.mFriends.size(), socialcap::kMaxFriends);
    // A known name is still updated when the list is full.
    feed(friendChange("p0", "s0", 101, 1));
    EXPECT_EQ(net.getRelation("p0"), 101);
    for (int i = 0; i < 60; ++i)
        feed(friendApply("f" + std::to_string(i)));
    EXPECT_EQ(net.tipsMsg["tip_friend"].size(), socialcap::kMaxTipEntries);
    // With 60 applications the newest is at the front and the size is at the cap, so it is the
    // oldest entries that gave way.
    EXPECT_EQ(net.tipsMsg["tip_friend"][0]["name"], "f59");
}

TEST_F(Friends, RequestsWriteTheirFieldsInOrder) {
    net.FriendChange("ann", 102);
    core::ByteArray s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqFriendChange);
    EXPECT_EQ(s.readString(), "ann");
    EXPECT_EQ(s.readInt(), 102);

    net.AgreeInviteGroup("lead", 9);
    s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqAgreeInviteGroup);
    EXPECT_EQ(s.readString(), "lead");
    EXPECT_EQ(s.readInt(), 9);

    // Without a team, an invitation creates one first.
    uint64_t before = sentCount();
    net.InviteGroup("mate");
    // Two messages leave the client, the creation of the team and then the invitation; lastSent
    // sees the second.
    EXPECT_EQ(sentCount(), before + 2);
    s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqInviteGroup);
    EXPECT_EQ(s.readString(), "mate");
    // Any team id other than 0 means the player has a team, so only the invitation is sent.
    net.mCharacter.mGroupID = 4;
    before = sentCount();
    net.InviteGroup("mate");
    EXPECT_EQ(sentCount(), before + 1);
}

// ---------------------------------------------------------------- the own team

struct Team : Friends {
    Team() {
        // The first team message after a reset reports what already exists, silently.
        feed(groupChange("", {}));
        // The silent message still raises a list event, which must not be counted by the tests.
        events.clear();
    }
};

TEST_F(Team, TheFirstTeamMessageOfASessionIsSilent) {
    net.init();
    // init dropped the recording listeners, so they are registered again.
    record({std::string(Notify::EVENT_ADD_ALERT), std::string(Notify::EVENT_GROUP_LIST_CHANGED)});
    // Two members appear at once and no join is announced, while the list itself is filled and its
    // event raised as usual.
    feed(groupChange("lead", {{2, "lead"}, {1, "me"}}));
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(net.mGroupMembers.size(), 2u);
    EXPECT_EQ(countOf(Notify::EVENT_GROUP_LIST_CHANGED), 1u);
    EXPECT_FALSE(net.isFirstGetGroupInfoChange);
}

TEST_F(Team, CreatingATeamAnnouncesTheOwnName) {
    feed(groupChange("me", {{1, "me"}}));
    EXPECT_EQ(notices(), std::vector<std::string>{"me加入了队伍"});
    EXPECT_EQ(net.mCharacter.mGroupID, 7);
    EXPECT_EQ(net.mCharacter.mGroupLeader, "me");
    EXPECT_EQ(net.mCharacter.mGroupName, "team");
    EXPECT_TRUE(net.isGroupMember("me"));
    EXPECT_FALSE(net.isGroupMember("lead"));
    ASSERT_EQ(eventsNamed(Notify::EVENT_GROUP_LIST_CHANGED).size(), 1u);
    // The event's type field carries the id of the message that caused it, so a listener can tell
    // a new member list from a state update.
    EXPECT_EQ(eventsNamed(Notify::EVENT_GROUP_LIST_CHANGED)[0].get<int>("type"), NetProtocol::cNotifyGroupInfoChange);
}

TEST_F(Team, JoinsLeavesAndReplacements) {
    feed(groupChange("me", {{1, "me"}, {2, "lead"}, {3, "mate"}}));
    events.clear();

    // Same count, one member replaced: the newcomer only.
    feed(groupChange("me", {{1, "me"}, {2, "lead"}, {4, "new"}}));
    EXPECT_EQ(notices(), std::vector<std::string>{"new加入了队伍"});

    events.clear();
    feed(groupChange("me", {{1, "me"}}));
    // When the team shrinks there is one notice for each member who left, in the order of the old
    // list.
    EXPECT_EQ(notices(), (std::vector<std::string>{"lead离开了队伍", "new离开了队伍"}));

    feed(groupChange("me", {{1, "me"}, {2, "lead"}, {3, "mate"}}));
    events.clear();
    feed(groupChange("", {}));
    // An empty list means the player left: one notice about that instead of one for each former
    // member.
    EXPECT_EQ(notices(), std::vector<std::string>{"您已离开队伍"});
    EXPECT_TRUE(net.mGroupMembers.empty());
    EXPECT_EQ(net.mCharacter.mGroupLeader, "");
}

TEST_F(Team, ANewLeaderIsAnnouncedInsteadOfTheMembers) {
    feed(groupChange("me", {{1, "me"}, {2, "lead"}}));
    events.clear();
    // Both the leader and the members change here. The change of leader wins, so mate's joining is
    // not announced.
    feed(groupChange("lead", {{2, "lead"}, {1, "me"}, {3, "mate"}}));
    EXPECT_EQ(notices(), std::vector<std::string>{"您成功加入[lead]的队伍"});
}

TEST_F(Team, OtherPlayersNamesAreEscapedInTheNotices) {
    feed(groupChange("<b>x</b>", {{9, "<b>x</b>"}, {1, "me"}}));
    events.clear();
    // The leader is the same as before, so this message takes the path that announces joins, with
    // the raw name of the new member.
    feed(groupChange("<b>x</b>", {{9, "<b>x</b>"}, {1, "me"}, {8, "<i>y"}}));
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0], util::escapeRichText("<i>y") + "加入了队伍");
    // No opening bracket may be left, or the rich text label would read the name as markup.
    EXPECT_EQ(notices()[0].find('<'), std::string::npos);
}

TEST_F(Team, MemberStatesMergeByPositionAndKeepOldValuesOnRebuild) {
    feed(groupChange("me", {{1, "me"}, {2, "lead"}}));
    core::ByteArray st = msg(NetProtocol::cNotifyGroupState);
    // Group id 7 and three states for a team of two; the third has no member at its position and
    // is ignored.
    st.writeInt(7).writeInt(3);
    for (int k = 1; k <= 3; ++k) {
        // Each state's values depend on its place: the second gives 1000 * 2 = 2000 as maxhp, and
        // further on 30 + 2 = 32 as level.
        st.writeInt(k).writeInt64(1000 * k).writeInt64(900 * k).writeInt64(50 * k);
        st.writeInt(100).writeInt(30 + k).writeInt(7 * k).writeString("map" + std::to_string(k)).writeInt(200);
    }
    feed(st);
    ASSERT_EQ(net.mGroupMembers.size(), 2u);
    EXPECT_EQ(net.mGroupMembers[1].name, "lead");
    EXPECT_EQ(net.mGroupMembers[1].srcid, 2);
    EXPECT_EQ(net.mGroupMembers[1].maxhp, 2000);
    EXPECT_EQ(net.mGroupMembers[1].locateMap, "map2");
    EXPECT_EQ(eventsNamed(Notify::EVENT_GROUP_LIST_CHANGED).back().get<int>("type"), NetProtocol::cNotifyGroupState);

    // A rebuild in another order keeps each member's values by name.
    feed(groupChange("me", {{2, "lead"}, {1, "me"}}));
    EXPECT_EQ(net.mGroupMembers[0].name, "lead");
    // Lead was second when the states arrived and is first now. Level 32 moved along with the
    // name; a match by position would have given 31.
    EXPECT_EQ(net.mGroupMembers[0].level, 32);
    EXPECT_EQ(net.mGroupMembers[1].level, 31);
}

TEST_F(Team, NearbyTeamsAreKeptByGhost) {
    core::ByteArray m = msg(NetProtocol::cNotifyGroupInfo);
    m.writeInt(2).writeInt(5).writeString("t5").writeString("lead");
    feed(m);
    // The key is the ghost id 2, the first int of the message, and not the group id 5.
    ASSERT_EQ(net.nearByGroupInfo.count(2), 1u);
    EXPECT_EQ(net.nearByGroupInfo[2].group_id, 5);
    EXPECT_EQ(net.nearByGroupInfo[2].group_leader, "lead");
    EXPECT_EQ(net.nearByGroupInfo[2].group_name, "t5");
    core::ByteArray gone = msg(NetProtocol::cNotifyGroupInfo);
    // Group id 0 reports that this ghost has no team any more and removes the entry. It raises the
    // list event as well, which makes two.
    gone.writeInt(2).writeInt(0).writeString("").writeString("");
    feed(gone);
    EXPECT_EQ(net.nearByGroupInfo.count(2), 0u);
    EXPECT_EQ(countOf(Notify::EVENT_GROUP_LIST_CHANGED), 2u);
}

TEST_F(Team, NameLabelsAreDrawnAgainForDrawnGhostsOnly) {
    std::vector<int64_t> drawn;
    // Takes the place of the script function that draws name labels and records its first
    // argument, the ghost id.
    core::ScriptEvents::getInstance().registerFunction("updateNameColor", [&](const core::Args& a) {
        drawn.push_back(core::toInt(a.at(0)));
        return core::Value();
    });
    core::ByteArray team = msg(NetProtocol::cNotifyTeamInfo);
    team.writeInt(2).writeInt(5).writeString("t");
    feed(team);
    core::ByteArray away = msg(NetProtocol::cNotifyTeamInfo);
    // No ghost 77 is drawn, so no label call may follow.
    away.writeInt(77).writeInt(5).writeString("t");
    feed(away);
    EXPECT_EQ(drawn, std::vector<int64_t>{2});

    // Joining another leader's team draws every member again.
    drawn.clear();
    feed(groupChange("lead", {{2, "lead"}, {1, "me"}, {99, "out of view"}}));
    // The order is that of the member list in the message. Member 99 has no drawn ghost and is
    // skipped.
    EXPECT_EQ(drawn, (std::vector<int64_t>{2, 1}));
    core::ByteArray near = msg(NetProtocol::cNotifyGroupInfo);
    near.writeInt(3).writeInt(5).writeString("t").writeString("lead");
    feed(near);
    EXPECT_EQ(drawn.back(), 3);
}

TEST_F(Team, InvitationsFollowTheGroupSetting) {
    // Default (2): queued; a second invitation of the same leader replaces the first at the end.
    feed(invite("lead", 5));
    feed(invite("mate", 6));
    feed(invite("lead", 8));
    const auto& list = net.tipsMsg["tip_group"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["name"], "mate");
    // Unlike the friend applications, invitations are appended, and a repeat moves to the end with
    // its new group id 8.
    EXPECT_EQ(list[1]["name"], "lead");
    EXPECT_EQ(list[1]["group_id"], 8);
    EXPECT_EQ(list[1]["msgType"], "invite");
    // Level and power are not part of the invitation; they come from the inviting player's ghost
    // nearby.
    EXPECT_EQ(list[1]["level"], 42);
    EXPECT_EQ(list[1]["power"], 2000);
    EXPECT_EQ(list[1]["state"], 2);
    EXPECT_EQ(countOf(Notify::EVENT_SHOW_BOTTOM), 3u);
    EXPECT_EQ(sentCount(), 0u);

    // A leader who is not near is dropped, whatever the setting.
    events.clear();
    feed(invite("far away", 3));
    EXPECT_EQ(net.tipsMsg["tip_group"].size(), 2u);

    // With setting 1 an invitation is accepted at once, but one from a leader who is not near
    // still gets no answer.
    UserConfig::setInfos("GroupType", 1, "Data");
    feed(invite("far away", 3));
    EXPECT_EQ(sentCount(), 0u);
    feed(invite("lead", 11));
    EXPECT_EQ(sentCount(), 1u);
    core::ByteArray s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqAgreeInviteGroup);
    EXPECT_EQ(s.readString(), "lead");
    EXPECT_EQ(s.readInt(), 11);

    // With setting 3 an invitation is dropped: nothing sent, nothing queued, no event.
    UserConfig::setInfos("GroupType", 3, "Data");
    feed(invite("mate", 12));
    EXPECT_EQ(sentCount(), 1u);
    EXPECT_EQ(countOf(Notify::EVENT_SHOW_BOTTOM), 0u);
    EXPECT_EQ(net.tipsMsg["tip_group"].size(), 2u);
}

TEST_F(Team, ApplicationsAlwaysWaitForTheLeader) {
    UserConfig::setInfos("GroupType", 3, "Data"); // drops invitations, not applications
    core::ByteArray m = msg(NetProtocol::cNotifyJoinGroupToLeader);
    m.writeString("mate");
    feed(m);
    feed(invite("mate", 4));
    // The same applicant again leaves one entry. The invitation fed in between was dropped by
    // setting 3 and adds none.
    feed(m);
    EXPECT_EQ(net.m_strApplyerName, "mate");
    const auto& list = net.tipsMsg["tip_group"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["msgType"], "apply");
    // An application names only the player, so there is no group id to store.
    EXPECT_FALSE(list[0].contains("group_id"));

    core::ByteArray far = msg(NetProtocol::cNotifyJoinGroupToLeader);
    far.writeString("stranger");
    feed(far);
    // The applicant's name is remembered even when the player is not near; only the queue entry
    // needs the nearby ghost.
    EXPECT_EQ(net.m_strApplyerName, "stranger");
    EXPECT_EQ(net.tipsMsg["tip_group"].size(), 1u);
}

} // namespace net_client_friend_test
