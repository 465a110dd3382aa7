/*
 * Checks that a picture which arrives late reaches a widget only if it is still the one wanted.
 * Each run starts a load that stays open because the fake transport answers on demand, does
 * something to the widget meanwhile, then lets everything land and compares what was shown. Core,
 * file paths and downloader are process-wide, so the fixture resets them before each run and puts
 * them back at the end.
 */
#include "UtilWidgetFixture.h"

#include "app/util/LatePicture.h"
#include "core/Downloader.h"
#include "core/NativeCore.h"
#include "host/Button.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "support/FakeTransport.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using utiltest::UtilWidgetFixture;

namespace util_late_picture_test {

// "here.png" is on the device and lands on the next update; "far.png" comes through a download
// the test answers when it likes, so it can land after a later ask.
struct LatePictures : UtilWidgetFixture {
    LatePictures() {
        auto& files = host::FileUtils::getInstance();
        savedWritable = files.getWritablePath();
        files.setWritablePath(writable.path());
        // Plain concatenation names the folder that fresh() removes only if path() ends in a
        // separator.
        files.setSearchPaths({writable.path() + "tl", res.path()});
        std::ofstream(std::filesystem::path(res.path()) / "here.png") << "png";
        fresh();
    }
    ~LatePictures() override {
        // Core is reset while the temporary folders still exist, since members are destroyed only
        // after this body has run.
        core::resetAll();
        auto& files = host::FileUtils::getInstance();
        files.reset();
        files.setWritablePath(savedWritable);
    }

    // Nothing loaded or fetched yet: the server has "far.png" and "far2.png".
    void fresh() {
        core::resetAll();
        std::filesystem::remove_all(std::filesystem::path(writable.path()) / "tl");
        // A new transport for each run, because one case erases far.png from it while the fetch is
        // open to make the answer fail.
        transport = std::make_shared<testsupport::FakeTransport>();
        transport->files = {{"far.png", "png"}, {"far2.png", "png"}};
        core::Downloader::getInstance().setTransport(transport);
    }
    void settle() {
        for (int i = 0; i < 4; ++i)
            core::update(1.f / 60);
    }
    // Answers the fetches and lets what they brought land.
    void answer() {
        transport->answerAll();
        settle();
    }

    testsupport::TempDir writable, res;
    std::string savedWritable;
    std::shared_ptr<testsupport::FakeTransport> transport;
};

// The picture each kind of widget shows.
std::string shownOn(const host::NodePtr& n) {
    if (auto* s = dynamic_cast<host::Sprite*>(n.get()))
        return s->getPictureName();
    if (auto* i = dynamic_cast<host::ImageView*>(n.get()))
        return i->getTextureName();
    if (auto* b = dynamic_cast<host::Button*>(n.get()))
        return b->getNormalTexture();
    // Matches no expected name, so a widget kind not handled above fails the comparison.
    return "?";
}

TEST_F(LatePictures, TheLastAskForAWidgetWinsAndAReleasedOneTakesNothing) {
    using Ask = std::function<void(const host::NodePtr&, const util::PictureShow&)>;
    // In the second case far.png is asked for first, but here.png is on the device and lands
    // within settle(). The answer for far.png comes later and must be thrown away, which leaves
    // here.png as the only entry in shows.
    const struct {
        const char* what;
        Ask meanwhile;                  // while "far.png" is on its way
        std::vector<std::string> shows; // what the widget is given, in order
        const char* asked;              // what it still wants once all has landed
    } cases[] = {
        {"alone it lands", [](const host::NodePtr&, const util::PictureShow&) {}, {"far.png"}, "far.png"},
        {"a later ask that lands first keeps the widget",
         [](const host::NodePtr& w, const util::PictureShow& show) { util::loadLatePicture(w, "here.png", show); },
         {"here.png"},
         "here.png"},
        {"a later ask that lands after it wins as well",
         [](const host::NodePtr& w, const util::PictureShow& show) { util::loadLatePicture(w, "far2.png", show); },
         {"far2.png"},
         "far2.png"},
        {"a drop takes the load away",
         [](const host::NodePtr& w, const util::PictureShow&) { util::dropLatePicture(w); },
         {},
         nullptr},
        {"an empty name drops it too",
         [](const host::NodePtr& w, const util::PictureShow& show) { util::loadLatePicture(w, "", show); },
         {},
         nullptr},
        {"a released widget takes nothing",
         [](const host::NodePtr& w, const util::PictureShow&) { w->removeFromParent(true); },
         {},
         nullptr},
        {"a failed fetch forgets the ask",
         [this](const host::NodePtr&, const util::PictureShow&) { transport->files.erase("far.png"); },
         {},
         nullptr},
    };
    const std::vector<std::pair<const char*, std::function<host::NodePtr()>>> kinds{
        {"sprite", [] { return host::Sprite::create(); }},
        {"image", [] { return host::ImageView::create(); }},
        {"button", [] { return host::Button::create(); }},
    };
    // Three kinds times seven cases, each from a fresh state, so a picture fetched in one run is
    // not already on the device in the next.
    for (const auto& [kind, make] : kinds)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.what);
            fresh();
            host::NodePtr widget = make();
            scene->addChild(widget);
            std::vector<std::string> shows;
            // Records the path and still draws it, so both the order of shows and the final look
            // can be compared. It refers to shows, which lives for this one run.
            const util::PictureShow record = [&shows](host::Node& n, const std::string& path) {
                shows.push_back(path);
                util::showPicture(n, path);
            };
            util::loadLatePicture(widget, "far.png", record);
            settle();
            const std::string* onItsWay = util::latePicture(widget);
            EXPECT_EQ(onItsWay ? *onItsWay : "", "far.png") << "wanted while on its way";
            EXPECT_TRUE(shows.empty());
            c.meanwhile(widget, record);
            settle();
            answer();
            // The second round answers any fetch that was started only during the updates of the
            // first.
            answer();
            EXPECT_EQ(shows, c.shows);
            const std::string* asked = util::latePicture(widget);
            // The wanted name outlives the landing: the case left alone still reports far.png. A
            // drop, a release or a failed fetch leaves null, which is compared here as an empty
            // text.
            EXPECT_EQ(asked ? *asked : "", c.asked ? c.asked : "");
            // A released widget is judged by shows alone and its picture is not read.
            if (!widget->isReleased()) {
                EXPECT_EQ(shownOn(widget), c.shows.empty() ? "" : c.shows.back());
            }
            widget->removeFromParent(true);
        }
}

} // namespace util_late_picture_test
