// Fixture of the main-screen parts: the widget fixture (virtual clock, running scene, the global
// network client on an unconnected socket, every event recorded) on a fresh session (every picture
// there), plus server pushes fed as real script-table messages, the parts' layouts and a main
// character with server parameters.
#pragma once
#include "UtilWidgetFixture.h"

#include "app/NetMessages.h"
#include "app/NetProtocol.h"
#include "app/config/AttrConfig.h"
#include "app/ui/UILayoutLoader.h"
#include "core/GhostManager.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <nlohmann/json.hpp>

#include <map>
#include <utility>

namespace hudtest {

// A finger put down on the widget and lifted there.
inline void tap(const host::WidgetPtr& widget) {
    ASSERT_TRUE(widget);
    host::Touch t;
    t.location = t.startLocation = widget->convertToWorldSpace({1, 1});
    ASSERT_TRUE(widget->onTouchBegan(t));
    widget->onTouchEnded(t);
}

class HudFixture : public utiltest::UtilWidgetFixture, protected testsupport::SessionWorld {
protected:
    // A server push on the script-table channel, as the server sends it.
    void push(const std::string& type, const std::string& body) {
        core::ByteArray b = nettest::push(type, body);
        NetClient.ParseMsg(b);
    }
    void push(const std::string& type, const nlohmann::json& body) { push(type, body.dump()); }

    // The last request: a script-table request as (path, body), or an empty path for another id.
    std::pair<std::string, nlohmann::json> lastScript() {
        Sent s = lastSent();
        if (s.id != NetProtocol::cReqPushScriptTable)
            return {"", nullptr};
        return {s.a, nlohmann::json::parse(s.b, nullptr, false)};
    }
    uint16_t lastId() {
        core::ByteArray copy(sendBuffer->bytes());
        return copy.readUShort();
    }

    // A part's layout, added to the scene.
    host::WidgetPtr part(const std::string& name) {
        auto root = UILayoutLoader::load("uilayout/" + name + ".uif");
        EXPECT_TRUE(root) << name;
        if (root)
            scene->addChild(root);
        return root;
    }
    template <class T = host::Widget> std::shared_ptr<T> w(const host::NodePtr& root, const std::string& name) {
        auto found = std::dynamic_pointer_cast<T>(root ? root->findByName(name) : nullptr);
        EXPECT_TRUE(found) << name;
        return found;
    }
    std::string text(const host::NodePtr& root, const std::string& name) {
        auto t = w<host::Text>(root, name);
        return t ? t->getString() : "<none>";
    }

    void setServerParam(int index, const std::string& value) { NetClient.mParam[7][index] = value; }

    // The own character on the native map, at a tile.
    void standAt(int x, int y) {
        auto ghost = core::NativeNetClient::getInstance().addGhost(7, Const::GHOST_THIS, x, y, "me");
        role = core::GhostManager::getInstance().getPixesGhostByID(7);
        (void)ghost;
    }
};

} // namespace hudtest
