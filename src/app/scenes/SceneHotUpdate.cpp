/*
 * Builds the loading screen in onEnter and then runs update, which drives the rest through
 * callbacks. Each pass fetches the version list, compares it with the installed version, and
 * either opens the login scene or hands one package to the update driver. A successful package
 * starts another pass, so the chain moves on by repeating update and not by a loop. The callbacks
 * hold the scene weakly and do nothing once it is gone. The node tree owns the widgets; the scene
 * keeps weak references to those it redraws.
 */
#include "app/scenes/SceneHotUpdate.h"

#include "app/manager/UpdateManager.h"
#include "app/zuvek/base.h"
#include "app/zuvek/scenes/login.h"
#include "config.h"
#include "core/CacheManager.h"
#include "core/SpriteFrameManager.h"
#include "core/UpdatePackageManager.h"
#include "host/Action.h"
#include "host/Guard.h"
#include "host/ImageView.h"
#include "host/KeyValueStore.h"
#include "host/Layout.h"
#include "host/Log.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <algorithm>
#include <cstdio>

std::vector<std::string> splitVersionList(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        // With no further "|", find gives npos and the minimum turns it into the end of the text,
        // so the last entry is handled like the others. "101|x|103" gives 101 and 103.
        const size_t end = std::min(text.find('|', start), text.size());
        const std::string_view entry = text.substr(start, end - start);
        if (core::isWholeVersion(entry))
            out.emplace_back(entry);
        else
            host::log("hot update: version entry is not a whole number: " + std::string(entry.substr(0, 32)));
        if (end == text.size())
            break;
        start = end + 1;
    }
    return out;
}

// The order of the list decides, not the highest number: with 102 installed, "103|104" gives 103
// and "104|103" gives 104. When the installed version is not a whole number the first entry is
// taken. An empty list gives the installed version back, which update reads as nothing left to do.
std::string chooseVersion(const std::vector<std::string>& versions, const std::string& installed) {
    for (const std::string& v : versions)
        if (!core::isWholeVersion(installed) || core::compareVersions(v, installed) > 0)
            return v;
    return installed;
}

// Units are decimal: 999 gives "999B", 1536 gives "1.54KB" and 2500000 gives "2.50MB".
std::string SceneHotUpdate::FormatFileSize(uint64_t bytes) {
    auto two = [](double v, const char* unit) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f%s", v, unit);
        return std::string(buf);
    };
    if (bytes >= 1000000000)
        return two(double(bytes) / 1000000000, "GB");
    if (bytes >= 1000000)
        return two(double(bytes) / 1000000, "MB");
    if (bytes >= 1000)
        return two(double(bytes) / 1000, "KB");
    return std::to_string(bytes) + "B";
}

std::shared_ptr<SceneHotUpdate> SceneHotUpdate::create() {
    return std::make_shared<SceneHotUpdate>();
}

SceneHotUpdate::SceneHotUpdate() {
    setName("SceneHotUpdate");
}

void SceneHotUpdate::onEnter() {
    host::Scene::onEnter();
    // The sheet is loaded before the images below that are looked up by frame name.
    auto& frames = core::SpriteFrameManager::getInstance();
    frames.addSpriteFrames("uipic/SceneLogin", ".png");

    const host::Rect vis = VISIBLE_RECT;
    auto root = host::Layout::create();
    root->setContentSize(vis.size);
    root->setPosition(vis.origin.x, vis.origin.y);
    addChild(root);

    // The cover scale: the module that computes the shared one loads after this scene.
    const float cover = std::max(vis.size.width / float(std::max(1, buildSwitches.DESIGN_WIDTH)),
                                 vis.size.height / float(std::max(1, buildSwitches.DESIGN_HEIGHT)));
    // The larger of the two ratios is used: with 1.2 across and 1.0 down the picture is scaled by
    // 1.2. The lower bound of 1 on the design sizes keeps the divisions from dividing by zero.
    auto bg = host::ImageView::create("needload/loading_1.png");
    bg->setPosition(vis.size.width / 2, vis.size.height / 2);
    bg->setScale(cover);
    root->addChild(bg);

    auto bar = host::Layout::create();
    bar->setContentSize({kBarWidth, 92});
    bar->setAnchorPoint({0.5f, 0});
    bar->setPosition(vis.size.width / 2, 0);
    root->addChild(bar);

    auto barBg = host::ImageView::create("loadingbg", host::TextureResType::Plist);
    barBg->ignoreContentAdaptWithSize(false);
    barBg->setContentSize({kBarWidth, kBarHeight});
    barBg->setAnchorPoint({0.5f, 0});
    barBg->setPosition(kBarWidth / 2, 0);
    bar->addChild(barBg);

    // The filled bar lies inside a clipping layout that starts 0 wide. Progress widens this layout
    // and uncovers the picture, which itself is neither moved nor stretched.
    auto mask = host::Layout::create();
    mask->setClippingEnabled(true);
    mask->setContentSize({0, kBarHeight});
    barBg->addChild(mask);
    m_mask = mask;

    auto pr = host::ImageView::create("loadingpr", host::TextureResType::Plist);
    pr->setAnchorPoint({0, 0});
    mask->addChild(pr);

    auto light = host::Widget::create();
    light->ignoreContentAdaptWithSize(false);
    light->setContentSize({200, 180});
    light->setAnchorPoint({0, 0});
    // The light is 200 wide and its right edge sits on the mask's right edge, here at 0, so it
    // starts wholly clipped. showProgress keeps the same offset of 200.
    light->setPosition(-200, (kBarHeight - 180) / 2);
    mask->addChild(light);
    m_light = light;

    auto label = host::Text::create("正在下载游戏资源...", "", 24);
    label->setTextColor({253, 223, 174, 255});
    label->enableOutline({0, 0, 0, 255}, 1);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(568, 100);
    bar->addChild(label);
    m_label = label;

    frames.addSpriteFrames("animation/loading@0", ".png");
    host::Animation anim;
    for (int i = 0; i <= 6; ++i)
        anim.frames.push_back("loading/0000" + std::to_string(i) + ".png");
    anim.delayPerUnit = 0.15f;
    anim.restoreOriginalFrame = true;
    auto sprite = host::Sprite::createWithSpriteFrameName(anim.frames.front());
    sprite->setAnchorPoint({0, 0});
    light->addChild(sprite);
    sprite->runAction(host::RepeatForever::create(host::Animate::create(std::move(anim))));

    // Comes last, because the callbacks of the pass write to the label, mask and light made above.
    update();
}

// The animation's frames are released before the unused textures are dropped, so that they no
// longer hold their texture. The "uipic/SceneLogin" sheet is not removed here.
void SceneHotUpdate::onExit() {
    host::Scene::onExit();
    core::SpriteFrameManager::getInstance().removeSpriteFramesFromFile("animation/loading@0");
    core::CacheManager::getInstance().removeUnusedTextures();
}

void SceneHotUpdate::setLabel(const std::string& text) {
    if (auto l = m_label.lock(); !host::Node::isNull(l))
        l->setString(text);
}

void SceneHotUpdate::openLogin() {
    SceneLogin::loadModule();
    zuvekEnterScene("login");
}

// Stopping the tagged action first leaves at most one retry waiting. The action belongs to the
// scene, so it captures a weak pointer; a shared one would make the two keep each other alive.
void SceneHotUpdate::retryListLater() {
    constexpr int kRetryTag = 0x6f7a;
    stopActionByTag(kRetryTag);
    std::weak_ptr<SceneHotUpdate> weak = std::static_pointer_cast<SceneHotUpdate>(shared_from_this());
    auto again = host::Sequence::create({host::DelayTime::create(kListRetrySeconds), host::CallFunc::create([weak] {
                                             if (auto s = weak.lock(); !host::Node::isNull(s))
                                                 s->update();
                                         })});
    again->setTag(kRetryTag);
    runAction(again);
}

void SceneHotUpdate::showProgress(float percent, uint64_t total, uint64_t downloaded) {
    // At 50 percent the mask is 568 wide and the light stands at 368. At 5 percent the computed
    // 56.8 is raised to 100, so a start of the bar is visible from the first report.
    const float width = std::max(percent * kBarWidth / 100, 100.0f);
    if (auto m = m_mask.lock(); !host::Node::isNull(m))
        m->setContentSize({width, kBarHeight});
    if (auto l = m_light.lock(); !host::Node::isNull(l))
        l->setPositionX(width - 200);
    // Exactly 100 means the download is complete, and the label changes from the byte counts to
    // the unpacking notice.
    if (percent == 100)
        setLabel("正在解压资源(⚠请不要关闭游戏)...");
    else
        setLabel("正在下载游戏资源...(" + FormatFileSize(downloaded) + "/" + FormatFileSize(total) + ")");
}

// Needs a scene owned by a shared_ptr, as create makes it, because of shared_from_this; the
// constructor could not call it. With 101 installed and "101|102|103" listed, the first pass
// fetches 102, the second 103, and the third opens the login scene, provided each package is then
// reported as installed.
void SceneHotUpdate::update() {
    const std::string base = buildSwitches.HOT_UPDATE_URL;
    std::weak_ptr<SceneHotUpdate> weak = std::static_pointer_cast<SceneHotUpdate>(shared_from_this());
    UpdateManager::get(
        base + "version.hud",
        [weak, base](bool ok, const std::string& body) {
            auto self = weak.lock();
            if (host::Node::isNull(self))
                return;
            // On failure the body is the message to show, not a list.
            if (!ok) {
                self->setLabel(body);
                self->retryListLater();
                return;
            }
            UpdateManager& driver = UpdateManager::create();
            driver.versions = splitVersionList(body);

            // This package manager is made only to read the installed version from the storage
            // path; the driver does the update itself.
            core::UpdatePackageManager::Config probe;
            probe.storagePath = UpdateManager::storagePath();
            const std::string installed = core::UpdatePackageManager::create(probe)->localVersion();
            auto& kv = host::KeyValueStore::getInstance();
            kv.setStringForKey("Version", installed);
            kv.flush();

            const std::string chosen = chooseVersion(driver.versions, installed);
            if (chosen == installed) {
                self->openLogin();
                return;
            }
            UpdateParams params;
            // Each version has its own folder under the base address, named by the version.
            params.packageUrl = base + chosen + "/";
            params.onFindNewVersion = [](const std::shared_ptr<core::UpdatePackageManager>& m) {
                if (m)
                    m->update();
            };
            params.onProgress = [weak](const std::shared_ptr<core::UpdatePackageManager>&, float percent,
                                       uint64_t total, uint64_t downloaded) {
                if (auto s = weak.lock(); !host::Node::isNull(s))
                    s->showProgress(percent, total, downloaded);
            };
            // Starts the next pass, which fetches the list and reads the installed version anew.
            params.onSuccess = [weak] {
                if (auto s = weak.lock(); !host::Node::isNull(s))
                    s->update();
            };
            // Goes straight to the login scene. Another pass could choose the same version again
            // if the local version still reads lower.
            params.onAlreadyUpdate = [weak] {
                if (auto s = weak.lock(); !host::Node::isNull(s))
                    s->openLogin();
            };
            // Unlike a failed list request, this schedules no retry.
            params.onError = [weak](const std::string& message) {
                if (auto s = weak.lock(); !host::Node::isNull(s))
                    s->setLabel(message);
            };
            if (!host::guarded("hot update", [&] { driver.update(std::move(params)); }))
                host::log("hot update: the update step failed");
        },
        shared_from_this());
}
