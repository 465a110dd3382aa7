/*
 * Feeds hand-built server messages into the client under test and checks what lands in the item
 * and attribute registries, which definitions the client holds, which events it raises and what it
 * asks for. Most records come from writeRun, which derives a value from its position, so an
 * expected number points to its place on the wire: at position 4 an int is 40, a string "v4" and a
 * wide value 40'000'000'000. The two registries are shared between tests, so the fixture empties
 * them before and after each one.
 */
#include "NetTestUtil.h"

#include "app/Notify.h"
#include "app/config/AttrConfig.h"
#include "app/config/ItemConfig.h"

namespace net_client_items_test {

using namespace nettest;

// The tests reuse id 10 for their first record, so a registry entry left by an earlier test could
// satisfy or spoil a check. Resetting in the destructor as well keeps these records out of tests
// that use another fixture.
struct Items : NetFixture {
    Items() {
        ItemConfig.reset();
        AttrConfig.reset();
        record({std::string(Notify::EVENT_NOTIFY_GETITEMDESP)});
    }
    ~Items() override {
        ItemConfig.reset();
        AttrConfig.reset();
    }
};

// One ItemDesp on the wire with type id `typeId` and name `name`; other values by position.
void writeDesp(core::ByteArray& b, int typeId, const std::string& name) {
    // The name is position 1, so the run after it starts at 2, the type id stands at 3 and the
    // rest continues from 4. Each start number must match the cut in substr, otherwise every later
    // expectation shifts; mIconID, for instance, is 40 because it is fourth.
    b.writeString(name);
    writeRun(b, ItemDesp::kAllLetters.substr(1, 1), 2);
    b.writeInt(typeId);
    writeRun(b, ItemDesp::kAllLetters.substr(3), 4);
}

// Positions in WireValues count from one, not zero, and strings and ints share one count: z(6) is
// the sixth letter, not the sixth string. The final available() check proves that the format used
// up the record exactly.
TEST(NetRecords, GetValuesReadsLettersInOrderFromPositionOne) {
    core::ByteArray b;
    writeRun(b, "ziiiizziiii");
    core::WireValues v = b.getValues("ziiiizziiii");
    ASSERT_EQ(v.size(), 11u);
    EXPECT_EQ(v.z(1), "v1");
    EXPECT_EQ(v.i(2), 20);
    EXPECT_EQ(v.i(5), 50);
    EXPECT_EQ(v.z(6), "v6");
    EXPECT_EQ(v.z(7), "v7");
    EXPECT_EQ(v.i(11), 110);
    EXPECT_TRUE(b.ok());
    EXPECT_EQ(b.available(), 0u);
}

// Ids above the signed range must survive: 0x80000005 is 2147483653 unsigned, but would be
// negative if read as a signed int.
TEST(NetRecords, SignedResultsAndHighGhostIds) {
    core::ByteArray b;
    b.writeInt(-1).writeUInt(0x80000005u);
    EXPECT_EQ(b.readInt(), -1);
    EXPECT_EQ(b.readUInt(), 2147483653u);
}

TEST_F(Items, ItemConfigListFeedsTheRegistryInWireOrder) {
    core::ByteArray m = msg(NetProtocol::cNotifyItemConfigList);
    m.writeInt(2);
    writeRun(m, kItemCfgFormat);
    // Second record: same name as the first, other id.
    m.writeInt(777).writeString("v2");
    // Id and name were written by hand as positions 1 and 2, so the run resumes at 3 and both
    // records have the same layout.
    writeRun(m, kItemCfgFormat.substr(2), 3);
    feed(m);
    const ItemCfg* a = ItemConfig.GetConfig(10);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name, "v2");
    EXPECT_EQ(a->Type, 30);
    EXPECT_EQ(a->SubType, 40);
    // Color is 160 because it is the 16th value; a field added or dropped before it in the parser
    // would show here as a different multiple of ten.
    EXPECT_EQ(a->Color, 160);
    EXPECT_EQ(a->StackMax, 350);
    EXPECT_EQ(a->Script, "v36");
    EXPECT_EQ(a->Desp, "v37");
    EXPECT_EQ(a->Source, "v38");
    ASSERT_NE(ItemConfig.GetConfigByName("v2"), nullptr);
    EXPECT_EQ(ItemConfig.GetConfigByName("v2")->Id, 777); // the later record wins the name
}

// Position 2 yields 20'000'000'000, beyond 32 bits, so reading DC through an int would fail here.
// MC, at position 4, is an ordinary int and yields 40.
TEST_F(Items, AttrConfigListKeepsTheWideValues) {
    core::ByteArray m = msg(NetProtocol::cNotifyAttrConfigList);
    m.writeInt(1);
    writeRun(m, kAttrCfgFormat);
    feed(m);
    const AttrCfg* a = AttrConfig.GetConfig(10);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->DC, 20'000'000'000LL);
    EXPECT_EQ(a->DCMAX, 30'000'000'000LL);
    EXPECT_EQ(a->MC, 40);
    EXPECT_EQ(a->MACMAX, 110);
    EXPECT_EQ(a->Hp, 120'000'000'000LL);
    EXPECT_EQ(a->Mp, 130'000'000'000LL);
    EXPECT_EQ(a->Hit, 140);
    EXPECT_EQ(a->LieHuoReduce, 800);
}

// A list is taken as a whole or not at all: the first record here is complete, yet id 10 must stay
// unknown because the second one breaks off.
TEST_F(Items, BrokenConfigListsChangeNothing) {
    core::ByteArray cut = msg(NetProtocol::cNotifyItemConfigList);
    cut.writeInt(2);
    writeRun(cut, kItemCfgFormat);
    writeRun(cut, kItemCfgFormat.substr(0, 20)); // second record cut short
    feed(cut);
    EXPECT_EQ(ItemConfig.GetConfig(10), nullptr);

    core::ByteArray huge = msg(NetProtocol::cNotifyAttrConfigList);
    // The count claims 1,073,741,824 records while one follows, so the parser has to reject the
    // message by the data really present, not by trusting the count.
    huge.writeInt(0x40000000);
    writeRun(huge, kAttrCfgFormat);
    feed(huge);
    EXPECT_EQ(AttrConfig.GetConfig(10), nullptr);

    core::ByteArray empty = msg(NetProtocol::cNotifyItemConfigList);
    empty.writeInt(0);
    feed(empty);
    EXPECT_TRUE(ItemConfig.GetAllConfigs().empty());
}

TEST_F(Items, ItemDespFieldsAndEvents) {
    core::ByteArray list = msg(NetProtocol::cNotifyListItemDesp);
    list.writeInt(2);
    writeDesp(list, 501, "木剑");
    writeDesp(list, 502, "铁剑");
    feed(list);
    EXPECT_TRUE(events.empty()); // a list raises no event
    ASSERT_EQ(net.mItemDesp.size(), 2u);
    const ItemDesp& d = net.mItemDesp.at(501);
    EXPECT_EQ(d.mName, "木剑");
    EXPECT_EQ(d.mDesp, "v2");
    EXPECT_EQ(d.mIconID, 40);
    // Price is the fifth value and wide, hence 5 times 10'000'000'000, while its neighbour mIconID
    // is a plain int.
    EXPECT_EQ(d.mPrice, 50'000'000'000LL);
    EXPECT_EQ(d.mAC, 160);
    EXPECT_EQ(d.mDC, 200'000'000'000LL);
    EXPECT_EQ(d.mSCMax, 250);
    EXPECT_EQ(d.mMaxMp, 460'000'000'000LL);
    EXPECT_EQ(d.mSource, "v84");
    EXPECT_EQ(d.mHolyPercentage, 1160);
    EXPECT_EQ(d.mRecycleMoney, 1170);
    EXPECT_EQ(d.mTzluck, 1300);

    // A single definition for an id already held replaces the old entry and, unlike the list,
    // raises one event carrying the type id.
    core::ByteArray one = msg(NetProtocol::cNotifyItemDesp);
    writeDesp(one, 501, "新木剑");
    feed(one);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get<int>("type_id"), 501);
    EXPECT_EQ(net.mItemDesp.at(501).mName, "新木剑");

    // Truncated single definition: dropped whole, nothing replaced, no event.
    core::ByteArray cut = msg(NetProtocol::cNotifyItemDesp);
    writeDesp(cut, 501, "坏");
    std::vector<uint8_t> bytes = cut.bytes();
    // Losing one byte damages just the last value, so this also shows that parsing finishes before
    // the stored definition is touched.
    bytes.pop_back();
    feed(core::ByteArray(bytes));
    EXPECT_EQ(net.mItemDesp.at(501).mName, "新木剑");
    EXPECT_EQ(events.size(), 1u);
}

// Misses are not remembered, so three lookups of the same unknown id send three requests. A hit
// sends nothing, which is why the count is still 3 after the definition has arrived.
TEST_F(Items, LookupsAskOnEveryMiss) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(net.getItemDefByID(9001), nullptr);
    EXPECT_EQ(sentCount(), 3u);
    core::ByteArray m = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqGetItemDesp);
    EXPECT_EQ(m.readInt(), 9001);
    EXPECT_EQ(m.readString(), "");

    core::ByteArray one = msg(NetProtocol::cNotifyItemDesp);
    writeDesp(one, 9001, "灵符");
    feed(one);
    ASSERT_NE(net.getItemDefByID(9001), nullptr);
    ASSERT_NE(net.getItemDefByName("灵符"), nullptr);
    EXPECT_EQ(sentCount(), 3u);

    // The name lookup only searches definitions held, whatever the registry knows.
    EXPECT_EQ(net.getItemDefByName("木剑"), nullptr);
    m = lastSent();
    // A request by name carries -1 in the id place, and a request by id carries an empty name, so
    // both kinds share one layout.
    EXPECT_EQ(m.readInt(), -1);
    EXPECT_EQ(m.readString(), "木剑");

    // init drops the held definitions, so id 9001 misses again: three id misses, one name miss and
    // this one make five requests.
    net.init();
    EXPECT_EQ(net.getItemDefByID(9001), nullptr);
    EXPECT_EQ(sentCount(), 5u);
}

TEST_F(Items, UpgradeAndPlusDescriptions) {
    core::ByteArray up = msg(NetProtocol::cNotifyListUpgradeDesp);
    up.writeInt(1);
    up.writeInt(101).writeInt(3).writeInt(7).writeInt64(5'000'000'000LL).writeInt64(6);
    for (int i = 0; i < 8; ++i)
        up.writeInt(i);
    feed(up);
    // The three leading ints form the map key: 101 * 10000 + 3 * 100 + 7 = 1010307. The loop then
    // writes 0 to 7, so the last field, mMACMax, is 7.
    ASSERT_EQ(net.mUpgradeDesp.count(101 * 10000 + 3 * 100 + 7), 1u);
    EXPECT_EQ(net.mUpgradeDesp.at(1010307).mDC, 5'000'000'000LL);
    EXPECT_EQ(net.mUpgradeDesp.at(1010307).mMACMax, 7);

    // A group of plus descriptions is accepted but leaves no trace: the one upgrade entry stays
    // alone, no item definition appears and no item event is raised.
    core::ByteArray plus = msg(NetProtocol::cNotifyItemPlusDespGroup);
    plus.writeInt(3);
    for (int i = 0; i < 3; ++i)
        writeRun(plus, ItemPlusDesp::kFormat);
    feed(plus);
    EXPECT_EQ(net.mUpgradeDesp.size(), 1u);
    EXPECT_TRUE(net.mItemDesp.empty());
    EXPECT_TRUE(events.empty());
}

} // namespace net_client_items_test
