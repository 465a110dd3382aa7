/*
 * Drives UILoadingBar and UIProgressBar through host widgets and reads back label text, fill
 * width, percent and visibility. UILoadingBar takes the place of a picture and clips it, while
 * UIProgressBar steers an existing host bar and its named label. Both are set directly and then
 * animated, with frames() advancing the steps, so that the exact frame on which a completion
 * callback runs can be asserted. Picture sizes come from a resolver that the fixture installs and
 * removes.
 */
#include "UtilWidgetFixture.h"

#include "app/ui/UILoadingBar.h"
#include "app/ui/UIProgressBar.h"
#include "host/ImageView.h"

namespace ui_bars_test {

class UIBarsTest : public utiltest::UtilWidgetFixture {
protected:
    // The pixel widths asserted below rest on these sizes: 200 for the wrapped picture and 302 for
    // the host bar. Any other name has no size.
    UIBarsTest() {
        host::setPictureSizeResolver([](const std::string& name, host::TextureResType) -> std::optional<host::Size> {
            if (name == "bar.png")
                return host::Size{200, 20};
            if (name == "pb.png")
                return host::Size{302, 20};
            return std::nullopt;
        });
    }
    // The resolver is not owned by the fixture; left in place, it would go on answering for these
    // pictures after the test.
    ~UIBarsTest() override { host::setPictureSizeResolver(nullptr); }

    // A bar wrapped around a picture of a layout: the picture sits in a panel at (50, 60).
    UILoadingBarPtr layoutBar() {
        panel = host::Widget::create();
        scene->addChild(panel);
        auto image = host::ImageView::create("bar.png");
        image->setName("bar_hp");
        image->setPosition(50, 60);
        image->setAnchorPoint({0.5f, 0.5f});
        panel->addChild(image, 3);
        return UILoadingBar::create(image);
    }
    // A host bar 302 pixels wide with its label "lbl", on the scene.
    host::LoadingBarPtr progressBar() {
        auto bar = host::LoadingBar::create("pb.png");
        auto text = host::Text::create();
        text->setName("lbl");
        bar->addChild(text);
        scene->addChild(bar);
        return bar;
    }
    static std::string label(const UILoadingBar& bar) { return bar.getLabel()->getString(); }
    // The clip's width is the part of the picture left showing, in pixels: for bar.png 0 is empty
    // and 200 is full.
    static float fill(const UILoadingBar& bar) { return bar.getClip()->getContentSize().width; }
    host::WidgetPtr panel;
};

TEST_F(UIBarsTest, AWrappedPictureBecomesABarInItsPlaceShowingNoneOfAHundred) {
    auto bar = layoutBar();
    EXPECT_EQ(bar->getName(), "bar_hp");
    EXPECT_EQ(bar->getParent(), panel.get());
    EXPECT_EQ(bar->getLocalZOrder(), 3);
    EXPECT_EQ(bar->getPosition(), (host::Vec2{50, 60}));
    EXPECT_EQ(bar->getContentSize(), (host::Size{200, 20}));
    EXPECT_EQ(panel->findByName("imageui")->getParent(), bar->getClip().get());
    EXPECT_EQ(bar->getClip()->getName(), "layout");
    // Half of the 200 pixel width to the left, which puts the clip's start at the bar's left edge.
    EXPECT_EQ(bar->getClip()->getPosition(), (host::Vec2{-100, 0}));
    EXPECT_TRUE(bar->getClip()->isClippingEnabled());
    EXPECT_EQ(label(*bar), "0/100");
    EXPECT_EQ(fill(*bar), 0);
    EXPECT_EQ(bar->getLabel()->getFontName(), "DFYuan.ttf");
    EXPECT_EQ(bar->getLabel()->getLocalZOrder(), 5);
}

TEST_F(UIBarsTest, SetPercentFillsWithinTheBarAndLabelsThroughTheFormatter) {
    auto bar = layoutBar();
    bar->setPercent(150, 100);
    EXPECT_EQ(fill(*bar), 200);
    EXPECT_EQ(label(*bar), "150/100");
    // With a maximum of 0 the label shows 100 instead, and 5 of 100 fills 200 * 5 / 100 = 10
    // pixels.
    bar->setPercent(5, 0);
    EXPECT_EQ(label(*bar), "5/100");
    EXPECT_EQ(fill(*bar), 10);
    bar->setPercent(4.6, std::nullopt);
    EXPECT_EQ(label(*bar), "5/100") << "rounded to the nearest whole value";
    bar->setPercent(-3, 100);
    EXPECT_EQ(fill(*bar), 0);

    bar->setFormatString("").setFormat2String("%.02f%%");
    bar->setPercent(1, 3);
    EXPECT_EQ(label(*bar), "33.33%");
    EXPECT_NEAR(bar->getPercent(), 33.333, 0.001);
    // Formats from outside are never printf formats: unknown directives print as they stand.
    bar->setFormatString("Max").setFormat2String("%n%s%x");
    EXPECT_EQ(label(*bar), "Max%n33.333333333333%x");
    bar->setFormatString("当前阶段成功率:%d%%").setFormat2String("");
    bar->setPercent(45, 100);
    EXPECT_EQ(label(*bar), "当前阶段成功率:45%");

    bar->setLabelVisible(false);
    EXPECT_FALSE(bar->getLabel()->isVisible());
}

TEST_F(UIBarsTest, AnAnimationToANewMaximumFillsUpFirstThenStartsAgainFromEmpty) {
    auto bar = layoutBar();
    std::vector<double> fractions;
    int done = 0, perUnit = 0;
    bar->setPerUnitCallBack([&](UILoadingBar&) { ++perUnit; });
    bar->setPercentWithAnimation(
        30, 500, [&] { ++done; }, [&](double f) { fractions.push_back(f); });
    // The first leg climbs from 0 to 100 in 60 frames, so one frame adds 100 / 60 = 1.67, shown as
    // 2.
    frames(1);
    EXPECT_EQ(label(*bar), "2/100");
    frames(59);
    EXPECT_EQ(bar->getValue(), 0) << "the first leg ends full and the second starts from 0 of 500";
    EXPECT_EQ(bar->getMax(), 500);
    EXPECT_EQ(fractions.size(), 60u);
    EXPECT_DOUBLE_EQ(fractions.back(), 1);
    EXPECT_EQ(done, 0);
    // The second leg covers 0 to 30 of 500 in another 60 frames, which brings the step callbacks
    // to 120 calls against a single completion.
    frames(60);
    EXPECT_EQ(label(*bar), "30/500");
    EXPECT_EQ(fractions.size(), 120u);
    EXPECT_DOUBLE_EQ(fractions.back(), 30.0 / 500);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(perUnit, 120);
    frames(10);
    EXPECT_EQ(done, 1);

    // The value already shown under the maximum shown: done at once.
    bar->setPercentWithAnimation(30, 500, [&] { ++done; });
    EXPECT_EQ(done, 2);
}

TEST_F(UIBarsTest, ANewAnimationStopsTheRunningOneAndTheTimeSetsTheSteps) {
    auto bar = layoutBar();
    int first = 0, second = 0;
    bar->setPercentWithAnimation(80, 100, [&] { ++first; });
    frames(10);
    // 0.4 seconds at 60 frames a second gives the 24 steps counted below.
    bar->setProgressTime(0.4);
    bar->setProgressTime(-1); // ignored
    std::vector<double> steps;
    bar->setPercentWithAnimation(
        20, 100, [&] { ++second; }, [&](double f) { steps.push_back(f); });
    frames(23);
    EXPECT_EQ(second, 0);
    frames(1);
    EXPECT_EQ(steps.size(), 24u);
    EXPECT_EQ(label(*bar), "20/100");
    // The first animation had 50 of its 60 frames left, so 100 more would have completed it had it
    // still been running.
    frames(100);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(UIBarsTest, ProgressBarLabelsValueOfMaxAndHidesWhileTheFillIsTenPixelsOrLess) {
    auto hostBar = progressBar();
    auto text = std::dynamic_pointer_cast<host::Text>(hostBar->getChildByName("lbl"));
    UIProgressBar pb(hostBar, std::string("lbl"));
    pb.setPercentByMaxValue(3, 100);
    EXPECT_FALSE(hostBar->isVisible()) << "3 % of 302 pixels is under 10";
    pb.setPercentByMaxValue(4, 100);
    EXPECT_TRUE(hostBar->isVisible());
    EXPECT_EQ(text->getString(), "4/100");
    EXPECT_FLOAT_EQ(hostBar->getPercent(), 4);

    // The number 5.7 is cut to 5 while the string "5.7" is rounded to 6, and a boolean counts as
    // 0. A maximum that is zero, negative or not numeric text becomes 100, but the text "50" is
    // read as a number.
    struct Case {
        nlohmann::json value, max;
        std::string shown;
    } cases[] = {{5.7, 100, "5/100"}, {"5.7", 100, "6/100"}, {true, 100, "0/100"}, {5, 0, "5/100"},
                 {5, -2, "5/100"},    {5, "x", "5/100"},     {5, "50", "5/50"}};
    for (const auto& c : cases) {
        pb.setPercentByMaxValue(c.value, c.max);
        EXPECT_EQ(text->getString(), c.shown) << c.value << " of " << c.max;
    }

    // Without a label name there is no label; the bar still shows its percent.
    UIProgressBar bare(hostBar, std::nullopt);
    bare.setPercentByMaxValue(50, 100);
    EXPECT_FALSE(bare.getLabel());
    EXPECT_FLOAT_EQ(hostBar->getPercent(), 50);
}

TEST_F(UIBarsTest, ProgressBarStepsOnePercentAFrameAndWrapsThroughFullWhenTheValueDrops) {
    auto hostBar = progressBar();
    auto text = std::dynamic_pointer_cast<host::Text>(hostBar->getChildByName("lbl"));
    int done = 0;
    UIProgressBar pb(hostBar, std::string("lbl"));
    pb.setPercentWithAnimation(50, 100, [&] { ++done; });
    EXPECT_EQ(text->getString(), "50/100") << "nothing shown yet: at once, without completion";
    EXPECT_EQ(done, 0);
    pb.setPercentWithAnimation(80, 100, [&] { ++done; });
    frames(1);
    EXPECT_FLOAT_EQ(hostBar->getPercent(), 51);
    frames(29);
    EXPECT_EQ(text->getString(), "80/100");
    EXPECT_EQ(done, 1);
    // 80 -> 20: up through full, then from 0: 40 steps.
    pb.setPercentWithAnimation(20, 100, [&] { ++done; });
    // 20 steps lead from 80 to 100 and 20 more from 0 to 20, so after 39 frames completion is
    // still one step away.
    frames(39);
    EXPECT_EQ(done, 1);
    frames(1);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(hostBar->getPercent(), 20);
    EXPECT_EQ(pb.getValue(), 20);
    pb.setPercentWithAnimation(20, 100, [&] { ++done; });
    frames(5);
    EXPECT_EQ(done, 2) << "the same value and maximum change nothing";
}

} // namespace ui_bars_test
