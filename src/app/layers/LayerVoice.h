// The voice layer of the game scene: logs the player into the voice-message service, plays a chat
// voice bubble when it is tapped (its icon animates meanwhile) and plays the chat strip's queued
// clips. Nothing here records: the voice buttons' handler and the record and upload reports
// change nothing.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Layer.h"
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <string>

namespace LayerVoice {

inline constexpr const char* kIconName = "img_voice_chat";
inline constexpr const char* kIconFrame = "img_chat_voice";
inline constexpr const char* kIconRest = "img_chat_voice3";
// The user field of a chat voice bubble that holds its Bubble.
inline constexpr const char* kBubbleKey = "voiceBubble";
inline constexpr int kAnimTag = 91150;
inline constexpr double kStepSeconds = 1.0 / 3;
// A bubble animates at most this long, whatever length the sender's text claims.
inline constexpr double kMaxAnimSeconds = 60;

// What a chat screen hangs on a voice bubble.
struct Bubble {
    std::string url;      // httpPath
    std::string filepath; // localPath (never played)
    std::string flag;
    double duration = 0; // ms
};
void setBubble(const host::WidgetPtr& bubble, Bubble data);

// A clip flag as text: a text stays, a number is written out, anything else is empty.
std::string flagText(const nlohmann::json& flag);
// Icon steps for a clip length: three per started second, capped at kMaxAnimSeconds; none for a
// length of 0 or less or one that is not a number.
int animationSteps(double durationMs);

// Builds the layer with its (hidden) overlay and listeners and logs in when the service is there.
host::LayerPtr init();
// The voice buttons' handler: takes no action.
void voiceHandler(const nlohmann::json& record);
// The record and upload reports: they act only on a send that voiceHandler armed, which it never
// does, so they change nothing.
void voiceCallback(const nlohmann::json& record);
// Tap on a voice bubble.
void playVoice(const host::WidgetPtr& bubble);
// The service's end of a playback (its result is the clip's flag): resets the bubble that played,
// clears game.isPlayVoice, resumes the game audio, then dispatches EVENT_VOICE_PLAY_FINISH {flag}
// so the chat strip plays its next clip.
void onPlayVoiceFinish(const std::string& result);
// The chat strip's automatic play: plays the clip and keeps game.isPlayVoice set until its end.
// False (and nothing set) when the service is not there.
bool playClip(const std::string& url, const std::string& flag);

} // namespace LayerVoice
