// The castle screen: the opening request, the six buttons and what each sends, the lord and guild
// from a "fresh" answer (replaced by the next, kept for fields of another kind), answers that draw
// nothing, and a layout that lacks a button.
#include "app/panels/world/PanelVorkas.h"

#include "host/FileUtils.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace panel_vorkas_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kVorkasKey = "PanelVorkas";

// The constructor opens the screen, so each test starts with the opening request already recorded,
// and exact counts of sent() include it unless forgetRequests() is called first.
class VorkasScreen : public screentest::ScreenFixture {
protected:
    VorkasScreen() { open(kVorkasKey); }

    std::vector<json> sent() { return scriptsTo("gui.PanelVorkas.onPanelData"); }
    std::string lord() { return text(holder(kVorkasKey), "Label_czName"); }
    std::string guild() { return text(holder(kVorkasKey), "Label_ssgh"); }
    void answer(const json& body) { push("PanelVorkas", body); }
};

TEST_F(VorkasScreen, OpeningAsksForTheCastleAndShowsNoNames) {
    // An assertion that ends the test here, because the checks below read labels through the open
    // screen's holder.
    ASSERT_TRUE(isOpen(kVorkasKey));
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "fresh"}})});
    EXPECT_EQ(lord(), "");
    EXPECT_EQ(guild(), "");
}

TEST_F(VorkasScreen, EachButtonSendsItsOwnRecordWithTheClickSoundAndLeavesTheScreenOpen) {
    const struct {
        const char* button;
        json record;
    } cases[] = {
        {"Button1", {{"actionid", "enterVorkas"}, {"index", 1}}},
        {"Button2", {{"actionid", "enterVorkas"}, {"index", 2}}},
        {"Button3", {{"actionid", "enterVorkas"}, {"index", 3}}},
        {"Button4", {{"actionid", "enterVorkas"}, {"index", 4}}},
        // The action word is spelled otherwise than the button.
        {"Button_yijianmanxue", {{"actionid", "yijianmaxue"}}},
        {"Button_lingqujiangli", {{"actionid", "getjiangli"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Drops the opening request on the first pass and the previous button's record on later
        // ones, so the exact comparison below sees one press only.
        forgetRequests();
        screentest::PlayedSounds sounds;
        tapThrough(widget(kVorkasKey, c.button));
        // Whole records are compared, so an extra field fails too: the last two buttons must send
        // no index at all.
        EXPECT_EQ(sent(), std::vector<json>{c.record});
        EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/btnclick.mp3"});
        EXPECT_TRUE(isOpen(kVorkasKey));
    }
    // Nothing is held back: a second press asks again.
    forgetRequests();
    tapThrough(widget(kVorkasKey, "Button3"));
    tapThrough(widget(kVorkasKey, "Button3"));
    // The parentheses matter: they ask for two copies of the record, where braces would make a
    // list holding the number 2 and the record.
    EXPECT_EQ(sent(), std::vector<json>(2, json({{"actionid", "enterVorkas"}, {"index", 3}})));
}

TEST_F(VorkasScreen, AFreshAnswerWritesBothNamesAndTheNextReplacesThem) {
    answer({{"cmd", "fresh"}, {"leaderOfKing", "霸天"}, {"guildName", "天下会"}});
    EXPECT_EQ(lord(), "霸天");
    EXPECT_EQ(guild(), "天下会");
    answer({{"cmd", "fresh"}, {"leaderOfKing", "新城主"}, {"guildName", "天下会"}});
    EXPECT_EQ(lord(), "新城主") << "at once, without another request";
    EXPECT_EQ(guild(), "天下会");
    // The single request is the one sent on opening, which this test never forgets; neither answer
    // added another.
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(VorkasScreen, NamesAreShownAsWrittenAndFieldsOfAnotherKindKeepTheLabel) {
    const struct {
        const char* what;
        json value; // absent when discarded
        // Tells a missing key from an explicit null, since both cases carry nullptr as their
        // value.
        bool present;
        std::string shown;
    } cases[] = {
        {"a text", "城主甲", true, "城主甲"},
        {"the empty text", "", true, ""},
        {"mark-up stays text", "<font color=#ff0000>红</font>", true, "<font color=#ff0000>红</font>"},
        {"a number", 42, true, "42"},
        {"absent", nullptr, false, "旧名"},
        {"null", nullptr, true, "旧名"},
        {"false", false, true, "旧名"},
        {"a record", {{"name", "x"}}, true, "旧名"},
        {"a list", json::array({"x"}), true, "旧名"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets both labels before each case, so a kept label can be told from a leftover. After
        // the number case they read "42", and without this the absent case would find "42" instead
        // of "旧名".
        answer({{"cmd", "fresh"}, {"leaderOfKing", "旧名"}, {"guildName", "旧名"}});
        json body{{"cmd", "fresh"}};
        if (c.present)
            body["leaderOfKing"] = body["guildName"] = c.value;
        answer(body);
        EXPECT_EQ(lord(), c.shown);
        EXPECT_EQ(guild(), c.shown);
    }
}

TEST_F(VorkasScreen, OtherAnswersAndOtherPushTypesLeaveTheNames) {
    answer({{"cmd", "fresh"}, {"leaderOfKing", "霸天"}, {"guildName", "天下会"}});
    const struct {
        const char* type;
        // Raw text rather than json, so that a body which does not parse can be pushed as well.
        std::string body;
    } cases[] = {
        {"PanelVorkas", R"({"cmd":"vorkasState","vorkasState":1,"leaderOfKing":"甲","guildName":"乙"})"},
        {"PanelVorkas", R"({"cmd":"enterVorkas","leaderOfKing":"甲","guildName":"乙"})"},
        {"PanelVorkas", R"({"leaderOfKing":"甲","guildName":"乙"})"},
        {"PanelVorkas", R"({"cmd":1,"leaderOfKing":"甲"})"},
        {"PanelVorkas", R"(["fresh","甲"])"},
        {"PanelVorkas", "not json"},
        {"PanelVorkasX", R"({"cmd":"fresh","leaderOfKing":"甲","guildName":"乙"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        push(c.type, c.body);
        EXPECT_EQ(lord(), "霸天");
        EXPECT_EQ(guild(), "天下会");
        EXPECT_TRUE(isOpen(kVorkasKey));
    }
    // The one request is again the opening one.
    EXPECT_EQ(sent().size(), 1u) << "no answer asks anything";
}

// A layout of our own without the second entry.
class VorkasVariantScreen : public screentest::ScreenFixture {
protected:
    // The order matters. The search paths are saved and the original layout read before the
    // temporary directory joins the search, and the trimmed copy is on disk before the screen
    // opens. The log is cleared last, so the test counts only what opening writes.
    VorkasVariantScreen() {
        auto& files = host::FileUtils::getInstance();
        savedPaths = files.getSearchPaths();
        auto original = files.getContents("src/app/uilayout/PanelVorkas.uif");
        // An ASSERT cannot be used in a constructor because it returns a value-less return, so a
        // missing layout is recorded as a failure and set-up goes on with empty text.
        EXPECT_TRUE(original);
        std::istringstream in(original.value_or(""));
        std::ostringstream out;
        // Filtering works by whole lines, so it relies on the button's entry sitting on one line
        // of the layout; an entry spread over several would leave a broken remainder.
        for (std::string line; std::getline(in, line);)
            if (line.find("n=\"Button2\"") == std::string::npos)
                out << line << "\n";
        std::filesystem::create_directories(dir.path() + "src/app/uilayout");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the screen reads it. The path is joined without a separator, so
        // dir.path() has to end in one.
        std::ofstream(dir.path() + "src/app/uilayout/PanelVorkas.uif") << out.str();
        files.addSearchPath(dir.path(), true);
        logs.clear();
        open(kVorkasKey);
    }
    // FileUtils is shared by the whole process, so the old paths must come back or later tests
    // would still search here. This body runs before the members are destroyed, so the directory
    // leaves the search before dir goes away.
    ~VorkasVariantScreen() override { host::FileUtils::getInstance().setSearchPaths(savedPaths); }

    testsupport::TempDir dir;
    std::vector<std::string> savedPaths;
};

TEST_F(VorkasVariantScreen, AMissingButtonIsLoggedAndTheOthersStillSend) {
    ASSERT_TRUE(isOpen(kVorkasKey));
    // Proves that the trimmed layout was the one loaded; otherwise the checks below would say
    // nothing about a missing button.
    EXPECT_FALSE(holder(kVorkasKey)->findByName("Button2"));
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "addUIPoint  error"), 1);
    forgetRequests();
    tapThrough(widget(kVorkasKey, "Button1"));
    // A button after the gap: it must still send index 4, not move up to 3.
    tapThrough(widget(kVorkasKey, "Button4"));
    EXPECT_EQ(scriptsTo("gui.PanelVorkas.onPanelData"),
              (std::vector<json>{json({{"actionid", "enterVorkas"}, {"index", 1}}),
                                 json({{"actionid", "enterVorkas"}, {"index", 4}})}));
}

} // namespace panel_vorkas_test
