/*
 * Shows six kinds of special equipment and asks the server to advance the current one. The table
 * in pieces drives everything: a tab button leads to a request, the cmd of an answer leads back to
 * a row, and that row's prefix names the fields draw reads. The current tab matters just for the
 * upgrade request, since answers are matched by cmd. Opening the view resets the tab to 1, and
 * onScreenOpen then requests the first row, so the two must agree.
 */
#include "app/panels/forging/PanelBloodItem.h"

#include "app/config/ItemConfig.h"
#include "app/panels/world/MapEntryScreen.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "host/Button.h"
#include "host/TouchGroup.h"

#include <array>
#include <optional>

namespace {

constexpr const char* kBloodNotWorn = "<font color='#00FF7F'>未佩戴</font>";
constexpr const char* kBloodNotEquipped = "<font color='#00FF7F'>未装备</font>";
constexpr host::Color3B kBloodTabText{0xEA, 0xDD, 0xBF};

struct BloodMaterial {
    const char* label;
    const char* colour;
};
// The position in this array ties a label to the numbered cost fields: entry 0 goes with ItemID1
// and sum1, entry 2 with ItemID3 and sum3. Reordering it would put materials under the wrong
// label.
constexpr std::array<BloodMaterial, 3> kBloodMaterials{{
    {"NeedItemshow1", "#FFFF00"},
    {"NeedItemshow2", "#FFD700"},
    {"NeedItemshow3", "#F4A460"},
}};

// A type id of the answer; a field of another kind counts as absent.
std::optional<int32_t> bloodTypeId(const nlohmann::json& body, const std::string& key) {
    auto it = body.find(key);
    if (it == body.end())
        return std::nullopt;
    return ScriptPanel::int32(*it);
}

// Gives an empty name when the cost record, the id or the item's configuration is missing, so the
// caller can build its text without checks.
std::string bloodMaterialName(const nlohmann::json* cost, int n) {
    if (!cost)
        return "";
    auto it = cost->find("ItemID" + std::to_string(n));
    auto id = it == cost->end() ? std::nullopt : ScriptPanel::int32(*it);
    const ItemCfg* cfg = id ? ItemConfig.GetConfig(*id) : nullptr;
    return cfg ? cfg->Name : "";
}

} // namespace

// The first row is the one shown on opening and needs tab 1, the value initView sets. The tab
// number is also what the upgrade request sends as xuhao, so it is part of the exchange with the
// server and not just a display order.
const std::vector<PanelBloodItem::Piece>& PanelBloodItem::pieces() {
    static const std::vector<Piece> rows{
        {1, "Button_100", "神器", "GetItemData", "showItemData", "Blood", "% 嗜血加成", "%嗜血加成"},
        {2, "Button_109", "仙冠", "GetItem_blast_Data", "show_blast_Data", "blast", "%暴击加成", "%暴击加成"},
        {3, "Button_111", "神盾", "GetItem_Fracture_Data", "show_Fracture_Data", "Fracture", "破碎加成", "破碎加成"},
        {4, "Button_104", "仙器", "GetItem_cutting_Data", "show_cutting_Data", "cutting", "切割加成", "切割加成"},
        {5, "Button_103", "神镜", "GetItem_attack_Data", "show_attack_Data", "attack", "%攻击伤害提升",
         "%攻击伤害提升"},
        {6, "Button_102", "仙饰", "GetItem_rebound_Data", "show_rebound_Data", "rebound", "%反弹加成", "%反弹加成"},
    };
    return rows;
}

PanelBloodItem::PanelBloodItem() : ScriptPanel({"PanelBloodItem", kPath, {}, "type"}) {
    onBody("PanelBloodItem", [this](const nlohmann::json& body) { answer(body); });
}

host::WidgetPtr PanelBloodItem::initView(const NotifyEvent& record) {
    (void)record;
    // Reset before loading, because the panel object can outlive a view and would otherwise keep
    // the tab chosen last time.
    m_tab = 1;
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "panel_bgkuang", "needload/bg_role_small.png");
    util::asyncload(root, "panel_dt", "needload/img_check_equip.jpg");
    util::asyncload(root, "tab_dikuang", "needload/a12.png");
    // The handler reads m_tab when it is tapped, so it advances the tab current at that moment.
    UIRedPoint::addUIPoint(find("upgrade"), [this](host::Widget& w, host::TouchEventType) {
        if (w.getName() == "upgrade")
            send("upgrade_Item", {{"xuhao", m_tab}});
    });
    if (auto tabs = find<host::TouchGroup>("tab_button")) {
        tabs->setTextColor(kBloodTabText, kBloodTabText);
        tabs->addTabEventListener([this](host::TouchGroup&, host::Button& tab) {
            // Buttons are recognised by widget name. One that is not in the table sends nothing
            // and leaves m_tab alone.
            for (const auto& p : pieces())
                if (p.button == tab.getName()) {
                    send(p.request);
                    m_tab = p.tab;
                }
        });
    }
    // The showcase effect over each frame, above the piece's icon.
    for (const char* name : {"iconItem1", "iconItem2"})
        MapEntryScreen::glow(find(name));
    return root;
}

void PanelBloodItem::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    if (auto first = find(pieces().front().button))
        first->setHighlighted(true);
    send(pieces().front().request);
}

void PanelBloodItem::answer(const nlohmann::json& body) {
    // The server asks for this screen, which is open: opening its key again would close it, since
    // the panel manager toggles.
    if (body.is_string())
        return;
    // An answer may arrive when no view is loaded; there is nothing to draw on then, and it is
    // dropped.
    if (!body.is_object() || !view())
        return;
    const std::string cmd = text(body, "cmd");
    for (const auto& p : pieces())
        if (p.answer == cmd) {
            draw(p, body);
            return;
        }
}

void PanelBloodItem::rich(const std::string& name, const std::string& markup) {
    if (auto label = find<UIRichLabel>(name))
        label->setRichLabel(markup, std::string(kKey), kFontSize);
}

void PanelBloodItem::frame(const std::string& name, int32_t typeId) {
    ItemSlotParam p;
    p.parent = find(name);
    p.typeId = typeId;
    p.num = ItemCount(0.0);
    UIItem::getItem(p);
}

// Field names are built from the row's prefix: for Blood they are BloodID, BloodIDNewID,
// BloodLevel, Blood for the bonus and BloodData for the cost. Three cases follow in order: nothing
// worn, worn without a next stage, and worn with one. Each writes both frames and all six labels,
// so nothing of the previously drawn piece stays.
void PanelBloodItem::draw(const Piece& piece, const nlohmann::json& body) {
    const std::string& pre = piece.prefix;
    const auto worn = bloodTypeId(body, pre + "ID");
    const auto next = bloodTypeId(body, pre + "IDNewID");
    const std::string level = text(body, pre + "Level");
    const std::string bonus = text(body, pre);
    // Tested before the next stage, so an answer with a next id but no worn id still shows as not
    // worn.
    if (!worn) {
        frame("iconItem1", 0);
        frame("iconItem2", 0);
        const bool tab6 = piece.tab == 6;
        rich("nowLevel", kBloodNotWorn);
        rich("NeedItemshow1", tab6 ? kBloodNotEquipped : kBloodNotWorn);
        rich("NeedItemshow2", tab6 ? kBloodNotEquipped : kBloodNotWorn);
        rich("NeedItemshow3", kBloodNotWorn);
        rich("Needmoneyshow", kBloodNotWorn);
        rich("Blood_promote", kBloodNotWorn);
        return;
    }
    // No next id means the highest stage: both frames show the worn piece, and the material and
    // gold labels show the MAX text.
    if (!next) {
        frame("iconItem1", *worn);
        frame("iconItem2", *worn);
        for (const auto& m : kBloodMaterials)
            rich(m.label, kMax);
        rich("Needmoneyshow", kMax);
        rich("nowLevel", level + " 阶段");
        rich("Blood_promote", bonus + piece.bonusTop);
        return;
    }
    frame("iconItem1", *worn);
    frame("iconItem2", *next);
    // May be null; names, counts and gold then come out empty while the rest is still drawn.
    const nlohmann::json* cost = object(body, pre + "Data");
    for (int n = 1; n <= static_cast<int>(kBloodMaterials.size()); ++n) {
        // Fields count from 1 and the array from 0. For n = 2 the name comes from ItemID2 and the
        // count from sum2, and both go to NeedItemshow2 in the colour of entry 1.
        const auto& m = kBloodMaterials[static_cast<std::size_t>(n - 1)];
        const std::string count = cost ? text(*cost, "sum" + std::to_string(n)) : "";
        rich(m.label, std::string("<font color='") + m.colour + "'>" + bloodMaterialName(cost, n) + "</font>*" + count);
    }
    rich("nowLevel", "<font color='#FF0000'>" + level + "</font> 阶段");
    rich("Needmoneyshow", "<font color='#00CED1'>" + (cost ? text(*cost, "money") : "") + "</font> 金币");
    // For the first row a bonus of 12 reads "12% 嗜血加成", the number in red and the suffix in the
    // label's own colour.
    rich("Blood_promote", "<font color='#FF0000'>" + bonus + "</font>" + piece.bonus);
}
