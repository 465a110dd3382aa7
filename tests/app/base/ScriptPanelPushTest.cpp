// The text of the push whose handler runs, through the real panel manager: a handler that leads to
// another push (to itself or to the sponsor screen) sees its own text again once that one is
// handled, the inner handler sees the inner text, and no text is left once dispatch ends.
#include "app/panels/base/ScriptPanelPush.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/recharge/PanelSponsor.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace script_panel_push_test {

// What the probe's handler saw, and what it does in the middle of handling.
struct PushTextSeen {
    std::vector<std::string> texts;
    std::function<void()> during;
};
PushTextSeen* g_pushTextSeen = nullptr;

class PushTextProbe : public ScriptPanel {
public:
    PushTextProbe() : ScriptPanel({"PushTextProbe", "gui.PushTextProbe.onPanelData", {"PushTextProbe"}}) {
        on("nest", [](const nlohmann::json&) {
            g_pushTextSeen->texts.emplace_back(ScriptPanelPush::text());
            // Taken before it runs, so the inner push handles without nesting again.
            if (auto during = std::exchange(g_pushTextSeen->during, nullptr))
                during();
            g_pushTextSeen->texts.emplace_back(ScriptPanelPush::text());
        });
    }
    host::WidgetPtr initView(const NotifyEvent&) override {
        auto root = host::Widget::create();
        root->setContentSize({300, 200});
        return root;
    }
};

PanelRegistry pushTextRegistry() {
    PanelRegistry reg = panel_all();
    PanelRow r;
    r.name = "PushTextProbe";
    r.w = 300;
    r.h = 200;
    r.noBoader = r.noBg = r.noMask = true;
    r.make = makePanel<PushTextProbe>;
    reg["test_push_text"] = r;
    return reg;
}

class PushTextScreen : public screentest::ScreenFixture {
protected:
    PushTextScreen() : ScreenFixture(pushTextRegistry()) { g_pushTextSeen = &seen; }
    ~PushTextScreen() override { g_pushTextSeen = nullptr; }

    std::vector<std::string> sponsorLines() {
        std::vector<std::string> out;
        for (int i = 1; i <= 5; ++i) {
            auto t = widget<host::Text>("Panel_Sponsor", "sponsor_lingxing_label_brief" + std::to_string(i));
            if (t && t->isVisible())
                out.push_back(t->getString());
        }
        return out;
    }

    PushTextSeen seen;
};

TEST_F(PushTextScreen, AHandlerSeesItsOwnTextAroundANestedPush_AndNoneIsLeftAfter) {
    open("test_push_text");
    open("Panel_Sponsor");
    frames(1);
    ASSERT_TRUE(isOpen("test_push_text") && isOpen("Panel_Sponsor"));

    const std::string outer = R"({"cmd":"nest","n":1})";
    const std::string innerProbe = R"({"cmd":"nest","n":2})";
    const std::string innerSponsor = R"({"cmd":"init","Name":["一级"],"pageId":1,"attrTable":)"
                                     R"({"Luck":1,"HpMax":500}})";
    const struct {
        const char* what;
        std::string type, inner;
        std::vector<std::string> texts;
    } cases[] = {
        {"into the same screen", "PushTextProbe", innerProbe, {outer, innerProbe, innerProbe, outer}},
        {"into another screen", "PanelSponsor", innerSponsor, {outer, outer}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen.texts.clear();
        seen.during = [this, &c] { push(c.type, c.inner); };
        push("PushTextProbe", outer);
        EXPECT_EQ(seen.texts, c.texts);
        EXPECT_TRUE(ScriptPanelPush::text().empty()) << ScriptPanelPush::text();
    }
    // The sponsor screen's handler read its own text, the only one that names the attributes.
    EXPECT_EQ(sponsorLines(), (std::vector<std::string>{"幸运:1", "生命值:500"}));
}

} // namespace script_panel_push_test
