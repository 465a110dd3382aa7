
/*
 * Fills the std::function slots through which the app's modules, scenes and HUD parts call one
 * another, and empties them again. bindAppLinks runs the binders at start; they store small
 * functions that look up the network client, the ghost manager, the main role or the game scene
 * when called, so those objects may come and go after the binding. unbindAppLinks clears the slots
 * but keeps three that tie the network client to the native client. hostStartupHooks prepares the
 * separate start-up struct, which its caller completes. emptyLinkSlots then tells which slots
 * nobody filled, and logEmptyLinkSlots writes them grouped by struct.
 */
#include "app/AppLinks.h"
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/PlatformTool.h"
#include "app/PlayAudio.h"
#include "app/UserConfig.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/layers/LayerGuide.h"
#include "app/layers/LayerPanel.h"
#include "app/layers/LayerRocker.h"
#include "app/layers/LayerRockerRunning.h"
#include "app/layers/LayerTips.h"
#include "app/layers/LayerTouch.h"
#include "app/layers/LayerVoice.h"
#include "app/scenes/SceneHotUpdate.h"
#include "app/scenes/SceneKuaFu.h"
#include "app/scenes/SceneStart.h"
#include "app/tips/UITipsManager.h"
#include "app/ui/HudTargetLinks.h"
#include "app/ui/UICenterBottom.h"
#include "app/ui/UIExtendModel.h"
#include "app/ui/UIFuncPreview.h"
#include "app/ui/UIInfoPart.h"
#include "app/ui/UILeftBottom.h"
#include "app/ui/UILeftCenter.h"
#include "app/ui/UILeftTop.h"
#include "app/ui/UIPixesGhost.h"
#include "app/ui/UIQuickSuccession.h"
#include "app/ui/UIRedDot.h"
#include "app/ui/UIRightBottom.h"
#include "app/ui/UIRightTop.h"
#include "app/ui/UITips.h"
#include "app/ui/UITopCenter.h"
#include "app/ui/UIUsageTip.h"
#include "app/ui/UIWanfaTips.h"
#include "app/util/AttrList.h"
#include "app/util/Effects.h"
#include "app/util/Format.h"
#include "app/util/Services.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/api.h"
#include "app/zuvek/base.h"
#include "app/zuvek/game.h"
#include "app/zuvek/myapp.h"
#include "app/zuvek/scenes/login.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "app/zuvek/ui/UISceneGameModules.h"
#include "config.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "core/SpriteFrameManager.h"
#include "host/Action.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Display.h"
#include "host/FileUtils.h"
#include "host/Guard.h"
#include "host/Layer.h"
#include "host/Log.h"
#include "host/VoiceService.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>

namespace {

// The settings slots below hold ids, not pointers, and come through here on each call. An id may
// have lost its avatar in the meantime, so the callers test the result before using it.
core::PixesGhostPtr avatarOf(UserConfig::GhostId id) {
    return core::GhostManager::getInstance().getPixesAvatarByID(id);
}

// The relation code of a friend (101 is an enemy, 102 a blocked player).
constexpr int32_t kFriendRelation = 100;

// A model value the network client holds for a ghost; ids outside the ghost id range belong to no
// ghost.
int64_t playerModelOf(int64_t ghostId, int model) {
    // Tested before the narrowing cast, which would otherwise wrap: 4294967297 would turn into 1
    // and read the model of another ghost. The largest id let through is 4294967295; outside the
    // range the answer is 0.
    if (ghostId < 0 || ghostId > std::numeric_limits<uint32_t>::max())
        return 0;
    return NetClient.getPlayerModel(static_cast<uint32_t>(ghostId), model);
}

// Shared by the platform's avatar info and the settings' guildName slot, so both read the same
// attribute in the same text form.
std::string guildNameOf(const core::PixesGhost& g) {
    return core::toText(g.NetAttr(Const::net_guild_name));
}

// The client's own hooks are installed first and the assignments below follow, so where both set a
// slot the one here stays. bindMainRoleLinks later adds the main role's slots to the same struct.
void bindGame() {
    NetClient.installGameHooks();
    auto& h = game::hooks;
    h.bridgeLog = [](const std::string& line) { PlatformTool::CCPrintJ(line); };
    // Textures go last. An animation normally keeps its sprite frames and a frame its texture, so
    // a sweep for unused textures made before the other two would still find them in use and free
    // less.
    h.releaseNativeCaches = [] {
        core::AnimationManager::getInstance().removeAllAnimations();
        core::SpriteFrameManager::getInstance().removeAllSpriteFrames();
        core::CacheManager::getInstance().removeUnusedTextures();
    };
    // Answers by the platform kind Desktop, not by the operating system's name, so code asking
    // this hook takes its Windows branch wherever that kind is reported.
    h.isWindows = [] { return PlatformTool::platform() == PlatformKind::Desktop; };
    // The loader reports the atlas name, which the hook's callers do not ask for, so a wrapper
    // drops it. The callback may be empty: calling an empty std::function throws, hence the test
    // inside the wrapper. It is moved into the wrapper, as the loading may end after this function
    // has returned.
    h.loadAtlasAsync = [](const std::string& atlas, std::function<void()> loaded) {
        asyncload_frames(atlas, ".png", [loaded = std::move(loaded)](const std::string&) {
            if (loaded)
                loaded();
        });
    };
    h.sdkLogout = [] { PlatformTool::doSDKLoginOut(); };
    h.clockMs = [] { return host::Clock::millis(); };
    h.setInGame = [](bool on) { MAIN_IS_IN_GAME = on; };
    h.showLoginScene = [] { host::Director::getInstance().replaceScene(SceneLogin::create()); };
    // The scene is entered by its name, and its two arguments travel as a plain list. Their order,
    // type before relogin, is part of the agreement with the scene.
    h.showRoleScene = [](int type, int relogin) { zuvekEnterScene("SceneNewCreateRole", {type, relogin}); };
    SceneStart::links.openHotUpdateScene = [] { host::Director::getInstance().replaceScene(SceneHotUpdate::create()); };
    SceneLogin::links.newEditBox = [](const std::string& picture, float width, float height,
                                      const std::string& placeHolder) {
        // The login scene's four arguments become the parameter struct of the shared edit box
        // builder. Anchor and position are both set to zero, so the box starts with its corner,
        // not its centre, at its parent's origin.
        util::EditBoxParams p;
        p.image = picture;
        p.size = {width, height};
        p.anchor = host::Vec2{0, 0};
        p.x = 0;
        p.y = 0;
        p.placeHolder = placeHolder;
        return util::newEditBox(p);
    };
}

// Fills one of the three slots of appinit::hooks. The other two, setRenderRate and setDefaultFont,
// have to come from elsewhere, or emptyLinkSlots reports them.
void bindAppInit() {
    appinit::hooks.setAnimationInterval = [](double seconds) {
        host::Director::getInstance().setAnimationInterval(seconds);
    };
}

void bindNetClientLinks() {
    auto& l = NetClient.links;
    // Runs a function later as an action of the scene that is running at the time of the call, not
    // through a global timer. Without a running scene, or with an empty function, the request is
    // dropped and not kept for the next scene.
    l.runOnScene = [](double seconds, std::function<void()> fn) {
        auto scene = host::Director::getInstance().getRunningScene();
        if (host::Node::isNull(scene) || !fn)
            return;
        // Infinite and NaN delays become 0, since an infinite wait would never reach the callback,
        // and negative ones are raised to 0. So 1.5 stays 1.5, while -2 and NaN both mean no added
        // delay.
        const double delay = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
        scene->runAction(
            host::Sequence::create({host::DelayTime::create(delay), host::CallFunc::create(std::move(fn))}));
    };
    // Reads the global flag at each call. The same flag is written through the setInGame hook of
    // bindGame and read by the isInGame slot of the game events, so the three agree.
    l.isInGame = [] { return MAIN_IS_IN_GAME; };
    l.useCheckJiCheng = [](int position) { return UIQuickSuccession::useCheckJiCheng(position); };
    // Built inside the push handler: its construction closes the session at once.
    l.enterKuaFuScene = [] { host::Director::getInstance().replaceScene(SceneKuaFu::create()); };
    l.showAlert = [](const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                     std::function<void(int)> onButton) { util::showAlert(title, text, buttons, std::move(onButton)); };
    l.resetLeftTopTick = [] { UILeftTop::resetTick(); };
    l.bagButtonPoint = [] { return UICenterBottom::bagFullPoint(); };
    l.setPrivatePlayerName = [](const std::string& name) { UILeftBottom::setPrivatePlayerName(name); };
}

// The shared utilities' calls that the network client's item mirror answers.
void bindItemServices() {
    // Item positions are the keys of these slots. Three of them are answered by the network
    // client; changeItemPosTo is the exception and goes to the item tips.
    auto& s = util::services();
    s.BagUseItem = [](int pos, int32_t typeId, std::optional<int32_t> count) {
        NetClient.BagUseItem(pos, typeId, count);
    };
    // Turns the client's nullable pointer into an optional, so a position without an item gives
    // nullopt. The type id and the number are set beside the item itself, which lets the utilities
    // use them without knowing the item's own fields.
    s.getNetItem = [](int pos) -> std::optional<util::OwnedItem> {
        const NetItem* item = NetClient.getNetItem(pos);
        if (!item)
            return std::nullopt;
        return util::OwnedItem{item->mTypeID, item->mNumber, *item};
    };
    s.getItemCfgIdByPos = [](int pos) -> std::optional<int32_t> {
        const ItemCfg* cfg = NetClient.getItemCfgByPos(pos);
        // The optional is spelled out because the two arms of the conditional need a common type,
        // and a bare int32_t and nullopt have none. An absent config thus stays distinct from an
        // id of 0.
        return cfg ? std::optional<int32_t>(cfg->Id) : std::nullopt;
    };
    s.changeItemPosTo = [](int pos, const std::string& target) { UITips::changeItemPosTo(pos, target); };
}

void bindPlatformLinks() {
    auto& l = PlatformTool::links;
    l.zoneCode = [] { return zuvek_ZoneId; };
    l.fightPoint = [] { return NetClient.mCharacter.mFightPoint; };
    l.vcoin = [] { return NetClient.mCharacter.mVCoin; };
    // The friends container also holds enemies and blocked players, told apart by the relation
    // code in title, so entries with a code other than 100 are passed over. With no friends the
    // list is empty.
    l.friendNames = [] {
        std::vector<std::string> names;
        for (const auto& entry : NetClient.mFriends)
            if (entry.second.title == kFriendRelation)
                names.push_back(entry.second.name);
        return names;
    };
    l.playerModel = playerModelOf;
    // Gives nullopt while there is no own character, for instance before the first map is entered.
    // Otherwise the values are read afresh from the avatar's attributes at each call.
    l.mainAvatar = []() -> std::optional<PlatformTool::MainAvatarInfo> {
        auto me = core::GhostManager::getInstance().getMainAvatar();
        if (!me)
            return std::nullopt;
        PlatformTool::MainAvatarInfo info;
        info.id = me->getID();
        // The attribute is a 64-bit number and the field an int. A plain cast could wrap
        // 4294967299 to the ordinary looking value 3; the clamp gives 2147483647 instead.
        info.job =
            static_cast<int>(std::clamp<int64_t>(core::toInt(me->NetAttr(Const::net_job)),
                                                 std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        info.guildName = guildNameOf(*me);
        info.guildTitle = core::toInt(me->NetAttr(Const::net_guild_title));
        return info;
    };
    l.pushScriptTable = [](const std::string& path, const std::string& payload) {
        NetClient.PushScriptTable(path, payload);
    };
    // The voice layer hears the host's voice-message service through the global entries.
    l.voiceCallback = [](const nlohmann::json& record) { LayerVoice::voiceCallback(record); };
    l.onPlayVoiceFinish = [](const std::string& result) { LayerVoice::onPlayVoiceFinish(result); };
    // Inside these lambdas onPlayVoiceFinish, onStopRecord and onVoiceUploadSucc are the global
    // functions, not the slots of l. The reports are stored in the voice service and not in a link
    // struct, so unbindAppLinks clears them by separate calls and emptyLinkSlots does not list
    // them.
    host::VoiceService::getInstance().setPlayFinishReport([](const std::string& flag) { onPlayVoiceFinish(flag); });
    host::VoiceService::getInstance().setRecordReports(
        [](const std::string& path, int64_t ms, const std::string& extra) { onStopRecord(path, ms, extra); },
        [](const std::string& url, const std::string& extra) { onVoiceUploadSucc(url, extra); });
}

// Gives the settings their hold on the actors by id alone. The slots that change an actor do
// nothing when the id has no avatar any more, so the settings may walk a list of ids without
// checking each one first.
void bindUserConfigGhosts() {
    auto& g = UserConfig::ghosts;
    g.mainAvatar = []() -> std::optional<UserConfig::GhostId> {
        auto me = core::GhostManager::getInstance().getMainAvatar();
        return me ? std::optional<UserConfig::GhostId>(me->getID()) : std::nullopt;
    };
    g.nearbyAvatars = [](int kind) {
        std::vector<UserConfig::GhostId> out;
        // The ids come from the native network client, while the avatars live in the ghost
        // manager. An id known to the first but not yet, or no longer, to the second is left out,
        // as the setters below could do nothing with it.
        for (int64_t id : core::NativeNetClient::getInstance().getNearGhost(kind))
            if (avatarOf(id))
                out.push_back(id);
        return out;
    };
    g.setNameLabelVisible = [](UserConfig::GhostId id, std::string_view child, bool visible) {
        auto a = avatarOf(id);
        // The name plate may be missing although the avatar exists, so the avatar, the plate and
        // then the child are tested in turn.
        host::NodePtr plate = a ? a->getNameSprite() : nullptr;
        if (host::Node::isNull(plate))
            return;
        // An empty child name means the plate as a whole; any other name picks one child of it. A
        // name that is not found changes nothing.
        host::NodePtr target = child.empty() ? plate : plate->getChildByName(std::string(child));
        if (!host::Node::isNull(target))
            target->setVisible(visible);
    };
    g.setSpriteChildVisible = [](UserConfig::GhostId id, std::string_view child, bool visible) {
        auto a = avatarOf(id);
        if (!a || host::Node::isNull(a->getSprite()))
            return;
        // Unlike the name plate's slot, this one gives an empty child name no special meaning, so
        // it switches children of the sprite and not the sprite itself.
        host::NodePtr target = a->getSprite()->getChildByName(std::string(child));
        if (!host::Node::isNull(target))
            target->setVisible(visible);
    };
    g.setEffectsHidden = [](UserConfig::GhostId id, bool hidden) {
        if (auto a = avatarOf(id))
            a->setHideEffect(hidden);
    };
    // The sense is turned round here: the setting speaks of visible and the avatar of hidden, so
    // visible = false becomes setHideFigure(true). The neighbouring slots for effects and titles
    // already speak of hidden and pass their flag on unchanged.
    g.setAvatarVisible = [](UserConfig::GhostId id, bool visible) {
        if (auto a = avatarOf(id))
            a->setHideFigure(!visible);
    };
    g.setTitleHidden = [](UserConfig::GhostId id, bool hidden) {
        if (auto a = avatarOf(id))
            a->setHideTitle(hidden);
    };
    g.setGlobalHideEffects = [](bool hidden) { core::GhostManager::getInstance().setHideEffects(hidden); };
    // A second way to the own character beside mainAvatar. This one asks the main role's weak
    // pointer, which the network client's setMainAvatar link sets, and not the ghost manager. It
    // gives nullopt when that avatar is gone or was never set, so the two slots can differ for a
    // while.
    g.mainRoleAvatar = []() -> std::optional<UserConfig::GhostId> {
        auto me = MainRole.state._mainAvatar.lock();
        return me ? std::optional<UserConfig::GhostId>(me->getID()) : std::nullopt;
    };
    g.guildName = [](UserConfig::GhostId id) {
        auto a = avatarOf(id);
        return a ? guildNameOf(*a) : std::string();
    };
}

// Fills eleven of the fifteen slots of GameEvent::links. showAutoBlood, addRedPointToTarget and
// mainRoleSetStatus are added by bindMainRoleLinks, and showDartHalo by bindSceneGameLinks.
void bindGameEventLinks() {
    auto& l = GameEvent::links;
    l.playEffect = [](const std::string& path) { PlayAudio::play(path); };
    l.isConfSet = [](const std::string& key) {
        const nlohmann::json v = UserConfig::getConf(key);
        // A missing value (null) and false count as not set. Everything else counts as set, even 0
        // and an empty string, because the JSON library does not treat a number or a text as equal
        // to false.
        return !v.is_null() && v != false;
    };
    l.reportError = [](const std::string& message, const std::string& detail) {
        // The two texts change places: the host's reporter takes the detail first and the message
        // second.
        host::reportCallbackError(detail, message);
    };
    l.createItemIconSprite = [](const ItemCfg& cfg, const std::string& name) -> std::shared_ptr<host::Node> {
        return util::createItemIconSprite(cfg.Id, name);
    };
    l.addEffect = [](const std::shared_ptr<host::Node>& parent, const std::string& name, int group, int id,
                     host::Vec2 pos) {
        // The game events give a position with every effect, so it is wrapped into the optional
        // form that the shared function takes.
        util::addEffect(parent, name, group, id, util::OptionalPos{pos.x, pos.y});
    };
    l.removeEffect = [](const std::shared_ptr<host::Node>& parent, const std::string& name) {
        util::removeEffect(parent, name);
    };
    // Indexes count from 1 and the table from 0, so index 1 reads entry 0 and index 21 reads entry
    // 20. Anything outside 1 to 21, such as 0 or 22, gives 0.0 and does not touch the table.
    l.tabHuishou = [](int index) { return index >= 1 && index <= 21 ? Tab_huishou[index - 1] : 0.0; };
    l.isInGame = [] { return MAIN_IS_IN_GAME; };
    l.getPlayerModel = playerModelOf;
    l.KHcandidate = [] { return NetClient.KHcandidate; };
    l.setTimeFormat2 = [](int64_t seconds) {
        // Seconds from a ghost attribute: held where the millisecond count cannot overflow.
        constexpr int64_t kMaxSeconds = std::numeric_limits<int64_t>::max() / 1000;
        // The formatter takes milliseconds, so 90 seconds go in as 90000. The bound is
        // 9223372036854775 seconds, whose product with 1000 still fits into 64 bits; beyond it the
        // multiplication would be a signed overflow, which is undefined in C++.
        return utilapp::setTimeFormat(std::clamp<int64_t>(seconds, -kMaxSeconds, kMaxSeconds) * 1000, 2);
    };
}

// Network client requests that the shared utilities send.
void bindUtilServices() {
    // The services struct is filled in several places: the item slots by bindItemServices, the
    // movement and fight slots by bindMainRoleLinks, and getPanel by bindSceneGameLinks or
    // bindPanelManager.
    auto& s = util::services();
    s.JoinGuild = [](const std::string& name, int32_t flags) { NetClient.JoinGuild(name, flags); };
    s.NpcTalk = [](int64_t npcId, const std::string& param) { NetClient.NpcTalk(npcId, param); };
    s.PlayerTalk = [](int64_t seed, const std::string& param) { NetClient.PlayerTalk(seed, param); };
    s.ItemTalk = [](int64_t itemId, int64_t seed, const std::string& param) {
        NetClient.ItemTalk(itemId, seed, param);
    };
    s.npcTalkId = [] { return NetClient.m_nNpcTalkId; };
    s.itemTalkId = [] { return NetClient.m_nItemTalkId; };
    // The map id is optional in the client; with none set the utilities get an empty text, so they
    // have to take an empty id as no map.
    s.mapId = [] { return NetClient.mNetMap.mMapID.value_or(""); };
    s.DirectFly = [](const std::string& teleportId) {
        // The fly point of a link is a whole number; anything else is no fly point.
        int32_t id = 0;
        // Both tests below are needed. For \"12a\" the parse succeeds with 12 but stops before the
        // letter, so the end test rejects it. An empty text, a leading space or plus sign, and a
        // number too large for 32 bits fail with an error code. A rejected link sends no request.
        auto [end, ec] = std::from_chars(teleportId.data(), teleportId.data() + teleportId.size(), id);
        if (ec == std::errc() && end == teleportId.data() + teleportId.size())
            NetClient.DirectFly(id);
    };
}

// ---------------------------------------------------------------- empty link slots

template <class S> using SlotFilled = bool (*)(const S&);
// One row of a slot list: the member's name for the report and a test that tells whether the
// member holds a function. The test is a plain function pointer, which works because the lambdas
// made by LINK_SLOT capture nothing.
template <class S> using Slot = std::pair<std::string_view, SlotFilled<S>>;

// Adds the empty slots of one link struct. Every member of a link struct is a std::function, and
// they all have one size, so a slot left out of the list shows as a size mismatch at compile time.
template <class S, size_t N>
void addEmptySlots(std::vector<std::string>& out, std::string_view owner, const S& links,
                   const std::array<Slot<S>, N>& slots) {
    // Ten slots must make a struct of exactly ten std::function sizes. A new member without a row
    // makes the struct larger than the list, and a member of another kind also upsets the sum, so
    // either stops the build. The check compares sizes, not names, so list each member exactly
    // once.
    static_assert(sizeof(S) == N * sizeof(std::function<void()>), "every slot of the link struct is listed");
    for (const auto& [name, filled] : slots) {
        if (filled(links))
            continue;
        // Appended in place: g++ 12 at -O2 takes the moved temporaries of owner + "." + name
        // for an overflow (a false -Warray-bounds) when the standard headers come precompiled.
        std::string slot(owner);
        // The result reads like NetClient.links.showMsg. The owner may contain dots but a member
        // name cannot, so logEmptyLinkSlots can take the two apart again at the last dot.
        slot.append(".").append(name);
        out.push_back(std::move(slot));
    }
}

// Makes a row's name and its test from the same word, so the two cannot drift apart when a member
// is renamed. S has to be a type name without a comma in it, as the preprocessor would split it
// into two arguments; the short aliases in emptyLinkSlots also keep the rows brief.
#define LINK_SLOT(S, field)                                                                                            \
    Slot<S> {                                                                                                          \
#field, [](const S& s) { return static_cast<bool>(s.field); }                                                  \
    }

// The main role behind the links of the session, the network client and the engine's status hook,
// its engine callbacks, and the step sender of the own avatar.
void bindMainRoleLinks() {
    auto& h = game::hooks;
    h.mainRoleInitVar = [] { MainRole.initVar(); };
    // More than a getter: updateAttr runs first, and its result is handed on. The network client's
    // mainRoleUpdateAttr link makes the same call but reports just whether the result was
    // non-null.
    h.getMainRole = []() -> std::shared_ptr<core::PixesGhost> { return MainRole.updateAttr(); };
    // Gives nullopt while there is no own character, which callers can tell from a real level. The
    // 64-bit attribute is held within the int range, as for the job in bindPlatformLinks.
    h.mainRoleLevel = []() -> std::optional<int> {
        auto me = core::GhostManager::getInstance().getMainAvatar();
        if (!me)
            return std::nullopt;
        return static_cast<int>(std::clamp<int64_t>(core::toInt(me->NetAttr(Const::net_level)),
                                                    std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    // Clears _moveToNearAttack itself before stopping the fight. The stopAutoFight slots of the
    // network client and of the game scene make the stopping call alone, so the three are not
    // interchangeable.
    h.mainRoleStopAutoFight = [] {
        MainRole.state._moveToNearAttack = false;
        MainRole.stopAutoFight();
    };
    auto& l = NetClient.links;
    // Hands out a small copy narrowed to the network client's number types, not the state itself.
    // The client therefore has to ask again after a move, and it changes the direction through
    // setMainRoleDir.
    l.mainRole = [] {
        const auto& s = MainRole.state;
        return NetClientLinks::MainRoleState{static_cast<uint32_t>(s.mID), static_cast<int>(s.mX),
                                             static_cast<int>(s.mY), s.mDir};
    };
    l.mainRoleUpdateAttr = [] { return MainRole.updateAttr() != nullptr; };
    l.setMainRoleDir = [](int dir) { MainRole.state.mDir = dir; };
    // Sets the pointer that the mainRoleAvatar slot of the settings locks later. It is weak, so
    // the main role does not keep a removed avatar alive.
    l.setMainAvatar = [] { MainRole.state._mainAvatar = core::GhostManager::getInstance().getMainAvatar(); };
    l.cruiseOpen = [] { return MainRole.state._cruiseOpen; };
    l.setTargetNPCName = [](const std::string& name) { MainRole.state._targetNPCName = name; };
    // The network client and the shared utilities each have a slot of their own for this, and both
    // write the same field, so the later call wins. startAutoFight and startAutoMoveToMap are
    // doubled in the same way; a change to one of a pair belongs in the other too.
    util::services().setTargetNPCName = [](const std::string& name) { MainRole.state._targetNPCName = name; };
    util::services().touchLayer = [] { return LayerTouch::topNode(); };
    l.setMapGhostList = [](const std::string& mapId, const std::map<int32_t, NetMapGhost>& list) {
        // An empty map id is the sign for no list and becomes nullopt with a null pointer, which
        // leaves the list argument unused. Otherwise the caller's map is passed by address, so it
        // has to live for as long as the main role uses it.
        if (mapId.empty())
            MainRole.setMapGhostList(std::nullopt, nullptr);
        else
            MainRole.setMapGhostList(mapId, &list);
    };
    l.getGhostDistance = [](uint32_t ghostId) {
        // The local pointer keeps the ghost alive while the main role works with the raw one. An
        // id without a ghost arrives there as null, so the answer for that case is the main role's
        // to give.
        auto g = core::NativeNetClient::getInstance().getGhostByID(ghostId);
        return MainRole.getGhostDistance(g.get());
    };
    l.checkSkillCastDistance = [](int skillId, uint32_t ghostId) {
        auto g = core::NativeNetClient::getInstance().getGhostByID(ghostId);
        return MainRole.checkSkillCastDistance(skillId, g.get());
    };
    GameEvent::links.showAutoBlood = [](bool flag) { UICenterBottom::showAutoBlood(flag); };
    GameEvent::links.addRedPointToTarget = [](const host::WidgetPtr& widget) { UIRedDot::addRedPointToTarget(widget); };
    GameEvent::links.mainRoleSetStatus = [](int64_t status, int64_t duration, int64_t param) {
        MainRole.setStatus(status, duration, param);
    };
    l.checkCollect = [] { return MainRole.checkCollect(); };
    l.startAutoFight = [] { MainRole.startAutoFight(); };
    util::services().startAutoFight = [] { MainRole.startAutoFight(); };
    l.stopAutoFight = [](bool keepCruise) { MainRole.stopAutoFight(keepCruise); };
    l.randMove = [] { return MainRole.randMove(); };
    l.handleAttacked = [](uint32_t attacker) { MainRole.handleAttacked(attacker); };
    l.doAutoPick = [](bool autoFight) { MainRole.doAutoPick(autoFight); };
    l.MoveToContinueTask = [] { MainRole.MoveToContinueTask(); };
    l.startAutoMoveToMap = [](const std::string& mapId, int x, int y, int flag) {
        MainRole.startAutoMoveToMap(mapId, x, y, flag);
    };
    util::services().startAutoMoveToMap = [](const std::string& mapId, int x, int y, int flag) {
        MainRole.startAutoMoveToMap(mapId, x, y, flag);
    };
    // The own character's walk to a tile of the current map, planned by its path finder.
    util::services().startAutoMoveToPos = [](int x, int y, int mode) {
        // The request is dropped when there is no own character yet; nothing remembers the target
        // for later.
        if (auto me = core::GhostManager::getInstance().getMainAvatar())
            me->autoMoveTo(x, y, mode);
    };
    // The server's skill order plays the cast pose at once; the core draws no effect resource.
    l.actionUseSkill = [](int effectType, int x, int y, uint32_t targetId, int, int) {
        // The last two numbers of the order are unnamed in the parameter list and go unused;
        // effect type, tile and target are enough for the pose.
        if (auto me = core::GhostManager::getInstance().getMainAvatar())
            me->actionUseSkill(effectType, x, y, targetId);
    };
    // A map entry drops every actor's effects and the pictures nothing uses any more.
    l.clearMapEffects = [] {
        // The effects go before the texture sweep, so that pictures held by nothing but an effect
        // already count as unused when the cache is searched. The ghost table may hold an empty
        // pointer, hence the test.
        for (const auto& entry : core::GhostManager::getInstance().getGhosts())
            if (entry.second)
                entry.second->removeAllEffects();
        core::CacheManager::getInstance().removeUnusedTextures();
    };
    l.checkAutoMove = [] { MainRole.checkAutoMove(); };
    l.checkMonKilled = [](uint32_t ghostId) { MainRole.checkMonKilled(ghostId); };
    l.bodyEff = [](int effid, int layer, double efftime) { MainRole.bodyEff(effid, layer, efftime); };
    l.completeCollect = [](int64_t ghostId) { MainRole.completeCollect(ghostId); };
    // Every step of the own character goes to the server at its pace.
    core::GhostManager::getInstance().setMainStepSender([](int x, int y, int dir, bool run) {
        // The engine reports the step it has made, and the flag alone decides which of the two
        // requests is sent. This sender is stored in the ghost manager, outside the link structs,
        // so unbindAppLinks takes it back with a call of its own.
        if (run)
            NetClient.Run(x, y, dir);
        else
            NetClient.Walk(x, y, dir);
    });
    registerMainRoleCallbacks();
}

// The game scene's links: its lost-connection path, the cart halo, its panel manager, and the main
// role behind the scene's narrow interface.
void bindSceneGameLinks() {
    NetClient.links.sceneGameSocketError = [] { UISceneGame.onSocketError(); };
    NetClient.links.addTypewritter = [](int64_t ghostId, const std::string& text) {
        UIPixesGhost::addTypewritter(UIPixesGhost::getPixesGhost(ghostId), text);
    };
    GameEvent::links.showDartHalo = [](int kind, const std::shared_ptr<core::PixesGhost>& ghost) {
        UISceneGame.showDartHalo(kind, ghost);
    };
    // Looks up the scene's panel layer at each call, so a layer made after the binding is found
    // too. The pointer can outlive the layer's release, which is why isReleased is asked before
    // the layer is used. No layer, a released one and a closed panel all look the same to the
    // caller: null.
    util::services().getPanel = [](const std::string& key) -> host::NodePtr {
        const auto& p = UISceneGame.m_LayerPanel;
        return p && !p->isReleased() ? p->getPanel(key) : nullptr;
    };
    // Follows the same steps as the getPanel slot above, so the network client and the utilities
    // agree on whether a panel is open. bindPanelManager replaces both together for the same
    // reason.
    NetClient.links.isPanelOpen = [](const std::string& key) {
        const auto& p = UISceneGame.m_LayerPanel;
        return p && !p->isReleased() && p->getPanel(key) != nullptr;
    };
    // The scene's way to the main role: the calls from here down to stopAutoDart go from the game
    // scene to MainRole. The block after them, MainRole.scene, goes in the opposite direction.
    auto& m = UISceneGame.mainRole;
    m.initVar = [](bool isDead) { MainRole.initVar(isDead); };
    m.getAimGhostID = [] { return MainRole.getAimGhostID(); };
    m.setAimGhostID = [](int64_t id) { MainRole.setAimGhostID(id); };
    // Takes a 64-bit id and gives a double, where the network client's slot of the same name takes
    // 32 bits. Both end in the same method of the main role, so the distances agree.
    m.getGhostDistance = [](int64_t ghostId) {
        auto g = core::NativeNetClient::getInstance().getGhostByID(ghostId);
        return static_cast<double>(MainRole.getGhostDistance(g.get()));
    };
    // Gives the address of the live state, not a copy like the network client's mainRole link, so
    // the scene sees each change at once. The address stays good because MainRole is a global
    // object.
    m.state = [] { return &MainRole.state; };
    m.update = [] { MainRole.update(); };
    m.startAutoMoveToMap = [](const std::string& mapId, int x, int y, int flag) {
        MainRole.startAutoMoveToMap(mapId, x, y, flag);
    };
    m.quickAttack = [](std::optional<int> skill) { MainRole.quickAttack(skill); };
    m.startCastSkill = [](int skill) { MainRole.startCastSkill(skill); };
    m.checkDefaultSkillAttack = [] { return MainRole.checkDefaultSkillAttack(); };
    m.pushGridSkillWait = [](int skill, int64_t x, int64_t y) { MainRole.pushGridSkillWait(skill, x, y); };
    m.stopAutoFight = [] { MainRole.stopAutoFight(); };
    m.stopAutoDart = [] { MainRole.stopAutoDart(); };
    // The opposite direction: what the main role asks of the game scene. After unbindAppLinks
    // these slots are empty again, and calling an empty std::function throws.
    auto& s = MainRole.scene;
    s.hideUIPlayer = [] { UISceneGame.hideUIPlayer(); };
    s.showAutoActionAnima = [](int effectId) { UISceneGame.showAutoActionAnima(effectId); };
    s.hideAutoActionAnima = [](int effectId) { UISceneGame.hideAutoActionAnima(effectId); };
    s.showCruiseProgress = [](double seconds, std::function<void()> done) {
        UISceneGame.showCruiseProgress(seconds, std::move(done));
    };
    s.hideCruiseProgress = [] { UISceneGame.hideCruiseProgress(); };
    // Attribute rises float up from the info part; each line joins the mid queue first.
    NetClient.links.handleAttrChange = [](std::map<std::string, double>& diff) {
        util::handleAttrChange(
            diff,
            {UISceneGame.InfoPart, [](const std::string& line, bool firstInQueue) {
                 // The queue is an optional that does not exist until the first line arrives;
                 // emplace makes it and returns a reference to it, so the code below needs no
                 // second case.
                 auto& mid = NetClient.msgMid ? *NetClient.msgMid : NetClient.msgMid.emplace();
                 mid.push_back(line);
                 // Trims from the front, so the oldest lines are lost first. With a full queue one
                 // new line pushes out one old line; the loop also shortens a queue that was over
                 // the limit by more than one.
                 while (mid.size() > Const::CAP::alertStackEntries)
                     mid.pop_front();
                 // Sent after the line is in the queue and the queue is trimmed, so that a
                 // listener woken by the event finds the line there.
                 NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_MAIN_ATTR_PLUS, {{"firstInQueue", firstInQueue}}));
             }});
    };
    // Touches on the chat box are the box's, not the sticks'.
    LayerRocker::links.hitTestCall = [](host::Vec2 p) { return UILeftBottom::hitTestCall(p); };
    // The sticks' view of the armed tile skill; clearing tells the HUD as disarming does.
    LayerRocker::links.gridSkillArmed = [] { return NetClient.mSelectGridSkill.has_value(); };
    LayerRocker::links.clearGridSkill = [] {
        NetClient.mSelectGridSkill.reset();
        // Sent after the reset: a listener that asks for the armed skill while handling the event
        // must already find none.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GRID_SKILL_STATE));
    };
    // The sticks hand map touches to the scene's map touch and aim from the character.
    auto& r = LayerRocker::links;
    r.handleGhostsTouched = [](host::Vec2 p) { UISceneGame.handleGhostsTouched(p); };
    r.handleGridSkillTouched = [](host::Vec2 p) { UISceneGame.handleGridSkillTouched(p); };
    r.findingTouchMove = [](host::Vec2 p) { UISceneGame.findingTouchMove(p); };
    r.findingTouchEnd = [](host::Vec2 p) { UISceneGame.findingTouchEnd(p); };
    r.get_mainrole_pixespos = [] { return UISceneGame.get_mainrole_pixespos(); };
}

// The HUD's target choice: the game scene's candidates, the ghost manager's selection, the main
// role's attack.
void bindHudTargetLinks() {
    // These slots can be replaced for a while: RightBottomBench saves the whole struct, puts in
    // its own candidate list and restores it afterwards. HUD code should therefore reach its
    // targets through the struct and not through the scene.
    HudTarget::links.getAimGhosts = [](int kind, int attackMode) {
        return UISceneGameObject::getAimGhosts(kind, attackMode);
    };
    HudTarget::links.selectSomeOne = [](int64_t id) { core::GhostManager::getInstance().selectGhost(id); };
    HudTarget::links.quickAttack = [](std::optional<int> skill) { MainRole.quickAttack(skill); };
}

// The main-screen parts and layers the game scene finds by name.
void bindSceneModules() {
    using scenemodules::Module;
    // Makes a module for a HUD part that is set up on an existing widget. There are three ways to
    // start a module: init_ui gets a widget, initScene gets the scene, and init makes a node and
    // returns it. A definition here fills at most one of them.
    auto part = [](void (*initUi)(const host::WidgetPtr&)) {
        Module m;
        m.init_ui = initUi;
        return m;
    };
    Module leftTop = part(&UILeftTop::init_ui);
    // Operations are found by their text key, which the compiler cannot check, so a renamed key
    // must be changed at its callers as well. They share one signature with a NotifyEvent; those
    // that need no data ignore it. They are added before the module is moved into define.
    leftTop.ops["update"] = [](const NotifyEvent&) { UILeftTop::update(); };
    scenemodules::define("UILeftTop", std::move(leftTop));
    scenemodules::define("UIRightTop", part(&UIRightTop::init_ui));
    Module rightBottom = part(&UIRightBottom::init_ui);
    rightBottom.ops["update"] = [](const NotifyEvent&) { UIRightBottom::update(); };
    rightBottom.ops["updatepos"] = [](const NotifyEvent&) { UIRightBottom::updatepos(); };
    scenemodules::define("UIRightBottom", std::move(rightBottom));
    Module topCentre = part(&UITopCenter::init_ui);
    topCentre.ops["showProgressBar"] = [](const NotifyEvent& e) { UITopCenter::showProgressBar(e); };
    topCentre.ops["hideProgressBar"] = [](const NotifyEvent&) { UITopCenter::hideProgressBar(); };
    scenemodules::define("UITopCenter", std::move(topCentre));
    scenemodules::define("UICenterBottom", part(&UICenterBottom::init_ui));
    Module leftBottom = part(&UILeftBottom::init_ui);
    // The argument travels inside the event under the key name, so whoever calls the operation has
    // to put a text there.
    leftBottom.ops["setPrivatePlayerName"] = [](const NotifyEvent& e) {
        UILeftBottom::setPrivatePlayerName(e.get<std::string>("name"));
    };
    scenemodules::define("UILeftBottom", std::move(leftBottom));
    Module leftCentre = part(&UILeftCenter::init_ui);
    leftCentre.ops["playerAmj"] = [](const NotifyEvent&) { UILeftCenter::playerAmj(); };
    // The key is used as it stands, like the other operation names; changing it here alone would
    // leave callers asking for an operation that is not there.
    leftCentre.ops["sssssssssss"] = [](const NotifyEvent&) { UILeftCenter::sssssssssss(); };
    scenemodules::define("UILeftCenter", std::move(leftCentre));
    scenemodules::define("UIInfoPart", part(&UIInfoPart::init_ui));
    scenemodules::define("UIWanfaTips", part(&UIWanfaTips::init_ui));
    // Has an operation but none of the three start functions, so it is defined for calls by name
    // and has no set-up step of its own here.
    Module extend;
    extend.ops["updateTimeLimitLabel"] = [](const NotifyEvent&) { UIExtendModel::updateTimeLimitLabel(); };
    scenemodules::define("UIExtendModel", std::move(extend));
    Module preview;
    preview.initScene = [](const host::NodePtr& scene) { UIFuncPreview::init(scene); };
    scenemodules::define("UIFuncPreview", std::move(preview));
    Module usageTip;
    usageTip.initScene = [](const host::NodePtr& scene) { UIUsageTip::init(scene); };
    scenemodules::define("UIUsageTip", std::move(usageTip));
    Module succession;
    succession.initScene = [](const host::NodePtr& scene) { UIQuickSuccession::init(scene); };
    scenemodules::define("UIQuickSuccession", std::move(succession));
    // Makes a module for a layer that builds its own node. It is a generic lambda because the init
    // functions may return different pointer types; the stated return type converts them to the
    // common node pointer.
    auto layer = [](auto init) {
        Module m;
        m.init = [init]() -> host::NodePtr { return init(); };
        return m;
    };
    scenemodules::define("UITipsManager", layer(&UITipsManager::init));
    Module tips = layer(&LayerTips::init);
    tips.ops["exit"] = [](const NotifyEvent&) { LayerTips::exit(); };
    scenemodules::define("LayerTips", std::move(tips));
    scenemodules::define("LayerRocker", layer(&LayerRocker::init));
    scenemodules::define("LayerRockerRunning", layer(&LayerRockerRunning::init));
    scenemodules::define("LayerTouch", layer(&LayerTouch::init));
    // The step guide and the red dots.
    Module guide;
    guide.init = [] { return LayerGuide::init(); };
    guide.ops["updateGuidePosition"] = [](const NotifyEvent&) { LayerGuide::updateGuidePosition(); };
    scenemodules::define("LayerGuide", std::move(guide));
    Module redDot;
    redDot.initScene = [](const host::NodePtr& scene) { UIRedDot::init(scene); };
    scenemodules::define("UIRedDot", std::move(redDot));
    // The scene's own operations that its listeners call by name.
    Module scene;
    // Three of these handlers take the event by pointer and two by reference. The address is that
    // of the event being delivered, so a handler must not keep it beyond the call.
    scene.ops["handleAutoChangeAim"] = [](const NotifyEvent& e) { UISceneGame.handleAutoChangeAim(e); };
    scene.ops["handleBuffGotAnimation"] = [](const NotifyEvent& e) { UISceneGame.handleBuffGotAnimation(&e); };
    scene.ops["handleMapTouched"] = [](const NotifyEvent& e) { UISceneGame.handleMapTouched(e); };
    scene.ops["handleTaskFly"] = [](const NotifyEvent& e) { UISceneGame.handleTaskFly(&e); };
    scene.ops["onShakeScene"] = [](const NotifyEvent& e) { UISceneGame.onShakeScene(&e); };
    scenemodules::define("UISceneGame", std::move(scene));
    scenemodules::define("LayerVoice", layer(&LayerVoice::init));
}
} // namespace

// Sets two hooks and leaves the rest of the struct as it is, so a caller with its own display or
// file hooks can use it alone. hostStartupHooks calls it last.
void bindStartupHooks(StartupHooks& hooks) {
    hooks.bindPlatform = [] { PlatformTool::bindNetClient(); };
    hooks.setPlatformListener = [] { PlatformTool::setPlatfromListener(); };
}

// Points the two panel slots at a given panel manager instead of the game scene's.
// bindSceneGameLinks writes the same slots, so call this after bindAppLinks, or the scene's
// versions take over again.
void bindPanelManager(const std::shared_ptr<LayerPanel>& panels) {
    // A weak pointer, as the slots live as long as the app and would otherwise keep the panel
    // layer alive with them. Once the layer is gone, getPanel gives null and isPanelOpen false.
    std::weak_ptr<LayerPanel> weak = panels;
    util::services().getPanel = [weak](const std::string& key) -> host::NodePtr {
        auto p = weak.lock();
        return p && !p->isReleased() ? p->getPanel(key) : nullptr;
    };
    NetClient.links.isPanelOpen = [weak](const std::string& key) {
        auto p = weak.lock();
        return p && !p->isReleased() && p->getPanel(key) != nullptr;
    };
}

// Fills eight of the eleven start-up hooks. bindScheduler, runApp and openView stay empty for the
// caller to set; emptyLinkSlots names them if it does not.
StartupHooks hostStartupHooks() {
    StartupHooks h;
    h.frameSize = [] { return host::Display::getInstance().getFrameSize(); };
    h.setupDisplay = [](host::Size design, std::string_view mode) {
        auto& display = host::Display::getInstance();
        // A mode text the parser does not know falls back to FixedHeight, so a mistyped setting
        // still gives a usable display and no error.
        auto policy = host::parseResolutionPolicy(mode).value_or(host::ResolutionPolicy::FixedHeight);
        // The order matters: the visible rectangle follows from the design size and the policy, so
        // it is read after they are set. The default layer size comes from that rectangle, which
        // means that layers meant to fill the screen have to be made after this hook has run.
        display.setDesignResolutionSize(design.width, design.height, policy);
        host::Director::getInstance().setDesignSize(design);
        host::Layer::setDefaultSize(display.getVisibleRect().size);
        return display.getVisibleRect();
    };
    h.setPopupNotify = [](bool on) { host::FileUtils::getInstance().setPopupNotify(on); };
    h.writablePath = [] { return host::FileUtils::getInstance().getWritablePath(); };
    h.hostSearchPaths = [] { return host::FileUtils::getInstance().getSearchPaths(); };
    h.setSearchPaths = [](const std::vector<std::string>& paths) {
        host::FileUtils::getInstance().setSearchPaths(paths);
    };
    bindStartupHooks(h);
    return h;
}

// Call once at start, before scenes or network messages need the slots. The stored functions look
// up their targets when they run, so neither the game scene nor the own character has to exist
// yet. Several structs are filled by more than one binder, each adding its own slots.
void bindAppLinks() {
    bindGame();
    bindAppInit();
    bindNetClientLinks();
    bindItemServices();
    bindPlatformLinks();
    bindUserConfigGhosts();
    bindGameEventLinks();
    bindUtilServices();
    bindMainRoleLinks();
    bindSceneGameLinks();
    bindHudTargetLinks();
    bindSceneModules();
}

// Undoes the binding by emptying whole structs, so slots that other code has filled, such as the
// network client's showMsg, go as well. Nothing may call through the slots afterwards without
// testing them, as an empty std::function throws when called.
void unbindAppLinks() {
    game::hooks = {};
    SceneStart::links = {};
    SceneLogin::links = {};
    appinit::hooks = {};
    // The network client's own links to the native client stay.
    NetClientLinks own = std::exchange(NetClient.links, {});
    // The exchange has moved the full set into own and left an empty one in its place. Three slots
    // are moved back, and the others are destroyed with own at the end of the function. A further
    // slot to the native client would need a line here too.
    NetClient.links.setNetMsgListen = std::move(own.setNetMsgListen);
    NetClient.links.setNativeMessageIds = std::move(own.setNativeMessageIds);
    NetClient.links.initClient = std::move(own.initClient);
    util::resetServices();
    PlatformTool::links = {};
    auto& voice = host::VoiceService::getInstance();
    // Two calls are needed because the voice service holds its reports itself; emptying
    // PlatformTool::links does not reach them.
    voice.setPlayFinishReport(nullptr);
    voice.setRecordReports(nullptr, nullptr);
    UserConfig::ghosts = {};
    GameEvent::links = {};
    MainRole.scene = {};
    core::GhostManager::getInstance().setMainStepSender(nullptr);
    UISceneGame.mainRole = {};
    LayerRocker::links = {};
    HudTarget::links = {};
    scenemodules::clear();
}

// Wraps a scheduler timer id for code that knows just the handle type. Id 0 means no timer, and
// the handle's cancel then stays empty. The scheduler is looked up when cancel runs, not when the
// handle is made.
game::TimerHandle globalTimerHandle(uint64_t timerId) {
    game::TimerHandle handle;
    if (timerId != 0)
        handle.cancel = [timerId] { host::Director::getInstance().getScheduler().cancel(timerId); };
    return handle;
}

// Collects the names of unfilled slots, struct by struct. The start-up hooks come as an argument
// because they are not global like the others. Slots of one struct stand next to each other in the
// result, and logEmptyLinkSlots relies on that for its grouping. An empty result means that every
// listed slot is filled.
std::vector<std::string> emptyLinkSlots(const StartupHooks& startup) {
    std::vector<std::string> out;
    using SH = StartupHooks;
    // The array's length is deduced from the rows and compared with the struct's size at compile
    // time. After adding a member to a link struct, add its row here; the build stops until that
    // is done.
    addEmptySlots(out, "StartupHooks", startup,
                  std::array{LINK_SLOT(SH, frameSize), LINK_SLOT(SH, setupDisplay), LINK_SLOT(SH, setPopupNotify),
                             LINK_SLOT(SH, writablePath), LINK_SLOT(SH, hostSearchPaths), LINK_SLOT(SH, setSearchPaths),
                             LINK_SLOT(SH, bindPlatform), LINK_SLOT(SH, bindScheduler),
                             LINK_SLOT(SH, setPlatformListener), LINK_SLOT(SH, runApp), LINK_SLOT(SH, openView)});
    addEmptySlots(out, "SceneStart::links", SceneStart::links,
                  std::array{LINK_SLOT(SceneStart::Links, openHotUpdateScene)});
    using AH = appinit::Hooks;
    addEmptySlots(
        out, "appinit::hooks", appinit::hooks,
        std::array{LINK_SLOT(AH, setRenderRate), LINK_SLOT(AH, setAnimationInterval), LINK_SLOT(AH, setDefaultFont)});
    using GH = game::Hooks;
    // Some of these, netInit and netConnect among them, are not assigned by the binders above by
    // name. If they turn up in the result, installGameHooks has not filled them either.
    addEmptySlots(out, "game::hooks", game::hooks,
                  std::array{LINK_SLOT(GH, bridgeLog), LINK_SLOT(GH, releaseNativeCaches), LINK_SLOT(GH, netInit),
                             LINK_SLOT(GH, netDisconnect), LINK_SLOT(GH, netConnect), LINK_SLOT(GH, kuaFuAddress),
                             LINK_SLOT(GH, setKuaFuHome), LINK_SLOT(GH, setInGame), LINK_SLOT(GH, mainRoleInitVar),
                             LINK_SLOT(GH, mainRoleLevel), LINK_SLOT(GH, mainRoleStopAutoFight),
                             LINK_SLOT(GH, getMainRole), LINK_SLOT(GH, isWindows), LINK_SLOT(GH, loadAtlasAsync),
                             LINK_SLOT(GH, showLoginScene), LINK_SLOT(GH, showRoleScene), LINK_SLOT(GH, sdkLogout),
                             LINK_SLOT(GH, sdkLogout2), LINK_SLOT(GH, clockMs)});
    using NL = NetClientLinks;
    // The rows follow an order of their own, which becomes the order of the report. It need not
    // match the struct's, as the compile-time check compares sizes alone.
    addEmptySlots(out, "NetClient.links", NetClient.links,
                  std::array{LINK_SLOT(NL, sceneGameSocketError),
                             LINK_SLOT(NL, enterKuaFuScene),
                             LINK_SLOT(NL, runOnScene),
                             LINK_SLOT(NL, showAlert),
                             LINK_SLOT(NL, getPlatformId),
                             LINK_SLOT(NL, getConfigString),
                             LINK_SLOT(NL, showMsg),
                             LINK_SLOT(NL, callPlatformFunc),
                             LINK_SLOT(NL, setNetMsgListen),
                             LINK_SLOT(NL, setNativeMessageIds),
                             LINK_SLOT(NL, initClient),
                             LINK_SLOT(NL, isInGame),
                             LINK_SLOT(NL, startAutoMoveToMap),
                             LINK_SLOT(NL, checkAutoMove),
                             LINK_SLOT(NL, MoveToContinueTask),
                             LINK_SLOT(NL, startAutoFight),
                             LINK_SLOT(NL, setMapGhostList),
                             LINK_SLOT(NL, completeCollect),
                             LINK_SLOT(NL, cruiseOpen),
                             LINK_SLOT(NL, setTargetNPCName),
                             LINK_SLOT(NL, clearMapEffects),
                             LINK_SLOT(NL, resetLeftTopTick),
                             LINK_SLOT(NL, bagButtonPoint),
                             LINK_SLOT(NL, setPrivatePlayerName),
                             LINK_SLOT(NL, addTypewritter),
                             LINK_SLOT(NL, isPanelOpen),
                             LINK_SLOT(NL, mainRole),
                             LINK_SLOT(NL, mainRoleUpdateAttr),
                             LINK_SLOT(NL, setMainRoleDir),
                             LINK_SLOT(NL, checkCollect),
                             LINK_SLOT(NL, checkSkillCastDistance),
                             LINK_SLOT(NL, getGhostDistance),
                             LINK_SLOT(NL, checkMonKilled),
                             LINK_SLOT(NL, handleAttacked),
                             LINK_SLOT(NL, doAutoPick),
                             LINK_SLOT(NL, stopAutoFight),
                             LINK_SLOT(NL, randMove),
                             LINK_SLOT(NL, bodyEff),
                             LINK_SLOT(NL, actionUseSkill),
                             LINK_SLOT(NL, setMainAvatar),
                             LINK_SLOT(NL, useCheckJiCheng),
                             LINK_SLOT(NL, handleAttrChange)});
    using PL = PlatformTool::Links;
    addEmptySlots(out, "PlatformTool::links", PlatformTool::links,
                  std::array{LINK_SLOT(PL, sceneStartHandStart), LINK_SLOT(PL, voiceCallback),
                             LINK_SLOT(PL, onPlayVoiceFinish), LINK_SLOT(PL, mainAvatar), LINK_SLOT(PL, fightPoint),
                             LINK_SLOT(PL, vcoin), LINK_SLOT(PL, friendNames), LINK_SLOT(PL, playerModel),
                             LINK_SLOT(PL, zoneCode), LINK_SLOT(PL, pushScriptTable)});
    using UG = UserConfig::GhostLinks;
    addEmptySlots(out, "UserConfig::ghosts", UserConfig::ghosts,
                  std::array{LINK_SLOT(UG, mainAvatar), LINK_SLOT(UG, nearbyAvatars),
                             LINK_SLOT(UG, setNameLabelVisible), LINK_SLOT(UG, setSpriteChildVisible),
                             LINK_SLOT(UG, setEffectsHidden), LINK_SLOT(UG, setAvatarVisible),
                             LINK_SLOT(UG, setTitleHidden), LINK_SLOT(UG, setGlobalHideEffects),
                             LINK_SLOT(UG, guildName), LINK_SLOT(UG, mainRoleAvatar)});
    using GL = GameEvent::Links;
    addEmptySlots(out, "GameEvent::links", GameEvent::links,
                  std::array{LINK_SLOT(GL, playEffect), LINK_SLOT(GL, isConfSet), LINK_SLOT(GL, getPlayerModel),
                             LINK_SLOT(GL, KHcandidate), LINK_SLOT(GL, tabHuishou), LINK_SLOT(GL, isInGame),
                             LINK_SLOT(GL, mainRoleSetStatus), LINK_SLOT(GL, showAutoBlood),
                             LINK_SLOT(GL, showDartHalo), LINK_SLOT(GL, addRedPointToTarget),
                             LINK_SLOT(GL, reportError), LINK_SLOT(GL, createItemIconSprite), LINK_SLOT(GL, addEffect),
                             LINK_SLOT(GL, removeEffect), LINK_SLOT(GL, setTimeFormat2)});
    using ML = MainRoleSceneLinks;
    addEmptySlots(out, "MainRole.scene", MainRole.scene,
                  std::array{LINK_SLOT(ML, hideUIPlayer), LINK_SLOT(ML, showAutoActionAnima),
                             LINK_SLOT(ML, hideAutoActionAnima), LINK_SLOT(ML, showCruiseProgress),
                             LINK_SLOT(ML, hideCruiseProgress)});
    using LR = LayerRocker::Links;
    addEmptySlots(out, "LayerRocker::links", LayerRocker::links,
                  std::array{LINK_SLOT(LR, handleGhostsTouched), LINK_SLOT(LR, handleGridSkillTouched),
                             LINK_SLOT(LR, findingTouchMove), LINK_SLOT(LR, findingTouchEnd),
                             LINK_SLOT(LR, get_mainrole_pixespos), LINK_SLOT(LR, hitTestCall),
                             LINK_SLOT(LR, gridSkillArmed), LINK_SLOT(LR, clearGridSkill)});
    using US = util::Services;
    addEmptySlots(out, "util::services()", util::services(),
                  std::array{LINK_SLOT(US, NpcTalk), LINK_SLOT(US, PlayerTalk), LINK_SLOT(US, ItemTalk),
                             LINK_SLOT(US, JoinGuild), LINK_SLOT(US, DirectFly), LINK_SLOT(US, BagUseItem),
                             LINK_SLOT(US, npcTalkId), LINK_SLOT(US, itemTalkId), LINK_SLOT(US, mapId),
                             LINK_SLOT(US, getNetItem), LINK_SLOT(US, getItemCfgIdByPos),
                             LINK_SLOT(US, startAutoMoveToPos), LINK_SLOT(US, startAutoMoveToMap),
                             LINK_SLOT(US, setTargetNPCName), LINK_SLOT(US, startAutoFight), LINK_SLOT(US, getPanel),
                             LINK_SLOT(US, touchLayer), LINK_SLOT(US, changeItemPosTo)});
    using SM = SceneMainRoleLinks;
    addEmptySlots(out, "UISceneGame.mainRole", UISceneGame.mainRole,
                  std::array{LINK_SLOT(SM, update), LINK_SLOT(SM, initVar), LINK_SLOT(SM, getAimGhostID),
                             LINK_SLOT(SM, setAimGhostID), LINK_SLOT(SM, getGhostDistance),
                             LINK_SLOT(SM, startAutoMoveToMap), LINK_SLOT(SM, state), LINK_SLOT(SM, quickAttack),
                             LINK_SLOT(SM, startCastSkill), LINK_SLOT(SM, checkDefaultSkillAttack),
                             LINK_SLOT(SM, pushGridSkillWait), LINK_SLOT(SM, stopAutoFight),
                             LINK_SLOT(SM, stopAutoDart)});
    using HT = HudTarget::Links;
    addEmptySlots(out, "HudTarget::links", HudTarget::links,
                  std::array{LINK_SLOT(HT, getAimGhosts), LINK_SLOT(HT, selectSomeOne), LINK_SLOT(HT, quickAttack)});
    return out;
}

// Joins neighbouring slots of the same owner into one line. From NetClient.links.getPlatformId and
// NetClient.links.showMsg comes the single entry \"links empty: NetClient.links: getPlatformId,
// showMsg\". With no empty slots nothing is logged.
void logEmptyLinkSlots(const StartupHooks& startup) {
    // One line per link struct: "links empty: owner: a, b, c".
    std::string owner, line;
    // Writes the group gathered so far and starts a new one. At the first slot the line is still
    // empty, so the change from the empty starting owner logs nothing.
    auto flush = [&] {
        if (!line.empty())
            host::logDetail("links empty: " + owner + ": " + line);
        line.clear();
    };
    for (const std::string& slot : emptyLinkSlots(startup)) {
        // The last dot, not the first: NetClient.links.showMsg has dots at 9 and 15, and cutting
        // at 15 gives the owner NetClient.links and the name showMsg. A cut at 9 would put links
        // into the name.
        const size_t dot = slot.rfind('.');
        const std::string slotOwner = slot.substr(0, dot), name = slot.substr(dot + 1);
        if (slotOwner != owner) {
            // Must come before the new owner is stored, because flush prints the owner that the
            // gathered names belong to.
            flush();
            owner = slotOwner;
        }
        line += (line.empty() ? "" : ", ") + name;
    }
    // The last group has no following owner to trigger its output, so it is written here.
    flush();
}
