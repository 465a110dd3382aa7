// The sign-in screens. The seven-day list: the opening requests, the list built after every push
// once its three parts are held, the signable day chosen as its cell fills, the state texts of a
// tapped day, the days signed and the day's awards (slots past them emptied), the sign-in that
// closes the screen, and pushes it does not take. The daily pop-up: its opening request, the
// signed-today mark, the days signed and the awards with their two glows, the sign-in, and the
// answer that opens the seven-day list. Both layouts and their named nodes.
#include "app/panels/events/Panelmeiriqiandao.h"
#include "app/panels/events/Panelmeiriqiandao1.h"

#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/HostBindings.h"
#include "core/NativeCore.h"
#include "core/SpriteFrameManager.h"
#include "host/Button.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/RichText.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panelmeiriqiandao_test {

using nlohmann::json;
using utiltest::tapThrough;

// The screen is opened and looked up under this key, which is spelled unlike the push type below;
// mixing the two would address a different name. The open-panel event raised by a sign-in is
// compared with this same spelling.
constexpr const char* kSigninKey = "Paenl_meiriqiandao";
constexpr const char* kSigninType = "Panelmeiriqiandao";
constexpr const char* kSigninPath = "npc.meiriqiandao.onPanelData";
constexpr const char* kDailyKey = "Panelmeiriqiandao1";
constexpr const char* kDailyPath = "npc.meiriqiandao1.onPanelData";

// A day table of these states.
json signinDays(const std::vector<json>& states) {
    // An explicit array, so that no states at all still gives an empty list and not a null.
    // Element 0 becomes day 1.
    json days = json::array();
    for (const auto& s : states)
        days.push_back({{"openState", s}});
    return days;
}

// The count is taken as raw JSON so that a caller is not tied to integers.
json signinAward(int id, json num) {
    return {{"id", id}, {"num", std::move(num)}};
}

// The text and font size of a rich label: its text pieces joined, the size of the first.
std::pair<std::string, float> signinRich(const std::shared_ptr<UIRichLabel>& label) {
    // A null label gives an empty text and size 0, so a wrong node name fails the comparison and
    // does not crash.
    std::string t;
    float size = 0;
    if (label)
        for (const auto& e : label->getRichText()->getElements())
            if (e.type == host::RichElement::Type::Text) {
                // The size is overwritten while no text has been gathered, so an empty leading
                // piece does not decide it: pieces "" at 18 and "3天" at 20 give 20.
                if (t.empty())
                    size = e.fontSize;
                t += e.text;
            }
    return {t, size};
}

// Shared by the seven-day list and, through DailySignin, the pop-up. It prepares the glow
// animations and award items before any screen opens, and offers helpers that read a screen's
// state back through its named nodes.
class SigninScreens : public screentest::ScreenFixture {
protected:
    SigninScreens() {
        // The same two ids are expected on the glow sprites of the daily pop-up's award slots.
        for (int id : {65078, 65076})
            signinAtlas(id);
        // The awards pushed below use ids from this range, so each one has an item record behind
        // it.
        for (int id = 10001; id <= 10007; ++id) {
            ItemCfg c;
            c.Id = id;
            c.Name = "奖励" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
    }

    // Writes a one-frame atlas where the effect animations are kept, for example 65078.atlas. The
    // art member is constructed before the constructor body runs, so its folder can already be
    // used here.
    void signinAtlas(int id) {
        const std::string folder = art.path() + "anim/" + std::to_string(AVATAR_RES::EFFECT);
        // An output stream does not create directories, so without this the atlas would silently
        // not be written.
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/" + std::to_string(id) + ".atlas") << "frame glow" << id << " 0 0 8 8\n";
    }

    void openSignin() {
        open(kSigninKey);
        settle();
    }
    // Pushes go out under the type, not the key, and the screen is settled before the caller looks
    // at it.
    void signinPush(const json& body) {
        push(kSigninType, body);
        settle();
    }
    // Sends the day table alone, without awards or a count, so what the screen holds of those two
    // stays in place.
    void signinStates(const std::vector<json>& states) {
        signinPush({{"cmd", "updateClientShow"}, {"SigninTable", signinDays(states)}});
    }
    // An absent node counts as hidden, so a false here does not prove that the node exists; the
    // layout test at the end pins the names.
    bool signinShown(const std::string& name) {
        auto w = widget(kSigninKey, name);
        return w && w->isVisible();
    }
    // Which of the three state nodes show, in the order Signin1, Signin1_txt1, Signin1_txt2.
    std::vector<bool> stateNodes() {
        return {signinShown("Signin1"), signinShown("Signin1_txt1"), signinShown("Signin1_txt2")};
    }
    // Cells are counted from 1 like the days. The result is null when the list is absent or has no
    // cell for that day.
    host::WidgetPtr dayCell(int64_t day) {
        auto list = widget<UITableView>(kSigninKey, "SigninList");
        return list ? list->getModelByIndex(day) : nullptr;
    }
    int64_t dayCells() {
        int64_t n = 0;
        // Looks past seven on purpose: a screen that built an eighth cell from a longer day table
        // would be counted as 8.
        for (int64_t day = 1; day <= 12; ++day)
            if (auto cell = dayCell(day); cell && cell->isVisible())
                ++n;
        return n;
    }
    // An assertion that fails in here leaves only this helper, so the calling test goes on with
    // its next line.
    void tapDay(int64_t day) {
        auto cell = dayCell(day);
        ASSERT_TRUE(cell) << day;
        // The tap goes to the button inside the cell, the way a player reaches it, and not to the
        // cell itself.
        tapThrough(cell->findByName("SigninbtnMode"));
        frames(1);
    }
    // Two kinds of nothing are kept apart: -1 says the screen is not open, an empty optional says
    // it is open with no day chosen.
    std::optional<int64_t> chosen() {
        auto* screen = module<Panelmeiriqiandao>(kSigninKey);
        return screen ? screen->selectedDay() : std::optional<int64_t>(-1);
    }
    // The item type each award slot icon1..icon5 of a screen shows (0: empty).
    std::vector<int32_t> slots(const std::string& key) {
        std::vector<int32_t> out;
        for (int n = 1; n <= 5; ++n) {
            auto slot = widget(key, "icon" + std::to_string(n));
            // The item sits as a named child inside the icon node, and its state hangs on that
            // child. An icon that was never drawn has no such state.
            auto st = slot ? UIItem::slotState(slot->getChildByName(UIItem::kSlotName)) : nullptr;
            // Gives -1 for a slot never drawn and 0 for one drawn and then emptied. Two awards
            // therefore read as 10002, 10003, 0, 0, 0, while a screen that drew no awards reads as
            // five times -1.
            out.push_back(st ? st->typeId.value_or(0) : -1);
        }
        return out;
    }
    std::pair<std::string, float> rich(const std::string& key, const std::string& name) {
        return signinRich(widget<UIRichLabel>(key, name));
    }
    std::vector<json> signinSent() { return scriptsTo(kSigninPath); }
    std::vector<json> dailySent() { return scriptsTo(kDailyPath); }

    // Animations run as real actions, so a glow started twice on one sprite shows.
    screentest::DeviceFiles art;
};

TEST_F(SigninScreens, TheSevenDayListAsksForItsDataWhenBuiltAndLoadsItsBackdrop) {
    art.file("needload/bg_max1.png");
    openSignin();
    // Comparing the whole list fixes the order of the two requests and also that nothing else was
    // sent to this path.
    EXPECT_EQ(signinSent(), (std::vector<json>{{{"type", "GetData"}}, {{"type", "GetItemData"}}}));
    auto bg = widget<host::ImageView>(kSigninKey, "bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getTextureName(), "needload/bg_max1.png");
    EXPECT_EQ(stateNodes(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(dayCells(), 0);
    // This also shows that the screen is open, since chosen() would give -1 otherwise.
    EXPECT_EQ(chosen(), std::nullopt);
}

TEST_F(SigninScreens, DayStatesBeforeTheAwardsChooseTheSignableDayAtOnce) {
    openSignin();
    {
        // Choosing the signable day as its cell fills is no tap: no click.
        screentest::PlayedSounds sounds;
        // State 1 marks the day that can be signed, so day 2 is picked while the list is being
        // built, before any award push.
        signinStates({2, 1, 3, 3, 3, 3, 3});
        EXPECT_EQ(sounds.files(), std::vector<std::string>{});
    }
    // The list was built although no award push has come, so the starting count and the empty
    // award table are enough for it.
    EXPECT_EQ(dayCells(), 7);
    EXPECT_EQ(stateNodes(), (std::vector<bool>{true, false, false}));
    // The count it started with; no award record yet, so no day is taken as chosen.
    EXPECT_EQ(rich(kSigninKey, "Signin_day_txt"), (std::pair<std::string, float>{" 0天", 20}));
    // Showing the sign-in button follows the day's state, while the choice needs an award record
    // for that day. The two can differ, as here.
    EXPECT_EQ(chosen(), std::nullopt);

    const char* captions[] = {"第一天", "第二天", "第三天", "第四天", "第五天", "第六天", "第七天"};
    for (int64_t day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        auto cell = dayCell(day);
        ASSERT_TRUE(cell);
        auto caption = std::dynamic_pointer_cast<host::Text>(cell->findByName("ItembName"));
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->getString(), captions[day - 1]);
        // The colours are compared with full alpha, so a caption that faded would fail as well.
        EXPECT_EQ(caption->getTextColor(), (host::Color4B{0xCA, 0xB2, 0x5E, 255}));
        EXPECT_TRUE(caption->getOutline().enabled);
        EXPECT_EQ(caption->getOutline().color, (host::Color4B{0, 0, 0, 255}));
        EXPECT_EQ(caption->getOutline().size, 1);
        auto button = std::dynamic_pointer_cast<host::Widget>(cell->findByName("SigninbtnMode"));
        ASSERT_TRUE(button);
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.2f);
        EXPECT_FLOAT_EQ(button->getScaleY(), 0.6f);
        // The button lets its touches pass on, so that a drag starting on it can still scroll the
        // list around it.
        EXPECT_FALSE(button->isSwallowTouches());
        EXPECT_EQ(button->getBrightStyle(), host::Widget::BrightStyle::Normal);
    }

    // With the days already held, this push rebuilds the list, and the signable day 2 now finds
    // the second record.
    signinPush({{"cmd", "updateItemShow"},
                {"SigninDay", 3},
                {"SigninItemTable",
                 {{{"day", "首日"}, {"awards", {signinAward(10001, 1)}}},
                  {{"day", "次日"}, {"awards", {signinAward(10002, 2), signinAward(10003, 30)}}}}}});
    // The chosen day comes from the day states and not from SigninDay, which is 3 here and only
    // feeds the count text.
    EXPECT_EQ(chosen(), 2);
    EXPECT_EQ(rich(kSigninKey, "Signin_day_txt"), (std::pair<std::string, float>{" 3天", 20}));
    EXPECT_EQ(rich(kSigninKey, "Signin_sum_txt"), (std::pair<std::string, float>{" 次日", 20}));
    // Two awards fill the first two slots and the remaining three are drawn empty, hence 0 and not
    // -1.
    EXPECT_EQ(slots(kSigninKey), (std::vector<int32_t>{10002, 10003, 0, 0, 0}));
    EXPECT_EQ(stateNodes(), (std::vector<bool>{true, false, false}));
}

TEST_F(SigninScreens, ATappedDayShowsTheTextOfItsState) {
    openSignin();
    signinPush({{"cmd", "updateItemShow"}, {"SigninDay", 1}, {"SigninItemTable", json::array()}});
    // Mixes the three known states with a 0, a null and a digit given as text. Day 5 with "1" has
    // to act like a signable day; days 4 and 6 show no state node.
    signinStates({1, 2, 3, 0, "1", nullptr, 2});
    struct Case {
        int64_t day;
        std::vector<bool> nodes; // Signin1, Signin1_txt1, Signin1_txt2
    };
    // The order matters, because each tap starts from the nodes left by the one before. Day 3 must
    // hide the signed text of day 2, and day 1 comes last to bring the button back after day 6
    // showed nothing.
    const Case cases[] = {
        {2, {false, false, true}}, {3, {false, true, false}},  {4, {false, false, false}},
        {5, {true, false, false}}, {6, {false, false, false}}, {1, {true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        // A new recorder for each case, so one click is expected per tap and not a growing list.
        screentest::PlayedSounds sounds;
        tapDay(c.day);
        EXPECT_EQ(stateNodes(), c.nodes);
        EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/btnclick.mp3"});
    }
    EXPECT_EQ(signinSent().size(), 2u) << "choosing a day asks nothing";
}

TEST_F(SigninScreens, WithoutASignableDayNothingIsChosenAndTheButtonStaysHidden) {
    openSignin();
    signinPush({{"cmd", "updateItemShow"},
                {"SigninDay", 2},
                {"SigninItemTable", {{{"day", "a"}, {"awards", {signinAward(10001, 1)}}}}}});
    // Days already signed and days still to come, none with state 1. Day 1 has an award record,
    // yet that alone must not make it the choice.
    signinStates({2, 2, 3, 3, 3, 3, 3});
    EXPECT_EQ(dayCells(), 7);
    EXPECT_EQ(chosen(), std::nullopt);
    EXPECT_EQ(stateNodes(), (std::vector<bool>{false, false, false}));
    // The value -1 tells that the slots were never touched; a screen that drew and then emptied
    // them would give 0.
    EXPECT_EQ(slots(kSigninKey), (std::vector<int32_t>{-1, -1, -1, -1, -1})) << "no award drawn";
}

TEST_F(SigninScreens, SigningInSendsTheChosenDayAndClosesTheScreen) {
    openSignin();
    signinPush({{"cmd", "updateItemShow"},
                {"SigninDay", 2},
                {"SigninItemTable",
                 {{{"day", "a"}, {"awards", {signinAward(10001, 1)}}},
                  {{"day", "b"}, {"awards", {signinAward(10002, 1)}}},
                  {{"day", "c"}, {"awards", {signinAward(10003, 1)}}}}}});
    signinStates({2, 2, 1, 3, 3, 3, 3});
    // Stops the test unless day 3 was chosen on its own, since the request checked below depends
    // on it.
    ASSERT_EQ(chosen(), 3);
    // Drops the two opening requests, so the comparison after the tap sees what the tap sent and
    // nothing more.
    forgetRequests();
    // Cleared for the same reason: the count of open-panel events must cover the tap alone.
    events.clear();
    tapThrough(widget(kSigninKey, "Signin1"));
    frames(1);
    // The field xuhao carries the day counted from 1, so the third entry of the table goes out as
    // 3 and not as 2.
    EXPECT_EQ(signinSent(), (std::vector<json>{{{"type", "SigninEnter"}, {"xuhao", 3}}}));
    EXPECT_FALSE(isOpen(kSigninKey)) << "opening its own key closes it";
    const auto opened = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].get<std::string>("str"), "Paenl_meiriqiandao");

    // The next opening starts from empty tables.
    openSignin();
    // The visit before had seven cells and day 3 chosen, so anything left over from it would show
    // here.
    EXPECT_EQ(dayCells(), 0);
    EXPECT_EQ(chosen(), std::nullopt);
}

TEST_F(SigninScreens, ASignInWithoutAChosenDayLeavesTheDayOut) {
    openSignin();
    // The signable day has no award record, so it is shown but never taken as chosen.
    signinStates({1});
    ASSERT_TRUE(signinShown("Signin1"));
    // Makes sure that the button is visible with no choice behind it, which is the combination
    // this case is about.
    ASSERT_EQ(chosen(), std::nullopt);
    forgetRequests();
    tapThrough(widget(kSigninKey, "Signin1"));
    frames(1);
    // The request must lack the field altogether; a null or a 0 in xuhao would fail the
    // comparison.
    EXPECT_EQ(signinSent(), (std::vector<json>{{{"type", "SigninEnter"}}}));
    EXPECT_FALSE(isOpen(kSigninKey));
}

TEST_F(SigninScreens, TheListIsRebuiltAfterEveryPushOnlyWhileTheDaysSignedAreHeld) {
    openSignin();
    signinStates({1, 3});
    // Choosing day 2 by hand leaves a mark: its text stays until a rebuild returns to the signable
    // day 1. The checks below use this to tell a rebuild from a push that changed nothing.
    tapDay(2);
    ASSERT_EQ(stateNodes(), (std::vector<bool>{false, true, false}));
    // A cmd of its own rebuilds the list from the tables held: the signable day is chosen again.
    signinPush({{"cmd", "somethingElse"}});
    EXPECT_EQ(stateNodes(), (std::vector<bool>{true, false, false}));

    // Without SigninDay the count is gone and nothing rebuilds until a push brings it.
    signinPush({{"cmd", "updateItemShow"}, {"SigninItemTable", json::array()}});
    // Sets the mark again. The drawn cells still answer taps while the count is absent.
    tapDay(2);
    signinPush({{"cmd", "somethingElse"}});
    signinStates({1, 3, 3});
    EXPECT_EQ(stateNodes(), (std::vector<bool>{false, true, false}));
    // The new table has three days, but the drawn list keeps its two cells as long as no count is
    // held.
    EXPECT_EQ(dayCells(), 2);
    // None of these four values is usable as a count, so each push leaves the list unbuilt.
    for (const json& count : {json(true), json::object(), json(nullptr), json::array()}) {
        SCOPED_TRACE(count.dump());
        signinPush({{"cmd", "updateItemShow"}, {"SigninDay", count}});
        EXPECT_EQ(dayCells(), 2);
    }
    // A count given as text is accepted and brings the rebuild back.
    signinPush({{"cmd", "updateItemShow"}, {"SigninDay", "4"}});
    // Three cells now, from the day table pushed earlier: it was kept while the rebuilding was
    // held up.
    EXPECT_EQ(dayCells(), 3);
    EXPECT_EQ(stateNodes(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(rich(kSigninKey, "Signin_day_txt").first, " 4天");
}

TEST_F(SigninScreens, ADayTableOfSevenOrMoreShowsSevenAndOneThatIsNoListBuildsNothing) {
    openSignin();
    signinStates({1});
    // The button has to be visible first, or its absence after the next push would prove nothing.
    ASSERT_TRUE(signinShown("Signin1"));
    // Ten days with the signable ones at 8 to 10. The rows past the seventh must neither get a
    // cell nor bring up the button.
    signinStates({3, 3, 3, 3, 3, 3, 3, 1, 1, 1});
    EXPECT_EQ(dayCells(), 7);
    EXPECT_EQ(stateNodes(), (std::vector<bool>{false, false, false})) << "the signable eighth day is not shown";
    for (const json& table : {json("x"), json({{"openState", 1}}), json(7)}) {
        SCOPED_TRACE(table.dump());
        // Such a table replaces the one held, though the seven cells stay drawn. That is why the
        // award push further down has no days to build from, even with a good count.
        signinPush({{"cmd", "updateClientShow"}, {"SigninTable", table}});
        EXPECT_EQ(dayCells(), 7) << "the list stays as it was";
    }
    // The day table is now absent: an award push does not rebuild until days come again.
    signinPush({{"cmd", "updateItemShow"}, {"SigninDay", 1}});
    EXPECT_EQ(dayCells(), 7);
    signinStates({1, 3});
    // Going from seven days to two, the surplus cells must disappear or be hidden, as only visible
    // ones are counted.
    EXPECT_EQ(dayCells(), 2);
}

TEST_F(SigninScreens, ADayShowsOnlyItsOwnAwardsAndADayWithoutARecordKeepsTheAwardArea) {
    openSignin();
    signinPush({{"cmd", "updateItemShow"},
                {"SigninDay", 1},
                {"SigninItemTable",
                 {{{"day", "三件"}, {"awards", {signinAward(10001, 1), signinAward(10002, 2), signinAward(10003, 3)}}},
                  {{"day", "一件"}, {"awards", {signinAward(10004, 1)}}},
                  {{"day", "空"}, {"awards", json::array()}},
                  {{"day", 8}, {"awards", {signinAward(10005, 1), json("x"), signinAward(10006, 1)}}},
                  "no record"}}});
    // Six days against five award entries: day 5 meets a plain text and day 6 lies past the end of
    // the table.
    signinStates({1, 2, 2, 2, 2, 2});
    EXPECT_EQ(slots(kSigninKey), (std::vector<int32_t>{10001, 10002, 10003, 0, 0}));
    tapDay(2);
    // Day 1 had three awards, so slots 2 and 3 must be cleared when a day with one award is drawn
    // over it.
    EXPECT_EQ(slots(kSigninKey), (std::vector<int32_t>{10004, 0, 0, 0, 0}));
    EXPECT_EQ(rich(kSigninKey, "Signin_sum_txt").first, " 一件");
    EXPECT_EQ(chosen(), 2);
    // No awards: the slots empty, the reward line stays.
    tapDay(3);
    EXPECT_EQ(slots(kSigninKey), (std::vector<int32_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(rich(kSigninKey, "Signin_sum_txt").first, " 一件");
    // An empty award list is still a record, so the choice moves to day 3 even though its line is
    // not drawn.
    EXPECT_EQ(chosen(), 3);
    // An entry that is no award leaves its slot empty; a number as the day's line.
    tapDay(4);
    // Slots follow the position in the list and do not close up: the bad second entry leaves slot
    // 2 empty and the third award stays in slot 3.
    EXPECT_EQ(slots(kSigninKey), (std::vector<int32_t>{10005, 0, 10006, 0, 0}));
    EXPECT_EQ(rich(kSigninKey, "Signin_sum_txt").first, " 8");
    // No record (an entry that is no record, or none at all): the award area and the choice stay.
    for (int64_t day : {5, 6}) {
        SCOPED_TRACE(day);
        tapDay(day);
        EXPECT_EQ(slots(kSigninKey), (std::vector<int32_t>{10005, 0, 10006, 0, 0}));
        EXPECT_EQ(chosen(), 4);
        // Days 4, 5 and 6 all have state 2, so the signed text is expected throughout; it needs no
        // award record.
        EXPECT_EQ(stateNodes(), (std::vector<bool>{false, false, true}));
    }
}

TEST_F(SigninScreens, TheSevenDayListTakesNoOtherPushes) {
    openSignin();
    signinStates({3, 1});
    // Day 1 is not signable, so its text is the mark that no rebuild took place: a rebuild would
    // go back to day 2.
    tapDay(1);
    // In turn another screen's type, a JSON text cut off before its closing brackets, and a bare
    // word. If one of the first two were taken, the list would shrink to a single cell with the
    // button showing.
    const std::pair<std::string, std::string> pushes[] = {
        {"Panelmeiriqiandao1", R"({"cmd":"updateClientShow","SigninTable":[{"openState":1}]})"},
        {"Panelmeiriqiandao", R"({"cmd":"updateClientShow","SigninTable":[{"openState":1})"},
        {"Panelmeiriqiandao", "updateClientShow"},
    };
    for (const auto& [type, body] : pushes) {
        SCOPED_TRACE(body);
        push(type, body);
        settle();
        EXPECT_EQ(dayCells(), 2);
        EXPECT_EQ(stateNodes(), (std::vector<bool>{false, true, false}));
    }
    // A body without a cmd, a list even, still rebuilds from what is held.
    for (const char* body : {R"({"SigninTable":[]})", "[1,2,3]"}) {
        SCOPED_TRACE(body);
        // Sets the mark again for each body, as the rebuild before it went back to day 2.
        tapDay(1);
        push("Panelmeiriqiandao", body);
        settle();
        // The empty table came without a cmd, so it is not stored and both days remain.
        EXPECT_EQ(dayCells(), 2);
        EXPECT_EQ(stateNodes(), (std::vector<bool>{true, false, false}));
    }
}

// Builds on the other fixture for its glow atlases, its items and the request lists of both
// screens, since the pop-up leads to the seven-day list.
class DailySignin : public SigninScreens {
protected:
    void openDaily() {
        open(kDailyKey);
        settle();
    }
    void dailyPush(const json& body) {
        push("Panelmeiriqiandao1", body);
        settle();
    }
    bool dailyShown(const std::string& name) {
        auto w = widget(kDailyKey, name);
        return w && w->isVisible();
    }
};

TEST_F(DailySignin, OpeningAsksForTodayAndASignInGoesOutWhileThePopUpStays) {
    art.file("needload/mriqiqiandao.png");
    forgetRequests();
    openDaily();
    EXPECT_EQ(dailySent(), (std::vector<json>{{{"type", "GetItemData"}}}));
    auto bg = widget<host::ImageView>(kDailyKey, "bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getTextureName(), "needload/mriqiqiandao.png");
    // Cleared again, so that the opening request is not mixed up with the one sent by the tap.
    forgetRequests();
    screentest::PlayedSounds sounds;
    tapThrough(widget(kDailyKey, "Signin"));
    frames(1);
    EXPECT_EQ(dailySent(), (std::vector<json>{{{"type", "SigninEnter"}}}));
    // The sign-in belongs to the pop-up's own path; the seven-day list must not be asked for
    // anything yet.
    EXPECT_TRUE(signinSent().empty());
    EXPECT_TRUE(isOpen(kDailyKey));
    // A tap alone does not bring up the list; that waits for the server's answer.
    EXPECT_FALSE(isOpen(kSigninKey));
    EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/btnclick.mp3"});
}

TEST_F(DailySignin, SignedTodayHidesTheButtonAndShowsTheMark) {
    openDaily();
    EXPECT_TRUE(dailyShown("Signin"));
    EXPECT_FALSE(dailyShown("title5"));
    dailyPush({{"cmd", "ItemData"}, {"SigninNum", 0}});
    EXPECT_TRUE(dailyShown("Signin"));
    EXPECT_FALSE(dailyShown("title5"));
    // The value 1 is the one that counts as signed today; 0 before it left the button and the mark
    // as they were.
    dailyPush({{"cmd", "ItemData"}, {"SigninNum", 1}});
    EXPECT_FALSE(dailyShown("Signin"));
    EXPECT_TRUE(dailyShown("title5"));
    // Not signed: the mark goes, the button keeps its visibility.
    for (const json& num : {json(0), json(2), json("x"), json(nullptr)}) {
        SCOPED_TRACE(num.dump());
        dailyPush({{"cmd", "ItemData"}, {"SigninNum", num}});
        // The button was hidden by the 1 above and none of these values brings it back; only the
        // mark follows each push.
        EXPECT_FALSE(dailyShown("Signin"));
        EXPECT_FALSE(dailyShown("title5"));
    }
}

TEST_F(DailySignin, TodaysAwardsShowInTheirSlotsWithTwoGlowsEach) {
    openDaily();
    dailyPush({{"cmd", "ItemData"},
               {"SigninNum", 0},
               {"SigninDay", 3},
               {"SigninItemTable", {{"awards", {signinAward(10001, 1), signinAward(10002, 5)}}}}});
    // Unlike the seven-day list, this text has no leading space and uses size 24.
    EXPECT_EQ(rich(kDailyKey, "title2"), (std::pair<std::string, float>{"3天", 24}));
    EXPECT_EQ(slots(kDailyKey), (std::vector<int32_t>{10001, 10002, 0, 0, 0}));
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        auto slot = widget(kDailyKey, "icon" + std::to_string(n));
        ASSERT_TRUE(slot);
        // Both glows sit in the same slot, so they are told apart by node name and need different
        // ones.
        const std::pair<const char*, int> glows[] = {{"signinGlow1", 65078}, {"signinGlow2", 65076}};
        for (const auto& [name, id] : glows) {
            SCOPED_TRACE(name);
            auto sprite = std::dynamic_pointer_cast<host::Sprite>(slot->getChildByName(name));
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->getPosition(), (host::Vec2{32, 32}));
            // The centre anchor makes the position above the middle of the glow and not its
            // corner.
            EXPECT_EQ(sprite->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
            EXPECT_EQ(sprite->getLocalZOrder(), 10);
            EXPECT_TRUE(sprite->isBlendAdditive());
            const auto* anim = sprite->getUser<core::AnimationPtr>("animation");
            ASSERT_TRUE(anim && *anim);
            EXPECT_EQ((*anim)->group, AVATAR_RES::EFFECT);
            EXPECT_EQ((*anim)->id, id);
            // One running action means that the animation loops once; a second start on the same
            // sprite would count 2.
            EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
        }
    }
    auto count = widget(kDailyKey, "icon2")->findByName("lbl_num");
    ASSERT_TRUE(std::dynamic_pointer_cast<host::Text>(count));
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(count)->getString(), "5");
    auto empty = widget(kDailyKey, "icon3");
    ASSERT_TRUE(empty);
    // The third slot holds no award, so it gets no glow either.
    EXPECT_FALSE(empty->getChildByName("signinGlow1"));

    // A later draw with one award reuses the first slot's glows and takes them off the second.
    auto first = widget(kDailyKey, "icon1")->getChildByName("signinGlow1");
    // Leaves out SigninNum and gives the count as text: the awards are redrawn all the same and
    // the text counts as 4.
    dailyPush({{"cmd", "ItemData"}, {"SigninDay", "4"}, {"SigninItemTable", {{"awards", {signinAward(10003, 2)}}}}});
    EXPECT_EQ(rich(kDailyKey, "title2").first, "4天");
    EXPECT_EQ(slots(kDailyKey), (std::vector<int32_t>{10003, 0, 0, 0, 0}));
    // Compares the pointers, so a glow that was removed and created anew would fail even if it
    // looked the same.
    EXPECT_EQ(widget(kDailyKey, "icon1")->getChildByName("signinGlow1"), first);
    for (const char* name : {"signinGlow1", "signinGlow2"}) {
        SCOPED_TRACE(name);
        auto glow = widget(kDailyKey, "icon1")->getChildByName(name);
        ASSERT_TRUE(glow);
        EXPECT_EQ(glow->getNumberOfRunningActions(), 1u) << "the glow loops once, not twice";
    }
    // The second slot had glows from the first push; they must go with its award.
    EXPECT_FALSE(widget(kDailyKey, "icon2")->getChildByName("signinGlow1"));
    EXPECT_FALSE(widget(kDailyKey, "icon2")->getChildByName("signinGlow2"));
}

TEST_F(DailySignin, AwardsNeedTheDaysSignedAndAListOfAwards) {
    openDaily();
    // In order: no count, a count that is an object, awards that are no list, a bare list where a
    // table with awards is expected, and no table. The two without a usable count come first,
    // before a good count has been pushed.
    const json bodies[] = {
        {{"cmd", "ItemData"}, {"SigninItemTable", {{"awards", {signinAward(10001, 1)}}}}},
        {{"cmd", "ItemData"},
         {"SigninDay", json::object()},
         {"SigninItemTable", {{"awards", {signinAward(10001, 1)}}}}},
        {{"cmd", "ItemData"}, {"SigninDay", 2}, {"SigninItemTable", {{"awards", "x"}}}},
        {{"cmd", "ItemData"}, {"SigninDay", 2}, {"SigninItemTable", json::array({signinAward(10001, 1)})}},
        {{"cmd", "ItemData"}, {"SigninDay", 2}},
    };
    for (const auto& body : bodies) {
        SCOPED_TRACE(body.dump());
        dailyPush(body);
        // The last three bodies carry a good count of 2 and the text stays empty even so, because
        // it is drawn together with the awards.
        EXPECT_EQ(rich(kDailyKey, "title2").first, "");
        EXPECT_EQ(slots(kDailyKey), (std::vector<int32_t>{-1, -1, -1, -1, -1}));
    }
}

TEST_F(DailySignin, TheSignedAnswerOpensTheSevenDayListWhichASecondOneCloses) {
    openDaily();
    forgetRequests();
    dailyPush({{"cmd", "UpDayItemData"}});
    // The list is opened by the pop-up and not by the open helper, so its atlas is completed here
    // before settling.
    completeAtlas(kSigninKey);
    settle();
    EXPECT_TRUE(isOpen(kSigninKey));
    EXPECT_TRUE(isOpen(kDailyKey));
    EXPECT_EQ(signinSent(), (std::vector<json>{{{"type", "GetData"}}, {{"type", "GetItemData"}}}));
    // The answer opens the list by its key, and opening a key that is already open closes that
    // screen, so the same push works as a toggle.
    dailyPush({{"cmd", "UpDayItemData"}});
    EXPECT_FALSE(isOpen(kSigninKey));
    EXPECT_TRUE(isOpen(kDailyKey));
    // Another type or cmd opens nothing.
    push("Panelmeiriqiandao", R"({"cmd":"UpDayItemData"})");
    // The right cmd under the seven-day type and another cmd under the pop-up's type; settling
    // here covers both pushes.
    dailyPush({{"cmd", "updateItemShow"}});
    EXPECT_FALSE(isOpen(kSigninKey));
}

TEST(SigninLayouts, BothLayoutsHoldTheirNamedNodes) {
    enum { kPanel = 0, kImage = 1, kButton = 2, kText = 3, kList = 9, kRich = 13 };
    const char* week = "uilayout/Panelmeiriqiandao.uif";
    const char* daily = "uilayout/Panelmeiriqiandao1.uif";
    const std::string outline = "outline(0e0600,1)";
    // Each row names the file, the node, its parent, its kind, its text and whether it starts
    // visible. The false entries matter to the screen tests: the three state nodes and title5 must
    // start hidden until a push shows them.
    std::vector<screentest::LayoutNode> nodes{
        {week, "bg", "Panelmeiriqiandao", kImage, std::nullopt, true},
        {week, "SigninList", "Panelmeiriqiandao", kList, std::nullopt, true, "1|7|0|6"},
        {week, "render", "SigninList", kPanel, std::nullopt, true},
        {week, "SigninbtnMode", "render", kButton, std::nullopt, true},
        {week, "ItembName", "render", kText, "", true},
        {week, "Signin1", "Panelmeiriqiandao", kButton, "签到", false, outline},
        {week, "Signin1_txt1", "Panelmeiriqiandao", kText, "未到签到时间", false},
        {week, "Signin1_txt2", "Panelmeiriqiandao", kText, "已签到", false},
        {week, "Signin_day_txt", "Panelmeiriqiandao", kRich, "", true},
        {week, "Signin_sum_txt", "Panelmeiriqiandao", kRich, "", true},
        {week, "panel_close", "Panelmeiriqiandao", kButton, std::nullopt, true},
        {daily, "bg", "Panelmeiriqiandao1", kImage, std::nullopt, true},
        {daily, "Signin", "Panelmeiriqiandao1", kButton, "签到", true, outline},
        {daily, "title5", "Panelmeiriqiandao1", kImage, std::nullopt, false},
        {daily, "title2", "Panelmeiriqiandao1", kRich, "", true},
        {daily, "panel_close", "Panelmeiriqiandao1", kButton, std::nullopt, true},
    };
    // Comparing the pointers is enough to pick the parent, because the loop hands on the very
    // pointers declared above.
    for (const char* file : {week, daily})
        for (int n = 1; n <= 5; ++n)
            nodes.push_back({file, "icon" + std::to_string(n),
                             file == week ? "Panelmeiriqiandao" : "Panelmeiriqiandao1", kImage, std::nullopt, true});
    // The combined rows go to both calls, with each row naming the file it belongs to.
    screentest::expectLayoutRows(week, "Panelmeiriqiandao", nodes);
    screentest::expectLayoutRows(daily, "Panelmeiriqiandao1", nodes);
    screentest::expectBuiltRoot(week, "Panelmeiriqiandao", 960, 600);
    screentest::expectBuiltRoot(daily, "Panelmeiriqiandao1", 700, 420);
}

} // namespace panelmeiriqiandao_test
