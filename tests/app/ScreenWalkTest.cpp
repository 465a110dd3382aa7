// The every-key walk: every registered key with a screen is opened by the real panel manager, fed
// every sample push of each of its push types, each followed by its hostile variants (random bytes, JSON
// cut short, fields of another kind, 1 MB texts, 100,000-entry lists, nesting past the decoder's
// budget), sent what opens it with data (and the variants of that) while it is closed, and closed; the
// network client's mirrors start clean for the next key. The walk checks that the screen built a view, took its pushes
// only through the manager, kept its labels and lists within the screen caps, let go of its holder and left no
// subscription behind. A second test walks broken screens,
// so that the walk itself is known to catch what it looks for.
#include "ScreenSamples.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/base/ScriptPanelPush.h"
#include "app/ui/UITableView.h"
#include "host/Text.h"
#include "support/HostilePushes.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <random>

namespace screen_walk_test {

using testsupport::hostilePushes;
using testsupport::pushSeed;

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
        checkBounds(key, faults);
        feedOpenings(key, samples, faults);
        checkBounds(key, faults);
        if (!isOpen(key))
            open(key);
        close(key);
        frames(1);
        if (isOpen(key))
            faults.push_back("did not close");
        // Screens its pushes opened (a rewards window, a dialog) are closed too, as a player would.
        for (const std::string& other : std::vector<std::string>(panels->existPanels()))
            close(other);
        frames(1);
        if (auto h = held.lock(); h && !h->isReleased())
            faults.push_back("the holder outlives the screen");
        if (allListeners() != before)
            faults.push_back("subscriptions outlive the screen");
        cleanUp();
        return faults;
    }

    // What bounds a hostile push's cost: no label of the screen holds more than two pushed texts (a
    // label may join a name and a value), no table more rows than the screen's list cap, no widget
    // more children than that.
    static constexpr size_t kLabelBytes = 2 * ScriptPanel::kTextCap;
    void checkBounds(const std::string& key, std::vector<std::string>& faults) {
        auto root = isOpen(key) ? holder(key) : nullptr;
        if (!root)
            return;
        const auto* screen = module<ScriptPanel>(key);
        const std::size_t rows = screen ? screen->listCap() : ScriptPanel::kRowCap;
        std::vector<std::string> found;
        std::function<void(const host::Node&)> visit = [&](const host::Node& n) {
            if (const auto* t = dynamic_cast<const host::Text*>(&n); t && t->getString().size() > kLabelBytes)
                found.push_back("a label of " + std::to_string(t->getString().size()) + " bytes");
            if (const auto* table = dynamic_cast<const UITableView*>(&n);
                table && table->getListLen() > static_cast<int64_t>(rows))
                found.push_back("a table of " + std::to_string(table->getListLen()) + " rows");
            if (n.getChildrenCount() > rows)
                found.push_back("a widget of " + std::to_string(n.getChildrenCount()) + " children");
            for (const auto& c : n.getChildren())
                if (c)
                    visit(*c);
        };
        visit(*root);
        for (auto& f : found)
            if (std::find(faults.begin(), faults.end(), f) == faults.end())
                faults.push_back(f);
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
            const auto fed = screentest::fedSamples(key, row->second, type);
            for (const auto& f : fed)
                feedOne(key, type, *f.sample, f.seed, faults);
            if (fed.empty())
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
        for (const auto& body : hostilePushes(sample.body, pushSeed(seed))) {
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
            for (const auto& body : hostilePushes(sample.body, pushSeed(key + sample.type))) {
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
    EXPECT_EQ(panels->existPanels(), std::vector<std::string>{}) << "screens left open";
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

// A view of one label, "lbl".
host::WidgetPtr screenWalkLabelRoot() {
    auto root = host::Widget::create();
    root->setContentSize({200, 100});
    auto label = host::Text::create("", "", 20);
    label->setName("lbl");
    root->addChild(label);
    return root;
}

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
    host::WidgetPtr initView(const NotifyEvent&) override { return screenWalkLabelRoot(); }
};

// Shows the raw text of its push, past the readers and their caps.
class ScreenWalkUncapped : public ScriptPanel {
public:
    ScreenWalkUncapped() : ScriptPanel({"WalkUncapped", "gui.WalkUncapped.onPanelData", {}}) {
        on("fresh", [this](const nlohmann::json&) { setText("lbl", std::string(ScriptPanelPush::text())); });
    }
    host::WidgetPtr initView(const NotifyEvent&) override { return screenWalkLabelRoot(); }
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
    add("walk_uncapped", "WalkUncapped", makePanel<ScreenWalkUncapped>);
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
    // A label past the text cap is found; the label's own cap still holds it to what a widget keeps.
    samples["walk_uncapped"] = {{"WalkUncapped", R"({"cmd":"fresh","name":"n"})"}};
    const auto uncapped = walk("walk_uncapped", samples);
    ASSERT_EQ(uncapped.size(), 1u);
    EXPECT_EQ(uncapped[0].rfind("a label of ", 0), 0u) << uncapped[0];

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
    EXPECT_EQ(openBeforeSend.size(), 1 + hostilePushes(body, pushSeed("walk_openedtyped")).size());
    EXPECT_EQ(std::count(openBeforeSend.begin(), openBeforeSend.end(), true), 0);
    samples["walk_opened"] = {{"typed", body, true, [](const std::string&) {}}};
    EXPECT_EQ(walk("walk_opened", samples), std::vector<std::string>{"the opening sample of typed did not open it"});
}

TEST(ScreenWalkFuzz, TheFuzzedPushesCoverEveryKindOfBadInputAndRepeatForASeed) {
    const std::string sample = R"({"cmd":"fresh","n":1,"rows":[{"t":"a"}]})";
    auto a = hostilePushes(sample, 7);
    EXPECT_EQ(a, hostilePushes(sample, 7));
    EXPECT_NE(a, hostilePushes(sample, 8));
    size_t undecodable = 0, bigLists = 0, otherKinds = 0, longTexts = 0;
    for (const auto& body : a) {
        auto v = util::decode(body);
        if (!v) {
            ++undecodable;
            continue;
        }
        if (v->is_object() && v->contains("rows") && (*v)["rows"].is_array() &&
            (*v)["rows"].size() == testsupport::kHostileListEntries)
            ++bigLists;
        for (const auto& key : {"/cmd", "/rows/0/t"})
            if (const auto p = nlohmann::json::json_pointer(key);
                v->contains(p) && (*v)[p].is_string() &&
                (*v)[p].get_ref<const std::string&>().size() >= testsupport::kHostileTextBytes)
                ++longTexts;
        if (v->is_object() && v->contains("n") && !(*v)["n"].is_number_integer())
            ++otherKinds;
    }
    EXPECT_GE(undecodable, 5u) << "random bytes, cut texts and the deep nesting";
    EXPECT_EQ(bigLists, 1u);
    EXPECT_EQ(longTexts, 2u) << "one for each text field";
    EXPECT_GE(otherKinds, 1u);

    // The benchmark's labels name each variant, the bodies the same.
    const auto labelled = testsupport::labelledHostilePushes(sample, 7);
    ASSERT_EQ(labelled.size(), a.size());
    std::vector<std::string> kinds;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(labelled[i].body, a[i]) << i;
        kinds.push_back(labelled[i].kind);
    }
    for (const char* kind : {"random bytes", "cut short", "another kind at /n", "1 MB text at /cmd",
                             "1 MB text at /rows/0/t", "long list at /rows", "deep nesting"})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
}

} // namespace screen_walk_test
