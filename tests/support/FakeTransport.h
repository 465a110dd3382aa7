// A fetch transport that answers when told to, like an HTTP client polled per frame.
#pragma once
#include "core/Downloader.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct FakeTransport : core::FetchTransport {
    std::map<std::string, std::string> files; // what the server has; any other path fails
    std::vector<std::pair<std::string, std::function<void(bool, std::string)>>> open;
    void fetch(const std::string& p, std::function<void(bool, std::string)> done) override {
        open.emplace_back(p, std::move(done));
    }
    void answerAll() {
        auto list = std::move(open);
        open.clear();
        for (auto& [p, done] : list) {
            auto it = files.find(p);
            done(it != files.end(), it != files.end() ? it->second : std::string());
        }
    }
};

} // namespace testsupport
