// Skills: the cast request with its checks, cool-downs, charged strikes, descriptions, learned
// skills, the shortcut bar and the skill red dot.
#include "NetOwnFixture.h"

#include "app/zuvek/GameSkillRules.h"
#include "support/GamePeer.h"
#include "support/Polling.h"

namespace net_client_skill_test {

using namespace nettest;
using nlohmann::json;

constexpr int kAttack = Const::SKILL_TYPE_YiBanGongJi;

// The helpers below feed the client the messages a server would send, while UseSkill() runs as the
// player's own action. Local casts land in casts through the replaced actionUseSkill link, so a
// test can tell a request that was sent from a cast that was also played.
struct Skill : OwnFixture {
    Skill() {
        record({std::string(Notify::EVENT_SKILL_COOLDOWN), std::string(Notify::EVENT_SKILL_CHANGE),
                std::string(Notify::EVENT_SKILL_STATE), std::string(Notify::EVENT_SHOW_TIPS),
                std::string(Notify::EVENT_FLY_NEW_SKILL), std::string(Notify::EVENT_SKILL_LEVEL_UP),
                std::string(Notify::EVENT_SET_SHORTCUT), std::string(Notify::EVENT_SHOW_REDPOINT),
                std::string(Notify::EVENT_REMOVE_REDPOINT)});
        // Each cast is kept as effect type, x, y, target, effect resource and level. The target is
        // converted because brace initialisation does not allow an unsigned variable to narrow to
        // int.
        net.links.actionUseSkill = [this](int type, int x, int y, uint32_t target, int res, int level) {
            casts.push_back({type, x, y, int(target), res, level});
        };
    }
    // Cool-downs are in milliseconds, while the test clock advances in seconds. The defaults cost
    // 5 MP and lock the skill for 1000 ms, so a test that casts twice without moving the clock
    // passes 0 for both.
    void desp(int id, const std::string& name = "技能", int mp = 5, int cd = 1000, int publicCd = 500,
              int needExp = 0) {
        core::ByteArray m = msg(NetProtocol::cNotifySkillDesp);
        writeSkillDesp(m, id, name, mp, cd, publicCd, needExp);
        feed(m);
    }
    // Level 0 takes the skill's description out of the list, and param carries the on or off state
    // of switchable skills, with 0 for off.
    void learn(int id, int level, int exp = 0, int param = 0) {
        core::ByteArray m = msg(NetProtocol::cNotifySkillChange);
        m.writeInt(id).writeInt(level).writeInt(exp).writeInt(param);
        feed(m);
    }
    // The result comes before the skill id. The tests use 9 to arm a charged strike, 7 to disarm
    // it and 3 as a result that leaves it alone.
    void answer(int result, int id) {
        core::ByteArray m = msg(NetProtocol::cResUseSkill);
        m.writeInt(result).writeInt(id);
        feed(m);
    }
    // Call addOwn() first: the main ghost must exist to hold the value.
    void setMp(int64_t mp) { core::NativeNetClient::getInstance().getMainGhost()->setNetValue(Const::net_mp, mp); }
    std::vector<std::string> despNames() const {
        std::vector<std::string> out;
        for (const auto& d : net.m_skillsDesp)
            out.push_back(d.mName);
        return out;
    }
    std::vector<std::array<int, 6>> casts;
};

TEST_F(Skill, TooLittleMpRefusesWithItsNoticeAndChangesNothing) {
    addOwn();
    desp(401, "火球", 20);
    learn(401, 1);
    setMp(19);
    const int64_t tag = net.mSkillSendTag;
    const uint64_t sent = sentCount();
    net.UseSkill(401, 12, 10, 0);
    EXPECT_EQ(notices("alert"), std::vector<std::string>{"MP不够.无法释放技能"});
    EXPECT_EQ(sentCount(), sent);
    EXPECT_EQ(net.mSkillSendTag, tag);
    // at() throws on a missing key, so these entries must already exist with 0 before the first
    // cast.
    EXPECT_EQ(net.mSkillCDTime.at(401), 0);
    EXPECT_EQ(net.mPublicCDTime.at(401), 0);
    EXPECT_TRUE(eventsNamed(Notify::EVENT_SKILL_COOLDOWN).empty());
    // Without a main role module nothing happens at all.
    net.links.mainRole = nullptr;
    // MP is still 19 here, so a second notice would appear if the MP check ran before the check
    // for the role module.
    net.UseSkill(401, 12, 10, 0);
    EXPECT_EQ(notices("alert").size(), 1u);
}

TEST_F(Skill, CastRequestLayoutTagsAndCoolDowns) {
    addOwn();
    setMp(100);
    desp(401, "火球", 20, 1000, 500);
    learn(401, 3);
    game::initTime = host::Clock::millis();
    host::Clock::advance(2.5);
    const int64_t n = net.mSkillSendTag;
    net.UseSkill(401, 40, 40, 0);
    core::ByteArray first = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqUseSkill);
    EXPECT_EQ(first.readInt(), 401);
    EXPECT_EQ(first.readInt(), 40);
    EXPECT_EQ(first.readInt(), 40);
    EXPECT_EQ(first.readUInt(), 0u);
    EXPECT_EQ(first.readInt(), n + 1);
    EXPECT_EQ(first.readInt(), 2500) << "milliseconds since the connection";
    EXPECT_EQ(first.available(), 0u);
    // Target 0: the local cast plays whatever the distance.
    ASSERT_EQ(casts.size(), 1u);
    // 7 and 8 are the effect type and resource that writeSkillDesp() puts in each description, and
    // 3 is the learned level. The skill id 401 is not handed to the local cast.
    EXPECT_EQ(casts[0], (std::array<int, 6>{7, 40, 40, 0, 8, 3}));
    EXPECT_EQ(eventsNamed(Notify::EVENT_SKILL_COOLDOWN)[0]->get<int>("type"), 401);
    EXPECT_EQ(net.mSkillCDTime.at(401), host::Clock::millis());

    // Inside the cool-down: silent refusal.
    const uint64_t sent = sentCount();
    // At 900 ms the public cool-down of 500 has run out but the skill's own 1000 has not, so this
    // refusal comes from the skill's own one.
    host::Clock::advance(0.9);
    net.UseSkill(401, 40, 40, 0);
    EXPECT_EQ(sentCount(), sent);
    EXPECT_TRUE(notices("alert").empty());
    // 900 + 100 reaches the full 1000 ms, and a cool-down that has just run out no longer blocks.
    host::Clock::advance(0.1);
    net.UseSkill(401, 40, 40, 0);
    core::ByteArray second = lastSent();
    second.readInt();
    second.readInt();
    second.readInt();
    second.readUInt();
    // The refused attempt in between used up no tag, so the second request follows directly on n +
    // 1.
    EXPECT_EQ(second.readInt(), n + 2);
    game::initTime.reset();
}

TEST_F(Skill, NormalAttackTurnsFirstOtherSkillsDoNot) {
    testsupport::GamePeer peer;
    bool up = false;
    // A real local connection is used because the order of several messages matters here, and
    // lastSent() gives just the latest one.
    sockets.startSocketAsync("127.0.0.1", peer.port(), [&](bool ok) { up = ok; });
    ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return up; }));
    addOwn(1, 10, 10);
    setMp(100);
    desp(kAttack, "攻击", 0, 0, 0);
    desp(401, "火球", 0, 0, 0);
    learn(kAttack, 1);
    net.UseSkill(kAttack, 5, 10, 0); // to the left while facing right
    net.UseSkill(401, 5, 10, 0);
    ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return peer.messageCount() >= 3; }));
    std::vector<core::ByteArray> got = peer.messages();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].readUShort(), NetProtocol::cReqTurn);
    EXPECT_EQ(got[0].readInt(), Const::DIR_LEFT);
    EXPECT_EQ(got[1].readUShort(), NetProtocol::cReqUseSkill);
    EXPECT_EQ(got[1].readInt(), kAttack);
    EXPECT_EQ(got[2].readUShort(), NetProtocol::cReqUseSkill);
    EXPECT_EQ(got[2].readInt(), 401);
    EXPECT_EQ(role.mDir, Const::DIR_LEFT);
    EXPECT_EQ(casts.size(), 1u) << "the unlearned skill goes out without a local cast";

    // The skill book's toggle at the own tile turns up when facing elsewhere.
    desp(Const::SKILL_TYPE_CiShaJianShu, "刺杀", 0, 0, 0);
    // The target tile 10, 10 is the role's own, so no direction can be derived from it; the role
    // still faces left from the attack and is turned up.
    net.UseSkill(Const::SKILL_TYPE_CiShaJianShu, 10, 10, 0);
    ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return peer.messageCount() >= 5; }));
    core::ByteArray turn = peer.messages()[3];
    EXPECT_EQ(turn.readUShort(), NetProtocol::cReqTurn);
    EXPECT_EQ(turn.readInt(), Const::DIR_UP);
    sockets.stopSocket();
}

TEST_F(Skill, ChargedStrikesArmAndDisarm) {
    const int liehuo = Const::SKILL_TYPE_LieHuoJianFa, potian = Const::SKILL_TYPE_PoTianZhan;
    answer(9, liehuo);
    EXPECT_FALSE(net.mLiehuoAction) << "dropped without the main role";
    addOwn();
    host::Clock::advance(3);
    answer(9, liehuo);
    EXPECT_TRUE(net.mLiehuoAction);
    EXPECT_EQ(net.mLiehuoType, liehuo);
    EXPECT_EQ(net.mSkillCDTime.at(liehuo), host::Clock::millis());
    EXPECT_EQ(net.mPublicCDTime.at(liehuo), host::Clock::millis());
    EXPECT_EQ(eventsNamed(Notify::EVENT_SKILL_COOLDOWN).size(), 1u);
    answer(7, potian);
    EXPECT_EQ(net.mLiehuoType, liehuo);
    answer(3, liehuo);
    EXPECT_TRUE(net.mLiehuoAction);
    answer(7, liehuo);
    EXPECT_FALSE(net.mLiehuoAction);
    EXPECT_EQ(net.mLiehuoType, 0);
    // One change event for each of the four answers since addOwn(): 9, 7 for the other skill, 3
    // and 7. The answer before it was dropped and adds none.
    EXPECT_EQ(eventsNamed(Notify::EVENT_SKILL_CHANGE).size(), 4u);
    // A learned-skill change with parameter 0 disarms the armed strike too.
    answer(9, potian);
    learn(potian, 1, 0, 0);
    EXPECT_FALSE(net.mLiehuoAction);
}

TEST_F(Skill, DescriptionsReplaceInPlaceAndLevelZeroTakesThemOut) {
    for (int id : {401, 402, 403, 404, 405})
        desp(id, "s" + std::to_string(id));
    desp(402, "again");
    EXPECT_EQ(despNames(), (std::vector<std::string>{"s401", "again", "s403", "s404", "s405"}));
    learn(403, 0);
    EXPECT_EQ(despNames(), (std::vector<std::string>{"s401", "again", "s404", "s405"}));
    // Taking out 403 moves 405 from index 4 to 3, and the lookup by id still has to find it.
    EXPECT_EQ(game::getSkillDesp(net.m_skillsDesp, 405)->mName, "s405");
    EXPECT_EQ(net.m_netSkill.at(403).mLevel, 0) << "the learned record is kept";
}

TEST_F(Skill, NewSkillsLevelUpsAndSwitchStates) {
    bool stopped = false;
    net.links.stopAutoFight = [&](bool) { stopped = true; };
    game::isNewSkill = false;
    desp(401, "火球");
    learn(401, 1);
    auto tips = eventsNamed(Notify::EVENT_SHOW_TIPS);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->fields, json::parse(R"({"str":"newSkill","skillId":401,"skillName":"火球"})"));
    EXPECT_EQ(eventsNamed(Notify::EVENT_FLY_NEW_SKILL)[0]->fields, json::parse(R"({"skillId":401,"position":[0,0]})"));
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(game::isNewSkill);
    events.clear();
    learn(401, 2);
    EXPECT_TRUE(eventsNamed(Notify::EVENT_SHOW_TIPS).empty());
    EXPECT_EQ(eventsNamed(Notify::EVENT_SKILL_LEVEL_UP).size(), 1u);
    learn(402, 1); // no description yet: an empty name
    // The default x tells a missing field from one that is present and empty.
    EXPECT_EQ(eventsNamed(Notify::EVENT_SHOW_TIPS)[0]->get<std::string>("skillName", "x"), "");

    learn(Const::SKILL_TYPE_BanYueWanDao, 1, 0, 2);
    EXPECT_TRUE(net.m_bBanYueOn);
    learn(Const::SKILL_TYPE_BanYueWanDao, 1, 0, 0);
    EXPECT_FALSE(net.m_bBanYueOn);
    learn(Const::SKILL_TYPE_CiShaJianShu, 1, 0, 1);
    EXPECT_TRUE(net.m_bCiShaOn);
    EXPECT_EQ(eventsNamed(Notify::EVENT_SKILL_STATE).size(), 3u);
    game::isNewSkill = false;
}

TEST_F(Skill, RedDotNeedsExperienceLevelAndAnAvatar) {
    desp(401, "火球", 5, 0, 0, 0);
    learn(401, 1, 5);
    EXPECT_TRUE(eventsNamed(Notify::EVENT_SHOW_REDPOINT).empty() && eventsNamed(Notify::EVENT_REMOVE_REDPOINT).empty())
        << "no main avatar: no change";
    addOwn();
    core::NativeNetClient::getInstance().getMainGhost()->setNetValue(Const::net_level, int64_t(10));
    events.clear();
    learn(401, 1, 5);
    ASSERT_EQ(eventsNamed(Notify::EVENT_SHOW_REDPOINT).size(), 1u);
    EXPECT_EQ(events.back().fields, json::parse(R"({"lv":2022,"index":1})"));
    EXPECT_TRUE(net.skillRed.at(401));
    events.clear();
    learn(401, 1, 0); // no experience: never a dot, even when none is needed
    EXPECT_EQ(eventsNamed(Notify::EVENT_REMOVE_REDPOINT).size(), 1u);
    EXPECT_FALSE(net.skillRed.at(401));
}

TEST_F(Skill, ShortcutsLoadAndSaveTheUsedSlots) {
    core::ByteArray m = msg(NetProtocol::cNotifyLoadShortcut);
    // Three entries of three numbers each, the slot first: 2, 2, 401, then 3, 1, 0, then 5, 1,
    // 1001. Slot 3 ends in 0 and counts as unused, so saving writes two entries.
    m.writeInt(3).writeInt(2).writeInt(2).writeInt(401).writeInt(3).writeInt(1).writeInt(0);
    m.writeInt(5).writeInt(1).writeInt(1001);
    feed(m);
    EXPECT_EQ(eventsNamed(Notify::EVENT_SET_SHORTCUT).size(), 1u);
    EXPECT_EQ(net.mShortCut.at(5).itemnum, 1);
    net.SaveShortcut(true);
    core::ByteArray sent = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqSaveShortcut);
    EXPECT_EQ(sent.readInt(), 2);
    for (int v : {2, 2, 401, 5, 1, 1001})
        EXPECT_EQ(sent.readInt(), v);
    EXPECT_EQ(sent.available(), 0u);
    // Passing true saves without raising the event; the call without an argument below raises it.
    EXPECT_EQ(eventsNamed(Notify::EVENT_SET_SHORTCUT).size(), 1u);
    net.SaveShortcut();
    EXPECT_EQ(eventsNamed(Notify::EVENT_SET_SHORTCUT).size(), 2u);

    // A slot outside the bar makes the whole message inconsistent.
    core::ByteArray bad = msg(NetProtocol::cNotifyLoadShortcut);
    // Slot 7 is within the bar and comes before the bad slot 17, so its absence shows that one bad
    // entry discards the good ones as well.
    bad.writeInt(2).writeInt(7).writeInt(2).writeInt(9).writeInt(17).writeInt(2).writeInt(9);
    feed(bad);
    EXPECT_EQ(net.mShortCut.count(7), 0u);
}

} // namespace net_client_skill_test
