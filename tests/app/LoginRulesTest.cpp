// The pure rules of the login road: the blocked words and the name filter, the volume switches,
// the "annc1.json" text, the registration address, and the back and menu key windows.
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/util.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/api.h"
#include "app/zuvek/scenes/login.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

namespace login_rules_test {

TEST(BlockedWords, RefuseDigitsPlusListedWordsAndLettersAsPlainCaseSensitiveSubstrings) {
    struct Case {
        std::string text;
        bool refused;
    };
    const Case cases[] = {
        {"xyz", false},   {"Xyz", true},    {"xYZ", false},   {"张丰", false}, {"x+y", true},
        {"我不是", true}, {"好人民", true}, {"元宝x", true},  {"xyza", true},  {"xyzW", true},
        {"九", true},     {"十", false},    {"微信号", true}, {"", false},     {"dEfHiJkL", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zuvekPingbiBlocks(c.text), c.refused) << c.text;
    for (char d = '0'; d <= '9'; ++d)
        EXPECT_TRUE(zuvekPingbiBlocks(std::string("xy") + d + "z")) << d;
    const std::string refusedLetters = "abcgmoqrvwABCGMOQRVWX";
    for (char c = 'A'; c <= 'z'; ++c) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            continue;
        EXPECT_EQ(zuvekPingbiBlocks(std::string(1, c)), refusedLetters.find(c) != std::string::npos) << c;
    }
}

TEST(NameFilter, CutOrMalformedUtf8SequencesAreInvalid) {
    struct Case {
        std::string text;
        bool invalid;
    };
    const Case cases[] = {
        {"张丰", false},            // two whole three-byte characters
        {"\xE5\xBC", true},         // a character cut after two bytes
        {"\xE5", true},             // a lone lead byte at the end
        {"ab\xE5", true},           // cut at the very end after letters
        {"\xE5\xBC\x41", true},     // a continuation byte replaced by a letter
        {"\xF0\x9F\x98\x80", true}, // four-byte characters are refused
        {"\xC3\xA9", true},         // two-byte: the lead passes, its continuation fails the letter test
        {"abc123", false},          // letters and digits
        {"a b", true},              // a space
        {"admin", true},            // a blocked whole name
    };
    for (const Case& c : cases)
        EXPECT_EQ(util::checkInvalidChar(c.text), c.invalid) << testing::PrintToString(c.text);
    // With symbols allowed, whole two-byte characters pass but a cut one still fails.
    EXPECT_FALSE(util::checkInvalidChar("a b\xC3\xA9", true));
    EXPECT_TRUE(util::checkInvalidChar("a b\xC3", true));
    EXPECT_TRUE(util::checkInvalidChar("\xE5\xBC", true));
}

TEST(VolumeSwitch, OnAboveZeroOrUnsetOffAtZeroOrBelow) {
    struct Case {
        nlohmann::json setting;
        int expected;
    };
    const Case cases[] = {
        {nullptr, 1}, {0, 0}, {-5, 0}, {1, 1}, {100, 1}, {0.5, 1}, {"0", 0}, {"35", 1}, {"loud", 1}, {true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(volumeSwitch(c.setting), c.expected) << c.setting.dump();
}

TEST(Annc1, EntriesSplitAtHashesTitleAtBarsPiecesWithoutBarsSkipped) {
    const nlohmann::json got = parseAnnc1("更新|||第一条###没有分隔的坏条目###活\\动|||第三条|||多余");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["title"], "更新");
    EXPECT_EQ(got[0]["content"], "第一条");
    EXPECT_EQ(got[1]["title"], "活动"); // backslashes removed before splitting
    EXPECT_EQ(got[1]["content"], "第三条");

    EXPECT_TRUE(parseAnnc1("").empty());
    EXPECT_TRUE(parseAnnc1("######").empty());
    EXPECT_EQ(parseAnnc1("###标题|||").size(), 1u);
    EXPECT_EQ(parseAnnc1("###标题|||")[0]["content"], "");
}

TEST(RegisterUrl, EveryValueIsPercentEncoded) {
    const std::string url = registerUrl("http://centre/", "张&x", "p=w d&dist=1", 888);
    EXPECT_EQ(url.rfind("http://centre/playerRegister?account=", 0), 0u);
    EXPECT_EQ(url.find("p=w"), std::string::npos);
    EXPECT_EQ(url.find("&dist=1&"), std::string::npos);
    EXPECT_NE(url.find("account=%E5%BC%A0%26x&password=p%3Dw+d%26dist%3D1&dist=888"), std::string::npos) << url;
}

class KeyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        NetClient.init();
        loginkeys::uninstall();
        NetClient.proxy().addEventListener(std::string(Notify::EVENT_KEYBOARD_PASSED), [this](const NotifyEvent& e) {
            keys.push_back(e.fields.value("key", std::string()));
        });
    }
    void TearDown() override {
        NetClient.init();
        loginkeys::uninstall();
    }
    void back(int64_t t) { loginkeys::onKeyReleased(host::KeyCode::Back, t); }
    std::vector<std::string> keys;
};

TEST_F(KeyWindow, SecondBackPressWithin1500MsFiresOnce) {
    back(10'000);
    EXPECT_TRUE(keys.empty()) << "one press does nothing";
    back(11'499);
    EXPECT_EQ(keys, std::vector<std::string>{"back"});
    back(11'600); // the window closed with the event: this opens a new one
    EXPECT_EQ(keys.size(), 1u);
    back(11'700);
    EXPECT_EQ(keys.size(), 2u);
}

TEST_F(KeyWindow, ASlowSecondPressOnlyClosesTheWindow) {
    back(10'000);
    back(11'500); // 1500 ms: nothing, the window closes
    EXPECT_TRUE(keys.empty());
    back(11'600); // a new window
    EXPECT_TRUE(keys.empty());
    back(12'000);
    EXPECT_EQ(keys, std::vector<std::string>{"back"});
    // A press in the same millisecond as the first counts nothing.
    back(20'000);
    back(20'000);
    EXPECT_EQ(keys.size(), 1u);
}

TEST_F(KeyWindow, EveryMenuReleaseFires) {
    for (int i = 0; i < 3; ++i)
        loginkeys::onKeyReleased(host::KeyCode::Menu, 5000 + i);
    EXPECT_EQ(keys, (std::vector<std::string>{"menu", "menu", "menu"}));
}

} // namespace login_rules_test
