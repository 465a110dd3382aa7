// The native client's message consumer: what each map and actor message does to the mirror, which
// messages go on to the client's hook, and that broken messages change nothing.
#include "core/ByteArray.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/MapMessages.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "host/FileUtils.h"
#include "host/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace native_consume_test {

using namespace core;

// Ids of the test's own choosing: the core knows only what it is told.
constexpr NativeMessageIds kIds{0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107,
                                0x108, 0x109, 0x10A, 0x10B, 0x10C, 0x10D, 0x10E};
// Keeps the first argument of each list entry, the name of a field in kIds, and drops the second.
// The table below is thus built from the core's own list of consumed messages, and a new entry
// there reaches it without an edit here.
#define CONSUME_TEST_ID(reader, name) kIds.reader,
// TearDown walks this table to clear the listen flag of each consumed id.
constexpr uint16_t kConsumeTestIds[] = {NATIVE_CONSUMED_MESSAGES(CONSUME_TEST_ID)};
#undef CONSUME_TEST_ID
// Lies outside the ids in kIds, so the core has no reader for it and must pass such a message on
// untouched.
constexpr uint16_t kOther = 0x200;

// The id goes first, high byte first: 0x010E becomes the bytes 01 0E. Used alone, it gives a
// message with no body, which is malformed for a death but whole for a character load.
ByteArray msg(uint16_t id) {
    ByteArray b;
    b.writeUShort(id);
    return b;
}

// Only the place, facing, file and roam vary. The other fields are fixed fillers that still have
// to be written, because the reader takes the fields by order and size. roam is the third of the
// last four integers and shows up as map switch 7.
ByteArray mapEnter(const std::string& mapId, int x, int y, int dir, const std::string& file, int roam = 0) {
    ByteArray b = msg(kIds.mapEnter);
    b.writeString(mapId).writeInt(x).writeInt(y).writeInt(dir).writeInt(7).writeString(file).writeString("Name");
    b.writeInt(0).writeInt(0).writeInt(roam).writeInt(1);
    return b;
}
// The id is written unsigned and the coordinates in 16 bits, unlike the 32-bit coordinates of
// mapEnter. All that follows the message id is the optional tail, which is either absent or
// complete.
ByteArray characterLoad(uint32_t id, const std::string& name, int16_t x, int16_t y, uint8_t dir) {
    ByteArray b = msg(kIds.characterLoad);
    b.writeUInt(id).writeString(name).writeShort(x).writeShort(y).writeByte(dir);
    return b;
}
// Both current values come before both maxima. Swapping mp and maxhp would still give a message of
// the right length, so the mistake would show only in the attribute values.
ByteArray hpmp(uint32_t id, int64_t hp, int64_t mp, int64_t maxhp, int64_t maxmp) {
    ByteArray b = msg(kIds.hpmpChange);
    b.writeUInt(id).writeInt64(hp).writeInt64(mp).writeInt64(maxhp).writeInt64(maxmp);
    return b;
}
// The first id is the one who is hurt, and attacker comes near the end. change is signed, so a
// loss of 20 is -20, while hp is the value left after the hit. The closing -3 must appear in none
// of the arguments of the events raised.
ByteArray injury(uint32_t id, int64_t hp, int32_t power, int64_t change, int32_t delay, uint32_t attacker,
                 int32_t flags) {
    ByteArray b = msg(kIds.injury);
    b.writeUInt(id).writeInt64(hp).writeInt(power).writeInt64(change).writeInt(delay).writeUInt(attacker);
    b.writeInt(flags).writeInt(-3);
    return b;
}
// The 300 after the id is read but has no effect that these tests look at. It still has to be
// there, since a death message cut inside it is dropped.
ByteArray die(uint32_t id) {
    ByteArray b = msg(kIds.die);
    b.writeUInt(id).writeInt(300);
    return b;
}
ByteArray forceMove(uint32_t id, int16_t x, int16_t y, uint8_t dir) {
    ByteArray b = msg(kIds.forceMove);
    b.writeUInt(id).writeShort(x).writeShort(y).writeByte(dir);
    return b;
}
// The fixed numbers differ from one another where they can, so that two swapped fields show up:
// 11, 12 and 13 are cloth, weapon and mount, and 15, 16 and 17 are wing, fabao and fashion. The
// single byte near the end becomes attr::low.
ByteArray avatarChange(uint32_t id, const std::string& name) {
    ByteArray b = msg(kIds.avatarChange);
    b.writeUInt(id).writeInt(11).writeInt(12).writeInt(13).writeString(name).writeString("wife");
    b.writeInt(15).writeInt(16).writeInt(17).writeInt(2).writeInt(1).writeByte(1).writeInt(99);
    return b;
}
// The id is signed here and in the buff and team messages, but unsigned in the character, HP,
// injury, death and move messages.
ByteArray powerChange(int32_t id, int32_t power, int32_t maxpower) {
    ByteArray b = msg(kIds.powerChange);
    b.writeInt(id).writeInt(power).writeInt(maxpower);
    return b;
}
// As the buff test shows, op 0 removes the buff, 1 adds it, 2 sets its remaining time, 3 disables
// it and 4 enables it. secs is written for all of them, as the layout does not depend on op.
ByteArray buffChange(int32_t id, int32_t buff, int32_t op, double secs) {
    ByteArray b = msg(kIds.buffChange);
    b.writeInt(id).writeInt(buff).writeInt(op).writeDouble(secs);
    return b;
}
// The count is taken from the vector, so it agrees with the records that follow, each of 12 bytes:
// a 4-byte id and an 8-byte time. A message whose count lies has to be put together by hand.
ByteArray listBuff(int32_t id, const std::vector<std::pair<int, double>>& buffs) {
    ByteArray b = msg(kIds.listBuff);
    b.writeInt(id).writeInt(int32_t(buffs.size()));
    for (auto& [buff, secs] : buffs)
        b.writeInt(buff).writeDouble(secs);
    return b;
}
ByteArray teamInfo(int32_t id, int32_t team, const std::string& name) {
    ByteArray b = msg(kIds.teamInfo);
    b.writeInt(id).writeInt(team).writeString(name);
    return b;
}
// Carries no ghost id: the guild is that of the own character, whether it is loaded yet or not.
ByteArray guildInfo(const std::string& name, int32_t title, const std::string& key) {
    ByteArray b = msg(kIds.guildInfo);
    b.writeString(name).writeInt(title).writeString(key);
    return b;
}
// The option bytes follow the map id without a count, so the reader must know how many to expect.
// The tests pass eight, and seven are too few.
ByteArray mapOption(const std::string& mapId, std::vector<uint8_t> bytes) {
    ByteArray b = msg(kIds.mapOption);
    b.writeString(mapId);
    for (auto v : bytes)
        b.writeByte(v);
    return b;
}
// The mark comes after the map id in the order readNpcMark reads it: name, short name, x, y, and
// three more integers. The first of these, 5, is flyId.
ByteArray miniNpc(const std::string& mapId, const std::string& name, int x, int y) {
    ByteArray b = msg(kIds.mapMiniNpc);
    b.writeString(mapId).writeString(name).writeString("s").writeInt(x).writeInt(y).writeInt(5).writeInt(1).writeInt(2);
    return b;
}
// The integers count from 1 to 5, so a value found in the exit tells which position it was read
// from: desY must be 4.
ByteArray mapConn(const std::string& mapId, const std::string& dest) {
    ByteArray b = msg(kIds.mapConn);
    b.writeString(mapId).writeString(dest).writeString("D").writeInt(1).writeInt(2).writeInt(3).writeInt(4).writeInt(5);
    return b;
}

// Drives the client through onSocketMessage, as the socket would, and records what comes out:
// messages given to the hook in handed, other script events in calls, log lines in logs. The
// client, ghost manager and script events are singletons shared with other tests, so state is
// reset both before and after.
class Consume : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        // The sink captures this fixture, so the old one has to be put back before the fixture is
        // destroyed.
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
        nc.setMessageIds(kIds);
        files.setSearchPaths({dir.path()});
        // Stands in for the client's hook. The script argument holds a pointer to the message, not
        // a copy, so its bytes and read position are copied during the call; the message itself is
        // a parameter of feed and is gone once feed returns.
        se.registerFunction("on_message", [this](const Args& a) {
            auto* p = std::any_cast<ByteArray*>(&std::get<std::any>(a.at(1)));
            handed.push_back((*p)->bytes());
            handedPos.push_back((*p)->position());
            if (onHand)
                onHand();
            return Value();
        });
        se.registerEvent(SCRIPTEVENT_ON_MESSAGE, "on_message");
        for (auto [ev, name] : {std::pair{SCRIPTEVENT_SHOW_HP_MP_CHANGE, "show_hp_mp_change"},
                                {SCRIPTEVENT_ON_ATTACKED, "attacked_callback"},
                                {SCRIPTEVENT_PLAY_HURT, "play_hurt"},
                                {SCRIPTEVENT_GHOST_DIE, "handle_ghost_die"}}) {
            // The callback outlives this turn of the loop, so it captures a string of its own and
            // can record which event was raised.
            std::string n = name;
            se.registerFunction(n, [this, n](const Args& a) {
                calls.emplace_back(n, a);
                return Value();
            });
            se.registerEvent(ev, n);
        }
    }
    // Listen flags are cleared id by id so that one test's choice does not leak into the next. The
    // log sink goes back last, which means that lines written during the reset still land in this
    // fixture.
    void TearDown() override {
        for (uint16_t id : kConsumeTestIds)
            nc.setNetMsgListen(id, false);
        nc.setMessageIds({});
        resetAll();
        files.reset();
        host::setLogSink(oldSink);
    }
    // Takes the message by value. The consumer moves the read position of the copy, while the
    // test's own message stays as built and can be compared or sent again.
    void feed(ByteArray m) { nc.onSocketMessage(m); }
    // Map "m1" of the default size, the own character 1 at (10, 10) and a monster 7 at (12, 12).
    void world() {
        // The order matters: entering a map drops the ghosts of the map before, and the own
        // character is placed on the map that is current, so the map comes first and the monster
        // last.
        feed(mapEnter("m1", 10, 10, 4, "none"));
        feed(characterLoad(1, "me", 10, 10, 4));
        nc.addGhost(7, GHOST_MONSTER, 12, 12, "wolf");
    }
    // Layout: width, height, then one byte per cell, row after row. The number of cells is not
    // checked against w * h, which lets a test write a file that is too short.
    void writeMapFile(const std::string& name, int w, int h, const std::vector<uint8_t>& cells) {
        ByteArray b;
        b.writeInt(w).writeInt(h).writeBytes(cells.data(), cells.size());
        std::filesystem::create_directories(dir / "map");
        std::ofstream(dir / ("map/" + name + ".map"), std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.length()));
    }
    // Everything the consumer may change, as text.
    std::string snapshot() const {
        // Two snapshots taken around a message show whether it changed anything. State that is not
        // printed here can change unnoticed, so a new field of the mirror that a message may write
        // has to be added.
        std::ostringstream o;
        if (auto m = nc.getMap()) {
            o << m->getMapID() << ' ' << m->getWidth() << 'x' << m->getHeight() << ' ';
            for (int i = 0; i < kMapSwitchCount; ++i)
                o << m->getSwitch(i) << ',';
            o << " npc" << m->getNpcMarks().size() << " exits" << m->getExits().size();
            if (auto opt = nc.getMapOptions(m->getMapID()))
                for (auto v : *opt)
                    o << int(v);
        }
        o << '\n';
        // 1 is the own character and 7 the monster from world(). 8 is the id the tests use for a
        // ghost the core does not know, so one created by mistake would show up in the text.
        for (int64_t id : {int64_t(1), int64_t(7), int64_t(8)}) {
            auto g = nc.getGhostByID(id);
            if (!g)
                continue;
            o << id << ':';
            for (int i = 0; i < attr::count; ++i)
                o << toText(g->NetAttr(i)) << '|';
            if (auto p = gm.getPixesGhostByID(id))
                o << " st" << p->PAttr(avatar::state) << " at" << p->PAttr(avatar::x) << ',' << p->PAttr(avatar::y);
            if (auto b = nc.getBuffs(id))
                for (auto& [bid, buff] : *b)
                    o << " b" << bid << '/' << buff.timeRemain << '/' << buff.enable;
            o << '\n';
        }
        // Tells only whether there is an avatar. A change of its id shows through the ghost lines
        // above: when character 9 replaces character 1, the line of 1 disappears.
        o << (gm.getMainAvatar() ? "avatar" : "none");
        return o.str();
    }

    NativeNetClient& nc = NativeNetClient::getInstance();
    GhostManager& gm = GhostManager::getInstance();
    ScriptEvents& se = ScriptEvents::getInstance();
    host::FileUtils& files = host::FileUtils::getInstance();
    testsupport::TempDir dir;
    host::LogSink oldSink;
    std::vector<std::string> logs;
    std::vector<std::vector<uint8_t>> handed;
    std::vector<size_t> handedPos;
    // Runs inside the hook, so a test can look at the mirror at the moment the message is handed
    // on.
    std::function<void()> onHand;
    std::vector<std::pair<std::string, Args>> calls;
};

TEST_F(Consume, MapEntryWithoutAMapFileMakesAnEmptyDefaultMap) {
    feed(mapEnter("m1", 3, 4, 2, "absent_file", 1));
    auto map = nc.getMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getMapID(), "m1");
    EXPECT_EQ(map->getWidth(), NativeNetClient::kDefaultMapSide);
    EXPECT_EQ(map->getHeight(), NativeNetClient::kDefaultMapSide);
    EXPECT_FALSE(map->isBlock(5, 5));
    EXPECT_EQ(map->getSwitch(7), 1); // roaming fight
    // A file name that is not a plain resource name is refused, the map still entered.
    feed(mapEnter("m2", 0, 0, 0, "../etc/passwd"));
    ASSERT_TRUE(nc.getMap());
    EXPECT_EQ(nc.getMap()->getMapID(), "m2");
    EXPECT_EQ(nc.getMap()->getWidth(), NativeNetClient::kDefaultMapSide);
}

// The blocked cell has index 1 * 6 + 2 = 8, which is column 2 of row 1, so isBlock(2, 1) is true.
// Reading the cells by columns would put it elsewhere. The short file has 5 of its 24 cells and
// must be refused as a whole, leaving the default size.
TEST_F(Consume, MapEntryTakesSizeAndBlocksFromTheMapFile) {
    std::vector<uint8_t> cells(6 * 4, 0);
    cells[1 * 6 + 2] = 1;
    writeMapFile("town", 6, 4, cells);
    writeMapFile("short", 6, 4, std::vector<uint8_t>(5, 0)); // too few cells
    // The entry point (99, 99) lies outside the 6 by 4 map; the map must be entered all the same.
    feed(mapEnter("m1", 99, 99, 0, "town"));
    auto map = nc.getMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getWidth(), 6);
    EXPECT_EQ(map->getHeight(), 4);
    EXPECT_TRUE(map->isBlock(2, 1));
    EXPECT_FALSE(map->isBlock(1, 1));
    feed(mapEnter("m2", 0, 0, 0, "short"));
    EXPECT_EQ(nc.getMap()->getWidth(), NativeNetClient::kDefaultMapSide);
}

TEST_F(Consume, CharacterLoadCreatesTheOwnCharacterAndItsAvatarWhichStayAcrossMaps) {
    feed(mapEnter("m1", 10, 10, 4, "none"));
    EXPECT_FALSE(gm.getMainAvatar());
    // This id has its top bit set. Read as a signed number it would be -2147483647, and the
    // lookups by the positive 64-bit id would fail.
    feed(characterLoad(0x80000001u, "me", 10, 11, 3));
    auto avatar = gm.getMainAvatar();
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->getID(), int64_t(0x80000001u)); // read unsigned
    ASSERT_TRUE(nc.getMainGhost());
    EXPECT_EQ(nc.getMainGhost()->getName(), "me");
    EXPECT_EQ(avatar->getTile(), (Tile{10, 11}));
    EXPECT_EQ(avatar->PAttr(avatar::dir), 3);
    EXPECT_EQ(avatar->getSprite()->getParent(), nc.getMap()->getActorLayer().get());

    // A monster and some HP are put in place before the map change: the monster must go with the
    // old map, while the own character keeps its HP of 50.
    nc.addGhost(7, GHOST_MONSTER, 12, 12);
    feed(hpmp(0x80000001u, 50, 5, 100, 10));
    feed(mapEnter("m2", 20, 21, 6, "none"));
    EXPECT_FALSE(nc.getGhostByID(7));
    EXPECT_EQ(gm.getMainAvatar(), avatar); // the same avatar object
    EXPECT_EQ(avatar->getTile(), (Tile{20, 21}));
    EXPECT_EQ(avatar->PAttr(avatar::dir), 6);
    EXPECT_EQ(nc.getMainGhost()->attrInt(attr::hp), 50);
    // The avatar's sprite has to move to the new map's actor layer; left under the old one it
    // would no longer belong to the map on display.
    EXPECT_EQ(avatar->getSprite()->getParent(), nc.getMap()->getActorLayer().get());

    // A later load without the tail keeps the avatar; a load naming another id replaces it.
    feed(msg(kIds.characterLoad));
    EXPECT_EQ(gm.getMainAvatar(), avatar);
    feed(characterLoad(2, "me2", 1, 1, 0));
    ASSERT_TRUE(gm.getMainAvatar());
    EXPECT_EQ(gm.getMainAvatar()->getID(), 2);
    EXPECT_FALSE(nc.getGhostByID(0x80000001u));
}

// Without a tail there is neither id nor name to build a character from, and no earlier character
// to keep, so the message has no effect.
TEST_F(Consume, CharacterLoadWithoutTailOrOwnCharacterCreatesNothing) {
    feed(mapEnter("m1", 10, 10, 4, "none"));
    feed(msg(kIds.characterLoad));
    EXPECT_FALSE(gm.getMainAvatar());
    EXPECT_FALSE(nc.getMainGhost());
    feed(characterLoad(0, "zero", 1, 1, 0)); // id 0 is no ghost: malformed
    EXPECT_FALSE(gm.getMainAvatar());
}

TEST_F(Consume, HpMpPowerLooksAndTeamAreNetworkAttributesOfTheGhost) {
    world();
    // Negative current values are stored as 0, while the maxima are taken as sent.
    feed(hpmp(7, -20, -1, 300, 40));
    auto g = nc.getGhostByID(7);
    EXPECT_EQ(g->attrInt(attr::hp), 0);
    EXPECT_EQ(g->attrInt(attr::mp), 0);
    EXPECT_EQ(g->attrInt(attr::maxhp), 300);
    EXPECT_EQ(g->attrInt(attr::maxmp), 40);
    feed(powerChange(7, 8, 9));
    EXPECT_EQ(g->attrInt(attr::power), 8);
    EXPECT_EQ(g->attrInt(attr::maxpower), 9);
    feed(avatarChange(7, "newname"));
    EXPECT_EQ(g->attrInt(attr::cloth), 11);
    EXPECT_EQ(g->attrInt(attr::weapon), 12);
    EXPECT_EQ(g->attrInt(attr::mount), 13);
    EXPECT_EQ(g->getName(), "newname");
    EXPECT_EQ(g->attrText(attr::love_name), "wife");
    EXPECT_EQ(g->attrInt(attr::wing), 15);
    EXPECT_EQ(g->attrInt(attr::fabao), 16);
    EXPECT_EQ(g->attrInt(attr::fashion), 17);
    EXPECT_EQ(g->attrInt(attr::zslevel), 2);
    EXPECT_EQ(g->attrInt(attr::bemonster), 1);
    EXPECT_EQ(g->attrInt(attr::low), 1);
    feed(avatarChange(7, "")); // an empty name keeps the name
    EXPECT_EQ(g->getName(), "newname");
    feed(teamInfo(7, 42, "T"));
    EXPECT_EQ(g->attrInt(attr::teamid), 42);
    EXPECT_EQ(g->attrText(attr::team_name), "T");
    // Ghosts the core does not know are left alone.
    std::string before = snapshot();
    feed(hpmp(8, 1, 1, 1, 1));
    feed(powerChange(8, 1, 1));
    feed(teamInfo(8, 1, "x"));
    EXPECT_EQ(snapshot(), before);
}

// The number is raised for both victims. Which event follows depends on who is hurt: play_hurt for
// the monster, attacked_callback for the own character.
TEST_F(Consume, InjuryRaisesTheNumberAndForTheOwnCharacterTheAttackedEvent) {
    world();
    feed(injury(7, 80, 3, -20, 500, 1, 2)); // the own character hits the monster
    auto g = nc.getGhostByID(7);
    EXPECT_EQ(g->attrInt(attr::hp), 80);
    EXPECT_EQ(g->attrInt(attr::power), 3);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, "show_hp_mp_change");
    // The fallback of -999 makes an argument that is not a number stand out in the comparison
    // instead of passing as 0.
    std::vector<int64_t> args;
    for (auto& v : calls[0].second)
        args.push_back(toInt(v, -999));
    EXPECT_EQ(args, (std::vector<int64_t>{7, -20, 0, 500, 2})); // id, HP change, MP change, delay, kind
    EXPECT_EQ(calls[1].first, "play_hurt");
    calls.clear();
    feed(injury(1, -5, 0, -100, 0, 7, 0)); // the monster hits the own character
    EXPECT_EQ(nc.getMainGhost()->attrInt(attr::hp), 0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, "show_hp_mp_change");
    EXPECT_EQ(calls[1].first, "attacked_callback");
    calls.clear();
    feed(injury(8, 1, 1, 1, 1, 1, 1)); // unknown ghost: nothing
    EXPECT_TRUE(calls.empty());
}

// The walk is started first so that death has something to stop. Later an HP message with 30 left
// clears the dead mark and returns the avatar to idle; no separate revival message is needed.
TEST_F(Consume, DeathMarksTheGhostAndRaisesTheDeathEventHpBringsItBack) {
    world();
    auto avatar = gm.getMainAvatar();
    ASSERT_TRUE(avatar->autoMoveTo(30, 30));
    feed(die(1));
    EXPECT_EQ(nc.getMainGhost()->attrInt(attr::dead), 1);
    EXPECT_EQ(nc.getMainGhost()->attrInt(attr::hp), 0);
    EXPECT_EQ(avatar->getState(), STATE_DIE);
    EXPECT_FALSE(avatar->isAutoMoving());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().first, "handle_ghost_die");
    EXPECT_EQ(toInt(calls.back().second.at(0)), 1);
    EXPECT_EQ(toObject<PixesGhost>(calls.back().second.at(1)), avatar);
    calls.clear();
    feed(die(8));
    EXPECT_TRUE(calls.empty());
    feed(hpmp(1, 30, 0, 100, 0));
    EXPECT_EQ(nc.getMainGhost()->attrInt(attr::dead), 0);
    EXPECT_EQ(avatar->getState(), STATE_IDLE);
}

TEST_F(Consume, ForceMoveStopsTheOwnWalkAndPlacesGhosts) {
    world();
    auto avatar = gm.getMainAvatar();
    ASSERT_TRUE(avatar->autoMoveTo(30, 30));
    // A tenth of a second leaves the avatar between two tiles, the case in which a leftover step
    // could later overwrite the forced position. The 60 frames that follow give such a step a full
    // second to show itself.
    update(0.1f); // a step is under way
    feed(forceMove(1, 40, 41, 2));
    EXPECT_FALSE(avatar->isAutoMoving());
    EXPECT_TRUE(avatar->isIdle());
    EXPECT_EQ(avatar->getTile(), (Tile{40, 41}));
    for (int i = 0; i < 60; ++i)
        update(1.f / 60);
    EXPECT_EQ(avatar->getTile(), (Tile{40, 41})); // the old step does not carry it away
    EXPECT_EQ(nc.getMainGhost()->getX(), 40);
    EXPECT_EQ(nc.getMainGhost()->attrInt(attr::dir), 2);
    // 200 is not a valid direction, but the move itself still counts. The monster had no network
    // direction before, so the attribute must still be empty afterwards rather than hold 200 or 0.
    feed(forceMove(7, 5, 6, 200)); // a direction out of range keeps the facing
    EXPECT_EQ(nc.getGhostByID(7)->getX(), 5);
    EXPECT_EQ(gm.getPixesGhostByID(7)->PAttr(avatar::y), 6);
    EXPECT_TRUE(isNothing(nc.getGhostByID(7)->NetAttr(attr::dir)));
}

// Traced for ghost 7: buff 3 is added, the list adds 1 and 2, which makes 3 buffs, and removing 3
// leaves 2. The two messages about buff 9 must not create an entry. The pointer b is read again
// after each change, so the set has to be updated in place; after removeGhost it must not be used.
TEST_F(Consume, BuffsAreKeptPerGhost) {
    world();
    feed(buffChange(7, 3, 1, 60));
    feed(listBuff(7, {{1, 10}, {2, 20}}));
    const auto* b = nc.getBuffs(7);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->size(), 3u); // the list leaves buff 3
    feed(buffChange(7, 2, 2, 25));
    EXPECT_EQ(b->at(2).timeRemain, 25);
    feed(buffChange(7, 1, 3, 0));
    EXPECT_FALSE(b->at(1).enable);
    feed(buffChange(7, 1, 4, 0));
    EXPECT_TRUE(b->at(1).enable);
    feed(buffChange(7, 3, 0, 0));
    EXPECT_EQ(b->count(3), 0u);
    feed(buffChange(7, 9, 3, 0)); // disable of an absent buff, unknown operation
    feed(buffChange(7, 9, 77, 0));
    EXPECT_EQ(b->size(), 2u);
    feed(buffChange(8, 1, 1, 5)); // unknown ghost
    EXPECT_FALSE(nc.getBuffs(8));
    nc.removeGhost(7);
    EXPECT_FALSE(nc.getBuffs(7));
}

// The guild arrives while there is no ghost to hold it, so the client has to keep it until the
// character loads. Empty values later replace the guild, whereas an empty name in an avatar change
// leaves the name alone.
TEST_F(Consume, GuildInfoIsTheOwnCharactersAlsoWhenItComesFirst) {
    feed(mapEnter("m1", 10, 10, 4, "none"));
    feed(guildInfo("Wolves", 3, "g-key"));
    feed(characterLoad(1, "me", 10, 10, 0));
    auto own = nc.getMainGhost();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->attrText(attr::guild_name), "Wolves");
    EXPECT_EQ(own->attrInt(attr::guild_title), 3);
    EXPECT_EQ(own->attrText(attr::guild_id), "g-key");
    feed(guildInfo("", 0, ""));
    EXPECT_EQ(own->attrText(attr::guild_name), "");
}

// An NPC mark's names reach the mini-map's labels through the core and the client alike: both
// read them with readNpcMark, which keeps them as a ghost keeps its texts.
TEST(NpcMarkNames, AreCleanedAndCutAtACharacter) {
    // The limit counts bytes, not characters, which is why a cut can fall inside a character of
    // several bytes.
    const size_t cap = NativeNetClient::kMaxGhostTextBytes;
    // Appended in place: g++ 12 at -O2 takes the moved temporary of std::string(n, c) + "..." for
    // an overflow (a false -Warray-bounds) when the standard headers come precompiled.
    std::string cutInside(cap - 2, 'n');
    // This character takes 3 bytes in UTF-8, so the text is cap - 2 + 3 = cap + 1 bytes long.
    // Cutting at cap would leave 2 of the 3 bytes, hence the whole character goes and cap - 2
    // bytes remain.
    cutInside.append("匠");
    const struct {
        const char* what;
        std::string wire, kept;
    } cases[] = {
        {"a plain name", "铁匠", "铁匠"},
        {"an over-long name", std::string(100000, 'n'), std::string(cap, 'n')},
        {"control characters", "\x1b[31m铁\r\n匠\x7f", "[31m铁匠"},
        {"a cut inside a character", cutInside, std::string(cap - 2, 'n')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ByteArray b;
        b.writeString(c.wire).writeString("s" + c.wire).writeInt(1).writeInt(2).writeInt(3).writeInt(4).writeInt(5);
        const MapNpcMark m = readNpcMark(b);
        ASSERT_TRUE(b.ok());
        EXPECT_EQ(b.available(), 0u);
        EXPECT_EQ(m.name, c.kept);
        // The leading "s" shifts the cut by one byte, so the kept text differs from the name's;
        // the expected value comes from ghostText, the same rule applied directly.
        EXPECT_EQ(m.shortName, NativeNetClient::ghostText("s" + c.wire));
        EXPECT_LE(m.shortName.size(), cap);
        EXPECT_EQ(m.num, 5);
    }
}

// Options are kept by map id and applied when that map is entered, so those for m2 must not touch
// m1 in between. The expected values match byte n landing in switch n + 2: for m2, byte 3 is 0 and
// switch 5 is 0, byte 4 is 1 and switch 6 is 1. Marks and exits, by contrast, are dropped when
// they name a map other than the current one.
TEST_F(Consume, MapOptionsNpcMarksAndExits) {
    feed(mapOption("m2", {1, 0, 1, 0, 1, 1, 1, 9})); // before its map is entered
    world();
    EXPECT_EQ(nc.getMap()->getSwitch(2), 0);
    feed(mapOption("m1", {1, 1, 0, 1, 0, 1, 1, 3}));
    auto map = nc.getMap();
    EXPECT_EQ(map->getSwitch(2), 1); // pkprohibit
    EXPECT_EQ(map->getSwitch(3), 1);
    EXPECT_EQ(map->getSwitch(4), 0);
    EXPECT_EQ(map->getSwitch(8), 1); // fightstate
    EXPECT_EQ((*nc.getMapOptions("m1"))[7], 3);
    feed(mapEnter("m2", 1, 1, 0, "none"));
    EXPECT_EQ(nc.getMap()->getSwitch(2), 1);
    EXPECT_EQ(nc.getMap()->getSwitch(5), 0);
    EXPECT_EQ(nc.getMap()->getSwitch(6), 1);

    // The second mark of the same name takes the place of the first, so one mark is left, with x 5
    // instead of 3.
    feed(miniNpc("m2", "smith", 3, 4));
    feed(miniNpc("m2", "smith", 5, 6)); // one mark per name
    feed(miniNpc("m9", "elsewhere", 1, 1));
    ASSERT_EQ(nc.getMap()->getNpcMarks().size(), 1u);
    EXPECT_EQ(nc.getMap()->getNpcMarks()[0].x, 5);
    EXPECT_EQ(nc.getMap()->getNpcMarks()[0].flyId, 5);
    feed(mapConn("m2", "m3"));
    feed(mapConn("m9", "m3"));
    ASSERT_EQ(nc.getMap()->getExits().size(), 1u);
    EXPECT_EQ(nc.getMap()->getExits()[0].desMapId, "m3");
    EXPECT_EQ(nc.getMap()->getExits()[0].desY, 4);
}

TEST_F(Consume, FlaggedIdsGoOnAfterTheCoreUnflaggedStayOthersGoOnUnchanged) {
    nc.setNetMsgListen(kIds.characterLoad, true);
    feed(mapEnter("m1", 10, 10, 4, "none")); // consumed, not flagged
    EXPECT_TRUE(handed.empty());
    bool avatarSeen = false;
    // Noted during the hand-over: the avatar must already exist then, which shows that the core
    // acts before the hook is called.
    onHand = [&] { avatarSeen = gm.getMainAvatar() != nullptr; };
    ByteArray load = characterLoad(1, "me", 10, 10, 0);
    feed(load);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(avatarSeen);
    EXPECT_EQ(handed[0], load.bytes());
    // The core has read the message by now, so it must be rewound before the hook gets it;
    // otherwise the hook would start at the end.
    EXPECT_EQ(handedPos[0], 0u);
    onHand = nullptr;

    ByteArray other = msg(kOther);
    other.writeInt(5).writeString("x");
    feed(other);
    // One byte cannot hold an id, so the core cannot tell it is one of its own, and the message
    // goes on as it is.
    ByteArray tooShort(std::vector<uint8_t>{0x01});
    feed(tooShort);
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(handed[1], other.bytes());
    EXPECT_EQ(handed[2], tooShort.bytes());

    // A flagged but malformed message changes nothing here and stops here too, with one log line.
    nc.setNetMsgListen(kIds.die, true);
    std::string before = snapshot();
    logs.clear();
    feed(msg(kIds.die));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(handed.size(), 3u);
    EXPECT_EQ(logs, std::vector<std::string>{"core: dropped malformed message 0x010E"});
    ByteArray dead = die(7);
    feed(dead);
    ASSERT_EQ(handed.size(), 4u);
    EXPECT_EQ(handed[3], dead.bytes());

    // Without the event binding the hook is called by its name.
    se.unregisterEvent(SCRIPTEVENT_ON_MESSAGE);
    feed(other);
    EXPECT_EQ(handed.size(), 5u);
}

TEST_F(Consume, EveryCutShortMessageChangesNothing) {
    world();
    nc.setBuffDef({1, 1, 1, "b", "", ""});
    feed(listBuff(7, {{4, 1}}));
    // In an order in which each whole message has something to change.
    const std::vector<ByteArray> full = {
        hpmp(7, 5, 5, 5, 5),
        injury(7, 5, 5, 5, 5, 1, 1),
        die(7),
        forceMove(7, 1, 1, 1),
        avatarChange(7, "n"),
        powerChange(7, 1, 1),
        buffChange(7, 1, 1, 1),
        listBuff(7, {{1, 1}, {2, 2}}),
        teamInfo(7, 1, "t"),
        guildInfo("g", 1, "k"),
        mapOption("m1", {1, 1, 1, 1, 1, 1, 1, 1}),
        miniNpc("m1", "n", 1, 1),
        mapConn("m1", "m2"),
        characterLoad(9, "other", 3, 3, 1),
        mapEnter("m5", 1, 2, 3, "none", 1),
    };
    // Flagged, so that only the drop keeps a cut message from going on.
    for (const ByteArray& m : full)
        nc.setNetMsgListen(m.bytes()[0] << 8 | m.bytes()[1], true);
    // Cuts begin at 3 bytes, the id and one byte of body, and end one byte short of the whole. The
    // mirror is compared after each cut, so a reader that writes some fields before it has checked
    // the rest is caught at the exact length where it does so.
    for (const ByteArray& m : full) {
        const auto& bytes = m.bytes();
        // Character load with only its id is whole (the tail is optional).
        for (size_t len = 3; len < bytes.size(); ++len) {
            std::string before = snapshot();
            size_t callCount = calls.size();
            feed(ByteArray(std::vector<uint8_t>(bytes.begin(), bytes.begin() + len)));
            ASSERT_EQ(snapshot(), before) << "id " << (bytes[0] << 8 | bytes[1]) << " cut at " << len;
            ASSERT_EQ(calls.size(), callCount);
            ASSERT_TRUE(handed.empty()) << "id " << (bytes[0] << 8 | bytes[1]) << " cut at " << len;
        }
    }
    // A huge buff count is refused before any record is read.
    ByteArray huge = msg(kIds.listBuff);
    // The count claims 1 << 30 records of 12 bytes each while a single record follows. The count
    // has to be checked against the bytes left before anything is reserved or stored.
    huge.writeInt(7).writeInt(1 << 30).writeInt(1).writeDouble(1);
    std::string before = snapshot();
    feed(huge);
    EXPECT_EQ(snapshot(), before);
    // And each whole message does act, and goes on.
    for (const ByteArray& m : full) {
        // The whole messages run in the order of the list: the character load replaces character 1
        // and the map entry removes the monster, so both must come after the messages that need
        // them. Some effects may show only as a raised event, hence the number of calls counts as
        // well.
        std::string s = snapshot();
        size_t callCount = calls.size();
        feed(m);
        EXPECT_TRUE(snapshot() != s || calls.size() != callCount) << "id " << (m.bytes()[0] << 8 | m.bytes()[1]);
    }
    // One hand-over per whole message, and none from the cut ones or the huge list.
    EXPECT_EQ(handed.size(), full.size());
}

TEST_F(Consume, RandomBodiesForEveryConsumedIdNeverCrash) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    world();
    const uint16_t ids[] = {kIds.mapEnter,    kIds.mapMiniNpc, kIds.mapConn,   kIds.hpmpChange,    kIds.mapOption,
                            kIds.injury,      kIds.guildInfo,  kIds.forceMove, kIds.characterLoad, kIds.avatarChange,
                            kIds.powerChange, kIds.buffChange, kIds.listBuff,  kIds.teamInfo,      kIds.die};
    for (int round = 0; round < 300; ++round) {
        for (uint16_t id : ids) {
            ByteArray b = msg(id);
            // Bodies have 0 to 47 bytes. About one byte in four can take any value and the rest
            // are 0, 1 or 2, which keeps many lengths and counts small enough for the readers to
            // get past the first field.
            int n = int(rng() % 48);
            for (int k = 0; k < n; ++k)
                b.writeByte(uint8_t(rng() % 4 == 0 ? rng() : rng() % 3));
            feed(b);
        }
        // Random map entries and character loads can remove the ghosts, so the known world is set
        // up again every 50 rounds to give the other messages something to act on.
        if (round % 50 == 0)
            world();
        // A frame after each round runs the movement code on whatever state the random messages
        // have left.
        update(1.f / 60);
    }
    // Whatever was accepted must still respect the limits on map side, marks and buffs. The map
    // and the buffs may be gone by now, so both are looked up first.
    if (auto map = nc.getMap()) {
        EXPECT_LE(map->getWidth(), GameMap::kMaxSide);
        EXPECT_LE(map->getNpcMarks().size(), GameMap::kMaxMarks);
    }
    if (auto b = nc.getBuffs(7)) {
        EXPECT_LE(b->size(), size_t(NativeNetClient::kMaxBuffsPerGhost));
    }
}

} // namespace native_consume_test
