// Asynchronous texture and atlas loads with guard nodes, textures on demand, the widget
// overrides and items on the ground.
#include "GameEventFixture.h"

#include "app/config/ItemConfig.h"
#include "app/zuvek/GameColourRules.h"
#include "core/CacheManager.h"
#include "core/Downloader.h"
#include "core/ScriptEvents.h"
#include "core/SpriteFrameManager.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "support/FakeTransport.h"

#include <map>

namespace game_event_load_test {

using testsupport::FakeTransport;

// Adds a fake download transport to the loaded callback layer. Its files map plays the server, its
// open list holds the requests still waiting, and nothing arrives until a test calls answerAll, so
// a test can act while a download is under way.
class GameEventLoad : public GameEventFixture {
protected:
    void SetUp() override {
        // The base set-up resets the core, so the transport is installed after it.
        GameEventFixture::SetUp();
        transport = std::make_shared<FakeTransport>();
        core::Downloader::getInstance().setTransport(transport);
    }
    // A guard has to sit on the running scene, because leaving the scene is what cancels its
    // callback.
    host::NodePtr guardNode() {
        auto n = host::Node::create();
        scene->addChild(n);
        return n;
    }
    std::shared_ptr<FakeTransport> transport;
};

TEST_F(GameEventLoad, TextureCallbackRunsOnceAndNeverForAGoneOrExitedGuard) {
    writePng("pic/a.png");
    std::vector<std::string> got;
    auto cb = [&](const std::string& p, const core::TexturePtr& t) {
        EXPECT_TRUE(t);
        got.push_back(p);
    };
    auto alive = guardNode(), released = guardNode(), exited = guardNode();
    // True means the file is on the device and its load has been queued; a file that must be
    // fetched first gives false.
    EXPECT_TRUE(asyncload_callback("pic/a.png", alive, cb));
    EXPECT_TRUE(asyncload_callback("pic/a.png", released, cb));
    EXPECT_TRUE(asyncload_callback("pic/a.png", exited, cb));
    EXPECT_TRUE(asyncload_callback("pic/a.png", nullptr, cb));
    // Both guards leave before any frame has run, so the loads finish only after the guards are
    // gone.
    released->removeFromParent();
    exited->removeFromParent(false); // leaves the tree but stays alive
    scene->addChild(exited);         // and comes back: the exit was seen
    frames(2);
    // Of four requests for one picture two call back: the guard still in place and the request
    // without a guard, which nothing can cancel.
    EXPECT_EQ(got, (std::vector<std::string>{"pic/a.png", "pic/a.png"}));
}

TEST_F(GameEventLoad, MissingTextureIsFetchedThenLoaded) {
    // The length is passed explicitly because the data contains zero bytes; without it the string
    // would end at the first one.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x03\0\0\0\x02", 24);
    transport->files["pic/far.png"] = png;
    int calls = 0;
    auto node = guardNode();
    EXPECT_FALSE(asyncload_callback("pic/far.png", node, [&](auto&, auto&) { ++calls; }));
    ASSERT_EQ(transport->open.size(), 1u);
    transport->answerAll();
    // Answering the transport only delivers the file. The texture load that follows needs frames
    // of its own before the callback runs.
    frames(3);
    EXPECT_EQ(calls, 1);

    // A failed fetch ends it; a guard released during the fetch gets nothing.
    EXPECT_FALSE(asyncload_callback("pic/none.png", node, [&](auto&, auto&) { ++calls; }));
    // pic/none.png is never put on the server, so its fetch fails, while pic/late.png arrives for
    // a guard that has already left. Neither raises the count above 1.
    transport->files["pic/late.png"] = png;
    auto gone = guardNode();
    EXPECT_FALSE(asyncload_callback("pic/late.png", gone, [&](auto&, auto&) { ++calls; }));
    gone->removeFromParent();
    transport->answerAll();
    frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(GameEventLoad, TextureListCallsBackOnceOrStopsAtAMissingFile) {
    for (const char* p : {"pic/1.png", "pic/2.png", "pic/3.png"})
        writePng(p);
    std::vector<size_t> calls;
    auto node = guardNode();
    // The callback gets the requested paths and a map of textures by path, and it runs once, when
    // the last of the three has arrived.
    asyncload_list({"pic/1.png", "pic/2.png", "pic/3.png"}, node,
                   [&](const std::vector<std::string>& paths, const std::map<std::string, core::TexturePtr>& t) {
                       EXPECT_EQ(paths.size(), 3u);
                       calls.push_back(t.size());
                   });
    frames(3);
    EXPECT_EQ(calls, (std::vector<size_t>{3}));

    // The second file is missing: the third is never asked for and the list never calls back.
    auto& cache = core::CacheManager::getInstance();
    // The cache still holds the pictures from the first part; emptying it makes the next list
    // start from nothing.
    cache.removeAllTextures();
    calls.clear();
    asyncload_list({"pic/1.png", "pic/missing.png", "pic/3.png"}, node, [&](auto&, auto&) { calls.push_back(99); });
    // The list is walked in order and stops at the first file not on the device: pic/1.png is
    // pending, pic/missing.png goes to the downloader and pic/3.png is not reached.
    EXPECT_EQ(cache.pendingCount(), 1u);
    ASSERT_EQ(transport->open.size(), 1u);
    EXPECT_EQ(transport->open[0].first, "pic/missing.png");
    frames(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(cache.getTextureForKey("pic/3.png"));
    // The first texture's extra reference was dropped: nothing else holds it.
    cache.removeUnusedTextures();
    EXPECT_FALSE(cache.getTextureForKey("pic/1.png"));

    // An empty list never calls back; neither does a list whose node goes before the arrivals.
    asyncload_list({}, node, [&](auto&, auto&) { calls.push_back(0); });
    asyncload_list({"pic/1.png"}, node, [&](auto&, auto&) { calls.push_back(1); });
    // The node leaves while pic/1.png is still loading, so the arrival finds no guard and the list
    // is dropped.
    node->removeFromParent();
    frames(3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(GameEventLoad, AtlasCallbacksRunOnceOnTheFirstReport) {
    write("uipic/Main.atlas", "frame a.png 0 0 4 4\n");
    std::vector<std::string> runs;
    auto node = guardNode(), gone = guardNode();
    asyncload_frames(
        "uipic/Main", ".png", [&](const std::string& a) { runs.push_back("1:" + a); }, node);
    asyncload_frames("uipic/Main", ".png", [&](const std::string& a) { runs.push_back("2:" + a); });
    asyncload_frames(
        "uipic/Main", ".png", [&](const std::string& a) { runs.push_back("3:" + a); }, gone);
    gone->removeFromParent();
    EXPECT_EQ(core::SpriteFrameManager::getInstance().pendingCount(), 3u); // asked every time
    frames(2);
    // Callbacks run in the order they were registered, and the third is skipped because its guard
    // has left the scene.
    EXPECT_EQ(runs, (std::vector<std::string>{"1:uipic/Main", "2:uipic/Main"}));
    EXPECT_TRUE(core::SpriteFrameManager::getInstance().hasSpriteFrame("a.png"));
    // Three loads were asked for, but the first report runs and forgets the callbacks waiting for
    // that atlas, so the later reports find nobody to call.
    EXPECT_EQ(GameEvent::pendingFrameAtlases(), 0u);
    // A report sent by hand acts like a repeated one: with no callbacks waiting it does nothing.
    core::ScriptEvents::getInstance().dispatchEvent(EVENT::SCRIPTEVENT_ASYNCLOAD_FRAMES, {std::string("uipic/Main")});
    EXPECT_EQ(runs.size(), 2u);

    asyncload_frames("uipic/Main", ".png", [&](const std::string&) { runs.push_back("late"); });
    // Drops the waiting callbacks only; frames are still run afterwards to show that the arriving
    // atlas calls nobody.
    clearFramesCallback();
    frames(2);
    EXPECT_EQ(runs.size(), 2u);

    writePng("uipic/Main.png");
    core::CacheManager::getInstance().addImage("uipic/Main.png");
    // The atlas is named without its extension, and the picture is found by joining the two parts,
    // so the frames and the texture uipic/Main.png both go.
    remove_frames("uipic/Main", ".png");
    EXPECT_FALSE(core::SpriteFrameManager::getInstance().hasSpriteFrame("a.png"));
    EXPECT_FALSE(core::CacheManager::getInstance().getTextureForKey("uipic/Main.png"));
}

TEST_F(GameEventLoad, ClickSoundsAndSafeLookups) {
    std::vector<std::string> clicks;
    // Plays a full touch on a widget. The fixed size of 100 by 100 gives it an area without a
    // picture, and the touch lands at (10, 10) inside it. The end of the touch is sent only if the
    // widget accepted the beginning.
    auto click = [&](const host::WidgetPtr& w) {
        w->setTouchEnabled(true);
        w->ignoreContentAdaptWithSize(false);
        w->setContentSize({100, 100});
        scene->addChild(w);
        host::Touch t;
        t.location = t.startLocation = t.previousLocation = w->convertToWorldSpace({10, 10});
        if (w->onTouchBegan(t))
            w->onTouchEnded(t);
    };
    auto close = host::Button::create();
    close->setName("panel_close");
    GameEvent::addClickEventListener(close, [&](host::Widget& w) {
        clicks.push_back(w.getName());
        EXPECT_EQ(sounds.back(), "sound/btnclose.mp3"); // the sound comes first
    });
    click(close);
    auto ok = host::Button::create();
    ok->setName("btn_ok");
    // A null listener is allowed, and the button still makes its sound.
    GameEvent::addClickEventListener(ok, nullptr);
    click(ok);
    auto image = host::ImageView::create();
    GameEvent::addClickEventListener(image, [&](host::Widget&) { clicks.push_back("image"); });
    click(image);
    // The sound follows from the widget: panel_close gets the closing sound, btn_ok the ordinary
    // click, and the image none, although its listener does run.
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound/btnclose.mp3", "sound/click.mp3"}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"panel_close", "image"}));

    // Released widgets: empty names and no lookups, with one crash report.
    std::vector<std::string> reports;
    GameEvent::links.reportError = [&](const std::string& m, const std::string& d) { reports.push_back(m + "|" + d); };
    auto panel = host::Widget::create();
    auto inner = host::Widget::create();
    inner->addChild(host::Node::create(), 0, "deep");
    panel->addChild(inner, 0, "inner");
    scene->addChild(panel);
    // The search goes below the direct children: deep sits inside inner.
    EXPECT_TRUE(GameEvent::getWidgetByName(panel, "deep"));
    EXPECT_EQ(GameEvent::getName(panel), "");
    panel->setName("p");
    EXPECT_EQ(GameEvent::getName(panel), "p");
    // The test still holds a pointer to the panel, yet after this call the lookups treat it as
    // gone, so a live pointer alone does not make a widget usable.
    panel->removeFromParent();
    EXPECT_EQ(GameEvent::getName(panel), "");
    EXPECT_EQ(GameEvent::getName(nullptr), "");
    EXPECT_FALSE(GameEvent::getWidgetByName(panel, "deep"));
    // Only the lookup by name reports. Asking a released or null widget for its name gives an
    // empty text silently.
    EXPECT_EQ(reports, (std::vector<std::string>{"parent widget is null|getWidgetByName:deep"}));

    // Labels take numbers and texts only; anchors need a point or two numbers.
    auto text = host::Text::create();
    text->setString("old");
    GameEvent::setString(text, core::Value());
    // Neither an empty value nor a boolean is turned into text, so the label keeps its old string.
    GameEvent::setString(text, core::Value(true));
    EXPECT_EQ(text->getString(), "old");
    GameEvent::setString(text, core::Value(int64_t(12)));
    EXPECT_EQ(text->getString(), "12");
    const host::Vec2 before = text->getAnchorPoint();
    // One missing coordinate cancels the whole change; the y of 0.5 is not applied alone.
    GameEvent::setAnchorPoint(text, std::nullopt, 0.5);
    EXPECT_EQ(text->getAnchorPoint().x, before.x);
    EXPECT_EQ(text->getAnchorPoint().y, before.y);
    GameEvent::setAnchorPoint(text, 0.0, 1.0);
    EXPECT_EQ(text->getAnchorPoint().y, 1);

    // Red dots come from the red-dot module and are hidden again here.
    auto btn = host::Button::create();
    // The link adds a dot only when none is there, so showing it twice leaves a single child.
    GameEvent::links.addRedPointToTarget = [](const host::WidgetPtr& w) {
        if (!w->getChildByName("redPoint"))
            w->addChild(host::Node::create(), 0, "redPoint");
    };
    GameEvent::setRedPointVisible(btn, true);
    GameEvent::setRedPointVisible(btn, true);
    EXPECT_EQ(btn->getChildrenCount(), 1u);
    GameEvent::setRedPointVisible(btn, false);
    // Hiding keeps the node under its name, ready to be shown again.
    EXPECT_FALSE(btn->getChildByName("redPoint")->isVisible());
}

TEST_F(GameEventLoad, TexturesOnDemand) {
    writePng("pic/old.png");
    auto image = host::ImageView::create("pic/old.png");
    scene->addChild(image);
    GameEvent::loadTexture(image, "pic/new.png");
    EXPECT_EQ(image->getTextureName(), "pic/old.png"); // until the fetch succeeds
    // The file is put on the server after the request was made, because the transport looks it up
    // when it answers.
    transport->files["pic/new.png"] = "png";
    transport->answerAll();
    frames(2);
    EXPECT_EQ(image->getTextureName(), "pic/new.png");

    // Released in between: nothing happens; a failed fetch changes nothing.
    auto gone = host::ImageView::create("pic/old.png");
    // This request is still open when its image is released, and its file does arrive, unlike
    // pic/absent.png, which fails.
    GameEvent::loadTexture(gone, "pic/other.png");
    GameEvent::loadTexture(image, "pic/absent.png");
    gone->removeFromParent();
    transport->files["pic/other.png"] = "png";
    transport->answerAll();
    frames(2);
    EXPECT_EQ(image->getTextureName(), "pic/new.png");

    // Frames only when their atlas is loaded.
    GameEvent::loadTexture(image, "f.png", host::TextureResType::Plist);
    EXPECT_EQ(image->getTextureName(), "pic/new.png");
    write("uipic/F.atlas", "frame f.png 0 0 2 2\n");
    core::SpriteFrameManager::getInstance().addSpriteFrames("uipic/F", ".png");
    GameEvent::loadTexture(image, "f.png", host::TextureResType::Plist);
    EXPECT_EQ(image->getTextureName(), "f.png");

    // Three states with an empty pressed name: only normal and disabled change.
    writePng("b/n.png");
    writePng("b/d.png");
    // None of these pictures exist on the device; the names serve to show which states are
    // replaced.
    auto button = host::Button::create("b/x.png", "b/p0.png", "b/x.png");
    GameEvent::loadTextures(button, "b/n.png", "", "b/d.png");
    EXPECT_EQ(button->getNormalTexture(), "b/n.png");
    EXPECT_EQ(button->getPressedTexture(), "b/p0.png");
    EXPECT_EQ(button->getDisabledTexture(), "b/d.png");
}

TEST_F(GameEventLoad, ItemOnTheGround) {
    // The item table is global, so it is emptied before the test and again at the end to keep
    // these items away from other tests.
    ItemConfig.reset();
    ItemCfg cfg;
    cfg.Id = 3001;
    cfg.Name = "Sword";
    cfg.Color = 3;
    cfg.IconId = 9999; // no picture on the device
    ItemConfig.LoadConfig(cfg);
    // The same record is changed and loaded again, so 3002 shares name, colour and icon with 3001
    // and differs by its beam.
    cfg.Id = 3002;
    cfg.Beam = 12;
    ItemConfig.LoadConfig(cfg);

    std::vector<std::string> effects;
    GameEvent::links.createItemIconSprite = [](const ItemCfg& c, const std::string& name) -> host::NodePtr {
        auto s = host::Sprite::create("pic/item/" + std::to_string(c.IconId) + ".png");
        s->setName(name);
        return s;
    };
    // Writes each call down as text with the effect name, its id and its height, so the beam can
    // be checked by content and order.
    GameEvent::links.addEffect = [&](const host::NodePtr&, const std::string& n, int, int id, host::Vec2 pos) {
        effects.push_back("add " + n + " " + std::to_string(id) + " " + std::to_string(int(pos.y)));
    };
    GameEvent::links.removeEffect = [&](const host::NodePtr&, const std::string& n) { effects.push_back("rm " + n); };

    // Builds a drop with the two children that set_item_sprite looks up by name: the holder for
    // the icon and the text for the item name.
    auto drop = [&] {
        auto d = host::Node::create();
        d->addChild(host::Node::create(), 1, "icon");
        d->addChild(host::Text::create(), 2, "name");
        d->setPosition(100, 100);
        scene->addChild(d);
        return d;
    };
    auto unknown = drop();
    core::ScriptEvents::getInstance().call(core::fn::set_item_sprite, {int64_t(1), host::NodePtr(unknown)});
    // Item 1 is not in the table, so the drop keeps its position.
    EXPECT_EQ(unknown->getPosition().x, 100);

    auto plain = drop();
    set_item_sprite(3001, plain);
    EXPECT_EQ(plain->getChildByName("icon")->getChildrenCount(), 1u);
    // The drop is shifted by 38.5 to the right and 26 down from (100, 100).
    EXPECT_FLOAT_EQ(plain->getPosition().x, 138.5f);
    EXPECT_FLOAT_EQ(plain->getPosition().y, 74);
    auto name = std::dynamic_pointer_cast<host::Text>(plain->getChildByName("name"));
    EXPECT_EQ(name->getString(), "Sword");
    host::Color3B c = game::getItemColor(3);
    EXPECT_EQ(name->getTextColor().r, c.r);
    EXPECT_EQ(name->getTextColor().g, c.g);
    // 200 frames are more than the beam below needs to come and go, so an item without one shows
    // no late effect either.
    frames(200);
    EXPECT_TRUE(effects.empty());

    auto beam = drop();
    set_item_sprite(3002, beam);
    frames(2);
    // The effect id is the item's Beam value, 12, and the effect is placed at height 160.
    EXPECT_EQ(effects, (std::vector<std::string>{"add spriteEffect 12 160"}));
    // The beam is temporary: by 187 frames, a little over three seconds, it has been removed under
    // the same name it was added with.
    frames(185);
    EXPECT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects.back(), "rm spriteEffect");

    // An icon builder that cannot build, and a released drop sprite: nothing breaks.
    GameEvent::links.createItemIconSprite = [](const ItemCfg&, const std::string&) { return host::NodePtr(); };
    auto bare = drop();
    set_item_sprite(3001, bare);
    // When the builder returns null, nothing is added to the icon holder.
    EXPECT_EQ(bare->getChildByName("icon")->getChildrenCount(), 0u);
    bare->removeFromParent();
    set_item_sprite(3001, bare);
    ItemConfig.reset();
}

} // namespace game_event_load_test
