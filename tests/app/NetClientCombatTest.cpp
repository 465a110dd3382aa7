// Combat traffic: injuries, deaths, buffs and their remaining time, status definitions, the attack
// mode, relive, monster owners and the escort-cart robbery tip.
#include "NetOwnFixture.h"

#include "app/util/Services.h"

namespace net_client_combat_test {

using namespace nettest;
using nlohmann::json;

// The buff definitions go into a shared native client and cover ids 1 to 3. Id 9 stays undefined,
// and tests use it as the unknown buff.
struct Combat : OwnFixture {
    Combat() {
        record({std::string(Notify::EVENT_SELF_HPMP_CHANGE), std::string(Notify::EVENT_BUFF_CHANGE),
                std::string(Notify::EVENT_ATTACKMODE_CHANGE), std::string(Notify::EVENT_PLAYER_RELIVE),
                std::string(Notify::EVENT_MONSTER_OWNER_CHANGE), std::string(Notify::EVENT_SHOW_BOTTOM),
                std::string(Notify::EVENT_PUSH_DART_DATA)});
        auto& native = core::NativeNetClient::getInstance();
        for (int id : {1, 2, 3})
            native.setBuffDef(core::BuffDef{id, 11, id, "buff" + std::to_string(id), "d", "i"});
    }
    // A test may install a map lookup that refers to its own local variable; resetting the
    // services keeps it from being called after that variable is gone.
    ~Combat() override { util::resetServices(); }
    // Feeds one buff message. As the tests use it, op 1 adds, 2 replaces, 3 switches off, 4
    // switches on and 0 removes; left is the remaining time in seconds.
    void buffChange(int32_t ghost, int buff, int op, double left) {
        core::ByteArray m = msg(NetProtocol::cNotifyBuffChange);
        m.writeInt(ghost).writeInt(buff).writeInt(op).writeDouble(left);
        feed(m);
    }
    // Feeds a list with one cart. The robbers are comma-separated, with the latest at the end.
    void carts(const std::string& owner, int stolen, int total, int remain, const std::string& robbers) {
        core::ByteArray m = msg(NetProtocol::cNotifyListChargeDart);
        m.writeInt(1).writeString(owner).writeInt(1).writeInt(60).writeInt(600).writeInt(9999);
        m.writeInt(stolen).writeInt(total).writeInt(remain).writeInt(0).writeString(robbers);
        feed(m);
    }
};

TEST_F(Combat, BuffsAddReplaceSwitchAndTellTheirTimeLeft) {
    addOwn(0x80000005u);
    const int32_t own = int32_t(0x80000005u); // the own id above 2^31 as the signed int of the wire
    buffChange(own, 1, 1, 60);
    const NetBuff& b = net.mNetBuff.at(0x80000005u).at(1);
    EXPECT_EQ(b.buffdef.name, "buff1");
    EXPECT_TRUE(b.enable);
    host::Clock::advance(15);
    // 60 seconds on arrival minus the 15 advanced leaves 45. The remaining time is computed from
    // the arrival time and the clock, not counted down in the entry.
    EXPECT_DOUBLE_EQ(net.mNetBuff.at(0x80000005u).at(1).remaining(host::Clock::wallSeconds()), 45);
    buffChange(own, 1, 2, 30); // replaced, with a new arrival time
    EXPECT_EQ(net.mNetBuff.at(0x80000005u).at(1).starttime, host::Clock::wallSeconds());
    // Switching off keeps the entry in the table, so it can be switched on again without being
    // added anew.
    buffChange(own, 1, 3, 0);
    EXPECT_FALSE(net.mNetBuff.at(0x80000005u).at(1).enable);
    buffChange(own, 1, 4, 0);
    EXPECT_TRUE(net.mNetBuff.at(0x80000005u).at(1).enable);
    buffChange(own, 9, 1, 10); // no definition: nothing stored, the event still goes
    EXPECT_EQ(net.mNetBuff.at(0x80000005u).count(9), 0u);
    // Five events: add, replace, off, on and the undefined buff. The id appears unsigned,
    // 2147483653, although it travelled as a negative int.
    auto changes = eventsNamed(Notify::EVENT_BUFF_CHANGE);
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes[0]->fields, json::parse(R"({"srcId":2147483653,"opCode":1})"));
    // Removing the last buff leaves an empty table behind; at() would throw if the table itself
    // were gone.
    buffChange(own, 1, 0, 0);
    EXPECT_TRUE(net.mNetBuff.at(0x80000005u).empty());

    // Another ghost: a table is made even for a removal, but no event.
    events.clear();
    buffChange(77, 2, 0, 0);
    EXPECT_TRUE(net.mNetBuff.count(77));
    EXPECT_TRUE(events.empty());
}

TEST_F(Combat, BuffListAddsAndKeepsTheOthers) {
    addOwn(1);
    buffChange(1, 3, 1, 100);
    // The list brings buffs 1, 2 and the undefined 9. Buff 3 was there before and stays, so three
    // entries remain. The closing event has no opCode, since it stands for a whole list.
    core::ByteArray m = msg(NetProtocol::cNotifyListBuff);
    m.writeInt(1).writeInt(3).writeInt(1).writeDouble(5).writeInt(2).writeDouble(6).writeInt(9).writeDouble(7);
    feed(m);
    const auto& table = net.mNetBuff.at(1);
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.at(2).timeRemain, 6);
    EXPECT_EQ(table.count(9), 0u);
    EXPECT_EQ(events.back().fields, json::parse(R"({"srcId":1})"));
}

TEST_F(Combat, AttackModeRefusedOnTheBattlefieldAndConfirmedByTheServer) {
    std::string map = "zozozeBattle";
    // The lookup reads the local variable on each call, so assigning to map below moves the player
    // off the battlefield.
    util::services().mapId = [&] { return map; };
    const uint64_t sent = sentCount();
    net.ChangeAttackMode(101);
    EXPECT_EQ(notices("alert"), std::vector<std::string>{"PK战场不可以切换攻击模式"});
    EXPECT_EQ(sentCount(), sent);
    map = "10001";
    net.ChangeAttackMode(101);
    core::ByteArray req = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqChangeAttackMode);
    EXPECT_EQ(req.readInt(), 101);
    EXPECT_EQ(net.mAttackMode, 0) << "only the answer changes the mode";

    // Feeds the server's answer and returns the event's flag. The second answer repeats mode 101
    // and reports false, which also proves that an unchanged mode still raises an event.
    auto answer = [&](int mode) {
        core::ByteArray m = msg(NetProtocol::cResChangeAttackMode);
        m.writeInt(mode);
        feed(m);
        return events.back().get<bool>("modeChange");
    };
    EXPECT_TRUE(answer(101));
    EXPECT_FALSE(answer(101));
    EXPECT_EQ(net.mAttackMode, 101);
}

TEST_F(Combat, InjuryMarksTheGhostAndHandsTheAttackerOn) {
    std::vector<uint32_t> attackers;
    net.links.handleAttacked = [&](uint32_t a) { attackers.push_back(a); };
    addOwn(1);
    core::NativeNetClient::getInstance().addGhost(5, Const::GHOST_MONSTER, 12, 12, "wolf");
    // The start time is taken before the clock moves, so 2000 milliseconds have passed when the
    // injuries arrive.
    game::initTime = host::Clock::millis();
    host::Clock::advance(2);
    auto injury = [&](uint32_t id, int delay) {
        core::ByteArray m = msg(NetProtocol::cNotifyInjury);
        m.writeUInt(id).writeInt64(70).writeInt(4).writeInt64(-30).writeInt(delay).writeUInt(9).writeInt(0).writeInt(0);
        feed(m);
    };
    injury(5, 500);
    auto wolf = core::NativeNetClient::getInstance().getGhostByID(5);
    // The 2000 elapsed plus the delay of 500 divided by 1000 gives 2000.5.
    EXPECT_DOUBLE_EQ(std::get<double>(wolf->NetAttr(Const::net_attacked_time)), 2000.5);
    EXPECT_TRUE(eventsNamed(Notify::EVENT_SELF_HPMP_CHANGE).empty());
    // Only an injury to the own ghost raises the event and hands on the attacker. The wolf's
    // injury named attacker 9 as well, yet the list ends with a single entry.
    injury(1, 0);
    ASSERT_EQ(eventsNamed(Notify::EVENT_SELF_HPMP_CHANGE).size(), 1u);
    EXPECT_EQ(events.back().fields["param"], json::parse(R"({"srcid":1,"hp":70,"power":4})"));
    EXPECT_EQ(attackers, std::vector<uint32_t>{9});
    // The start time is a global and would carry over into later tests.
    game::initTime.reset();
}

TEST_F(Combat, DeathsReliveCountDownOwnersStatusAndPet) {
    int picks = 0;
    // Counts only the calls that pass true for autoFight.
    net.links.doAutoPick = [&](bool autoFight) { picks += autoFight; };
    core::ByteArray die = msg(NetProtocol::cNotifyDie);
    die.writeUInt(44).writeInt(0);
    feed(die);
    EXPECT_EQ(picks, 0) << "no main role module";
    addOwn(1);
    feed(die);
    EXPECT_EQ(picks, 1) << "any death starts a pick-up pass";

    // Ghost 2 is not the player, so its revival raises no event; the same message with the own id
    // 1 does.
    core::ByteArray relive = msg(NetProtocol::cResRelive);
    relive.writeInt(2);
    feed(relive);
    EXPECT_TRUE(eventsNamed(Notify::EVENT_PLAYER_RELIVE).empty());
    core::ByteArray mine = msg(NetProtocol::cResRelive);
    mine.writeInt(1);
    feed(mine);
    EXPECT_EQ(eventsNamed(Notify::EVENT_PLAYER_RELIVE).size(), 1u);

    core::ByteArray owner = msg(NetProtocol::cNotifyMonExpHiterChange);
    owner.writeInt(300).writeInt(1).writeString("我");
    feed(owner);
    ASSERT_NE(net.getMonsterOwner(300), nullptr);
    EXPECT_EQ(net.getMonsterOwner(300)->name, "我");
    EXPECT_EQ(events.back().get<uint32_t>("srcid"), 300u);
    EXPECT_EQ(net.getMonsterOwner(301), nullptr);

    // Definitions are stored under status id times 100 plus level, here 5 * 100 + 10 = 510. Levels
    // must stay below 100, or level 100 of status 5 would share key 600 with level 0 of status 6.
    core::ByteArray status = msg(NetProtocol::cNotifyStatusDef);
    status.writeInt(5).writeInt(1);
    writeRun(status, "iiiiiilliiiilliliiz");
    feed(status);
    ASSERT_EQ(net.mStatusDesp.count(5 * 100 + 10), 1u) << "level 10 of status 5";
    EXPECT_EQ(net.mStatusDesp.at(510).mStatusID, 5);

    // 0 is a state the server can send, so -1 marks that none has arrived yet.
    EXPECT_EQ(net.mSlaveState, -1) << "no pet state before the server's";
    core::ByteArray pet = msg(NetProtocol::cNotifySlaveState);
    pet.writeInt(0);
    feed(pet);
    EXPECT_EQ(net.mSlaveState, 0);
}

TEST_F(Combat, EscortCartRobberyTip) {
    net.mFriends["friendly"].title = 50;
    net.stolenTimes = 0;
    carts("me", 2, 900, 600, ",a,b");
    EXPECT_TRUE(net.tipsMsg["tip_car_robbed"].empty()) << "no main avatar";
    // The count must stay untouched without an avatar; otherwise the same list, fed again below,
    // would look already known and give no tip.
    EXPECT_EQ(net.stolenTimes, 0);
    addOwn(1, 10, 10, "me");
    carts("me", 2, 900, 600, ",a,b");
    ASSERT_EQ(net.tipsMsg["tip_car_robbed"].size(), 1u);
    // The loss is spread over the robberies: (900 - 600) / 2 = 150. The name is the last one in
    // the list.
    EXPECT_EQ(net.tipsMsg["tip_car_robbed"][0], json::parse(R"({"name":"b","robMoney":150.0})"));
    EXPECT_EQ(eventsNamed(Notify::EVENT_SHOW_BOTTOM).size(), 1u);
    carts("me", 2, 900, 600, ",a,b");
    EXPECT_EQ(net.tipsMsg["tip_car_robbed"].size(), 1u) << "the same list adds no second tip";
    carts("other", 3, 900, 600, ",a,b,c");
    EXPECT_EQ(net.tipsMsg["tip_car_robbed"].size(), 1u) << "not the player's cart";
    carts("me", 3, 900, 600, ",a,b,friendly");
    EXPECT_EQ(net.tipsMsg["tip_car_robbed"].size(), 1u) << "a quiet contact robbed it";

    // The next cart's first robbery: a tip only when the held count differs.
    net.stolenTimes = 1;
    // The message reports one robbery and the held count is already 1, so no tip is added. With 2
    // held, the same message adds one.
    carts("me", 1, 100, 50, "x");
    EXPECT_EQ(net.tipsMsg["tip_car_robbed"].size(), 1u);
    net.stolenTimes = 2;
    carts("me", 1, 100, 50, "x");
    ASSERT_EQ(net.tipsMsg["tip_car_robbed"].size(), 2u);
    // The tip takes the name after the last comma, so a list without a comma gives an empty name,
    // while the pushed cart data still carries "x".
    EXPECT_EQ(net.tipsMsg["tip_car_robbed"][1]["name"], "");
    auto data = eventsNamed(Notify::EVENT_PUSH_DART_DATA);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data.back()->fields["data"][0]["robName"], "x");
}

} // namespace net_client_combat_test
