/*
 * Runs the composing screen: tabs at the top, a category list and the products of the chosen
 * category. Choosing a tab requests its view; the answer's leftData fills the categories, and
 * drawing the row at m_pageIndex chooses it, which requests its products. The rightData of an
 * answer fills the product list and sets the notice. Touch handlers keep a row number and look the
 * entry up in m_categories or m_products when they fire, so those arrays must be stored before
 * their list is reloaded.
 */
#include "app/panels/forging/PanelCompose.h"

#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <array>
#include <cstdio>
#include <limits>

namespace {

constexpr const char* kComposeFont = "fonts/hecheng.fnt";
constexpr const char* kComposeNeedLabel = "lbl_beishu";
constexpr const char* kComposeTipIcon = "picicon/520520520.png";
constexpr const char* kComposeTipKey = "compose";
constexpr int64_t kComposeEnough = 0x00ff00;
constexpr int64_t kComposeShort = 0xff0000;
constexpr float kComposeTabFont = 16;
// Out of 255, so the mask is about 78 percent opaque and the list stays faintly visible beneath
// it.
constexpr uint8_t kComposeMaskOpacity = 200;
// The needed count sits just above the product name, at this point of the 650 x 80 row.
constexpr host::Vec2 kComposeNeedAt{220, 65};

// Takes the material's level first and the target level second. composeFormat passes exactly these
// two strings, so a change of wording must keep both placeholders in this order.
constexpr const char* kComposeOwnFormat =
    "<font color=#ffff00>%s</font>本职业装备，可用来合成<font color=#00ff00>%s</font>套装部位";

// A tip whose wording is fixed for one equipType; neither the product nor its info text plays a
// part in it.
struct ComposeFixedRow {
    int64_t kind;
    const char* level;
    const char* desp;
};
constexpr std::array<ComposeFixedRow, 5> kComposeFixedRows{{
    {11, "60级", "任意<font color=#ffff00>60级</font>装备，可用来合成<font color=#00ff00>70级</font>套装部位"},
    {12, "70级", "任意<font color=#ffff00>70级</font>装备，可用来合成<font color=#00ff00>80级</font>套装部位"},
    {13, "80级", "任意<font color=#ffff00>80级</font>装备，可用来合成<font color=#00ff00>90级</font>套装部位"},
    {14, "90级", "任意<font color=#ffff00>90级</font>装备，可用来合成<font color=#00ff00>1转</font>套装部位"},
    {15, "1转", "任意<font color=#ffff00>1转</font>装备，可用来合成<font color=#00ff00>2转</font>套装部位"},
}};

// The target level of the kinds that share the own-job format; nothing for another kind.
const char* composeOwnTarget(int64_t kind) {
    // Kinds 25 to 33 share one target through the default branch, while 34 has its own case. Kind
    // 30 gives "12转", and kind 20 gives null, which materialTip turns into no tip.
    switch (kind) {
    case 21:
        return "4转";
    case 22:
        return "6转";
    case 23:
        return "8转";
    case 24:
        return "10转";
    case 34:
        return "13转";
    default:
        return kind >= 25 && kind <= 33 ? "12转" : nullptr;
    }
}

// The leading part of info up to and including the first "转", else the first "级"; the whole
// text when it has neither, since then nothing marks where the level ends.
std::string composeLevelOf(const std::string& info) {
    // The first mark is searched through the whole text before the second is tried, so it wins
    // even when it stands later: "80级2转" is returned whole, while "90级战士" gives "90级". The mark's
    // length is counted in bytes, which keeps its multibyte character intact.
    for (const char* mark : {"转", "级"})
        if (auto at = info.find(mark); at != std::string::npos)
            return info.substr(0, at + std::char_traits<char>::length(mark));
    return info;
}

std::string composeFormat(const std::string& level, const std::string& target) {
    // The first call just measures. For a result of n bytes the buffer gets n + 1, since snprintf
    // also writes a terminating zero, and the resize then drops that byte from the string.
    const int n = std::snprintf(nullptr, 0, kComposeOwnFormat, level.c_str(), target.c_str());
    if (n <= 0)
        return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), kComposeOwnFormat, level.c_str(), target.c_str());
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// An item type id of an entry, when it is one.
std::optional<int32_t> composeTypeId(const nlohmann::json& entry) {
    // Checked first because find by key is meant for objects; an entry of another kind simply has
    // no type id.
    if (!entry.is_object())
        return std::nullopt;
    auto it = entry.find("typeId");
    return it == entry.end() ? std::nullopt : ScriptPanel::int32(*it);
}

void composeShow(host::Widget& cell, const char* name, bool shown) {
    if (auto w = cell.findByName(name))
        w->setVisible(shown);
}

} // namespace

// Tries the fixed rows first, then the kinds that share the own-job format. A kind found in
// neither gives nothing, and the caller then shows no tip.
std::optional<PanelCompose::MaterialTip> PanelCompose::materialTip(int64_t equipType, const std::string& info,
                                                                   const ItemCfg* product) {
    for (const auto& row : kComposeFixedRows)
        if (row.kind == equipType)
            return MaterialTip{row.level, row.desp, kComposeTipIcon};
    const char* target = composeOwnTarget(equipType);
    if (!target)
        return std::nullopt;
    const std::string level = composeLevelOf(info);
    // A product whose Need is 1 names its own target level; otherwise, or without a configuration,
    // the kind's default applies. For kind 22, a product with Need 1 and NeedLevel 7 gives "7转",
    // any other gives "6转".
    const std::string reached =
        product && product->Need == 1 ? std::to_string(product->NeedLevel) + "转" : std::string(target);
    return MaterialTip{level, composeFormat(level, reached), kComposeTipIcon};
}

PanelCompose::PanelCompose() : ScriptPanel({kModule, kPath, {kModule}}) {
    // The two halves are independent: an answer without leftData leaves the categories alone, and
    // one without rightData leaves both the products and the notice.
    on("getComposeData", [this](const nlohmann::json& body) {
        if (const nlohmann::json* left = list(body, "leftData"))
            fillCategories(*left);
        if (const nlohmann::json* right = list(body, "rightData")) {
            fillProducts(*right);
            applyNotice(body);
        }
        // serverDay hides no tab, whatever its value.
    });
}

host::WidgetPtr PanelCompose::initView(const NotifyEvent& record) {
    (void)record;
    // State is reset before the view is loaded, so every opening starts at the first tab and
    // category with both options off. The old selection is dropped too, since it was built on the
    // previous view's list.
    m_tabIndex = 1;
    m_pageIndex = 1;
    m_equipType.reset();
    m_openYunTie = false;
    m_openVcion = false;
    m_categories = nlohmann::json::array();
    m_products = nlohmann::json::array();
    m_selection.reset();
    auto root = loadView();
    if (!root)
        return nullptr;

    for (auto [name, flag] : {std::pair{"btnOneKey", &m_openYunTie}, std::pair{"btnOneKey1", &m_openVcion}}) {
        auto box = find<host::Button>(name);
        if (!box)
            continue;
        box->setTitleText("");
        // The flag is captured as a pointer to a member of the panel and the name as its own
        // string, because the loop's variables are gone by the time the button is touched.
        UIRedPoint::addUIPoint(
            box, [this, flag = flag, n = std::string(name)](host::Widget&, host::TouchEventType) { toggle(*flag, n); });
    }

    if (auto categories = find<UITableView>("tabhecheng")) {
        m_selection = std::make_unique<RowSelection>(
            categories, [](host::Widget& cell, bool selected) { composeShow(cell, "model_sel", selected); });
        // A row of 0 or less stands for no selection and requests nothing, so clearing the
        // selection in fillCategories doesn't choose a category.
        m_selection->onChange([this](int64_t row) {
            if (row > 0)
                categoryChosen(row);
        });
    }

    if (auto tab = find<UITab>("tablistv")) {
        tab->setTabRes("tab2_nor", "tab2_sel");
        tab->setFontSize(kComposeTabFont);
        for (int i = 1; i <= kTabs; ++i)
            tab->setTabVisible(i, true);
        // The button's tag is taken as the tab number, counted from 1; selectTab drops a tag
        // outside the range.
        tab->addTabEventListener([this](host::Button& sender) { selectTab(sender.getTag()); });
    }
    if (auto detail = find("Image_25"))
        detail->setVisible(false);
    return root;
}

void PanelCompose::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // With the tab widget present, the first request depends on the listener registered in
    // initView. Without it no listener exists, so selectTab is called directly.
    if (auto tab = find<UITab>("tablistv"))
        tab->setSelectedTab(1);
    else
        selectTab(1);
}

void PanelCompose::selectTab(int tab) {
    if (tab < 1 || tab > kTabs)
        return;
    m_tabIndex = tab;
    // Returning to position 1 makes drawCategory choose the first row of the new tab's list,
    // instead of the position left over from the old tab.
    m_pageIndex = 1;
    send("reqTabView", {{"tab", m_tabIndex}, {"page", 1}});
}

void PanelCompose::fillCategories(const nlohmann::json& entries) {
    // Stored even when the view is missing, and before the reload, because drawCategory reads its
    // rows from here.
    m_categories = entries;
    auto view = find<UITableView>("tabhecheng");
    if (!view || !m_selection)
        return;
    // A new list starts without a selection; its row at the chosen position is chosen when drawn.
    m_selection->clear();
    reloadList(*view, static_cast<int64_t>(m_categories.size()),
               [this](host::Widget& cell, int64_t row) { drawCategory(cell, row); });
}

void PanelCompose::drawCategory(host::Widget& cell, int64_t row) {
    const nlohmann::json* entry = at(m_categories, row);
    const nlohmann::json empty = nlohmann::json::object();
    // A row without an entry is drawn from an empty object, so a reused cell loses its old
    // caption.
    const nlohmann::json& e = entry ? *entry : empty;
    if (auto label = std::dynamic_pointer_cast<host::Text>(cell.findByName("model_lvstr")))
        label->setString(text(e, "str"));
    if (auto icon = std::dynamic_pointer_cast<host::Button>(cell.findByName("model_icon"))) {
        if (auto id = composeTypeId(e))
            icon->loadTextureNormal("picicon/" + std::to_string(*id) + ".png");
        // The icon is a button and would take the touch itself; switched off, it lets the tap
        // reach the cell.
        icon->setTouchEnabled(false);
    }
    cell.setTouchEnabled(true);
    // A drag that starts on a row still scrolls the list.
    cell.setSwallowTouches(false);
    UIRedPoint::addUIPoint(std::static_pointer_cast<host::Widget>(cell.shared_from_this()),
                           [this, row](host::Widget&, host::TouchEventType) { tapCategory(row); });
    if (!m_selection)
        return;
    // The row at the chosen position is chosen as though tapped whenever it is drawn, also when it
    // scrolls back into view, so it asks for its products again. Tapped before the mark is set, so
    // that this cell shows the mark even before the view hands it out by its row.
    if (entry && row == m_pageIndex)
        tapCategory(row);
    // Comes last so that it works with the selection tapCategory may just have changed.
    m_selection->onFill(cell, row);
}

// Both branches end in categoryChosen: the first directly, the second through the onChange
// callback set in initView. The direct call is there for a row that is already selected, where the
// selection itself would not change.
void PanelCompose::tapCategory(int64_t row) {
    if (!m_selection || !at(m_categories, row))
        return;
    // The chosen row asks again when tapped again.
    if (row == m_selection->selected())
        categoryChosen(row);
    else
        m_selection->select(row);
}

void PanelCompose::categoryChosen(int64_t row) {
    const nlohmann::json* entry = at(m_categories, row);
    if (!entry)
        return;
    // Remembered so that this row, and not the first, is chosen again when the list is redrawn.
    // The same number is the page of the product request and later of startCom, so it must be set
    // before sending.
    m_pageIndex = row;
    // Becomes empty when the entry has no integer equipType; showMaterialTip then stays silent
    // instead of using the previous category's kind.
    m_equipType = integer(*entry, "equipType");
    send("reqPageData", {{"tab", m_tabIndex}, {"page", m_pageIndex}});
    if (auto detail = find("Image_25"))
        detail->setVisible(false);
}

void PanelCompose::fillProducts(const nlohmann::json& entries) {
    m_products = entries;
    if (auto view = find<UITableView>("listhecheng"))
        reloadList(*view, static_cast<int64_t>(m_products.size()),
                   [this](host::Widget& cell, int64_t row) { drawProduct(cell, row); });
}

void PanelCompose::drawProduct(host::Widget& cell, int64_t row) {
    const nlohmann::json* entry = at(m_products, row);
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& e = entry ? *entry : empty;

    if (auto button = std::dynamic_pointer_cast<host::Widget>(cell.findByName("btn_hecheng"))) {
        // Lets a drag that starts on the button still scroll the list.
        button->setSwallowTouches(false);
        UIRedPoint::addUIPoint(button, [this, row](host::Widget&, host::TouchEventType) { startCompose(row); });
    }

    auto need = std::dynamic_pointer_cast<host::TextBMFont>(cell.findByName(kComposeNeedLabel));
    // Created once per cell and found by its name on later draws. Without the name, each redraw of
    // a reused cell would stack another label on top of the last.
    if (!need) {
        need = host::TextBMFont::create("", kComposeFont);
        need->setName(kComposeNeedLabel);
        need->setAnchorPoint({0.5f, 0.5f});
        need->setPosition(kComposeNeedAt);
        cell.addChild(need);
    }
    need->setString(text(e, "needNum"));

    if (auto owned = std::dynamic_pointer_cast<host::Text>(cell.findByName("model_lbl2"))) {
        owned->setString(text(e, "num"));
        const auto num = number(e, "num");
        const auto needNum = number(e, "needNum");
        // Both fields must be numbers, and an equal amount is enough: 3 owned of 3 needed is
        // green, 2 of 3 is red, and a missing figure counts as short.
        const host::Color3B c = game::getColor(num && needNum && *num >= *needNum ? kComposeEnough : kComposeShort);
        owned->setTextColor({c.r, c.g, c.b, 255});
    }

    const std::optional<int32_t> typeId = composeTypeId(e);
    if (auto name = std::dynamic_pointer_cast<host::Text>(cell.findByName("model_lbl3"))) {
        // A type without configuration shows the layout's text.
        if (const ItemCfg* cfg = typeId ? ItemConfig.GetConfig(*typeId) : nullptr)
            name->setString(cfg->Name);
    }

    for (const char* slot : {"model_icon1", "model_icon2"}) {
        auto parent = std::dynamic_pointer_cast<host::Widget>(cell.findByName(slot));
        if (!parent)
            continue;
        // One side is made a std::string so that the characters are compared; two plain literals
        // would compare addresses.
        const bool material = slot == std::string("model_icon1");
        ItemSlotParam p;
        p.parent = parent;
        if (typeId) {
            p.typeId = *typeId;
            p.num = ItemCount(1.0);
        }
        p.compare = true;
        // The material slot shows the kind's tip instead of the item's.
        p.isshowtip = material;
        UIItem::getItem(p);
        if (material)
            parent->addTouchEventListener([this, row](host::Widget&, host::TouchEventType phase) {
                // Reacts to the start of a touch alone, so that moving or lifting the finger
                // doesn't raise the tip again.
                if (phase == host::TouchEventType::Began)
                    showMaterialTip(row);
            });
    }
}

void PanelCompose::applyNotice(const nlohmann::json& body) {
    // A notice of another kind counts as none.
    const std::string notice = text(body, "notice");
    const bool present = !notice.empty();
    if (auto mask = find("img_mask")) {
        // Set in both cases, so an answer without a notice removes the mask left by an earlier
        // one.
        mask->setVisible(present);
        if (present) {
            mask->setOpacity(kComposeMaskOpacity);
            mask->setTouchEnabled(true);
            // While a notice is shown the mask takes the touches that fall on it, keeping them
            // from the controls beneath.
            mask->setSwallowTouches(true);
        }
    }
    // Written for an empty notice too, which wipes the previous text.
    setText("lbl_5z", notice);
}

// Combines two sources: the kind comes from the chosen category, the info text and type id from
// the product row. It shows nothing when the row is gone, the category gave no kind, or the kind
// has no tip.
void PanelCompose::showMaterialTip(int64_t row) {
    const nlohmann::json* entry = at(m_products, row);
    if (!entry || !m_equipType)
        return;
    const std::optional<int32_t> typeId = composeTypeId(*entry);
    auto tip = materialTip(*m_equipType, text(*entry, "info"), typeId ? ItemConfig.GetConfig(*typeId) : nullptr);
    if (!tip)
        return;
    NetClient.dispatchEvent(NotifyEvent(
        Notify::EVENT_SHOW_TIPS,
        {{"str", kComposeTipKey}, {"tipsdata", {{"level", tip->level}, {"desp", tip->desp}, {"icon", tip->icon}}}}));
}

void PanelCompose::startCompose(int64_t row) {
    const nlohmann::json* entry = at(m_products, row);
    if (!entry)
        return;
    // Starts as null and is sent that way when the entry has no integer id; the request goes out
    // regardless.
    nlohmann::ordered_json id = nullptr;
    if (auto n = integer(*entry, "id"))
        id = *n;
    // Tab and page are those current at the tap, and the two flags carry the state of btnOneKey
    // and btnOneKey1 in that order.
    send("startCom",
         {{"id", id}, {"tab", m_tabIndex}, {"page", m_pageIndex}, {"flag1", m_openYunTie}, {"flag2", m_openVcion}});
}

// The reference leads to m_openYunTie or m_openVcion, so the flip is what startCompose sends
// later. It happens before the highlight is set, so the button shows the new state.
void PanelCompose::toggle(bool& flag, const std::string& button) {
    flag = !flag;
    if (auto box = find<host::Button>(button))
        box->setHighlighted(flag);
}
