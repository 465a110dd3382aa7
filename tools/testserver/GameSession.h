// One client's session with the test game server: reads each whole message from the client and
// answers on our wire (docs/wire.md) from the scenario. It owns its own copy of the map (monsters,
// items on the ground), so sessions do not see each other; the accounts' characters and the
// tickets are the realm's. Time comes from the caller (milliseconds since the session began), so
// the same requests at the same times give the same bytes.
#pragma once
#include "Realm.h"
#include "Scenario.h"

#include "core/ByteArray.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testserver {

struct Outbox {
    std::vector<core::ByteArray> messages;
    bool close = false; // close the connection once the messages are written
};

class GameSession {
public:
    GameSession(const Scenario& scenario, Realm& realm);

    // One whole message from the client, positioned at its id.
    void handle(const core::ByteArray& message, int64_t nowMs, Outbox& out);
    // Timed work (corpses going, patrols); call it now and then.
    void tick(int64_t nowMs, Outbox& out);
    // The server going down: cResServerClose, then the connection closes.
    static void serverClose(Outbox& out);

    bool authenticated() const { return !m_account.empty(); }
    bool inGame() const { return m_inGame; }
    uint32_t ownId() const { return m_ownId; }
    int x() const { return m_x; }
    int y() const { return m_y; }
    int64_t hp() const { return m_hp; }

    // Log lines of refused or ignored requests (the server's console).
    using Logger = std::function<void(const std::string&)>;
    void setLogger(Logger l) { m_log = std::move(l); }

private:
    struct LiveMonster {
        Monster m;
        int x = 0, y = 0, dir = 4;
        int64_t hp = 0;
        bool dead = false;
        size_t patrolAt = 0;
    };
    struct LiveItem {
        GroundItem item;
        std::string name;
    };
    struct Due {
        int64_t at;
        uint32_t ghost;
        enum Kind { Bye, Patrol } kind;
    };

    const Scenario& m_scenario;
    Realm& m_realm;
    Logger m_log;
    std::string m_account;
    bool m_inGame = false;
    std::string m_charName;
    uint32_t m_ownId = 0;
    int m_x = 0, m_y = 0, m_dir = 4;
    int64_t m_hp = 0, m_mp = 0;
    int64_t m_now = 0;
    std::vector<LiveMonster> m_monsters;
    std::vector<LiveItem> m_items;
    std::vector<Due> m_due;
    uint32_t m_nextDropId = 900000;
    // The dice tower's floor; the roll's value comes from the client, so it is checked here.
    int64_t m_towerFloor = 1;
    // The star signs: which of the twelve are lit and the draw material held. The draw is the
    // client's, so each reported sign is checked against them.
    std::array<bool, 12> m_starLit{};
    int64_t m_starMaterials = 100;

    void log(const std::string& line) const;
    void authenticate(core::ByteArray& b, Outbox& out);
    void listCharacter(Outbox& out);
    void createCharacter(core::ByteArray& b, Outbox& out);
    void deleteCharacter(core::ByteArray& b, Outbox& out);
    void enterGame(core::ByteArray& b, Outbox& out);
    void step(core::ByteArray& b, bool run, Outbox& out);
    void turn(core::ByteArray& b, Outbox& out);
    void useSkill(core::ByteArray& b, Outbox& out);
    void pickUp(core::ByteArray& b, Outbox& out);
    void pickUpAll(Outbox& out);
    void pushScript(const std::vector<Push>* pushes, Outbox& out);
    // The dice tower's two actions on its path; false for anything else on it.
    bool towerScript(const std::string& payload, Outbox& out);
    // A level request of an artifact screen whose level claim does not match the own inner power:
    // refused unanswered. Anything else on those paths gets the scripted pushes.
    bool artifactClaimRefused(const std::string& payload) const;
    // The star-sign screen's opening and its drawn-sign reports; false for anything else on its path.
    bool starSignScript(const std::string& payload, Outbox& out);
    void pushStarSigns(Outbox& out) const;
    // The recharge screen's opening, answered with the offer list; false for anything else on its path.
    bool rechargeScript(const std::string& payload, Outbox& out) const;
    // The gift-code request: the code checked against the scenario's codes, the player told of
    // the gift it names or of the refusal. Every request on the path is answered here.
    void giftScript(const std::string& payload, Outbox& out) const;

    void sendWorld(Outbox& out);
    // The own character's look, level, attributes, experience and money, after its load.
    void sendStatus(Outbox& out) const;
    void sendMonster(const LiveMonster& m, Outbox& out) const;
    void sendItem(const LiveItem& item, Outbox& out) const;
    void addItem(GroundItem item, Outbox* out);
    bool takeItem(uint32_t id, Outbox& out);
    bool walkable(int x, int y) const;
    LiveMonster* monster(uint32_t id);
};

// The message id and fields of a push, as the server sends it.
core::ByteArray pushMessage(const Push& push, size_t zipAbove);

} // namespace testserver
