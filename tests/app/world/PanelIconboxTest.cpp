// The tower's icon and dice screen: the icon's picture opening the dice screen, the floor and cost
// of the answer, the roll's faces from the client's random source, the value kept and reported
// once, the short and the far wait before the screen closes itself, the return to town and the
// close during the roll, and one roll per opening.
#include "app/panels/world/PanelIconbox.h"
#include "app/panels/world/PanelPagodanew.h"

#include "host/Button.h"
#include "host/Clock.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace panel_iconbox_test {

using nlohmann::json;
using utiltest::tapThrough;

// The key the panel manager opens and closes the dice screen by. Pushed answers use another name
// for the same screen, "PanelPagodanew", as in answer(), so the two strings are not
// interchangeable.
constexpr const char* kPagodanewKey = "Panel_PanelPagodanew";
constexpr const char* kIconboxKey = "Panel_Iconbox";
// The tower path receives both the floor request (pagupdate) and the roll's report (pagupdatenum),
// so a test has to tell them apart by actionid. The return to town goes to the separate path
// below.
constexpr const char* kPagodanewTowerPath = "gui.PanelApotheosize.handlePanelData";
constexpr const char* kPagodanewTownPath = "gui.PanelBag.handlePanelData";

// Holds an opened dice screen with a scripted die. Each test starts two frames after the opening,
// with the floor request already sent and no floor answered yet.
class PagodanewScreen : public screentest::ScreenFixture {
protected:
    PagodanewScreen() {
        // Set before the screen opens, so no draw of the screen can reach the real random source.
        // The lambda captures this fixture.
        host::Clock::setRandomSource([this] { return nextRandom(); });
        open(kPagodanewKey);
        frames(2);
    }
    // The source outlives the fixture unless it is reset here, and the lambda would then read
    // drawn and draws of a destroyed object.
    ~PagodanewScreen() override { host::Clock::setRandomSource(nullptr); }

    // The faces the die draws, in order; the last one repeats. A draw of 1 to 6 takes two values
    // of the source: (high << 32 | low) % 6 + 1, with high 0.
    void script(std::vector<int> faces) {
        // Both the faces and the call counter are replaced. With the counter back at 0 the next
        // call is a high half again, so faces[0] belongs to the first draw after script().
        drawn = std::move(faces);
        draws = 0;
    }
    uint32_t nextRandom() {
        const size_t call = draws++;
        // Even calls are the high half and give 0; odd calls give the face less one. For a face of
        // 5 the pair is 0 and 4, and 4 % 6 + 1 = 5. With nothing scripted both halves are 0, so
        // the die shows 1.
        if (call % 2 == 0 || drawn.empty())
            return 0;
        // Calls 0 and 1 belong to face 0, calls 30 and 31 to face 15. Past the end the index stays
        // on the last face, which lets script({4}) fill a whole roll with fours.
        const size_t i = std::min(call / 2, drawn.size() - 1);
        return static_cast<uint32_t>(drawn[i] - 1);
    }

    // Taken by value, because cmd is added to the body before it is pushed. The frame afterwards
    // lets the screen handle the push before a test reads the labels.
    void answer(json body) {
        body["cmd"] = "reqData";
        push("PanelPagodanew", body);
        frames(1);
    }
    void floor(int level) { answer({{"level", level}, {"data", {{"gold", {{1, 20000}}}}}}); }

    PanelPagodanew* dice() { return module<PanelPagodanew>(kPagodanewKey); }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kPagodanewKey, name);
        return t ? t->getString() : "<none>";
    }
    std::string face() {
        auto image = widget<host::ImageView>(kPagodanewKey, "PanelPagodanew_sz1");
        return image ? image->getTextureName() : "<none>";
    }
    // Script requests of the screens, without the panel manager's guide checks.
    std::vector<std::pair<std::string, json>> screenScripts() {
        // Keeps the order and the duplicates of what is left, so its size counts the requests the
        // screens sent themselves.
        std::vector<std::pair<std::string, json>> out;
        for (auto& s : scripts())
            if (s.first != "gui.moduleGuide.checkGuide")
                out.push_back(s);
        return out;
    }
    std::vector<json> reports() { return scriptsTo(kPagodanewTowerPath, "pagupdatenum"); }

    // What a roll did, frame by frame until the screen closed (or the frames ran out).
    struct Roll {
        std::vector<std::string> faces; // the face shown at each roll tick
        std::optional<size_t> fixedAtFrame, closedAtFrame;
        int64_t lastTick = 0; // the counter's last reading while open
        bool farViewAtFix = false;
        std::string result199, result16;
    };
    // Taps the roll button and samples the screen after every frame. Call script() first, and
    // expect the screen to be gone on return. The default 600 frames are 10 s at 60 frames a
    // second, while the far wait ends after about 4.4 s; if the screen never closes, closedAtFrame
    // stays empty.
    Roll press(int maxFrames = 600) {
        Roll r;
        tapThrough(widget(kPagodanewKey, "Button2"));
        int64_t seenTick = 0;
        for (int f = 1; f <= maxFrames; ++f) {
            frames(1);
            // Checked before dice() is used, since the module is read through a pointer on the
            // next lines. Breaking here also leaves lastTick at the reading of the last open
            // frame.
            if (!isOpen(kPagodanewKey)) {
                r.closedAtFrame = static_cast<size_t>(f);
                break;
            }
            const int64_t tick = dice()->timenum();
            // A face is taken when the counter moves, not when the picture changes, so two equal
            // faces in a row are both recorded. Ticks are about six frames apart, so sampling each
            // frame misses none. Ticks after 16 belong to the wait and draw no face.
            if (tick != seenTick && tick <= 16)
                r.faces.push_back(face());
            // count() tests false until the face is kept. The view and both labels are read in
            // that first frame, while the screen is still open to be read.
            if (!r.fixedAtFrame && dice()->count()) {
                r.fixedAtFrame = static_cast<size_t>(f);
                r.farViewAtFix = seen(kPagodanewKey, "panel_3");
                r.result199 = label("info199");
                r.result16 = label("info16");
            }
            seenTick = tick;
            r.lastTick = tick;
        }
        return r;
    }

    std::vector<int> drawn;
    size_t draws = 0;
};

TEST_F(PagodanewScreen, OpeningAsksForTheFloorAndTheAnswerWritesFloorAndCost) {
    // The constructor's opening has sent exactly one request to the tower, and it asks for the
    // floor.
    EXPECT_EQ(scriptsTo(kPagodanewTowerPath), std::vector<json>{json({{"actionid", "pagupdate"}})});
    EXPECT_TRUE(seen(kPagodanewKey, "panel_1"));
    EXPECT_FALSE(seen(kPagodanewKey, "panel_2"));
    EXPECT_FALSE(seen(kPagodanewKey, "panel_3"));
    struct Case {
        const char* what;
        json body;
        const char* floorLabel;
        const char* costLabel;
        double number;
    };
    // The cases run in order on one screen, so the floor carries over from one to the next: the
    // cases without a usable floor expect the 8 set before them. The cost does not carry over;
    // without a usable amount its label ends after the asterisk. The amount is the second value of
    // the first gold entry, so [[1, 20000], [2, 9]] shows 20000.
    const Case cases[] = {
        {"a floor and its cost",
         {{"level", 85}, {"data", {{"gold", {{1, 20000}, {2, 9}}}}}},
         "85层",
         "消耗金币*20000",
         85},
        {"a cost written as text", {{"level", 3}, {"data", {{"gold", {{1, "300"}}}}}}, "3层", "消耗金币*300", 3},
        {"no cost entry", {{"level", 4}, {"data", {{"gold", json::array()}}}}, "4层", "消耗金币*", 4},
        {"no cost list", {{"level", 5}, {"data", json::object()}}, "5层", "消耗金币*", 5},
        {"an entry without its amount", {{"level", 6}, {"data", {{"gold", {{1}}}}}}, "6层", "消耗金币*", 6},
        {"an entry that is no list", {{"level", 7}, {"data", {{"gold", {7}}}}}, "7层", "消耗金币*", 7},
        {"an amount of another kind", {{"level", 8}, {"data", {{"gold", {{1, {{"n", 1}}}}}}}}, "8层", "消耗金币*", 8},
        // No floor: the last one stays, and so does the comparison's.
        {"no floor", {{"data", {{"gold", {{1, 50}}}}}}, "8层", "消耗金币*50", 8},
        {"no data record", {{"level", 8}}, "8层", "消耗金币*", 8},
        {"a data record of another kind", {{"level", 8}, {"data", {{1, 50}}}}, "8层", "消耗金币*", 8},
        {"a floor of another kind",
         {{"level", json::array()}, {"data", {{"gold", {{1, 60}}}}}},
         "8层",
         "消耗金币*60",
         8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.body);
        EXPECT_EQ(label("datainfo1"), c.floorLabel);
        EXPECT_EQ(label("datainfo3"), c.costLabel);
        EXPECT_EQ(dice()->floorNumber(), c.number);
    }

    // Pushes of another type and other answers change nothing.
    const std::pair<std::string, std::string> others[] = {
        {"PanelApotheosize", R"({"cmd":"reqData","level":40,"data":{"gold":[[1,1]]}})"},
        {"PanelPagodanew", R"({"cmd":"fresh","level":40,"data":{"gold":[[1,1]]}})"},
        {"PanelPagodanew", R"({"cmd":"reqData","level":4)"},
        {"PanelPagodanew", R"([85,[[1,1]]])"},
    };
    // In turn: another push type, another cmd, JSON cut off before its closing brace, and a list
    // where a record is expected. The last case above left floor 8 and cost 60, and these must
    // still stand.
    for (const auto& [type, body] : others) {
        SCOPED_TRACE(body);
        push(type, body);
        frames(1);
        EXPECT_EQ(label("datainfo1"), "8层");
        EXPECT_EQ(label("datainfo3"), "消耗金币*60");
        EXPECT_EQ(dice()->floorNumber(), 8);
    }
}

TEST_F(PagodanewScreen, OnFloor85ThreeWaitsTenTicksAndFourShowsTheFarViewForThirty) {
    struct Case {
        int roll;
        bool far;
        int64_t closingTick;
    };
    // The far view needs floor plus roll above 88: 85 + 3 = 88 stays near and closes at tick 16 +
    // 10 = 26, while 85 + 4 = 89 goes far and closes at 16 + 30 = 46.
    const Case cases[] = {{3, false, 26}, {4, true, 46}, {1, false, 26}, {6, true, 46}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roll);
        // The roll of the case before has closed the screen, so every case after the first opens
        // it anew.
        if (!isOpen(kPagodanewKey)) {
            open(kPagodanewKey);
            frames(2);
        }
        // Drops the report of the case before; otherwise reports() would hold more than this
        // roll's value.
        forgetRequests();
        floor(85);
        // The case's roll is the sixteenth face, the one that must be kept. Keeping an earlier or
        // later draw's position would be noticed in the first three cases' reports or in the tick
        // readings.
        script({2, 5, 6, 1, 3, 4, 2, 5, 6, 1, 3, 4, 2, 5, 6, c.roll});
        const Roll r = press();
        // Both optionals are dereferenced below, so a roll that never settled or never closed has
        // to stop the test here.
        ASSERT_TRUE(r.fixedAtFrame);
        ASSERT_TRUE(r.closedAtFrame);
        EXPECT_EQ(r.farViewAtFix, c.far);
        // The counter's last reading while open is one short of the tick that closes.
        EXPECT_EQ(r.lastTick, c.closingTick - 1);
        // Sixteen faces 0.1 s apart, then the wait: 0.9 s after the kept face, or 2.9 s.
        const double fixedAt = static_cast<double>(*r.fixedAtFrame) / 60;
        const double waited = static_cast<double>(*r.closedAtFrame - *r.fixedAtFrame) / 60;
        EXPECT_NEAR(fixedAt, 1.5, 0.1);
        EXPECT_NEAR(waited, c.far ? 2.9 : 0.9, 0.1);
        EXPECT_EQ(reports(), std::vector<json>{json({{"actionid", "pagupdatenum"}, {"index", c.roll}})});
    }
}

TEST_F(PagodanewScreen, TheValueSentIsTheLastFaceShownAndTheOneInBothLabels) {
    floor(10);
    // Sixteen faces, one for each tick. The two ones in the middle check that an equal face drawn
    // twice still counts as two ticks.
    const std::vector<int> faces = {6, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 1, 2, 3, 5};
    script(faces);
    const Roll r = press();
    ASSERT_EQ(r.faces.size(), 16u);
    for (size_t i = 0; i < faces.size(); ++i)
        EXPECT_EQ(r.faces[i], "PanelPagodanew_sz" + std::to_string(faces[i])) << "tick " << i + 1;
    EXPECT_EQ(r.result199, "你当前摇中:5点");
    EXPECT_EQ(r.result16, "你当前摇中:5点");
    EXPECT_EQ(reports(), std::vector<json>{json({{"actionid", "pagupdatenum"}, {"index", 5}})});
    // The kept face is reported once, whatever the wait does.
    EXPECT_TRUE(r.closedAtFrame);
}

TEST_F(PagodanewScreen, AnAnswerDuringTheRollMovesTheFloorTheTopIsMeasuredFrom) {
    struct Case {
        int before, during, roll;
        bool far;
    };
    // Each pair of floors tells the old floor from the new one. 80 + 4 = 84 would be near, but 85
    // + 4 = 89 is far; 85 + 4 would be far, but 10 + 4 = 14 is near. From 84 a four gives 88 and
    // stays near, a five gives 89. A before of 0 means no answer arrives ahead of the roll.
    const Case cases[] = {{80, 85, 4, true}, {85, 10, 4, false}, {0, 84, 4, false}, {0, 84, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.during));
        if (!isOpen(kPagodanewKey)) {
            open(kPagodanewKey);
            frames(2);
        }
        if (c.before)
            floor(c.before);
        // One face repeats for the whole roll, so the kept value is known whichever tick is looked
        // at.
        script({c.roll});
        tapThrough(widget(kPagodanewKey, "Button2"));
        seconds(0.5);
        ASSERT_FALSE(dice()->count());
        floor(c.during);
        EXPECT_EQ(label("datainfo1"), std::to_string(c.during) + "层");
        // About 1.7 s after the tap: past the kept face at 1.5 s, but before the near wait ends at
        // about 2.4 s, so the view can be read in both outcomes. The 4 s further down also outlast
        // the far wait.
        seconds(1.2);
        ASSERT_TRUE(isOpen(kPagodanewKey));
        ASSERT_EQ(dice()->count(), c.roll);
        EXPECT_EQ(seen(kPagodanewKey, "panel_3"), c.far);
        seconds(4);
        EXPECT_FALSE(isOpen(kPagodanewKey));
    }
}

TEST_F(PagodanewScreen, ARollStartedBeforeAnyAnswerMeasuresFromFloorZero) {
    // 0 + 6 = 6 is far below the limit, so even the highest face takes the short wait, and the
    // last reading is 25, one short of tick 26.
    script({6});
    const Roll r = press();
    ASSERT_TRUE(r.fixedAtFrame);
    EXPECT_FALSE(r.farViewAtFix);
    EXPECT_EQ(r.lastTick, 25);
}

TEST_F(PagodanewScreen, LeavingDuringTheRollReportsNoRoll) {
    struct Case {
        const char* button;
        std::vector<json> town;
    };
    const Case cases[] = {
        {"Button1", {json({{"actionid", "useRandomhuicheng"}})}},
        {"Button3", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        if (!isOpen(kPagodanewKey)) {
            open(kPagodanewKey);
            frames(2);
        }
        floor(85);
        script({4});
        // Cleared after the opening and the floor answer, so the counts below cover just the roll
        // and the leaving.
        forgetRequests();
        events.clear();
        tapThrough(widget(kPagodanewKey, "Button2"));
        // The roll is under way at 0.7 s, and no face is kept before about 1.5 s.
        seconds(0.7);
        ASSERT_TRUE(dice()->timenum() > 0);
        tapThrough(widget(kPagodanewKey, c.button));
        frames(1);
        EXPECT_FALSE(isOpen(kPagodanewKey));
        auto closes = named(Notify::EVENT_CLOSE_PANEL);
        // Exactly one close event, and an assertion because the first element is read next.
        ASSERT_EQ(closes.size(), 1u);
        EXPECT_EQ(closes[0].get<std::string>("str"), kPagodanewKey);
        // Waits well past the moment the face would have been kept, so a roll still running after
        // the close would show up as a report.
        seconds(3);
        EXPECT_EQ(reports(), std::vector<json>{});
        EXPECT_EQ(scriptsTo(kPagodanewTownPath), c.town);
        // Nothing else went out: no roll, no second return.
        EXPECT_EQ(screenScripts().size(), c.town.size());
    }
}

TEST_F(PagodanewScreen, TheRollButtonServesOneRollPerOpening) {
    floor(20);
    script({2});
    auto roll = widget<host::Button>(kPagodanewKey, "Button2");
    ASSERT_TRUE(roll);
    forgetRequests();
    tapThrough(roll);
    frames(1);
    EXPECT_FALSE(roll->isEnabled());
    // Pressed again during the roll and again once the value is kept.
    seconds(0.5);
    tapThrough(roll);
    // About 1.57 s after the first tap: the face is kept, and 20 + 2 = 22 takes the short wait, so
    // the screen is still open for the third tap.
    seconds(1.05);
    ASSERT_TRUE(isOpen(kPagodanewKey));
    ASSERT_TRUE(dice()->count());
    tapThrough(roll);
    frames(3);
    EXPECT_EQ(reports(), std::vector<json>{json({{"actionid", "pagupdatenum"}, {"index", 2}})});
    // The one request is the report itself, so the two extra taps sent nothing.
    EXPECT_EQ(screenScripts().size(), 1u);
    seconds(2);
    EXPECT_FALSE(isOpen(kPagodanewKey));

    // A new opening starts the counter again and rolls again.
    open(kPagodanewKey);
    frames(2);
    EXPECT_EQ(dice()->timenum(), 0);
    EXPECT_FALSE(dice()->count());
    EXPECT_TRUE(widget(kPagodanewKey, "Button2")->isEnabled());
    script({5});
    const Roll r = press();
    EXPECT_TRUE(r.fixedAtFrame);
    // The first roll's report is still in the list, as requests were not forgotten in between; the
    // second one is at the back.
    EXPECT_EQ(reports().back(), json({{"actionid", "pagupdatenum"}, {"index", 5}}));
}

TEST_F(PagodanewScreen, ButtonsPlayTheClickSound) {
    screentest::PlayedSounds sounds;
    script({1});
    tapThrough(widget(kPagodanewKey, "Button2"));
    frames(1);
    // This button closes the screen, so it has to be opened again before the third button can be
    // tapped.
    tapThrough(widget(kPagodanewKey, "Button3"));
    frames(1);
    open(kPagodanewKey);
    frames(2);
    tapThrough(widget(kPagodanewKey, "Button1"));
    frames(1);
    // One click for each of the three taps; opening the screen adds none.
    EXPECT_EQ(sounds.files(), (std::vector<std::string>(3, "sound/click.mp3")));
}

// A fixture of its own, because here the dice screen must not be open before the test begins.
class IconboxScreen : public screentest::ScreenFixture {};

TEST_F(IconboxScreen, ThePictureOpensTheDiceScreenInItsPlace) {
    screentest::PlayedSounds sounds;
    open(kIconboxKey);
    frames(1);
    ASSERT_TRUE(isOpen(kIconboxKey));
    auto picture = widget(kIconboxKey, "PanelIconbox_tp1");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->isTouchEnabled());
    for (const auto& [path, body] : scripts())
        EXPECT_EQ(path, "gui.moduleGuide.checkGuide") << "the icon asks nothing: " << body.dump();
    // Drops the icon's own opening event, so the order checked below starts with the tap.
    events.clear();
    tapThrough(picture);
    completeAtlas(kPagodanewKey);
    frames(2);
    EXPECT_TRUE(isOpen(kPagodanewKey));
    EXPECT_FALSE(isOpen(kIconboxKey));
    // The order matters as well as the pair: the dice screen's opening is announced before the
    // icon's close.
    std::vector<std::pair<std::string, std::string>> order;
    for (const auto& e : events)
        if (e.name == Notify::EVENT_OPEN_PANEL || e.name == Notify::EVENT_CLOSE_PANEL)
            order.emplace_back(e.name, e.get<std::string>("str"));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {std::string(Notify::EVENT_OPEN_PANEL), kPagodanewKey}, {std::string(Notify::EVENT_CLOSE_PANEL), kIconboxKey}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(sounds.files(), std::vector<std::string>{}) << "a picture plays no click";
    // The floor request comes from the dice screen's opening; before the tap the loop above found
    // no such request.
    EXPECT_EQ(scriptsTo(kPagodanewTowerPath), std::vector<json>{json({{"actionid", "pagupdate"}})});
}

TEST_F(IconboxScreen, TheServerOpensTheIconByKey) {
    push("open", json({{"name", kIconboxKey}}));
    completeAtlas(kIconboxKey);
    frames(2);
    EXPECT_TRUE(isOpen(kIconboxKey));
    EXPECT_TRUE(seen(kIconboxKey, "PanelIconbox_tp1"));
}

} // namespace panel_iconbox_test
