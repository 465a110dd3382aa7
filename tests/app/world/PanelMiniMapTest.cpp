// The full map over the real panel manager, with the core's map and main avatar: the picture and
// its conversions, taps on the picture and on marks, the path trail and the marks of NPCs, bosses
// and exits. The host clock of the taps is the fixture's own; requests are read back at the
// loopback server.
#include "app/panels/world/PanelMiniMap.h"
#include "app/MainRole.h"
#include "app/NetProtocol.h"
#include "app/panels/base/LabelCountdown.h"
#include "app/panels/world/MiniMapView.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ScrollView.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/ScreenFixture.h"

#include <cmath>

namespace panel_mini_map_test {

// Cases put the character on a map with onMap, fill the records in NetClient, then call openMap,
// since the panel draws its marks from what is there when it opens. Taps and the request limit
// read nowMs through the clock hook, so a hold of 124 ms is exactly that. A loop over cases closes
// the panel and runs a frame before the next round.
class MiniMapScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = PanelMiniMap::kKey;

    MiniMapScreen() : savedClock(game::hooks.clockMs) {
        // The hook captures this fixture, so the destructor has to put the saved clock back; a
        // later call would otherwise read nowMs of an object that is gone.
        game::hooks.clockMs = [this] { return nowMs; };
        NetClient.links.isInGame = [] { return true; };
        MainRole.state = mainrole::MainRoleState{};
    }
    ~MiniMapScreen() override {
        game::hooks.clockMs = savedClock;
        MainRole.state = mainrole::MainRoleState{};
    }

    // The character at a tile of a map of w x h tiles whose mini-map picture has the given size.
    void onMap(const std::string& id, int mini, int w, int h, host::Size picture = {1116, 732}, int x = 10,
               int y = 10) {
        // Each case a fresh core: no character of an earlier case still stepping.
        core::resetAll();
        // The role state holds its own pointer to the avatar, so the core's reset alone would
        // leave the character of the previous round reachable through it.
        MainRole.state._mainAvatar.reset();
        map = core::NativeNetClient::getInstance().enterMap(id, w, h);
        NetClient.mNetMap.mMapID = id;
        NetClient.mNetMap.mMiniMapID = mini;
        NetClient.mNetMap.mName = "青石城";
        // The size is registered under the file name the panel will ask for, so this has to come
        // before the panel opens. An id out of range has an empty name, which is why such a case
        // enters with a valid id and changes it afterwards.
        pictureSizes[PanelMiniMap::pictureName(mini)] = picture;
        standAt(x, y);
        // Fetched again on each call, because the reset above ended the previous avatar. A failed
        // assertion here leaves only this helper, not the case that called it.
        avatar = core::GhostManager::getInstance().getMainAvatar();
        ASSERT_TRUE(avatar);
    }
    void openMap() {
        open(kKey);
        ASSERT_TRUE(isOpen(kKey));
        ASSERT_TRUE(screen());
    }
    // Looked up by key on each use rather than stored, so after a close and a new opening the
    // cases get the module of the new panel.
    PanelMiniMap* screen() { return module<PanelMiniMap>(kKey); }
    host::ImageViewPtr picture() { return screen()->view().picture(); }
    template <class T> std::vector<std::shared_ptr<T>> marks(const host::NodePtr& layer) {
        std::vector<std::shared_ptr<T>> out;
        // The children keep their order in the layer, so an index in the result tells which record
        // a mark belongs to: NPCs come before bosses, and each list follows its records.
        for (const auto& n : layer->getChildren())
            if (auto t = std::dynamic_pointer_cast<T>(n))
                out.push_back(t);
        return out;
    }
    // A finger down at a picture pixel, held ms, moved by (dx, 0) and lifted.
    void tapPicture(host::Vec2 pixel, int64_t ms, float dx) {
        auto& touches = host::TouchDispatcher::shared();
        // The pixel goes through the picture's own transform, so callers give unscaled picture
        // pixels, while dx is added afterwards in world units. With dx 0 no move event is sent at
        // all, which makes the tap a perfectly still one.
        const host::Vec2 at = picture()->convertToWorldSpace(pixel);
        touches.touchBegan(1, at);
        nowMs += ms;
        const host::Vec2 end{at.x + dx, at.y};
        if (dx != 0)
            touches.touchMoved(1, end);
        touches.touchEnded(1, end);
    }
    int countRequests(uint16_t id) {
        int n = 0;
        for (const auto& r : requests())
            n += r.id == id;
        return n;
    }
    // A column x = 100 free from y 90 to 110 on a 200 x 200 map, the rest blocked.
    void corridor() {
        // A true block value means impassable. The way is one tile wide and 21 tiles long, so a
        // path inside it can only be straight: from y 105 to y 100 it has exactly 5 steps, which
        // the trail cases count on.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                map->setBlock(x, y, !(x == 100 && y >= 90 && y <= 110));
    }
    NetMiniNpc npc(const std::string& mapId, const std::string& name, int x, int y, int show) {
        NetMiniNpc n;
        n.mMapID = mapId;
        n.mNpcName = name;
        n.mX = x;
        n.mY = y;
        // With 1 the NPC gets a dot and a name, with 0 the dot alone.
        n.mShowNpcFlag = show;
        return n;
    }

    std::function<int64_t()> savedClock;
    // Host time in milliseconds. It moves only where tapPicture or a case adds to it; running
    // frames or seconds leaves it as it is, so the two kinds of time are independent.
    int64_t nowMs = 1'000'000;
    std::shared_ptr<core::GameMap> map;
    std::shared_ptr<core::MainAvatar> avatar;
};

// --- the view alone

class MiniMapViewAlone : public hudtest::HudFixture {
protected:
    // The view is built into a plain scroll view without the panel around it, so the cases feed it
    // the picture and the map size themselves.
    MiniMapViewAlone() {
        scroll = host::ScrollView::create();
        scroll->setContentSize({1100, 725});
        scene->addChild(scroll);
        view.build(scroll);
    }
    host::ScrollViewPtr scroll;
    MiniMapView view;
};

// Tile rows count down from the top and picture pixels up from the bottom, so y is mirrored. On
// 200 x 100 tiles and 1000 x 500 pixels, tile (50.5, 25) gives x = 50.5 * 1000 / 200 = 252.5 and y
// = 500 - 25 * 500 / 100 = 375. Each pair is checked in both directions.
TEST_F(MiniMapViewAlone, ConversionsAtTheCornersAndTheCentre) {
    pictureSizes["minimap/00007.jpg"] = {1000, 500};
    ASSERT_TRUE(view.loadPicture("minimap/00007.jpg"));
    view.takeHeight();
    // The map size is handed over as a function with an optional result, so that a map which is
    // not there can be told from one of size 0.
    view.setMapSize([] { return std::optional<host::Size>(host::Size{200, 100}); });
    struct Case {
        host::Vec2 tile, pixel;
    };
    const Case cases[] = {
        {{0, 0}, {0, 500}},      // top-left tile: the picture's top-left corner
        {{200, 100}, {1000, 0}}, // far corner: bottom-right
        {{100, 50}, {500, 250}}, // centre
        {{0, 100}, {0, 0}},      // bottom-left
        {{50.5f, 25}, {252.5f, 375}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tile.x << "," << c.tile.y);
        const host::Vec2 p = view.mapPosToMini(c.tile);
        EXPECT_FLOAT_EQ(p.x, c.pixel.x);
        EXPECT_FLOAT_EQ(p.y, c.pixel.y);
        auto back = view.miniPosToMap(c.pixel);
        ASSERT_TRUE(back);
        EXPECT_FLOAT_EQ(back->x, c.tile.x);
        EXPECT_FLOAT_EQ(back->y, c.tile.y);
    }
    EXPECT_DOUBLE_EQ(view.markScale(), 500.0 / 725);
}

// Each row puts a missing or zero size where a conversion would divide or multiply by it. Towards
// the picture the answer is then (0, 0), towards the map it is no value, so a tap on such a
// picture yields no tile.
TEST_F(MiniMapViewAlone, WithoutAMapOrAPictureOfSizeThereIsNothingToConvert) {
    struct Case {
        const char* what;
        host::Size picture;
        std::optional<host::Size> map;
    };
    const Case cases[] = {
        {"no native map", {1000, 500}, std::nullopt},
        {"map of size 0", {1000, 500}, host::Size{0, 100}},
        {"picture of width 0", {0, 500}, host::Size{200, 100}},
        {"picture of height 0", {1000, 0}, host::Size{200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pictureSizes["minimap/00008.jpg"] = c.picture;
        view.loadPicture("minimap/00008.jpg");
        view.takeHeight();
        const auto map = c.map;
        view.setMapSize([map] { return map; });
        EXPECT_FALSE(view.usable());
        const host::Vec2 p = view.mapPosToMini({10, 10});
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
        EXPECT_FALSE(view.miniPosToMap({10, 10}));
        // Marks are scaled by this value even when the picture has no size, so it must be neither
        // infinite nor NaN.
        EXPECT_TRUE(std::isfinite(view.markScale()));
    }
    EXPECT_FALSE(view.fitInto(1116, 732)); // the last picture has no height
    EXPECT_FALSE(view.loadPicture("../minimap/00008.jpg"));
}

TEST_F(MiniMapViewAlone, FitScaleAndTurns) {
    struct FitCase {
        host::Size picture;
        std::optional<double> scale;
    };
    // The smaller of the two ratios wins, so the picture fits both ways. For 900 x 488 these are
    // 1116 / 900 = 1.24 and 732 / 488 = 1.5; for 2232 x 366 they are 0.5 and 2. A zero or negative
    // side gives no scale instead of a division.
    const FitCase fits[] = {
        {{900, 488}, 1116.0 / 900}, // width decides: 1.24, not 1.5
        {{558, 732}, 1.0},          {{2232, 366}, 0.5}, {{0, 488}, std::nullopt}, {{900, -1}, std::nullopt},
    };
    for (const FitCase& c : fits) {
        SCOPED_TRACE(testing::Message() << c.picture.width << "x" << c.picture.height);
        auto s = MiniMapView::fitScale(c.picture, 1116, 732);
        ASSERT_EQ(s.has_value(), c.scale.has_value());
        if (s) {
            EXPECT_DOUBLE_EQ(*s, *c.scale);
        }
    }
    EXPECT_NEAR(*MiniMapView::fitScale({900, 488}, 1116, 732), 1.24, 1e-9);
    // Each direction code adds 45 degrees, starting at -90 for code 0: code 7 gives 7 * 45 - 90 =
    // 225.
    const std::pair<int, double> turns[] = {{0, -90}, {2, 0}, {4, 90}, {7, 225}};
    for (auto [code, degrees] : turns)
        EXPECT_DOUBLE_EQ(MiniMapView::turnDegrees(code), degrees) << code;
}

TEST_F(MiniMapViewAlone, ARestartedRefreshRunsOnceAtItsPeriod) {
    auto root = host::Widget::create();
    scene->addChild(root);
    int ticks = 0, others = 0;
    MiniMapView::startRefresh(root, 0.5f, [&] { ++others; });
    // A second start on the same widget takes the place of the first one. Both callbacks run once
    // inside their own start call, which is why others ends at 1.
    MiniMapView::startRefresh(root, 0.5f, [&] { ++ticks; });
    EXPECT_EQ(ticks, 1); // at once
    EXPECT_EQ(others, 1);
    // One call at the start and four at 0.5, 1.0, 1.5 and 2.0 seconds make 5. The extra 0.05 keeps
    // the last of them clear of rounding.
    seconds(2.05);
    EXPECT_EQ(ticks, 5);  // and every half second, once
    EXPECT_EQ(others, 1); // the first one was replaced
    MiniMapView::startRefresh(root, 0.05f, [&] { ++ticks; });
    // Set to zero after the restart, so the immediate call is not counted: 0.51 seconds at a
    // period of 0.05 leave 10 timed ones.
    ticks = 0;
    seconds(0.51);
    EXPECT_EQ(ticks, 10);
    MiniMapView::stopRefresh(root);
    seconds(1);
    EXPECT_EQ(ticks, 10);
    EXPECT_FALSE(MiniMapView::refreshing(root));
}

// --- the screen

TEST_F(MiniMapScreen, PictureNameAndFit) {
    // The id is padded to five digits. 99999 is the last that fits; a longer or negative id gives
    // an empty name, which stands for no picture.
    const std::pair<int64_t, std::string> names[] = {
        {102, "minimap/00102.jpg"}, {0, "minimap/00000.jpg"}, {99999, "minimap/99999.jpg"}, {100000, ""}, {-1, ""},
    };
    for (const auto& [id, name] : names)
        EXPECT_EQ(PanelMiniMap::pictureName(id), name) << id;
    onMap("m1", 102, 100, 50, {900, 488});
    openMap();
    EXPECT_EQ(picture()->getTextureName(), "minimap/00102.jpg");
    EXPECT_FLOAT_EQ(picture()->getScaleX(), 1116.f / 900);
    EXPECT_TRUE(screen()->stretched());
    EXPECT_EQ(text(holder(kKey), "map_name"), "青石城");
    // The original size stays that of the file, although the picture is now drawn 1.24 times as
    // large.
    EXPECT_DOUBLE_EQ(screen()->view().origWidth(), 900);
    EXPECT_DOUBLE_EQ(screen()->view().origHeight(), 488);
}

TEST_F(MiniMapScreen, AMiniMapIdOutOfRangeLoadsNothingAndDrawsNoMarks) {
    for (int64_t id : {int64_t(100000), int64_t(-5)}) {
        SCOPED_TRACE(id);
        onMap("m1", 1, 100, 50);
        // Replaced only after onMap, which needs a usable id to register a picture size.
        NetClient.mNetMap.mMiniMapID = static_cast<int32_t>(id);
        NetClient.mMiniNpc = {npc("m1", "老人", 20, 20, 1)};
        pictureLoads.clear();
        openMap();
        // The panel still loads the pictures of its own layout, so only names under the mini-map
        // folder are forbidden here.
        for (const auto& [name, n] : pictureLoads)
            EXPECT_EQ(name.rfind("minimap/", 0), std::string::npos) << name;
        EXPECT_TRUE(screen()->npcMarks()->getChildren().empty());
        EXPECT_FALSE(screen()->view().selfMark()->isVisible());
        close(kKey);
        frames(1);
    }
}

TEST_F(MiniMapScreen, APictureOfSizeZeroGivesNoMarksAndNoWalk) {
    onMap("m1", 5, 100, 50, {0, 0});
    NetClient.mMiniNpc = {npc("m1", "老人", 20, 20, 1)};
    openMap();
    EXPECT_TRUE(screen()->npcMarks()->getChildren().empty());
    // Ten milliseconds without a move would count as a walking tap, so it is the missing picture
    // size alone that keeps the character standing.
    tapPicture({0, 0}, 10, 0);
    EXPECT_FALSE(avatar->isAutoMoving());
    const host::Vec2 self = screen()->view().selfMark()->getPosition();
    EXPECT_TRUE(std::isfinite(self.x) && std::isfinite(self.y));
}

TEST_F(MiniMapScreen, ShortStillTapsWalkToTheTappedTile) {
    struct Case {
        int64_t ms;
        float move;
        bool walks;
    };
    // The rows sit on both sides of the limits. A hold of 124 ms walks and 125 ms no longer does;
    // a shift of 2 units is still a tap and 3 is a drag.
    const Case cases[] = {{124, 0, true}, {125, 0, false}, {0, 2, true}, {0, 3, false}, {200, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ms << " ms, " << c.move << " units");
        onMap("m1", 1, 100, 50);
        openMap();
        // The middle of the 1116 x 732 picture: 558 * 100 / 1116 = 50 and half of the 50 rows is
        // 25, hence tile (50, 25).
        tapPicture({558, 366}, c.ms, c.move);
        EXPECT_EQ(avatar->isAutoMoving(), c.walks);
        if (c.walks) {
            EXPECT_EQ(avatar->getAutoMoveTarget(), (core::Tile{50, 25}));
            EXPECT_EQ(avatar->PAttr(core::avatar::automove_flag), 1); // no flag
            ASSERT_TRUE(screen()->touchEndPos());
            // The tap only marks the path as changed; the trail itself is drawn by a later
            // refresh, which clears this again.
            EXPECT_TRUE(screen()->changeRoad());
        }
        close(kKey);
        frames(1);
    }
}

TEST_F(MiniMapScreen, AMarkTapWalksWithFlagTwoAndNeitherFightsNorTalks) {
    enum Which { NpcDot, NpcName, BossDot, ExitDot };
    struct Case {
        Which which;
        core::Tile target;
    };
    const Case cases[] = {{NpcDot, {30, 20}}, {NpcName, {30, 20}}, {BossDot, {40, 30}}, {ExitDot, {60, 25}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.which));
        onMap("m1", 1, 100, 50);
        NetClient.mMiniNpc = {npc("m1", "老人", 30, 20, 1)};
        NetClient.mMapMonGenId = "m1";
        NetClient.mMapMonGen = {NetMonGen{1, "魔王", 40, 30, 0}};
        NetClient.mMiniMapConn["m1"] = {"m2"};
        NetClient.mMapConn["m2"] = NetMapConn{"m1", "m2", "松涛林", 60, 25, 5, 5, 1};
        // Fight, approach and talk target are set beforehand, so the checks after the tap prove
        // that the walk cleared them and not that they were empty all along.
        MainRole.state._autoFight = true;
        MainRole.state._moveToNearAttack = true;
        MainRole.state._targetNPCName = "老人";
        openMap();
        auto npcButtons = marks<host::Button>(screen()->npcMarks());
        ASSERT_EQ(npcButtons.size(), 2u); // the NPC's dot and the boss's
        host::NodePtr target;
        switch (c.which) {
        case NpcDot:
            target = npcButtons[0];
            break;
        case NpcName:
            // The boss has a name label in the same layer, but NPC marks are added first, so the
            // front label is the NPC's.
            target = marks<host::Text>(screen()->npcMarks()).front();
            break;
        case BossDot:
            target = npcButtons[1];
            break;
        case ExitDot:
            target = marks<host::Button>(screen()->mapConMarks()).front();
            break;
        }
        // Opening sends requests of its own; from here on only those caused by the tap are
        // counted.
        forgetRequests();
        utiltest::tapThrough(target);
        EXPECT_TRUE(avatar->isAutoMoving());
        EXPECT_EQ(avatar->getAutoMoveTarget(), c.target);
        EXPECT_EQ(avatar->PAttr(core::avatar::automove_flag), 2);
        EXPECT_FALSE(MainRole.state._autoFight);
        EXPECT_FALSE(MainRole.state._moveToNearAttack);
        EXPECT_EQ(MainRole.state._targetNPCName, "");
        EXPECT_EQ(countRequests(NetProtocol::cReqNPCTalk), 0);
        close(kKey);
        frames(1);
    }
}

TEST_F(MiniMapScreen, TheBossNamesAndCountDownTakeNoWalk) {
    onMap("m1", 1, 100, 50);
    NetClient.mMapMonGenId = "m1";
    // Five seconds remain, so the boss has a count-down label as well as a name. Both are tapped
    // and neither walks, unlike the name of an NPC.
    NetClient.mMapMonGen = {NetMonGen{1, "魔王", 40, 30, 5}};
    openMap();
    for (const auto& label : marks<host::Text>(screen()->npcMarks()))
        utiltest::tapThrough(label);
    EXPECT_FALSE(avatar->isAutoMoving());
}

TEST_F(MiniMapScreen, PathMarksByIntervalWithTheDestinationLast) {
    struct Case {
        int mini;
        int targetY; // from y 105 up column 100
        std::vector<int> marked;
    };
    // Mini-map 1 marks step 1 and then every third, while 102 and 103 mark every step. The
    // destination picture goes on the last step marked, which need not be the target: of 5 steps
    // the marks are 1 and 4. With 7 steps they are 1, 4 and 7, and there the two agree.
    const Case cases[] = {
        {1, 100, {1, 4}},            // 5 steps: marks on 1 and 4, 4 the destination
        {102, 100, {1, 2, 3, 4, 5}}, // every step
        {103, 102, {1, 2, 3}},
        {1, 103, {1}}, // 2 steps: one mark, the destination
        {1, 104, {}},  // 1 step: drawn, but the character already stands within a tile of it
        {1, 98, {1, 4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mini " << c.mini << " to y " << c.targetY);
        onMap("m1", c.mini, 200, 200, {1116, 732}, 100, 105);
        corridor();
        openMap();
        EXPECT_TRUE(screen()->road().empty());
        // touchTarget starts the walk and refresh draws it. No frame runs in between, so the
        // character is still at y 105 when the steps are read.
        screen()->touchTarget({100, static_cast<float>(c.targetY)});
        screen()->refresh();
        const auto& road = screen()->road();
        ASSERT_EQ(road.size(), c.marked.size());
        for (size_t i = 0; i < road.size(); ++i) {
            const int step = c.marked[i];
            auto mark = std::dynamic_pointer_cast<host::ImageView>(road[i].node);
            ASSERT_TRUE(mark);
            const bool last = i + 1 == road.size();
            EXPECT_EQ(road[i].number, static_cast<int>(i));
            EXPECT_EQ(road[i].destination, last);
            EXPECT_EQ(mark->getTextureName(), last ? "img_destination" : "img_trackPoint");
            EXPECT_FLOAT_EQ(mark->getRotation(), last ? 0.f : -90.f); // track marks face up
            // Step s of the straight corridor lies at y 105 - s, so step 4 is expected at tile
            // (100, 101).
            const host::Vec2 want = screen()->mapPosToMini({100, static_cast<float>(105 - step)});
            EXPECT_FLOAT_EQ(mark->getPosition().x, want.x);
            EXPECT_FLOAT_EQ(mark->getPosition().y, want.y);
            EXPECT_FLOAT_EQ(mark->getScaleX(), static_cast<float>(732.0 / 725));
        }
        EXPECT_FALSE(screen()->changeRoad());
        EXPECT_EQ(screen()->moveCount(), 0);
        close(kKey);
        frames(1);
    }
}

TEST_F(MiniMapScreen, AnEmptyStepListWaitsAndALaterRefreshDraws) {
    onMap("m1", 1, 200, 200, {1116, 732}, 100, 105);
    corridor();
    // A target is known, but the avatar has no steps yet. The change has to stay pending through
    // such a refresh; if it were cleared, the path would not appear once the walk begins.
    game::aimPos = game::Cell{100, 100};
    openMap(); // pending, but the avatar walks nowhere yet
    EXPECT_TRUE(screen()->changeRoad());
    EXPECT_TRUE(screen()->road().empty());
    screen()->refresh();
    EXPECT_TRUE(screen()->road().empty());
    EXPECT_TRUE(screen()->changeRoad());
    ASSERT_TRUE(avatar->autoMoveTo(100, 100));
    screen()->refresh();
    // Five steps on mini-map 1 give marks on steps 1 and 4.
    EXPECT_EQ(screen()->road().size(), 2u);
    EXPECT_FALSE(screen()->changeRoad());
}

TEST_F(MiniMapScreen, OpeningDuringAWalkDrawsItsPathAtOnce) {
    onMap("m1", 1, 200, 200, {1116, 732}, 100, 105);
    corridor();
    ASSERT_TRUE(avatar->autoMoveTo(100, 100));
    // Walk and target both exist before the panel does, and no refresh is called by hand: the
    // opening alone has to draw the trail.
    game::aimPos = game::Cell{100, 100};
    openMap();
    ASSERT_EQ(screen()->road().size(), 2u);
    EXPECT_TRUE(screen()->road().back().destination);
}

TEST_F(MiniMapScreen, MarksGoAsTheCharacterPassesThemAndAllOnArrival) {
    // 200 x 200 tiles on 1116 x 732 pixels: a tile is 3.66 pixels high, so the next mark lies
    // within the 10 pixels of the trimming.
    onMap("m1", 102, 200, 200, {1116, 732}, 100, 105);
    corridor();
    openMap();
    // Every step is marked on mini-map 102, so marks 0 to 4 stand at y 104 down to 100. A mark
    // keeps its number when those before it are removed, which is how the walk below tells which
    // ones went.
    screen()->touchTarget({100, 100});
    screen()->refresh();
    ASSERT_EQ(screen()->road().size(), 5u);
    struct Case {
        int y;
        size_t left;
        int firstNumber;
    };
    const Case walk[] = {
        {104, 3, 2}, // first move: mark 1 is found, it and mark 0 go
        {103, 2, 3}, // mark 2 found at the first place
        {103, 2, 3}, // standing still: nothing moves
        {101, 0, 0}, // within one tile of the destination: all go
    };
    for (const Case& c : walk) {
        SCOPED_TRACE(c.y);
        // The character is placed directly rather than walked, so each refresh sees exactly one
        // known tile.
        avatar->forcePlace(100, c.y, 0);
        screen()->refresh();
        ASSERT_EQ(screen()->road().size(), c.left);
        if (c.left) {
            EXPECT_EQ(screen()->road().front().number, c.firstNumber);
            EXPECT_EQ(screen()->roadMarks()->getChildren().size(), c.left);
        }
    }
    EXPECT_TRUE(screen()->roadMarks()->getChildren().empty());
}

TEST_F(MiniMapScreen, TheSelfMarkFollowsTheCharacter) {
    onMap("m1", 1, 100, 50, {1116, 732}, 10, 10);
    avatar->forcePlace(10, 10, 2);
    openMap();
    auto self = screen()->view().selfMark();
    EXPECT_TRUE(self->isVisible());
    EXPECT_FLOAT_EQ(self->getRotation(), 0.f);
    avatar->forcePlace(21, 13, 7);
    // Long enough for the panel's own timer to come round; refresh is not called by hand here.
    seconds(0.55);
    const host::Vec2 p = screen()->mapPosToMini({21, 13});
    // The mark sits on whole pixels. Tile (21, 13) lies at x 234.36 and y 732 - 13 * 14.64 =
    // 541.68, so the mark is at (234, 541).
    EXPECT_EQ(self->getPosition().x, std::floor(p.x));
    EXPECT_EQ(self->getPosition().y, std::floor(p.y));
    EXPECT_FLOAT_EQ(self->getRotation(), 225.f);
    EXPECT_EQ(text(holder(kKey), "pos_current"), "X:21 Y:13");
}

TEST_F(MiniMapScreen, NpcMarksNamesAndIgnoredNames) {
    // A closed level bracket goes together with the digits right before it, at each place in the
    // name and even when the bracket holds no number. An unclosed bracket stays as it is, its
    // digits included.
    const std::pair<const char*, const char*> names[] = {
        {"Guard5(Lv:30)", "Guard"}, {"Guard", "Guard"}, {"老兵12(Lv:7)守卫(Lv:9)", "老兵守卫"}, {"A(Lv:)", "A"},
        {"A(Lv:3", "A(Lv:3"},       {"", ""},
    };
    for (auto [in, out] : names)
        EXPECT_EQ(PanelMiniMap::handleNpcName(in), out) << in;

    struct Case {
        const char* map;
        const char* name;
        int show;
        size_t dots, labels;
    };
    // The name is left out only on map v002 and only when it matches exactly, and then dot and
    // label are both missing. The same name on m1, or with a 2 behind it on v002, is drawn.
    const Case cases[] = {
        {"v002", "传送员", 1, 0, 0},      {"m1", "传送员", 1, 1, 1},        {"v002", "传送员2", 1, 1, 1},
        {"m1", "Guard5(Lv:30)", 0, 1, 0}, {"m1", "Guard5(Lv:30)", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.map << " " << c.name << " " << c.show);
        onMap(c.map, 1, 100, 50);
        NetClient.mMiniNpc = {npc(c.map, c.name, 30, 20, c.show), npc("elsewhere", "老人", 30, 20, 1)};
        openMap();
        auto dots = marks<host::Button>(screen()->npcMarks());
        auto labels = marks<host::Text>(screen()->npcMarks());
        EXPECT_EQ(dots.size(), c.dots);
        ASSERT_EQ(labels.size(), c.labels);
        if (!labels.empty()) {
            EXPECT_EQ(labels[0]->getString(), PanelMiniMap::handleNpcName(c.name));
            // The upper edge of the dot, with its scale included: the centre plus half the drawn
            // height. The name stands 5 above it.
            const float top = dots[0]->getPositionY() + dots[0]->getContentSize().height * dots[0]->getScaleY() / 2;
            EXPECT_FLOAT_EQ(labels[0]->getPositionY(), top + 5);
        }
        close(kKey);
        frames(1);
    }
}

TEST_F(MiniMapScreen, BossMarksCountDownAndStopOnceTheTimeHasPassed) {
    onMap("m1", 1, 100, 50);
    NetClient.mMapMonGenId = "m1";
    // The last field is the time left in seconds. With 0 there is no count-down and the name sits
    // on the dot's edge; with 3 a clock is added before the name, which moves up by 5.
    NetClient.mMapMonGen = {NetMonGen{1, "魔王", 40, 30, 0}, NetMonGen{2, "蛇王", 50, 30, 3}};
    openMap();
    auto dots = marks<host::Button>(screen()->npcMarks());
    auto labels = marks<host::Text>(screen()->npcMarks());
    ASSERT_EQ(dots.size(), 2u);
    ASSERT_EQ(labels.size(), 3u); // one name, then a count-down and a name
    auto topOf = [](const host::NodePtr& d) {
        return d->getPositionY() + d->getContentSize().height * d->getScaleY() / 2;
    };
    EXPECT_EQ(labels[0]->getString(), "魔王");
    EXPECT_FLOAT_EQ(labels[0]->getPositionY(), topOf(dots[0])); // no count-down: right on the dot
    auto clock = labels[1];
    EXPECT_EQ(clock->getString(), "00:00:03");
    EXPECT_FLOAT_EQ(clock->getPositionY(), topOf(dots[1]) - 65);
    EXPECT_EQ(labels[2]->getString(), "蛇王");
    EXPECT_FLOAT_EQ(labels[2]->getPositionY(), topOf(dots[1]) + 5);
    seconds(1.02);
    EXPECT_EQ(clock->getString(), "00:00:02");
    EXPECT_TRUE(LabelCountdown::running(clock));
    // Now 4.02 seconds have passed on a clock of 3, so it has to stop at zero and not run below
    // it.
    seconds(3);
    EXPECT_EQ(clock->getString(), "00:00:00");
    EXPECT_FALSE(LabelCountdown::running(clock)); // ended, not ticking on
}

TEST_F(MiniMapScreen, BossRecordsOfAnotherMapGetNoMarks) {
    onMap("m1", 1, 100, 50);
    NetClient.mMapMonGenId = "m9";
    NetClient.mMapMonGen = {NetMonGen{1, "魔王", 40, 30, 0}};
    openMap();
    EXPECT_TRUE(screen()->npcMarks()->getChildren().empty());
}

TEST_F(MiniMapScreen, TwoOpeningsWithinASecondSendOneBossRequest) {
    onMap("m1", 1, 100, 50);
    openMap();
    close(kKey);
    frames(1);
    // The limit is one second from the last request sent. At 999 ms nothing goes out, and that
    // opening does not restart the wait: one millisecond later, at 1000, the third opening sends
    // again.
    nowMs += 999;
    openMap();
    EXPECT_EQ(countRequests(NetProtocol::cReqMapMonGen), 1);
    close(kKey);
    frames(1);
    nowMs += 1;
    openMap();
    EXPECT_EQ(countRequests(NetProtocol::cReqMapMonGen), 2);
}

TEST_F(MiniMapScreen, ExitMarksForDestinationsWithARecord) {
    onMap("m1", 1, 100, 50);
    // m3 has no connection record and so no position; it is skipped without breaking the list, and
    // the others keep their order.
    NetClient.mMiniMapConn["m1"] = {"m2", "m3", "m4"};
    NetClient.mMapConn["m2"] = NetMapConn{"m1", "m2", "松涛林", 60, 25, 5, 5, 1};
    NetClient.mMapConn["m4"] = NetMapConn{"m1", "m4", "落霞镇", 70, 25, 5, 5, 1};
    openMap();
    auto labels = marks<host::Text>(screen()->mapConMarks());
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->getString(), "松涛林");
    EXPECT_EQ(labels[1]->getString(), "落霞镇");
    EXPECT_EQ(marks<host::Button>(screen()->mapConMarks()).size(), 2u);
}

TEST_F(MiniMapScreen, AtMostThreeHundredMarksOfEachListWithOneLogLineEach) {
    onMap("m1", 1, 100, 50);
    // Each destination has its own name because the records are keyed by it; repeated names would
    // leave fewer than 1000 of them. Of each list 300 are drawn, so NPC and boss dots together
    // make 600, and each of the three lists logs its cap once.
    for (int i = 0; i < 1000; ++i) {
        NetClient.mMiniNpc.push_back(npc("m1", "n" + std::to_string(i), i % 100, i % 50, 0));
        NetClient.mMapMonGen.push_back(NetMonGen{i, "b", i % 100, i % 50, 0});
        const std::string dest = "d" + std::to_string(i);
        NetClient.mMiniMapConn["m1"].push_back(dest);
        NetClient.mMapConn[dest] = NetMapConn{"m1", dest, "x", i % 100, i % 50, 0, 0, 1};
    }
    NetClient.mMapMonGenId = "m1";
    logs.clear();
    openMap();
    // NPCs without names: dots only; bosses: dot and name; exits: dot and label.
    EXPECT_EQ(marks<host::Button>(screen()->npcMarks()).size(), 600u);
    EXPECT_EQ(marks<host::Button>(screen()->mapConMarks()).size(), 300u);
    int capLines = 0;
    for (const auto& l : logs)
        capLines += l.find("full map") != std::string::npos;
    EXPECT_EQ(capLines, 3);
}

TEST_F(MiniMapScreen, WithoutAMapRecordTheScreenIsBare) {
    onMap("m1", 1, 100, 50);
    // Cleared after onMap, so the native map and the avatar do exist. It is the missing record
    // alone that keeps picture, marks and timer away.
    NetClient.mNetMap.mMapID.reset();
    NetClient.mMiniNpc = {npc("m1", "老人", 30, 20, 1)};
    openMap();
    EXPECT_TRUE(picture()->getTextureName().empty());
    EXPECT_TRUE(screen()->npcMarks()->getChildren().empty());
    EXPECT_FALSE(screen()->view().selfMark()->isVisible());
    EXPECT_FALSE(MiniMapView::refreshing(widget(kKey, "PanelMiniMap")));
}

TEST_F(MiniMapScreen, AMapEnterClosesIt) {
    onMap("m1", 1, 100, 50);
    openMap();
    core::ByteArray b = nettest::msg(NetProtocol::cNotifyMapEnter);
    b.writeString("m2").writeInt(20).writeInt(20).writeInt(0).writeInt(7).writeString("f").writeString("名字");
    b.writeInt(0).writeInt(0).writeInt(1).writeInt(0);
    NetClient.ParseMsg(b);
    frames(1);
    EXPECT_FALSE(isOpen(kKey));
}

TEST_F(MiniMapScreen, TheButtons) {
    onMap("m1", 1, 100, 50);
    openMap();
    forgetRequests();
    utiltest::tapThrough(widget(kKey, "btnChuanSong"));
    utiltest::tapThrough(widget(kKey, "btnSuiJi"));
    // Both buttons send to the same script path and differ only in the action id. The panel stays
    // open, unlike after the third button, which opens another one and closes this.
    auto sent = scriptsTo("gui.PanelBag.handlePanelData");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (nlohmann::json{{"actionid", "useRandomhuicheng"}}));
    EXPECT_EQ(sent[1], (nlohmann::json{{"actionid", "useRandomStone"}}));
    EXPECT_TRUE(isOpen(kKey));
    events.clear();
    auto feiSheng = widget(kKey, "btnFeiSheng");
    // Shown by hand so that the tap can reach it.
    feiSheng->setVisible(true);
    utiltest::tapThrough(feiSheng);
    frames(1);
    auto opened = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front().fields.value("str", ""), "extend_Mainland");
    EXPECT_FALSE(isOpen(kKey));
}

} // namespace panel_mini_map_test
