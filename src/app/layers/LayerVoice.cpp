/*
 * Plays voice clips through the host's voice service and keeps game::isPlayVoice in step with
 * them. A tapped bubble goes through playVoice, which resets the previous bubble, starts the clip
 * and runs a timed icon animation; a queued clip goes through playClip, which has no bubble.
 * Playback ends in onPlayVoiceFinish, which resets the icon and flag before telling the listeners.
 * The bubble played last is shared through a weak pointer in state, so a chat screen may destroy
 * it at any time.
 */
#include "app/layers/LayerVoice.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/PlayAudio.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/PixesGhost.h"
#include "host/Action.h"
#include "host/ImageView.h"
#include "host/VoiceService.h"

#include <cmath>

namespace LayerVoice {

namespace {

struct State {
    std::weak_ptr<host::Widget> voiceLayer;
    std::weak_ptr<host::Widget> playerSender;
};
State state;

host::ImageViewPtr iconOf(const host::WidgetPtr& bubble) {
    return HudPart::find<host::ImageView>(bubble, kIconName);
}

// Stops the animation of the bubble played last, when it still exists, and shows its rest frame.
void resetLastBubble() {
    auto last = state.playerSender.lock();
    if (host::Node::isNull(last))
        return;
    if (auto icon = iconOf(last)) {
        icon->stopActionByTag(kAnimTag);
        icon->loadTexture(kIconRest, host::TextureResType::Plist);
    }
}

// Steps the icon through its frames, then clears the playing flag and restores the rest frame. It
// works on state.playerSender at the end, so the caller must have stored the bubble there first.
void animate(const host::WidgetPtr& bubble, int steps) {
    auto icon = iconOf(bubble);
    auto finish = [] {
        game::isPlayVoice = false;
        resetLastBubble();
    };
    // With nothing to animate, the closing steps run at once, which is why playVoice sets the flag
    // before it calls this and not after.
    if (!icon || steps <= 0) {
        finish();
        return;
    }
    auto frame = std::make_shared<int>(0);
    // The icon holds the running action, so a strong pointer inside that action would keep the
    // icon alive through a cycle.
    std::weak_ptr<host::ImageView> weak = icon;
    // The shared counter starts at 0 and gives frames 1, 2, 3, 1 and so on, each shown after a
    // delay of kStepSeconds.
    auto next = host::CallFunc::create([weak, frame] {
        auto i = weak.lock();
        if (host::Node::isNull(i))
            return;
        *frame = *frame % 3 + 1;
        i->loadTexture(std::string(kIconFrame) + std::to_string(*frame), host::TextureResType::Plist);
    });
    auto run = host::Sequence::create(
        {host::Repeat::create(host::Sequence::create({host::DelayTime::create(kStepSeconds), next}),
                              static_cast<unsigned>(steps)),
         host::CallFunc::create(finish)});
    // The tag lets resetLastBubble stop the whole sequence, closing step included.
    run->setTag(kAnimTag);
    icon->runAction(run);
}

} // namespace

void setBubble(const host::WidgetPtr& bubble, Bubble data) {
    if (bubble)
        bubble->setUserValue(kBubbleKey, std::move(data));
}

std::string flagText(const nlohmann::json& flag) {
    if (flag.is_string())
        return flag.get<std::string>();
    if (flag.is_number_integer() || flag.is_number_unsigned())
        return flag.dump();
    // A whole number held as a float is written without its fraction, so 12.0 becomes "12" where
    // dump would give "12.0". The bound keeps the cast well inside int64_t; larger or fractional
    // values keep their JSON text.
    if (flag.is_number_float()) {
        const double d = flag.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return std::to_string(static_cast<int64_t>(d));
        return flag.dump();
    }
    return {};
}

int animationSteps(double durationMs) {
    // NaN and infinity must be turned away before the cast to int below, which is undefined for
    // them.
    if (!std::isfinite(durationMs) || durationMs <= 0)
        return 0;
    // The cap is applied before the cast, so a huge length cannot overflow it. 2500 ms rounds up
    // to 3 s and gives 9 steps; 90000 ms is cut to 60 s and gives 180.
    const double seconds = std::min(std::ceil(durationMs / 1000), kMaxAnimSeconds);
    return static_cast<int>(seconds) * 3;
}

host::LayerPtr init() {
    state = State{};
    host::LayerPtr layer = host::Layer::create();
    // The layer and its listeners work without the overlay, so a layout that fails to load is
    // tolerated.
    if (host::WidgetPtr overlay = UILayoutLoader::load("uilayout/LayerVoice.uif")) {
        host::Rect s = HudPart::screen();
        overlay->setAnchorPoint({0.5f, 0.5f});
        overlay->setPosition(s.origin.x + s.size.width / 2, s.origin.y + s.size.height / 2);
        overlay->setVisible(false);
        overlay->setTouchEnabled(true);
        layer->addChild(overlay);
        state.voiceLayer = overlay;
    }
    NetClient.proxy(layer)
        .addEventListener(std::string(Notify::EVENT_VOICE_HANDLE), [](const NotifyEvent& e) { voiceHandler(e.fields); })
        .addEventListener(std::string(Notify::EVENT_VOICE_CALLBACK),
                          [](const NotifyEvent& e) { voiceCallback(e.fields); });
    // EVENT_VOICE_PLAY_FINISH is dispatched here, after this layer's own reset: listening to it too
    // would clear the flag of the clip that the chat strip starts on it.
    auto& voice = host::VoiceService::getInstance();
    // Without a main avatar the login still happens, with both texts empty.
    if (voice.present()) {
        auto avatar = HudPart::mainAvatar();
        voice.login(avatar ? core::toText(avatar->NetAttr(core::attr::name)) : std::string(),
                    avatar ? core::toText(avatar->NetAttr(core::attr::seedname)) : std::string());
    }
    return layer;
}

void voiceHandler(const nlohmann::json&) {}

void voiceCallback(const nlohmann::json&) {}

void playVoice(const host::WidgetPtr& bubble) {
    if (host::Node::isNull(bubble))
        return;
    const Bubble* data = bubble->getUser<Bubble>(kBubbleKey);
    // Only a clip with an address plays; the sender's local path means nothing here.
    if (!data || data->url.empty())
        return;
    const Bubble clip = *data;
    // Must come before playerSender changes: it stops the previous bubble's animation, whose
    // closing step would otherwise clear the flag during the new clip.
    resetLastBubble();
    state.playerSender = bubble;
    PlayAudio::resume();
    host::VoiceService::getInstance().play(clip.url, clip.flag);
    game::isPlayVoice = true;
    animate(bubble, animationSteps(clip.duration));
}

void onPlayVoiceFinish(const std::string& result) {
    resetLastBubble();
    // Cleared before the dispatch, because a listener that answers with playClip sets it again for
    // the next clip.
    game::isPlayVoice = false;
    PlayAudio::resume();
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_VOICE_PLAY_FINISH, {{"flag", result}}));
}

bool playClip(const std::string& url, const std::string& flag) {
    auto& voice = host::VoiceService::getInstance();
    if (url.empty() || !voice.present())
        return false;
    // Set before play, so that an end reported during that call would still leave the flag
    // cleared.
    game::isPlayVoice = true;
    voice.play(url, flag);
    return true;
}

} // namespace LayerVoice
