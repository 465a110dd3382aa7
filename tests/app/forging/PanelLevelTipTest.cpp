// The experience pop-up on the virtual clock (60 frames a second): the places shown and the digit
// row's place for amounts of one to ten digits and for amounts out of range, the roll's timing
// (units first, half a second's wait, 0.015 s a step), the level label, an opening without
// parameters, the server's open push, the push that starts a new roll and stops the running one,
// the pop animation, the tap that closes it and the layout's named widgets.
#include "app/panels/forging/PanelLevelTip.h"

#include "app/ui/UILayoutLoader.h"
#include "host/ImageView.h"
#include "host/TextAtlas.h"
#include "support/ScreenFixture.h"

#include <string>
#include <vector>

namespace panel_level_tip_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kLevelTipKey = "panel_levelTip";

class LevelTipScreen : public screentest::ScreenFixture {
protected:
    void openWith(json exp, std::optional<json> level = std::nullopt) {
        json param{{"exp", std::move(exp)}};
        if (level)
            param["upLevel"] = *level;
        open(kLevelTipKey, {{"mParam", param}});
    }
    std::string frameOf(int place) {
        auto img = widget<host::ImageView>(kLevelTipKey, "num" + std::to_string(place));
        return img ? img->getTextureName() : "<none>";
    }
    // The frames of the places shown, place 1 first.
    std::vector<std::string> shownFrames() {
        std::vector<std::string> out;
        for (int k = 1; k <= 10; ++k)
            if (widget(kLevelTipKey, "num" + std::to_string(k))->isVisible())
                out.push_back(frameOf(k));
        return out;
    }
    // The frames that an amount's digits settle on, units first.
    static std::vector<std::string> settled(const std::string& digits) {
        std::vector<std::string> out;
        for (auto it = digits.rbegin(); it != digits.rend(); ++it)
            out.push_back(std::string("lv") + *it);
        return out;
    }
    float boxX() { return widget(kLevelTipKey, "numBox")->getPosition().x; }
    std::string level() {
        auto label = widget<host::TextAtlas>(kLevelTipKey, "lblLevel");
        return label ? label->getString() : "<none>";
    }
};

TEST_F(LevelTipScreen, TheAmountShowsItsDigitsCentredAndSettlesOnThem) {
    struct Case {
        json exp;
        const char* digits;
        float x;
    };
    const std::vector<Case> cases{
        {7, "7", 275},
        {1234567890, "1234567890", 500},
        {"42", "42", 300},
        {12345, "12345", 375},
        {12.9, "12", 300},
        {0, "0", 275},
        {-5, "0", 275},
        {"abc", "0", 275},
        {true, "0", 275},
        {10000000000LL, "9999999999", 500},
        {"123456789012345678901234567890", "9999999999", 500},
        {1e300, "9999999999", 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exp.dump());
        openWith(c.exp, 3);
        EXPECT_EQ(boxX(), c.x);
        seconds(0.5 + 0.15 * 10 + 0.1);
        EXPECT_EQ(shownFrames(), settled(c.digits));
        close(kLevelTipKey);
    }
}

TEST_F(LevelTipScreen, DigitsRollUnitsFirstAfterHalfASecond) {
    openWith(123, 5);
    EXPECT_EQ(shownFrames(), (std::vector<std::string>{"lv0", "lv0", "lv0"}));
    frames(30); // 0.5 s: still waiting
    EXPECT_EQ(shownFrames(), (std::vector<std::string>{"lv0", "lv0", "lv0"}));
    frames(1); // 0.517 s: the first step of the units
    EXPECT_EQ(shownFrames(), (std::vector<std::string>{"lv1", "lv0", "lv0"}));
    frames(7); // 0.633 s
    EXPECT_EQ(shownFrames(), (std::vector<std::string>{"lv8", "lv0", "lv0"}));
    frames(1); // 0.65 s: the units settle and the tens start
    EXPECT_EQ(shownFrames(), (std::vector<std::string>{"lv3", "lv0", "lv0"}));
    frames(1);
    EXPECT_EQ(shownFrames(), (std::vector<std::string>{"lv3", "lv1", "lv0"}));
}

TEST_F(LevelTipScreen, AnAmountOfNDigitsSettlesHalfASecondPlusNTimesAStepOfTenLater) {
    // Frames at 60 a second: 0.5 s + n x 0.15 s is 30 + 9n frames. The last place's digit is
    // never 8, the step it shows one frame earlier.
    for (const char* digits : {"7", "123", "1234567890"}) {
        SCOPED_TRACE(digits);
        const int n = static_cast<int>(std::string(digits).size());
        openWith(json(std::stoll(digits)), 1);
        frames(static_cast<unsigned>(30 + 9 * n - 1));
        EXPECT_NE(shownFrames(), settled(digits));
        EXPECT_EQ(frameOf(n), "lv8");
        frames(1);
        EXPECT_EQ(shownFrames(), settled(digits));
        close(kLevelTipKey);
    }
}

TEST_F(LevelTipScreen, TheLevelIsTheGivenOneOrOne) {
    struct Case {
        std::optional<json> upLevel;
        const char* shown;
    };
    const std::vector<Case> cases{{json(12), "12"},   {json("7"), "7"},     {std::nullopt, "1"},
                                  {json("abc"), "1"}, {json(nullptr), "1"}, {json(-3), "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upLevel ? c.upLevel->dump() : "none");
        openWith(5, c.upLevel);
        EXPECT_EQ(level(), c.shown);
        close(kLevelTipKey);
    }
    auto label = [&] {
        openWith(5, 2);
        auto l = widget<host::TextAtlas>(kLevelTipKey, "lblLevel");
        close(kLevelTipKey);
        return l;
    }();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getPictureName(), "fonts/levelTip.png");
    EXPECT_FLOAT_EQ(label->getCellWidth(), 32);
    EXPECT_FLOAT_EQ(label->getCellHeight(), 38);
    EXPECT_EQ(label->getFirstChar(), U'0');
}

TEST_F(LevelTipScreen, WithoutParametersItShowsZerosAndDoesNotRoll) {
    for (json extra : {json::object(), json{{"mParam", nullptr}}, json{{"mParam", "12"}}}) {
        SCOPED_TRACE(extra.dump());
        open(kLevelTipKey, extra);
        ASSERT_TRUE(isOpen(kLevelTipKey));
        EXPECT_EQ(level(), "0");
        EXPECT_EQ(shownFrames(), std::vector<std::string>(10, "lv0"));
        EXPECT_EQ(boxX(), 500);
        seconds(3);
        EXPECT_EQ(shownFrames(), std::vector<std::string>(10, "lv0"));
        close(kLevelTipKey);
    }
}

TEST_F(LevelTipScreen, TheServersOpenPushCarriesTheAmountAndLevel) {
    push("open", json{{"name", "panel_levelTip"}, {"extend", {{"exp", 64}, {"upLevel", 9}}}});
    ASSERT_TRUE(isOpen(kLevelTipKey));
    completeAtlas(kLevelTipKey);
    EXPECT_EQ(level(), "9");
    EXPECT_EQ(boxX(), 300);
    seconds(1);
    EXPECT_EQ(shownFrames(), settled("64"));
}

TEST_F(LevelTipScreen, ThePushStartsANewRollAndStopsTheRunningOne) {
    openWith(99, 4);
    frames(33); // the first roll is on its units
    ASSERT_EQ(frameOf(1), "lv3");
    push("PanelLevelTip", json{{"cmd", "recycleUpLevel"}, {"exp", 5}, {"upLevel", 8}});
    EXPECT_EQ(level(), "8");
    EXPECT_EQ(boxX(), 275);
    EXPECT_EQ(shownFrames(), std::vector<std::string>{"lv0"});
    // The old roll would go on writing both places within the new one's wait.
    frames(29);
    EXPECT_EQ(frameOf(1), "lv0");
    EXPECT_EQ(frameOf(2), "lv0");
    frames(10);
    EXPECT_EQ(shownFrames(), std::vector<std::string>{"lv5"});
    seconds(2);
    EXPECT_EQ(frameOf(1), "lv5");
    EXPECT_EQ(frameOf(2), "lv0");

    // Other commands and types change nothing.
    push("PanelLevelTip", json{{"cmd", "other"}, {"exp", 77}});
    push("PanelOther", json{{"cmd", "recycleUpLevel"}, {"exp", 77}});
    EXPECT_EQ(shownFrames(), std::vector<std::string>{"lv5"});
    EXPECT_EQ(level(), "8");
}

TEST_F(LevelTipScreen, ItPopsToFullSizeAndATapCloses) {
    openWith(3, 1);
    auto bg = widget(kLevelTipKey, "panelBg");
    ASSERT_TRUE(bg);
    EXPECT_FLOAT_EQ(bg->getScale(), 0);
    frames(6);
    EXPECT_GT(bg->getScale(), 0.5f); // a sine ease-out is past half way at half time
    EXPECT_LT(bg->getScale(), 1.f);
    frames(6);
    EXPECT_FLOAT_EQ(bg->getScale(), 1);
    tapThrough(bg);
    EXPECT_FALSE(isOpen(kLevelTipKey));
}

TEST(PanelLevelTipLayout, HoldsTheBodyTheDigitRowAndTenPlaces) {
    auto root = UILayoutLoader::load("uilayout/PanelLevelTip.uif");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "PanelLevelTip");
    struct Node {
        std::string name, kind, parent;
    };
    std::vector<Node> nodes{{"panelBg", "ImageView", "PanelLevelTip"}, {"numBox", "Widget", "panelBg"}};
    for (int k = 1; k <= 10; ++k)
        nodes.push_back({"num" + std::to_string(k), "ImageView", "numBox"});
    for (const auto& n : nodes) {
        auto w = root->findByName(n.name);
        ASSERT_TRUE(w) << n.name;
        EXPECT_EQ(std::string(w->typeName()), n.kind) << n.name;
        EXPECT_TRUE(w->isVisible()) << n.name;
        ASSERT_TRUE(w->getParent()) << n.name;
        EXPECT_EQ(w->getParent()->getName(), n.parent) << n.name;
    }
}

} // namespace panel_level_tip_test
