// The fortune-stick game of the martial-soul screen through the real panel manager: the draw lock
// from the click to the end of the reveal (and its freeing by the server), the shuffle of the six
// sticks once round the ellipse, the reveal on the front stick and the result drawn 2.6 s after the
// go-ahead, a late result, the counts of an opening during a fortune, the re-draw price, the
// slots, the claim with and without its question, the end of a fortune and the held rules.
#include "app/panels/growth/PanelWuHun.h"

#include "app/Notify.h"
#include "app/panels/growth/WuHunFortunePage.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/ScreenFixture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wu_hun_fortune_page_test {

using nlohmann::json;
using utiltest::tapThrough;

// This key opens the panel and addresses the pushes to it. Requests travel the other way under the
// path below, so the two strings are not interchangeable.
constexpr const char* kFortuneKey = "PanelWuHun";
constexpr const char* kFortunePath = "gui.PanelYaoYaoLe.handlePanelData";

// Builds an object with the one field "actionid". The tests compare whole objects, so a request
// carrying an extra field would fail them.
json fortuneAction(const char* action) {
    return {{"actionid", action}};
}

// A result record; changes replace fields.
json fortuneResult(const json& changes = json::object()) {
    // sixNum is 3 although curResult holds a single 6. A test that reads back 3 therefore shows
    // that the page takes the pushed number and does not count the list itself. curNum is the face
    // of the revealed stick: 6 gives "lbl_qian_6".
    json body{{"cmd", "updateShowInfo"},
              {"curResult", {0, 3, 0, 5, 0, 6}},
              {"yuTimes", 2},
              {"mfgyTimes", 4},
              {"curWnNum", 80},
              {"needDiamond", 20},
              {"curNum", 6},
              {"sixNum", 3}};
    // Replaces whole top-level fields and does not merge below them: a curResult in changes
    // supplants the entire list. A null value is stored as null, it does not remove the key.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        body[it.key()] = it.value();
    return body;
}

// Default counts with no fortune running: curWnNum 0 makes the page stay as it is, a value such as
// 60 brings up the result page. There is no sixNum or curNum here, unlike in a result record.
json fortuneCounts(const json& changes = json::object()) {
    json body{{"cmd", "updateTimesShow"},
              {"curResult", {0, 0, 0, 0, 0, 0}},
              {"yuTimes", 3},
              {"mfgyTimes", 10},
              {"wuHunNum", 1200},
              {"curWnNum", 0},
              {"needDiamond", 20}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        body[it.key()] = it.value();
    return body;
}

class WuHunFortune : public screentest::ScreenFixture {
protected:
    // Returns void because the ASSERT_ macros need it; a failed one leaves this helper, not the
    // calling test. The page asks for its counts when built, and that request is dropped last so
    // that sent() starts empty.
    void openGame() {
        open(kFortuneKey);
        frames(2);
        ASSERT_TRUE(isOpen(kFortuneKey));
        ASSERT_TRUE(page());
        forgetRequests();
    }
    // Looks the page up anew on each call and gives null when the screen is not there, so no test
    // holds a pointer across a reopening.
    WuHunFortunePage* page() const {
        auto* screen = module<PanelWuHun>(kFortuneKey);
        return screen ? screen->fortune() : nullptr;
    }
    // The frame run here counts towards the timings: at 60 frames a second, each cmd, send or
    // tapOn adds about 0.017 s to the waits written in a test.
    void cmd(const std::string& name) {
        push(kFortuneKey, json{{"cmd", name}});
        frames(1);
    }
    void send(const json& body) {
        push(kFortuneKey, body);
        frames(1);
    }
    void tapOn(const std::string& name) {
        tapThrough(widget(kFortuneKey, name));
        frames(1);
    }
    // Requests pile up in order until forgetRequests(), so a test clears them before a step whose
    // own requests it wants to compare.
    std::vector<json> sent() { return scriptsTo(kFortunePath); }

    std::string label(const std::string& name) {
        auto w = widget(kFortuneKey, name);
        if (auto t = std::dynamic_pointer_cast<host::Text>(w))
            return t->getString();
        if (auto b = std::dynamic_pointer_cast<host::Button>(w))
            return b->getTitleText();
        return "<none>";
    }
    // Sticks and slots are numbered from 1 to 6, while the lists in the pushes and in testArr()
    // start at 0: stick 4 belongs to index 3 of the expected tables.
    host::WidgetPtr stick(int i) { return widget(kFortuneKey, "imgAct" + std::to_string(i)); }
    host::WidgetPtr slot(int i) { return widget(kFortuneKey, "s_imgAct" + std::to_string(i)); }
    // A slot as drawn: its face's picture, or "" for an empty slot.
    std::string slotFace(int i) {
        // The bracketed texts mark states that contradict themselves, such as a visible face on an
        // empty background. No expected list contains them, so a half-updated slot fails the
        // comparison and names its fault.
        auto s = slot(i);
        if (!s)
            return "<none>";
        auto face = s->getChildByName("imglbl");
        if (pictureOf(s) == "no_qianbg")
            return face && face->isVisible() ? "<face on an empty slot>" : "";
        return face && face->isVisible() ? pictureOf(face) : "<no face>";
    }
    std::vector<std::string> slotFaces() {
        std::vector<std::string> out;
        for (int i = 1; i <= 6; ++i)
            out.push_back(slotFace(i));
        return out;
    }
    // The halo's scale, or nothing without one.
    std::optional<float> halo(const std::string& button) {
        // The halo is a child that exists only while lit, so "no halo" and "halo of some scale"
        // are different answers. Tests use value_or(0) on it so that a missing halo fails the
        // scale check instead of throwing.
        auto b = widget(kFortuneKey, button);
        auto h = b ? b->getChildByName("img_bln") : nullptr;
        return h ? std::optional<float>(h->getScaleX()) : std::nullopt;
    }
    std::string haloPicture(const std::string& button) {
        auto b = widget(kFortuneKey, button);
        return pictureOf(b ? b->getChildByName("img_bln") : nullptr);
    }
    // A draw up to its go-ahead, the result pushed during the shuffle.
    void drawWith(const json& result) {
        // The order matters: the tap takes the lock, the go-ahead starts the clock, and the result
        // arrives about 0.33 s later, before the reveal needs it. A further 2.5 s brings the total
        // to about 2.83 s, past the 2.6 s at which it is drawn.
        tapOn("btnQiuqian");
        cmd("startYaoAction");
        seconds(0.3);
        send(result);
    }
};

TEST_F(WuHunFortune, TheBuiltPageAsksForItsCountsAndPlacesTheSticks) {
    // openGame() is not used here because it throws away the very request this test looks for.
    forgetRequests();
    open(kFortuneKey);
    frames(2);
    ASSERT_TRUE(page());
    EXPECT_EQ(sent(), std::vector<json>{fortuneAction("reqYaoYaoLeTimes")});
    EXPECT_TRUE(shown(kFortuneKey, "normalPage"));
    EXPECT_FALSE(shown(kFortuneKey, "animalPage"));
    // Each row is x, y and scale. The places mirror each other about x = 415: sticks 2 and 6 stand
    // 130 to either side, sticks 3 and 5 stand 255. Stick 4 is lowest and largest (0.9), the front
    // place; stick 1 at the back is smallest (0.6).
    const float want[6][3] = {{415, 407, 0.6f},     {545, 385, 0.7f},     {670, 249.49f, 0.8f},
                              {415, 158.09f, 0.9f}, {160, 249.49f, 0.8f}, {285, 385, 0.7f}};
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(stick(i)->getPositionX(), want[i - 1][0], 1e-3);
        EXPECT_NEAR(stick(i)->getPositionY(), want[i - 1][1], 1e-3);
        EXPECT_FLOAT_EQ(stick(i)->getScaleX(), want[i - 1][2]);
        EXPECT_FLOAT_EQ(slot(i)->getScaleX(), 0.3f);
    }
}

TEST_F(WuHunFortune, ADrawLocksBothDrawButtonsUntilTheRevealHasShownTheResult) {
    openGame();
    tapOn("btnQiuqian");
    // A draw takes two requests: the tap asks with "reqStartYao", and the server's startYaoAction
    // makes the page send "startChouQian". Re-draw has its own pair, checked at the end.
    EXPECT_EQ(sent(), std::vector<json>{fortuneAction("reqStartYao")});
    forgetRequests();
    tapOn("btnQiuqian");
    EXPECT_TRUE(sent().empty()) << "locked from the click";

    cmd("startYaoAction");
    EXPECT_EQ(sent(), std::vector<json>{fortuneAction("startChouQian")});
    forgetRequests();
    tapOn("btnGaiYun");
    EXPECT_TRUE(sent().empty()) << "re-draw shares the lock";
    send(fortuneResult());
    forgetRequests();
    // With the three single frames since the go-ahead this is about 2.5 s, just short of the 2.6
    // s; the next wait leads to about 2.8 s, just past it.
    seconds(2.45);
    tapOn("btnGaiYun");
    EXPECT_TRUE(sent().empty()) << "still locked during the reveal";
    seconds(0.3);
    EXPECT_FALSE(page()->locked());
    tapOn("btnGaiYun");
    EXPECT_EQ(sent(), std::vector<json>{fortuneAction("reqStartGaiYun")});
    forgetRequests();
    tapOn("btnGaiYun");
    EXPECT_TRUE(sent().empty());

    cmd("startGaiYunAction");
    EXPECT_EQ(sent(), std::vector<json>{fortuneAction("startGaiYun")});
}

TEST_F(WuHunFortune, FillAtOnceIsNeverLockedAndLocksNothing) {
    openGame();
    tapOn("btnFull");
    tapOn("btnFull");
    tapOn("btnQiuqian");
    // The third request proves that the two fills before it took no lock, since a locked draw
    // button would have sent nothing.
    EXPECT_EQ(sent(), (std::vector<json>{fortuneAction("reqStartFull"), fortuneAction("reqStartFull"),
                                         fortuneAction("reqStartYao")}));
}

TEST_F(WuHunFortune, TheResultIsDrawnTwoPointSixSecondsAfterTheGoAhead) {
    openGame();
    // Gives the labels known old values (3 draws, +0), so that a result drawn too early would show
    // up as a change.
    send(fortuneCounts());
    tapOn("btnQiuqian");
    cmd("startYaoAction");
    EXPECT_FALSE(shown(kFortuneKey, "normalPage"));
    EXPECT_TRUE(shown(kFortuneKey, "animalPage"));
    send(fortuneResult({{"yuTimes", 1}, {"curWnNum", 80}}));
    EXPECT_EQ(label("labSzNum"), "3") << "the result waits for the reveal";

    // The shuffle takes 0.6 s and the turning of the front stick follows, so at about 1.2 s the
    // face can be seen while slots and labels still hold the old state.
    seconds(1.15);
    // Turned over: the face of the stick drawn.
    auto front = stick(4);
    EXPECT_EQ(pictureOf(front), "qianbg");
    auto face = front->getChildByName("imglbl");
    ASSERT_TRUE(face);
    EXPECT_TRUE(face->isVisible());
    EXPECT_EQ(pictureOf(face), "lbl_qian_6");
    EXPECT_EQ(slotFaces(), (std::vector<std::string>{"", "", "", "", "", ""}));

    seconds(1.3); // 2.45 s
    EXPECT_EQ(label("labGetWuHun"), "+0");
    // Passes the 2.6 s mark. Labels, slots and the page's own values all change together here, and
    // the front stick is turned back for the next draw.
    seconds(0.2);
    EXPECT_EQ(label("labSzNum"), "1");
    EXPECT_EQ(label("labGetWuHun"), "+80");
    EXPECT_EQ(label("labYunNum"), "4");
    EXPECT_EQ(slotFaces(), (std::vector<std::string>{"", "lbl_qian_3", "", "lbl_qian_5", "", "lbl_qian_6"}));
    EXPECT_EQ(page()->testArr(), (std::array<int64_t, 6>{0, 3, 0, 5, 0, 6}));
    EXPECT_EQ(page()->sixNum(), 3);
    EXPECT_EQ(pictureOf(front), "no_qianbg") << "face down again";
    EXPECT_FALSE(face->isVisible());
}

TEST_F(WuHunFortune, OneShuffleTurnsEveryStickOnceRoundAndBackToItsPlace) {
    openGame();
    std::vector<host::Vec2> start;
    // Places are recorded before the draw, so the checks below do not depend on the layout
    // numbers.
    for (int i = 1; i <= 6; ++i)
        start.push_back(stick(i)->getPosition());
    tapOn("btnQiuqian");
    cmd("startYaoAction");
    frames(5); // with the frame after the go-ahead, the 0.1 s of one step
    // After one step each stick stands on the next place (6 goes to 1).
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        // Stick i starts at index i - 1, so index i is the next place, and the modulo sends stick
        // 6 to index 0. For stick 2 that is index 2, the place of stick 3.
        const host::Vec2 next = start[static_cast<size_t>(i % 6)];
        EXPECT_NEAR(stick(i)->getPositionX(), next.x, 2);
        EXPECT_NEAR(stick(i)->getPositionY(), next.y, 2);
    }
    // Six steps of 0.1 s end at 0.6 s. At about 0.65 s the sticks are home again and the front one
    // has begun to turn, which shows as a narrowing x scale.
    seconds(0.55); // six steps in all
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(stick(i)->getPositionX(), start[static_cast<size_t>(i - 1)].x, 0.01);
        EXPECT_NEAR(stick(i)->getPositionY(), start[static_cast<size_t>(i - 1)].y, 0.01);
        EXPECT_EQ(stick(i)->getTag(), i);
    }
    EXPECT_LT(stick(4)->getScaleX(), 0.9f) << "the front stick turns";
    EXPECT_NEAR(stick(3)->getScaleX(), 0.8f, 1e-4);

    // A second go-ahead while the sticks move runs no second chain on them.
    seconds(3);
    // The earlier wait lets the first round and its reveal run out. This go-ahead comes from the
    // server without a tap, so the lock left by the missing result does not matter.
    cmd("startYaoAction");
    seconds(0.25);
    cmd("startYaoAction");
    // Only about 0.52 s have passed since the second go-ahead, less than the 0.6 s of a round. The
    // sticks can be home now only if the first chain ran on and no new one was started.
    seconds(0.5);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(stick(i)->getPositionX(), start[static_cast<size_t>(i - 1)].x, 0.01);
    }
}

TEST_F(WuHunFortune, AllSixLuckySticksClaimAtOnceAndDisableRedrawUntilAWeakerResult) {
    openGame();
    // sixNum decides about the claim and the re-draw button; the list of sixes just fits it.
    drawWith(fortuneResult({{"sixNum", 6}, {"curResult", {6, 6, 6, 6, 6, 6}}}));
    seconds(2.5);
    auto redraw = widget(kFortuneKey, "btnGaiYun");
    EXPECT_FALSE(redraw->isEnabled());
    EXPECT_FALSE(halo("btnGaiYun"));
    EXPECT_EQ(haloPicture("btnLing"), "btn_normal_light3");
    EXPECT_FLOAT_EQ(halo("btnLing").value_or(0), 1) << "only the draw buttons' halo is made smaller";
    forgetRequests();
    // Clears earlier events so that the check for no question covers just this tap.
    events.clear();
    tapOn("btnLing");
    EXPECT_EQ(sent(), std::vector<json>{fortuneAction("reqLingWuHun")});
    EXPECT_TRUE(named(Notify::EVENT_SHOW_TIPS).empty());
    forgetRequests();
    tapOn("btnGaiYun");
    EXPECT_TRUE(sent().empty());

    // A weaker result (here from a draw the server starts) enables re-draw again.
    cmd("startYaoAction");
    send(fortuneResult({{"sixNum", 2}}));
    seconds(2.7);
    EXPECT_TRUE(redraw->isEnabled());
    EXPECT_FALSE(halo("btnLing"));
    // The base result still has 4 free re-draws, so the halo moves from the claim button back to
    // re-draw, at the smaller scale.
    EXPECT_FLOAT_EQ(halo("btnGaiYun").value_or(0), 0.8f);
}

TEST_F(WuHunFortune, AClaimBelowSixLuckySticksAsksFirst) {
    openGame();
    // 5 is the highest value that still asks, one below the 6 that claims at once.
    drawWith(fortuneResult({{"sixNum", 5}}));
    seconds(2.5);
    forgetRequests();
    events.clear();
    tapOn("btnLing");
    EXPECT_TRUE(sent().empty());
    auto asks = named(Notify::EVENT_SHOW_TIPS);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].get<std::string>("str"), "confirm");
    EXPECT_EQ(asks[0].get<std::string>("lblConfirm"), "当前天机不是最佳值是否领取？");
    EXPECT_EQ(asks[0].get<std::string>("btnConfirm"), "是");
    EXPECT_EQ(asks[0].get<std::string>("btnCancel"), "否");
    // Calling the stored callback stands for pressing the confirm button. The claim is sent from
    // there and not from the tap, which left sent() empty.
    const auto* yes = asks[0].ref<std::function<void()>>("confirmCallBack");
    ASSERT_TRUE(yes);
    (*yes)();
    EXPECT_EQ(sent(), std::vector<json>{fortuneAction("reqLingWuHun")});
}

TEST_F(WuHunFortune, OpenedDuringAFortuneTheCountsShowTheResultPageAndClaimingAsks) {
    openGame();
    // A curWnNum above zero means a fortune is running, so the result is drawn at once with no
    // shuffle or reveal. With mfgyTimes 0 the re-draw also shows its price.
    send(fortuneCounts({{"curWnNum", 60}, {"curResult", {4, 0, 0, 2, 0, 0}}, {"mfgyTimes", 0}, {"yuTimes", 0}}));
    EXPECT_TRUE(shown(kFortuneKey, "animalPage"));
    EXPECT_FALSE(shown(kFortuneKey, "normalPage"));
    EXPECT_EQ(label("labGetWuHun"), "+60");
    EXPECT_EQ(label("labWuHun"), "1200");
    EXPECT_EQ(label("labSzNum"), "0");
    EXPECT_EQ(label("labYunNum"), "0");
    EXPECT_EQ(label("btnGaiYun"), "金币改运");
    EXPECT_TRUE(shown(kFortuneKey, "costVcoin"));
    EXPECT_EQ(label("costVcoin"), "消耗金币: 20");
    EXPECT_EQ(slotFaces(), (std::vector<std::string>{"lbl_qian_4", "", "", "lbl_qian_2", "", ""}));
    EXPECT_FALSE(halo("btnQiuqian")) << "no draw left";
    // Counts carry no sixNum, so it stays 0. That is below 6, and the claim that follows has to
    // ask.
    EXPECT_EQ(page()->sixNum(), 0);
    events.clear();
    tapOn("btnLing");
    EXPECT_EQ(named(Notify::EVENT_SHOW_TIPS).size(), 1u);
    EXPECT_TRUE(sent().empty());

    // Counts without a fortune leave the pages as they are.
    send(fortuneCounts({{"curWnNum", 0}}));
    EXPECT_TRUE(shown(kFortuneKey, "animalPage"));
    EXPECT_EQ(label("labGetWuHun"), "+0");
}

TEST_F(WuHunFortune, TheRedrawButtonIsFreeWhileFreeRedrawsAreLeftAndPaidAfter) {
    openGame();
    struct Case {
        json free;
        std::string title;
        bool paid;
    };
    // The text "x" counts as 0 and so as paid. The last case goes from paid back to free, which
    // proves that title, price and halo are restored and not just set once.
    for (const Case& c : {Case{3, "免费改运", false}, Case{0, "金币改运", true}, Case{"x", "金币改运", true},
                          Case{1, "免费改运", false}}) {
        SCOPED_TRACE(c.free.dump());
        // 35 differs from the default price of 20, so the label must come from this push.
        send(fortuneCounts({{"curWnNum", 10}, {"mfgyTimes", c.free}, {"needDiamond", 35}}));
        EXPECT_EQ(label("btnGaiYun"), c.title);
        EXPECT_EQ(shown(kFortuneKey, "costVcoin"), c.paid);
        EXPECT_EQ(shown(kFortuneKey, "Panel_10"), c.paid);
        if (c.paid) {
            EXPECT_EQ(label("costVcoin"), "消耗金币: 35");
            EXPECT_FALSE(halo("btnGaiYun"));
        } else {
            EXPECT_EQ(haloPicture("btnGaiYun"), "qiuqianBtn_sel");
            EXPECT_FLOAT_EQ(halo("btnGaiYun").value_or(0), 0.8f);
        }
    }
    // The draw button's halo follows the draws left.
    send(fortuneCounts({{"yuTimes", 2}}));
    EXPECT_FLOAT_EQ(halo("btnQiuqian").value_or(0), 0.8f);
    EXPECT_EQ(haloPicture("btnQiuqian"), "qiuqianBtn_sel");
    send(fortuneCounts({{"yuTimes", 0}}));
    EXPECT_FALSE(halo("btnQiuqian"));
}

TEST_F(WuHunFortune, SlotsShowAFaceForWholeValuesAboveZeroAndAreEmptyOtherwise) {
    openGame();
    // One entry of each kind: text, the fraction 2.5 and null are read as 0, while -3 is kept in
    // testArr() as it is. Its slot is empty all the same, because a face needs a value above zero.
    send(fortuneCounts({{"curWnNum", 10}, {"curResult", {7, 0, "x", 2.5, -3, nullptr}}}));
    EXPECT_EQ(slotFaces(), (std::vector<std::string>{"lbl_qian_7", "", "", "", "", ""}));
    EXPECT_EQ(page()->testArr(), (std::array<int64_t, 6>{7, 0, 0, 0, -3, 0}));
    EXPECT_EQ(pictureOf(slot(1)), "qianbg");
    // A longer list fills the six slots; the rest is not read.
    json many = json::array();
    // Alternates 0 and 1 from index 0, so slots 2, 4 and 6 get a face. The 94 entries past the
    // sixth must have no effect.
    for (int i = 0; i < 100; ++i)
        many.push_back(i % 2 ? 1 : 0);
    send(fortuneCounts({{"curResult", many}}));
    EXPECT_EQ(slotFaces(), (std::vector<std::string>{"", "lbl_qian_1", "", "lbl_qian_1", "", "lbl_qian_1"}));
}

TEST_F(WuHunFortune, TheEndOfAFortuneGoesBackToTheDrawPage) {
    openGame();
    drawWith(fortuneResult({{"sixNum", 6}}));
    seconds(2.5);
    ASSERT_TRUE(halo("btnLing"));
    // Ends the fortune. The page's stored values go back to zero, but the slot pictures are not
    // redrawn, so the two differ from here on.
    send(json{{"cmd", "hideLingBox"}, {"wuHunNum", 1500}, {"yuTimes", 2}});
    EXPECT_TRUE(shown(kFortuneKey, "normalPage"));
    EXPECT_FALSE(shown(kFortuneKey, "animalPage"));
    EXPECT_TRUE(shown(kFortuneKey, "btnQiuqian"));
    EXPECT_EQ(label("labWuHun"), "1500");
    EXPECT_EQ(label("labSzNum"), "2");
    EXPECT_FALSE(halo("btnLing"));
    EXPECT_FLOAT_EQ(halo("btnQiuqian").value_or(0), 0.8f);
    EXPECT_EQ(page()->sixNum(), 0);
    EXPECT_EQ(page()->testArr(), (std::array<int64_t, 6>{}));
    EXPECT_EQ(slotFaces(), (std::vector<std::string>{"", "lbl_qian_3", "", "lbl_qian_5", "", "lbl_qian_6"}))
        << "the slots keep their pictures";
    // With no draws left the same push removes the draw button's halo.
    send(json{{"cmd", "hideLingBox"}, {"wuHunNum", 1500}, {"yuTimes", 0}});
    EXPECT_FALSE(halo("btnQiuqian"));
}

TEST_F(WuHunFortune, TheServerFreesTheLockOfARefusedDraw) {
    openGame();
    tapOn("btnQiuqian");
    forgetRequests();
    tapOn("btnQiuqian");
    EXPECT_TRUE(sent().empty());
    // No go-ahead follows a refused draw, so no reveal will open the lock; this command does it
    // instead.
    cmd("setBtnEnable");
    tapOn("btnQiuqian");
    EXPECT_EQ(sent(), std::vector<json>{fortuneAction("reqStartYao")});
}

TEST_F(WuHunFortune, AResultLaterThanARevealThatFoundNoneIsDrawnWhenItArrives) {
    openGame();
    tapOn("btnQiuqian");
    cmd("startYaoAction");
    // Runs past the reveal with nothing stored. The front stick stays face down and the lock stays
    // shut, as the result is what frees it.
    seconds(2.8);
    EXPECT_TRUE(page()->locked()) << "no result, no freeing";
    EXPECT_EQ(pictureOf(stick(4)), "no_qianbg");
    // Drawn within a single frame, with no second wait of 2.6 s, since the reveal has already
    // passed.
    send(fortuneResult({{"yuTimes", 1}}));
    EXPECT_FALSE(page()->locked());
    EXPECT_EQ(label("labSzNum"), "1");
    EXPECT_EQ(slotFaces(), (std::vector<std::string>{"", "lbl_qian_3", "", "lbl_qian_5", "", "lbl_qian_6"}));

    // Later results wait for their reveal again; a reveal shows the newest stored one.
    tapOn("btnGaiYun");
    cmd("startGaiYunAction");
    // Arrives before its reveal, so the label keeps the old 1 until then. curNum 2 instead of 6
    // shows that the reveal uses this result and not the one before.
    send(fortuneResult({{"yuTimes", 0}, {"curNum", 2}}));
    EXPECT_EQ(label("labSzNum"), "1");
    seconds(1.15);
    EXPECT_EQ(pictureOf(stick(4)->getChildByName("imglbl")), "lbl_qian_2");
    seconds(1.6);
    EXPECT_EQ(label("labSzNum"), "0");

    // The next draw finds the last result stored and shows it again.
    tapOn("btnGaiYun");
    EXPECT_TRUE(page()->locked());
    cmd("startGaiYunAction");
    seconds(2.8);
    EXPECT_FALSE(page()->locked());
}

TEST_F(WuHunFortune, HoldingTheRulesShowsTheEightLinesAndLiftingClosesThem) {
    openGame();
    auto rules = widget(kFortuneKey, "labDesp");
    ASSERT_TRUE(rules);
    events.clear();
    const host::Size s = rules->getContentSize();
    // Touches are given in world coordinates, so the middle of the label is converted first.
    const host::Vec2 at = rules->convertToWorldSpace({s.width / 2, s.height / 2});
    auto& touches = host::TouchDispatcher::shared();
    // The touch is begun and ended by hand because the rules must be checked while the finger is
    // still down, which a full tap would not allow.
    touches.touchBegan(1, at);
    auto alerts = named(Notify::EVENT_PANEL_ON_ALERT);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].get<std::string>("panel"), "tips");
    // The default is the opposite of the expected value here and in the closing check below, so an
    // event without the field fails.
    EXPECT_TRUE(alerts[0].get<bool>("visible", false));
    const json want = {"<font color=#E7BA52 size=18>规则说明：</font>",
                       "<font color=#f1e8d0>1、求签每天可求签3次</font>",
                       "<font color=#f1e8d0>2、求签每天可免费改运10次</font>",
                       "<font color=#f1e8d0>3、免费改运次数用完之后，可以消耗金币继续改运</font>",
                       "<font color=#f1e8d0>4、求签求到鸿运签才能获得奖励</font>",
                       "<font color=#f1e8d0>5、鸿运签个数越多，获得的奖励越丰厚</font>",
                       "<font color=#f1e8d0>6、鸿运签每天24：00整重置，请及时领取奖励</font>",
                       "<font color=#ff0000>7、一键求满消耗10万金币求签次数1次直接获得满武魂值</font>"};
    EXPECT_EQ(alerts[0].fields["infoTable"], want);
    touches.touchEnded(1, at);
    alerts = named(Notify::EVENT_PANEL_ON_ALERT);
    // Events were not cleared in between, so the list holds the opening and the closing one; the
    // second names "all" as its panel.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].get<std::string>("panel"), "all");
    EXPECT_FALSE(alerts[1].get<bool>("visible", true));
}

TEST_F(WuHunFortune, APushOfTheGameWithWrongFieldsDrawsZeros) {
    openGame();
    // Text for a list, a list for a number and null for a number: each reads as zero, and the draw
    // button still works afterwards.
    send(json{{"cmd", "updateTimesShow"}, {"curResult", "x"}, {"yuTimes", {1}}, {"wuHunNum", nullptr}});
    EXPECT_EQ(label("labSzNum"), "0");
    EXPECT_EQ(label("labWuHun"), "0");
    EXPECT_EQ(page()->testArr(), (std::array<int64_t, 6>{}));
    tapOn("btnQiuqian");
    cmd("startYaoAction");
    // The remaining fields are absent and curNum is text, yet the reveal must run to its end and
    // free the lock. sixNum is limited to the number of sticks, so 99 becomes 6.
    send(json{{"cmd", "updateShowInfo"}, {"curNum", "../x"}, {"sixNum", 99}});
    seconds(2.7);
    EXPECT_EQ(page()->sixNum(), 6);
    EXPECT_FALSE(page()->locked());
}

} // namespace wu_hun_fortune_page_test
