/*
 * Shows the refining state of the chosen piece and sends the player's choices for it. Choosing a
 * piece reports its position and clears the locks; an "updateQiangHua" push then redraws costs,
 * stars, attribute rows and success bar from its record. startQiangHua gathers the position and
 * two option flags from the screen's shared data and the row locks from m_locks. On removal the
 * page resets the shared data but leaves the locks, which init draws again when a page is made
 * with the same lock object.
 */
#include "app/panels/forging/RefinePage.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/forging/CostColour.h"
#include "app/panels/forging/QiangHuaPage.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <limits>
#include <optional>

namespace {

constexpr host::Color3B kRefineBarText{0x30, 0xff, 0x00};
constexpr const char* kRefineBarFormat = "当前精炼升品概率:%d%%";

// An invisible tap area that opens the tips of one item of the type; a type that is no item type
// gives a slot that shows nothing.
void refineMaterialArea(const host::WidgetPtr& area, std::optional<int64_t> typeId) {
    if (!area)
        return;
    area->setOpacity(0);
    area->setVisible(true);
    ItemSlotParam p;
    p.parent = area;
    // The range is checked before the cast, since an id above the int32 maximum would turn into a
    // different number. A rejected id leaves the parameters without an item, and getItem still
    // runs, so the area does not depend on an earlier record.
    if (typeId && *typeId > 0 && *typeId <= std::numeric_limits<int32_t>::max()) {
        p.typeId = static_cast<int32_t>(*typeId);
        p.num = ItemCount(1.0);
    }
    UIItem::getItem(p);
    // Looked up after getItem, which is given the area as parent; just the slot is hidden, the
    // area itself stays visible.
    if (auto slot = area->getChildByName(UIItem::kSlotName))
        slot->setVisible(false);
}

std::string refineLockName(int row) {
    return "btnLock" + std::to_string(row);
}

} // namespace

// Null when the layout cannot be loaded. The locks are shared with the caller, which can hand the
// same object to a later page.
std::unique_ptr<ForgeScreen::Page> RefinePage::make(ForgeScreen& screen, std::shared_ptr<RefineLocks> locks) {
    auto root = UILayoutLoader::load(kLayout);
    if (!root)
        return nullptr;
    return std::make_unique<RefinePage>(screen, std::move(root), std::move(locks));
}

// Without locks from the caller the page makes its own set, so m_locks is never null and the
// methods below use it unchecked.
RefinePage::RefinePage(ForgeScreen& screen, host::WidgetPtr root, std::shared_ptr<RefineLocks> locks)
    : Page(screen, std::move(root)), m_locks(locks ? std::move(locks) : std::make_shared<RefineLocks>()) {}

std::string RefinePage::lockLimitNotice() {
    return "<font color='#30ff00'>精炼锁定不能超过" + std::to_string(RefineLocks::kMax) + "项";
}

std::vector<std::string> RefinePage::helpLines() {
    return {
        "<font color='#ffd700' size='18'>精炼说明：</font>",
        "<font color='#f1e8d0'>1、精炼需要消耗精炼石</font>",
        "<font color='#f1e8d0'>2、精炼有几率提升装备的精炼星级</font>",
        "<font color='#f1e8d0'>3、最高精炼7星</font>",
        "<font color='#f1e8d0'>    </font>",
        "<font color='#30ff00'>精炼星级越高，消耗的材料越多</font>",
        "<font color='#30ff00'>勾选自动购买，可快速购买精炼材料</font>",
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

void RefinePage::init() {
    loadPicture("page_bg", "needload/PanelAvatar/img_ditu9.png");
    loadPicture("img_dz_qh_bg", "needload/img_dz_bg.jpg");
    if (auto bar = find<UILoadingBar>("bar"))
        styleBar(*bar);
    onButton("btnOneKey", [this] { toggle(&ForgeScreen::Data::openVcion, "btnOneKey"); });
    onButton("btnAutoVcion", [this] { toggle(&ForgeScreen::Data::openStone, "btnAutoVcion"); });
    // The row is captured by value: the handlers run long after the loop has ended, and each must
    // keep its own number.
    for (int row = 1; row <= kRows; ++row)
        onButton(refineLockName(row), [this, row] { toggleLock(row); });
    // The button and its caption are both made tappable and do the same thing, so a tap on either
    // resets the locks.
    for (const char* name : {"reLock", "reLocktext"}) {
        if (auto w = find(name))
            w->setTouchEnabled(true);
        onButton(name, [this] { resetLocks(); });
    }
    onButton("btnQh", [this] { startQiangHua(); });
    // The locks outlive the page: a page made again shows the ones still set.
    drawLocks();
}

void RefinePage::shown() {
    bindHoldTips(find("btnQhDesp"), helpLines());
}

bool RefinePage::lists(const NetItem& item) const {
    // The bag view leaves the choice to the shared bag filter; the other view takes pieces below
    // kLevelBound, so a piece exactly at the bound is not listed.
    if (screen().data().curEquipType == ForgeScreen::kBagEquips)
        return PanelDuanZaomy::bagLists(screen(), item);
    return item.mLevel < kLevelBound;
}

void RefinePage::changQiangHuaEquip(int32_t pos) {
    // A position without an item changes nothing: the former piece, its locks and the server's
    // choice all stay.
    if (!NetClient.getNetItem(pos))
        return;
    showPiece("iconEquip", pos);
    screen().sendAction("curQiangHuaEquip", {{"pos", pos}});
    screen().data().curQhPos = pos;
    // Locks refer to the attribute rows of one piece, so they must not carry over to the next.
    // Choosing the same piece again clears them too.
    clearLocks();
}

void RefinePage::onPush(const std::string& cmd, const nlohmann::json& body) {
    if (cmd == "updateQiangHua") {
        // A push without a usable "dataTable" is ignored, and the page keeps showing the last
        // record.
        if (const nlohmann::json* record = ScriptPanel::object(body, "dataTable"))
            updateQiangHua(*record);
    } else if (cmd == "qiangHuaSucceed") {
        successAnimate(kSucceedEffect);
    }
    // "qiangHuaFailed" plays nothing: the layout has no failure effect, and the success effect
    // would report the failure as a success. A success still playing runs to its end.
}

void RefinePage::removed() {
    // These fields belong to the screen and would outlive the page; resetting them means the next
    // page starts with no piece chosen and both options off.
    ForgeScreen::Data& d = screen().data();
    d.curQhPos = ForgeScreen::kEmptyPos;
    d.openVcion = false;
    d.openStone = false;
}

void RefinePage::startQiangHua() {
    const ForgeScreen::Data& d = screen().data();
    if (d.curQhPos == ForgeScreen::kEmptyPos) {
        NetClient.alertLocalMsg(kNoPiece, "alert");
        return;
    }
    // The ordered JSON type keeps the fields in the order they are added: pos, flag1, flag2, then
    // the locks.
    nlohmann::ordered_json params{{"pos", d.curQhPos}, {"flag1", d.openVcion}, {"flag2", d.openStone}};
    // Names count from 1 and the array from 0, so "lock1" carries open[0]. Rows without a lock are
    // sent as well, as false.
    for (int row = 1; row <= kRows; ++row)
        params["lock" + std::to_string(row)] = m_locks->open[static_cast<std::size_t>(row - 1)];
    screen().sendAction("startQiangHua", params);
}

// One method serves both option buttons: the member pointer picks the flag, and the button's
// highlight follows its new value.
void RefinePage::toggle(bool ForgeScreen::Data::*flag, const std::string& button) {
    ForgeScreen::Data& d = screen().data();
    d.*flag = !(d.*flag);
    if (auto b = find(button))
        b->setHighlighted(d.*flag);
}

void RefinePage::toggleLock(int row) {
    if (row < 1 || row > kRows)
        return;
    // A true entry is a set lock. The count must equal the number of true entries, so the two
    // change together here. At the limit a set lock can still be released, while setting another
    // shows the notice and returns with lock and highlight unchanged.
    bool& open = m_locks->open[static_cast<std::size_t>(row - 1)];
    if (open) {
        open = false;
        --m_locks->count;
    } else if (m_locks->count >= RefineLocks::kMax) {
        NetClient.alertLocalMsg(lockLimitNotice(), "alert");
        return;
    } else {
        open = true;
        ++m_locks->count;
    }
    if (auto b = find(refineLockName(row)))
        b->setHighlighted(open);
}

// Clears the shared locks first, then redraws from them. Lock changes are not sent on their own;
// the server gets them with the next startQiangHua.
void RefinePage::clearLocks() {
    m_locks->clear();
    drawLocks();
}

void RefinePage::drawLocks() {
    for (int row = 1; row <= kRows; ++row)
        if (auto b = find(refineLockName(row)))
            b->setHighlighted(m_locks->open[static_cast<std::size_t>(row - 1)]);
}

void RefinePage::resetLocks() {
    clearLocks();
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", kResetOpens}}));
    NetClient.alertLocalMsg(kLockReset, "alert");
}

void RefinePage::updateQiangHua(const nlohmann::json& record) {
    // Absent or unreadable fields count as 0, so an incomplete record still redraws the page. With
    // chipNum and ownNum both missing, 0 >= 0 shows the stone cost in the payable colour.
    const int64_t level = ScriptPanel::integer(record, "level").value_or(0);
    const int64_t chipNum = ScriptPanel::integer(record, "chipNum").value_or(0);
    const int64_t ownNum = ScriptPanel::integer(record, "ownNum").value_or(0);
    const int64_t needMoney = ScriptPanel::integer(record, "needMoney").value_or(0);
    const int64_t needVcion = ScriptPanel::integer(record, "needVcion").value_or(0);
    const double winPro = ScriptPanel::number(record, "winPro").value_or(0);

    if (auto icon = find("icon1")) {
        refineMaterialArea(icon, ScriptPanel::integer(record, "chipTypeId"));
        util::addEffect(icon, ForgeScreen::kEffectName, AVATAR_RES::EFFECT, kStoneEffect,
                        util::OptionalPos{kStoneEffectAt.x, kStoneEffectAt.y});
    }
    refineMaterialArea(find("icon2"), kSecondMaterial);

    // Owning exactly the needed amount is enough: 5 of 5 is payable, 4 of 5 is not.
    setText("labNeedStone", util::numberText(chipNum), costColour(ownNum >= chipNum));
    setText("labNeedMoney", util::numberText(needMoney), costColour(canPayGold(needMoney)));
    setText("oneKeyDesp", "使用" + util::numberText(needVcion) + "灵符100%成功率");
    setText("labOwnStone", "背包拥有:" + util::numberText(ownNum) + "个");

    // The star rules come from the strengthening page, so a level looks the same on both pages; a
    // change there changes this page too.
    const int lit = QiangHuaPage::litStars(level);
    const bool yang = QiangHuaPage::yangStars(level);
    // Two choices pick the picture: the position decides lit or gray, the level decides the star
    // or yang set. With 3 lit, stars 1 to 3 are light and the rest gray.
    for (int i = 1; i <= kStars; ++i)
        if (auto star = find<host::ImageView>("star" + std::to_string(i)))
            star->loadTexture(i <= lit ? (yang ? "img_yang_light" : "img_star_light")
                                       : (yang ? "img_yang_gray" : "img_star_gray"),
                              host::TextureResType::Plist);
    if (auto stone = find<host::ImageView>("imgStone"))
        stone->loadTexture("vosk_jinglian", host::TextureResType::Plist);

    setShown("btnOneKey", level < 10);
    setShown("oneKeyDesp", level < 10);

    // Rows past the seventh are cut; the locks keep their state whatever the record says.
    const nlohmann::json* rows = ScriptPanel::list(record, "curValues");
    // Three entries in "curValues" show rows 1 to 3 with their lock buttons; the later rows are
    // emptied and hidden with theirs, so nothing remains from a piece with more attributes.
    for (int j = 1; j <= kRows; ++j) {
        const auto row = lineOf(rows, j);
        if (auto label = find<host::Text>("labCurValue" + std::to_string(j))) {
            label->setString(row.value_or(""));
            label->setVisible(row.has_value());
        }
        setShown(refineLockName(j), row.has_value());
    }
    // Shown again on each record, because a former piece at the top level may have hidden it; the
    // last block hides it when needed.
    setShown("btnQh", true);

    if (auto bar = find<UILoadingBar>("bar")) {
        // The bar has two format strings. Each branch empties the one it does not use, otherwise
        // text from the former state would remain set when a piece crosses the top level.
        if (level >= kTopLevel) {
            bar->setFormat2String("");
            bar->setFormatString("Max");
            bar->setPercent(100, 100);
        } else {
            // winPro is a fraction: 0.25 becomes 25 of 100, and the text ends in 25%.
            bar->setFormatString("");
            bar->setFormat2String(kRefineBarFormat);
            // The bar keeps the fill within itself and rounds the percentage.
            bar->setPercent(winPro * 100, 100);
        }
        styleBar(*bar);
        // Set after styleBar, so this colour is the last one applied.
        bar->setTextColor(kRefineBarText);
    }
    // Must come after the cost labels and the button are set above, since it overrides them: at
    // the top level there is nothing left to pay for or to start.
    if (level >= kTopLevel) {
        setText("labNeedStone", "0", kCostPayable);
        setText("labNeedMoney", "0", kCostPayable);
        setShown("btnQh", false);
    }
}

void RefinePage::successAnimate(int64_t effectId) {
    m_effect.play(root(), effectId);
}
