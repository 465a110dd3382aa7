/*
 * Runs the enter request and the preload side by side and joins them at the map poll. onEnter
 * starts the step timer and sends the request; step hands the current stage to runStage, and
 * finishStage, called directly or from a load's callback, moves on to the next. _lastStep is one
 * ahead of _curStep while a stage is pending and equal to it otherwise. onResEnterGame handles the
 * server's answer and sets _waiting, which can hold back the start of the poll. The timers live in
 * the director's scheduler, not among the scene's actions, so they are stopped by handle.
 */
#include "app/scenes/SceneLoading.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/PlatformTool.h"
#include "app/PlayAudio.h"
#include "app/UserConfig.h"
#include "app/init.h"
#include "app/ui/UILayoutLoader.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/scenes/SceneParts.h"
#include "config.h"
#include "core/BinaryResLoader.h"
#include "core/CacheManager.h"
#include "core/Downloader.h"
#include "core/GameScene.h"
#include "host/Action.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Log.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

namespace loadingstages {

namespace {
// The position in the list is the stage number. Raising kTextureCount above 10 would hide the
// atlas of stage 10, because runStage asks for a texture first.
constexpr std::array<std::string_view, kTextureCount> kCacheRes = {
    "picicon/safearea_point.png",
    "picicon/shadow.png",
    "picicon/cloth_loading.png",
    "picicon/blood_normal.png",
    "picicon/blood_yellow.png",
    "picicon/blood_normal_bg.png",
    "fonts/miss.png",
    "fonts/add_0.png",
    "fonts/reduce_0.png",
    "fonts/crit_0.png",
};

struct AtlasStage {
    int stage;
    std::string_view atlas;
    int percent;
};
// Rows are found by their stage number, so their order here has no effect. The gap from 13 to 17
// is filled by kBizStages.
constexpr std::array<AtlasStage, 7> kAtlases = {{
    {10, "uipic/MainUI", 50},
    {11, "uipic/CommonUI", 55},
    {12, "uipic/PanelBg", 60},
    {18, "uipic/tips", 87},
    {19, "fonts/UIAlertAttrPlus", 88},
    {20, "uipic/buff", 89},
    {22, "uipic/newCommonUI", 90},
}};

using BizFile = std::pair<int, std::string_view>;
// kBizStages keeps spans into these arrays and bizFiles hands them out, so the arrays need static
// storage.
constexpr std::array<BizFile, 2> kBiz13 = {{{AVATAR_RES::CLOTH, "biz/cloth.biz"}, {AVATAR_RES::NPC, "biz/npc.biz"}}};
constexpr std::array<BizFile, 1> kBiz14 = {{{AVATAR_RES::WEAPON, "biz/weapon.biz"}}};
constexpr std::array<BizFile, 1> kBiz15 = {{{AVATAR_RES::WING, "biz/wing.biz"}}};
constexpr std::array<BizFile, 1> kBiz16 = {{{AVATAR_RES::MONSTER, "biz/monster.biz"}}};
constexpr std::array<BizFile, 6> kBiz17 = {{{AVATAR_RES::EFFECT, "biz/effect.biz"},
                                            {AVATAR_RES::TITLE, "biz/title.biz"},
                                            {AVATAR_RES::BEAM, "biz/beam.biz"},
                                            {AVATAR_RES::EQUIP, "biz/equip.biz"},
                                            {AVATAR_RES::ICLOTH, "biz/icloth.biz"},
                                            {AVATAR_RES::SKILL, "biz/skill.biz"}}};
struct BizStage {
    int stage;
    std::span<const BizFile> files;
    int percent;
};
constexpr std::array<BizStage, 5> kBizStages = {{
    {13, kBiz13, 65},
    {14, kBiz14, 70},
    {15, kBiz15, 75},
    {16, kBiz16, 80},
    {17, kBiz17, 85},
}};

const AtlasStage* atlasOf(int stage) {
    for (const auto& a : kAtlases)
        if (a.stage == stage)
            return &a;
    return nullptr;
}

const BizStage* bizOf(int stage) {
    for (const auto& b : kBizStages)
        if (b.stage == stage)
            return &b;
    return nullptr;
}
} // namespace

std::string_view texture(int stage) {
    return stage >= 0 && stage < kTextureCount ? kCacheRes[stage] : std::string_view();
}

std::string_view atlas(int stage) {
    auto a = atlasOf(stage);
    return a ? a->atlas : std::string_view();
}

std::span<const std::pair<int, std::string_view>> bizFiles(int stage) {
    auto b = bizOf(stage);
    return b ? b->files : std::span<const std::pair<int, std::string_view>>();
}

std::optional<int> percentAfter(int stage) {
    // Multiplies before dividing, since (stage + 1) / 10 alone would be 0 up to stage 8. Stage 0
    // gives 4 and stage 9 gives 40.
    if (stage >= 0 && stage < kTextureCount)
        return 40 * (stage + 1) / kTextureCount;
    if (auto a = atlasOf(stage))
        return a->percent;
    if (auto b = bizOf(stage))
        return b->percent;
    // Stage 21 and the stages from 23 on end up here, so the bar stays at 90 after stage 22.
    return std::nullopt;
}

double barWidth(int percent) {
    // 4 percent would be 45.44 and is raised to 100; 90 percent gives 1022.4.
    return std::max(percent * 1136.0 / 100.0, 100.0);
}

} // namespace loadingstages

namespace {

constexpr const char* kMusic = "sound/loading.mp3";

host::Scheduler& scheduler() {
    return host::Director::getInstance().getScheduler();
}

using sceneparts::stopTimer;

} // namespace

std::shared_ptr<SceneLoading> SceneLoading::create() {
    return std::make_shared<SceneLoading>();
}

SceneLoading::SceneLoading() {
    setName("SceneLoading");
}

SceneLoading::~SceneLoading() {
    // The scheduler outlives the scene, so the timers are stopped here as well, for a scene
    // destroyed without onExit.
    unscheduleAll();
    stopResend();
}

bool SceneLoading::stepTimerRunning() const {
    return _freshHandle != 0 && scheduler().isScheduled(_freshHandle);
}

bool SceneLoading::mapPollRunning() const {
    return _enterMapHandle != 0 && scheduler().isScheduled(_enterMapHandle);
}

bool SceneLoading::resendTimerRunning() const {
    return freshTimeHandle != 0 && scheduler().isScheduled(freshTimeHandle);
}

void SceneLoading::onEnter() {
    host::Scene::onEnter();
    // Music that is already the current one is left playing rather than started again.
    if (PlayAudio::musicName != kMusic)
        PlayAudio::music(kMusic);
    std::weak_ptr<SceneLoading> weak = std::static_pointer_cast<SceneLoading>(shared_from_this());
    // Registered before sendEnterGame at the end of this method, so that the server's answer finds
    // a listener.
    NetClient.proxy(shared_from_this())
        .addEventListener(std::string(Notify::EVENT_RES_ENTER_GAME), [weak](const NotifyEvent& e) {
            if (auto s = weak.lock(); !host::Node::isNull(s))
                s->onResEnterGame(e);
        });

    _loadUI = UILayoutLoader::load("uilayout/SceneLoading.uif");
    if (!host::Node::isNull(_loadUI)) {
        sceneparts::fitToScreen(_loadUI);
        addChild(_loadUI);
        sceneparts::placeLoadingLayout(_loadUI, "needload/loading_1.png");
        if (auto label = sceneparts::child<host::Text>(_loadUI, "labPer"))
            label->setString("正在连接服务器进入游戏...");
    } else {
        _loadUI = nullptr;
    }

    asyncload_frames(
        "animation/loading@0", ".png",
        [weak](const std::string&) {
            auto s = weak.lock();
            if (host::Node::isNull(s))
                return;
            sceneparts::addBarLight(s->_loadUI);
        },
        shared_from_this());

    _freshHandle = scheduler().schedule(
        [weak](float) {
            if (auto s = weak.lock(); !host::Node::isNull(s))
                s->step();
        },
        1.0 / loadingstages::kStepsPerSecond, host::Scheduler::kForever, -1, "loading step");
    UserConfig::setConf("LastChrName", game::chrName);
    sendEnterGame();
}

void SceneLoading::sendEnterGame() {
    NetClient.EnterGame(game::chrName, game::seedName);
}

// Stops the step timer and the map poll. The resend timer is not touched; stopResend handles that
// one.
void SceneLoading::unscheduleAll() {
    stopTimer(_freshHandle);
    stopTimer(_enterMapHandle);
}

void SceneLoading::stopResend() {
    stopTimer(freshTimeHandle);
}

void SceneLoading::onExit() {
    stopAllActions();
    // The frames of these other screens go before removeUnusedTextures, so that their textures can
    // be dropped in the same pass.
    for (const char* atlas : {"zuvek/ui/kuafu_ui", "uipic/SceneSelectServer", "uipic/SceneLogin", "uipic/SceneNotice",
                              "uipic/SceneWaiting"})
        remove_frames(atlas);
    unscheduleAll();
    stopResend();
    core::CacheManager::getInstance().removeUnusedTextures();
    host::Scene::onExit();
}

std::string SceneLoading::characterAndServer() const {
    std::string server;
    // The server name is left empty when lastSvr is no object or has no text under "name", so a
    // report can still be built.
    if (game::lastSvr.is_object()) {
        auto it = game::lastSvr.find("name");
        if (it != game::lastSvr.end() && it->is_string())
            server = it->get<std::string>();
    }
    return "chrname:" + game::chrName + ":" + game::seedName + " svr:" + server;
}

void SceneLoading::fail(const std::string& title, const std::string& text, const std::string& toast, bool toLogin) {
    // An empty title skips the report, while the toast and the way out stay the same.
    if (!title.empty() && GameEvent::links.reportError)
        GameEvent::links.reportError(title, text);
    PlatformTool::showMsg(toast);
    // With the step timer still running, the next step would meet the same condition and fail
    // again.
    unscheduleAll();
    if (toLogin)
        game::ExitToRelogin();
    else
        game::ExitToReSelect();
}

void SceneLoading::step() {
    ++m_steps;
    if (game::chrName.empty() || game::seedName.empty()) {
        fail("chrname error", characterAndServer(), "角色信息错误", true);
        return;
    }
    // _tick stands still until stage 21 has set _loaded, so slow preloading before that does not
    // use up the time limit. _waiting then picks which of the two timeouts is reported.
    if (_loaded && ++_tick >= loadingstages::kTimeoutSteps) {
        if (_waiting)
            fail("login again error", characterAndServer(), "重试登录超时", false);
        else
            fail("login first error", characterAndServer(), "服务器连接超时", false);
        return;
    }
    // The mask is resized inside this branch, so neither it nor the light moves until a bar_light
    // child exists.
    if (auto light = sceneparts::child(_loadUI, "bar_light")) {
        if (!light->isVisible())
            light->setVisible(true);
        // At 4 percent the mask is 100 wide and the light stands at -100; at 90 percent they are
        // at 1022.4 and 822.4.
        const double width = loadingstages::barWidth(_percent);
        if (auto mask = sceneparts::child(_loadUI, "mask"))
            mask->setContentSize({static_cast<float>(width), 227});
        light->setPosition(static_cast<float>(width - 200), 0);
    }
    if (_lastStep != _curStep) {
        // A load that never answers (a picture neither present nor downloadable) must not hold
        // the scene: after our bound the stage counts as finished.
        if (m_steps - m_stageStartedAt >= loadingstages::kStageTimeoutSteps) {
            host::log("loading: stage " + std::to_string(_curStep) + " timed out");
            // This brings _curStep level with _lastStep, so the following stage starts on the next
            // step, not in this one.
            finishStage(_curStep);
        }
        return;
    }
    // Raised before runStage, because finishStage ignores a stage while the two counters are equal
    // and some stages finish inside that call. With both at 3, _lastStep becomes 4 and stage 3
    // runs; its end sets _curStep to 4, and the next step starts stage 4.
    ++_lastStep;
    m_stageStartedAt = m_steps;
    runStage(_curStep);
}

void SceneLoading::finishStage(int stage) {
    // If stage 3 timed out and _curStep is 4, its late answer carries 3 and is dropped. Without
    // this it would end stage 4 early.
    if (stage != _curStep || _lastStep == _curStep)
        return; // a late answer of a stage that timed out
    ++_curStep;
    if (auto p = loadingstages::percentAfter(stage))
        _percent = std::max(_percent, *p);
}

void SceneLoading::runStage(int stage) {
    std::weak_ptr<SceneLoading> weak = std::static_pointer_cast<SceneLoading>(shared_from_this());
    // Carries its own stage number, so that finishStage can tell a late answer from the current
    // one.
    auto done = [weak, stage] {
        if (auto s = weak.lock(); !host::Node::isNull(s))
            s->finishStage(stage);
    };
    if (auto file = loadingstages::texture(stage); !file.empty()) {
        const std::string path(file);
        // Shared by both ways in: a picture already present is loaded at once, a missing one after
        // its download.
        auto load = [path, done](const std::shared_ptr<host::Node>& guard) {
            asyncload_callback(
                path, guard, [done](const std::string&, const std::shared_ptr<core::Texture>&) { done(); }, true);
        };
        if (host::FileUtils::getInstance().isFileExist(path)) {
            load(shared_from_this());
            return;
        }
        // A picture that cannot be fetched does not hold the preload.
        core::Downloader::getInstance().fetchFile(path, [weak, path, load, done](bool ok) {
            auto s = weak.lock();
            if (host::Node::isNull(s))
                return;
            if (!ok) {
                host::log("loading: " + path + " is not available");
                done();
                return;
            }
            load(s);
        });
        return;
    }
    if (auto atlas = loadingstages::atlas(stage); !atlas.empty()) {
        asyncload_frames(
            std::string(atlas), ".png", [done](const std::string&) { done(); }, shared_from_this());
        return;
    }
    if (auto files = loadingstages::bizFiles(stage); !files.empty()) {
        for (const auto& [group, file] : files)
            core::BinaryResLoader::getInstance().load(group, std::string(file));
        // No callback is awaited here, so the stage ends within the step that started it.
        finishStage(stage);
        return;
    }
    // Starts the time limit in step, although the atlas of stage 22 is still to come.
    if (stage == loadingstages::kLoadedStage) {
        _loaded = true;
    } else if (stage >= loadingstages::kPollStage && !_waiting && !mapPollRunning()) {
        // The stages from 23 on load nothing and follow each other at every step. That is how a
        // poll held back by _waiting still gets started soon after the server accepts the
        // character, and mapPollRunning keeps a second one from being added.
        _enterMapHandle = scheduler().schedule(
            [weak](float) {
                if (auto s = weak.lock(); !host::Node::isNull(s))
                    s->pollMap();
            },
            1.0, host::Scheduler::kForever, -1, "loading map poll");
    }
    finishStage(stage);
}

void SceneLoading::pollMap() {
    // Tested before the map, so that a known map does not open the game scene once the connection
    // is lost.
    if (!NetClient._connected) {
        PlatformTool::showMsg(std::string("登陆失败，请重试"));
        unscheduleAll();
        game::ExitToRelogin();
        return;
    }
    if (!NetClient.mNetMap.mMapID)
        return;
    PlayAudio::stop(std::string("music"));
    // Both timers stop before the scene is replaced, so that no further poll can replace it again.
    unscheduleAll();
    host::Director::getInstance().replaceScene(core::GameScene::create());
}

void SceneLoading::onResEnterGame(const NotifyEvent& event) {
    // An answer without a result counts as 0 and so ends in the failure at the bottom.
    const int result = event.fields.value("result", 0);
    if (result == 100) {
        // The resent requests can be answered with 100 too; without this each such answer would
        // add another resend timer.
        stopResend();
        freshTimeHandle = scheduler().schedule(
            [weak = std::weak_ptr<SceneLoading>(std::static_pointer_cast<SceneLoading>(shared_from_this()))](float) {
                // Asks again every 10 s until a map is known, then the timer stops itself.
                if (NetClient.mNetMap.mMapID) {
                    if (auto s = weak.lock())
                        s->stopResend();
                    return;
                }
                NetClient.EnterGame(game::chrName, game::seedName);
            },
            10.0, host::Scheduler::kForever, -1, "enter game resend");
        _waiting = false;
        PlatformTool::doSubmitExtendData(PlatformTool::TYPE_ENTER_GAME);
        return;
    }
    if (result == 103) {
        // The server is asked again after 3 s, and _waiting stays set until an answer of 100
        // arrives.
        _waiting = true;
        std::weak_ptr<SceneLoading> weak = std::static_pointer_cast<SceneLoading>(shared_from_this());
        // Runs as an action of the scene, so stopAllActions in onExit cancels a request that is
        // still to be sent.
        runAction(host::Sequence::create({host::DelayTime::create(3), host::CallFunc::create([weak] {
                                              if (auto s = weak.lock(); !host::Node::isNull(s))
                                                  s->sendEnterGame();
                                          })}));
        return;
    }
    fail("enter game error", "error code:" + std::to_string(result) + characterAndServer(), "角色验证失败，请重试",
         true);
}
