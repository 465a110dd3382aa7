// The team invitation: which nearby players are listed (in no team, near, still there), what a row
// shows, the invite button with and without a team (the request read back as bytes), a list taken
// once per opening, and lists from empty to the core's full actor table.
#include "app/panels/guild/PanelInvite.h"

#include "app/ui/UITableView.h"
#include "core/NativeNetClient.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <string>
#include <tuple>
#include <vector>

namespace panel_invite_test {

using utiltest::tapThrough;

constexpr const char* kInviteKey = "extend_Invite";

class InviteScreen : public screentest::ScreenFixture {
protected:
    InviteScreen() { standAt(20, 20); }

    // A nearby player: near the own character unless placed elsewhere.
    static void player(int64_t id, const std::string& name, int64_t job, int64_t level, int x = 22, int y = 21) {
        auto ghost = core::NativeNetClient::getInstance().addGhost(id, Const::GHOST_PLAYER, x, y, name);
        ASSERT_TRUE(ghost);
        ghost->setNetValue(Const::net_job, job);
        ghost->setNetValue(Const::net_level, level);
    }
    static void inTeam(int64_t id) { NetClient.nearByGroupInfo[id] = NearbyGroup{900, "头领", "队"}; }

    void openList() {
        open(kInviteKey);
        frames(2); // the table fills its cells on the frame after it makes them
    }
    std::shared_ptr<UITableView> list() { return widget<UITableView>(kInviteKey, "datalist"); }
    std::string cellText(const host::WidgetPtr& cell, const std::string& name) {
        auto t = cell ? std::dynamic_pointer_cast<host::Text>(cell->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    // What the built cells show, as (name, level, job), row by row.
    std::vector<std::tuple<std::string, std::string, std::string>> shown() {
        std::vector<std::tuple<std::string, std::string, std::string>> out;
        auto view = list();
        for (int64_t row = 1; view && row <= view->getTotalLength(); ++row)
            if (auto cell = view->getModelByIndex(row))
                out.emplace_back(cellText(cell, "name"), cellText(cell, "level"), cellText(cell, "job"));
        return out;
    }
    void tapInvite(int64_t row) {
        auto cell = list()->getModelByIndex(row);
        ASSERT_TRUE(cell);
        tapThrough(cell->findByName("Button"));
    }

    // The typed requests sent since the last mark, as their ids and byte reads.
    void mark() {
        (void)requests();
        base = peer.messageCount();
    }
    std::vector<core::ByteArray> sentSinceMark() {
        (void)requests(); // everything sent has arrived
        std::vector<core::ByteArray> out;
        auto all = peer.messages();
        for (size_t i = base; i < all.size(); ++i) {
            core::ByteArray copy = all[i];
            if (copy.readUShort() != 0xfffe) // the fixture's own sync marks
                out.push_back(all[i]);
        }
        return out;
    }
    std::vector<std::string> notices() {
        std::vector<std::string> out;
        for (const auto& e : named(Notify::EVENT_ADD_ALERT))
            out.push_back(e.get<std::string>("msg", "") + "|" + e.get<std::string>("type", ""));
        return out;
    }

    size_t base = 0;
};

TEST_F(InviteScreen, ListsTheNearbyPlayersInNoTeamWithLevelAndJobName) {
    player(11, "甲", 100, 45);
    player(12, "乙", 101, 50);
    inTeam(12);
    player(13, "丙", 102, 60);
    player(14, "丁", 100, 70, 80, 80); // beyond the near range
    player(15, "戊", 101, 30);
    player(16, "己", 107, 20); // a job without a name
    core::NativeNetClient::getInstance().addGhost(17, Const::GHOST_MONSTER, 21, 21, "鹿");
    openList();
    using R = std::tuple<std::string, std::string, std::string>;
    EXPECT_EQ(shown(),
              (std::vector<R>{R{"甲", "45", "战士"}, R{"丙", "60", "道士"}, R{"戊", "30", "法师"}, R{"己", "20", ""}}));
    ASSERT_TRUE(module<PanelInvite>(kInviteKey));
    EXPECT_EQ(module<PanelInvite>(kInviteKey)->rows().size(), 4u);
}

TEST_F(InviteScreen, APlayerTheCoreNoLongerHoldsIsNotListed) {
    // The core lists and looks up ids in one go, so a removed actor is simply no longer listed.
    player(21, "甲", 100, 45);
    player(22, "乙", 100, 46);
    const std::vector<int64_t> ids = core::NativeNetClient::getInstance().getNearGhost(Const::GHOST_PLAYER);
    ASSERT_EQ(ids, (std::vector<int64_t>{21, 22}));
    core::NativeNetClient::getInstance().removeGhost(21);
    std::vector<std::string> names;
    for (const auto& r : PanelInvite::getNearPlayers())
        names.push_back(r.name);
    EXPECT_EQ(names, std::vector<std::string>{"乙"});
}

TEST_F(InviteScreen, InvitingSendsOneInvitationWithATeamAndOnlyTheNoticeWithout) {
    const struct {
        const char* what;
        int32_t groupId;
        bool sends;
    } cases[] = {
        {"in a team", 5, true},
        {"a negative team id is a team", -3, true},
        {"no team", 0, false},
    };
    player(31, "甲", 100, 45);
    player(32, "乙乙", 102, 46);
    openList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetClient.mCharacter.mGroupID = c.groupId;
        events.clear();
        mark();
        tapInvite(2);
        std::vector<core::ByteArray> sent = sentSinceMark();
        if (c.sends) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].readUShort(), NetProtocol::cReqInviteGroup);
            EXPECT_EQ(sent[0].readString(), "乙乙");
            EXPECT_EQ(sent[0].available(), 0u);
            EXPECT_TRUE(notices().empty());
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(notices(), std::vector<std::string>{"你还没有队伍！|alert"});
        }
    }
}

TEST_F(InviteScreen, TheListIsTakenOnceAndTakenAgainAtTheNextOpening) {
    player(41, "甲", 100, 45);
    player(42, "乙", 101, 50);
    openList();
    inTeam(41);
    player(43, "丙", 102, 60);
    core::NativeNetClient::getInstance().removeGhost(42);
    frames(2);
    using R = std::tuple<std::string, std::string, std::string>;
    EXPECT_EQ(shown(), (std::vector<R>{R{"甲", "45", "战士"}, R{"乙", "50", "法师"}}));
    // The row of a player who walked off still invites by name: the server answers.
    NetClient.mCharacter.mGroupID = 5;
    mark();
    tapInvite(2);
    EXPECT_EQ(sentSinceMark().size(), 1u);

    close(kInviteKey);
    frames(1);
    openList();
    EXPECT_EQ(shown(), (std::vector<R>{R{"丙", "60", "道士"}}));
}

TEST_F(InviteScreen, NobodyNearGivesAnEmptyList) {
    player(51, "远", 100, 45, 90, 90);
    player(52, "队", 100, 45);
    inTeam(52);
    openList();
    ASSERT_TRUE(list());
    EXPECT_EQ(list()->getTotalLength(), 0);
    EXPECT_TRUE(shown().empty());
}

TEST_F(InviteScreen, AFullActorTableListsEveryFreePlayerAndBuildsOnlyTheVisibleCells) {
    // The core holds at most kMaxGhosts actors, the own character among them.
    const int64_t players = static_cast<int64_t>(core::NativeNetClient::kMaxGhosts) - 1;
    for (int64_t i = 0; i < players; ++i) {
        player(1000 + i, "p" + std::to_string(i), 100 + i % 3, i, 20 + static_cast<int>(i % 9), 20);
        if (i % 2)
            inTeam(1000 + i);
    }
    openList();
    const int64_t free = (players + 1) / 2;
    ASSERT_TRUE(list());
    EXPECT_EQ(list()->getTotalLength(), free);
    EXPECT_LE(shown().size(), 10u);
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().front(), (std::tuple<std::string, std::string, std::string>{"p0", "0", "战士"}));
}

} // namespace panel_invite_test
