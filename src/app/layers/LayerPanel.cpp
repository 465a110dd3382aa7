/*
 * Opens, shows and closes the game's screens, each under a string key. An open event passes the
 * gates in handleOpenEvent; openPanel then makes the module and a hidden holder, and initPanelView
 * attaches the module's view, at once or when its atlas has loaded. m_panelDict (holders),
 * m_panelFiles (modules) and m_existPanels (opening order) describe what is open, and closePanel
 * clears a key from all three. Modules and event listeners can close screens while a step is
 * running, so the steps look the key up again after calling out.
 */
#include "app/layers/LayerPanel.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/PlatformTool.h"
#include "app/init.h"
#include "app/layers/LayerAlert.h"
#include "app/panels/character/PanelAvatar.h"
#include "app/panels/character/PanelAvatarnew.h"
#include "app/panels/character/PanelBag.h"
#include "app/panels/character/PanelBagThrowSplit.h"
#include "app/panels/character/PanelCheckEquip.h"
#include "app/panels/character/PanelDepot.h"
#include "app/panels/character/PanelEquipConstellation.h"
#include "app/panels/character/PanelEquipTwelveAnimals.h"
#include "app/panels/character/PanelFashion.h"
#include "app/panels/character/PanelRename.h"
#include "app/panels/events/EventHallScreen.h"
#include "app/panels/events/PanelAchieve.h"
#include "app/panels/events/PanelActivities.h"
#include "app/panels/events/PanelActivityGuide.h"
#include "app/panels/events/PanelActivityTip.h"
#include "app/panels/events/PanelAnchor.h"
#include "app/panels/events/PanelDart.h"
#include "app/panels/events/PanelDonate.h"
#include "app/panels/events/PanelFestival.h"
#include "app/panels/events/PanelLottery.h"
#include "app/panels/events/PanelLotteryExchange.h"
#include "app/panels/events/PanelNaming.h"
#include "app/panels/events/PanelOptional.h"
#include "app/panels/events/PanelRewards.h"
#include "app/panels/events/PanelTXDH.h"
#include "app/panels/events/PanelUniformSelect.h"
#include "app/panels/events/PanelWanfa.h"
#include "app/panels/events/PanelWorship.h"
#include "app/panels/events/PanelZhuanPan.h"
#include "app/panels/events/Panelmeiriqiandao.h"
#include "app/panels/events/Panelmeiriqiandao1.h"
#include "app/panels/events/Panelshoubao.h"
#include "app/panels/forging/DebrisResolve.h"
#include "app/panels/forging/PanelBloodItem.h"
#include "app/panels/forging/PanelCompose.h"
#include "app/panels/forging/PanelDaZao.h"
#include "app/panels/forging/PanelDuanZao.h"
#include "app/panels/forging/PanelDuanZaomy.h"
#include "app/panels/forging/PanelForge.h"
#include "app/panels/forging/PanelGem.h"
#include "app/panels/forging/PanelHeCheng.h"
#include "app/panels/forging/PanelJewelryRefining.h"
#include "app/panels/forging/PanelLevelTip.h"
#include "app/panels/forging/PanelLucky.h"
#include "app/panels/forging/PanelQuickAddEquip.h"
#include "app/panels/forging/PanelRecycle.h"
#include "app/panels/forging/PanelRecycleSet.h"
#include "app/panels/forging/PanelSpecialForge.h"
#include "app/panels/forging/PanelXiLian.h"
#include "app/panels/forging/PerSlotScreen.h"
#include "app/panels/forging/RecipeListScreen.h"
#include "app/panels/growth/AdvancementMembers.h"
#include "app/panels/growth/IndexLevelScreen.h"
#include "app/panels/growth/PanelBossPictrue.h"
#include "app/panels/growth/PanelConstellation.h"
#include "app/panels/growth/PanelCultivationRealm.h"
#include "app/panels/growth/PanelGongXun.h"
#include "app/panels/growth/PanelGradeBreach.h"
#include "app/panels/growth/PanelHuWei.h"
#include "app/panels/growth/PanelOfficial.h"
#include "app/panels/growth/PanelRealm.h"
#include "app/panels/growth/PanelReincarnation.h"
#include "app/panels/growth/PanelRuleMethod.h"
#include "app/panels/growth/PanelStrengthen.h"
#include "app/panels/growth/PanelWuHun.h"
#include "app/panels/growth/PanelXXZL.h"
#include "app/panels/growth/PanelYuanshen.h"
#include "app/panels/growth/RepairStageScreen.h"
#include "app/panels/guild/PanelGuild.h"
#include "app/panels/guild/PanelGuildNew.h"
#include "app/panels/guild/PanelInvite.h"
#include "app/panels/guild/PanelRanking.h"
#include "app/panels/guild/PanelTrade.h"
#include "app/panels/guild/Panelexamine.h"
#include "app/panels/looks/ArtifactLevelScreen.h"
#include "app/panels/looks/PanelActivate.h"
#include "app/panels/looks/PanelAncientArtifacts.h"
#include "app/panels/looks/PanelCheng.h"
#include "app/panels/looks/PanelChengHao.h"
#include "app/panels/looks/PanelDress.h"
#include "app/panels/looks/PanelFaBao.h"
#include "app/panels/looks/PanelFateSword.h"
#include "app/panels/looks/PanelFurnace.h"
#include "app/panels/looks/PanelGlove.h"
#include "app/panels/looks/PanelGongfu.h"
#include "app/panels/looks/PanelIllustrated.h"
#include "app/panels/looks/PanelImpersonative.h"
#include "app/panels/looks/PanelTitle.h"
#include "app/panels/looks/PanelWing.h"
#include "app/panels/looks/StarUpScreen.h"
#include "app/panels/recharge/PanelBianshi.h"
#include "app/panels/recharge/PanelBreakUp.h"
#include "app/panels/recharge/PanelCharge.h"
#include "app/panels/recharge/PanelConXS.h"
#include "app/panels/recharge/PanelDailyRecharge.h"
#include "app/panels/recharge/PanelFirstRecharge.h"
#include "app/panels/recharge/PanelFirstRechargenew.h"
#include "app/panels/recharge/PanelInvest.h"
#include "app/panels/recharge/PanelMonthCard.h"
#include "app/panels/recharge/PanelOffline.h"
#include "app/panels/recharge/PanelPayList.h"
#include "app/panels/recharge/PanelRecharge.h"
#include "app/panels/recharge/PanelSponsor.h"
#include "app/panels/recharge/PanelStore.h"
#include "app/panels/recharge/PanelTiXian.h"
#include "app/panels/recharge/PanelVip.h"
#include "app/panels/recharge/PanelVipnew.h"
#include "app/panels/recharge/PanelWelfareList.h"
#include "app/panels/recharge/PanelXFJJ.h"
#include "app/panels/recharge/PanelXSFL.h"
#include "app/panels/recharge/PanelXSLB.h"
#include "app/panels/recharge/PanelXSLC.h"
#include "app/panels/recharge/PanelXSTH.h"
#include "app/panels/recharge/PanelXSTX.h"
#include "app/panels/recharge/PanelXSZG.h"
#include "app/panels/recharge/PanelZBZL.h"
#include "app/panels/recharge/PanelZhanChongRecharge.h"
#include "app/panels/recharge/PaneloverflowRebate.h"
#include "app/panels/recharge/PanelrechargePop.h"
#include "app/panels/skills/PanelCruise.h"
#include "app/panels/skills/PanelDownLoad.h"
#include "app/panels/skills/PanelMenu.h"
#include "app/panels/skills/PanelQuickSet.h"
#include "app/panels/skills/PanelSetting.h"
#include "app/panels/skills/PanelSkill.h"
#include "app/panels/social/PanelChat.h"
#include "app/panels/social/PanelChatNew.h"
#include "app/panels/social/PanelContact.h"
#include "app/panels/world/MapEntryScreen.h"
#include "app/panels/world/PanelApotheosize.h"
#include "app/panels/world/PanelApotheosizeExtend.h"
#include "app/panels/world/PanelBoss.h"
#include "app/panels/world/PanelCaiLiao.h"
#include "app/panels/world/PanelChallengeLeader.h"
#include "app/panels/world/PanelChuMo.h"
#include "app/panels/world/PanelChuanSong.h"
#include "app/panels/world/PanelDefend.h"
#include "app/panels/world/PanelIconbox.h"
#include "app/panels/world/PanelImpericalCity.h"
#include "app/panels/world/PanelLevel.h"
#include "app/panels/world/PanelMainTask.h"
#include "app/panels/world/PanelMainland.h"
#include "app/panels/world/PanelMapTransfer.h"
#include "app/panels/world/PanelMiniMap.h"
#include "app/panels/world/PanelNpcTalk.h"
#include "app/panels/world/PanelPagoda.h"
#include "app/panels/world/PanelPagodanew.h"
#include "app/panels/world/PanelRelive.h"
#include "app/panels/world/PanelSafeGuaJi.h"
#include "app/panels/world/PanelShaozhuAward.h"
#include "app/panels/world/PanelTalkNpc.h"
#include "app/panels/world/PanelTaskOverview.h"
#include "app/panels/world/PanelVorkas.h"
#include "app/panels/world/PanelYuanshenChart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/zuvek/GameOtherRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/api.h"
#include "app/zuvek/game.h"
#include "core/CacheManager.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Action.h"
#include "host/Display.h"
#include "host/ImageView.h"
#include "host/Log.h"

#include <algorithm>

// The proxy is made for the holder, which openPanel assigns right after createPanel. A module's
// constructor runs before that, so listeners belong in initView or later, when there is a holder
// to make the proxy for.
NetEventProxy PanelModule::events() {
    return NetClient.proxy(m_holder.lock());
}

// Builds a registry row from its name, size and listed flags. A flag that is not listed keeps the
// struct's own default, and so do the fields that have no parameter here, such as closeDir and
// pos. The screen itself is attached afterwards with screen().
PanelRow PanelRow::row(std::string name, float w, float h, std::initializer_list<Flag> flags, std::optional<float> x,
                       std::optional<float> y, std::optional<int> z) {
    PanelRow r;
    r.name = std::move(name);
    r.w = w;
    r.h = h;
    // Each flag only switches its own field on, so neither the order of the list nor a repeated
    // flag makes a difference: menu_bag names CloseCall last and other rows name it in the middle.
    for (Flag f : flags) {
        switch (f) {
        case Flag::Res:
            r.res = true;
            break;
        case Flag::NoBoader:
            r.noBoader = true;
            break;
        case Flag::NoBg:
            r.noBg = true;
            break;
        case Flag::NoMask:
            r.noMask = true;
            break;
        case Flag::NoCache:
            r.noCache = true;
            break;
        case Flag::CloseCall:
            r.closeCall = true;
            break;
        case Flag::BtnClose:
            r.btnClose = true;
            break;
        }
    }
    // Passed on as optionals, so that "not given" stays different from 0. createPanel uses x and y
    // only when both are there, and reads a missing z as 0. That is how menu_bag sets z to 999 and
    // still stays centred.
    r.x = x;
    r.y = y;
    r.z = z;
    return r;
}

// The registry of panel keys. Adding a screen takes three things:
//   1. a class derived from PanelModule, in src/app/panels/<subsystem>/<Name>.{h,cpp} (the folders
//      are listed in docs/screens.md), whose initView loads
//   2. its layout, src/app/uilayout/<Name>.uif, with UILayoutLoader::load("uilayout/<Name>.uif");
//   3. its row here, with the screen attached: row("PanelBag", ...).screen(makePanel<PanelBag>)
//      (a new row for a key not listed yet). A key no other rule fixes is the module name; its
//      size is the layout root's, and closeCall is set when the screen acts on closing. A row
//      names every flag it sets: a screen drawn without the manager's frame, tap-to-close and
//      backdrop lists NoBoader, NoBg and NoMask.
// Screens on the server-script channel derive from ScriptPanel and add the sample push of each
// push type to tests/app/ScreenSamples.cpp, which the every-key walk feeds them.
// A row without a screen is one not built yet: its key opens nothing and logs one line. The
// every-key walk in tests/app/ScreenWalkTest.cpp opens, feeds and closes each row that has a screen.
const PanelRegistry& panel_all() {
    using enum PanelRow::Flag;
    // A short name for the rows below, with defaults that let a row leave out its place and z. To
    // give z alone, a row has to write nullopt for x and y, as menu_bag and extend_throwsplit do.
    auto row = [](std::string name, float w, float h, std::initializer_list<PanelRow::Flag> flags,
                  std::optional<float> x = std::nullopt, std::optional<float> y = std::nullopt,
                  std::optional<int> z = std::nullopt) { return PanelRow::row(std::move(name), w, h, flags, x, y, z); };
    // Built once, at the first call, and shared from then on. The key is what events, links and
    // scripts use; the name gives the atlas path and the text of log lines. Two keys may carry one
    // name: main_forge and menu_duanzao both load uipic/PanelDuanZao, which closePanel takes into
    // account before it frees an atlas. Res decides when the view is made: with it the view waits
    // for the atlas, without it, as for panel_trade, the view is made inside the opening call.
    static const PanelRegistry table{
        {"panel_chuansong", row("PanelChuanSong", 1083, 640, {Res, NoBoader, NoBg, NoMask})
                                .screen(PanelChuanSong::factory(PanelChuanSong::kChuanSong))},
        {"panel_guanchuan", row("PanelGuanChuan", 1083, 640, {Res, NoBoader, NoBg, NoMask})
                                .screen(PanelChuanSong::factory(PanelChuanSong::kGuanChuan))},
        {"main_xilian", row("PanelXiLian", 934, 599, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                            .screen(makePanel<PanelXiLian>)},
        {"panel_npctalkc", row("PanelTalkNpcc", 960, 500, {NoBoader, NoCache, BtnClose, NoBg, NoMask})},
        {"panel_npctalk",
         row("PanelTalkNpc", 880, 520, {NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelTalkNpc>)},
        {"panel_menu", row("PanelMenu", 960, 500, {Res, NoBoader, NoBg, NoMask}).screen(makePanel<PanelMenu>)},
        {"main_compose", row("PanelCompose", 945, 610, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelCompose>)},
        {"Panel_Compound", row("PanelCompound", 1225, 829, {Res, NoBoader, NoCache, NoBg, NoMask})
                               .screen(RecipeListScreen::factory(RecipeListScreen::Kind::Compound))},
        // The promotion screen: only the server opens it, under its module name.
        {"PanelTiSheng", row("PanelTiSheng", 1225, 829, {Res, NoBoader, NoCache, NoBg, NoMask})
                             .screen(RecipeListScreen::factory(RecipeListScreen::Kind::Promotion))},
        {"main_forge", row("PanelDuanZao", 1010, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                           .screen(makePanel<PanelDuanZao>)},
        {"menu_duanzao", row("PanelDuanZao", 1010, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelDuanZao>)},
        // The refining screen: nothing in the client opens it by name, so its key is its module.
        {"PanelDuanZaomy", row("PanelDuanZaomy", 1010, 600, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                               .screen(makePanel<PanelDuanZaomy>)},
        // The creation-god forging screen: nothing in the client opens it by name, so its key is its module.
        {"PanelDaZao",
         row("PanelDaZao", 1010, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelDaZao>)},
        {"menu_recycle",
         row("PanelRecycle", 642, 687, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask}, 1400, 510, 998)
             .screen(makePanel<PanelRecycle>)},
        {"PanelRecycleSet",
         row("PanelRecycleSet", 650, 567, {NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelRecycleSet>)},
        {"main_achieve", row("PanelAchieve", 790, 607, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelAchieve>)},
        {"panel_quickset", row("PanelQuickSet", 1390, 1005, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                               .screen(makePanel<PanelQuickSet>)},
        {"panel_quickAddEquip",
         row("PanelQuickAddEquip", 540, 400, {NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelQuickAddEquip>)},
        {"menu_bag",
         row("PanelBag", 921, 757, {Res, NoBoader, BtnClose, NoBg, NoMask, CloseCall}, std::nullopt, std::nullopt, 999)
             .screen(makePanel<PanelBag>)},
        // The depot stands in the left half, beside the bag that its opener moves to the right.
        {"panel_depot",
         row("PanelDepot", 921, 757, {Res, NoBoader, BtnClose, NoBg, NoMask}, 480, 535).screen(makePanel<PanelDepot>)},
        {"extend_throwsplit",
         row("PanelBagThrowSplit", 460, 300, {Res, NoBoader, NoCache, NoBg, NoMask}, std::nullopt, std::nullopt, 1000)
             .screen(makePanel<PanelBagThrowSplit>)},
        {"panel_tixian",
         row("PanelTiXian", 938, 487, {NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelTiXian>)},
        // No atlas wait: the view must exist before the money-change event that follows the opening.
        {"panel_trade", row("PanelTrade", 960, 600, {NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                            .screen(makePanel<PanelTrade>)},
        {"extend_Avatar", row("PanelAvatar", 961, 607, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                              .screen(makePanel<PanelAvatar>)},
        {"extend_GuildNew",
         row("PanelGuildNew", 1000, 620, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelGuildNew>)},
        {"menu_guild", row("PanelGuild", 960, 600, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                           .screen(makePanel<PanelGuild>)},
        {"extend_Avatarnew",
         row("PanelAvatarnew", 660, 974, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelAvatarnew>)},
        {"extend_PanelRename",
         row("PanelRename", 500, 300, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelRename>)},
        {"panel_checkequip",
         row("PanelCheckEquip", 813, 879, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelCheckEquip>)},
        {"PanelEquipTwelveAnimals", row("PanelEquipTwelveAnimals", 560, 460, {Res, NoBoader, NoCache, NoBg, NoMask})
                                        .screen(makePanel<PanelEquipTwelveAnimals>)},
        {"PanelEquipConstellation", row("PanelEquipConstellation", 560, 460, {Res, NoBoader, NoCache, NoBg, NoMask})
                                        .screen(makePanel<PanelEquipConstellation>)},
        {"PanelFashion", row("PanelFashion", 1000, 640, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelFashion>)},
        {"main_dress",
         row("PanelDress", 997, 576, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelDress>)},
        {"menu_cheng",
         row("PanelCheng", 960, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelCheng>)},
        {"menu_fabao",
         row("PanelFaBao", 960, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelFaBao>)},
        {"PanelGem",
         row("PanelGem", 960, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelGem>)},
        // The star-up screens, under their module names: no other screen opens them by key.
        {"PanelChib", row("PanelChib", 880, 560, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                          .screen(StarUpScreen::factory("PanelChib"))},
        {"PanelDoul", row("PanelDoul", 880, 560, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                          .screen(StarUpScreen::factory("PanelDoul"))},
        {"PanelPif", row("PanelPif", 880, 560, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                         .screen(StarUpScreen::factory("PanelPif"))},
        {"PanelShenjia", row("PanelShenjia", 880, 560, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                             .screen(StarUpScreen::factory("PanelShenjia"))},
        {"PanelShenqi", row("PanelShenqi", 880, 560, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                            .screen(StarUpScreen::factory("PanelShenqi"))},
        {"PanelWuh", row("PanelWuh", 880, 560, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                         .screen(StarUpScreen::factory("PanelWuh"))},
        {"menu_wing", row("PanelWing", 960, 600, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                          .screen(makePanel<PanelWing>)},
        {"menu_huwei", row("PanelHuWei", 960, 600, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                           .screen(makePanel<PanelHuWei>)},
        {"PanelWuHun",
         row("PanelWuHun", 960, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelWuHun>)},
        {"main_skill", row("PanelSkill", 997, 576, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                           .screen(makePanel<PanelSkill>)},
        {"panel_minimap",
         row("PanelMiniMap", 1462, 1068, {Res, NoBoader, NoBg, NoMask}).screen(makePanel<PanelMiniMap>)},
        {"extend_Cruise",
         row("PanelCruise", 760, 420, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelCruise>)},
        {"extend_download", row("PanelDownLoad", 800, 460, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                .screen(makePanel<PanelDownLoad>)},
        {"menu_setting", row("PanelSetting", 960, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelSetting>)},
        {"panel_chatnew", row("PanelChatNew", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(makePanel<PanelChatNew>)},
        {"panel_chat",
         row("PanelChat", 760, 560, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelChat>)},
        {"extend_Contact", row("PanelContact", 960, 600, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                               .screen(makePanel<PanelContact>)},
        {"menu_friend", row("PanelContact", 960, 600, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                            .screen(makePanel<PanelContact>)},
        {"menu_mail", row("PanelContact", 960, 600, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                          .screen(PanelContact::makeMailFirst)},
        {"menu_skill", row("PanelSkill", 997, 576, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                           .screen(makePanel<PanelSkill>)},
        {"menu_set", row("PanelSetting", 960, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                         .screen(makePanel<PanelSetting>)},
        {"panel_playertalk",
         row("PanelNpcTalk", 800, 480, {NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelNpcTalk>)},
        {"panel_mainTask",
         row("PanelMainTask", 800, 440, {NoBoader, NoCache, CloseCall, NoBg, NoMask}).screen(makePanel<PanelMainTask>)},
        {"panel_relive",
         row("PanelRelive", 560, 320, {NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelRelive>)},
        {"panel_chumo",
         row("PanelChuMo", 384, 640, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelChuMo>)},
        {"extend_Mainland", row("PanelMainland", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                .screen(makePanel<PanelMainland>)},
        {"PanelMapTransfer", row("PanelMapTransfer", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                 .screen(makePanel<PanelMapTransfer>)},
        // The boss screen; rich-text links open it by its second key.
        {"btn_main_boss",
         row("PanelBoss", 997, 576, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelBoss>)},
        {"panel_boss", row("PanelBoss", 997, 576, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelBoss>)},
        // The pill soul-refining screen: the main screen's buttons and a map-entry screen open it.
        {"main_puzzle", row("PanelBossPictrue", 1024, 579, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                            .screen(makePanel<PanelBossPictrue>)},
        {"Panel_TaskOverview", row("PanelTaskOverview", 1160, 860, {Res, NoBoader, NoCache, NoBg, NoMask})
                                   .screen(makePanel<PanelTaskOverview>)},
        {"Panel_ChallengeLeader", row("PanelChallengeLeader", 1000, 620, {Res, NoBoader, NoCache, NoBg, NoMask})
                                      .screen(makePanel<PanelChallengeLeader>)},
        {"PanelSafeGuaJi", row("PanelSafeGuaJi", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                               .screen(makePanel<PanelSafeGuaJi>)},
        {"PanelDefend",
         row("PanelDefend", 1000, 620, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelDefend>)},
        {"extend_Invite",
         row("PanelInvite", 620, 480, {NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelInvite>)},
        {"extend_Ranking",
         row("PanelRanking", 900, 600, {NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelRanking>)},
        {"extend_examine", row("Panelexamine", 700, 500, {NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                               .screen(makePanel<Panelexamine>)},
        {"PanelCaiLiao", row("PanelCaiLiao", 900, 560, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelCaiLiao>)},
        {"PanelYuanshenChart", row("PanelYuanshenChart", 800, 560, {Res, NoBoader, NoCache, NoBg, NoMask})
                                   .screen(makePanel<PanelYuanshenChart>)},
        {"menu_breakup", row("PanelPagoda", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelPagoda>)},
        {"extend_kingWar", row("PanelImpericalCity", 1000, 620, {Res, NoBoader, NoCache, NoBg, NoMask})
                               .screen(makePanel<PanelImpericalCity>)},
        {"PanelVorkas",
         row("PanelVorkas", 900, 560, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelVorkas>)},
        {"PanelShaozhuAward",
         row("PanelShaozhuAward", 700, 480, {NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelShaozhuAward>)},
        {"Panel_Apotheosize",
         row("PanelApotheosize", 900, 560, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelApotheosize>)},
        {"Panel_ApotheosizeExtend", row("PanelApotheosizeExtend", 960, 560, {Res, NoBoader, NoCache, NoBg, NoMask})
                                        .screen(makePanel<PanelApotheosizeExtend>)},
        // The dice tower: the server opens the icon, whose picture opens the dice screen.
        {"Panel_Iconbox",
         row("PanelIconbox", 120, 120, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelIconbox>)},
        {"Panel_PanelPagodanew",
         row("PanelPagodanew", 600, 420, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelPagodanew>)},
        // The map-entry screens that NPC scripts open by key.
        {"Panel_Fashion_Map", row("PanelFashionMap", 960, 560, {NoBoader, NoCache, NoBg, NoMask})
                                  .screen(MapEntryScreen::factory("Panel_Fashion_Map"))},
        {"Panel_Du_Jie_Map", row("PanelDuJieMap", 960, 560, {NoBoader, NoCache, NoBg, NoMask})
                                 .screen(MapEntryScreen::factory("Panel_Du_Jie_Map"))},
        {"Panel_chenghao_Map", row("PanelchenghaoMap", 960, 560, {NoBoader, NoCache, NoBg, NoMask})
                                   .screen(MapEntryScreen::factory("Panel_chenghao_Map"))},
        {"Panel_Daily_Rec", row("PanelDailyRec", 960, 600, {NoBoader, NoCache, NoBg, NoMask})
                                .screen(MapEntryScreen::factory("Panel_Daily_Rec"))},
        {"Paenl_dengji_Map", row("PanelDengJiMap", 760, 560, {NoBoader, NoCache, NoBg, NoMask})
                                 .screen(MapEntryScreen::factory("Paenl_dengji_Map"))},
        {"Panel_Full_Map", row("PanelFullMap", 700, 560, {NoBoader, NoCache, NoBg, NoMask})
                               .screen(MapEntryScreen::factory("Panel_Full_Map"))},
        {"Panel_Sanren", row("PanelSanRen", 640, 560, {NoBoader, NoCache, NoBg, NoMask})
                             .screen(MapEntryScreen::factory("Panel_Sanren"))},
        {"Panel_Sanren_dabao", row("PanelSanrendabao", 560, 320, {NoBoader, NoCache, NoBg, NoMask})
                                   .screen(MapEntryScreen::factory("Panel_Sanren_dabao"))},
        {"RoleReinMap_", row("PanelRoleReinMap_", 640, 520, {NoBoader, NoCache, NoBg, NoMask})
                             .screen(MapEntryScreen::factory("RoleReinMap_"))},
        {"Panel_shengqi1_map", row("Panelshengqi1", 700, 480, {NoBoader, NoCache, NoBg, NoMask})
                                   .screen(MapEntryScreen::factory("Panel_shengqi1_map"))},
        {"Panel_shengqi2_map", row("Panelshengqi2", 700, 480, {NoBoader, NoCache, NoBg, NoMask})
                                   .screen(MapEntryScreen::factory("Panel_shengqi2_map"))},
        {"Panel_shengqi3_map", row("Panelshengqi3", 700, 480, {NoBoader, NoCache, NoBg, NoMask})
                                   .screen(MapEntryScreen::factory("Panel_shengqi3_map"))},
        {"Paenl_shengyi_Map", row("Panelshengyi", 760, 560, {NoBoader, NoCache, NoBg, NoMask})
                                  .screen(MapEntryScreen::factory("Paenl_shengyi_Map"))},
        {"Panel__Sixiangcuiti", row("PanelSixiangcuiti", 700, 520, {NoBoader, NoCache, NoBg, NoMask})
                                    .screen(MapEntryScreen::factory("Panel__Sixiangcuiti"))},
        {"PanelLevelMap", row("PanelLevel", 700, 460, {NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(PanelLevel::factory(PanelLevel::kLevelMap))},
        {"RoleReinMap", row("PanelRoleReinMap", 800, 480, {NoBoader, NoCache, BtnClose, NoBg, NoMask})
                            .screen(PanelLevel::factory(PanelLevel::kRoleReinMap))},
        // The artifact level screens, which the artifact map-entry screens open by key.
        {"panel_cutting", row("PanelCutting", 997, 576, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                              .screen(ArtifactLevelScreen::factory("PanelCutting"))},
        {"extend_invest", row("PanelCuDouli", 997, 576, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                              .screen(ArtifactLevelScreen::factory("PanelCuDouli"))},
        {"extend_exploit", row("PanelCuHudun", 997, 576, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                               .screen(ArtifactLevelScreen::factory("PanelCuHudun"))},
        // The repair-stage screens, which the server opens by their module names.
        {"PanelCorssRobbery", row("PanelCorssRobbery", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                  .screen(RepairStageScreen::factory("PanelCorssRobbery"))},
        // The cultivation realm, which the server opens by its module name.
        {"PanelCultivationRealm",
         row("PanelCultivationRealm", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
             .screen(makePanel<PanelCultivationRealm>)},
        // The realm, reincarnation, rule-method and cultivation-road screens, which the server opens by
        // their module names.
        {"PanelRealm",
         row("PanelRealm", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelRealm>)},
        {"PanelReincarnation", row("PanelReincarnation", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                   .screen(makePanel<PanelReincarnation>)},
        {"PanelRuleMethod", row("PanelRuleMethod", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                .screen(makePanel<PanelRuleMethod>)},
        {"PanelXXZL",
         row("PanelXXZL", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelXXZL>)},
        {"PanelEmergenceAscension",
         row("PanelEmergenceAscension", 1000, 640, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
             .screen(RepairStageScreen::factory("PanelEmergenceAscension"))},
        {"PanelChaosTree", row("PanelChaosTree", 1182, 873, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                               .screen(RepairStageScreen::factory("PanelChaosTree"))},
        {"PanelElementPractice",
         row("PanelElementPractice", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
             .screen(RepairStageScreen::factory("PanelElementPractice"))},
        {"PanelCheats", row("PanelCheats", 1182, 873, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                            .screen(RepairStageScreen::factory("PanelCheats"))},
        // The title advancement screens, under their module names.
        {"PanelActivate", row("PanelActivate", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(makePanel<PanelActivate>)},
        {"PanelTitle",
         row("PanelTitle", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelTitle>)},
        {"PanelGongfu", row("PanelGongfu", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                            .screen(makePanel<PanelGongfu>)},
        // The success-rate advancement screens, under their module names.
        {"PanelValuable", row("PanelValuable", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(AdvancementMembers::factory("PanelValuable"))},
        {"PanelRegulation", row("PanelRegulation", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                .screen(AdvancementMembers::factory("PanelRegulation"))},
        {"PanelQuality", row("PanelQuality", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                             .screen(AdvancementMembers::factory("PanelQuality"))},
        {"PanelPet", row("PanelPet", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                         .screen(AdvancementMembers::factory("PanelPet"))},
        // The per-index level screens, under their module names.
        {"PanelDreamDzi", row("PanelDreamDzi", 1211, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(IndexLevelScreen::factory("PanelDreamDzi"))},
        {"FiveElementsEightTrigrams",
         row("FiveElementsEightTrigrams", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
             .screen(IndexLevelScreen::factory("FiveElementsEightTrigrams"))},
        {"PanelPeerlessHolyCostume",
         row("PanelPeerlessHolyCostume", 1211, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
             .screen(IndexLevelScreen::factory("PanelPeerlessHolyCostume"))},
        // The per-slot forging-level screens, under their module names.
        {"PanelForge",
         row("PanelForge", 960, 600, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelForge>)},
        {"PanelJewelryRefining", row("PanelJewelryRefining", 900, 560, {Res, NoBoader, NoCache, NoBg, NoMask})
                                     .screen(makePanel<PanelJewelryRefining>)},
        // Built anew at each opening, so that the first tab and its highlighted button agree.
        {"Panel_Blood_Item",
         row("PanelBloodItem", 698, 488, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelBloodItem>)},
        // The per-slot enhancement screens, which the server opens by their module names.
        {"PanelAwakening", row("PanelAwakening", 1182, 873, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                               .screen(PerSlotScreen::factory("PanelAwakening"))},
        {"PanelSatellite", row("PanelSatellite", 1182, 873, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                               .screen(PerSlotScreen::factory("PanelSatellite"))},
        {"PanelTreasure", row("PanelTreasure", 1182, 873, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(PerSlotScreen::factory("PanelTreasure"))},
        {"PanelTelomers", row("PanelTelomers", 1182, 873, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(PerSlotScreen::factory("PanelTelomers"))},
        // The composition screen, which the server opens by its module name.
        {"PanelHeCheng", row("PanelHeCheng", 1000, 660, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelHeCheng>)},
        // The experience pop-up; its digit frames come from its atlas.
        {"panel_levelTip",
         row("PanelLevelTip", 1000, 300, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelLevelTip>)},
        // The star-sign screen, which the server opens by its module name.
        {"PanelConstellation", row("PanelConstellation", 1266, 926, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                   .screen(makePanel<PanelConstellation>)},
        // The special forging, fragment resolve and luck refinement screens, under their module names.
        {"PanelSpecialForge", row("PanelSpecialForge", 1010, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                  .screen(makePanel<PanelSpecialForge>)},
        {"debrisResolve", row("debrisResolve", 700, 520, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(makePanel<DebrisResolve>)},
        {"PanelLucky",
         row("PanelLucky", 720, 540, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelLucky>)},
        // The collection book, opened from the main screen's left-top part.
        {"Panel_Illustrated", row("PanelIllustrated", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                  .screen(makePanel<PanelIllustrated>)},
        // The transformation looks, opened from the function menu.
        {"extend_Impersonative", row("PanelImpersonative", 1185, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                     .screen(makePanel<PanelImpersonative>)},
        // The official rank screen: the function menu's "官印" row and the main screen's buttons.
        {"menu_official", row("PanelOfficial", 1010, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(makePanel<PanelOfficial>)},
        {"main_official", row("PanelOfficial", 1010, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(makePanel<PanelOfficial>)},
        // The merit screen, opened from the function menu.
        {"menu_gongxun", row("PanelGongXun", 1010, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelGongXun>)},
        // The ancient artifacts, which the server opens by their module name.
        {"PanelAncientArtifacts",
         row("PanelAncientArtifacts", 1140, 820, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
             .screen(makePanel<PanelAncientArtifacts>)},
        // The fate blade and the glove artifact, which the server opens by their module names.
        {"PanelFateSword", row("PanelFateSword", 960, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                               .screen(makePanel<PanelFateSword>)},
        {"PanelGlove",
         row("PanelGlove", 900, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelGlove>)},
        // The title wardrobe, which the server opens by its module name.
        {"PanelChengHao", row("PanelChengHao", 960, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(makePanel<PanelChengHao>)},
        // The body-tempering screen: the main screen's furnace buttons and the function menu's "熔炉".
        {"main_furnace", row("PanelFurnace", 960, 600, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelFurnace>)},
        {"menu_furnace", row("PanelFurnace", 960, 600, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelFurnace>)},
        // The level-breakthrough NPC, opened by a map-entry screen and by the server.
        {"Panel_Grade_Breach",
         row("PanelGradeBreach", 650, 567, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelGradeBreach>)},
        // The reward pop-up, opened by screens that have just granted items; it has no close button.
        {"extend_Rewards",
         row("PanelRewards", 560, 412, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelRewards>)},
        // The optional reward pick and the choose-one reward box, which the server opens by their
        // module names.
        {"PanelOptional", row("PanelOptional", 553, 608, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(makePanel<PanelOptional>)},
        {"PanelUniformSelect", row("PanelUniformSelect", 620, 420, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                   .screen(makePanel<PanelUniformSelect>)},
        // The recharge pop-up (offer screens open it with a pay id and a price), the recharge screen
        // of the main screen's recharge buttons and the gateway screen, which opens while dead too.
        {"extend_rechargePop", row("PanelrechargePop", 520, 320, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                   .screen(makePanel<PanelrechargePop>)},
        {"extend_Recharge", row("PanelRecharge", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                .screen(makePanel<PanelRecharge>)},
        {"panel_charge",
         row("PanelCharge", 844, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelCharge>)},
        // The time-limited recharge pages of a merged server, opened from the main screen's
        // time-limited line; closing stops their countdown.
        {"ctimelimit_zg", row("PanelConXSZG", 1184, 872, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                              .screen(PanelConXS::factory("ctimelimit_zg"))},
        {"ctimelimit_lc", row("PanelConXSLC", 1184, 872, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                              .screen(PanelConXS::factory("ctimelimit_lc"))},
        {"ctimelimit_lcfl", row("PanelConLCFL", 1184, 872, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                                .screen(PanelConXS::factory("ctimelimit_lcfl"))},
        {"ctimelimit_mrcz", row("PanelConMRCZ", 1184, 872, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                                .screen(PanelConXS::factory("ctimelimit_mrcz"))},
        // The become-stronger guide, opened by the role page's button.
        {"extend_strengthen", row("PanelStrengthen", 900, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                  .screen(makePanel<PanelStrengthen>)},
        // The event halls, which only the server opens, under their module names; the merged-server
        // hall shows the celebration hall's atlas.
        {"PanelCelebrationAct", row("PanelCelebrationAct", 997, 576, {Res, NoBoader, NoCache, NoBg, NoMask})
                                    .screen(EventHallScreen::factory(EventHallScreen::kCelebration))},
        {"PanelHeQuAct", row("PanelHeQuAct", 997, 576, {Res, NoBoader, NoCache, NoBg, NoMask})
                             .screen(EventHallScreen::factory(EventHallScreen::kHeQu))},
        {"PanelJingCaiAct", row("PanelJingCaiAct", 997, 576, {Res, NoBoader, NoCache, NoBg, NoMask})
                                .screen(EventHallScreen::factory(EventHallScreen::kJingCai))},
        // The stand-alone lucky wheel, which only the server opens, under its module name.
        {"PanelZhuanPan", row("PanelZhuanPan", 900, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(makePanel<PanelZhuanPan>)},
        // The treasure hunt and its points exchange; the red-packet and sponsor-title claims, which only
        // the server opens, under their module names.
        {"extend_lottory",
         row("PanelLottery", 1100, 660, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelLottery>)},
        {"extend_lottery_ex", row("PanelLotteryExchange", 997, 576, {Res, NoBoader, NoCache, NoBg, NoMask})
                                  .screen(makePanel<PanelLotteryExchange>)},
        {"PanelAnchor",
         row("PanelAnchor", 1184, 872, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelAnchor>)},
        {"PanelNaming",
         row("PanelNaming", 1184, 872, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelNaming>)},
        // The escort screen, opened by the "act15" link and by the server.
        {"menu_escort",
         row("PanelDart", 997, 576, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelDart>)},
        // The donation ranking, which the server opens by its module name.
        {"PanelDonate", row("PanelDonate", 1442, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                            .screen(makePanel<PanelDonate>)},
        // The opening-period reward hall, which the server opens by its module name.
        {"PanelActivities", row("PanelActivities", 1075, 662, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                .screen(makePanel<PanelActivities>)},
        // The time-limited offer pages of the main screen's time-limited line; those with a
        // countdown stop it on closing.
        {"timelimit_zg",
         row("PanelXSZG", 1130, 640, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelXSZG>)},
        {"extend_xsth",
         row("PanelXSTH", 1130, 640, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelXSTH>)},
        {"timelimit_fl",
         row("PanelXSFL", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelXSFL>)},
        {"timelimit_lb", row("PanelXSLB", 1100, 760, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelXSLB>)},
        {"timelimit_lc", row("PanelXSLC", 1150, 620, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelXSLC>)},
        // The primordial spirit, which only the server opens; closing resets its stages.
        {"menu_spirit", row("PanelYuanshen", 960, 600, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                            .screen(makePanel<PanelYuanshen>)},
        // The ranking competition and the overflow rebate of the time-limited line; closing stops
        // their countdown.
        {"timelimit_xfjj", row("PanelXFJJ", 1100, 640, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                               .screen(makePanel<PanelXFJJ>)},
        {"extend_overflowRebate",
         row("PaneloverflowRebate", 1100, 640, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
             .screen(makePanel<PaneloverflowRebate>)},
        // The activity calendar and the festival gift, which the server opens by their module names;
        // the activity notice, which the pending-notice icon opens and whose closing consumes the notice.
        {"PanelActivityGuide", row("PanelActivityGuide", 1024, 579, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                   .screen(makePanel<PanelActivityGuide>)},
        {"panel_acttip", row("PanelActivityTip", 1024, 579, {Res, NoBoader, NoCache, CloseCall, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelActivityTip>)},
        {"PanelFestival", row("PanelFestival", 600, 400, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(makePanel<PanelFestival>)},
        // The store of the main screen's store button; the time-limited expedition and its points
        // exchange.
        {"extend_store",
         row("PanelStore", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelStore>)},
        {"timelimit_tx",
         row("PanelXSTX", 1130, 640, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelXSTX>)},
        {"timelimit_txdh",
         row("PanelTXDH", 1140, 872, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelTXDH>)},
        // The membership screens: by activation tasks, opened by a link and the wing-map entry, its
        // layout centred on its root, which has no size; by recharge, opened by the left-top badge.
        {"panel_vip", row("PanelVip", 0, 0, {Res, NoBoader, NoCache, NoBg, NoMask}).screen(makePanel<PanelVip>)},
        {"extend_VipNew", row("PanelVipnew", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(makePanel<PanelVipnew>)},
        // The month cards of the main screen's activity row, and the investment plans, which the server
        // opens by their module name.
        {"extend_monthcard", row("PanelMonthCard", 960, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                 .screen(makePanel<PanelMonthCard>)},
        {"PanelInvest",
         row("PanelInvest", 960, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelInvest>)},
        // The gift-code screens: activation, opened by a link, and the claim of the main screen's
        // activity row; the cumulative-recharge claim on the cash-out template, which only the server
        // opens, under its module name.
        {"extend_breakup",
         row("PanelBreakUp", 938, 487, {NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelBreakUp>)},
        {"extend_zbzl",
         row("PanelZBZL", 800, 520, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelZBZL>)},
        {"PanelOffline",
         row("PanelOffline", 938, 487, {NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelOffline>)},
        // The first-recharge screens: the main screen's button and the key that opens while dead
        // show the tiered one, the "act1" and "act22" links the single gift.
        {"extend_firstrecharge",
         row("PanelFirstRechargenew", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
             .screen(makePanel<PanelFirstRechargenew>)},
        {"extend_firstPay", row("PanelFirstRechargenew", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                .screen(makePanel<PanelFirstRechargenew>)},
        {"extend_newacti", row("PanelFirstRecharge", 900, 560, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                               .screen(makePanel<PanelFirstRecharge>)},
        // The daily recharge and the recharge privileges, which the server opens by their module names.
        {"PanelDailyRecharge", row("PanelDailyRecharge", 881, 500, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                   .screen(makePanel<PanelDailyRecharge>)},
        {"PanelBianshi", row("PanelBianshi", 941, 687, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelBianshi>)},
        // The recharge reward hall of the main screen's activity row; the battle-pet packs, which the
        // server opens by their module name.
        {"extend_activity", row("PanelPayList", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                .screen(makePanel<PanelPayList>)},
        {"PanelZhanChongRecharge",
         row("PanelZhanChongRecharge", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
             .screen(makePanel<PanelZhanChongRecharge>)},
        // The sign-in screens: the seven-day list under its key as spelled, the daily pop-up under its
        // module name; the worship of the castle lord, which the server opens by its module name.
        {"Paenl_meiriqiandao", row("Panelmeiriqiandao", 960, 600, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                   .screen(makePanel<Panelmeiriqiandao>)},
        {"Panelmeiriqiandao1", row("Panelmeiriqiandao1", 700, 420, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                                   .screen(makePanel<Panelmeiriqiandao1>)},
        {"PanelWorship", row("PanelWorship", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                             .screen(makePanel<PanelWorship>)},
        // The welfare list and the sponsor levels of the main screen's activity buttons.
        {"extend_welfare", row("PanelWelfareList", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                               .screen(makePanel<PanelWelfareList>)},
        {"Panel_Sponsor", row("PanelSponsor", 1150, 660, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                              .screen(makePanel<PanelSponsor>)},
        // The gameplay schedule and the first-drop and first-kill records, opened by their module names.
        {"PanelWanfa",
         row("PanelWanfa", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelWanfa>)},
        // The main screen's gameplay-schedule button.
        {"extend_playing",
         row("PanelWanfa", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask}).screen(makePanel<PanelWanfa>)},
        {"Panelshoubao", row("Panelshoubao", 1000, 620, {Res, NoBoader, NoCache, BtnClose, NoBg, NoMask})
                             .screen(makePanel<Panelshoubao>)},
    };
    return table;
}

// "PanelHeQuAct" shares the atlas of PanelCelebrationAct.
std::string LayerPanel::atlasOf(const PanelRow& row) {
    // "PanelBag" becomes "uipic/PanelBag", without the extension, which the load and removal calls
    // pass separately. Loading, removal and the in-use test all go through this function; a path
    // built by hand elsewhere would miss the shared atlas.
    return "uipic/" + (row.name == "PanelHeQuAct" ? std::string("PanelCelebrationAct") : row.name);
}

namespace {

// Null for a pointer that has expired and also for a node that isNull rejects although somebody
// still holds it. The callbacks in this class go through it, because they may run after their node
// has left the scene.
template <class T> std::shared_ptr<T> live(const std::weak_ptr<T>& w) {
    auto p = w.lock();
    return host::Node::isNull(p) ? nullptr : p;
}

// Asked afresh at each use instead of being stored, so a panel is laid out for the size that holds
// when it is opened.
host::Size screenSize() {
    return host::Display::getInstance().getVisibleSize();
}

bool inGame() {
    // The hook is installed from outside. As long as none is set the answer is false, so
    // handleOpenEvent opens nothing.
    return GameEvent::links.isInGame && GameEvent::links.isInGame();
}

bool mainRoleDead() {
    // Without a main role the answer is "not dead", so the short list of screens for dead players
    // does not apply then.
    auto me = game::GetMainRole();
    return me && core::toBool(me->NetAttr(Const::net_dead));
}

// Turns a JSON value into text for a message: a string is taken as it is, 45 gives "45", 2.5 gives
// "2.5". Null, objects and the rest give an empty text, so a missing name or level leaves a gap in
// the message instead of throwing.
std::string shownText(const nlohmann::json& v) {
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<int64_t>());
    if (v.is_number())
        return nlohmann::json(v).dump();
    return "";
}

// These two names are used twice: as fields of the open event, and as user values on the close
// button, where initBtnClose stores what the event carried. kParamKey is also the field under
// which closeByButton hands the parameter to the reopened screen.
constexpr const char* kFromKey = "from";
constexpr const char* kParamKey = "mParam";
// Names by which createPanel's children are found again: handleTranslucentBg looks for the
// backdrop, openPanel and initPanelView for the content. Renaming a child in one place only would
// break those lookups.
constexpr const char* kBackdropName = "translucentBg";
constexpr const char* kContentName = "panelMain";

} // namespace

const std::vector<std::string>& LayerPanel::deadAllowList() {
    // Compared with the key, not with the screen. extend_firstPay and extend_firstrecharge show
    // the same screen, yet only the first opens while the player is dead. The other gates of
    // handleOpenEvent still apply to these keys.
    static const std::vector<std::string> keys{"panel_relive", "panel_charge", "menu_setting", "extend_firstPay"};
    return keys;
}

// The layer has to be owned by a shared_ptr, since weakSelf and onEnter call shared_from_this,
// which throws on an object that no shared_ptr owns.
LayerPanelPtr LayerPanel::create(const PanelRegistry& registry) {
    return std::make_shared<LayerPanel>(registry);
}

// Anchored at its lower-left corner on the visible origin, so child positions count from the
// corner of the visible screen. Listeners are not registered here: shared_from_this does not work
// inside a constructor, so that waits for onEnter. m_scale is kept for setBlockedArea.
LayerPanel::LayerPanel(const PanelRegistry& registry) : m_registry(registry), m_scale(Const::gameScale()) {
    setAnchorPoint({0, 0});
    setContentSize(screenSize());
    setPosition(host::Display::getInstance().getVisibleOrigin());
    // A screen-sized layer for effects, placed by kEffectZOrder. Touch is switched off on it,
    // since it covers the whole screen and would otherwise stand between the player and the
    // panels.
    m_panelEffect = host::Widget::create();
    m_panelEffect->setAnchorPoint({0, 0});
    m_panelEffect->setContentSize(screenSize());
    m_panelEffect->setTouchEnabled(false);
    addChild(m_panelEffect, kEffectZOrder);
}

// For the callbacks of listeners, actions and atlas loads. They hold a weak pointer and lock it
// when they run, so a pending callback neither keeps the layer alive nor reaches one that is gone.
std::weak_ptr<LayerPanel> LayerPanel::weakSelf() {
    return std::static_pointer_cast<LayerPanel>(shared_from_this());
}

void LayerPanel::onEnter() {
    host::Widget::onEnter();
    // Registers once until onExit resets the optional. A second set of listeners would handle each
    // open event twice, and since opening an open key closes it, a screen would vanish in the
    // moment it appeared.
    if (m_listeners)
        return;
    auto self = weakSelf();
    // Wraps a member function as a listener that first locks the layer. If the layer is gone the
    // event is dropped.
    auto on = [self](void (LayerPanel::*fn)(const NotifyEvent&)) {
        return [self, fn](const NotifyEvent& e) {
            if (auto p = live(self))
                ((*p).*fn)(e);
        };
    };
    m_listeners.emplace(NetClient.proxy(shared_from_this()));
    m_listeners->addEventListener(std::string(Notify::EVENT_OPEN_PANEL), on(&LayerPanel::handleOpenEvent))
        .addEventListener(std::string(Notify::EVENT_CLOSE_PANEL), on(&LayerPanel::handleCloseEvent))
        .addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), on(&LayerPanel::handlePushData))
        .addEventListener(std::string(Notify::EVENT_HANDLE_ALL_TRANSLUCENTBG), [self](const NotifyEvent& e) {
            // The event says "visible", the method takes "hide all", hence the negation. An event
            // without the field counts as visible and brings back the backdrop of the top panel.
            // LayerGuide sends false for a forced step inside a panel and true when the guide
            // ends.
            if (auto p = live(self))
                p->handleTranslucentBg(!e.get<bool>("visible", true));
        });
}

// The panels are closed first, while the layer and its listeners are still in place, so that
// modules get their closing call and the other parts hear of each closing. Resetting the proxy
// afterwards lets a later onEnter register again.
void LayerPanel::onExit() {
    closeAllPanels();
    if (m_listeners) {
        m_listeners->removeAllEventListeners();
        m_listeners.reset();
    }
    host::Widget::onExit();
}

// One event both opens and closes: a key that is already open is closed. Before that the request
// has to pass, in this order, the platform and in-game tests, the dead-player list, the registry,
// the presence of a screen and the function lock. Most refusals are silent; an unbuilt screen logs
// a line, and a locked function may show a message.
void LayerPanel::handleOpenEvent(const NotifyEvent& record) {
    const std::string key = record.get<std::string>("str", "");
    // Comes before the dead-player test, so on such a build the recharge screen stays shut
    // although its key is on the dead-player list.
    if (PLATFORM_BANSHU && key == "panel_charge")
        return;
    if (!inGame())
        return;
    const auto& allowed = deadAllowList();
    // While the main role is dead, a key has to be on the list to go on. A living role, or none at
    // all, skips the search.
    if (mainRoleDead() && std::find(allowed.begin(), allowed.end(), key) == allowed.end())
        return;
    game::GetMainRole(); // refreshes the main role's cached values
    auto it = m_registry.find(key);
    // A missing or non-matching "str" ends here without a message.
    if (key.empty() || it == m_registry.end())
        return;
    // Copied out of the registry, so the values used for the rest of the opening do not depend on
    // the iterator while events are being sent.
    const PanelRow row = it->second;
    // A registered row with no screen attached, such as panel_npctalkc. It stops before anything
    // is recorded, so such a key leaves no trace in the three containers.
    if (!row.make) {
        host::log("panel " + key + ": screen " + row.name + " is not built");
        return;
    }
    // The main-task screen clears the view for itself first: one event hides the tips, the other
    // the alerts of all panels.
    if (key == "panel_mainTask") {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_TIPS, {{"visible", false}}));
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_PANEL_ON_ALERT, {{"panel", "all"}, {"visible", false}}));
    }
    // Asks whether the function behind this key is unlocked for the player. The result also
    // carries the needed level and the function's name, which serve for the message below.
    FuncOpenState func = NetClient.checkFuncOpened(key);
    if (!func.opened) {
        // In the cross-server state one general message replaces the level message, since the
        // player's level would not explain why the screen stays shut.
        if (zuvekKuaFu.state == 1) {
            NetClient.alertLocalMsg("跨服状态中~");
        } else if (func.level.is_number()) {
            // The level comes as a JSON number of any size. It is limited to a billion either way
            // before the cast, because converting a double outside the range of int is undefined:
            // 45 stays 45, 3e12 becomes 1000000000.
            const double level = func.level.get<double>();
            const int need = level > 1e9 ? 1000000000 : level < -1e9 ? -1000000000 : static_cast<int>(level);
            // The message names the needed level, so it is shown only to a role that has not
            // reached it. When the function is locked for some other reason, nothing is shown. The
            // text uses the original level value, not the limited one.
            if (!game::MainRoleLevelHigherThen(need))
                NetClient.alertLocalMsg(shownText(func.funcname) + "功能暂未开放，" + shownText(func.level) + "级开放");
        }
        return;
    }
    // Recorded before the screen opens, since the last entry of this list is the one whose
    // backdrop is shown. If the key was already open it now stands here twice: closePanel erases
    // both entries, and if the module refuses to close, the later entry makes it the top panel. If
    // no holder comes about, handleTranslucentBg removes the entry again.
    m_existPanels.push_back(key);
    if (isOpen(key))
        closePanel(key);
    else
        openPanel(key, row, record);
    // Settles the backdrops after both outcomes and drops list entries whose panel is not open.
    handleTranslucentBg(false);
}

// Makes the module and its hidden holder, records both, and has the view built either now or in
// the atlas callback. The panel therefore counts as open before anything can be seen of it.
void LayerPanel::openPanel(const std::string& key, const PanelRow& row, const NotifyEvent& record) {
    std::shared_ptr<PanelModule> module = row.make();
    // The row promised a screen but the factory returned none. Nothing has been stored at this
    // point, so nothing has to be undone.
    if (!module) {
        host::log("panel " + key + ": screen " + row.name + " could not be made");
        return;
    }
    // Stored before the view exists. From here on handlePushData reaches the module, so with an
    // atlas still loading onPushPanelData can arrive before initView, and a module has to cope
    // with that.
    m_panelFiles[key] = module;
    auto holder = createPanel(key, row);
    // Set before initView runs, because events() needs the holder to attach listeners to.
    module->m_holder = holder;
    if (!row.noBoader)
        if (auto frame = UILayoutLoader::load(kFrameLayout)) {
            // The content widget is as large as the screen, so the outer frame lands half a screen
            // up and right of the holder's lower-left corner, and the inner one 5 above its lower
            // edge. If the layout does not load, the panel goes on without a frame.
            auto content = holder->getChildByName(kContentName);
            host::Size area = content->getContentSize();
            frame->setAnchorPoint({0, 0});
            frame->setPosition(0, 0);
            if (auto outer = frame->getChildByName("externalBg"))
                outer->setPosition(area.width / 2, area.height / 2);
            if (auto inner = frame->getChildByName("innerBg"))
                inner->setPosition(area.width / 2, 5);
            // At order 1 the frame lies below the module's root, which initPanelView adds at order
            // 3.
            content->addChild(frame, 1);
        }
    holder->setName(key);
    // From here on getPanel and closePanel find the panel, even while its atlas is loading. It can
    // be closed in that time, which is why the callback below checks the holder.
    m_panelDict[key] = holder;
    if (row.res) {
        if (!inGame())
            return;
        // The callback gets weak pointers and copies of the key and the record, because it may run
        // long after this call and the event behind it have ended.
        auto self = weakSelf();
        std::weak_ptr<host::Widget> weakHolder = holder;
        asyncload_frames(
            atlasOf(row), ".png",
            [self, weakHolder, key, record](const std::string&) {
                // Whatever may have changed during loading is tested again: layer, holder and game
                // state. The last test compares holders, not just keys. If a panel is closed and
                // reopened before the first load ends, the first callback meets a different holder
                // and stops; otherwise the new screen could be given its view twice.
                auto p = live(self);
                auto h = live(weakHolder);
                if (!p || !h || !inGame() || p->getPanel(key) != h)
                    return;
                p->initPanelView(key, record);
            },
            holder);
    } else {
        // Without an atlas the view is complete when this call returns, unless the module returned
        // no view. panel_trade relies on that, since an event for it follows right after the
        // opening.
        initPanelView(key, record);
    }
}

// Builds the empty shell of a panel: a holder of the row's size, an optional backdrop behind it
// and a content widget for the view. It stays invisible until handleOpenAnimation, so the player
// does not see an empty frame while an atlas loads.
host::WidgetPtr LayerPanel::createPanel(const std::string& key, const PanelRow& row) {
    // A one-time task tied to the first panel built after the flag was set. The flag is cleared at
    // once, so later panels skip it.
    if (zuvek_quick_setplayer) {
        PlatformTool::setQuickPlayerInfo();
        zuvek_quick_setplayer = false;
    }
    const host::Size screen = screenSize();
    auto holder = host::Widget::create();
    holder->setContentSize({row.w, row.h});
    holder->setTouchEnabled(true);
    holder->setAnchorPoint({0.5f, 0.5f});
    holder->setPosition(screen.width / 2, screen.height / 2);
    holder->setVisible(false);
    addChild(holder, row.z.value_or(0));
    // A position needs both coordinates; a row with only one of them stays centred. The depot, for
    // example, moves to 480, 535 to stand beside the bag.
    if (row.x && row.y)
        holder->setPosition(*row.x, *row.y);
    // Without NoBg a tap on the holder itself closes the panel. The listener keeps the key and a
    // weak pointer, and onHolderTapped decides what the tap means.
    if (!row.noBg) {
        auto self = weakSelf();
        holder->addClickEventListener([self, key](host::Widget&) {
            if (auto p = live(self))
                p->onHolderTapped(key);
        });
    }
    // The backdrop is a child of the holder but covers the screen. Child positions count from the
    // holder's lower-left corner, so in a holder of 960 by 600 it is centred at 480, 300. Order -1
    // puts it behind the content, and being touchable it takes the taps beside the panel.
    if (!row.noMask) {
        auto backdrop = host::ImageView::create(kBackdrop, host::TextureResType::Plist);
        backdrop->setName(kBackdropName);
        backdrop->setScale9Enabled(true);
        backdrop->setContentSize(screen);
        backdrop->setTouchEnabled(true);
        backdrop->setAnchorPoint({0.5f, 0.5f});
        backdrop->setPosition(row.w / 2, row.h / 2);
        holder->addChild(backdrop, -1);
    }
    // The content starts at the holder's lower-left corner and has the size of the screen, not of
    // the row. Code that measures it, such as the frame placement, therefore gets screen
    // dimensions.
    auto content = host::Widget::create();
    content->setName(kContentName);
    content->setAnchorPoint({0, 0});
    content->setPosition(0, 0);
    content->setContentSize(screen);
    holder->addChild(content);
    // The resting place from which closeWithAnimation reckons its slide. It is stored as
    // host::Vec2 and has to be read back as that type.
    holder->setUserValue("defaultPos", host::Vec2{screen.width / 2, screen.height / 2});
    return holder;
}

// Has the module build its view, then places it in the content, wires the close buttons and shows
// the panel. It runs once per opening, directly from openPanel or from the atlas callback.
void LayerPanel::initPanelView(const std::string& key, const NotifyEvent& record) {
    auto holder = getPanel(key);
    auto mod = m_panelFiles.find(key);
    if (!holder || mod == m_panelFiles.end())
        return;
    // A shared pointer of its own keeps the module alive through initView, even if the module
    // closes its own panel in there and is dropped from m_panelFiles.
    std::shared_ptr<PanelModule> module = mod->second;
    host::WidgetPtr root = module->initView(record);
    // Two reasons to stop: the module made no view, or the panel was closed while it was being
    // made. In both cases no open notice goes out.
    if (host::Node::isNull(root) || !isOpen(key))
        return;
    // at() relies on the key being registered, which holds because panels are opened only after a
    // successful lookup in handleOpenEvent.
    const PanelRow& row = m_registry.at(key);
    auto content = holder->getChildByName(kContentName);
    // A module can attach "mAlign" and "mPos" to its root to change the anchor or shift the view.
    // Both are optional and have to be stored as host::Vec2 to be found.
    const host::Vec2* align = root->getUser<host::Vec2>("mAlign");
    const host::Vec2* offset = root->getUser<host::Vec2>("mPos");
    root->setAnchorPoint(align ? *align : host::Vec2{0.5f, 0.5f});
    host::Size s = root->getContentSize();
    host::Vec2 off = offset ? *offset : host::Vec2{};
    // With the default anchor this puts the view's lower-left corner on the content's: a view of
    // 920 by 756 is centred at 460, 378 and fills a holder of that size. The membership screen
    // panel_vip has size 0, so its root lies on the holder's origin, which for a holder of size 0
    // is the centre of the screen.
    root->setPosition(s.width / 2 + off.x, s.height / 2 + off.y);
    root->setTouchEnabled(true);
    content->addChild(root, 3);
    // Left-aligned rows replace the position just set: the view's left edge goes to the left
    // border of the visible screen, at half its height. That point is in world coordinates and has
    // to be converted, since the content sits inside a holder placed elsewhere.
    if (row.pos && *row.pos == "left") {
        root->setAnchorPoint({0, 0.5f});
        host::Vec2 origin = host::Display::getInstance().getVisibleOrigin();
        root->setPosition(content->convertToNodeSpace({origin.x, origin.y + screenSize().height / 2}));
    }
    // Lets onHolderTapped find the view again. The explicit conversion matters, because the value
    // is read back as weak_ptr<host::Widget>; weak, it adds no further owner to the view.
    holder->setUserValue("xmlPanel", std::weak_ptr<host::Widget>(root));
    // The buttons are wired before the panel becomes visible, so there is no moment in which a
    // close button can be seen but does nothing.
    initBtnClose(key, root, record);
    handleOpenAnimation(key, record);
}

// Connects up to two close buttons of the view and stores on each where the player came from, so
// that closing can lead back there.
void LayerPanel::initBtnClose(const std::string& key, const host::WidgetPtr& root, const NotifyEvent& record) {
    const PanelRow& row = m_registry.at(key);
    // A button from the layout has priority. One is added only if the layout has none and the row
    // asks for it with BtnClose; otherwise the screen goes without.
    host::NodePtr close = root->findByName("panel_close");
    if (!close && row.btnClose)
        close = addButtonClose(root);
    auto self = weakSelf();
    // Does nothing for a node that is missing or is not a widget, so the calls below need no test
    // of their own.
    auto bind = [&](const host::NodePtr& node, bool scaleUp) {
        auto button = std::dynamic_pointer_cast<host::Widget>(node);
        if (!button)
            return;
        // A field missing from the open event is stored as null, which closeByButton reads as
        // "nothing to reopen" or "no parameter".
        button->setUserValue(kFromKey, record.fields.value(kFromKey, nlohmann::json()));
        button->setUserValue(kParamKey, record.fields.value(kParamKey, nlohmann::json()));
        if (scaleUp)
            button->setScale(1.2f);
        UIRedPoint::addUIPoint(button, [self, key](host::Widget& sender, host::TouchEventType) {
            // The values are read from the button at the time of the tap, not captured when it was
            // wired, so a module that changes them on the button in between changes where closing
            // leads.
            const auto* from = sender.getUser<nlohmann::json>(kFromKey);
            const auto* param = sender.getUser<nlohmann::json>(kParamKey);
            // Copied before closeByButton is called: closing removes the button together with its
            // user values, and pointers into them would then lead nowhere.
            const nlohmann::json reopen = from ? *from : nlohmann::json();
            const nlohmann::json mParam = param ? *param : nlohmann::json();
            if (auto p = live(self))
                p->closeByButton(key, reopen, mParam);
        });
    };
    // Only the main button is enlarged; panel_close1 keeps the size its layout gives it.
    bind(close, true);
    bind(root->findByName("panel_close1"), false);
}

host::ButtonPtr LayerPanel::addButtonClose(const host::WidgetPtr& widget) {
    // Looks at direct children only. An existing button or a missing widget yields null, and bind
    // then has nothing to connect.
    if (host::Node::isNull(widget) || widget->getChildByName("panel_close"))
        return nullptr;
    auto button = host::Button::create(kCloseButton, kCloseButton, "", host::TextureResType::Plist);
    button->setName("panel_close");
    button->setPressedActionEnabled(true);
    button->setZoomScale(-0.12f);
    host::Size s = widget->getContentSize();
    button->setAnchorPoint({0.5f, 0.5f});
    // Measured from the view's upper right corner: in a view of 960 by 600 the button's centre is
    // at 945, 582.
    button->setPosition(s.width - 15, s.height - 18);
    widget->addChild(button);
    return button;
}

// Makes the finished panel visible and announces it, first to its module, then to the server
// script, the listeners and the gesture handling. In spite of its name it starts no action on the
// holder.
void LayerPanel::handleOpenAnimation(const std::string& key, const NotifyEvent& record) {
    auto holder = getPanel(key);
    auto mod = m_panelFiles.find(key);
    if (!holder || mod == m_panelFiles.end())
        return;
    std::shared_ptr<PanelModule> module = mod->second;
    // Has to precede dispatchPanelDict: a guide step waiting for this panel looks for its widget
    // during that event and accepts it only if it is visible.
    holder->setVisible(true);
    if (key == "panel_chongzhi") {
        auto task = NetClient.mTasks.find(1000);
        if (task != NetClient.mTasks.end() && game::checkMainTaskUsable(task->second.mState))
            game::stopAutoFight();
    }
    // The module may close its panel in this call, for instance when it finds nothing to show. The
    // test after it keeps such a panel from being reported as opened.
    module->onPanelOpen(record);
    if (!isOpen(key))
        return;
    checkGuide("onPanelOpen", key);
    // Naming the key tells LayerGuide that this panel has just opened; a step waiting for it
    // starts inside this call.
    dispatchPanelDict(key);
    // Fetched again instead of using the holder from above, since the listeners of the event may
    // have closed the panel.
    if (auto h = getPanel(key))
        setBlockedArea(h, key);
}

// Collects the rectangles of widgets that the module names and sends them in one event, so that
// the gesture handling can leave these areas to the panel.
void LayerPanel::setBlockedArea(const host::WidgetPtr& holder, const std::string& key) {
    auto mod = m_panelFiles.find(key);
    if (mod == m_panelFiles.end())
        return;
    nlohmann::json block = nlohmann::json::array();
    for (const auto& name : mod->second->getBlockedArea()) {
        // A name that the current view does not contain is passed over, so a module can list
        // widgets that are not always there.
        host::NodePtr w = holder->findByName(name);
        if (!w)
            continue;
        host::Size s = w->getContentSize();
        // A node's position is given in its parent's space, so it is the parent that converts it.
        // The result is the world place of the anchor point, not of a corner.
        host::Vec2 world = w->getParent() ? w->getParent()->convertToWorldSpace(w->getPosition()) : w->getPosition();
        // The content size does not include the game's scale, so it is applied here. With a scale
        // of 0.5, a widget of 200 by 100 anchored in its middle at 500, 300 gives x 450, y 275,
        // width 100, height 50: the anchor's share of the size is subtracted to reach the
        // lower-left corner.
        const float width = s.width * m_scale, height = s.height * m_scale;
        host::Vec2 a = w->getAnchorPoint();
        block.push_back(
            {{"x", world.x - width * a.x}, {"y", world.y - height * a.y}, {"width", width}, {"height", height}});
    }
    // No areas, no event. The areas of a closed panel need no clearing here, since closePanel
    // sends an empty list.
    if (!block.empty())
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GESTURE_BLOCK, {{"block", block}}));
}

// Decides what a tap on the holder means. If the view shows a tip of its own, the tap closes just
// that; otherwise it closes the panel, with a slide if the row gives a direction.
void LayerPanel::onHolderTapped(const std::string& key) {
    if (!isOpen(key))
        return;
    auto holder = getPanel(key);
    // Missing until initPanelView has stored it, and then possibly expired. Both cases end in a
    // null view, and the tap is treated as one without a tip.
    const auto* root = holder->getUser<std::weak_ptr<host::Widget>>("xmlPanel");
    auto rootWidget = root ? live(*root) : nullptr;
    // Set by the module on its view. The method reads it afresh at each tap, so a module only has
    // to keep the value up to date.
    const bool* showTips = rootWidget ? rootWidget->getUser<bool>("showTips") : nullptr;
    if (showTips && *showTips) {
        if (auto m = m_panelFiles[key])
            m->closeTopPanel();
        return;
    }
    const PanelRow& row = m_registry.at(key);
    if (row.closeDir)
        closeWithAnimation(key, *row.closeDir);
    else
        closePanel(key);
}

// The one way by which a panel leaves the three containers. The order matters: the module is asked
// and told while its widgets exist, then the widgets go, then the atlas, and the entries are
// erased before the listeners receive the new set of panels. The closing paths, by button, tap,
// slide or event, all end here.
void LayerPanel::closePanel(const std::string& key) {
    // A key that is not open is ignored, so closing twice does no harm, for instance when a slide
    // ends after the panel was closed some other way.
    auto open = m_panelDict.find(key);
    if (open == m_panelDict.end())
        return;
    // Held until the end of the function, so the module survives its removal from m_panelFiles
    // further down.
    std::shared_ptr<PanelModule> module = m_panelFiles[key];
    // The module can refuse, and then nothing at all has changed. Callers cannot take the closing
    // for granted: closeByButton asks isOpen afterwards.
    if (module && !module->checkPanelClose())
        return;
    // A copy of the pointer keeps the holder valid after its removal from the parent and from the
    // map.
    host::WidgetPtr holder = open->second;
    const PanelRow& row = m_registry.at(key);
    // The closing call still finds the screen's widgets: the removal releases them.
    if (module && row.closeCall)
        module->onPanelClose();
    holder->removeFromParent();
    // Keys that share a screen share its atlas: it stays while another of them is open.
    const bool atlasInUse = std::any_of(m_panelDict.begin(), m_panelDict.end(), [&](const auto& other) {
        // The panel being closed is still in the map at this point, so it has to be left out by
        // its key, or each atlas would look used. Comparing paths and not names also covers
        // PanelHeQuAct, which borrows another screen's atlas.
        auto r = m_registry.find(other.first);
        return other.first != key && r != m_registry.end() && r->second.res && atlasOf(r->second) == atlasOf(row);
    });
    if (row.res && !atlasInUse) {
        // The widgets have left the scene before this. The frames are dropped first, because they
        // refer to the texture that the cache is then asked to release.
        remove_frames(atlasOf(row), std::string(".png"));
        core::CacheManager::getInstance().removeUnusedTextures();
    }
    // Sent without a level, so LayerGuide ends whatever level is running. It answers with a
    // backdrop event that comes back to handleTranslucentBg of this layer while this key is still
    // registered.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_END_GUIDE));
    checkGuide("onPanelClose", key);
    // Erased by key and not through the iterator from above: the calls in between run listeners,
    // which may have changed the map.
    m_panelDict.erase(key);
    // The screen's instance goes with its holder: nothing of a closed screen survives.
    if (auto f = m_panelFiles.find(key); f != m_panelFiles.end() && f->second == module)
        m_panelFiles.erase(f);
    // An empty list lifts the areas that setBlockedArea reported when the panel was opened.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GESTURE_BLOCK, {{"block", nlohmann::json::array()}}));
    // Without a name this only refreshes the listeners' set of open panels. It has to follow the
    // erase, or they would still be told that the panel is open.
    dispatchPanelDict(std::nullopt);
    // Removes each occurrence, also the one that handleOpenEvent appended when its request turned
    // out to be a closing. After that the last remaining entry is the new top panel, and the next
    // call shows its backdrop.
    std::erase(m_existPanels, key);
    handleTranslucentBg(false);
    LayerAlert::handleAlertClose();
}

// Closes a panel and then, if the opening event named an origin, opens that one. The module hears
// of it last and is told both keys.
void LayerPanel::closeByButton(const std::string& key, const nlohmann::json& from, const nlohmann::json& mParam) {
    // The screen outlives its holder until it has heard of its closing.
    std::shared_ptr<PanelModule> module;
    if (auto m = m_panelFiles.find(key); m != m_panelFiles.end())
        module = m->second;
    closePanel(key);
    // Remembered before the reopening, which could open the same key again and make a panel that
    // did close look as if it had not.
    const bool closed = !isOpen(key);
    // Anything but a string counts as "no origin". The empty text also reaches onClosedByButton,
    // which can tell from it that nothing was reopened.
    const std::string reopen = from.is_string() ? from.get<std::string>() : std::string();
    if (!reopen.empty()) {
        nlohmann::json fields{{"str", reopen}};
        // Left out when null, so the reopened screen sees a missing field, just as when it is
        // opened without a parameter.
        if (!mParam.is_null())
            fields[kParamKey] = mParam;
        // Called directly instead of being sent as an event, so other listeners of the open event
        // do not hear of it. The gates of handleOpenEvent still apply, and the origin may
        // therefore stay shut.
        handleOpenEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, fields));
    }
    // Skipped if the module refused to close, because it is then still on screen.
    if (module && closed)
        module->onClosedByButton(key, reopen);
}

// Slides the holder sideways and closes the panel when the slide ends; until then the panel counts
// as open.
void LayerPanel::closeWithAnimation(const std::string& key, int dir) {
    auto holder = getPanel(key);
    if (!holder)
        return;
    // Direction 0 leads to the left, any other number to the right.
    const float distance = dir == 0 ? -kSlideDistance : kSlideDistance;
    // The slide's end is reckoned from the stored resting place, or from the current position if
    // none is stored. The y value comes from there as well.
    const host::Vec2* home = holder->getUser<host::Vec2>("defaultPos");
    host::Vec2 to = (home ? *home : holder->getPosition()) + host::Vec2{distance, 0};
    // The action keeps only a weak pointer and the key. If the panel was closed during the slide,
    // closePanel finds no entry and returns.
    auto self = weakSelf();
    holder->runAction(
        host::Sequence::create({host::MoveTo::create(kSlideSeconds, to), host::CallFunc::create([self, key] {
                                    if (auto p = live(self))
                                        p->closePanel(key);
                                })}));
}

void LayerPanel::closeAllPanels() {
    // The keys are copied first, because closePanel erases from m_panelDict and would invalidate a
    // running iteration. A key that disappears as a side effect of an earlier closing is simply
    // ignored. A panel whose module refuses to close stays open.
    std::vector<std::string> keys;
    for (const auto& [key, holder] : m_panelDict)
        keys.push_back(key);
    for (const auto& key : keys)
        closePanel(key);
}

// "all" is reserved for closing everything and cannot serve as a panel key. "anima" asks for the
// slide, and "dir" defaults to 1, to the right. An event without a key does nothing.
void LayerPanel::handleCloseEvent(const NotifyEvent& record) {
    const std::string key = record.get<std::string>("str", "");
    if (key.empty())
        return;
    if (key == "all")
        closeAllPanels();
    else if (record.get<bool>("anima", false))
        closeWithAnimation(key, record.get<int>("dir", 1));
    else
        closePanel(key);
}

// At most one backdrop is visible, so that several open panels do not darken the screen more and
// more. It belongs to the last entry of the opening order: with menu_bag and then a second panel
// open, only the second one's is shown. With hideAll all of them are hidden.
void LayerPanel::handleTranslucentBg(bool hideAll) {
    const size_t n = m_existPanels.size();
    for (size_t i = 0; i < n; ++i) {
        auto holder = getPanel(m_existPanels[i]);
        if (!holder)
            continue;
        // Rows with NoMask have no such child and are passed over; their entry still counts for
        // the order.
        if (auto bg = holder->getChildByName(kBackdropName))
            bg->setVisible(!hideAll && i + 1 == n);
    }
    // Runs after the loop, so the indices used above stay valid. It clears entries left by
    // openings that did not come about.
    std::erase_if(m_existPanels, [this](const std::string& k) { return !isOpen(k); });
}

// Hands a server push to the module of each open panel. Nothing is filtered by type here; each
// module picks out the types it knows.
void LayerPanel::handlePushData(const NotifyEvent& record) {
    const std::string type = record.get<std::string>("type", "");
    // Read in place: a push may be megabytes long.
    static const std::string kNone;
    // Both operands of the choice below are existing strings, so the result is a reference and no
    // copy is made. A body that is missing or is not a string is passed on as an empty text.
    auto body = record.fields.find("data");
    const std::string& data =
        body != record.fields.end() && body->is_string() ? body->get_ref<const std::string&>() : kNone;
    // A snapshot, because a module may open or close panels in reply, which changes m_panelFiles.
    // The shared pointers keep each module alive while its turn comes. Panels opened during the
    // push are not in the snapshot and do not receive it.
    std::vector<std::pair<std::string, std::shared_ptr<PanelModule>>> open(m_panelFiles.begin(), m_panelFiles.end());
    for (auto& [key, module] : open) {
        // A module whose panel was closed earlier in this loop is skipped. Comparing the pointer
        // as well covers a key that was closed and reopened in the meantime: the new module under
        // the old key is not the one in the snapshot.
        auto now = m_panelFiles.find(key);
        if (now != m_panelFiles.end() && now->second == module)
            module->onPushPanelData(type, data);
    }
}

// Null if the key is not open. A holder alone does not mean that there is something to see: while
// the atlas loads it is registered, but hidden and without a view.
host::WidgetPtr LayerPanel::getPanel(const std::string& key) const {
    auto it = m_panelDict.find(key);
    return it == m_panelDict.end() ? nullptr : it->second;
}

// Tells three cases apart: no value if the panel is not open, a pair with a null node if it is
// open but has no widget of that name, and otherwise the widget. The flag gives the visibility of
// the holder, not that of the widget.
std::optional<std::pair<host::NodePtr, bool>> LayerPanel::getGuideWidget(const std::string& key,
                                                                         const std::string& widgetName) const {
    auto holder = getPanel(key);
    if (!holder)
        return std::nullopt;
    return std::make_pair(holder->findByName(widgetName), holder->isVisible());
}

// The pointer owns nothing and is valid only until the panel is closed, so it should be used at
// once and not stored.
PanelModule* LayerPanel::moduleOf(const std::string& key) const {
    auto it = m_panelFiles.find(key);
    return it == m_panelFiles.end() ? nullptr : it->second.get();
}

// Reports a panel's opening or closing to the server script. Opening the bag sends
// {"actionid":"onPanelOpen","pName":"menu_bag"}; ordered_json writes the fields in the order given
// here.
void LayerPanel::checkGuide(const char* action, const std::string& key) {
    nlohmann::ordered_json body{{"actionid", action}, {"pName", key}};
    NetClient.PushScriptTable(kGuidePath, body.dump());
}

// Sends the current set of open panels. The name is added for an opening only, and LayerGuide uses
// its presence to decide whether a waiting step can start.
void LayerPanel::dispatchPanelDict(const std::optional<std::string>& pName) {
    NotifyEvent e(Notify::EVENT_UPDATE_PANELDICT);
    // A pointer to the live map, not a copy. Listeners have to take what they need during the
    // event, as LayerGuide does with the keys, since the next opening or closing changes the map.
    e.setRef("panels", static_cast<const PanelDict*>(&m_panelDict));
    if (pName)
        e.set("pName", *pName);
    NetClient.dispatchEvent(e);
}
