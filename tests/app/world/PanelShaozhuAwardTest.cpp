// The award claim: the server's "open" push and its record (the two lines, the backdrop, the
// experience of each option from the base, through 64 bits), the six claims and their sound, a
// record that is missing or of another kind leaving the layout's texts and the buttons unbound, and
// each option's line laid out under its button.
#include "app/panels/world/PanelShaozhuAward.h"

#include "core/NativeCore.h"
#include "host/Button.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace panel_shaozhu_award_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kShaozhuKey = "PanelShaozhuAward";
// The texts the layout itself carries. Finding them after an opening means that the record wrote
// nothing to that line.
constexpr const char* kAwardLayoutPass = "通过最大波数:10/10";
constexpr const char* kAwardLayoutTotal = "本次累计获得经验:0";

// Opens the award screen by a server push, with or without a record, and reads back its labels and
// the claims sent to the script path. The tests compare whole label lists, so one wrong option
// shows beside the five others.
class ShaozhuAwardScreen : public screentest::ScreenFixture {
protected:
    // The server's "open" push; no extend field when extend is absent.
    void openByServer(const std::optional<json>& extend) {
        json body{{"name", kShaozhuKey}};
        // No extend field and an extend of null are different messages. An empty optional leaves
        // the field out, while a json null is sent as null.
        if (extend)
            body["extend"] = *extend;
        push("open", body);
    }
    void openWithExp(const json& exp) { openByServer(json{{"exp", exp}}); }
    // Closes first and lets a frame pass, so that the push builds a new screen instead of meeting
    // the old one. It also serves as the first opening of a test, when there is nothing to close
    // yet.
    void reopenWithExp(const json& exp) {
        close(kShaozhuKey);
        frames(1);
        openWithExp(exp);
    }
    std::string label(const std::string& name) { return text(holder(kShaozhuKey), name); }
    // Option i stands at index i - 1, so index 5 is option 6, the eightfold one.
    std::vector<std::string> expLabels() {
        std::vector<std::string> out;
        for (int i = 1; i <= 6; ++i)
            out.push_back(label("lbl_exp" + std::to_string(i)));
        return out;
    }
    std::vector<json> sent() { return scriptsTo("npc.task.n018.btnGetAward"); }
    // The complete body expected for one claim: claim(6) is
    // {"actionid":"getAward","params":{"id":6}}. It carries the option's number and no amount of
    // experience.
    static json claim(int id) { return {{"actionid", "getAward"}, {"params", {{"id", id}}}}; }
};

TEST_F(ShaozhuAwardScreen, TheOpenRecordWritesBothLinesAndTheExperienceOfEachMultiplier) {
    // A base of 1000 makes the multipliers readable in the labels: 1, 2, 3, 4, 5 and then 8. The
    // sixth option breaks the row, so the factor cannot be taken from the option's number.
    openByServer(json{{"pass_title_str", "通过最大波数:8/10"}, {"exp_str", "本次累计获得经验:1000"}, {"exp", 1000}});
    ASSERT_TRUE(isOpen(kShaozhuKey));
    EXPECT_EQ(label("lbl_pass_section"), "通过最大波数:8/10");
    EXPECT_EQ(label("lbl_exp_total"), "本次累计获得经验:1000");
    EXPECT_EQ(expLabels(),
              (std::vector<std::string>{"1000经验", "2000经验", "3000经验", "4000经验", "5000经验", "8000经验"}));
    // The layout's captions and costs stay as they are.
    EXPECT_EQ(label("lbl_cost1"), "免费领取");
    EXPECT_EQ(label("lbl_cost6"), "5000金币");
    EXPECT_EQ(widget<host::Button>(kShaozhuKey, "btn_get6")->getTitleText(), "8倍奖励(VIP14)");
    EXPECT_TRUE(sent().empty()) << "the screen asks nothing when it opens";
}

TEST_F(ShaozhuAwardScreen, TheBaseExperienceIsAWholeNumberAndIsMultipliedIn64Bits) {
    // The base is made a whole number before it is multiplied: 1000.9 gives 8000 for option 6, not
    // 8007. Texts that read as numbers count, so "1e3" is 1000, and other kinds give 0. Products
    // are held to the signed 64-bit range: 2000000000000000000 times 4 still fits, times 5 does
    // not and shows 9223372036854775807. The case ending in 1 would lose that digit in a double.
    const struct {
        const char* what;
        json exp;
        std::vector<std::string> shown; // options 1 to 6, without the word
    } cases[] = {
        {"zero", 0, {"0", "0", "0", "0", "0", "0"}},
        {"a digit text", "1000", {"1000", "2000", "3000", "4000", "5000", "8000"}},
        {"a fraction is cut", 1000.9, {"1000", "2000", "3000", "4000", "5000", "8000"}},
        {"an exponent text", "1e3", {"1000", "2000", "3000", "4000", "5000", "8000"}},
        {"negative", -7, {"-7", "-14", "-21", "-28", "-35", "-56"}},
        {"no number", "abc", {"0", "0", "0", "0", "0", "0"}},
        {"true", true, {"0", "0", "0", "0", "0", "0"}},
        {"null", nullptr, {"0", "0", "0", "0", "0", "0"}},
        {"a record", {{"v", 5}}, {"0", "0", "0", "0", "0", "0"}},
        // Past 32 bits and past the doubles' exact range, still exact.
        {"beyond 32 bits",
         3000000000LL,
         {"3000000000", "6000000000", "9000000000", "12000000000", "15000000000", "24000000000"}},
        {"beyond the doubles",
         1000000000000000001LL,
         {"1000000000000000001", "2000000000000000002", "3000000000000000003", "4000000000000000004",
          "5000000000000000005", "8000000000000000008"}},
        // A product past 64 bits stands at the end of the range instead of wrapping.
        {"products past 64 bits",
         2000000000000000000LL,
         {"2000000000000000000", "4000000000000000000", "6000000000000000000", "8000000000000000000",
          "9223372036854775807", "9223372036854775807"}},
        {"below the range",
         -2000000000000000000LL,
         {"-2000000000000000000", "-4000000000000000000", "-6000000000000000000", "-8000000000000000000",
          "-9223372036854775808", "-9223372036854775808"}},
        {"a number past the range",
         1e300,
         {"9223372036854775807", "9223372036854775807", "9223372036854775807", "9223372036854775807",
          "9223372036854775807", "9223372036854775807"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reopenWithExp(c.exp);
        ASSERT_TRUE(isOpen(kShaozhuKey));
        // The table holds bare figures; the word that follows them on the screen is added here.
        std::vector<std::string> expected;
        for (const auto& s : c.shown)
            expected.push_back(s + "经验");
        EXPECT_EQ(expLabels(), expected);
    }
    // An absent exp is 0 too.
    close(kShaozhuKey);
    frames(1);
    // The push does carry a record, only without exp, so the labels are written with 0 and do not
    // keep the layout's text.
    openByServer(json{{"pass_title_str", "x"}});
    EXPECT_EQ(expLabels(), std::vector<std::string>(6, "0经验"));
}

TEST_F(ShaozhuAwardScreen, EachButtonClaimsItsOptionWithTheClickSoundAndTheScreenStays) {
    openWithExp(1000);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        // Clearing the requests and taking a new sound recorder in each pass lets the checks ask
        // for exactly one claim and one sound per tap.
        forgetRequests();
        screentest::PlayedSounds sounds;
        tapThrough(widget(kShaozhuKey, "btn_get" + std::to_string(i)));
        EXPECT_EQ(sent(), std::vector<json>{claim(i)});
        EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/click.mp3"});
        EXPECT_TRUE(isOpen(kShaozhuKey));
    }
    EXPECT_EQ(expLabels()[5], "8000经验") << "a claim changes nothing on the screen";
}

TEST_F(ShaozhuAwardScreen, TheEightfoldClaimSendsOptionSix) {
    openWithExp(1000);
    // Found by its caption, not its name.
    host::ButtonPtr eightfold;
    // Ties the caption the player reads to the option that is sent. A layout with two captions
    // exchanged would still satisfy a test that goes by the widgets' names.
    for (int i = 1; i <= 6; ++i)
        if (auto b = widget<host::Button>(kShaozhuKey, "btn_get" + std::to_string(i));
            b->getTitleText() == "8倍奖励(VIP14)")
            eightfold = b;
    // Stops here if no button has the caption, since the tap below needs one.
    ASSERT_TRUE(eightfold);
    forgetRequests();
    tapThrough(eightfold);
    // The id is the option's place, 6, and not its multiplier, 8.
    EXPECT_EQ(sent(), std::vector<json>{claim(6)});
}

TEST_F(ShaozhuAwardScreen, WithoutARecordTheLayoutTextsStayAndNoClaimIsSent) {
    // The field bound says whether the screen accepts extend as a record. If it does, the six
    // experience labels are written and the buttons send claims; if not, both are left alone.
    const struct {
        const char* what;
        std::optional<json> extend;
        bool bound;
    } cases[] = {
        {"no extend", std::nullopt, false},
        {"null", nullptr, false},
        {"false", false, false},
        {"a number", 5, false},
        {"a text", "exp", false},
        // An empty list is the server's empty record: bound, with nothing to write.
        {"an empty list", json::array(), true},
        {"an empty record", json::object(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (isOpen(kShaozhuKey)) {
            close(kShaozhuKey);
            frames(1);
        }
        openByServer(c.extend);
        ASSERT_TRUE(isOpen(kShaozhuKey));
        EXPECT_EQ(label("lbl_pass_section"), kAwardLayoutPass);
        EXPECT_EQ(label("lbl_exp_total"), kAwardLayoutTotal);
        // Tells the two states apart on the screen: an accepted record without exp shows 0, while
        // without a record the layout's own text stays in the experience labels.
        EXPECT_EQ(expLabels(), std::vector<std::string>(6, c.bound ? "0经验" : "免费领取"));
        for (int i = 1; i <= 6; ++i) {
            auto box = widget(kShaozhuKey, "box_award" + std::to_string(i));
            auto button = widget(kShaozhuKey, "btn_get" + std::to_string(i));
            ASSERT_TRUE(box && button);
            // The box's middle worked out from its anchor. With anchor x 0, position 100 and width
            // 80 it is 100 + 0.5 * 80 = 140; with anchor x 0.5 it is the position itself. The
            // button's position is taken as its middle without such a correction.
            const float centre = box->getPositionX() + (0.5f - box->getAnchorPoint().x) * box->getContentSize().width;
            EXPECT_FLOAT_EQ(centre, button->getPositionX()) << "box " << i << " stands under its button";
        }
        forgetRequests();
        // All six are tapped before counting, so a single button that is bound by mistake, or left
        // out, changes the total.
        for (int i = 1; i <= 6; ++i)
            tapThrough(widget(kShaozhuKey, "btn_get" + std::to_string(i)));
        EXPECT_EQ(sent().size(), c.bound ? 6u : 0u);
    }
}

TEST_F(ShaozhuAwardScreen, LinesOfAnotherKindKeepTheLayoutText) {
    // A number is written as its text and an empty text is written too, so it clears the line.
    // Null, false, a list and a record leave the layout's text in place.
    const struct {
        const char* what;
        json value;
        std::string pass, total;
    } cases[] = {
        {"a number", 12, "12", "12"},
        {"the empty text", "", "", ""},
        {"mark-up stays text", "<font color=#ff0000>9</font>", "<font color=#ff0000>9</font>",
         "<font color=#ff0000>9</font>"},
        {"null", nullptr, kAwardLayoutPass, kAwardLayoutTotal},
        {"false", false, kAwardLayoutPass, kAwardLayoutTotal},
        {"a list", json::array({"a"}), kAwardLayoutPass, kAwardLayoutTotal},
        {"a record", {{"a", 1}}, kAwardLayoutPass, kAwardLayoutTotal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (isOpen(kShaozhuKey)) {
            close(kShaozhuKey);
            frames(1);
        }
        // The same value goes to both lines, and a valid exp keeps the record itself acceptable,
        // so only the kind of the value decides the outcome.
        openByServer(json{{"pass_title_str", c.value}, {"exp_str", c.value}, {"exp", 1}});
        EXPECT_EQ(label("lbl_pass_section"), c.pass);
        EXPECT_EQ(label("lbl_exp_total"), c.total);
    }
}

TEST_F(ShaozhuAwardScreen, EachLineHoldsCostThenExperienceAndStaysCentredUnderItsButtonAsItWidens) {
    // The box's width and its centre in world space, for one option.
    struct Line {
        float width = 0, centre = 0, buttonCentre = 0, costRight = 0, expLeft = 0, expWidth = 0;
    };
    // Measures one option in world space, so the nesting of box and button in the layout does not
    // matter. If a widget is missing, the Line stays all zeros, and the gap of 10 checked later
    // fails for it.
    auto lineOf = [&](int i) {
        const std::string n = std::to_string(i);
        auto box = widget(kShaozhuKey, "box_award" + n);
        auto button = widget(kShaozhuKey, "btn_get" + n);
        auto cost = widget<host::Text>(kShaozhuKey, "lbl_cost" + n);
        auto exp = widget<host::Text>(kShaozhuKey, "lbl_exp" + n);
        Line l;
        if (!box || !button || !cost || !exp)
            return l;
        l.width = box->getContentSize().width;
        l.centre = box->convertToWorldSpace({l.width / 2, 0}).x;
        l.buttonCentre = button->convertToWorldSpace({button->getContentSize().width / 2, 0}).x;
        const host::Vec2 boxLeft = box->convertToWorldSpace({0, 0});
        l.costRight = cost->convertToWorldSpace({cost->getContentSize().width, 0}).x;
        l.expLeft = exp->convertToWorldSpace({0, 0}).x;
        l.expWidth = exp->getContentSize().width;
        EXPECT_NEAR(cost->convertToWorldSpace({0, 0}).x, boxLeft.x, 0.01) << "the cost starts the line";
        // The box is exactly as wide as its contents: the cost, a gap of 10 and the experience.
        EXPECT_NEAR(l.width, cost->getContentSize().width + 10 + l.expWidth, 0.01);
        EXPECT_EQ(box->getContentSize().height, 10);
        return l;
    };
    openWithExp(1000);
    // Keeps the measurements and not the widgets, because the screen they were taken from is
    // closed before the wide figures are drawn.
    std::vector<Line> narrow;
    for (int i = 1; i <= 6; ++i)
        narrow.push_back(lineOf(i));
    // Turns the four digits of the first opening into thirteen, which forces every box to be laid
    // out again.
    reopenWithExp(1234567890123LL);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const Line& before = narrow[static_cast<size_t>(i - 1)];
        const Line wide = lineOf(i);
        EXPECT_GT(wide.width, before.width) << "a longer figure widens the box";
        // The box grows by just as much as the experience text, so the cost and the gap have kept
        // their widths.
        EXPECT_NEAR(wide.width - before.width, wide.expWidth - before.expWidth, 0.01);
        for (const Line& l : {before, wide}) {
            // A box that grew to one side only would have its middle shifted by half of the
            // growth.
            EXPECT_NEAR(l.centre, l.buttonCentre, 0.01);
            EXPECT_NEAR(l.expLeft - l.costRight, 10, 0.01);
        }
    }
}

// The backdrop's file in a folder of the test's own.
class ShaozhuAwardBackdrop : public ShaozhuAwardScreen {
protected:
    ShaozhuAwardBackdrop() {
        auto& files = host::FileUtils::getInstance();
        // Taken before the folder is added, since this copy is what the destructor puts back.
        savedPaths = files.getSearchPaths();
        std::filesystem::create_directories(art.path() + "needload");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything looks for it. Its content is no real picture; the test compares the texture's
        // name only.
        std::ofstream(art.path() + "needload/img_kuan_bg.png", std::ios::binary) << "png";
        files.addSearchPath(art.path(), true);
    }
    // Puts back the shared search paths for the tests that follow. The body runs before the
    // members are destroyed, so the paths stop naming the folder before the TempDir object goes.
    ~ShaozhuAwardBackdrop() override { host::FileUtils::getInstance().setSearchPaths(savedPaths); }
    std::string backdrop() {
        // Lets outstanding work finish before the name is read, because the backdrop need not be
        // in place right after the opening.
        settle();
        auto bg = widget<host::ImageView>(kShaozhuKey, "bg");
        // A missing widget gives a text of its own, so it cannot be mistaken for an image without
        // a texture.
        return bg ? bg->getTextureName() : "<none>";
    }

    testsupport::TempDir art;
    std::vector<std::string> savedPaths;
};

TEST_F(ShaozhuAwardBackdrop, TheBackdropFileComesWithTheRecordOnly) {
    openWithExp(1000);
    EXPECT_EQ(backdrop(), "needload/img_kuan_bg.png");
    close(kShaozhuKey);
    frames(1);
    // The file is still on the search path here, so the layout's picture remains because there is
    // no record and not because the file is lacking.
    openByServer(std::nullopt);
    EXPECT_EQ(backdrop(), "img_kuan_bg") << "the layout's picture";
}

} // namespace panel_shaozhu_award_test
