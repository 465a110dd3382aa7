/*
 * Turns map tiles into pixels of the map picture and back, and keeps the self mark on the
 * character's tile. The sums rest on three values: the width stored by loadPicture, the height
 * stored by takeHeight, and the tile size asked from m_mapSize at each call. takeHeight has to
 * follow a load, because loading renews only the width. The mark is a child of the picture, so its
 * positions are in unscaled picture pixels and stay right whatever scale fitInto sets.
 */
#include "app/panels/world/MiniMapView.h"

#include "app/Const.h"
#include "app/ui/HudPart.h"
#include "app/util/AnnounceText.h"
#include "app/util/NumberText.h"
#include "core/NativeNetClient.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Action.h"
#include "host/Layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

std::optional<host::Size> miniMapViewNativeMapSize() {
    auto map = core::NativeNetClient::getInstance().getMap();
    if (!map)
        return std::nullopt;
    return host::Size{static_cast<float>(map->getWidth()), static_cast<float>(map->getHeight())};
}

// Guards the divisors and sizes below: zero, negative, infinite and NaN values all fail.
bool miniMapViewPositive(double v) {
    return std::isfinite(v) && v > 0;
}

} // namespace

// The size source is kept as a function, not as a value, so a change of map is picked up by the
// next conversion.
MiniMapView::MiniMapView() : m_mapSize(miniMapViewNativeMapSize) {}

void MiniMapView::build(const host::WidgetPtr& mapScroll) {
    if (host::Node::isNull(mapScroll))
        return;
    m_view = mapScroll;
    // Clipping is a layout's feature; another kind of widget still gets the picture, but
    // unclipped.
    if (auto layout = std::dynamic_pointer_cast<host::Layout>(mapScroll))
        layout->setClippingEnabled(true);
    const host::Size size = mapScroll->getContentSize();
    m_picture = host::ImageView::create();
    m_picture->setName("imgMap");
    m_picture->setPosition({size.width / 2, size.height / 2});
    m_picture->setTouchEnabled(true);
    mapScroll->addChild(m_picture);
    m_self = host::ImageView::create(kSelfFrame, host::TextureResType::Plist);
    m_self->setName("selfImg");
    m_self->setAnchorPoint({0.5f, 0.5f});
    m_self->setVisible(false); // until it is placed
    m_picture->addChild(m_self, kSelfZ);
}

bool MiniMapView::loadPicture(const std::string& path) {
    if (host::Node::isNull(m_picture) || !util::isSafePicturePath(path, "map picture"))
        return false;
    m_picture->loadTexture(path);
    // The width can be read here only because loadTexture has finished by the time it returns.
    m_origWidth = m_picture->getVirtualRendererSize().width;
    return hasPicture();
}

void MiniMapView::takeHeight() {
    if (!host::Node::isNull(m_picture))
        m_origHeight = m_picture->getVirtualRendererSize().height;
}

bool MiniMapView::hasPicture() const {
    if (host::Node::isNull(m_picture) || m_picture->getTextureName().empty())
        return false;
    const host::Size s = m_picture->getVirtualRendererSize();
    return miniMapViewPositive(s.width) && miniMapViewPositive(s.height);
}

std::optional<double> MiniMapView::fitScale(host::Size picture, double boxW, double boxH) {
    if (!miniMapViewPositive(picture.width) || !miniMapViewPositive(picture.height) || !miniMapViewPositive(boxW) ||
        !miniMapViewPositive(boxH))
        return std::nullopt;
    // The smaller ratio keeps the whole picture inside the box: 800 x 600 in 1116 x 732 gives
    // min(1.22, 1.395) = 1.22, so the height fills and the width becomes 976.
    return std::min(boxH / picture.height, boxW / picture.width);
}

std::optional<double> MiniMapView::fitInto(double boxW, double boxH) {
    if (!hasPicture())
        return std::nullopt;
    auto s = fitScale(m_picture->getVirtualRendererSize(), boxW, boxH);
    if (s)
        m_picture->setScale(static_cast<float>(*s));
    return s;
}

std::optional<host::Size> MiniMapView::mapSize() const {
    // Calling an empty function would throw, so a cleared source counts as no map.
    return m_mapSize ? m_mapSize() : std::nullopt;
}

bool MiniMapView::usable() const {
    auto size = mapSize();
    return size && miniMapViewPositive(size->width) && miniMapViewPositive(size->height) &&
           miniMapViewPositive(m_origWidth) && miniMapViewPositive(m_origHeight);
}

host::Vec2 MiniMapView::mapPosToMini(host::Vec2 tile) const {
    if (!usable() || !std::isfinite(tile.x) || !std::isfinite(tile.y))
        return {0, 0};
    // The dereference relies on usable() having just seen a size, so a source given to setMapSize
    // must answer the same on both calls.
    const host::Size size = *mapSize();
    const double px = m_origWidth / size.width * tile.x;
    // Tile rows count downwards and picture pixels upwards, hence the subtraction. With an 800 x
    // 600 picture of a 200 x 150 map, tile (50, 30) lands on pixel (200, 480).
    const double py = m_origHeight - m_origHeight / size.height * tile.y;
    return {static_cast<float>(px), static_cast<float>(py)};
}

std::optional<host::Vec2> MiniMapView::miniPosToMap(host::Vec2 pixel) const {
    if (!usable() || !std::isfinite(pixel.x) || !std::isfinite(pixel.y))
        return std::nullopt;
    const host::Size size = *mapSize();
    const double x = pixel.x * size.width / m_origWidth;
    // Undoes the flip of mapPosToMini: with the same sizes, pixel (200, 480) gives 150 - 120 = row
    // 30.
    const double y = size.height - pixel.y * size.height / m_origHeight;
    return host::Vec2{static_cast<float>(x), static_cast<float>(y)};
}

double MiniMapView::markScale() const {
    if (host::Node::isNull(m_view))
        return 0;
    const double h = m_view->getContentSize().height;
    if (!miniMapViewPositive(h) || !miniMapViewPositive(m_origHeight))
        return 0;
    // Makes up for the picture's own scale: a picture 1464 high in a view 732 high gives 2, and
    // once the picture is fitted to that height at 0.5 the mark appears at its natural size.
    return m_origHeight / h;
}

std::optional<core::Tile> MiniMapView::avatarTile() {
    auto avatar = HudPart::mainAvatar();
    if (!avatar)
        return std::nullopt;
    return core::Tile{static_cast<int>(avatar->PAttr(Const::AVATAR_X)),
                      static_cast<int>(avatar->PAttr(Const::AVATAR_Y))};
}

std::optional<int> MiniMapView::avatarFacing() {
    auto avatar = HudPart::mainAvatar();
    // The facing is a net attribute, so it needs the avatar's ghost as well; the tile does not.
    if (!avatar || !avatar->getNetGhost())
        return std::nullopt;
    return static_cast<int>(core::toInt(avatar->NetAttr(Const::net_dir)));
}

void MiniMapView::placeSelf(std::optional<int> facing) {
    if (host::Node::isNull(m_self))
        return;
    // Without an avatar the mark keeps its position, but is still scaled and shown.
    if (auto tile = avatarTile()) {
        const host::Vec2 p = mapPosToMini({static_cast<float>(tile->x), static_cast<float>(tile->y)});
        m_self->setPosition(p);
    }
    m_self->setScale(static_cast<float>(markScale()));
    m_self->setVisible(true);
    // Code 2 gives 0 degrees, the sprite as drawn; code 0 turns it by -90.
    if (facing)
        m_self->setRotation(static_cast<float>(turnDegrees(*facing)));
}

bool MiniMapView::moveSelf(const host::TextPtr& posLabel) {
    if (host::Node::isNull(m_self))
        return false;
    auto tile = avatarTile();
    if (!tile)
        return false;
    const host::Vec2 p = mapPosToMini({static_cast<float>(tile->x), static_cast<float>(tile->y)});
    // Both sides of the comparison below are whole pixels after the first move, so exact equality
    // is enough to skip ticks in which nothing changed.
    const host::Vec2 rounded{std::floor(p.x), std::floor(p.y)};
    const host::Vec2 at = m_self->getPosition();
    if (at.x == rounded.x && at.y == rounded.y)
        return false;
    m_self->setPosition(rounded);
    if (auto facing = avatarFacing())
        m_self->setRotation(static_cast<float>(turnDegrees(*facing)));
    if (!host::Node::isNull(posLabel))
        posLabel->setString("X:" + util::numberText(tile->x) + " Y:" + util::numberText(tile->y));
    return true;
}

void MiniMapView::hideSelf() {
    if (!host::Node::isNull(m_self))
        m_self->setVisible(false);
}

void MiniMapView::startRefresh(const host::NodePtr& root, float period, std::function<void()> tick) {
    if (host::Node::isNull(root))
        return;
    // Stopping comes before the period check, so a period of 0 or NaN ends a running refresh and
    // starts none.
    root->stopAllActionsByTag(kRefreshTag);
    if (!std::isfinite(period) || period <= 0)
        return;
    auto step = host::CallFunc::create(tick);
    auto loop = host::RepeatForever::create(host::Sequence::create({host::DelayTime::create(period), step}));
    loop->setTag(kRefreshTag);
    root->runAction(loop);
    // The loop waits one period before its first step, so the first tick is made by hand. It comes
    // after runAction so that a tick which stops the refresh finds the action to stop.
    if (tick)
        tick();
}

void MiniMapView::stopRefresh(const host::NodePtr& root) {
    // Stopping by tag leaves the root's other actions running.
    if (!host::Node::isNull(root))
        root->stopAllActionsByTag(kRefreshTag);
}

bool MiniMapView::refreshing(const host::NodePtr& root) {
    return !host::Node::isNull(root) && root->getActionByTag(kRefreshTag) != nullptr;
}
