// The native network client's mirror of the session: message listen flags, the ghosts of the
// map by id, the own character's ghost, the current map, map options and buffs.
//
// Every message from the socket comes here first (onSocketMessage). The messages of the map and
// its actors that the core knows (NativeMessageIds) are applied to this mirror; a message of such
// an id goes on to the client only when its listen flag is set and the core read it without fault
// (a malformed one stops here), every other message goes on as it came. Going on means the engine
// event SCRIPTEVENT_ON_MESSAGE (the client's on_message).
#pragma once
#include "core/GameMap.h"
#include "core/GhostPlaces.h"
#include "core/NetGhost.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace core {

struct BuffDef {
    int id = 0;
    int ui = 0;
    int uisort = 0;
    std::string name, desp, icon;
};

class ByteArray;

// The messages the core consumes and the client sees as well, in the order the client flags them:
// the reader (and the field of NativeMessageIds) and the name of the message's id in the client's
// id table. This list and the actor list below are the one place they are named; the client
// derives its id assignment and listen flags from them.
// clang-format off
#define NATIVE_CONSUMED_MESSAGES(X) \
    X(mapEnter, cNotifyMapEnter) \
    X(mapMiniNpc, cNotifyMapMiniNpc) \
    X(mapConn, cNotifyMapConn) \
    X(hpmpChange, cNotifyHPMPChange) \
    X(mapOption, cNotifyMapOption) \
    X(injury, cNotifyInjury) \
    X(guildInfo, cNotifyGuildInfo) \
    X(forceMove, cNotifyForceMove) \
    X(characterLoad, cNotifyCharacterLoad) \
    X(avatarChange, cNotifyAvatarChange) \
    X(powerChange, cNotifyPowerChange) \
    X(buffChange, cNotifyBuffChange) \
    X(listBuff, cNotifyListBuff) \
    X(teamInfo, cNotifyTeamInfo) \
    X(die, cNotifyDie)

// The actors of the map, which the core consumes alone: enter and leave view, items on the
// ground, steps, turns, strikes, and the buff definitions (docs/wire.md, "Actor messages").
#define NATIVE_ACTOR_MESSAGES(X) \
    X(mapMeet, cNotifyMapMeet) \
    X(mapBye, cNotifyMapBye) \
    X(mapItem, cNotifyMapItem) \
    X(walk, cNotifyWalk) \
    X(run, cNotifyRun) \
    X(turn, cNotifyTurn) \
    X(attack, cNotifyAttack) \
    X(buffDesp, cNotifyBuffDesp)
// clang-format on

// Which 16-bit id carries which message the core consumes. The client owns the id table and tells
// the core at load; an id of 0 is not consumed.
struct NativeMessageIds {
#define NATIVE_MESSAGE_ID_FIELD(reader, name) uint16_t reader = 0;
    NATIVE_CONSUMED_MESSAGES(NATIVE_MESSAGE_ID_FIELD)
    NATIVE_ACTOR_MESSAGES(NATIVE_MESSAGE_ID_FIELD)
#undef NATIVE_MESSAGE_ID_FIELD
};

// Every consumed message by its place in the two lists; the handed-on ones come first.
enum class NativeMessage : size_t {
#define NATIVE_MESSAGE_ENUM(reader, name) reader,
    NATIVE_CONSUMED_MESSAGES(NATIVE_MESSAGE_ENUM) handedOnCount,
    NATIVE_ACTOR_MESSAGES(NATIVE_MESSAGE_ENUM)
#undef NATIVE_MESSAGE_ENUM
        count
};
// The messages the client flags to see as well, and all the core consumes.
inline constexpr size_t kNativeHandedOnCount = static_cast<size_t>(NativeMessage::handedOnCount);
inline constexpr size_t kNativeMessageCount = static_cast<size_t>(NativeMessage::count) - 1;

// A buff on a ghost as the last buff message left it.
struct NativeBuff {
    int id = 0;
    double timeRemain = 0; // seconds left when the message arrived
    bool enable = true;
};

// The option bytes of a map: pkprohibit, pkallow, autoalive, nointeract, lockaction, wanderfight,
// fightstate, maptype.
using MapOptions = std::array<uint8_t, 8>;

class NativeNetClient {
public:
    static NativeNetClient& getInstance();

    // --- incoming messages
    void setMessageIds(const NativeMessageIds& ids) { m_ids = ids; }
    const NativeMessageIds& getMessageIds() const { return m_ids; }
    // The socket's message callback: the message positioned at its id. It is read from a copy, so
    // it goes on unchanged. A consumed message that is malformed changes nothing here (one log
    // line) and does not go on, flagged or not: the client's reader of a message may take fewer
    // fields than the core's (an empty record) and would act on the remains.
    void onSocketMessage(ByteArray& message);
    // Applies a message to the mirror when its id is consumed (a malformed one included); false
    // for any other id. Exposed for the fuzz target and tests; onSocketMessage is the road for
    // real traffic.
    bool consumeMessage(const ByteArray& message);
    // Bounds of the untrusted buff list.
    static constexpr int kMaxBuffsPerGhost = 256;
    // Bounds of the untrusted buff definitions: per message, and kept in all.
    static constexpr int kMaxBuffDespPerMessage = 1024;
    static constexpr size_t kMaxBuffDefs = 8192;
    // Bytes of a buff definition's description, a tooltip of a few lines; its name and icon take
    // kMaxGhostTextBytes. 8192 definitions at the caps hold about 10 MiB.
    static constexpr size_t kMaxBuffDespBytes = 1024;
    static constexpr size_t kMaxMapOptions = 4096;
    // Bound of the ghost table. A crowded map shows a few hundred actors and drops around the own
    // character; a ghost with its drawn actor and plate costs about 7 KiB, so a full table stays
    // near 15 MiB. Past it a newcomer drops the ghost farthest from the own character.
    static constexpr size_t kMaxGhosts = 2000;
    // Bytes of each text a ghost, map mark or buff takes from the wire (name, spouse, team, guild
    // name and key, an NPC mark's names, a buff's name and icon): a plate shows a few dozen
    // characters, and 128 bytes hold 42 of three bytes each.
    static constexpr size_t kMaxGhostTextBytes = 128;
    // A text from the wire as a ghost keeps it: without control characters (it reaches the name
    // plates), then cut to kMaxGhostTextBytes before a character that would not fit whole.
    static std::string ghostText(std::string_view wire);
    // Side of the empty map used when the map file is missing.
    static constexpr int kDefaultMapSide = 200;

    // Messages of a flagged id that the core consumes are handed on to the client as well.
    void setNetMsgListen(int msgId, bool listen);
    bool isNetMsgListen(int msgId) const { return m_listen.count(msgId) != 0; }

    // Drops the native session state: every ghost, the own character and the map (raising the
    // leave event for each ghost first). The listen flags and the buff definitions stay.
    void initClient();

    // --- ghosts
    NetGhostPtr getGhostByID(int64_t id) const;
    // The nearby ghost with that name (the own character included), or nothing.
    NetGhostPtr findGhostByName(const std::string& name) const;
    // Ids of the ghosts of a kind near the own character (all of the kind without one), in id order.
    std::vector<int64_t> getNearGhost(int kind) const;
    // Calls visit(const NetGhostPtr&) for each ghost getNearGhost lists, in the same order, without
    // the list and the look-ups by id. visit must not add or remove ghosts.
    template <class Visit> void forEachNearGhost(int kind, Visit&& visit) const {
        for (const auto& entry : m_ghosts)
            if (entry.second->getType() == kind && entry.second != m_main && isNear(*entry.second))
                visit(entry.second);
    }
    NetGhostPtr getMainGhost() const { return m_main; }
    // Ids of the ghosts of a kind on a tile (kind 0: any kind).
    std::vector<int64_t> getGhostsAtPos(int kind, int x, int y) const;
    // The nearby ghost of a kind nearest to the own character, or nothing.
    NetGhostPtr getNearestGhost(int kind) const;
    // The nearest item on the ground (the argument is reserved and not used).
    NetGhostPtr getNearestItem(int which = 0) const {
        (void)which;
        return getNearestGhost(GHOST_ITEM);
    }

    // Reach of "near", in tiles around the own character.
    static constexpr int kNearRange = 18;

    // --- map
    std::shared_ptr<GameMap> getMap() const { return m_map; }
    // Switches the current map; the ghosts of the old map go.
    std::shared_ptr<GameMap> enterMap(const std::string& mapId, int width, int height);
    // The server's map entry: like enterMap, but the own character and its avatar move over to the
    // new map (the leave event is raised for every other ghost) (at its tile, facing dir when 0..7); options held for
    // the map id are applied.
    std::shared_ptr<GameMap> switchMap(const std::string& mapId, int width, int height, int x, int y, int dir);

    // --- map options by map id (kept for the session, applied to the current map's switches)
    void setMapOptions(const std::string& mapId, const MapOptions& options);
    const MapOptions* getMapOptions(const std::string& mapId) const;

    // --- buffs by ghost id (only of ghosts the client knows)
    const std::map<int, NativeBuff>* getBuffs(int64_t ghostId) const;

    // --- feeding by the message consumer
    // Adds or replaces a ghost at a tile and creates its drawn actor; raises the meet event (29)
    // and, for players, the after-add event (5). A main ghost (kind GHOST_THIS) becomes the own character.
    // A new id in a full table (kMaxGhosts) first removes the ghost farthest from the own character
    // (leave event as for any removal); when the newcomer is the farthest it is not added and
    // nothing is returned. The own character is never the one dropped.
    NetGhostPtr addGhost(int64_t id, int kind, int x, int y, const std::string& name = {});
    // The same for a ghost whose attributes are already filled (so the plate and the events see them).
    NetGhostPtr addGhost(NetGhostPtr ghost);
    // Removes a ghost: raises the leave event (30) first.
    void removeGhost(int64_t id);
    size_t ghostCount() const { return m_ghosts.size(); }

    // --- buff definitions
    // A new id past kMaxBuffDefs is not kept.
    void setBuffDef(const BuffDef& def);
    const BuffDef* getBuffDef(int id) const;

    // The own character's guild as the last guild message gave it (also applied to an own
    // character created later).
    struct OwnGuild {
        std::string name;
        int title = 0;
        std::string key;
    };

private:
    NativeMessageIds m_ids;
    std::optional<OwnGuild> m_ownGuild;
    std::map<std::string, MapOptions> m_mapOptions;
    std::map<int64_t, std::map<int, NativeBuff>> m_buffs;
    std::unordered_set<int> m_listen;
    // The tiles of the held ghosts but the own character, for the choice of the one to drop; it
    // outlives the table so the ghosts leave it as they go.
    GhostPlaces m_places;
    std::map<int64_t, NetGhostPtr> m_ghosts;
    NetGhostPtr m_main;
    std::shared_ptr<GameMap> m_map;
    std::map<int, BuffDef> m_buffDefs;
    // A full table was logged; quiet until it is below its cap again.
    bool m_ghostCapLogged = false;
    bool isNear(const NetGhost& g) const;
    // Makes a place for a new ghost in a full table; false when the newcomer itself is the one to go.
    bool makeRoomFor(const NetGhost& newcomer);
    void applyMapOptions();
    // Raises the leave event (30) for every ghost but keepId, before they are dropped together.
    void raiseLeaving(int64_t keepId);
    // What the consumer made of a message: not one it consumes, applied, or dropped as malformed.
    enum class Consumed { no, applied, malformed };
    Consumed consume(const ByteArray& message);
    // The actor messages (NativeNetClientActors.cpp): true when the id is one of them.
    bool consumeActorMessage(uint16_t id, ByteArray& body);
    friend struct NativeConsumer;
    friend struct ActorConsumer;
};

} // namespace core
