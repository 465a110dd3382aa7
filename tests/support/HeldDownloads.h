// Pictures missing from the device are fetched through a fake transport whose answers wait until
// the test hands them out, so a test can make a load land late. Fetched files land in the writable
// folder's "tl/"; the screen fixture restores the search paths when it ends.
#pragma once
#include "core/Downloader.h"
#include "host/FileUtils.h"
#include "support/FakeTransport.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace screentest {

class HeldDownloads {
public:
    HeldDownloads() {
        core::Downloader::getInstance().setTransport(transport);
        auto& files = host::FileUtils::getInstance();
        std::vector<std::string> paths{(std::filesystem::path(files.getWritablePath()) / "tl").string()};
        const auto& now = files.getSearchPaths();
        paths.insert(paths.end(), now.begin(), now.end());
        files.setSearchPaths(paths);
    }
    ~HeldDownloads() { core::Downloader::getInstance().reset(); }
    HeldDownloads(const HeldDownloads&) = delete;
    HeldDownloads& operator=(const HeldDownloads&) = delete;

    std::shared_ptr<testsupport::FakeTransport> transport = std::make_shared<testsupport::FakeTransport>();
};

} // namespace screentest
