/*
 * Asks for the sale data at each choice of the tab and draws the goods that arrive into a reused
 * list of cells. The push replaces the stored goods, the list of drawable records is rebuilt from
 * them, and the reload then draws each row out of that list. A tap on a buy button only sends a
 * request; the cells change when the next push comes in.
 */
#include "app/panels/events/EventHallSalePage.h"

#include "app/config/ItemConfig.h"
#include "app/panels/events/EventHallPageReads.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/Text.h"
#include "host/TextAtlas.h"

namespace {

template <class T = host::Widget> std::shared_ptr<T> saleIn(host::Widget& cell, const std::string& name) {
    return std::dynamic_pointer_cast<T>(cell.findByName(name));
}

void saleSetText(host::Widget& cell, const std::string& name, const std::string& value) {
    if (auto label = saleIn<host::Text>(cell, name))
        label->setString(value);
}

} // namespace

EventHallSalePage::EventHallSalePage(EventHallScreen& hall, const host::WidgetPtr& root) : EventHallPage(hall, root) {}

void EventHallSalePage::chosen() {
    hall().request("updateQiangGouData");
}

void EventHallSalePage::take(const std::string& cmd, const nlohmann::json& body) {
    (void)cmd;
    count(body);
    const nlohmann::json* goods = ScriptPanel::list(body, "goods");
    m_goods = goods ? *goods : nlohmann::json::array();
    // The entries of m_shown point into m_goods, so the two are always replaced together:
    // assigning m_goods alone would leave the pointers dangling.
    m_shown = eventhall::recordsOf(&m_goods);
    auto view = find<UITableView>("zkList");
    if (!view)
        return;
    ScriptPanel::reloadList(*view, static_cast<int64_t>(m_shown.size()),
                            [this](host::Widget& cell, int64_t row) { drawGood(cell, row); });
    view->setSliderVisible(false);
    // The list scrolls, so goods past the view can be reached and bought.
    view->setTouchEnabled(true);
}

void EventHallSalePage::drawGood(host::Widget& cell, int64_t row) const {
    // Rows count from 1, so row 1 reads m_shown[0]; a row outside the list leaves its cell
    // untouched.
    if (row < 1 || static_cast<size_t>(row) > m_shown.size())
        return;
    const auto& [index, goodPtr] = m_shown[static_cast<size_t>(row - 1)];
    const nlohmann::json& good = *goodPtr;
    const auto id = ScriptPanel::int32(good.value("id", nlohmann::json()));

    if (hall().hall() == EventHallScreen::kJingCai) {
        const ItemCfg* cfg = id ? ItemConfig.GetConfig(*id) : nullptr;
        saleSetText(cell, "itemName", cfg ? cfg->Name : std::string());
    } else {
        saleSetText(cell, "itemName", ScriptPanel::text(good, "name"));
    }
    // A currency other than 102 or 103 leaves the label with the text it already has.
    const double money = eventhall::stateOf(good, "moneyType");
    if (money == 102)
        saleSetText(cell, "labYuan", "原价：" + ScriptPanel::text(good, "pricey") + "元宝");
    else if (money == 103)
        saleSetText(cell, "labYuan", "原价：" + ScriptPanel::text(good, "pricey") + "绑元");
    saleSetText(cell, "labPrice", ScriptPanel::text(good, "price"));

    const bool left = eventhall::stateOf(good, "yuNum") > 0;
    if (auto buy = saleIn(cell, "btnBuy")) {
        UILayoutLoader::attachEffect(buy, "outline(0e0600,1)");
        // The request carries the position in the pushed list, not the row, since entries that are
        // no records shift the two apart.
        UIRedPoint::addUIPoint(buy, [this, index = index](host::Widget&, host::TouchEventType) {
            hall().request("reqQiangGouGoods", {{"params", {{"index", index}}}});
        });
        buy->setVisible(left);
    }
    if (auto soldOut = saleIn(cell, "imgYSQ"))
        soldOut->setVisible(!left);

    if (auto icon = saleIn(cell, "icon")) {
        ItemSlotParam p;
        p.parent = icon;
        p.typeId = id;
        p.num = ItemCount(1.0);
        UIItem::getItem(p);
    }

    // The digit cell size must match the glyphs of the font: 22 by 32 in the celebration hall, 13
    // by 19 in the other two.
    const bool large = hall().hall() == EventHallScreen::kCelebration;
    auto figure = host::TextAtlas::create("", kFigureFont, large ? 22 : 13, large ? 32 : 19, U'0');
    figure->setName(kFigureName);
    // Over the top right corner of the good's picture.
    figure->setAnchorPoint({0.5f, 0.5f});
    figure->setPosition(150, 230);
    cell.addChild(figure);
    figure->setString(ScriptPanel::text(good, "num"));
}
