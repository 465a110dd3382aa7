// Fixture of the screens: the real panel manager over the client's registry in the running scene
// (in game, a level-50 character), the alert layer, a loopback game server that receives every
// request in order, server pushes fed as real script-table messages (plain or zipped), taps
// through the touch dispatcher (utiltest::tapThrough), the virtual clock, a settings store in a temporary folder and a
// fixed time zone.
#pragma once
#include "app/HudFixture.h"
#include "app/NetTestUtil.h"

#include "app/GameEvent.h"
#include "app/GlobalDef.h"
#include "app/PlayAudio.h"
#include "app/UserConfig.h"
#include "app/layers/LayerAlert.h"
#include "app/layers/LayerPanel.h"
#include "app/util/Encoding.h"
#include "core/NativeCore.h"
#include "host/Audio.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/KeyValueStore.h"
#include "host/Sprite.h"
#include "support/GamePeer.h"
#include "support/Polling.h"
#include "support/StageParts.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace screentest {

// One request the client sent: its id and, for a script request, the path and the payload (the
// JSON decoded when it is JSON; a bare word stays text). `fields` reads what follows the id in
// the order the client wrote it (a typed request's numbers and texts).
struct Request {
    uint16_t id = 0;
    std::string path;
    std::string payload;
    std::optional<nlohmann::json> json;
    core::ByteArray fields;
    bool isScript() const { return id == NetProtocol::cReqPushScriptTable; }
};

// The sounds a test plays, as the client wires them: effects on and the click binding playing
// through the audio player; all put back when it ends.
class PlayedSounds {
public:
    PlayedSounds() : savedPlayEffect(GameEvent::links.playEffect) {
        host::AudioEngine::getInstance().reset();
        PlayAudio::reset();
        G_SwitchEffect = 1;
        GameEvent::links.playEffect = [](const std::string& path) { PlayAudio::play(path); };
    }
    ~PlayedSounds() {
        GameEvent::links.playEffect = savedPlayEffect;
        G_SwitchEffect = 0;
        PlayAudio::reset();
        host::AudioEngine::getInstance().reset();
    }
    PlayedSounds(const PlayedSounds&) = delete;
    PlayedSounds& operator=(const PlayedSounds&) = delete;

    // The files played so far, in order.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& c : host::AudioEngine::getInstance().headless()->calls)
            if (c.op == "play")
                out.push_back(c.file);
        return out;
    }

private:
    std::function<void(const std::string&)> savedPlayEffect;
};

class ScreenFixture : public hudtest::HudFixture, protected testsupport::ScreenWorld {
protected:
    explicit ScreenFixture(const PanelRegistry& registry = panel_all()) : ScreenWorld(scene, registry) {
        bool up = false;
        sockets.startSocketAsync("127.0.0.1", peer.port(), [&](bool ok) { up = ok; });
        EXPECT_TRUE(testsupport::pollUntil(sockets, [&] { return up; })) << "no loopback server";
        frames(1);
        events.clear();
    }
    ~ScreenFixture() override { sockets.stopSocket(); }

    // --- screens
    host::WidgetPtr holder(const std::string& key) const { return panels->getPanel(key); }
    template <class T> T* module(const std::string& key) const { return dynamic_cast<T*>(panels->moduleOf(key)); }
    // Drawn: the widget of an open screen and every widget above it up to its holder are visible.
    bool seen(const std::string& key, const std::string& name) {
        auto w = widget(key, name);
        const host::Node* top = holder(key).get();
        if (!w || !top)
            return false;
        for (const host::Node* n = w.get(); n; n = n == top ? nullptr : n->getParent())
            if (!n->isVisible())
                return false;
        return true;
    }
    // A widget of an open screen by name and kind.
    template <class T = host::Widget> std::shared_ptr<T> widget(const std::string& key, const std::string& name) {
        return w<T>(holder(key), name);
    }
    // A node of an open screen by name, expected to be there.
    host::NodePtr node(const std::string& key, const std::string& name) const {
        auto top = holder(key);
        auto n = top ? top->findByName(name) : nullptr;
        EXPECT_TRUE(n) << key << ": no " << name;
        return n;
    }
    // The node of an open screen is visible itself (its parents may be hidden; seen asks for those
    // too).
    bool shown(const std::string& key, const std::string& name) const {
        auto n = node(key, name);
        return n && n->isVisible();
    }
    // The picture a node of an open screen shows: an image's texture or a sprite's picture, "" when
    // cleared, "<none>" for another kind of node.
    std::string picture(const std::string& key, const std::string& name) const { return pictureOf(node(key, name)); }
    static std::string pictureOf(const host::NodePtr& node) {
        if (auto img = std::dynamic_pointer_cast<host::ImageView>(node))
            return img->getTextureName();
        if (auto s = std::dynamic_pointer_cast<host::Sprite>(node))
            return s->getPictureName();
        return "<none>";
    }

    // --- frames
    // Runs whole frames of the game: the core's loads, animations and characters, then the scene,
    // so that pushes, late pictures and animation frames are applied; bounded by `rounds`.
    void settle(int rounds = 3) {
        for (int i = 0; i < rounds; ++i) {
            core::update(kFrameSeconds);
            frames(1);
        }
    }

    // --- alerts
    // The texts the client queued as floating alerts, oldest first.
    static std::vector<std::string> queuedAlerts() {
        auto* q = NetClient.alertQueue("alert");
        return q ? std::vector<std::string>(q->begin(), q->end()) : std::vector<std::string>{};
    }
    static std::string lastQueuedAlert() {
        auto* q = NetClient.alertQueue("alert");
        return q && !q->empty() ? q->back() : "";
    }
    static void clearQueuedAlerts() {
        if (auto* q = NetClient.alertQueue("alert"))
            q->clear();
    }
    // The texts of the alert events raised since the events were last cleared.
    std::vector<std::string> alertTexts() const {
        std::vector<std::string> out;
        for (const auto& e : named(Notify::EVENT_ADD_ALERT))
            out.push_back(e.get<std::string>("msg"));
        return out;
    }

    // --- pushes, as the server sends them
    using HudFixture::push;
    void push(const std::string& type, const char* body) { HudFixture::push(type, std::string(body)); }
    void pushZipped(const std::string& type, const std::string& body) {
        core::ByteArray m = nettest::zippedPush(type, body);
        NetClient.ParseMsg(m);
    }
    void pushZipped(const std::string& type, const nlohmann::json& body) { pushZipped(type, body.dump()); }

    // --- requests, every one in order
    // What reached the server since the fixture began or the last forgetRequests.
    std::vector<Request> requests() { return decodeFrom(seenBase); }
    // Everything that reached the server since the fixture began, forgetRequests aside.
    std::vector<Request> allRequests() { return decodeFrom(0); }
    // The fields of every request with that id since the fixture began, forgetRequests aside.
    std::vector<core::ByteArray> sentWith(uint16_t id) {
        std::vector<core::ByteArray> out;
        for (auto& r : allRequests())
            if (r.id == id)
                out.push_back(std::move(r.fields));
        return out;
    }
    // The script requests only, as (path, JSON); a bare payload as a JSON text.
    std::vector<std::pair<std::string, nlohmann::json>> scripts() {
        std::vector<std::pair<std::string, nlohmann::json>> out;
        for (auto& r : requests())
            if (r.isScript())
                out.emplace_back(r.path, r.json ? *r.json : nlohmann::json(r.payload));
        return out;
    }
    // The script requests on one path.
    std::vector<nlohmann::json> scriptsTo(const std::string& path) {
        std::vector<nlohmann::json> out;
        for (auto& [p, body] : scripts())
            if (p == path)
                out.push_back(body);
        return out;
    }
    // The action of each script request on one path, "<none>" for a body without one.
    std::vector<std::string> actionsTo(const std::string& path) {
        std::vector<std::string> out;
        for (const auto& body : scriptsTo(path))
            out.push_back(actionOf(body));
        return out;
    }
    // The script requests on one path with that action.
    std::vector<nlohmann::json> scriptsTo(const std::string& path, const std::string& action) {
        std::vector<nlohmann::json> out;
        for (auto& body : scriptsTo(path))
            if (actionOf(body) == action)
                out.push_back(std::move(body));
        return out;
    }
    static std::string actionOf(const nlohmann::json& body) {
        auto it = body.is_object() ? body.find("actionid") : body.end();
        return it != body.end() && it->is_string() ? it->get<std::string>() : "<none>";
    }
    std::pair<std::string, nlohmann::json> lastScript() {
        auto all = scripts();
        return all.empty() ? std::pair<std::string, nlohmann::json>{"", nullptr} : all.back();
    }
    void forgetRequests() {
        sync();
        seenBase = peer.messageCount();
    }

    // --- settings
    // Closes the settings store; the next use opens the same file again, as a new run would.
    void reopenSettings() {
        UserConfig::reset();
        host::KeyValueStore::destroyInstance();
    }

    testsupport::GamePeer peer;

private:
    static constexpr uint16_t kMark = 0xfffe;
    std::vector<Request> decodeFrom(size_t first) {
        sync();
        std::vector<Request> out;
        auto all = peer.messages();
        for (size_t i = first; i < all.size(); ++i) {
            core::ByteArray& m = all[i];
            Request r;
            r.id = m.readUShort();
            if (r.id == kMark)
                continue;
            r.fields = m;
            if (r.isScript()) {
                r.path = m.readString();
                r.payload = m.readString();
                r.json = util::decode(r.payload);
                if (r.json && !r.json->is_object() && !r.json->is_array())
                    r.json.reset(); // a bare word that happens to read as a number stays text
            }
            out.push_back(std::move(r));
        }
        return out;
    }
    // Everything sent before the mark has arrived once the mark has.
    void sync() {
        const size_t before = peer.messageCount();
        core::ByteArray& b = sockets.getSendByteArray();
        b.writeUShort(kMark);
        sockets.sendPacket();
        ASSERT_TRUE(testsupport::pollUntil(sockets, [&] {
            auto all = peer.messages();
            for (size_t i = before; i < all.size(); ++i)
                if (all[i].readUShort() == kMark)
                    return true;
            return false;
        })) << "the loopback server got no mark";
    }

    size_t seenBase = 0;
};

} // namespace screentest
