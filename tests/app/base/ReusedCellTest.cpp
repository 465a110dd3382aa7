// A reused table cell goes back to its layout before each fill: a row that sets every field of a
// cell, followed in that same cell by a row that sets none, leaves the layout as it was built.
#include "app/UtilWidgetFixture.h"

#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedDot.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <functional>
#include <string>

namespace reused_cell_test {

constexpr host::Color4B kLayoutInk{255, 255, 255, 255};

// Null when the name is missing or the part has another type. The const_cast lets the atLayout
// checks, which get a const cell, share this lookup with the fills.
template <class T = host::Widget> std::shared_ptr<T> part(const host::Node& cell, const std::string& name) {
    return std::dynamic_pointer_cast<T>(const_cast<host::Node&>(cell).findByName(name));
}

// The cell as the layout builds it: a label, a picture, a button, a hidden flag, an empty item
// slot and a place for a red dot.
host::WidgetPtr cellModel() {
    // The parts start with values that differ from what the full rows set, such as the hidden flag
    // or the label at 60, 40; otherwise a missing reset would go unseen.
    auto m = host::Widget::create();
    m->setContentSize({300, 80});
    auto name = host::Text::create("—", "", 18);
    name->setName("name");
    name->setTextColor(kLayoutInk);
    name->setPosition(60, 40);
    m->addChild(name);
    auto icon = host::ImageView::create("frame_a", host::TextureResType::Plist);
    icon->setName("icon");
    m->addChild(icon);
    auto buy = host::Button::create();
    buy->setName("buy");
    buy->setTitleText("购买");
    buy->setTouchEnabled(true);
    m->addChild(buy);
    auto flag = host::ImageView::create("img_ylq", host::TextureResType::Plist);
    flag->setName("flag");
    flag->setVisible(false);
    m->addChild(flag);
    auto slot = host::Widget::create();
    slot->setName("slot");
    slot->setContentSize({60, 60});
    m->addChild(slot);
    auto dot = host::Widget::create();
    dot->setName("dotHost");
    dot->setContentSize({80, 40});
    m->addChild(dot);
    return m;
}

// One kind of change a fill can make. The two functions must fit together: atLayout is false right
// after fullRow and true again once an empty fill has run in that cell.
struct CellCase {
    const char* kind;
    // What a row with every field sets.
    std::function<void(host::Widget& cell)> fullRow;
    // Whether the cell shows its layout for this kind.
    std::function<bool(const host::Widget& cell)> atLayout;
};

// The view is as high as one cell and the list has one row, so successive fills land in the same
// cell. That is what makes leftovers from the fill before visible.
class ReusedCell : public utiltest::UtilWidgetFixture {
protected:
    ReusedCell() {
        addItem(10001, "强化石");
        table = UITableView::create(UITableView::Params{});
        table->setViewSize({300, 80});
        table->setModel(cellModel());
        scene->addChild(table);
    }
    // Shows one row drawn by fill and gives the cell that shows it.
    host::Widget* show(const std::function<void(host::Widget&)>& fill) {
        // The inner lambda holds a copy of fill, because the table can call it again after show
        // returns, as updateCellInView does. Whatever fill itself captures by reference must still
        // be alive at that later call.
        ScriptPanel::reloadList(*table, 1, [fill](host::Widget& cell, int64_t) { fill(cell); });
        // The frames give the table time to build the cell; the raw pointer returned does not own
        // it.
        frames(2);
        return table->getModelByIndex(1).get();
    }
    UITableViewPtr table;
};

// The cases run on one table in turn, so the empty fill that ends a case also gives the next one
// its unchanged start.
TEST_F(ReusedCell, ARowWithNoFieldsAfterOneWithAllLeavesTheLayout) {
    const CellCase cases[] = {
        {"label text and colour",
         [](host::Widget& c) {
             part<host::Text>(c, "name")->setString("强化石");
             part<host::Text>(c, "name")->setTextColor({255, 0, 0, 255});
         },
         [](const host::Widget& c) {
             auto t = part<host::Text>(c, "name");
             return t->getString() == "—" && t->getTextColor() == kLayoutInk;
         }},
        {"picture",
         [](host::Widget& c) { part<host::ImageView>(c, "icon")->loadTexture("frame_b", host::TextureResType::Plist); },
         [](const host::Widget& c) {
             auto img = part<host::ImageView>(c, "icon");
             return img->getTextureName() == "frame_a" && img->getTextureType() == host::TextureResType::Plist;
         }},
        {"button title, enabled and touch",
         [](host::Widget& c) {
             auto b = part<host::Button>(c, "buy");
             b->setTitleText("已领取");
             b->setEnabled(false);
             b->setTouchEnabled(false);
             b->setSwallowTouches(false);
         },
         [](const host::Widget& c) {
             auto b = part<host::Button>(c, "buy");
             return b->getTitleText() == "购买" && b->isEnabled() && b->isBright() && b->isTouchEnabled() &&
                    b->isSwallowTouches();
         }},
        {"visibility and place",
         [](host::Widget& c) {
             part(c, "flag")->setVisible(true);
             part(c, "name")->setVisible(false);
             part(c, "name")->setPosition(10, 10);
             part(c, "name")->setScale(0.5f);
         },
         [](const host::Widget& c) {
             auto name = part(c, "name");
             return !part(c, "flag")->isVisible() && name->isVisible() && name->getPosition() == host::Vec2{60, 40} &&
                    name->getScaleX() == 1 && name->getScaleY() == 1;
         }},
        {"item slot",
         [](host::Widget& c) {
             ItemSlotParam p;
             p.parent = part(c, "slot");
             p.typeId = 10001;
             UIItem::getItem(p);
         },
         [](const host::Widget& c) {
             auto slot = part(c, "slot");
             // Filling the slot adds the item node and also turns touch on, so both have to be
             // undone.
             return !slot->getChildByName(UIItem::kSlotName) && !slot->isTouchEnabled();
         }},
        {"red dot", [](host::Widget& c) { UIRedDot::addRedPointToTarget(part(c, "dotHost")); },
         [](const host::Widget& c) { return part(c, "dotHost")->getChildrenCount() == 0; }},
        {"effect sprite", [](host::Widget& c) { util::addEffect(c.shared_from_this(), "fx", std::nullopt, 5); },
         [](const host::Widget& c) { return !c.getChildByName("fx"); }},
    };
    for (const CellCase& k : cases) {
        SCOPED_TRACE(k.kind);
        host::Widget* full = show(k.fullRow);
        ASSERT_TRUE(full);
        // A full row that changed nothing would let the last check pass without any reset having
        // happened.
        EXPECT_FALSE(k.atLayout(*full)) << "the full row changes the cell";
        host::Widget* empty = show([](host::Widget&) {});
        // A newly built cell would show the layout anyway and prove nothing, so the pointers must
        // match before the check below means anything.
        ASSERT_EQ(empty, full) << "the same cell draws the next row";
        EXPECT_TRUE(k.atLayout(*empty));
    }
}

// Drawing the same row again resets the cell too, not just a change of row. The first fill writes
// 第1次 and the second 第2次, so the text also tells that exactly two fills ran.
TEST_F(ReusedCell, ARefillOfTheSameRowDrawsItAgainOverTheLayout) {
    int fills = 0;
    auto fill = [&fills](host::Widget& c) {
        ++fills;
        part<host::Text>(c, "name")->setString("第" + std::to_string(fills) + "次");
        util::addEffect(c.shared_from_this(), "fx", std::nullopt, 5);
    };
    host::Widget* cell = show(fill);
    ASSERT_TRUE(cell);
    // No frame passes after this call, so the refill has to happen inside it.
    table->updateCellInView();
    EXPECT_EQ(part<host::Text>(*cell, "name")->getString(), "第2次");
    int effects = 0;
    for (const auto& child : cell->getChildren())
        effects += child && child->getName() == "fx";
    EXPECT_EQ(effects, 1) << "the old effect went before the fill added its own";
}

TEST_F(ReusedCell, AnEmptiedItemSlotInACellLetsTouchesThroughAgain) {
    host::Widget* cell = show([](host::Widget& c) {
        ItemSlotParam p;
        p.parent = part(c, "slot");
        p.typeId = 10001;
        UIItem::getItem(p);
    });
    ASSERT_TRUE(cell);
    // Shows that the filled slot did take touches; without this the two checks at the end would
    // also hold for a slot that had not changed at all.
    EXPECT_TRUE(part(*cell, "slot")->isTouchEnabled());
    // The fill of an empty cost: the slot is asked to show nothing.
    show([](host::Widget& c) {
        ItemSlotParam none;
        none.parent = part(c, "slot");
        UIItem::getItem(none);
    });
    // The pointer came from the first show and is used again here, which works because the second
    // fill goes into that same cell.
    auto slot = part(*cell, "slot");
    EXPECT_FALSE(slot->isTouchEnabled());
    EXPECT_FALSE(slot->hasTouchEventListener());
}

} // namespace reused_cell_test
