// The cultivation manuals through the real panel manager: the data request, the raise request with
// the picked manual, picks that redraw from the last reply and send nothing, names, levels, dots,
// the picked manual's costs and next attributes, short arrays that leave the other manuals, the
// decorative effect, and the overlay of activation levels with its stage cut, its colours and its
// dividers.
#include "app/panels/growth/PanelCheats.h"

#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/util/AttrList.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace panel_cheats_test {

using nlohmann::json;
using utiltest::tapThrough;

// This key opens and closes the panel, finds its widgets and addresses its replies. The path on
// the next line is where its requests go, and scriptsTo filters sent requests by it.
constexpr const char* kCheatsKey = "PanelCheats";
constexpr const char* kCheatsPath = "gui.PanelCheats.handlePanelData";

// Builds the list of [key, value] pairs that attribute fields carry, so {{"HpMax", 100}} gives
// [["HpMax",100]]. Starting from json::array() makes an empty list come out as [] and not as null.
json cheatsAttrs(std::initializer_list<std::pair<const char*, json>> pairs) {
    json out = json::array();
    for (const auto& [key, value] : pairs)
        out.push_back(json::array({key, value}));
    return out;
}

// The constructor prepares the picture sizes, items and effect atlas, so they are in place before
// a test calls openScreen. A test then opens the panel, feeds it with reply and reads it back
// through label, slotId and overlayRows.
class Cheats : public screentest::ScreenFixture {
protected:
    Cheats() {
        pictureSizes["PanelCheats_main"] = {1110, 830};
        pictureSizes["PanelCheats_db3"] = {360, 520};
        pictureSizes["PanelCheats_zt1"] = {200, 40};
        // ItemConfig outlives a single test, so it is emptied before loading and again in the
        // destructor. Without both, items from one test would show up in another.
        ItemConfig.reset();
        // The range matches the costs in manuals(): manual n uses ids 10000 + n and 10005 + n, so
        // five manuals need 10001 to 10010. Widen it when manuals() names further items.
        for (int32_t id = 10001; id <= 10010; ++id) {
            ItemCfg c;
            c.Id = id;
            c.Name = "item" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
        // The prefix given here is what the effect test looks for in the sprite's picture name, so
        // the two must change together.
        device.atlas(AVATAR_RES::EFFECT, 1140017, "cheatsfx_");
    }
    ~Cheats() override { ItemConfig.reset(); }

    // A failed ASSERT here leaves this helper, not the calling test, which carries on with a panel
    // that is not open.
    void openScreen() {
        open(kCheatsKey);
        frames(1);
        ASSERT_TRUE(isOpen(kCheatsKey));
    }
    // The frame after the push lets the panel handle the reply before the test reads any widget.
    void reply(const json& body) {
        push(kCheatsKey, body);
        frames(1);
    }
    void tap(const std::string& name) {
        tapThrough(widget(kCheatsKey, name));
        frames(1);
    }
    std::string label(const std::string& name) { return text(holder(kCheatsKey), name); }
    // Two kinds of nothing are kept apart: nullopt means the parent or its slot is missing, 0
    // means the slot is there but holds no item. A cost that was cleared therefore reads as 0.
    std::optional<int32_t> slotId(const std::string& parent) {
        auto p = widget(kCheatsKey, parent);
        auto st = p ? UIItem::slotState(p->getChildByName(UIItem::kSlotName)) : nullptr;
        if (!st)
            return std::nullopt;
        return st->typeId.value_or(0);
    }
    // Five manuals: names with their stages, levels, next costs and attributes, activation levels.
    static json manuals() {
        json cur = json::array(), next = json::array(), act = json::array();
        // For n = 4 this gives level 4, costs [10004,4] and [10009,8], next attributes HpMax 604,
        // MpMax 304 and Hit 4, and an activation level of 50. Values differ between manuals so
        // that a widget drawn from the wrong record fails its check.
        for (int n = 1; n <= 5; ++n) {
            cur.push_back({{"name", "秘籍" + std::to_string(n) + "阶"},
                           {"level", n},
                           {"attinfo2", cheatsAttrs({{"HpMax", 100 * n}})}});
            next.push_back({{"consume", {{10000 + n, n}, {10005 + n, 2 * n}}},
                            {"attinfo1", cheatsAttrs({{"HpMax", 600 + n}, {"MpMax", 300 + n}, {"Hit", n}})}});
            act.push_back({{"level", 50}, {"attinfo2", cheatsAttrs({{"AC", n}, {"ACMax", 2 * n}})}});
        }
        // Three flags stand for five manuals on purpose: 1 and 0 both light a dot, false does not,
        // and manuals 4 and 5 have no flag and stay dark.
        return {{"cmd", "reqData"}, {"dqData", cur}, {"nextdata", next}, {"data", act}, {"red_data", {1, false, 0}}};
    }
    // Gives null both when the panel is closed and when the overlay has not been made yet, which
    // happens on the first press of buttonfj after a reply.
    host::NodePtr overlay() {
        return holder(kCheatsKey) ? holder(kCheatsKey)->findByName(PanelCheats::kOverlay) : nullptr;
    }
    // The overlay's rows: "divider" for a divider, else each text as "text #rrggbb" joined by "|".
    std::vector<std::string> overlayRows() {
        // Flattens the list into strings so that a whole overlay can be compared in one
        // expectation. Row size, divider picture and text placement are checked on the way, so a
        // test that calls this also checks the geometry.
        std::vector<std::string> out;
        auto o = overlay();
        auto list = o ? std::dynamic_pointer_cast<host::ListView>(o->findByName(PanelCheats::kOverlayList)) : nullptr;
        // A marker row instead of an empty vector makes a missing list distinguishable from a list
        // without rows in the failure output.
        if (!list)
            return {"<no list>"};
        for (const auto& row : list->getItems()) {
            EXPECT_EQ(row->getContentSize(), (host::Size{300, 35}));
            if (auto line = std::dynamic_pointer_cast<host::ImageView>(row->getChildByName("divider"))) {
                EXPECT_EQ(line->getTextureName(), "PanelCheats_glx");
                EXPECT_EQ(line->getPosition(), (host::Vec2{150, 17.5f})) << "in the row's middle";
                out.push_back("divider");
                continue;
            }
            std::string joined;
            // Sums the widths of the texts passed so far. Each text has to start exactly where the
            // one before it ends, the first at 0.
            float x = 0;
            for (const auto& child : row->getChildren()) {
                auto t = std::dynamic_pointer_cast<host::Text>(child);
                if (!t)
                    continue;
                EXPECT_FLOAT_EQ(t->getPositionX(), x) << t->getString() << ": side by side";
                EXPECT_FLOAT_EQ(t->getFontSize(), 20);
                x += t->getContentSize().width;
                // Three colour bytes print as six hex digits, which with the closing zero take 7
                // of the 16 characters.
                char colour[16];
                std::snprintf(colour, sizeof colour, "%02x%02x%02x", t->getTextColor().r, t->getTextColor().g,
                              t->getTextColor().b);
                joined += (joined.empty() ? "" : "|") + t->getString() + " #" + colour;
            }
            out.push_back(joined);
        }
        return out;
    }
    // A tap near a node's bottom-left corner: on the overlay, off its list.
    void tapCorner(const host::NodePtr& node) {
        ASSERT_TRUE(node);
        // Touches are given in world coordinates, so the node's own point (5, 5) is converted
        // first. Beginning and ending at the same point makes this a tap and not a drag.
        const host::Vec2 at = node->convertToWorldSpace({5, 5});
        auto& touches = host::TouchDispatcher::shared();
        touches.touchBegan(1, at);
        touches.touchEnded(1, at);
        frames(1);
    }
    // Shows the overlay through its button, hiding it first when it shows.
    void showOverlay() {
        // While the overlay shows, a tap at the button lands on the overlay and hides it. The
        // second tap then opens it again, which fills the list from the latest reply.
        if (auto o = overlay(); o && o->isVisible())
            tap("buttonfj");
        tap("buttonfj");
    }

    // Members are constructed before the constructor's body runs, so the atlas call there can
    // already use this one.
    screentest::DeviceFiles device;
};

// ---- requests and picks

TEST_F(Cheats, OpeningAsksOnceAPickSendsNothingAndRaiseSendsThePickedManual) {
    openScreen();
    EXPECT_EQ(scriptsTo(kCheatsPath), (std::vector<json>{{{"actionid", "reqData"}}}));

    // Before the first reply a pick does nothing: the raise still names manual 1.
    forgetRequests();
    tap("PanelCheats_icon3");
    EXPECT_FALSE(shown(kCheatsKey, "PanelCheats_gq3"));
    // The index in the raise request reveals which manual the panel holds as picked, which makes
    // the button a probe for the pick.
    tap("Button");
    EXPECT_EQ(scriptsTo(kCheatsPath), (std::vector<json>{{{"actionid", "repair"}, {"index", 1}}}));

    reply(manuals());
    forgetRequests();
    // Recording starts after the earlier taps. The one pick and two raises that follow must give
    // exactly two sounds, so the pick is shown to be silent.
    screentest::PlayedSounds sounds;
    tap("PanelCheats_icon4");
    EXPECT_TRUE(scriptsTo(kCheatsPath).empty()) << "a pick sends nothing";
    tap("Button");
    tap("Button");
    // Two presses without a reply between them send two requests: the panel does not wait for an
    // answer before the next raise.
    EXPECT_EQ(scriptsTo(kCheatsPath), std::vector<json>(2, json{{"actionid", "repair"}, {"index", 4}}));
    EXPECT_EQ(sounds.files(), std::vector<std::string>(2, "sound/btnclick.mp3")) << "the icons play nothing";

    forgetRequests();
    close(kCheatsKey);
    frames(1);
    EXPECT_TRUE(scriptsTo(kCheatsPath).empty()) << "closing sends nothing";
}

TEST_F(Cheats, AReplyDrawsEveryManualAndThePickedOnesArea) {
    openScreen();
    reply(manuals());
    for (int n = 1; n <= 5; ++n) {
        const std::string s = std::to_string(n);
        EXPECT_EQ(label("name" + s), "秘籍" + s + "阶") << "the name as sent";
        EXPECT_EQ(label("level" + s), "Lv:" + s);
        EXPECT_EQ(shown(kCheatsKey, "PanelCheats_gq" + s), n == 1) << n;
    }
    const std::vector<bool> dots{true, false, true, false, false};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(shown(kCheatsKey, "img_red_dot" + std::to_string(n)), dots[static_cast<size_t>(n - 1)]) << n;
    EXPECT_TRUE(shown(kCheatsKey, "img_red_dotpanel"));
    EXPECT_EQ(slotId("PanelMapTransfer_cellbox1"), 10001);
    EXPECT_EQ(slotId("PanelMapTransfer_cellbox2"), 10006);
    // The expected texts come from the shared formatter, so this checks which attributes land on
    // which line and not how they are worded. Manual 1 has three next attributes; the first two
    // are compared with the two lines.
    const auto next = util::BUffAttclearup(cheatsAttrs({{"HpMax", 601}, {"MpMax", 301}, {"Hit", 1}})).value();
    EXPECT_EQ(label("attinfo1"), next[0].first);
    EXPECT_EQ(label("att1"), next[0].second);
    EXPECT_EQ(label("attinfo2"), next[1].first);
    EXPECT_EQ(label("att2"), next[1].second);

    // A pick redraws the area from the last reply.
    tap("PanelCheats_icon2");
    EXPECT_FALSE(shown(kCheatsKey, "PanelCheats_gq1"));
    EXPECT_TRUE(shown(kCheatsKey, "PanelCheats_gq2"));
    EXPECT_FALSE(shown(kCheatsKey, "img_red_dotpanel")) << "manual 2's flag is false";
    EXPECT_EQ(slotId("PanelMapTransfer_cellbox1"), 10002);
    EXPECT_EQ(slotId("PanelMapTransfer_cellbox2"), 10007);
    EXPECT_EQ(label("att1"), util::BUffAttclearup(cheatsAttrs({{"HpMax", 602}})).value().at(0).second);
    tap("PanelCheats_icon3");
    EXPECT_TRUE(shown(kCheatsKey, "img_red_dotpanel")) << "0 counts as set";
}

TEST_F(Cheats, ShortArraysLeaveTheOtherManualsAndMissingPartsLeaveTheArea) {
    openScreen();
    reply(manuals());
    tap("PanelCheats_icon4");

    // Two records each: manuals 3 to 5 keep theirs.
    json two = manuals();
    // Cuts the three record lists to manuals 1 and 2 while manual 4 stays picked, so the area has
    // to be drawn from a record that this reply does not carry.
    for (const char* key : {"dqData", "nextdata", "data"})
        two[key] = json::array({two[key][0], two[key][1]});
    two["dqData"][0]["name"] = "新名";
    two["nextdata"][1]["consume"] = {{10009, 1}};
    // Flags are not merged by position as the records are: an empty array puts out the dots that
    // the first reply lit.
    two["red_data"] = json::array();
    reply(two);
    EXPECT_EQ(label("name1"), "新名");
    EXPECT_EQ(label("name4"), "秘籍4阶");
    EXPECT_EQ(slotId("PanelMapTransfer_cellbox1"), 10004) << "manual 4 from the earlier reply";
    EXPECT_FALSE(shown(kCheatsKey, "img_red_dot1")) << "the flags are replaced whole";
    EXPECT_FALSE(shown(kCheatsKey, "img_red_dotpanel"));

    // One cost entry empties the second slot; records that are no objects leave theirs.
    tap("PanelCheats_icon2");
    EXPECT_EQ(slotId("PanelMapTransfer_cellbox1"), 10009);
    EXPECT_EQ(slotId("PanelMapTransfer_cellbox2"), 0);

    // A next record without costs leaves the slots; without attinfo1 it empties the lines.
    json bare = manuals();
    // Manual 2 is still picked. Its new record has no consume, so item 10009 stays in the slot,
    // while an attinfo1 that is text and not a list clears both attribute lines.
    bare["nextdata"][1] = {{"attinfo1", "x"}};
    bare["dqData"] = {"a", 1, nullptr};
    reply(bare);
    EXPECT_EQ(slotId("PanelMapTransfer_cellbox1"), 10009);
    EXPECT_EQ(label("attinfo1"), "");
    EXPECT_EQ(label("att2"), "");
    EXPECT_EQ(label("name1"), "新名") << "entries that are no records leave theirs";

    // No field has a usable shape here. The reply before it lit dot 1 again, so the dark dot below
    // shows that a red_data that is no array clears the flags, while the names stay.
    reply({{"cmd", "reqData"}, {"dqData", "x"}, {"nextdata", {1, 2, 3, 4, 5}}, {"data", nullptr}, {"red_data", 7}});
    EXPECT_EQ(label("name5"), "秘籍5阶");
    EXPECT_FALSE(shown(kCheatsKey, "img_red_dot1"));

    // A manual never given a next record: the highlight and dots move, nothing more is drawn.
    close(kCheatsKey);
    frames(1);
    openScreen();
    json one = manuals();
    // After reopening, only manual 1 has a next record, since nothing from the earlier opening is
    // carried over. Picking manual 5 then has no costs or attributes to draw.
    one["nextdata"] = json::array({one["nextdata"][0]});
    reply(one);
    const std::string kept = label("attinfo1");
    // Guards the last check of this test: if the label were empty here, finding it unchanged later
    // would prove nothing.
    EXPECT_NE(kept, "");
    tap("PanelCheats_icon5");
    EXPECT_TRUE(shown(kCheatsKey, "PanelCheats_gq5"));
    EXPECT_FALSE(shown(kCheatsKey, "PanelCheats_gq1"));
    EXPECT_EQ(slotId("PanelMapTransfer_cellbox1"), 10001) << "as manual 1 left it";
    EXPECT_EQ(label("attinfo1"), kept);
}

TEST_F(Cheats, TheDecorativeEffectLoopsOnTheManualsArea) {
    openScreen();
    auto area = widget(kCheatsKey, "PanelCheats_bj2");
    ASSERT_TRUE(area);
    size_t named = 0;
    for (const auto& c : area->getChildren())
        named += c->getName() == "effectSprite";
    EXPECT_EQ(named, 1u);
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(area->getChildByName("effectSprite"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getPosition(), (host::Vec2{280, 350}));
    // The animation arrives on a later update of the animation manager.
    for (int i = 0; i < 2; ++i)
        core::AnimationManager::getInstance().update();
    frames(3);
    // rfind with start 0 matches only at the very beginning, so this is a test for the prefix.
    EXPECT_EQ(sprite->getPictureName().rfind("cheatsfx_", 0), 0u) << sprite->getPictureName();
    frames(200);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u) << "it loops";
}

// ---- the overlay

TEST_F(Cheats, TheOverlayCutsTheStageAndShowsWhatEachManualGainsAtItsActivation) {
    openScreen();
    tap("buttonfj");
    EXPECT_FALSE(overlay()) << "nothing before the first reply";

    const std::string hp500 = util::BUffAttclearup(cheatsAttrs({{"HpMax", 500}})).value().at(0).first;
    // Names, levels and both attribute lists are replaced below; the next records and flags stay
    // as manuals() gives them.
    json body = manuals();
    // 1: stage 3 at level 3, below its activation at 50. 2: level 0, "1阶" is cut.
    // 3: 100 of 100. 4: 60 of 100. 5: 80 of 50.
    body["dqData"] = {
        {{"name", "天罡3阶"}, {"level", 3}},
        {{"name", "地煞1阶真解"}, {"level", 0}},
        {{"name", "玄元100阶"}, {"level", 100}, {"attinfo2", cheatsAttrs({{"DC", 5}, {"DCMax", 9}})}},
        {{"name", "太虚"}, {"level", 60}, {"attinfo2", cheatsAttrs({{"DC", 1}})}},
        {{"name", "紫霄80阶"}, {"level", 80}, {"attinfo2", cheatsAttrs({{"HpMax", 500}})}},
    };
    body["data"] = {
        {{"level", 50}, {"attinfo2", cheatsAttrs({{"HpMax", 500}})}},
        {{"level", 10}, {"attinfo2", cheatsAttrs({{"AC", 3}, {"ACMax", 4}})}},
        {{"level", 100}, {"attinfo2", cheatsAttrs({{"HpMax", 1}})}},
        {{"level", 100}, {"attinfo2", cheatsAttrs({{"DC", 2}, {"DCMax", 3}})}},
        {{"level", 50}, {"attinfo2", cheatsAttrs({{"AC", 7}})}},
    };
    reply(body);
    screentest::PlayedSounds sounds;
    tap("buttonfj");
    EXPECT_TRUE(sounds.files().empty()) << "a plain touch: no sound";
    ASSERT_TRUE(overlay());
    EXPECT_TRUE(overlay()->isVisible());
    // A manual below its activation level lists the activation record's attributes in grey: manual
    // 4, at 60 of 100, shows 2-3 and not its own 1. At exactly that level its own attributes
    // appear with a green value, as 5-9 for manual 3. Manual 5, at 80 with activation at 50, has a
    // heading with its own level and no attribute row.
    EXPECT_EQ(overlayRows(), (std::vector<std::string>{
                                 "天罡 #df821c|提升至50级 #fcd2a4",
                                 hp500 + "  #7a7a7a|500 #7a7a7a",
                                 "divider",
                                 "地煞真解 #df821c|提升至10级 #fcd2a4",
                                 "防御:  #7a7a7a|3-4 #7a7a7a",
                                 "divider",
                                 "玄元 #df821c|提升至100级 #fcd2a4",
                                 "攻击:  #fcd2a4|5-9 #00ff00",
                                 "divider",
                                 "太虚 #df821c|提升至100级 #fcd2a4",
                                 "攻击:  #7a7a7a|2-3 #7a7a7a",
                                 "divider",
                                 "紫霄 #df821c|提升至80级 #fcd2a4",
                             }));

    // The overlay on the background, over the whole screen; its picture and title.
    auto o = overlay();
    auto main = widget(kCheatsKey, "PanelCheats_main");
    ASSERT_TRUE(main);
    EXPECT_EQ(o->getParent(), main.get());
    EXPECT_EQ(o->getContentSize(), (host::Size{1182, 873}));
    ASSERT_TRUE(main->getParent());
    // The overlay is a child of the background but must start at the corner of the background's
    // parent, so its position has to make up for the background's offset.
    EXPECT_EQ(o->convertToWorldSpace({0, 0}), main->getParent()->convertToWorldSpace({0, 0}));
    auto picture = std::dynamic_pointer_cast<host::ImageView>(o->getChildByName("cheatsBg"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getTextureName(), "PanelCheats_db3");
    EXPECT_EQ(picture->getPosition(), (host::Vec2{591, 873.f / 2 - 50}));
    auto title = std::dynamic_pointer_cast<host::ImageView>(picture->getChildByName("cheatsTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getTextureName(), "PanelCheats_zt1");
    EXPECT_EQ(title->getPosition(), (host::Vec2{27, 465}));
    auto list = std::dynamic_pointer_cast<host::ListView>(o->findByName(PanelCheats::kOverlayList));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isBounceEnabled());

    // A tap where buttonfj stands hides it (the overlay lies above the button and takes it); shown
    // again, it lists the last reply afresh.
    tap("buttonfj");
    EXPECT_FALSE(overlay()->isVisible());
    // Dropping manual 5 from 80 to 40 puts it below its activation at 50, so its block gains a
    // grey attribute row. The reply arrives while the overlay is hidden and is seen when it next
    // opens.
    body["dqData"][4]["level"] = 40;
    reply(body);
    tap("buttonfj");
    EXPECT_TRUE(overlay()->isVisible());
    const auto ac7 = util::BUffAttclearup(cheatsAttrs({{"AC", 7}})).value().at(0);
    EXPECT_EQ(overlayRows().back(), ac7.first + "  #7a7a7a|" + ac7.second + " #7a7a7a") << "below 50 again";
    tapCorner(overlay());
    EXPECT_FALSE(overlay()->isVisible());
    // The pointer taken before the overlay was hidden and refilled must still be the current list,
    // so refilling changes its rows and does not build another list.
    EXPECT_EQ(list, std::dynamic_pointer_cast<host::ListView>(overlay()->findByName(PanelCheats::kOverlayList)))
        << "the list is made once";

    // On its list: a tap hides it, a drag only scrolls the list.
    tap("buttonfj");
    ASSERT_TRUE(overlay()->isVisible());
    const host::Vec2 from = list->convertToWorldSpace({50, 50});
    auto& touches = host::TouchDispatcher::shared();
    touches.touchBegan(1, from);
    // The move of 30 between beginning and end is what turns this touch into a drag.
    touches.touchMoved(1, from + host::Vec2{0, 30});
    touches.touchEnded(1, from + host::Vec2{0, 30});
    frames(1);
    EXPECT_TRUE(overlay()->isVisible()) << "a drag on the list";
    tapThrough(list);
    frames(1);
    EXPECT_FALSE(overlay()->isVisible()) << "a tap on the list";
}

TEST_F(Cheats, TheOverlayAlwaysListsFiveManualsWithFourDividers) {
    openScreen();
    // Three records only, the others never sent.
    json body = manuals();
    for (const char* key : {"dqData", "nextdata", "data"})
        body[key] = json::array({body[key][0], body[key][1], body[key][2]});
    reply(body);
    showOverlay();
    const auto rows = overlayRows();
    size_t dividers = 0, headings = 0;
    for (const auto& r : rows) {
        dividers += r == "divider";
        headings += r.find("提升至") != std::string::npos;
    }
    // Five blocks have four gaps. Manuals 4 and 5 have no records at all, yet each still gets its
    // heading and its divider.
    EXPECT_EQ(dividers, 4u);
    EXPECT_EQ(headings, 5u);
    EXPECT_NE(rows.front(), "divider") << "no divider before the first manual";
}

// displayName needs no open panel, so this is a plain TEST. It removes the first "<level>阶" from
// the name, counting levels 0 and -2 as 1. A mark with another number stays, as in 太虚2阶 at level
// 3, and so does a second copy of the mark. Fractions are matched as written, so 2.5 cuts 2.5阶.
TEST(CheatsNames, TheStageMarkIsCutOnce) {
    const struct {
        std::string name;
        double level;
        std::string shown;
    } cases[] = {
        {"天罡3阶", 3, "天罡"},
        {"地煞1阶", 0, "地煞"},
        {"地煞1阶", -2, "地煞"},
        {"玄元3阶3阶", 3, "玄元3阶"},
        {"太虚2阶", 3, "太虚2阶"},
        {"紫霄2.5阶", 2.5, "紫霄"},
        {"", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PanelCheats::displayName(c.name, c.level), c.shown) << c.name << " " << c.level;
}

} // namespace panel_cheats_test
