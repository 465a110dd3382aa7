// libFuzzer harness of the screens: every registered screen with a sample row, opened on the
// screens' stage and fed a push of one of its push types, or sent what opens it with data while it
// is closed. The first two input bytes pick the key, the third its push type (its top bit zips a
// script push), the rest is the body. Afterwards no label holds more than two pushed texts and no
// table more rows than the screen's list cap; every screen is closed and the network client's
// mirrors, the recorded events and the log lines are cleared, so that memory stays flat. Each
// sample, in its input form, seeds an empty corpus folder.
#include "app/ScreenSamples.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UITableView.h"
#include "host/Text.h"
#include "support/ScreenStage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// One way into a screen: a push type it takes while open (with the open record its sample needs),
// or a sample that opens it.
struct Route {
    std::string type;
    const screentest::PushSample* sample = nullptr;
};

struct Screen {
    std::string key;
    std::vector<Route> routes;
};

std::vector<Screen> fuzzedScreens() {
    std::vector<Screen> out;
    const auto& samples = screentest::screenSamples();
    for (const auto& [key, row] : panel_all()) {
        auto it = samples.find(key);
        if (!row.make || it == samples.end())
            continue;
        Screen s{key, {}};
        for (const auto& sample : it->second) {
            const bool seen = std::any_of(s.routes.begin(), s.routes.end(), [&](const Route& r) {
                return !sample.opens && !r.sample->opens && r.type == sample.type;
            });
            if (!seen)
                s.routes.push_back({sample.type, &sample});
        }
        if (!s.routes.empty())
            out.push_back(std::move(s));
    }
    return out;
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = fuzzedScreens();
    return all;
}

// The walk's bounds: a label may join a name and a value, a table holds the screen's list cap.
bool withinCaps(const host::Node& root, std::size_t rows) {
    bool ok = true;
    std::function<void(const host::Node&)> visit = [&](const host::Node& n) {
        if (const auto* t = dynamic_cast<const host::Text*>(&n); t && t->getString().size() > 2 * ScriptPanel::kTextCap)
            ok = false;
        if (const auto* table = dynamic_cast<const UITableView*>(&n);
            table && table->getListLen() > static_cast<int64_t>(rows))
            ok = false;
        for (const auto& c : n.getChildren())
            if (c)
                visit(*c);
    };
    visit(root);
    return ok;
}

void writeSeeds(const std::filesystem::path& dir) {
    const auto& all = screens();
    for (std::size_t k = 0; k < all.size(); ++k)
        for (std::size_t r = 0; r < all[k].routes.size() && r < 128; ++r) {
            const std::string& body = all[k].routes[r].sample->body;
            std::string input{static_cast<char>(k >> 8), static_cast<char>(k & 0xff), static_cast<char>(r)};
            input += body;
            const auto file = dir / ("sample-" + all[k].key + "-" + std::to_string(r));
            std::error_code ec;
            if (!std::filesystem::exists(file, ec))
                std::ofstream(file, std::ios::binary) << input;
        }
}

} // namespace

// An empty corpus folder (the first folder named) is seeded with the samples.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        const std::string arg = (*argv)[i];
        std::error_code ec;
        if (arg.empty() || arg[0] == '-' || !std::filesystem::is_directory(arg, ec))
            continue;
        if (std::filesystem::is_empty(arg, ec))
            writeSeeds(arg);
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: the stage outlives the run, whose end tears down the globals it uses.
    static testsupport::ScreenStage& stage = *new testsupport::ScreenStage(true);
    if (size < 3 || screens().empty())
        return 0;
    const Screen& screen = screens()[((data[0] << 8) | data[1]) % screens().size()];
    const Route& route = screen.routes[(data[2] & 0x7f) % screen.routes.size()];
    const bool zipped = data[2] & 0x80;
    const std::string body(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::string& key = screen.key;
    host::Clock::advance(1.5);

    if (route.sample->opens) {
        if (route.sample->send)
            route.sample->send(body);
        else
            stage.push(route.type, body);
        stage.completeAtlas(key);
    } else {
        const auto& openWith = route.sample->openWith;
        stage.open(key, openWith.empty() ? nlohmann::json::object() : nlohmann::json::parse(openWith));
        stage.frames(1);
        if (zipped) {
            core::ByteArray m = nettest::zippedPush(route.type, body);
            NetClient.ParseMsg(m);
        } else {
            stage.push(route.type, body);
        }
    }
    stage.frames(2);
    if (auto root = stage.panels->getPanel(key)) {
        const auto* script = dynamic_cast<const ScriptPanel*>(stage.panels->moduleOf(key));
        if (!withinCaps(*root, script ? script->listCap() : ScriptPanel::kRowCap))
            std::abort(); // a label or table past its cap
    }
    stage.closeAll();
    stage.cleanUp();
    stage.clearRecords();
    if (auto* q = NetClient.alertQueue("alert"))
        q->clear();
    return 0;
}
