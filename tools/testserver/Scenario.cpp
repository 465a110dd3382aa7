/*
 * Turns the JSON text of a scenario into a Scenario value and checks it as a whole. load and
 * defaults obtain a text and hand it to parse, which walks the top-level object and passes larger
 * sections to the helpers in the unnamed namespace. A helper reports a bad value by throwing;
 * parse catches the exception at its end and turns its message into the error string, so a caller
 * gets a complete scenario or none. Fields missing from the text keep the initial values their
 * structs declare. Checks that compare several sections run last, once everything they need has
 * been read.
 */
#include "Scenario.h"

#include "app/Const.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace testserver {

extern const char* const kDefaultScenarioText; // DefaultScenario.cpp, generated from default.json

namespace {

using json = nlohmann::json;

// Reads a field when present and of a fitting kind; a field of the wrong kind is an error.
template <class T> void get(const json& obj, const char* key, T& out) {
    // find gives end() for a missing key and also when obj is not an object; in both cases, and
    // for null, out keeps what it held. The caller's initial value is therefore the default.
    auto it = obj.find(key);
    if (it != obj.end() && !it->is_null())
        out = it->get<T>();
}

// Order is kept, because a patrol walks its tiles in turn. [[3, 4], [5, 6]] gives (3, 4) and (5,
// 6), while [3] or [3, 4, 5] in the list throws.
std::vector<std::pair<int, int>> tiles(const json& list) {
    std::vector<std::pair<int, int>> out;
    for (const json& t : list) {
        if (!t.is_array() || t.size() != 2)
            throw std::runtime_error("a tile is [x, y]");
        out.emplace_back(t[0].get<int>(), t[1].get<int>());
    }
    return out;
}

// Shared by "servers" and "crossServers". An entry of {} is accepted and yields the defaults of
// ServerInfo, such as id 100 and serverId 1.
ServerInfo serverOf(const json& j) {
    ServerInfo s;
    get(j, "id", s.id);
    get(j, "serverId", s.serverId);
    get(j, "name", s.name);
    get(j, "status", s.status);
    get(j, "zonId", s.zonId);
    get(j, "zoneName", s.zoneName);
    get(j, "openDateTime", s.openDateTime);
    get(j, "isNew", s.isNew);
    get(j, "isHot", s.isHot);
    return s;
}

Push pushOf(const json& j) {
    Push p;
    get(j, "type", p.type);
    // The body is kept as raw JSON of whatever kind; without one it stays null.
    if (auto it = j.find("body"); it != j.end())
        p.body = *it;
    get(j, "serverClose", p.serverClose);
    // The optional records that the key was there, so an empty text still ends the session. Being
    // read without get, a null here is an error.
    if (auto it = j.find("sessionClosed"); it != j.end())
        p.sessionEnd = it->get<std::string>();
    if (auto it = j.find("item"); it != j.end()) {
        OwnItem item;
        get(*it, "pos", item.pos);
        get(*it, "typeId", item.typeId);
        get(*it, "level", item.level);
        get(*it, "number", item.number);
        p.item = item;
    }
    // A body alone does nothing without a type, so it does not count here. The kinds may be
    // combined in one push.
    if (p.type.empty() && !p.serverClose && !p.sessionEnd && !p.item)
        throw std::runtime_error("a push needs a type, an item, serverClose or sessionClosed");
    return p;
}

// Pushes are appended under their key in the order written. A key with an empty list gets no
// entry, so a later lookup treats it like a key that was never listed.
std::map<std::string, std::vector<Push>> pushTable(const json& obj) {
    std::map<std::string, std::vector<Push>> out;
    for (auto& [key, list] : obj.items())
        for (const json& p : list)
            out[key].push_back(pushOf(p));
    return out;
}

// Writes over the defaults already in m. The checks on size, file name and spawn stand at the end
// because they depend on fields that may each come from the text or from the defaults.
void readMap(const json& j, MapInfo& m) {
    get(j, "id", m.id);
    get(j, "file", m.file);
    get(j, "name", m.name);
    get(j, "miniMapId", m.miniMapId);
    get(j, "width", m.width);
    get(j, "height", m.height);
    get(j, "roaming", m.roaming);
    get(j, "mapType", m.mapType);
    if (auto it = j.find("spawn"); it != j.end()) {
        auto v = it->get<std::vector<int>>();
        // The spawn is given whole or not at all: [5, 6] is refused rather than completed with the
        // default direction.
        if (v.size() != 3)
            throw std::runtime_error("map.spawn is [x, y, dir]");
        m.spawnX = v[0];
        m.spawnY = v[1];
        m.spawnDir = v[2];
    }
    if (auto it = j.find("blocked"); it != j.end())
        m.blocked = tiles(*it);
    if (auto it = j.find("options"); it != j.end()) {
        auto v = it->get<std::vector<int>>();
        if (v.size() != 8)
            throw std::runtime_error("map.options holds 8 bytes");
        // m.options already has 8 elements from its initialiser, so the bytes are stored in place,
        // and the size check above keeps v[i] in range.
        for (size_t i = 0; i < 8; ++i)
            m.options[i] = uint8_t(v[i]);
    }
    for (const json& n : j.value("npcs", json::array())) {
        Npc npc;
        get(n, "id", npc.id);
        get(n, "name", npc.name);
        // Must come before the read of shortName: the full name is the fallback, and get replaces
        // it only when the text has a short name.
        npc.shortName = npc.name;
        get(n, "shortName", npc.shortName);
        get(n, "x", npc.x);
        get(n, "y", npc.y);
        get(n, "flyId", npc.flyId);
        get(n, "showFlag", npc.showFlag);
        get(n, "number", npc.number);
        get(n, "state", npc.state);
        get(n, "cloth", npc.cloth);
        m.npcs.push_back(npc);
    }
    for (const json& n : j.value("monsters", json::array())) {
        Monster mon;
        get(n, "id", mon.id);
        get(n, "name", mon.name);
        get(n, "x", mon.x);
        get(n, "y", mon.y);
        get(n, "dir", mon.dir);
        get(n, "level", mon.level);
        get(n, "cloth", mon.cloth);
        get(n, "monType", mon.monType);
        get(n, "hp", mon.hp);
        get(n, "defence", mon.defence);
        get(n, "attack", mon.attack);
        get(n, "drops", mon.drops);
        if (auto it = n.find("patrol"); it != n.end())
            mon.patrol = tiles(*it);
        // A monster without "hp" keeps its default of 10 and passes; only an explicit 0 or
        // negative value fails.
        if (mon.hp <= 0)
            throw std::runtime_error("a monster needs HP above 0");
        m.monsters.push_back(mon);
    }
    for (const json& n : j.value("items", json::array())) {
        GroundItem item;
        get(n, "id", item.id);
        get(n, "typeId", item.typeId);
        get(n, "x", item.x);
        get(n, "y", item.y);
        get(n, "owner", item.owner);
        m.items.push_back(item);
    }
    for (const json& n : j.value("exits", json::array())) {
        Exit e;
        get(n, "destId", e.destId);
        get(n, "destName", e.destName);
        get(n, "fromX", e.fromX);
        get(n, "fromY", e.fromY);
        get(n, "toX", e.toX);
        get(n, "toY", e.toY);
        get(n, "size", e.size);
        m.exits.push_back(e);
    }
    if (m.width < 1 || m.height < 1 || m.width > 4096 || m.height > 4096)
        throw std::runtime_error("map sides run from 1 to 4096");
    if (!safeName(m.file))
        throw std::runtime_error("map.file must match [A-Za-z0-9_.-]+ without \"..\"");
    // This applies to the default spawn too. A map of width 10 that names no spawn fails, since
    // the default (20, 20) lies outside it; so does one that blocks (20, 20) without moving the
    // spawn.
    if (!m.inside(m.spawnX, m.spawnY) || m.isBlocked(m.spawnX, m.spawnY))
        throw std::runtime_error("map.spawn must be a free tile of the map");
}

// The character's status fields of the "character" object; an attribute the client has no name
// for is refused, since it could never reach the screen.
void readStatus(const json& j, CharacterStatus& st) {
    get(j, "exp", st.exp);
    get(j, "expMax", st.expMax);
    get(j, "fightPoint", st.fightPoint);
    get(j, "gold", st.gold);
    get(j, "vcoin", st.vcoin);
    if (st.exp < 0 || st.expMax < 0)
        throw std::runtime_error("character.exp and character.expMax must not be negative");
    // The attributes are optional, and null counts as missing. Any other kind than an object is an
    // error.
    auto it = j.find("attrs");
    if (it == j.end() || it->is_null())
        return;
    if (!it->is_object())
        throw std::runtime_error("character.attrs is an object of attribute names and numbers");
    for (auto& [name, value] : it->items()) {
        if (!Const::attrIndex(name))
            throw std::runtime_error("character.attrs: the client knows no attribute " + name);
        // There is no null exemption here as in get: a listed attribute must have a value that
        // converts to a number.
        st.attrs[name] = value.get<int64_t>();
    }
}

// Collects the ids of everything on the map together with the ids reserved for characters, and
// refuses a clash. Needs maxCharacters to be checked already: a negative count cast to size_t
// would make the loop below run practically without end.
void checkIds(const Scenario& s) {
    std::vector<uint32_t> ids;
    for (auto& n : s.map.npcs)
        ids.push_back(n.id);
    for (auto& m : s.map.monsters)
        ids.push_back(m.id);
    for (auto& i : s.map.items)
        ids.push_back(i.id);
    // The longest list decides, since each account counts its characters from the same base.
    size_t most = 0;
    for (auto& [account, list] : s.characters)
        most = std::max(most, list.size());
    // Reserves ids for all possible places, not just the listed characters, as more can be created
    // later. With base 1 and maxCharacters 3 the ids 1, 2 and 3 are taken, so an NPC with id 2 is
    // refused.
    for (size_t i = 0; i < size_t(s.maxCharacters); ++i)
        ids.push_back(s.ghostIdBase + uint32_t(i));
    // Sorting puts equal ids side by side and a 0 in front, so one pass and one look at the first
    // element suffice. A base near the top of uint32_t that wraps round reaches 0 and is caught
    // here as well.
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end() || (!ids.empty() && ids.front() == 0))
        throw std::runtime_error("ghost ids (NPCs, monsters, items, characters) must be unique and not 0");
    if (most > size_t(s.maxCharacters))
        throw std::runtime_error("an account lists more characters than maxCharacters");
}

} // namespace

// "a..b" fails although each of its characters is allowed. The plain range comparisons do not
// depend on the locale, and bytes outside ASCII fail them.
bool safeName(const std::string& s) {
    if (s.empty() || s.find("..") != std::string::npos)
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-';
    });
}

// Searches the whole list on each call; the pair must match in the order x, y.
bool MapInfo::isBlocked(int x, int y) const {
    return std::find(blocked.begin(), blocked.end(), std::pair{x, y}) != blocked.end();
}

// Compares exactly, and the first of several equal names wins. The pointer leads into accounts and
// holds only as long as that vector is not changed.
const Account* Scenario::findAccount(const std::string& name) const {
    for (const Account& a : accounts)
        if (a.account == name)
            return &a;
    return nullptr;
}

// The first entry with the id wins, and null means there is none. The pointer leads into
// itemConfigs, with the same limit on its life as in findAccount.
const ItemConfigEntry* Scenario::findItem(int id) const {
    for (const ItemConfigEntry& e : itemConfigs)
        if (e.id == id)
            return &e;
    return nullptr;
}

// Builds the result in a local value, so a failure halfway leaves nothing behind but the reason.
// On success error is not touched.
std::optional<Scenario> Scenario::parse(const std::string& text, std::string& error) {
    try {
        json j = json::parse(text);
        if (!j.is_object())
            throw std::runtime_error("the scenario is a JSON object");
        Scenario s;
        for (const json& a : j.value("accounts", json::array())) {
            Account acc;
            get(a, "account", acc.account);
            get(a, "password", acc.password);
            get(a, "accountId", acc.accountId);
            get(a, "loginKey", acc.loginKey);
            get(a, "allowed", acc.allowed);
            if (acc.account.empty())
                throw std::runtime_error("an account needs a name");
            s.accounts.push_back(acc);
        }
        for (const json& v : j.value("servers", json::array()))
            s.servers.push_back(serverOf(v));
        for (const json& v : j.value("crossServers", json::array()))
            s.crossServers.push_back(serverOf(v));
        get(j, "announcement", s.announcement);
        // The account names used as keys are not compared with the "accounts" section. Order
        // within a list matters, because a character's place in it is added to ghostIdBase.
        if (auto it = j.find("characters"); it != j.end())
            for (auto& [account, list] : it->items())
                for (const json& c : list) {
                    Character ch;
                    get(c, "name", ch.name);
                    get(c, "seedName", ch.seedName);
                    get(c, "level", ch.level);
                    get(c, "job", ch.job);
                    get(c, "gender", ch.gender);
                    get(c, "svrid", ch.svrid);
                    get(c, "cloth", ch.cloth);
                    get(c, "weapon", ch.weapon);
                    get(c, "wing", ch.wing);
                    get(c, "zsLevel", ch.zsLevel);
                    s.characters[account].push_back(ch);
                }
        get(j, "maxCharacters", s.maxCharacters);
        get(j, "ghostIdBase", s.ghostIdBase);
        if (auto it = j.find("character"); it != j.end()) {
            get(*it, "hp", s.hp);
            get(*it, "maxHp", s.maxHp);
            get(*it, "mp", s.mp);
            get(*it, "maxMp", s.maxMp);
            get(*it, "attack", s.attack);
            readStatus(*it, s.status);
        }
        get(j, "corpseMs", s.corpseMs);
        get(j, "patrolMs", s.patrolMs);
        if (auto it = j.find("map"); it != j.end())
            readMap(*it, s.map);
        for (const json& c : j.value("itemConfigs", json::array())) {
            ItemConfigEntry e;
            get(c, "id", e.id);
            get(c, "name", e.name);
            get(c, "type", e.type);
            get(c, "subType", e.subType);
            get(c, "iconId", e.iconId);
            get(c, "color", e.color);
            get(c, "stackMax", e.stackMax);
            get(c, "canPush", e.canPush);
            get(c, "desp", e.desp);
            s.itemConfigs.push_back(e);
        }
        // Kept as JSON objects without a look at their fields, so a mistake inside one does not
        // show up here.
        s.attrConfigs = j.value("attrConfigs", std::vector<json>{});
        s.itemDesps = j.value("itemDesps", std::vector<json>{});
        for (const json& b : j.value("buffs", json::array())) {
            BuffEntry e;
            get(b, "id", e.id);
            get(b, "ui", e.ui);
            get(b, "uisort", e.uisort);
            get(b, "name", e.name);
            get(b, "desp", e.desp);
            get(b, "icon", e.icon);
            s.buffs.push_back(e);
        }
        for (const json& k : j.value("skills", json::array())) {
            SkillEntry e;
            get(k, "id", e.id);
            get(k, "name", e.name);
            get(k, "maxDis", e.maxDis);
            get(k, "mp", e.mp);
            get(k, "cd", e.cd);
            get(k, "publicCd", e.publicCd);
            get(k, "level", e.level);
            s.skills.push_back(e);
        }
        if (auto it = j.find("pushes"); it != j.end()) {
            for (const json& p : it->value("onEnter", json::array()))
                s.onEnter.push_back(pushOf(p));
            s.pushPaths = pushTable(it->value("paths", json::object()));
            s.scriptTexts = pushTable(it->value("scripts", json::object()));
            get(*it, "zipAbove", s.zipAbove);
        }
        if (auto it = j.find("giftCodes"); it != j.end()) {
            if (!it->is_array())
                throw std::runtime_error("giftCodes is a list of {code, gift}");
            // A list in the text replaces the built-in codes instead of adding to them, so []
            // leaves no code at all. Without the key the built-in ones stay.
            s.giftCodes.clear();
            for (const json& g : *it) {
                GiftCode e;
                get(g, "code", e.code);
                get(g, "gift", e.gift);
                if (e.code.empty() || e.gift.empty())
                    throw std::runtime_error("a gift code has a code and a gift");
                s.giftCodes.push_back(e);
            }
        }
        if (auto it = j.find("update"); it != j.end()) {
            get(*it, "versions", s.versions);
            get(*it, "files", s.updateFiles);
            get(*it, "corrupt", s.updateCorrupt);
        }
        // Runs outside the "update" block, so the default version passes through it too. "10" is
        // accepted; "1.2" and the empty string are not.
        for (auto& v : s.versions)
            if (v.empty() || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
                throw std::runtime_error("update versions are decimal numbers");
        for (auto& [version, files] : s.updateFiles)
            for (auto& [path, text] : files) {
                // Each part between slashes is checked by itself, as safeName allows no slash.
                // "res/a.lua" passes, while "res/../a.lua" and "/a.lua" fail, the latter on its
                // empty first part.
                std::stringstream parts(path);
                std::string part;
                while (std::getline(parts, part, '/'))
                    if (!safeName(part))
                        throw std::runtime_error("update file paths are names of [A-Za-z0-9_.-] joined by /");
            }
        // Has to stand before checkIds, which loops up to maxCharacters.
        if (s.maxCharacters < 1 || s.maxCharacters > 100)
            throw std::runtime_error("maxCharacters runs from 1 to 100");
        if (s.corpseMs < 0 || s.patrolMs < 1)
            throw std::runtime_error("corpseMs is at least 0, patrolMs at least 1");
        checkIds(s);
        return s;
    } catch (const std::exception& e) {
        // Errors of the JSON library arrive here too, as its exceptions derive from
        // std::exception.
        error = e.what();
        return std::nullopt;
    }
}

std::optional<Scenario> Scenario::load(const std::string& path, std::string& error) {
    // Binary mode hands the bytes to the parser as they are, without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    // An empty file is no special case: the empty text is not valid JSON, so parse returns the
    // error.
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

Scenario Scenario::defaults() {
    std::string error;
    // A failure here lies in the program's own data and not in user input, hence an exception
    // instead of an error string.
    auto s = parse(kDefaultScenarioText, error);
    if (!s)
        throw std::logic_error("the shipped default scenario is broken: " + error);
    return *s;
}

} // namespace testserver
