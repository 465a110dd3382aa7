// The bounds of the native client's ghost table against a hostile server: the number of ghosts
// (the farthest from the own character makes room, with its leave event) and the bytes of each
// text a ghost takes from the wire, fed as real messages.
#include "core/ByteArray.h"
#include "core/GhostManager.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "host/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace native_ghost_bounds_test {

using namespace core;

// Sets the message ids that the builders below write and the handlers are told to match. The ids
// in use are distinct, and fields not set here keep their defaults, so the tests send just these
// kinds.
NativeMessageIds boundsIds() {
    NativeMessageIds ids;
    ids.mapEnter = 0x100;
    ids.characterLoad = 0x101;
    ids.avatarChange = 0x102;
    ids.teamInfo = 0x103;
    ids.guildInfo = 0x104;
    ids.mapMeet = 0x110;
    ids.mapBye = 0x111;
    ids.mapItem = 0x112;
    return ids;
}
const NativeMessageIds kBoundsIds = boundsIds();
// Taken from the client, so the cases stay at the edge of the table when its size changes.
constexpr size_t kBoundsCap = NativeNetClient::kMaxGhosts;
constexpr size_t kBoundsTextCap = NativeNetClient::kMaxGhostTextBytes;
// The own character's id and tile, and the one ghost farther from it than all the others.
constexpr int64_t kBoundsOwn = 1;
constexpr int kBoundsOwnX = 100, kBoundsOwnY = 100;
// This id lies below the filler ids (1000 and up) and the usual newcomer 9000, which matters where
// the id decides: with no own character it is the lowest id held, so it is the one to go.
constexpr int64_t kBoundsFar = 500;
// Far beyond the 4 tiles of the fillers, yet close enough for a newcomer to be put one tile
// farther (31) or exactly as far (30).
constexpr int kBoundsFarDistance = 30;

// Starts a message with its 16-bit id; the other builders append their fields to it.
ByteArray boundsMessage(uint16_t id) {
    ByteArray b;
    b.writeUShort(id);
    return b;
}
// The write order is the wire layout, so a field moved or resized shifts those after it. Tiles
// travel as 16-bit values and the name sits between the fixed head and a run of numbers, so a name
// read wrongly would spoil what follows. The numbers themselves are filler that no test here reads
// back.
ByteArray boundsMeet(uint32_t id, int x, int y, const std::string& name = "m") {
    ByteArray b = boundsMessage(kBoundsIds.mapMeet);
    b.writeUInt(id).writeInt(GHOST_MONSTER).writeShort(int16_t(x)).writeShort(int16_t(y)).writeByte(2);
    b.writeString(name);
    for (int k = 0; k < 8; ++k)
        b.writeInt(k);
    b.writeInt64(5).writeInt64(9).writeInt(0).writeInt(0).writeUInt(0).writeInt(0);
    return b;
}
ByteArray boundsItem(uint32_t id, int x, int y, const std::string& name) {
    ByteArray b = boundsMessage(kBoundsIds.mapItem);
    b.writeUInt(id).writeShort(int16_t(x)).writeShort(int16_t(y)).writeInt(3001).writeInt(4).writeUInt(0);
    b.writeString(name);
    return b;
}
// The name comes before the tile here, unlike in the meet and item messages. Fed with kBoundsOwn,
// this is how the tests get their own character.
ByteArray boundsLoad(uint32_t id, const std::string& name, int x, int y) {
    ByteArray b = boundsMessage(kBoundsIds.characterLoad);
    b.writeUInt(id).writeString(name).writeShort(int16_t(x)).writeShort(int16_t(y)).writeByte(4);
    return b;
}
ByteArray boundsAvatar(uint32_t id, const std::string& name, const std::string& spouse) {
    ByteArray b = boundsMessage(kBoundsIds.avatarChange);
    b.writeUInt(id).writeInt(1).writeInt(2).writeInt(3).writeString(name).writeString(spouse);
    b.writeInt(0).writeInt(0).writeInt(0).writeInt(0).writeInt(0).writeByte(0).writeInt(0);
    return b;
}
ByteArray boundsTeam(int32_t id, const std::string& name) {
    ByteArray b = boundsMessage(kBoundsIds.teamInfo);
    b.writeInt(id).writeInt(3).writeString(name);
    return b;
}
// Carries no ghost id: the text test reads both strings back from the own character.
ByteArray boundsGuild(const std::string& name, const std::string& key) {
    ByteArray b = boundsMessage(kBoundsIds.guildInfo);
    b.writeString(name).writeInt(2).writeString(key);
    return b;
}

// Drives the real singletons: feed() hands a message to the client, the script events that follow
// call two registered functions, and these write the ids into meets and byes for the checks. The
// singletons outlive a test, so fresh() has to run before each case and TearDown has to put them
// back.
class GhostBounds : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink counts the lines about the ghost table and passes nothing on, so log output is
        // silent during these tests. It captures this, so it must be replaced before the fixture
        // is destroyed; TearDown does so with the sink kept in oldSink.
        oldSink = host::setLogSink([this](std::string_view l) {
            if (l.find("ghost table") != std::string_view::npos)
                ++capLogs;
        });
        fresh();
    }
    void TearDown() override {
        nc.setMessageIds({});
        resetAll();
        host::setLogSink(oldSink);
    }
    // An empty map with the leave and meet events recorded.
    void fresh() {
        resetAll();
        nc.setMessageIds(kBoundsIds);
        for (auto [ev, list] : {std::pair{SCRIPTEVENT_MAP_MEET, &meets}, {SCRIPTEVENT_MAP_BYE, &byes}}) {
            const std::string name = ev == SCRIPTEVENT_MAP_MEET ? "meet" : "bye";
            // The list pointer is copied into the handler because the loop variable is gone by the
            // time an event fires. Argument 0 of both events is the ghost's id.
            se.registerFunction(name, [out = list](const Args& a) {
                out->push_back(toInt(a.at(0)));
                return Value();
            });
            se.registerEvent(ev, name);
        }
        nc.enterMap("m1", 300, 300);
        // Drops whatever entering the map recorded, so a case starts from empty lists.
        forget();
    }
    void forget() {
        meets.clear();
        byes.clear();
        capLogs = 0;
    }
    // A table of n ghosts: the own character (when asked) at its tile, the far ghost, and the rest
    // within 4 tiles of the own tile.
    void fill(size_t n, bool withOwn) {
        // The own character counts towards n, as does the far ghost: fill(cap, true) makes 1 + 1 +
        // (cap - 2) ghosts. It goes in through a message, since loading it is what makes it the
        // main ghost.
        if (withOwn && n > 0) {
            feed(boundsLoad(kBoundsOwn, "me", kBoundsOwnX, kBoundsOwnY));
            --n;
        }
        if (n > 0) {
            nc.addGhost(kBoundsFar, GHOST_MONSTER, kBoundsOwnX + kBoundsFarDistance, kBoundsOwnY);
            --n;
        }
        // Fillers repeat over a 5 by 5 block with the own tile at its corner: i = 7 gives id 1007
        // at offset (2, 1), and i = 32 stands on the same tile as 1032.
        for (size_t i = 0; i < n; ++i)
            nc.addGhost(int64_t(1000 + i), GHOST_MONSTER, kBoundsOwnX + int(i % 5), kBoundsOwnY + int(i / 5 % 5));
        // The meet events of the filling are not part of what a case checks.
        forget();
    }
    void feed(ByteArray m) { nc.onSocketMessage(m); }

    NativeNetClient& nc = NativeNetClient::getInstance();
    GhostManager& gm = GhostManager::getInstance();
    ScriptEvents& se = ScriptEvents::getInstance();
    host::LogSink oldSink;
    std::vector<int64_t> meets, byes;
    int capLogs = 0;
};

// One row: fill the table to before, feed newcomer, then compare the table, the events and the log
// count.
struct BoundsCountCase {
    const char* what;
    bool withOwn;
    size_t before; // ghosts held, the own character included
    ByteArray newcomer;
    // Repeated here because the id inside newcomer is already encoded.
    int64_t newcomerId;
    // Whether the newcomer is held afterwards. It then has exactly one meet event, and a refused
    // one has none.
    bool added;
    std::vector<int64_t> gone; // leave events, in order
    size_t after;
    int logs;
};

// Distance is measured from the own character, and a newcomer that ties with the farthest held
// ghost is refused: at offset (-30, 2) it equals the far ghost's 30. With no own character there
// is nothing to measure from, so the lowest id goes, be it the held 500 against a newcomer 9000 or
// the newcomer 100 itself.
TEST_F(GhostBounds, ANewGhostInAFullTableDropsTheFarthestOrItself) {
    const int near = kBoundsOwnX + 1;
    const std::vector<BoundsCountCase> cases = {
        {"two below the cap",
         true,
         kBoundsCap - 2,
         boundsMeet(9000, kBoundsOwnX + 60, kBoundsOwnY),
         9000,
         true,
         {},
         kBoundsCap - 1,
         0},
        {"one below the cap",
         true,
         kBoundsCap - 1,
         boundsMeet(9000, kBoundsOwnX + 60, kBoundsOwnY),
         9000,
         true,
         {},
         kBoundsCap,
         0},
        {"at the cap, a near newcomer",
         true,
         kBoundsCap,
         boundsMeet(9000, near, kBoundsOwnY),
         9000,
         true,
         {kBoundsFar},
         kBoundsCap,
         1},
        {"at the cap, an item",
         true,
         kBoundsCap,
         boundsItem(9000, kBoundsOwnX, near, "drop"),
         9000,
         true,
         {kBoundsFar},
         kBoundsCap,
         1},
        {"at the cap, the newcomer farthest",
         true,
         kBoundsCap,
         boundsMeet(9000, kBoundsOwnX, kBoundsOwnY - 31),
         9000,
         false,
         {},
         kBoundsCap,
         1},
        {"at the cap, the newcomer as far as the farthest",
         true,
         kBoundsCap,
         boundsMeet(9000, kBoundsOwnX - kBoundsFarDistance, kBoundsOwnY + 2),
         9000,
         false,
         {},
         kBoundsCap,
         1},
        // A replacement leaves and meets again under its id, and drops no one.
        {"at the cap, a meet for a held id",
         true,
         kBoundsCap,
         boundsMeet(1000, kBoundsOwnX + 90, kBoundsOwnY),
         1000,
         true,
         {1000},
         kBoundsCap,
         0},
        {"at the cap, the own character arrives",
         false,
         kBoundsCap,
         boundsLoad(kBoundsOwn, "me", kBoundsOwnX, kBoundsOwnY),
         kBoundsOwn,
         true,
         {kBoundsFar},
         kBoundsCap,
         1},
        {"no own character, a higher id",
         false,
         kBoundsCap,
         boundsMeet(9000, kBoundsOwnX, kBoundsOwnY),
         9000,
         true,
         {kBoundsFar},
         kBoundsCap,
         1},
        {"no own character, the lowest id",
         false,
         kBoundsCap,
         boundsMeet(100, kBoundsOwnX, kBoundsOwnY),
         100,
         false,
         {},
         kBoundsCap,
         1},
    };
    for (const BoundsCountCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        fill(c.before, c.withOwn);
        // Stops here if the table was not filled as asked, since the later counts would mean
        // nothing.
        ASSERT_EQ(nc.ghostCount(), c.before);
        feed(c.newcomer);
        EXPECT_EQ(nc.ghostCount(), c.after);
        EXPECT_EQ(bool(nc.getGhostByID(c.newcomerId)), c.added);
        EXPECT_EQ(std::count(meets.begin(), meets.end(), c.newcomerId), c.added ? 1 : 0);
        EXPECT_EQ(byes, c.gone);
        // A replaced ghost is in gone but held again under the same id, so it is left out. The
        // others must have left both the client's table and the ghost manager.
        for (int64_t id : c.gone)
            if (id != c.newcomerId) {
                EXPECT_FALSE(nc.getGhostByID(id)) << id;
                EXPECT_FALSE(gm.getPixesGhostByID(id)) << id;
            }
        EXPECT_EQ(capLogs, c.logs);
        if (c.withOwn || c.newcomerId == kBoundsOwn) {
            // An assert, because the next line dereferences the main ghost.
            ASSERT_TRUE(nc.getMainGhost());
            EXPECT_EQ(nc.getMainGhost()->getID(), kBoundsOwn);
            EXPECT_TRUE(gm.getMainAvatar());
        }
    }
}

// Distance is the larger of the two axis offsets: the first newcomer at (-29, -29) counts as 29
// and displaces the far ghost at (30, 0). The next one, at 28, displaces the first, and so on, so
// the leaves are 500, then 9000 to 9018, and 9019 stays at distance 10.
TEST_F(GhostBounds, AFloodKeepsTheOwnCharacterAndTheNearestAndLogsOncePerBurst) {
    fill(kBoundsCap, true);
    // A ring of newcomers, each nearer than the last: every one drops the farthest held ghost.
    for (int k = 0; k < 20; ++k)
        feed(boundsMeet(uint32_t(9000 + k), kBoundsOwnX - 29 + k, kBoundsOwnY - 29 + k));
    EXPECT_EQ(nc.ghostCount(), kBoundsCap);
    EXPECT_EQ(byes.size(), 20u);
    EXPECT_EQ(byes.front(), kBoundsFar);
    EXPECT_EQ(capLogs, 1);
    // Newcomers far off change nothing.
    for (int k = 0; k < 20; ++k)
        feed(boundsMeet(uint32_t(9100 + k), kBoundsOwnX + 200, kBoundsOwnY));
    EXPECT_EQ(byes.size(), 20u);
    EXPECT_FALSE(nc.getGhostByID(9100));
    // The table stayed full throughout, so the refusals belong to the same burst and add no line.
    EXPECT_EQ(capLogs, 1);
    ASSERT_TRUE(nc.getMainGhost());
    EXPECT_EQ(nc.getMainGhost()->getID(), kBoundsOwn);
    EXPECT_TRUE(nc.getGhostByID(9019));

    // Below the cap again, then full again: the next drop logs once more.
    ByteArray bye = boundsMessage(kBoundsIds.mapBye);
    bye.writeUInt(9019);
    feed(bye);
    // Takes the free place left by 9019, so nothing is dropped and nothing logged. The two meets
    // after it find the table full and share one new line.
    feed(boundsMeet(9200, kBoundsOwnX, kBoundsOwnY));
    EXPECT_EQ(capLogs, 1);
    feed(boundsMeet(9201, kBoundsOwnX, kBoundsOwnY));
    feed(boundsMeet(9202, kBoundsOwnX, kBoundsOwnY));
    EXPECT_EQ(capLogs, 2);
    EXPECT_EQ(nc.ghostCount(), kBoundsCap);
}

// Moves after the table filled: the choice is made from where the ghosts and the own character
// stand at the meet, not where they were met.
TEST_F(GhostBounds, TheDroppedGhostIsTheFarthestWhereEveryoneStandsNow) {
    struct MoveCase {
        const char* what;
        std::function<void()> move;
        int newcomerX;
        int64_t gone;
    };
    // Writes the tile straight into the ghost's attributes, without a message. A failed assert
    // leaves just this lambda; the case itself runs on.
    auto moveTo = [this](int64_t id, int x, int y) {
        auto g = nc.getGhostByID(id);
        ASSERT_TRUE(g) << id;
        g->setNetValue(attr::x, int64_t(x));
        g->setNetValue(attr::y, int64_t(y));
    };
    // The others stand at (own + i % 5, own + i / 5 % 5) as ids 1000 + i.
    const std::vector<MoveCase> cases = {
        {"a near ghost walked out past the far one",
         [&] { moveTo(1003, kBoundsOwnX, kBoundsOwnY - kBoundsFarDistance - 5); }, kBoundsOwnX, 1003},
        {"the far ghost came near: the lowest id four tiles off",
         [&] { moveTo(kBoundsFar, kBoundsOwnX + 1, kBoundsOwnY); }, kBoundsOwnX, 1004},
        {"the own character walked onto the far ghost's column",
         [&] { moveTo(kBoundsOwn, kBoundsOwnX + kBoundsFarDistance, kBoundsOwnY); }, kBoundsOwnX + kBoundsFarDistance,
         1000},
        {"the far ghost walked out and back",
         [&] {
             // The distance goes to 90 and back to 2. A farthest ghost remembered from the trip
             // out would wrongly be 500; from present tiles it is 1004, the lowest id at distance
             // 4.
             moveTo(kBoundsFar, kBoundsOwnX + 90, kBoundsOwnY);
             moveTo(kBoundsFar, kBoundsOwnX + 2, kBoundsOwnY + 1);
         },
         kBoundsOwnX, 1004},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        fill(kBoundsCap, true);
        c.move();
        // The newcomer stands on the own character's present tile, at distance 0, so a held ghost
        // has to make room.
        feed(boundsMeet(9000, c.newcomerX, kBoundsOwnY));
        EXPECT_TRUE(nc.getGhostByID(9000));
        // The braces build a list with one element, the id; parentheses would build a list of that
        // many zeros.
        EXPECT_EQ(byes, std::vector<int64_t>{c.gone});
        EXPECT_EQ(nc.ghostCount(), kBoundsCap);
    }
}

// How the texts of a case are sent and read back, for every carrier of a ghost text.
struct BoundsTextCarrier {
    const char* what;
    std::function<void(const std::string&)> send;
    std::function<std::string()> read;
    // A carrier whose empty text keeps the old one ("old").
    bool emptyKeeps = false;
};

// A missing ghost gives a marker rather than an empty string, otherwise the rows that expect empty
// text would pass without any ghost.
std::string boundsTextOf(int64_t id, int index) {
    auto g = NativeNetClient::getInstance().getGhostByID(id);
    return g ? g->attrText(index) : "<no ghost>";
}

TEST_F(GhostBounds, EveryTextFromTheWireIsStrippedAndCutAtACharacterBoundary) {
    const std::string han = "\xe4\xb8\xad"; // one character in three bytes
    std::string fortyTwoHan;
    // 42 characters of 3 bytes are 126 bytes, and the "ab" added in the table brings them to
    // exactly the cap.
    for (int k = 0; k < 42; ++k)
        fortyTwoHan += han;
    struct TextCase {
        const char* what;
        // wire is what is sent, kept what the ghost must hold afterwards.
        std::string wire, kept;
    };
    // Appended in place: g++ 12 at -O2 takes the moved temporary of std::string(n, c) + "..." for
    // an overflow (a false -Warray-bounds) when the standard headers come precompiled.
    std::string overByTwoByte(kBoundsTextCap - 1, 'a');
    // One byte over the cap. A plain cut would leave the first half of the last character, so the
    // whole character has to go and cap - 1 letters remain.
    overByTwoByte.append("\xc3\xa9");
    // Stripping comes before cutting: 20 newlines and a full cap of letters keep every letter. It
    // covers the two-byte controls too, such as \xc2\x85. A run of \x80 has no character start to
    // back up to, so it is cut at the cap itself. Some literals are split because a hex escape
    // would swallow a following a, b or c as another digit.
    const std::vector<TextCase> texts = {
        {"empty", "", ""},
        {"short", "wolf", "wolf"},
        {"exactly the cap", std::string(kBoundsTextCap, 'a'), std::string(kBoundsTextCap, 'a')},
        {"exactly the cap in three-byte characters", fortyTwoHan + "ab", fortyTwoHan + "ab"},
        {"over the cap by a two-byte character", overByTwoByte, std::string(kBoundsTextCap - 1, 'a')},
        {"over the cap mid-character", std::string(kBoundsTextCap - 2, 'a') + han,
         std::string(kBoundsTextCap - 2, 'a')},
        {"a megabyte", std::string(1 << 20, 'x'), std::string(kBoundsTextCap, 'x')},
        {"invalid UTF-8 passes as it came",
         "\xff\xfe"
         "ab\x80",
         "\xff\xfe"
         "ab\x80"},
        {"invalid UTF-8 over the cap is cut at the cap", std::string(200, '\x80'), std::string(kBoundsTextCap, '\x80')},
        {"only control characters", "\n\t\r\x01\x1b\x7f\xc2\x85\xc2\x9f", ""},
        {"control characters amid the text",
         "a\nb\xc2\x9b"
         "c\x7f",
         "abc"},
        {"control characters do not count towards the cap", std::string(20, '\n') + std::string(kBoundsTextCap, 'b'),
         std::string(kBoundsTextCap, 'b')},
    };
    // Each send addresses the ghost its read looks up. The avatar and team texts go to ghost 9,
    // which the loop below adds first, and the guild texts to the own character.
    const std::vector<BoundsTextCarrier> carriers = {
        {"meet name", [this](const std::string& s) { feed(boundsMeet(7, kBoundsOwnX, kBoundsOwnY, s)); },
         [] { return boundsTextOf(7, attr::name); }},
        {"item name", [this](const std::string& s) { feed(boundsItem(8, kBoundsOwnX, kBoundsOwnY, s)); },
         [] { return boundsTextOf(8, attr::name); }},
        {"character load name", [this](const std::string& s) { feed(boundsLoad(2, s, kBoundsOwnX, kBoundsOwnY)); },
         [] { return boundsTextOf(2, attr::name); }},
        {"avatar change name", [this](const std::string& s) { feed(boundsAvatar(9, s, "spouse")); },
         [] { return boundsTextOf(9, attr::name); }, true},
        {"avatar change spouse", [this](const std::string& s) { feed(boundsAvatar(9, "n", s)); },
         [] { return boundsTextOf(9, attr::love_name); }},
        {"team name", [this](const std::string& s) { feed(boundsTeam(9, s)); },
         [] { return boundsTextOf(9, attr::team_name); }},
        {"guild name", [this](const std::string& s) { feed(boundsGuild(s, "key")); },
         [] { return boundsTextOf(kBoundsOwn, attr::guild_name); }},
        {"guild key", [this](const std::string& s) { feed(boundsGuild("guild", s)); },
         [] { return boundsTextOf(kBoundsOwn, attr::guild_id); }},
    };
    for (const BoundsTextCarrier& carrier : carriers) {
        for (const TextCase& text : texts) {
            SCOPED_TRACE(std::string(carrier.what) + ", " + text.what);
            // Starting anew for every pair keeps a text left by one carrier from passing as the
            // result of the next.
            fresh();
            feed(boundsLoad(kBoundsOwn, "me", kBoundsOwnX, kBoundsOwnY));
            // The name "old" makes it visible whether an empty name replaced the earlier one or
            // left it.
            nc.addGhost(9, GHOST_PLAYER, kBoundsOwnX + 1, kBoundsOwnY, "old");
            carrier.send(text.wire);
            // The choice rests on the kept text, not the sent one: a name of nothing but control
            // characters is empty once stripped, so an avatar change with it also leaves "old".
            EXPECT_EQ(carrier.read(), carrier.emptyKeeps && text.kept.empty() ? "old" : text.kept);
        }
    }
}

} // namespace native_ghost_bounds_test
