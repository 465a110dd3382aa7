// The installed links end to end: a flow started in one module shows its effect in another (the
// core's ghosts, the Director's scheduler, the phone bridge, the network client), with nothing
// between them but what bindAppLinks() put there.
#include "app/AppLinks.h"
#include "BridgeTestUtil.h"
#include "NetTestUtil.h"
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/GlobalDef.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/ui/HudTargetLinks.h"
#include "app/util/Link.h"
#include "app/util/Services.h"
#include "app/zuvek/api.h"
#include "app/zuvek/game.h"
#include "app/zuvek/myapp.h"
#include "app/zuvek/scenes/login.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/SocketManager.h"
#include "host/Scene.h"
#include "host/Text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace app_links_test {

class AppLinksTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        savedGame = game::hooks;
        savedInit = appinit::hooks;
        savedNet = NetClient.links;
        savedGhosts = UserConfig::ghosts;
        nettest::resetGameState();
        GameEvent::reset();
        core::resetAll();
        NetClient.setSocketManager(&sockets);
        NetClient.init();
        scene = host::Scene::create();
        host::Director::getInstance().runWithScene(scene);
        UserConfig::loadConfig();

        StartupHooks startup;
        bindStartupHooks(startup);
        startup.bindPlatform();
        bindAppLinks();

        map = core::NativeNetClient::getInstance().enterMap("m1", 100, 100);
        scene->addChild(map->getRoot());
        auto& nc = core::NativeNetClient::getInstance();
        nc.addGhost(1, Const::GHOST_THIS, 10, 10, "me");
        nc.addGhost(2, Const::GHOST_PLAYER, 12, 12, "near");
        nc.addGhost(3, Const::GHOST_PLAYER, 80, 80, "far");
    }
    void TearDown() override {
        GameEvent::reset();
        core::resetAll();
        NetClient.init();
        NetClient.setSocketManager(nullptr);
        game::hooks = savedGame;
        appinit::hooks = savedInit;
        NetClient.links = savedNet;
        UserConfig::ghosts = savedGhosts;
        util::resetServices();
        nettest::resetGameState();
        BridgeTest::TearDown();
    }
    static core::PixesGhostPtr actor(int64_t id) { return core::GhostManager::getInstance().getPixesGhostByID(id); }

    game::Hooks savedGame;
    appinit::Hooks savedInit;
    NetClientLinks savedNet;
    UserConfig::GhostLinks savedGhosts;
    core::SocketManager sockets;
    host::ScenePtr scene;
    std::shared_ptr<core::GameMap> map;
};

TEST_F(AppLinksTest, DisplaySettingsReachTheGhostsOnTheMap) {
    UserConfig::setConf("HideEffect", true);
    EXPECT_TRUE(core::GhostManager::getInstance().isHideEffects());
    EXPECT_TRUE(actor(1)->isHideEffect());
    EXPECT_TRUE(actor(2)->isHideEffect());
    EXPECT_FALSE(actor(3)->isHideEffect()); // out of range of "near"

    UserConfig::setConf("HidePlayer", true);
    EXPECT_TRUE(actor(2)->isHideFigure());
    EXPECT_FALSE(actor(1)->isHideFigure()); // the own character is no "nearby player"

    // The name stays, the guild line under it goes.
    UserConfig::setConf("RoleNameShow", true);
    auto plate = actor(1)->getNameSprite();
    EXPECT_FALSE(plate->getChildByName("mGuildLabel")->isVisible());
    EXPECT_TRUE(plate->getChildByName("mNameLabel")->isVisible());
    UserConfig::setConf("NameShow", false);
    EXPECT_FALSE(actor(2)->getNameSprite()->isVisible());

    // Children the actors do not have are skipped; switching back shows everything again.
    UserConfig::setConf("BloodBar", false);
    UserConfig::setConf("HideEffect", false);
    UserConfig::setConf("HidePlayer", false);
    EXPECT_FALSE(core::GhostManager::getInstance().isHideEffects());
    EXPECT_FALSE(actor(1)->isHideEffect());
    EXPECT_FALSE(actor(2)->isHideFigure());
}

TEST_F(AppLinksTest, TheHudSelectsItsTargetThroughTheGhostManager) {
    HudTarget::selectSomeOne(2);
    EXPECT_EQ(core::GhostManager::getInstance().getSelectedID(), 2);
    HudTarget::selectSomeOne(0);
    EXPECT_EQ(core::GhostManager::getInstance().getSelectedID(), 0);
    EXPECT_TRUE(HudTarget::links.quickAttack);
}

TEST_F(AppLinksTest, AGuildLinkAppliesThroughTheNetworkClient) {
    const core::ByteArray& buffer = sockets.getSendByteArray(); // the shared buffer, emptied here
    auto label = host::Text::create();
    util::setLink(*label, "event:guild_Dragons");
    util::touchlink(label.get(), "p");
    core::ByteArray sent(buffer.bytes());
    EXPECT_EQ(sent.readUShort(), NetProtocol::cReqJoinGuild);
    EXPECT_EQ(sent.readString(), "Dragons");
    EXPECT_EQ(sent.readInt(), 0);
}

TEST_F(AppLinksTest, TheSessionTableReachesTheLoginSceneAndTheInGameFlag) {
    game::hooks.setInGame(true);
    EXPECT_TRUE(MAIN_IS_IN_GAME);
    EXPECT_TRUE(GameEvent::links.isInGame());
    game::hooks.setInGame(false);
    EXPECT_FALSE(GameEvent::links.isInGame());

    Tab_huishou[20] = 1;
    EXPECT_EQ(GameEvent::links.tabHuishou(21), 1);
    EXPECT_EQ(GameEvent::links.tabHuishou(22), 0);
    Tab_huishou.fill(0);

    game::hooks.showLoginScene();
    auto running = host::Director::getInstance().getRunningScene();
    EXPECT_TRUE(std::dynamic_pointer_cast<SceneLogin>(running));
    loginkeys::uninstall();
}

TEST_F(AppLinksTest, TalkAndFlyLinksGoThroughTheNetworkClient) {
    const core::ByteArray& buffer = sockets.getSendByteArray(); // the shared buffer, emptied here
    core::ByteArray answer = nettest::msg(NetProtocol::cResNPCTalk);
    answer.writeUInt(77).writeInt(0).writeInt(0).writeString("").writeString("<a>go</a>");
    NetClient.ParseMsg(answer);
    auto label = host::Text::create();
    util::setLink(*label, "event:talk_2");
    util::touchlink(label.get(), "panel_npctalk");
    core::ByteArray sent(buffer.bytes());
    EXPECT_EQ(sent.readUShort(), NetProtocol::cReqNPCTalk);
    EXPECT_EQ(sent.readUInt(), 77u);
    EXPECT_EQ(sent.readString(), "2");

    util::litenerTaskLink("fly_12");
    core::ByteArray fly(buffer.bytes());
    EXPECT_EQ(fly.readUShort(), NetProtocol::cReqDirectFly);
    EXPECT_EQ(fly.readInt(), 12);
}

TEST_F(AppLinksTest, ResettingTheCharacterCancelsTheItemSlotTimer) {
    int fired = 0;
    auto& scheduler = host::Director::getInstance().getScheduler();
    const auto id = scheduler.scheduleOnce([&] { ++fired; }, 0.5);
    game::itemSchedule = globalTimerHandle(id);
    game::initVar();
    EXPECT_FALSE(game::itemSchedule);
    EXPECT_FALSE(scheduler.isScheduled(id));
    stepSeconds(1);
    EXPECT_EQ(fired, 0);

    // A handle for no timer holds nothing.
    EXPECT_FALSE(globalTimerHandle(0));
}

TEST_F(AppLinksTest, ReliveCountdownOnANeutralGhostUsesTheSharedTimeFormat) {
    GameEvent::load();
    auto& nc = core::NativeNetClient::getInstance();
    nc.addGhost(4, Const::GHOST_NEUTRAL, 11, 11, "tree")->setNetValue(Const::net_collecttime, int64_t(3700));
    actor(4)->updateName();
    auto label = std::dynamic_pointer_cast<host::Text>(actor(4)->getNameSprite()->getChildByName("lbl_refresh_time"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "复活时间：01:01:40");
    stepSeconds(1);
    EXPECT_EQ(label->getString(), "复活时间：01:01:39");
}

TEST_F(AppLinksTest, RoleReportReadsTheMainAvatarOfTheCore) {
    installBridge(PlatformKind::Android);
    auto me = core::NativeNetClient::getInstance().getMainGhost();
    me->setNetValue(Const::net_job, int64_t(102));
    me->setNetValue(Const::net_guild_name, std::string("青龙"));
    me->setNetValue(Const::net_guild_title, int64_t(1000));
    PlatformTool::doSubmitExtendData(PlatformTool::TYPE_LEVEL_UP);
    ASSERT_EQ(hostLog.calls.size(), 1u);
    const auto& c = hostLog.calls[0];
    EXPECT_EQ(c["profession"], "道士");
    EXPECT_EQ(c["partyName"], "青龙");
    EXPECT_EQ(c["partyRoleName"], "青龙[会长]");
    EXPECT_EQ(c["partyId"], 1000);

    // Without a main avatar the report says so.
    core::GhostManager::getInstance().detach(1);
    PlatformTool::doSubmitExtendData(PlatformTool::TYPE_LEVEL_UP);
    ASSERT_EQ(hostLog.calls.size(), 2u);
    EXPECT_EQ(hostLog.calls[1]["partyName"], "暂无帮会");
    EXPECT_EQ(hostLog.calls[1]["profession"], "战士");
}

// The server closes the session: three seconds later, on the running scene, the text is shown and the
// client goes back to login through the session table, the network client, the core caches and the
// phone bridge.
TEST_F(AppLinksTest, SessionClosedByTheServerLeadsBackToLoginOnAPhone) {
    installBridge(PlatformKind::Android);
    int heard = 0;
    NetClient.proxy().addEventListener(std::string(Notify::EVENT_CONNECT_ON), [&](const NotifyEvent&) { ++heard; });
    NetClient.isGM = 3;
    zuvekKuaFu.state = 1;
    game::serverIP = "10.0.0.1";

    core::ByteArray m = nettest::msg(NetProtocol::cNotifySessionClosed);
    m.writeString("账号在别处登录");
    NetClient.ParseMsg(m);
    stepSeconds(2.9);
    EXPECT_TRUE(hostLog.toasts.empty());
    EXPECT_EQ(zuvekKuaFu.state, 1);
    stepSeconds(0.2);

    EXPECT_EQ(hostLog.toasts, std::vector<std::string>{"账号在别处登录"});
    EXPECT_EQ(zuvekKuaFu.state, 0);
    EXPECT_EQ(NetClient.isGM, 0);
    EXPECT_EQ(NetClient.listenerCount(Notify::EVENT_CONNECT_ON), 0u);
    EXPECT_TRUE(game::serverIP.empty());
    EXPECT_NE(std::find(hostLog.prints.begin(), hostLog.prints.end(), "-----Reset ClockTick-----"),
              hostLog.prints.end());
    ASSERT_FALSE(hostLog.calls.empty());
    EXPECT_EQ(hostLog.calls.back()["func"], "logout");
    EXPECT_EQ(heard, 0);
}

TEST_F(AppLinksTest, SessionCloseIsDroppedWithTheSceneThatWasRunning) {
    core::ByteArray m = nettest::msg(NetProtocol::cNotifySessionClosed);
    m.writeString("bye");
    zuvekKuaFu.state = 1;
    NetClient.ParseMsg(m);
    host::Director::getInstance().replaceScene(host::Scene::create());
    stepSeconds(4);
    EXPECT_EQ(zuvekKuaFu.state, 1);
}

TEST_F(AppLinksTest, FrameRateSetsTheDirectorInterval) {
    const int before = CONFIG_FPS;
    set_fps(30);
    EXPECT_DOUBLE_EQ(host::Director::getInstance().getAnimationInterval(), 1.0 / 30);
    CONFIG_FPS = before;
}

// The shared utilities' item services answer from the client's mirror and use items through it.
TEST_F(AppLinksTest, ItemServicesReadAndUseTheClientsItems) {
    ItemCfg cfg;
    cfg.Id = 1001;
    cfg.Name = "药";
    ItemConfig.LoadConfig(cfg);
    core::ByteArray m = nettest::msg(NetProtocol::cNotifyItemChange);
    nettest::writeNetItem(m, 6, 1001, 4, NetItem::kSilent);
    NetClient.ParseMsg(m);
    auto& s = util::services();
    ASSERT_TRUE(s.getNetItem && s.getItemCfgIdByPos && s.BagUseItem);
    auto item = s.getNetItem(6);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->mTypeID, 1001);
    EXPECT_EQ(item->mNumber, 4);
    EXPECT_EQ(std::any_cast<NetItem>(item->record).position, 6);
    EXPECT_EQ(s.getItemCfgIdByPos(6), 1001);
    EXPECT_FALSE(s.getNetItem(7).has_value());
    const core::ByteArray* buffer = &sockets.getSendByteArray(); // the shared buffer, emptied here
    s.BagUseItem(6, 1001, 2);
    core::ByteArray sent(buffer->bytes());
    EXPECT_EQ(sent.readUShort(), NetProtocol::cReqBagUseItem);
    EXPECT_EQ(sent.readInt(), 6);
    EXPECT_EQ(sent.readInt(), 1001);
    EXPECT_EQ(sent.readInt(), 2);
    ItemConfig.reset();
}

// A task link's walk on the current map goes to the own character, which walks the path its path
// finder plans around the blocks, one tile per step.
TEST_F(AppLinksTest, ATaskLinkWalksTheOwnCharacterToTheTile) {
    auto me = core::GhostManager::getInstance().getMainAvatar();
    ASSERT_TRUE(me);
    for (int y = 8; y <= 12; ++y)
        map->setBlock(12, y, true); // a wall between the character and the tile
    util::litenerTaskLink("local_walkto_14_10");
    ASSERT_TRUE(me->isAutoMoving());
    EXPECT_EQ(me->getAutoMoveTarget(), (core::Tile{14, 10}));
    EXPECT_GT(me->getPathSteps().size(), 4u); // around the wall, not the four tiles straight
    for (int i = 0; i < 600 && me->isAutoMoving(); ++i)
        core::GhostManager::getInstance().update(1.0f / 30);
    EXPECT_FALSE(me->isAutoMoving());
    EXPECT_EQ(me->getTile(), (core::Tile{14, 10}));

    // A blocked tile is no walk; the character stays.
    util::litenerTaskLink("local_goto_12_10");
    EXPECT_FALSE(me->isAutoMoving());
    EXPECT_EQ(me->getTile(), (core::Tile{14, 10}));

    // Without the own character the link does nothing.
    core::GhostManager::getInstance().detach(1);
    util::litenerTaskLink("local_walkto_20_20");
}

// The level gates read the own character's level attribute.
TEST_F(AppLinksTest, LevelGatesSeeTheOwnCharactersLevel) {
    auto me = core::NativeNetClient::getInstance().getMainGhost();
    me->setNetValue(Const::net_level, int64_t(30));
    EXPECT_TRUE(game::MainRoleLevelHigherThen(30));
    EXPECT_TRUE(game::MainRoleLevelHigherThen(1));
    EXPECT_FALSE(game::MainRoleLevelHigherThen(31));
    // A level past the int range stays the highest level, not a wrapped low one.
    me->setNetValue(Const::net_level, int64_t(1) << 40);
    EXPECT_TRUE(game::MainRoleLevelHigherThen(std::numeric_limits<int>::max()));
    core::GhostManager::getInstance().detach(1);
    EXPECT_FALSE(game::MainRoleLevelHigherThen(1));
}

// The guild visitor compares with the main role's cached avatar, which the character load sets.
TEST_F(AppLinksTest, TheGuildVisitorComparesWithTheMainRolesAvatar) {
    auto& nc = core::NativeNetClient::getInstance();
    nc.getMainGhost()->setNetValue(Const::net_guild_name, std::string("青龙"));
    nc.getGhostByID(2)->setNetValue(Const::net_guild_name, std::string("青龙"));
    nc.getGhostByID(3)->setNetValue(Const::net_guild_name, std::string("白虎"));
    G_ShieldGuild = 1;
    MainRole.state._mainAvatar.reset();
    UserConfig_ShieldGuild(Const::GHOST_PLAYER, 2); // no cached avatar yet: nothing
    EXPECT_FALSE(actor(2)->isHideFigure());
    NetClient.links.setMainAvatar();
    UserConfig_ShieldGuild(Const::GHOST_PLAYER, 2);
    UserConfig_ShieldGuild(Const::GHOST_PLAYER, 3);
    EXPECT_TRUE(actor(2)->isHideFigure());
    EXPECT_FALSE(actor(3)->isHideFigure());
    G_ShieldGuild = 0;
    MainRole.state._mainAvatar.reset();
}

// The role report and the quick-pay player record read the character's power, ingots, friends
// and VIP level from the network client.
TEST_F(AppLinksTest, RoleReportsReadTheNetworkClientsRecords) {
    installBridge(PlatformKind::Android);
    PlatformTool::doSubmitExtendData(PlatformTool::TYPE_LEVEL_UP);
    ASSERT_EQ(hostLog.calls.size(), 1u);
    EXPECT_EQ(hostLog.calls[0]["gameRolePower"], "0");
    EXPECT_EQ(hostLog.calls[0]["friendlist"], "0");

    NetClient.mCharacter.mFightPoint = 4321;
    NetClient.mCharacter.mVCoin = 88;
    FriendInfo ann, foe, blocked;
    ann.name = "Ann", ann.title = 100;
    foe.name = "Foe", foe.title = 101;
    blocked.name = "Bo", blocked.title = 102;
    NetClient.mFriends = {{"Ann", ann}, {"Foe", foe}, {"Bo", blocked}};
    core::ByteArray model = nettest::msg(NetProtocol::cNotifySetModel);
    model.writeUInt(1).writeInt(5).writeInt(3); // VIP level 3 of the own ghost
    NetClient.ParseMsg(model);

    PlatformTool::doSubmitExtendData(PlatformTool::TYPE_LEVEL_UP);
    PlatformTool::setQuickPlayerInfo();
    ASSERT_EQ(hostLog.calls.size(), 3u);
    EXPECT_EQ(hostLog.calls[1]["gameRolePower"], 4321);
    EXPECT_EQ(hostLog.calls[1]["friendlist"], "Ann,");
    EXPECT_EQ(hostLog.calls[2]["vcoin"], 88);
    EXPECT_EQ(hostLog.calls[2]["viplevel"], 3);
}

// The castle-siege candidate that the server pushes marks the guild line of its members.
TEST_F(AppLinksTest, TheSiegeCandidateMarksItsGuildOnTheNamePlates) {
    GameEvent::load();
    auto& nc = core::NativeNetClient::getInstance();
    // Met after the load, so its plate has the client's labels.
    nc.addGhost(5, Const::GHOST_PLAYER, 11, 12, "mate")->setNetValue(Const::net_guild_name, std::string("青龙"));
    core::ByteArray push = nettest::msg(NetProtocol::cNotifyPushScriptTable);
    push.writeString("KHcandidate").writeInt(0).writeString(R"({"vorkasState":1,"KHcandidate":"青龙"})");
    NetClient.ParseMsg(push);
    auto guild = std::dynamic_pointer_cast<host::Text>(actor(5)->getNameSprite()->getChildByName("mGuildLabel"));
    ASSERT_TRUE(guild);
    EXPECT_EQ(guild->getString().rfind("[赤垣城]青龙", 0), 0u) << guild->getString();
}

// From VIP level 2 on, each step of the own character sends the recycling switches.
TEST_F(AppLinksTest, TheStepHandlerReadsTheOwnVipLevel) {
    GameEvent::load();
    const core::ByteArray& buffer = sockets.getSendByteArray(); // the shared buffer, emptied here
    auto lastRequest = [&]() -> std::string {
        core::ByteArray sent(buffer.bytes());
        if (sent.available() < 2 || sent.readUShort() != NetProtocol::cReqPushScriptTable)
            return "";
        return sent.readString();
    };
    walk_update(Const::GHOST_THIS);
    EXPECT_EQ(lastRequest(), ""); // VIP level 0
    core::ByteArray model = nettest::msg(NetProtocol::cNotifySetModel);
    model.writeUInt(1).writeInt(5).writeInt(2);
    NetClient.ParseMsg(model);
    walk_update(Const::GHOST_THIS);
    EXPECT_EQ(lastRequest(), "gui.StepZiDongHS.handlePanelData");
}

// A map entry in the running game drops the actors' effects; the server's skill order plays the
// cast on the own character.
TEST_F(AppLinksTest, MapEntryClearsEffectsAndTheServersCastPlaysOnTheCharacter) {
    actor(2)->addEffect("buff", 1, 7, 1, {0, 0});
    ASSERT_TRUE(actor(2)->hasEffect("buff"));
    MAIN_IS_IN_GAME = true;
    NetClient.mNetMap.mMapID = "m1";
    NetClient.GameEnterMap();
    MAIN_IS_IN_GAME = false;
    EXPECT_FALSE(actor(2)->hasEffect("buff"));

    auto me = core::GhostManager::getInstance().getMainAvatar();
    ASSERT_TRUE(NetClient.links.actionUseSkill);
    NetClient.links.actionUseSkill(5, 13, 10, 2, 0, 1);
    EXPECT_EQ(me->getState(), core::STATE_MAGIC);
    EXPECT_EQ(me->PAttr(core::avatar::dir), 2); // facing right, towards the target
}

} // namespace app_links_test
