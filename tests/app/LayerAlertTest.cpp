/*
 * Drives the alert layer through notify events and checks the widgets and events that come back. A
 * request names a dialog kind in panel and opens or closes it with visible; the other fields carry
 * texts and callbacks. The tests reach the dialogs through weak references in LayerAlert::state(),
 * and the fixture's recorder collects the events sent meanwhile. Because recorded events pile up,
 * a test clears them before the step whose events it wants to count.
 */
#include "app/layers/LayerAlert.h"
#include "app/ui/UIRichLabel.h"
#include "host/Button.h"
#include "host/ListView.h"
#include "host/Text.h"

#include "UtilWidgetFixture.h"

namespace layer_alert_test {

// Puts the layer into the scene, steps a frame and then drops the events recorded so far, so that
// a test counts what its own requests cause.
struct Alert : utiltest::UtilWidgetFixture {
    Alert() {
        layer = LayerAlert::init();
        scene->addChild(layer, 110);
        frames(1);
        events.clear();
    }
    // NetClient is global; a queue left in msgMid would reach the next test.
    ~Alert() override { NetClient.msgMid.reset(); }

    // The tests read the dialogs right after this with no frame step, so a request has to be
    // handled within the dispatch.
    void ask(NotifyEvent e) { NetClient.dispatchEvent(e); }
    NotifyEvent request(const std::string& kind, bool visible) {
        return NotifyEvent(Notify::EVENT_PANEL_ON_ALERT, {{"panel", kind}, {"visible", visible}});
    }
    void tap(const host::NodePtr& w) { utiltest::tapThrough(w); }
    host::WidgetPtr dialog(const std::weak_ptr<host::Widget>& w) { return w.lock(); }
    host::NodePtr backdrop() { return LayerAlert::state().backdrop.lock(); }
    // Lists the visible flags of the recorded backdrop events in order; a missing flag counts as
    // true.
    std::vector<bool> backdropRequests() {
        std::vector<bool> out;
        for (auto& e : named(Notify::EVENT_HANDLE_ALL_TRANSLUCENTBG))
            out.push_back(e.get<bool>("visible", true));
        return out;
    }
    static std::vector<std::string> itemNames(const host::ListViewPtr& list) {
        std::vector<std::string> out;
        for (auto& i : list->getItems())
            out.push_back(i->getName());
        return out;
    }

    host::WidgetPtr layer;
};

TEST_F(Alert, HintShowsItsLinesAndItsButtonRunsTheCallbackThenCloses) {
    int started = 0;
    auto r = request("hint", true);
    r.set("lblAlert1", "标题").set("lblAlert2", "一行");
    r.setRef("startCallBack", LayerAlert::StartCallBack([&] { ++started; }));
    ask(r);
    auto hint = dialog(LayerAlert::state().hint);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->getParent(), backdrop().get());
    EXPECT_TRUE(hint->isVisibleInTree());
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(hint->findByName("lblAlert1"))->getString(), "标题");
    auto list = std::dynamic_pointer_cast<host::ListView>(hint->findByName("listAlert2"));
    ASSERT_TRUE(list);
    // A plain string makes one line; the array further down makes one per element, named hintMsg1
    // upwards.
    EXPECT_EQ(itemNames(list), std::vector<std::string>{"hintMsg1"});
    auto btn = std::dynamic_pointer_cast<host::Button>(hint->findByName("btnAlert"));
    EXPECT_EQ(btn->getTitleText(), "朕知道了");
    // Opening a hint asks for the panel backdrops to go (false); closing it by the button asks for
    // them back (true).
    EXPECT_EQ(backdropRequests(), std::vector<bool>{false});

    auto r2 = request("Hint", true);
    r2.set("lblAlert2", nlohmann::json::array({"a", "b", "c"})).set("alertTitle", "好");
    ask(r2);
    EXPECT_EQ(dialog(LayerAlert::state().hint), hint) << "built once, then reused";
    EXPECT_EQ(itemNames(list), (std::vector<std::string>{"hintMsg1", "hintMsg2", "hintMsg3"}));
    EXPECT_EQ(btn->getTitleText(), "好");
    EXPECT_EQ(list->getItems()[0]->getContentSize().width, list->getContentSize().width);

    events.clear();
    tap(btn);
    EXPECT_EQ(started, 0) << "the later request replaced the callback";
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(backdrop()->isVisible());
    EXPECT_EQ(backdropRequests(), std::vector<bool>{true});

    // Sending the first request again brings its callback back, so this tap is the one that
    // counts.
    ask(r);
    tap(hint->findByName("btnAlert"));
    EXPECT_EQ(started, 1);
}

TEST_F(Alert, TapOnTheBackdropClosesEveryDialogWithoutCallbacks) {
    int called = 0;
    auto r = request("hint", true);
    r.setRef("startCallBack", LayerAlert::StartCallBack([&] { ++called; }));
    ask(r);
    auto tips = request("tips", true);
    tips.set("infoTable", "x").set("bgVisible", true);
    ask(tips);
    ASSERT_TRUE(backdrop()->isVisible());
    events.clear();
    // A corner of the screen, outside every dialog.
    auto& t = host::TouchDispatcher::shared();
    t.touchBegan(1, backdrop()->convertToWorldSpace({5, 5}));
    t.touchEnded(1, backdrop()->convertToWorldSpace({5, 5}));
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(dialog(LayerAlert::state().hint)->isVisible());
    EXPECT_FALSE(dialog(LayerAlert::state().tips)->isVisible());
    EXPECT_FALSE(backdrop()->isVisible());
    // Two dialogs closed, yet a single request went out.
    EXPECT_EQ(backdropRequests(), std::vector<bool>{true});
}

TEST_F(Alert, EditboxClosesBeforeItsCallbackWhichGetsTheText) {
    std::vector<std::string> got;
    // Starts as true, so false afterwards proves that the callback ran and found the dialog
    // closed.
    bool openWhenCalled = true;
    auto r = request("editbox", true);
    r.set("lblConfirm", "输入名字").set("placehold", "first");
    r.setRef("confirmCallBack", LayerAlert::ConfirmCallBack([&](const std::string& s) {
                 got.push_back(s);
                 openWhenCalled = dialog(LayerAlert::state().editbox)->isVisible();
             }));
    ask(r);
    auto box = LayerAlert::state().editText.lock();
    ASSERT_TRUE(box);
    auto dlg = dialog(LayerAlert::state().editbox);
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(dlg->findByName("lblConfirm"))->getString(), "输入名字");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Button>(dlg->findByName("btnConfirm"))->getTitleText(), "是");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Button>(dlg->findByName("btnCancel"))->getTitleText(), "否");
    EXPECT_EQ(box->getPosition(), (host::Vec2{60, 120}));
    tap(dlg->findByName("btnConfirm"));
    EXPECT_FALSE(openWhenCalled);
    // Typed text reaches the callback; the next request empties the box.
    auto r2 = r;
    // The copy keeps the confirm callback of r. Its new placeholder has no effect: the box still
    // shows the one from its first request.
    r2.set("placehold", "second").set("confirmTitle", "确定");
    ask(r2);
    EXPECT_EQ(box->getPlaceHolder(), "first");
    box->setText("张三");
    tap(dlg->findByName("btnConfirm"));
    // The empty string comes from the first confirm, tapped before anything was typed.
    EXPECT_EQ(got, (std::vector<std::string>{"", "张三"}));

    int cancelled = 0;
    auto r3 = request("editbox", true);
    r3.setRef("cancelCallBack", LayerAlert::CancelCallBack([&] { ++cancelled; }));
    ask(r3);
    EXPECT_EQ(box->getText(), "");
    tap(dlg->findByName("btnCancel"));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(Alert, TipsBoxGrowsWithItsLinesAndNeverHidesPanelBackdrops) {
    auto r = request("tips", true);
    r.set("infoTable", nlohmann::json::array({"1", "2", "3", "4", "5"}));
    ask(r);
    auto tips = dialog(LayerAlert::state().tips);
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->getParent(), layer.get());
    EXPECT_FALSE(backdrop()->isVisible());
    auto list = std::dynamic_pointer_cast<host::ListView>(tips->findByName("tipsList"));
    ASSERT_EQ(list->getItems().size(), 5u);
    float total = 0;
    // A margin is counted for each line, the last included; the list then adds 10 and the
    // background 50 to the same sum.
    for (auto& i : list->getItems())
        total += i->getContentSize().height + list->getItemsMargin();
    EXPECT_GT(total, 0);
    EXPECT_FLOAT_EQ(list->getContentSize().height, total + 10);
    EXPECT_FLOAT_EQ(tips->findByName("tipsInfoBg")->getContentSize().height, total + 50);
    EXPECT_TRUE(backdropRequests().empty());

    auto withBg = request("tips", true);
    withBg.set("bgVisible", true);
    // Without infoTable the request clears the old lines.
    ask(withBg);
    EXPECT_TRUE(backdrop()->isVisible());
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_FLOAT_EQ(list->getContentSize().height, total + 10) << "sizes stay without lines";
    // Drawing order: backdrop, message layer, tips box.
    auto msg = LayerAlert::state().msgLayer.lock();
    EXPECT_LT(backdrop()->getLocalZOrder(), msg->getLocalZOrder());
    EXPECT_LT(msg->getLocalZOrder(), tips->getLocalZOrder());
}

TEST_F(Alert, WelcomeStartsTheGuideAfterThreeSecondsUnlessClosed) {
    ask(request("welcome", true));
    auto welcome = dialog(LayerAlert::state().welcome);
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(welcome->findByName("welcome_bg"));
    // 2.9 s is just short of the 3 s delay, and 2.9 + 0.2 = 3.1 s is just past it.
    seconds(2.9);
    EXPECT_TRUE(named(Notify::EVENT_SHOW_GUIDE).empty());
    seconds(0.2);
    ASSERT_EQ(named(Notify::EVENT_SHOW_GUIDE).size(), 1u);
    EXPECT_EQ(named(Notify::EVENT_SHOW_GUIDE)[0].get<int>("lv"), 1);

    events.clear();
    ask(request("welcome", true));
    seconds(1);
    // Closing after 1 s must also stop the pending guide: 1 + 3 = 4 s pass in total, more than the
    // delay.
    ask(request("all", false));
    seconds(3);
    EXPECT_TRUE(named(Notify::EVENT_SHOW_GUIDE).empty());
    EXPECT_FALSE(welcome->isVisible());
}

TEST_F(Alert, KindsWithoutDialogsAndTheAllKind) {
    ask(request("hint", true));
    events.clear();
    ask(request("all", true));
    EXPECT_TRUE(dialog(LayerAlert::state().hint)->isVisible()) << "all with visible true closes nothing";
    EXPECT_EQ(backdropRequests(), std::vector<bool>{false});
    events.clear();
    // A kind without a dialog still sends the backdrop request.
    ask(request("buy", true));
    ask(request("HINT", true));
    EXPECT_EQ(backdropRequests(), (std::vector<bool>{false, false}));
    events.clear();
    // Closing by request sends no backdrop event, unlike closing by the button or by a tap on the
    // backdrop.
    ask(request("hint", false));
    EXPECT_FALSE(dialog(LayerAlert::state().hint)->isVisible());
    EXPECT_FALSE(backdrop()->isVisible());
    EXPECT_TRUE(backdropRequests().empty());
}

TEST_F(Alert, AttrPlusFloatsOnTheMessageLayerAndListenersGoWithTheLayer) {
    auto msgLayer = LayerAlert::state().msgLayer.lock();
    ASSERT_TRUE(msgLayer);
    const size_t before = msgLayer->getChildrenCount();
    NetClient.msgMid = std::deque<std::string>{"+攻击:5"};
    ask(NotifyEvent(Notify::EVENT_MAIN_ATTR_PLUS, {{"firstInQueue", true}}));
    EXPECT_EQ(msgLayer->getChildrenCount(), before + 1) << "the rise floats on the message layer";
    layer->removeFromParent();
    // The first text is still queued after it floated, so this one makes two, the count checked
    // below.
    NetClient.msgMid->push_back("+防御:3");
    ask(NotifyEvent(Notify::EVENT_MAIN_ATTR_PLUS));
    ask(request("hint", true));
    EXPECT_EQ(NetClient.msgMid->size(), 2u) << "no listener is left to float it";
    EXPECT_EQ(NetClient.listenerCount(Notify::EVENT_PANEL_ON_ALERT), 1u) << "only the fixture's recorder";
}

TEST_F(Alert, InitDiscardsTheDialogsOfThePreviousSceneAndExitForgetsThem) {
    ask(request("hint", true));
    auto old = dialog(LayerAlert::state().hint);
    ASSERT_TRUE(old);
    layer->removeFromParent();
    layer = LayerAlert::init();
    scene->addChild(layer, 110);
    // old still owns the previous hint, so an empty lock here means that init cleared the
    // reference, not that the widget died.
    EXPECT_FALSE(LayerAlert::state().hint.lock());
    ask(request("hint", true));
    EXPECT_NE(dialog(LayerAlert::state().hint), old);
    // The test still holds the layer, so the empty reference afterwards is the work of exit.
    LayerAlert::exit();
    EXPECT_FALSE(LayerAlert::state().layer.lock());
    LayerAlert::handleAlertClose(); // nothing left to hide
}

} // namespace layer_alert_test
