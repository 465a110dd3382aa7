#include "app/AppLinks.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/PlatformTool.h"
#include "app/PlayAudio.h"
#include "app/UserConfig.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/util/Effects.h"
#include "app/util/Format.h"
#include "app/util/Services.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/api.h"
#include "app/zuvek/game.h"
#include "app/zuvek/myapp.h"
#include "app/zuvek/scenes/login.h"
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
#include "host/Guard.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

core::PixesGhostPtr avatarOf(UserConfig::GhostId id) {
    return core::GhostManager::getInstance().getPixesAvatarByID(id);
}

std::string guildNameOf(const core::PixesGhost& g) {
    return core::toText(g.NetAttr(Const::net_guild_name));
}

void bindGame() {
    NetClient.installGameHooks();
    auto& h = game::hooks;
    h.bridgeLog = [](const std::string& line) { PlatformTool::CCPrintJ(line); };
    h.releaseNativeCaches = [] {
        core::AnimationManager::getInstance().removeAllAnimations();
        core::SpriteFrameManager::getInstance().removeAllSpriteFrames();
        core::CacheManager::getInstance().removeUnusedTextures();
    };
    h.setKuaFuHome = [] { zuvekKuaFu.state = 0; };
    h.isWindows = [] { return PlatformTool::platform() == PlatformKind::Desktop; };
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
}

void bindAppInit() {
    appinit::hooks.setAnimationInterval = [](double seconds) {
        host::Director::getInstance().setAnimationInterval(seconds);
    };
}

void bindNetClientLinks() {
    auto& l = NetClient.links;
    l.runOnScene = [](double seconds, std::function<void()> fn) {
        auto scene = host::Director::getInstance().getRunningScene();
        if (host::Node::isNull(scene) || !fn)
            return;
        const double delay = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
        scene->runAction(
            host::Sequence::create({host::DelayTime::create(delay), host::CallFunc::create(std::move(fn))}));
    };
    l.showAlert = [](const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                     std::function<void(int)> onButton) { util::showAlert(title, text, buttons, std::move(onButton)); };
}

// The shared utilities' calls that the network client's item mirror answers.
void bindItemServices() {
    auto& s = util::services();
    s.BagUseItem = [](int pos, int32_t typeId, std::optional<int32_t> count) {
        NetClient.BagUseItem(pos, typeId, count);
    };
    s.getNetItem = [](int pos) -> std::optional<util::OwnedItem> {
        const NetItem* item = NetClient.getNetItem(pos);
        if (!item)
            return std::nullopt;
        return util::OwnedItem{item->mTypeID, item->mNumber, *item};
    };
    s.getItemCfgIdByPos = [](int pos) -> std::optional<int32_t> {
        const ItemCfg* cfg = NetClient.getItemCfgByPos(pos);
        return cfg ? std::optional<int32_t>(cfg->Id) : std::nullopt;
    };
}

void bindPlatformLinks() {
    auto& l = PlatformTool::links;
    l.mainAvatar = []() -> std::optional<PlatformTool::MainAvatarInfo> {
        auto me = core::GhostManager::getInstance().getMainAvatar();
        if (!me)
            return std::nullopt;
        PlatformTool::MainAvatarInfo info;
        info.id = me->getID();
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
}

void bindUserConfigGhosts() {
    auto& g = UserConfig::ghosts;
    g.mainAvatar = []() -> std::optional<UserConfig::GhostId> {
        auto me = core::GhostManager::getInstance().getMainAvatar();
        return me ? std::optional<UserConfig::GhostId>(me->getID()) : std::nullopt;
    };
    g.nearbyAvatars = [](int kind) {
        std::vector<UserConfig::GhostId> out;
        for (int64_t id : core::NativeNetClient::getInstance().getNearGhost(kind))
            if (avatarOf(id))
                out.push_back(id);
        return out;
    };
    g.setNameLabelVisible = [](UserConfig::GhostId id, std::string_view child, bool visible) {
        auto a = avatarOf(id);
        host::NodePtr plate = a ? a->getNameSprite() : nullptr;
        if (host::Node::isNull(plate))
            return;
        host::NodePtr target = child.empty() ? plate : plate->getChildByName(std::string(child));
        if (!host::Node::isNull(target))
            target->setVisible(visible);
    };
    g.setSpriteChildVisible = [](UserConfig::GhostId id, std::string_view child, bool visible) {
        auto a = avatarOf(id);
        if (!a || host::Node::isNull(a->getSprite()))
            return;
        host::NodePtr target = a->getSprite()->getChildByName(std::string(child));
        if (!host::Node::isNull(target))
            target->setVisible(visible);
    };
    g.setEffectsHidden = [](UserConfig::GhostId id, bool hidden) {
        if (auto a = avatarOf(id))
            a->setHideEffect(hidden);
    };
    g.setAvatarVisible = [](UserConfig::GhostId id, bool visible) {
        if (auto a = avatarOf(id))
            a->setHideFigure(!visible);
    };
    g.setTitleHidden = [](UserConfig::GhostId id, bool hidden) {
        if (auto a = avatarOf(id))
            a->setHideTitle(hidden);
    };
    g.setGlobalHideEffects = [](bool hidden) { core::GhostManager::getInstance().setHideEffects(hidden); };
    g.guildName = [](UserConfig::GhostId id) {
        auto a = avatarOf(id);
        return a ? guildNameOf(*a) : std::string();
    };
}

void bindGameEventLinks() {
    auto& l = GameEvent::links;
    l.playEffect = [](const std::string& path) { PlayAudio::play(path); };
    l.isConfSet = [](const std::string& key) {
        const nlohmann::json v = UserConfig::getConf(key);
        return !v.is_null() && v != false;
    };
    l.reportError = [](const std::string& message, const std::string& detail) {
        host::reportCallbackError(detail, message);
    };
    l.createItemIconSprite = [](const ItemCfg& cfg, const std::string& name) -> std::shared_ptr<host::Node> {
        return util::createItemIconSprite(cfg.Id, name);
    };
    l.addEffect = [](const std::shared_ptr<host::Node>& parent, const std::string& name, int group, int id,
                     host::Vec2 pos) {
        util::addEffect(parent, name, group, id, util::OptionalPos{pos.x, pos.y});
    };
    l.removeEffect = [](const std::shared_ptr<host::Node>& parent, const std::string& name) {
        util::removeEffect(parent, name);
    };
    l.tabHuishou = [](int index) { return index >= 1 && index <= 21 ? Tab_huishou[index - 1] : 0.0; };
    l.isInGame = [] { return MAIN_IS_IN_GAME; };
    l.setTimeFormat2 = [](int64_t seconds) {
        // Seconds from a ghost attribute: held where the millisecond count cannot overflow.
        constexpr int64_t kMaxSeconds = std::numeric_limits<int64_t>::max() / 1000;
        return utilapp::setTimeFormat(std::clamp<int64_t>(seconds, -kMaxSeconds, kMaxSeconds) * 1000, 2);
    };
}

// Network client requests that the shared utilities send.
void bindUtilServices() {
    auto& s = util::services();
    s.JoinGuild = [](const std::string& name, int32_t flags) { NetClient.JoinGuild(name, flags); };
}

} // namespace

void bindStartupHooks(StartupHooks& hooks) {
    hooks.bindPlatform = [] { PlatformTool::bindNetClient(); };
    hooks.setPlatformListener = [] { PlatformTool::setPlatfromListener(); };
}

void bindAppLinks() {
    bindGame();
    bindAppInit();
    bindNetClientLinks();
    bindItemServices();
    bindPlatformLinks();
    bindUserConfigGhosts();
    bindGameEventLinks();
    bindUtilServices();
}

game::TimerHandle globalTimerHandle(uint64_t timerId) {
    game::TimerHandle handle;
    if (timerId != 0)
        handle.cancel = [timerId] { host::Director::getInstance().getScheduler().cancel(timerId); };
    return handle;
}
