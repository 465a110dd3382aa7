// The pre-login rich text of announcements over the core's HTML-subset parser, the list join and
// the name-plate nudge of the pre-login module; the mark-up escape and the resource-name and picture-path checks.
#pragma once
#include "app/util/Link.h"
#include "host/RichText.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace util {

// Text from other players made safe to put into rich-text mark-up: "<" and ">" become their
// full-width forms, so no tag can open (the parser decodes no entities).
std::string escapeRichText(std::string_view text);
// A name from server data that goes into a resource path: [A-Za-z0-9_.-]+ without "..".
// Refused names are logged with the context.
bool isSafeResName(std::string_view name, std::string_view context = "resource");
// A picture path from outside data: a resource name, or resource names below one of the picture
// folders (needload, picicon, pic, minimap, stateitem). Refused paths are logged with the context.
bool isSafePicturePath(std::string_view path, std::string_view context = "picture");

} // namespace util

namespace utilapp {

// The host's item icon widget (type id, quality, star level, scale, click), installed by the
// module that owns it; without one the card shows the plain item icon, without a click.
using ItemIconFactory = std::function<host::NodePtr(int typeId, std::optional<int> quality, std::optional<int> star,
                                                    float scale, std::function<void()> onClick)>;
void setItemIconFactory(ItemIconFactory factory);

host::RichTextPtr newRichLabel(host::Size size, float space = 0);
// Replaces the elements by those of the mark-up. source: where the text came from; links of
// player text may only do what the client builds links for (util::isLinkAllowed). parent: the key
// links report; tsize the base size (20); color the base colour "0xRRGGBB" (white).
void setRichLabel(const host::RichTextPtr& richlabel, const std::optional<std::string>& htmltext,
                  util::LinkSource source, const std::string& parent = "", std::optional<float> tsize = std::nullopt,
                  const std::optional<std::string>& color = std::nullopt);

template <class T> std::vector<T>& uptable(std::vector<T>& list, const std::vector<std::vector<T>>& lists) {
    for (const auto& l : lists)
        list.insert(list.end(), l.begin(), l.end());
    return list;
}

void updateNamePos(const host::NodePtr& plate);

} // namespace utilapp
