// Filling the item tips for one request, with the tips of the worn item of the same kind beside
// them when asked to compare.
#include "app/ui/UITips.h"

#include "app/Const.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/Encoding.h"
#include "app/zuvek/GameFightRules.h"
#include "app/zuvek/GameItemRules.h"
#include "app/zuvek/NetClient.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace UITips {

namespace {

// One state for all tips: each filled equipment panel overwrites it, so it describes the one
// filled last.
State g_state;

// Sub-types compared with the worn item; the worn slot of sub-type t is -2t (rings and bracelets also -2t-1).
bool comparedSubType(int t) {
    return (t >= Const::EQUIP_TYPE_WEAPON && t <= Const::EQUIP_TYPE_BOOT) ||
           (t >= Const::EQUIP_RING_MABI && t <= Const::EQUIP_RING_WUXING);
}

// A panel without this label, or with a widget of another type under the name, is passed over, so
// one set of calls serves differing layouts.
void setText(const host::WidgetPtr& root, const std::string& name, const std::string& text) {
    if (auto label = widgetIn<host::Text>(root, name))
        label->setString(text);
}

void setShown(const host::WidgetPtr& root, const std::string& name, bool shown) {
    if (auto w = widgetIn<host::Widget>(root, name))
        w->setVisible(shown);
}

} // namespace

State& state() {
    return g_state;
}

void reset() {
    g_state = State{};
}

// Fills a tips panel for one request and returns it, or null when the item type has no config. An
// item held at itemPos decides type and level; the request's own values count only when no item is
// found there.
host::WidgetPtr showTips(const ShowTipsParam& param) {
    const TipsRequest& r = param.request;
    const NetItem* own = r.itemPos ? NetClient.getNetItem(*r.itemPos) : nullptr;
    const std::optional<int32_t> typeId = own ? std::optional<int32_t>(own->mTypeID) : r.typeId;
    const std::optional<int32_t> level = own ? std::optional<int32_t>(own->mLevel) : r.mLevel;
    const ItemCfg* cfg = typeId ? ItemConfig.GetConfig(*typeId) : nullptr;
    host::WidgetPtr tips;
    if (cfg) {
        // A panel passed in that is still alive is filled again; otherwise a new one is made.
        tips = host::Node::isNull(param.tips) ? newTips(*typeId) : param.tips;
        if (auto f = tipsFields(tips)) {
            // Starts from empty fields, so a panel used again keeps nothing of the item it showed
            // before, such as its netItem or callbacks.
            TipsWidget fields;
            if (own)
                fields.netItem = *own;
            fields.itemCfg = *cfg;
            fields.itemPos = r.itemPos;
            fields.typeId = *typeId;
            fields.tipsType = r.tipsType;
            fields.mUpdLevel = level;
            fields.customCallFunc = r.customCallFunc;
            fields.destoryCallFunc = r.destoryCallFunc;
            fields.enmuPos = r.enmuPos;
            fields.enmuItemType = r.enmuItemType;
            fields.otherItem = r.otherItem;
            *f = std::move(fields);
            // A reused panel may still carry the comparison of its last item. It goes before a new
            // one is added under the same name, and also when this request asks for none.
            tips->removeChildByName(kCompareName);
            std::optional<int> verdict;
            if (r.compare)
                verdict = addComparetips(tips, *typeId, r.itemPos, param);
            // Comes after the comparison panel, which is filled by the same functions: g_state
            // then ends up with the list, label and markup of the main panel.
            updateTips(tips, verdict);
            if (auto more = widgetIn<host::Widget>(tips, "btn_tips_more")) {
                // The button sits inside the tips, so it gets a weak reference; an owning one
                // would make the panel keep itself alive.
                more->setUserValue("tipsOwner", host::NodeWeak(tips));
                handleButtonsListVisible(*more, false);
            }
        }
    }
    // Sent on every call, also when no config was found and null is returned.
    NetClient.PushScriptTable("gui.constraintGuidance.handlePanelData",
                              util::encode(nlohmann::ordered_json{{"actionid", "check"}, {"index", 10}}));
    return tips;
}

// Adds a second panel with the worn item and returns the comparison's verdict. Nothing is returned
// when the type is not compared or the first slot is empty. A verdict alone does not mean that a
// panel was added.
std::optional<int> addComparetips(const host::WidgetPtr& tips, int typeId, std::optional<int> itemPos,
                                  const ShowTipsParam& param) {
    const ItemCfg* cfg = ItemConfig.GetConfig(typeId);
    if (!cfg || !game::IsEquipment(typeId) || !comparedSubType(cfg->SubType))
        return std::nullopt;
    const int p = -2 * cfg->SubType;
    const NetItem* worn = NetClient.getNetItem(p);
    if (!worn)
        return std::nullopt;
    const NetItem* shown = worn;
    if (game::IsRing(worn->mTypeID) || game::IsGlove(worn->mTypeID)) {
        const NetItem* second = NetClient.getNetItem(p - 1);
        const ItemCfg* c1 = ItemConfig.GetConfig(worn->mTypeID);
        const ItemCfg* c2 = second ? ItemConfig.GetConfig(second->mTypeID) : nullptr;
        // Of two worn pieces the second is shown if its Need is lower or its NeedLevel higher; on
        // a tie in both the first stays. With equal Need and NeedLevel 40 against 50, the second
        // is shown.
        if (c1 && c2 && (c2->Need < c1->Need || c2->NeedLevel > c1->NeedLevel))
            shown = second;
    }
    const int verdict = game::CompareItem(NetClient.itemMirror(), itemPos, p, cfg).code;
    // This verdict is handed back without a panel.
    if (verdict == Const::ITEM_UNUSE_SELF)
        return verdict;
    auto cmp = newTips(shown->mTypeID);
    if (!cmp)
        return verdict;
    cmp->setName(kCompareName);
    // Moves the panel to the right by its own width, measured from the origin of the tips it hangs
    // on.
    cmp->setPosition(cmp->getContentSize().width, 0);
    tips->addChild(cmp);
    if (auto f = tipsFields(cmp)) {
        f->netItem = *shown;
        if (const ItemCfg* c = ItemConfig.GetConfig(shown->mTypeID))
            f->itemCfg = *c;
        // A negative position makes updateEquipTips show the worn mark on this panel.
        f->itemPos = p;
        f->typeId = shown->mTypeID;
        f->tipsType = param.request.tipsType;
        f->mUpdLevel = shown->mLevel;
    }
    updateTips(cmp, std::nullopt);
    // Has to follow updateTips, which shows the buttons for every panel that has a netItem, as
    // this one does.
    setShown(cmp, "box_buttons", false);
    return verdict;
}

// Fills a panel from its stored fields: first the common parts, then those for equipment or for
// other items. A panel without fields, or with type 0, is left untouched. The second argument has
// no influence.
void updateTips(const host::WidgetPtr& tips, std::optional<int>) {
    auto f = tipsFields(tips);
    if (!f || f->typeId == 0)
        return;
    // The buttons need an item that is held, or a request with enmuPos 5.
    setShown(tips, "box_buttons", f->netItem.has_value() || f->enmuPos == 5);
    std::string bind;
    if (f->netItem)
        bind = (f->netItem->mItemFlags & Const::ITEM_FLAG_BIND) ? "已绑定" : "未绑定";
    setText(tips, "lbl_bind", bind);
    // The tips show no better or worse mark, whatever the comparison says.
    setShown(tips, "img_better_flag", false);
    setShown(tips, "img_worse_flag", false);
    updateTipsIcon(tips);
    updateBasicInfo(tips);
    updateTipsButtons(tips);
    // Comes last because the equipment branch overrides common parts: it empties lbl_bind again,
    // so the bind text remains only on other items.
    if (game::IsEquipment(f->typeId))
        updateEquipTips(tips);
    else
        updatePropsTips(tips);
}

void updateEquipTips(const host::WidgetPtr& tips) {
    auto f = tipsFields(tips);
    if (!f)
        return;
    setText(tips, "lbl_bind", "");
    setShown(tips, "img_equip_state", false);
    // A missing level counts as 0, and then no "+" text is shown.
    const int32_t level = f->mUpdLevel.value_or(0);
    setText(tips, "lbl_upd_level", level > 0 ? "+" + std::to_string(level) : std::string());
    if (f->netItem && f->itemPos && *f->itemPos < 0)
        setShown(tips, "img_equip_state", true);
    setShown(tips, "lbl_upgrade_pre", true);
    setShown(tips, "box_upgrade_bg", true);
    updateEquipUpdStar(tips);
    setText(tips, "lbl_job", "战士");
    setText(tips, "lbl_gender", "男");

    const ItemCfg* cfg = f->itemCfg ? &*f->itemCfg : nullptr;
    // The attributes are also built for the level after this one, so level 7 passes 8. At the
    // largest int32 the level itself is passed, since adding 1 would overflow.
    const int next = level < std::numeric_limits<int32_t>::max() ? level + 1 : level;
    const std::string markup = buildEquipBaseAttr(cfg, tips) + buildEquipActivateAttr(cfg, next, tips);
    auto label = widgetIn<UIRichLabel>(tips, "richLabel_base_attr");
    auto list = widgetIn<host::ListView>(tips, "list_base_attr");
    if (label)
        label->setRichLabel(markup, std::string("tips_base_attr"), 17.f);
    // Laid out after the label has its new text, so that the list places it by its new height.
    if (list)
        list->doLayout();
    g_state.listBaseAttr = list;
    g_state.richLabelOtherBaseAttr = label;
    g_state.allstr = markup;

    if (auto bg = widgetIn<host::Widget>(tips, "tips_bg"))
        bg->setContentSize({409, 680});
    setShown(tips, "box_other", true);
    setShown(tips, "box_other2", true);
    if (auto info = widgetIn<UIRichLabel>(tips, "richLabel_additional_info"))
        info->setRichLabel(buildAdditionalInfo(cfg, f->netItem ? &*f->netItem : nullptr, f->otherItem.get()),
                           std::string("tips_additional"), 16.f);
    if (auto infoList = widgetIn<host::ListView>(tips, "list_additional_info"))
        infoList->doLayout();
}

// Ten pictures cover two tiers. Levels up to 10 light that many stars; above 10 the yang pictures
// take over and count from 11, so level 13 shows 3 lit and 7 gray. Level 0 or none shows ten gray
// stars, and from level 20 on all ten yang pictures are lit.
void updateEquipUpdStar(const host::WidgetPtr& tips) {
    auto f = tipsFields(tips);
    if (!f)
        return;
    const int64_t level = f->mUpdLevel.value_or(0);
    const bool yang = level > 10;
    const int64_t count = yang ? level - 10 : level;
    const std::string light = yang ? "img_yang_light" : "img_star_light";
    const std::string gray = yang ? "img_yang_gray" : "img_star_gray";
    for (int i = 1; i <= 10; ++i)
        if (auto star = widgetIn<host::ImageView>(tips, "img_upgrade_star" + std::to_string(i)))
            star->loadTexture(i <= count ? light : gray, host::TextureResType::Plist);
}

} // namespace UITips
