/*
 * Runs a wardrobe of six kinds of look, one per tab: it lists a kind's catalogue, previews looks
 * on a figure and puts the chosen one on or takes it off. A tab sends its request; takeList stores
 * the reply in m_entries, and ckickFashionTab matches it with the items held, sorts it and fills
 * the table. A tapped row goes through pushSelectItem, which keeps the look in m_choice for the
 * wear button. An item change runs ckickFashionTab again, so rows and choice follow moved items.
 * Positions below 0 are worn slots; a look not held has position 0 and owned false.
 */
#include "app/panels/looks/PanelDress.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/panels/base/HoldHelp.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/Effects.h"
#include "app/util/Encoding.h"
#include "app/util/LatePicture.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/HostBindings.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

namespace {

constexpr const char* kDressBackground = "needload/bg_max2.png";
constexpr const char* kDressFigureBackdrop = "needload/PanelAvatar/img_ditu3.png";
constexpr const char* kDressRichKey = "PanelDress";
constexpr int kDressGenderMale = 200, kDressGenderFemale = 201;

// One kind of look, by tab (from 1).
struct DressKind {
    const char* page;      // page key
    const char* request;   // the tab's request action
    const char* reply;     // the catalogue reply's cmd
    int wornSlot;          // where a worn look of the kind lies
    const char* bonusName; // the bonus view's title
    const char* levelLabel;
    // The fields of the body Have reads; the kind's label is rewritten when both are there.
    const char *levelField, *bonusField;
};

// Tab n uses row n - 1. dressBonuses and kDressLevelTexts are indexed the same way, so the three
// tables must keep one order; a row moved in one alone would give a kind another kind's texts.
constexpr std::array<DressKind, PanelDress::kTabs> kDressKinds{{
    {"fashion", "freshFashion", "dress_fashion", Const::ITEM_FASHION_CLOTH_POSITION, "时装额外加成", "HaveYF", "YFLv",
     "YF"},
    {"weapon", "freshWeapon", "dress_weapon", Const::ITEM_FASHION_WEAPON_POSITION, "幻武额外加成", "HaveWQ", "WQLv",
     "WQ"},
    {"wing", "freshWing", "dress_wing", Const::ITEM_FASHION_WING_POSITION, "战旗额外加成", "HaveZQ", "ZQLv", "ZQ"},
    {"foot", "freshFoot", "dress_foot", Const::ITEM_SZZUJI_POSITION, "足迹额外加成", "HaveZJ", "ZJLv", "ZJ"},
    {"title", "freshTitle", "dress_title", Const::ITEM_SZCHENGHAO_POSITION, "称号额外加成", "HaveCH", "CHLv", "CH"},
    {"guanghuan", "freshGuanghuan", "dress_guanghuan", Const::ITEM_SZGUANGHUAN_POSITION, "光环额外加成", "HaveGH",
     "GHLv", "GH"},
}};

// A preview layer and where it stands.
struct DressLayer {
    const char* name;
    // playEffect finds a layer by this number, not by its place in the table.
    int tab; // the kind it shows
    float x, y;
    int z;
    float scale;
};

// Rows stand in drawing order, lowest z first, not in tab order: the weapon lies over the garment
// and the title over everything else.
constexpr std::array<DressLayer, PanelDress::kTabs> kDressPreviewLayers{{
    {"img_wing", 3, 285, 200, 1, 1.2f},
    {"img_foot", 4, 290, 140, 1, 1},
    {"img_guanghuan", 6, 280, 145, 1, 1},
    {PanelDress::kClothLayer, 1, 281, 260, 2, 0.75f},
    {PanelDress::kWeaponLayer, 2, 281, 260, 3, 0.75f},
    {"img_title", 5, 275, 240, 7, 1},
}};

// The bonus table of a kind as its view lists it.
struct DressBonus {
    const char* header;
    const char* attribute;
    std::vector<int> values; // by level from 1
    // Puts a "%" after each value; the fourth kind goes without it and lists flat amounts.
    bool percent;
};

// The rows hold vectors, so the table is built at the first call and shared from then on, unlike
// the constexpr tables around it.
const std::array<DressBonus, PanelDress::kTabs>& dressBonuses() {
    static const std::array<DressBonus, PanelDress::kTabs> table{{
        {"拥有越多，时装附加越强", "最大生命值", {5, 11, 18, 26, 35, 45, 56, 68, 82, 100}, true},
        {"拥有越多，幻武附加越强", "攻击力提升", {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}, true},
        {"拥有越多，战旗附加越强", "PK伤害提升", {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}, true},
        {"拥有越多，足迹附加越强",
         "真实伤害",
         {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500, 6000, 6500, 7000, 7500},
         false},
        {"拥有越多，称号附加越强", "防御力提升", {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}, true},
        {"拥有越多，光环附加越强", "PK伤害减免", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, true},
    }};
    return table;
}

// The text before the level and between level and bonus of each level label.
struct DressLevelText {
    const char *before, *between;
    bool percent;
};
constexpr std::array<DressLevelText, PanelDress::kTabs> kDressLevelTexts{{
    {"时装等级 Lv.", "    时装附加: 最大生命值 +", true},
    {"幻武等级 Lv.", "    幻武附加: 攻击力提升 +", true},
    {"战旗等级 Lv.", "    战旗附加: Pk伤害提升 +", true},
    {"足迹等级 Lv.", "    足迹附加: 真实伤害 +", false},
    {"称号等级 Lv.", "    称号附加: 防御力提升 +", true},
    {"光环等级 Lv.", "    光环附加: Pk伤害减免 +", true},
}};

// An item id as the catalogue gives it: a whole number within the item ids. A fraction or anything
// wider names no item, and so loads nothing.
std::optional<int32_t> dressWholeId(const nlohmann::json& entry) {
    const auto id = ScriptPanel::whole(entry, "id");
    // The range is checked before the cast: 3000000000 is a whole number but does not fit an
    // int32_t, and would turn into some other id.
    if (!id || *id <= 0 || *id > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*id);
}

// Where the player's copy of a look lies: a copy worn in the kind's slot wins, else the last copy
// met in position order; none when no copy is held.
std::optional<int32_t> dressHeldCopy(int32_t typeId, std::optional<int> wornSlot) {
    if (wornSlot)
        if (const NetItem* worn = NetClient.getNetItem(*wornSlot); worn && worn->mTypeID == typeId)
            return *wornSlot;
    std::optional<int32_t> last;
    // The walk does not stop at the first match, since a later copy replaces an earlier one:
    // copies at 4 and 12 give 12.
    for (const auto& [pos, item] : NetClient.mItems)
        if (item.mTypeID == typeId)
            last = pos;
    return last;
}

// Without a main role the gender is 0, which is neither 200 nor 201, so dressGarmentFolder names
// no folder and no fashion garment is drawn.
int64_t dressGender() {
    auto me = game::GetMainRole();
    return me ? core::toInt(me->NetAttr(Const::net_gender), 0) : 0;
}

// The folder of a fashion garment's picture for the player's gender; none for another gender.
std::optional<std::string> dressGarmentFolder() {
    const int64_t gender = dressGender();
    if (gender == kDressGenderMale)
        return std::string("fashion");
    if (gender == kDressGenderFemale)
        return std::string("fashionmiss");
    return std::nullopt;
}

// dressPicture("cloth", 5001) gives "vipassana/cloth/5001.png".
std::string dressPicture(const std::string& folder, int64_t id) {
    return "vipassana/" + folder + "/" + std::to_string(id) + ".png";
}

// Infinity and NaN are shown as 0; the product in showSkillTip can overflow to infinity even when
// both of its factors are finite.
std::string dressNumber(double v) {
    return util::numberText(std::isfinite(v) ? v : 0.0);
}

// A null root or a missing widget is passed over, so callers need not check that the layout has
// the name. dressSetText does the same, also for a widget that is no text.
void dressShow(const host::NodePtr& root, const char* name, bool shown) {
    if (auto n = root ? root->findByName(name) : nullptr)
        n->setVisible(shown);
}

void dressSetText(const host::NodePtr& root, const char* name, const std::string& value) {
    if (auto t = std::dynamic_pointer_cast<host::Text>(root ? root->findByName(name) : nullptr))
        t->setString(value);
}

} // namespace

// Turns a look id into the number of its effect, by a fixed offset or by id ranges, depending on
// the kind. An id outside them gives none, and the preview then stays as it is.
std::optional<int> PanelDress::effectOf(int tab, int64_t lookId) {
    // The sum is made in 64 bits and checked here before it is narrowed, so an id far too large
    // gives none instead of a wrapped number.
    const auto fits = [](int64_t e) { return e > 0 && e <= std::numeric_limits<int>::max(); };
    const auto within = [lookId](int64_t first, int64_t last) { return lookId >= first && lookId <= last; };
    int64_t effect = 0;
    switch (tab) {
    // Look 88191205 plays effect 5. Look 88191200 gives 0 and smaller ids give negative numbers,
    // which fits turns down. The test for lookId > 0 also keeps the subtraction from overflowing
    // on extreme negative ids.
    case 3:
        if (lookId > 0)
            effect = lookId - 88191200;
        break;
    case 4:
        // Look 88803000 plays effect 1.
        if (lookId > 0)
            effect = lookId - 88802999;
        break;
    case 5:
        // Effects go up in tens but with gaps: 88513204 gives 80040, 88513205 starts again at
        // 80080, 88513217 gives 80200, and the last look skips 80210.
        if (within(88513201, 88513204))
            effect = 80010 + (lookId - 88513201) * 10;
        else if (within(88513205, 88513217))
            effect = 80080 + (lookId - 88513205) * 10;
        else if (lookId == 88513218)
            effect = 80220;
        break;
    case 6:
        // Two runs of single steps: 88413209 gives 10109, and 88413210 starts the second run at
        // 10201.
        if (within(88413201, 88413209))
            effect = 10101 + (lookId - 88413201);
        else if (within(88413210, 88413215))
            effect = 10201 + (lookId - 88413210);
        break;
    // Tabs 1 and 2 end here without an effect; tryOnFashion draws them as still pictures.
    default:
        break;
    }
    return fits(effect) ? std::optional<int>(static_cast<int>(effect)) : std::nullopt;
}

std::string PanelDress::bonusText(int tab) {
    if (tab < 1 || tab > kTabs)
        return {};
    const DressBonus& b = dressBonuses()[static_cast<std::size_t>(tab - 1)];
    // Lines end in carriage returns; the rich label drops the "\r" and breaks at the "\n".
    std::string out = std::string("<font color=#ff0000>") + b.header + "</font>";
    // One line per level, the first value being level 1: the third line for tab 1 reads "Lv.3
    // 最大生命值 +18%".
    for (std::size_t i = 0; i < b.values.size(); ++i)
        out += "\r\n<font color=#2DFF00>Lv." + std::to_string(i + 1) + " " + b.attribute + " +" +
               std::to_string(b.values[i]) + (b.percent ? "%" : "") + "</font>";
    return out;
}

// levelText(1, "3", "18") gives "时装等级 Lv.3    时装附加: 最大生命值 +18%". Level and bonus arrive as
// finished text, and a tab out of range gives an empty string.
std::string PanelDress::levelText(int tab, const std::string& level, const std::string& bonus) {
    if (tab < 1 || tab > kTabs)
        return {};
    const DressLevelText& t = kDressLevelTexts[static_cast<std::size_t>(tab - 1)];
    return t.before + level + t.between + bonus + (t.percent ? "%" : "");
}

const std::vector<std::string>& PanelDress::wardrobeHelp() {
    static const std::vector<std::string> lines{
        "<font color=#E7BA52 size=20>       装扮说明</font>",
        "1.拥有装扮即可获得该装扮的属性",
        "2.选中装扮可以预览装扮款式，佩戴后可以改变角色外观",
        "3.同类装扮拥有越多，附加额外属性越强",
        "<font color=#2DFF00>4.拥有装扮，穿戴一次方可激活装备等级<font> ",
    };
    return lines;
}

const std::vector<std::string>& PanelDress::titleHelp() {
    static const std::vector<std::string> lines{
        "<br><br><font color=#E7BA52 size=20>       称号说明</font><br>",
        "1、获得称号即可增加属性，所有已获得的称号属性都会叠加。",
        "2、称号需要玩家手动卸下或者穿戴，穿戴称号会自动替换当前称号。",
        "3、称号可通过活动获得或者通过使用道具获得，部分称号是全服唯一，失去资格后将失去属性以及外观显示。",
    };
    return lines;
}

PanelDress::PanelDress() : ScriptPanel({kModule, kPath, {kListType, kModule}}) {
    // Each handler holds its own copy of tab, so a reply's kind comes from its cmd and not from
    // the tab that happens to be open.
    for (int tab = 1; tab <= kTabs; ++tab)
        on(kDressKinds[static_cast<std::size_t>(tab - 1)].reply,
           [this, tab](const nlohmann::json& body) { takeList(tab, body); });
    onBody(kModule, [this](const nlohmann::json& body) { Have(body); });
}

host::WidgetPtr PanelDress::initView(const NotifyEvent& record) {
    (void)record;
    // Everything tied to the last opening goes. m_listTab 0 means no list has come yet, and the
    // picture records must be empty because the new layers are: a remembered name would keep
    // drawPicture from loading it again.
    m_entries.clear();
    m_tab = 1;
    m_listTab = 0;
    m_selection.reset();
    m_choice.reset();
    m_skill.reset();
    m_clothFile.reset();
    m_weaponFile.reset();
    auto root = loadView();
    if (!root)
        return nullptr;

    util::loadLatePicture(find<host::ImageView>("bg_wai"), kDressBackground);
    if (auto backdrop = find("page_role_bg"); backdrop && backdrop->getParent())
        util::asyncload(backdrop->getParent()->shared_from_this(), "page_role_bg", kDressFigureBackdrop);

    // The list and its selection exist before the first tab asks for its kind.
    if (auto list = find<UITableView>("fashionList"))
        m_selection = std::make_unique<RowSelection>(list, [](host::Widget& cell, bool selected) {
            dressShow(cell.shared_from_this(), "img_selected", selected);
        });

    if (auto tab = find<UITab>("box_tab")) {
        tab->setTabRes("tab2_nor", "tab2_sel");
        tab->setItemMargin(20);
        // The bar's own binding plays nothing: a tapped tab clicks as a bridge-bound button does,
        // the opening's choice of the first tab does not.
        tab->addTabEventListener([this](host::Button& sender) {
            if (!m_openingTab && GameEvent::links.playEffect)
                GameEvent::links.playEffect("sound/click.mp3");
            showPanelPage(sender.getTag());
        });
        // Selecting the first tab runs the listener above, which sends the first kind's request.
        // Without a tab bar the call below sends it directly.
        m_openingTab = true;
        tab->setSelectedTab(1);
        m_openingTab = false;
    } else {
        showPanelPage(1);
    }

    bindHoldTips(find("btn_info"), wardrobeHelp());
    bindHoldTips(find("btn_info_title"), titleHelp());
    if (auto attr = find("btn_attr"))
        GameEvent::addClickEventListener(attr, [this](host::Widget&) { toggleBonusView(); });

    showList(true);
    if (auto backdrop = find("left_attr_bg"))
        backdrop->setOpacity(128);
    // updateAttr finds this label by name, so one is made when the layout brings none. It goes
    // into leftLayout if there is one, else into the root.
    if (!find<UIRichLabel>("richLeftAttr")) {
        UIRichLabel::Options o;
        o.size = {500, 150};
        o.name = "richLeftAttr";
        auto rich = UIRichLabel::create(o);
        rich->setName("richLeftAttr");
        if (auto left = find("leftLayout"))
            left->addChild(rich);
        else
            root->addChild(rich);
    }
    if (auto source = find("sourceTxt"))
        source->setLocalZOrder(1001);
    if (auto tip = find("box_skill_tip")) {
        tip->setLocalZOrder(1000);
        tip->setVisible(false);
    }
    dressShow(root, "fashion_skill", false);
    if (auto icon = find("icon_skill")) {
        icon->setTouchEnabled(true);
        // The tip is open while the icon is held. Canceled has to close it too, or a finger that
        // slid off the icon would leave it open.
        icon->addTouchEventListener([this](host::Widget&, host::TouchEventType phase) {
            if (phase == host::TouchEventType::Began)
                showSkillTip(true);
            else if (phase == host::TouchEventType::Ended || phase == host::TouchEventType::Canceled)
                showSkillTip(false);
        });
    }

    // The layers are created empty and under their names, which is how drawPicture and playEffect
    // find them, so this loop has to run before the previews below.
    for (const DressLayer& l : kDressPreviewLayers) {
        auto sprite = host::Sprite::create();
        sprite->setName(l.name);
        sprite->setPosition(l.x, l.y);
        sprite->setScale(l.scale);
        root->addChild(sprite, l.z);
    }
    // Without an id, tabs 1 and 2 draw what the player wears now; for the other four the call
    // returns at once.
    for (int tab = 1; tab <= kTabs; ++tab)
        tryOnFashion(std::nullopt, tab);

    if (auto dress = find<host::Button>("btn_dress")) {
        dress->setTitleText("穿戴");
        // The button can be pressed before a look is chosen, so that the press can answer with the
        // hint to choose one.
        dress->setTouchEnabled(true);
        dress->setBright(true);
        dress->addTouchEventListener([this](host::Widget&, host::TouchEventType phase) {
            if (phase == host::TouchEventType::Ended)
                ckickDressFashionButton();
        });
    }
    // Passes no tab: the items are matched and the rows sorted again, while the preview on the
    // figure stays.
    events().addEventListener(std::string(Notify::EVENT_ITEM_CHANGE),
                              [this](const NotifyEvent&) { ckickFashionTab(std::nullopt); });
    return root;
}

void PanelDress::showPanelPage(int64_t index) {
    if (index < 1 || index > kTabs)
        return;
    // The tab changes at once, but m_entries keeps the former list until the reply arrives.
    // Numbers outside 1 to kTabs are turned away first because the number indexes kDressKinds.
    m_tab = static_cast<int>(index);
    showList(true);
    send(kDressKinds[static_cast<std::size_t>(index - 1)].request);
}

// The list and the bonus view share one place, and exactly one of them is shown. toggleBonusView
// reads the state back from attrLayout.
void PanelDress::showList(bool list) {
    auto root = view();
    dressShow(root, "fashionList", list);
    dressShow(root, "attrLayout", !list);
}

// The list is built aside and then replaces the old one whole, so a reply without a "data" list
// empties the wardrobe.
void PanelDress::takeList(int tab, const nlohmann::json& body) {
    std::vector<Entry> entries;
    if (const nlohmann::json* data = list(body, "data")) {
        std::size_t bytes = 0, dropped = 0;
        for (const auto& e : *data) {
            if (!e.is_object())
                continue;
            // Entries are limited by number and by total text size. The size is tested before an
            // entry is added, so the one that crosses the limit is still taken: with a limit of
            // 100, a total of 90 and an entry of 30 gives 120, and all later ones are dropped.
            if (entries.size() >= Const::CAP::lookEntries || bytes > Const::CAP::lookBytes) {
                ++dropped;
                continue;
            }
            Entry entry;
            // An entry without a usable id keeps its row and name, but counts as not owned and
            // cannot be chosen.
            entry.id = dressWholeId(e);
            entry.name = text(e, "name");
            entry.accessway = text(e, "accessway");
            // Exactly 1 means activated; a missing field compares unequal and reads as not
            // activated.
            entry.jihuo = number(e, "jihuo") == 1.0;
            if (const nlohmann::json* s = object(e, "skill")) {
                Skill skill;
                skill.icon = text(*s, "icon");
                skill.name = text(*s, "skillname");
                skill.desc = text(*s, "skilldesc");
                skill.killNum = number(*s, "killNum").value_or(0);
                skill.progress = number(*s, "progress").value_or(0);
                skill.addattr = number(*s, "addattr").value_or(0);
                // The sizes are added up before the move on the next line, which may leave the
                // strings empty. The entry's own texts below follow the same order.
                bytes += skill.icon.size() + skill.name.size() + skill.desc.size();
                entry.skill = std::move(skill);
            }
            bytes += entry.name.size() + entry.accessway.size();
            entries.push_back(std::move(entry));
        }
        if (dropped)
            m_capLog.dropped("wardrobe looks", dropped, util::Dropped::Newest);
    }
    // The entries and their kind must be in place before ckickFashionTab, which matches, sorts and
    // shows m_entries.
    m_entries = std::move(entries);
    m_listTab = tab;
    ckickFashionTab(tab);
    auto root = view();
    dressShow(root, "btn_info", true);
    dressShow(root, "btn_info_title", false);
}

// Brings the rows in line with the items held. A list reply passes its tab, which also resets the
// preview and looks up the worn slot; an item change passes none and takes each position from the
// last copy found.
void PanelDress::ckickFashionTab(std::optional<int> tab) {
    if (tab && (*tab < 1 || *tab > kTabs))
        return;
    if (tab)
        tryOnFashion(std::nullopt, *tab);
    // The sort below can move each look to another row, so a selected row number would point at
    // the wrong one.
    if (m_selection)
        m_selection->clear();

    std::optional<std::pair<int32_t, int32_t>> worn; // type id, position
    if (tab) {
        const int slot = kDressKinds[static_cast<std::size_t>(*tab - 1)].wornSlot;
        if (const NetItem* item = NetClient.getNetItem(slot))
            worn = std::pair{item->mTypeID, slot};
    }
    // One walk over the items in position order: the last copy met of each type.
    std::unordered_map<int32_t, int32_t> lastCopy;
    // A later copy overwrites an earlier one. The loop below then needs one lookup per look
    // instead of a walk over all items.
    for (const auto& [pos, item] : NetClient.mItems)
        lastCopy[item.mTypeID] = pos;
    for (Entry& e : m_entries) {
        // The entries still carry the result of an earlier run; without this reset a look that has
        // since been lost would stay owned.
        e.position = 0;
        e.owned = false;
        if (!e.id)
            continue;
        auto copy = lastCopy.find(*e.id);
        if (copy == lastCopy.end())
            continue;
        e.owned = true;
        // The worn copy goes before one in the bag, so the row is marked as worn and the button
        // offers to take it off. Its description is shown too, without touching the time label.
        if (worn && worn->first == *e.id) {
            e.position = worn->second;
            updateAttr(*e.id, false);
        } else {
            e.position = copy->second;
        }
    }
    // Copies outside the slots first (highest position first), then looks not owned, then worn
    // ones; at one position an owned copy comes before a look not owned.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        // Positions 5, -40, 0 and 12 come out as 12, 5, 0, -40. Looks equal in both tests keep the
        // order they had before the sort.
        if (a.position != b.position)
            return a.position > b.position;
        return a.owned && !b.owned;
    });

    if (auto list = find<UITableView>("fashionList"))
        reloadList(*list, static_cast<int64_t>(m_entries.size()),
                   [this](host::Widget& cell, int64_t row) { fillCell(cell, row); });

    // The button keeps its face but acts on its look where it lies now, never on a position that
    // may hold another item since.
    if (m_choice) {
        // Searched by id, since the row the look was chosen from may have changed in the sort.
        auto listed = std::find_if(m_entries.begin(), m_entries.end(),
                                   [id = m_choice->id](const Entry& e) { return e.id == id; });
        if (listed != m_entries.end()) {
            m_choice->position = listed->position;
            m_choice->owned = listed->owned;
        } else {
            // The chosen look is not in the present list, for instance after a change of tab. Its
            // copy is then looked for among the items, using the worn slot of the kind it was
            // chosen from.
            const std::optional<int> slot =
                m_choice->tab >= 1 && m_choice->tab <= kTabs
                    ? std::optional<int>(kDressKinds[static_cast<std::size_t>(m_choice->tab - 1)].wornSlot)
                    : std::nullopt;
            const std::optional<int32_t> held = dressHeldCopy(m_choice->id, slot);
            m_choice->position = held.value_or(0);
            m_choice->owned = held.has_value();
        }
    }
}

void PanelDress::fillCell(host::Widget& cell, int64_t row) {
    if (row < 1 || static_cast<uint64_t>(row) > m_entries.size())
        return;
    const Entry& e = m_entries[static_cast<std::size_t>(row - 1)];
    auto self = std::static_pointer_cast<host::Widget>(cell.shared_from_this());
    if (auto icon = HudPart::find<host::Widget>(self, "icon")) {
        ItemSlotParam p;
        p.parent = icon;
        p.typeId = e.id;
        p.iconType = Const::ICONTYPE::NOTIP;
        // The icon and the cell around it both lead to pushSelectItem. The callbacks keep the row
        // number, which is checked there against the list of that moment.
        p.callBack = [this, row] { pushSelectItem(row); };
        UIItem::getItem(p);
        icon->setVisible(true);
    }
    // Cells are reused while scrolling, so both labels are written in either case; a label set for
    // activated looks alone would carry its text over to the next row.
    dressSetText(self, "itemjihuoOK", e.jihuo ? "已激活" : "");
    dressSetText(self, "itemjihuoOFF", e.jihuo ? "" : "暂未激活");
    dressShow(self, "itemjihuoOK", e.jihuo);
    dressShow(self, "itemjihuoOFF", !e.jihuo);
    dressSetText(self, "itemname", e.name);
    dressSetText(self, "item_from", e.accessway);
    if (auto effect = self->getChildByName("effect"))
        effect->setVisible(false);
    // A negative position is a worn slot.
    dressShow(self, "hasDress", e.position < 0);
    dressShow(self, "lbl_fashion_remark", false);
    if (m_selection)
        m_selection->onFill(cell, row);
    cell.setTouchEnabled(true);
    UIRedPoint::addUIPoint(self, [this, row](host::Widget&, host::TouchEventType) { pushSelectItem(row); });
}

void PanelDress::pushSelectItem(int64_t row) {
    if (row < 1 || static_cast<uint64_t>(row) > m_entries.size())
        return;
    // Taken as a copy, so it stays valid even if a call below comes to refill m_entries.
    const Entry e = m_entries[static_cast<std::size_t>(row - 1)];
    if (!e.id)
        return;
    // The kind of the list goes along with the choice, so that a later item change can find the
    // right worn slot even when another list is loaded.
    const Choice choice{*e.id, e.position, e.owned, m_listTab};
    updateDressBtn(&choice);
    showSkill(e);
    tryOnFashion(e.id, m_tab);
    if (m_selection)
        m_selection->select(row);
    updateAttr(*e.id, true);
}

void PanelDress::updateDressBtn(const Choice* choice) {
    if (!choice)
        return;
    // Stored before the button is looked up, so the choice counts even if the layout has no
    // button.
    m_choice = *choice;
    auto button = find<host::Button>("btn_dress");
    if (!button)
        return;
    button->setTitleText(choice->position < 0 ? "卸下" : "穿戴");
    // A look not owned can be previewed but not worn: the button goes dark and takes no touch.
    button->setTouchEnabled(choice->owned);
    button->setBright(choice->owned);
}

// An id without configuration empties the description and the source, so the texts of the look
// before it do not stay. withTime is set for a tapped look and also writes the time label.
void PanelDress::updateAttr(int32_t id, bool withTime) {
    const ItemCfg* cfg = ItemConfig.GetConfig(id);
    if (auto rich = find<UIRichLabel>("richLeftAttr"))
        rich->setRichLabel(cfg ? "<font color=#FDDFAE>" + cfg->Desp + "</font>" : std::string(),
                           std::string(kDressRichKey), 16.f);
    setText("sourceTxt", cfg ? cfg->Source : std::string());
    if (withTime)
        setText("lblTime", "永久");
}

void PanelDress::showSkill(const Entry& entry) {
    // Kept for showSkillTip, which reads it when the icon is held. A look without a skill clears
    // it, and the icon's box is hidden.
    m_skill = entry.skill;
    dressShow(view(), "fashion_skill", m_skill.has_value());
    if (!m_skill)
        return;
    // The icon name comes from the server, so it is loaded only after the name check; a refused
    // name leaves the icon as it was.
    if (auto icon = find<host::Button>("icon_skill"); icon && util::isSafeResName(m_skill->icon, "wardrobe skill icon"))
        icon->loadTextures(m_skill->icon, m_skill->icon, m_skill->icon, host::TextureResType::Plist);
}

void PanelDress::showSkillTip(bool shown) {
    auto box = find("box_skill_tip");
    if (!box)
        return;
    // Also closes the tip when the look chosen last has no skill.
    if (!shown || !m_skill) {
        box->setVisible(false);
        return;
    }
    const Skill& s = *m_skill;
    dressSetText(box, "skillName", s.name);
    if (auto icon = HudPart::find<host::ImageView>(box, "skillIcon")) {
        if (util::isSafeResName(s.icon, "wardrobe skill icon"))
            icon->loadTexture(s.icon, host::TextureResType::Plist);
        icon->setScale(0.95f);
    }
    if (auto rich = HudPart::find<UIRichLabel>(box, "richLabel_skillDesp"))
        rich->setRichLabel("<font color=#FFA500>技能描述：</font><font color=#FFE2AD>" + s.desc + "</font>",
                           std::string(kDressRichKey), 16.f);
    // With killNum 30, progress 100 and addattr 0.5 the tip shows "30/100" here and 15 as the
    // current bonus below.
    dressSetText(box, "progress", dressNumber(s.killNum) + "/" + dressNumber(s.progress));
    dressSetText(box, "curattr", dressNumber(s.killNum * s.addattr));
    // Shown last, once all its texts are filled in.
    box->setVisible(true);
}

void PanelDress::toggleBonusView() {
    // The index is in range because m_tab starts at 1 on opening and showPanelPage accepts no
    // number outside the table.
    setText("attr_title", kDressKinds[static_cast<std::size_t>(m_tab - 1)].bonusName);
    if (auto rich = find<UIRichLabel>("richLabel_attrdesc"))
        rich->setRichLabel(bonusText(m_tab), std::string(kDressRichKey), 14.f);
    auto attr = find("attrLayout");
    // A visible bonus view means the list comes back; a hidden one means the bonus view takes its
    // place.
    showList(attr && attr->isVisible());
}

void PanelDress::Have(const nlohmann::json& body) {
    if (!body.is_object())
        return;
    for (int tab = 1; tab <= kTabs; ++tab) {
        const DressKind& k = kDressKinds[static_cast<std::size_t>(tab - 1)];
        auto level = number(body, k.levelField);
        auto bonus = number(body, k.bonusField);
        // A label whose fields are missing keeps what it showed.
        if (level && bonus)
            setText(k.levelLabel, levelText(tab, dressNumber(*level), dressNumber(*bonus)));
    }
}

void PanelDress::ckickDressFashionButton() {
    if (!m_choice) {
        NetClient.alertLocalMsg(kNoSelection, "alert");
        return;
    }
    // A copy, because the calls below may set off an item change, which rewrites m_choice; the id
    // sent last must still be that of the look used.
    const Choice c = *m_choice;
    if (!c.owned)
        return;
    // Worn looks are taken off by their slot. Anything else owned is put on from its position by
    // the two calls that follow: the item is used first, then the server script is told the look's
    // id.
    if (c.position < 0) {
        NetClient.UndressItem(c.position);
        return;
    }
    NetClient.BagUseItem(c.position, c.id);
    nlohmann::ordered_json body{{"FashionID", c.id}};
    NetClient.PushScriptTable(kWearPath, util::encode(body));
}

// With an id it previews that look; without one it goes back to what the player wears. Tabs 1 and
// 2 change a picture layer, the others play an effect.
void PanelDress::tryOnFashion(std::optional<int32_t> id, int tab) {
    if (tab == 1) {
        if (id) {
            auto folder = dressGarmentFolder();
            // A look without configuration, or a gender without a folder, leaves the garment as it
            // is, while an unknown weapon look clears its layer.
            if (ItemConfig.GetConfig(*id) && folder)
                drawPicture(kClothLayer, dressPicture(*folder, *id));
            return;
        }
        // The fashion garment covers the armour, so it is tried first; with neither worn the layer
        // is cleared. The armour's folder does not depend on gender.
        if (const NetItem* garment = NetClient.getNetItem(Const::ITEM_FASHION_CLOTH_POSITION)) {
            if (auto folder = dressGarmentFolder())
                drawPicture(kClothLayer, dressPicture(*folder, garment->mTypeID));
        } else if (const NetItem* armour = NetClient.getNetItem(Const::ITEM_CLOTH_POSITION)) {
            drawPicture(kClothLayer, dressPicture("cloth", armour->mTypeID));
        } else {
            drawPicture(kClothLayer, std::nullopt);
        }
        return;
    }
    if (tab == 2) {
        if (id) {
            drawPicture(kWeaponLayer, ItemConfig.GetConfig(*id)
                                          ? std::optional<std::string>(dressPicture("fashionweapon", *id))
                                          : std::nullopt);
            return;
        }
        // Same order for the weapon: the fashion look, then the real weapon, then nothing.
        if (const NetItem* look = NetClient.getNetItem(Const::ITEM_FASHION_WEAPON_POSITION))
            drawPicture(kWeaponLayer, dressPicture("fashionweapon", look->mTypeID));
        else if (const NetItem* weapon = NetClient.getNetItem(Const::ITEM_WEAPON_POSITION))
            drawPicture(kWeaponLayer, dressPicture("weapon", weapon->mTypeID));
        else
            drawPicture(kWeaponLayer, std::nullopt);
        return;
    }
    // The effect kinds have no worn state to return to here, so without an id the layer is left
    // alone.
    if (!id || *id <= 0)
        return;
    if (auto effect = effectOf(tab, *id))
        playEffect(tab, *effect);
}

void PanelDress::drawPicture(const char* layer, const std::optional<std::string>& file) {
    auto root = view();
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(root ? root->getChildByName(layer) : nullptr);
    if (!sprite)
        return;
    // Two layers hold pictures, and any name but the garment's means the weapon. The names are
    // compared by text, not by pointer.
    std::optional<std::string>& current = std::string_view(layer) == kClothLayer ? m_clothFile : m_weaponFile;
    if (!file) {
        // Clearing the record lets the same file be loaded again later, and dropping the pending
        // load keeps a late picture from filling the emptied layer.
        current.reset();
        util::dropLatePicture(sprite);
        sprite->setTexture("");
        return;
    }
    if (current == file)
        return;
    // Set before the load begins, so asking again for a file still on its way starts no second
    // load.
    current = file;
    // Loads land in any order: only the one asked for last is shown.
    util::loadLatePicture(sprite, *file, util::revealPicture);
}

void PanelDress::playEffect(int tab, int effect) {
    auto root = view();
    if (!root)
        return;
    const DressLayer* place = nullptr;
    for (const DressLayer& l : kDressPreviewLayers)
        if (l.tab == tab)
            place = &l;
    if (!place)
        return;
    const util::EffectRun run{.runs = static_cast<int>(kEffectRuns), .extra = 6};
    // A layer still there is reused, so a new effect replaces the running one instead of playing
    // over it. If the effect cannot be played, the method returns and leaves scale and visibility
    // alone.
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(root->getChildByName(place->name));
    if (sprite) {
        if (!util::playEffectOn(sprite, effect, nullptr, run))
            return;
    } else {
        // The layer went at the end of its last run: made again in its place.
        sprite = util::playEffectOnce(root, effect, {place->x, place->y}, nullptr, run);
        if (!sprite)
            return;
        // Without its name the next call would not find this sprite and would add another over it;
        // the z order is set here because playEffectOnce is not given one.
        sprite->setName(place->name);
        sprite->setLocalZOrder(place->z);
    }
    // Set on both paths, since a sprite made anew does not have the layer's scale yet.
    sprite->setScale(place->scale);
    sprite->setVisible(true);
}
