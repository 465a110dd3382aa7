// Seeded fuzzing of the message dispatcher over every known id: random bodies, mutated valid
// messages, and every cut-short form of valid messages, which must be dropped whole.
#include "NetTestUtil.h"

#include "app/Notify.h"
#include "app/config/AttrConfig.h"
#include "app/config/ItemConfig.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "host/Log.h"

#include <functional>
#include <random>
#include <set>

using namespace nettest;

namespace {

// ---------------------------------------------------------------- social messages

// Relations, the team, guilds, trade, mail, the market, rankings and inspection.
void socialSamples(const std::function<void(core::ByteArray)>& add) {
    namespace P = NetProtocol;
    auto one = [&](uint16_t id, std::string_view letters) {
        core::ByteArray b = msg(id);
        writeRun(b, letters);
        add(b);
    };
    one(P::cResFriendApply, "ziiiz");
    one(P::cResFriendChange, "zziiiiiz");
    add(msg(P::cResFriendFresh));
    one(P::cNotifyTeamInfo, "iiz");
    {
        core::ByteArray b = msg(P::cNotifyGroupInfoChange);
        writeRun(b, "iizz");
        b.writeInt(2);
        writeRun(b, "iziz");
        add(b);
    }
    {
        core::ByteArray b = msg(P::cNotifyGroupState);
        b.writeInt(1).writeInt(1);
        writeRun(b, "illliiizi");
        add(b);
    }
    one(P::cNotifyGroupInfo, "iizz");
    one(P::cNotifyInviteGroupToMember, "zi");
    one(P::cNotifyJoinGroupToLeader, "z");
    one(P::cNotifyGuildInfo, "ziz");
    one(P::cNotifyGuildCondition, "z");
    one(P::cNotifyWarInfo, "izz");
    add(msg(P::cNotifyListGuildBegin));
    one(P::cNotifyListGuildItem, "zziziiziiii");
    add(msg(P::cNotifyListGuildEnd));
    {
        core::ByteArray b = msg(P::cResListGuild);
        b.writeInt(1);
        writeRun(b, "ziziz");
        add(b);
    }
    {
        core::ByteArray b = msg(P::cResListGuildMember);
        b.writeString("g").writeInt(101).writeInt(2);
        writeRun(b, "zsssssiii");
        writeRun(b, "zsssssiii", 20);
        add(b);
    }
    add(msg(P::cNotifyGuildMemberChange));
    {
        core::ByteArray b = msg(P::cNotifyGuildWar);
        b.writeInt(2).writeString("a").writeString("b");
        add(b);
    }
    one(P::cResGetGuildInfo, "zizzziiz");
    {
        core::ByteArray b = msg(P::cResListGuildDepot);
        b.writeInt(1);
        writeRun(b, "iiiili");
        add(b);
    }
    {
        core::ByteArray b = msg(P::cResGuildRedPacketLog);
        b.writeInt(1);
        writeRun(b, "zili");
        add(b);
    }
    one(P::cNotifyGuildRedPacketLog, "zili");
    {
        core::ByteArray b = msg(P::cResGuildItemLog);
        b.writeInt(1);
        writeRun(b, "zzii");
        add(b);
    }
    one(P::cNotifyTradeInvite, "z");
    one(P::cNotifyTradeInfo, "llizlliii");
    {
        core::ByteArray b = msg(P::cNotifyTradeItemChange);
        b.writeInt(100).writeInt(3);
        writeRun(b, "iiiiiisslsssslsssisllilii");
        add(b);
    }
    {
        core::ByteArray b = msg(P::cResGetMails);
        b.writeInt(2);
        writeRun(b, "zzziii");
        b.writeInt(1).writeInt(5).writeInt64(6);
        writeRun(b, "zzziii", 10);
        b.writeInt(0);
        add(b);
    }
    one(P::cNotifyMailNum, "i");
    one(P::cNotifyMailReceiveSuccess, "z");
    one(P::cResConsignItem, "i");
    {
        core::ByteArray b = msg(P::cResGetConsignableItems);
        b.writeInt(0).writeInt(0).writeInt(0).writeInt(1);
        writeRun(b, ConsignItem::kLetters);
        add(b);
    }
    one(P::cResBuyConsignableItem, "ii");
    one(P::cResTakeBackConsignableItem, "ii");
    {
        core::ByteArray b = msg(P::cResTakeBackVCoin);
        b.writeDouble(1500.5);
        add(b);
    }
    {
        core::ByteArray b = msg(P::cResGetChartInfo);
        b.writeInt(100).writeInt(1).writeInt(1);
        writeRun(b, "zlzzii");
        b.writeByte(1);
        writeRun(b, "iill");
        add(b);
    }
    one(P::cResInfoPlayer, "izzziiiiiii");
}

// Valid messages of every handler family, as a server would send them.
std::vector<core::ByteArray> validSamples() {
    std::vector<core::ByteArray> out;
    auto add = [&](core::ByteArray b) { out.push_back(std::move(b)); };
    {
        core::ByteArray b = msg(NetProtocol::cResAuthenticate);
        b.writeInt(100);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyYouKeSessionID);
        b.writeString("guest");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cResListCharacter);
        b.writeInt(0).writeInt(0).writeInt(2);
        for (int k = 0; k < 2; ++k)
            writeRun(b, "iiiiizziiiii");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cResDeleteCharacter);
        b.writeInt(100);
        add(b);
    }
    add(msg(NetProtocol::cResServerClose));
    {
        core::ByteArray b = msg(NetProtocol::cNotifySessionClosed);
        b.writeString("bye");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cResKuafuAuth);
        b.writeInt(100);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cResCreateCharacter);
        b.writeInt(103).writeString("seed");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cResEnterGame);
        b.writeInt(100);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyKuafuInfo);
        writeRun(b, "zzzzzzizzzzz");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyKuafuEnterMainServer);
        b.writeString("t").writeString("r");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyPushScriptTable);
        b.writeString("PanelA").writeStringByZip(R"({"x":[1,2,3],"y":"zzzzzzzzzzzzzzzzzzzzzz"})");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyPushScriptTable);
        b.writeString("allGuiButtons").writeInt(0).writeString(R"({"allFuncs":[{"funcid":1,"funcKey":"k"}]})");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyItemConfigList);
        b.writeInt(1);
        writeRun(b, kItemCfgFormat);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyAttrConfigList);
        b.writeInt(1);
        writeRun(b, kAttrCfgFormat);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyItemDesp);
        writeRun(b, ItemDesp::kAllLetters);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyListItemDesp);
        b.writeInt(2);
        writeRun(b, ItemDesp::kAllLetters);
        writeRun(b, ItemDesp::kAllLetters);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyListUpgradeDesp);
        b.writeInt(1);
        writeRun(b, UpgradeDesp::kFormat);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyItemPlusDespGroup);
        b.writeInt(2);
        writeRun(b, ItemPlusDesp::kFormat);
        writeRun(b, ItemPlusDesp::kFormat);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyLableInfo);
        b.writeInt(1).writeString("label");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyAlert);
        b.writeInt(111111).writeInt(1).writeString("[world]hi");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyBlackBoard);
        b.writeInt(1).writeString("t").writeString("m");
        add(b);
    }
    socialSamples(add);
    return out;
}

uint16_t idOf(const core::ByteArray& m) {
    return uint16_t(m.bytes()[0] << 8 | m.bytes()[1]);
}

// Ids whose whole message changes nothing the client can observe: read through and dropped, or
// acting only on a state the fixture does not set up (a transfer record).
bool actsUnseen(uint16_t id) {
    return id == NetProtocol::cNotifyItemPlusDespGroup || id == NetProtocol::cNotifyLableInfo ||
           id == NetProtocol::cResKuafuAuth ||
           // social: read through, a name-label redraw of an undrawn ghost, an invitation from a
           // leader who is not near, the start of a guild listing into an empty list
           id == NetProtocol::cNotifyGuildCondition || id == NetProtocol::cNotifyTeamInfo ||
           id == NetProtocol::cNotifyInviteGroupToMember || id == NetProtocol::cNotifyListGuildBegin;
}

struct Fuzz : NetFixture {
    Fuzz() {
        oldSink = host::setLogSink([](std::string_view) {});
        ItemConfig.reset();
        AttrConfig.reset();
        listenAll();
        net.links.showAlert = [this](auto&&...) { ++sideEffects; };
        net.links.enterKuaFuScene = [this] { ++sideEffects; };
        net.links.runOnScene = [this](auto&&...) { ++sideEffects; };
        net.links.addToMsgHistory = [this](auto&&...) { ++sideEffects; };
    }
    ~Fuzz() override {
        host::setLogSink(oldSink);
        ItemConfig.reset();
        AttrConfig.reset();
    }
    // Counts every event the client can raise.
    void listenAll() {
        for (const auto& name : Notify::all())
            net.proxy().addEventListener(std::string(name), [this](const NotifyEvent&) { ++eventCount; });
    }
    // The whole message did something: an event, a side effect or a change of the mirror.
    bool acted(size_t eventsBefore, size_t effectsBefore, uint64_t sentBefore) const {
        return eventCount > eventsBefore || sideEffects > effectsBefore || sentCount() > sentBefore ||
               !net.mItemDesp.empty() || !net.mUpgradeDesp.empty() || !ItemConfig.GetAllConfigs().empty() ||
               AttrConfig.GetConfig(10) != nullptr || !net._netChars.empty() || !net.mGuildList.empty() ||
               !net.mKingGuild.empty() || !net.m_strApplyerName.empty();
    }
    // Back to a fresh session with the listeners counting again.
    void resetMirror() {
        net.init();
        listenAll();
        ItemConfig.reset();
        AttrConfig.reset();
        net._netChars.clear();
        net.kuaFuInfo.reset();
        net._reqChar = true;
        net.mails.clear();
        net.mGroupMembers.clear();
        net.nearByGroupInfo.clear();
    }
    host::LogSink oldSink;
    size_t eventCount = 0;
    size_t sideEffects = 0;
};

TEST_F(Fuzz, CutShortMessagesAreDroppedWhole) {
    net.ListCharacter(); // so a list would be kept
    for (const core::ByteArray& full : validSamples()) {
        const std::vector<uint8_t>& bytes = full.bytes();
        for (size_t len = 0; len < bytes.size(); ++len) {
            size_t events = eventCount, effects = sideEffects;
            uint64_t sent = sentCount();
            feed(core::ByteArray(std::vector<uint8_t>(bytes.begin(), bytes.begin() + len)));
            // Handlers that read no field after the id act on the id alone; none of ours do here.
            ASSERT_EQ(eventCount, events) << NetProtocol::log(uint16_t(bytes[0] << 8 | bytes[1])) << " cut at " << len;
            ASSERT_EQ(sideEffects, effects) << len;
            ASSERT_EQ(sentCount(), sent) << len;
        }
        EXPECT_TRUE(net.mItemDesp.empty());
        EXPECT_TRUE(net.mUpgradeDesp.empty());
        EXPECT_TRUE(ItemConfig.GetAllConfigs().empty());
        EXPECT_TRUE(net._netChars.empty());
        EXPECT_FALSE(net.kuaFuInfo.has_value());
        EXPECT_TRUE(net.m_alertListAlert.empty());
        EXPECT_TRUE(net.mAllFuncs.empty());
        // And the whole message does act.
        size_t events = eventCount, effects = sideEffects;
        uint64_t sent = sentCount();
        feed(full);
        if (!actsUnseen(idOf(full))) {
            EXPECT_TRUE(acted(events, effects, sent)) << NetProtocol::log(idOf(full));
        }
        resetMirror();
    }
}

// Every handler is fuzzed and cut short by construction: a registered id without a valid sample
// here fails, so a new handler cannot skip the tests above.
TEST_F(Fuzz, EveryHandledIdHasAValidSample) {
    std::set<uint16_t> sampled;
    for (const core::ByteArray& s : validSamples())
        sampled.insert(idOf(s));
    for (uint16_t id : net.handledIds())
        EXPECT_TRUE(sampled.count(id)) << "no fuzz sample for " << NetProtocol::log(id);
    EXPECT_EQ(net.handledIds().size(), net.handlerCount());
}

TEST_F(Fuzz, RandomAndMutatedBodiesForEveryIdNeverCrash) {
    std::mt19937_64 rng(20260611);
    auto below = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    std::vector<core::ByteArray> samples = validSamples();
    for (int round = 0; round < 40; ++round) {
        for (const auto& e : NetProtocol::all()) {
            core::ByteArray b = msg(e.id);
            switch (below(4)) {
            case 0: // raw bytes
                for (size_t k = below(64); k > 0; --k)
                    b.writeByte(uint8_t(rng()));
                break;
            case 1: // small ints: counts and flags that look plausible
                for (size_t k = below(12); k > 0; --k)
                    b.writeInt(int32_t(below(5)) - 1);
                break;
            case 2: // extreme counts
                b.writeInt(int32_t(rng())).writeInt(int32_t(rng())).writeInt(int32_t(rng()));
                break;
            case 3: { // a valid body of another message under this id, mutated
                std::vector<uint8_t> v = samples[below(samples.size())].bytes();
                for (size_t k = 1 + below(3); k > 0 && v.size() > 2; --k)
                    v[2 + below(v.size() - 2)] ^= uint8_t(1u << below(8));
                for (size_t k = 2; k < v.size(); ++k)
                    b.writeByte(v[k]);
                break;
            }
            }
            feed(b);
        }
        // Mutated valid messages under their own ids.
        for (const auto& s : samples) {
            std::vector<uint8_t> v = s.bytes();
            for (size_t k = 1 + below(4); k > 0; --k) {
                if (below(2) == 0 && v.size() > 2)
                    v[2 + below(v.size() - 2)] = uint8_t(rng());
                else if (v.size() > 3)
                    v.resize(v.size() - 1 - below(3));
            }
            feed(core::ByteArray(v));
        }
        net.init();
    }
    SUCCEED();
}

// Valid messages of the ids the native core consumes.
std::vector<core::ByteArray> nativeSamples() {
    namespace P = NetProtocol;
    std::vector<core::ByteArray> out;
    core::ByteArray b = msg(P::cNotifyMapEnter);
    b.writeString("m1").writeInt(3).writeInt(3).writeInt(0).writeInt(1).writeString("f").writeString("n");
    b.writeInt(0).writeInt(0).writeInt(1).writeInt(0);
    out.push_back(b);
    b = msg(P::cNotifyCharacterLoad);
    b.writeUInt(1).writeString("me").writeShort(3).writeShort(3).writeByte(1);
    out.push_back(b);
    b = msg(P::cNotifyHPMPChange);
    b.writeUInt(1).writeInt64(5).writeInt64(5).writeInt64(9).writeInt64(9);
    out.push_back(b);
    b = msg(P::cNotifyInjury);
    b.writeUInt(1).writeInt64(4).writeInt(1).writeInt64(-1).writeInt(0).writeUInt(2).writeInt(0).writeInt(0);
    out.push_back(b);
    b = msg(P::cNotifyDie);
    b.writeUInt(2).writeInt(0);
    out.push_back(b);
    b = msg(P::cNotifyForceMove);
    b.writeUInt(1).writeShort(4).writeShort(4).writeByte(2);
    out.push_back(b);
    b = msg(P::cNotifyAvatarChange);
    b.writeUInt(1).writeInt(1).writeInt(2).writeInt(3).writeString("n").writeString("s");
    b.writeInt(1).writeInt(1).writeInt(1).writeInt(1).writeInt(0).writeByte(0).writeInt(0);
    out.push_back(b);
    b = msg(P::cNotifyListBuff);
    b.writeInt(1).writeInt(2).writeInt(5).writeDouble(1).writeInt(6).writeDouble(2);
    out.push_back(b);
    b = msg(P::cNotifyMapOption);
    b.writeString("m1");
    for (int k = 0; k < 8; ++k)
        b.writeByte(1);
    out.push_back(b);
    // The actor messages.
    b = msg(P::cNotifyMapMeet);
    b.writeUInt(3).writeInt(501).writeShort(4).writeShort(4).writeByte(2).writeString("p");
    for (int k = 0; k < 8; ++k)
        b.writeInt(k);
    b.writeInt64(5).writeInt64(9).writeInt(0).writeInt(0).writeUInt(0).writeInt(0);
    out.push_back(b);
    b = msg(P::cNotifyMapItem);
    b.writeUInt(4).writeShort(5).writeShort(5).writeInt(7).writeInt(1).writeUInt(1).writeString("i");
    out.push_back(b);
    for (uint16_t id : {P::cNotifyWalk, P::cNotifyRun}) {
        b = msg(id);
        b.writeUInt(2).writeShort(6).writeShort(5).writeByte(2);
        out.push_back(b);
    }
    b = msg(P::cNotifyTurn);
    b.writeUInt(2).writeByte(3);
    out.push_back(b);
    b = msg(P::cNotifyAttack);
    b.writeUInt(2).writeByte(3).writeInt(100).writeUInt(1).writeShort(3).writeShort(3);
    out.push_back(b);
    b = msg(P::cNotifyBuffDesp);
    b.writeInt(1).writeInt(1).writeInt(0).writeInt(0).writeString("b").writeString("d").writeString("i");
    out.push_back(b);
    b = msg(P::cNotifyMapBye);
    b.writeUInt(2);
    out.push_back(b);
    return out;
}

// The same fuzz through the native consumer, as the socket delivers messages: whatever the core
// does with a message, the client's parser sees what a direct feed would have given it.
struct FuzzNative : Fuzz {
    FuzzNative() {
        auto& se = core::ScriptEvents::getInstance();
        se.registerFunction("on_message", [this](const core::Args& a) {
            if (auto pp = std::any_cast<core::ByteArray*>(&std::get<std::any>(a.at(1))))
                net.ParseMsg(**pp);
            return core::Value();
        });
        se.registerEvent(core::SCRIPTEVENT_ON_MESSAGE, "on_message");
        world();
    }
    ~FuzzNative() override { core::resetAll(); }
    void world() {
        auto& nc = core::NativeNetClient::getInstance();
        nc.enterMap("m1", 30, 30);
        nc.addGhost(1, core::GHOST_THIS, 3, 3, "me");
        nc.addGhost(2, core::GHOST_MONSTER, 5, 5, "wolf");
    }
    void feedNative(core::ByteArray m) { core::NativeNetClient::getInstance().onSocketMessage(m); }
};

TEST_F(FuzzNative, ClientMessagesPassTheCoreUnchangedCutOrWhole) {
    net.ListCharacter();
    for (const core::ByteArray& full : validSamples()) {
        const std::vector<uint8_t>& bytes = full.bytes();
        for (size_t len = 0; len < bytes.size(); ++len) {
            size_t events = eventCount;
            feedNative(core::ByteArray(std::vector<uint8_t>(bytes.begin(), bytes.begin() + len)));
            ASSERT_EQ(eventCount, events) << len;
        }
        size_t events = eventCount, effects = sideEffects;
        uint64_t sent = sentCount();
        feedNative(full);
        if (!actsUnseen(idOf(full))) {
            EXPECT_TRUE(acted(events, effects, sent)) << NetProtocol::log(idOf(full));
        }
        resetMirror();
    }
}

TEST_F(FuzzNative, RandomMutatedAndCutMessagesForEveryIdNeverCrash) {
    std::mt19937_64 rng(20260612);
    auto below = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    std::vector<core::ByteArray> samples = validSamples();
    for (auto& s : nativeSamples())
        samples.push_back(s);
    for (int round = 0; round < 40; ++round) {
        for (const auto& e : NetProtocol::all()) {
            core::ByteArray b = msg(e.id);
            if (below(2) == 0) {
                for (size_t k = below(64); k > 0; --k)
                    b.writeByte(uint8_t(below(3) == 0 ? rng() : below(3)));
            } else {
                std::vector<uint8_t> v = samples[below(samples.size())].bytes();
                for (size_t k = 1 + below(3); k > 0 && v.size() > 2; --k)
                    v[2 + below(v.size() - 2)] ^= uint8_t(1u << below(8));
                for (size_t k = 2; k < v.size(); ++k)
                    b.writeByte(v[k]);
            }
            feedNative(b);
        }
        for (const auto& s : samples) {
            std::vector<uint8_t> v = s.bytes();
            if (v.size() > 3)
                v.resize(2 + below(v.size() - 2));
            feedNative(core::ByteArray(v));
            feedNative(s);
        }
        core::update(1.f / 60);
        if (round % 10 == 0) {
            net.init();
            world();
        }
    }
    SUCCEED();
}

} // namespace
