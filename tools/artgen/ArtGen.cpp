/*
 * Draws simple placeholder pictures for the names a game's layouts, sources and scenario use, and
 * writes them as files under an output folder. The generate function first lets three scans fill
 * one Catalogue, then draws and writes it kind by kind: interface atlases, further atlases, plain
 * pictures, icons, animations, maps and avatar indexes. The scans must be finished before drawing
 * starts, because frames used in several places are merged by name into one entry. Drawing
 * functions return a Canvas; pack lays many of them on one sheet with a text list of positions.
 * Writing goes through writeFile, which leaves identical files alone, counts its work in the
 * Summary and puts its failure text in WriteState, where generate picks it up and stops.
 */
#include "ArtGen.h"

#include "Canvas.h"
#include "Scenario.h"
#include "app/init.h"
#include "app/layers/LayerBattle.h"
#include "app/ui/UILayoutNode.h"
#include "app/zuvek/GameColourRules.h"
#include "core/ByteArray.h"
#include "core/GameMap.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace artgen {

namespace {

// --- palette: neutral greys and blues, plainly not finished art
constexpr uint32_t kPanelFill = 0x2b3340e6, kPanelEdge = 0x8c96a8ff, kPanelInner = 0x161b22ff;
constexpr uint32_t kLabel = 0xe4e8eeff, kLabelDim = 0xa0a4aaff;
constexpr uint32_t kButtonFill = 0x3f6b94ff, kButtonEdge = 0xc8d8e8ff;
constexpr uint32_t kPressedFill = 0x223a52ff, kPressedEdge = 0x6f8598ff;
constexpr uint32_t kDisabledFill = 0x55585cff, kDisabledEdge = 0x85888cff;

// How a frame is used, in the order in which a name used several ways is drawn.
enum class ArtRole { Button, Pressed, Disabled, CheckMark, CheckBox, Panel };

// The role starts at Panel, the last of the enum, so the first real use of a name can lower it and
// no use can raise it.
struct UiFrame {
    ArtRole role = ArtRole::Panel;
    int width = 0, height = 0; // 0: not known from a plain (not nine-sliced) use
    int capW = 0, capH = 0;    // smallest size that holds the nine-slice caps
};

struct FileArt {
    int width = 64, height = 64;
};

struct ActorArt {
    int group = 0, id = 0;
};

// The key picks the background colour through colourOf and the quality picks the border colour
// through game::getItemColor; the label is the text drawn across the middle.
struct IconArt {
    std::string label;
    uint64_t key = 0;
    int quality = 0;
};

struct MapArt {
    std::string file;
    int miniMapId = 0, width = 0, height = 0;
    // One byte a tile, row by row: the tile (x, y) is at y * width + x, and 1 means blocked. The
    // size must stay width * height, since groundAt indexes it without a check of its own.
    std::vector<uint8_t> blocked;
    std::vector<testserver::Exit> exits;
};

// The sorted containers drop repeated names and fix the order in which things are drawn, so the
// same input gives the same sheets and writeFile can recognise files that need no change.
struct Catalogue {
    std::map<std::string, UiFrame> frames;                   // interface frames by name
    std::map<std::string, std::vector<std::string>> atlases; // further atlases and their frame names
    std::map<std::string, FileArt> files;                    // plain pictures by path
    std::map<std::string, IconArt> icons;                    // icon pictures by path
    std::map<std::pair<int, int>, ActorArt> actors;          // avatar resources by (group, id)
    std::set<std::pair<int, int>> effects;                   // effect animations by (group, id)
    std::set<std::string> indexes;                           // avatar index files (".biz")
    std::vector<MapArt> maps;
};

// Accepts 1 to 128 letters, digits, underscores, dots and hyphens. Names end up in output paths,
// hence no slash and no "..", and in the space-separated atlas list, where a blank would split one
// name into two fields.
bool isResName(std::string_view s) {
    if (s.empty() || s.size() > 128 || s.find("..") != std::string_view::npos)
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-';
    });
}

bool isResPath(std::string_view s) {
    if (s.empty() || s.front() == '/' || s.back() == '/')
        return false;
    // Checks the parts between slashes one by one. An empty part, as in "a//b", fails because
    // isResName refuses empty text. After the last part start becomes size + 1, which ends the
    // loop.
    size_t start = 0;
    while (start <= s.size()) {
        size_t slash = s.find('/', start);
        if (slash == std::string_view::npos)
            slash = s.size();
        std::string_view part = s.substr(start, slash - start);
        // A part holding '@' passes on length alone, below 64 characters, since isResName does not
        // allow that character; frame sheets named like "load@0" need this.
        if (!isResName(part) && !(part.find('@') != std::string_view::npos && part.size() < 64))
            return false;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives an empty string, not nullopt: the stream insertion then sets the fail
    // bit of ss, but str() still works. Only a file that cannot be opened gives nullopt.
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<fs::path> filesUnder(const fs::path& dir, std::initializer_list<std::string_view> endings) {
    std::vector<fs::path> out;
    std::error_code ec;
    // A folder that is missing or cannot be queried gives an empty list, so callers simply scan
    // nothing.
    if (!fs::is_directory(dir, ec))
        return out;
    // The error_code overloads keep the walk from throwing; when stepping on fails, the loop ends
    // and the files found so far are returned.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::string ext = it->path().extension().string();
        if (std::find(endings.begin(), endings.end(), ext) != endings.end())
            out.push_back(it->path());
    }
    // Directory iteration has no defined order, so sorting is what makes the scans go through
    // files the same way on each run.
    std::sort(out.begin(), out.end());
    return out;
}

// Adding 0.5 before the cast rounds positive sizes to the nearest pixel: 99.6 gives 100. Tiny
// sizes are raised to 4, so 0.3 gives 4, and large ones are cut to hi.
int clampSide(double v, int hi) {
    return std::clamp(static_cast<int>(v + 0.5), 4, hi);
}

// Merges one use of a name into its catalogue entry. Names that isResName refuses and the word
// "null" are dropped here, so the callers pass on layout values as they find them.
void addFrame(Catalogue& cat, const std::string& name, ArtRole role, const UILayoutNode* r) {
    if (!isResName(name) || name == "null")
        return;
    UiFrame& f = cat.frames[name];
    // Whichever side of the condition holds, the result is the smaller role of the two. A name
    // seen as Disabled and later as Button ends as Button, and the order of the uses does not
    // matter.
    if (static_cast<int>(role) < static_cast<int>(f.role) || (f.width == 0 && f.capW == 0))
        f.role = std::min(f.role, role);
    // Without a layout row only the role is recorded; the size stays as other uses leave it, or
    // falls back to 64 by 64 in drawFrame.
    if (!r)
        return;
    if (r->ss.value_or(false)) {
        // Nine-sliced: a small frame whose caps and a middle fit; the widget stretches it.
        int capW = 2 * static_cast<int>(r->sx.value_or(0)) + static_cast<int>(r->sw.value_or(0)) + 8;
        int capH = 2 * static_cast<int>(r->sy.value_or(0)) + static_cast<int>(r->sh.value_or(0)) + 8;
        f.capW = std::max({f.capW, std::min(capW, 512), 48});
        f.capH = std::max({f.capH, std::min(capH, 512), 48});
    } else if (r->w && r->h && *r->w > 0 && *r->h > 0) {
        // Width and height grow separately over all uses, so a name used at 200 by 40 and at 100
        // by 80 is drawn at 200 by 80 and covers both.
        f.width = std::max(f.width, clampSide(*r->w, 1280));
        f.height = std::max(f.height, clampSide(*r->h, 720));
    }
}

// Collects the frame names of the layout files. A file that cannot be read or parsed is skipped
// without a message, and the remaining ones still count.
void scanLayouts(Catalogue& cat, const fs::path& dir) {
    for (const auto& path : filesUnder(dir, {".uif"})) {
        auto text = readText(path);
        if (!text)
            continue;
        auto rows = UILayoutReader::read(*text, path.filename().string());
        if (!rows)
            continue;
        for (const auto& r : *rows) {
            // Type 2 rows are treated as buttons. This affects the normal picture only; the sel
            // and dis pictures get their own roles whatever the type, together with the size of
            // the same row.
            const bool button = r.type && *r.type == 2;
            if (r.res)
                addFrame(cat, *r.res, button ? ArtRole::Button : ArtRole::Panel, &r);
            if (r.sel)
                addFrame(cat, *r.sel, ArtRole::Pressed, &r);
            if (r.dis)
                addFrame(cat, *r.dis, ArtRole::Disabled, &r);
            // No row is passed for the two check parts, because the row's size describes the
            // widget and drawFrame gives both parts a fixed 32 by 32.
            if (r.nbf)
                addFrame(cat, *r.nbf, ArtRole::CheckBox, nullptr);
            if (r.nnf)
                addFrame(cat, *r.nnf, ArtRole::CheckMark, nullptr);
        }
    }
}

// Folders whose complete picture paths in the sources are plain files.
constexpr std::array<std::string_view, 8> kPictureFolders = {"needload/", "picicon/",   "pic/",       "fonts/",
                                                             "minimap/",  "stateitem/", "animation/", "map/"};
// Folders of atlas names (description + picture) in the sources.
constexpr std::array<std::string_view, 5> kAtlasFolders = {"uipic/", "zuvek/ui/", "fonts/", "animation/",
                                                           "createRole/"};

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

template <size_t N> bool inFolder(std::string_view s, const std::array<std::string_view, N>& folders) {
    return std::any_of(folders.begin(), folders.end(), [&](std::string_view f) { return s.starts_with(f); });
}

// The string literals of one source line, escapes kept as written.
std::vector<std::string_view> literalsOf(std::string_view line) {
    // The views point into the caller's line, so they are valid only until that line is changed or
    // read again.
    std::vector<std::string_view> out;
    size_t i = 0;
    while ((i = line.find('"', i)) != std::string_view::npos) {
        // A double quote straight after an apostrophe is taken for the character literal '"', not
        // for the start of a string; otherwise the rest of the line would be paired wrongly.
        if (i > 0 && line[i - 1] == '\'') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        // A backslash skips two characters, so an escaped quote does not end the literal. That can
        // carry j one past the end, which is why the test below uses >= and drops an unclosed
        // literal.
        while (j < line.size() && line[j] != '"')
            j += line[j] == '\\' ? 2 : 1;
        if (j >= line.size())
            break;
        out.push_back(line.substr(i + 1, j - i - 1));
        i = j + 1;
    }
    return out;
}

// Screen-sized pictures: backgrounds of the start and loading screens.
FileArt fileArtFor(std::string_view path) {
    if (path.starts_with("needload/loading") || path.starts_with("needload/img_loading"))
        return {1136, 640};
    // Other pictures take the default size of FileArt, 64 by 64.
    return {};
}

// A whole decimal number of at least five digits at the start of text (effect ids are that long).
std::optional<int> effectIdAt(std::string_view text) {
    // Blanks and equals signs before the number are skipped, so " 50012)" and "= 50012;" both give
    // 50012.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '='))
        ++i;
    size_t start = i;
    // Stopping at nine digits keeps the value within an int for stoi. A longer number still has a
    // digit at position i, so the next test refuses it instead of cutting it short.
    while (i < text.size() && i - start < 9 && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i - start < 5 || (i < text.size() && text[i] >= '0' && text[i] <= '9'))
        return std::nullopt;
    return std::stoi(std::string(text.substr(start, i - start)));
}

// Effect ids the sources name: "AVATAR_RES::EFFECT, <id>" in a call, a constant "k...Effect... = <id>",
// or a number of seven digits in a line about effects (tables of effect rows, "...Eff(" calls).
void scanEffectIds(Catalogue& cat, std::string_view line) {
    // The loose rule for seven-digit numbers runs only on lines without a comment mark; the two
    // rules further down look at each line.
    if ((line.find("ffect") != std::string_view::npos || line.find("Eff(") != std::string_view::npos) &&
        line.find("//") == std::string_view::npos)
        for (size_t i = 0; i < line.size(); ++i) {
            // A number may not begin in the middle of a word or of a longer number, so the digits
            // in "x1000001" are passed over. Numbers with a leading zero do not start here either.
            const bool starts =
                line[i] >= '1' && line[i] <= '9' && (i == 0 || !std::isalnum(static_cast<unsigned char>(line[i - 1])));
            if (!starts)
                continue;
            size_t j = i;
            while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j])))
                ++j;
            // Exactly seven digits with no letter after them: "1000001," is taken, "1000001u" and
            // "10000012" are not.
            if (j - i == 7 && (j == line.size() || !std::isalnum(static_cast<unsigned char>(line[j]))))
                cat.effects.insert({AVATAR_RES::EFFECT, std::stoi(std::string(line.substr(i, 7)))});
            i = j;
        }
    constexpr std::string_view kGroup = "AVATAR_RES::EFFECT,";
    // The search resumes one character on, so several calls on one line are all found. An id that
    // an earlier rule has already stored is absorbed by the set.
    for (size_t at = line.find(kGroup); at != std::string_view::npos; at = line.find(kGroup, at + 1))
        if (auto id = effectIdAt(line.substr(at + kGroup.size())))
            cat.effects.insert({AVATAR_RES::EFFECT, *id});
    size_t k = line.find("constexpr int k");
    if (k == std::string_view::npos)
        return;
    // The word "Effect" must stand between the start of the constant and its equals sign, so a
    // mention of it in the value does not count.
    size_t eq = line.find('=', k);
    if (eq == std::string_view::npos || line.substr(k, eq - k).find("Effect") == std::string_view::npos)
        return;
    if (auto id = effectIdAt(line.substr(eq + 1)))
        cat.effects.insert({AVATAR_RES::EFFECT, *id});
}

// Works line by line, so a literal is judged only by its own text and by what stands on the same
// line. Unreadable files are skipped.
void scanSources(Catalogue& cat, const fs::path& srcDir) {
    for (const auto& path : filesUnder(srcDir, {".cpp", ".h"})) {
        auto text = readText(path);
        if (!text)
            continue;
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line)) {
            scanEffectIds(cat, line);
            // Loose frame names look like any other word, so they are accepted only on lines that
            // also hold this resource type.
            const bool framed = line.find("TextureResType::Plist") != std::string::npos;
            for (std::string_view lit : literalsOf(line)) {
                // The ending separates pictures from atlases, as "fonts/" and "animation/" are in
                // both folder lists: "fonts/a.png" becomes a plain picture and "fonts/a" an atlas.
                const bool picture = endsWith(lit, ".png") || endsWith(lit, ".jpg");
                if (picture && inFolder(lit, kPictureFolders) && isResPath(lit)) {
                    cat.files.emplace(std::string(lit), fileArtFor(lit));
                } else if (lit.starts_with("biz/") && endsWith(lit, ".biz") && isResPath(lit)) {
                    cat.indexes.insert(std::string(lit));
                } else if (!picture && inFolder(lit, kAtlasFolders) && isResPath(lit) &&
                           lit.substr(lit.rfind('/') + 1).find('.') == std::string_view::npos) {
                    std::string atlas(lit);
                    // The interface atlases are left out because generate writes them itself with
                    // all interface frames; an entry here would overwrite them later. For others
                    // the bare lookup creates an entry with no frames yet, which still makes the
                    // atlas appear.
                    if (std::find(kUiAtlases.begin(), kUiAtlases.end(), atlas) == kUiAtlases.end())
                        cat.atlases[atlas];
                } else if (framed && isResName(lit) && !endsWith(lit, "_") && lit != "null") {
                    // Panel is the weakest role, so this never replaces a button or check role
                    // found in a layout, and with no row it leaves a known size alone.
                    addFrame(cat, std::string(lit), ArtRole::Panel, nullptr);
                }
            }
        }
    }
    // Frame sheets "<folder>/<name>@0" hold the looping frames "<name>/0000<n>.png" (the spinner
    // of the loading screens, the figures of the character screen): eight of them, n from 0.
    for (auto& [atlas, frames] : cat.atlases) {
        // For "animation/load@0" the base is "load@0", and the entry gets the frames
        // "load/00000.png" to "load/00007.png".
        const std::string base = atlas.substr(atlas.rfind('/') + 1);
        if (!endsWith(base, "@0"))
            continue;
        for (int i = 0; i < 8; ++i)
            frames.push_back(base.substr(0, base.size() - 2) + "/0000" + std::to_string(i) + ".png");
    }
}

std::string fiveDigits(int id) {
    // Pads on the left with zeros: 42 gives "00042", while 123456 keeps its six digits. Negative
    // numbers become "00000".
    std::string s = std::to_string(std::max(0, id));
    return std::string(s.size() < 5 ? 5 - s.size() : 0, '0') + s;
}

// Adds what the game data refers to by number: icons, buff frames, actors, effects and the map.
// Repeated ids fall on the same key, so each picture is catalogued once however many records share
// it.
void scanScenario(Catalogue& cat, const testserver::Scenario& sc) {
    for (const auto& item : sc.itemConfigs) {
        const std::string id = std::to_string(item.iconId);
        IconArt icon{"I" + id, static_cast<uint64_t>(item.iconId), item.color};
        cat.icons["picicon/" + id + ".png"] = icon;
        // The bag asks the equipment folder or the item folder by the type's rules, which depend
        // on tables the server sends: both are drawn.
        cat.icons["pic/item/" + id + ".png"] = icon;
        cat.icons["pic/equip/" + id + ".png"] = icon;
        cat.effects.insert({AVATAR_RES::EQUIP, item.iconId});
    }
    // Item descriptions are JSON, so a missing or non-integer icon id is passed over. An icon
    // already known from the item configurations stays, because that entry carries the item's
    // quality and this one would set it to 0.
    for (const auto& d : sc.itemDesps)
        if (auto it = d.find("mIconID"); it != d.end() && it->is_number_integer()) {
            const int iconId = it->get<int>();
            if (!cat.icons.count("picicon/" + std::to_string(iconId) + ".png"))
                cat.icons["picicon/" + std::to_string(iconId) + ".png"] = {"I" + std::to_string(iconId),
                                                                           static_cast<uint64_t>(iconId), 0};
        }
    for (const auto& s : sc.skills) {
        const std::string id = std::to_string(s.id);
        // The offset keeps skills and items with the same small id apart in colour: skill 5 has
        // the key 1000005 and item 5 the key 5.
        IconArt icon{"S" + id, 1000000u + static_cast<uint64_t>(s.id), 0};
        cat.icons["pic/skill/" + id + ".png"] = icon;
        // The angry variant shares the key, so its background matches the plain skill; the
        // exclamation mark and the border of quality 4 tell the two apart.
        cat.icons["pic/skill/" + id + "_angry.png"] = {"S" + id + "!", icon.key, 4};
        cat.effects.insert({AVATAR_RES::SKILL, s.id});
    }
    // Buffs may share an icon and so push the same name twice; generate removes the repeats when
    // it draws this atlas.
    for (const auto& b : sc.buffs)
        if (isResName(b.icon))
            cat.atlases["uipic/buff"].push_back(b.icon);
    for (const auto& [account, chars] : sc.characters)
        for (const auto& c : chars) {
            cat.actors[{AVATAR_RES::CLOTH, c.cloth}] = {AVATAR_RES::CLOTH, c.cloth};
            // Zero or less means nothing is carried, so no picture is made for weapon or wing
            // then. Cloth 0 is a real picture and has no such test.
            if (c.weapon > 0)
                cat.actors[{AVATAR_RES::WEAPON, c.weapon}] = {AVATAR_RES::WEAPON, c.weapon};
            if (c.wing > 0)
                cat.actors[{AVATAR_RES::WING, c.wing}] = {AVATAR_RES::WING, c.wing};
        }
    // A character made in the run (no cloth yet) wears cloth 0.
    cat.actors[{AVATAR_RES::CLOTH, 0}] = {AVATAR_RES::CLOTH, 0};
    const auto& m = sc.map;
    for (const auto& n : m.npcs)
        cat.actors[{AVATAR_RES::NPC, n.cloth}] = {AVATAR_RES::NPC, n.cloth};
    for (const auto& mon : m.monsters)
        cat.actors[{AVATAR_RES::MONSTER, mon.cloth}] = {AVATAR_RES::MONSTER, mon.cloth};
    // Clamping both sides to 1 to 4096 bounds the grid at 4096 * 4096 = 16777216 cells and keeps
    // it from being empty. The later steps must use these clamped sizes, not those of the
    // scenario.
    MapArt map{m.file, m.miniMapId, std::clamp(m.width, 1, 4096), std::clamp(m.height, 1, 4096), {}, m.exits};
    map.blocked.assign(static_cast<size_t>(map.width) * static_cast<size_t>(map.height), 0);
    // Blocked tiles outside the clamped grid are dropped, since writing them would run past the
    // vector or land in another row.
    for (const auto& [x, y] : m.blocked)
        if (x >= 0 && y >= 0 && x < map.width && y < map.height)
            map.blocked[static_cast<size_t>(y) * map.width + x] = 1;
    // The map's name becomes both a file name and a folder name, so a map whose name isResName
    // refuses is not drawn.
    if (isResName(map.file))
        cat.maps.push_back(std::move(map));
}

// --- drawing

std::string shortName(const std::string& name) {
    std::string s = name;
    if (auto slash = s.rfind('/'); slash != std::string::npos)
        s = s.substr(slash + 1);
    if (endsWith(s, ".png") || endsWith(s, ".jpg"))
        s.resize(s.size() - 4);
    return s;
}

// The label in the top-left corner, cut to the picture; none when there is no room.
void cornerLabel(Canvas& c, const std::string& name, uint32_t colour, int inset) {
    if (c.width() < 2 * inset + 11 || c.height() < 2 * inset + Canvas::kGlyphHeight)
        return;
    // A dark strip under the text keeps it readable on light fills. Its width is that of the text
    // plus a pixel on either side, or the room left between the insets if that is smaller.
    c.fillRect(inset - 1, inset - 1, std::min(Canvas::textWidth(name) + 2, c.width() - 2 * inset + 2),
               Canvas::kGlyphHeight + 2, 0x00000080);
    c.text(inset, inset, name, colour, 1, c.width() - 2 * inset);
}

Canvas drawFrame(const std::string& name, const UiFrame& f) {
    // A known size wins but never goes below the caps; otherwise the caps alone count, and 64 is
    // the last resort. Width 200 with caps of 48 gives 200, no width with caps of 48 gives 48.
    int w = f.width > 0 ? std::max(f.width, f.capW) : (f.capW > 0 ? f.capW : 64);
    int h = f.height > 0 ? std::max(f.height, f.capH) : (f.capH > 0 ? f.capH : 64);
    Canvas c(w, h);
    switch (f.role) {
    case ArtRole::Button:
        c.fillRect(0, 0, w, h, kButtonFill);
        c.fillRect(2, 2, w - 4, std::max(1, h / 3), 0xffffff22);
        c.frameRect(0, 0, w, h, kButtonEdge, 2);
        cornerLabel(c, name, kLabel, 4);
        break;
    case ArtRole::Pressed:
        c.fillRect(0, 0, w, h, kPressedFill);
        // A dark line under the top edge, and a label inset of 5 instead of 4, make the pressed
        // picture look sunk beside the normal one.
        c.fillRect(2, 2, w - 4, 3, 0x00000066);
        c.frameRect(0, 0, w, h, kPressedEdge, 2);
        cornerLabel(c, name, kLabel, 5);
        break;
    case ArtRole::Disabled:
        c.fillRect(0, 0, w, h, kDisabledFill);
        c.frameRect(0, 0, w, h, kDisabledEdge, 2);
        cornerLabel(c, name, kLabelDim, 4);
        break;
    case ArtRole::CheckBox:
        // Replaces the canvas made above, so the size worked out for the name has no effect. The
        // check mark has the same 32 by 32, and its strokes from x 7 to 25 and y 8 to 23 fit
        // inside the box.
        c = Canvas(32, 32);
        c.fillRect(0, 0, 32, 32, kPanelFill);
        c.frameRect(0, 0, 32, 32, kPanelEdge, 2);
        break;
    case ArtRole::CheckMark:
        c = Canvas(32, 32);
        c.line(7, 16, 13, 23, 0x6fe07aff, 3);
        c.line(13, 23, 25, 8, 0x6fe07aff, 3);
        break;
    case ArtRole::Panel:
        c.fillRect(0, 0, w, h, kPanelFill);
        c.frameRect(0, 0, w, h, kPanelEdge, 2);
        c.frameRect(2, 2, w - 4, h - 4, kPanelInner, 1);
        cornerLabel(c, name, kLabel, 4);
        break;
    }
    return c;
}

Canvas drawPicture(const std::string& path, const FileArt& art) {
    Canvas c(art.width, art.height, 0x30363fff);
    c.frameRect(0, 0, art.width, art.height, 0x9aa3b0ff, 2);
    // A diagonal cross marks a stand-in picture; the label says which.
    c.line(2, 2, art.width - 3, art.height - 3, 0x4a525eff);
    c.line(art.width - 3, 2, 2, art.height - 3, 0x4a525eff);
    cornerLabel(c, shortName(path), kLabel, 4);
    return c;
}

Canvas drawIcon(const IconArt& icon) {
    Canvas c(64, 64, colourOf(icon.key));
    host::Color3B q = game::getItemColor(icon.quality);
    // Colours are packed as red, green, blue, alpha from the highest byte down, so the final 0xff
    // makes the border opaque.
    uint32_t edge = (uint32_t(q.r) << 24) | (uint32_t(q.g) << 16) | (uint32_t(q.b) << 8) | 0xffu;
    c.frameRect(0, 0, 64, 64, edge, 4);
    // The border takes 4 pixels on either side, which leaves 56 for text. The label is doubled
    // only when it then measures 54 or less; otherwise it is drawn at scale 1 and limited to 56.
    int scale = Canvas::textWidth(icon.label, 2) <= 54 ? 2 : 1;
    int tw = Canvas::textWidth(icon.label, scale);
    // Band and text are centred together: at scale 2 the band starts at y 22 and is 18 high with
    // the text at y 25, at scale 1 it starts at y 26 and is 11 high with the text at y 29.
    c.fillRect((64 - tw) / 2 - 2, 32 - 4 * scale - 2, tw + 4, 7 * scale + 4, 0x00000099);
    c.text((64 - tw) / 2, 32 - 4 * scale + 1, icon.label, kLabel, scale, 56);
    return c;
}

// --- actors: one frame of a body in an action state, facing dir (0 up, clockwise)

constexpr int kActorW = 96, kActorH = 112, kFootX = 48, kFootY = 100;
// Steps as (x, y) with y growing downwards: direction 2 is (1, 0), to the right, and direction 4
// is (0, 1), down towards the viewer.
constexpr std::array<std::pair<int, int>, 8> kFacing = {
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// Frames per action state: the animation tables' counts, mounted states as their plain ones.
int framesOf(int state) {
    // Mounted state 12 reads the row of state 2. A state with no row gives 0 frames, and the loop
    // in generate then adds nothing for it.
    int plain = state >= 10 ? state - 10 : state;
    if (plain < 0 || plain >= static_cast<int>(LayerBattle::FRAME_INDEX.size()))
        return 0;
    const auto& row = LayerBattle::FRAME_INDEX[static_cast<size_t>(plain)];
    return static_cast<int>(std::count_if(row.begin(), row.end(), [](int u) { return u > 0; }));
}

// The kind sets the hue and the id modulo 4 the brightness, from 0.8 to 1.1: id 5 gives 0.9. Ids
// that differ by 4 therefore look alike within a kind.
uint32_t kindColour(int group, int id) {
    switch (group) {
    case AVATAR_RES::CLOTH:
        return shade(0x3c78d8ff, 0.8f + 0.1f * static_cast<float>(id % 4));
    case AVATAR_RES::MONSTER:
        return shade(0xc8402cff, 0.8f + 0.1f * static_cast<float>(id % 4));
    case AVATAR_RES::NPC:
        return shade(0x3aa655ff, 0.8f + 0.1f * static_cast<float>(id % 4));
    case AVATAR_RES::WEAPON:
        return 0xd8d8e0ff;
    case AVATAR_RES::WING:
        return 0xe0c040c0;
    default:
        return colourOf(static_cast<uint64_t>(group) * 100000 + static_cast<uint64_t>(id));
    }
}

Canvas drawActorFrame(const ActorArt& a, int state, int dir, int frame, int frames) {
    // Each kind uses the same canvas size and foot point, so cloth, weapon and wing frames line up
    // when laid over one another at the same origin.
    Canvas c(kActorW, kActorH);
    const int plain = state >= 10 ? state - 10 : state;
    const auto [fx, fy] = kFacing[static_cast<size_t>(dir & 7)];
    // Progress through the state, 0 at the first frame and 1 at the last. A state with a single
    // frame stays at 0, which also avoids dividing by zero.
    const float t = frames > 1 ? static_cast<float>(frame) / static_cast<float>(frames - 1) : 0.f;
    uint32_t body = kindColour(a.group, a.id);
    // These offsets carry the motion: bob lifts the body on odd frames, lean sways it sideways,
    // and sink lowers it in state 7. Halfway through that state t is 0.5, so the body is 20 pixels
    // lower and shaded to 0.75.
    int bob = 0, lean = 0, sink = 0;
    if (plain == 1 || plain == 2)
        bob = (frame % 2) ? -3 : 0;
    if (plain == 0)
        bob = frame % 2 ? -1 : 0;
    if (plain == 6)
        lean = frame % 2 ? -3 : 3;
    if (plain == 7) {
        sink = static_cast<int>(t * 40.f);
        body = shade(body, 1.f - 0.5f * t);
    }
    const int top = kFootY - 70 + bob + sink;
    // Shadow at the feet, then the body by kind.
    c.fillEllipse(kFootX, kFootY, 22, 7, 0x00000060);
    switch (a.group) {
    case AVATAR_RES::MONSTER:
        // The body flattens as it goes down: with sink at 40 its centre is 20 lower and its
        // half-height would be 2, which the minimum of 4 keeps visible.
        c.fillEllipse(kFootX + lean, kFootY - 24 + bob + sink / 2, 30, std::max(4, 22 - sink / 2), body);
        c.fillEllipse(kFootX + lean + fx * 14 - 6, kFootY - 32 + bob + sink / 2, 4, 4, 0xffffffff);
        c.fillEllipse(kFootX + lean + fx * 14 + 6, kFootY - 32 + bob + sink / 2, 4, 4, 0xffffffff);
        break;
    case AVATAR_RES::WEAPON:
        // Only the sideways part of the facing is used, so facing up and facing down both give an
        // upright line from y 60 to y 30.
        c.line(kFootX + fx * 18, kFootY - 40, kFootX + fx * 34, kFootY - 70, body, 4);
        break;
    case AVATAR_RES::WING:
        c.fillTriangle(kFootX, top + 26, kFootX - 40, top + 6, kFootX - 30, top + 46, body);
        c.fillTriangle(kFootX, top + 26, kFootX + 40, top + 6, kFootX + 30, top + 46, body);
        break;
    default: {
        // A standing figure: body, head, and for NPCs a hat.
        const int legs = (plain == 1 || plain == 2) ? (frame % 2 ? 6 : -6) : 0;
        // The legs swing in opposite directions, 6 pixels each way, and change sides with each
        // frame in states 1 and 2. In other states they hang straight.
        c.line(kFootX - 7, top + 50, kFootX - 7 + legs, kFootY - 2 + sink / 3, shade(body, 0.6f), 5);
        c.line(kFootX + 7, top + 50, kFootX + 7 - legs, kFootY - 2 + sink / 3, shade(body, 0.6f), 5);
        c.fillRect(kFootX - 16 + lean, top + 18, 32, 36 - sink / 2, body);
        c.fillEllipse(kFootX + lean, top + 10, 11, 11, 0xf0d0b0ff);
        if (a.group == AVATAR_RES::NPC)
            c.fillTriangle(kFootX - 14, top + 2, kFootX + 14, top + 2, kFootX, top - 14, 0xf0e060ff);
        break;
    }
    }
    // The facing mark: a white arrow from the body towards the facing direction.
    const int cx = kFootX + lean, cy = kFootY - 36 + sink / 2;
    // Facing right from a still body, the line runs from (48, 64) to (78, 64), and the arrowhead
    // has its corners at (84, 64), (78, 70) and (78, 58). The swapped fx and fy in the triangle
    // turn the facing by a quarter to get its base.
    const int tipX = cx + fx * 30, tipY = cy + fy * 22;
    c.line(cx, cy, tipX, tipY, 0xffffffff, 3);
    c.fillTriangle(tipX + fx * 6, tipY + fy * 6, tipX - fy * 6, tipY + fx * 6, tipX + fy * 6, tipY - fx * 6,
                   0xffffffff);
    // Attacks and spells: a swing that grows along the facing through the frames.
    if (plain == 4 || plain == 5) {
        // The swing reaches from 10 pixels on the first frame to 44 on the last.
        const int reach = 10 + static_cast<int>(t * 34.f);
        const uint32_t swing = plain == 4 ? 0xfff0a0ff : 0x9ad0ffff;
        c.line(cx + fx * 12, cy + fy * 8 - 10, cx + fx * reach, cy + fy * reach - 10, swing, 4);
        if (plain == 5)
            c.fillEllipse(cx + fx * reach, cy + fy * reach - 10, 6, 6, swing);
    }
    // No text: on the map a label beside the actors' names reads as the game's own.
    return c;
}

// One step of a ring that grows over the frames. The colour comes from group and id together; the
// factor keeps ids below ten million of different groups on different keys.
Canvas drawEffectFrame(int group, int id, int frame, int frames) {
    Canvas c(96, 96);
    uint32_t colour = withAlpha(colourOf(static_cast<uint64_t>(group) * 10000000 + static_cast<uint64_t>(id)), 200);
    // The radius runs from 12 to 42, which stays inside the 96-pixel canvas. With 8 frames, frame
    // 3 gives 12 + 90 / 7 = 24. The max keeps a single frame from dividing by zero.
    int r = 12 + 30 * frame / std::max(1, frames - 1);
    c.fillEllipse(48, 48, r, r, withAlpha(colour, 90));
    c.fillEllipse(48, 48, std::max(2, r - 6), std::max(2, r - 6), 0);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            int dx = x - 48, dy = y - 48, d2 = dx * dx + dy * dy;
            // Comparing squared distances avoids a square root: this colours the pixels between r
            // - 4 and r from the centre.
            if (d2 <= r * r && d2 >= (r - 4) * (r - 4))
                c.set(x, y, colour);
        }
    return c;
}

// --- atlases: frames packed in rows, sorted by name

struct PackedFrame {
    std::string name;
    int x, y;
    // Not owned: it points into the vector given to pack, which must outlive the list of placed
    // frames.
    const Canvas* canvas;
};

struct Packed {
    Canvas sheet{1, 1};
    std::string description;
};

Packed pack(const std::vector<std::pair<std::string, Canvas>>& frames, int sheetWidth = 2048) {
    // Rows of frames of like height waste the least sheet: the tallest go first.
    std::vector<const std::pair<std::string, Canvas>*> order;
    order.reserve(frames.size());
    for (const auto& f : frames)
        order.push_back(&f);
    // The sort is stable, so frames of equal height keep the order they came in and the same input
    // always packs the same way. Pointers are sorted so that no canvas is copied.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->second.height() > b->second.height(); });
    std::vector<PackedFrame> placed;
    int x = 0, y = 0, rowH = 0, used = 1;
    for (const auto* frame : order) {
        const auto& [name, canvas] = *frame;
        // A frame that does not fit starts a new row, except at x 0, where moving on would not
        // help: a frame wider than the sheet gets a row of its own and widens the result. At 2048,
        // frames 1000 wide sit at x 0 and 1001, and the third goes to the next row.
        if (x > 0 && x + canvas.width() > sheetWidth) {
            x = 0;
            y += rowH + 1;
            rowH = 0;
        }
        placed.push_back({name, x, y, &canvas});
        // The extra pixel here, and the one between rows, keeps neighbours from bleeding into each
        // other when the sheet is sampled with filtering.
        x += canvas.width() + 1;
        used = std::max(used, x);
        rowH = std::max(rowH, canvas.height());
    }
    Packed out;
    // The sheet is only as large as the rows need. With no frames at all it is still 1 by 1, so
    // there is a picture to encode.
    out.sheet = Canvas(used, std::max(1, y + rowH));
    std::ostringstream d;
    d << "# Stand-in art, generated by tools/artgen; a real atlas of this name earlier in the search paths wins.\n";
    for (const auto& p : placed) {
        out.sheet.paste(*p.canvas, p.x, p.y);
        // One line a frame: name, left, top, width and height in sheet pixels.
        d << "frame " << p.name << ' ' << p.x << ' ' << p.y << ' ' << p.canvas->width() << ' ' << p.canvas->height()
          << '\n';
    }
    out.description = d.str();
    return out;
}

// --- map ground: pieces of 256 pixels, rows and columns counted from 1

constexpr int kPiece = 256;

// Colour of one ground pixel, given in pixels of the whole map. Both the ground pieces and the
// mini-map use it, so they agree. The tests go from strong to weak: outside the map, exit,
// blocked, grass; an exit on a blocked tile thus shows as an exit.
uint32_t groundAt(const MapArt& m, int px, int py) {
    const int tx = px / core::TILE_WIDTH, ty = py / core::TILE_HEIGHT;
    // The last pieces may reach beyond the map, and those pixels get a dark fill. The look-up in
    // blocked below relies on this test.
    if (tx >= m.width || ty >= m.height)
        return 0x101418ff;
    const bool edge = px % core::TILE_WIDTH == 0 || py % core::TILE_HEIGHT == 0;
    for (const auto& e : m.exits)
        if (std::abs(tx - e.fromX) <= std::max(0, e.size - 1) && std::abs(ty - e.fromY) <= std::max(0, e.size - 1))
            return edge ? 0x8a6a10ff : 0xe0b030ff;
    if (m.blocked[static_cast<size_t>(ty) * m.width + tx]) {
        // Blocked: dark stone with a hatch.
        const int lx = px % core::TILE_WIDTH, ly = py % core::TILE_HEIGHT;
        // Diagonal stripes, 2 of every 8 pixels. They are counted from the tile's own corner, so
        // each blocked tile has the same hatch.
        return (lx + ly) % 8 < 2 ? 0x2a2a30ff : 0x4a4650ff;
    }
    const uint32_t grass = ((tx + ty) % 2) ? 0x4f7a3cff : 0x568444ff;
    return edge ? shade(grass, 0.85f) : grass;
}

struct WriteState {
    fs::path root;
    // Not owned; it must outlive the state, as writeFile counts into it.
    Summary* summary;
    std::string error;
};

// Writes bytes under the root, unless the file already holds exactly those bytes; then its time
// stamp stays and it counts as kept. On failure it sets the error text and returns false.
bool writeFile(WriteState& ws, const std::string& rel, const std::vector<uint8_t>& bytes) {
    fs::path path = ws.root / rel;
    std::error_code ec;
    // Comparing sizes first saves reading files that must differ. A missing file sets ec, and ec
    // is tested after the call, so its result is not trusted then.
    if (fs::file_size(path, ec) == bytes.size() && !ec) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == bytes) {
            ++ws.summary->kept;
            return true;
        }
    }
    // An error here is not looked at: without the folder the stream below cannot open, and that is
    // reported.
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".artgen-tmp";
    {
        // The bytes go to a temporary name beside the target and are moved over it afterwards, so
        // a write that stops halfway does not leave a broken file under the real name. The
        // enclosing block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            ws.error = "cannot write " + path.string();
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        ws.error = "cannot write " + path.string();
        return false;
    }
    ++ws.summary->written;
    return true;
}

bool writeText(WriteState& ws, const std::string& rel, const std::string& text) {
    return writeFile(ws, rel, std::vector<uint8_t>(text.begin(), text.end()));
}

// Sheets stay within the 8192 pixels a texture may measure: a set too tall for a narrow sheet is
// packed again wider.
Packed packWithin(const std::vector<std::pair<std::string, Canvas>>& frames) {
    constexpr int kMaxSide = 8192;
    Packed p;
    // Tries widths of 2048, 4096 and 8192 and stops at the first whose sheet is low enough, so
    // small sets keep the narrow sheet.
    for (int width = 2048; width <= kMaxSide; width *= 2) {
        p = pack(frames, width);
        if (p.sheet.height() <= kMaxSide)
            break;
    }
    return p;
}

// The files of one atlas: its sheet's PNG and its frame list.
struct AtlasFiles {
    std::vector<uint8_t> png;
    std::string description;
};

// Separated from the writing so that one packed and encoded result can be stored under several
// atlas names.
AtlasFiles atlasFiles(const std::vector<std::pair<std::string, Canvas>>& frames) {
    Packed p = packWithin(frames);
    return {encodePng(p.sheet), std::move(p.description)};
}

bool writeAtlas(WriteState& ws, const std::string& atlas, const AtlasFiles& files) {
    // The picture goes first; if it fails, the list is not written and the error of the picture
    // stands.
    return writeFile(ws, atlas + ".png", files.png) && writeText(ws, atlas + ".atlas", files.description);
}

bool writeAtlas(WriteState& ws, const std::string& atlas, const std::vector<std::pair<std::string, Canvas>>& frames) {
    return writeAtlas(ws, atlas, atlasFiles(frames));
}

// Writes the tile grid, the ground pieces and the mini-map of one map, stopping at the first file
// that fails.
bool writeMap(WriteState& ws, const MapArt& m) {
    core::ByteArray b;
    // The layout of the map file: width, height, then one byte a tile, row by row.
    b.writeInt(m.width).writeInt(m.height);
    for (uint8_t cell : m.blocked)
        b.writeByte(cell);
    auto view = b.bytes();
    if (!writeFile(ws, "map/" + m.file + ".map", std::vector<uint8_t>(view.begin(), view.end())))
        return false;
    const int pw = m.width * core::TILE_WIDTH, ph = m.height * core::TILE_HEIGHT;
    // Rounded up so that a partly filled piece at the right or lower end is still made: 1000
    // pixels need (1000 + 255) / 256 = 4 pieces.
    const int cols = (pw + kPiece - 1) / kPiece, rows = (ph + kPiece - 1) / kPiece;
    for (int r = 1; r <= rows; ++r)
        for (int col = 1; col <= cols; ++col) {
            Canvas piece(kPiece, kPiece);
            for (int y = 0; y < kPiece; ++y)
                for (int x = 0; x < kPiece; ++x)
                    piece.set(x, y, groundAt(m, (col - 1) * kPiece + x, (r - 1) * kPiece + y));
            for (const auto& e : m.exits) {
                // The label's place is measured from the corner of this piece. Exits lying in
                // other pieces give values below 0 or beyond 255, which the text call has to cope
                // with.
                const int ex = e.fromX * core::TILE_WIDTH - (col - 1) * kPiece + 4;
                const int ey = e.fromY * core::TILE_HEIGHT - (r - 1) * kPiece + 4;
                piece.text(ex, ey, "EXIT", 0x201000ff);
            }
            // PNG bytes under the name the client asks for: the picture loader reads the content, not the ending.
            const std::string name = m.file + "_r" + std::to_string(r) + "_c" + std::to_string(col) + ".jpg";
            if (!writeFile(ws, "map/" + m.file + "/" + name, encodePng(piece)))
                return false;
        }
    // The mini-map: the whole map, 4 by 3 pixels a tile.
    Canvas mini(m.width * 4, m.height * 3);
    for (int y = 0; y < mini.height(); ++y)
        for (int x = 0; x < mini.width(); ++x)
            mini.set(x, y, groundAt(m, x * core::TILE_WIDTH / 4, y * core::TILE_HEIGHT / 3));
    return writeFile(ws, "minimap/" + fiveDigits(m.miniMapId) + ".jpg", encodePng(mini));
}

} // namespace

// Adds up the counts of all kinds; atlases and their frames are separate kinds and both go into
// the total.
size_t Summary::names() const {
    size_t n = 0;
    for (const auto& [kind, count] : namesByKind)
        n += count;
    return n;
}

// Uses the same scan as generate, so the list holds the names that generate draws for these
// layouts, sorted and without repeats.
std::vector<std::string> layoutPictureNames(const std::string& layoutDir) {
    Catalogue cat;
    scanLayouts(cat, layoutDir);
    std::vector<std::string> out;
    for (const auto& [name, f] : cat.frames)
        out.push_back(name);
    return out;
}

std::optional<Summary> generate(const Options& options, std::string& error) {
    const fs::path src = fs::path(options.sourceDir) / "src";
    std::error_code ec;
    // Checked before anything is written, so a wrong source folder leaves the output untouched.
    if (!fs::is_directory(src / "app" / "uilayout", ec)) {
        error = "no layouts under " + (src / "app" / "uilayout").string();
        return std::nullopt;
    }
    testserver::Scenario scenario = testserver::Scenario::defaults();
    // With no file given the built-in scenario is used. When loading fails, the text that load
    // puts into error is what the caller gets.
    if (!options.scenarioFile.empty()) {
        auto loaded = testserver::Scenario::load(options.scenarioFile, error);
        if (!loaded)
            return std::nullopt;
        scenario = std::move(*loaded);
    }

    Catalogue cat;
    scanLayouts(cat, src / "app" / "uilayout");
    scanSources(cat, src);
    scanScenario(cat, scenario);

    Summary summary;
    // From here on a failure returns nullopt but leaves the files already written; a later run
    // finds them equal and counts them as kept.
    WriteState ws{options.outDir, &summary, {}};

    std::vector<std::pair<std::string, Canvas>> uiFrames;
    for (const auto& [name, f] : cat.frames)
        uiFrames.emplace_back(name, drawFrame(name, f));
    // Every interface atlas holds the same frames: packed and encoded once.
    const AtlasFiles uiFiles = atlasFiles(uiFrames);
    for (const auto& atlas : kUiAtlases)
        if (!writeAtlas(ws, atlas, uiFiles)) {
            error = ws.error;
            return std::nullopt;
        }
    // Counted once, although the same frames are written into every interface atlas.
    summary.namesByKind["ui frame"] = uiFrames.size();

    size_t atlasFrames = 0;
    for (const auto& [atlas, names] : cat.atlases) {
        std::vector<std::pair<std::string, Canvas>> frames;
        // Keeps the first of several equal names, because a frame name must occur once in an atlas
        // list.
        std::set<std::string> seen;
        for (const auto& n : names)
            if (seen.insert(n).second)
                frames.emplace_back(n, atlas == "uipic/buff"
                                           ? drawIcon({shortName(n), std::hash<std::string>{}(n)&0xffff, 0})
                                           : drawPicture(n, {}));
        // An atlas the sources name without frames of their own: one frame naming it, so it loads.
        if (frames.empty())
            frames.emplace_back(shortName(atlas) + "_standin", drawPicture(atlas, {}));
        atlasFrames += frames.size();
        if (!writeAtlas(ws, atlas, frames)) {
            error = ws.error;
            return std::nullopt;
        }
    }
    summary.namesByKind["atlas"] = cat.atlases.size() + kUiAtlases.size();
    summary.namesByKind["atlas frame"] = atlasFrames;

    for (const auto& [path, art] : cat.files) {
        if (!writeFile(ws, path, encodePng(drawPicture(path, art)))) {
            error = ws.error;
            return std::nullopt;
        }
    }
    summary.namesByKind["picture"] = cat.files.size();

    for (const auto& [path, icon] : cat.icons)
        if (!writeFile(ws, path, encodePng(drawIcon(icon)))) {
            error = ws.error;
            return std::nullopt;
        }
    summary.namesByKind["icon"] = cat.icons.size();

    // Mounted states are drawn for 10, 11 and 12 only; framesOf reads their counts from the rows
    // of 0, 1 and 2.
    constexpr std::array<int, 11> kStates = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12};
    for (const auto& [key, actor] : cat.actors) {
        std::vector<std::pair<std::string, Canvas>> frames;
        for (int state : kStates)
            for (int dir = 0; dir < 8; ++dir) {
                const int n = framesOf(state);
                for (int i = 0; i < n; ++i) {
                    // "<state>_<dir>_<nn>" as the animation tables read them; the resource after it
                    // keeps the name unique among every loaded atlas.
                    char name[64];
                    // State 4, direction 2, first frame gives a name starting with "4_2_00_r",
                    // followed by the group and the id.
                    std::snprintf(name, sizeof name, "%d_%d_%02d_r%d_%d", state, dir, i, key.first, key.second);
                    frames.emplace_back(name, drawActorFrame(actor, state, dir, i, n));
                }
            }
        if (!writeAtlas(ws, "anim/" + std::to_string(key.first) + "/" + std::to_string(key.second), frames)) {
            error = ws.error;
            return std::nullopt;
        }
    }
    // Effects use the same path pattern as actors. A (group, id) pair present in both would be
    // written twice, and the effect would remain.
    for (const auto& [group, id] : cat.effects) {
        std::vector<std::pair<std::string, Canvas>> frames;
        constexpr int kEffectFrames = 8;
        for (int i = 0; i < kEffectFrames; ++i)
            frames.emplace_back("e" + std::to_string(group) + "_" + std::to_string(id) + "_" + std::to_string(i),
                                drawEffectFrame(group, id, i, kEffectFrames));
        if (!writeAtlas(ws, "anim/" + std::to_string(group) + "/" + std::to_string(id), frames)) {
            error = ws.error;
            return std::nullopt;
        }
    }
    summary.namesByKind["animation"] = cat.actors.size() + cat.effects.size();

    for (const auto& m : cat.maps)
        if (!writeMap(ws, m)) {
            error = ws.error;
            return std::nullopt;
        }
    summary.namesByKind["map"] = cat.maps.size();

    // Avatar indexes: their format belongs to the avatar renderer, which reads none yet; an empty
    // index lists nothing.
    for (const auto& index : cat.indexes)
        if (!writeFile(ws, index, {})) {
            error = ws.error;
            return std::nullopt;
        }
    summary.namesByKind["avatar index"] = cat.indexes.size();
    return summary;
}

} // namespace artgen
