/*
 * Checks how settings travel between memory, their mirrors and the store. A change through setConf
 * goes into Data, as a number into a G_ switch or the GlobalDef side table, and unconverted into
 * UserSettingManager; it reaches the store only with save. The settings are stored as base64 of
 * JSON under "userconf", other stores as plain JSON under their own names, and loadConfig reads
 * them back and fills gaps from GameConf. As this state is global, the tests call restart to prove
 * what really came from the store. The last tests replace the hooks in UserConfig::ghosts to see
 * which avatars a display key touches.
 */
#include "BridgeTestUtil.h"

#include "app/Const.h"
#include "app/PlayAudio.h"
#include "core/Codec.h"

#include <map>

namespace user_config_test {

using nlohmann::json;

class UserConfigTest : public BridgeTest {
protected:
    // A restart of the process: memory forgotten, the store reopened, the settings loaded again.
    void restart() {
        // Memory is cleared before the store is read again, so a value found afterwards can come
        // only from the store or the defaults. loadConfig must be last, as it needs the open
        // store.
        UserConfig::reset();
        UserSettingManager::reset();
        GlobalDef::load();
        store->close();
        openStore();
        UserConfig::loadConfig();
    }
    // Reads the store directly, past UserConfig, so that a test can tell saved from merely
    // changed. A missing key and text that is not base64 both give null; base64 of broken JSON
    // gives a discarded value instead of an exception.
    json storedData() {
        auto text = store->get("userconf");
        if (!text)
            return nullptr;
        auto raw = core::codec::base64Decode(*text);
        return raw ? json::parse(*raw, nullptr, false) : json();
    }
};

TEST_F(UserConfigTest, FirstStartTakesTheDefaultsAndMirrorsThem) {
    UserConfig::loadConfig();
    // The count is fixed on purpose: adding or removing a default means changing it here and in
    // the test for older data, which expects one more.
    EXPECT_EQ(UserConfig::GameConf().size(), 138u);
    EXPECT_EQ(UserConfig::Data(), UserConfig::GameConf());
    EXPECT_EQ(G_SmartEatHPPercent, 60);
    EXPECT_EQ(G_AutoLock, 1);
    EXPECT_EQ(G_SmartLowHP, 0);
    EXPECT_EQ(GlobalDef::get("VoiceInTimeChannel"), 1.0); // an empty text is a text
    EXPECT_EQ(GlobalDef::get("GroupType"), 2.0);
    ASSERT_NE(UserSettingManager::get("SmartEatHP"), nullptr);
    EXPECT_EQ(*UserSettingManager::get("SmartEatHP"), true);
    // Written back at once, as base64 of the JSON text.
    EXPECT_EQ(storedData(), UserConfig::GameConf());
}

TEST_F(UserConfigTest, MirrorRuleByValueKind) {
    UserConfig::loadConfig();
    // Pairs a value with the number its switch must take: numbers pass unchanged, so 1.4 is not
    // cut to 1, and false gives 0. True gives 1, and so do texts, arrays and objects, whatever
    // they hold.
    struct Case {
        json value;
        double mirrored;
    } cases[] = {
        {60, 60},   {1.4, 1.4}, {0, 0}, {true, 1}, {"x", 1}, {"", 1}, {json::array({1}), 1}, {json::object(), 1},
        {false, 0},
    };
    for (const auto& c : cases) {
        UserConfig::setConf("SmartLowHPPercent", c.value);
        EXPECT_EQ(G_SmartLowHPPercent, c.mirrored) << c.value.dump();
        EXPECT_EQ(UserConfig::getConf("SmartLowHPPercent"), c.value);
        ASSERT_NE(UserSettingManager::get("SmartLowHPPercent"), nullptr);
        EXPECT_EQ(*UserSettingManager::get("SmartLowHPPercent"), c.value) << "kept unconverted";
    }
    // No value: removed from Data, switch 0, gone from the manager too.
    UserConfig::setConf("SmartLowHPPercent");
    EXPECT_FALSE(UserConfig::Data().contains("SmartLowHPPercent"));
    EXPECT_EQ(G_SmartLowHPPercent, 0);
    EXPECT_EQ(UserSettingManager::get("SmartLowHPPercent"), nullptr);
    // A key without a named switch lands in the side table.
    UserConfig::setConf("chall_7", 1);
    EXPECT_EQ(GlobalDef::get("chall_7"), 1.0);
}

TEST_F(UserConfigTest, SettingsPersistAcrossRestart) {
    UserConfig::loadConfig();
    UserConfig::setConf("scale30", 1.6);
    UserConfig::setConf("AlertCheckbox", json::array({"不再提示"}));
    // The arguments are key, value and store name. This entry is left unsaved so that its absence
    // after the restart shows that saving one store does not carry another along.
    UserConfig::setInfos("Tom", json::array({"r1"}), "LotteryList"); // never saved by any caller
    UserConfig::setInfos("Ann", {{"name", "Ann"}}, "FriendList");
    ASSERT_TRUE(UserConfig::save());
    ASSERT_TRUE(UserConfig::save("FriendList"));
    EXPECT_EQ(json::parse(*store->get("FriendList")), json({{"Ann", {{"name", "Ann"}}}})) << "plain JSON";

    restart();
    EXPECT_EQ(UserConfig::getConf("scale30"), 1.6);
    EXPECT_EQ(G_SmartEatHPPercent, 60);
    EXPECT_EQ(GlobalDef::get("scale30"), 1.6);
    // The list was saved with one entry, yet loading empties it, while scale30 from the same save
    // survives.
    EXPECT_EQ(UserConfig::getConf("AlertCheckbox"), json::array()) << "lasts one run";
    EXPECT_EQ(UserConfig::getInfos("Ann", "FriendList"), json({{"name", "Ann"}}));
    EXPECT_TRUE(UserConfig::getInfos("Tom", "LotteryList").is_null());
}

TEST_F(UserConfigTest, ServerTextThatIsNoUtf8DoesNotStopTheSaves) {
    UserConfig::loadConfig();
    // A role key built from a seed name the server sent with broken bytes.
    UserConfig::setInfos("CreateRoleTime\xC3(", 1700000000, "Data");
    UserConfig::setInfos("Ann", {{"name", "An\xFFn"}}, "FriendList");
    UserConfig::setConf("scale30", 1.6);
    EXPECT_TRUE(UserConfig::save());
    EXPECT_TRUE(UserConfig::save("FriendList"));
    restart();
    EXPECT_EQ(UserConfig::getConf("scale30"), 1.6);
    // Only the type is checked, because the broken byte in the name need not come back as it was.
    EXPECT_TRUE(UserConfig::getInfos("Ann", "FriendList").is_object());
}

TEST_F(UserConfigTest, UnsavedChangesAreNotStoredButTheNextSaveTakesThem) {
    UserConfig::loadConfig();
    UserConfig::setConf("GroupType", 3);
    // loadConfig has already stored the default 2; setConf changes memory alone, so the store
    // still lags behind.
    EXPECT_EQ(storedData()["GroupType"], 2);
    UserConfig::Data()["LastAccount"] = "acc"; // direct write, no mirror
    EXPECT_FALSE(GlobalDef::get("LastAccount").has_value());
    // save writes the whole of Data, so it takes both the setConf change and the direct write that
    // had no mirror.
    UserConfig::save();
    EXPECT_EQ(storedData()["GroupType"], 3);
    EXPECT_EQ(storedData()["LastAccount"], "acc");
}

TEST_F(UserConfigTest, DamagedDataFallsBackToDefaultsAndKeepsTheOtherStores) {
    // Each text fails at a later stage: the first is not base64, the second decodes but is not
    // JSON, and the third is valid JSON but a number instead of an object.
    for (const char* damaged : {"@@not base64@@", "bm90IGpzb24=" /* "not json" */, "NQ==" /* "5" */}) {
        SCOPED_TRACE(damaged);
        // All three stores are written anew in each round, because the restart of the round before
        // replaced the damaged settings with defaults.
        store->set("userconf", damaged);
        store->set("FriendList", R"({"Ann":{"name":"Ann"}})");
        store->set("DieRecords", "{broken");
        store->flush();
        restart();
        EXPECT_EQ(UserConfig::Data(), UserConfig::GameConf());
        EXPECT_EQ(storedData(), UserConfig::GameConf()) << "overwritten at once";
        EXPECT_EQ(UserConfig::getInfos("Ann", "FriendList")["name"], "Ann");
        EXPECT_EQ(*store->get("DieRecords"), "{broken") << "replaced only at its next save";
        // The broken store is absent from memory, yet its text stays in place, unlike the
        // settings, which are rewritten during loading.
        EXPECT_FALSE(UserConfig::hasStore("DieRecords"));
    }
}

TEST_F(UserConfigTest, StoresNestedTooDeepCountAsDamaged) {
    // The brackets balance, so this is valid JSON and only its depth of 400000 arrays is at fault.
    // Recursive work on such a value, as in the library's dump, takes a stack frame per level and
    // could exhaust the stack.
    const std::string deep = "{\"x\":" + std::string(400000, '[') + std::string(400000, ']') + "}";
    store->set("userconf", core::codec::base64Encode(deep));
    store->set("FriendList", deep);
    store->flush();
    restart();
    EXPECT_EQ(UserConfig::Data(), UserConfig::GameConf());
    EXPECT_FALSE(UserConfig::hasStore("FriendList"));
}

TEST_F(UserConfigTest, OlderDataGainsDefaultsAddedLaterAndKeepsItsValues) {
    // SmartEatHPPercent has a default of 60, which the stored 30 must beat; scale30 has no default
    // and must survive all the same.
    json older = {{"SmartEatHPPercent", 30}, {"scale30", 2.0}};
    store->set("userconf", core::codec::base64Encode(older.dump()));
    store->flush();
    restart();
    EXPECT_EQ(UserConfig::getConf("SmartEatHPPercent"), 30);
    EXPECT_EQ(G_SmartEatHPPercent, 30);
    EXPECT_EQ(UserConfig::getConf("AutoLock"), true);
    EXPECT_EQ(G_AutoLock, 1);
    // The 138 defaults plus scale30, the one stored key that is not among them.
    EXPECT_EQ(UserConfig::Data().size(), 139u);
    EXPECT_EQ(storedData()["AutoLock"], true);
}

TEST_F(UserConfigTest, StoresWithoutSettingsRules) {
    UserConfig::loadConfig();
    // setInfos on Data: no mirror, no manager entry until the next start.
    UserConfig::setInfos("Bobiswalk", "2", "Data");
    EXPECT_FALSE(GlobalDef::get("Bobiswalk").has_value());
    EXPECT_EQ(UserSettingManager::get("Bobiswalk"), nullptr);
    UserConfig::save();
    restart();
    // Loading mirrors everything in Data, including keys that setInfos wrote. The value is the
    // text "2", so the mirror is 1 and not 2.
    EXPECT_EQ(GlobalDef::get("Bobiswalk"), 1.0);
    // An unknown store: nothing, an empty store in memory, and a save that changes nothing.
    EXPECT_TRUE(UserConfig::getInfos("x", "recentContacts").is_null());
    // The lookup just above created this store in memory; the save still returns false because the
    // name is not a known one.
    EXPECT_TRUE(UserConfig::hasStore("recentContacts"));
    EXPECT_FALSE(UserConfig::save("recentContacts"));
    // A store that holds nothing loads back as empty.
    EXPECT_TRUE(UserConfig::save("FriendList"));
    restart();
    EXPECT_EQ(UserConfig::getInfos("Ann", "FriendList"), json());
}

TEST_F(UserConfigTest, DisplayKeysChangeTheGhostsAtOnce) {
    UserConfig::loadConfig();
    std::vector<std::string> seen;
    // Avatar 1 is the player's own, 2 and 3 are nearby players and 9 is a monster, so the ids in
    // the recorded calls show which group a key reaches.
    auto& g = UserConfig::ghosts;
    g.mainAvatar = [] { return std::optional<UserConfig::GhostId>(1); };
    g.nearbyAvatars = [](int kind) {
        return kind == Const::GHOST_PLAYER ? std::vector<UserConfig::GhostId>{2, 3}
                                           : std::vector<UserConfig::GhostId>{9};
    };
    // Each hook keeps a copy of this helper, but all copies write to the same list, so the order
    // of calls across different hooks is checked as well.
    auto rec = [&seen](std::string what) { seen.push_back(std::move(what)); };
    g.setNameLabelVisible = [rec](UserConfig::GhostId id, std::string_view child, bool v) {
        rec("label " + std::to_string(id) + std::string(child) + (v ? "+" : "-"));
    };
    g.setSpriteChildVisible = [rec](UserConfig::GhostId id, std::string_view child, bool v) {
        rec("sprite " + std::to_string(id) + std::string(child) + (v ? "+" : "-"));
    };
    g.setAvatarVisible = [rec](UserConfig::GhostId id, bool v) {
        rec("avatar " + std::to_string(id) + (v ? "+" : "-"));
    };
    g.setGlobalHideEffects = [rec](bool h) { rec(std::string("global ") + (h ? "hide" : "show")); };
    g.setEffectsHidden = [rec](UserConfig::GhostId id, bool h) { rec("fx " + std::to_string(id) + (h ? "-" : "+")); };

    // Clears the list first, so the result holds only the calls made by this one key.
    auto run = [&](const char* key, json value) {
        seen.clear();
        UserConfig::setConf(key, value);
        return seen;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(run("NameShow", false), (V{"label 1-", "label 2-", "label 3-"}));
    EXPECT_EQ(run("MonsterNameShow", true), (V{"label 9+"}));
    EXPECT_EQ(run("BloodBar", true),
              (V{"sprite 1mBloodBar+", "sprite 2mBloodBar+", "sprite 3mBloodBar+", "sprite 9mBloodBar+"}));
    // The sense is reversed here: true hides the title and guild labels, on the player's own
    // avatar as well.
    EXPECT_EQ(run("RoleNameShow", true), (V{"label 1mOfficialTitle-", "label 1mGuildLabel-", "label 2mOfficialTitle-",
                                            "label 2mGuildLabel-", "label 3mOfficialTitle-", "label 3mGuildLabel-"}));
    // The own avatar 1 is left out: hiding players must not hide oneself.
    EXPECT_EQ(run("HidePlayer", true), (V{"avatar 2-", "avatar 3-"}));
    EXPECT_EQ(run("HideMonster", false), (V{"avatar 9+"}));
    // The global flag is set before the single avatars, and monster 9 gets no call of its own.
    EXPECT_EQ(run("HideEffect", true), (V{"global hide", "fx 1-", "fx 2-", "fx 3-"}));
    // A key without a display effect must not call any hook.
    EXPECT_EQ(run("AutoLock", true), V{});

    UserConfig::setConf("RemnantBloodShow", true);
    EXPECT_EQ(G_Settings_RemnantBloodShow, 1);
    UserConfig::setConf("PlayerClothing", false);
    EXPECT_EQ(G_Settings_PlayerClothing, 0);

    // A true SwitchMusic stops the music slot.
    G_SwitchMusic = 1;
    PlayAudio::reset();
    PlayAudio::music("sound/login.mp3");
    // Without this check the last expectation would also pass if no music had ever started.
    ASSERT_TRUE(PlayAudio::cache.count("music"));
    UserConfig::setConf("SwitchMusic", true);
    EXPECT_FALSE(PlayAudio::cache.count("music"));
}

TEST_F(UserConfigTest, GuildVisitorHidesOnlyTheOwnGuild) {
    auto& g = UserConfig::ghosts;
    std::map<UserConfig::GhostId, bool> visible;
    // Avatar 1 is the player's own; 2 shares its guild, 3 belongs to another and 4 has no guild
    // name.
    std::map<UserConfig::GhostId, std::string> guild = {{1, "Red"}, {2, "Red"}, {3, "Blue"}, {4, ""}};
    g.guildName = [&](UserConfig::GhostId id) { return guild[id]; };
    g.setAvatarVisible = [&](UserConfig::GhostId id, bool v) { visible[id] = v; };
    UserConfig_ShieldGuild(Const::GHOST_PLAYER, 2); // no cached avatar: nothing
    EXPECT_TRUE(visible.empty());
    g.mainRoleAvatar = [] { return std::optional<UserConfig::GhostId>(1); };
    G_ShieldGuild = 1;
    for (UserConfig::GhostId id : {2, 3, 4})
        UserConfig_ShieldGuild(Const::GHOST_PLAYER, id);
    UserConfig_ShieldGuild(Const::GHOST_THIS, 1);
    // Comparing the whole map shows that 1, 3 and 4 got no call at all, not even one that sets
    // them visible. The own avatar is spared although its guild matches.
    EXPECT_EQ(visible, (std::map<UserConfig::GhostId, bool>{{2, false}}));
    G_ShieldGuild = 0;
    UserConfig_ShieldGuild(Const::GHOST_PLAYER, 2);
    // With the switch off, the same call shows the avatar again. A missing entry would read as
    // false, so true proves that the hook was called.
    EXPECT_TRUE(visible[2]);
}

} // namespace user_config_test
