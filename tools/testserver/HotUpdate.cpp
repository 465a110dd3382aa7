/*
 * Builds the whole update in memory once, in the constructor, and afterwards only looks finished
 * bytes up by path. The versions are walked in the scenario's order with one growing set of
 * assets, so each version is served with its own files and those of the versions before it.
 * Digests and sizes are taken from the installed bytes before a copy is altered or compressed for
 * serving.
 */
#include "HotUpdate.h"

#include "core/ByteArray.h"
#include "core/Codec.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace testserver {

std::string HotUpdate::mapFile(const MapInfo& map) {
    core::ByteArray b;
    b.writeInt(map.width).writeInt(map.height);
    // Cells are stored row by row, zero for free: with width 10, the blocked cell (3, 2) sets
    // index 2 * 10 + 3 = 23.
    std::string cells(size_t(map.width) * size_t(map.height), '\0');
    for (auto [x, y] : map.blocked)
        if (map.inside(x, y))
            cells[size_t(y) * size_t(map.width) + size_t(x)] = 1;
    return std::string(reinterpret_cast<const char*>(b.data()), b.length()) + cells;
}

HotUpdate::HotUpdate(const Scenario& scenario, const std::string& baseUrl) {
    std::string list;
    std::map<std::string, std::string> assets = {{"res/map/" + scenario.map.file + ".map", mapFile(scenario.map)}};
    for (const std::string& v : scenario.versions) {
        list += (list.empty() ? "" : "|") + v;
        if (auto it = scenario.updateFiles.find(v); it != scenario.updateFiles.end())
            for (auto& [path, text] : it->second)
                assets[path] = text;
        nlohmann::ordered_json head = {
            {"packageUrl", baseUrl + v + "/"},
            {"remoteManifestUrl", baseUrl + v + "/project.manifest"},
            {"remoteVersionUrl", baseUrl + v + "/version.manifest"},
            {"version", v},
        };
        nlohmann::ordered_json project = head;
        nlohmann::ordered_json files = nlohmann::ordered_json::object();
        const auto corrupt = scenario.updateCorrupt.find(v);
        for (auto& [path, bytes] : assets) {
            const bool compressed = bytes.size() > kCompressAbove;
            files[path] = {{"md5", core::codec::md5Hex(bytes)}, {"size", bytes.size()}};
            if (compressed)
                files[path]["compressed"] = true;
            std::string served = bytes;
            // The change comes after the digest and before compression, so the stream still
            // unpacks and only the digest check fails. An empty file has no first byte to flip and
            // becomes "x".
            if (corrupt != scenario.updateCorrupt.end() &&
                std::find(corrupt->second.begin(), corrupt->second.end(), path) != corrupt->second.end())
                served = served.empty() ? std::string("x") : char(served[0] ^ 1) + served.substr(1);
            if (compressed) {
                auto z = core::codec::deflateZlib(served);
                served.assign(z.begin(), z.end());
            }
            m_files[v + "/" + path] = served;
        }
        project["assets"] = files;
        m_files[v + "/version.manifest"] = head.dump(2);
        m_files[v + "/project.manifest"] = project.dump(2);
    }
    // Versions are joined in scenario order, for example "1|2|3".
    m_files["version.hud"] = list;
}

std::optional<std::string> HotUpdate::file(const std::string& path) const {
    auto it = m_files.find(path);
    if (it == m_files.end())
        return std::nullopt;
    return it->second;
}

} // namespace testserver
