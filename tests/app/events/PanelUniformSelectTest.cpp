// The choose-one reward box through the real panel manager: the "init" request at opening, the ten
// slots drawn from "init" pushes (five, then fewer, entries that are not [id, count], more than ten),
// the choose buttons that send their index whatever their slot shows, and pushes that change
// nothing.
#include "app/panels/events/PanelUniformSelect.h"

#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_uniform_select_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kUniformKey = "PanelUniformSelect";
constexpr const char* kUniformPath = "gui.PanelUniformSelect.handlePanelData";
// The same text as the panel key in a different role: it names the type of a push, and a push of
// another type must leave the panel as it was.
constexpr const char* kUniformType = "PanelUniformSelect";

// Entry i is [30000 + i, i + 1], so a count never equals its slot number: entry 1 is [30001, 2]
// and entry 5 is [30005, 6]. A label showing the index instead of the count would be noticed.
json uniformItems(int n) {
    json items = json::array();
    for (int i = 1; i <= n; ++i)
        items.push_back({30000 + i, i + 1});
    return items;
}

class UniformSelect : public screentest::ScreenFixture {
protected:
    UniformSelect() {
        // Twelve items are configured for ten slots, so when twelve entries are pushed, 30011 and
        // 30012 stay out because of the slot limit and not for want of a config entry.
        for (int32_t id = 30001; id <= 30012; ++id) {
            ItemCfg c;
            c.Id = id;
            c.Name = "宝箱奖励" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
        // The panel opens before each test body, so its opening request is already recorded there.
        // A test that counts its own requests has to call forgetRequests() first.
        open(kUniformKey);
        frames(1);
    }

    void init(const json& items) {
        push(kUniformType, json{{"cmd", "init"}, {"items", items}});
        frames(1);
    }
    // Each slot's item type, 0 for a slot with no children at all; -1 for anything else left in it.
    std::vector<int32_t> slots() {
        std::vector<int32_t> out;
        for (int i = 1; i <= 10; ++i) {
            auto slot = widget(kUniformKey, "uniformselect_item" + std::to_string(i));
            if (!slot) {
                ADD_FAILURE() << "no slot " << i;
                out.push_back(-1);
                continue;
            }
            if (slot->getChildren().empty()) {
                out.push_back(0);
                continue;
            }
            auto st = UIItem::slotState(slot->getChildByName(UIItem::kSlotName));
            // Exactly one child is required, so an icon laid over an earlier one reads -1, which
            // matches neither an expected id nor an expected 0.
            out.push_back(slot->getChildren().size() == 1 && st && st->typeId ? *st->typeId : -1);
        }
        return out;
    }
    std::string countOf(int i) {
        auto slot = widget(kUniformKey, "uniformselect_item" + std::to_string(i));
        auto icon = slot ? slot->getChildByName(UIItem::kSlotName) : nullptr;
        auto num = icon ? std::dynamic_pointer_cast<host::Text>(icon->findByName("lbl_num")) : nullptr;
        return num ? num->getString() : "<none>";
    }
    static std::vector<int32_t> filled(std::vector<int32_t> first) {
        first.resize(10, 0);
        return first;
    }
};

TEST_F(UniformSelect, OpeningAsksForTheChoices) {
    EXPECT_EQ(scriptsTo(kUniformPath), std::vector<json>{json({{"actionid", "init"}})});
    EXPECT_EQ(slots(), filled({}));
}

TEST_F(UniformSelect, AnInitFillsItsSlotsAndEmptiesTheOthersAlsoAfterAFullerOne) {
    init(uniformItems(5));
    EXPECT_EQ(slots(), filled({30001, 30002, 30003, 30004, 30005}));
    EXPECT_EQ(countOf(1), "2");
    EXPECT_EQ(countOf(5), "6");

    // Going from five entries to three must clear slots 4 and 5. This push also takes the zipped
    // route, so both ways of delivery are covered.
    pushZipped(kUniformType, json{{"cmd", "init"}, {"items", uniformItems(3)}});
    frames(1);
    EXPECT_EQ(slots(), filled({30001, 30002, 30003}));

    init(uniformItems(12));
    EXPECT_EQ(slots(), filled({30001, 30002, 30003, 30004, 30005, 30006, 30007, 30008, 30009, 30010}))
        << "ten choices at most";
    init(json::array());
    EXPECT_EQ(slots(), filled({}));
}

TEST_F(UniformSelect, EntriesThatAreNotAnIdAndACountLeaveTheirSlotEmpty) {
    init(uniformItems(10));
    // All ten slots were filled just before, so a 0 here means the slot was cleared. An entry's
    // position picks its slot and bad entries do not close the gap: 30006 stays in slot 6. Numbers
    // given as strings count, a count that is no number still leaves the item shown, and a third
    // element is ignored.
    init(json::array({{30001, 2},
                      "30002",
                      {30003},
                      {{"id", 30004}},
                      {0, 1},
                      {"30006", "4"},
                      nullptr,
                      {30008, "lots"},
                      {true, 1},
                      {30010, 3, "extra"}}));
    EXPECT_EQ(slots(), filled({30001, 0, 0, 0, 0, 30006, 0, 30008, 0, 30010}));
    EXPECT_EQ(countOf(6), "4");
    EXPECT_EQ(countOf(10), "3");

    // This is a JSON string whose text looks like a list; it must not be parsed a second time.
    init("[[30001,2]]");
    EXPECT_EQ(slots(), filled({})) << "a list of another kind empties every slot";
}

TEST_F(UniformSelect, PushesOfAnotherCmdOrTypeOrUndecodableChangeNothing) {
    init(uniformItems(4));
    push(kUniformType, json{{"cmd", "select"}, {"items", uniformItems(9)}});
    push("PanelUniform", json{{"cmd", "init"}, {"items", uniformItems(9)}});
    // Cut off in the middle of the list, so it does not parse; the next push is valid JSON but a
    // bare string, with no cmd to read.
    push(kUniformType, "{\"cmd\":\"init\",\"items\":[[3");
    push(kUniformType, "\"init\"");
    frames(1);
    EXPECT_EQ(slots(), filled({30001, 30002, 30003, 30004}));
}

TEST_F(UniformSelect, EveryButtonSendsItsIndexWhateverItsSlotShows) {
    init(uniformItems(3));
    forgetRequests();
    // With three entries pushed, buttons 1 and 3 belong to filled slots and 7 and 10 to empty
    // ones.
    for (int i : {7, 1, 3, 10}) {
        SCOPED_TRACE(i);
        tapThrough(widget(kUniformKey, "uniformselect_btn" + std::to_string(i)));
        frames(1);
        EXPECT_EQ(lastScript(), (std::pair<std::string, json>{kUniformPath, {{"actionid", "select"}, {"index", i}}}));
    }
    EXPECT_EQ(scriptsTo(kUniformPath).size(), 4u);
    EXPECT_EQ(slots(), filled({30001, 30002, 30003})) << "the server decides what a choice does";
}

} // namespace panel_uniform_select_test
