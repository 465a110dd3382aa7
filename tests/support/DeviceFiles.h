// Files on the device for a screen test: a temporary folder searched before every other, and
// animations played by the host's frame actions as the client runs them. The search paths and
// the animation caches come back at the end.
#pragma once
#include "core/AnimationManager.h"
#include "core/HostBindings.h"
#include "core/SpriteFrameManager.h"
#include "host/FileUtils.h"
#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace screentest {

class DeviceFiles {
public:
    DeviceFiles() {
        auto& files = host::FileUtils::getInstance();
        m_saved = files.getSearchPaths();
        std::vector<std::string> paths{m_dir.path()};
        paths.insert(paths.end(), m_saved.begin(), m_saved.end());
        files.setSearchPaths(paths);
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        core::AnimationManager::getInstance().setRunner([](const host::NodePtr& node, const core::AnimationPtr& a) {
            if (auto action = core::animationAction(a))
                node->runAction(action);
        });
    }
    ~DeviceFiles() {
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        host::FileUtils::getInstance().setSearchPaths(m_saved);
    }
    DeviceFiles(const DeviceFiles&) = delete;
    DeviceFiles& operator=(const DeviceFiles&) = delete;

    // The folder, ending in a separator.
    std::string path() const { return m_dir.path(); }
    // A file under the folder.
    void file(const std::string& relative, const std::string& content = "png") const {
        const std::filesystem::path p = std::filesystem::path(m_dir.path()) / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // Two frames <prefix>00 and <prefix>01 of an animation of a group.
    void atlas(int group, int64_t id, const std::string& prefix) const {
        std::string body;
        for (int i = 0; i < 2; ++i)
            body += "frame " + prefix + "0" + std::to_string(i) + " 0 0 8 8\n";
        file("anim/" + std::to_string(group) + "/" + std::to_string(id) + ".atlas", body);
    }

private:
    testsupport::TempDir m_dir;
    std::vector<std::string> m_saved;
};

} // namespace screentest
