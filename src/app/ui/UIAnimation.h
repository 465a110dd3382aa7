// The notice marquee: one queued text at a time crossing a clipped band, horizontally from the
// right or vertically from below; the band keeps its own queue and hides when it runs dry.
#pragma once
#include "app/ui/UIAlertAttrPlus.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace UIAnimation {

inline constexpr const char* kQueue = "msgTable";
inline constexpr const char* kClip = "mLayout";
inline constexpr const char* kLastMsg = "lastMsg";
inline constexpr float kFontSize = 22;
inline constexpr float kSpeed = 100; // pixels per second across the horizontal band
inline constexpr int kEffectId = 88812;
// Our cap on a band's waiting texts: beyond it the oldest waiting one goes (the moving one stays).
inline constexpr std::size_t kQueueCap = 20;

struct MarqueeEntry {
    std::string msg;
    std::function<void()> onClick;
};
using MarqueeQueue = std::deque<MarqueeEntry>;

void onMessage(const NoticeDrawParam& param);
// The band's waiting texts (the one moving first); empty for a band never used.
const MarqueeQueue* queueOf(const host::Node& band);
// The line now moving on a band, or null.
host::NodePtr lastMsg(const host::Node& band);

} // namespace UIAnimation
