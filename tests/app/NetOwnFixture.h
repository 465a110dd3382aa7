// A network client with the native core's map, the own ghost on demand, the item registry, the
// headless audio engine and the virtual clock, for the tests of the own character's mirror.
#pragma once
#include "NetTestUtil.h"

#include "app/Const.h"
#include "app/GlobalDef.h"
#include "app/Notify.h"
#include "app/PlayAudio.h"
#include "app/config/ItemConfig.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/PixesGhost.h"
#include "host/Audio.h"
#include "host/Clock.h"

namespace nettest {

// Brings the shared state to a known start, points the game hooks at the native core and undoes
// this on destruction, since these singletons and globals outlive a single test. A test calls
// addOwn first, which creates the ghost and links the client to the role field, then feeds
// messages such as itemChange. The results are read back from the recorded events through notices
// and eventsNamed, and from the audio engine through sounds. The base fixture has already reset
// the game state when this constructor runs.
struct OwnFixture : NetFixture {
    OwnFixture() {
        // The clock turns virtual before the resets, so whatever reads the time during setup
        // already sees test time.
        host::Clock::useVirtual();
        core::resetAll();
        core::NativeNetClient::getInstance().enterMap("m1", 60, 60);
        game::hooks.getMainRole = []() -> std::shared_ptr<core::PixesGhost> {
            return core::GhostManager::getInstance().getMainAvatar();
        };
        game::hooks.clockMs = [] { return host::Clock::millis(); };
        ItemConfig.reset();
        host::AudioEngine::getInstance().reset();
        PlayAudio::reset();
        G_SwitchEffect = 1;
        // Events of other names stay out of the log until a test calls record for them, and
        // eventsNamed returns nothing for such a name.
        record({std::string(Notify::EVENT_ADD_ALERT), std::string(Notify::EVENT_ITEM_CHANGE)});
    }
    ~OwnFixture() override {
        core::resetAll();
        game::hooks.getMainRole = nullptr;
        game::hooks.clockMs = nullptr;
        ItemConfig.reset();
        G_SwitchEffect = 0;
        host::AudioEngine::getInstance().reset();
        PlayAudio::reset();
        host::Clock::useReal();
    }

    // The own ghost on the map and a loaded main role with its id and tile.
    std::shared_ptr<core::PixesGhost> addOwn(uint32_t id = 1, int x = 10, int y = 10, const std::string& name = "me") {
        core::NativeNetClient::getInstance().addGhost(id, Const::GHOST_THIS, x, y, name);
        role = NetClientLinks::MainRoleState{id, x, y, Const::DIR_RIGHT};
        // The link reads the field at each call, so a change a test makes to role shows at the
        // client's next read. setMainRoleDir below writes into the same field.
        net.links.mainRole = [this] { return role; };
        net.links.mainRoleUpdateAttr = [] { return game::GetMainRole() != nullptr; };
        net.links.setMainRoleDir = [this](int dir) { role.mDir = dir; };
        return core::GhostManager::getInstance().getMainAvatar();
    }

    static void addCfg(int id, int type, int subType = 0, const std::string& name = "", int canPush = 0,
                       int color = 0) {
        ItemCfg c;
        c.Id = id;
        // With no name given, id 7 becomes "item7", so a notice text can still be matched to its
        // item.
        c.Name = name.empty() ? "item" + std::to_string(id) : name;
        c.Type = type;
        c.SubType = subType;
        c.CanPush = canPush;
        c.Color = color;
        ItemConfig.LoadConfig(c);
    }

    void itemChange(int32_t pos, int32_t typeId, int32_t number, int32_t showFlags = 0) {
        core::ByteArray m = msg(NetProtocol::cNotifyItemChange);
        writeNetItem(m, pos, typeId, number, showFlags);
        feed(m);
    }

    // Effect files played so far.
    static std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& c : host::AudioEngine::getInstance().headless()->calls)
            if (c.op == "play")
                out.push_back(c.file);
        return out;
    }

    // Texts of the notices of a kind, in order.
    std::vector<std::string> notices(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.name == Notify::EVENT_ADD_ALERT && e.get<std::string>("type") == kind)
                out.push_back(e.get<std::string>("msg"));
        return out;
    }

    // The pointers lead into events and dangle once a newly recorded event makes that vector grow,
    // so read them before feeding the next message.
    std::vector<const NotifyEvent*> eventsNamed(std::string_view name) const {
        std::vector<const NotifyEvent*> out;
        for (const auto& e : events)
            if (e.name == name)
                out.push_back(&e);
        return out;
    }

    NetClientLinks::MainRoleState role;
};

} // namespace nettest
