// The spirit-tower ranking: floor names, the request on building, the answer (own floor and place,
// the claim button's state, the rows with medals, names, floors and rewards), the claim request,
// the close button that reopens the screen named by "from" on its third tab, and pushes that change
// nothing.
#include "app/panels/world/PanelYuanshenChart.h"

#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace panel_yuanshen_chart_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kYuanshenKey = PanelYuanshenChart::kKey;
// A screen the ranking returns to; it keeps the open events it was built from.
constexpr const char* kYuanshenBackKey = "yuanshen_back";

// Stands in for the screen that "from" names. Each time it is built it records the event it was
// opened with, so a test can tell how often it was opened and with which parameters.
class YuanshenBackScreen : public PanelModule {
public:
    // The list is static, so it outlives the screens that fill it and is shared by all tests here.
    // It has to be cleared before a check on its size means anything: the fixture's constructor
    // does so for each test, and the close button test does so again for each case.
    static std::vector<json>& openings() {
        static std::vector<json> seen;
        return seen;
    }
    // The fields are copied before anything is drawn, one entry for each time the screen is built,
    // in the order of opening.
    host::WidgetPtr initView(const NotifyEvent& record) override {
        openings().push_back(record.fields);
        auto root = host::Widget::create();
        root->setContentSize({100, 100});
        return root;
    }
};

// The full panel table plus the return screen. The ranking opens its return screen by key, so the
// key has to be in the registry the fixture starts with.
PanelRegistry yuanshenRegistry() {
    PanelRegistry r = panel_all();
    r.emplace(kYuanshenBackKey, PanelRow::row("YuanshenBack", 100, 100,
                                              {PanelRow::Flag::NoBoader, PanelRow::Flag::NoBg, PanelRow::Flag::NoMask})
                                    .screen(makePanel<YuanshenBackScreen>));
    return r;
}

class YuanshenChartScreen : public screentest::ScreenFixture {
protected:
    YuanshenChartScreen() : ScreenFixture(yuanshenRegistry()) { YuanshenBackScreen::openings().clear(); }

    // Only name and floor have to be given; the reward then is one of item 10001, which is what
    // the fourth of the five rows is expected to show. The arguments are json, so a caller can
    // also pass a value of an unexpected type.
    static json row(json name, json lv, json award = 10001, json num = 1) {
        return {{"name", std::move(name)}, {"lv", std::move(lv)}, {"award", std::move(award)}, {"num", std::move(num)}};
    }
    static json fiveRows() {
        // The floors sit on edges of the naming: 84 is the last floor that has a name, 25 and 13
        // are the first floors of their difficulties, 1 is the lowest. The third row's name is
        // empty and has to be replaced when drawn.
        return json::array({row("甲", 84, 20001, 5), row("乙", 40, 20002, 3), row("", 25, 20003, 2), row("丁", 13),
                            row("戊", 1, 20005, 1)});
    }
    void answer(const json& body) {
        push(PanelYuanshenChart::kAnswerType, body);
        frames(1); // rows are drawn on the frame after
    }
    std::shared_ptr<UITableView> list() { return widget<UITableView>(kYuanshenKey, "chartList"); }
    // Places count from 1, as the ranking shows them, so place 1 is the first row.
    host::WidgetPtr rowCell(int64_t place) { return list()->getModelByIndex(place); }
    std::string rowText(int64_t place, const char* name) {
        auto cell = rowCell(place);
        auto t = cell ? std::dynamic_pointer_cast<host::Text>(cell->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kYuanshenKey, name);
        return t ? t->getString() : "<none>";
    }
    // Holds what was sent to the panel's script path since the last forgetRequests(), so a test
    // that wants to see one action's request drops the earlier ones first.
    std::vector<json> sent() { return scriptsTo(PanelYuanshenChart::kPath); }
    // Both requests have this shape and differ in their single parameter, as in
    // {"actionid":"yuanshen","params":["getDailyAward"]}.
    static json request(const char* what) { return {{"actionid", "yuanshen"}, {"params", json::array({what})}}; }
};

// Twelve floors share a name. The count divided by 12 and rounded up picks the name, and what
// exceeds the full dozens before it is the floor: 40 gives the fourth name and 40 - 36 = 4, 84
// gives the seventh and 84 - 72 = 12. Rounding up also explains 12.5, which already belongs to the
// second name, at 0.5.
TEST(YuanshenFloorName, FloorCountsBecomeADifficultyAndAFloorWithinIt) {
    const struct {
        std::optional<json> count; // nothing: absent
        const char* name;
    } cases[] = {
        {json(0), "0层"},
        {std::nullopt, "0层"},
        {json(1), "简单1层"},
        {json(12), "简单12层"},
        {json(13), "普通1层"},
        {json(24), "普通12层"},
        {json(25), "困难1层"},
        {json(40), "高手4层"},
        {json(84), "炼狱12层"},
        // Past the seven names, and below the first, the count stands as it is.
        {json(85), "85层"},
        {json(1000), "1000层"},
        {json(-5), "-5层"},
        // Numeric texts read as numbers; what is no number reads as 0.
        {json("25"), "困难1层"},
        {json("x"), "0层"},
        {json(true), "0层"},
        {json::array({3}), "0层"},
        {json(12.5), "普通0.5层"},
        {json(72), "噩梦12层"},
        {json(61), "噩梦1层"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count ? c.count->dump() : "absent");
        // An absent count is passed as a null json, which has to read as 0.
        EXPECT_EQ(PanelYuanshenChart::convert2chinese(c.count ? *c.count : json()), c.name);
    }
}

TEST_F(YuanshenChartScreen, BuildingAsksForTheRankingAndTheClaimAsksForTheRewardWithoutASound) {
    // Created before the panel opens, so the check at the end covers the opening as well as the
    // tap.
    screentest::PlayedSounds sounds;
    open(kYuanshenKey);
    // The whole list is compared, so a second request made while building would fail here too.
    EXPECT_EQ(sent(), std::vector<json>{request("getChartStr")});
    // The claim needs this answer first: without a true isGetAward the button takes no touches and
    // the tap below would send nothing.
    answer({{"charts", fiveRows()}, {"isGetAward", true}});
    forgetRequests();
    tapThrough(widget(kYuanshenKey, "btn_get"));
    EXPECT_EQ(sent(), std::vector<json>{request("getDailyAward")});
    EXPECT_TRUE(sounds.files().empty());
    // Claiming leaves the ranking open.
    EXPECT_TRUE(isOpen(kYuanshenKey));
}

// All cases run on one open panel. The second, with neither field, follows one that showed place
// 5, so it proves that absent fields reset the labels and do not leave the old text.
TEST_F(YuanshenChartScreen, TheAnswerShowsTheOwnFloorAndPlace) {
    open(kYuanshenKey);
    const struct {
        std::optional<json> tower, ranking;
        const char* process;
        const char* place;
    } cases[] = {
        {json(0), json(5), "0层", "5"},
        {std::nullopt, std::nullopt, "0层", ""},
        {json(24), json("未上榜"), "普通12层", "未上榜"},
        {json(25), json(1), "困难1层", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.process);
        // The empty list is needed. An answer without charts is ignored as a whole, and the labels
        // would keep the values of the case before.
        json body{{"charts", json::array()}};
        if (c.tower)
            body["myMaxTower"] = *c.tower;
        if (c.ranking)
            body["myRanking"] = *c.ranking;
        answer(body);
        EXPECT_EQ(label("lbl_myProcess"), c.process);
        EXPECT_EQ(label("lbl_myRanking"), c.place);
    }
}

// The flag is read loosely: true, 1 and the text "1" allow the claim, while 0, the text "true" and
// an absent flag do not. The panel stays open between cases, so the button is also seen switching
// off and on again.
TEST_F(YuanshenChartScreen, TheClaimButtonTakesTouchesOnlyWhenTheRewardCanBeClaimed) {
    open(kYuanshenKey);
    const struct {
        std::optional<json> award;
        bool enabled;
    } cases[] = {{json(true), true}, {std::nullopt, false}, {json(false), false},  {json(1), true},
                 {json(0), false},   {json("1"), true},     {json("true"), false}, {json(true), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.award ? c.award->dump() : "absent");
        json body{{"charts", fiveRows()}};
        if (c.award)
            body["isGetAward"] = *c.award;
        answer(body);
        auto get = widget(kYuanshenKey, "btn_get");
        EXPECT_EQ(get->isEnabled(), c.enabled);
        // Drops the opening request and earlier claims, so the count below belongs to this case's
        // tap alone.
        forgetRequests();
        tapThrough(get);
        // The tap is tried in both states, since the enabled flag by itself does not show that a
        // disabled button sends nothing.
        EXPECT_EQ(sent().size(), c.enabled ? 1u : 0u);
    }
}

TEST_F(YuanshenChartScreen, RowsShowPlaceNameFloorAndRewardWithMedalsOnTheFirstThree) {
    open(kYuanshenKey);
    answer({{"charts", fiveRows()}, {"myMaxTower", 13}, {"myRanking", 2}, {"isGetAward", true}});
    ASSERT_EQ(list()->getTotalLength(), 5);
    const struct {
        const char* name;
        const char* floor;
        int32_t award;
    } rows[] = {{"甲", "炼狱12层", 20001},
                {"乙", "高手4层", 20002},
                {"暂无", "困难1层", 20003},
                {"丁", "普通1层", 10001},
                {"戊", "简单1层", 20005}};
    // p is the place and starts at 1, while the table of expected rows starts at 0, hence p - 1.
    for (int64_t p = 1; p <= 5; ++p) {
        SCOPED_TRACE(p);
        auto cell = rowCell(p);
        ASSERT_TRUE(cell);
        EXPECT_EQ(rowText(p, "lbl_ranking"), std::to_string(p));
        EXPECT_EQ(rowText(p, "lbl_name"), rows[p - 1].name);
        EXPECT_EQ(rowText(p, "lbl_jindu"), rows[p - 1].floor);
        auto medal = std::dynamic_pointer_cast<host::ImageView>(cell->findByName("img_ranking"));
        ASSERT_TRUE(medal);
        // The rows at places 4 and 5 have the medal widget as well, but hidden.
        EXPECT_EQ(medal->isVisible(), p <= 3);
        if (p <= 3) {
            EXPECT_EQ(medal->getTextureName(), "img_chart_" + std::to_string(p));
        }
        auto st = UIItem::slotState(cell->findByName("img_item")->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(st);
        EXPECT_EQ(st->typeId, rows[p - 1].award);
    }
    // A tap on a reward opens its tips.
    events.clear();
    tapThrough(rowCell(1)->findByName("img_item"));
    seconds(1);
    EXPECT_FALSE(named(Notify::EVENT_HANDLE_TIPS).empty());
}

TEST_F(YuanshenChartScreen, ThePlaceNumberDrawsBesideTheMedalNotOverIt) {
    open(kYuanshenKey);
    answer({{"charts", fiveRows()}});
    for (int64_t p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        auto cell = rowCell(p);
        ASSERT_TRUE(cell);
        auto medal = cell->findByName("img_ranking");
        auto number = std::dynamic_pointer_cast<host::Text>(cell->findByName("lbl_ranking"));
        ASSERT_TRUE(medal && number);
        ASSERT_TRUE(medal->isVisible() && number->isVisible());
        // The medal's picture need not be loaded here; a medal fits its row, so it is taken as a
        // square as high as the row unless its own box is wider.
        const host::Rect m = medal->getBoundingBox();
        // With a medal box from 40 to 60 in a row 60 high, the centre is 50 and half is max(20,
        // 60) / 2 = 30. The medal is taken to cover 20 to 80, and the number has to start at 80 or
        // later or end at 20 or earlier.
        const float centre = m.minX() + m.size.width / 2;
        const float half = std::max(m.size.width, cell->getContentSize().height) / 2;
        const host::Rect n = number->getBoundingBox();
        // An empty number has no width and could pass the check below without drawing anything.
        ASSERT_GT(n.size.width, 0);
        EXPECT_TRUE(n.minX() >= centre + half || n.maxX() <= centre - half)
            << "number " << n.minX() << ".." << n.maxX() << ", medal " << centre - half << ".." << centre + half;
        EXPECT_GE(centre - half, 0) << "the medal stays inside the row";
    }
}

TEST_F(YuanshenChartScreen, NamesStayPlainTextAndAMissingNameOrRewardLeavesNothingOfTheLastRow) {
    open(kYuanshenKey);
    // Fills the first cells with names, floors and rewards, so anything left over from them would
    // show after the shorter answer.
    answer({{"charts", fiveRows()}});
    // Fewer rows: each cell shows only what its own row holds.
    const std::string markup = "<font color=#ff0000>红</font>";
    // The second row has a floor and nothing else, and the third is a text where an object
    // belongs. Both still take a place: the third reads as a row without name, on floor 0, with no
    // reward.
    answer({{"charts", json::array({row(markup, 2), json{{"lv", 14}}, json("x")})}});
    ASSERT_EQ(list()->getTotalLength(), 3);
    // The tags appear as typed: a player's name is not read as rich text.
    EXPECT_EQ(rowText(1, "lbl_name"), markup);
    EXPECT_EQ(rowText(2, "lbl_name"), "暂无");
    EXPECT_EQ(rowText(2, "lbl_jindu"), "普通2层");
    EXPECT_EQ(rowText(3, "lbl_name"), "暂无");
    EXPECT_EQ(rowText(3, "lbl_jindu"), "0层");
    // Starts at 2 because the first row has the default reward. No slot state and a slot without
    // an item both count as no reward.
    for (int64_t p = 2; p <= 3; ++p) {
        SCOPED_TRACE(p);
        auto st = UIItem::slotState(rowCell(p)->findByName("img_item")->getChildByName(UIItem::kSlotName));
        EXPECT_TRUE(!st || !st->typeId);
    }
}

TEST_F(YuanshenChartScreen, AnswersWithoutChartsAndOtherPushesChangeNothing) {
    open(kYuanshenKey);
    // Sets values that differ from the ones pushed below, so a single field taken over by mistake
    // would show.
    answer({{"charts", fiveRows()}, {"myMaxTower", 40}, {"myRanking", 3}, {"isGetAward", true}});
    // The first four have the right type but no usable list of charts: none, an object in its
    // place, broken text, a bare array. The last two have a usable body under another type, one of
    // them the panel's own name.
    const struct {
        const char* type;
        const char* body;
    } pushes[] = {
        {"updateChartStr", R"({"myMaxTower":1,"myRanking":9,"isGetAward":false})"},
        {"updateChartStr", R"({"charts":{"1":{"name":"x"}},"myMaxTower":1})"},
        {"updateChartStr", "not json"},
        {"updateChartStr", "[1,2]"},
        {"PanelYuanshenChart", R"({"charts":[],"myMaxTower":1})"},
        {"PanelRiChang", R"({"charts":[],"myMaxTower":1})"},
    };
    for (const auto& p : pushes) {
        SCOPED_TRACE(std::string(p.type) + " " + p.body);
        // The body goes out as raw text, which is how one that is not json can be sent at all.
        push(p.type, p.body);
        // Rows are redrawn a frame late, so without this step a wrong change to the list could go
        // unseen.
        frames(1);
        EXPECT_EQ(list()->getTotalLength(), 5);
        EXPECT_EQ(label("lbl_myProcess"), "高手4层");
        EXPECT_EQ(label("lbl_myRanking"), "3");
        EXPECT_TRUE(widget(kYuanshenKey, "btn_get")->isEnabled());
    }
}

TEST_F(YuanshenChartScreen, TheCloseButtonReopensTheScreenNamedByFromOnItsThirdTab) {
    // The return screen gets {"tab":3} as its whole mParam. The mParam the ranking was opened with
    // is not merged in: in the first case neither tab 1 nor x comes back.
    const struct {
        const char* what;
        json opening;
        bool viaCloseButton;
        std::optional<json> reopened; // the mParam the return screen got; nothing: not opened
    } cases[] = {
        {"from with another mParam",
         {{"from", kYuanshenBackKey}, {"mParam", {{"tab", 1}, {"x", 2}}}},
         true,
         json{{"tab", 3}}},
        {"from without mParam", {{"from", kYuanshenBackKey}}, true, json{{"tab", 3}}},
        {"no from", {{"mParam", {{"tab", 1}}}}, true, std::nullopt},
        {"closed another way", {{"from", kYuanshenBackKey}}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        YuanshenBackScreen::openings().clear();
        // An earlier case may have left the return screen open, and a case that expects it closed
        // would then fail.
        if (isOpen(kYuanshenBackKey))
            close(kYuanshenBackKey);
        open(kYuanshenKey, c.opening);
        ASSERT_TRUE(isOpen(kYuanshenKey));
        // Only the button leads back. Closing the ranking by its key opens nothing, even with
        // "from" set.
        if (c.viaCloseButton)
            tapThrough(widget(kYuanshenKey, "panel_close"));
        else
            close(kYuanshenKey);
        EXPECT_FALSE(isOpen(kYuanshenKey));
        EXPECT_EQ(isOpen(kYuanshenBackKey), c.reopened.has_value());
        // Exactly one opening is expected, and the assertion also guards the access to the first
        // element below.
        ASSERT_EQ(YuanshenBackScreen::openings().size(), c.reopened ? 1u : 0u);
        if (c.reopened) {
            EXPECT_EQ(YuanshenBackScreen::openings()[0].value("mParam", json()), *c.reopened);
        }
    }
}

} // namespace panel_yuanshen_chart_test
