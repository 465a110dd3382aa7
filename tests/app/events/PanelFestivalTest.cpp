// The festival gift through the real panel manager and the keyboard stand-in: the "init" request at
// opening, the code box inside its white caption, the caption gone at the first edit for good, the
// claim with whatever was typed (nothing included) that empties the box, the code kept out of the
// log, and the five items drawn from "init" pushes (replaced, fewer, of the wrong kind).
#include "app/panels/events/PanelFestival.h"

#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "host/EditBox.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <string>
#include <vector>

namespace panel_festival_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kFestivalKey = "PanelFestival";
// Requests are collected by this path, and a test that counts claims has to forget the "init"
// request first.
constexpr const char* kFestivalPath = "gui.PanelFestival.handlePanelData";
constexpr const char* kFestivalType = "PanelFestival";

// The constructor opens the panel, so each test starts with the "init" request sent and no item
// data received.
class FestivalScreen : public screentest::ScreenFixture {
protected:
    FestivalScreen() {
        // Two sets of five types are registered before the panel opens: 32001 to 32005 for a first
        // draw and 32006 to 32010 to replace them.
        for (int id = 32001; id <= 32010; ++id)
            addItem(id, "礼品" + std::to_string(id));
        open(kFestivalKey);
        frames(1);
    }

    // The box is looked up as a child of the caption. Emptying the caption may therefore change
    // its text but must keep the node, or the box would go with it.
    host::EditBoxPtr festivalBox() {
        auto caption = widget(kFestivalKey, "festival_label");
        return caption ? std::dynamic_pointer_cast<host::EditBox>(caption->getChildByName("festival_input")) : nullptr;
    }
    std::string festivalCaption() {
        auto t = widget<host::Text>(kFestivalKey, "festival_label");
        return t ? t->getString() : "<none>";
    }
    // A tap into the box and the typed text; with enter, the return key, else the keyboard closes.
    void festivalType(const std::string& typed, bool enter = false) {
        auto box = festivalBox();
        ASSERT_TRUE(box);
        // This starts the edit, and it is this step, not the typing, that clears the caption.
        box->openKeyboard();
        host::keyboard::type(typed);
        if (enter)
            host::keyboard::pressReturn();
        else
            host::keyboard::close();
    }
    void festivalClaim() {
        tapThrough(widget(kFestivalKey, "festival_btn"));
        frames(1);
    }
    // Takes items of whatever kind, so the tests can send lists with broken entries and even a
    // plain text.
    void festivalInit(const json& items) {
        push(kFestivalType, json{{"cmd", "init"}, {"items", items}});
        frames(1);
    }
    // The five cells: the type id and count shown ("" for an empty slot), "-" for no slot.
    std::vector<std::string> festivalItems() {
        std::vector<std::string> out;
        for (int n = 1; n <= 5; ++n) {
            auto cell = widget(kFestivalKey, "festival_item" + std::to_string(n));
            auto slot = cell ? cell->getChildByName(UIItem::kSlotName) : nullptr;
            auto st = UIItem::slotState(slot);
            // A cell without a slot and a cell with an empty slot are told apart, because the
            // first is the state before any "init" and the second the result of one that had
            // nothing for the cell.
            if (!st) {
                out.push_back("-");
                continue;
            }
            auto num = std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num"));
            // A count of 1 leaves the number label empty, so [32001, 1] reads "32001x" while
            // [32002, 2] reads "32002x2".
            out.push_back(st->typeId ? std::to_string(*st->typeId) + "x" + (num ? num->getString() : "") : "");
        }
        return out;
    }
    std::vector<json> festivalSent() { return scriptsTo(kFestivalPath); }
};

TEST_F(FestivalScreen, OpeningAsksForTheItemsAndPutsTheCodeBoxInsideTheWhiteCaption) {
    EXPECT_EQ(festivalSent(), std::vector<json>{json({{"actionid", "init"}})});
    auto caption = widget<host::Text>(kFestivalKey, "festival_label");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getTextColor(), (host::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(festivalCaption(), "点击输入礼包码");
    auto box = festivalBox();
    ASSERT_TRUE(box);
    // With its centre anchored at (100, 25), the 200 by 45 box spans 0 to 200 across and 2.5 to
    // 47.5 upwards in the caption's coordinates.
    EXPECT_EQ(box->getContentSize(), (host::Size{200, 45}));
    EXPECT_EQ(box->getPosition(), (host::Vec2{100, 25}));
    EXPECT_EQ(box->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(box->getFontSize(), 25);
    EXPECT_EQ(box->getFontColor(), (host::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(box->getBackground(), "picicon/null.png");
    EXPECT_EQ(box->getBackgroundType(), host::TextureResType::Local);
    EXPECT_EQ(box->getText(), "");
    // No slots exist until the first "init" push arrives.
    EXPECT_EQ(festivalItems(), (std::vector<std::string>{"-", "-", "-", "-", "-"}));
}

TEST_F(FestivalScreen, AClaimSendsWhatWasTypedAndEmptiesTheBox) {
    // Drops the opening request, so that the list compared at the end holds claims alone.
    forgetRequests();
    festivalClaim();
    festivalType("  Gift-2024 ");
    festivalClaim();
    EXPECT_EQ(festivalBox()->getText(), "");
    // A claim right after another sends an empty text, which shows that the typed code itself is
    // gone and not just its display.
    festivalClaim();
    festivalType("ABC", true);
    // The return key ends the edit without claiming or emptying; the text waits for the button.
    EXPECT_EQ(festivalBox()->getText(), "ABC");
    festivalClaim();
    EXPECT_EQ(festivalSent(), (std::vector<json>{{{"actionid", "claim"}, {"str", ""}},
                                                 {{"actionid", "claim"}, {"str", "  Gift-2024 "}},
                                                 {{"actionid", "claim"}, {"str", ""}},
                                                 {{"actionid", "claim"}, {"str", "ABC"}}}))
        << "unchanged, an empty code included";
    EXPECT_TRUE(isOpen(kFestivalKey));
    // The search is for the code without its surrounding spaces, so a log line with a trimmed copy
    // would be caught too.
    for (const auto& line : logs)
        EXPECT_EQ(line.find("Gift-2024"), std::string::npos) << line;
}

TEST_F(FestivalScreen, TheCaptionGoesAtTheFirstEditAndStaysGone) {
    auto box = festivalBox();
    ASSERT_TRUE(box);
    box->openKeyboard();
    EXPECT_EQ(festivalCaption(), "") << "at the start of editing, before anything is typed";
    // Closing with nothing typed leaves the box empty, yet the caption does not come back; nor
    // does it after the two claims that follow.
    host::keyboard::close();
    festivalClaim();
    festivalType("X1");
    festivalClaim();
    EXPECT_EQ(festivalCaption(), "");
}

TEST_F(FestivalScreen, InitDrawsTheFiveItemsAndASecondInitReplacesThem) {
    festivalInit(json::array({{32001, 1}, {32002, 2}, {32003, 3}, {32004, 4}, {32005, 5}}));
    EXPECT_EQ(festivalItems(), (std::vector<std::string>{"32001x", "32002x2", "32003x3", "32004x4", "32005x5"}));
    // No type or count is shared with the first list, so a cell left over from it would show.
    festivalInit(json::array({{32006, 6}, {32007, 7}, {32008, 8}, {32009, 9}, {32010, 10}}));
    EXPECT_EQ(festivalItems(), (std::vector<std::string>{"32006x6", "32007x7", "32008x8", "32009x9", "32010x10"}));
    // A cell with one child holds just the new slot; a slot stacked on the old one would make two.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(widget(kFestivalKey, "festival_item" + std::to_string(n))->getChildrenCount(), 1u)
            << "the old slot went with the cell's children";

    // Fewer entries empty the other cells; entries that are not [type id, count] leave theirs empty.
    festivalInit(json::array({{32001, 1}, {32002, 2}}));
    EXPECT_EQ(festivalItems(), (std::vector<std::string>{"32001x", "32002x2", "", "", ""}));
    // Only the fourth entry can be read, and its count may be written as text: "4" gives
    // "32004x4". An unreadable entry empties its own cell and does not shift the ones after it.
    festivalInit(json::array({{32001}, "32002", {"x", 2}, {32004, "4"}, {{"id", 32005}}}));
    EXPECT_EQ(festivalItems(), (std::vector<std::string>{"", "", "", "32004x4", ""}));
    // An "init" whose items are no list still counts as one, and clears the item left in the
    // fourth cell.
    festivalInit("文字");
    EXPECT_EQ(festivalItems(), (std::vector<std::string>{"", "", "", "", ""}));
}

TEST_F(FestivalScreen, PushesOfAnotherCmdOrTypeOrUndecodableChangeNothing) {
    festivalInit(json::array({{32001, 1}, {32002, 2}, {32003, 3}, {32004, 4}, {32005, 5}}));
    // The comparison is with a full set of cells, and the pushes carry another item, so both a
    // change and a clearing would be noticed.
    const auto before = festivalItems();
    push(kFestivalType, json{{"cmd", "claim"}, {"items", json::array({{32006, 6}})}});
    push("PanelFestivalX", json{{"cmd", "init"}, {"items", json::array({{32006, 6}})}});
    // The text breaks off inside the list and cannot be parsed; it must leave the drawn items
    // alone.
    push(kFestivalType, "{\"cmd\":\"init\",\"items\":[");
    frames(1);
    EXPECT_EQ(festivalItems(), before);
}

} // namespace panel_festival_test
