// The rankings: the layout's named nodes, the request of each tab, the own place, the rows' marks,
// names, guilds and values, the redraw once per tab on the first answer, the selection with the
// inspect button and the figure from the packed looks, and the inspection request read back as
// bytes.
#include "app/panels/guild/PanelRanking.h"

#include "app/init.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/game.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_ranking_test {

using utiltest::tapThrough;

// The panel key that the helpers below pass to every open, lookup and module call.
constexpr const char* kRankingKey = "extend_Ranking";
// The fixture makes this the player's own name, so a chart row with this name counts as the own
// row.
constexpr const char* kMe = "自己";

// One drawn row as the screen shows it. The value comes from the "level" label, which holds level,
// fight power or reincarnation depending on the tab.
struct Shown {
    std::string name, guild, value;
    bool operator==(const Shown&) const = default;
};
// Found by the test framework when a comparison of drawn rows fails, so the message shows texts
// and not raw bytes.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "{" << s.name << "|" << s.guild << "|" << s.value << "}";
}

// One chart row to be sent. The level tab draws lv, the fight power tab param and the
// reincarnation tab zslv. The defaults let a case give a name alone, and players() fills the first
// five members by position, so their order matters.
struct Row {
    std::string name;
    std::string guild = "帮";
    int32_t lv = 0;
    int64_t param = 0;
    int32_t zslv = 0;
    int64_t cloth = 0, weapon = 0;
};

// A packed look: x from bit 42, y in bits 32-41, scale in tenths in bits 24-31, each zig-zag signed,
// the id in bits 0-23.
int64_t packed(int64_t x, int64_t y, int64_t scaleTenths, int64_t id) {
    // Zig-zag keeps the sign in the lowest bit: 40 becomes 80 and -30 becomes 2 * 30 - 1 = 59.
    // Nothing is masked afterwards, so y must stay within -512 to 511, the scale within -128 to
    // 127 and the id below 2^24, or a field spills into the one above it.
    const auto zz = [](int64_t v) { return static_cast<uint64_t>(v >= 0 ? 2 * v : -2 * v - 1); };
    return static_cast<int64_t>(zz(x) << 42 | zz(y) << 32 | zz(scaleTenths) << 24 | static_cast<uint64_t>(id));
}

// Drives the ranking panel from both ends: answer() feeds charts to the client, the cell helpers
// read what was drawn, and mark() with sent() tells which requests left since a chosen moment.
class RankingScreen : public screentest::ScreenFixture {
protected:
    // The charts live in the shared network client and outlast a panel, so they are emptied here.
    // Otherwise the first opening would draw a chart held from an earlier test.
    RankingScreen() : savedName(game::chrName) {
        game::chrName = kMe;
        NetClient.mChartData.clear();
        NetClient.mChartType.reset();
    }
    // Gives the shared client and the character name back as they were found, since later tests
    // read the same globals.
    ~RankingScreen() override {
        NetClient.mChartData.clear();
        NetClient.mChartType.reset();
        game::chrName = savedName;
    }

    // The server's answer for a chart type.
    void answer(int32_t type, const std::vector<Row>& rows) {
        core::ByteArray m = nettest::msg(NetProtocol::cResGetChartInfo);
        // The header is the chart type, a fixed 1 and the row count. The count has to match the
        // rows written below, as the parser has no other sign of where they end.
        m.writeInt(type).writeInt(1).writeInt(static_cast<int32_t>(rows.size()));
        for (const Row& r : rows) {
            // The order and widths here are the wire format: param is 64-bit and comes before the
            // guild, and weapon comes before cloth. The title and the plain numbers are filler
            // that no check looks at.
            m.writeString(r.name).writeInt64(r.param).writeString(r.guild).writeString("称号").writeInt(100);
            m.writeInt(r.lv).writeByte(1).writeInt(r.zslv).writeInt(200).writeInt64(r.weapon).writeInt64(r.cloth);
        }
        // The answer goes straight into the client's parser and not through the peer, so it leaves
        // no trace in the list that sent() reads.
        NetClient.ParseMsg(m);
        frames(2); // rows are filled on the frame after they are made
    }
    // Row i gets level 100 - i, param 1000 - i and zslv i, so p1 carries 99, 999 and 1. The three
    // values differ, which shows at once if a tab draws the wrong one. With n = 0 the chart is
    // empty.
    static std::vector<Row> players(int n) {
        std::vector<Row> rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back({"p" + std::to_string(i), "帮", 100 - i, 1000 - i, i});
        return rows;
    }

    // A failed assertion leaves just this helper, not the calling test, so the checks after the
    // call still run.
    void openRanking() {
        open(kRankingKey);
        frames(2);
        ASSERT_TRUE(isOpen(kRankingKey));
    }
    std::shared_ptr<UITableView> list() { return widget<UITableView>(kRankingKey, "datalist"); }
    // Rows count from 1. The result is null when the list is missing or has no widget for that
    // row.
    host::WidgetPtr cell(int64_t row) {
        auto view = list();
        return view ? view->getModelByIndex(row) : nullptr;
    }
    // The marker text keeps a missing or non-text node apart from a label that is there but empty,
    // which several rows expect.
    static std::string textOf(const host::NodePtr& node) {
        auto t = std::dynamic_pointer_cast<host::Text>(node);
        return t ? t->getString() : "<none>";
    }
    std::string label(const std::string& name) { return textOf(widget(kRankingKey, name)); }
    std::string cellText(int64_t row, const char* name) {
        auto c = cell(row);
        return c ? textOf(c->findByName(name)) : "<no row>";
    }
    // Reads the node's own visible flag. A missing row or node also gives false, so the callers
    // check the row's texts or count as well.
    bool cellShows(int64_t row, const char* name) {
        auto c = cell(row);
        auto n = c ? c->findByName(name) : nullptr;
        return n && n->isVisible();
    }
    std::vector<Shown> shown() {
        std::vector<Shown> out;
        auto view = list();
        for (int64_t row = 1; view && row <= view->getTotalLength(); ++row)
            if (cell(row))
                out.push_back({cellText(row, "playername"), cellText(row, "guildname"), cellText(row, "level")});
        return out;
    }
    void tapRow(int64_t row) {
        auto c = cell(row);
        ASSERT_TRUE(c) << "row " << row;
        tapThrough(c);
        frames(1);
    }
    void tapOn(const std::string& name) {
        tapThrough(widget(kRankingKey, name));
        frames(1);
    }
    bool highlighted(const std::string& name) {
        auto w = widget(kRankingKey, name);
        return w && w->isHighlighted();
    }
    // The figure's sprites are direct children of this host node, added under the names "img_role"
    // and "weapon". The result is null while no such sprite exists.
    host::SpritePtr layer(const char* name) {
        auto host = widget(kRankingKey, "PanelRanking_bj5");
        return std::dynamic_pointer_cast<host::Sprite>(host ? host->getChildByName(name) : nullptr);
    }

    // The typed requests that reached the server since the last mark, as bytes after their id.
    void mark() {
        (void)requests();
        // Counted after the requests() call above has let everything arrive, so a request sent
        // before the mark cannot slip in behind it.
        base = peer.messageCount();
    }
    std::vector<std::pair<uint16_t, core::ByteArray>> sent() {
        (void)requests(); // everything sent has arrived
        std::vector<std::pair<uint16_t, core::ByteArray>> out;
        auto all = peer.messages();
        for (size_t i = base; i < all.size(); ++i) {
            core::ByteArray m = all[i];
            // Reading the id moves the position of this copy, so the caller gets the array
            // standing at the first field.
            const uint16_t id = m.readUShort();
            if (id != 0xfffe) // the fixture's own sync marks
                out.emplace_back(id, m);
        }
        return out;
    }
    // The chart requests since the mark, as (type, page).
    std::vector<std::pair<int32_t, int32_t>> chartRequests() {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (auto& [id, m] : sent())
            if (id == NetProtocol::cReqGetChartInfo) {
                // The reads must stay in this order and on separate lines, since each one moves
                // the position. The check after them makes a request with extra bytes fail.
                const int32_t type = m.readInt();
                const int32_t page = m.readInt();
                EXPECT_EQ(m.available(), 0u);
                out.emplace_back(type, page);
            }
        return out;
    }
    // The names asked for since the mark, in sending order. As sent() builds new copies, reading
    // them here does not use them up for another call.
    std::vector<std::string> inspections() {
        std::vector<std::string> out;
        for (auto& [id, m] : sent())
            if (id == NetProtocol::cReqInfoPlayer) {
                out.push_back(m.readString());
                EXPECT_EQ(m.available(), 0u);
            }
        return out;
    }

    std::string savedName;
    // Index into the peer's full message list at which sent() starts. It is 0 until the first
    // mark, so everything is included.
    size_t base = 0;
};

using Requests = std::vector<std::pair<int32_t, int32_t>>;

// Reads the layout as data before loading it, so a renamed or retyped node is reported by name and
// not as a null widget in some other test.
TEST_F(RankingScreen, TheLayoutHasEveryNodeTheScreenLooksUp) {
    const struct {
        const char* name;
        int type;
        // Without a value the text is not checked. An empty string is a real expectation: the node
        // must have a text and it must be empty.
        std::optional<std::string> text;
        bool visible;
    } nodes[] = {
        {"panel_close", 2, std::nullopt, true},
        {"Button1", 2, "等级榜", true},
        {"Button2", 2, "战力榜", true},
        {"Button3", 2, "转生榜", true},
        {"info3", 3, "等级", true},
        {"paiming", 3, "未上榜", true},
        {"datalist", 9, std::nullopt, true},
        {"examine", 2, "查看装备", false},
        {"PanelRanking_bj2", 1, std::nullopt, false},
        {"PanelRanking_bj5", 0, std::nullopt, true},
        {"render", 0, std::nullopt, true},
        {"ranking1", 1, std::nullopt, false},
        {"ranking2", 1, std::nullopt, false},
        {"ranking3", 1, std::nullopt, false},
        {"minci", 3, "", true},
        {"playername", 3, "", true},
        {"guildname", 3, "", true},
        {"level", 3, "", true},
        {"xunzhong", 1, std::nullopt, false},
    };
    auto rows = UILayoutLoader::readRows("uilayout/PanelRanking.uif");
    ASSERT_TRUE(rows);
    const UILayoutNode* root = screentest::lastTopRow(*rows);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->n, "PanelRanking");
    EXPECT_EQ(root->type, 0);
    EXPECT_EQ(root->w, 900);
    EXPECT_EQ(root->h, 600);
    for (const auto& want : nodes) {
        SCOPED_TRACE(want.name);
        const UILayoutNode* row = nullptr;
        // The search runs to the end, so with a repeated name the last row is the one compared.
        for (const auto& r : *rows)
            if (r.n == want.name)
                row = &r;
        ASSERT_TRUE(row);
        EXPECT_EQ(row->type, want.type);
        if (want.text) {
            EXPECT_EQ(row->text.value_or("<none>"), *want.text);
        }
        // A row that does not state its visibility counts as hidden.
        EXPECT_EQ(row->v.value_or(false), want.visible);
    }
    EXPECT_TRUE(UILayoutLoader::load("uilayout/PanelRanking.uif"));
}

TEST_F(RankingScreen, OpeningAsksForTheLevelChartAndShowsNothingUntilItIsHeld) {
    // Set before the opening, because the request under test is sent by the opening itself.
    mark();
    openRanking();
    // 100 is the chart type of the level tab and 1 the page. One opening sends exactly one
    // request.
    EXPECT_EQ(chartRequests(), (Requests{{100, 1}}));
    EXPECT_EQ(label("info3"), "等级");
    EXPECT_EQ(label("paiming"), "未上榜");
    EXPECT_EQ(list()->getTotalLength(), 0);
    EXPECT_TRUE(highlighted("Button1"));
    EXPECT_FALSE(highlighted("Button2"));
    EXPECT_FALSE(highlighted("Button3"));
    EXPECT_FLOAT_EQ(widget(kRankingKey, "panel_close")->getScale(), 1.3f);
}

TEST_F(RankingScreen, TheOwnPlaceReadsFromTheChart) {
    // The place is the position of the own name among the rows: with two players and the own row
    // second it reads 2. Without a match, the label keeps its "not ranked" text, also for a chart
    // of no rows.
    const struct {
        const char* what;
        std::vector<Row> rows;
        std::string place;
    } cases[] = {
        {"second", {{"甲"}, {kMe}, {"乙"}}, "第2名"},
        {"first", {{kMe}}, "第1名"},
        {"outside the list", {{"甲"}, {"乙"}}, "未上榜"},
        {"an empty chart", {}, "未上榜"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openRanking();
        answer(100, c.rows);
        EXPECT_EQ(label("paiming"), c.place);
        // A drawn tab ignores further answers, so each case needs a new opening. The client still
        // holds the previous chart then, which the case's own answer must replace.
        close(kRankingKey);
        frames(1);
    }
}

TEST_F(RankingScreen, RowsShowPlaceMarksThenNumbersWithNameGuildAndTheTabsValue) {
    openRanking();
    std::vector<Row> rows = players(5);
    // Both the word "null" and an empty guild draw as nothing. "nul" two lines below proves that
    // the match is on the whole word and not on its beginning.
    rows[1].guild = "null";
    rows[2].guild = "";
    rows[3].guild = "nul";
    answer(100, rows);
    EXPECT_EQ(shown(),
              (std::vector<Shown>{
                  {"p1", "帮", "99"}, {"p2", "", "98"}, {"p3", "", "97"}, {"p4", "nul", "96"}, {"p5", "帮", "95"}}));
    // Places 1 to 3 show one picture each and no number. From place 4 on the number label takes
    // over, so row 4 shows "4" and none of the pictures.
    for (int64_t row = 1; row <= 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cellShows(row, "ranking1"), row == 1);
        EXPECT_EQ(cellShows(row, "ranking2"), row == 2);
        EXPECT_EQ(cellShows(row, "ranking3"), row == 3);
        EXPECT_EQ(cellShows(row, "minci"), row >= 4);
    }
    EXPECT_EQ(cellText(4, "minci"), "4");
    EXPECT_EQ(cellText(5, "minci"), "5");
    EXPECT_FALSE(cellShows(1, "xunzhong"));

    // Fight power is 64-bit; reincarnation shows zslv.
    std::vector<Row> strong = players(1);
    // Far beyond the 32-bit limit of 2147483647, so a value cut to an int on its way to the label
    // would show.
    strong[0].param = 123456789012345LL;
    // Both charts arrive while the level tab is open. They are held by the client and drawn when
    // their tab is tapped, 109 for the second and 101 for the third.
    answer(109, strong);
    answer(101, players(2));
    tapOn("Button2");
    EXPECT_EQ(label("info3"), "战力");
    EXPECT_EQ(shown(), (std::vector<Shown>{{"p1", "帮", "123456789012345"}}));
    tapOn("Button3");
    EXPECT_EQ(label("info3"), "转生");
    EXPECT_EQ(shown(), (std::vector<Shown>{{"p1", "帮", "1"}, {"p2", "帮", "2"}}));
}

TEST_F(RankingScreen, TheFirstAnswerRedrawsOnceAndLaterAnswersChangeNothing) {
    openRanking();
    // Set after the opening so that its own request is left out of the two expected below.
    mark();
    answer(100, players(3));
    EXPECT_EQ(shown().size(), 3u);
    // The answer asks again, and so does the redraw it starts.
    EXPECT_EQ(chartRequests(), (Requests{{100, 1}, {100, 1}}));

    mark();
    answer(100, players(6));
    // Six players were sent, yet three rows stay, because this tab has already spent its one
    // redraw.
    EXPECT_EQ(shown().size(), 3u) << "a second answer for a drawn tab changes nothing";
    EXPECT_EQ(cellText(1, "playername"), "p1");
    EXPECT_TRUE(chartRequests().empty());

    // A tab change draws the held chart at once, and its first answer again.
    answer(109, players(2));
    // The chart above came before its tab was opened, so it does not use up that tab's redraw. The
    // mark leaves any request it caused out of the count.
    mark();
    tapOn("Button2");
    EXPECT_EQ(chartRequests(), (Requests{{109, 1}}));
    EXPECT_EQ(shown().size(), 2u);
    EXPECT_TRUE(highlighted("Button2"));
    EXPECT_FALSE(highlighted("Button1"));
    tapRow(1);
    // A selection must exist before the next answer, or the check that the redraw clears it would
    // prove nothing.
    ASSERT_EQ(module<PanelRanking>(kRankingKey)->selectedRow(), 1);
    answer(109, players(4));
    EXPECT_EQ(shown().size(), 4u);
    EXPECT_EQ(module<PanelRanking>(kRankingKey)->selectedRow(), 0) << "the redraw clears the selection";
    EXPECT_FALSE(cellShows(1, "xunzhong"));
    // The tab's redraw was spent on the four players, so this chart of one leaves the rows alone.
    answer(109, players(1));
    EXPECT_EQ(shown().size(), 4u);

    // The current tab again asks nothing and redraws nothing.
    mark();
    tapOn("Button2");
    EXPECT_TRUE(chartRequests().empty());
    EXPECT_EQ(shown().size(), 4u);
    EXPECT_TRUE(highlighted("Button2"));
}

TEST_F(RankingScreen, AnAnswerForATabLeftSinceDoesNotTakeTheNewTabsRedraw) {
    openRanking();
    tapOn("Button2"); // before the level chart came
    // The chart belongs to the tab that was left. It must neither fill the open tab nor count as
    // its first answer, or the next one would be ignored.
    answer(100, players(3));
    EXPECT_EQ(shown().size(), 0u);
    EXPECT_EQ(label("paiming"), "未上榜");
    std::vector<Row> mine = players(2);
    mine[1].name = kMe;
    answer(109, mine);
    EXPECT_EQ(shown().size(), 2u) << "the own chart's answer still draws it";
    EXPECT_EQ(label("paiming"), "第2名");
}

TEST_F(RankingScreen, SelectingARowShowsInspectForOthersAndTheirFigure) {
    screentest::DeviceFiles anims;
    // The weapon look is looked up among the cloth animations too, so all three atlases are
    // registered under the same resource kind. Frame names are the prefix plus a number, hence
    // "robe_00" below.
    anims.atlas(AVATAR_RES::ICLOTH, 8001, "robe_");
    anims.atlas(AVATAR_RES::ICLOTH, 7001, "sword_");
    anims.atlas(AVATAR_RES::ICLOTH, 8002, "gown_");
    openRanking();
    std::vector<Row> rows = players(3);
    // Scale 15 is in tenths and is drawn as 1.5, just as the weapon's 8 becomes 0.8. The weapon's
    // negative x covers the sign handling of the packed form.
    rows[0].cloth = packed(120, 80, 15, 8001);
    rows[0].weapon = packed(-30, 40, 8, 7001);
    rows[1].name = kMe;
    rows[1].cloth = packed(100, 100, 10, 8002);
    rows[1].weapon = 0; // no weapon: its sprite hides
    answer(100, rows);
    mark();

    tapRow(1);
    EXPECT_TRUE(cellShows(1, "xunzhong"));
    EXPECT_TRUE(seen(kRankingKey, "examine"));
    EXPECT_TRUE(seen(kRankingKey, "PanelRanking_bj2"));
    // The sprites are fetched once and read again after later taps, so the panel has to change
    // these two in place and not make new ones.
    auto body = layer("img_role");
    auto weapon = layer("weapon");
    ASSERT_TRUE(body);
    ASSERT_TRUE(weapon);
    EXPECT_EQ(body->getPictureName(), "robe_00");
    EXPECT_FLOAT_EQ(body->getScale(), 1.5f);
    EXPECT_EQ(body->getPosition(), (host::Vec2{120, 80}));
    EXPECT_TRUE(body->isVisible());
    EXPECT_EQ(weapon->getPictureName(), "sword_00");
    EXPECT_FLOAT_EQ(weapon->getScale(), 0.8f);
    EXPECT_EQ(weapon->getPosition(), (host::Vec2{-30, 40}));
    EXPECT_TRUE(weapon->isVisible());

    // The own row: no inspection, its own figure, the old row unmarked.
    tapRow(2);
    EXPECT_FALSE(cellShows(1, "xunzhong"));
    EXPECT_TRUE(cellShows(2, "xunzhong"));
    EXPECT_FALSE(widget(kRankingKey, "examine")->isVisible());
    EXPECT_FALSE(widget(kRankingKey, "PanelRanking_bj2")->isVisible());
    EXPECT_EQ(body->getPictureName(), "gown_00");
    EXPECT_FALSE(weapon->isVisible()) << "a look id of 0 hides its sprite";
    EXPECT_TRUE(inspections().empty());

    // The same row again changes nothing; another row shows inspect again.
    widget(kRankingKey, "examine")->setVisible(true);
    // The button was forced visible just before. If the tap on the selected row ran the selection
    // again, the own row would hide it once more.
    tapRow(2);
    EXPECT_TRUE(widget(kRankingKey, "examine")->isVisible());
    tapRow(3);
    EXPECT_TRUE(seen(kRankingKey, "examine"));
    EXPECT_FALSE(body->isVisible()) << "row 3 has no cloth";

    // A tab change hides the figure and leaves the inspect button as it was.
    tapRow(1);
    // The figure has to be on screen first, otherwise the hidden state after the tab change would
    // mean nothing.
    ASSERT_TRUE(body->isVisible());
    tapOn("Button3");
    EXPECT_FALSE(body->isVisible());
    EXPECT_FALSE(weapon->isVisible());
    EXPECT_TRUE(seen(kRankingKey, "examine"));
}

TEST_F(RankingScreen, InspectAsksForTheSelectedPlayerOnlyWhileARowIsSelected) {
    openRanking();
    std::vector<Row> rows = players(2);
    // A name apart from the p1, p2 pattern, so that asking for the wrong row cannot pass.
    rows[1].name = "对手乙";
    answer(100, rows);
    tapRow(2);
    mark();
    tapOn("examine");
    EXPECT_EQ(inspections(), std::vector<std::string>{"对手乙"});
    // The client also remembers whom it asked about, besides sending the name.
    EXPECT_EQ(NetClient.checkTargetName, "对手乙");

    // A tab change clears the selection; the button stays shown but asks nothing.
    tapOn("Button2");
    ASSERT_TRUE(seen(kRankingKey, "examine"));
    // Drops the chart request of the tab change and the first inspection, so that silence can be
    // checked.
    mark();
    tapOn("examine");
    EXPECT_TRUE(inspections().empty());
}

TEST_F(RankingScreen, EachOpeningStartsOnTheFirstTabWithHeldChartsDrawnAtOnce) {
    openRanking();
    // Two charts of different length are held, so the row count after reopening tells which of
    // them was drawn.
    answer(100, players(2));
    answer(109, players(1));
    tapOn("Button2");
    ASSERT_EQ(module<PanelRanking>(kRankingKey)->currentTab(), 2);
    close(kRankingKey);
    frames(1);
    mark();
    openRanking();
    EXPECT_EQ(module<PanelRanking>(kRankingKey)->currentTab(), 1);
    EXPECT_EQ(chartRequests(), (Requests{{100, 1}}));
    EXPECT_EQ(label("info3"), "等级");
    // No answer has come since the reopening. The two rows are the held level chart, while the
    // request for a newer one is still open.
    EXPECT_EQ(shown().size(), 2u);
}

} // namespace panel_ranking_test
