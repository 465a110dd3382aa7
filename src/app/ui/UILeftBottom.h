// The left-bottom part of the main screen: the chat strip that mirrors the session's chat traffic,
// one voice button, the automatic play of received voice, and the list of recent private-chat
// partners that the chat screen offers.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Types.h"
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace UILeftBottom {

inline constexpr size_t kMaxPrivateNames = 10;
// The voice queue never holds more; the oldest goes on append.
inline constexpr size_t kMaxVoiceQueue = 30;
inline constexpr size_t kReplayLines = 4;
inline constexpr float kListWidth = 530;
inline constexpr float kListHeight = 150;
inline constexpr float kTextSize = 24 * 0.9f;
// Lines drawn in one frame at most: more than the list shows, so a frame's flood keeps its newest.
inline constexpr size_t kMaxPendingLines = 16;

// Recent private-chat partners, the latest first, no duplicates. The module's, not the part's: a
// rebuilt part keeps it; a reload of the game modules empties it (reset()).
inline std::vector<std::string> privatePlayerName;
void reset();

void init_ui(const host::WidgetPtr& root);
// The chat screen's channel tab: world, near, guild and team filter the strip and replay their
// last lines; any other index shows every later record.
void changeChatChannel(int index);
void setPrivatePlayerName(const std::string& name);
// True when the screen point lies on the chat box; false while the part is not built.
bool hitTestCall(host::Vec2 pos);

// The mark-up of one chat record (a netChat as JSON): other players' names and texts escaped
// first, then the spans, the voice icon and the emoticons (outside tags only).
std::string chatMarkup(const nlohmann::json& record);
// One line widget of a record.
host::WidgetPtr newChatMsg(const nlohmann::json& record);

// EVENT_CHAT_MSG {msg}: filter, queue voice, and append a line at the next frame's redraw, which
// takes every line that arrived since the last.
void handleChatMsg(const NotifyEvent& event);
// EVENT_VOICE_PLAY_FINISH {flag}: the queue step.
void onVoicePlayFinish(const NotifyEvent& event);
// The queued voice records, oldest first (empty while the part is not built).
const std::vector<nlohmann::json>& voicePlayList();

} // namespace UILeftBottom
