/*
 * Lets the player pick a source and a receiving piece, previews the result and asks the server to
 * move the level. A choice in the picker goes through setYuanEquip, which records it in the
 * screen's Data and requests the preview; the answers come back through onPush and fill labels and
 * cost. The recorded source position also steers lists, so the Data has to be written before the
 * picker is rebuilt.
 */
#include "app/panels/forging/JiChengPage.h"

#include "app/panels/base/HoldHelp.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"

std::unique_ptr<ForgeScreen::Page> JiChengPage::make(ForgeScreen& screen) {
    auto root = UILayoutLoader::load(kLayout);
    if (!root)
        return nullptr;
    return std::make_unique<JiChengPage>(screen, std::move(root));
}

std::vector<std::string> JiChengPage::helpLines() {
    return {
        "<font color='#ffd700' size='18'>继承说明：</font>",
        "<font color='#30ff00'>1、强化≥1，放入原装备槽</font>",
        "<font color='#30ff00'>2、强化为0，放入新装备槽</font>",
        "<font color='#f1e8d0'>3、继承需要消耗一定数量的元宝</font>",
        "<font color='#f1e8d0'>4、继承完成后，原装备的强化等级变为0</font>",
        "<font color='#f1e8d0'>    </font>",
        "<font color='#ff0000'>最高加成</font>",
        "<font color='#ffd700'>全身强化800星：</font>",
        "<font color='#f1e8d0'>真实伤害+1000  真伤抵抗+1000<br/>PK伤害+10%  生命+10000</font>",
    };
}

JiChengPage::JiChengPage(ForgeScreen& screen, host::WidgetPtr root) : Page(screen, std::move(root)) {}

void JiChengPage::init() {
    loadPicture("page_bg", kBackground);
    onButton("btnJC", [this] { startJiCheng(); });
}

void JiChengPage::shown() {
    bindHoldTips(find("btnJZDesp"), helpLines());
    screen().showShop(false);
}

// The level test alone decides, and oldPos flips it. With no source placed a level 5 piece is
// listed and a level 0 piece is not; once a source is placed it is the other way round. Level 20
// still passes the bound, 21 does not.
bool JiChengPage::lists(const NetItem& item) const {
    if (item.mLevel >= kLevelBound)
        return false;
    return screen().data().oldPos == ForgeScreen::kEmptyPos ? item.mLevel > 0 : item.mLevel <= 0;
}

void JiChengPage::setYuanEquip(int32_t pos) {
    ForgeScreen::Data& d = screen().data();
    if (pos == ForgeScreen::kEmptyPos) {
        clearLabel();
        return;
    }
    const NetItem* item = NetClient.getNetItem(pos);
    // A position whose item is gone leaves slots, Data and picker as they were.
    if (!item)
        return;
    // The piece's own level picks its role, so the caller passes just a position.
    if (item->mLevel > 0) {
        // Taken out, both slots empty and the picker lists sources again.
        showTakeOut("iconEquip", pos, [this] { setYuanEquip(ForgeScreen::kEmptyPos); });
        d.oldPos = pos;
        d.oldTypeid = item->mTypeID;
        d.qhLevel = item->mLevel;
        screen().sendAction("curJiChengEquip", {{"pos", pos}});
        // A provisional price: level 7 shows 7 * 1000 = 7000, marked affordable without looking at
        // the balance, until updateJiCheng brings the server's figure.
        setCost(int64_t(item->mLevel) * kCostPerLevel, true);
        // With a receiving piece already placed, its preview was asked for with an earlier level,
        // so it is requested again with the new source's level.
        if (d.newPos != ForgeScreen::kEmptyPos)
            screen().sendAction("reqNewLevelShow", {{"pos", d.newPos}, {"level", d.qhLevel}});
    } else {
        showPiece("targetEquip", pos);
        d.newPos = pos;
        d.newTypeid = item->mTypeID;
        screen().sendAction("reqNewLevelShow", {{"pos", pos}, {"level", d.qhLevel}});
    }
    // Has to follow the writes to Data, because the rebuilt list is filtered by lists, which reads
    // oldPos.
    screen().rebuildPicker();
}

void JiChengPage::startJiCheng() {
    requestTransfer(kNoSource, kNoTarget);
}

void JiChengPage::onPush(const std::string& cmd, const nlohmann::json& body) {
    if (cmd == "updateTransfer") {
        if (const nlohmann::json* record = ScriptPanel::object(body, "dataTable"))
            updateJiCheng(*record);
    } else if (cmd == "updateNewValue") {
        updateTransfered(body);
    } else if (cmd == "successTransfer") {
        // The picker keeps its entries until the next rebuild; its slots show the new levels.
        clearLabel();
    }
}

void JiChengPage::updateJiCheng(const nlohmann::json& record) {
    setLines("labCurValue", ScriptPanel::list(record, "oldValues"));
    // The server's price of the move, once it has named one. An answer that arrives after the
    // source was taken out prices nothing: the label stays at 0 while no source is placed.
    if (screen().data().oldPos == ForgeScreen::kEmptyPos)
        return;
    // A missing or negative price keeps the provisional one. An unknown balance counts as 0, so a
    // price of 5000 is then marked as not affordable, while a price of 0 still is.
    if (auto need = ScriptPanel::integer(record, "needVcion"); need && *need >= 0)
        setCost(*need, NetClient.mCharacter.mVCoin.value_or(0) >= *need);
}

void JiChengPage::updateTransfered(const nlohmann::json& push) {
    // Like a missing record for the source's lines, a push without a list leaves the lines.
    if (const nlohmann::json* lines = ScriptPanel::list(push, "newTable"))
        setLines("labNextValue", lines);
}

// Label names count from 1, such as labCurValue1 to labCurValue3. A label without a line is
// emptied as well as hidden, so text from a longer earlier list can't linger.
void JiChengPage::setLines(const std::string& prefix, const nlohmann::json* lines) {
    for (int j = 1; j <= kValueLines; ++j) {
        auto label = find<host::Text>(prefix + std::to_string(j));
        if (!label)
            continue;
        const auto line = lineOf(lines, j);
        label->setString(line.value_or(""));
        label->setVisible(line.has_value());
    }
}

void JiChengPage::clearLabel() {
    emptySlot(find("iconEquip"));
    emptySlot(find("targetEquip"));
    clearJiChengData();
    setCost(0, true);
    for (const char* prefix : {"labCurValue", "labNextValue"})
        for (int j = 1; j <= kValueLines; ++j)
            if (auto label = find<host::Text>(prefix + std::to_string(j)))
                label->setString("");
}

// Kept apart from clearLabel because removed needs the Data reset without touching widgets.
void JiChengPage::clearJiChengData() {
    ForgeScreen::Data& d = screen().data();
    d.oldPos = d.newPos = ForgeScreen::kEmptyPos;
    d.oldTypeid = d.newTypeid = 0;
}
