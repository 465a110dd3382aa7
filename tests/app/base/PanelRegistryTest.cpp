// The registry's rows and the manager's close button: each flag a row lists reaches the screen's
// frame as set, and the close button closes, reopens "from" and then tells the closed screen, so
// a guide step reported from that hook reaches the server after both.
#include "app/layers/LayerPanel.h"
#include "app/panels/recharge/PanelSponsor.h"
#include "app/panels/recharge/PanelWelfareList.h"
#include "app/panels/recharge/PanelZBZL.h"
#include "host/TouchDispatcher.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace panel_registry_test {

using nlohmann::json;
using utiltest::tapThrough;
using Flag = PanelRow::Flag;

constexpr const char* kGuidePath = "gui.constraintGuidance.handlePanelData";
constexpr const char* kManagerGuidePath = LayerPanel::kGuidePath;
constexpr const char* kBackKey = "registry_back";
constexpr const char* kHookKey = "registry_hook";
constexpr float kRowW = 400, kRowH = 300;

// What the test screens saw, in order: "open <key>", "closeCall", "hook <key> <from>".
std::vector<std::string>& registryLog() {
    static std::vector<std::string> log;
    return log;
}
bool g_registryVeto = false;

// A root smaller than its holder, so a tap in the holder's corner falls outside it.
class RegistryScreen : public PanelModule {
public:
    host::WidgetPtr initView(const NotifyEvent& record) override {
        registryLog().push_back("open " + record.get<std::string>("str", ""));
        m_param = record.fields.value("mParam", json());
        auto root = host::Widget::create();
        root->setContentSize({100, 100});
        return root;
    }
    bool checkPanelClose() override { return !g_registryVeto; }
    void onPanelClose() override { registryLog().push_back("closeCall"); }
    void onClosedByButton(const std::string& key, const std::string& from) override {
        registryLog().push_back("hook " + key + " " + from);
    }
    json m_param;
};

// A row of the flags given, with the test screen and its close button.
PanelRow registryRow(std::initializer_list<Flag> flags) {
    return PanelRow::row("RegistryScreen", kRowW, kRowH, flags).screen(makePanel<RegistryScreen>);
}

PanelRegistry registryWithTestRows() {
    PanelRegistry r = panel_all();
    r.emplace(kBackKey, registryRow({Flag::NoBoader, Flag::NoBg, Flag::NoMask}));
    r.emplace(kHookKey, registryRow({Flag::NoBoader, Flag::BtnClose, Flag::NoBg, Flag::NoMask}));
    r.emplace("registry_none", registryRow({}));
    r.emplace("registry_noBoader", registryRow({Flag::NoBoader}));
    r.emplace("registry_noMask", registryRow({Flag::NoMask}));
    r.emplace("registry_noMask_noBg", registryRow({Flag::NoMask, Flag::NoBg}));
    r.emplace("registry_btnClose", registryRow({Flag::NoBoader, Flag::BtnClose, Flag::NoBg, Flag::NoMask}));
    r.emplace("registry_closeCall", registryRow({Flag::NoBoader, Flag::CloseCall, Flag::NoBg, Flag::NoMask}));
    return r;
}

TEST(PanelRowFlags, EachListedFlagSetsItsOwnFieldAndNoOther) {
    using Field = bool PanelRow::*;
    const std::pair<Flag, Field> cases[] = {
        {Flag::Res, &PanelRow::res},           {Flag::NoBoader, &PanelRow::noBoader},
        {Flag::NoBg, &PanelRow::noBg},         {Flag::NoMask, &PanelRow::noMask},
        {Flag::NoCache, &PanelRow::noCache},   {Flag::CloseCall, &PanelRow::closeCall},
        {Flag::BtnClose, &PanelRow::btnClose},
    };
    for (const auto& [flag, field] : cases) {
        const PanelRow r = PanelRow::row("X", 10, 20, {flag}, 1.f, 2.f, 3);
        for (const auto& [other, otherField] : cases)
            EXPECT_EQ(r.*otherField, other == flag)
                << "flag " << static_cast<int>(flag) << " field " << static_cast<int>(other);
        EXPECT_EQ(std::make_tuple(r.name, r.w, r.h, *r.x, *r.y, *r.z),
                  std::make_tuple(std::string("X"), 10.f, 20.f, 1.f, 2.f, 3));
    }
    const PanelRow none = PanelRow::row("X", 10, 20, {});
    for (const auto& [flag, field] : cases)
        EXPECT_FALSE(none.*field) << "a row without flags sets none";
    EXPECT_FALSE(none.x || none.y || none.z);
}

// Every screen of the client draws its own frame: a row without one of the three would dim the
// scene, close on a stray tap or draw the manager's frame over the layout.
TEST(PanelRowFlags, EveryClientRowListsItsFrameFlags) {
    for (const auto& [key, row] : panel_all())
        EXPECT_TRUE(row.noBoader && row.noBg && row.noMask) << key;
}

class RegistryFlags : public screentest::ScreenFixture {
protected:
    RegistryFlags() : ScreenFixture(registryWithTestRows()) {
        registryLog().clear();
        g_registryVeto = false;
    }
    ~RegistryFlags() override { g_registryVeto = false; }
    // A tap inside the holder, in its top-right corner, which the screen's root (on the holder's
    // bottom-left corner) leaves free.
    void tapHolderCorner(const std::string& key) {
        auto h = holder(key);
        ASSERT_TRUE(h);
        const host::Vec2 at = h->convertToWorldSpace({kRowW - 5, kRowH - 5});
        auto& touches = host::TouchDispatcher::shared();
        touches.touchBegan(1, at);
        touches.touchEnded(1, at);
        frames(1);
    }
};

TEST_F(RegistryFlags, ARowsFlagsReachTheFrameAsSet) {
    const struct {
        const char* key;
        bool frame, backdrop, tapCloses, closeButton, closeCall;
    } cases[] = {
        // Rows with a backdrop are not tapped: it lies under the whole holder.
        {"registry_none", true, true, false, false, false},
        {"registry_noBoader", false, true, false, false, false},
        {"registry_noMask", true, false, true, false, false},
        {"registry_noMask_noBg", true, false, false, false, false},
        {"registry_btnClose", false, false, false, true, false},
        {"registry_closeCall", false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        registryLog().clear();
        open(c.key);
        frames(1);
        ASSERT_TRUE(isOpen(c.key));
        EXPECT_EQ(bool(holder(c.key)->findByName("externalBg")), c.frame);
        EXPECT_EQ(bool(holder(c.key)->findByName("innerBg")), c.frame);
        EXPECT_EQ(bool(holder(c.key)->getChildByName("translucentBg")), c.backdrop);
        EXPECT_EQ(bool(holder(c.key)->findByName("panel_close")), c.closeButton);
        if (!c.backdrop) {
            tapHolderCorner(c.key);
            EXPECT_EQ(isOpen(c.key), !c.tapCloses);
        }
        close(c.key);
        ASSERT_FALSE(isOpen(c.key));
        EXPECT_EQ(std::count(registryLog().begin(), registryLog().end(), "closeCall"), c.closeCall ? 1 : 0);
    }
}

TEST_F(RegistryFlags, TheCloseButtonClosesReopensFromAndThenTellsTheClosedScreen) {
    open(kHookKey, {{"from", kBackKey}, {"mParam", {{"tab", 3}}}});
    frames(1);
    forgetRequests();
    registryLog().clear();
    tapThrough(widget(kHookKey, "panel_close"));
    frames(1);
    EXPECT_FALSE(isOpen(kHookKey));
    ASSERT_TRUE(isOpen(kBackKey));
    EXPECT_EQ(module<RegistryScreen>(kBackKey)->m_param, (json{{"tab", 3}}));
    EXPECT_EQ(registryLog(),
              (std::vector<std::string>{"open registry_back", std::string("hook ") + kHookKey + " " + kBackKey}));
    close(kBackKey);

    // Without "from" the hook hears an empty key.
    open(kHookKey);
    frames(1);
    registryLog().clear();
    tapThrough(widget(kHookKey, "panel_close"));
    frames(1);
    EXPECT_EQ(registryLog(), (std::vector<std::string>{std::string("hook ") + kHookKey + " "}));

    // Closings other than the button's reach neither the hook nor "from".
    registryLog().clear();
    open(kHookKey, {{"from", kBackKey}});
    frames(1);
    close(kHookKey);
    open(kHookKey, {{"from", kBackKey}});
    frames(1);
    open(kHookKey); // a second request closes it
    open(kHookKey, {{"from", kBackKey}});
    frames(1);
    close("all");
    EXPECT_FALSE(isOpen(kHookKey));
    EXPECT_FALSE(isOpen(kBackKey));
    EXPECT_EQ(registryLog(), (std::vector<std::string>(3, std::string("open ") + kHookKey)));
}

TEST_F(RegistryFlags, AVetoedCloseButtonStillReopensFromButTellsNoClosing) {
    open(kHookKey, {{"from", kBackKey}});
    frames(1);
    g_registryVeto = true;
    registryLog().clear();
    tapThrough(widget(kHookKey, "panel_close"));
    frames(1);
    EXPECT_TRUE(isOpen(kHookKey));
    EXPECT_TRUE(isOpen(kBackKey));
    EXPECT_EQ(registryLog(), (std::vector<std::string>{"open registry_back"}));
}

// The guide walks through these screens: their close step reaches the server after the closing
// and after the screen the opening came from is open again.
TEST_F(RegistryFlags, GuideScreensReportTheirCloseStepAfterTheCloseAndTheReopening) {
    const struct {
        const char* key;
        int64_t step;
    } cases[] = {
        {PanelWelfareList::kKey, PanelWelfareList::kGuideClosed},
        {PanelZBZL::kKey, PanelZBZL::kGuideClosed},
        {PanelSponsor::kKey, PanelSponsor::kGuideClosed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        open(c.key, {{"from", kBackKey}, {"mParam", {{"tab", 2}}}});
        frames(1);
        ASSERT_TRUE(isOpen(c.key));
        forgetRequests();
        tapThrough(widget(c.key, "panel_close"));
        frames(1);
        EXPECT_FALSE(isOpen(c.key));
        ASSERT_TRUE(isOpen(kBackKey));
        EXPECT_EQ(module<RegistryScreen>(kBackKey)->m_param, (json{{"tab", 2}}));
        std::vector<std::pair<std::string, json>> guide;
        for (auto& s : scripts())
            if (s.first == kGuidePath || s.first == kManagerGuidePath)
                guide.push_back(s);
        EXPECT_EQ(guide, (std::vector<std::pair<std::string, json>>{
                             {kManagerGuidePath, {{"actionid", "onPanelClose"}, {"pName", c.key}}},
                             {kManagerGuidePath, {{"actionid", "onPanelOpen"}, {"pName", kBackKey}}},
                             {kGuidePath, {{"actionid", "check"}, {"index", c.step}}}}));
        close(kBackKey);
    }
}

} // namespace panel_registry_test
