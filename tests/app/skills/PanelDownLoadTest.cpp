// The resource-pack download screen over the real file list, files on disk in the writable
// folder, the real downloader with a transport that answers when told, and the engine's download
// callback bound as the client binds it.
#include "app/panels/skills/PanelDownLoad.h"
#include "app/FileList.h"
#include "app/GameEvent.h"
#include "core/Downloader.h"
#include "host/Button.h"
#include "host/LoadingBar.h"
#include "support/FakeTransport.h"
#include "support/ScreenFixture.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace panel_down_load_test {

using utiltest::tapThrough;

class DownloadScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "extend_download";

    DownloadScreen() {
        auto& files = host::FileUtils::getInstance();
        savedPaths = files.getSearchPaths();
        // Fetched files land in the writable "tl/", which the client searches first.
        files.addSearchPath(settingsDir / "tl", true);
        GameEvent::reset(); // its links too
        GameEvent::load();
        GameEvent::links.isInGame = [] { return true; };
        auto& dl = core::Downloader::getInstance();
        dl.setTransport(transport);
        dl.setDownloadAllowed(true);
        for (const auto& list : FileList::lists())
            total += static_cast<int>(list.names.size());
    }
    ~DownloadScreen() override {
        GameEvent::reset();
        host::FileUtils::getInstance().setSearchPaths(savedPaths);
    }

    // Every listed file is on the device but these, which the server has.
    void onDeviceBut(const std::set<std::string>& missing) {
        for (const auto& list : FileList::lists())
            for (const auto& name : list.names) {
                const std::string path = list.folder + name;
                if (missing.count(path)) {
                    transport->files[path] = "bytes of " + path;
                    continue;
                }
                std::filesystem::path file = std::filesystem::path(settingsDir / "tl") / path;
                std::filesystem::create_directories(file.parent_path());
                std::ofstream(file) << "x";
            }
    }
    // One frame of the downloader: finished files report, queued ones start.
    std::vector<std::string> step() {
        core::Downloader::getInstance().update();
        std::vector<std::string> started;
        for (const auto& [p, done] : transport->open)
            started.push_back(p);
        return started;
    }
    size_t downAllSent() {
        size_t n = 0;
        for (const auto& body : scriptsTo(PanelDownLoad::kPath))
            n += body == PanelDownLoad::kDownAll;
        return n;
    }
    float barPercent() { return widget<host::LoadingBar>(kKey, "bar_download")->getPercent(); }
    bool awardOffered() {
        auto b = widget<host::Button>(kKey, "btn_award");
        return b && b->isEnabled();
    }

    std::shared_ptr<testsupport::FakeTransport> transport = std::make_shared<testsupport::FakeTransport>();
    std::vector<std::string> savedPaths;
    int total = 0;
    // One name of three lists: the lowest cloth, a wing and the highest map tile.
    const std::string cloth = "cloth/" + FileList::CLOTH().names.back();
    const std::string wing = "wing/" + FileList::WING().names[3];
    const std::string tile = "map/" + FileList::MAP().names.front();
};

TEST_F(DownloadScreen, OpeningCountsTheMissingFilesAndShowsTheShareOnTheDevice) {
    onDeviceBut({tile, wing, cloth});
    open(kKey);
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_EQ(game::needLoadRes, (std::vector<std::string>{cloth, wing, tile})); // list by list
    EXPECT_EQ(game::totalLoadNum, total);
    EXPECT_EQ(game::needLoadNum, 3);
    EXPECT_FLOAT_EQ(barPercent(), 100.0f * static_cast<float>(total - 3) / static_cast<float>(total));
    EXPECT_EQ(text(holder(kKey), "lbl_progress"), std::to_string((total - 3) * 100 / total) + "%");
    EXPECT_FALSE(awardOffered());
    EXPECT_EQ(downAllSent(), 0u);
}

TEST_F(DownloadScreen, TheListIsReadOnlyWhileNothingIsCountedNoneIsCompleteAndNoRewardTaken) {
    const struct {
        int totalLoadNum;
        bool downloadAll;
        int awarded;
        bool readsList;
        size_t downAll;
    } cases[] = {
        {0, false, 0, true, 0},  {4, false, 0, false, 0}, {0, true, 0, false, 1},
        {0, false, 1, false, 0}, {0, true, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.totalLoadNum) + " " + std::to_string(c.downloadAll) + " " +
                     std::to_string(c.awarded));
        game::needLoadRes = {"cloth/left.png"};
        game::needLoadNum = 1;
        game::totalLoadNum = c.totalLoadNum;
        game::downloadAll = c.downloadAll;
        game::isGetLoadAwarded = c.awarded;
        forgetRequests();
        open(kKey);
        ASSERT_TRUE(isOpen(kKey));
        EXPECT_EQ(game::needLoadRes.size() != 1, c.readsList);
        EXPECT_EQ(downAllSent(), c.downAll);
        EXPECT_EQ(awardOffered(), c.downloadAll && c.awarded == 0);
        close(kKey);
    }
}

TEST_F(DownloadScreen, StartEmptiesTheQueueAndQueuesTheMissingFilesInListOrderThePauseStops) {
    onDeviceBut({tile, wing, cloth});
    open(kKey);
    auto& dl = core::Downloader::getInstance();
    dl.downloadFiles({"cloth/stale.png"}); // queued before, not part of this pack
    tapThrough(widget(kKey, "btn_start"));
    EXPECT_TRUE(game::isDownloadAllState);
    EXPECT_EQ(dl.backgroundQueued(), 3u);
    EXPECT_FALSE(widget(kKey, "btn_start")->isVisible());
    EXPECT_EQ(step(), (std::vector<std::string>{cloth, wing}));
    transport->answerAll();
    EXPECT_EQ(step(), (std::vector<std::string>{})); // both report; the place frees at this frame
    EXPECT_EQ(game::needLoadNum, 1);
    EXPECT_FLOAT_EQ(barPercent(), 100.0f * static_cast<float>(total - 1) / static_cast<float>(total));
    EXPECT_FALSE(awardOffered());
    EXPECT_EQ(step(), (std::vector<std::string>{tile}));
    EXPECT_EQ(dl.backgroundQueued(), 0u);

    dl.downloadFiles({"cloth/other.png"});
    tapThrough(widget(kKey, "btn_pause"));
    EXPECT_FALSE(game::isDownloadAllState);
    EXPECT_TRUE(widget(kKey, "btn_start")->isVisible());
    EXPECT_EQ(dl.backgroundQueued(), 0u) << "a pause leaves nothing queued to start";
    // A new start queues only what is still missing.
    tapThrough(widget(kKey, "btn_start"));
    EXPECT_EQ(dl.backgroundQueued(), 1u);
}

TEST_F(DownloadScreen, TheLastFileOffersTheRewardInsideTheDispatchBeforeTheCallbackSendsDownall) {
    onDeviceBut({wing, cloth});
    open(kKey);
    tapThrough(widget(kKey, "btn_start"));
    // Listens after the screen: sees what the screen did before the callback goes on.
    std::vector<std::pair<bool, size_t>> inside;
    NetClient.proxy().addEventListener(std::string(Notify::EVENT_DOWNLOAD_SUCCESS),
                                       [&](const NotifyEvent&) { inside.emplace_back(awardOffered(), downAllSent()); });
    step();
    transport->answerAll();
    step();
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside[0], std::make_pair(false, size_t(0)));
    EXPECT_EQ(inside[1], std::make_pair(true, size_t(0)));
    EXPECT_TRUE(game::downloadAll);
    EXPECT_EQ(lastQueuedAlert(), PanelDownLoad::kDoneNotice);
    EXPECT_FLOAT_EQ(barPercent(), 100.0f);
    EXPECT_EQ(downAllSent(), 1u);

    // The server's answer takes the offer back.
    push("PanelDownLoad", R"({"isGetLoadAwarded":"x"})");
    EXPECT_EQ(game::isGetLoadAwarded, 0);
    tapThrough(widget(kKey, "btn_award"));
    EXPECT_EQ(downAllSent(), 2u);
    push("PanelDownLoad", R"({"isGetLoadAwarded":1})");
    EXPECT_EQ(game::isGetLoadAwarded, 1);
    EXPECT_FALSE(awardOffered());
    EXPECT_EQ(widget<host::Button>(kKey, "btn_award")->getTitleText(), "已领取");
    close(kKey);
    open(kKey);
    EXPECT_EQ(downAllSent(), 2u);
}

TEST_F(DownloadScreen, AFileAfterAPauseLeavesThePackIncompleteWhileFilesAreMissing) {
    // While files remain only a running pack moves the bar; nothing completes the pack, nor offers
    // its reward, before the last missing file has arrived.
    onDeviceBut({wing, cloth});
    open(kKey);
    tapThrough(widget(kKey, "btn_start"));
    step();
    tapThrough(widget(kKey, "btn_pause"));
    transport->files.erase(wing); // the second transfer fails
    transport->answerAll();
    step();
    EXPECT_EQ(game::needLoadNum, 1);
    EXPECT_FALSE(game::downloadAll);
    EXPECT_FALSE(awardOffered());
    EXPECT_EQ(downAllSent(), 0u);
}

TEST_F(DownloadScreen, AFileFetchedTwiceCountsOnceAndThePackWaitsForTheLastListedFile) {
    // A start right after a pause queues again the files still in flight: each arrives twice.
    onDeviceBut({tile, wing, cloth});
    open(kKey);
    tapThrough(widget(kKey, "btn_start"));
    EXPECT_EQ(step(), (std::vector<std::string>{cloth, wing}));
    tapThrough(widget(kKey, "btn_pause"));
    tapThrough(widget(kKey, "btn_start"));
    transport->answerAll();
    step();
    EXPECT_EQ(game::needLoadNum, 1);
    EXPECT_EQ(game::needLoadRes, (std::vector<std::string>{tile}));
    EXPECT_EQ(step(), (std::vector<std::string>{cloth, wing})); // the second copies
    transport->answerAll();
    step();
    EXPECT_EQ(game::needLoadNum, 1);
    EXPECT_FALSE(game::downloadAll);
    EXPECT_FALSE(awardOffered());
    EXPECT_EQ(downAllSent(), 0u);
    // A file outside the pack counts for nothing either.
    ::downFileSuccess("cloth/stale.png");
    EXPECT_EQ(game::needLoadNum, 1);
    EXPECT_FALSE(game::downloadAll);

    EXPECT_EQ(step(), (std::vector<std::string>{tile}));
    transport->answerAll();
    step();
    EXPECT_EQ(game::needLoadNum, 0);
    EXPECT_TRUE(game::downloadAll);
    EXPECT_EQ(downAllSent(), 1u);
}

TEST_F(DownloadScreen, AfterTheRewardNothingCountsAgain) {
    game::isGetLoadAwarded = 1;
    open(kKey);
    EXPECT_EQ(game::totalLoadNum, 0);
    EXPECT_FLOAT_EQ(barPercent(), 100.0f);
    EXPECT_FALSE(awardOffered());
    EXPECT_EQ(downAllSent(), 0u);
}

} // namespace panel_down_load_test
