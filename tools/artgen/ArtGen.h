// The stand-in art set: every picture, sprite-frame atlas, animation and map file the client asks
// for by name, drawn so that each is plainly a stand-in and still readable.
//
// Names come from the shipped layouts (picture fields), the client's sources (complete picture
// paths, sprite-frame names given with the frame type, atlas names), the animation tables and the
// local test server's scenario (maps, actors, items, skills, buffs). The output goes into a folder
// that the client searches last, so a real art set anywhere earlier in the search paths, or one
// delivered by the hot update, is taken first.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

struct Options {
    std::string sourceDir;    // the project root (layouts and sources are read below it)
    std::string outDir;       // the resource folder written into
    std::string scenarioFile; // the test server's scenario; empty: its default scenario
};

struct Summary {
    std::map<std::string, size_t> namesByKind; // "ui frame", "picture", "icon", "animation", ...
    size_t written = 0;                        // files whose bytes changed
    size_t kept = 0;                           // files already holding the same bytes
    size_t names() const;
};

// Writes the set; nothing (with the reason) when the sources cannot be read or a file cannot be
// written. Files that already hold the bytes are left alone, so a second run changes nothing.
std::optional<Summary> generate(const Options& options, std::string& error);

// The picture names (res, sel, dis, nbf, nnf) of every layout file in a folder, each once, sorted.
// A malformed layout is skipped.
std::vector<std::string> layoutPictureNames(const std::string& layoutDir);

// The atlases that hold every interface frame: the one loaded before the game scene and the one
// loaded for it.
inline const std::vector<std::string> kUiAtlases = {"uipic/SceneLogin", "uipic/MainUI"};

} // namespace artgen
