// The rename screen: the name checks in their order with their notices, the request, the field
// emptied at each focus, and the server's confirmation, which renames the account's entries of the
// old name and leaves for the login.
#include "app/panels/character/PanelRename.h"

#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "host/EditBox.h"
#include "host/TextField.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_rename_test {

using utiltest::tapThrough;

// The screen's own words, as the player reads them.
constexpr const char* kRenamePrompt = "请先输入用户名称";
// The notices are listed in the order the cases below show the checks running: empty, pure number,
// width, then characters. 123456789012345 is both a number and too wide and gets the digits
// notice, while six emoji are both too wide and not allowed and get the width notice.
constexpr const char* kRenameEmpty = "名字不能为空!";
constexpr const char* kRenameDigits = "不能使用纯数字!";
constexpr const char* kRenameTooLong = "角色名称过长!";
constexpr const char* kRenameInvalid = "角色名称不得包含非法字符!";
constexpr const char* kRenameScript = "gui.PanelVipnew.onPanelData";

class RenameScreen : public screentest::ScreenFixture {
protected:
    // This key serves to open the screen, find its widgets and close it. The server's later
    // confirmation is addressed differently, by the push type PanelRename.
    static constexpr const char* kKey = "extend_PanelRename";

    // Replaces the global login hook with a recorder that captures this fixture, so the old hook
    // has to be kept and put back before the fixture dies.
    RenameScreen() {
        savedLogin = game::hooks.showLoginScene;
        game::hooks.showLoginScene = [this] {
            Exit e;
            // The names are copied while the hook runs, not read after the test. Only so can a
            // test tell that the entries were already renamed when the client left for the login.
            for (const NetChar& c : NetClient._netChars)
                e.names.push_back(c.mName);
            // Taken at the same instant, which shows whether the screen was closed before the
            // login was asked for or only afterwards.
            e.screenOpen = isOpen(kKey);
            exits.push_back(e);
        };
    }
    // The hook, the account list and the keyboard outlive a single test. Without this clean-up a
    // later test could call a lambda whose fixture is gone, or start with these names.
    ~RenameScreen() override {
        host::keyboard::close();
        game::hooks.showLoginScene = savedLogin;
        NetClient._netChars.clear();
    }

    // What the client looked like when it left for the login.
    struct Exit {
        std::vector<std::string> names;
        bool screenOpen = false;
    };

    // As the server opens it: by key through the "open" push.
    void openByServer() {
        push("open", nlohmann::json{{"name", kKey}});
        completeAtlas(kKey);
        frames(1);
        // A fatal assertion in a helper ends only the helper, so the calling test still goes on to
        // its own checks.
        ASSERT_TRUE(isOpen(kKey));
        // Opening may leave events and requests behind; dropping them lets each test count from
        // zero.
        events.clear();
        forgetRequests();
    }
    std::shared_ptr<host::TextField> field() { return widget<host::TextField>(kKey, PanelRename::kFieldName); }
    // Focuses the field and types the text; the field gives the keyboard up again.
    void typeName(const std::string& text) {
        // The tap matters even when the text is empty: it gives the focus that wipes the prompt,
        // so typeName("") leaves an empty name and not the prompt.
        tapThrough(field());
        ASSERT_TRUE(field()->isAttached());
        host::keyboard::type(text);
        host::keyboard::close();
    }
    void confirm() { tapThrough(widget(kKey, "Button1")); }
    std::vector<nlohmann::json> sent() { return scriptsTo(kRenameScript); }
    // Replaces the whole global list and keeps order and duplicates, which the renaming test
    // relies on.
    static void account(const std::vector<std::string>& names) {
        NetClient._netChars.clear();
        for (const auto& n : names) {
            NetChar c;
            c.mName = n;
            NetClient._netChars.push_back(c);
        }
    }

    // One entry for each call of the login hook, so its size tells whether and how often the
    // client left.
    std::vector<Exit> exits;
    std::function<void()> savedLogin;
};

TEST_F(RenameScreen, OpensWithThePromptInItsField) {
    openByServer();
    auto name = field();
    ASSERT_TRUE(name);
    // The prompt is the field's real text and not a placeholder. Confirming without a tap
    // therefore submits the prompt itself as the name, which the first case below depends on.
    EXPECT_EQ(name->getString(), kRenamePrompt);
    EXPECT_EQ(name->getPlaceHolder(), "");
    EXPECT_EQ(name->getParent(), widget(kKey, "gaimingka_bj2").get());
    EXPECT_EQ(name->getPosition(), (host::Vec2{25, 15}));
    EXPECT_EQ(name->getTouchSize(), (host::Size{220, 45}));
    EXPECT_FLOAT_EQ(name->getFontSize(), 20);
    // The field takes far more than a valid name needs, so the 70-digit case arrives whole and the
    // width check, not the field, turns long names away.
    EXPECT_EQ(name->getMaxLength(), 100);
}

// Each typed name, confirmed once: either its one notice and nothing sent, or the request and no
// notice. The checks stop at the first that fails, so a wide name of bad characters is "too long".
TEST_F(RenameScreen, ConfirmChecksTheNameInOrder) {
    struct Case {
        const char* label;
        std::optional<std::string> typed; // none: the field untouched
        const char* notice;               // null: the name is sent
    };
    // Width counts 2 for a Chinese character and 1 for a letter, with 14 as the most allowed:
    // seven characters make 14 and pass, six and three letters make 15 and fail. The digits check
    // takes whatever reads as a number, including blanks around it, a sign, an exponent or
    // hexadecimal. The blocked word counts only as the whole name, so admin1 is sent.
    const Case cases[] = {
        {"untouched prompt, 8 CJK", std::nullopt, kRenameTooLong},
        {"focused, nothing typed", "", kRenameEmpty},
        {"digits", "123456", kRenameDigits},
        {"digits with blanks around", " 42 ", kRenameDigits},
        {"15 digits: digits before width", "123456789012345", kRenameDigits},
        {"70 digits", std::string(70, '7'), kRenameDigits},
        {"signed fraction with exponent", "-1.5e3", kRenameDigits},
        {"hexadecimal", "0x1F", kRenameDigits},
        {"letters then digits", "abc123", nullptr},
        {"a digit then letters", "1abc", nullptr},
        {"7 CJK", "一二三四五六七", nullptr},
        {"8 CJK", "一二三四五六七八", kRenameTooLong},
        {"14 letters", "abcdefghijklmn", nullptr},
        {"15 letters", "abcdefghijklmno", kRenameTooLong},
        {"6 CJK and 2 letters", "一二三四五六ab", nullptr},
        {"6 CJK and 3 letters", "一二三四五六abc", kRenameTooLong},
        {"a blank", "ab cd", kRenameInvalid},
        {"an underscore", "ab_cd", kRenameInvalid},
        {"punctuation", "ab!", kRenameInvalid},
        {"full-width punctuation below the ideographs", "ab。", kRenameInvalid},
        {"an accented letter", "café", kRenameInvalid},
        {"an emoji", "ab😀", kRenameInvalid},
        {"emoji wider than the limit", "😀😀😀😀😀😀", kRenameTooLong},
        {"15 letters with a blank", "abcdefg hijklmn", kRenameTooLong},
        {"a blocked word", "admin", kRenameInvalid},
        {"containing a blocked word", "admin1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        openByServer();
        if (c.typed)
            typeName(*c.typed);
        // Remembered so that a refusal can be shown to leave the player's text in the field for
        // correcting.
        const std::string before = field()->getString();
        confirm();
        if (c.notice) {
            EXPECT_EQ(alertTexts(), std::vector<std::string>{c.notice});
            EXPECT_TRUE(sent().empty());
            EXPECT_EQ(field()->getString(), before);
        } else {
            EXPECT_TRUE(alertTexts().empty());
            // The typed value is read without a test, so a case with no notice must supply a text.
            // The inner braces form one JSON object, making this a list of exactly one request.
            EXPECT_EQ(sent(), (std::vector<nlohmann::json>{{{"actionid", "Rename"}, {"name", *c.typed}}}));
        }
        EXPECT_TRUE(isOpen(kKey));
        // The next case needs a newly opened screen with its prompt back; the frame lets the
        // closing finish first.
        close(kKey);
        frames(1);
    }
}

TEST_F(RenameScreen, EveryConfirmAsksAgainWithoutAClickSound) {
    screentest::PlayedSounds sounds;
    openByServer();
    typeName("abc123");
    confirm();
    confirm();
    // Looks at every request, not just those to the rename script, so a stray one to another
    // script would also break the count of two.
    auto all = requests();
    ASSERT_EQ(all.size(), 2u);
    for (const auto& r : all) {
        EXPECT_EQ(r.path, kRenameScript);
        // Compared as raw text, which fixes the key order and the absence of blanks as well as the
        // values.
        EXPECT_EQ(r.payload, R"({"actionid":"Rename","name":"abc123"})");
    }
    EXPECT_TRUE(sounds.files().empty());
    EXPECT_TRUE(isOpen(kKey));
}

TEST_F(RenameScreen, EachFocusEmptiesTheField) {
    openByServer();
    typeName("abc");
    EXPECT_EQ(field()->getString(), "abc");
    // The second focus comes after a finished entry, so it shows that typed text is wiped just
    // like the prompt.
    tapThrough(field());
    EXPECT_EQ(field()->getString(), "");
    host::keyboard::type("xyz1");
    host::keyboard::close();
    confirm();
    EXPECT_EQ(sent(), (std::vector<nlohmann::json>{{{"actionid", "Rename"}, {"name", "xyz1"}}}));
    // Focus alone, with nothing typed after it, leaves an empty name.
    tapThrough(field());
    host::keyboard::close();
    // Forgets the request for xyz1; otherwise the check for nothing sent would fail on it.
    forgetRequests();
    confirm();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{kRenameEmpty});
    EXPECT_TRUE(sent().empty());
}

TEST_F(RenameScreen, ConfirmationRenamesEveryEntryOfTheOldNameThenLeaves) {
    // The old name stands twice, and a fourth entry merely begins with it. The expected list then
    // proves that whole names are compared, that the search goes on after the first hit, and that
    // the order stays.
    account({"老名字", "别的", "老名字", "老名字2"});
    game::chrName = "老名字";
    openByServer();
    push("PanelRename", nlohmann::json{{"cmd", "initexit"}, {"name", "新名字"}});
    frames(1);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].names, (std::vector<std::string>{"新名字", "别的", "新名字", "老名字2"}));
    EXPECT_FALSE(exits[0].screenOpen);
    EXPECT_FALSE(isOpen(kKey));
    EXPECT_EQ(game::chrName, "");
    EXPECT_TRUE(sent().empty());
}

// Confirmations without a text name still end the session; other pushes change nothing.
TEST_F(RenameScreen, OtherPushesAndNamelessConfirmations) {
    struct Case {
        const char* label;
        std::string type;
        // Kept as raw text and not as a JSON value, so that a body broken off in the middle can be
        // pushed too.
        std::string body;
        bool leaves;
    };
    // Leaving needs the right type, an object as body and a cmd that is the text initexit. The
    // name has no say in that: when it is missing or not a text, the client leaves with the
    // entries as they were.
    const Case cases[] = {
        {"no name", "PanelRename", R"({"cmd":"initexit"})", true},
        {"an object for the name", "PanelRename", R"({"cmd":"initexit","name":{"n":5}})", true},
        {"a null name", "PanelRename", R"({"cmd":"initexit","name":null})", true},
        {"a list for the name", "PanelRename", R"({"cmd":"initexit","name":["新"]})", true},
        {"another cmd", "PanelRename", R"({"cmd":"refuse","name":"新名字"})", false},
        {"a cmd of another kind", "PanelRename", R"({"cmd":1,"name":"新名字"})", false},
        {"no cmd", "PanelRename", R"({"name":"新名字"})", false},
        {"another type", "PanelVipnew", R"({"cmd":"initexit","name":"新名字"})", false},
        {"not JSON", "PanelRename", R"({"cmd":"initexit","name":)", false},
        {"a list body", "PanelRename", R"(["initexit"])", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases share one fixture, so the exits, the account and the current name are set up
        // anew before each.
        exits.clear();
        account({"老名字", "别的"});
        game::chrName = "老名字";
        openByServer();
        push(c.type, c.body);
        frames(1);
        // Fatal on purpose, since the branch below reads the first exit and must not run without
        // one.
        ASSERT_EQ(exits.size(), c.leaves ? 1u : 0u);
        EXPECT_EQ(NetClient._netChars.size(), 2u);
        if (c.leaves) {
            EXPECT_EQ(exits[0].names, (std::vector<std::string>{"老名字", "别的"}));
            EXPECT_FALSE(isOpen(kKey));
        } else {
            EXPECT_TRUE(isOpen(kKey));
            EXPECT_EQ(NetClient._netChars[0].mName, "老名字");
            EXPECT_EQ(game::chrName, "老名字");
            EXPECT_EQ(field()->getString(), kRenamePrompt);
            // A push that is ignored leaves the screen up, so it is closed by hand here; in the
            // leaving cases it has already gone.
            close(kKey);
            frames(1);
        }
    }
}

} // namespace panel_rename_test
