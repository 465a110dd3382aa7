// Floating lines over the game scene: the notice stack of a band (newest lowest, each fading after
// a while) and the attribute-rise list of the alert layer (three at a time, shifting up while more
// wait). All timing runs as actions on the widgets drawn on. A stack line is laid out before the
// frame's draw (or when the band's lines are read), so a burst lays out only the lines it leaves.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Widget.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The draw request of the notice bands.
struct NoticeDrawParam {
    host::WidgetPtr parent;
    const std::deque<std::string>* msgTable = nullptr; // the kind's queue, oldest first
    std::optional<std::string> msg;                    // appended to a marquee band's own queue
    std::optional<std::string> htmlcolor;              // "#RRGGBB" or "RRGGBB"
    bool richlabel = false;
    float fontSize = 15;
    std::vector<double> outline; // red, green, blue, alpha, width
    std::optional<std::string> resBg;
    std::optional<host::Vec2> pos;
    std::function<void()> onClick;
    std::string dir = "v"; // "h" or "v"
};

namespace UIAlertAttrPlus {

// Band settings kept on the band widget (user values under these names).
inline constexpr const char* kMax = "msgMidMax";
inline constexpr const char* kMargin = "msgMargin";
inline constexpr const char* kLife = "disapperIntarval";
inline constexpr const char* kAnchor = "anchor";
inline constexpr const char* kLines = "movingHints";
using Lines = std::vector<std::weak_ptr<host::Node>>; // newest first

// Tags of the attribute-rise list's two timers on its layer.
inline constexpr int RUN_BOTTOM = 1;
inline constexpr int RUN_BOTTOM_STACK = 2;

// The most of a notice's text a band lays out. A stack line is one line of the screen (under a
// hundred characters at its font) and a marquee crosses the band in about a minute at 1 KiB;
// what lies beyond is never seen, and laying it out would cost a frame per notice.
inline constexpr std::size_t kShownBytes = 1024;
// The start of a notice text that a band shows: at most kShownBytes, cut at a character boundary
// and before a tag the cut would leave open (which would show as text).
std::string shownText(std::string_view text);

// "#RRGGBB" for a colour of six hex digits with or without "#"; nothing otherwise.
std::optional<std::string> htmlColour(std::string_view colour);

// Writes the band defaults where unset (3 lines, 40 px, 3 s, no lines).
void ensureBandDefaults(host::Node& band);
// The lines now on a band, newest first, without those already gone; waiting ones are laid out
// first.
std::vector<host::NodePtr> movingHints(const host::Node& band);

void handleAttrPlus(const host::WidgetPtr& parent, const NoticeDrawParam& param);
void handleValueChange(const host::WidgetPtr& parent, const NotifyEvent& param);

} // namespace UIAlertAttrPlus
