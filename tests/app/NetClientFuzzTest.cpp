// Seeded fuzzing of the message dispatcher over every known id: random bodies, mutated valid
// messages, and every cut-short form of valid messages, which must be dropped whole.
#include "NetTestUtil.h"

#include "app/Notify.h"
#include "app/config/AttrConfig.h"
#include "app/config/ItemConfig.h"
#include "host/Log.h"

#include <random>

using namespace nettest;

namespace {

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
        core::ByteArray b = msg(NetProtocol::cNotifyAlert);
        b.writeInt(111111).writeInt(1).writeString("[world]hi");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyBlackBoard);
        b.writeInt(1).writeString("t").writeString("m");
        add(b);
    }
    return out;
}

struct Fuzz : NetFixture {
    Fuzz() {
        oldSink = host::setLogSink([](std::string_view) {});
        ItemConfig.reset();
        AttrConfig.reset();
        listenAll();
        net.links.showAlert = [this](auto &&...) { ++sideEffects; };
        net.links.enterKuaFuScene = [this] { ++sideEffects; };
        net.links.runOnScene = [this](auto &&...) { ++sideEffects; };
        net.links.addToMsgHistory = [this](auto &&...) { ++sideEffects; };
    }
    ~Fuzz() override {
        host::setLogSink(oldSink);
        ItemConfig.reset();
        AttrConfig.reset();
    }
    // Counts every event the client can raise.
    void listenAll() {
        for (const auto &name : Notify::all())
            net.proxy().addEventListener(std::string(name), [this](const NotifyEvent &) { ++eventCount; });
    }
    host::LogSink oldSink;
    size_t eventCount = 0;
    size_t sideEffects = 0;
};

TEST_F(Fuzz, CutShortMessagesAreDroppedWhole) {
    net.ListCharacter(); // so a list would be kept
    for (const core::ByteArray &full : validSamples()) {
        const std::vector<uint8_t> &bytes = full.bytes();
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
        feed(full);
        EXPECT_TRUE(eventCount > events || sideEffects > effects || !net.mItemDesp.empty() ||
                    !net.mUpgradeDesp.empty() || !ItemConfig.GetAllConfigs().empty() ||
                    AttrConfig.GetConfig(10) != nullptr || !net._netChars.empty())
            << NetProtocol::log(uint16_t(bytes[0] << 8 | bytes[1]));
        net.init();
        listenAll();
        ItemConfig.reset();
        AttrConfig.reset();
        net._netChars.clear();
        net.kuaFuInfo.reset();
        net._reqChar = true;
    }
}

TEST_F(Fuzz, RandomAndMutatedBodiesForEveryIdNeverCrash) {
    std::mt19937_64 rng(20260611);
    auto below = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    std::vector<core::ByteArray> samples = validSamples();
    for (int round = 0; round < 40; ++round) {
        for (const auto &e : NetProtocol::all()) {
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
        for (const auto &s : samples) {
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

} // namespace
