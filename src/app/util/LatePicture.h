// Pictures that arrive late: a file loaded in the background (fetched first when missing) and put
// on the widget it was asked for. The last ask for a widget wins: a load that lands after the
// widget was asked for another picture, or for none, is dropped; a released widget takes nothing.
#pragma once
#include "host/Node.h"

#include <functional>
#include <string>

namespace util {

// Puts a picture that has come on its widget. The default sets a sprite's texture, an image's
// picture or a button's normal picture.
using PictureShow = std::function<void(host::Node& widget, const std::string& path)>;
void showPicture(host::Node& widget, const std::string& path);
// Shows it and makes the widget visible.
void revealPicture(host::Node& widget, const std::string& path);

// Loads the picture for the widget and shows it there once it has come, unless a later ask (or a
// drop) for the same widget came first. A failed fetch forgets the ask, so asking again retries.
void loadLatePicture(const host::NodePtr& widget, const std::string& path, PictureShow show = showPicture);
// The widget wants no picture any more: a load still on its way no longer lands.
void dropLatePicture(const host::NodePtr& widget);
// The picture last asked for the widget, while it is still wanted; nothing otherwise.
const std::string* latePicture(const host::NodePtr& widget);

} // namespace util
