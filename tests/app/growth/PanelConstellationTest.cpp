// The star-sign screen: the rate label and the header row from the sign list, the row colours and
// the suit rows (once per opening), the faces and their tips, the fold-out with its touch catcher,
// the draw the client decides from its random source (the rate, the empty list, the refusals in
// their order), the flip and flight timeline ending in one report, a press during it, a close
// during it, and the layout's node list.
#include "app/panels/growth/PanelConstellation.h"

#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/GameColourRules.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <cmath>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace panel_constellation_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kStarKey = "PanelConstellation";
constexpr const char* kStarPath = "gui.PanelConstellation.onPanelData";
constexpr float kStarHomeX = 427.616f, kStarHomeY = 441.406f;
constexpr int64_t kStarMaterial = 10005;

class ConstellationScreen : public screentest::ScreenFixture {
protected:
    ConstellationScreen() {
        // The layout's pictures at their sizes: the fold-out is then larger than its list, a face
        // covers its slot and the catcher's reach is measured from the real fold-out. The
        // background spans the canvas, as the layout's positions assume, so the drag strip along
        // the top stays clear of the wheel.
        pictureSizes["PanelConstellation_main"] = {1266, 926};
        pictureSizes["PanelConstellation_bj15"] = {289, 630};
        pictureSizes["PanelConstellation_bj14"] = {87, 132};
        pictureSizes["PanelConstellation_bj13"] = {131, 198};
        for (int k = 1; k <= 12; ++k)
            pictureSizes["PanelConstellation_bj" + std::to_string(k)] = {131, 200};
        host::Clock::setRandomSource([this] { return nextRandom(); });
        open(kStarKey);
        frames(2);
    }
    ~ConstellationScreen() override { host::Clock::setRandomSource(nullptr); }

    // The results of the next whole-number draws, in order. A draw from 1 to n takes two values of
    // the source, (high << 32 | low) % n + 1: high 0 and low the result less one. A draw from 1 to 1
    // takes none.
    void script(std::vector<uint32_t> results) {
        scripted.assign(results.begin(), results.end());
        sourceCalls = 0;
    }
    uint32_t nextRandom() {
        if (sourceCalls++ % 2 == 0 || scripted.empty())
            return 0;
        const uint32_t v = scripted.front();
        scripted.pop_front();
        return v - 1;
    }

    // Twelve sign entries: the lit ones with lingqu 1, probability of entry k from rates (or 0),
    // typeId 20000 + k; entry 1 names the material and the count of one draw.
    static json signs(const std::set<int>& lit, const std::vector<double>& rates = {}, double need = 2) {
        json data = json::array();
        for (int k = 1; k <= 12; ++k) {
            json e = {{"lingqu", lit.count(k) ? 1 : 0},
                      {"probability", k <= static_cast<int>(rates.size()) ? rates[k - 1] : 0.0},
                      {"typeId", 20000 + k}};
            if (k == 1) {
                e["item"] = kStarMaterial;
                e["num"] = need;
            }
            data.push_back(e);
        }
        return data;
    }
    // The rate of entry n + 1 for n lit: the same p for every entry.
    static std::vector<double> flat(double p) { return std::vector<double>(12, p); }

    void answer(json body) {
        body["cmd"] = "reqData";
        push("PanelConstellation", body);
        frames(1);
    }
    void answerSigns(const std::set<int>& lit, double p, double held = 10) {
        answer({{"data", signs(lit, flat(p))}, {"ismaterials", held}});
    }

    PanelConstellation* screen() { return module<PanelConstellation>(kStarKey); }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kStarKey, name);
        return t ? t->getString() : "<none>";
    }
    std::shared_ptr<host::ImageView> card() { return widget<host::ImageView>(kStarKey, "draw"); }
    std::vector<json> avatars() { return scriptsTo(kStarPath, "avatar"); }
    bool faceShown(int k) { return seen(kStarKey, "fp_" + std::to_string(k)); }
    void press() { tapThrough(widget(kStarKey, "Button")); }
    // A tap at a point of a node (its own coordinates).
    static void tapAt(const host::NodePtr& node, host::Vec2 local) {
        ASSERT_TRUE(node);
        const host::Vec2 at = node->convertToWorldSpace(local);
        host::TouchDispatcher::shared().touchBegan(1, at);
        host::TouchDispatcher::shared().touchEnded(1, at);
    }

    // What the card shows after one step of the animation.
    struct CardState {
        float scaleX;
        std::string picture;
        float x, y;
        int64_t move;
        bool drawing;
        bool operator==(const CardState&) const = default;
    };
    CardState cardState() {
        auto c = card();
        return {c->getScaleX(),    c->getTextureName(),     c->getPositionX(),
                c->getPositionY(), screen()->flightSteps(), screen()->drawing()};
    }
    // Runs frames of half a step's delay until the draw ends (or the frames run out) and gives the
    // card's state after each step: a frame that changes nothing made no step.
    std::vector<CardState> runDraw(int maxFrames = 1000) {
        std::vector<CardState> steps;
        CardState last = cardState();
        for (int f = 0; f < maxFrames && isOpen(kStarKey); ++f) {
            host::Director::getInstance().step(0.005);
            const CardState now = cardState();
            if (!(now == last))
                steps.push_back(now);
            last = now;
            if (!now.drawing)
                break;
        }
        return steps;
    }
    std::string cellText(int64_t row) {
        auto list = widget<UITableView>(kStarKey, "paneldatalist");
        auto cell = list ? list->getModelByIndex(row) : nullptr;
        auto t = cell ? std::dynamic_pointer_cast<host::Text>(cell->findByName("attinfo")) : nullptr;
        return t ? t->getString() : "<none>";
    }

    std::deque<uint32_t> scripted;
    size_t sourceCalls = 0;
};

TEST_F(ConstellationScreen, OpeningAsksForTheSignsAndTheRateLabelReadsTheNextActivation) {
    EXPECT_EQ(scriptsTo(kStarPath), std::vector<json>{json({{"actionid", "reqData"}})});
    struct Case {
        const char* what;
        std::set<int> lit;
        std::vector<double> rates;
        const char* rate;
        const char* header;
    };
    const std::set<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Case cases[] = {
        {"none lit: entry 1", {}, {5000, 1, 1}, "当前成功率:50%", "星座套装(0/12)"},
        {"two lit: entry 3", {4, 9}, {1, 1, 250, 1}, "当前成功率:2.5%", "星座套装(2/12)"},
        {"five lit: entry 6", {1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 1}, "当前成功率:0.01%", "星座套装(5/12)"},
        {"above the scale", {}, {12000}, "当前成功率:100%", "星座套装(0/12)"},
        {"below zero", {}, {-5}, "当前成功率:0%", "星座套装(0/12)"},
        {"all twelve lit: no next entry", all, flat(3000), "当前成功率:0%", "星座套装(12/12)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer({{"data", signs(c.lit, c.rates)}, {"ismaterials", 5}});
        EXPECT_EQ(label("info10"), c.rate);
        ASSERT_FALSE(screen()->rows().empty());
        EXPECT_EQ(screen()->rows()[0].text, c.header);
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(faceShown(k), c.lit.count(k) == 1) << "face " << k;
    }

    // A probability written as text counts; one of another kind counts as 0.
    json data = signs({}, {});
    data[0]["probability"] = "750";
    answer({{"data", data}});
    EXPECT_EQ(label("info10"), "当前成功率:7.5%");
    data[0]["probability"] = json::array({1});
    answer({{"data", data}});
    EXPECT_EQ(label("info10"), "当前成功率:0%");
}

TEST_F(ConstellationScreen, RowsKeepTheirTextsAndTakeTheColoursOfTheSignsAndTheSuitRowsComeOnce) {
    const auto& opening = screen()->rows();
    ASSERT_EQ(opening.size(), 14u);
    EXPECT_EQ(opening[0].text, "星座套装(1/12)");
    EXPECT_EQ(opening[1].text, "星座·【水瓶座】");
    EXPECT_EQ(opening[12].text, "星座·【摩蝎座】");
    EXPECT_EQ(opening[13].text, "集齐套装激活以下属性");
    EXPECT_EQ(opening[13].colour, 0x14FF00);

    answer({{"data", signs({2, 12}, flat(5000))},
            {"ismaterials", 3},
            {"buffinfo", json::parse(R"([["DC",10],["DCMax",20],["HpMax",500]])")}});
    auto rows = screen()->rows();
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[0].text, "星座套装(2/12)");
    EXPECT_EQ(rows[0].colour, 0xFF0000);
    const char* names[] = {"星座·【水瓶座】", "星座·【双鱼座】", "星座·【白羊座】", "星座·【金牛座】",
                           "星座·【双子座】", "星座·【巨蟹座】", "星座·【狮子座】", "星座·【处女座】",
                           "星座·【天秤座】", "星座·【天蝎座】", "星座·【射手座】", "星座·【摩蝎座】"};
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(rows[k].text, names[k - 1]) << k;
        EXPECT_EQ(rows[k].colour, k == 2 || k == 12 ? 0xFF0000 : 0xC3C3C5) << k;
    }
    EXPECT_EQ(rows[14].text, "攻击:10-20");
    EXPECT_EQ(rows[15].text, "生命值:500");
    EXPECT_EQ(rows[14].colour, 0x14FF00);
    EXPECT_EQ(rows[15].colour, 0x14FF00);

    // The list shows the rows in their colours.
    frames(2);
    EXPECT_EQ(cellText(1), "星座套装(2/12)");
    EXPECT_EQ(cellText(3), "星座·【双鱼座】");
    EXPECT_EQ(cellText(15), "攻击:10-20");
    auto list = widget<UITableView>(kStarKey, "paneldatalist");
    ASSERT_TRUE(list);
    auto dim = list->getModelByIndex(2);
    ASSERT_TRUE(dim);
    auto dimText = std::dynamic_pointer_cast<host::Text>(dim->findByName("attinfo"));
    ASSERT_TRUE(dimText);
    EXPECT_EQ(dimText->getTextColor(), game::getColor4(0xC3C3C5));

    // Later answers of the opening recolour but add no suit rows, whatever they carry.
    answer({{"data", signs({1}, flat(5000))}, {"buffinfo", json::parse(R"([["AC",3]])")}});
    rows = screen()->rows();
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[1].colour, 0xFF0000);
    EXPECT_EQ(rows[2].colour, 0xC3C3C5);
    EXPECT_EQ(rows[15].text, "生命值:500");

    // A new opening starts with a fresh row table and adds its suit rows again.
    close(kStarKey);
    frames(1);
    open(kStarKey);
    frames(2);
    EXPECT_EQ(screen()->rows().size(), 14u);
    answer({{"data", signs({}, flat(5000))}, {"buffinfo", json::parse(R"([["AC",3],["ACMax",6]])")}});
    ASSERT_EQ(screen()->rows().size(), 15u);
    EXPECT_EQ(screen()->rows()[14].text, "防御:3-6");
}

TEST_F(ConstellationScreen, SignListsOfOtherLengthsAndTheMaterialSlot) {
    // Thirteen entries: the thirteenth has no card and is not counted.
    json data = signs({}, flat(5000));
    data.push_back({{"lingqu", 1}, {"probability", 100}});
    answer({{"data", data}, {"ismaterials", 4}});
    EXPECT_EQ(screen()->rows()[0].text, "星座套装(0/12)");
    EXPECT_EQ(label("info10"), "当前成功率:50%");

    // A shorter list leaves the remaining faces and rows as they were; the header counts of 12.
    answer({{"data", signs({3, 11}, flat(5000))}});
    json shorter = json::array({{{"lingqu", 0}, {"probability", 6000}, {"item", kStarMaterial}, {"num", 1}},
                                {{"lingqu", 1}, {"probability", 6000}}});
    answer({{"data", shorter}, {"ismaterials", 4}});
    EXPECT_EQ(screen()->rows()[0].text, "星座套装(1/12)");
    EXPECT_FALSE(faceShown(1));
    EXPECT_TRUE(faceShown(2));
    EXPECT_TRUE(faceShown(3)) << "kept from the answer before";
    EXPECT_TRUE(faceShown(11));
    EXPECT_EQ(screen()->rows()[3].colour, 0xFF0000);

    // The material slot shows entry 1's item and the count one draw needs.
    auto box = widget(kStarKey, "item_box");
    ASSERT_TRUE(box);
    auto slot = std::dynamic_pointer_cast<host::Widget>(box->getChildByName(UIItem::kSlotName));
    ASSERT_TRUE(slot);
    auto state = UIItem::slotState(slot);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->typeId, kStarMaterial);

    // Malformed answers neither crash nor light anything.
    for (const char* body : {R"({"cmd":"reqData","data":{"lingqu":1}})", R"({"cmd":"reqData","data":[1,"x",null]})",
                             R"({"cmd":"reqData"})", R"([1,2])", R"({"cmd":"reqData","data":[)"}) {
        SCOPED_TRACE(body);
        push("PanelConstellation", body);
        frames(1);
        EXPECT_FALSE(faceShown(1));
    }
    // A press with no sign list draws nothing and says nothing.
    push("PanelConstellation", R"({"cmd":"reqData","data":[]})");
    frames(1);
    clearQueuedAlerts();
    press();
    EXPECT_FALSE(screen()->drawing());
    EXPECT_TRUE(queuedAlerts().empty());
}

TEST_F(ConstellationScreen, OtherTypesAndCommandsAreIgnored) {
    answerSigns({5}, 5000);
    push("PanelConstellationX", signs({1, 2, 3}, flat(100)).dump());
    push("PanelCultivationRealm", json({{"cmd", "reqData"}, {"data", signs({1, 2, 3}, flat(100))}}).dump());
    push("PanelConstellation", json({{"cmd", "fresh"}, {"data", signs({1, 2, 3}, flat(100))}}).dump());
    frames(1);
    EXPECT_EQ(screen()->rows()[0].text, "星座套装(1/12)");
    EXPECT_EQ(label("info10"), "当前成功率:50%");
    EXPECT_TRUE(faceShown(5));
    EXPECT_FALSE(faceShown(1));
}

TEST_F(ConstellationScreen, AnActiveFaceShowsItsTipsAndAnUnlitSlotShowsNothing) {
    answerSigns({4, 9}, 5000);
    // Sign 9 goes out again: its face takes no more taps either.
    answerSigns({4}, 5000);
    for (const char* unlit : {"7", "9"}) {
        SCOPED_TRACE(unlit);
        auto slot = widget(kStarKey, std::string("xz_") + unlit);
        auto hidden = widget(kStarKey, std::string("fp_") + unlit);
        ASSERT_TRUE(slot && hidden);
        const host::Size ss = slot->getContentSize();
        const host::Vec2 centre = slot->convertToWorldSpace({ss.width / 2, ss.height / 2});
        const host::Size fs = hidden->getContentSize();
        const host::Vec2 low = hidden->convertToWorldSpace({0, 0}),
                         high = hidden->convertToWorldSpace({fs.width, fs.height});
        ASSERT_TRUE(host::Rect(low.x, low.y, high.x - low.x, high.y - low.y).containsPoint(centre))
            << "the hidden face lies under the slot's centre";
        events.clear();
        tapThrough(slot);
        tapThrough(hidden);
        EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty());
    }
    auto face = widget(kStarKey, "fp_4");
    ASSERT_TRUE(face);
    EXPECT_FLOAT_EQ(face->getScaleX(), 0.65f);
    EXPECT_FLOAT_EQ(face->getScaleY(), 0.65f);
    tapThrough(face);
    auto tips = named(Notify::EVENT_HANDLE_TIPS);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].fields.value("typeId", 0), 20004);
    EXPECT_EQ(tips[0].fields.value("visible", false), true);
}

TEST_F(ConstellationScreen, TheSuitButtonTogglesTheFoldOutAndATapAroundItHidesIt) {
    answerSigns({}, 5000);
    EXPECT_FALSE(seen(kStarKey, "att_panel"));
    tapThrough(widget(kStarKey, "Buttontz"));
    EXPECT_TRUE(seen(kStarKey, "att_panel"));
    // While the fold-out is shown its catcher lies over the suit button: a touch that reaches the
    // button itself hides the fold-out, and shows it again.
    hudtest::tap(widget(kStarKey, "Buttontz"));
    EXPECT_FALSE(seen(kStarKey, "att_panel"));
    hudtest::tap(widget(kStarKey, "Buttontz"));
    EXPECT_TRUE(seen(kStarKey, "att_panel"));

    auto panel = widget(kStarKey, "att_panel");
    auto list = widget(kStarKey, "paneldatalist");
    ASSERT_TRUE(panel && list);
    const host::Size size = panel->getContentSize();
    ASSERT_FLOAT_EQ(size.width, 289);
    ASSERT_FLOAT_EQ(size.height, 630);
    tapAt(panel, {size.width / 2, size.height / 2});
    EXPECT_TRUE(seen(kStarKey, "att_panel")) << "a tap on the list keeps it";
    // The margin below the list is the fold-out's own.
    const host::Vec2 margin{144, 7};
    ASSERT_FALSE(list->getBoundingBox().containsPoint(margin));
    tapAt(panel, margin);
    EXPECT_TRUE(seen(kStarKey, "att_panel")) << "a tap on the fold-out keeps it";
    // Just outside each edge the catcher takes the tap.
    const host::Vec2 outside[] = {{-10, size.height / 2},
                                  {size.width + 10, size.height / 2},
                                  {size.width / 2, -10},
                                  {size.width / 2, size.height + 10}};
    for (const host::Vec2& at : outside) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        ASSERT_TRUE(seen(kStarKey, "att_panel"));
        tapAt(panel, at);
        EXPECT_FALSE(seen(kStarKey, "att_panel"));
        tapThrough(widget(kStarKey, "Buttontz"));
    }
    // Over the widgets under it the catcher takes the tap as well: the draw button draws nothing,
    // and the suit button, under it too, does not show the fold-out again.
    for (const char* under : {"Button", "item_box", "info10", "Buttontz"}) {
        SCOPED_TRACE(under);
        if (!seen(kStarKey, "att_panel"))
            tapThrough(widget(kStarKey, "Buttontz"));
        ASSERT_TRUE(seen(kStarKey, "att_panel"));
        tapThrough(widget(kStarKey, under));
        EXPECT_FALSE(seen(kStarKey, "att_panel"));
        EXPECT_FALSE(screen()->drawing());
    }
    EXPECT_TRUE(avatars().empty());
}

TEST_F(ConstellationScreen, TheRateDecidesBetweenUnlitAndLitSignsAndThePickIsAPositionInTheAscendingList) {
    struct Case {
        const char* what;
        std::set<int> lit;
        double p;
        std::vector<uint32_t> draws; // r, then the pick when the list has more than one sign
        int64_t sign;
    };
    const Case cases[] = {
        {"p 10000, the highest r: unlit", {1, 5}, 10000, {10000, 3}, 4},
        {"p 10000, the first unlit", {1, 5}, 10000, {10000, 1}, 2},
        {"p 0, the lowest r: lit", {1, 5, 9}, 0, {1, 2}, 5},
        {"p 0, the last lit", {1, 5, 9}, 0, {1, 3}, 9},
        {"r equal to p: unlit", {2}, 5000, {5000, 11}, 12},
        {"r above p: lit, the only one", {2}, 5000, {5001}, 2},
        {"above the scale counts as 10000", {3}, 25000, {10000, 1}, 1},
        {"one unlit left", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}, 10000, {4000}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answerSigns(c.lit, c.p);
        script(c.draws);
        forgetRequests();
        press();
        EXPECT_TRUE(scripted.empty()) << "every scripted number drawn";
        EXPECT_EQ(screen()->drawnIndex(), c.sign);
        runDraw();
        EXPECT_EQ(avatars(), std::vector<json>{json({{"actionid", "avatar"}, {"index", c.sign}})});
    }
}

TEST_F(ConstellationScreen, ADrawThatMissesWhileNothingIsLitLandsOnAnUnlitSign) {
    answerSigns({}, 0);
    script({1, 5});
    press();
    EXPECT_TRUE(screen()->drawing());
    EXPECT_EQ(screen()->drawnIndex(), 5);
    runDraw();
    EXPECT_EQ(avatars(), std::vector<json>{json({{"actionid", "avatar"}, {"index", 5}})});

    // A miss at 50%: still no lit sign to land on.
    answerSigns({}, 5000);
    script({9999, 12});
    forgetRequests();
    press();
    EXPECT_EQ(screen()->drawnIndex(), 12);
}

TEST_F(ConstellationScreen, TheCardFlipsInThirtyFourStepsFliesFiftyAndReportsOnTheFiftyFirst) {
    answerSigns({1, 2}, 10000);
    auto slot = widget(kStarKey, "xz_4");
    ASSERT_TRUE(slot && card());
    EXPECT_EQ(slot->getParent(), card()->getParent());
    const host::Size ss = slot->getContentSize();
    const host::Vec2 target =
        card()->getParent()->convertToNodeSpace(slot->convertToWorldSpace({ss.width / 2, ss.height / 2}));
    script({10000, 2}); // unlit: 3, 4, ...: the second is 4
    forgetRequests();
    press();
    const std::vector<CardState> steps = runDraw();
    // 34 flip steps and 51 flight steps; the 34th flip step makes the first flight step.
    ASSERT_EQ(steps.size(), 84u);
    for (size_t i = 0; i < 33; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_NEAR(steps[i].scaleX, -0.03 * static_cast<double>(i + 1), 1e-5);
        EXPECT_EQ(steps[i].picture, "PanelConstellation_bj13");
        EXPECT_FLOAT_EQ(steps[i].x, kStarHomeX);
        EXPECT_FLOAT_EQ(steps[i].y, kStarHomeY);
        EXPECT_EQ(steps[i].move, 0);
    }
    float x = kStarHomeX, y = kStarHomeY;
    for (size_t i = 33; i < 83; ++i) {
        SCOPED_TRACE(i + 1);
        x += (target.x - x) * 0.1f;
        y += (target.y - y) * 0.1f;
        EXPECT_FLOAT_EQ(steps[i].scaleX, -1);
        EXPECT_EQ(steps[i].picture, "PanelConstellation_bj4");
        EXPECT_NEAR(steps[i].x, x, 1e-3);
        EXPECT_NEAR(steps[i].y, y, 1e-3);
        EXPECT_EQ(steps[i].move, static_cast<int64_t>(i) - 32);
        EXPECT_TRUE(steps[i].drawing);
    }
    // After fifty tenths about half a per cent of the way is left.
    EXPECT_NEAR(std::hypot(target.x - steps[82].x, target.y - steps[82].y) /
                    std::hypot(target.x - kStarHomeX, target.y - kStarHomeY),
                std::pow(0.9, 50), 1e-4);
    EXPECT_EQ(steps[83], (CardState{-1, "PanelConstellation_bj13", kStarHomeX, kStarHomeY, 0, false}));
    EXPECT_EQ(avatars(), std::vector<json>{json({{"actionid", "avatar"}, {"index", 4}})});

    // The claim wins nothing yet: the face stays hidden until the server's answer lights it.
    frames(30);
    EXPECT_FALSE(faceShown(4));
    EXPECT_EQ(avatars().size(), 1u) << "one report per draw";
    answerSigns({1, 2, 4}, 10000);
    EXPECT_TRUE(faceShown(4));

    // The next flip starts again from the resting scale -1 straight at -0.03.
    script({10000, 1});
    press();
    host::Director::getInstance().step(0.005);
    EXPECT_NEAR(card()->getScaleX(), -0.03, 1e-5);
}

TEST_F(ConstellationScreen, APressDuringTheAnimationStartsNothingButStillHidesTheFoldOut) {
    answerSigns({}, 10000);
    script({10000, 6});
    press();
    for (int i = 0; i < 20; ++i)
        host::Director::getInstance().step(0.005);
    ASSERT_TRUE(screen()->drawing());
    tapThrough(widget(kStarKey, "Buttontz"));
    ASSERT_TRUE(seen(kStarKey, "att_panel"));
    script({10000, 2});
    clearQueuedAlerts();
    screen()->draw(); // the catcher over the button would take a tap

    EXPECT_EQ(sourceCalls, 0u) << "no second draw";
    EXPECT_EQ(screen()->drawnIndex(), 6);
    EXPECT_FALSE(seen(kStarKey, "att_panel"));
    EXPECT_TRUE(queuedAlerts().empty());
    runDraw();
    frames(10);
    EXPECT_EQ(avatars(), std::vector<json>{json({{"actionid", "avatar"}, {"index", 6}})});

    // A press that finds too few materials mid-draw says so and leaves the draw running.
    answerSigns({}, 10000);
    script({10000, 3});
    press();
    for (int i = 0; i < 20; ++i)
        host::Director::getInstance().step(0.005);
    answerSigns({}, 10000, 0);
    clearQueuedAlerts();
    press();
    EXPECT_EQ(queuedAlerts(), std::vector<std::string>{"材料不足！"});
    runDraw();
    EXPECT_EQ(avatars().size(), 2u);
}

TEST_F(ConstellationScreen, ClosingDuringTheAnimationSendsNothing) {
    answerSigns({}, 10000);
    for (int flipFrames : {10, 120}) {
        SCOPED_TRACE(flipFrames);
        if (!isOpen(kStarKey)) {
            open(kStarKey);
            frames(2);
            answerSigns({}, 10000);
        }
        script({10000, 3});
        forgetRequests();
        press();
        for (int i = 0; i < flipFrames; ++i)
            host::Director::getInstance().step(0.005);
        ASSERT_TRUE(screen()->drawing());
        close(kStarKey);
        for (int i = 0; i < 400; ++i)
            host::Director::getInstance().step(0.005);
        EXPECT_FALSE(isOpen(kStarKey));
        EXPECT_TRUE(avatars().empty());
    }
}

TEST_F(ConstellationScreen, TheMaterialCheckComesBeforeTheAllLitCheck) {
    const std::set<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    struct Case {
        const char* what;
        std::set<int> lit;
        double held;
        std::vector<std::string> notices;
        bool foldOutAfter;
    };
    const Case cases[] = {
        {"all lit, too few", all, 1, {"材料不足！"}, true},
        {"all lit, enough", all, 2, {"所有星座已激活！"}, false},
        {"some unlit, too few", {1}, 0, {"材料不足！"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answerSigns(c.lit, 5000, c.held);
        if (!seen(kStarKey, "att_panel"))
            tapThrough(widget(kStarKey, "Buttontz"));
        ASSERT_TRUE(seen(kStarKey, "att_panel"));
        clearQueuedAlerts();
        script({1, 1});
        forgetRequests();
        screen()->draw(); // the catcher over the button would take a tap

        EXPECT_EQ(queuedAlerts(), c.notices);
        EXPECT_EQ(seen(kStarKey, "att_panel"), c.foldOutAfter);
        EXPECT_FALSE(screen()->drawing());
        EXPECT_EQ(sourceCalls, 0u);
        frames(120);
        EXPECT_TRUE(avatars().empty());
    }
}

// ---- layout

struct StarNode {
    std::string name;
    int type;
    bool visible = true;
    std::optional<std::string> res = std::nullopt;
    std::optional<std::string> text = std::nullopt;
    std::optional<double> w = std::nullopt, h = std::nullopt;
    std::optional<std::string> ud = std::nullopt;
};

std::vector<StarNode> starNodes() {
    const std::string zoom = "zoomscale(-0.12)";
    std::vector<StarNode> nodes = {
        {"PanelConstellation_main", 1, true, "PanelConstellation_main"},
        {"PanelConstellation_zt3", 1, true, "PanelConstellation_zt3", std::nullopt, 148, 40},
        {"PanelConstellation_zt2", 1, true, "PanelConstellation_zt2", std::nullopt, 109, 33},
        {"info1", 3, true, std::nullopt, "每次翻牌随机激活一张卡牌"},
        {"info2", 3, true, std::nullopt, "如卡牌未获得则直接点亮"},
        {"info3", 3, true, std::nullopt, "点亮对应卡牌后获得元素属性"},
        {"info4", 3, true, std::nullopt, "激活全部卡牌额外获得套装属性"},
        {"info10", 3, true, std::nullopt, "", 315},
        {"PanelConstellation_zt4", 1, true, "PanelConstellation_zt4", std::nullopt, 111, 32},
        {"item_box", 1, true, "PanelMapTransfer_cellbox", std::nullopt, 77, 78},
        {"Button", 2, true, "PanelRuleMethod_zt1", std::nullopt, 131, 47, zoom},
        {"PanelConstellation_zt1", 1, true, "PanelConstellation_zt1"},
        {"draw", 1, true, "PanelConstellation_bj13", std::nullopt, 131, 198},
        {"Buttontz", 2, true, "PanelConstellation_bj16", std::nullopt, 123, 99, zoom},
        {"PanelConstellation_zt5", 1, true, "PanelConstellation_zt5"},
        {"att_panel", 1, false, "PanelConstellation_bj15", std::nullopt, 289, 630},
        {"paneldatalist", 9, true, std::nullopt, std::nullopt, 300, 600, "1|1|0|0"},
        {"render", 0, true, std::nullopt, std::nullopt, 280, 30},
        {"attinfo", 3, true},
        {"panel_close", 2, true, "bag_close", std::nullopt, 41, 42, zoom},
        {"test", 14, true, std::nullopt, std::nullopt, 1070, 80},
    };
    for (int n = 1; n <= 12; ++n) {
        nodes.push_back({"xz_" + std::to_string(n), 1, true, "PanelConstellation_bj14", std::nullopt, 87, 132});
        nodes.push_back(
            {"fp_" + std::to_string(n), 1, false, "PanelConstellation_bj" + std::to_string(n), std::nullopt, 131, 200});
    }
    return nodes;
}

TEST_F(ConstellationScreen, TheLayoutHasItsCanvasRootLastAndEveryNodeAsItsTableGivesIt) {
    const std::string path = "uilayout/PanelConstellation.uif";
    auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->empty());
    size_t roots = screentest::topRowCount(*rows);
    EXPECT_EQ(roots, 1u);
    const UILayoutNode& last = rows->back();
    EXPECT_EQ(last.parent, 0);
    EXPECT_EQ(last.n, "Canvas");
    EXPECT_EQ(last.type, 0);
    EXPECT_EQ(last.w, 1266);
    EXPECT_EQ(last.h, 926);

    auto rowOf = [&](const std::string& name) -> const UILayoutNode* {
        for (const auto& r : *rows)
            if (r.n == name)
                return &r;
        return nullptr;
    };
    for (const auto& want : starNodes()) {
        SCOPED_TRACE(want.name);
        const UILayoutNode* row = rowOf(want.name);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->type, want.type);
        EXPECT_EQ(row->v.value_or(false), want.visible);
        if (want.res) {
            EXPECT_EQ(row->res, want.res);
        }
        if (want.text) {
            EXPECT_EQ(row->text.value_or("<none>"), *want.text);
        }
        if (want.w) {
            EXPECT_EQ(row->w, want.w);
        }
        if (want.h) {
            EXPECT_EQ(row->h, want.h);
        }
        if (want.ud) {
            EXPECT_EQ(row->ud, want.ud);
        }
        if (want.type == 2 && want.res) {
            EXPECT_EQ(row->sel, want.res) << "the same picture pressed";
        }
    }
    for (const char* info : {"info1", "info2", "info3", "info4", "info10"}) {
        EXPECT_EQ(rowOf(info)->fs, 21) << info;
        EXPECT_EQ(rowOf(info)->ht, 1) << info;
    }
    EXPECT_EQ(rowOf("info10")->color, "255|0|0");
    EXPECT_EQ(rowOf("attinfo")->fs, 20);
    EXPECT_EQ(rowOf("attinfo")->ax, 0);
    EXPECT_EQ(rowOf("paneldatalist")->d, 1);
    EXPECT_EQ(rowOf("paneldatalist")->c, false);

    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "Canvas");
    EXPECT_FLOAT_EQ(root->getContentSize().width, 1266);
    EXPECT_FLOAT_EQ(root->getContentSize().height, 926);
    for (const auto& want : starNodes()) {
        if (want.name == "render" || want.name == "attinfo")
            continue; // the list's cell template is no child
        auto n = root->findByName(want.name);
        ASSERT_TRUE(n) << want.name;
        EXPECT_EQ(n->isVisible(), want.visible) << want.name;
    }
}

TEST_F(ConstellationScreen, TheLayoutPlacesTheWheelAroundTheCardInTheBackground) {
    auto root = UILayoutLoader::load("uilayout/PanelConstellation.uif");
    ASSERT_TRUE(root);
    auto bg = root->getChildByName("PanelConstellation_main");
    ASSERT_TRUE(bg);
    EXPECT_TRUE(root->getChildByName("test")) << "the drag strip hangs from the root";
    auto draw = root->findByName("draw");
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->getParent(), bg.get());
    EXPECT_FLOAT_EQ(draw->getPositionX(), kStarHomeX);
    EXPECT_FLOAT_EQ(draw->getPositionY(), kStarHomeY);
    for (const char* name : {"info10", "item_box", "Button", "Buttontz", "att_panel", "panel_close"}) {
        auto n = root->findByName(name);
        ASSERT_TRUE(n) << name;
        EXPECT_EQ(n->getParent(), bg.get()) << name;
    }
    auto list = root->findByName("paneldatalist");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getParent(), root->findByName("att_panel").get());
    EXPECT_TRUE(std::dynamic_pointer_cast<UITableView>(list));

    auto centre = [&](int n) {
        auto slot = root->findByName("xz_" + std::to_string(n));
        EXPECT_TRUE(slot) << n;
        if (!slot)
            return host::Vec2{0, 0};
        EXPECT_EQ(slot->getParent(), bg.get()) << n;
        auto face = slot->getChildByName("fp_" + std::to_string(n));
        EXPECT_TRUE(face) << "face " << n << " in its slot";
        return slot->getPosition();
    };
    std::vector<host::Vec2> c(13);
    for (int n = 1; n <= 12; ++n)
        c[n] = centre(n);
    // xz_1 at the top, then clockwise: xz_4 right, xz_7 bottom, xz_10 left.
    for (int n = 1; n <= 12; ++n) {
        EXPECT_LE(c[n].y, c[1].y) << n;
        EXPECT_LE(c[n].x, c[4].x) << n;
        EXPECT_GE(c[n].y, c[7].y) << n;
        EXPECT_GE(c[n].x, c[10].x) << n;
    }
    EXPECT_GT(c[2].x, c[1].x);
    EXPECT_LT(c[12].x, c[1].x);
    EXPECT_NEAR(c[4].x - c[10].x, 557, 10);
    EXPECT_NEAR(c[1].y - c[7].y, 600, 10);
    EXPECT_NEAR((c[4].x + c[10].x) / 2, kStarHomeX, 1);
    EXPECT_NEAR((c[1].y + c[7].y) / 2, kStarHomeY, 1);
}

} // namespace panel_constellation_test
