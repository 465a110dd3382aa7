// Seeded fuzzing of the message dispatcher over every known id: random bodies, mutated valid
// messages, and every cut-short form of valid messages, which must be dropped whole.
#include "GameEventFixture.h"
#include "NetTestUtil.h"
#include "support/CoreMirrorState.h"

#include "app/Notify.h"
#include "app/config/AttrConfig.h"
#include "app/config/ItemConfig.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "host/Clock.h"
#include "host/Guard.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"
#include "support/TempDir.h"

#include <functional>
#include <random>
#include <set>
#include <sstream>

namespace net_client_fuzz_test {

using namespace nettest;

// ---------------------------------------------------------------- social messages

// Relations, the team, guilds, trade, mail, the market, rankings and inspection.
void socialSamples(const std::function<void(core::ByteArray)>& add) {
    namespace P = NetProtocol;
    // Builds a message from its id and a string with one letter for each field, in wire order: i
    // is an int, l a 64-bit int and z a string. This serves bodies without a repeated part; the
    // others are written out in blocks.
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
        // Group id, a further int, team name and leader, then the member count 2 and two pairs of
        // id and name. The count must match the pairs, or the sample would be dropped like a cut
        // one.
        core::ByteArray b = msg(P::cNotifyGroupInfoChange);
        writeRun(b, "iizz");
        b.writeInt(2);
        writeRun(b, "iziz");
        add(b);
    }
    {
        core::ByteArray b = msg(P::cNotifyGroupState);
        // Group id and then one state record.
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
    // Begin, item and end are three messages of one guild listing; only the item has a body.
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
        // The first int is the number of names that follow.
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
    // Has the same four fields as one record of the log list above, but no count in front.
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
        // Two mails, one with an attachment and one whose attachment count is 0, so the inner loop
        // is covered both filled and empty.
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
        // The last of the four ints is the number of records that follow.
        b.writeInt(0).writeInt(0).writeInt(0).writeInt(1);
        // The letters come from the record type, so a field added there reaches this sample too.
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
    // The list is built anew on each call, so a test gets messages that no earlier test has read
    // from or altered.
    std::vector<core::ByteArray> out;
    // Takes the message by value and moves it into the list. The same function is handed to
    // socialSamples, so all samples end up in one vector.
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
        // Two characters follow the count. The client keeps this list only if it has asked for
        // one, which is why the tests call ListCharacter first.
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
    // The two id bytes are the whole message, so the only ways to cut it are to nothing and to
    // half an id.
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
        // This table goes through the zipping string writer. The next sample writes an int 0 and
        // the plain JSON instead, so both ways of sending a table are covered.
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
        // Written from the format constant that describes the record, so the sample follows when
        // the constant changes.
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
        // The message for a single description has no count; this one does, and then repeats the
        // same record.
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
    // chat
    for (uint16_t id : {NetProtocol::cResNormalChat, NetProtocol::cResMapChat, NetProtocol::cResWorldChat,
                        NetProtocol::cResHornChat, NetProtocol::cResGuildChat, NetProtocol::cResGroupChat}) {
        core::ByteArray b = msg(id);
        b.writeString("hi");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cResPrivateChat);
        b.writeString("pal").writeString("hi");
        add(b);
    }
    for (uint16_t id : {NetProtocol::cNotifyNoramlChat, NetProtocol::cNotifyMapChat, NetProtocol::cNotifyPrivateChat,
                        NetProtocol::cNotifyWorldChat, NetProtocol::cNotifyHornChat, NetProtocol::cNotifyGuildChat,
                        NetProtocol::cNotifyGroupChat}) {
        core::ByteArray b = msg(id);
        // The sender's data comes first and the text last. The same body serves all the ids of
        // this loop.
        b.writeInt(9).writeString("pal").writeInt(10).writeInt(200).writeInt(100).writeInt(0).writeString("g");
        b.writeString("hi");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyMonsterChat);
        b.writeInt(9).writeString("grr");
        add(b);
    }
    // map and movement (a first entry so the per-map messages match the current map)
    {
        core::ByteArray b = msg(NetProtocol::cNotifyMapEnter);
        // The entry makes m1 the current map. The fuzz rounds feed the samples in this order
        // without a reset in between, so the messages after it find that map.
        b.writeString("m1").writeInt(3).writeInt(3).writeInt(0).writeInt(1).writeString("f").writeString("n");
        b.writeInt(0).writeInt(0).writeInt(1).writeInt(0);
        add(b);
    }
    // Sent without a body, so it acts on the id alone.
    add(msg(NetProtocol::cNotifyMapLeave));
    {
        core::ByteArray b = msg(NetProtocol::cNotifyMapOption);
        b.writeString("m1");
        // Eight flags of one byte each follow the map name.
        for (int k = 0; k < 8; ++k)
            b.writeByte(1);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyMapConn);
        b.writeString("m1").writeString("m2").writeString("二").writeInt(1).writeInt(2).writeInt(3).writeInt(4);
        b.writeInt(1);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyMiniMapConn);
        // One connection follows the count, as a pair of map names.
        b.writeInt(1).writeString("m1").writeString("m2");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyMapMiniNpc);
        b.writeString("m1").writeString("npc").writeString("n").writeInt(1).writeInt(2).writeInt(0).writeInt(1);
        b.writeInt(1);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyNpcShowFlags);
        b.writeUInt(1).writeInt(1);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyFreeDirectFly);
        b.writeInt(1);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyFindRoadGotoNotify);
        b.writeString("m1").writeInt(1).writeInt(2).writeString("npc").writeInt(0);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyGotoEndNotify);
        b.writeString("npc");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyForceMove);
        // Names ghost 0, whereas the main role of the fixture is ghost 1; nativeSamples has the
        // variant that moves ghost 1.
        b.writeUInt(0).writeShort(4).writeShort(4).writeByte(2);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyMapMonGen);
        b.writeString("m1").writeShort(1).writeInt(3).writeString("boss").writeShort(4).writeShort(5).writeInt(0);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cResFindMapGhost);
        b.writeString("m1").writeString("").writeShort(1).writeInt(5).writeShort(1).writeShort(2).writeShort(3);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cResPickUpAll);
        // The count 2 and then two item ghosts.
        b.writeInt(2).writeInt(5).writeInt(6);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyShowProgressBar);
        b.writeInt(3).writeString("c");
        add(b);
    }
    add(msg(NetProtocol::cNotifyCollectBreak));
    {
        core::ByteArray b = msg(NetProtocol::cNotifyCollectEnd);
        b.writeInt(5);
        add(b);
    }
    // NPC, player and item dialogs, shops and tasks
    {
        core::ByteArray b = msg(NetProtocol::cResNPCTalk);
        b.writeUInt(7).writeInt(0).writeInt(0).writeString("t").writeString("hello");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyPlayerTalk);
        b.writeInt(5).writeString("p");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyItemTalk);
        b.writeInt(3).writeInt(5).writeString("t").writeString("i");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cResNPCShop);
        // The last int of this line is the number of goods; the next line is that one record.
        b.writeInt(9).writeString("m").writeInt(0).writeInt(1);
        b.writeInt(1).writeInt(2).writeInt(3).writeInt(4).writeInt(5).writeInt64(6).writeInt64(7).writeInt(8);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cResVcoinShopList);
        b.writeInt(9);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyTaskChange);
        b.writeInt(1000).writeInt(0).writeInt(11).writeShort(1).writeShort(2).writeShort(3).writeInt(4);
        // The last string holds JSON, so mutations of this sample also reach the text the client
        // parses.
        b.writeString("n").writeString(R"({"target_type":"mon","target_name":"x"})");
        add(b);
    }
    add(msg(NetProtocol::cReqTaskDesp));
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
    // Put in the middle of the list, so these messages too are fed while a map has been entered in
    // the fuzz rounds.
    socialSamples(add);
    // own items
    {
        core::ByteArray b = msg(NetProtocol::cNotifyListItemChange);
        b.writeInt(2);
        writeNetItem(b, 3, 1001, 2);
        writeNetItem(b, -2, 1002, 1, 0, true);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyItemChange);
        writeNetItem(b, 5, 1003, 4, 0, true);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifySlotAdd);
        b.writeInt(5).writeInt(10).writeInt(130);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyItemPanelFresh);
        b.writeInt(0);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyInfoItemChange);
        writeOtherItem(b, 9, -4, 1004);
        add(b);
    }
    // attributes, money, experience and level
    {
        core::ByteArray b = msg(NetProtocol::cNotifyAttributeChange);
        // As in the next sample, the field list is that of the message type itself.
        writeRun(b, netmsg::AttributeChange::kFormat);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyAttrChange);
        writeRun(b, netmsg::AttrChange::kFormat);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyTotalAttrParam);
        b.writeInt(1).writeInt(7);
        writeRun(b, "iilliiiiiiiilliiiii");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyExpChange);
        b.writeDouble(10).writeDouble(100).writeInt(5);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyLevelChange);
        b.writeInt(12);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyGameMoneyChange);
        // Ten 64-bit amounts with the values 1 to 10, so two swapped fields would differ.
        for (int k = 1; k <= 10; ++k)
            b.writeInt64(k);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyHPMPChange);
        // Ghost 1 is the main role that the Fuzz fixture reports, so the message concerns the own
        // character.
        b.writeUInt(1).writeInt64(5).writeInt64(5).writeInt64(9).writeInt64(9);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyPowerChange);
        b.writeInt(1).writeInt(5).writeInt(9);
        add(b);
    }
    for (uint16_t id :
         {NetProtocol::cNotifySpeed, NetProtocol::cNotifyProsperityChange, NetProtocol::cNotifyCapacityChange}) {
        core::ByteArray b = msg(id);
        b.writeInt(1).writeInt(2);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifySetModel);
        b.writeUInt(1).writeInt(5).writeInt(3);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyParamData);
        b.writeInt(1).writeInt(4).writeString("p");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyParamDataLsit);
        // Ghost 1, then the count 2 and two pairs of parameter id and text. The single form above
        // has one pair and no count.
        b.writeInt(1).writeInt(2).writeInt(4).writeString("p").writeInt(5).writeString("q");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyGameParam);
        writeRun(b, "iililiiliiiiii");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyAvatarChange);
        b.writeUInt(1).writeInt(1).writeInt(2).writeInt(3).writeString("n").writeString("s");
        b.writeInt(1).writeInt(1).writeInt(1).writeInt(1).writeInt(0).writeByte(0).writeInt(0);
        add(b);
    }
    add(msg(NetProtocol::cNotifyCharacterLoad));
    {
        core::ByteArray b = msg(NetProtocol::cNotifyOfflineExpInfo);
        writeRun(b, "iiiiiii");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyURL);
        // Twelve strings and nothing else.
        writeRun(b, "zzzzzzzzzzzz");
        add(b);
    }
    // skills and shortcuts
    {
        core::ByteArray b = msg(NetProtocol::cNotifySkillDesp);
        writeSkillDesp(b, 101, "skill");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifySkillChange);
        b.writeInt(101).writeInt(1).writeInt(0).writeInt(0);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cResUseSkill);
        b.writeInt(9).writeInt(106);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyLoadShortcut);
        // Two shortcuts of three ints each follow the count.
        b.writeInt(2).writeInt(1).writeInt(2).writeInt(101).writeInt(9).writeInt(1).writeInt(1001);
        add(b);
    }
    // combat, buffs and relive
    {
        core::ByteArray b = msg(NetProtocol::cNotifyInjury);
        b.writeUInt(1).writeInt64(4).writeInt(1).writeInt64(-1).writeInt(500).writeUInt(2).writeInt(0).writeInt(0);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyDie);
        b.writeUInt(2).writeInt(0);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyStatusDef);
        b.writeInt(5).writeInt(1);
        writeRun(b, "iiiiiilliiiilliliiz");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyBuffChange);
        b.writeInt(1).writeInt(5).writeInt(0).writeDouble(10);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyListBuff);
        // Ghost 1, the count 2 and two pairs of buff id and time.
        b.writeInt(1).writeInt(2).writeInt(5).writeDouble(1).writeInt(6).writeDouble(2);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cResChangeAttackMode);
        b.writeInt(101);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cResRelive);
        b.writeInt(1);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyFreeReliveLevel);
        b.writeInt(1);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyCountDown);
        b.writeInt(10).writeString("go");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyMonExpHiterChange);
        b.writeInt(7).writeInt(1).writeString("me");
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifySlaveState);
        b.writeInt(0);
        add(b);
    }
    {
        core::ByteArray b = msg(NetProtocol::cNotifyListChargeDart);
        b.writeInt(1).writeString("me");
        writeRun(b, "iiiiiiii");
        // The list begins with a comma, so the text before the first name is empty and splitting
        // has to cope with that.
        b.writeString(",a,b");
        add(b);
    }
    return out;
}

uint16_t idOf(const core::ByteArray& m) {
    // The id is sent high byte first: the bytes 0x12 and 0x34 give 0x1234. The message must have
    // at least its two id bytes, which every sample gets from msg.
    return uint16_t(m.bytes()[0] << 8 | m.bytes()[1]);
}

// Ids whose whole message changes nothing the client can observe: read through and dropped, or
// acting only on a state the fixture does not set up (a transfer record).
bool actsUnseen(uint16_t id) {
    namespace P = NetProtocol;
    // An id in this list is excused only from the check that the whole message acts; its cut forms
    // must still do nothing. Most reasons depend on the empty fixture: resetMirror runs after each
    // sample in those tests, so no map has been entered when the map messages arrive. When a
    // handler gains a visible effect, its id should leave the list, or the check stays off for it.
    return id == NetProtocol::cNotifyItemPlusDespGroup || id == NetProtocol::cNotifyLableInfo ||
           id == NetProtocol::cResKuafuAuth || id == NetProtocol::cReqTaskDesp ||
           // map messages act on links the fixture leaves empty, or on a map it has not entered
           id == NetProtocol::cNotifyNpcShowFlags || id == NetProtocol::cNotifyFreeDirectFly ||
           id == NetProtocol::cNotifyFindRoadGotoNotify || id == NetProtocol::cNotifyGotoEndNotify ||
           id == NetProtocol::cNotifyForceMove || id == NetProtocol::cResPickUpAll ||
           id == NetProtocol::cNotifyCollectEnd || id == NetProtocol::cNotifyMapConn ||
           id == NetProtocol::cNotifyMapMiniNpc || id == NetProtocol::cNotifyMapMonGen ||
           id == NetProtocol::cNotifyMonsterChat || id == NetProtocol::cNotifySpeed ||
           id == NetProtocol::cNotifyProsperityChange || id == NetProtocol::cNotifyCapacityChange ||
           id == NetProtocol::cNotifyOfflineExpInfo || id == NetProtocol::cNotifyURL ||
           id == NetProtocol::cNotifyFreeReliveLevel ||
           // acts only while the own ghost is on the map
           id == NetProtocol::cNotifyLevelChange ||
           // social: read through, a name-label redraw of an undrawn ghost, an invitation from a
           // leader who is not near, the start of a guild listing into an empty list
           id == P::cNotifyGuildCondition || id == P::cNotifyTeamInfo || id == P::cNotifyInviteGroupToMember ||
           id == P::cNotifyListGuildBegin;
}

// A client whose outlets are turned into counters: events, calls through its links and drop lines
// in the log. Together with the sent messages and the sizes of the client's tables they give two
// views. acted asks whether a valid message did anything, and feedChecked asks whether a dropped
// one did nothing. Both rely on resetMirror to start from an empty client.
struct Fuzz : NetFixture {
    Fuzz() {
        store.open(dir / "settings.db");
        // The client is given its store before the first message, so settings written by a handler
        // go to the temporary directory.
        net.setKeyValueStore(&store);
        // Virtual time, moved on before each fuzzed input, so a drop log kept to one line per id
        // and second still shows every drop.
        host::Clock::useVirtual();
        oldSink = host::setLogSink([this](std::string_view line) {
            // rfind with position 0 can match only at the start of the line, and the comparison
            // adds 1 or 0. Lines of the client and of the native core are counted apart by their
            // prefix.
            netDrops += line.rfind("net: dropped", 0) == 0;
            coreDrops += line.rfind("core: dropped", 0) == 0;
        });
        // Both configuration tables are globals outside the client and net.init does not stand in
        // for this reset, so they are emptied here, in the destructor and in resetMirror.
        ItemConfig.reset();
        AttrConfig.reset();
        listenAll();
        // The generic parameter pack accepts whatever arguments the link passes; only the fact of
        // the call is counted.
        net.links.showAlert = [this](auto&&...) { ++sideEffects; };
        net.links.enterKuaFuScene = [this] { ++sideEffects; };
        net.links.runOnScene = [this](auto&&...) { ++sideEffects; };
        // A loaded main role with ghost id 1.
        net.links.mainRole = [] { return NetClientLinks::MainRoleState{1, 3, 3, 0}; };
        // Links that would act on the game are counted as well, so a cut message that got as far
        // as calling one shows up.
        net.links.doAutoPick = [this](bool) { ++sideEffects; };
        net.links.setMainAvatar = [this] { ++sideEffects; };
    }
    ~Fuzz() override {
        // The sink writes to members of this object, so it is replaced before they are destroyed.
        host::setLogSink(oldSink);
        host::Clock::useReal();
        ItemConfig.reset();
        AttrConfig.reset();
    }
    // Counts every event the client can raise.
    void listenAll() {
        // init drops every listener, so this has to be called once after each init. Calling it
        // twice without an init would count each event twice.
        for (const auto& name : Notify::all())
            net.proxy().addEventListener(std::string(name), [this](const NotifyEvent&) { ++eventCount; });
    }
    // The whole message did something: an event, a side effect or a change of the mirror.
    bool acted(size_t eventsBefore, size_t effectsBefore, uint64_t sentBefore) const {
        // The counters are compared with the values from before the message, but the tables are
        // only tested for being filled. The result therefore means something only when the client
        // was empty beforehand, which is why callers run resetMirror between messages.
        return eventCount > eventsBefore || sideEffects > effectsBefore || sentCount() > sentBefore ||
               !net.mItemDesp.empty() || !net.mUpgradeDesp.empty() || !ItemConfig.GetAllConfigs().empty() ||
               AttrConfig.GetConfig(10) != nullptr || !net._netChars.empty() || net.mVcoinShopNpcID.has_value() ||
               !net.mShopItemInfo.empty() || !net.mTasks.empty() || net.mNetMap.mMapID.has_value() ||
               net.mNetMap.mLastMapID.has_value() || !net.mapOption.empty() || !net.mMiniMapConn.empty() ||
               net.mMapGhostRes.has_value() || !net.mGuildList.empty() || !net.mKingGuild.empty() ||
               !net.m_strApplyerName.empty() || ownMirrorTouched();
    }
    // Whether the own character's tables hold anything.
    bool ownMirrorTouched() const {
        // Kept apart from acted because the cut-short test also uses it the other way round: after
        // all cuts of a sample it must be false. A fresh mSlaveState is -1, so -1 counts as
        // untouched.
        return !net.mItems.empty() || !net.mOthersItems.empty() || !net.mCharAttr.empty() ||
               !net.mCharacter.mTotalAttrs.empty() || !net.mParam.empty() || net.mGameParam.has_value() ||
               !net.mStatusDesp.empty() || net.mSlaveState != -1 || !net.m_skillsDesp.empty() ||
               !net.m_netSkill.empty() || !net.mShortCut.empty() || !net.mNetBuff.empty() || !net.mModels.empty() ||
               !net.mMonsterOwner.empty() || net.mCharacter.mMaxHp.has_value() ||
               net.mCharacter.mGameMoney.has_value() || net.mCharacter.mCurExperience.has_value();
    }
    // Back to a fresh session with the listeners counting again.
    void resetMirror() {
        // Must come before listenAll, since it removes the listeners.
        net.init();
        listenAll();
        ItemConfig.reset();
        AttrConfig.reset();
        // init keeps lasting state such as the character list, so what the tests look at is
        // cleared by hand from here on.
        net._netChars.clear();
        net.kuaFuInfo.reset();
        // Has the effect of a pending list request, so that the next character list is kept,
        // without sending a message that sentCount would see.
        net._reqChar = true;
        net.mails.clear();
        net.mGroupMembers.clear();
        net.nearByGroupInfo.clear();
    }
    // What a message can change in the client, as one comparable text.
    std::string clientState() {
        std::ostringstream o;
        // Sizes, presence and counters are compared, not the contents of the entries. The counters
        // catch a handler that raised an event or sent something before its message was dropped.
        o << "events " << eventCount << " effects " << sideEffects << " sent " << sentCount() << " itemDesp "
          << net.mItemDesp.size() << " upgradeDesp " << net.mUpgradeDesp.size() << " itemCfgs "
          << ItemConfig.GetAllConfigs().size() << " attrCfg " << (AttrConfig.GetConfig(10) != nullptr) << " chars "
          << net._netChars.size() << " kuaFu " << net.kuaFuInfo.has_value() << " alerts " << net.m_alertListAlert.size()
          << " funcs " << net.mAllFuncs.size();
        return o.str();
    }
    // Feeds one fuzzed input through `deliver`; a message the client dropped changed nothing.
    template <class Deliver> void feedChecked(core::ByteArray b, Deliver deliver) {
        // The drop log allows one line per id and second. With 1.5 seconds between inputs each
        // drop gets its line, so netDrops can be used to recognise it.
        host::Clock::advance(1.5);
        const std::string before = clientState();
        // Taken before the message is moved away; a failure then prints the exact bytes to
        // reproduce it.
        const std::string hex = hexOf(b);
        const size_t drops = netDrops;
        deliver(std::move(b));
        // Only a logged drop is checked. A fuzzed message that happens to be valid may change the
        // client as it likes.
        if (netDrops > drops) {
            // A failed ASSERT returns from this function only, so the loops that call it test
            // HasFatalFailure themselves.
            ASSERT_EQ(clientState(), before) << "a dropped message changed the client: " << hex;
        }
    }
    static std::string hexOf(const core::ByteArray& b) {
        std::string out;
        for (uint8_t c : b.bytes()) {
            static const char* digits = "0123456789abcdef";
            // High half first: the byte 0x1f is written as 1f.
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    }
    // After the fuzzing the session goes on: every valid message still acts.
    void expectEveryValidMessageActs() {
        // The fuzzing leaves tables filled with whatever it got through, and acted needs them
        // empty.
        resetMirror();
        net.ListCharacter();
        for (const core::ByteArray& full : validSamples()) {
            size_t events = eventCount, effects = sideEffects;
            uint64_t sent = sentCount();
            feed(full);
            // The message is fed either way, so an excused id still has to get through its
            // handler.
            if (!actsUnseen(idOf(full))) {
                EXPECT_TRUE(acted(events, effects, sent)) << NetProtocol::log(idOf(full));
            }
            // Without this, the tables filled by one sample would make acted true for all that
            // follow.
            resetMirror();
        }
    }
    host::LogSink oldSink;
    // Declared before store on purpose of order: members are destroyed in reverse, so the store
    // goes before the directory that holds its file.
    testsupport::TempDir dir;
    host::KeyValueStore store;
    size_t eventCount = 0;
    size_t sideEffects = 0;
    // Counts the client's drop lines, coreDrops those of the native core. A message can be dropped
    // in either place, and each has its own mirror to compare.
    size_t netDrops = 0;
    size_t coreDrops = 0;
};

TEST_F(Fuzz, CutShortMessagesAreDroppedWhole) {
    net.ListCharacter(); // so a list would be kept
    for (const core::ByteArray& full : validSamples()) {
        const std::vector<uint8_t>& bytes = full.bytes();
        // Runs over every proper prefix, from the empty message through half an id up to one byte
        // short of the whole. For a sample that consists of its id alone these are just the
        // lengths 0 and 1, so a complete id-only message is not among the cuts.
        for (size_t len = 0; len < bytes.size(); ++len) {
            size_t events = eventCount, effects = sideEffects;
            uint64_t sent = sentCount();
            // The clock is not moved here, so repeated drops of one id share a log line. That is
            // why this loop checks effects and does not count drops.
            feed(core::ByteArray(std::vector<uint8_t>(bytes.begin(), bytes.begin() + len)));
            // Handlers that read no field after the id act on the id alone; none of ours do here.
            ASSERT_EQ(eventCount, events) << NetProtocol::log(uint16_t(bytes[0] << 8 | bytes[1])) << " cut at " << len;
            ASSERT_EQ(sideEffects, effects) << len;
            ASSERT_EQ(sentCount(), sent) << len;
        }
        // Nothing empties the tables between the cuts, so one check after the loop covers all of
        // them.
        EXPECT_TRUE(net.mItemDesp.empty());
        EXPECT_TRUE(net.mUpgradeDesp.empty());
        EXPECT_TRUE(ItemConfig.GetAllConfigs().empty());
        EXPECT_TRUE(net._netChars.empty());
        EXPECT_FALSE(net.kuaFuInfo.has_value());
        EXPECT_TRUE(net.m_alertListAlert.empty());
        EXPECT_TRUE(net.mAllFuncs.empty());
        EXPECT_TRUE(net.mTasks.empty());
        EXPECT_TRUE(net.mShopItemInfo.empty());
        EXPECT_FALSE(ownMirrorTouched()) << NetProtocol::log(idOf(full));
        // And the whole message does act.
        size_t events = eventCount, effects = sideEffects;
        // The whole message is the counterpart to the cuts: if it acts, the cuts were ignored for
        // being short and not because the sample was wrong from the start.
        uint64_t sent = sentCount();
        feed(full);
        if (!actsUnseen(idOf(full))) {
            EXPECT_TRUE(acted(events, effects, sent)) << NetProtocol::log(idOf(full));
        }
        // The next sample's checks expect empty tables again.
        resetMirror();
    }
}

// Every handler is fuzzed and cut short by construction: a registered id without a valid sample
// here fails, so a new handler cannot skip the tests above.
TEST_F(Fuzz, EveryHandledIdHasAValidSample) {
    // A set, because several samples may share an id, as the two script tables do.
    std::set<uint16_t> sampled;
    for (const core::ByteArray& s : validSamples())
        sampled.insert(idOf(s));
    for (uint16_t id : net.handledIds())
        EXPECT_TRUE(sampled.count(id)) << "no fuzz sample for " << NetProtocol::log(id);
    // The list of ids and the number of handlers must agree, so that the loop above has looked at
    // each handler.
    EXPECT_EQ(net.handledIds().size(), net.handlerCount());
}

TEST_F(Fuzz, RandomAndMutatedBodiesForEveryIdNeverCrash) {
    // A fixed seed gives the same inputs on every run, so a failure can be repeated. The samples
    // and the id table feed into the draws, so adding to either one changes the later inputs.
    std::mt19937_64 rng(20260611);
    // Gives a number from 0 to n - 1, and 0 for n = 0, where the modulo would divide by zero.
    auto below = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    std::vector<core::ByteArray> samples = validSamples();
    for (int round = 0; round < 40; ++round) {
        // Goes over every id of the protocol table, whether or not it has a handler, so the path
        // for messages without one is fuzzed too.
        for (const auto& e : NetProtocol::all()) {
            core::ByteArray b = msg(e.id);
            switch (below(4)) {
            case 0: // raw bytes
                // Up to 63 bytes; the length is drawn once, when the loop starts.
                for (size_t k = below(64); k > 0; --k)
                    b.writeByte(uint8_t(rng()));
                break;
            case 1: // small ints: counts and flags that look plausible
                // Up to 11 ints between -1 and 3. Unlike random bytes these often pass for a count
                // or a flag, so the handlers get further into their loops, and -1 tries a negative
                // count.
                for (size_t k = below(12); k > 0; --k)
                    b.writeInt(int32_t(below(5)) - 1);
                break;
            case 2: // extreme counts
                // Full-range 32-bit values are mostly far larger than the message could hold, or
                // negative. A handler must not trust such a number when it reserves memory or
                // loops.
                b.writeInt(int32_t(rng())).writeInt(int32_t(rng())).writeInt(int32_t(rng()));
                break;
            case 3: { // a valid body of another message under this id, mutated
                std::vector<uint8_t> v = samples[below(samples.size())].bytes();
                // Flips one to three single bits. The index starts at 2 to leave the id alone: for
                // 10 bytes it lies between 2 and 9. A sample without a body is not touched, since
                // there is nothing behind its id.
                for (size_t k = 1 + below(3); k > 0 && v.size() > 2; --k)
                    v[2 + below(v.size() - 2)] ^= uint8_t(1u << below(8));
                // Copies only the body, because msg has already written the id under test.
                for (size_t k = 2; k < v.size(); ++k)
                    b.writeByte(v[k]);
                break;
            }
            }
            feedChecked(b, [this](core::ByteArray m) { feed(std::move(m)); });
            // A failed check inside feedChecked does not end this function, so it is tested here
            // to stop at the first bad input.
            if (HasFatalFailure())
                return;
        }
        // Mutated valid messages under their own ids.
        for (const auto& s : samples) {
            std::vector<uint8_t> v = s.bytes();
            // One to four steps, each overwriting a body byte or cutting one to three bytes off
            // the end. A 4-byte message can shrink to a single byte, so this also produces
            // messages without a full id.
            for (size_t k = 1 + below(4); k > 0; --k) {
                if (below(2) == 0 && v.size() > 2)
                    v[2 + below(v.size() - 2)] = uint8_t(rng());
                else if (v.size() > 3)
                    v.resize(v.size() - 1 - below(3));
            }
            // There is no reset between samples, so later ones meet tables filled by earlier ones,
            // mutated or not.
            feedChecked(core::ByteArray(v), [this](core::ByteArray m) { feed(std::move(m)); });
            if (HasFatalFailure())
                return;
        }
        // Each round starts a new session. The listeners go with init and have to be added again
        // for eventCount to keep working.
        net.init();
        listenAll();
    }
    // Without a single drop the comparison in feedChecked would never have run, and the test would
    // pass without checking anything.
    EXPECT_GT(netDrops, 0u); // the inputs did reach the drop path
    expectEveryValidMessageActs();
}

// Valid messages of the ids the native core consumes.
std::vector<core::ByteArray> nativeSamples() {
    namespace P = NetProtocol;
    std::vector<core::ByteArray> out;
    // One variable is reused for all messages: push_back stores a copy, and the next assignment
    // starts a new message.
    core::ByteArray b = msg(P::cNotifyMapEnter);
    b.writeString("m1").writeInt(3).writeInt(3).writeInt(0).writeInt(1).writeString("f").writeString("n");
    b.writeInt(0).writeInt(0).writeInt(1).writeInt(0);
    out.push_back(b);
    b = msg(P::cNotifyCharacterLoad);
    // validSamples has this id without any body. Cut down to its two id bytes, this message is
    // identical to that one, which the truncation test has to allow for.
    b.writeUInt(1).writeString("me").writeShort(3).writeShort(3).writeByte(1);
    out.push_back(b);
    b = msg(P::cNotifyHPMPChange);
    // Ghost 1 is the own ghost of the native world that FuzzNative sets up, so the core finds
    // somebody to apply this to.
    b.writeUInt(1).writeInt64(5).writeInt64(5).writeInt64(9).writeInt64(9);
    out.push_back(b);
    b = msg(P::cNotifyInjury);
    // Ghosts 1 and 2 both exist in that world, the second one being the monster.
    b.writeUInt(1).writeInt64(4).writeInt(1).writeInt64(-1).writeInt(0).writeUInt(2).writeInt(0).writeInt(0);
    out.push_back(b);
    b = msg(P::cNotifyDie);
    b.writeUInt(2).writeInt(0);
    out.push_back(b);
    b = msg(P::cNotifyForceMove);
    // Moves ghost 1 from its place at 3, 3 to the neighbouring 4, 4.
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
    // Ghost 3 is not in the prepared world, so this message brings a new one into view.
    b.writeUInt(3).writeInt(501).writeShort(4).writeShort(4).writeByte(2).writeString("p");
    for (int k = 0; k < 8; ++k)
        b.writeInt(k);
    b.writeInt64(5).writeInt64(9).writeInt(0).writeInt(0).writeUInt(0).writeInt(0);
    out.push_back(b);
    b = msg(P::cNotifyMapItem);
    // Ghost id 4 is again one the prepared world does not have.
    b.writeUInt(4).writeShort(5).writeShort(5).writeInt(7).writeInt(1).writeUInt(1).writeString("i");
    out.push_back(b);
    for (uint16_t id : {P::cNotifyWalk, P::cNotifyRun}) {
        b = msg(id);
        // Walking and running have the same body. Ghost 2 stands at 5, 5 in the prepared world, so
        // 6, 5 is one cell away.
        b.writeUInt(2).writeShort(6).writeShort(5).writeByte(2);
        out.push_back(b);
    }
    b = msg(P::cNotifyTurn);
    b.writeUInt(2).writeByte(3);
    out.push_back(b);
    b = msg(P::cNotifyAttack);
    // Ghost 2 is the attacker and ghost 1 the target, at the 3, 3 where the world places it.
    b.writeUInt(2).writeByte(3).writeInt(100).writeUInt(1).writeShort(3).writeShort(3);
    out.push_back(b);
    b = msg(P::cNotifyBuffDesp);
    b.writeInt(1).writeInt(1).writeInt(0).writeInt(0).writeString("b").writeString("d").writeString("i");
    out.push_back(b);
    b = msg(P::cNotifyMapBye);
    // Comes last because it removes ghost 2, which the walk, run, turn and attack messages before
    // it refer to.
    b.writeUInt(2);
    out.push_back(b);
    return out;
}

// The same fuzz through the native consumer, as the socket delivers messages: whatever the core
// does with a message, the client's parser sees what a direct feed would have given it.
struct FuzzNative : Fuzz {
    FuzzNative() {
        auto& se = core::ScriptEvents::getInstance();
        // Takes the place of the script layer: the core passes on a pointer to the message as the
        // second argument, and the client parses that same object. The pointer form of any_cast
        // gives null for another type instead of throwing, so such a call is ignored.
        se.registerFunction("on_message", [this](const core::Args& a) {
            if (auto pp = std::any_cast<core::ByteArray*>(&std::get<std::any>(a.at(1))))
                net.ParseMsg(**pp);
            return core::Value();
        });
        // Ties the core's message event to the function registered above; without it the messages
        // would end in the core.
        se.registerEvent(core::SCRIPTEVENT_ON_MESSAGE, "on_message");
        world();
    }
    // The core is shared by the whole process and its registered function captures this, so it is
    // cleared before the fixture goes.
    ~FuzzNative() override { core::resetAll(); }
    void world() {
        auto& nc = core::NativeNetClient::getInstance();
        // Puts the own ghost at 3, 3 with id 1, the same as the main role that Fuzz reports to the
        // client, and a monster as ghost 2. The native samples refer to both. Called again after a
        // session reset, since fuzzed messages may have changed the map or its ghosts.
        nc.enterMap("m1", 30, 30);
        nc.addGhost(1, core::GHOST_THIS, 3, 3, "me");
        nc.addGhost(2, core::GHOST_MONSTER, 5, 5, "wolf");
    }
    // Takes the message by value, so whatever the core reads from it does not move the caller's
    // copy.
    void feedNative(core::ByteArray m) { core::NativeNetClient::getInstance().onSocketMessage(m); }
    // Feeds one input through the socket road; a message the core dropped left its mirror as it
    // was, and one the client dropped changed nothing in the client.
    void feedNativeChecked(core::ByteArray b) {
        // Taken before delivery, as there is no way to recover the core's earlier state
        // afterwards.
        const std::string before = testsupport::coreMirrorState();
        const size_t drops = coreDrops;
        // Checks the client's side of the same input, so one call covers both layers, whichever of
        // them drops the message.
        feedChecked(b, [this](core::ByteArray m) { feedNative(std::move(m)); });
        // As with the client, a message that the core accepted may change its mirror.
        if (coreDrops > drops) {
            ASSERT_EQ(testsupport::coreMirrorState(), before) << "a dropped message changed the core: " << hexOf(b);
        }
    }
};

TEST_F(FuzzNative, ClientMessagesPassTheCoreUnchangedCutOrWhole) {
    net.ListCharacter();
    for (const core::ByteArray& full : validSamples()) {
        const std::vector<uint8_t>& bytes = full.bytes();
        for (size_t len = 0; len < bytes.size(); ++len) {
            size_t events = eventCount;
            // The core does not consume most of these ids and must hand even a cut message on as
            // it is; the client then drops it as in the direct test.
            feedNative(core::ByteArray(std::vector<uint8_t>(bytes.begin(), bytes.begin() + len)));
            ASSERT_EQ(eventCount, events) << len;
        }
        size_t events = eventCount, effects = sideEffects;
        uint64_t sent = sentCount();
        feedNative(full);
        // The same expectation as for a direct feed: if the core altered or swallowed a message on
        // its way, it would no longer act.
        if (!actsUnseen(idOf(full))) {
            EXPECT_TRUE(acted(events, effects, sent)) << NetProtocol::log(idOf(full));
        }
        // Resets the client only; the core keeps the world it has.
        resetMirror();
    }
}

TEST_F(FuzzNative, RandomMutatedAndCutMessagesForEveryIdNeverCrash) {
    // Another seed than the direct test, so the two runs do not repeat each other's random
    // choices.
    std::mt19937_64 rng(20260612);
    auto below = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    std::vector<core::ByteArray> samples = validSamples();
    // The messages only the core understands join the pool, both as donors of bodies and as
    // samples to cut.
    for (auto& s : nativeSamples())
        samples.push_back(s);
    for (int round = 0; round < 40; ++round) {
        for (const auto& e : NetProtocol::all()) {
            core::ByteArray b = msg(e.id);
            if (below(2) == 0) {
                // About two thirds of the bytes are 0, 1 or 2. As ints and string lengths are
                // several bytes wide, small values need many zero bytes, which purely random data
                // seldom has.
                for (size_t k = below(64); k > 0; --k)
                    b.writeByte(uint8_t(below(3) == 0 ? rng() : below(3)));
            } else {
                std::vector<uint8_t> v = samples[below(samples.size())].bytes();
                // The same bit flips as in the direct test, again only behind the id.
                for (size_t k = 1 + below(3); k > 0 && v.size() > 2; --k)
                    v[2 + below(v.size() - 2)] ^= uint8_t(1u << below(8));
                for (size_t k = 2; k < v.size(); ++k)
                    b.writeByte(v[k]);
            }
            feedNativeChecked(b);
            if (HasFatalFailure())
                return;
        }
        for (const auto& s : samples) {
            // The cut keeps the id and always removes something: 10 bytes become 2 to 9. Samples
            // of up to 3 bytes are passed on unchanged.
            std::vector<uint8_t> v = s.bytes();
            if (v.size() > 3)
                v.resize(2 + below(v.size() - 2));
            feedNativeChecked(core::ByteArray(v));
            // The intact sample follows its cut form, so the core also has to handle good messages
            // right after bad ones.
            feedNativeChecked(s);
            if (HasFatalFailure())
                return;
        }
        // Lets the core run one frame on the state that the fuzzed messages left, so damage that
        // shows only in the update is found too.
        core::update(1.f / 60);
        // True in rounds 0, 10, 20 and 30. In the rounds between, the state keeps growing, which
        // gives longer histories than a reset each round would.
        if (round % 10 == 0) {
            net.init();
            listenAll();
            world();
        }
    }
    EXPECT_GT(netDrops, 0u);
    // Both layers must have dropped something, or one of the two comparisons was never put to use.
    EXPECT_GT(coreDrops, 0u);
    expectEveryValidMessageActs();
}

// The ids the client told the core to consume, of both lists.
std::set<uint16_t> truncationConsumedIds() {
    // Holds the core's message ids as named members, which the macro below reads one by one.
    const core::NativeMessageIds& ids = core::NativeNetClient::getInstance().getMessageIds();
    std::set<uint16_t> out;
// The lists call their argument with two values for each message; only the first, the member name,
// is needed here.
#define FUZZ_TRUNCATION_ID(reader, name) out.insert(ids.reader);
    // Each list expands to one insert per message, so a message added to a list joins the
    // truncation sweep without a change here.
    NATIVE_CONSUMED_MESSAGES(FUZZ_TRUNCATION_ID)
    NATIVE_ACTOR_MESSAGES(FUZZ_TRUNCATION_ID)
#undef FUZZ_TRUNCATION_ID
    out.erase(0);
    // An id of 0 has been taken out, so only ids that are set are expected to have a sample.
    return out;
}

// The socket road as the application wires it: the engine layer loaded, its on_message hook
// passing on to NetClient.ParseMsg. A tap bound to the hook's event counts what reaches the hook
// and calls the layer's own on_message. Every consumed id is flagged, the core's own actor
// messages too, so that only the core's drop keeps a cut message from the client.
class FuzzTruncation : public GameEventFixture {
protected:
    void SetUp() override {
        // Comes first, because it loads the layer whose on_message the tap calls and whose event
        // binding is replaced below.
        GameEventFixture::SetUp();
        oldSink = host::setLogSink([this](std::string_view l) { coreDrops += l.rfind("core: dropped", 0) == 0; });
        // Counts reported crashes instead of letting them go unnoticed; the test expects none at
        // the end.
        oldReporter = host::setCrashReporter([this](std::string_view, std::string_view) { ++crashes; });
        // Counts the message and then calls the layer's own function with the same arguments, so
        // the client still gets it. reached thus tells whether the core let a message through.
        se().registerFunction("fuzz_truncation_tap", [this](const core::Args& a) {
            ++reached;
            return se().call("on_message", a);
        });
        // The event now calls the tap. It has to follow the base set-up, or the layer's own
        // binding would take its place.
        se().registerEvent(core::SCRIPTEVENT_ON_MESSAGE, "fuzz_truncation_tap");
        consumed = truncationConsumedIds();
        for (uint16_t id : consumed)
            if (!core::NativeNetClient::getInstance().isNetMsgListen(id)) {
                // Only ids that were not flagged yet are switched on and remembered, so TearDown
                // switches off just those and leaves the client's own flags alone.
                core::NativeNetClient::getInstance().setNetMsgListen(id, true);
                flaggedHere.push_back(id);
            }
        // Ghosts 1 and 2 are the ones that the native samples refer to.
        addOwn(1);
        addGhost(2, Const::GHOST_MONSTER);
    }
    void TearDown() override {
        // Undone in front of the base tear-down, while the objects that the callbacks point to are
        // all still there.
        for (uint16_t id : flaggedHere)
            core::NativeNetClient::getInstance().setNetMsgListen(id, false);
        host::setCrashReporter(oldReporter);
        host::setLogSink(oldSink);
        GameEventFixture::TearDown();
    }
    host::LogSink oldSink;
    host::CrashReporter oldReporter;
    std::set<uint16_t> consumed;
    std::vector<uint16_t> flaggedHere;
    // Messages that got past the core to the script hook, counted by the tap.
    size_t reached = 0;
    size_t coreDrops = 0;
    size_t crashes = 0;
};

TEST_F(FuzzTruncation, EverySampleCutAtEveryLengthPassesTheCoreAndTheDispatcherSafely) {
    std::vector<core::ByteArray> samples = validSamples();
    for (core::ByteArray& s : nativeSamples())
        samples.push_back(std::move(s));
    // The bytes of every uncut sample. A cut that is found in here is a valid message in its own
    // right and may pass.
    std::set<std::vector<uint8_t>> whole;
    for (const core::ByteArray& s : samples)
        whole.insert(s.bytes());
    std::set<uint16_t> swept;
    // Going by the protocol table gives each failure the name of its message; the inner loop picks
    // that id's samples, of which there can be several.
    for (const NetProtocol::Entry& e : NetProtocol::all()) {
        for (const core::ByteArray& full : samples) {
            if (idOf(full) != e.id)
                continue;
            swept.insert(e.id);
            const std::vector<uint8_t>& bytes = full.bytes();
            for (size_t len = 0; len < bytes.size(); ++len) {
                std::vector<uint8_t> cutBytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(len));
                core::ByteArray cut(cutBytes);
                // Both counters are noted for each cut, because the two outcomes exclude each
                // other: the message reaches the hook, or the core logs a drop.
                const size_t reachedBefore = reached, dropsBefore = coreDrops;
                core::NativeNetClient::getInstance().onSocketMessage(cut);
                const bool wentOn = reached > reachedBefore;
                // Below two bytes the id is incomplete and the core cannot know the message as one
                // of its own, so it has to go on to the client, like the ids the core does not
                // consume.
                if (len >= 2 && consumed.count(e.id)) {
                    // Stopped with one log line, unless the cut is itself a whole message of the
                    // table (the character load without its tail).
                    if (wentOn) {
                        ASSERT_TRUE(whole.count(cutBytes)) << e.name << " cut at " << len << " reached the client";
                    } else {
                        // Exactly one more line: a cut that is stopped silently, or logged twice,
                        // fails as well.
                        ASSERT_EQ(coreDrops, dropsBefore + 1) << e.name << " cut at " << len;
                    }
                } else {
                    ASSERT_TRUE(wentOn) << e.name << " cut at " << len << " did not go on";
                }
            }
        }
    }
    // Catches a message added to the core's lists without a sample, which the sweep would
    // otherwise pass over without a word.
    for (uint16_t id : consumed)
        EXPECT_TRUE(swept.count(id)) << "no sample for the consumed " << NetProtocol::log(id);
    // More ids than the consumed ones means that messages the core merely hands on were swept too.
    EXPECT_GT(swept.size(), consumed.size());
    EXPECT_EQ(crashes, 0u);
}

} // namespace net_client_fuzz_test
