// The every-key walk: every registered key with a screen is opened by the real panel manager, fed
// every sample push of each of its push types, each followed by seeded fuzzed variants of it (random bytes, JSON
// cut short, fields of another kind, nesting past the decoder's budget, 10,000-entry lists), sent
// what opens it with data (and the fuzzed variants of that) while it is closed, and closed; the
// network client's mirrors start clean for the next key. The walk checks that the screen built a view, took its pushes
// only through the manager, let go of its holder and left no subscription behind. A second test walks broken screens,
// so that the walk itself is known to catch what it looks for.
#include "ScreenSamples.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UITableView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <cctype>
#include <random>

namespace screen_walk_test {

// FNV-1a, so that a key's fuzzed pushes are the same on every machine.
uint32_t screenWalkSeed(std::string_view key) {
    uint32_t h = 2166136261u;
    for (unsigned char c : key)
        h = (h ^ c) * 16777619u;
    return h;
}

nlohmann::json screenWalkOtherKind(const nlohmann::json& v, std::mt19937& rng) {
    const nlohmann::json kinds[] = {
        nullptr, true, -1, 4294967296.5, "文字", 1e300, "", nlohmann::json::array({1, "a"}), {{"k", 1}}, -2147483649LL};
    for (;;) {
        const nlohmann::json& pick = kinds[rng() % std::size(kinds)];
        if (pick.type() != v.type())
            return pick;
    }
}

// Every place in the sample a fuzzed value can go: object fields and list entries, three deep.
void screenWalkPaths(const nlohmann::json& v, const nlohmann::json::json_pointer& at, int depth,
                     std::vector<nlohmann::json::json_pointer>& out) {
    if (depth > 3 || out.size() >= 64)
        return;
    if (v.is_object()) {
        for (const auto& [k, child] : v.items()) {
            out.push_back(at / k);
            screenWalkPaths(child, at / k, depth + 1, out);
        }
    } else if (v.is_array() && !v.empty()) {
        out.push_back(at / 0);
        screenWalkPaths(v[0], at / 0, depth + 1, out);
    }
}

std::vector<std::string> screenWalkFuzzed(const std::string& sample, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i) {
        std::string bytes(rng() % 64, '\0');
        for (auto& b : bytes)
            b = static_cast<char>(rng());
        out.push_back(bytes);
    }
    for (int i = 0; i < 4 && !sample.empty(); ++i)
        out.push_back(sample.substr(0, rng() % sample.size()));
    const nlohmann::json body = nlohmann::json::parse(sample);
    std::vector<nlohmann::json::json_pointer> paths;
    screenWalkPaths(body, nlohmann::json::json_pointer(), 0, paths);
    for (const auto& p : paths) {
        for (int i = 0; i < 2; ++i) {
            nlohmann::json changed = body;
            changed[p] = screenWalkOtherKind(changed[p], rng);
            out.push_back(changed.dump());
        }
        if (body[p].is_array()) {
            nlohmann::json changed = body;
            const nlohmann::json entry = body[p].empty() ? nlohmann::json(0) : body[p][0];
            changed[p] = nlohmann::json::array();
            for (int i = 0; i < 10'000; ++i)
                changed[p].push_back(entry);
            out.push_back(changed.dump());
        }
    }
    if (body.is_array()) {
        nlohmann::json many = nlohmann::json::array();
        for (int i = 0; i < 10'000; ++i)
            many.push_back(body.empty() ? nlohmann::json(0) : body[0]);
        out.push_back(many.dump());
    }
    nlohmann::json deep = body.is_object() ? body : nlohmann::json::object();
    deep["deep"] = nullptr;
    std::string nested = deep.dump();
    nested.insert(nested.size() - 1, std::string(",\"x\":") + std::string(600, '[') + std::string(600, ']'));
    out.push_back(nested);
    return out;
}

class ScreenWalk : public screentest::ScreenFixture {
protected:
    explicit ScreenWalk(const PanelRegistry& registry = panel_all()) : ScreenFixture(registry) {}

    static size_t allListeners() {
        size_t n = 0;
        for (auto name : Notify::all())
            n += NetClient.listenerCount(name);
        return n;
    }

    // Opens, feeds and closes one key; what went wrong, if anything.
    std::vector<std::string> walk(const std::string& key, const screentest::SampleTable& samples) {
        std::vector<std::string> faults;
        const size_t before = allListeners();
        const size_t pushListeners = NetClient.listenerCount(Notify::EVENT_PUSH_PANEL_DATA);
        open(key);
        if (!isOpen(key)) {
            faults.push_back("did not open");
            return faults;
        }
        std::weak_ptr<host::Widget> held = holder(key);
        if (!holder(key)->isVisible())
            faults.push_back("built no view");
        if (auto* screen = module<ScriptPanel>(key)) {
            feed(key, *screen, samples, faults);
            if (isOpen(key) && NetClient.listenerCount(Notify::EVENT_PUSH_PANEL_DATA) != pushListeners)
                faults.push_back("subscribes to the pushes itself");
        }
        feedOpenings(key, samples, faults);
        if (!isOpen(key))
            open(key);
        close(key);
        frames(1);
        if (isOpen(key))
            faults.push_back("did not close");
        if (auto h = held.lock(); h && !h->isReleased())
            faults.push_back("the holder outlives the screen");
        if (allListeners() != before)
            faults.push_back("subscriptions outlive the screen");
        cleanUp();
        return faults;
    }

    // The fuzzed pushes leave their marks in the network client's mirrors (an inspected player's
    // items, lists, tips) and the session table; the next key starts clean. A screen that comes to
    // keep state of its own beyond these puts it back here, by key.
    static void cleanUp() {
        static_cast<NetSession&>(NetClient) = NetSession{};
        game::resetSession();
    }

    void feed(const std::string& key, const ScriptPanel& screen, const screentest::SampleTable& samples,
              std::vector<std::string>& faults) {
        auto row = samples.find(key);
        if (row == samples.end()) {
            faults.push_back("no sample row");
            return;
        }
        // A copy: a push that closes the screen takes its instance, and the types with it.
        const std::vector<std::string> types = screen.pushTypes();
        for (const auto& type : types) {
            size_t index = 0;
            for (const auto& sample : row->second) {
                if (sample.type != type || sample.opens)
                    continue;
                // The first sample of a type keeps the seed it always had.
                const std::string seed = index == 0 ? key + type : key + type + "#" + std::to_string(index);
                ++index;
                feedOne(key, type, sample, seed, faults);
            }
            if (index == 0)
                faults.push_back("no sample of push type " + type);
        }
    }

    // One sample, as it is and zipped, then its fuzzed variants.
    void feedOne(const std::string& key, const std::string& type, const screentest::PushSample& sample,
                 const std::string& seed, std::vector<std::string>& faults) {
        const nlohmann::json openWith =
            sample.openWith.empty() ? nlohmann::json::object() : nlohmann::json::parse(sample.openWith);
        if (!sample.openWith.empty() || !isOpen(key)) {
            close(key);
            frames(1);
            open(key, openWith);
            frames(1);
            if (!isOpen(key)) {
                faults.push_back("did not open with the fields of push type " + type);
                return;
            }
        }
        push(type, sample.body);
        pushZipped(type, sample.body);
        frames(2);
        int n = 0;
        for (const auto& body : screenWalkFuzzed(sample.body, screenWalkSeed(seed))) {
            if (!isOpen(key))
                open(key, openWith); // a push may close its screen; the rest go to a new one
            push(type, body);
            if (++n % 8 == 0)
                frames(2); // table cells are filled a frame after they are made
        }
        frames(2);
    }

    // Each opening sample and its fuzzed variants, each sent while the screen is closed.
    void feedOpenings(const std::string& key, const screentest::SampleTable& samples,
                      std::vector<std::string>& faults) {
        auto row = samples.find(key);
        if (row == samples.end())
            return;
        for (const auto& sample : row->second) {
            if (!sample.opens)
                continue;
            auto send = [&](const std::string& body) {
                if (isOpen(key)) {
                    close(key);
                    frames(1);
                }
                if (sample.send)
                    sample.send(body);
                else
                    push(sample.type, body);
            };
            send(sample.body);
            completeAtlas(key);
            frames(2);
            if (!isOpen(key))
                faults.push_back("the opening sample of " + sample.type + " did not open it");
            int n = 0;
            for (const auto& body : screenWalkFuzzed(sample.body, screenWalkSeed(key + sample.type))) {
                send(body);
                completeAtlas(key);
                if (++n % 8 == 0)
                    frames(2);
            }
            frames(2);
        }
    }
};

// Each registered key with a screen is its own test, so no one test runs long.
std::vector<std::string> screenWalkKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, row] : panel_all())
        if (row.make)
            keys.push_back(key);
    return keys;
}

// The test's name: the key, with what a test name cannot hold as "_" (gtest refuses two alike).
std::string screenWalkName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class ScreenWalkKey : public ScreenWalk, public ::testing::WithParamInterface<std::string> {};

TEST_P(ScreenWalkKey, OpensTakesItsPushesAndCloses) {
    EXPECT_EQ(walk(GetParam(), screentest::screenSamples()), std::vector<std::string>{});
    EXPECT_TRUE(panels->existPanels().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, ScreenWalkKey, ::testing::ValuesIn(screenWalkKeys()), screenWalkName);

TEST(ScreenWalkKeys, EveryRegisteredScreenIsWalked) {
    EXPECT_GT(screenWalkKeys().size(), 150u);
}

TEST(ScreenWalkSamples, EverySampleRowIsForARegisteredScreen) {
    for (const auto& [key, samples] : screentest::screenSamples()) {
        auto row = panel_all().find(key);
        EXPECT_TRUE(row != panel_all().end() && row->second.make) << key << ": a sample row for no screen";
    }
}

// --- broken screens for the walk's own test

// Reads its pushes with care and clones at most the capped number of rows.
class ScreenWalkGood : public ScriptPanel {
public:
    ScreenWalkGood() : ScriptPanel({"WalkGood", "gui.WalkGood.onPanelData", {"WalkGood", "WalkList"}}) {
        on("fresh", [this](const nlohmann::json& body) {
            setText("lbl", text(body, "name"));
            const nlohmann::json* rows = list(body, "rows");
            if (!rows || !view())
                return;
            view()->removeChildByName("row");
            for (size_t i = 1; i <= cloneCount(rows->size(), "rows"); ++i) {
                auto w = host::Text::create(text(*at(*rows, static_cast<int64_t>(i)), "t"), "", 20);
                w->setName("row");
                view()->addChild(w);
            }
        });
        on("other", [](const nlohmann::json&) { ++others; });
        onBody("WalkList", [](const nlohmann::json& body) { (void)body.is_array(); });
    }
    // The pushes of the second sample of its type that reached it.
    static inline int others = 0;
    host::WidgetPtr initView(const NotifyEvent&) override {
        auto root = host::Widget::create();
        root->setContentSize({200, 100});
        auto label = host::Text::create("", "", 20);
        label->setName("lbl");
        root->addChild(label);
        return root;
    }
};

class ScreenWalkNoSample : public ScriptPanel {
public:
    ScreenWalkNoSample() : ScriptPanel({"WalkNoSample", "gui.WalkNoSample.onPanelData", {}}) {}
    host::WidgetPtr initView(const NotifyEvent&) override {
        auto root = host::Widget::create();
        root->setContentSize({10, 10});
        return root;
    }
};

class ScreenWalkLeaky : public PanelModule {
public:
    host::WidgetPtr initView(const NotifyEvent&) override { return host::Widget::create(); }
    void onPanelOpen(const NotifyEvent&) override {
        NetClient.proxy().addEventListener(std::string(Notify::EVENT_LEVEL_CHANGE), [](const NotifyEvent&) {});
    }
};

class ScreenWalkNoView : public PanelModule {
public:
    host::WidgetPtr initView(const NotifyEvent&) override { return nullptr; }
};

// Opened with its data by what its sample row sends, as a typed message would open it.
class ScreenWalkOpened : public PanelModule {
public:
    host::WidgetPtr initView(const NotifyEvent&) override {
        auto root = host::Widget::create();
        root->setContentSize({10, 10});
        return root;
    }
};

class ScreenWalkOwnPushes : public ScreenWalkNoSample {
public:
    void onScreenOpen(const NotifyEvent&) override {
        events().addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), [](const NotifyEvent&) {});
    }
};

PanelRegistry screenWalkRegistry() {
    PanelRegistry reg;
    auto add = [&](const std::string& key, const std::string& name, PanelFactory make) {
        PanelRow r;
        r.name = name;
        r.w = 200;
        r.h = 100;
        r.noBoader = r.noBg = r.noMask = true;
        r.make = std::move(make);
        reg[key] = r;
    };
    add("walk_good", "WalkGood", makePanel<ScreenWalkGood>);
    add("walk_nosample", "WalkNoSample", makePanel<ScreenWalkNoSample>);
    add("walk_leaky", "WalkLeaky", makePanel<ScreenWalkLeaky>);
    add("walk_noview", "WalkNoView", makePanel<ScreenWalkNoView>);
    add("walk_ownpushes", "WalkNoSample", makePanel<ScreenWalkOwnPushes>);
    add("walk_opened", "WalkOpened", makePanel<ScreenWalkOpened>);
    return reg;
}

class ScreenWalkSelf : public ScreenWalk {
protected:
    ScreenWalkSelf() : ScreenWalk(screenWalkRegistry()) {}
};

TEST_F(ScreenWalkSelf, TheWalkFindsEachFaultOfABrokenScreen) {
    screentest::SampleTable samples{
        {"walk_good",
         {{"WalkGood", R"({"cmd":"fresh","name":"n","rows":[{"t":"a"},{"t":"b"}]})"}, {"WalkList", R"([1,2])"}}},
        {"walk_ownpushes", {{"WalkNoSample", R"({"cmd":"x"})"}}},
    };
    const struct {
        const char* key;
        std::vector<std::string> faults;
    } cases[] = {
        {"walk_good", {}},
        {"walk_nosample", {"no sample row"}},
        {"walk_leaky", {"subscriptions outlive the screen"}},
        {"walk_noview", {"built no view"}},
        {"walk_ownpushes", {"subscribes to the pushes itself"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(walk(c.key, samples), c.faults);
    }
    // Every sample of a push type reaches the screen, not only the first; what the fuzzed pushes
    // leave in the network client's mirrors is gone before the next key.
    ScreenWalkGood::others = 0;
    samples["walk_good"].push_back({"WalkGood", R"({"cmd":"other"})"});
    samples["walk_good"].push_back({"typed", "{}", true, [&](const std::string&) {
                                        NetClient.mOthersItems[-2] = NetOtherItem{};
                                        open("walk_good");
                                    }});
    EXPECT_EQ(walk("walk_good", samples), std::vector<std::string>{});
    EXPECT_GE(ScreenWalkGood::others, 2) << "the second sample, plain and zipped";
    EXPECT_TRUE(NetClient.mOthersItems.empty());
    samples["walk_good"].erase(samples["walk_good"].begin() + 2, samples["walk_good"].end());

    // A sample row without the screen's second push type is a fault too.
    samples["walk_good"].pop_back();
    EXPECT_EQ(walk("walk_good", samples), std::vector<std::string>{"no sample of push type WalkList"});

    // An opening sample goes, with each of its variants, to a closed screen, and must open it.
    const std::string body = R"({"n":1,"rows":[2]})";
    std::vector<bool> openBeforeSend;
    samples["walk_opened"] = {
        {"typed", body, true, [&](const std::string& b) {
             openBeforeSend.push_back(isOpen("walk_opened"));
             NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "walk_opened"}, {"b", b}}));
         }}};
    EXPECT_EQ(walk("walk_opened", samples), std::vector<std::string>{});
    EXPECT_EQ(openBeforeSend.size(), 1 + screenWalkFuzzed(body, screenWalkSeed("walk_openedtyped")).size());
    EXPECT_EQ(std::count(openBeforeSend.begin(), openBeforeSend.end(), true), 0);
    samples["walk_opened"] = {{"typed", body, true, [](const std::string&) {}}};
    EXPECT_EQ(walk("walk_opened", samples), std::vector<std::string>{"the opening sample of typed did not open it"});
}

TEST(ScreenWalkFuzz, TheFuzzedPushesCoverEveryKindOfBadInputAndRepeatForASeed) {
    const std::string sample = R"({"cmd":"fresh","n":1,"rows":[{"t":"a"}]})";
    auto a = screenWalkFuzzed(sample, 7);
    EXPECT_EQ(a, screenWalkFuzzed(sample, 7));
    EXPECT_NE(a, screenWalkFuzzed(sample, 8));
    size_t undecodable = 0, bigLists = 0, otherKinds = 0;
    for (const auto& body : a) {
        auto v = util::decode(body);
        if (!v) {
            ++undecodable;
            continue;
        }
        if (v->is_object() && v->contains("rows") && (*v)["rows"].is_array() && (*v)["rows"].size() == 10'000)
            ++bigLists;
        if (v->is_object() && v->contains("n") && !(*v)["n"].is_number_integer())
            ++otherKinds;
    }
    EXPECT_GE(undecodable, 5u) << "random bytes, cut texts and the deep nesting";
    EXPECT_EQ(bigLists, 1u);
    EXPECT_GE(otherKinds, 1u);
}

} // namespace screen_walk_test
