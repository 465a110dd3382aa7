// A network client with a small world around it: the own character "me" (ghost 1) and two nearby
// players, the main role hook pointing at the own avatar, and the notices recorded.
#pragma once
#include "NetTestUtil.h"

#include "app/Const.h"
#include "app/GlobalDef.h"
#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/config/ItemConfig.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"

#include <string>
#include <vector>

namespace nettest {

class SocialFixture : public NetFixture {
protected:
    SocialFixture() {
        core::resetAll();
        UserConfig::reset();
        ItemConfig.reset();
        G_ShieldAddFriend = 0;
        G_CloseTrade = 0;
        game::hooks.getMainRole = []() -> std::shared_ptr<core::PixesGhost> {
            return core::GhostManager::getInstance().getMainAvatar();
        };
        auto& nc = core::NativeNetClient::getInstance();
        nc.enterMap("m1", 60, 60);
        nc.addGhost(1, Const::GHOST_THIS, 10, 10, "me");
        player(2, "lead", 12, 12);
        player(3, "mate", 13, 13);
        game::chrName = "me";
        record({std::string(Notify::EVENT_ADD_ALERT)});
    }
    ~SocialFixture() override {
        core::resetAll();
        UserConfig::reset();
        ItemConfig.reset();
        G_ShieldAddFriend = 0;
        G_CloseTrade = 0;
        game::hooks.getMainRole = nullptr;
    }
    // A nearby player with job, level, power, gender and state derived from its id.
    void player(int64_t id, const std::string& name, int x, int y) {
        auto g = core::NativeNetClient::getInstance().addGhost(id, Const::GHOST_PLAYER, x, y, name);
        g->setNetValue(Const::net_job, int64_t(101));
        g->setNetValue(Const::net_level, int64_t(40 + id));
        g->setNetValue(Const::net_fight_point, int64_t(1000 * id));
        g->setNetValue(Const::net_gender, int64_t(201));
        g->setNetValue(Const::net_state, int64_t(id));
        g->setNetValue(Const::net_guild_name, std::string("g") + std::to_string(id));
    }
    // The texts of the "alert" notices so far.
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.name == Notify::EVENT_ADD_ALERT && e.get<std::string>("type") == "alert")
                out.push_back(e.get<std::string>("msg"));
        return out;
    }
    std::vector<NotifyEvent> eventsNamed(std::string_view name) const {
        std::vector<NotifyEvent> out;
        for (const auto& e : events)
            if (e.name == name)
                out.push_back(e);
        return out;
    }
};

} // namespace nettest
