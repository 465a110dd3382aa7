// The character the local test server sends reaches the HUD of the first map: its level and
// reincarnations, experience, combat power, attributes and money, as the status parts show them.
#include "LoginFlow.h"

#include "app/ui/UILoadingBar.h"
#include "host/Director.h"
#include "host/Text.h"

#include <gtest/gtest.h>

namespace character_status_end_to_end_test {

// Reads texts out of the running scene by node name and compares them with what the scenario's
// character should produce. Each test logs in to the map, waits until the status parts exist, then
// checks the texts, the experience bar and the combat power. A missing node gives a placeholder
// text instead of a crash, so a failed comparison says which part was absent. The second fixture
// changes the scenario, which shows that the values follow the server's data.
std::string characterStatusText(const std::string& name) {
    auto scene = host::Director::getInstance().getRunningScene();
    auto text = scene ? std::dynamic_pointer_cast<host::Text>(scene->findByName(name)) : nullptr;
    return text ? text->getString() : "(no " + name + ")";
}

// The combat power drawn in the left-top part's holder.
std::string characterStatusFightPoint() {
    auto scene = host::Director::getInstance().getRunningScene();
    auto holder = scene ? scene->findByName("zhandouli") : nullptr;
    if (!holder)
        return "(no holder)";
    // The number is found by its type, as the holder's first bitmap-font child; the two fallback
    // texts tell a missing holder from a holder without a label.
    for (const auto& c : holder->getChildren())
        if (auto label = std::dynamic_pointer_cast<host::TextBMFont>(c))
            return label->getString();
    return "(no label)";
}

// The first map, once the scene's build steps have made the status parts.
bool characterStatusOnMap(testserver::ClientRun& run) {
    // Both nodes are awaited because reaching the map does not yet mean that the parts are built;
    // reading earlier would give the placeholders.
    return run.runUntil([] {
        auto scene = host::Director::getInstance().getRunningScene();
        return scene && scene->findByName("atttableinfo3") && scene->findByName("zhandouli");
    });
}

class CharacterStatusEndToEnd : public LoginFlow {};

TEST_F(CharacterStatusEndToEnd, TheDefaultScenariosCharacterShowsItsLevelExperienceAttributesAndMoney) {
    ASSERT_TRUE(loginToMap());
    ASSERT_TRUE(characterStatusOnMap(*run));
    // s1.老兵 of the default scenario: level 10, no reincarnation.
    EXPECT_EQ(characterStatusText("atttableinfo3"), "0转10级");
    EXPECT_EQ(characterStatusText("atttableinfo1"), "120/120");
    EXPECT_EQ(characterStatusText("atttableinfo4"), "2") << "Slicing";
    EXPECT_EQ(characterStatusText("atttableinfo5"), "5%") << "DCUpPer 500 in hundredths of a per cent";
    EXPECT_EQ(characterStatusText("zhuanshigold"), "金币:5000");
    EXPECT_EQ(characterStatusText("lingshigold"), "元宝:100");
    auto scene = host::Director::getInstance().getRunningScene();
    auto bar = std::dynamic_pointer_cast<UILoadingBar>(scene->findByName("LBPart_jytiao"));
    // The cast gives null for a missing node as well as for one of another type, so this stops the
    // test before the bar is used.
    ASSERT_TRUE(bar);
    EXPECT_DOUBLE_EQ(bar->getPercent(), 35) << "350 of 1000";
    EXPECT_EQ(characterStatusFightPoint(), "860");
    // These two look at the client's own data behind the HUD, apart from how it is drawn.
    EXPECT_EQ(NetClient.mCharacter.mLevel, 10);
    EXPECT_EQ(NetClient.mCharAttr.at("DC"), 8);
}

testserver::Scenario characterStatusVeteran() {
    testserver::Scenario s = testserver::Scenario::defaults();
    // A reference, so the edits land in the scenario that is returned; account t1 must have at
    // least one character.
    testserver::Character& c = s.characters.at("t1").front();
    c.level = 47;
    c.zsLevel = 2;
    // 1 of 8 is 12.5 per cent, a fraction that a double holds exactly, so the bar must not round
    // to whole per cents.
    s.status.exp = 1;
    s.status.expMax = 8;
    s.status.attrs["Slicing"] = 31;
    // 1250 hundredths are 12.5%, so the text has to keep its decimal, where the default 500 shows
    // a plain 5%.
    s.status.attrs["DCUpPer"] = 1250;
    s.status.fightPoint = 98765;
    return s;
}

class CharacterStatusVeteran : public LoginFlow {
protected:
    CharacterStatusVeteran() : LoginFlow(characterStatusVeteran()) {}
};

TEST_F(CharacterStatusVeteran, TheScenariosValuesAreWhatTheHudShows) {
    ASSERT_TRUE(loginToMap());
    ASSERT_TRUE(characterStatusOnMap(*run));
    EXPECT_EQ(characterStatusText("atttableinfo3"), "2转47级");
    EXPECT_EQ(characterStatusText("atttableinfo4"), "31");
    EXPECT_EQ(characterStatusText("atttableinfo5"), "12.5%");
    auto scene = host::Director::getInstance().getRunningScene();
    auto bar = std::dynamic_pointer_cast<UILoadingBar>(scene->findByName("LBPart_jytiao"));
    ASSERT_TRUE(bar);
    EXPECT_DOUBLE_EQ(bar->getPercent(), 12.5);
    EXPECT_EQ(characterStatusFightPoint(), "98765");
}

} // namespace character_status_end_to_end_test
