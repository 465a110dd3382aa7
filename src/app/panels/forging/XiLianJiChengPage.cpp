/*
 * Moves rolled attributes from one piece to an unrolled piece of the same SubType, with the server
 * doing the transfer. The value mXLId tells the roles apart: above 0 a piece is a source,
 * otherwise a target. Choosing a source stores its position and SubType, which the picker filter
 * reads to switch to matching targets; the "curJiChengEquip" answer fills the attribute columns
 * and the cost. After "successTransfer" everything is forgotten before the picker is rebuilt.
 */
#include "app/panels/forging/XiLianJiChengPage.h"

#include "app/config/ItemConfig.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/forging/PanelXiLian.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/ImageView.h"

// The page keeps the source's SubType on PanelXiLian, so any other kind of screen gets null, just
// as a failed layout does.
std::unique_ptr<ForgeScreen::Page> XiLianJiChengPage::make(ForgeScreen& screen) {
    auto* xiLian = dynamic_cast<PanelXiLian*>(&screen);
    if (!xiLian)
        return nullptr;
    auto root = UILayoutLoader::load(kLayout);
    if (!root)
        return nullptr;
    return std::make_unique<XiLianJiChengPage>(*xiLian, std::move(root));
}

std::vector<std::string> XiLianJiChengPage::helpLines() {
    return {
        "<font color='#E7BA52' size='18'>继承说明：</font>",
        "<font color='#f1e8d0'>1、目标装备必须为未洗炼装备</font>",
        "<font color='#f1e8d0'>2、继承不会转移装备的注灵属性</font>",
        "<font color='#f1e8d0'>3、继承需要消耗一定数量的元宝</font>",
    };
}

XiLianJiChengPage::XiLianJiChengPage(PanelXiLian& screen, host::WidgetPtr root) : AttrPage(screen, std::move(root)) {}

void XiLianJiChengPage::init() {
    util::asyncload(screen().frameRoot(), PanelXiLian::kFrameBackground, PanelXiLian::kBackgroundPicture);
    onButton("btnJC", [this] { startJiCheng(); });
}

void XiLianJiChengPage::shown() {
    bindHoldTips(find("btnJZDesp"), helpLines());
}

// A piece without a config is never listed, since its SubType is unknown. The level bound applies
// to bag pieces only. With a source of SubType 4 placed, an unrolled piece of SubType 4 is listed,
// while a rolled one or one of SubType 5 is not.
bool XiLianJiChengPage::lists(const NetItem& item) const {
    const ItemCfg* cfg = ItemConfig.GetConfig(item.mTypeID);
    if (!cfg)
        return false;
    const int16_t level = item.extras.mXLId;
    if (screen().data().curEquipType == ForgeScreen::kBagEquips && level >= kBagLevelBound)
        return false;
    if (screen().data().oldPos == ForgeScreen::kEmptyPos)
        return level > 0;
    return level <= 0 && cfg->SubType == xiLian().oldEquipType;
}

void XiLianJiChengPage::choose(int32_t pos) {
    const NetItem* item = NetClient.getNetItem(pos);
    if (!item)
        return;
    ForgeScreen::Data& d = screen().data();
    if (const ItemCfg* cfg = ItemConfig.GetConfig(item->mTypeID); !cfg) {
        // Nothing to place; the list drops what it can no longer show.
    } else if (item->extras.mXLId > 0) {
        // Taken out, the page empties and the picker lists sources again.
        showTakeOut("iconEquip", pos, [this] { clear(); });
        // The position and SubType are both needed by lists, so they are stored before the rebuild
        // at the end; a SubType left from an earlier source would offer the wrong targets.
        d.oldPos = pos;
        d.oldTypeid = item->mTypeID;
        xiLian().oldEquipType = cfg->SubType;
        screen().sendAction("curJiChengEquip", {{"pos", pos}});
    } else {
        // Only the target's own fields change, so the source stays and the list keeps offering
        // targets. Nothing is sent for a target at this point.
        showPiece("targetEquip", pos);
        d.newPos = pos;
        d.newTypeid = item->mTypeID;
    }
    screen().rebuildPicker();
}

void XiLianJiChengPage::startJiCheng() {
    requestTransfer(kNoSource, kNoTarget);
}

void XiLianJiChengPage::onPush(const std::string& cmd, const nlohmann::json& body) {
    if (cmd == "curJiChengEquip") {
        updateJiCheng(body);
    } else if (cmd == "successTransfer") {
        clear();
        // The pieces have changed and the source is forgotten: the picker offers sources again
        // rather than targets of a source no longer placed.
        screen().rebuildPicker();
    }
}

void XiLianJiChengPage::updateJiCheng(const nlohmann::json& body) {
    // The target takes exactly the source's attributes: both columns show the same lines.
    const nlohmann::json* cur = PanelXiLian::byIndex(body, "cur");
    // Without a "cur" record both columns show the single kNeverRolled line.
    const std::vector<std::string> lines = cur ? attrLines(*cur) : std::vector<std::string>{kNeverRolled};
    showLines("labCurValue", lines, kLines);
    showLines("labNextValue", lines, kLines);

    // Without a cost record the cost stays as it was.
    const nlohmann::json* money = ScriptPanel::object(body, "money");
    if (!money)
        return;
    const int64_t needMoney = ScriptPanel::integer(*money, "needMoney").value_or(0);
    const int64_t needVcion = ScriptPanel::integer(*money, "needVcion").value_or(0);
    // Gold is written first and an ingot cost replaces it below. With needMoney 0 and needVcion 50
    // the cost is first 0, marked as not payable, and ends as 50, marked as payable.
    setCost(needMoney, needMoney > 0 && canPayGold(needMoney));
    const bool ingots = needVcion > 0;
    if (auto icon = find<host::ImageView>("Image_23"))
        icon->loadTexture(ingots ? "vcoin" : "coin", host::TextureResType::Plist);
    setText("Text_9", ingots ? "消耗元宝" : "消耗金币");
    // The player's ingots are not compared: the server decides.
    if (ingots)
        setCost(needVcion, true);
}

// Serves both the take-out of the source and a finished transfer, so taking out the source drops
// the target as well. It does not rebuild the picker itself.
void XiLianJiChengPage::clear() {
    emptySlot(find("iconEquip"));
    emptySlot(find("targetEquip"));
    forget();
    setCost(0, true);
    // Covers labCurValue1 to labCurValue plus kLines and the same range of labNextValue, the
    // labels updateJiCheng fills.
    for (const char* prefix : {"labCurValue", "labNextValue"})
        for (int j = 1; j <= kLines; ++j)
            setText(prefix + std::to_string(j), "");
}

void XiLianJiChengPage::forget() {
    ForgeScreen::Data& d = screen().data();
    d.oldPos = d.newPos = ForgeScreen::kEmptyPos;
    d.oldTypeid = d.newTypeid = 0;
    // This field lies on the screen beside Data, not in it, so it needs its own reset.
    xiLian().oldEquipType = 0;
}
