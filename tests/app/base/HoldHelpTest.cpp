#include "../UtilWidgetFixture.h"

#include "app/layers/LayerAlert.h"
#include "app/panels/base/HoldHelp.h"
#include "host/ListView.h"

#include <functional>
#include <string>
#include <vector>

namespace hold_help_test {

class HoldHelpTest : public utiltest::UtilWidgetFixture {
protected:
    HoldHelpTest() {
        layer = LayerAlert::init();
        scene->addChild(layer, 110);
        help = host::Widget::create();
        help->setContentSize({80, 40});
        help->setPosition(100, 100);
        scene->addChild(help);
        frames(1);
    }

    host::Vec2 onHelp() const { return help->convertToWorldSpace({40, 20}); }
    // The alert requests so far, as (panel, visible, lines).
    struct HoldHelpRequest {
        std::string panel;
        bool visible;
        nlohmann::json lines;
        bool operator==(const HoldHelpRequest&) const = default;
    };
    std::vector<HoldHelpRequest> requests() const {
        std::vector<HoldHelpRequest> out;
        for (const auto& e : named(Notify::EVENT_PANEL_ON_ALERT))
            out.push_back({e.get<std::string>("panel"), e.get<bool>("visible", false),
                           e.has("infoTable") ? e.fields["infoTable"] : nlohmann::json()});
        return out;
    }
    // The tips box's lines while it shows, or nothing.
    std::vector<std::string> boxLines() const {
        std::vector<std::string> out;
        auto tips = LayerAlert::state().tips.lock();
        if (!tips || !tips->isVisibleInTree())
            return out;
        auto list = std::dynamic_pointer_cast<host::ListView>(tips->findByName("tipsList"));
        if (list)
            for (const auto& item : list->getItems())
                out.push_back(item->getName());
        return out;
    }

    host::WidgetPtr layer, help;
};

TEST_F(HoldHelpTest, TheTipsShowWhileHeldAndEveryEndOfTheTouchClosesThem) {
    const std::vector<std::string> lines = {"<font color=#ff0000>规则</font>", "第二行"};
    bindHoldTips(help, lines);
    EXPECT_TRUE(help->isTouchEnabled());
    auto& d = host::TouchDispatcher::shared();
    struct Case {
        const char* what;
        std::function<void()> finish;
    };
    const std::vector<Case> cases = {
        {"release", [&] { d.touchEnded(1, onHelp()); }},
        {"cancel", [&] { d.touchCancelled(1, onHelp()); }},
        {"release outside",
         [&] {
             d.touchMoved(1, {600, 600});
             d.touchEnded(1, {600, 600});
         }},
        {"moved within, then released",
         [&] {
             d.touchMoved(1, onHelp() + host::Vec2{10, 5});
             d.touchEnded(1, onHelp() + host::Vec2{10, 5});
         }},
    };
    const HoldHelpRequest shown{"tips", true, nlohmann::json(lines)};
    const HoldHelpRequest closed{"all", false, nullptr};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        d.touchBegan(1, onHelp());
        EXPECT_EQ(requests(), std::vector<HoldHelpRequest>{shown});
        EXPECT_EQ(boxLines(), (std::vector<std::string>{"hintMsg1", "hintMsg2"}));
        c.finish();
        EXPECT_EQ(requests(), (std::vector<HoldHelpRequest>{shown, closed}));
        EXPECT_TRUE(boxLines().empty());
        EXPECT_EQ(d.activeTouchCount(), 0u);
    }
}

TEST_F(HoldHelpTest, LinesReadAtThePressFollowTheScreensData) {
    std::vector<std::string> current = {"一"};
    int reads = 0;
    bindHoldTips(help, HoldLines([&] {
                     ++reads;
                     return current;
                 }));
    EXPECT_EQ(reads, 0) << "nothing is read before a press";
    auto& d = host::TouchDispatcher::shared();
    d.touchBegan(1, onHelp());
    d.touchMoved(1, onHelp() + host::Vec2{2, 2});
    EXPECT_EQ(reads, 1) << "moves read nothing";
    d.touchEnded(1, onHelp());
    current = {"二", "三", "四"};
    d.touchBegan(1, onHelp());
    EXPECT_EQ(boxLines().size(), 3u);
    d.touchEnded(1, onHelp());
    ASSERT_EQ(requests().size(), 4u);
    EXPECT_EQ(requests()[2].lines, nlohmann::json({"二", "三", "四"}));

    // No lines: an empty box, still closed on release.
    current.clear();
    events.clear();
    d.touchBegan(1, onHelp());
    d.touchEnded(1, onHelp());
    EXPECT_EQ(requests(),
              (std::vector<HoldHelpRequest>{{"tips", true, nlohmann::json::array()}, {"all", false, nullptr}}));

    // A widget that is gone binds nothing.
    auto gone = host::Widget::create();
    scene->addChild(gone);
    gone->removeFromParent(true);
    bindHoldTips(gone, std::vector<std::string>{"x"});
    EXPECT_FALSE(gone->hasTouchEventListener());
}

TEST_F(HoldHelpTest, APressWhoseLinesComeLaterHearsTheHoldAndItsEnd) {
    std::vector<bool> heard;
    // What the alert layer had been asked at each call, to see the close follow the false call.
    std::vector<std::size_t> requestsAtCall;
    bindHoldPress(help, [&](bool held) {
        heard.push_back(held);
        requestsAtCall.push_back(requests().size());
    });
    EXPECT_TRUE(help->isTouchEnabled());
    auto& d = host::TouchDispatcher::shared();
    const HoldHelpRequest closed{"all", false, nullptr};
    struct Case {
        const char* what;
        std::function<void()> finish;
    };
    const std::vector<Case> cases = {
        {"release", [&] { d.touchEnded(1, onHelp()); }},
        {"cancel", [&] { d.touchCancelled(1, onHelp()); }},
        {"release outside",
         [&] {
             d.touchMoved(1, {600, 600});
             d.touchEnded(1, {600, 600});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        requestsAtCall.clear();
        events.clear();
        d.touchBegan(1, onHelp());
        EXPECT_EQ(heard, std::vector<bool>{true});
        EXPECT_TRUE(requests().empty()) << "the press itself shows nothing";
        // The lines arrive while the finger rests.
        showHoldTips({"迟到的", "两行"});
        EXPECT_EQ(boxLines(), (std::vector<std::string>{"hintMsg1", "hintMsg2"}));
        c.finish();
        EXPECT_EQ(heard, (std::vector<bool>{true, false}));
        EXPECT_EQ(requests(),
                  (std::vector<HoldHelpRequest>{{"tips", true, nlohmann::json({"迟到的", "两行"})}, closed}));
        EXPECT_EQ(requestsAtCall, (std::vector<std::size_t>{0, 1})) << "the close comes after the false call";
        EXPECT_TRUE(boxLines().empty());
        EXPECT_EQ(d.activeTouchCount(), 0u);
    }
}

// A control that goes while the finger rests on it (its screen closed) takes the tips with it; a
// control that went after its touch ended, or one never pressed, closes nothing.
TEST_F(HoldHelpTest, AControlReleasedWhileHeldClosesTheTips) {
    bindHoldTips(help, std::vector<std::string>{"规则"});
    auto& d = host::TouchDispatcher::shared();
    const HoldHelpRequest closed{"all", false, nullptr};
    d.touchBegan(1, onHelp());
    ASSERT_EQ(boxLines(), std::vector<std::string>{"hintMsg1"});
    events.clear();
    help->removeFromParent();
    EXPECT_EQ(requests(), std::vector<HoldHelpRequest>{closed});
    EXPECT_TRUE(boxLines().empty());
    d.touchEnded(1, onHelp());
    EXPECT_EQ(requests(), std::vector<HoldHelpRequest>{closed}) << "the lifted finger closes nothing more";
    EXPECT_EQ(d.activeTouchCount(), 0u);

    for (bool pressed : {true, false}) {
        SCOPED_TRACE(pressed ? "pressed and lifted" : "never pressed");
        auto other = host::Widget::create();
        other->setContentSize({80, 40});
        other->setPosition(100, 100);
        scene->addChild(other);
        bindHoldTips(other, std::vector<std::string>{"规则"});
        if (pressed) {
            d.touchBegan(1, onHelp());
            d.touchEnded(1, onHelp());
        }
        events.clear();
        other->removeFromParent();
        EXPECT_TRUE(requests().empty());
    }
}

} // namespace hold_help_test
