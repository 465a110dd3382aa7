// The character scene: name length and rules, random names, and the scene over its layout with a
// character list held by the network client (slots, creation form, enter guard, create results).
#include "app/zuvek/scenes/SceneNewCreateRole.h"
#include "SceneFixture.h"
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/base.h"
#include "app/zuvek/game.h"
#include "core/HostBindings.h"
#include "core/NativeCore.h"
#include "host/SystemAlert.h"
#include "host/Text.h"

#include <string>
#include <vector>

namespace scene_new_create_role_test {

// Repeats a whole UTF-8 string, so n counts characters and not bytes. Zero or a negative n gives
// an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(RoleNames, LengthCountsTwoPerWideCharacterAndTheRulesRunInOrder) {
    // Length is a width: one for each ASCII character and two for each wide one, so the mixed name
    // gives 2 + 1 = 3.
    EXPECT_EQ(rolenames::getNameLen("ab1"), 3);
    EXPECT_EQ(rolenames::getNameLen("勇士"), 4);
    EXPECT_EQ(rolenames::getNameLen("勇a"), 3);
    struct Case {
        std::string name;
        std::optional<std::string> problem;
    };
    const std::string tooLong = "角色名称过长";
    const std::string illegal = "角色名称不得包含非法字符";
    // No value means the name is accepted. The limit is a width of 14: seven wide characters or 14
    // letters pass, while eight wide ones (16) or 15 letters do not. The row with "!" breaks both
    // rules and must report the length.
    const Case cases[] = {
        {repeat("龙", 7), std::nullopt},
        {repeat("龙", 8), tooLong},
        {repeat("a", 14), std::nullopt},
        {repeat("a", 15), tooLong},
        {repeat("a", 8) + repeat("!", 8), tooLong}, // length comes first
        {"勇 士", illegal},
        {"勇,士", illegal},
        {"勇\xC3\xA9", illegal},         // a two-byte character
        {"勇\xF0\x9F\x98\x80", illegal}, // an emoji
        {"admin", illegal},              // a blocked whole name
        {"勇士7", std::nullopt},         // the network client refuses the digit later
    };
    for (const Case& c : cases)
        EXPECT_EQ(rolenames::nameProblem(c.name), c.problem) << c.name;
}

TEST(RoleNames, RandomNamesComeFromTheTablesAndGroupOneGetsAGivenName) {
    // Group 1, its first entry, the first given name of list 1.
    EXPECT_EQ(rolenames::randomName([](size_t) { return 0; }),
              std::string(Const::familyName[0][0]) + std::string(Const::firstName[0][0]));
    // The second group's entries are whole names.
    size_t call = 0;
    // The picker gets the number of choices and returns an index below it. The first call picks
    // the group at index 1 and the next the last entry, which must come back with no given name
    // added.
    EXPECT_EQ(rolenames::randomName([&call](size_t n) { return call++ == 0 ? 1 : n - 1; }),
              std::string(Const::familyName[1].back()));
}

// Fixture for the character scene over its real layout. The character list is put straight into
// the network client, and the loading scene is replaced by a counter, so a hand-over can be seen
// without a preload.
class RoleScene : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        zuvekscenes::clear();
        host::SystemAlert::getInstance().reset();
        // Registered under the name that the hand-over looks up. It returns a bare scene with that
        // name, so running() can confirm the change.
        zuvekscenes::define("SceneLoading", [this](const std::vector<std::any>&) {
            ++loadingEntered;
            auto s = host::Scene::create();
            s->setName("SceneLoading");
            return s;
        });
    }
    void TearDown() override {
        // The registered factory captures this fixture, so it has to go before the fixture does.
        zuvekscenes::clear();
        SceneTest::TearDown();
    }
    // Job and gender are the same for every character made here; job 101 is the one that the slot
    // shows as "战士".
    static NetChar character(const std::string& name, const std::string& seed, int level) {
        NetChar c;
        c.mName = name;
        c.mSeedName = seed;
        c.mLevel = level;
        c.mJob = 101;
        c.mGender = 200;
        return c;
    }
    // The list must be filled before this call, because the first argument already depends on it:
    // 0 without characters, 1 with at least one.
    std::shared_ptr<SceneNewCreateRole> enter() {
        auto s = SceneNewCreateRole::create(NetClient._netChars.empty() ? 0 : 1, 0);
        host::Director::getInstance().replaceScene(s);
        host::Director::getInstance().stepFrames(2);
        return s;
    }
    // A missing label gives "?" and not an empty string, so a test that expects "" cannot pass
    // because the label was not found.
    static std::string text(const std::shared_ptr<SceneNewCreateRole>& s, const std::string& panel,
                            const std::string& name) {
        auto t = std::dynamic_pointer_cast<host::Text>(s->widget(panel)->findByName(name));
        return t ? t->getString() : "?";
    }
    int loadingEntered = 0;
};

TEST_F(RoleScene, NoCharacterOpensTheFormAndEnterAsksForOne) {
    auto s = enter();
    ASSERT_TRUE(s->root());
    EXPECT_TRUE(s->widget("creation_panel")->isVisible());
    EXPECT_FALSE(s->widget("effects_role1")->isVisible());
    EXPECT_FALSE(s->widget("effects_role2")->isVisible());
    EXPECT_FALSE(s->pendingName().empty()) << "a random name is offered";
    // The box and the pending name must agree, since the player sees the one while the other is
    // what onSubmit checks.
    EXPECT_EQ(s->nameBox()->getText(), s->pendingName());
    s->onEnterGame();
    EXPECT_EQ(s->shownMessage(), "请先创建角色");
    // Closes the message so that the next check cannot be met by a text left over from this one.
    s->closeDialogs();
    s->onDelete();
    // With no character there is nothing to delete, so the confirmation panel must stay closed.
    EXPECT_FALSE(s->widget("panelmain3")->isVisible());

    // The pending name is set directly, without typing into the box, to reach the check for an
    // empty name.
    s->setPendingName("");
    s->onSubmit();
    EXPECT_EQ(s->shownMessage(), "请输入角色名称");
    // Eight wide characters have a width of 16, over the limit of 14.
    s->setPendingName(repeat("龙", 8));
    s->onSubmit();
    EXPECT_EQ(s->shownMessage(), "角色名称过长");

    // The create results: 103 and 105 have their texts, the others ours.
    const std::pair<int, std::string> results[] = {{103, "角色名称已存在"},
                                                   {105, "开服三天后无法创建新角色"},
                                                   {102, "角色数量已达上限"},
                                                   {101, "系统错误，请稍后再试"}};
    for (const auto& [result, message] : results) {
        // Each result starts with no message open, so the text read below must come from its own
        // event.
        s->closeDialogs();
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CREATECHARACTOR, {{"result", result}, {"msg", ""}}));
        EXPECT_EQ(s->shownMessage(), message) << result;
    }
    // Accepted while not connected: back to login, no hand-over.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CREATECHARACTOR, {{"result", 100}, {"seedname", "sd"}}));
    EXPECT_EQ(loadingEntered, 0);
}

TEST_F(RoleScene, TwoCharactersFillTheSlotsAndEnterHandsOverOnce) {
    // Three characters for two slots: the third has no place on the screen, and the second lacks a
    // seed name for the entry check below.
    NetClient._netChars = {character("s1.甲", "seed-a", 12), character("s1.乙", "", 3), character("s1.丙", "c", 1)};
    auto s = enter();
    EXPECT_FALSE(s->widget("creation_panel")->isVisible());
    EXPECT_EQ(text(s, "role_panel1", "datainfo1"), "s1.甲");
    EXPECT_EQ(text(s, "role_panel1", "datainfo2"), "12");
    EXPECT_EQ(text(s, "role_panel1", "datainfo3"), "战士");
    EXPECT_EQ(text(s, "role_panel2", "datainfo1"), "s1.乙");
    s->onCreateButton();
    EXPECT_TRUE(s->widget("panelmain1")->isVisible()) << "both slots are taken";
    EXPECT_FALSE(s->widget("creation_panel")->isVisible());

    // Slot 2 has no seed name: the toast, no hand-over.
    installBridge(PlatformKind::Desktop);
    // Set so that the connection cannot be what stops the entry; only the missing seed name is
    // left as the reason.
    NetClient._connected = true;
    s->chooseSlot(2);
    s->onEnterGame();
    EXPECT_EQ(hostLog.toasts, std::vector<std::string>{"角色信息错误"});
    // The guard stays open after a refused entry, otherwise the valid choice that follows could
    // not enter.
    EXPECT_FALSE(s->enterGuard());

    s->chooseSlot(1);
    s->onEnterGame();
    // The second press comes before any frame has run, while the old scene is still there. The
    // guard has to swallow it, so the counter stays at 1.
    s->onEnterGame();
    host::Director::getInstance().stepFrames(3);
    EXPECT_EQ(loadingEntered, 1);
    EXPECT_EQ(running(), "SceneLoading");
    EXPECT_EQ(game::chrName, "s1.甲");
    EXPECT_EQ(game::seedName, "seed-a");
    // Level and job are handed over as strings, although the character holds them as numbers.
    EXPECT_EQ(game::level, "12");
    EXPECT_EQ(game::job, "101");
}

TEST_F(RoleScene, OneCharacterWithSlotTwoChosenDoesNothingAndDeletingChoosesSlotOne) {
    NetClient._netChars = {character("s1.甲", "seed-a", 12)};
    auto s = enter();
    // Slot 2 is empty here, so both deleting and entering must end without a panel, a message or a
    // closed guard.
    s->chooseSlot(2);
    s->onDelete();
    EXPECT_FALSE(s->widget("panelmain3")->isVisible());
    NetClient._connected = true;
    s->onEnterGame();
    EXPECT_FALSE(s->enterGuard());
    // The entry gives up silently: with a character in slot 1, the request to create one first
    // would be wrong.
    EXPECT_TRUE(s->shownMessage().empty());

    s->chooseSlot(1);
    s->onDelete();
    EXPECT_TRUE(s->widget("panelmain3")->isVisible());
    // Confirming closes the panel but leaves the list as it is; the slots change only with the
    // list event, which the test sends itself below.
    s->onDeleteConfirmed();
    EXPECT_FALSE(s->widget("panelmain3")->isVisible());
    EXPECT_EQ(s->chosenSlot(), 1);
    // The list event after a deletion refills the slots; the form does not open by itself.
    NetClient._netChars.clear();
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_LOADCHAR_LIST));
    // The label is still there and was emptied; a label that had vanished would read "?".
    EXPECT_EQ(text(s, "role_panel1", "datainfo1"), "");
    EXPECT_FALSE(s->widget("effects_role1")->isVisible());
    EXPECT_FALSE(s->widget("creation_panel")->isVisible());
}

} // namespace scene_new_create_role_test
