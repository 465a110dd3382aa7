// libFuzzer harness of the update manifests: any text either is refused or reads into a manifest
// whose every path is a safe data path and whose digests and sizes are in range, and what the
// client writes back from it reads again the same.
#include "core/UpdatePackageManager.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool project : {false, true}) {
        auto m = core::parseUpdateManifest(text, project);
        if (!m)
            continue;
        if (!core::isWholeVersion(m->version))
            std::abort();
        for (const core::UpdateAsset& a : m->assets)
            if (!core::isUpdateAssetPath(a.path) || a.md5.size() != 32 ||
                a.size > core::UpdatePackageManager::kMaxAssetBytes)
                std::abort();
        auto again = core::parseUpdateManifest(core::writeUpdateManifest(*m, project), project);
        if (!again || again->version != m->version || again->assets.size() != m->assets.size())
            std::abort();
    }
    return 0;
}
