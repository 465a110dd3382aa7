// The zodiac and constellation views: twelve slots each over their worn positions in order, empty
// slots that show nothing on a tap, a piece worn while the view is open, the tips of a worn piece
// and its double tap into the bag.
#include "app/layers/LayerTips.h"
#include "app/panels/character/PanelEquipConstellation.h"
#include "app/panels/character/PanelEquipTwelveAnimals.h"
#include "app/ui/UIItem.h"
#include "support/ScreenFixture.h"

#include <string>
#include <vector>

namespace panel_equip_views_test {

using utiltest::tapThrough;

// One view under test. Slot n stands at first - 2 * (n - 1) and carries the tag firstTag + n - 1,
// so slot 6 of the zodiac is at -146 - 10 = -156 with the tag firstTag + 5.
struct EquipViewCase {
    const char* key;
    int32_t first; // the position of sx_1; each next slot is two below
    int firstTag;  // the equipment tag of sx_1; each next one up by one
};
// The zodiac positions run from -146 to -168, the constellations from -170 to -192.
const EquipViewCase kEquipViews[] = {
    {PanelEquipTwelveAnimals::kKey, -146, Const::EQUIP_TAG::EQUIP_TYPE_neweq12},
    {PanelEquipConstellation::kKey, -170, Const::EQUIP_TAG::EQUIP_TYPE_neweq24},
};

class EquipViews : public screentest::ScreenFixture {
protected:
    static constexpr int kAmulet = 72001, kSword = 72002;

    // The item table and the tips layer are shared by the whole process, so the fixture empties
    // the one and sets up the other before a test starts. The two item types must be configured
    // before an item of theirs arrives.
    EquipViews() {
        NetClient.mItems.clear();
        for (int type : {kAmulet, kSword}) {
            ItemCfg c;
            c.Id = type;
            c.Name = "piece" + std::to_string(type);
            c.Type = Const::ITEM_TYPE_EQUIP;
            ItemConfig.LoadConfig(c);
        }
        tipsLayer = LayerTips::init();
        scene->addChild(tipsLayer, LayerTips::kZOrder);
    }
    // Undoes the constructor: the tips layer's state and the worn items would otherwise reach the
    // next test.
    ~EquipViews() override {
        LayerTips::exit();
        NetClient.mItems.clear();
    }

    // The assertion ends this helper alone; a calling test runs on after a failure here.
    void openView(const char* key) {
        open(key);
        frames(1);
        ASSERT_TRUE(isOpen(key));
    }
    // An own item arriving at a position, as the server sends it.
    void itemAt(int32_t pos, int32_t type) {
        // The item goes in as a network message rather than straight into mItems, so an open view
        // learns of it the way it does in play.
        core::ByteArray m = nettest::msg(NetProtocol::cNotifyItemChange);
        nettest::writeNetItem(m, pos, type, 1, NetItem::kSilent);
        NetClient.ParseMsg(m);
        frames(1);
    }
    // Gives null when the view has no such cell, so a test can assert on the result before reading
    // the slot's fields.
    std::shared_ptr<UIItem::SlotState> slotOf(const char* key, int n) {
        auto cell = widget(key, "sx_" + std::to_string(n));
        return cell ? UIItem::slotState(cell->getChildByName(UIItem::kSlotName)) : nullptr;
    }
    // Both the layer and the tips panel on it must be visible. The panel is held weakly, so one
    // already destroyed counts as not shown.
    bool tipsShown() {
        const auto equipTips = LayerTips::state().equipTips.lock();
        return tipsLayer->isVisible() && equipTips && equipTips->isVisible();
    }
    // Every exchange request the server has got, as (from, to), in order.
    std::vector<std::pair<int32_t, int32_t>> exchanges() {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (auto& m : sentWith(NetProtocol::cReqItemPositionExchange)) {
            // The source is read in its own statement because it comes first in the message, and
            // C++ does not fix the order in which two reads inside one argument list would run.
            const int32_t from = m.readInt();
            out.emplace_back(from, m.readInt());
        }
        return out;
    }

    host::WidgetPtr tipsLayer;
};

TEST_F(EquipViews, TwelveSlotsBindTheirPositionsInOrder) {
    for (const auto& v : kEquipViews) {
        SCOPED_TRACE(v.key);
        // The key is compared as a std::string, since == on two char pointers would compare
        // addresses and not the text.
        const WornSlotTable table = std::string(v.key) == PanelEquipTwelveAnimals::kKey
                                        ? PanelEquipTwelveAnimals::equipInfo()
                                        : PanelEquipConstellation::equipInfo();
        ASSERT_EQ(table.size(), 12u);
        openView(v.key);
        for (int n = 1; n <= 12; ++n) {
            SCOPED_TRACE(n);
            // For slot 12 this gives -146 - 22 = -168 in the zodiac and -170 - 22 = -192 among the
            // constellations.
            const int32_t pos = v.first - 2 * (n - 1);
            EXPECT_EQ(table[static_cast<size_t>(n - 1)].pos, pos);
            EXPECT_EQ(table[static_cast<size_t>(n - 1)].etype, v.firstTag + n - 1);
            auto st = slotOf(v.key, n);
            ASSERT_TRUE(st);
            EXPECT_EQ(st->itemPos, pos);
            // Nothing is worn, as the fixture emptied the item table, yet the slot must already
            // know its position and its tips kind.
            EXPECT_FALSE(st->typeId);
            EXPECT_EQ(st->iconType, Const::ICONTYPE::AVATAR);
            EXPECT_EQ(st->tipsType, Const::TIPS_TYPE::GENERAL);
            EXPECT_TRUE(st->mShowEquipFlag);
            EXPECT_TRUE(seen(v.key, "sx_" + std::to_string(n)));
        }
        close(v.key);
        frames(1);
    }
}

TEST_F(EquipViews, EmptySlotsShowNoMarkAndTheirTapsShowNothing) {
    for (const auto& v : kEquipViews) {
        for (int n : {1, 7, 12}) {
            SCOPED_TRACE(std::string(v.key) + " sx_" + std::to_string(n));
            // Tips left open by an earlier round would make the checks below fail for the wrong
            // slot.
            LayerTips::close();
            openView(v.key);
            auto cell = widget(v.key, "sx_" + std::to_string(n));
            auto flag = cell->getChildByName(UIItem::kSlotName)->getChildByName("img_equip_flag");
            // Both a missing flag and a hidden one are accepted.
            EXPECT_TRUE(!flag || !flag->isVisible()) << "no empty-slot picture for these positions";
            tapThrough(cell);
            // The pause keeps this single tap apart from the pair that follows, so that the three
            // are not taken together as one run of taps.
            seconds(0.5);
            EXPECT_FALSE(tipsShown());
            tapThrough(cell);
            tapThrough(cell);
            seconds(0.5);
            EXPECT_FALSE(tipsShown());
            // The list covers the whole test so far, so it must still be empty in the last round
            // too.
            EXPECT_TRUE(exchanges().empty());
            close(v.key);
            frames(1);
        }
    }
}

// For each view and three of its slots: the item arrives while the view is open, one tap shows the
// tips, two quick taps ask the server for a move. For slot 6 of the zodiac that request is (-156,
// 0).
TEST_F(EquipViews, APieceWornWhileOpenShowsAtOnceTipsOnATapAndGoesToTheBagOnADoubleTap) {
    const struct {
        int slot;
        int32_t type;
    } cases[] = {{1, kAmulet}, {6, kSword}, {12, kAmulet}};
    for (const auto& v : kEquipViews) {
        for (const auto& c : cases) {
            const int32_t pos = v.first - 2 * (c.slot - 1);
            SCOPED_TRACE(std::string(v.key) + " sx_" + std::to_string(c.slot));
            NetClient.mItems.clear();
            LayerTips::close();
            itemAt(3, kSword); // a bag item: the first free bag cell is 0
            openView(v.key);
            // The slot has to start empty, or the check after the item's arrival would prove
            // nothing.
            ASSERT_FALSE(slotOf(v.key, c.slot)->typeId);
            itemAt(pos, c.type);
            auto st = slotOf(v.key, c.slot);
            ASSERT_TRUE(st);
            EXPECT_EQ(st->typeId, c.type);
            // The other eleven slots must stay empty, which shows that the item was matched by its
            // exact position.
            for (int n = 1; n <= 12; ++n) {
                if (n != c.slot) {
                    EXPECT_FALSE(slotOf(v.key, n)->typeId) << "sx_" << n;
                }
            }

            auto cell = widget(v.key, "sx_" + std::to_string(c.slot));
            tapThrough(cell);
            seconds(0.5);
            EXPECT_TRUE(tipsShown());
            // The tips are closed first so that the double tap reaches the cell with nothing over
            // it.
            LayerTips::close();

            // Requests pile up over the rounds, so the double tap is judged by the growth of the
            // list: exactly one more than before.
            const size_t before = exchanges().size();
            tapThrough(cell);
            tapThrough(cell);
            seconds(0.5);
            const auto moved = exchanges();
            // This must be an assertion that stops the test, because back() on an empty list is
            // undefined.
            ASSERT_EQ(moved.size(), before + 1);
            EXPECT_EQ(moved.back().first, pos);
            EXPECT_EQ(moved.back().second, 0);
            close(v.key);
            frames(1);
        }
    }
}

} // namespace panel_equip_views_test
