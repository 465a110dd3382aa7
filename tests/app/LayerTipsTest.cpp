/*
 * Drives LayerTips from outside, by dispatching tips requests as events on NetClient, then reads
 * the result from the layer, from LayerTips::state() and from what reaches a peer socket. The two
 * tips widgets live on between requests, so many checks compare a widget with the one held
 * earlier. Each test starts with two weapons and one material configured, and the layer already in
 * the scene. The order of requests matters, because later ones refill widgets and replace the
 * stored callback.
 */
#include "ItemTipsFixture.h"

#include "support/GamePeer.h"
#include "support/Polling.h"

namespace layer_tips_test {

using namespace itemtest;

struct Layer : ItemTipsFixture {
    Layer() {
        layer = LayerTips::init();
        scene->addChild(layer, LayerTips::kZOrder);
        equip(kWeapon);
        equip(kWeapon2);
        cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
        events.clear();
    }
    void ask(TipsRequest r) { NetClient.dispatchEvent(r.toEvent()); }
    static TipsRequest req(std::optional<int> typeId, bool visible = true) {
        TipsRequest r;
        r.visible = visible;
        r.typeId = typeId;
        return r;
    }
    // Locks the pointer in the state, so the result is null until a request has needed this
    // widget. Comparing a later result with an earlier one shows whether the widget was reused.
    static host::WidgetPtr equipTips() { return LayerTips::state().equipTips.lock(); }
    static host::WidgetPtr propsTips() { return LayerTips::state().propsTips.lock(); }
    host::WidgetPtr layer;
};

TEST_F(Layer, ShowsKeepsAndHides) {
    EXPECT_EQ(layer->getName(), "layerTips");
    EXPECT_FALSE(layer->isVisible());
    EXPECT_TRUE(layer->isSwallowTouches());
    ask(req(kWeapon));
    auto e = equipTips();
    ASSERT_TRUE(e);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->getParent(), layer.get());
    EXPECT_EQ(e->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
    // With neither position nor anchor in the request, the tips are centred on 960, 540.
    EXPECT_EQ(e->getPosition(), (host::Vec2{960, 540}));

    ask(req(kStuff));
    auto p = propsTips();
    ASSERT_TRUE(p);
    EXPECT_TRUE(e->isVisible()) << "a props request leaves the equipment tips as they are";
    ask(req(kWeapon2));
    EXPECT_EQ(equipTips(), e) << "kept and refilled";
    EXPECT_EQ(tipsFields(e)->typeId, kWeapon2);

    // No configuration: nothing changes.
    ask(req(999));
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(tipsFields(e)->typeId, kWeapon2);

    // visible true without a type id is a hide request, as is visible false.
    ask(req(std::nullopt));
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(e->isVisible());
    EXPECT_FALSE(p->isVisible());
    // Shown again first, so that the next line tests visible false with a valid type id on a layer
    // that is really open.
    ask(req(kWeapon));
    ask(req(kWeapon, false));
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(equipTips(), e);
}

TEST_F(Layer, EveryOpeningAsksForTheSuitThenReportsTheGuideStep) {
    testsupport::GamePeer peer;
    bool up = false;
    sockets.startSocketAsync("127.0.0.1", peer.port(), [&](bool ok) { up = ok; });
    // The connection comes up asynchronously; requests sent before it is up could not be counted
    // on to reach the peer.
    ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return up; }));
    own(5, kWeapon);
    auto r = req(kStuff);
    r.itemPos = 5; // the own item's kind chooses the widget; the request's type goes to the server
    ask(r);
    ask(req(4242)); // no configuration: both requests go out all the same
    // Two openings with two messages each make four.
    ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return peer.messageCount() >= 4; }));
    std::vector<std::pair<std::string, std::string>> got;
    for (auto m : peer.messages()) {
        EXPECT_EQ(m.readUShort(), NetProtocol::cReqPushScriptTable);
        std::string path = m.readString();
        got.emplace_back(path, m.readString());
    }
    using P = std::pair<std::string, std::string>;
    // The order within an opening is fixed: suit first, guide second. The first TypeID is the
    // requested kStuff, although the item at position 5 is a weapon.
    EXPECT_EQ(got, (std::vector<P>{
                       P{"gui.StepTZ.handlePanelData", R"({"btn":"openbg","TypeID":80101})"},
                       P{"gui.constraintGuidance.handlePanelData", R"({"actionid":"check","index":10})"},
                       P{"gui.StepTZ.handlePanelData", R"({"btn":"openbg","TypeID":4242})"},
                       P{"gui.constraintGuidance.handlePanelData", R"({"actionid":"check","index":10})"},
                   }));
    // kStuff alone would have opened the props tips; the weapon owned at position 5 opened the
    // equipment tips instead.
    EXPECT_TRUE(equipTips());
    EXPECT_FALSE(propsTips());
    sockets.stopSocket();
}

TEST_F(Layer, TapClosesAndRunsTheHideCallbackOnce) {
    int hidden = 0;
    auto r = req(kWeapon);
    r.hideCallBack = [&] { ++hidden; };
    ask(r);
    // The callback stored by the request before is still pending here, so a count of 0 shows that
    // hiding by request skips it.
    ask(req(kWeapon, false));
    EXPECT_EQ(hidden, 0) << "a hide request runs no callback";
    ask(r);
    tapAt({5, 5});
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(equipTips()->isVisible());
    EXPECT_EQ(hidden, 1);
    // Closing a second time finds no callback left to run.
    LayerTips::close();
    EXPECT_EQ(hidden, 1) << "only once";

    // A later request without a callback clears the stored one.
    ask(r);
    ask(req(kWeapon));
    tapAt({5, 5});
    EXPECT_EQ(hidden, 1);
}

TEST_F(Layer, PlacementAnchorsAndTheComparisonShift) {
    auto r = req(kWeapon);
    r.tipsPos = host::Vec2{960, 1080 * 0.47f};
    r.tipsAnchorPoint = host::Vec2{0, 1};
    ask(r);
    auto e = equipTips();
    EXPECT_EQ(e->getAnchorPoint(), (host::Vec2{0, 1}));
    EXPECT_EQ(e->getPosition(), (host::Vec2{960, 1080 * 0.47f}));
    // The explicit anchor point is dropped so that the alignment alone decides: right bottom gives
    // 1, 0.
    r.tipsAnchorPoint.reset();
    r.tipsAnchorAlign = static_cast<int>(LayerTips::Align::RightBottom);
    ask(r);
    EXPECT_EQ(e->getAnchorPoint(), (host::Vec2{1, 0}));
    // A number outside the known alignments falls back to the middle anchor.
    r.tipsAnchorAlign = 77;
    ask(r);
    EXPECT_EQ(e->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));

    // With the worn item beside them the tips stand one width from the left edge.
    own(5, kWeapon);
    // The comparison needs a worn item to stand beside the tips, here the second weapon in the
    // weapon position.
    own(Const::ITEM_WEAPON_POSITION, kWeapon2);
    auto c = req(kWeapon);
    c.itemPos = 5;
    c.compare = true;
    c.tipsPos = host::Vec2{100, 300};
    ask(c);
    const float w = e->getContentSize().width;
    // The left edge stands at w and the anchor is in the middle, so x is w plus half of w: a width
    // of 400 would give 600. The requested x of 100 is overridden, while the y of 300 is kept.
    EXPECT_EQ(e->getPositionX(), w + 0.5f * w);
    EXPECT_EQ(e->getPositionY(), 300);
}

TEST_F(Layer, ButtonsCloseTheTips) {
    own(5, kStuff, 3);
    auto r = req(kStuff);
    r.itemPos = 5;
    r.tipsType = Const::TIPS_TYPE::BAG;
    ask(r);
    auto p = propsTips();
    ASSERT_TRUE(p->isVisible());
    auto use = in<host::Button>(p, "btn_tips_use");
    ASSERT_TRUE(use->isVisible());
    tapCentre(use);
    EXPECT_FALSE(layer->isVisible()) << "the button took the tap, then closed the tips";
    // Reads two integers of the last request: the item's position, then its type id. The request
    // has gone out even though the tips are closed by now.
    Req sent = lastReq(2);
    EXPECT_EQ(sent.id, NetProtocol::cReqBagUseItem);
    EXPECT_EQ(sent.ints, (std::vector<int32_t>{5, kStuff}));
}

TEST_F(Layer, TheGuideFindsTheMainButtonUnderTheLayer) {
    own(5, kStuff);
    auto r = req(kStuff);
    r.itemPos = 5;
    r.tipsType = Const::TIPS_TYPE::BAG;
    ask(r);
    EXPECT_TRUE(layer->findByName("btn_tips_use"));
}

TEST_F(Layer, UndecodableRequestsShowNothing) {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_TIPS, {{"visible", "yes"}, {"typeId", kWeapon}}));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_TIPS, {{"visible", true}, {"typeId", "x"}}));
    // 1e300 is a number but fits no int, so it is refused like the text before it.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_TIPS, {{"visible", true}, {"typeId", 1e300}}));
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(equipTips());
    // The required fields are sound and only the optional ones are malformed: a text position, a
    // point without numbers, a null anchor and an int in place of the callback. They count as
    // absent, so the tips still open, at the default place.
    NotifyEvent odd(
        Notify::EVENT_HANDLE_TIPS,
        {{"visible", true}, {"typeId", kWeapon}, {"itemPos", "5"}, {"tipsPos", {{"x", "a"}}}, {"tipsAnchor", nullptr}});
    odd.setRef("hideCallBack", 42);
    NetClient.dispatchEvent(odd);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(equipTips()->getPosition(), (host::Vec2{960, 540}));
}

} // namespace layer_tips_test
