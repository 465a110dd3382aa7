/*
 * Runs RecordList against a ListView in a scene and reads the outcome back from the view: which
 * rows remain, how they look and where the inner container stands. The tests build their lists
 * over the fixture's one view, so those that go through several cases empty it between them. An
 * append scrolls to the newest row either by an eased slide after a short wait or by a jump. The
 * slide tests step time with frames() and seconds() to look before, during and after the movement.
 */
#include "../UtilWidgetFixture.h"

#include "app/panels/base/RecordList.h"
#include "app/ui/UIRichLabel.h"
#include "host/ListView.h"
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace record_list_test {

using utiltest::UtilWidgetFixture;

// The margin of 9 and the enabled scroll bar are starting values a RecordList has to overwrite;
// with the wanted look set here, the look test could pass without the list doing anything.
struct RecordListRows : UtilWidgetFixture {
    RecordListRows() {
        host::Director::getInstance().addFrameCallback("widgets", [](float dt) { host::advanceWidgetAnimations(dt); });
        view = host::ListView::create();
        view->setContentSize({300, 100});
        view->setItemsMargin(9);
        view->setScrollBarEnabled(true);
        scene->addChild(view);
    }

    // The text of every row, oldest first.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& item : view->getItems()) {
            auto label = std::dynamic_pointer_cast<UIRichLabel>(item);
            // A row of another type yields a marker text, so the comparison fails readably where
            // reading through the null label would crash.
            std::string t = label ? "" : "<not a rich label>";
            if (label)
                for (const auto& e : label->getRichText()->getElements())
                    t += e.text;
            out.push_back(t);
        }
        return out;
    }
    // Both ends are included: numbered(2, 4) gives r2, r3, r4.
    static std::vector<std::string> numbered(int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i)
            out.push_back("r" + std::to_string(i));
        return out;
    }
    // At 0 the newest row is in view; once rows overflow, the top of the list has a negative
    // value.
    float innerY() const { return view->getInnerContainerPosition().y; }

    host::ListViewPtr view;
};

// Rows already held and the front of the batch itself can both go: with a cap of 3, r1 and r2
// followed by r3 to r7 leave r5 to r7. A cap of 0 acts as 1, so of r1 and r2 only r2 stays.
TEST_F(RecordListRows, TheCapDropsTheOldestRows) {
    struct Step {
        bool clearFirst;
        std::vector<std::string> batch;
    };
    struct Case {
        const char* what;
        size_t cap;
        std::vector<Step> steps;
        std::vector<std::string> rows;
    } cases[] = {
        {"under the cap", 3, {{false, numbered(1, 2)}}, numbered(1, 2)},
        {"at the cap", 3, {{false, numbered(1, 3)}}, numbered(1, 3)},
        {"one past the cap", 3, {{false, numbered(1, 3)}, {false, numbered(4, 4)}}, numbered(2, 4)},
        {"a batch over rows held", 3, {{false, numbered(1, 2)}, {false, numbered(3, 4)}}, numbered(2, 4)},
        {"a batch longer than the cap", 3, {{false, numbered(1, 2)}, {false, numbered(3, 7)}}, numbered(5, 7)},
        {"cleared first", 3, {{false, numbered(1, 3)}, {true, numbered(4, 4)}}, numbered(4, 4)},
        {"an empty batch", 3, {{false, numbered(1, 2)}, {false, {}}}, numbered(1, 2)},
        {"a cap of 0 keeps one", 0, {{false, numbered(1, 2)}}, numbered(2, 2)},
        {"a cap of 30", 30, {{false, numbered(1, 20)}, {false, numbered(21, 31)}}, numbered(2, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view->removeAllItems();
        RecordListOptions o;
        o.cap = c.cap;
        RecordList list(view, o);
        for (const auto& s : c.steps) {
            if (s.clearFirst)
                list.clear();
            list.append(s.batch);
        }
        EXPECT_EQ(texts(), c.rows);
        EXPECT_EQ(list.size(), c.rows.size());
    }
}

TEST_F(RecordListRows, RowsAndViewTakeTheScreensLook) {
    RecordList list(view, {236, 30, 3, 18, 2, 30});
    EXPECT_EQ(view->getDirection(), host::ScrollView::Direction::Vertical);
    EXPECT_EQ(view->getItemsMargin(), 2);
    EXPECT_TRUE(view->isClippingEnabled());
    EXPECT_FALSE(view->isScrollBarEnabled());

    list.append(std::vector<std::string>{"plain", "<font color='#ff0000' size=24>big</font>"});
    ASSERT_EQ(view->getItems().size(), 2u);
    for (const auto& item : view->getItems()) {
        auto label = std::dynamic_pointer_cast<UIRichLabel>(item);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getRichText()->getCustomSize().width, 236);
        EXPECT_EQ(label->getRichText()->getVerticalSpace(), 3);
    }
    const auto& plain = std::dynamic_pointer_cast<UIRichLabel>(view->getItem(0))->getRichText()->getElements();
    const auto& big = std::dynamic_pointer_cast<UIRichLabel>(view->getItem(1))->getRichText()->getElements();
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(plain[0].fontSize, 18);
    EXPECT_EQ(big[0].fontSize, 24);
    EXPECT_EQ(big[0].color, (host::Color3B{255, 0, 0}));
    // Rows stack from the top, the newest lowest, the margin between them.
    const auto a = view->getItem(0), b = view->getItem(1);
    // y grows upwards, so the gap is the first row's lower edge minus the second row's upper edge,
    // which is its y plus its height.
    EXPECT_FLOAT_EQ(a->getPositionY() - (b->getPositionY() + b->getContentSize().height), 2);
}

TEST_F(RecordListRows, AnEasedAppendWaitsThenSlidesToTheNewestRow) {
    RecordList list(view, {});
    list.append(numbered(1, 12));
    const float top = innerY();
    ASSERT_LT(top, -50) << "the rows must overflow the view";
    frames(4);
    EXPECT_EQ(innerY(), top);
    EXPECT_FALSE(view->isAutoScrolling());
    // A second append within the wait keeps one slide pending, timed from itself.
    list.append(numbered(13, 13));
    const float top2 = innerY();
    EXPECT_EQ(view->getNumberOfRunningActions(), 1u);
    // These four frames make eight since the first append. A slide still timed from that one would
    // be under way by now, as the next four frames show for the second.
    frames(4);
    EXPECT_FALSE(view->isAutoScrolling());
    frames(4);
    EXPECT_TRUE(view->isAutoScrolling());
    seconds(0.5);
    // Eased: past half the way at half the time, not there yet.
    const float done = (innerY() - top2) / -top2;
    // The share is distance covered over distance to cover: from -200 to -40 it is 160 / 200 =
    // 0.8. Steady motion would give about 0.5 at this point, so the lower bound tells easing apart
    // from it.
    EXPECT_GT(done, 0.7f);
    EXPECT_LT(done, 1.0f);
    seconds(0.6);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(innerY(), 0);
    EXPECT_EQ(texts().back(), "r13");
}

TEST_F(RecordListRows, AJumpShowsTheNewestRowAtOnceAndDropsAPendingSlide) {
    RecordList list(view, {});
    list.append(numbered(1, 12), RecordScroll::Eased);
    list.append(numbered(13, 14), RecordScroll::Jump);
    EXPECT_EQ(innerY(), 0);
    EXPECT_EQ(view->getNumberOfRunningActions(), 0u);
    // The user drags up again; no slide left over pulls the list back down.
    view->jumpToTop();
    const float top = innerY();
    seconds(2);
    EXPECT_EQ(innerY(), top);
}

TEST_F(RecordListRows, PushedRecordsReadAsTextsOnly) {
    using nlohmann::json;
    struct Case {
        const char* what;
        json records;
        std::vector<std::string> rows;
    } cases[] = {
        {"one text", "solo", {"solo"}},
        {"a list", json::array({"a", "b"}), {"a", "b"}},
        {"entries of other kinds", json::parse(R"(["a", 5, null, {"t":"x"}, ["y"], true, "b"])"), {"a", "b"}},
        {"a number", 42, {}},
        {"an object", json::parse(R"({"1":"a"})"), {}},
        {"null", json(), {}},
        {"an empty list", json::array(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view->removeAllItems();
        // A slide queued by the case before would still count on the view, and the empty cases
        // expect 0 running actions.
        view->stopAllActions();
        RecordList list(view, {});
        list.appendFrom(c.records);
        EXPECT_EQ(texts(), c.rows);
        // Nothing appended: nothing to scroll to.
        EXPECT_EQ(view->getNumberOfRunningActions(), c.rows.empty() ? 0u : 1u);
    }

    view->removeAllItems();
    RecordListOptions o;
    o.cap = 20;
    RecordList list(view, o);
    json many = json::array();
    // Each thousandth entry is a number, so entry 10000 is skipped and the last 20 texts are r9980
    // to r9999. The cap counts texts, not entries: cutting the array to its last 20 entries first
    // would leave only 19 rows.
    for (int i = 1; i <= 10000; ++i)
        many.push_back(i % 1000 == 0 ? json(i) : json("r" + std::to_string(i)));
    list.appendFrom(many, RecordScroll::Jump);
    // The number at the end is no record: the 20 texts before it stay.
    EXPECT_EQ(texts(), numbered(9980, 9999));
}

// Removal with cleanup counts as release even though the fixture's pointer still refers to the
// view, so the list answers with a null view and size 0. A list built on a null view takes an
// append in the same way.
TEST_F(RecordListRows, AReleasedViewIgnoresEveryCall) {
    RecordList list(view, {});
    list.append(numbered(1, 2));
    view->removeFromParent(true);
    list.append(numbered(3, 4));
    list.appendFrom(nlohmann::json::array({"x"}), RecordScroll::Jump);
    list.clear();
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.view(), nullptr);
    RecordList never(nullptr, {});
    never.append(numbered(1, 1));
    EXPECT_EQ(never.size(), 0u);
    // The first append queued a slide before the removal; this gives it time to come due if it is
    // still there.
    seconds(2);
}

} // namespace record_list_test
