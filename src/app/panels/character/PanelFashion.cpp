/*
 * Shows the worn equipment, layered look pictures, attributes and bars of the own character,
 * beside two further pages run by FashionPage objects. initView loads the root, hands PagedPanel
 * the callbacks that build and set up the three pages, then wires the buttons and draws looks and
 * slots; onScreenOpen picks the starting tab from the record. Values are read from NetClient and
 * the main role at the time of drawing, and events call the matching update method again.
 * m_looksShown and m_lastLook carry the state of the pictures between redraws and late picture
 * loads.
 */
#include "app/panels/character/PanelFashion.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/PlayAudio.h"
#include "app/init.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/character/PanelAvatarnew.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/LatePicture.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "host/TextAtlas.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr const char* kFashionRoleLayout = "uilayout/PanelFashion_role.uif";
constexpr const char* kFashionCellPrefix = "equip_";
constexpr const char* kFashionWingEffect = "wingEffect";

// The place in the array gives the cell number, passed as i + 1 to WornSlots::cellName: the weapon
// row is number 1 and the TAOZ2 row number 26. Reordering rows puts items into other cells.
constexpr std::array<WornSlotRow, 26> kFashionEquipInfo{{
    {Const::ITEM_WEAPON_POSITION, {}, Const::EQUIP_TAG::WEAPON, false, {}},
    {Const::ITEM_CLOTH_POSITION, {}, Const::EQUIP_TAG::CLOTH, false, {}},
    {Const::ITEM_GLOVE1_POSITION, {}, Const::EQUIP_TAG::GLOVE, false, {}},
    {Const::ITEM_RING1_POSITION, {}, Const::EQUIP_TAG::RING, false, {}},
    {Const::ITEM_BOOT_POSITION, {}, Const::EQUIP_TAG::BOOT, false, {}},
    {Const::ITEM_HAT_POSITION, {}, Const::EQUIP_TAG::HAT, false, {}},
    {Const::ITEM_NICKLACE_POSITION, {}, Const::EQUIP_TAG::NECKLACE, false, {}},
    {Const::ITEM_GLOVE2_POSITION, {}, Const::EQUIP_TAG::GLOVE, false, {}},
    {Const::ITEM_RING2_POSITION, {}, Const::EQUIP_TAG::RING, false, {}},
    {Const::ITEM_BELT_POSITION, {}, Const::EQUIP_TAG::BELT, false, {}},
    {Const::ITEM_JADE_PENDANT_POSITION, {}, {}, true, {}},
    {Const::ITEM_SHIELD_POSITION, {}, {}, true, {}},
    {Const::ITEM_MIRROR_ARMOUR_POSITION, {}, {}, false, {}},
    {Const::ITEM_FACE_CLOTH_POSITION, {}, {}, false, {}},
    {Const::ITEM_DRAGON_HEART_POSITION, {}, {}, true, {}},
    {Const::ITEM_WOLFANG_POSITION, {}, {}, true, {}},
    {Const::ITEM_DRAGON_BONE_POSITION, {}, {}, false, {}},
    {Const::ITEM_CATILLA_POSITION, {}, {}, false, {}},
    {Const::ITEM_TEJIE1_POSITION, {}, Const::EQUIP_TAG::TEJIE1, false, {}},
    {Const::ITEM_TEJIE2_POSITION, {}, Const::EQUIP_TAG::TEJIE2, false, {}},
    {Const::ITEM_LUNHUI_POSITION, {}, Const::EQUIP_TAG::LUNHUI, false, {}},
    {Const::ITEM_DOULI_POSITION, {}, Const::EQUIP_TAG::DOULI, false, {}},
    {Const::ITEM_DUNPAI_POSITION, {}, Const::EQUIP_TAG::DUNPAI, false, {}},
    {Const::ITEM_TAOZ_POSITION, {}, {}, false, {}},
    {Const::ITEM_TAOZ1_POSITION, {}, {}, false, {}},
    {Const::ITEM_TAOZ2_POSITION, {}, {}, false, {}},
}};

// The five look pictures in drawing order; the first four follow showInnerLooks.
struct FashionLookPlace {
    const char* name;
    float x, y, scale;
};
constexpr std::array<FashionLookPlace, 5> kFashionLooks{{
    {"img_wing", 260, 135, 1.75f},
    {"img_role", 255, 240, 1},
    {"img_weapon", 266, 292, 1},
    {"img_douli", 274, 430, 1},
    {"img_dunpai", 320, 250, 1},
}};
// These values index kFashionLooks, from 0 for the wing to 4 for img_dunpai, so both orders have
// to change together. m_lastLook counts from kLookBody instead and has no entry for the wing.
enum FashionLookIndex : std::size_t { kLookWing, kLookBody, kLookWeapon, kLookDouli, kLookDunpai };

// Without a main role the result is an empty value, which lets the callers' defaults apply, such
// as 0 in fashionNetInt.
core::Value fashionNet(int index) {
    auto me = game::GetMainRole();
    return me ? me->NetAttr(index) : core::Value{};
}

int64_t fashionNetInt(int index) {
    return core::toInt(fashionNet(index), 0);
}

// A value that has not arrived is written as 0, so the attribute list has no blank entries.
std::string fashionNumber(const std::optional<int64_t>& v) {
    return util::numberText(v.value_or(0));
}

host::WidgetPtr fashionFind(const host::NodePtr& root, const std::string& name) {
    return HudPart::find<host::Widget>(root, name);
}

// The cell comes by reference but HudPart::find needs a shared pointer, hence shared_from_this. A
// cell without that label is left alone.
void fashionSetText(host::Widget& cell, const char* name, const std::string& value) {
    if (auto label = HudPart::find<host::Text>(cell.shared_from_this(), name))
        label->setString(value);
}

} // namespace

// The order is the tab order: 1 opens role, 2 fashion and 3 zuoqi. The keys have to equal those
// registered with PagedPanel in initView, because showPanelPage passes them to show.
const std::vector<std::string>& PanelFashion::pageKeys() {
    static const std::vector<std::string> keys{"role", "fashion", "zuoqi"};
    return keys;
}

WornSlotTable PanelFashion::equipInfo() {
    return kFashionEquipInfo;
}

// The configuration is asked for only when an item lies at the position. No item, no configuration
// or a grade of 0 or less gives the plain halo; otherwise the effect id is the grade plus
// kHaloBanner.
int PanelFashion::haloOf(int32_t pos) {
    const ItemCfg* cfg = NetClient.getNetItem(pos) ? NetClient.getItemCfgByPos(pos) : nullptr;
    if (!cfg || cfg->Banner <= 0)
        return kHaloPlain;
    // A grade past any effect id the table could hold keeps the plain halo.
    if (cfg->Banner > std::numeric_limits<int>::max() - kHaloBanner)
        return kHaloPlain;
    return cfg->Banner + kHaloBanner;
}

// Builds finished texts from the values of this moment, so later changes to the character do not
// alter rows already made. The PK value comes from the main role's attributes, the other live
// values from mCharacter.
std::vector<PanelFashion::Row> PanelFashion::attrRows() {
    const NetCharacter& c = NetClient.mCharacter;
    // Each end falls back to 0 by itself: a missing low with a high of 12 reads "0 - 12".
    const auto range = [](const std::optional<int64_t>& low, const std::optional<int64_t>& high) {
        return fashionNumber(low) + " - " + fashionNumber(high);
    };
    // Recovery of inner power and HP and the critical-damage reduction come in no message: they read 0.
    return {
        {"物   攻：", range(c.mDC, c.mMaxDC)},
        {"物   防：", range(c.mAC, c.mMaxAC)},
        {"魔   防：", range(c.mMAC, c.mMaxMAC)},
        {"准   确：", fashionNumber(c.mAccuracy)},
        {"闪   避：", fashionNumber(c.mDodge)},
        {"神圣伤害：", fashionNumber(c.holyDam)},
        {"暴击概率：", PanelAvatarnew::plainPercent(c.critProb.value_or(0))},
        {"暴击伤害：", fashionNumber(c.critPoint)},
        {"韧   性：", fashionNumber(c.tenacity)},
        {"幸   运：", fashionNumber(c.mLuck)},
        {"PK   值：", util::numberText(fashionNetInt(Const::net_pkvalue))},
        {"内功恢复：", "0"},
        {"生命恢复：", "0"},
        {"暴击免伤：", "0"},
    };
}

std::vector<std::string> PanelFashion::attrDespLines() {
    return {
        "<font color=#ffd700>属性说明</font>",
        "物攻、物防、魔防：装备与等级提供的下限 - 上限",
        "准确：提高命中目标的几率；闪避：降低被命中的几率",
        "神圣伤害：无视防御的额外伤害",
        "暴击概率与暴击伤害：暴击出现的几率与暴击时的额外伤害",
        "韧性：降低受到暴击的几率",
        "幸运：提高攻击取到上限的几率",
        "PK值：击杀其他玩家后增加，过高时名字变红",
    };
}

// Registers one handler per push type. The page pointers are read when a push arrives, not here,
// since buildLookPage makes the pages later; a push for a page that is not built yet is skipped.
PanelFashion::PanelFashion() : ScriptPanel({kKey, kPath, {"PanelFashion", "PanelZuoqi", "Zuoqi"}}) {
    for (const std::string& type : pushTypes())
        onBody(type, [this, type](const nlohmann::json& body) {
            for (FashionPage* page : {m_fashion.get(), m_zuoqi.get()})
                if (page)
                    page->onPush(type, body);
        });
}

PanelFashion::~PanelFashion() = default;

// Gathers what a look page needs from its screen. Root, selected row and the handle to m_pages are
// taken as they stand now, so initView must have set them before a frame is made.
FashionPage::Frame PanelFashion::pageFrame() {
    FashionPage::Frame f;
    // A page's callback can run after the screen is gone. The weak handle expires with m_alive,
    // and testing it first keeps the lambda from using a dangling this.
    std::weak_ptr<int> alive = m_alive;
    f.send = [this, alive](const std::string& path, std::string_view action, const nlohmann::ordered_json& fields) {
        if (alive.lock())
            sendTo(path, action, fields);
    };
    // Held weakly so that a page does not keep the PagedPanel alive; once the panel is gone the
    // current key reads as empty.
    std::weak_ptr<PagedPanel> pages = m_pages;
    f.currentKey = [pages]() -> std::string {
        auto p = pages.lock();
        return p ? p->current() : std::string();
    };
    f.screenRoot = m_root;
    f.selectedRow = m_selectedRow;
    return f;
}

// slot refers to the member itself, so the new page object replaces the former one and is owned by
// the screen. If make returns null the member stays null, and the init and open callbacks then do
// nothing.
host::WidgetPtr PanelFashion::buildLookPage(FashionPage::Kind kind) {
    auto& slot = kind == FashionPage::Kind::Fashion ? m_fashion : m_zuoqi;
    slot = FashionPage::make(kind, pageFrame());
    return slot ? slot->root() : nullptr;
}

host::WidgetPtr PanelFashion::initView(const NotifyEvent& record) {
    (void)record;
    m_root = loadView();
    if (!m_root)
        return nullptr;
    // The role layout belongs to the screen's root, not to the page PagedPanel builds. The
    // equipment and look methods search inside it, and updateInnerLooks and updateEquips return at
    // once when it is null.
    m_roleLayout = fashionFind(m_root, "roleLayout");

    std::vector<PagedPanel::Page> pages;
    pages.push_back({"role", [this] { return buildRolePage(); }, [this](host::Widget& p) { initPageRole(p); }, {}});
    // kind is copied into each lambda because the loop variable changes. The page object does not
    // exist when these callbacks are made, so they look it up through lookPage each time they run.
    for (auto kind : {FashionPage::Kind::Fashion, FashionPage::Kind::Zuoqi})
        pages.push_back({FashionPage::key(kind), [this, kind] { return buildLookPage(kind); },
                         [this, kind](host::Widget&) {
                             if (FashionPage* p = lookPage(kind))
                                 p->init();
                         },
                         [this, kind](host::Widget&) {
                             if (FashionPage* p = lookPage(kind))
                                 p->open();
                         }});
    m_pages = std::make_shared<PagedPanel>(m_root, std::move(pages));

    // The backdrop, behind everything in its holder.
    if (auto holder = fashionFind(m_root, "bg_wai")) {
        // Holder and picture share the name bg_wai: the search from the root gave the holder, and
        // this test looks for the picture among its children before making one. asyncload then
        // addresses the picture by parent and name.
        if (!holder->getChildByName("bg_wai")) {
            auto bg = host::ImageView::create();
            bg->setName("bg_wai");
            bg->setPosition(500, 290);
            holder->addChild(bg);
        }
        util::asyncload(holder, "bg_wai", "needload/bg_max2.png");
    }

    if (auto tab = HudPart::find<UITab>(m_root, "box_tab")) {
        tab->setTabRes("tab2_nor", "tab2_sel");
        tab->setItemMargin(10);
        if (auto bar = tab->getParent())
            bar->setLocalZOrder(10);
        tab->addTabEventListener([this](host::Button& sender) { pushTabButtons(sender.getTag()); });
    }

    // asyncload wants the parent and the child's name, so each widget is found first just to reach
    // its parent. One that is missing or has no parent is passed over.
    for (const auto& [name, file] : {std::pair{"page_role_bg", "needload/PanelAvatar/img_ditu2.png"},
                                     std::pair{"box_xz_equips", "needload/PanelAvatar/img_ditu7.png"},
                                     std::pair{"box_lb_equips", "needload/PanelAvatar/img_ditu8.png"},
                                     std::pair{"box_cs_equips", "needload/PanelAvatar/img_ditu10.png"}})
        if (auto w = fashionFind(m_root, name); w && w->getParent())
            util::asyncload(w->getParent()->shared_from_this(), name, file);

    if (auto role = fashionFind(m_roleLayout, "box_role"))
        role->setVisible(true);

    // Pairs each look button with the box it opens. Only sq_look keeps the look pictures on; the
    // other three boxes are shown without them.
    const std::pair<const char*, const char*> views[] = {{"sq_look", "box_vice_equips"},
                                                         {"xz_look", "box_xz_equips"},
                                                         {"lb_look", "box_lb_equips"},
                                                         {"cs_look", "box_cs_equips"}};
    for (const auto& [button, box] : views)
        if (auto b = fashionFind(m_roleLayout, button))
            GameEvent::addClickEventListener(b, [this, box = box, looks = button == std::string_view("sq_look")](
                                                    host::Widget&) { showView(box, looks); });
    if (auto sw = HudPart::find<host::Button>(m_roleLayout, "btn_switch_equips")) {
        sw->setPressedActionEnabled(true);
        // The flag alone decides which set is shown; applyEquipSet brings the widgets into line
        // with it, so the two lines have to stay in this order.
        GameEvent::addClickEventListener(sw, [this](host::Widget&) {
            m_showMainEquips = !m_showMainEquips;
            applyEquipSet();
        });
    }

    // The attribute rows stay as they are now while the screen is open.
    *m_attrs = attrRows();
    m_showMainEquips = true;
    // updateInnerLooks creates the picture widgets, so it has to run before applyEquipSet, which
    // shows them through showInnerLooks.
    updateInnerLooks();
    updateEquips();
    applyEquipSet();

    const std::string guild = core::toText(fashionNet(Const::net_guild_name));
    setText("lbl_guild_name", guild.empty() ? std::string("暂无行会") : guild);
    setText("lbl_role_name", core::toText(fashionNet(Const::net_name)));
    // The default of -1 lies outside the job range, so a missing role or attribute picks no
    // picture and no voice.
    const int64_t job = core::toInt(fashionNet(Const::net_job), -1);
    static constexpr std::array<std::pair<const char*, const char*>, 3> kJobs{{
        {"img_role_zhan", "sound/manWarrior_a.mp3"},
        {"img_role_fa", "sound/manMage_a.mp3"},
        {"img_role_dao", "sound/manMtaoist_a.mp3"},
    }};
    // Jobs 100 to 102 map to entries 0 to 2: job 101 gives index 1, which loads img_role_fa and
    // plays manMage_a. Other values would index past the table and are passed over.
    if (job >= 100 && job <= 102) {
        const auto& [frame, voice] = kJobs[static_cast<std::size_t>(job - 100)];
        if (auto img = HudPart::find<host::ImageView>(m_roleLayout, "img_Job"))
            img->loadTexture(frame, host::TextureResType::Plist);
        PlayAudio::play(voice);
    }

    NetClient.proxy(m_root).addEventListener(std::string(Notify::EVENT_AVATAR_CHANGE),
                                             [this](const NotifyEvent&) { updateInnerLooks(); });
    return m_root;
}

void PanelFashion::onScreenOpen(const NotifyEvent& record) {
    const nlohmann::json& f = record.fields;
    // An absent key, a null value and a record that is not an object are treated alike: no field.
    const auto field = [&f](const char* key) -> const nlohmann::json* {
        if (!f.is_object())
            return nullptr;
        auto it = f.find(key);
        return it == f.end() || it->is_null() ? nullptr : &*it;
    };
    const nlohmann::json* tab = field("tab");
    const nlohmann::json* index = field("index");
    // The range is tested before the cast, because converting a double that does not fit int64_t
    // is undefined. The cast drops a fraction, so 2.7 becomes 2.
    const auto number = [](const nlohmann::json* v) -> std::optional<int64_t> {
        const auto n = v ? ScriptPanel::numberOnly(*v) : std::nullopt;
        if (!n)
            return std::nullopt;
        const double d = *n;
        if (d < -1e9 || d > 1e9)
            return std::nullopt;
        return static_cast<int64_t>(d);
    };
    // The recycle view this record may name is not part of the screen: only its tab counts.
    std::optional<int64_t> choice;
    // With mParam and tab both present, tab alone decides, and one that is not a number leaves the
    // page as it is. In the other cases a numeric tab wins, then a numeric index, then page 1: a
    // record with only index = 3 chooses 3.
    if (field("mParam") && tab)
        choice = number(tab);
    else if (number(tab))
        choice = number(tab);
    else if (number(index))
        choice = number(index);
    else
        choice = 1;
    if (!choice)
        return;
    // With a tab bar, a number outside its tabs is ignored. Without one the page is shown
    // directly, and showPanelPage checks the range itself.
    if (auto bar = HudPart::find<UITab>(m_root, "box_tab")) {
        if (*choice >= 1 && *choice <= static_cast<int64_t>(bar->getTabs().size()))
            bar->setSelectedTab(static_cast<int>(*choice));
    } else {
        showPanelPage(*choice);
    }
}

void PanelFashion::pushTabButtons(int64_t tag) {
    showPanelPage(tag);
}

// Takes a page number counted from 1: 3 becomes keys[2], zuoqi. When the number is out of range or
// show refuses the page, the method returns before touching the role layout, so that layout keeps
// matching the page on display.
void PanelFashion::showPanelPage(int64_t index) {
    const auto& keys = pageKeys();
    if (index < 1 || index > static_cast<int64_t>(keys.size()) || !m_pages)
        return;
    const std::string& key = keys[static_cast<std::size_t>(index - 1)];
    if (!m_pages->show(key))
        return;
    // The role layout is not one of the paged widgets, so PagedPanel does not hide it and it has
    // to be switched here.
    if (m_roleLayout)
        m_roleLayout->setVisible(key == "role");
}

std::string PanelFashion::currentPage() const {
    return m_pages ? m_pages->current() : std::string();
}

host::WidgetPtr PanelFashion::pageRoot(const std::string& key) const {
    return m_pages ? m_pages->page(key) : nullptr;
}

// Null until buildLookPage has made the page, so callers test the result.
FashionPage* PanelFashion::lookPage(FashionPage::Kind kind) const {
    return kind == FashionPage::Kind::Fashion ? m_fashion.get() : m_zuoqi.get();
}

// Brings button picture, boxes and looks into line with m_showMainEquips. The main set closes
// every box of the second set, while the second set opens on box_vice_equips whichever box was
// open before.
void PanelFashion::applyEquipSet() {
    const auto show = [this](const char* name, bool visible) {
        if (auto w = fashionFind(m_roleLayout, name))
            w->setVisible(visible);
    };
    auto sw = HudPart::find<host::Button>(m_roleLayout, "btn_switch_equips");
    if (m_showMainEquips) {
        if (sw)
            sw->loadTextureNormal("btn_role_fu", host::TextureResType::Plist);
        show("box_main_equips", true);
        for (const char* name : {"box_vice_equips", "box_xz_equips", "box_lb_equips", "box_cs_equips", "ts_panel"})
            show(name, false);
        showInnerLooks(true);
    } else {
        if (sw)
            sw->loadTextureNormal("btn_role_zhu", host::TextureResType::Plist);
        // The looks need no call in this branch: applying the main set turned them on, and
        // showView does nothing while the main box is visible.
        show("box_vice_equips", true);
        show("ts_panel", true);
        show("box_main_equips", false);
    }
    if (auto role = fashionFind(m_roleLayout, "box_role"))
        role->setLocalZOrder(4);
}

// Shows one box of the second set after hiding all four. It returns early while the main box is
// visible, so the look buttons have no effect on the main set.
void PanelFashion::showView(const char* box, bool looks) {
    auto main = fashionFind(m_roleLayout, "box_main_equips");
    if (main && main->isVisible())
        return;
    for (const char* name : {"box_cs_equips", "box_vice_equips", "box_xz_equips", "box_lb_equips"})
        if (auto w = fashionFind(m_roleLayout, name))
            w->setVisible(false);
    if (auto w = fashionFind(m_roleLayout, box))
        w->setVisible(true);
    showInnerLooks(looks);
}

void PanelFashion::showInnerLooks(bool visible) {
    // Remembered for pictures that finish loading later and for the wing in updateInnerLooks. The
    // list below leaves out img_dunpai, whose visibility is set by setLook alone.
    m_looksShown = visible;
    for (std::size_t i : {kLookBody, kLookWing, kLookWeapon, kLookDouli})
        if (auto w = fashionFind(m_roleLayout, kFashionLooks[i].name)) {
            // A bamboo hat or wing that has nothing to show stays hidden.
            const bool empty = (i == kLookDouli && !m_lastLook[kLookDouli - kLookBody]) ||
                               (i == kLookWing && !w->getChildByName(kFashionWingEffect));
            w->setVisible(visible && !empty);
        }
}

// Gives one look picture the image for an id, or empties it when there is no id. The wing does not
// come through here; updateInnerLooks draws it as an effect.
void PanelFashion::setLook(std::size_t which, const std::string& folder, std::optional<int64_t> id) {
    auto pic = HudPart::find<host::ImageView>(m_roleLayout, kFashionLooks[which].name);
    if (!pic)
        return;
    // The subtraction gives body 0, weapon 1, hat 2 and shield 3. Calling with kLookWing would
    // wrap the unsigned index far out of range.
    std::optional<int64_t>& last = m_lastLook[which - kLookBody];
    if (!id) {
        // The pending load is dropped first, or it could put its image back after the clearing.
        // Resetting last lets the same id load again when the piece is put back on.
        util::dropLatePicture(pic);
        pic->clearTexture();
        pic->setVisible(false);
        last.reset();
        return;
    }
    if (last == id)
        return;
    // Stored before the picture has loaded, so a second call with the same id does not start the
    // load twice.
    last = id;
    // Folder "cloth" with id 12 gives stateitem/cloth/12.png.
    const std::string path = "stateitem/" + folder + "/" + std::to_string(*id) + ".png";
    // A later id (or none) takes the picture while this one loads.
    util::loadLatePicture(pic, path, [this, which](host::Node& node, const std::string& p) {
        auto* image = dynamic_cast<host::ImageView*>(&node);
        if (!image)
            return;
        image->loadTexture(p);
        // Hat and shield are hidden when they have no id, so they are made visible again only once
        // the new image is in place. The hat obeys m_looksShown, the shield does not. Body and
        // weapon get an id on every path of updateInnerLooks and are not hidden by setLook.
        if (which == kLookDouli)
            image->setVisible(m_looksShown);
        else if (which == kLookDunpai)
            image->setVisible(true);
    });
}

void PanelFashion::updateInnerLooks() {
    if (!m_roleLayout)
        return;
    // Makes only the pictures that are not there yet, so the method can run again on each avatar
    // change without stacking widgets.
    for (std::size_t i = 0; i < kFashionLooks.size(); ++i) {
        const FashionLookPlace& s = kFashionLooks[i];
        if (fashionFind(m_roleLayout, s.name))
            continue;
        auto pic = host::ImageView::create();
        pic->setName(s.name);
        pic->setPosition(s.x, s.y);
        pic->setScale(s.scale);
        pic->setTouchEnabled(false);
        m_roleLayout->addChild(pic);
    }
    // A positive fashion id replaces the cloth picture and also takes away hat and shield,
    // whatever is worn in those positions. The weapon does not depend on it.
    const bool fashionWorn = fashionNetInt(Const::net_fashion) > 0;

    if (auto wing = fashionFind(m_roleLayout, kFashionLooks[kLookWing].name)) {
        const core::Value v = fashionNet(Const::net_wing);
        // No value at all removes the effect and hides the wing, whereas a value of 0 is still a
        // value and goes to the other branch.
        if (core::isNothing(v)) {
            if (auto img = std::dynamic_pointer_cast<host::ImageView>(wing))
                img->clearTexture();
            util::removeEffect(wing, kFashionWingEffect);
            wing->setVisible(false);
        } else {
            const int64_t id = core::toInt(v, 0);
            // The effect functions take an int, so an id that is negative or above the int range
            // becomes 0 instead of being cut to some other effect's number.
            const int effectId = id > 0 && id <= std::numeric_limits<int>::max() ? static_cast<int>(id) : 0;
            // An effect already on the wing is changed in place; adding again would put a second
            // child under the same name.
            if (!wing->getChildByName(kFashionWingEffect))
                util::addEffect(wing, kFashionWingEffect, AVATAR_RES::WING, effectId, util::OptionalPos{0.f, 0.f},
                                std::nullopt, true);
            else
                util::updateEffect(wing, kFashionWingEffect, effectId, AVATAR_RES::WING);
            // Asks for the effect child again, since the call above may not have produced one; a
            // wing without it stays hidden.
            wing->setVisible(m_looksShown && wing->getChildByName(kFashionWingEffect));
        }
    }

    // Gives an icon id only when the position holds an item and its type is configured. The empty
    // result makes the callers below fall through to their next choice.
    const auto iconAt = [](int32_t pos) -> std::optional<int64_t> {
        if (!NetClient.getNetItem(pos))
            return std::nullopt;
        const ItemCfg* cfg = NetClient.getItemCfgByPos(pos);
        return cfg ? std::optional<int64_t>(cfg->IconId) : std::nullopt;
    };

    if (fashionWorn)
        setLook(kLookBody, "fashion", fashionNetInt(Const::net_fashion));
    else if (auto cloth = iconAt(Const::ITEM_CLOTH_POSITION))
        setLook(kLookBody, "cloth", cloth);
    else
        setLook(kLookBody, "cloth", kBareBody);

    // The choice runs from the fashion weapon position to the ordinary weapon and then to the bare
    // picture for the gender. Only 200 selects the male one, so an unknown gender, read as 0,
    // takes the female one.
    if (auto fw = iconAt(Const::ITEM_FASHION_WEAPON_POSITION))
        setLook(kLookWeapon, "fashionweapon", fw);
    else if (auto w = iconAt(Const::ITEM_WEAPON_POSITION))
        setLook(kLookWeapon, "weapon", w);
    else
        setLook(kLookWeapon, "weapon", fashionNetInt(Const::net_gender) == 200 ? kBareWeaponMale : kBareWeaponFemale);

    setLook(kLookDouli, "douli", fashionWorn ? std::nullopt : iconAt(Const::ITEM_DOULI_POSITION));
    setLook(kLookDunpai, "dunpai", fashionWorn ? std::nullopt : iconAt(Const::ITEM_DUNPAI_POSITION));
}

void PanelFashion::updateEquips() {
    if (!m_roleLayout)
        return;
    WornSlotOptions o;
    o.cellPrefix = kFashionCellPrefix;
    o.tipsType = Const::TIPS_TYPE::GENERAL;
    o.showEquipFlag = true;
    for (std::size_t i = 0; i < kFashionEquipInfo.size(); ++i) {
        auto cell = fashionFind(m_roleLayout, WornSlots::cellName(kFashionEquipInfo[i], i + 1, o));
        if (!cell)
            continue;
        // The table is constant, so a copy of the row takes the halo, which depends on the item
        // worn at this moment. An empty position gets kHaloPlain from haloOf.
        WornSlotRow row = kFashionEquipInfo[i];
        row.halo = WornHalo{haloOf(row.pos), {32, 32}};
        WornSlots::bindCell(cell, row, o);
    }
}

host::WidgetPtr PanelFashion::buildRolePage() {
    return UILayoutLoader::load(kFashionRoleLayout);
}

void PanelFashion::initPageRole(host::Widget& page) {
    auto root = page.shared_from_this();
    // The handles are locked at each use, so an event that comes after a bar or the list is gone
    // does nothing.
    m_barHp = HudPart::find<UILoadingBar>(root, "bar_hp");
    m_barMp = HudPart::find<UILoadingBar>(root, "bar_mp");
    m_barPower = HudPart::find<UILoadingBar>(root, "bar_power");
    m_listAttr = HudPart::find<UITableView>(root, "listAttr");
    if (auto down = fashionFind(root, "downbtn"))
        down->setRotation(180);

    bindHoldTips(fashionFind(root, "btn_attr_desc"), attrDespLines());

    if (auto point =
            util::addEffect(root, "pointEffect", AVATAR_RES::EFFECT, kPointEffect, util::OptionalPos{680.f, 28.f}))
        point->setScale(1.5f);

    if (auto plate = fashionFind(root, "Image_2")) {
        // The sheet is cut into glyphs of 20 by 32 pixels, the first standing for the character 0
        // and the rest following in code order.
        auto digits = host::TextAtlas::create("", "fonts/www.png", 20, 32, U'0');
        digits->setName("fightPoint");
        digits->setScale(1.25f);
        digits->setAnchorPoint({0, 0.5f});
        digits->setPosition(85, 20);
        plate->addChild(digits);
        // One round fades out for 0.8 seconds and in for 0.8, so the number pulses every 1.6
        // seconds for as long as the widget lives.
        digits->runAction(host::RepeatForever::create(
            host::Sequence::create({host::FadeOut::create(0.8), host::FadeIn::create(0.8)})));
        m_fightPoint = digits;
    }
    // Has to come after m_fightPoint is set, because showFightPoint writes through that handle and
    // does nothing without it.
    showFightPoint();

    for (const auto& bar : {m_barHp, m_barMp, m_barPower})
        if (auto b = bar.lock()) {
            b->setFontSize(14);
            b->enableOutline(host::Color4B{0, 0, 0, 255}, 1);
        }
    // The first fill sets the bars directly instead of animating them, and it is also the call
    // that gives the power bar its starting value.
    updateHpMp(false);

    updateAvatarAttr();

    if (auto up = fashionFind(root, "upbtn"))
        GameEvent::addClickEventListener(up, [this](host::Widget&) {
            if (auto list = m_listAttr.lock())
                list->moveToNextItem();
        });
    if (auto down = fashionFind(root, "downbtn"))
        GameEvent::addClickEventListener(down, [this](host::Widget&) {
            if (auto list = m_listAttr.lock())
                list->moveToPreItem();
        });

    NetClient.proxy(root)
        .addEventListener(std::string(Notify::EVENT_SELF_HPMP_CHANGE), [this](const NotifyEvent&) { updateHpMp(true); })
        .addEventListener(std::string(Notify::EVENT_INNERPOWER_CHANGE), [this](const NotifyEvent&) {
            updateInnerPower();
            // The fight number is written again only with this event; an HP or MP change leaves it
            // as it is.
            showFightPoint();
        });
}

void PanelFashion::showFightPoint() {
    if (auto digits = std::dynamic_pointer_cast<host::TextAtlas>(m_fightPoint.lock()))
        digits->setString(util::numberText(NetClient.mCharacter.mFightPoint.value_or(0)));
}

void PanelFashion::updateHpMp(bool animate) {
    // value and max are attribute indices, not amounts: the HP call passes net_hp and net_maxhp,
    // and both numbers are read from the main role here. With no role both read 0.
    const auto fill = [animate](const std::weak_ptr<UILoadingBar>& weak, int value, int max) {
        auto bar = weak.lock();
        if (!bar)
            return;
        const double v = static_cast<double>(fashionNetInt(value));
        const double m = static_cast<double>(fashionNetInt(max));
        if (animate)
            bar->setPercentWithAnimation(v, m);
        else
            bar->setPercent(v, m);
    };
    fill(m_barHp, Const::net_hp, Const::net_maxhp);
    fill(m_barMp, Const::net_mp, Const::net_maxmp);
    // Later power changes arrive with their own event and go through updateInnerPower, so an
    // animated HP or MP update leaves this bar alone.
    if (!animate)
        fill(m_barPower, Const::net_power, Const::net_maxpower);
}

void PanelFashion::updateInnerPower() {
    if (auto bar = m_barPower.lock())
        bar->setPercentWithAnimation(static_cast<double>(fashionNetInt(Const::net_power)),
                                     static_cast<double>(fashionNetInt(Const::net_maxpower)));
}

void PanelFashion::updateAvatarAttr() {
    auto list = m_listAttr.lock();
    if (!list)
        return;
    list->setSliderVisible(false);
    // The callback holds its own shared pointer to the rows, so they stay alive for as long as the
    // list can still ask for a cell.
    auto rows = m_attrs;
    reloadList(*list, static_cast<int64_t>(rows->size()), [rows](host::Widget& cell, int64_t k) {
        // Cells are numbered from 1: with the fourteen rows of attrRows, k = 1 reads element 0 and
        // k = 14 element 13. A number outside that range leaves the cell untouched.
        if (k < 1 || k > static_cast<int64_t>(rows->size()))
            return;
        const Row& r = (*rows)[static_cast<std::size_t>(k - 1)];
        fashionSetText(cell, "lbl_name", r.label);
        fashionSetText(cell, "lbl_value", r.value);
    });
}
