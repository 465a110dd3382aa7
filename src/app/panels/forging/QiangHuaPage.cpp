/*
 * Shows one chosen piece with its level, values, costs and success chance, and sends the request
 * to raise it. Choosing a piece stores its position in the frame's Data and reports it to the
 * server; an "updateQiangHua" push then redraws the whole page from one record, while the two
 * result pushes only play an effect. The two option flags also live in the frame's Data, where
 * toggle() flips them, startQiangHua() sends them and removed() resets them.
 */
#include "app/panels/forging/QiangHuaPage.h"

#include "app/Const.h"
#include "app/init.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/forging/CostColour.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <limits>

namespace {

constexpr host::Color3B kQiangHuaBarText{0x30, 0xff, 0x00};
constexpr const char* kQiangHuaNoPiece = "<font color='#30ff00'>请先放入需要强化的装备";

} // namespace

std::unique_ptr<ForgeScreen::Page> QiangHuaPage::make(ForgeScreen& screen) {
    auto root = UILayoutLoader::load(kLayout);
    // A layout that fails to load gives no page at all, so the constructor can rely on having a
    // root.
    if (!root)
        return nullptr;
    return std::make_unique<QiangHuaPage>(screen, root);
}

QiangHuaPage::QiangHuaPage(ForgeScreen& screen, host::WidgetPtr root) : Page(screen, std::move(root)) {}

int QiangHuaPage::litStars(int64_t level) {
    // Levels 10 and 20 are the ends of a row and light it fully instead of going through the
    // remainder. Negative levels are caught below because the remainder of a negative number in
    // C++ is not positive.
    if (level == 10 || level == 20)
        return kStars;
    if (level < 0)
        return 0;
    return static_cast<int>(level % kStars);
}

bool QiangHuaPage::yangStars(int64_t level) {
    // The bound is strict: level 10 is still a full row of the first picture set, and level 11
    // starts the second.
    return level > 10;
}

std::vector<std::string> QiangHuaPage::helpLines() {
    return {
        "<font color='#ffd700' size='18'>强化说明：</font>",
        "<font color='#f1e8d0'>1、强化装备需要消耗强化石</font>",
        "<font color='#f1e8d0'>2、强化失败时，装备的强化等级降低1级</font>",
        "<font color='#f1e8d0'>3、强化等级达到10级后，失败不会降到10级以下</font>",
        "<font color='#f1e8d0'>    </font>",
        "<font color='#30ff00'>身上装备的强化星数总和达到以下数量时，可获得额外加成：</font>",
        "<font color='#f1e8d0'>    </font>",
        "<font color='#ffd700'>全身强化80星：</font>",
        "<font color='#f1e8d0'>真实伤害+50  真伤抵抗+50<br/>PK伤害+1%  生命+500</font>",
        "<font color='#ffd700'>全身强化160星：</font>",
        "<font color='#f1e8d0'>真实伤害+100  真伤抵抗+100<br/>PK伤害+2%  生命+1000</font>",
        "<font color='#ffd700'>全身强化240星：</font>",
        "<font color='#f1e8d0'>真实伤害+200  真伤抵抗+200<br/>PK伤害+3%  生命+2000</font>",
        "<font color='#ffd700'>全身强化300星：</font>",
        "<font color='#f1e8d0'>真实伤害+300  真伤抵抗+300<br/>PK伤害+4%  生命+3000</font>",
        "<font color='#f1e8d0'>    </font>",
        "<font color='#ff0000'>最高加成</font>",
        "<font color='#ffd700'>全身强化800星：</font>",
        "<font color='#f1e8d0'>真实伤害+1000  真伤抵抗+1000<br/>PK伤害+10%  生命+10000</font>",
        "<font color='#f1e8d0'>    </font>",
    };
}

void QiangHuaPage::init() {
    loadPicture("page_bg", "needload/PanelAvatar/img_ditu9.png");
    loadPicture("img_dz_qh_bg", "needload/img_dz_bg.jpg");
    onButton("btnQh", [this] { startQiangHua(); });
    // Both option buttons share toggle(), which gets the flag as a pointer to member. Mind the
    // pairing: btnOneKey drives openVcion and btnAutoVcion drives openStone.
    onButton("btnOneKey", [this] { toggle(&ForgeScreen::Data::openVcion, "btnOneKey"); });
    onButton("btnAutoVcion", [this] { toggle(&ForgeScreen::Data::openStone, "btnAutoVcion"); });
    if (auto bar = find<UILoadingBar>("bar"))
        styleBar(*bar);
}

void QiangHuaPage::shown() {
    bindHoldTips(find("btnQhDesp"), helpLines());
}

bool QiangHuaPage::lists(const NetItem& item) const {
    // A piece whose level has reached the bound is no longer listed.
    return item.mLevel < kLevelBound;
}

void QiangHuaPage::choose(int32_t pos) {
    // A position without an item changes nothing: the piece shown and the stored position stay.
    if (!NetClient.getNetItem(pos))
        return;
    showPiece("iconEquip", pos);
    screen().sendAction("curQiangHuaEquip", {{"pos", pos}});
    // startQiangHua() sends this stored position, so it has to follow every change of the piece
    // shown.
    screen().data().curQhPos = pos;
}

void QiangHuaPage::onPush(const std::string& cmd, const nlohmann::json& body) {
    if (cmd == "updateQiangHua") {
        if (const nlohmann::json* record = ScriptPanel::object(body, "dataTable"))
            updateQiangHua(*record);
    } else if (cmd == "qiangHuaSucceed") {
        successAnimate(kSucceedEffect);
    } else if (cmd == "qiangHuaFailed") {
        successAnimate(kFailedEffect);
    }
}

void QiangHuaPage::removed() {
    // Data belongs to the frame and outlives the page. Flags left on here would make the first
    // press after the page returns switch an option off instead of on.
    ForgeScreen::Data& d = screen().data();
    d.curQhPos = ForgeScreen::kEmptyPos;
    d.openVcion = false;
    d.openStone = false;
}

void QiangHuaPage::startQiangHua() {
    const ForgeScreen::Data& d = screen().data();
    if (d.curQhPos == ForgeScreen::kEmptyPos) {
        NetClient.alertLocalMsg(kQiangHuaNoPiece, "alert");
        return;
    }
    // flag1 is the option of btnOneKey and flag2 that of btnAutoVcion; swapping them would send
    // each choice as the other.
    screen().sendAction("startQiangHua", {{"pos", d.curQhPos}, {"flag1", d.openVcion}, {"flag2", d.openStone}});
}

void QiangHuaPage::toggle(bool ForgeScreen::Data::*flag, const std::string& button) {
    ForgeScreen::Data& d = screen().data();
    // The flag is flipped before the button is looked up, so the option changes even if the layout
    // has no such button.
    d.*flag = !(d.*flag);
    if (auto b = find(button))
        b->setHighlighted(d.*flag);
}

void QiangHuaPage::setValueLines(const std::string& prefix, const nlohmann::json* lines) {
    for (int j = 1; j <= kValueLines; ++j) {
        auto label = find<host::Text>(prefix + std::to_string(j));
        if (!label)
            continue;
        // With two lines given, labels 1 and 2 are shown and the rest are emptied and hidden, so
        // values of the previous piece do not remain.
        auto line = lineOf(lines, j);
        label->setString(line.value_or(""));
        label->setVisible(line.has_value());
    }
}

void QiangHuaPage::updateQiangHua(const nlohmann::json& record) {
    // Each number missing from the record counts as 0, so an incomplete record still redraws the
    // page.
    const int64_t level = ScriptPanel::integer(record, "level").value_or(0);
    const int64_t chipNum = ScriptPanel::integer(record, "chipNum").value_or(0);
    const int64_t ownNum = ScriptPanel::integer(record, "ownNum").value_or(0);
    const int64_t needMoney = ScriptPanel::integer(record, "needMoney").value_or(0);
    const int64_t needVcion = ScriptPanel::integer(record, "needVcion").value_or(0);
    const int64_t winPro = ScriptPanel::integer(record, "winPro").value_or(0);

    // The stone's tap area: invisible, with its looping mark, opening the stone's tips.
    if (auto icon = find("icon1")) {
        icon->setOpacity(0);
        icon->setVisible(true);
        util::addEffect(icon, ForgeScreen::kEffectName, AVATAR_RES::EFFECT, kStoneEffect,
                        util::OptionalPos{kStoneEffectAt.x, kStoneEffectAt.y});
        ItemSlotParam p;
        p.parent = icon;
        const auto chip = ScriptPanel::integer(record, "chipTypeId");
        // The range is checked before the value is narrowed from 64 to 32 bits, since a larger
        // number would turn into another type. Without a valid type the slot is requested with
        // neither type nor count.
        if (chip && *chip > 0 && *chip <= std::numeric_limits<int32_t>::max()) {
            p.typeId = static_cast<int32_t>(*chip);
            p.num = ItemCount(1.0);
        }
        UIItem::getItem(p);
        if (auto slot = icon->getChildByName(UIItem::kSlotName))
            slot->setVisible(false);
    }
    if (auto icon = find("icon2")) {
        icon->setOpacity(0);
        icon->setVisible(true);
    }

    // Owning exactly the needed amount counts as payable: 5 of 5 passes, 4 of 5 does not.
    setText("labNeedStone", util::numberText(chipNum), costColour(ownNum >= chipNum));
    setText("labNeedMoney", util::numberText(needMoney), costColour(canPayGold(needMoney)));
    setText("labOwnStone", "背包拥有:" + util::numberText(ownNum) + "个");
    setText("Text_10_0", util::numberText(needVcion));

    // The number of lit places and the picture set are chosen separately: level 10 gives a full
    // row of stars, level 20 a full row of the second set.
    const int lit = litStars(level);
    const bool yang = yangStars(level);
    for (int i = 1; i <= kStars; ++i)
        if (auto star = find<host::ImageView>("star" + std::to_string(i)))
            star->loadTexture(i <= lit ? (yang ? "img_yang_light" : "img_star_light")
                                       : (yang ? "img_yang_gray" : "img_star_gray"),
                              host::TextureResType::Plist);
    if (auto stone = find<host::ImageView>("imgStone"))
        stone->loadTexture("vosk_qianghua", host::TextureResType::Plist);

    // Both are visible up to level 9 and hidden from level 10 on.
    setShown("btnOneKey", level < 10);
    setShown("oneKeyDesp", level < 10);
    setValueLines("labCurValue", ScriptPanel::list(record, "curValues"));
    setValueLines("labNextValue", ScriptPanel::list(record, "nextValues"));
    // Shown on every update and hidden again at the end for a piece at the maximum, so a lower
    // piece chosen after it gets the button back.
    setShown("btnQh", true);

    if (auto bar = find<UILoadingBar>("bar")) {
        // The bar has two formats, and each branch empties the one it does not use, so the text of
        // the previous piece cannot stay beside the new one. Below the maximum, a winPro of 35
        // fills 35 of 100 and reads "当前阶段成功率:35%".
        if (level >= kMaxLevel) {
            bar->setFormat2String("");
            bar->setFormatString("Max");
            bar->setPercent(100, 100);
        } else {
            bar->setFormatString("");
            bar->setFormat2String("当前阶段成功率:%d%%");
            bar->setPercent(static_cast<double>(winPro), 100);
        }
        styleBar(*bar);
        bar->setTextColor(kQiangHuaBarText);
    }
    // Has to come after the cost labels and the button are set above, because it overrides them:
    // at the maximum nothing is left to pay and nothing to start.
    if (level >= kMaxLevel) {
        setText("labNeedStone", "0", kCostPayable);
        setText("labNeedMoney", "0", kCostPayable);
        setShown("btnQh", false);
    }
}

void QiangHuaPage::successAnimate(int64_t effectId) {
    m_effect.play(root(), effectId);
}
