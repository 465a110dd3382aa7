// The merit screen through the real panel manager: the opening requests, the threshold boxes in
// their three states and their taps, the merit bar and counts, the big box, the award record (kept
// per character in the real settings store, saved with every line, capped at its newest lines,
// cleared on request, read back in a new run), the page of tasks and shop, the flying item and
// the held description.
#include "app/panels/growth/PanelGongXun.h"

#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILayoutNode.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "core/GhostManager.h"
#include "core/NativeNetClient.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Text.h"
#include "host/TextAtlas.h"
#include "host/TouchDispatcher.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panel_gong_xun_test {

using nlohmann::json;
using utiltest::tapThrough;

// Key the screen is opened, closed and searched under. It is separate from the push type
// "PanelGongXun" that replies carry and from the script path below that requests go to.
constexpr const char* kGxKey = "menu_gongxun";
constexpr const char* kGxPath = "gui.PanelGongXun.handlePanelData";
constexpr const char* kGxStore = "GongXunOpenAward";
// The constructor adds the player's ghost under this name, and stored() reads the settings under
// it. The two must agree, because the award record is kept per character name.
constexpr const char* kGxName = "me";

// Fixture for the tests that run the merit screen. They push replies in and tap widgets, then read
// back three things: the requests that left, the widgets on screen and the settings.
class GongXunScreen : public screentest::ScreenFixture {
protected:
    // The ghost has to exist before the main avatar is fetched, because the avatar handed to
    // MainRole is the one the ghost manager holds at that moment.
    GongXunScreen() {
        // The merit bar's picture is given a known width of 470, so a fill can be checked in
        // points: merit 75 of 120 must leave 470 * 0.625 = 293.75 showing.
        pictureSizes["img_gongxun_tiao"] = {470, 16};
        core::NativeNetClient::getInstance().addGhost(7, Const::GHOST_THIS, 10, 10, kGxName);
        MainRole.state._mainAvatar = core::GhostManager::getInstance().getMainAvatar();
    }
    // MainRole outlives the fixture, so the avatar is let go here; otherwise the next test would
    // start with this one's character.
    ~GongXunScreen() override { MainRole.state._mainAvatar.reset(); }

    // Leaves the screen open with its first two frames run. The function returns void because
    // ASSERT_TRUE needs that, and a failure there ends this helper, not the calling test.
    void openGx() {
        open(kGxKey);
        frames(2);
        ASSERT_TRUE(screen());
    }
    void reopenGx() {
        close(kGxKey);
        frames(1);
        openGx();
    }
    PanelGongXun* screen() { return module<PanelGongXun>(kGxKey); }
    // Requests sent to the screen's script path since the last forgetRequests(), oldest first.
    // Tests compare the whole list, so an extra request fails them just as a missing one does.
    std::vector<json> sent() { return scriptsTo(kGxPath); }
    // Sends a body as a push of this screen's type and runs one frame, so that its effects are in
    // place when the caller looks.
    void reply(const json& body) {
        push("PanelGongXun", body);
        frames(1);
    }
    // The three values are json, not ints, so a test can send what a server might: a fraction of a
    // box, a short state list, or null in place of the list.
    void merit(json curGx, json states, json boxes = 0) {
        reply({{"cmd", "updateGongXun"},
               {"curGx", std::move(curGx)},
               {"curBoxNum", std::move(boxes)},
               {"stateTable", std::move(states)}});
    }
    // A record reply carries the box count as well as the line, so each call also rewrites the
    // boxNum counter, to 1 unless the test says otherwise.
    void record(const std::string& line, int boxes = 1) {
        reply({{"cmd", "updateGetRecord"}, {"record", line}, {"boxNum", boxes}});
    }
    void tap(const std::string& name) {
        tapThrough(widget(kGxKey, name));
        frames(1);
    }
    // The glow is recognised by its child name alone, whatever its picture. A missing widget
    // counts as not glowing.
    static bool haloed(const host::WidgetPtr& w) { return w && w->getChildByName("img_bln"); }
    // The halo of a button: the picture and its place on the button.
    static std::optional<std::pair<std::string, host::Vec2>> halo(const host::WidgetPtr& w) {
        // Empty when the widget is missing, has no halo, or has a child of that name that is no
        // picture. An empty optional equals no pair, so the comparisons in the tests fail cleanly
        // in all three cases.
        auto img = w ? std::dynamic_pointer_cast<host::ImageView>(w->getChildByName("img_bln")) : nullptr;
        if (!img)
            return std::nullopt;
        return std::make_pair(img->getTextureName(), img->getPosition());
    }
    std::string digits(const std::string& name) {
        auto d = widget<host::TextAtlas>(kGxKey, name);
        return d ? d->getString() : "<none>";
    }
    // The texts of the award list's rows, top first.
    std::vector<std::string> shownLines() {
        // Joins the text runs of each row and drops the markup, so "<font
        // color=#ff0000>甲</font>开出转生丹" reads "甲开出转生丹". A row that is no rich label still adds an
        // empty string, which keeps the row count true.
        std::vector<std::string> out;
        auto list = widget<host::ListView>(kGxKey, "awardList");
        if (!list)
            return out;
        for (const auto& item : list->getItems()) {
            auto rich = std::dynamic_pointer_cast<UIRichLabel>(item);
            std::string t;
            if (rich)
                for (const auto& e : rich->getRichText()->getElements())
                    if (e.type == host::RichElement::Type::Text)
                        t += e.text;
            out.push_back(t);
        }
        return out;
    }
    // The record as UserConfig answers it now, without going back to the device. Compare
    // storedOnDevice(), which does.
    static json stored() { return UserConfig::getInfos(kGxName, kGxStore); }
    // The settings as a new run finds them on the device.
    json storedOnDevice() {
        // Reopening comes before loading, so the load reads what was really written; a line held
        // only in memory would be missing. The test then carries on with the reloaded settings.
        reopenSettings();
        UserConfig::loadConfig();
        return stored();
    }
    // Walks from the page to the named list, to the cell of that row, to the named part, and gives
    // null at the first gap. Rows count from 1, as in the requests the rows send.
    host::WidgetPtr pagePart(const std::string& list, int64_t row, const std::string& name) {
        auto p = screen() ? screen()->page() : nullptr;
        auto view = p ? std::dynamic_pointer_cast<UITableView>(p->findByName(list)) : nullptr;
        auto cell = view ? view->getModelByIndex(row) : nullptr;
        return cell ? std::dynamic_pointer_cast<host::Widget>(cell->findByName(name)) : nullptr;
    }
    std::string pageText(const std::string& list, int64_t row, const std::string& name) {
        auto t = std::dynamic_pointer_cast<host::Text>(pagePart(list, row, name));
        return t ? t->getString() : "<none>";
    }
};

TEST_F(GongXunScreen, OpeningAsksForTheListsThenTheMeritAndDrawsZero) {
    openGx();
    auto all = sent();
    // ASSERT rather than EXPECT, since the next two lines index the list. The order matters too:
    // the lists are asked for first, the merit second.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], json({{"actionid", "reqListData"}}));
    EXPECT_EQ(all[1], json({{"actionid", "reqGongXunData"}}));
    EXPECT_EQ(digits("boxNum"), "0");
    EXPECT_EQ(digits("gxNum"), "0");
    EXPECT_FALSE(widget(kGxKey, "awardList")->isVisible());
    auto bar = widget<UILoadingBar>(kGxKey, "bar");
    ASSERT_TRUE(bar);
    // Passes both when the bar has no label yet and when it has a hidden one; the test of the box
    // states looks at the label itself once merit has been drawn.
    EXPECT_FALSE(bar->getLabel() && bar->getLabel()->isVisible()) << "the bar's label stays hidden";
    // The two slots of the box item.
    for (const char* icon : {"icon3", "icon4"}) {
        // Both slots show the same item at half size and stay touchable.
        auto slot = widget(kGxKey, icon);
        auto st = UIItem::slotState(slot->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(st) << icon;
        EXPECT_EQ(st->typeId, 23040003);
        EXPECT_FLOAT_EQ(slot->getScale(), 0.5f);
        EXPECT_TRUE(slot->isTouchEnabled());
    }

    // Before any list reply the page button asks again and there is no page to toggle.
    forgetRequests();
    // With no page built, the button can only ask for the lists. The opening's own two requests
    // were dropped just above, so the single one found here comes from the tap.
    tap("btnGet");
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "reqListData"}})});
    EXPECT_FALSE(screen()->page());
}

// Merit decides whether a box is unlocked, and the state list decides whether an unlocked one is
// already taken. The cases pin the steps from both sides: 29 does not open the first box, 60 opens
// the second, 75 does not open the third, and 120 opens the fourth.
TEST_F(GongXunScreen, TheBoxesAreLockedReadyOrTakenByMeritAndState) {
    enum State { Locked, Ready, Taken };
    // In the row with merit 29 all four states are 1 and yet every box is locked, so a taken mark
    // without the merit counts for nothing. In the row with merit 150 the merit is above the bar's
    // end, so the fill stops at the full width.
    const struct {
        json curGx;
        json states;
        double barFill; // of the picture's width
        const char* shown;
        State boxes[4];
    } cases[] = {
        {75, {1, 0, 0, 0}, 75.0 / 120, "75", {Taken, Ready, Locked, Locked}},
        {150, {1, 1, 0, 0}, 1, "150", {Taken, Taken, Ready, Ready}},
        {120, {0, 0, 0, 1}, 1, "120", {Ready, Ready, Ready, Taken}},
        {29, {1, 1, 1, 1}, 29.0 / 120, "29", {Locked, Locked, Locked, Locked}},
        // A state list that is short or missing counts the rest as not taken.
        {60, {1}, 0.5, "60", {Taken, Ready, Locked, Locked}},
        {60, nullptr, 0.5, "60", {Ready, Ready, Locked, Locked}},
    };
    openGx();
    // All cases run on one open screen, so each also has to undo the one before: the first box is
    // taken at merit 150, ready again at 120 and locked at 29.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.curGx.dump() + " " + c.states.dump());
        merit(c.curGx, c.states);
        auto bar = widget<UILoadingBar>(kGxKey, "bar");
        // The bar keeps the value it was given, 150 included, against a maximum of 120. Limiting
        // shows only in the clipped width checked below.
        EXPECT_DOUBLE_EQ(bar->getValue(), c.curGx.get<double>());
        EXPECT_DOUBLE_EQ(bar->getMax(), 120);
        // The width comes from a division, so it is compared with a small tolerance: merit 29
        // gives 470 * 29 / 120, about 113.58.
        EXPECT_NEAR(bar->getClip()->getContentSize().width, 470 * c.barFill, 0.01);
        EXPECT_EQ(digits("gxNum"), c.shown);
        for (int i = 1; i <= 4; ++i) {
            SCOPED_TRACE(i);
            const std::string n = std::to_string(i);
            auto box = widget(kGxKey, "btnBox" + n);
            auto mark = widget(kGxKey, "imgLing" + n);
            // Widget names and request indexes count from 1, the expectation array from 0.
            const State want = c.boxes[i - 1];
            // Two flags tell the three states apart. A locked box is disabled but still has touch
            // on, a taken box is enabled with touch off, and a ready one has both on. The mark
            // imgLing shows for taken boxes only.
            EXPECT_EQ(box->isEnabled(), want != Locked);
            EXPECT_EQ(mark->isVisible(), want == Taken);
            EXPECT_EQ(box->isTouchEnabled(), want != Taken);
            // A ready box must carry exactly this halo, at this place on the button; a taken one
            // must have lost it, even if it glowed in the case before.
            if (want == Ready) {
                EXPECT_EQ(halo(box), std::make_pair(std::string("btn_normal_light10"), host::Vec2{28, 27}));
            }
            if (want == Taken) {
                EXPECT_FALSE(haloed(box));
            }
            // Cleared for each box, so the list checked below belongs to this one tap.
            forgetRequests();
            tapThrough(box);
            frames(1);
            // The request carries the box's number from 1: at merit 150 a tap on the third box
            // sends index 3. Taps on locked and taken boxes must send nothing at all.
            if (want == Ready)
                EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "repLingBox"}, {"params", {{"index", i}}}})});
            else
                EXPECT_TRUE(sent().empty());
        }
    }
    // The bar's label, hidden for good, is still drawn in its size and outline.
    auto label = widget<UILoadingBar>(kGxKey, "bar")->getLabel();
    // By now merit has been drawn several times, so the label must exist. Hiding it must not have
    // stopped its font and outline from being set.
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->isVisible());
    EXPECT_FLOAT_EQ(label->getFontSize(), 18);
    EXPECT_TRUE(label->getOutline().enabled);
    EXPECT_EQ(label->getOutline().color, (host::Color4B{0, 0, 0x49, 255}));
    EXPECT_EQ(label->getOutline().size, 1);
}

TEST_F(GongXunScreen, TheBigBoxGlowsWhileBoxesAreHeldAndAlwaysAsksToOpen) {
    openGx();
    // Merit 10 with all states 0 is repeated through this test, so the held count is the one thing
    // that changes between replies.
    merit(10, {0, 0, 0, 0}, 2);
    auto big = widget(kGxKey, "btnBigBox");
    EXPECT_EQ(halo(big), std::make_pair(std::string("img_gongxun_baoxiangguang_da"), host::Vec2{96, 91.5f}));
    EXPECT_EQ(digits("boxNum"), "2");
    EXPECT_EQ(screen()->curBoxNum(), 2);

    // Down to 0 the glow has to be removed, not just left off at creation.
    merit(10, {0, 0, 0, 0}, 0);
    EXPECT_FALSE(haloed(big));
    EXPECT_EQ(digits("boxNum"), "0");
    // Half a box is above 0: it is not cut to none.
    merit(10, {0, 0, 0, 0}, 0.5);
    EXPECT_TRUE(haloed(big));
    EXPECT_DOUBLE_EQ(screen()->curBoxNum(), 0.5);
    // The count is 0 again before the tap, which shows that the client does not hold the request
    // back for lack of boxes; the answer is left to the server.
    merit(10, {0, 0, 0, 0}, 0);
    EXPECT_FALSE(haloed(big));
    forgetRequests();
    tap("btnBigBox");
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "repOpenBox"}})});
}

// The record is a plain list: equal lines are not merged, the newest goes to the end, and past
// thirty the front is dropped. The same three facts are checked in the panel, in the list on
// screen and on the device.
TEST_F(GongXunScreen, AwardLinesAreKeptInOrderSavedAtOnceAndCappedAtThirty) {
    openGx();
    record("<font color=#ff0000>甲</font>开出转生丹", 4);
    record("<font color=#ff0000>甲</font>开出转生丹", 3);
    EXPECT_EQ(screen()->awardLines(), std::vector<std::string>(2, "<font color=#ff0000>甲</font>开出转生丹"))
        << "two equal lines are both kept";
    EXPECT_EQ(shownLines(), std::vector<std::string>(2, "甲开出转生丹"));
    EXPECT_TRUE(seen(kGxKey, "awardList"));
    // Each reply replaces the count, so after 4 and then 3 the counter reads 3 and not a sum.
    EXPECT_EQ(digits("boxNum"), "3");
    EXPECT_EQ(screen()->curBoxNum(), 3);
    // Each line reaches the device as it comes, without the screen closing.
    EXPECT_EQ(storedOnDevice(),
              json::array({"<font color=#ff0000>甲</font>开出转生丹", "<font color=#ff0000>甲</font>开出转生丹"}));

    // Two lines are already held, and numbers 3 to 31 add 29 more. That makes 31, one over the
    // cap, so exactly one line has to go.
    for (int i = 3; i <= 31; ++i)
        record("第" + std::to_string(i) + "条");
    const auto& lines = screen()->awardLines();
    ASSERT_EQ(lines.size(), 30u);
    // The first two lines were equal, so this text at the front means that one of them is still
    // there. Had two lines gone, the front would be "第3条".
    EXPECT_EQ(lines.front(), "<font color=#ff0000>甲</font>开出转生丹") << "only the oldest went";
    EXPECT_EQ(lines.back(), "第31条");
    const auto shown = shownLines();
    ASSERT_EQ(shown.size(), 30u);
    EXPECT_EQ(shown.back(), "第31条");
    // Each row draws its line in the record's colour and size.
    auto rows = widget<host::ListView>(kGxKey, "awardList")->getItems();
    // The newest line is the last row, so its drawing is checked there; being plain text, it shows
    // the defaults and not a colour from its own markup.
    auto last = std::dynamic_pointer_cast<UIRichLabel>(rows.back());
    ASSERT_TRUE(last);
    ASSERT_FALSE(last->getRichText()->getElements().empty());
    const auto& piece = last->getRichText()->getElements()[0];
    EXPECT_EQ(piece.color, (host::Color3B{0xf1, 0xe8, 0xd0}));
    EXPECT_FLOAT_EQ(piece.fontSize, 18);
    const json device = storedOnDevice();
    // Checked first because size() and back() below only make sense for an array.
    ASSERT_TRUE(device.is_array());
    EXPECT_EQ(device.size(), 30u);
    EXPECT_EQ(device.back(), "第31条");
}

// A line counts only when it is a non-empty string. A missing one, one inside an array and an
// empty one are sent in turn; none is added, yet each reply still sets the count.
TEST_F(GongXunScreen, ARecordReplyWithoutALineOnlySetsTheCountAndShowsTheList) {
    openGx();
    // One real line beforehand, so that the test can also see an existing record left alone.
    record("第1条", 5);
    reply({{"cmd", "updateGetRecord"}, {"boxNum", 2}});
    reply({{"cmd", "updateGetRecord"}, {"record", json::array({"第2条"})}, {"boxNum", 3}});
    reply({{"cmd", "updateGetRecord"}, {"record", ""}, {"boxNum", 1}});
    EXPECT_EQ(screen()->awardLines(), std::vector<std::string>{"第1条"});
    EXPECT_EQ(shownLines(), std::vector<std::string>{"第1条"});
    // The three replies carried 2, 3 and 1, so "1" shows that the last was still read for its
    // count although its line was empty.
    EXPECT_EQ(digits("boxNum"), "1");
    EXPECT_TRUE(seen(kGxKey, "btnBigBox"));
    EXPECT_TRUE(seen(kGxKey, "awardList"));
}

// The value is compared with zero as a number, and text holding a number counts as one. 0.5 and
// -0.9 are there because cutting them to whole numbers would give 0 and wipe the record by
// mistake.
TEST_F(GongXunScreen, OnlyNeedClearZeroClearsTheRecordAndSaysSo) {
    const struct {
        json needClear;
        bool clears;
    } cases[] = {{0, true},    {0.0, true}, {1, false},   {nullptr, false},
                 {"x", false}, {"0", true}, {0.5, false}, {-0.9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.needClear.dump());
        // Written while the screen of the previous case may still be open. The old line is
        // expected again after reopening, so closing must not write the panel's own lines over it.
        UserConfig::setInfos(kGxName, json::array({"旧的一条"}), kGxStore);
        if (isOpen(kGxKey))
            close(kGxKey);
        frames(1);
        openGx();
        // Drops the requests of the opening, so an empty list below really means that no clearing
        // was reported.
        forgetRequests();
        json body{{"cmd", "updateGongXun"}, {"curGx", 0}, {"curBoxNum", 0}, {"stateTable", {0, 0, 0, 0}}};
        // The null case leaves the key out of the body altogether; it stands for the ordinary
        // update, which must keep the record.
        if (!c.needClear.is_null())
            body["needClear"] = c.needClear;
        reply(body);
        if (!c.clears) {
            EXPECT_TRUE(sent().empty());
            EXPECT_EQ(screen()->awardLines(), std::vector<std::string>{"旧的一条"});
            EXPECT_EQ(stored(), json::array({"旧的一条"}));
            continue;
        }
        // The client reports the clearing back, and the settings then hold an empty array, not a
        // missing value.
        EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "clearDataSuccess"}})});
        EXPECT_TRUE(screen()->awardLines().empty());
        EXPECT_EQ(stored(), json::array());
        // The lines on screen stay until the list is drawn next; the next line starts a new list.
        EXPECT_EQ(shownLines(), std::vector<std::string>{"旧的一条"});
        record("新的一条");
        EXPECT_EQ(shownLines(), std::vector<std::string>{"新的一条"});
        // On the device too the new line stands alone, so the cleared one has not come back with
        // the next save.
        EXPECT_EQ(storedOnDevice(), json::array({"新的一条"}));
    }
}

TEST_F(GongXunScreen, AnOversizedLineIsKeptClippedWhetherPushedOrStored) {
    // 21846 characters of three bytes: 65538 bytes, two over the 64 KiB a kept line may hold.
    std::string huge;
    for (int i = 0; i < 21846; ++i)
        huge += "甲";
    // The 64 KiB limit is 65536 bytes, which falls one byte into a character. Taking off the last
    // whole character gives 65535, the longest text that fits without a broken one.
    std::string clipped = huge.substr(0, huge.size() - 3);
    ASSERT_EQ(clipped.size(), 65535u);

    // A pushed line arrives cut to a pushed text's cap, before a character.
    const std::string pushed = huge.substr(0, ScriptPanel::kTextCap / 3 * 3);
    openGx();
    record(huge);
    EXPECT_EQ(screen()->awardLines(), std::vector<std::string>{pushed});
    EXPECT_EQ(storedOnDevice(), json::array({pushed}));

    // A line already oversized on the device is clipped when read.
    close(kGxKey);
    frames(1);
    // This writes straight to the settings and so goes round the push's own cap. The short line
    // before it must come through unchanged while the long one is cut to the 65535 bytes worked
    // out above.
    UserConfig::setInfos(kGxName, json::array({"第1条", huge + "乙"}), kGxStore);
    openGx();
    EXPECT_EQ(screen()->awardLines(), (std::vector<std::string>{"第1条", clipped}));
}

TEST_F(GongXunScreen, TheRecordOfTheCharacterSurvivesReopeningAndANewRun) {
    openGx();
    record("第1条");
    record("第2条");
    // Another character's record goes into the same store under a different name. None of its text
    // may turn up in the checks that follow.
    UserConfig::setInfos("other", json::array({"别人的"}), kGxStore);
    close(kGxKey);
    frames(1);

    // Reopened in the same run: drawn at once, shown once the page button or a line shows it.
    openGx();
    EXPECT_EQ(screen()->awardLines(), (std::vector<std::string>{"第1条", "第2条"}));
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"第1条", "第2条"}));
    EXPECT_FALSE(widget(kGxKey, "awardList")->isVisible());
    close(kGxKey);
    frames(1);

    // A new run reads the settings back from the device.
    reopenSettings();
    UserConfig::loadConfig();
    openGx();
    EXPECT_EQ(screen()->awardLines(), (std::vector<std::string>{"第1条", "第2条"}));
    // The new line lands behind the two read back, so a loaded record goes on as the same list
    // instead of being started over.
    record("第3条");
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"第1条", "第2条", "第3条"}));
}

// Reading has to cope with whatever the settings hold. Anything but an array gives no lines,
// entries that are not strings are skipped one by one, and a list over the cap keeps its end.
TEST_F(GongXunScreen, AStoredRecordIsReadAsLinesWhereItCanBe) {
    json forty = json::array();
    for (int i = 1; i <= 40; ++i)
        forty.push_back("第" + std::to_string(i) + "条");
    const struct {
        const char* what;
        json value;
        std::vector<std::string> lines;
    } cases[] = {
        {"nothing", nullptr, {}},
        {"an object", json::object(), {}},
        {"a text", "第1条", {}},
        {"mixed entries", json::array({"第1条", 5, nullptr, json::array({"x"}), "第2条"}), {"第1条", "第2条"}},
        {"forty lines", forty, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserConfig::setInfos(kGxName, c.value, kGxStore);
        if (isOpen(kGxKey))
            close(kGxKey);
        frames(1);
        openGx();
        // The long list is checked on its own, which is why its table row has no lines. Of forty,
        // the newest thirty stay, so the first ten go and "第11条" comes to the front.
        if (c.value == forty) {
            const auto& lines = screen()->awardLines();
            ASSERT_EQ(lines.size(), 30u);
            EXPECT_EQ(lines.front(), "第11条");
            EXPECT_EQ(lines.back(), "第40条");
            EXPECT_EQ(shownLines().size(), 30u);
            continue;
        }
        EXPECT_EQ(screen()->awardLines(), c.lines);
        EXPECT_EQ(shownLines().size(), c.lines.size());
        // Skipped or surplus entries stay in the settings until the next line is saved; opening
        // the screen alone must not tidy them away.
        EXPECT_EQ(stored(), c.value) << "reading writes nothing";
    }
}

TEST_F(GongXunScreen, TheNetworkClientsClearLeavesTheNextOpeningEmpty) {
    openGx();
    record("第1条");
    close(kGxKey);
    frames(1);
    // The screen is closed when this push comes, so the clearing has to work on the stored record
    // and not on an open panel.
    push("clearExploitAward", "{}");
    frames(1);
    openGx();
    EXPECT_TRUE(screen()->awardLines().empty());
    EXPECT_TRUE(shownLines().empty());
    record("第2条");
    // Saving after the clearing writes the new line alone, which shows that no older copy was kept
    // and written back.
    EXPECT_EQ(storedOnDevice(), json::array({"第2条"}));
}

TEST_F(GongXunScreen, ThePageIsBuiltOnceListsTasksAndShopAndToggles) {
    openGx();
    // The four tasks differ in what decides the go button and the done mark. Row 1 has an npcId,
    // row 2 is completed, row 3 has neither npcId nor panelName and no description, and row 4 has
    // a panelName, no isCom at all and a text id.
    reply(
        {{"cmd", "senderTaskData"},
         {"data",
          {{{"id", 7},
            {"taskName", "除魔"},
            {"taskDesp", "击杀10只怪物"},
            {"taskAward", 10},
            {"npcId", 3},
            {"isCom", 0}},
           {{"id", 8}, {"taskName", "副本"}, {"taskDesp", "通关"}, {"taskAward", 20}, {"panelName", "x"}, {"isCom", 1}},
           {{"id", 9}, {"taskName", "签到"}, {"taskAward", 5}, {"isCom", 0}},
           {{"id", "t4"}, {"taskName", "挂机"}, {"taskAward", 1}, {"panelName", "y"}}}}});
    auto page = screen()->page();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->getParent(), holder(kGxKey)->findByName("PanelGongXun").get());
    EXPECT_FLOAT_EQ(page->getPosition().x, 755);
    EXPECT_FLOAT_EQ(page->getPosition().y, 283);
    EXPECT_FLOAT_EQ(page->getAnchorPoint().x, 0.5f);

    // Row 2 names a panel but is completed, so it shows the mark and no button; row 3 leads
    // nowhere and shows neither. The index is json because an id must go back in the type it came
    // in, the number 7 or the text "t4".
    const struct {
        int row;
        const char* name;
        const char* award;
        bool go, done;
        json index;
    } tasks[] = {{1, "除魔", "10点功勋", true, false, 7},
                 {2, "副本", "20点功勋", false, true, 8},
                 {3, "签到", "5点功勋", false, false, 9},
                 {4, "挂机", "1点功勋", true, false, "t4"}};
    for (const auto& t : tasks) {
        SCOPED_TRACE(t.row);
        EXPECT_EQ(pageText("listTask", t.row, "labTaskName"), t.name);
        EXPECT_EQ(pageText("listTask", t.row, "labAward"), t.award);
        // The plain label stays empty and serves as a place holder; the description is drawn by a
        // rich label put beside it, checked after this loop.
        EXPECT_EQ(pageText("listTask", t.row, "labTask"), "");
        EXPECT_EQ(pagePart("listTask", t.row, "btnChuan")->isVisible(), t.go);
        EXPECT_EQ(pagePart("listTask", t.row, "imgFlag")->isVisible(), t.done);
        if (t.go) {
            forgetRequests();
            tapThrough(pagePart("listTask", t.row, "btnChuan"));
            frames(1);
            EXPECT_EQ(sent(),
                      std::vector<json>{json({{"actionid", "reqTaskChuan"}, {"params", {{"index", t.index}}}})});
        }
    }
    // The rich label is a sibling of the place holder and takes its position, so the layout still
    // decides where the description stands.
    auto place = pagePart("listTask", 1, "labTask");
    auto rich = std::dynamic_pointer_cast<UIRichLabel>(place->getParent()->getChildByName("richDesp"));
    ASSERT_TRUE(rich);
    ASSERT_FALSE(rich->getRichText()->getElements().empty());
    const auto& piece = rich->getRichText()->getElements()[0];
    EXPECT_EQ(piece.text, "击杀10只怪物");
    EXPECT_EQ(piece.color, (host::Color3B{0x18, 0xD1, 0x29}));
    EXPECT_FLOAT_EQ(piece.fontSize, 18);
    EXPECT_EQ(rich->getPosition(), place->getPosition());

    // The shop on the same page; the page's visibility is the button's from now on.
    page->setVisible(false);
    // One price comes as a number and one as text; the row checked below is the one with text.
    reply({{"cmd", "senderGongXunData"},
           {"data",
            {{{"id", 10001}, {"name", "转生丹"}, {"vcion", 50}}, {{"id", 10002}, {"name", "金砖"}, {"vcion", "20"}}}}});
    EXPECT_EQ(screen()->page(), page) << "built once";
    EXPECT_FALSE(page->isVisible()) << "later list replies leave it as it is";
    EXPECT_EQ(pageText("listBuy", 1, "labName"), "转生丹");
    EXPECT_EQ(pageText("listBuy", 2, "labPrice"), "20");
    auto st = UIItem::slotState(pagePart("listBuy", 2, "icon")->getChildByName(UIItem::kSlotName));
    ASSERT_TRUE(st);
    EXPECT_EQ(st->typeId, 10002);

    tap("btnGet");
    EXPECT_TRUE(page->isVisible());
    forgetRequests();
    // A purchase names the row's position in the list, 2, and not the item id 10002, unlike a
    // task, which sends its own id.
    tapThrough(pagePart("listBuy", 2, "btnBuy"));
    frames(1);
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "buyGongXun"}, {"params", {{"index", 2}}}})});
    forgetRequests();
    // The tap that hides the page also asks for fresh lists and brings the award list back in its
    // place.
    tap("btnGet");
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "reqListData"}})});
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(widget(kGxKey, "awardList")->isVisible());

    // A line while the page shows hides the page and shows the list with the line at the bottom.
    tap("btnGet");
    ASSERT_TRUE(page->isVisible());
    record("第1条");
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(seen(kGxKey, "awardList"));
    EXPECT_EQ(shownLines().back(), "第1条");
}

TEST_F(GongXunScreen, TheFlyingItemWaitsFliesAndHides) {
    openGx();
    reply({{"cmd", "updateGongXunFly"}, {"typeId", 23040003}});
    auto fly = widget(kGxKey, "iconFly");
    ASSERT_TRUE(fly);
    EXPECT_TRUE(fly->isVisible());
    // The high order keeps the item above the other widgets of the screen while it flies across
    // them.
    EXPECT_EQ(fly->getLocalZOrder(), 100);
    EXPECT_EQ(fly->getPosition(), (host::Vec2{287, 234}));
    auto st = UIItem::slotState(fly->getChildByName(UIItem::kSlotName));
    ASSERT_TRUE(st);
    EXPECT_EQ(st->typeId, 23040003);
    // 0.4 seconds is still inside the wait, so the item must not have moved. The next step brings
    // the total to 1.6 seconds, by which time the flight is over and the icon hidden.
    seconds(0.4);
    EXPECT_EQ(fly->getPosition(), (host::Vec2{287, 234})) << "it waits half a second";
    seconds(1.2);
    EXPECT_FALSE(fly->isVisible());
    EXPECT_NEAR(fly->getPosition().x, 660, 0.01);
    EXPECT_NEAR(fly->getPosition().y, 0, 0.01);

    // A second flight starts from the box again.
    reply({{"cmd", "updateGongXunFly"}, {"typeId", 10001}});
    EXPECT_TRUE(fly->isVisible());
    EXPECT_EQ(fly->getPosition(), (host::Vec2{287, 234}));
}

TEST_F(GongXunScreen, HoldingTheTextShowsTheBoxDescription) {
    openGx();
    auto text = widget(kGxKey, "Text_12");
    ASSERT_TRUE(text);
    host::Size s = text->getContentSize();
    // The touch dispatcher works in world coordinates, so the middle of the text is converted
    // before it is touched.
    host::Vec2 at = text->convertToWorldSpace({s.width / 2, s.height / 2});
    // Earlier events are dropped, so the first alert found below is the one caused by the touch.
    events.clear();
    host::TouchDispatcher::shared().touchBegan(1, at);
    auto shown = named(Notify::EVENT_PANEL_ON_ALERT);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].get<std::string>("panel"), "tips");
    EXPECT_EQ(shown[0].fields.value("infoTable", json()),
              json::array({"<font color=#E7BA52 size=18>宝箱说明：</font>",
                           "<font color=#f1e8d0>1.完成指定任务即可获得功勋值</font>",
                           "<font color=#f1e8d0>2.功勋达到一定数量时可以领取功勋宝箱,还可获得<font "
                           "color=#ff0000>转生丹</font>,提升转生等级</font>",
                           "<font color=#f1e8d0>3.使用后随机获得以下物品:副本卷轴、护卫经验丹(小)、100绑元、金砖("
                           "小)、玛雅卷轴、护盾碎片(小)</font>"}));
    host::TouchDispatcher::shared().touchEnded(1, at);
    auto hidden = named(Notify::EVENT_PANEL_ON_ALERT);
    // The events are not cleared between press and release, so the list now holds both and the one
    // for the release stands at index 1.
    ASSERT_EQ(hidden.size(), 2u);
    EXPECT_EQ(hidden[1].get<std::string>("panel"), "all");
}

// One push has a known command under another type, one an unknown command under the right type,
// and one is no json. The first has merit 90 and no box taken; had it been accepted, the first box
// would glow and the counter would read 90.
TEST_F(GongXunScreen, PushesOfAnotherTypeOrAnUnknownCmdChangeNothing) {
    openGx();
    push("PanelHuWei", json{{"cmd", "updateGongXun"}, {"curGx", 90}, {"stateTable", {0, 0, 0, 0}}}.dump());
    push("PanelGongXun", json{{"cmd", "updateGongXunX"}, {"curGx", 90}}.dump());
    push("PanelGongXun", "not json");
    frames(1);
    EXPECT_EQ(digits("gxNum"), "0");
    EXPECT_FALSE(haloed(widget(kGxKey, "btnBox1")));
    EXPECT_TRUE(screen()->awardLines().empty());
}

// --- the layouts

struct GongXunLayouts : utiltest::UtilWidgetFixture {};

// One expected widget of a layout. An empty text or ud means that the value is not checked, while
// an empty string for text means that the label must really be empty.
struct GongXunNode {
    std::string name;
    int type;
    bool visible = true;
    std::optional<std::string> text = {};
    std::optional<std::string> ud = {};
    bool cell = false; // a part of a list's cell template, built only in the list's cells
};

// Checks a layout twice: first the raw rows of the file, which include the list cells' parts, then
// the tree built from it, which does not.
void checkGongXunLayout(const std::string& path, const std::string& rootName, const std::vector<GongXunNode>& table) {
    SCOPED_TRACE(path);
    const auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    const UILayoutNode* last = screentest::lastTopRow(*rows);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, rootName) << "the root is the last row with parent 0";
    for (const GongXunNode& want : table) {
        SCOPED_TRACE(want.name);
        // Names must be unique in the file, because the panel and these tests find widgets by name
        // alone and a second one could be picked instead.
        EXPECT_EQ(std::count_if(rows->begin(), rows->end(), [&](const UILayoutNode& r) { return r.n == want.name; }),
                  1);
        for (const UILayoutNode& r : *rows) {
            if (r.n != want.name)
                continue;
            EXPECT_EQ(r.type, want.type);
            // A row that leaves its visibility out counts as hidden here.
            EXPECT_EQ(r.v.value_or(false), want.visible);
            if (want.text) {
                EXPECT_EQ(r.text.value_or(""), *want.text);
            }
            if (want.ud) {
                EXPECT_EQ(r.ud, want.ud);
            }
        }
    }
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), rootName);
    for (const GongXunNode& want : table) {
        // Parts of a cell exist only once a list builds its cells, so the freshly loaded tree has
        // nothing to find for them.
        if (want.cell)
            continue;
        auto node = root->findByName(want.name);
        ASSERT_TRUE(node) << want.name;
        // The special kinds are asked about before the general ones: a type 9 with ud must be a
        // UITableView and without it a ListView, and the bar, also type 1, is tested as
        // UILoadingBar before the plain picture test could accept it.
        const bool kindOk = want.type == 2              ? bool(std::dynamic_pointer_cast<host::Button>(node))
                            : want.type == 3            ? bool(std::dynamic_pointer_cast<host::Text>(node))
                            : want.type == 9 && want.ud ? bool(std::dynamic_pointer_cast<UITableView>(node))
                            : want.type == 9            ? bool(std::dynamic_pointer_cast<host::ListView>(node))
                            : want.ud == "UILoadingBar" ? bool(std::dynamic_pointer_cast<UILoadingBar>(node))
                            : want.type == 1            ? bool(std::dynamic_pointer_cast<host::ImageView>(node))
                                                        : bool(std::dynamic_pointer_cast<host::Widget>(node));
        EXPECT_TRUE(kindOk) << want.name << " is built as its kind";
    }
}

TEST_F(GongXunLayouts, TheScreenLayoutHoldsEveryNamedWidget) {
    std::vector<GongXunNode> table{
        {"imgBg", 1},          {"bar", 1, true, {}, "UILoadingBar"},
        {"awardList", 9},      {"Text_12", 3},
        {"icon3", 1},          {"icon4", 1},
        {"btnGet", 2},         {"btnBigBox", 2},
        {"iconFly", 0, false}, {"panel_close", 2},
    };
    // Each box has its taken mark beside it, and the marks start hidden, so nothing looks claimed
    // before the first merit reply.
    for (int i = 1; i <= 4; ++i) {
        table.push_back({"btnBox" + std::to_string(i), 2});
        table.push_back({"imgLing" + std::to_string(i), 1, false});
    }
    checkGongXunLayout("uilayout/PanelGongXun.uif", "PanelGongXun", table);
}

TEST_F(GongXunLayouts, ThePageLayoutHoldsBothListsAndTheirCells) {
    // The labels of the cells are empty in the file, so a row shows no leftover text before it is
    // filled, and imgFlag starts hidden because most of a row's states do without it.
    checkGongXunLayout("uilayout/PanelGongXun_Page.uif", "PanelGongXun_Page",
                       {{"listBuy", 9, true, {}, "1|2|0|4"},
                        {"listTask", 9, true, {}, "1|4|0|4"},
                        {"labTaskName", 3, true, "", {}, true},
                        {"labTask", 3, true, "", {}, true},
                        {"labAward", 3, true, "", {}, true},
                        {"btnChuan", 2, true, {}, {}, true},
                        {"imgFlag", 1, false, {}, {}, true},
                        {"labName", 3, true, "", {}, true},
                        {"labPrice", 3, true, "", {}, true},
                        {"icon", 1, true, {}, {}, true},
                        {"btnBuy", 2, true, {}, {}, true}});
}

} // namespace panel_gong_xun_test
