// Fixture of the pop-up tips and the notice bands: the widget fixture with a settings store, the
// tips layer on the running scene, pushes fed through the network client's parser, and the
// client's notice and tip state emptied.
#pragma once
#include "UtilWidgetFixture.h"

#include "app/GlobalDef.h"
#include "app/NetProtocol.h"
#include "app/UserConfig.h"
#include "app/tips/UITipsManager.h"
#include "app/util/Encoding.h"
#include "host/Button.h"
#include "host/KeyValueStore.h"
#include "host/Text.h"
#include "support/TempDir.h"

namespace tipstest {

// The manager, the client, the settings and the global switches are process-wide, so both ends of
// a test empty them: the constructor against what ran before, the destructor for what runs next.
class TipsFixture : public utiltest::UtilWidgetFixture {
protected:
    TipsFixture() {
        store.open(dir / "settings.db");
        UserConfig::reset();
        UserConfig::setStorage(&store);
        clearClient();
        // A new layer takes over whatever is still queued, so the reset has to come before init()
        // or a tip of an earlier test could come up in this one.
        UITipsManager::reset();
        layer = UITipsManager::init();
        scene->addChild(layer, 105);
        frames(1);
        // Drops what the setup itself raised, so that counts taken with named() start at the
        // test's first step.
        events.clear();
    }
    ~TipsFixture() override {
        UITipsManager::reset();
        clearClient();
        // UserConfig holds a bare pointer to the store member, which is destroyed right after this
        // body; the pointer has to go first.
        UserConfig::setStorage(nullptr);
        UserConfig::reset();
        // Loading the settings mirrors them into the global switches: back to their start values.
        GlobalDef::load();
    }
    static void clearClient() {
        NetClient.AlertCheckbox.clear();
        NetClient.tipsMsg.clear();
        NetClient.lastCallFriendTime = 0;
        NetClient.mFriends.clear();
        NetClient.mCharacter = NetCharacter{};
        NetClient.msgMid.reset();
        for (auto kind : {"alert", "mid", "bottom", "post", "right", "map"})
            NetClient.alertQueue(kind)->clear();
    }

    // Writes the fields in the order the parser reads them for this message id: the type, an int
    // that stays 0, then the body as JSON text.
    void push(const std::string& type, const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(type).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    void show(const NotifyEvent& e) { NetClient.dispatchEvent(e); }
    // The key is written into "str" last, so a "str" among the passed fields is overwritten.
    void show(const std::string& key, nlohmann::json fields = nlohmann::json::object()) {
        fields["str"] = key;
        show(NotifyEvent(Notify::EVENT_SHOW_TIPS, fields));
    }
    void hide(const std::string& key) { show(NotifyEvent(Notify::EVENT_HIDE_TIPS, {{"str", key}})); }

    // The tips on the layer, by widget name.
    std::vector<std::string> onLayer() const {
        std::vector<std::string> out;
        for (const auto& c : layer->getChildren())
            if (c)
                out.push_back(c->getName());
        return out;
    }
    // The first child is enough because the manager keeps one built tip on the layer at a time;
    // null when the layer is empty.
    host::NodePtr tip() const {
        for (const auto& c : layer->getChildren())
            if (c)
                return c;
        return nullptr;
    }
    // Null in three cases: no tip, no widget of that name, or a widget of another type. Tests that
    // dereference the result rely on it being there.
    template <class T> std::shared_ptr<T> widget(const std::string& name) const {
        auto t = tip();
        return t ? std::dynamic_pointer_cast<T>(t->findByName(name)) : nullptr;
    }
    std::string label(const std::string& name) const {
        auto t = widget<host::Text>(name);
        return t ? t->getString() : "<none>";
    }
    void tapAt(host::Vec2 at) {
        auto& t = host::TouchDispatcher::shared();
        t.touchBegan(1, at);
        t.touchEnded(1, at);
    }
    // Touches the middle of the widget in world coordinates, so a 200 by 100 widget is hit at its
    // local (100, 50). The assertion leaves only this helper: the calling test carries on after a
    // failure.
    void tap(const host::NodePtr& w) {
        ASSERT_TRUE(w);
        host::Size s = w->getContentSize();
        tapAt(w->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    void tap(const std::string& name) { tap(tip() ? tip()->findByName(name) : nullptr); }
    // The last server-script request: (path, payload text).
    std::pair<std::string, std::string> lastScript() {
        Sent s = lastSent();
        EXPECT_EQ(s.id, NetProtocol::cReqPushScriptTable);
        return {s.a, s.b};
    }
    // Covers everything since the last events.clear(), oldest first, so an unexpected extra alert
    // shows up in a comparison too.
    std::vector<std::string> alerts() const {
        std::vector<std::string> out;
        for (const auto& e : named(Notify::EVENT_ADD_ALERT))
            out.push_back(e.get<std::string>("msg"));
        return out;
    }

    // Declared before the store and therefore destroyed after it, so the directory outlives the
    // database opened in it.
    testsupport::TempDir dir;
    host::KeyValueStore store;
    host::WidgetPtr layer;
};

} // namespace tipstest
