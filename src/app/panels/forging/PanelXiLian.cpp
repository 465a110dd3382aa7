/*
 * Sets up a forging screen with two pages and gives those pages shared helpers that turn attribute
 * data into text lines. The constructor hands config to ForgeScreen and passes server pushes on to
 * the current page. AttrPage builds lines with attrLines or rangeLines, which both walk the ten
 * named attributes in order, and showLines puts such lines into numbered widgets.
 */
#include "app/panels/forging/PanelXiLian.h"

#include "app/Const.h"
#include "app/panels/forging/XiLianJiChengPage.h"
#include "app/panels/forging/XiLianPage.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// Built at compile time, so it is ready before any static object that might ask for it. Each row
// carries only its position; the other fields stay empty, unset or false.
constexpr std::array<WornSlotRow, 14> kXiLianRoleEquipPos = [] {
    namespace C = Const;
    const auto row = [](int32_t pos) { return WornSlotRow{pos, {}, std::nullopt, false, {}}; };
    return std::array<WornSlotRow, 14>{{
        row(C::ITEM_WEAPON_POSITION),
        row(C::ITEM_CLOTH_POSITION),
        row(C::ITEM_GLOVE1_POSITION),
        row(C::ITEM_RING1_POSITION),
        row(C::ITEM_BOOT_POSITION),
        row(C::ITEM_HAT_POSITION),
        row(C::ITEM_NICKLACE_POSITION),
        row(C::ITEM_GLOVE2_POSITION),
        row(C::ITEM_RING2_POSITION),
        row(C::ITEM_BELT_POSITION),
        row(C::ITEM_MIRROR_ARMOUR_POSITION),
        row(C::ITEM_FACE_CLOTH_POSITION),
        row(C::ITEM_DRAGON_BONE_POSITION),
        row(C::ITEM_CATILLA_POSITION),
    }};
}();

// By attribute index, from 1.
constexpr std::array<std::string_view, 10> kXiLianAttrNames{
    "攻击力", "暴击伤害", "麻痹几率", "麻痹时间", "切割几率", "倍攻几率", "移动速度", "攻击速度", "物品掉落率", "防御",
};

// The entry of attribute index `index` in a list by index, or null. Only named indexes are ever
// read, so a huge list costs no more than a short one.
const nlohmann::json* xiLianEntry(const nlohmann::json& values, int64_t index) {
    // The same index works for both shapes: 3 means the third element of an array, or the key "3"
    // of an object.
    if (values.is_array())
        return ScriptPanel::at(values, index);
    if (values.is_object()) {
        auto it = values.find(std::to_string(index));
        return it != values.end() ? &*it : nullptr;
    }
    return nullptr;
}

} // namespace

WornSlotTable PanelXiLian::roleEquipPos() {
    return kXiLianRoleEquipPos;
}

// Static because it runs as the argument of the ForgeScreen constructor, when no PanelXiLian
// exists yet to call a member on.
ForgeScreen::Config PanelXiLian::config() {
    Config c;
    c.channel = {kModule, kPath, {}, "actionid"};
    c.roleEquipPos = roleEquipPos();
    c.pages = {[](ForgeScreen& s) { return XiLianPage::make(s); },
               [](ForgeScreen& s) { return XiLianJiChengPage::make(s); }};
    c.listTabNormal = "tab_dz";
    c.listTabSelected = "tab_dz_sel";
    c.pageShowsWornList = true;
    return c;
}

// Indexes count from 1, so 1 gives "攻击力" and 10 gives "防御"; 0, 11 or a negative index gives an
// empty string instead of reading outside the table.
std::string PanelXiLian::attrName(int64_t index) {
    if (index < 1 || index > static_cast<int64_t>(kXiLianAttrNames.size()))
        return "";
    return std::string(kXiLianAttrNames[static_cast<std::size_t>(index - 1)]);
}

PanelXiLian::AttrPage::AttrPage(PanelXiLian& screen, host::WidgetPtr root)
    : Page(screen, std::move(root)), m_xiLian(screen) {}

std::vector<std::string> PanelXiLian::AttrPage::attrLines(const nlohmann::json& values) {
    std::vector<std::string> out;
    for (int64_t index = 1; index <= static_cast<int64_t>(kXiLianAttrNames.size()); ++index) {
        std::optional<std::string> value;
        if (values.is_array()) {
            value = lineOf(&values, index);
        } else if (const nlohmann::json* entry = xiLianEntry(values, index); entry && entry->is_primitive()) {
            // An entry keyed by its index reads as it would in a list; only a plain value is copied.
            const nlohmann::json one = nlohmann::json::array({*entry});
            // The entry now stands alone in a new array, so it is read at 1 and not at its
            // attribute index.
            value = lineOf(&one, 1);
        }
        if (value)
            out.push_back(attrName(index) + ":" + *value);
    }
    return out;
}

// An entry for attribute 1 with min "5" and max "9" gives "攻击力:5-9". Entries that are not objects
// are skipped, and the later lines move up.
std::vector<std::string> PanelXiLian::AttrPage::rangeLines(const nlohmann::json& datas) {
    std::vector<std::string> out;
    for (int64_t index = 1; index <= static_cast<int64_t>(kXiLianAttrNames.size()); ++index) {
        const nlohmann::json* entry = xiLianEntry(datas, index);
        if (!entry || !entry->is_object())
            continue;
        out.push_back(attrName(index) + ":" + ScriptPanel::text(*entry, "min") + "-" +
                      ScriptPanel::text(*entry, "max"));
    }
    return out;
}

// Fills the widgets named prefix1 up to prefix<count>. With 3 lines and a count of 5, widgets 4
// and 5 are emptied and hidden, so nothing stays from a longer list shown earlier; lines beyond
// count are dropped.
void PanelXiLian::AttrPage::showLines(const std::string& prefix, const std::vector<std::string>& lines,
                                      int count) const {
    for (int j = 1; j <= count; ++j) {
        const std::string name = prefix + std::to_string(j);
        const bool has = static_cast<std::size_t>(j) <= lines.size();
        setText(name, has ? lines[static_cast<std::size_t>(j - 1)] : "");
        setShown(name, has);
    }
}

// Gives the value only when it is an array or object, the two shapes xiLianEntry can search. The
// pointer leads into obj and is valid only while obj lives unchanged.
const nlohmann::json* PanelXiLian::byIndex(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object())
        return nullptr;
    auto it = obj.find(key);
    return it != obj.end() && (it->is_array() || it->is_object()) ? &*it : nullptr;
}

PanelXiLian::PanelXiLian() : ForgeScreen(config()) {
    routeToPage("updateXiLian");
    routeToPage("curJiChengEquip");
    // Not a plain routeToPage, because the screen adds an effect of its own. The page takes the
    // push first; the effect plays even when there is no page.
    on("successTransfer", [this](const nlohmann::json& body) {
        if (page())
            page()->onPush("successTransfer", body);
        playOnFrame(kTransferEffect, kTransferEffectAt);
    });
}

host::WidgetPtr PanelXiLian::initView(const NotifyEvent& record) {
    // Cleared before the base call, so anything that runs while the base builds the view already
    // sees no chosen position.
    curXLPos = kEmptyPos;
    oldEquipType = 0;
    auto root = ForgeScreen::initView(record);
    // The picker column stays on every page of this screen (it hides only from tab 4 on).
    if (auto column = find<host::Widget>("contentRight"))
        column->setVisible(data().curTab < 4);
    return root;
}
