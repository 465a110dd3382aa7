// "event:" links of rich texts and task links: parsing a touched link and running its action.
#pragma once
#include "host/Node.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace util {

// Where the text that carried a link came from. Text written by other players (chat) may only
// carry the links the client builds itself; the rich text tags such labels with Player.
enum class LinkSource { Server, Player };
// User fields of a link label or picture: the link text and, for player text, its source.
inline constexpr const char* kLinkUserData = "user_data";
inline constexpr const char* kLinkSourceKey = "link_source";
void setLink(host::Node& widget, const std::string& link, LinkSource source = LinkSource::Server);

// True for the links the client builds itself: positions, private chat and item mentions.
bool isClientLink(std::string_view link);
// Whether a link may act when it came from the given source; a refused link is shown as plain text.
bool isLinkAllowed(std::string_view link, LinkSource source);

// An address the client may hand to the system browser: "http://" or "https://" (either case), a
// host, and no blanks, control bytes or backslashes anywhere.
bool isWebUrl(std::string_view text);

// Activity keys of "OpenPanel" links: the panel key and the tab or the page the screen opens at.
struct PanelShowRow {
    std::string_view key;
    std::string_view panel;
    std::optional<int> tab;
    std::optional<std::string_view> page;
};
std::span<const PanelShowRow> panel_show();
const PanelShowRow* findPanelShow(std::string_view key);

// Runs the link in widget's user_data. parent: the panel key of the screen showing the text.
void touchlink(host::Node* widget, const std::string& parent, host::Node* richlabel = nullptr);
// Runs a task link; true when a map walk was started and the character already stands on its x, y.
bool litenerTaskLink(const std::string& text);

} // namespace util
