// The world the local test server plays: accounts, servers, characters, the map with its monsters,
// NPCs and items, item and attribute configuration, buffs, scripted pushes and the generated
// update. Read from a JSON file (README.md describes the format); every field has a default, so
// "{}" is a valid, empty scenario.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testserver {

struct Account {
    std::string account, password;
    int64_t accountId = 0;
    std::string loginKey;
    // False: the login callback answers "-15" (no permission for the server).
    bool allowed = true;
};

struct ServerInfo {
    int id = 100;     // the login centre's id
    int serverId = 1; // the client's number
    std::string name = "测试";
    int status = 1;
    std::string zonId = "1", zoneName = "测试区";
    std::string openDateTime = "2018-01-26 11:00:00";
    int isNew = 1, isHot = 1;
};

struct Character {
    std::string name, seedName;
    int level = 1, job = 100, gender = 200, svrid = 1, cloth = 0, weapon = 0, wing = 0;
    int zsLevel = 0; // reincarnations
};

// What every character entering shows beyond HP and MP: experience, combat power, money and the
// attribute values by the client's attribute names ("DC", "Slicing", ...).
struct CharacterStatus {
    double exp = 0, expMax = 0;
    int64_t fightPoint = 0;
    int64_t gold = 0, vcoin = 0;
    std::map<std::string, int64_t> attrs;
};

struct Npc {
    uint32_t id = 0;
    std::string name, shortName;
    int x = 0, y = 0, flyId = 0, showFlag = 1, number = 0, state = 0, cloth = 0;
};

struct Monster {
    uint32_t id = 0;
    std::string name;
    int x = 0, y = 0, dir = 4, level = 1, cloth = 0, monType = 0;
    int64_t hp = 10;
    int defence = 0;
    int attack = 0;         // strikes back when above 0
    std::vector<int> drops; // item type ids
    // Tiles walked in turn, one step per patrol tick, back to the first after the last.
    std::vector<std::pair<int, int>> patrol;
};

struct GroundItem {
    uint32_t id = 0;
    int typeId = 0, x = 0, y = 0;
    uint32_t owner = 0;
};

struct Exit {
    std::string destId, destName;
    int fromX = 0, fromY = 0, toX = 0, toY = 0, size = 1;
};

struct MapInfo {
    std::string id = "m001", file = "m001", name = "新手村";
    int miniMapId = 1, width = 64, height = 64;
    int spawnX = 20, spawnY = 20, spawnDir = 4;
    int roaming = 0, mapType = 0;
    std::vector<std::pair<int, int>> blocked;
    std::vector<uint8_t> options = std::vector<uint8_t>(8, 0);
    std::vector<Npc> npcs;
    std::vector<Monster> monsters;
    std::vector<GroundItem> items;
    std::vector<Exit> exits;
    bool isBlocked(int x, int y) const;
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

struct ItemConfigEntry {
    int id = 0, type = 0, subType = 0, iconId = 0, color = 0, stackMax = 1;
    int canPush = 0; // 1: offered by the client's better-item box when it arrives
    std::string name, desp;
};

struct BuffEntry {
    int id = 0, ui = 0, uisort = 0;
    std::string name, desp, icon;
};

// An own item at a container position (worn positions below 0), with its enhancement level.
struct OwnItem {
    int pos = 0, typeId = 0, level = 0, number = 1;
};

// A skill the character knows: its description, and its learned record when level is above 0.
struct SkillEntry {
    int id = 0;
    std::string name;
    int maxDis = 1, mp = 0, cd = 0, publicCd = 0, level = 0;
};

// One scripted push: a server-script message of a type with a JSON body, an own item arriving
// (cNotifyItemChange), or the end of the session.
struct Push {
    std::string type{};
    nlohmann::json body{};
    std::optional<OwnItem> item{};
    bool serverClose = false;                // cResServerClose, then the connection closes
    std::optional<std::string> sessionEnd{}; // cNotifySessionClosed with this text
};

// A gift code the server accepts and the gift it hands out for it.
struct GiftCode {
    std::string code, gift;
};

struct Scenario {
    std::vector<Account> accounts;
    std::vector<ServerInfo> servers;
    std::vector<ServerInfo> crossServers;
    std::string announcement;                                 // sections: "###title" lines, then text lines
    std::map<std::string, std::vector<Character>> characters; // by account
    int maxCharacters = 3;
    uint32_t ghostIdBase = 1; // the own character's ghost id: base + its place in the account's list
    int64_t hp = 100, maxHp = 100, mp = 50, maxMp = 50;
    int attack = 10;
    CharacterStatus status;
    int corpseMs = 3000, patrolMs = 1000;
    MapInfo map;
    std::vector<ItemConfigEntry> itemConfigs;
    std::vector<nlohmann::json> attrConfigs; // {"id": n, "values": [79 numbers at most]}
    std::vector<nlohmann::json> itemDesps;   // fields by their record names ("mName", "mTypeID", ...)
    std::vector<BuffEntry> buffs;
    std::vector<SkillEntry> skills;
    std::vector<Push> onEnter;                            // pushed after the first map
    std::map<std::string, std::vector<Push>> pushPaths;   // answers to cReqPushScriptTable by path
    std::map<std::string, std::vector<Push>> scriptTexts; // answers to cReqServerScript by text
    size_t zipAbove = 1024;                               // push bodies longer than this go zipped
    // The gift-code screen's codes, compared exactly, the first match deciding.
    std::vector<GiftCode> giftCodes = {{"518", "xinshou"}, {"青云锦囊", "ruqun"}, {"VIP364", "kefu"}};
    // The generated update: versions offered in order, and the files each one adds (path -> text).
    std::vector<std::string> versions = {"1"};
    std::map<std::string, std::map<std::string, std::string>> updateFiles;
    // Per version, files served with bytes that do not match their manifest digest.
    std::map<std::string, std::vector<std::string>> updateCorrupt;

    const Account* findAccount(const std::string& name) const;
    const ItemConfigEntry* findItem(int id) const;

    // The scenario of a JSON text, or nothing with the reason in error.
    static std::optional<Scenario> parse(const std::string& text, std::string& error);
    static std::optional<Scenario> load(const std::string& path, std::string& error);
    // The default scenario shipped beside the server.
    static Scenario defaults();
};

// Whether a name may go into a file path: [A-Za-z0-9_.-]+ without "..".
bool safeName(const std::string& s);

} // namespace testserver
