/*
 * Lays out the function buttons in a four-column scrolling grid and turns a tap on any button into
 * an event or a server request chosen by the button's name. initView loads the layout and binds
 * the side buttons, while the grid waits for onPanelOpen. The grid is kept between openings and
 * built again only for a fresh layout or when NetClient.menuChange is set. Grid and side buttons
 * share one handler, pushMenuButton.
 */
#include "app/panels/skills/PanelMenu.h"

#include "app/Notify.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/ScrollView.h"
#include "host/Text.h"

#include <nlohmann/json.hpp>

namespace {

constexpr int kColumns = 4;

const std::string& captionOf(const std::string& name) {
    // A static, because the function returns a reference: a name found in neither table yields
    // this lasting empty string.
    static const std::string none;
    for (const auto* list : {&PanelMenu::menuTable(), &PanelMenu::sideButtons()})
        for (const auto& e : *list)
            if (e.name == name)
                return e.caption;
    return none;
}

// Only the presence of the name as a key under "menu" counts, not its value. Until that object has
// arrived, every entry is locked.
bool isUnlocked(const std::string& name) {
    auto menu = NetClient.m_func.find("menu");
    return menu != NetClient.m_func.end() && menu->is_object() && menu->contains(name);
}

// The name is read from the sender at the tap, so a button must carry its entry's name by then.
void bindButton(const host::WidgetPtr& button) {
    UIRedPoint::addUIPoint(
        button, [](host::Widget& sender, host::TouchEventType) { PanelMenu::pushMenuButton(sender.getName()); });
}

} // namespace

const std::vector<PanelMenu::Entry>& PanelMenu::menuTable() {
    static const std::vector<Entry> table = {
        {"menu_mail", "邮件"},    {"btn_main_rank", "排行"}, {"menu_gongxun", "功勋"},   {"menu_duanzao", "锻造"},
        {"menu_huwei", "护卫"},   {"menu_fabao", "法宝"},    {"menu_cheng", "称号"},     {"menu_depot", "仓库"},
        {"menu_skill", "技能"},   {"menu_team", "组队"},     {"menu_shenjiang", "神将"}, {"menu_friend", "好友"},
        {"menu_recycle", "回收"}, {"menu_furnace", "熔炉"},  {"menu_guild", "帮会"},     {"main_achieve", "成就"},
        {"menu_wing", "翅膀"},    {"menu_official", "官印"},
    };
    return table;
}

const std::vector<PanelMenu::Entry>& PanelMenu::sideButtons() {
    static const std::vector<Entry> side = {{"menu_back", "返回"},   {"menu_store", "商城"}, {"menu_set", "设置"},
                                            {"menu_avatar", "角色"}, {"menu_equip", "装备"}, {"menu_bag", "背包"}};
    return side;
}

host::WidgetPtr PanelMenu::initView(const NotifyEvent& record) {
    (void)record;
    m_entries.clear();
    // The freshly loaded layout has none of the grid's buttons yet, so the next buildGrid must run
    // even when menuChange is false.
    m_firstBuild = true;
    m_root = UILayoutLoader::load(kLayout);
    if (!m_root)
        return nullptr;
    m_root->setTouchEnabled(true);
    for (const auto& side : sideButtons())
        if (auto b = std::dynamic_pointer_cast<host::Widget>(m_root->findByName(side.name)))
            bindButton(b);
    return m_root;
}

void PanelMenu::onPanelOpen(const NotifyEvent& record) {
    (void)record;
    buildGrid();
}

void PanelMenu::buildGrid() {
    m_entries.clear();
    if (!m_firstBuild && !NetClient.menuChange)
        return;
    m_firstBuild = false;
    NetClient.menuChange = false;
    auto box = std::dynamic_pointer_cast<host::ScrollView>(m_root ? m_root->findByName("menuBox") : nullptr);
    if (!box)
        return;
    box->removeAllChildren();
    std::vector<Entry> locked;
    // Taken by value: the unlocked mark goes on the copy and the shared table stays as it is.
    for (Entry e : menuTable()) {
        e.unlocked = isUnlocked(e.name);
        (e.unlocked ? m_entries : locked).push_back(e);
    }
    // Both groups keep the table order within themselves.
    m_entries.insert(m_entries.end(), locked.begin(), locked.end());
    // Rounded up, so a part-filled last row counts: 18 entries give (18 + 3) / 4 = 5 rows.
    const int rows = (static_cast<int>(m_entries.size()) + kColumns - 1) / kColumns;
    const host::Size view = box->getContentSize();
    // One view height holds three rows; 5 rows make the inner container 5/3 of the view.
    box->setInnerContainerSize({view.width, view.height * static_cast<float>(rows) / 3});
    const float height = box->getInnerContainerSize().height;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        // Rows are placed down from the container's top, as y falls with the row: entry 5 has
        // column 1 and row 1, so x = 180 and y = height - 210.
        const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        auto b = host::Button::create("picicon/" + e.name + ".png", "picicon/" + e.name + "_sel.png");
        b->setScale9Enabled(true);
        b->setContentSize({119, 134});
        b->setName(e.name);
        b->setPosition(60 + static_cast<float>(column) * 120, height - 70 - static_cast<float>(row) * 140);
        box->addChild(b);
        if (!e.unlocked) {
            b->setBright(false);
            auto t = host::Text::create(std::to_string(e.level) + "级开放", "", 18);
            t->setName("lbl_open_level");
            t->setTextColor({200, 200, 200, 255});
            t->setPosition(55, 3);
            b->addChild(t);
        }
        bindButton(b);
        // After the shared handler: it keeps the touch switch as it found it.
        b->setTouchEnabled(e.unlocked);
    }
}

void PanelMenu::pushMenuButton(const std::string& name) {
    // The depot is asked for by a server request instead of an open event, and this tap is not
    // counted.
    if (name == "menu_depot") {
        NetClient.PushScriptTable(
            "gui.PanelBag.handlePanelData",
            nlohmann::ordered_json{{"actionid", "reqOpenDepot"}, {"params", nlohmann::json::object()}}.dump());
        return;
    }
    if (name == "menu_back") {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
        return;
    }
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", name}}));
    NetClient.PushScriptTable("count.onClientData", nlohmann::json{{"cmd", captionOf(name)}}.dump());
}
