// The generated update of the hot-update server: the version list "version.hud" and, per version,
// "version.manifest", "project.manifest" and the files they name, with MD5 digests and sizes.
// Each version's project manifest names every file of the versions up to it (a later version's
// file replaces an earlier one), so a client may jump straight to the newest; the scenario map's
// block file "res/map/<file>.map" is one of the files of every version. Files above kCompressAbove
// bytes are served as zlib streams (marked "compressed"); digests and sizes are of the files as
// installed. A scenario's "corrupt" files are served with their first byte changed.
#pragma once
#include "Scenario.h"

#include <map>
#include <optional>
#include <string>

namespace testserver {

class HotUpdate {
public:
    // baseUrl: where "version.hud" is served, ending in "/".
    HotUpdate(const Scenario& scenario, const std::string& baseUrl);

    // The bytes at a path under the base ("version.hud", "2/project.manifest", "2/res/a.txt"), or nothing.
    std::optional<std::string> file(const std::string& path) const;

    // The map file of a scenario map: int width, int height (big-endian), then one byte per cell.
    static std::string mapFile(const MapInfo& map);

    static constexpr size_t kCompressAbove = 256;

private:
    std::map<std::string, std::string> m_files;
};

} // namespace testserver
