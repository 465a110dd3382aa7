// The wing upgrade: the opening request, single attempts, automatic training on the virtual clock
// (its pace, and each way it stops), the success effect that waits for a drawn reply, the previews
// by tier, the bar, labels and tier names, the clean-up countdown on the device's local clock,
// replies dropped for a missing field, and the help shown while its button is held.
#include "app/panels/looks/PanelWing.h"

#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/UILoadingBar.h"
#include "host/Button.h"
#include "host/Clock.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_wing_test {

using nlohmann::json;

constexpr const char* kWing = "menu_wing";
// sent() reads requests by this path, so upgrades() and the whole-list comparisons see only what
// was addressed to this panel.
constexpr const char* kWingPath = "gui.PanelWing.onPanelData";
// 2024-03-05 00:00:00 in the fixture's zone (UTC+8).
constexpr int64_t kWingLocalMidnight = 1709568000;

// Each test starts with the panel open, its opening request already sent and no reply received
// yet. Tests that count or compare later requests therefore call forgetRequests() first, and tests
// that need a drawn panel call update() first.
class WingScreen : public screentest::ScreenFixture {
protected:
    // The pictures are registered before open(), because the training button already shows its
    // effect before any reply. The name prefixes are what the assertions look for: tier 7 is
    // registered as 521008 with prefix "tier7_", and its preview is then expected to show
    // "tier7_00".
    WingScreen() {
        for (int64_t t = 0; t <= 22; ++t)
            device.atlas(AVATAR_RES::EFFECT, 521001 + t, "tier" + std::to_string(t) + "_");
        device.atlas(AVATAR_RES::EFFECT, 50020, "success_");
        device.atlas(AVATAR_RES::EFFECT, 300031, "btnfx_");
        open(kWing);
        frames(1);
    }

    // A complete reply; changes replace or add fields.
    static json reply(const json& changes = json::object()) {
        // The defaults describe a panel in mid-progress: tier 4 with a blessing of 30 out of 120
        // shows the clean-up countdown, isaction 0 asks for no success effect, and nostuff 0 lets
        // training go on. Tests depend on these values when they pass only the fields they care
        // about.
        json body{{"cmd", "update"},
                  {"wingLv", 4},
                  {"levelName", 3},
                  {"isaction", 0},
                  {"blessvalue", 30},
                  {"maxValue", 120},
                  {"num_of_lingyu", 3},
                  {"need_num_of_lingyu", 10},
                  {"wingAttr", json::array({"a1", "a2", "a3", "a4", "a5"})},
                  {"nextAttr", json::array({"b1", "b2", "b3", "b4", "b5"})},
                  {"nostuff", 0}};
        // A change replaces the whole value of its key, so a shorter array is not padded from the
        // default one. Null is stored as a value, so a test that wants a field absent has to erase
        // it from the result.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            body[it.key()] = it.value();
        return body;
    }
    // The frame after the push gives the panel time to take in the reply before the caller reads
    // any widget.
    void update(const json& changes = json::object()) {
        push("PanelWing", reply(changes));
        frames(1);
    }

    PanelWing* screen() const { return module<PanelWing>(kWing); }
    host::WidgetPtr root() { return widget(kWing, "PanelWing"); }
    std::vector<json> sent() { return scriptsTo(kWingPath); }
    // Counts since the last forgetRequests(). Requests with another actionid, such as the opening
    // "panel", are left out, and so is one that has no actionid.
    int upgrades() {
        int n = 0;
        for (const auto& body : sent())
            if (body.value("actionid", "") == "upgrade")
                ++n;
        return n;
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kWing, name);
        return t ? t->getString() : "<none>";
    }
    std::string trainTitle() {
        auto b = widget<host::Button>(kWing, "btn_upgrade_ato");
        return b ? b->getTitleText() : "<none>";
    }
    void tap(const std::string& name) {
        utiltest::tapThrough(widget(kWing, name));
        frames(1);
    }
    // The cast gives null both for a null node and for a node that is no sprite, so callers can
    // pass the result of getChildByName() unchecked.
    static std::string shows(const host::NodePtr& node) {
        auto s = std::dynamic_pointer_cast<host::Sprite>(node);
        return s ? s->getPictureName() : "<no sprite>";
    }
    // The preview sprite of a holder, when drawn.
    std::string preview(const char* holderName, const char* sprite) {
        auto h = widget(kWing, holderName);
        auto s = h ? h->getChildByName(sprite) : nullptr;
        if (!s)
            return "<none>";
        return s->isVisible() ? shows(s) : "<hidden>";
    }
    // One-shot success sprites on the root.
    int successSprites() {
        // Only direct children of the root are looked at, and visibility is ignored, so a finished
        // effect has to leave the root before the count drops back to 0. The rfind with position 0
        // is a prefix test.
        int n = 0;
        if (auto r = root())
            for (const auto& child : r->getChildren())
                if (shows(child).rfind("success_", 0) == 0)
                    ++n;
        return n;
    }
    // Frames from each upgrade request to the next, for the given number of steps, counted from
    // the next request that goes out.
    std::vector<int> stepGaps(int steps) {
        // The first request seen only starts the count, since the wait before it began at an
        // arbitrary moment. N gaps therefore take N + 1 new requests.
        std::vector<int> gaps;
        int seen = upgrades(), since = 0;
        bool counting = false;
        // The frame limit ends the loop even when training has stopped. At about 18 frames a step,
        // 100 frames per step is ample: 8 steps may take up to 900 frames. Running out returns
        // fewer gaps than asked for, which expectThreeTenths() reports.
        for (int f = 0; f < 100 * (steps + 1) && static_cast<int>(gaps.size()) < steps; ++f) {
            frames(1);
            ++since;
            const int n = upgrades();
            if (n != seen) {
                // Two requests within one frame would mean that two chains of steps are running
                // side by side.
                EXPECT_EQ(n, seen + 1) << "one request per step";
                if (counting)
                    gaps.push_back(since);
                counting = true;
                seen = n;
                since = 0;
            }
        }
        return gaps;
    }
    static void expectThreeTenths(const std::vector<int>& gaps, int steps) {
        // A failed ASSERT leaves only this helper, not the test that called it. It comes first
        // because an empty list would otherwise pass the loop without checking anything.
        ASSERT_EQ(static_cast<int>(gaps.size()), steps);
        for (int g : gaps) {
            // 0.3 s at 60 frames a second, give or take the frame a delay starts on.
            EXPECT_GE(g, 17);
            EXPECT_LE(g, 20);
        }
    }

    screentest::DeviceFiles device;
};

TEST_F(WingScreen, OpeningAsksForThePanelAndTheLayoutShowsUntilTheFirstReply) {
    ASSERT_TRUE(isOpen(kWing));
    // Comparing the whole list also proves that opening sends nothing besides this one request.
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "panel"}})});
    EXPECT_FALSE(seen(kWing, "btn_upgrade"));
    EXPECT_FALSE(seen(kWing, "progressBar"));
    EXPECT_FALSE(seen(kWing, "clean_tip"));
    EXPECT_EQ(trainTitle(), "自动培养");
    auto bar = widget<UILoadingBar>(kWing, "progressBar");
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->getLabel());
    EXPECT_FALSE(bar->getLabel()->isVisible()) << "the bar's own label is hidden";
    update();
    EXPECT_TRUE(seen(kWing, "btn_upgrade"));
    EXPECT_TRUE(seen(kWing, "progressBar"));
}

TEST_F(WingScreen, UpgradeButtonSendsOneAttemptPerTap) {
    update();
    forgetRequests();
    screentest::PlayedSounds sounds;
    tap("btn_upgrade");
    tap("btn_upgrade");
    // Single attempts and training steps send the same body; the training test below expects param
    // to be false as well.
    const json attempt{{"actionid", "upgrade"}, {"param", false}};
    EXPECT_EQ(sent(), (std::vector<json>{attempt, attempt})) << "nothing is held back while a request is out";
    EXPECT_EQ(sounds.files(), (std::vector<std::string>{"sound/btnclick.mp3", "sound/btnclick.mp3"}));
    EXPECT_FALSE(screen()->training());
}

TEST_F(WingScreen, TrainingBeforeAnyReplySendsEveryThreeTenthsUntilTheFirstReply) {
    forgetRequests();
    tap("btn_upgrade_ato");
    EXPECT_TRUE(screen()->training());
    EXPECT_EQ(trainTitle(), "停止培养");
    EXPECT_EQ(upgrades(), 1) << "the tap runs the first step at once";
    // The request sent by the tap is already counted when stepGaps() starts, so measuring begins
    // at the second step.
    expectThreeTenths(stepGaps(8), 8);
    EXPECT_EQ(sent().back(), json({{"actionid", "upgrade"}, {"param", false}}));

    update();
    // Before any reply the panel has no tier to compare with, so whatever tier arrives first
    // counts as a change and ends training.
    EXPECT_FALSE(screen()->training()) << "the first reply is a new tier";
    EXPECT_EQ(trainTitle(), "自动培养");
    const int before = upgrades();
    // At 0.3 s a step, 1.5 s would hold about five further requests if training were still
    // running.
    seconds(1.5);
    EXPECT_EQ(upgrades(), before);
}

TEST_F(WingScreen, TrainingKeepsItsPaceAcrossRepliesOfTheSameTier) {
    update();
    forgetRequests();
    tap("btn_upgrade_ato");
    expectThreeTenths(stepGaps(3), 3);
    update({{"blessvalue", 40}});
    EXPECT_TRUE(screen()->training());
    // Measuring starts again at the next request, so the moment at which the reply arrived does
    // not distort the gaps.
    expectThreeTenths(stepGaps(4), 4);
}

// A step sends its request first and looks at the last push afterwards. A lack reported between
// two steps therefore costs one more request before training ends. The second case shows that
// nostuff is read from a push whose cmd is not "update" too.
TEST_F(WingScreen, ALackOfMaterialLetsOneMoreRequestGoThenStops) {
    const struct {
        const char* what;
        json push;
    } cases[] = {
        {"an update reply", reply({{"nostuff", 1}})},
        {"a push of another cmd", json{{"cmd", "notice"}, {"nostuff", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the nostuff left by the previous case; otherwise the tap would send once and stop
        // at once, and the ASSERT on training() would fail.
        update({{"nostuff", 0}});
        forgetRequests();
        tap("btn_upgrade_ato");
        ASSERT_TRUE(screen()->training());
        // Five frames are well short of the 18 or so in a step, so the push lands while the next
        // step is still waiting.
        frames(5);
        push("PanelWing", c.push);
        frames(1);
        const int before = upgrades();
        seconds(1.5);
        EXPECT_EQ(upgrades(), before + 1) << "the waiting step still sends";
        EXPECT_FALSE(screen()->training());
        EXPECT_EQ(trainTitle(), "自动培养");
    }
}

TEST_F(WingScreen, TrainingStartedWhileMaterialLacksSendsExactlyOnce) {
    update({{"nostuff", 1}});
    forgetRequests();
    tap("btn_upgrade_ato");
    // Same order as above, but the lack is known beforehand: the step run by the tap sends, finds
    // nostuff set and ends training within the tap itself.
    EXPECT_EQ(upgrades(), 1);
    EXPECT_FALSE(screen()->training());
    EXPECT_EQ(trainTitle(), "自动培养");
    seconds(1.5);
    EXPECT_EQ(upgrades(), 1);
}

// A change of tier in either direction stops training, so a drop from 4 to 3 does it just as a
// rise to 5 does.
TEST_F(WingScreen, ANewTierStopsTrainingAndTheSameTierDoesNot) {
    const struct {
        int64_t tier;
        bool goesOn;
    } cases[] = {{4, true}, {5, false}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tier);
        // Puts the tier back to 4 before the tap. Sent after it, the change from the previous
        // case's tier would itself stop training.
        update({{"wingLv", 4}});
        tap("btn_upgrade_ato");
        ASSERT_TRUE(screen()->training());
        seconds(0.5);
        update({{"wingLv", c.tier}});
        EXPECT_EQ(screen()->training(), c.goesOn);
        EXPECT_EQ(trainTitle(), c.goesOn ? "停止培养" : "自动培养");
        const int before = upgrades();
        seconds(1.2);
        if (c.goesOn) {
            // 1.2 s holds four steps of 0.3 s; asking for three leaves room for where in a step
            // the wait begins.
            EXPECT_GE(upgrades(), before + 3);
        } else {
            EXPECT_EQ(upgrades(), before);
        }
        // The button toggles, so training left on by this case would make the next case's first
        // tap stop it.
        if (screen()->training())
            tap("btn_upgrade_ato");
    }
}

TEST_F(WingScreen, ASecondTapStopsAndAQuickRestartKeepsOneStepWaiting) {
    update();
    forgetRequests();
    tap("btn_upgrade_ato");
    frames(3);
    tap("btn_upgrade_ato");
    EXPECT_FALSE(screen()->training());
    EXPECT_EQ(trainTitle(), "自动培养");
    seconds(1);
    EXPECT_EQ(upgrades(), 1) << "the waiting step finds training off";

    // Stops and restarts before the waiting step is due. That step finds training on again, so if
    // the restart had added a second waiting step, two chains would run and the gaps would come
    // out shorter than 17 frames or two requests would share a frame.
    tap("btn_upgrade_ato");
    frames(5);
    tap("btn_upgrade_ato");
    tap("btn_upgrade_ato");
    EXPECT_TRUE(screen()->training());
    forgetRequests();
    expectThreeTenths(stepGaps(6), 6);
}

TEST_F(WingScreen, ClosingStopsTrainingAndItsWaitingStep) {
    update();
    tap("btn_upgrade_ato");
    frames(4);
    close(kWing);
    frames(1);
    ASSERT_FALSE(isOpen(kWing));
    // Forgotten after the close, so the count covers only what a surviving step would send.
    forgetRequests();
    seconds(1.5);
    EXPECT_EQ(upgrades(), 0);
}

// A reply with isaction 1 plays the effect only when another reply has been drawn since opening.
// One that comes first is not saved up for later, yet it does count as that drawn reply, as the
// second opening shows.
TEST_F(WingScreen, TheSuccessEffectWaitsForOneDrawnReply) {
    update({{"isaction", 1}});
    EXPECT_EQ(successSprites(), 0) << "never on the first reply after opening";
    update({{"isaction", 0}});
    EXPECT_EQ(successSprites(), 0);
    update({{"isaction", 1}});
    EXPECT_EQ(successSprites(), 1);
    seconds(1);
    EXPECT_EQ(successSprites(), 0) << "it plays once and goes";

    // Each opening starts afresh.
    close(kWing);
    frames(1);
    open(kWing);
    frames(1);
    update({{"isaction", 1}});
    EXPECT_EQ(successSprites(), 0);
    update({{"isaction", 1}});
    EXPECT_EQ(successSprites(), 1);
}

// Whole tiers from 0 to 22 have a picture, and the next preview shows tier + 1. At 22 the next
// would be 23, so only that side is hidden. At -1 both are hidden, although -1 + 1 would be a
// valid tier. Fractions and huge numbers hide both, while a number sent as text is accepted.
TEST_F(WingScreen, PreviewsShowTheTierAndTheNextOne) {
    const struct {
        json tier;
        const char* now;
        const char* next;
    } cases[] = {
        {0, "tier0_00", "tier1_00"},   {21, "tier21_00", "tier22_00"},  {22, "tier22_00", "<hidden>"},
        {7, "tier7_00", "tier8_00"},   {23, "<hidden>", "<hidden>"},    {-1, "<hidden>", "<hidden>"},
        {2.5, "<hidden>", "<hidden>"}, {1e300, "<hidden>", "<hidden>"}, {"5", "tier5_00", "tier6_00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tier.dump());
        update({{"wingLv", c.tier}});
        EXPECT_EQ(preview("img_wing_view", "img_wing"), c.now);
        EXPECT_EQ(preview("img_wing_view2", "img_wingr"), c.next);
    }
    auto holder = widget(kWing, "img_wing_view");
    ASSERT_TRUE(holder);
    int sprites = 0;
    for (const auto& child : holder->getChildren())
        sprites += child && child->getName() == "img_wing";
    EXPECT_EQ(sprites, 1) << "made once, reused";
}

// The label prints the blessing as received, while the bar takes the smaller of blessing and
// maximum: 150 of 100 gives 100 of 100. With a maximum of 0 the bar runs to 100 instead, so 7 of 0
// gives 0 of 100.
TEST_F(WingScreen, BarLabelsAndAttributes) {
    const struct {
        double bless, max;
        const char* label;
        double barValue, barMax;
    } cases[] = {
        {30, 120, "30", 30, 120},
        {150, 100, "150", 100, 100}, // above the maximum: shown as it came, the bar full
        {0, 50, "0", 0, 50},
        {7, 0, "7", 0, 100}, // the smaller of the two, over a maximum of 100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        update({{"blessvalue", c.bless}, {"maxValue", c.max}});
        EXPECT_EQ(label("label_progressbar"), c.label);
        auto bar = widget<UILoadingBar>(kWing, "progressBar");
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->getValue(), c.barValue);
        EXPECT_EQ(bar->getMax(), c.barMax);
    }

    // The three labels on each side read elements 0, 3 and 4 of their array; elements 1 and 2 are
    // not shown in them. Numbers are turned into text, and nextAttr has only four elements here,
    // which leaves its last label empty.
    update({{"num_of_lingyu", 3},
            {"need_num_of_lingyu", 10},
            {"wingAttr", json::array({"攻击 10-20", "x", "y", "防御 5", 2.5})},
            {"nextAttr", json::array({7, 8, 9, "魔防 6"})}});
    EXPECT_EQ(label("Txt_lingyu"), "3/10");
    EXPECT_EQ(label("txt_mdc_now"), "攻击 10-20");
    EXPECT_EQ(label("txt_mac_now"), "防御 5");
    EXPECT_EQ(label("txt_mmac_now"), "2.5");
    EXPECT_EQ(label("txt_mdc_next"), "7");
    EXPECT_EQ(label("txt_mac_next"), "魔防 6");
    EXPECT_EQ(label("txt_mmac_next"), "") << "a missing element is empty";
    // An empty array still counts as a present field, so the reply is drawn and the earlier texts
    // are cleared.
    update({{"wingAttr", json::array()}, {"nextAttr", json::array({json::object(), nullptr})}});
    EXPECT_EQ(label("txt_mdc_now"), "");
    EXPECT_EQ(label("txt_mdc_next"), "") << "an element that is no text or number";
}

// The left label names the level and the right one the level after it, with a separate text from
// 21 upwards. A level without a name keeps only the suffix. The largest 64-bit value guards the
// order of work: adding 1 before checking the range would overflow.
TEST_F(WingScreen, TierLabelsByLevelName) {
    const struct {
        json levelName;
        const char* left;
        const char* right;
    } cases[] = {
        {0, "体验", "一阶"},
        {1, "一阶", "二阶"},
        {20, "二十阶", "二十一阶"},
        {21, "二十一阶", "已满阶"},
        {22, "阶", "已满阶"},
        {-3, "阶", "阶"},
        {9223372036854775807LL, "阶", "已满阶"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelName.dump());
        update({{"levelName", c.levelName}});
        EXPECT_EQ(label("level_left"), c.left);
        EXPECT_EQ(label("level_right"), c.right);
    }
}

// The countdown runs to the next 06:00 local time and leaves out units that are zero. At 23:30:15
// there are 29 min 45 s to midnight plus 6 hours; at exactly 06:00:00 a full day remains, not
// zero.
TEST_F(WingScreen, CleanUpCountdownReadsTheLocalClock) {
    const struct {
        int h, m, s;
        const char* text;
    } cases[] = {
        {5, 59, 59, "祝福值清理倒计时:1秒"}, {6, 0, 0, "祝福值清理倒计时:1天"},
        {4, 0, 0, "祝福值清理倒计时:2时"},   {23, 30, 15, "祝福值清理倒计时:6时29分45秒"},
        {0, 0, 0, "祝福值清理倒计时:6时"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The clock is set before update(), because the remaining time is worked out when the
        // reply is drawn.
        host::Clock::setWallSeconds(kWingLocalMidnight + c.h * 3600 + c.m * 60 + c.s);
        update();
        EXPECT_TRUE(seen(kWing, "clean_tip"));
        EXPECT_EQ(label("clean_tip"), c.text);
    }
}

TEST_F(WingScreen, CountdownTicksAndStartsOverAfterSix) {
    host::Clock::setWallSeconds(kWingLocalMidnight + 6 * 3600 - 2);
    update();
    EXPECT_EQ(label("clean_tip"), "祝福值清理倒计时:2秒");
    const char* after[] = {"祝福值清理倒计时:1秒", "祝福值清理倒计时:", "祝福值清理倒计时:23时59分59秒"};
    for (const char* text : after) {
        // Slightly more than a second, so each pass crosses exactly one tick; three passes make
        // 3.15 s, still short of a fourth. At zero all units drop out and only the prefix is left,
        // and the next tick shows a day less one second.
        seconds(1.05);
        EXPECT_EQ(label("clean_tip"), text);
    }
    // A later redraw replaces the countdown rather than adding one.
    update();
    auto tip = widget(kWing, "clean_tip");
    ASSERT_TRUE(tip);
    // A countdown left over from the earlier draw would go on writing to the same label beside the
    // new one.
    EXPECT_EQ(tip->getNumberOfRunningActions(), 1u);
}

// Tier 4 is the lowest that shows the countdown, in line with the help text, which says tiers 1 to
// 3 keep their blessing. A blessing of 50 with a maximum of 0 hides it too, just as the bar then
// stands at 0.
TEST_F(WingScreen, CountdownOnlyAboveTierThreeWithABlessing) {
    const struct {
        int64_t tier;
        double bless, max;
        bool shown;
    } cases[] = {
        {3, 50, 100, false}, {4, 0, 100, false}, {4, 1, 100, true}, {4, 50, 0, false}, {22, 500, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tier);
        update({{"wingLv", c.tier}, {"blessvalue", c.bless}, {"maxValue", c.max}});
        EXPECT_EQ(seen(kWing, "clean_tip"), c.shown);
    }
}

TEST_F(WingScreen, AReplyMissingAFieldIsNotDrawnAtAll) {
    update({{"levelName", 2}, {"wingLv", 6}});
    ASSERT_EQ(label("level_left"), "二阶");
    const char* fields[] = {"wingLv",   "levelName",     "isaction", "blessvalue", "maxValue",
                            "wingAttr", "num_of_lingyu", "nostuff",  "nextAttr",   "need_num_of_lingyu"};
    for (const char* field : fields) {
        SCOPED_TRACE(field);
        // Every value here differs from the drawn reply, so a partly drawn one would show: as
        // another level name, as tier 8 instead of 6, or through nostuff once training starts.
        // Checking both label and tier covers the rounds in which one of those two fields is
        // itself the one removed.
        json body = reply({{"levelName", 9}, {"wingLv", 8}, {"nostuff", 1}});
        body.erase(field);
        push("PanelWing", body);
        // A field that is present but null is treated like a missing one.
        body[field] = nullptr;
        push("PanelWing", body);
        frames(1);
        EXPECT_EQ(label("level_left"), "二阶");
        EXPECT_EQ(screen()->drawnTier(), 6.0);
    }
    // One wrong kind is enough to drop the whole reply. Text that is no number fails for wingLv
    // although "5" is accepted, and a levelName beyond the integer range fails although an
    // oversized wingLv is drawn with its previews hidden.
    const struct {
        const char* field;
        json value;
    } wrongKinds[] = {{"wingLv", "六"},    {"blessvalue", json::object()}, {"wingAttr", "a1,a2"}, {"nextAttr", 5},
                      {"levelName", 1e30}, {"isaction", json::array()}};
    for (const auto& w : wrongKinds) {
        SCOPED_TRACE(w.field);
        json body = reply({{"levelName", 9}});
        body[w.field] = w.value;
        push("PanelWing", body);
        frames(1);
        EXPECT_EQ(label("level_left"), "二阶");
    }
    // Nor does a dropped reply stand as the last push that training reads.
    forgetRequests();
    tap("btn_upgrade_ato");
    seconds(0.7);
    EXPECT_TRUE(screen()->training());
    // One request from the tap and two from the steps at about 0.3 s and 0.6 s. Had the nostuff of
    // a dropped reply been kept, the first step would have ended training.
    EXPECT_GE(upgrades(), 3);
    tap("btn_upgrade_ato");

    // A complete reply is still drawn after all the dropped ones.
    update({{"levelName", 9}});
    EXPECT_EQ(label("level_left"), "九阶");
}

// The type has to match in full, so a longer name with the same beginning is ignored. Plain text,
// a JSON array and a cmd that is not a string are ignored as well, and the panel stays open.
TEST_F(WingScreen, PushesOfAnotherTypeOrNoJsonChangeNothing) {
    update({{"levelName", 2}});
    push("PanelWingX", reply({{"levelName", 7}}));
    push("PanelDress", reply({{"levelName", 7}}));
    push("PanelWing", std::string("update"));
    push("PanelWing", std::string("[1,2,3]"));
    push("PanelWing", json{{"cmd", 5}, {"levelName", 7}});
    frames(1);
    EXPECT_EQ(label("level_left"), "二阶");
    EXPECT_TRUE(isOpen(kWing));
}

TEST_F(WingScreen, EffectsOnTheTrainingButtonAndTheRoot) {
    auto train = widget(kWing, "btn_upgrade_ato");
    ASSERT_TRUE(train);
    EXPECT_EQ(shows(train->getChildByName("spriteEffect")), "btnfx_00");
    EXPECT_FALSE(root()->getChildByName("spriteEffect")) << "the root's effect comes with a reply";
    // Two replies, so that an effect added per draw instead of once would be counted twice.
    update();
    update();
    int effects = 0;
    for (const auto& child : root()->getChildren())
        effects += child && child->getName() == "spriteEffect";
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(shows(root()->getChildByName("spriteEffect")), "btnfx_00");
}

TEST_F(WingScreen, HoldingTheHelpButtonShowsTheDescription) {
    auto ask = widget(kWing, "Button_ask");
    ASSERT_TRUE(ask);
    EXPECT_TRUE(ask->getChildByName("img_bln")) << "the help button pulses";
    const std::vector<std::string> lines = {
        "<font color=#E7BA52 size=18>翅膀升阶说明</font>",
        "<font color=#f1e8d0>1.翅膀升阶失败后会产生祝福值,提高下次升阶成功率，</font>",
        "<font color=#ff0000>2.祝福值每天早上6点清空(1、2、3阶翅膀升级祝福值不清零)</font>",
        "<font color=#f1e8d0>3.祝福值越高,翅膀升阶的成功率越高,当祝福值达到满值时,翅膀升阶将100%成功</font>",
    };
    const host::Size s = ask->getContentSize();
    // Touches are given in world coordinates, so the button's centre is converted from its own
    // space first.
    const host::Vec2 at = ask->convertToWorldSpace({s.width / 2, s.height / 2});
    auto& touches = host::TouchDispatcher::shared();
    touches.touchBegan(1, at);
    frames(1);
    auto raised = named(Notify::EVENT_PANEL_ON_ALERT);
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.back().get<std::string>("panel"), "tips");
    // Compared as a whole, so wording, markup and the order of the lines all count.
    EXPECT_EQ(raised.back().fields["infoTable"], json(lines));
    touches.touchEnded(1, at);
    frames(1);
    raised = named(Notify::EVENT_PANEL_ON_ALERT);
    // Letting go raises the same event again, this time with "all" as its panel.
    EXPECT_EQ(raised.back().get<std::string>("panel"), "all");
    EXPECT_EQ(sent().size(), 1u) << "only the opening request";
}

// The id is 521001 plus the tier, with no value outside 0 to 22. The -0.5 case requires the range
// check to come before any conversion to an integer, since truncation would turn it into tier 0.
TEST(PanelWingRules, PreviewEffectIds) {
    EXPECT_EQ(PanelWing::previewEffect(0), 521001);
    EXPECT_EQ(PanelWing::previewEffect(22), 521023);
    EXPECT_EQ(PanelWing::previewEffect(23), std::nullopt);
    EXPECT_EQ(PanelWing::previewEffect(-0.5), std::nullopt);
}

} // namespace panel_wing_test
