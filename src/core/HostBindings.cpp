/*
 * Joins the core's singletons to the host's services through callbacks. bindHost gives the core a
 * label factory, an animation runner and a download transport, gives the host a picture-size
 * lookup, an app-change listener and a touch root, and registers the per-frame work. From then on
 * control arrives through these hooks: an animation started in the core reaches runAnimation,
 * which has animationAction build a chain of host actions and runs it on the node. A download goes
 * out through the HTTP transport and its answer comes back through the callback passed with the
 * request.
 */
#include "core/HostBindings.h"

#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "core/Downloader.h"
#include "core/GhostManager.h"
#include "core/NativeCore.h"
#include "core/ScriptEvents.h"
#include "core/SocketManager.h"
#include "core/SpriteFrameManager.h"
#include "host/Action.h"
#include "host/ActionTargets.h"
#include "host/AppState.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Http.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "host/Widget.h"

namespace core {

namespace {

// Fetches resources over the host's HTTP client, relative to one base address.
class HttpFetchTransport : public FetchTransport {
public:
    // The joining slash is settled once here, so fetch can append a path as it is: base "res" and
    // path "a.png" give "res/a.png". The empty test comes first because back() on an empty string
    // is undefined.
    HttpFetchTransport(std::string base, long stallMs) : m_base(std::move(base)), m_stallMs(stallMs) {
        if (!m_base.empty() && m_base.back() != '/')
            m_base += '/';
    }
    void fetch(const std::string& relPath, std::function<void(bool, std::string)> done) override {
        host::HttpRequest req;
        req.url = m_base + relPath;
        req.stallTimeoutMs = m_stallMs;
        req.maxBodyBytes = Downloader::kMaxFileBytes;
        // The callback moves into the reply handler because the answer may come after fetch has
        // returned. A failed request passes an empty body, so an error page can't be taken for
        // file content.
        host::Http::getInstance().send(std::move(req), [done = std::move(done)](const host::HttpResponse& r) {
            if (r.ok())
                done(true, r.body);
            else
                done(false, {});
        });
    }

private:
    std::string m_base;
    long m_stallMs;
};

void runAnimation(const host::NodePtr& node, const AnimationPtr& anim) {
    if (auto action = animationAction(anim))
        node->runAction(action);
}

std::optional<host::Size> pictureSize(const std::string& name, host::TextureResType type) {
    if (type == host::TextureResType::Plist) {
        if (const SpriteFrame* f = SpriteFrameManager::getInstance().getSpriteFrame(name))
            return f->rect.size;
        return std::nullopt;
    }
    if (TexturePtr t = CacheManager::getInstance().getTextureForKey(name))
        return host::Size(static_cast<float>(t->width), static_cast<float>(t->height));
    return std::nullopt;
}

// The window going to the background and back reaches the client as engine events with the host time.
void raiseAppChange(host::AppChange change) {
    int id = change == host::AppChange::DidEnterBackground ? SCRIPTEVENT_APPLICATION_DID_ENTER_BACKGROUND
                                                           : SCRIPTEVENT_APPLICATION_WILL_ENTER_FOREGROUND;
    ScriptEvents::getInstance().dispatchEvent(id, {host::Clock::millis()});
}

} // namespace

host::ActionPtr animationAction(const AnimationPtr& anim) {
    if (!anim || anim->frames.empty())
        return nullptr;
    std::vector<host::ActionPtr> steps;
    steps.reserve(anim->frames.size() * 2);
    const float delay = anim->delayPerUnit > 0 ? anim->delayPerUnit : 1.f / 30.f;
    for (size_t i = 0; i < anim->frames.size(); ++i) {
        // Pointer and index are captured by value, as the step runs after this loop has ended. The
        // frame is reported even when the node is no FrameTarget.
        steps.push_back(host::CallFuncN::create([anim, i](host::Node* n) {
            if (auto* target = dynamic_cast<host::FrameTarget*>(n))
                target->setDisplayFrameName(anim->frames[i]);
            AnimationManager::getInstance().frameShown(*anim, i, 0);
        }));
        // The delay follows its switch, so the last frame is also held before a new round starts.
        // With 0.1 s per unit, a frame of 3 units stays for 0.3 s.
        steps.push_back(host::DelayTime::create(static_cast<double>(delay) * anim->unitsOf(i)));
    }
    host::ActionPtr once = host::Sequence::create(std::move(steps));
    // Testing for zero or less first also keeps a negative count from becoming a huge unsigned one
    // below.
    if (anim->loops <= 0)
        return host::RepeatForever::create(once);
    return host::Repeat::create(once, static_cast<unsigned>(anim->loops));
}

void bindHost(const HostBindingOptions& options) {
    GhostManager::getInstance().setLabelFactory(
        [](const std::string&) -> host::NodePtr { return host::Text::create(); });
    AnimationManager::getInstance().setRunner(runAnimation);
    // An empty address clears the transport, so binding again without one also drops the transport
    // set before.
    if (options.downloadBaseUrl.empty())
        Downloader::getInstance().setTransport(nullptr);
    else
        Downloader::getInstance().setTransport(
            std::make_shared<HttpFetchTransport>(options.downloadBaseUrl, options.downloadStallMs));
    host::setPictureSizeResolver(pictureSize);
    host::AppState::getInstance().setListener("core", raiseAppChange); // bound again: replaced, not doubled

    auto& director = host::Director::getInstance();
    host::TouchDispatcher::shared().setRootProvider(
        [] { return host::Director::getInstance().getRunningScene().get(); });
    director.addPoller("socket", [] { SocketManager::getInstance().poll(); });
    director.addPoller("http", [] { host::Http::getInstance().poll(); });
    director.addFrameCallback("widgets", [](float dt) { host::advanceWidgetAnimations(dt); });
    director.addFrameCallback("core", [](float dt) { update(dt); });
}

} // namespace core
