// The reincarnation-map teleport under both of its keys: the word the enter button sends for the
// choice, the preview each destination shows, the self mark (place, scale, facing, refresh), a map
// change that keeps the choice, both keys open at once, no current map, and pictures of size 0.
#include "app/panels/world/PanelChuanSong.h"

#include "app/MainRole.h"
#include "app/NetProtocol.h"
#include "app/ui/UIRedPoint.h"
#include "core/CacheManager.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "host/Button.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace panel_chuan_song_test {

using nlohmann::json;

// One screen class serves two keys, so the helpers take the key and the tests run against either
// or both. Each test starts with the character on tile (50, 25) of a 100 x 50 map, and the
// expected mark positions are worked out from these numbers.
class ChuanSongScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kChuan = "panel_chuansong";
    static constexpr const char* kGuan = "panel_guanchuan";

    // The map's size and tile go to the core, its id and name to NetClient. Both are set before a
    // test opens a screen, because a screen opened without a current map id loads no preview and
    // starts no refresh.
    ChuanSongScreen() {
        NetClient.links.isInGame = [] { return true; };
        core::NativeNetClient::getInstance().enterMap("v001", 100, 50);
        standAt(50, 25);
        NetClient.mNetMap.mMapID = "v001";
        NetClient.mNetMap.mName = "落霞镇";
        // Previews of three sizes, so that each shows in the mark's place and scale.
        pictureSizes["minimap/00510.png"] = {500, 380};
        // A height of 380 is scale 1, so a preview 190 high gives 0.5 and one 760 high gives 2.
        pictureSizes["minimap/00514.png"] = {400, 190};
        pictureSizes["minimap/00516.png"] = {600, 760};
    }

    std::shared_ptr<core::MainAvatar> avatar() { return core::GhostManager::getInstance().getMainAvatar(); }
    PanelChuanSong* screen(const std::string& key) { return module<PanelChuanSong>(key); }
    // Destinations and the enter button share one numbering of names, "btn" and the number, so the
    // same helper presses both.
    void press(const std::string& key, int n) { hudtest::tap(widget(key, "btn" + std::to_string(n))); }
    std::string picture(const std::string& key) {
        auto img = widget<host::ImageView>(key, "imgMap");
        return img ? img->getTextureName() : "<none>";
    }
    std::shared_ptr<host::ImageView> self(const std::string& key) { return widget<host::ImageView>(key, "selfImg"); }
    // The bare words sent to the teleport script.
    std::vector<std::string> words() {
        // The payload here is a bare word and no JSON. A script request to another path is listed
        // as its path in angle brackets, so it breaks the comparison, while requests that are no
        // script are passed over.
        std::vector<std::string> out;
        for (const auto& r : requests())
            if (r.isScript())
                out.push_back(r.path == PanelChuanSong::kPath ? r.payload : "<" + r.path + ">");
        return out;
    }
    // The server moves the character to another map.
    void enterMap(const std::string& id, int w, int h, int x, int y) {
        // The core is switched first and the message parsed after it, so whatever reacts to the
        // message already finds the new size and tile.
        core::NativeNetClient::getInstance().switchMap(id, w, h, x, y, 4);
        core::ByteArray b = nettest::msg(NetProtocol::cNotifyMapEnter);
        b.writeString(id).writeInt(x).writeInt(y).writeInt(0).writeInt(7).writeString("f").writeString("新地图");
        b.writeInt(0).writeInt(0).writeInt(1).writeInt(0);
        NetClient.ParseMsg(b);
    }
};

TEST_F(ChuanSongScreen, BothKeysHaveTheirRowLayoutAndPressedPicture) {
    // The two keys share a layout and differ here in the module name and in the pressed picture of
    // the second button.
    const struct {
        const char* key;
        const char* module;
        const char* btn2Pressed;
    } cases[] = {{kChuan, "PanelChuanSong", "btn_select_sel"}, {kGuan, "PanelGuanChuan", "btn_red_chang"}};
    // The background picture, where the device keeps it.
    testsupport::TempDir files;
    // The folder has to exist first, as opening the output stream creates a file but no
    // directories.
    std::filesystem::create_directories(files / "needload");
    std::ofstream(files / PanelChuanSong::kBackground) << "png";
    auto& paths = host::FileUtils::getInstance();
    // The search paths belong to a shared instance, so they are kept here and put back at the end
    // of the test. The temporary folder goes in front of them, so its background is found first.
    const std::vector<std::string> saved = paths.getSearchPaths();
    std::vector<std::string> withFiles{files.path()};
    withFiles.insert(withFiles.end(), saved.begin(), saved.end());
    paths.setSearchPaths(withFiles);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // at() throws for a key that is not in the table, so a missing row fails the test here.
        const PanelRow& row = panel_all().at(c.key);
        EXPECT_EQ(row.name, c.module);
        EXPECT_EQ(row.w, 1083);
        EXPECT_EQ(row.h, 640);
        EXPECT_TRUE(row.res && row.noBoader && row.noBg && row.noMask);
        EXPECT_FALSE(row.closeCall || row.btnClose);
        open(c.key);
        ASSERT_TRUE(isOpen(c.key));
        EXPECT_EQ(screen(c.key)->moduleName(), c.module);
        EXPECT_TRUE(widget(c.key, c.module));
        EXPECT_EQ(widget<host::Button>(c.key, "btn2")->getPressedTexture(), c.btn2Pressed);
        EXPECT_EQ(widget<host::Button>(c.key, "btn3")->getPressedTexture(), "btn_red_chang");
        EXPECT_EQ(widget<host::Button>(c.key, "btn1")->getTitleText(), "暮色森林    ");
        EXPECT_EQ(text(holder(c.key), "Text_4_10"), "[20转]");
        EXPECT_EQ(widget<host::Button>(c.key, "btn11")->getTitleText(), "进入地图");
        for (int tick = 0; tick < 2; ++tick) // the core's ticks that deliver background loads
            core::CacheManager::getInstance().update();
        EXPECT_EQ(widget<host::ImageView>(c.key, "panel_minimap_bg")->getTextureName(), PanelChuanSong::kBackground);
        EXPECT_FALSE(widget(c.key, "panel_minimap_bg")->isTouchEnabled());
        close(c.key);
    }
    paths.setSearchPaths(saved);
}

TEST_F(ChuanSongScreen, EnterSendsTheWordOfTheLastChoiceAndTheChoiceShowsItsPreview) {
    // The last destination pressed counts: 4 then 7 sends zsditu7. Without a press the choice is
    // 1. The preview's number is 509 plus the choice, padded to five digits, so 7 shows 00516 and
    // 10 shows 00519.
    const struct {
        std::vector<int> choices;
        const char* word;
        const char* preview;
    } cases[] = {
        {{}, "zsditu1", "minimap/00510.png"},
        {{4, 7}, "zsditu7", "minimap/00516.png"},
        {{10}, "zsditu10", "minimap/00519.png"},
        {{5, 5}, "zsditu5", "minimap/00514.png"},
    };
    for (const char* key : {kChuan, kGuan}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(key) + " " + c.word);
            open(key);
            // Opening may leave requests behind. Cleared here, words() holds only what the presses
            // below send.
            forgetRequests();
            for (int n : c.choices)
                press(key, n);
            EXPECT_EQ(picture(key), c.preview);
            EXPECT_TRUE(words().empty()) << "a destination sends nothing";
            press(key, PanelChuanSong::kEnterButton);
            EXPECT_EQ(words(), std::vector<std::string>{c.word});
            // The enter button changes nothing of the screen.
            EXPECT_TRUE(isOpen(key));
            EXPECT_EQ(picture(key), c.preview);
            close(key);
        }
    }
}

TEST_F(ChuanSongScreen, ASecondTapOfTheSameDestinationReloadsItWithOneRefresh) {
    open(kChuan);
    auto root = widget(kChuan, "PanelChuanSong");
    ASSERT_TRUE(MiniMapView::refreshing(root));
    // The count is taken before the presses and compared at the end, so a choice that added a
    // refresh beside the running one would show as a higher number.
    const size_t running = root->getNumberOfRunningActions();
    press(kChuan, 5);
    press(kChuan, 5);
    // Two loads for two taps: choosing the destination already chosen is not skipped.
    EXPECT_EQ(pictureLoads["minimap/00514.png"], 2);
    EXPECT_EQ(screen(kChuan)->chosen(), 5);
    EXPECT_EQ(root->getNumberOfRunningActions(), running);
}

TEST_F(ChuanSongScreen, EveryButtonPlaysTheClickAndTheCloseButtonItsOwnSound) {
    screentest::PlayedSounds audio;
    open(kGuan);
    press(kGuan, 3);
    press(kGuan, PanelChuanSong::kEnterButton);
    // Two presses and two sounds, so opening the screen has played none of its own.
    EXPECT_EQ(audio.files(), (std::vector<std::string>{UIRedPoint::kClickSound, UIRedPoint::kClickSound}));
    hudtest::tap(widget(kGuan, "panel_close"));
    EXPECT_FALSE(isOpen(kGuan));
    EXPECT_EQ(audio.files().back(), UIRedPoint::kCloseSound);
}

TEST_F(ChuanSongScreen, TheSelfMarkStandsAtTheTileWithThePreviewsScale) {
    // Tile (50, 25) of a 100 x 50 map: (pw / 100 * 50, ph - ph / 50 * 25), scaled by ph / 380.
    const struct {
        // For choice 5, a 400 x 190 picture, x is 400 / 100 * 50 = 200, y is 190 - 190 / 50 * 25 =
        // 95 and the scale is 190 / 380 = 0.5.
        int choice;
        float x, y, scale;
    } cases[] = {{1, 250, 190, 1}, {5, 200, 95, 0.5f}, {7, 300, 380, 2}};
    open(kChuan);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        press(kChuan, c.choice);
        auto mark = self(kChuan);
        ASSERT_TRUE(mark);
        EXPECT_TRUE(mark->isVisible());
        EXPECT_EQ(mark->getTextureName(), MiniMapView::kSelfFrame);
        // The mark is a child of the map picture, so its coordinates are pixels of the picture and
        // not of the screen.
        EXPECT_EQ(mark->getParent(), widget(kChuan, "imgMap").get());
        EXPECT_FLOAT_EQ(mark->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(mark->getPositionY(), c.y);
        EXPECT_FLOAT_EQ(mark->getScale(), c.scale);
    }
    // The preview is shown at its own size, not fitted into the view.
    EXPECT_FLOAT_EQ(widget(kChuan, "imgMap")->getScale(), 1);
    EXPECT_EQ(text(holder(kChuan), "map_name"), "落霞镇");
}

TEST_F(ChuanSongScreen, TheMarkTurnsByTheFacingAtOpeningAndWhenItMoves) {
    // Each facing step is 45 degrees, starting at -90: facing 2 gives 2 * 45 - 90 = 0 and facing 7
    // gives 315 - 90 = 225.
    const struct {
        int facing;
        float degrees;
    } cases[] = {{0, -90}, {2, 0}, {7, 225}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.facing);
        // Placed before opening, so the first check sees the turn set while the screen is built,
        // without a move.
        avatar()->forcePlace(50, 25, c.facing);
        open(kChuan);
        EXPECT_FLOAT_EQ(self(kChuan)->getRotation(), c.degrees);
        // A move turns it by the avatar's facing at that time.
        self(kChuan)->setRotation(123); // any turn but the one expected
        // The tile has to change too, because the refresh acts on the mark when its place changes.
        // The frames after it give the refresh time to run.
        avatar()->forcePlace(52, 24, c.facing);
        frames(4);
        EXPECT_FLOAT_EQ(self(kChuan)->getRotation(), c.degrees);
        close(kChuan);
        frames(1);
    }
}

TEST_F(ChuanSongScreen, ThePositionTextIsWrittenOnlyWhenTheMarkMoves) {
    open(kChuan);
    auto pos = widget<host::Text>(kChuan, "pos_current");
    // Standing on a tile whose place is whole: the first refresh finds the mark there.
    EXPECT_EQ(pos->getString(), "");
    // Half a second of standing still covers further refreshes, and the text stays empty through
    // them.
    seconds(0.5);
    EXPECT_EQ(pos->getString(), "");
    avatar()->forcePlace(61, 30, 2);
    frames(4);
    EXPECT_EQ(pos->getString(), "X:61 Y:30");
    // 500 / 100 * 61 = 305, 380 - 380 / 50 * 30 = 152.
    EXPECT_FLOAT_EQ(self(kChuan)->getPositionX(), 305);
    EXPECT_FLOAT_EQ(self(kChuan)->getPositionY(), 152);
    // A text the screen would not write itself: if it is still there after half a second, no
    // refresh has written over it.
    pos->setString("kept");
    seconds(0.5);
    EXPECT_EQ(pos->getString(), "kept");
    // A place that is not whole is rounded down: 500 / 100 * 33 = 165, 380 - 7.6 * 7 = 326.8.
    avatar()->forcePlace(33, 7, 2);
    frames(4);
    EXPECT_FLOAT_EQ(self(kChuan)->getPositionY(), 326);
    EXPECT_EQ(pos->getString(), "X:33 Y:7");
}

TEST_F(ChuanSongScreen, AMapChangeBringsTheFirstPreviewBackAndKeepsTheChoice) {
    open(kChuan);
    press(kChuan, 5);
    ASSERT_EQ(picture(kChuan), "minimap/00514.png");
    forgetRequests();
    enterMap("v002", 200, 100, 100, 50);
    ASSERT_TRUE(isOpen(kChuan));
    EXPECT_EQ(picture(kChuan), "minimap/00510.png");
    // The picture goes back to the first destination while the choice stays at 5, so from here on
    // the preview and the choice no longer match.
    EXPECT_EQ(screen(kChuan)->chosen(), 5);
    // The width is the new picture's, the height stays that of the last set-up (190); the running
    // refresh places the mark by the new map: (500 / 200 * 100, 190 - 190 / 100 * 50).
    EXPECT_EQ(screen(kChuan)->map().origWidth(), 500);
    EXPECT_EQ(screen(kChuan)->map().origHeight(), 190);
    frames(4);
    EXPECT_FLOAT_EQ(self(kChuan)->getPositionX(), 250);
    EXPECT_FLOAT_EQ(self(kChuan)->getPositionY(), 95);
    EXPECT_EQ(text(holder(kChuan), "pos_current"), "X:100 Y:50");
    // The enter button goes by the choice and not by the preview on show, so it still sends the
    // fifth word.
    press(kChuan, PanelChuanSong::kEnterButton);
    EXPECT_EQ(words(), std::vector<std::string>{"zsditu5"});

    // Closed, the screen neither loads a preview nor asks anything when the map changes again.
    close(kChuan);
    frames(1);
    // The loads so far are the reference. An equal count after the next map change shows that the
    // closed screen no longer answers it.
    const int loadsBefore = pictureLoads["minimap/00510.png"];
    forgetRequests();
    enterMap("v003", 100, 50, 10, 10);
    seconds(1);
    EXPECT_EQ(pictureLoads["minimap/00510.png"], loadsBefore);
    EXPECT_EQ(words(), std::vector<std::string>{});
}

TEST_F(ChuanSongScreen, BothKeysOpenAtOnceKeepTheirOwnChoice) {
    open(kChuan);
    open(kGuan);
    ASSERT_TRUE(isOpen(kChuan) && isOpen(kGuan));
    // Different choices on purpose: if the two screens shared one, the second press would change
    // the first screen's preview and word.
    press(kChuan, 3);
    press(kGuan, 8);
    EXPECT_EQ(picture(kChuan), "minimap/00512.png");
    EXPECT_EQ(picture(kGuan), "minimap/00517.png");
    forgetRequests();
    press(kChuan, PanelChuanSong::kEnterButton);
    press(kGuan, PanelChuanSong::kEnterButton);
    EXPECT_EQ(words(), (std::vector<std::string>{"zsditu3", "zsditu8"}));
    // A map change reaches both, and each keeps its choice.
    enterMap("v003", 100, 50, 10, 10);
    EXPECT_EQ(picture(kChuan), "minimap/00510.png");
    EXPECT_EQ(picture(kGuan), "minimap/00510.png");
    // With one key closed, the other must still hold its choice of 3 and send its word.
    close(kGuan);
    forgetRequests();
    press(kChuan, PanelChuanSong::kEnterButton);
    EXPECT_EQ(words(), std::vector<std::string>{"zsditu3"});
}

TEST_F(ChuanSongScreen, ReopeningStartsAtTheFirstDestination) {
    open(kGuan);
    press(kGuan, 6);
    close(kGuan);
    frames(1);
    // Opening again begins with destination 1, whatever was chosen before closing.
    open(kGuan);
    EXPECT_EQ(screen(kGuan)->chosen(), 1);
    EXPECT_EQ(picture(kGuan), "minimap/00510.png");
    forgetRequests();
    press(kGuan, PanelChuanSong::kEnterButton);
    EXPECT_EQ(words(), std::vector<std::string>{"zsditu1"});
}

TEST_F(ChuanSongScreen, ATapOnThePictureStartsNoWalkAndDrawsNoMark) {
    open(kChuan);
    forgetRequests();
    auto img = widget(kChuan, "imgMap");
    // The picture must accept touches, otherwise the tap would not reach it and the checks below
    // would pass for the wrong reason.
    ASSERT_TRUE(img->isTouchEnabled());
    hudtest::tap(img);
    frames(4);
    EXPECT_FALSE(avatar()->isAutoMoving());
    EXPECT_EQ(img->getChildren().size(), 1u) << "the self mark alone";
    EXPECT_TRUE(requests().empty());
}

TEST_F(ChuanSongScreen, WithoutACurrentMapTheButtonsChangeOnlyTheChoice) {
    // Taken away before opening, since the screen looks for the current map while it is set up.
    NetClient.mNetMap.mMapID.reset();
    open(kChuan);
    ASSERT_TRUE(isOpen(kChuan));
    auto root = widget(kChuan, "PanelChuanSong");
    EXPECT_EQ(picture(kChuan), "");
    EXPECT_FALSE(MiniMapView::refreshing(root));
    press(kChuan, 4);
    // The choice is recorded even though no preview can be loaded for it, so the enter button
    // further down sends the fourth word.
    EXPECT_EQ(screen(kChuan)->chosen(), 4);
    EXPECT_EQ(picture(kChuan), "");
    EXPECT_FALSE(MiniMapView::refreshing(root));
    forgetRequests();
    press(kChuan, PanelChuanSong::kEnterButton);
    EXPECT_EQ(words(), std::vector<std::string>{"zsditu4"});
    // A map change without a map record loads nothing either.
    NotifyEvent enter(Notify::EVENT_MAP_ENTER, json::object());
    // The event is raised directly, with no fields, while the map id is still unset. The screen
    // hears of a change but finds no map to show.
    NetClient.dispatchEvent(enter);
    EXPECT_EQ(picture(kChuan), "");
}

TEST_F(ChuanSongScreen, APictureOfSizeZeroPutsTheMarkAtTheCornerWithoutInfOrNaN) {
    pictureSizes["minimap/00510.png"] = {0, 0};
    // Only the height is 0 here. By the usual formula x would be 300 / 100 * 50 = 150, yet the
    // mark is expected at (0, 0), so one zero side is enough to send it to the corner.
    pictureSizes["minimap/00511.png"] = {300, 0};
    open(kChuan);
    for (int choice : {1, 2}) {
        SCOPED_TRACE(choice);
        press(kChuan, choice);
        frames(4);
        auto mark = self(kChuan);
        EXPECT_TRUE(std::isfinite(mark->getPositionX()) && std::isfinite(mark->getPositionY()));
        EXPECT_EQ(mark->getPosition(), host::Vec2(0, 0));
        EXPECT_EQ(mark->getScale(), 0);
    }
    // A picture with a size puts it back on its tile.
    press(kChuan, 5);
    EXPECT_FLOAT_EQ(self(kChuan)->getPositionX(), 200);
    EXPECT_FLOAT_EQ(self(kChuan)->getScale(), 0.5f);
}

TEST_F(ChuanSongScreen, TheDestinationTablesNameTenPreviewsAndWords) {
    // The step from 9 to 10 matters: the word gains a digit, while the preview's name keeps its
    // five.
    const struct {
        int n;
        const char* preview;
        const char* word;
    } cases[] = {{1, "minimap/00510.png", "zsditu1"},
                 {9, "minimap/00518.png", "zsditu9"},
                 {10, "minimap/00519.png", "zsditu10"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PanelChuanSong::previewOf(c.n), c.preview);
        EXPECT_EQ(PanelChuanSong::wordOf(c.n), c.word);
    }
}

} // namespace panel_chuan_song_test
