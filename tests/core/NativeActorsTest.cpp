// The native client's actor messages: other actors and items entering and leaving view, their
// steps, turns and strikes, deaths, and buff definitions, fed as real byte arrays.
#include "core/ByteArray.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "host/Log.h"
#include "host/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace native_actors_test {

using namespace core;

// Every message gets its own nonzero id, because the client does not consume a message whose id is
// set to 0.
NativeMessageIds actorIds() {
    NativeMessageIds ids;
    ids.mapEnter = 0x100;
    ids.characterLoad = 0x101;
    ids.die = 0x102;
    ids.mapMeet = 0x110;
    ids.mapBye = 0x111;
    ids.mapItem = 0x112;
    ids.walk = 0x113;
    ids.run = 0x114;
    ids.turn = 0x115;
    ids.attack = 0x116;
    ids.buffDesp = 0x117;
    return ids;
}
const NativeMessageIds kActorIds = actorIds();

// The two-byte id leads every message and the builders below append the body to it.
ByteArray actorMessage(uint16_t id) {
    ByteArray b;
    b.writeUShort(id);
    return b;
}

// By default a living monster two tiles off the own character on both axes; a test sets only the
// fields it is about.
struct MeetFields {
    uint32_t id = 7;
    int32_t kind = GHOST_MONSTER;
    int16_t x = 12, y = 12;
    uint8_t dir = 2;
    std::string name = "wolf";
    int64_t hp = 50, maxhp = 50;
    int32_t level = 3;
    uint32_t owner = 0;
};

// Order and width of the fields must match what the client reads: one field changed here shifts
// all that follow it.
ByteArray meet(const MeetFields& f) {
    ByteArray b = actorMessage(kActorIds.mapMeet);
    b.writeUInt(f.id).writeInt(f.kind).writeShort(f.x).writeShort(f.y).writeByte(f.dir).writeString(f.name);
    b.writeInt(11).writeInt(12).writeInt(0).writeInt(14);           // cloth, weapon, mount, wing
    b.writeInt(f.level).writeInt(100).writeInt(200).writeInt(5);    // level, job, gender, speed
    b.writeInt64(f.hp).writeInt64(f.maxhp).writeInt(6).writeInt(2); // HP, max HP, state, monster type
    b.writeUInt(f.owner).writeInt(0);                               // owner, collect time
    return b;
}
ByteArray bye(uint32_t id) {
    ByteArray b = actorMessage(kActorIds.mapBye);
    b.writeUInt(id);
    return b;
}
// The fixed 4 is the item's type, which comes back as attr::item_type, while typeId comes back as
// attr::item_id.
ByteArray item(uint32_t id, int16_t x, int16_t y, int32_t typeId, uint32_t owner, const std::string& name) {
    ByteArray b = actorMessage(kActorIds.mapItem);
    b.writeUInt(id).writeShort(x).writeShort(y).writeInt(typeId).writeInt(4).writeUInt(owner).writeString(name);
    return b;
}
// Walk and run have the same body, so the id passed as which is all that tells them apart.
ByteArray step(uint16_t which, uint32_t id, int16_t x, int16_t y, uint8_t dir) {
    ByteArray b = actorMessage(which);
    b.writeUInt(id).writeShort(x).writeShort(y).writeByte(dir);
    return b;
}
ByteArray turn(uint32_t id, uint8_t dir) {
    ByteArray b = actorMessage(kActorIds.turn);
    b.writeUInt(id).writeByte(dir);
    return b;
}
ByteArray attack(uint32_t id, uint8_t dir, int32_t skill, uint32_t target, int16_t tx, int16_t ty) {
    ByteArray b = actorMessage(kActorIds.attack);
    b.writeUInt(id).writeByte(dir).writeInt(skill).writeUInt(target).writeShort(tx).writeShort(ty);
    return b;
}
ByteArray dieNow(uint32_t id) {
    ByteArray b = actorMessage(kActorIds.die);
    b.writeUInt(id).writeInt(0);
    return b;
}
struct Def {
    int id, ui, sort;
    std::string name, desp, icon;
};
// The count always agrees with the records written here. Tests that need a false or excessive
// count write the message by hand.
ByteArray buffDesp(const std::vector<Def>& defs) {
    ByteArray b = actorMessage(kActorIds.buffDesp);
    b.writeInt(int32_t(defs.size()));
    for (auto& d : defs)
        b.writeInt(d.id).writeInt(d.ui).writeInt(d.sort).writeString(d.name).writeString(d.desp).writeString(d.icon);
    return b;
}

// Brings the shared client to a map with the own character on it, then records what messages
// cause: script events in calls, messages passed on in handed, log lines in logs.
class Actors : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        // The earlier sink is kept for TearDown to put back. The lambda holds this, so it must not
        // stay installed once the fixture is gone.
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
        nc.setMessageIds(kActorIds);
        // Counts the messages the core does not consume itself but passes on to the scripts.
        se.registerFunction("on_message", [this](const Args&) {
            ++handed;
            return Value();
        });
        se.registerEvent(SCRIPTEVENT_ON_MESSAGE, "on_message");
        // The spelled-out std::pair on the first entry gives the list its element type, which
        // could not be deduced from the bare braces alone.
        for (auto [ev, name] : {std::pair{SCRIPTEVENT_MAP_MEET, "meet"},
                                {SCRIPTEVENT_MAP_BYE, "bye"},
                                {SCRIPTEVENT_AFTER_ADD_NET_GHOST, "after_add"},
                                {SCRIPTEVENT_GHOST_DIE, "handle_ghost_die"}}) {
            std::string n = name;
            // Each handler captures its own copy of the name and logs it with the event's first
            // argument, so calls shows both the order of events and whom they concern, as in "meet
            // 7".
            se.registerFunction(n, [this, n](const Args& a) {
                calls.push_back(n + " " + toText(a.at(0)));
                return Value();
            });
            se.registerEvent(ev, n);
        }
        // No event is registered for this one: the core calls the function by its name.
        se.registerFunction("set_item_sprite", [this](const Args& a) {
            calls.push_back("set_item_sprite " + toText(a.at(0)));
            return Value();
        });
        // The map and the own character 1 at (10, 10).
        ByteArray enter = actorMessage(kActorIds.mapEnter);
        enter.writeString("m1").writeInt(10).writeInt(10).writeInt(4).writeInt(0).writeString("none");
        enter.writeString("Map").writeInt(0).writeInt(0).writeInt(0).writeInt(0);
        feed(enter);
        ByteArray load = actorMessage(kActorIds.characterLoad);
        load.writeUInt(1).writeString("me").writeShort(10).writeShort(10).writeByte(4);
        feed(load);
        // Entering the map and loading the character may leave entries of their own; a test should
        // see only what its own messages cause.
        calls.clear();
        handed = 0;
    }
    // The client is a singleton, so ids left set here would carry over into other tests.
    void TearDown() override {
        nc.setMessageIds({});
        resetAll();
        host::setLogSink(oldSink);
    }
    // Takes the message by value, so that a test can feed one again or look at its bytes
    // afterwards, whatever reading does to the copy.
    void feed(ByteArray m) { nc.onSocketMessage(m); }
    int dropped() const {
        return int(std::count_if(logs.begin(), logs.end(),
                                 [](const std::string& l) { return l.starts_with("core: dropped malformed"); }));
    }
    // Gives -1 when there is no avatar, so a missing one shows as a failed comparison and not as a
    // null dereference.
    int64_t state(int64_t id) const {
        auto p = gm.getPixesGhostByID(id);
        return p ? p->PAttr(avatar::state) : -1;
    }
    // Everything an actor message may change, as text.
    std::string snapshot() const {
        // Covers all net and avatar attributes of every ghost, so two equal texts mean that no
        // ghost came, went or changed. Definitions are probed at ids 1 to 3 only; a test that
        // sends others has to look them up itself, as is done for id 100.
        std::ostringstream o;
        for (auto& [id, p] : gm.getGhosts()) {
            o << id << ':';
            for (int i = 0; i < attr::count; ++i)
                o << toText(p->NetAttr(i)) << '|';
            for (int i = 0; i < avatar::count; ++i)
                o << p->PAttr(i) << ',';
            o << '\n';
        }
        for (int id : {1, 2, 3})
            if (auto d = nc.getBuffDef(id))
                o << "def" << d->id << d->name << d->icon;
        return o.str();
    }

    // References to process-wide singletons, which is why both SetUp and TearDown reset them.
    NativeNetClient& nc = NativeNetClient::getInstance();
    GhostManager& gm = GhostManager::getInstance();
    ScriptEvents& se = ScriptEvents::getInstance();
    host::LogSink oldSink;
    std::vector<std::string> logs;
    std::vector<std::string> calls;
    int handed = 0;
};

TEST_F(Actors, AMonsterEntersWalksTurnsStrikesAndLeaves) {
    feed(meet({}));
    auto g = nc.getGhostByID(7);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->getType(), GHOST_MONSTER);
    EXPECT_EQ(g->getName(), "wolf");
    EXPECT_EQ(g->getX(), 12);
    EXPECT_EQ(g->attrInt(attr::dir), 2);
    EXPECT_EQ(g->attrInt(attr::hp), 50);
    EXPECT_EQ(g->attrInt(attr::maxhp), 50);
    EXPECT_EQ(g->attrInt(attr::level), 3);
    EXPECT_EQ(g->attrInt(attr::job), 100);
    EXPECT_EQ(g->attrInt(attr::state), 6);
    EXPECT_EQ(g->attrInt(attr::monType), 2);
    EXPECT_EQ(g->attrInt(attr::dead), 0);
    // A monster meets, without the player's after-add event; the core hands nothing on.
    EXPECT_EQ(calls, std::vector<std::string>{"meet 7"});
    EXPECT_EQ(handed, 0);
    auto p = gm.getPixesGhostByID(7);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->PAttr(avatar::dir), 2);
    EXPECT_EQ(p->PAttr(avatar::x), 12);

    // The tile changes at once in the ghost and its avatar; only the state takes time. It is still
    // walking after 0.3 s and idle by 0.7 s.
    feed(step(kActorIds.walk, 7, 13, 12, 2));
    EXPECT_EQ(g->getX(), 13);
    EXPECT_EQ(p->PAttr(avatar::x), 13);
    EXPECT_EQ(state(7), STATE_WALK);
    update(0.3f);
    EXPECT_EQ(state(7), STATE_WALK);
    update(0.4f);
    EXPECT_EQ(state(7), STATE_IDLE);

    // A run ends sooner: 0.4 s is enough, where the walk was given 0.7 s.
    feed(step(kActorIds.run, 7, 15, 13, 3));
    EXPECT_EQ(g->getX(), 15);
    EXPECT_EQ(g->getY(), 13);
    EXPECT_EQ(g->attrInt(attr::dir), 3);
    EXPECT_EQ(state(7), STATE_RUN);
    update(0.4f);
    EXPECT_EQ(state(7), STATE_IDLE);

    feed(turn(7, 6));
    EXPECT_EQ(g->attrInt(attr::dir), 6);
    EXPECT_EQ(p->PAttr(avatar::dir), 6);
    // The message is whole, so the turn is ignored without being logged as malformed; the count of
    // dropped messages at the end is still 0.
    feed(turn(7, 9)); // no such direction
    EXPECT_EQ(g->attrInt(attr::dir), 6);

    feed(attack(7, 5, 100, 1, 10, 10));
    EXPECT_EQ(g->attrInt(attr::dir), 5);
    EXPECT_EQ(state(7), STATE_ATTACK);
    EXPECT_EQ(p->PAttr(avatar::target_x), 10);
    update(1.f);
    EXPECT_EQ(state(7), STATE_IDLE);
    // The same strike with another skill: 100 shows as an attack, 201 as magic.
    feed(attack(7, 5, 201, 1, 10, 10));
    EXPECT_EQ(state(7), STATE_MAGIC);

    calls.clear();
    feed(bye(7));
    EXPECT_FALSE(nc.getGhostByID(7));
    EXPECT_FALSE(gm.getPixesGhostByID(7));
    EXPECT_EQ(calls, std::vector<std::string>{"bye 7"});
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(dropped(), 0);
}

TEST_F(Actors, APlayerMeetsWithTheAfterAddEventAndAMeetAgainReplacesIt) {
    MeetFields f;
    f.id = 8;
    f.kind = GHOST_PLAYER;
    f.name = "rival";
    feed(meet(f));
    EXPECT_EQ(calls, (std::vector<std::string>{"meet 8", "after_add 8"}));
    f.name = "rival2";
    f.x = 30;
    feed(meet(f));
    ASSERT_TRUE(nc.getGhostByID(8));
    EXPECT_EQ(nc.getGhostByID(8)->getName(), "rival2");
    EXPECT_EQ(nc.getGhostByID(8)->getX(), 30);
    // The own character and the one player: the second meet took the place of the first and left
    // no double.
    EXPECT_EQ(nc.ghostCount(), 2u);
}

TEST_F(Actors, ADeathStopsTheActorWhichStaysUntilItLeaves) {
    feed(meet({}));
    // The death arrives while this step is still being shown, so the step's end falls due on an
    // actor already dead.
    feed(step(kActorIds.walk, 7, 13, 12, 2));
    feed(dieNow(7));
    auto g = nc.getGhostByID(7);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->attrInt(attr::dead), 1);
    EXPECT_EQ(g->attrInt(attr::hp), 0);
    EXPECT_EQ(state(7), STATE_DIE);
    // Neither the end of the step shown nor a later action raises the corpse.
    update(1.f);
    feed(attack(7, 1, 100, 1, 10, 10));
    EXPECT_EQ(state(7), STATE_DIE);
    EXPECT_EQ(calls.back(), "handle_ghost_die 7");
    feed(bye(7));
    EXPECT_FALSE(nc.getGhostByID(7));
    // An actor that enters dead (HP 0 of a positive maximum) lies there dead.
    MeetFields corpse;
    // Only HP is set to 0; the maximum keeps its default of 50, which is what makes this a corpse.
    corpse.id = 9;
    corpse.hp = 0;
    feed(meet(corpse));
    EXPECT_EQ(nc.getGhostByID(9)->attrInt(attr::dead), 1);
    EXPECT_EQ(state(9), STATE_DIE);
}

TEST_F(Actors, ADropLiesOnTheGroundWithItsNamePlateUntilPickedUp) {
    feed(item(40, 11, 10, 3001, 1, "金创药"));
    auto g = nc.getGhostByID(40);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->getType(), GHOST_ITEM);
    EXPECT_EQ(g->getName(), "金创药");
    EXPECT_EQ(g->attrInt(attr::item_id), 3001);
    EXPECT_EQ(g->attrInt(attr::item_type), 4);
    EXPECT_EQ(g->attrInt(attr::item_owner), 1);
    // The drop sprite is decorated once, with the type id already in place.
    EXPECT_EQ(calls, (std::vector<std::string>{"set_item_sprite 3001", "meet 40"}));
    EXPECT_EQ(nc.getNearestItem(), g);
    EXPECT_EQ(nc.getGhostsAtPos(GHOST_ITEM, 11, 10), std::vector<int64_t>{40});
    // Items do not walk.
    feed(step(kActorIds.walk, 40, 12, 10, 2));
    // The id exists, so the step was refused for the ghost's type and not for want of a target.
    EXPECT_EQ(g->getX(), 11);
    feed(bye(40));
    EXPECT_FALSE(nc.getNearestItem());
}

TEST_F(Actors, TheOwnCharacterIsTheAvatarsAndNoActorMessageMovesOrRemovesIt) {
    auto own = nc.getMainGhost();
    ASSERT_TRUE(own);
    // Each message below would show in this text if it acted: the meet would rename the character,
    // the steps would move it to x 11 and then 12.
    std::string before = snapshot();
    MeetFields f;
    f.id = 1;
    feed(meet(f));
    feed(item(1, 3, 3, 1, 0, "x"));
    feed(step(kActorIds.walk, 1, 11, 10, 2));
    feed(step(kActorIds.run, 1, 12, 10, 2));
    feed(turn(1, 6));
    feed(attack(1, 6, 100, 7, 1, 1));
    feed(bye(1));
    // Compares pointers: the character must be the same object, not one built anew with equal
    // values.
    EXPECT_EQ(nc.getMainGhost(), own);
    EXPECT_EQ(snapshot(), before);
    // Unknown ids change nothing either.
    feed(step(kActorIds.walk, 99, 1, 1, 1));
    feed(bye(99));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(dropped(), 0);
}

TEST_F(Actors, BuffDefinitionsAreKeptAndReplaced) {
    feed(buffDesp({{1, 2, 3, "护盾", "挡伤害", "buff_1"}, {2, 0, 0, "中毒", "", "buff_2"}}));
    ASSERT_TRUE(nc.getBuffDef(1));
    EXPECT_EQ(nc.getBuffDef(1)->name, "护盾");
    EXPECT_EQ(nc.getBuffDef(1)->ui, 2);
    EXPECT_EQ(nc.getBuffDef(1)->uisort, 3);
    EXPECT_EQ(nc.getBuffDef(1)->desp, "挡伤害");
    EXPECT_EQ(nc.getBuffDef(2)->icon, "buff_2");
    // Names id 1 alone. Definition 2 must survive, so a message adds to the table and does not
    // replace it.
    feed(buffDesp({{1, 0, 0, "new", "", ""}}));
    EXPECT_EQ(nc.getBuffDef(1)->name, "new");
    EXPECT_EQ(nc.getBuffDef(2)->name, "中毒");
    // The definitions outlive the session.
    nc.initClient();
    EXPECT_TRUE(nc.getBuffDef(2));
}

// A definition's name and icon are kept as a ghost's texts; its description, a tooltip of a few
// lines, keeps its line breaks and is only cut.
TEST_F(Actors, BuffDefinitionTextsAreCutPerString) {
    const size_t nameCap = NativeNetClient::kMaxGhostTextBytes, despCap = NativeNetClient::kMaxBuffDespBytes;
    // In the last case the three-byte character starts at nameCap - 1, so a cut at the cap would
    // keep one byte of it; the whole character goes and nameCap - 1 bytes stay. In the description
    // two of the three bytes would fit, and despCap - 2 bytes stay.
    const struct {
        const char* what;
        std::string name, desp;
        std::string keptName, keptDesp;
    } cases[] = {
        {"plain texts", "护盾", "挡伤害\n十秒", "护盾", "挡伤害\n十秒"},
        {"over-long texts", std::string(100000, 'a'), std::string(100000, 'd'), std::string(nameCap, 'a'),
         std::string(despCap, 'd')},
        {"control characters", "护\x01盾\n", "挡\x01", "护盾", "挡\x01"},
        {"a cut inside a character", std::string(nameCap - 1, 'a') + "盾", std::string(despCap - 2, 'd') + "伤",
         std::string(nameCap - 1, 'a'), std::string(despCap - 2, 'd')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The icon is sent the same text as the name. Id 1 is overwritten in each round, so the
        // cases need no reset between them.
        feed(buffDesp({{1, 0, 0, c.name, c.desp, c.name}}));
        const BuffDef* d = nc.getBuffDef(1);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->name, c.keptName);
        EXPECT_EQ(d->desp, c.keptDesp);
        EXPECT_LE(d->icon.size(), nameCap);
        EXPECT_EQ(d->icon, std::string(host::utf8::clipped(c.name, nameCap)));
    }
}

TEST_F(Actors, CutShortUnknownKindsAndRefusedCountsChangeNothing) {
    // Monster 7 gives the steps, the turn, the strike and the leave something to act on; without
    // it a cut message would change nothing for the wrong reason.
    feed(meet({}));
    feed(buffDesp({{3, 0, 0, "d", "", "i"}}));
    MeetFields player;
    player.id = 8;
    player.kind = GHOST_PLAYER;
    // The leave comes last because the final loop feeds these in order, and the messages before it
    // need monster 7 present.
    const std::vector<ByteArray> full = {
        meet(player),
        item(41, 2, 2, 5, 0, "drop"),
        step(kActorIds.walk, 7, 13, 13, 3),
        step(kActorIds.run, 7, 14, 14, 3),
        turn(7, 1),
        attack(7, 1, 100, 1, 10, 10),
        buffDesp({{1, 1, 1, "a", "b", "c"}, {2, 2, 2, "d", "e", "f"}}),
        bye(7),
    };
    for (const ByteArray& m : full) {
        const auto& bytes = m.bytes();
        // Begins at 2 so that the id is intact and the message reaches its own reader, and ends
        // one byte short of the whole.
        for (size_t len = 2; len < bytes.size(); ++len) {
            std::string before = snapshot();
            size_t callCount = calls.size();
            // Emptied for each cut, so that the count below belongs to this message alone.
            logs.clear();
            feed(ByteArray(std::vector<uint8_t>(bytes.begin(), bytes.begin() + len)));
            // The id is joined high byte first and printed in decimal: a walk, 0x113, reads as
            // 275.
            ASSERT_EQ(snapshot(), before) << "id " << (bytes[0] << 8 | bytes[1]) << " cut at " << len;
            ASSERT_EQ(calls.size(), callCount);
            ASSERT_EQ(dropped(), 1) << "one log line for the dropped message";
        }
    }
    std::string before = snapshot();
    // Whole messages with kinds that a meet does not accept. Drops have a message of their own,
    // and so does the own character.
    for (int32_t kind : {0, GHOST_ITEM, GHOST_THIS, 506}) {
        MeetFields f;
        f.id = 50;
        f.kind = kind;
        feed(meet(f));
    }
    feed(item(0, 1, 1, 1, 0, "none"));
    ByteArray huge = actorMessage(kActorIds.buffDesp);
    // Claims 1073741824 records but carries one. Not even that one may be stored, or definition 1
    // would appear in the snapshot.
    huge.writeInt(1 << 30).writeInt(1).writeInt(1).writeInt(1).writeString("").writeString("").writeString("");
    feed(huge);
    ByteArray tooMany = actorMessage(kActorIds.buffDesp);
    // One above the limit, and the loop does write that many full records, so the count is the
    // only ground for refusal.
    tooMany.writeInt(NativeNetClient::kMaxBuffDespPerMessage + 1);
    for (int i = 0; i <= NativeNetClient::kMaxBuffDespPerMessage; ++i)
        tooMany.writeInt(100 + i).writeInt(0).writeInt(0).writeString("").writeString("").writeString("");
    feed(tooMany);
    EXPECT_EQ(snapshot(), before);
    // Id 100 belongs to the first record, so its absence shows that the message was refused
    // outright, not cut down to the limit.
    EXPECT_FALSE(nc.getBuffDef(100));
    // Each whole message does act.
    for (const ByteArray& m : full) {
        // The counterpart of the cuts above: it proves that those changed nothing because they
        // were short, not because the messages have no effect.
        std::string s = snapshot();
        feed(m);
        EXPECT_NE(snapshot(), s) << "id " << (m.bytes()[0] << 8 | m.bytes()[1]);
    }
}

TEST_F(Actors, WithoutTheirIdsTheMessagesAreNotConsumedAndGoOn) {
    NativeMessageIds ids = kActorIds;
    ids.mapMeet = ids.walk = 0;
    nc.setMessageIds(ids);
    feed(meet({}));
    EXPECT_FALSE(nc.getGhostByID(7));
    // The meet went on to the scripts once, and the client made no ghost of it.
    EXPECT_EQ(handed, 1);
}

TEST_F(Actors, RandomBodiesNeverCrash) {
    // The fixed seed makes a failing run repeat exactly.
    std::mt19937 rng(11);
    const uint16_t ids[] = {kActorIds.mapMeet, kActorIds.mapBye, kActorIds.mapItem, kActorIds.walk,
                            kActorIds.run,     kActorIds.turn,   kActorIds.attack,  kActorIds.buffDesp};
    feed(meet({}));
    for (int round = 0; round < 300; ++round) {
        for (uint16_t id : ids) {
            ByteArray b = actorMessage(id);
            // Small ids so that records name ghosts that exist.
            b.writeUInt(rng() % 2 ? 7 : rng() % 50);
            int n = int(rng() % 64);
            // Up to 63 bytes, three quarters of them 0 to 2 and the rest arbitrary, so that many
            // fields hold small values and some hold wild ones.
            for (int k = 0; k < n; ++k)
                b.writeByte(uint8_t(rng() % 4 == 0 ? rng() : rng() % 3));
            feed(b);
        }
        // Lets a frame pass after each round of eight messages, so that states left by random
        // actions are also run on.
        update(1.f / 60);
    }
    // Random leaves may name id 1 as well, and the own character must still be there.
    EXPECT_TRUE(nc.getMainGhost());
}

} // namespace native_actors_test
