/*
 * Works as a request-and-reply loop around one stored position. Choosing a listed piece writes
 * that position into the screen's curXLPos and asks the server about it; the button sends the same
 * position, and an updateXiLian reply redraws the lines, the button and the cost. The cost is
 * displayed but not enforced here, so the button can show while the material is short. Removing
 * the piece resets the position to kEmptyPos, which is what the button tests before it sends.
 */
#include "app/panels/forging/XiLianPage.h"

#include "app/Const.h"
#include "app/config/ItemConfig.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/forging/CostColour.h"
#include "app/panels/forging/PanelXiLian.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"

std::unique_ptr<ForgeScreen::Page> XiLianPage::make(ForgeScreen& screen) {
    auto* xiLian = dynamic_cast<PanelXiLian*>(&screen);
    if (!xiLian)
        return nullptr;
    auto root = UILayoutLoader::load(kLayout);
    if (!root)
        return nullptr;
    return std::make_unique<XiLianPage>(*xiLian, std::move(root));
}

std::vector<std::string> XiLianPage::helpLines() {
    return {
        "<font color='#E7BA52' size='18'>洗炼说明：</font>",
        "<font color='#f1e8d0'>1、洗炼需要消耗洗炼水晶</font>",
        "<font color='#f1e8d0'>2、洗炼水晶可通过分解同系列的普通装备获得</font>",
        "<font color='#f1e8d0'>3、当装备洗炼满属性后不可再洗炼</font>",
    };
}

XiLianPage::XiLianPage(PanelXiLian& screen, host::WidgetPtr root) : AttrPage(screen, std::move(root)) {}

void XiLianPage::init() {
    if (auto bg = find("img_dz_qh_bg"); bg && bg->getParent())
        util::asyncload(bg->getParent()->shared_from_this(), "img_dz_qh_bg", PanelXiLian::kBackgroundPicture);
    // The full mark stays hidden until a reply arrives without a next step; updateXiLian then
    // shows it in place of the button.
    setShown("labMan", false);
    onButton("btnXiLian", [this] { startXiLian(); });
}

void XiLianPage::shown() {
    bindHoldTips(find("btnQhDesp"), helpLines());
}

// A piece whose type has no config is left out, worn or not. For the bag the bound is exclusive:
// level 19 is listed, level 20 is not.
bool XiLianPage::lists(const NetItem& item) const {
    if (!ItemConfig.GetConfig(item.mTypeID))
        return false;
    // Worn pieces are listed at any re-roll level.
    return screen().data().curEquipType != ForgeScreen::kBagEquips || item.extras.mXLId < kBagLevelBound;
}

// A position without an item changes nothing, so the piece chosen before stays selected.
void XiLianPage::choose(int32_t pos) {
    if (!NetClient.getNetItem(pos))
        return;
    showPiece("iconEquip", pos);
    xiLian().curXLPos = pos;
    screen().sendAction("curXiLianEquip", {{"pos", pos}});
}

void XiLianPage::onPush(const std::string& cmd, const nlohmann::json& body) {
    if (cmd == "updateXiLian")
        updateXiLian(body);
}

void XiLianPage::removed() {
    xiLian().curXLPos = ForgeScreen::kEmptyPos;
}

void XiLianPage::startXiLian() {
    if (xiLian().curXLPos == ForgeScreen::kEmptyPos) {
        NetClient.alertLocalMsg(kNoPiece, "alert");
        return;
    }
    screen().sendAction("startXiLian", {{"pos", xiLian().curXLPos}});
}

void XiLianPage::updateXiLian(const nlohmann::json& body) {
    if (ScriptPanel::flag(body, "up"))
        m_effect.play(root(), kSucceedEffect);

    const nlohmann::json* cur = PanelXiLian::byIndex(body, "cur");
    showLines("labCurValue", cur ? attrLines(*cur) : std::vector<std::string>{kNeverRolled}, kLines);

    const nlohmann::json* next = ScriptPanel::object(body, "next");
    std::vector<std::string> ranges;
    if (const nlohmann::json* datas = next ? PanelXiLian::byIndex(*next, "datas") : nullptr)
        ranges = rangeLines(*datas);
    showLines("labNextValue", ranges, kLines);

    setShown("btnXiLian", next != nullptr);
    setShown("labMan", next == nullptr);
    if (!next)
        return; // the material's name and count stay as they were
    const auto id = ScriptPanel::integer(*next, "id");
    const ItemCfg* cfg = id ? ItemConfig.GetConfig(*id) : nullptr;
    setText("Text_10", cfg ? cfg->Name : "");
    const double need = ScriptPanel::number(*next, "number").value_or(0);
    const double have = ScriptPanel::number(body, "hasStone").value_or(0);
    // The need comes first: a need of 5 with 3 in hand reads 5/3, and have >= need is false for
    // the colour. A missing count weighs as 0.
    setText("labNeedStone", ScriptPanel::text(*next, "number") + "/" + ScriptPanel::text(body, "hasStone"),
            costColour(have >= need));
}
