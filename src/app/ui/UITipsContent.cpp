// The content of the item tips: icon, name line, attribute mark-up, source lines, props texts and
// the suit block that the server pushes after a tips request.
#include "app/Const.h"
#include "app/config/AttrConfig.h"
#include "app/init.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITips.h"
#include "app/util/AnnounceText.h"
#include "app/util/Effects.h"
#include "app/util/Encoding.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/GameItemRules.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <ctime>

namespace UITips {

namespace {

constexpr const char* kHeaderColour = "#0070FF";

// Wraps a text in one coloured run, with a size only if one is given and a line break unless told
// otherwise. The text goes in unchanged, so whoever passes player text must escape it first.
std::string run(std::string_view text, std::string_view colour, std::optional<int> size, bool br = true) {
    std::string out = "<font color='";
    out += colour;
    out += "'";
    if (size)
        out += " size='" + std::to_string(*size) + "'";
    out += ">";
    out += text;
    out += "</font>";
    if (br)
        out += "<br>";
    return out;
}

std::string header(std::string_view text) {
    return run(text, kHeaderColour, 20);
}

// Describes one line of the basic attributes by pointers to fields. Member pointers to 64-bit and
// 32-bit fields are different types, hence two pairs; a row fills the pair that fits its fields
// and leaves the other null.
struct BaseRow {
    const char* label;
    int64_t AttrCfg::*low = nullptr; // 64-bit fields
    int64_t AttrCfg::*high = nullptr;
    int32_t AttrCfg::*low32 = nullptr; // 32-bit fields
    int32_t AttrCfg::*high32 = nullptr;
};

// Reads through whichever pointer is set and widens to 64 bits; a row without a low field gives 0.
int64_t low(const AttrCfg& a, const BaseRow& r) {
    return r.low ? a.*r.low : (r.low32 ? a.*r.low32 : 0);
}
// The high value also decides whether the row is shown at all, so each row needs one of the two
// high pointers.
int64_t high(const AttrCfg& a, const BaseRow& r) {
    return r.high ? a.*r.high : (r.high32 ? a.*r.high32 : 0);
}

// Rows with a low value print a range; rows with a high value only print it alone.
const std::array<BaseRow, 7> kBaseRows{{
    {"攻击：", &AttrCfg::DC, &AttrCfg::DCMAX, nullptr, nullptr},
    {"魔法：", nullptr, nullptr, &AttrCfg::MC, &AttrCfg::MCMAX},
    {"道术：", nullptr, nullptr, &AttrCfg::SC, &AttrCfg::SCMAX},
    {"防御：", nullptr, nullptr, &AttrCfg::AC, &AttrCfg::ACMAX},
    {"魔防：", nullptr, nullptr, &AttrCfg::MAC, &AttrCfg::MACMAX},
    {"生命值：", nullptr, &AttrCfg::Hp, nullptr, nullptr},
    {"魔法值：", nullptr, &AttrCfg::Mp, nullptr, nullptr},
}};

// How a special attribute is written: a rate stored in hundredths of a per cent, a bare number, or
// a number of seconds.
enum class Form { PerCent, Plain, Seconds };
struct SpecialRow {
    int32_t AttrCfg::*field;
    const char* label;
    Form form;
};
// The order here is the order on screen. The array size is part of the type, so it has to grow
// along with a new row.
const std::array<SpecialRow, 26> kSpecialRows{{
    {&AttrCfg::SmitePro, "暴击几率：", Form::PerCent},
    {&AttrCfg::SmiteResistPro, "抗暴几率：", Form::PerCent},
    {&AttrCfg::SmiteResistPer, "抗暴伤害：", Form::PerCent},
    {&AttrCfg::Slicing, "切割伤害：", Form::Plain},
    {&AttrCfg::ACUpPer, "防御力增加：", Form::PerCent},
    {&AttrCfg::BurstReduce, "死亡爆率降低：", Form::PerCent},
    {&AttrCfg::CiShaReduce, "刺杀减免：", Form::PerCent},
    {&AttrCfg::ZhuRiReduce, "逐日减免：", Form::PerCent},
    {&AttrCfg::BurstPlayerRate, "杀人爆率：", Form::PerCent},
    {&AttrCfg::SmitePer, "暴击伤害：", Form::PerCent},
    {&AttrCfg::Luck, "幸运：", Form::Plain},
    {&AttrCfg::SlicingPer, "切割倍率：", Form::PerCent},
    {&AttrCfg::PKIncrement, "PK增伤：", Form::PerCent},
    {&AttrCfg::PKReduce, "PK减伤：", Form::PerCent},
    {&AttrCfg::MonDamIncrement, "对怪增伤：", Form::PerCent},
    {&AttrCfg::MonDamReduce, "对怪减伤：", Form::PerCent},
    {&AttrCfg::BurstRate, "杀怪爆率：", Form::PerCent},
    {&AttrCfg::AttackTreatPres, "吸血：", Form::PerCent},
    {&AttrCfg::HpRecoverPer, "百分百回血：", Form::PerCent},
    {&AttrCfg::HpRecoverPerCD, "百分比回血CD：", Form::Seconds},
    {&AttrCfg::ParalyticPro, "麻痹概率：", Form::PerCent},
    {&AttrCfg::ParalyticTime, "麻痹持续时间：", Form::Seconds},
    {&AttrCfg::ReviveHp, "复活血量：", Form::PerCent},
    {&AttrCfg::ReviveCD, "复活CD：", Form::Seconds},
    {&AttrCfg::DCUpPer, "倍攻：", Form::PerCent},
    {&AttrCfg::ReboundPer, "反弹系数：", Form::PerCent},
}};

// Rates keep their fraction: 1250 is divided by 100 as a floating-point number and shows as 12.5%.
// Seconds and plain numbers are not scaled.
std::string specialValue(int32_t v, Form form) {
    switch (form) {
    case Form::PerCent:
        return util::numberText(static_cast<double>(v) / 100) + "%";
    case Form::Seconds:
        return util::numberText(static_cast<int64_t>(v)) + "秒";
    case Form::Plain:
        break;
    }
    return util::numberText(static_cast<int64_t>(v));
}

// Suit attributes: id, label, whether the value is a rate in hundredths of a per cent.
struct SuitAttr {
    // The id that the server sends in the pairs of "attributes".
    int id;
    const char* label;
    // Rates are divided by 100 and rounded down in updateTZ, so 1250 shows as 12%, unlike
    // specialValue, which keeps the fraction.
    bool rate;
};
const std::array<SuitAttr, 28> kSuitAttrs{{
    {1000, "生命：+", false},
    {1004, "攻击力下限：+", false},
    {1005, "攻击力上限：+", false},
    {1010, "物理防御力下限：+", false},
    {1011, "物理防御力上限：+", false},
    {1012, "魔法防御力下限：+", false},
    {1013, "魔法防御力上限：+", false},
    {1014, "暴击概率：+", true},
    {1015, "暴击伤害：+", true},
    {1016, "准确：+", false},
    {1017, "闪避：+", false},
    {1018, "幸运：+", false},
    {1019, "真实伤害：+", false},
    {1021, "物理免伤：+", false},
    {1022, "魔法免伤：+", false},
    {1023, "生命提升：+", true},
    {1025, "物理防御力下限提升：+", true},
    {1026, "物理防御力上限提升：+", true},
    {1027, "魔法防御力下限提升：+", true},
    {1028, "魔法防御力上限提升：+", true},
    {1029, "攻击力下限提升：+", true},
    {1030, "攻击力上限提升：+", true},
    {1035, "攻击力：+", false},
    {1036, "物理防御力：+", false},
    {1037, "魔法防御力：+", false},
    {1038, "攻击力提升：+", true},
    {1039, "物理防御力提升：+", true},
    {1040, "魔法防御力提升：+", true},
}};

// Gives nothing for an id that is no number, is no usable integer or is not in the table; updateTZ
// then skips the pair.
const SuitAttr* suitAttr(const nlohmann::json& id) {
    auto n = id.is_number() ? util::jsonInteger(id) : std::nullopt;
    if (!n)
        return nullptr;
    for (const auto& a : kSuitAttrs)
        if (a.id == *n)
            return &a;
    return nullptr;
}

// A pushed value as text: numbers in their shortest form, texts as they are, anything else empty.
std::string valueText(const nlohmann::json& obj, std::string_view key) {
    // Looked up with find, since indexing a constant JSON object with a missing key is undefined.
    // The caller must pass an object.
    auto it = obj.find(key);
    if (it == obj.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    // Integers are tested first, because is_number also holds for them and a double would lose
    // digits of large values.
    if (it->is_number_integer())
        return util::numberText(it->get<int64_t>());
    if (it->is_number())
        return util::numberText(it->get<double>());
    return {};
}

// Turns seconds since the epoch into date and time in the time zone of the device. A time that
// cannot be converted gives an empty text.
std::string localTime(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return {};
    char buf[64];
    // strftime returns the number of characters written, or 0 if they do not fit, so the string is
    // built from that length.
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d  %H:%M:%S", &tm);
    return std::string(buf, n);
}

} // namespace

// Needs the item configuration in the tips fields and does nothing without it. Missing widgets are
// skipped one by one.
void updateTipsIcon(const host::WidgetPtr& tips) {
    auto f = tipsFields(tips);
    if (!f || !f->itemCfg)
        return;
    if (auto frame = widgetIn<host::Widget>(tips, "img_icon_frame")) {
        // The old icon is removed first; otherwise a refilled widget would show the new icon on
        // top of the last one.
        frame->removeChildByName("icon");
        auto icon = util::createItemIconSprite(f->typeId, std::string("icon"));
        // With the anchor in the middle, half the frame size as position centres the icon: a frame
        // of 80 x 80 puts it at 40, 40.
        icon->setAnchorPoint({0.5f, 0.5f});
        host::Size s = frame->getContentSize();
        icon->setPosition(s.width / 2, s.height / 2);
        frame->addChild(icon);
    }
    // Banner picks the background by number, so 3 loads picicon/iconbg3.png. Without a banner the
    // null picture is loaded, which replaces the background of the item shown before.
    if (auto bg = widgetIn<host::ImageView>(tips, "img_icon_bg"))
        bg->loadTexture(f->itemCfg->Banner > 0 ? "picicon/iconbg" + std::to_string(f->itemCfg->Banner) + ".png"
                                               : std::string("picicon/null.png"));
}

void updateBasicInfo(const host::WidgetPtr& tips) {
    auto f = tipsFields(tips);
    if (!f || !f->itemCfg)
        return;
    const ItemCfg& cfg = *f->itemCfg;
    if (auto name = widgetIn<host::Text>(tips, "lbl_name")) {
        // A positive Frame goes in front of the name as its grade: 3 gives "[3阶]" and then the
        // name.
        std::string text = cfg.Frame > 0 ? "[" + std::to_string(cfg.Frame) + "阶]" + cfg.Name : cfg.Name;
        name->setString(text);
        host::Color3B c = game::getItemColor(cfg.Color);
        name->setTextColor({c.r, c.g, c.b, 255});
        // Centres the name sideways on its position and leaves the vertical anchor of the layout
        // alone.
        name->setAnchorPoint({0.5f, name->getAnchorPoint().y});
    }
    const bool equip = game::IsEquipment(f->typeId);
    // Equipment is named by its SubType, everything else by its Type. Without a name for the
    // number the label is left untouched.
    auto kind = equip ? ItemConfigTable::GetEquipTypeName(cfg.SubType) : ItemConfigTable::GetTypeName(cfg.Type);
    if (kind)
        if (auto type = widgetIn<host::Text>(tips, "lbl_type"))
            type->setString(std::string(*kind));
    if (auto level = widgetIn<host::Text>(tips, "lbl_level")) {
        level->setString(std::to_string(cfg.NeedLevel) + "级");
        level->setTextColor({188, 129, 58, 255});
        // The effect needs all three conditions, and both limits are exclusive: a needed level of
        // 100 gets none, 101 does. Otherwise it is removed, as a refilled widget may still carry
        // it.
        if (equip && cfg.Banner > 1 && cfg.NeedLevel > 100)
            util::addEffect(level, "spriteEffect", AVATAR_RES::EFFECT, 34048, util::OptionalPos{-100.f, -10.f});
        else
            util::removeEffect(level, "spriteEffect");
    }
}

// Fetches the configuration again by the item's id and the attributes through its AttrId. If
// either is missing the whole text is empty, including the use and source sections.
std::string buildEquipBaseAttr(const ItemCfg* item, const host::WidgetPtr&) {
    const ItemCfg* cfg = item ? ItemConfig.GetConfig(item->Id) : nullptr;
    const AttrCfg* attr = cfg ? AttrConfig.GetConfig(cfg->AttrId) : nullptr;
    if (!attr)
        return {};
    std::string base, special;
    for (const auto& r : kBaseRows) {
        const int64_t hi = high(*attr, r);
        // A row is dropped when its high value is not positive, even if the low one is set.
        if (hi <= 0)
            continue;
        std::string value = util::CurrencyTransition(static_cast<double>(hi));
        if (r.low || r.low32)
            value = util::CurrencyTransition(static_cast<double>(low(*attr, r))) + "-" + value;
        base += run(std::string(r.label) + value, "#FFFFFF", 18);
    }
    for (const auto& r : kSpecialRows) {
        const int32_t v = attr->*r.field;
        // Special attributes show only when positive, so zero and negative values leave no line.
        if (v > 0)
            special += run(std::string(r.label) + specialValue(v, r.form), "#F70C0C", 18);
    }
    std::string out;
    // A section heading is written only if the section has lines, so an item without special
    // attributes shows no empty heading.
    if (!base.empty())
        out += header("[基础属性]") + base;
    if (!special.empty())
        out += header("[特殊属性]") + special;
    // The configuration marks a missing text with "0", and the section is then left out. The same
    // holds for the source below.
    if (cfg->Desp != "0")
        out += header("[物品用途]") + run(cfg->Desp, "#FFFFFF", 18);
    if (cfg->Source != "0")
        out += header("[获得方式]") + run(cfg->Source, "#FFFFFF", 18);
    return out;
}

std::string buildEquipActivateAttr(const ItemCfg*, int, const host::WidgetPtr&) {
    return {};
}

// Both kinds of record share the base ItemFields, so the common lines are written once. The other
// record wins if both are given; with neither the text is empty.
std::string buildAdditionalInfo(const ItemCfg*, const NetItem* own, const NetOtherItem* other) {
    const ItemFields* rec = other ? static_cast<const ItemFields*>(other) : static_cast<const ItemFields*>(own);
    if (!rec)
        return {};
    std::string out;
    out += run("出处：" + rec->from, "#FFFF00", 18);
    out += run("地图：" + rec->map, "#FFFF00", 18);
    // A character name is player text.
    out += run("角色：" + util::escapeRichText(rec->role), "#FFFF00", 18);
    // The creation time is not read through the shared base, as the two records name it
    // differently. If other is null, own cannot be null here, because the check above has already
    // returned.
    const int64_t created = other ? other->create_time : own->mCreateTime;
    // The last line goes without a line break, so no blank line follows it.
    out += run("时间：" + localTime(created), "#FFFF00", 18, false);
    return out;
}

// Fills the description and the source lines separately, each only if its label exists in the
// layout.
void updatePropsTips(const host::WidgetPtr& tips) {
    auto f = tipsFields(tips);
    if (!f || !f->itemCfg)
        return;
    const ItemCfg& cfg = *f->itemCfg;
    if (auto desp = widgetIn<UIRichLabel>(tips, "richLabel_desp")) {
        // No size is written into these texts, unlike in the equipment tips, so they follow the
        // size passed to the label.
        std::string m = header("[物品用途]") + run(cfg.Desp, "#FFFFFF", std::nullopt) + header("[获取方式]") +
                        run(cfg.Source, "#FFFFFF", std::nullopt);
        desp->setRichLabel(m, std::string("tips_desp"), 16.f);
        // The label may have a new height after its text is set, so the list around it is laid out
        // again, and only after that.
        if (auto list = widgetIn<host::ListView>(tips, "list_desp"))
            list->doLayout();
    }
    if (auto src = widgetIn<UIRichLabel>(tips, "richLabel_source")) {
        src->setRichLabel(buildAdditionalInfo(&cfg, f->netItem ? &*f->netItem : nullptr, f->otherItem.get()),
                          std::string("tips_src"), 16.f);
        if (auto list = widgetIn<host::ListView>(tips, "list_source"))
            list->doLayout();
    }
}

// Lets through only events meant for the tips whose data decodes to an object of type "taozhuang";
// anything else is ignored. Several equipment widgets may listen at once, but all of them lead to
// the one label kept in state().
void handlePanelData(const NotifyEvent& event) {
    if (event.get<std::string>("type") != "UITips")
        return;
    auto data = util::decode(event.get<std::string>("data"));
    if (!data || !data->is_object())
        return;
    auto t = data->find("type");
    if (t == data->end() || !t->is_string() || t->get<std::string>() != "taozhuang")
        return;
    updateTZ(*data);
}

// Writes to the equipment tips filled last, whichever widget received the event. The label is held
// weakly, so a push that arrives after the tips are gone does nothing.
void updateTZ(const nlohmann::json& suit) {
    auto label = state().richLabelOtherBaseAttr.lock();
    if (host::Node::isNull(label) || !suit.is_object())
        return;
    auto valid = suit.find("isBuffValid");
    // Only the number 1 counts as active; a missing field or a JSON true does not. It decides the
    // colour of the pieces, attributes and description, while the headings stay gold.
    const bool on = valid != suit.end() && valid->is_number() && valid->get<double>() == 1;
    const std::string c = on ? "#FF8C00" : "#778899";
    const std::string gold = "#FFD700";
    std::string block = "<br>" + run("套装：" + valueText(suit, "mName") + "(" + valueText(suit, "mHaveNum") + "/" +
                                         valueText(suit, "mAllNum") + ")",
                                     gold, 16);
    // Pieces: as many as the suit says it has and the list holds; names that are no text are skipped.
    int64_t all = 0;
    // A missing or unusable count leaves 0, and then no piece is listed.
    if (auto a = suit.find("mAllNum"); a != suit.end() && a->is_number())
        all = util::jsonInteger(*a).value_or(0);
    // Bounded by both the list and the count: three names with a count of 5 give three lines, with
    // a count of 2 only the first two.
    if (auto names = suit.find("mNeedNames"); names != suit.end() && names->is_array())
        for (size_t i = 0; i < names->size() && static_cast<int64_t>(i) < all; ++i)
            if ((*names)[i].is_string())
                block += run((*names)[i].get<std::string>(), c, 16);
    block += run("套装属性：", gold, 16);
    // Attributes: id, value pairs; unknown ids, ids without a value and values that are no number go.
    if (auto attrs = suit.find("attributes"); attrs != suit.end() && attrs->is_array())
        for (size_t k = 0; k + 1 < attrs->size(); k += 2) {
            // Walks the list in pairs: 1004, 50, 1014, 1250 gives an attack line with 50 and a
            // crit rate line with 12%. In a list of five entries the last one has no partner and
            // is never read.
            const SuitAttr* a = suitAttr((*attrs)[k]);
            const nlohmann::json& v = (*attrs)[k + 1];
            if (!a || !v.is_number())
                continue;
            const double value = v.get<double>();
            // Rates are rounded down to whole per cents. Other integers are written as integers
            // and only true fractions go through the double form.
            std::string text =
                a->rate ? util::numberText(std::floor(value / 100)) + "%"
                        : (v.is_number_integer() ? util::numberText(v.get<int64_t>()) : util::numberText(value));
            block += run(std::string(a->label) + text, c, 16);
        }
    block += run("套装介绍：" + valueText(suit, "mDesc"), c, 16);
    // Built from the stored base text plus the block, not from what the label shows now. A
    // repeated push, or a second listener for the same push, therefore replaces the block and does
    // not add another.
    label->setRichLabel(state().allstr + block, std::string("tips_base_attr"), 16.f);
    // Laid out last, because the list must see the height of the new text.
    if (auto list = state().listBaseAttr.lock(); !host::Node::isNull(list))
        list->doLayout();
}

} // namespace UITips
