/*
 * Three fixtures drive HUD parts through events and pushes: the progress bar and pass stars at the
 * top centre, a preview that is built on first need, and a row of cards that can be folded away.
 * The timed checks sit just before and just after the moment a change is due. What a tap or a
 * callback sends to the server script is read back with lastScript.
 */
#include "HudFixture.h"

#include "app/ui/UIFuncPreview.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UITopCenter.h"
#include "app/ui/UIWanfaTips.h"

namespace hud_top_test {

using nlohmann::json;

using hudtest::tap;

struct TopCentre : hudtest::HudFixture {
    // root is declared below, but its initialiser runs before this body, so the part exists when
    // init_ui gets it.
    TopCentre() { UITopCenter::init_ui(root); }
    host::WidgetPtr root = part("TCPart");
    void start(json fields) { UITopCenter::showProgressBar(NotifyEvent(Notify::EVENT_START_PROGRESS, fields)); }
};

TEST_F(TopCentre, TheBarFillsOverTheGivenTimeThenHides) {
    auto bg = w(root, "progress_bar_bg");
    auto bar = w<UILoadingBar>(root, "progress_bar");
    EXPECT_FALSE(bg->isVisible());
    start({{"time", 5}, {"info", "采集中"}});
    EXPECT_TRUE(NetClient.m_bCollecting);
    EXPECT_TRUE(bg->isVisible());
    // 4.9 seconds and then 0.2 more lie on both sides of the 5 second fill. The bar goes back to 0
    // as it hides.
    seconds(4.9);
    EXPECT_TRUE(bg->isVisible());
    EXPECT_GT(bar->getValue(), 90);
    seconds(0.2);
    EXPECT_FALSE(bg->isVisible());
    EXPECT_EQ(bar->getValue(), 0);
    // Without a time (or with 0) the earlier fill time holds.
    start({{"time", 0}});
    seconds(4.9);
    EXPECT_TRUE(bg->isVisible());
    seconds(0.2);
    EXPECT_FALSE(bg->isVisible());
}

TEST_F(TopCentre, AStopEventHidesAtOnceAndResetsTheBar) {
    start({{"time", 5}, {"info", "x"}});
    seconds(2);
    UITopCenter::hideProgressBar();
    EXPECT_FALSE(w(root, "progress_bar_bg")->isVisible());
    EXPECT_EQ(w<UILoadingBar>(root, "progress_bar")->getValue(), 0);
    EXPECT_FALSE(w(root, "img_lbl_tip")->getActionByTag(UITopCenter::kBlinkTag));
    // By now 6 seconds have passed since the start, more than the fill time of 5, and the bar
    // stays hidden. Hiding does not clear m_bCollecting, so a caller cannot rely on it for that.
    seconds(4);
    EXPECT_FALSE(w(root, "progress_bar_bg")->isVisible());
    EXPECT_TRUE(NetClient.m_bCollecting);
}

TEST_F(TopCentre, PassStarsHide36SecondsAfterTheLastPush) {
    auto layer = w(root, "layerPassStar");
    push("showPassStar", json{{"passStar", 2}});
    seconds(1);
    push("showPassStar", json{{"passStar", 2}});
    EXPECT_TRUE(w(root, "img_star2")->isVisible());
    EXPECT_FALSE(w(root, "img_star3")->isVisible());
    // This is 4.5 seconds after the first push but 3.5 after the second. The layer is still there
    // and goes before 3.7, so the second push restarted the wait.
    seconds(3.5);
    EXPECT_TRUE(layer->isVisible());
    seconds(0.2);
    EXPECT_FALSE(layer->isVisible());
    push("showPassStar", std::string("nope"));
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(TopCentre, TheTownReturnGoesOutFromTheButtonTitledConfirm) {
    push("PanelApotheosizetk", std::string("{}"));
    auto tips = named(Notify::EVENT_SHOW_TIPS);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].get<std::string>("str"), "confirm");
    EXPECT_EQ(tips[0].get<std::string>("btnCancel"), "确定");
    EXPECT_EQ(tips[0].get<std::string>("btnConfirm"), "取消");
    // The captions are crossed with the slots: the button reading 确定 is in the cancel slot, so the
    // action hangs on cancelCallBack and confirmCallBack stays empty.
    const auto* cancel = tips[0].ref<std::function<void()>>("cancelCallBack");
    ASSERT_TRUE(cancel);
    EXPECT_FALSE(tips[0].ref<std::function<void()>>("confirmCallBack"));
    (*cancel)();
    EXPECT_EQ(lastScript(),
              std::make_pair(std::string("gui.PanelBag.handlePanelData"), json{{"actionid", "useRandomhuicheng"}}));
}

struct FuncPreview : hudtest::HudFixture {};

TEST_F(FuncPreview, BuiltOnFirstNeedAndANullIconChangesOnlyTheLevel) {
    UIFuncPreview::init(scene);
    // Without a stored push, init builds nothing. The first event with visible true creates the
    // view, and the later ones change that same view.
    EXPECT_FALSE(UIFuncPreview::view());
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_FUNC_PREVIEW,
                                        {{"visible", true}, {"data", {{"level", 2}, {"pushicon", "wing"}}}}));
    auto v = UIFuncPreview::view();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->getLocalZOrder(), 10);
    EXPECT_EQ(w<host::ImageView>(v, "word_func_level")->getTextureName(), "word_func_level_2");
    EXPECT_EQ(w(v, "img_func_icon")->getScale(), 0.7f);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_FUNC_PREVIEW,
                                        {{"visible", true}, {"data", {{"level", 3}, {"pushicon", "null"}}}}));
    EXPECT_EQ(w<host::ImageView>(v, "word_func_level")->getTextureName(), "word_func_level_3");
    // Level 9 comes with an icon name that holds a path, and the level picture stays at 3. An icon
    // named "null" is different, as the level still changes with it.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_FUNC_PREVIEW,
                                        {{"visible", true}, {"data", {{"level", 9}, {"pushicon", "../x"}}}}));
    EXPECT_EQ(w<host::ImageView>(v, "word_func_level")->getTextureName(), "word_func_level_3");
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_FUNC_PREVIEW, {{"visible", false}}));
    EXPECT_FALSE(v->isVisible());
}

TEST_F(FuncPreview, ANewSceneShowsTheLastPushAtOnce) {
    // Stored before init, so init finds it and builds the view without waiting for an event.
    NetClient.mFuncPreview = {{"visible", true}, {"data", {{"level", 1}}}};
    UIFuncPreview::init(scene);
    ASSERT_TRUE(UIFuncPreview::view());
    EXPECT_TRUE(UIFuncPreview::view()->isVisible());
}

struct Cards : hudtest::HudFixture {
    Cards() { UIWanfaTips::init_ui(root); }
    host::WidgetPtr root = part("PanelWanfaTips");
    void cards(int n) {
        json data = json::array();
        for (int k = 1; k <= n; ++k)
            data.push_back({{"icon", "wanfa" + std::to_string(k)}, {"wday", k}, {"id", 100 + k}});
        push("PanelWanfa", json{{"cmd", "openOrClose"}, {"data", data}});
    }
    std::vector<float> xs() {
        std::vector<float> out;
        for (const auto& c : UIWanfaTips::cardRow()->getChildren())
            if (c)
                out.push_back(c->getPositionX());
        return out;
    }
    host::WidgetPtr card(size_t k) {
        return std::dynamic_pointer_cast<host::Widget>(UIWanfaTips::cardRow()->getChildren().at(k));
    }
};

TEST_F(Cards, AsksOnceAndLaysTheCardsOutLeftwards) {
    EXPECT_EQ(lastScript(),
              std::make_pair(std::string("gui.PanelWanfa.onPanelData"), json{{"actionid", "openOrClose"}}));
    EXPECT_FALSE(root->isVisible());
    cards(3);
    EXPECT_TRUE(root->isVisible());
    // Places run to the left from 80 in steps of 210. Closing the second card moves the third to
    // -130 with its own id, so the same child index then sends tag 103.
    EXPECT_EQ(xs(), std::vector<float>({80, -130, -340}));
    tap(w(card(1), "enterBtn"));
    EXPECT_EQ(lastScript().second, json({{"actionid", "entermap"}, {"index", 2}, {"tag", 102}}));
    tap(w(card(1), "Button_close"));
    EXPECT_EQ(xs(), std::vector<float>({80, -130}));
    tap(w(card(1), "enterBtn"));
    EXPECT_EQ(lastScript().second["tag"], 103);
}

TEST_F(Cards, ClosingTheLastCardHidesThePartUntilTheNextPush) {
    cards(1);
    tap(w(card(0), "Button_close"));
    EXPECT_FALSE(root->isVisible());
    cards(2);
    EXPECT_TRUE(root->isVisible());
    EXPECT_TRUE(UIWanfaTips::cardsOut());
    // An empty list under another cmd leaves both cards in place. Under openOrClose, data that is
    // not an array hides the part.
    push("PanelWanfa", json{{"cmd", "fresh"}, {"data", json::array()}});
    EXPECT_EQ(UIWanfaTips::cardCount(), 2u);
    push("PanelWanfa", json{{"cmd", "openOrClose"}, {"data", "x"}});
    EXPECT_FALSE(root->isVisible());
}

TEST_F(Cards, FoldingSlidesEachCardLongerThanTheOneBefore) {
    cards(4);
    auto arrow = w<host::ImageView>(root, "img_bru_arrow_left");
    EXPECT_EQ(arrow->getTextureName(), "img_bru_arrow_right");
    UIWanfaTips::jiantouClick();
    EXPECT_EQ(arrow->getTextureName(), "img_bru_arrow_left");
    EXPECT_FALSE(UIWanfaTips::cardsOut());
    // At 0.05 s the first card has arrived; at 0.07 s it is hidden, the fourth still slides.
    seconds(0.05);
    // The fold point is x 150. The first card has 70 to go from 80, the fourth 700 from 80 - 3 *
    // 210 = -550, and it still slides when the first is already hidden.
    EXPECT_EQ(card(0)->getPositionX(), 150);
    EXPECT_TRUE(card(0)->isVisible());
    seconds(0.034);
    EXPECT_FALSE(card(0)->isVisible());
    EXPECT_TRUE(card(3)->isVisible());
    EXPECT_NE(card(3)->getPositionX(), 150);
    seconds(0.12);
    EXPECT_FALSE(card(3)->isVisible());
    // A push while folded puts the cards out again.
    cards(2);
    EXPECT_TRUE(UIWanfaTips::cardsOut());
    EXPECT_EQ(arrow->getTextureName(), "img_bru_arrow_right");
}

} // namespace hud_top_test
