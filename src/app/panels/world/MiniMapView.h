// The map picture of a map screen in its clipped view, with the self mark on it and the refresh
// that moves the mark. Used by the full map and by the picture teleport screen.
//
//   MiniMapView view;
//   view.build(mapScroll);                       // clipping on, imgMap centred, selfImg on it
//   if (view.loadPicture("minimap/00102.jpg")) { // at once; origWidth takes its width
//       view.fitInto(1116, 732);                 // optional; none for a picture of size 0
//       view.takeHeight();                       // origHeight
//       view.placeSelf(MainRole.state.mDir);     // tile, mark scale, shown, facing
//   }
//   view.startRefresh(root, 0.5f, [&] { view.moveSelf(posLabel); });
//
// Conversions need a picture and a native map, both of non-zero size: otherwise mapPosToMini
// gives (0, 0), miniPosToMap nothing and markScale 0, never inf or NaN.
#pragma once
#include "core/GameMap.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "host/Types.h"
#include "host/Widget.h"

#include <functional>
#include <optional>
#include <string>

class MiniMapView {
public:
    // Tag of the refresh action on the root: a start replaces the running one.
    static constexpr int kRefreshTag = 0x3a9e;
    // The self mark stands above every other mark of the picture.
    static constexpr int kSelfZ = 20;
    // Sprite frame of the self mark.
    static constexpr const char* kSelfFrame = "img_player_icon";

    // Size in tiles of the map the player stands on; nothing without a native map. The default
    // reads the core's current map.
    using MapSize = std::function<std::optional<host::Size>()>;

    MiniMapView();

    // Turns the view's clipping on and builds `imgMap` at its centre (touchable) with `selfImg`
    // on it. Nothing for a missing view. The view's height divides the mark scale.
    void build(const host::WidgetPtr& mapScroll);
    const host::WidgetPtr& view() const { return m_view; }
    const host::ImageViewPtr& picture() const { return m_picture; }
    const host::ImageViewPtr& selfMark() const { return m_self; }

    // Loads the picture at once and lets origWidth take its width. A path that is not a safe
    // picture path (util::isSafePicturePath) loads nothing and gives false, as does a picture
    // that is not there.
    bool loadPicture(const std::string& path);
    // origHeight takes the picture's height.
    void takeHeight();
    double origWidth() const { return m_origWidth; }
    double origHeight() const { return m_origHeight; }
    // True when the loaded picture has a non-zero size.
    bool hasPicture() const;

    // s = min(boxH / picture height, boxW / picture width); nothing for a size of 0 or less.
    static std::optional<double> fitScale(host::Size picture, double boxW, double boxH);
    // Scales the picture by fitScale; nothing (and no change) when there is none.
    std::optional<double> fitInto(double boxW, double boxH);

    void setMapSize(MapSize source) { m_mapSize = std::move(source); }
    std::optional<host::Size> mapSize() const;
    // Picture and native map of non-zero size: conversions, marks and walks can be made.
    bool usable() const;

    // Tile to unscaled picture pixel (origin bottom-left, y up); (0, 0) when not usable.
    host::Vec2 mapPosToMini(host::Vec2 tile) const;
    // Picture pixel back to tile, unrounded; nothing when not usable.
    std::optional<host::Vec2> miniPosToMap(host::Vec2 pixel) const;
    // origHeight over the view's height; 0 when either is not above 0.
    double markScale() const;
    // Turn of a mark for a direction code (0 up, clockwise), in degrees clockwise.
    static double turnDegrees(int code) { return 45.0 * code - 90.0; }

    // The own character's shown tile and facing; nothing without a main avatar.
    static std::optional<core::Tile> avatarTile();
    static std::optional<int> avatarFacing();

    // The self mark at the character's tile with the mark scale, shown; turned by the facing
    // when one is given.
    void placeSelf(std::optional<int> facing);
    // One refresh: when the mark's position differs from the character's picture position rounded
    // down, the mark moves there, turns by the avatar's facing and posLabel shows "X:x Y:y".
    // True when it moved.
    bool moveSelf(const host::TextPtr& posLabel);
    // Hides the self mark.
    void hideSelf();

    // tick at once and then every period seconds as one action on root, replacing a running
    // refresh (never two); it ends with root.
    static void startRefresh(const host::NodePtr& root, float period, std::function<void()> tick);
    static void stopRefresh(const host::NodePtr& root);
    static bool refreshing(const host::NodePtr& root);

private:
    host::WidgetPtr m_view;
    host::ImageViewPtr m_picture;
    host::ImageViewPtr m_self;
    double m_origWidth = 0, m_origHeight = 0;
    MapSize m_mapSize;
};
