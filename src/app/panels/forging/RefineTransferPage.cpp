/*
 * Sorts each picked piece by its strengthening level into the source or the receiving slot, then
 * lets the server price and carry out the transfer. A pick enters through setYuanEquip, which
 * records it in the screen's Data and reports the position. Answers return through onPush:
 * "updateTransfer" redraws cost and rows, "successTransfer" empties the page. The picker filter
 * reads the same Data, so the list must be rebuilt after the Data has changed, not before.
 */
#include "app/panels/forging/RefineTransferPage.h"

#include "app/panels/base/HoldHelp.h"
#include "app/panels/forging/PanelDuanZaomy.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/ImageView.h"
#include "host/Text.h"

std::unique_ptr<ForgeScreen::Page> RefineTransferPage::make(ForgeScreen& screen) {
    auto root = UILayoutLoader::load(kLayout);
    if (!root)
        return nullptr;
    return std::make_unique<RefineTransferPage>(screen, std::move(root));
}

std::vector<std::string> RefineTransferPage::helpLines() {
    return {
        "<font color='#ffd700' size='18'>继承说明：</font>",
        "<font color='#30ff00'>1、强化≥5，放入原装备槽</font>",
        "<font color='#30ff00'>2、强化≤4，放入新装备槽</font>",
        "<font color='#f1e8d0'>3、精炼转移需要消耗一定数量的灵符</font>",
        "<font color='#f1e8d0'>4、转移完成后，原装备的精炼星级归零</font>",
        "<font color='#f1e8d0'>    </font>",
        "<font color='#ffd700' size='18'>精炼星级说明：</font>",
        "<font color='#f1e8d0'>1星精炼：随机1条属性</font>",
        "<font color='#f1e8d0'>2星精炼：随机2条属性</font>",
        "<font color='#f1e8d0'>3星精炼：随机3条属性</font>",
        "<font color='#f1e8d0'>4星精炼：随机4条属性</font>",
        "<font color='#f1e8d0'>5星精炼：随机5条属性</font>",
        "<font color='#f1e8d0'>6星精炼：随机6条属性</font>",
        "<font color='#f1e8d0'>7星精炼：随机6条属性</font>",
        "<font color='#30ff00'>精炼有几率出现被动技能</font>",
        "<font color='#ff0000'>所有属性均为随机生成</font>",
        "<font color='#f1e8d0'>    </font>",
        "<font color='#ffd700'>被动属性可相互搭配组合，效果更佳</font>",
    };
}

RefineTransferPage::RefineTransferPage(ForgeScreen& screen, host::WidgetPtr root) : Page(screen, std::move(root)) {}

void RefineTransferPage::init() {
    loadPicture("page_bg", kBackground);
    onButton("btnJC", [this] { startJiCheng(); });
}

void RefineTransferPage::shown() {
    bindHoldTips(find("btnJZDesp"), helpLines());
    screen().showShop(false);
}

// The bag list has its own rule and skips the level bound. For worn pieces oldPos decides: with no
// source placed a piece at level 7 is listed and one at 0 is not; once a source is placed the two
// swap.
bool RefineTransferPage::lists(const NetItem& item) const {
    if (screen().data().curEquipType == ForgeScreen::kBagEquips)
        return PanelDuanZaomy::bagLists(screen(), item);
    if (item.mLevel >= kLevelBound)
        return false;
    return screen().data().oldPos == ForgeScreen::kEmptyPos ? item.mLevel > 0 : item.mLevel <= 0;
}

// Also serves as the take-out action of the source slot: the callback given to showTakeOut comes
// back here with kEmptyPos, which empties the receiving slot too.
void RefineTransferPage::setYuanEquip(int32_t pos) {
    ForgeScreen::Data& d = screen().data();
    if (pos == ForgeScreen::kEmptyPos) {
        clearSlots();
        return;
    }
    const NetItem* item = NetClient.getNetItem(pos);
    if (!item)
        return;
    const int32_t level = item->mLevel;
    if (level <= kSourceTo) {
        NetClient.alertLocalMsg(kRuleNotice, "alert");
        NetClient.alertLocalMsg(kKindNotice, "alert");
    }
    // A level above kSourceTo matches neither branch, so nothing is placed and only the picker is
    // rebuilt.
    if (level >= kSourceFrom && level <= kSourceTo) {
        // Taken out, both slots empty and the picker lists sources again; the tips compare too.
        showTakeOut(
            "iconEquip", pos, [this] { setYuanEquip(ForgeScreen::kEmptyPos); }, true);
        // These must be set before the picker is rebuilt, because lists switches from sources to
        // targets on oldPos.
        d.oldPos = pos;
        d.oldTypeid = item->mTypeID;
        d.qhLevel = level;
        screen().sendAction("curJiChengEquip", {{"pos", pos}});
        // The receiving piece may have been placed first, when qhLevel was still 0. Its preview is
        // then asked for again with the real level: a target placed first is requested with level
        // 0, and once a source of level 12 follows, the same position is requested with level 12.
        if (d.newPos != ForgeScreen::kEmptyPos)
            screen().sendAction("reqNewLevelShow", {{"pos", d.newPos}, {"level", d.qhLevel}});
    } else if (level < kSourceFrom) {
        // oldPos is left alone here, so a receiving piece picked first does not stop the list from
        // offering sources.
        showPiece("targetEquip", pos);
        d.newPos = pos;
        d.newTypeid = item->mTypeID;
        screen().sendAction("reqNewLevelShow", {{"pos", pos}, {"level", d.qhLevel}});
    }
    screen().rebuildPicker();
}

void RefineTransferPage::startJiCheng() {
    requestTransfer(kNoSource, kNoTarget);
}

void RefineTransferPage::onPush(const std::string& cmd, const nlohmann::json& body) {
    if (cmd == "updateTransfer") {
        if (const nlohmann::json* record = ScriptPanel::object(body, "dataTable"))
            updateJiCheng(*record);
    } else if (cmd == "successTransfer") {
        clearSlots();
    }
}

// Absent cost fields count as 0. The gold cost is written first and an ingot cost then overwrites
// it, so ingots win when both are given: needMoney 1000, needVcion 30 and vcion 25 end as a cost
// of 30 marked as not payable.
void RefineTransferPage::updateJiCheng(const nlohmann::json& record) {
    const int64_t needMoney = ScriptPanel::integer(record, "needMoney").value_or(0);
    const int64_t needVcion = ScriptPanel::integer(record, "needVcion").value_or(0);
    const int64_t vcion = ScriptPanel::integer(record, "vcion").value_or(0);
    // Gold only for a cost above 0 that the character can pay: a cost of 0 is drawn red.
    setCost(needMoney, needMoney > 0 && canPayGold(needMoney));
    const bool inIngots = needVcion > 0;
    if (auto picture = find<host::ImageView>("Image_23"))
        picture->loadTexture(inIngots ? "vcoin" : "coin", host::TextureResType::Plist);
    if (auto caption = find<host::Text>("Text_9")) {
        caption->setString(inIngots ? "消耗灵符" : "消耗金币");
        caption->setVisible(true);
    }
    if (inIngots)
        setCost(needVcion, vcion >= needVcion);
    const nlohmann::json* rows = ScriptPanel::list(record, "oldValues");
    for (int j = 1; j <= kRows; ++j) {
        auto label = find<host::Text>("labCurValue" + std::to_string(j));
        if (!label)
            continue;
        // A row without a line is blanked and hidden, so text from a previous source cannot stay
        // on screen.
        const auto row = lineOf(rows, j);
        label->setString(row.value_or(""));
        label->setVisible(row.has_value());
    }
}

void RefineTransferPage::clearSlots() {
    emptySlot(find("iconEquip"));
    emptySlot(find("targetEquip"));
    clearData();
    setCost(0, true);
}

// Kept apart from clearSlots because removed() needs only the Data reset: the Data belongs to the
// screen and outlasts the page, while the slots and the cost need no redrawing then.
void RefineTransferPage::clearData() {
    ForgeScreen::Data& d = screen().data();
    d.oldPos = d.newPos = ForgeScreen::kEmptyPos;
    d.oldTypeid = d.newTypeid = 0;
    d.qhLevel = 0;
}
