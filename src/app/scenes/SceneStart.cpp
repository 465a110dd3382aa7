/*
 * Probes one page until it answers with status 200 and then opens the next scene. onEnter builds
 * the picture and the label, then CheckTime starts the repeating timer and CheckNet sends the
 * first request without waiting for it. Answers arrive in onProbeAnswer, which either stops the
 * timer and calls StartGame or counts the failure and leaves the timer to send the next request.
 * The steps share g_state rather than members of the scene, so the free functions and the HTTP
 * callback need no scene pointer.
 */
#include "app/scenes/SceneStart.h"

#include "app/PlatformTool.h"
#include "app/zuvek/base.h"
#include "app/zuvek/scenes/SceneParts.h"
#include "app/zuvek/scenes/login.h"
#include "config.h"
#include "core/CacheManager.h"
#include "host/Action.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Guard.h"
#include "host/Http.h"
#include "host/Log.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <stdexcept>
#include <string>

namespace {

// Outlives the scene, which is why it holds the widgets weakly; setLabel does nothing once the
// label is gone.
SceneStart::State g_state;

void setLabel(const std::string& text) {
    auto label = g_state.label.lock();
    if (!host::Node::isNull(label))
        label->setString(text);
}

// "host:port" of a URL, for the player's notice; the URL itself when it has no "//".
std::string sceneStartServerOf(const std::string& url) {
    const auto start = url.find("//");
    if (start == std::string::npos)
        return url;
    const auto end = url.find('/', start + 2);
    return url.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
}

void sceneStartGiveUp() {
    // Set before the label is looked up, so that the log line is written once even when there is
    // no scene to show the notice.
    g_state.gaveUp = true;
    const std::string server = sceneStartServerOf(buildSwitches.PROBE_URL);
    host::logError("probe: gave up after " + std::to_string(g_state.answers) +
                   " failed answers: " + buildSwitches.PROBE_URL + " cannot be reached; probing goes on once a second");
    // The local pointer keeps the label alive while its parent is used through a raw pointer.
    auto label = g_state.label.lock();
    host::Node* scene = host::Node::isNull(label) ? nullptr : label->getParent();
    if (!scene)
        return;
    auto notice = host::Text::create("无法连接服务器(" + server + "),请检查网络或服务器地址", "", 20);
    notice->setTextColor({255, 96, 96, 255});
    const host::Vec2 centre = sceneparts::screenCentre();
    notice->setPosition(centre.x, centre.y - 40);
    scene->addChild(notice);
    g_state.notice = notice;
}

void onProbeAnswer(const host::HttpResponse& res) {
    // Several requests can be under way at once, so answers may still come in after the successful
    // one; they are dropped.
    if (g_state.online)
        return;
    const int64_t now = host::Clock::millis();
    ++g_state.answers;
    // The first answer is timed from CheckTime, later ones from the answer before.
    std::string line = "probe answer " + std::to_string(g_state.answers) + " after " +
                       std::to_string(now - g_state.lastAnswerTime) + " ms";
    if (res.status != 200) {
        line += ": " + buildSwitches.PROBE_URL + " status " + std::to_string(res.status);
        if (res.failed && !res.error.empty())
            line += " (" + res.error + ")";
    }
    if (res.status == 200)
        host::logDetail(line);
    else
        host::logError(line);
    g_state.lastAnswerTime = now;
    if (res.status == 200) {
        g_state.online = true;
        if (g_state.timer != 0) {
            // Cancelled before StartGame, so that no further probe is sent while the next scene
            // opens.
            host::Director::getInstance().getScheduler().cancel(g_state.timer);
            g_state.timer = 0;
        }
        setLabel("网络已连接,正在进入游戏");
        if (auto notice = g_state.notice.lock(); !host::Node::isNull(notice))
            notice->setVisible(false);
        StartGame();
        return;
    }
    setLabel("网络连接失败,正在重新请求(" + std::to_string(g_state.answers) + ")" +
             "code:" + std::to_string(res.status));
    // The count in the label starts over, so the request after a failure shows as 1 again.
    g_state.sent = 0;
    // gaveUp limits the notice to the tenth failure; the eleventh and later ones just update the
    // label.
    if (!g_state.gaveUp && g_state.answers >= SceneStart::kGiveUpAnswers)
        sceneStartGiveUp();
}

} // namespace

std::shared_ptr<SceneStart> SceneStart::create() {
    return std::make_shared<SceneStart>();
}

SceneStart::SceneStart() {
    setName("SceneStart");
    g_state = State{};
}

const SceneStart::State& SceneStart::state() {
    return g_state;
}

void SceneStart::onEnter() {
    host::Scene::onEnter();
    const host::Vec2 centre = sceneparts::screenCentre();
    auto image = host::Sprite::create("needload/loading.png");
    image->setPosition(centre.x, centre.y + 90);
    image->setScale(0.3f);
    // One full turn takes 10 s and repeats without end.
    image->runAction(host::RepeatForever::create(host::RotateBy::create(10, 360)));
    addChild(image);
    g_state.image = image;

    auto label = host::Text::create("正在发送请求...", "", 20);
    label->setTextColor({255, 255, 0, 255});
    label->setPosition(centre);
    addChild(label);
    g_state.label = label;

    // The timer is set up before the first request, so a failure while sending that request leaves
    // the later probes scheduled.
    if (!host::guarded("SceneStart", [] {
            CheckTime();
            CheckNet();
        }))
        setLabel("网络连接失败");
}

void SceneStart::onExit() {
    host::Scene::onExit();
    core::CacheManager::getInstance().removeUnusedTextures();
}

void CheckTime() {
    g_state.lastAnswerTime = host::Clock::millis();
    g_state.timer = host::Director::getInstance().getScheduler().schedule([](float) { CheckNet(); }, 1.0,
                                                                          host::Scheduler::kForever, -1, "probe");
}

void CheckNet() {
    host::HttpRequest req;
    req.method = host::HttpRequest::Method::Get;
    req.url = buildSwitches.PROBE_URL;
    req.headers.emplace_back("Proxy-Connection", "Keep-Alive");
    // Twice the timer's interval, so a new request can go out while an earlier one is still
    // waiting.
    req.timeoutMs = 2000;
    host::Http::getInstance().send(std::move(req), onProbeAnswer);
    ++g_state.sent;
    setLabel("正在发送请求(" + std::to_string(g_state.sent) + ")");
}

void StartGame() {
    if (g_state.started)
        return;
    // Set before anything is opened, so a second call returns at once even if it comes while the
    // next scene is being opened.
    g_state.started = true;
    const bool desktop = PlatformTool::platform() == PlatformKind::Desktop;
    // Both conditions are needed to go straight to the login; other platforms take the hot-update
    // scene whatever the switch says.
    if (desktop && !buildSwitches.IS_WinHotUpDate) {
        SceneLogin::loadModule();
        zuvekEnterScene("login");
        return;
    }
    if (SceneStart::links.openHotUpdateScene)
        SceneStart::links.openHotUpdateScene();
    else
        host::log("start: the hot-update scene is not built; nothing opens");
}
