// Attributes, money, experience, level, HP/MP, models and server parameters of the own character.
#include "NetOwnFixture.h"

namespace net_client_attr_test {

using namespace nettest;
using nlohmann::json;

// Base of the tests for the own character's values. The constructor names the events to record, so
// a test that checks a further event has to add it there.
struct Attr : OwnFixture {
    Attr() {
        record({std::string(Notify::EVENT_GAME_MONEY_CHANGE), std::string(Notify::EVENT_EXP_CHANGE),
                std::string(Notify::EVENT_LEVEL_CHANGE), std::string(Notify::EVENT_SELF_HPMP_CHANGE),
                std::string(Notify::EVENT_ATTRIBUTE_CHANGE), std::string(Notify::EVENT_POWER_CHANGE)});
    }
    // Builds one money push: five totals followed by five changes, all 64-bit, written in the
    // order given.
    void money(std::array<int64_t, 5> totals, std::array<int64_t, 5> changes) {
        core::ByteArray m = msg(NetProtocol::cNotifyGameMoneyChange);
        for (int64_t v : totals)
            m.writeInt64(v);
        for (int64_t v : changes)
            m.writeInt64(v);
        feed(m);
    }
    // A notice is a list of [text, colour] pairs; this builds the list with a single pair.
    static json seg(const std::string& text, const std::string& colour) { return json::array({{text, colour}}); }
    // The notices are parsed before comparison, so only their content counts and not the spacing
    // of the JSON text.
    std::vector<json> rightNotices() const {
        std::vector<json> out;
        for (const auto& t : notices("right"))
            out.push_back(json::parse(t));
        return out;
    }
};

TEST_F(Attr, MoneyTotalsAndNoticesInTheirOrder) {
    // Changes on the wire: gold, ingots, bound gold, bound ingots, dragon stones.
    money({10, 20, 30, 40, 50}, {1, 2, 3, 4, 5});
    // Totals and changes do not share one order. The second total is bound gold and the third is
    // ingots, whereas the second change is ingots and the third is bound gold.
    EXPECT_EQ(net.mCharacter.mGameMoney, 10);
    EXPECT_EQ(net.mCharacter.mGameMoneyBind, 20);
    EXPECT_EQ(net.mCharacter.mVCoin, 30);
    EXPECT_EQ(net.mCharacter.mVCoinBind, 40);
    EXPECT_EQ(net.mCharacter.mVoucher, 50);
    // The notices follow the order of the totals, hence the amounts 1, 3, 2, 4, 5. A gold gain
    // alone has its own colour and no space at the end.
    EXPECT_EQ(rightNotices(), (std::vector<json>{seg("获得金币:1", "00BFFF"), seg("获得绑定金币:3 ", "30FF00"),
                                                 seg("获得元宝:2 ", "30FF00"), seg("获得绑定元宝:4 ", "30FF00"),
                                                 seg("获得龙石:5 ", "30FF00")}));
    EXPECT_EQ(events.back().name, Notify::EVENT_GAME_MONEY_CHANGE);

    events.clear();
    // A zero change gives no notice. A loss is shown as a positive amount with the losing words,
    // and lost gold takes the common colour.
    money({0, 0, 0, 0, 0}, {-500, 0, 0, 0, -7});
    EXPECT_EQ(rightNotices(), (std::vector<json>{seg("失去金币:500 ", "30FF00"), seg("失去龙石:7 ", "30FF00")}));
}

TEST_F(Attr, CoinSoundPlaysOnceUntilThePickUpFlightEnds) {
    // At 1 the next coin gain may play the sound, and that gain uses it up. The clock is moved on
    // before the second gain to show that time alone does not allow another sound.
    net.coinMusicNum = 1;
    money({1, 0, 0, 0, 0}, {100, 0, 0, 0, 0});
    host::Clock::advance(5);
    money({2, 0, 0, 0, 0}, {0, 1, 0, 0, 0});
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/gold.mp3"});
    net.coinMusicNum = 1; // a pick-up flight ended
    money({2, 0, 0, 0, 9}, {0, 0, 0, 0, 9});
    EXPECT_EQ(sounds().size(), 1u) << "dragon stones alone play nothing";
    // The dragon stones did not use up the permission, so this bound gold still plays without
    // coinMusicNum being set again.
    money({2, 5, 0, 0, 9}, {0, 0, 5, 0, 0});
    EXPECT_EQ(sounds().size(), 2u);
}

TEST_F(Attr, ExperienceNoticeOnlyForAGain) {
    auto exp = [&](int change) {
        core::ByteArray m = msg(NetProtocol::cNotifyExpChange);
        m.writeDouble(150.5).writeDouble(1000).writeInt(change);
        feed(m);
    };
    exp(25);
    EXPECT_EQ(rightNotices(), std::vector<json>{seg("获得经验:25 ", "30FF00")});
    EXPECT_EQ(net.mCharacter.mCurExperience, 150.5);
    EXPECT_EQ(net.mCharacter.mCurrentLevelMaxExp, 1000);
    // Zero and a loss are still stored and still raise the event; only the notice is left out.
    // Hence one notice but three events.
    exp(0);
    exp(-3);
    EXPECT_EQ(notices("right").size(), 1u);
    EXPECT_EQ(net.mCharacter.ExperienceChangeValue, -3);
    EXPECT_EQ(eventsNamed(Notify::EVENT_EXP_CHANGE).size(), 3u);
}

TEST_F(Attr, LevelChangeNeedsTheOwnGhostAndCelebratesOnlyARise) {
    std::vector<int> effects;
    net.links.bodyEff = [&](int effid, int layer, double secs) {
        effects.push_back(effid);
        EXPECT_EQ(layer, 10);
        EXPECT_EQ(secs, 1);
    };
    auto level = [&](int lv) {
        core::ByteArray m = msg(NetProtocol::cNotifyLevelChange);
        m.writeInt(lv);
        feed(m);
    };
    // Without the own ghost the push is dropped whole: no event is raised and mLevel stays unset.
    level(30);
    EXPECT_TRUE(eventsNamed(Notify::EVENT_LEVEL_CHANGE).empty());
    EXPECT_FALSE(net.mCharacter.mLevel.has_value());

    addOwn();
    level(30);
    auto ghost = core::NativeNetClient::getInstance().getMainGhost();
    EXPECT_EQ(core::toInt(ghost->NetAttr(Const::net_level)), 30);
    EXPECT_EQ(net.mCharacter.mLevel, 30);
    // The session keeps the level as text, while the character and the ghost hold it as a number.
    EXPECT_EQ(game::level, "30");
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/lvup.mp3"});
    EXPECT_EQ(effects, std::vector<int>{1140029});
    // Repeating the same level raises the event again, but the sound and the effect stay at one
    // each because nothing rose.
    level(30);
    EXPECT_EQ(eventsNamed(Notify::EVENT_LEVEL_CHANGE).size(), 2u);
    EXPECT_EQ(events.back().get<int>("level"), 30);
    EXPECT_EQ(sounds().size(), 1u);
    EXPECT_EQ(effects.size(), 1u);
}

TEST_F(Attr, AttributeTableFirstSetsTheBaselineThenRisesFloat) {
    std::vector<std::map<std::string, double>> handed;
    net.links.handleAttrChange = [&](std::map<std::string, double>& diff) { handed.push_back(diff); };
    // Clearing msgMid makes the next table count as the first one.
    net.msgMid.reset();
    auto table = [&](int64_t base) {
        core::ByteArray m = msg(NetProtocol::cNotifyAttrChange);
        // Follows the format string, 'l' being a 64-bit field and anything else an int. Every
        // field gets the same base, so a later table differs from the earlier one by the same
        // amount throughout.
        for (char c : netmsg::AttrChange::kFormat)
            c == 'l' ? void(m.writeInt64(base)) : void(m.writeInt(int32_t(base)));
        feed(m);
    };
    // With no queue yet, this table only stores its values and creates msgMid; the handler is not
    // called.
    table(10);
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(net.msgMid.has_value());
    EXPECT_EQ(net.mCharAttr.at("DC"), 10);
    table(15);
    ASSERT_EQ(handed.size(), 1u);
    // Each name in Const::Attr gets an entry, DC for example with 15 - 10 = 5.
    EXPECT_EQ(handed[0].size(), Const::Attr.size());
    EXPECT_EQ(handed[0].at("DC"), 5);

    // After a session reset the baseline is set again, the queue stays.
    net.init();
    table(12);
    EXPECT_EQ(handed.size(), 2u) << "the queue exists, so the handler runs; there are no differences";
    EXPECT_TRUE(handed[1].empty());
}

TEST_F(Attr, AttributeRunSkipsTheTwoIgnoredPositions) {
    core::ByteArray m = msg(NetProtocol::cNotifyAttributeChange);
    // The expected values below all differ, so a field read from a neighbouring position would
    // show. The 64-bit ones are too large for 32 bits, so a cut value would show too.
    writeRun(m, netmsg::AttributeChange::kFormat);
    feed(m);
    const NetCharacter& c = net.mCharacter;
    EXPECT_EQ(c.mMaxHp, 10'000'000'000LL);
    EXPECT_EQ(c.mMaxAC, 90) << "the upper bound comes first";
    EXPECT_EQ(c.mAC, 100);
    EXPECT_EQ(c.mFightPoint, 240'000'000'000LL);
    EXPECT_EQ(c.mPreventMabi, 340);
    EXPECT_EQ(c.step_effid, 370);
    EXPECT_EQ(c.mXixueProb, 400);
    // The push also makes the client send a message of its own: the task call followed by "1".
    core::ByteArray sent = lastSent();
    EXPECT_EQ(sent.readString(), "task.simulateTask.onPushTaskItem");
    EXPECT_EQ(sent.readString(), "1");
    // Guards the index size() - 2 below. The attribute event must come directly before the power
    // event.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].name, Notify::EVENT_ATTRIBUTE_CHANGE);
    EXPECT_EQ(events.back().name, Notify::EVENT_POWER_CHANGE);
}

TEST_F(Attr, HpMpOfTheOwnGhostOnlyAndNeverBelowZero) {
    auto hpmp = [&](uint32_t id, int64_t hp) {
        core::ByteArray m = msg(NetProtocol::cNotifyHPMPChange);
        m.writeUInt(id).writeInt64(hp).writeInt64(-1).writeInt64(900).writeInt64(800);
        feed(m);
    };
    hpmp(1, 50);
    EXPECT_TRUE(eventsNamed(Notify::EVENT_SELF_HPMP_CHANGE).empty()) << "no main role yet";
    addOwn(0x80000005u);
    // Both -20 and the fixed -1 for MP are raised to 0, while the maxima pass through unchanged.
    hpmp(0x80000005u, -20);
    // Ghost 7 is not the own one, so this push adds no event and the count stays at one.
    hpmp(7, 30);
    auto got = eventsNamed(Notify::EVENT_SELF_HPMP_CHANGE);
    ASSERT_EQ(got.size(), 1u);
    // The srcid is 0x80000005 read as unsigned; kept in a signed int it would come out negative.
    EXPECT_EQ(got[0]->fields["param"], json::parse(R"({"srcid":2147483653,"hp":0,"mp":0,"maxhp":900,"maxmp":800})"));
}

TEST_F(Attr, ServerParametersAndModelsByGhost) {
    EXPECT_FALSE(net.getServerParam(4).has_value());
    addOwn(0x80000005u);
    EXPECT_FALSE(net.getServerParam(4).has_value()) << "nothing stored for the own ghost yet";
    // The own id above 2^31 arrives as a negative int and still names the own ghost.
    core::ByteArray list = msg(NetProtocol::cNotifyParamDataLsit);
    // The list holds the ghost id, the number of pairs and then the pairs themselves, here 4 with
    // "12" and 9 with "x".
    list.writeInt(int32_t(0x80000005u)).writeInt(2).writeInt(4).writeString("12").writeInt(9).writeString("x");
    feed(list);
    core::ByteArray one = msg(NetProtocol::cNotifyParamData);
    one.writeInt(int32_t(0x80000005u)).writeInt(4).writeString("13");
    feed(one);
    // The single push replaced "12" under id 4 and left id 9 from the list alone.
    EXPECT_EQ(net.getServerParam(4), "13");
    EXPECT_EQ(net.getServerParam(9), "x");
    EXPECT_FALSE(net.getServerParam(5).has_value());

    core::ByteArray model = msg(NetProtocol::cNotifySetModel);
    model.writeUInt(44).writeInt(7).writeInt(2);
    feed(model);
    EXPECT_EQ(net.getPlayerModel(44, 7), 2);
    // An unknown model or ghost reads as 0, whereas a missing parameter has no value at all.
    EXPECT_EQ(net.getPlayerModel(44, 5), 0);
    EXPECT_EQ(net.getPlayerModel(45, 7), 0);
}

TEST_F(Attr, ModelsAndParametersOfEndlessGhostsStayWithinTheirCaps) {
    // A hostile server names a new ghost in every push; only the newest tables are kept.
    const uint32_t own = 0x80000005u;
    addOwn(own);
    // The own ghost's tables are filled first, so they are the oldest once the loop below starts
    // adding others.
    core::ByteArray mine = msg(NetProtocol::cNotifyParamData);
    mine.writeInt(int32_t(own)).writeInt(4).writeString("13");
    feed(mine);
    core::ByteArray ownModel = msg(NetProtocol::cNotifySetModel);
    ownModel.writeUInt(own).writeInt(7).writeInt(2);
    feed(ownModel);
    // Ten more than the larger cap, so both tables overflow, since each round adds one new ghost
    // to each of them.
    const uint32_t ghosts = uint32_t(std::max(Const::CAP::modelGhosts, Const::CAP::paramGhosts)) + 10;
    for (uint32_t g = 1; g <= ghosts; ++g) {
        core::ByteArray model = msg(NetProtocol::cNotifySetModel);
        model.writeUInt(g).writeInt(1).writeInt(int32_t(g));
        feed(model);
        core::ByteArray param = msg(NetProtocol::cNotifyParamData);
        param.writeInt(int32_t(g)).writeInt(1).writeString(std::string(64, 'p'));
        feed(param);
    }
    EXPECT_LE(net.mModels.size(), Const::CAP::modelGhosts);
    EXPECT_LE(net.mParam.size(), Const::CAP::paramGhosts);
    EXPECT_EQ(net.getPlayerModel(ghosts, 1), int32_t(ghosts)) << "the newest ghost is kept";
    EXPECT_EQ(net.getPlayerModel(own, 7), 0) << "the oldest ghost went";
    // The own ghost has no exemption: its parameters are dropped by age like those of the others.
    EXPECT_FALSE(net.getServerParam(4).has_value());

    // One ghost's table is bounded by bytes too.
    for (int32_t id = 0; id < 40; ++id) {
        // Forty texts of 64 KiB make 2.5 MiB for one ghost, and each has a new id, so none
        // replaces another.
        core::ByteArray big = msg(NetProtocol::cNotifyParamData);
        big.writeInt(int32_t(own)).writeInt(id).writeString(std::string(64u << 10, 'x'));
        feed(big);
    }
    // The sum covers the texts of every ghost still held, not only those of the own one.
    size_t kept = 0;
    for (const auto& [ghost, table] : net.mParam)
        for (const auto& [id, text] : table)
            kept += text.size();
    EXPECT_LE(kept, Const::CAP::paramBytes);
}

TEST_F(Attr, ExtendHalosKeepDuplicates) {
    net.addExtendHalo("a");
    // An absent name is accepted and adds nothing, so "b" becomes the second entry.
    net.addExtendHalo(std::nullopt);
    net.addExtendHalo("b");
    net.addExtendHalo("a");
    EXPECT_EQ(net.mExtendHalos, (std::vector<std::string>{"a", "b", "a"}));
    // Positions count from 1, so the second entry gives 2, and a name that is not found gives no
    // value instead of 0.
    EXPECT_EQ(net.checkExtendHalo("b"), 2u);
    EXPECT_FALSE(net.checkExtendHalo("c").has_value());
}

} // namespace net_client_attr_test
