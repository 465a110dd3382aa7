/*
 * Ties each background load to its widget through the path stored as a user value on it. A load
 * that lands or fails acts only if that stored path still equals its own, so asking again or
 * dropping needs no cancelling of the earlier load.
 */
#include "app/util/LatePicture.h"

#include "app/GameEvent.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"

#include <memory>
#include <utility>

namespace util {

namespace {

constexpr const char* kLatePictureKey = "latePicture";

// The widget while it lives and still wants this very path.
host::NodePtr latePictureWanted(const host::NodeWeak& weak, const std::string& path) {
    host::NodePtr node = weak.lock();
    if (host::Node::isNull(node))
        return nullptr;
    // Only the text is compared: after asks for A, B and A again, both loads of A count as wanted.
    const std::string* wanted = node->getUser<std::string>(kLatePictureKey);
    return wanted && *wanted == path ? node : nullptr;
}

} // namespace

void showPicture(host::Node& widget, const std::string& path) {
    // Any other node type is left as it is, without an error.
    if (auto* sprite = dynamic_cast<host::Sprite*>(&widget))
        sprite->setTexture(path);
    else if (auto* image = dynamic_cast<host::ImageView*>(&widget))
        image->loadTexture(path);
    else if (auto* button = dynamic_cast<host::Button*>(&widget))
        button->loadTextureNormal(path);
}

void revealPicture(host::Node& widget, const std::string& path) {
    showPicture(widget, path);
    widget.setVisible(true);
}

void loadLatePicture(const host::NodePtr& widget, const std::string& path, PictureShow show) {
    if (host::Node::isNull(widget))
        return;
    // An empty path works as a drop; a picture already on the widget stays there.
    if (path.empty()) {
        dropLatePicture(widget);
        return;
    }
    // Stored before the load starts, because the callbacks compare against it.
    widget->setUserValue(kLatePictureKey, path);
    host::NodeWeak weak = widget;
    asyncload_callback(
        path, widget,
        [weak, path, show = std::move(show)](const std::string&, const std::shared_ptr<core::Texture>&) {
            if (auto node = latePictureWanted(weak, path); node && show)
                show(*node, path);
        },
        false,
        [weak, path] {
            // The check keeps a late failure of an older path from erasing a newer ask.
            if (auto node = latePictureWanted(weak, path))
                node->clearUserValue(kLatePictureKey);
        });
}

void dropLatePicture(const host::NodePtr& widget) {
    if (!host::Node::isNull(widget))
        widget->clearUserValue(kLatePictureKey);
}

const std::string* latePicture(const host::NodePtr& widget) {
    return host::Node::isNull(widget) ? nullptr : widget->getUser<std::string>(kLatePictureKey);
}

} // namespace util
