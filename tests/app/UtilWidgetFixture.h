// Fixture of the widget-side utilities: the widget world (virtual clock, a running scene, the global
// network client on an unconnected socket, requests kept in the send buffer, every event and log
// line recorded, the utilities' neighbour entries cleared) and its look-ups.
#pragma once
#include "app/Const.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/util/Services.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"
#include "core/MainAvatar.h"
#include "core/NetGhost.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Display.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "host/TouchDispatcher.h"
#include "support/StageParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace utiltest {

// A finger put down at the middle of a node and lifted there, through the touch dispatcher.
inline void tapThrough(const host::NodePtr& node) {
    ASSERT_TRUE(node);
    host::Size s = node->getContentSize();
    host::Vec2 at = node->convertToWorldSpace({s.width / 2, s.height / 2});
    auto& touches = host::TouchDispatcher::shared();
    touches.touchBegan(1, at);
    touches.touchEnded(1, at);
}

class UtilWidgetFixture : public ::testing::Test, protected testsupport::WidgetWorld {
protected:
    // A main character standing at a tile, in a guild or not.
    void makeRole(int x, int y, const std::string& guild = "") {
        auto ghost = std::make_shared<core::NetGhost>(7, 0);
        ghost->setNetValue(Const::net_x, int64_t(x));
        ghost->setNetValue(Const::net_y, int64_t(y));
        ghost->setNetValue(Const::net_guild_name, guild);
        role = std::make_shared<core::PixesGhost>(ghost);
    }

    std::vector<NotifyEvent> named(std::string_view name) const {
        std::vector<NotifyEvent> out;
        for (const auto& e : events)
            if (e.name == name)
                out.push_back(e);
        return out;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            out.push_back(e.name);
        return out;
    }

    // Requests in the send buffer: (id, first text, second text) of each.
    struct Sent {
        uint16_t id;
        std::string a, b;
    };
    size_t sentCount() const { return static_cast<size_t>(sockets.droppedPackets()); }
    Sent lastSent() {
        core::ByteArray copy(sendBuffer->bytes());
        Sent s;
        s.id = copy.readUShort();
        s.a = copy.readString();
        s.b = copy.readString();
        return s;
    }

    void addItem(int id, const std::string& name, int iconId = 0, int type = 0) {
        ItemCfg c;
        c.Id = id;
        c.Name = name;
        c.IconId = iconId;
        c.Type = type;
        ItemConfig.LoadConfig(c);
    }
};

} // namespace utiltest
