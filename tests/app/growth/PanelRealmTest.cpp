// The realm screen through the real panel manager: the request while it is built, the advance
// button disarmed by its request and armed again by either answer, the realm lines and attribute
// rows, the cost row with its spacing that each push replaces, the realm animation made once where
// the first push puts it, the figure from the worn items as the item messages fill them, and the
// layout's named nodes.
#include "app/panels/growth/PanelRealm.h"

#include "app/NetTestUtil.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "core/AnimationManager.h"
#include "host/Sprite.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"
#include "support/SpritePlays.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_realm_test {

using nlohmann::json;
using utiltest::tapThrough;

// The screen's key and its message type have the same text but different jobs: the key opens the
// screen and finds its widgets, the type addresses a push to it, and the path picks the screen's
// own requests out of what was sent.
constexpr const char* kRealmScreenKey = "PanelRealm";
constexpr const char* kRealmScreenPath = "gui.PanelRealm.handlePanelData";
constexpr const char* kRealmType = "PanelRealm";
constexpr const char* kRealmLayout = "uilayout/PanelRealm.uif";

// Types worn in the tests: an animated robe and sword, a still robe and sword, and one without a
// configuration.
constexpr int kRealmRobe = 81001, kRealmSword = 81002, kRealmStillRobe = 81003, kRealmStillSword = 81004,
              kRealmUnknown = 81999;
// A look is not an item type. realmConfig ties type 81001 to look 8101, and the look is the id
// that a playing sprite reports, so the figure tests compare against these two.
constexpr int kRealmRobeLook = 8101, kRealmSwordLook = 8102;

// The double braces make a JSON object with two keys. Tests add optional keys such as "consume" or
// "effectsid" to the returned value, and leaving a key out is itself a case they cover.
json realmRecord(const std::string& name, int level) {
    return {{"name", name}, {"level", level}};
}

// Each test gets a fresh fixture, with the animations and item configurations loaded before the
// screen is opened. The order matters for the figure, which is composed while the screen is built
// and is not redrawn by later pushes.
class PanelRealmScreen : public screentest::ScreenFixture {
protected:
    PanelRealmScreen() {
        // An atlas exists for the bare look, the two animated looks and the two realm animations.
        // Ids without one, such as 7999, are used below as animations that cannot be found.
        realmDevice.atlas(AVATAR_RES::ICLOTH, 10000000, "bare_");
        realmDevice.atlas(AVATAR_RES::ICLOTH, kRealmRobeLook, "robe_");
        realmDevice.atlas(AVATAR_RES::ICLOTH, kRealmSwordLook, "sword_");
        realmDevice.atlas(AVATAR_RES::TITLE, 7001, "title1_");
        realmDevice.atlas(AVATAR_RES::TITLE, 7002, "title2_");
        realmConfig(kRealmRobe, kRealmRobeLook, 1, 150, 100, 200);
        realmConfig(kRealmSword, kRealmSwordLook, 1, 80, 30, 40);
        // The still pieces have scales of 120 and 90, yet the figure test expects scale 1 for
        // both. For the animated ones the number is a percentage: 150 becomes 1.5 and 80 becomes
        // 0.8.
        realmConfig(kRealmStillRobe, 8103, 0, 120, 11, 12);
        realmConfig(kRealmStillSword, 8104, 0, 90, 31, 41);
    }

    // Loads one wearable item into the shared ItemConfig table. A dynamic value of 1 marks a look
    // that plays an animation and 0 a still one; x and y are where the figure test expects the
    // layer to stand.
    static void realmConfig(int typeId, int look, int dynamic, int scale, int x, int y) {
        ItemCfg c;
        c.Id = typeId;
        c.Name = "piece" + std::to_string(typeId);
        c.Type = Const::ITEM_TYPE_EQUIP;
        c.InternalShow = look;
        c.InternalShowDynamic = dynamic;
        c.InternalShowScale = scale;
        c.InternalShowX = x;
        c.InternalShowY = y;
        ItemConfig.LoadConfig(c);
    }
    // The server puts an item into a worn position.
    static void realmWear(int32_t pos, int32_t typeId) {
        // The change goes in as message bytes through NetClient, so the worn items are filled by
        // the same parsing that a server message meets. A type of 0 empties the position.
        core::ByteArray m = nettest::msg(NetProtocol::cNotifyItemChange);
        nettest::writeNetItem(m, pos, typeId, 1, NetItem::kSilent);
        NetClient.ParseMsg(m);
    }

    void realmOpen() {
        open(kRealmScreenKey);
        frames(1);
    }
    // The data is a list whose first record is the current realm and whose second, when there is
    // one, is the next. The frame afterwards lets the screen take the push in before a test reads
    // it.
    void realmPush(const json& data) {
        push(kRealmType, json{{"cmd", "reqData"}, {"data", data}});
        frames(1);
    }
    std::vector<json> realmSent() { return scriptsTo(kRealmScreenPath); }
    std::string realmText(const std::string& name) { return text(holder(kRealmScreenKey), name); }
    void realmTap() {
        tapThrough(widget(kRealmScreenKey, "Button"));
        frames(1);
    }
    // Gives null when the screen's holder is missing, when it has no child of that name, or when
    // the child is not a sprite. Tests therefore assert the result before they read a position or
    // a scale.
    host::SpritePtr realmLayer(const char* name) {
        auto eff = widget(kRealmScreenKey, "role_eff");
        return std::dynamic_pointer_cast<host::Sprite>(eff ? eff->getChildByName(name) : nullptr);
    }
    // The animation a sprite plays: group and id, or nothing when it plays none.
    static std::optional<std::pair<int, int>> realmPlays(const host::SpritePtr& s) {
        return screentest::spritePlays(s);
    }
    host::NodePtr realmCostRow() {
        auto host = widget(kRealmScreenKey, "PanelRealm_db3");
        return host ? host->getChildByName(PanelRealm::kCostRow) : nullptr;
    }
    // The x of each cell of the cost row and the type its slot shows.
    std::vector<std::pair<float, int32_t>> realmCells() {
        std::vector<std::pair<float, int32_t>> out;
        auto row = realmCostRow();
        if (!row)
            return out;
        for (const auto& cell : row->getChildren()) {
            auto st = UIItem::slotState(cell->getChildByName(UIItem::kSlotName));
            out.emplace_back(cell->getPositionX(), st && st->typeId ? *st->typeId : -1);
        }
        return out;
    }
    // Counts the children by hand because a lookup by name gives back a single node and could not
    // tell one row from two. The holder is used without a null check, so the screen has to be
    // open.
    size_t realmCostRows() {
        size_t n = 0;
        for (const auto& c : widget(kRealmScreenKey, "PanelRealm_db3")->getChildren())
            n += c->getName() == PanelRealm::kCostRow;
        return n;
    }

    // As a member it is constructed before the constructor's body adds the atlases, and it lives
    // as long as the test, so screens opened and closed several times within one test find the
    // same animations.
    screentest::DeviceFiles realmDevice;
};

// The button is armed from the start, a tap uses the arming up, and an answer gives it back. Each
// section below leaves the button disarmed, so the next one shows by itself whether its push arms
// it.
TEST_F(PanelRealmScreen, TheBuildAsksOnceAndTwoQuickTapsSendOneRepairUntilAnAnswerArmsTheButton) {
    realmOpen();
    ASSERT_TRUE(isOpen(kRealmScreenKey));
    EXPECT_EQ(realmSent(), (std::vector<json>{{{"actionid", "reqData"}}}));

    // Drops the request made at opening, so that the comparison after the taps sees what the taps
    // sent and nothing else.
    forgetRequests();
    realmTap();
    realmTap();
    EXPECT_EQ(realmSent(), (std::vector<json>{{{"actionid", "repair"}}})) << "the second tap finds it disarmed";

    // "reqDatatrue" only arms the button: whatever else it carries draws nothing.
    realmPush(json::array({realmRecord("筑基", 3), realmRecord("金丹", 4)}));
    ASSERT_EQ(realmText("dqjjinfo"), "筑基(Lv.3)");
    // This tap spends the arming that the push gave. Its request is forgotten, and the next tap
    // must then send nothing, which sets up a disarmed button for "reqDatatrue" to arm.
    realmTap();
    forgetRequests();
    realmTap();
    EXPECT_EQ(realmSent(), std::vector<json>{}) << "disarmed again by the tap before";
    // Sent with push directly because realmPush fixes the command to "reqData". The record names
    // another realm on purpose: had it been drawn, the line would read Lv.5.
    push(kRealmType, json{{"cmd", "reqDatatrue"}, {"data", json::array({realmRecord("元婴", 5)})}});
    frames(1);
    EXPECT_EQ(realmText("dqjjinfo"), "筑基(Lv.3)") << "no redraw";
    realmTap();
    realmTap();
    EXPECT_EQ(realmSent(), (std::vector<json>{{{"actionid", "repair"}}}));

    // A "reqData" without a current realm still arms the button and draws nothing.
    forgetRequests();
    realmPush(json::array());
    EXPECT_EQ(realmText("dqjjinfo"), "筑基(Lv.3)");
    realmTap();
    EXPECT_EQ(realmSent(), (std::vector<json>{{{"actionid", "repair"}}}));

    // Other commands neither draw nor arm.
    forgetRequests();
    // The first push has the right type with a foreign command, the second the right command with
    // a foreign type. The button is disarmed from the tap before, so a tap that sends nothing
    // shows that neither was taken.
    push(kRealmType, json{{"cmd", "other"}, {"data", json::array({realmRecord("元婴", 5)})}});
    push("PanelRealmX", json{{"cmd", "reqData"}, {"data", json::array({realmRecord("元婴", 5)})}});
    frames(1);
    realmTap();
    EXPECT_EQ(realmSent(), std::vector<json>{});
    EXPECT_EQ(realmText("dqjjinfo"), "筑基(Lv.3)");
}

TEST_F(PanelRealmScreen, TheLinesAndAttributeRowsFollowEachPushAndMissingRowsAreEmptied) {
    realmOpen();
    json current = realmRecord("筑基", 3);
    // Six entries fold into four rows, since DC with DCMax and AC with ACMax each become one
    // range. HpMax comes first here but is expected third, which shows that the order is the
    // screen's and not the list's. The inner json::array calls are needed: a braced list of pairs
    // that start with strings would turn into an object.
    current["buffinfo"] = json::array({json::array({"HpMax", 500}), json::array({"DC", 10}), json::array({"DCMax", 20}),
                                       json::array({"Luck", 2}), json::array({"AC", 1}), json::array({"ACMax", 2})});
    realmPush(json::array({current, realmRecord("金丹", 4)}));
    EXPECT_EQ(realmText("dqjjinfo"), "筑基(Lv.3)");
    EXPECT_EQ(realmText("xjjjinfo"), "金丹(Lv.4)");
    // The ranges first, then the rest; a fifth row has no place.
    const std::vector<std::pair<std::string, std::string>> four{
        {"攻击:", "10-20"}, {"防御:", "1-2"}, {"生命值:", "500"}, {"幸运:", "2"}};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(realmText("attinfo" + std::to_string(i)), four[static_cast<size_t>(i - 1)].first);
        EXPECT_EQ(realmText("attnum" + std::to_string(i)), four[static_cast<size_t>(i - 1)].second);
    }

    // A null buffinfo stands for a record without that key. rows is the number of leading rows
    // that must have text; those after it must be empty.
    struct Case {
        const char* what;
        json buffinfo;
        int rows;
    };
    const std::vector<Case> cases{
        {"three rows",
         json::array({json::array({"DC", 10}), json::array({"DCMax", 20}), json::array({"HpMax", 5}),
                      json::array({"Luck", 1})}),
         3},
        {"a record instead of a list", json{{"DC", 10}}, 0},
        {"absent", nullptr, 0},
        {"entries that are no pairs", json::array({"DC", 10, json::array({"Nope", 3})}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Filling four rows before each case makes the emptying visible. Without it, a row that
        // the second push failed to clear could not be told from one that had never been written.
        realmPush(json::array({current, realmRecord("金丹", 4)})); // four rows first
        // Changes a copy, so that current keeps its full list for the four-row push of the next
        // case.
        json changed = current;
        if (c.buffinfo.is_null())
            changed.erase("buffinfo");
        else
            changed["buffinfo"] = c.buffinfo;
        realmPush(json::array({changed, realmRecord("金丹", 4)}));
        for (int i = 1; i <= 4; ++i) {
            SCOPED_TRACE(i);
            // Checks both directions at once: with three rows, rows 1 to 3 must have text and row
            // 4 must be empty. Label and number are checked apart, so a cleared number beside a
            // leftover label would fail.
            EXPECT_EQ(realmText("attinfo" + std::to_string(i)).empty(), i > c.rows);
            EXPECT_EQ(realmText("attnum" + std::to_string(i)).empty(), i > c.rows);
        }
    }
}

TEST_F(PanelRealmScreen, TheCostRowIsSpacedByItsCountAndEachPushReplacesIt) {
    realmOpen();
    json next = realmRecord("金丹", 4);
    // The cost belongs to the next realm's record, not the current one's. Each entry is a pair
    // whose first number is the item type shown in the cell.
    next["consume"] = json::array({json::array({10001, 2}), json::array({10002, 5})});
    realmPush(json::array({realmRecord("筑基", 3), next}));
    for (const char* fixed : {"item_box1", "item_box2", "item_box3"})
        EXPECT_FALSE(widget(kRealmScreenKey, fixed)->isVisible()) << fixed;
    auto cells = realmCells();
    ASSERT_EQ(cells.size(), 2u);
    // A step is 78 plus a gap that shrinks as the row grows: 15 for two cells, giving 93, then 10
    // for three and 5 for four or six.
    EXPECT_FLOAT_EQ(cells[1].first - cells[0].first, 78 + 15);
    EXPECT_EQ(cells[0].second, 10001);
    EXPECT_EQ(cells[1].second, 10002);

    // gap is the expected space between neighbouring cells. For a single cell it is not compared,
    // because there is no neighbour to measure from.
    struct Case {
        json consume;
        std::vector<int32_t> types;
        float gap;
    };
    const std::vector<Case> cases{
        {json::array({json::array({10003, 1})}), {10003}, 20},
        {json::array({json::array({1, 1}), json::array({2, 1}), json::array({3, 1})}), {1, 2, 3}, 10},
        {json::array({json::array({1, 1}), json::array({2, 1}), json::array({3, 1}), json::array({4, 1})}),
         {1, 2, 3, 4},
         5},
        {json::array({json::array({1, 1}), json::array({2, 1}), json::array({3, 1}), json::array({4, 1}),
                      json::array({5, 1}), json::array({6, 1})}),
         {1, 2, 3, 4, 5, 6},
         5},
        // Entries that are not pairs of numbers are skipped, and the spacing counts the rest.
        {json::array({json::array({7, 1}), json::array({8}), "9", json::array({10, 1, 1}), json::array({"x", 1}),
                      json::array({11, 2})}),
         {7, 11},
         15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.consume.dump());
        next["consume"] = c.consume;
        realmPush(json::array({realmRecord("筑基", 3), next}));
        // Counts the rows before reading the cells, as realmCells looks at a single row and would
        // not notice an older one left beside it.
        EXPECT_EQ(realmCostRows(), 1u) << "the row before is gone";
        cells = realmCells();
        ASSERT_EQ(cells.size(), c.types.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].second, c.types[i]);
            if (i > 0) {
                EXPECT_FLOAT_EQ(cells[i].first - cells[i - 1].first, 78 + c.gap);
            }
        }
    }

    // A next realm without a cost leaves the row; without a next realm there is no step to show.
    realmPush(json::array({realmRecord("筑基", 3), realmRecord("金丹", 4)}));
    // The two cells are those of types 7 and 11 from the last case of the loop. A missing
    // "consume" keeps the old row, while a missing next realm, in the push after this, removes the
    // row and clears the next realm's line.
    EXPECT_EQ(realmCells().size(), 2u);
    realmPush(json::array({realmRecord("筑基", 3)}));
    EXPECT_EQ(realmText("xjjjinfo"), "");
    EXPECT_EQ(realmCostRows(), 0u);
    EXPECT_EQ(realmText("dqjjinfo"), "筑基(Lv.3)");
}

TEST_F(PanelRealmScreen, TheRealmAnimationIsMadeOnceWhereTheFirstPushPutsItAndLoopsTheCurrentRealms) {
    realmOpen();
    json current = realmRecord("筑基", 3);
    current["effectsid"] = 7001;
    // The place is a list that holds one pair, not a flat pair. The flat form is one of the
    // malformed places at the end of this test.
    current["effectspos"] = json::array({json::array({120, 300})});
    current["scaleTo"] = 1.5;
    realmPush(json::array({current}));
    auto sprite = realmLayer(PanelRealm::kAnimSprite);
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 120);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 300);
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.5f);
    EXPECT_EQ(realmPlays(sprite), (std::optional<std::pair<int, int>>{{AVATAR_RES::TITLE, 7001}}));

    // Another place, another realm, no scale: the same sprite where it was, the new realm at scale 1.
    current["effectsid"] = 7002;
    current["effectspos"] = json::array({json::array({5, 6})});
    current.erase("scaleTo");
    realmPush(json::array({current}));
    // Compares the pointers, so a new sprite with the same name would fail. The place was read
    // when the sprite was made and stays (120, 300), whereas scale and animation follow each push.
    EXPECT_EQ(realmLayer(PanelRealm::kAnimSprite), sprite);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 120);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 300);
    EXPECT_FLOAT_EQ(sprite->getScale(), 1);
    EXPECT_EQ(realmPlays(sprite), (std::optional<std::pair<int, int>>{{AVATAR_RES::TITLE, 7002}}));
    // A single running action shows that the loop of 7001 was stopped before that of 7002 began;
    // otherwise both would be running on the one sprite.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);

    // Without an id, or with one that has no animation, nothing runs.
    for (const json& id : {json(nullptr), json(7999), json("x"), json(1e12)}) {
        SCOPED_TRACE(id.dump());
        // Each round first plays 7001 again, so that finding nothing afterwards means the push
        // stopped a running animation and not that none had been started.
        current["effectsid"] = 7001;
        realmPush(json::array({current}));
        ASSERT_TRUE(realmPlays(sprite));
        if (id.is_null())
            current.erase("effectsid");
        else
            current["effectsid"] = id;
        realmPush(json::array({current}));
        EXPECT_EQ(realmPlays(sprite), std::nullopt);
    }

    // A place that is not two numbers puts the sprite at (0, 0).
    for (const json& place : {json::array({120, 300}), json::array({json::array({"a", 1})}),
                              json::array({json::array({1, 2, 3})}), json("x"), json(nullptr)}) {
        SCOPED_TRACE(place.dump());
        // The place is read when the sprite is made, so each malformed place needs a newly built
        // screen. The first record has no "effectsid" either, and the sprite must still be made.
        close(kRealmScreenKey);
        frames(1);
        realmOpen();
        json first = realmRecord("筑基", 3);
        if (!place.is_null())
            first["effectspos"] = place;
        realmPush(json::array({first}));
        auto made = realmLayer(PanelRealm::kAnimSprite);
        ASSERT_TRUE(made);
        EXPECT_FLOAT_EQ(made->getPositionX(), 0);
        EXPECT_FLOAT_EQ(made->getPositionY(), 0);
    }
}

TEST_F(PanelRealmScreen, WithNothingWornTheFigureIsTheBareLookAndTheWeaponHides) {
    realmOpen();
    auto body = realmLayer("img_role");
    ASSERT_TRUE(body);
    // With nothing worn the body plays look 10000000 at (110, 220) and scale 2. The figure test
    // below expects the same values for a worn robe whose type has no configuration.
    EXPECT_EQ(realmPlays(body), (std::optional<std::pair<int, int>>{{AVATAR_RES::ICLOTH, 10000000}}));
    EXPECT_FLOAT_EQ(body->getPositionX(), 110);
    EXPECT_FLOAT_EQ(body->getPositionY(), 220);
    EXPECT_FLOAT_EQ(body->getScale(), 2);
    EXPECT_TRUE(body->isVisible());
    auto weapon = realmLayer("img_weapon");
    ASSERT_TRUE(weapon);
    EXPECT_FALSE(weapon->isVisible());
    EXPECT_EQ(realmPlays(weapon), std::nullopt);
    EXPECT_EQ(weapon->getPictureName(), "");
}

TEST_F(PanelRealmScreen, TheFigureShowsTheWornLooksAsTheyWereWhenTheScreenWasBuilt) {
    // An empty cloth or weapon means nothing is worn there. An empty look means the layer plays
    // nothing, which for the weapon is not the same as hidden, hence weaponShown. Where the weapon
    // is hidden, its place and scale are fillers that are not compared.
    struct Case {
        const char* what;
        std::optional<int32_t> cloth, weapon;
        // The body: what it plays (nothing: still), its centre and scale.
        std::optional<int> bodyLook;
        float bx, by, bscale;
        std::optional<int> weaponLook;
        bool weaponShown;
        float wx, wy, wscale;
    };
    const std::vector<Case> cases{
        {"animated robe and sword", kRealmRobe, kRealmSword, kRealmRobeLook, 100, 200, 1.5f, kRealmSwordLook, true, 30,
         40, 0.8f},
        {"a still robe and no weapon", kRealmStillRobe, std::nullopt, std::nullopt, 11, 12, 1, std::nullopt, false, 0,
         0, 0},
        {"a robe of no known type", kRealmUnknown, kRealmSword, 10000000, 110, 220, 2, kRealmSwordLook, true, 30, 40,
         0.8f},
        // A still weapon plays nothing, keeps its scale and still stands where its item puts it.
        {"animated robe and a still sword", kRealmRobe, kRealmStillSword, kRealmRobeLook, 100, 200, 1.5f, std::nullopt,
         true, 31, 41, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An item change of type 0 takes the piece off.
        realmWear(Const::ITEM_CLOTH_POSITION, c.cloth.value_or(0));
        realmWear(Const::ITEM_WEAPON_POSITION, c.weapon.value_or(0));
        realmOpen();
        auto body = realmLayer("img_role");
        ASSERT_TRUE(body);
        const auto bodyPlays = realmPlays(body);
        // Keeps the id and drops the animation group, so that one optional number can stand for
        // either a look or a still layer.
        EXPECT_EQ(bodyPlays ? std::optional<int>(bodyPlays->second) : std::nullopt, c.bodyLook);
        EXPECT_FLOAT_EQ(body->getPositionX(), c.bx);
        EXPECT_FLOAT_EQ(body->getPositionY(), c.by);
        EXPECT_FLOAT_EQ(body->getScale(), c.bscale);
        if (!c.bodyLook) {
            EXPECT_EQ(body->getPictureName(), "") << "a still look shows no picture";
        }
        auto weapon = realmLayer("img_weapon");
        ASSERT_TRUE(weapon);
        const auto weaponPlays = realmPlays(weapon);
        EXPECT_EQ(weaponPlays ? std::optional<int>(weaponPlays->second) : std::nullopt, c.weaponLook);
        EXPECT_EQ(weapon->isVisible(), c.weaponShown);
        if (c.weaponShown) {
            EXPECT_FLOAT_EQ(weapon->getPositionX(), c.wx);
            EXPECT_FLOAT_EQ(weapon->getPositionY(), c.wy);
            EXPECT_FLOAT_EQ(weapon->getScale(), c.wscale);
        }

        // Another robe put on while the screen is open changes nothing; pushes do not redraw it.
        realmWear(Const::ITEM_CLOTH_POSITION, c.cloth == kRealmRobe ? kRealmStillRobe : kRealmRobe);
        frames(1);
        realmPush(json::array({realmRecord("筑基", 3)}));
        const auto after = realmPlays(realmLayer("img_role"));
        EXPECT_EQ(after ? std::optional<int>(after->second) : std::nullopt, c.bodyLook);
        // Closing makes the next case build the screen anew. An open screen would keep the figure
        // of this case.
        close(kRealmScreenKey);
        frames(1);
    }
}

// Looks at the layout file without the screen fixture. The screen finds its nodes by name, so
// renaming one in the layout breaks the screen without a compile error, and this test is where it
// shows.
TEST(RealmLayout, TheLayoutHasTheNodesTheScreenNeeds) {
    enum { kPanel = 0, kImage = 1, kButton = 2, kLabel = 3 };
    const char* f = kRealmLayout;
    std::vector<screentest::LayoutNode> nodes{
        {f, "role_eff", "PanelRealm_db1", kPanel, std::nullopt, true},
        {f, "dqjjinfo", "PanelRealm_db2", kLabel, "", true},
        {f, "xjjjinfo", "PanelRealm_db2", kLabel, "", true},
        {f, "PanelRealm_db3", "PanelRealm_db2", kImage, std::nullopt, true},
        {f, "Button", "PanelRealm_db2", kButton, "提 升", true},
    };
    // Four label pairs are the room for the attribute rows, and the row test above reads these
    // same names.
    for (int i = 1; i <= 4; ++i) {
        nodes.push_back({f, "attinfo" + std::to_string(i), "PanelRealm_db2", kLabel, "", true});
        nodes.push_back({f, "attnum" + std::to_string(i), "PanelRealm_db2", kLabel, "", true});
    }
    // The cost test expects these three boxes to be hidden, because the cells are drawn in a row
    // of their own under the same holder.
    for (int i = 1; i <= 3; ++i)
        nodes.push_back({f, "item_box" + std::to_string(i), "PanelRealm_db3", kImage, std::nullopt, true});
    screentest::expectLayoutRows(f, "PanelRealm", nodes);
    screentest::expectBuiltRoot(f, "PanelRealm", 1185, 872);
}

} // namespace panel_realm_test
