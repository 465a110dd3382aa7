/*
 * Shows the player's own character in five areas, one visible at a time as m_roletype says: worn
 * equipment with the figure, state values, attributes, skills and a fifth area without a tab.
 * Opening subscribes to the change events and draws the equipment; the first tap on each of the
 * four tabs fills its area, later taps just switch. The values are read from NetClient and the
 * main role and turned into text rows. The row vectors are shared with the lists' fill callbacks,
 * so a refresh writes into the same vector and has the cells drawn again.
 */
#include "app/panels/character/PanelAvatarnew.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameSkillRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/PixesGhost.h"
#include "core/ScriptValue.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <functional>
#include <limits>
#include <utility>

namespace {

constexpr const char* kAvatarCellPrefix = "bagimg_cell";

// The array size is fixed at 20: taking a row out without lowering it would leave a
// value-initialised row at the end. The same table serves equipInfo and the binding in
// initEquipBox.
constexpr std::array<WornSlotRow, 20> kAvatarEquipInfo{{
    {Const::ITEM_WEAPON_POSITION, {}, {}, false, {}},        {Const::ITEM_GLOVE1_POSITION, {}, {}, false, {}},
    {Const::ITEM_RING1_POSITION, {}, {}, false, {}},         {Const::ITEM_BELT_POSITION, {}, {}, false, {}},
    {Const::ITEM_BOOT_POSITION, {}, {}, false, {}},          {Const::ITEM_RING2_POSITION, {}, {}, false, {}},
    {Const::ITEM_GLOVE2_POSITION, {}, {}, false, {}},        {Const::ITEM_NICKLACE_POSITION, {}, {}, false, {}},
    {Const::ITEM_HAT_POSITION, {}, {}, false, {}},           {Const::ITEM_CLOTH_POSITION, {}, {}, false, {}},
    {Const::ITEM_JADE_PENDANT_POSITION, {}, {}, false, {}},  {Const::ITEM_SHIELD_POSITION, {}, {}, false, {}},
    {Const::ITEM_MIRROR_ARMOUR_POSITION, {}, {}, false, {}}, {Const::ITEM_FACE_CLOTH_POSITION, {}, {}, false, {}},
    {Const::ITEM_DRAGON_HEART_POSITION, {}, {}, false, {}},  {Const::ITEM_WOLFANG_POSITION, {}, {}, false, {}},
    {Const::ITEM_DRAGON_BONE_POSITION, {}, {}, false, {}},   {Const::ITEM_CATILLA_POSITION, {}, {}, false, {}},
    {Const::ITEM_ACHIEVE_MEDAL_POSITION, {}, {}, false, {}}, {Const::ITEM_ACHIEVE_FABAO6_POSITION, {}, {}, false, {}},
}};

// The areas by roletype, and the tabs of areas 1 to 4 with their normal and highlighted pictures.
constexpr std::array<const char*, PanelAvatarnew::kAreas> kAvatarAreas{
    "PanelAvatarnew_zbeimain", "PanelAvatarnew_ztaimain", "PanelAvatarnew_attmain", "PanelAvatarnew_skillmain",
    "PanelAvatarnew_fabaomain"};
struct AvatarTab {
    const char* button;
    const char* normal;
    const char* selected;
};
// Entry i belongs to area i + 1. Area 5 has no entry, so an index taken from m_roletype must be
// checked first.
constexpr std::array<AvatarTab, 4> kAvatarTabs{{
    {"PanelAvatarnew_inzb", "PanelAvatarnew_infozbei", "PanelAvatarnew_infozbei1"},
    {"PanelAvatarnew_inzt", "PanelAvatarnew_infozt", "PanelAvatarnew_infozt1"},
    {"PanelAvatarnew_inatt", "PanelAvatarnew_infoatt", "PanelAvatarnew_infoatt1"},
    {"PanelAvatarnew_inskil", "PanelAvatarnew_infoskill", "PanelAvatarnew_infoskill1"},
}};
// Both holders are given the same figure, so changing between the areas needs no redraw of it.
constexpr std::array<const char*, 2> kAvatarHolders{"PanelAvatarnew_rolebgeff", "PanelAvatarnew_rolebgfb"};

// How an attribute row writes its field of the attribute record.
enum class AvatarForm { Plain, Percent, Rounded };
// field is the key into NetClient.mCharAttr, and form chooses how the stored whole number becomes
// text in attrRows.
struct AvatarAttrLine {
    const char* label;
    const char* field;
    AvatarForm form;
};

// A field that has not arrived reads as 0. The lookup uses find, so asking does not add an entry
// to the record.
int64_t avatarAttr(const char* field) {
    auto it = NetClient.mCharAttr.find(field);
    return it == NetClient.mCharAttr.end() ? 0 : it->second;
}

// Goes through a double, so amounts beyond 2^53 may lose their last digits before they are
// shortened.
std::string avatarShort(int64_t v) {
    return util::CurrencyTransition(static_cast<double>(v));
}

std::string avatarRange(int64_t low, int64_t high) {
    return avatarShort(low) + "-" + avatarShort(high);
}

// Two money fields together, held within 64 bits.
int64_t avatarMoney(const std::optional<int64_t>& a, const std::optional<int64_t>& b) {
    int64_t sum = 0;
    // An overflow needs two amounts of the same sign, so the first one's sign tells which end to
    // stop at. An unset amount counts as 0 and cannot cause one.
    if (__builtin_add_overflow(a.value_or(0), b.value_or(0), &sum))
        return a.value_or(0) > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

core::Value avatarNet(int index) {
    auto me = game::GetMainRole();
    return me ? me->NetAttr(index) : core::Value{};
}

// A label of a list row; a row without that label is left alone.
void avatarSetText(host::Widget& cell, const char* name, const std::string& value) {
    if (auto label = HudPart::find<host::Text>(cell.shared_from_this(), name))
        label->setString(value);
}

// The callback shares the vector instead of copying it. Values assigned into that vector later
// therefore show at the next fill, without the callback being set again. k counts from 1, and a
// row outside the vector leaves the cell as it was.
ScriptPanel::CellFill avatarRowFill(std::shared_ptr<const std::vector<PanelAvatarnew::Row>> rows) {
    return [rows = std::move(rows)](host::Widget& cell, int64_t k) {
        if (k < 1 || k > static_cast<int64_t>(rows->size()))
            return;
        const auto& row = (*rows)[static_cast<size_t>(k - 1)];
        avatarSetText(cell, "ztainame", row.label);
        avatarSetText(cell, "ztaivalue", row.value);
    };
}

} // namespace

WornSlotTable PanelAvatarnew::equipInfo() {
    return kAvatarEquipInfo;
}

std::string PanelAvatarnew::plainPercent(int64_t stored) {
    // Hundredths written out in whole numbers, as the shortest decimal form has them; this runs for
    // most rows at every hit taken. Values past 14 digits take the general form.
    constexpr int64_t kExact = 100'000'000'000'000;
    // The limit keeps the digit-by-digit path to |stored| below 10^14; from there on the division
    // is done in double.
    if (stored <= -kExact || stored >= kExact)
        return util::numberText(static_cast<double>(stored) / 100) + "%";
    const int64_t whole = stored / 100;
    // The remainder takes the sign of stored, so it is turned positive before its digits are
    // written.
    const int64_t cents = stored < 0 ? -(stored % 100) : stored % 100;
    // Division cuts towards zero and would lose the sign of small negatives: -5 gives whole 0 and
    // cents 5, and has to read "-0.05%".
    std::string out = stored < 0 && whole == 0 ? "-0" : std::to_string(whole);
    if (cents != 0) {
        out += '.';
        // The tens digit is written even when it is 0, the last one only when it is not: 1205
        // gives "12.05%", 1250 gives "12.5%" and 1200 gives "12%".
        out += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0)
            out += static_cast<char>('0' + cents % 10);
    }
    return out + "%";
}

std::string PanelAvatarnew::roundedPercent(int64_t stored) {
    // In whole numbers, so that an exact half goes to the even neighbour whatever the size.
    int64_t q = stored / 100;
    // The remainder has the sign of stored, hence the two mirrored branches. 250 has q 2, already
    // even, and stays 2; 350 has q 3 and becomes 4; -150 has q -1 and becomes -2; 251 is past the
    // half and becomes 3.
    const int64_t r = stored % 100;
    if (r > 50 || (r == 50 && q % 2 != 0))
        ++q;
    else if (r < -50 || (r == -50 && q % 2 != 0))
        --q;
    return util::numberText(q) + "%";
}

std::vector<PanelAvatarnew::Row> PanelAvatarnew::stateRows() {
    const core::Value level = avatarNet(Const::net_level);
    const int64_t job = core::toInt(avatarNet(Const::net_job), -1);
    // The job arrives as 64 bits while job_name takes an int, so the range is tested before the
    // cast; a value that does not fit shows an empty name.
    const bool jobFits = job >= std::numeric_limits<int>::min() && job <= std::numeric_limits<int>::max();
    const NetCharacter& c = NetClient.mCharacter;
    // Four rows in display order. zhuangtaiAtt gives the list kStateRows as its length, not the
    // size of this vector, so the two must change together.
    return {
        {"职业：", std::string(jobFits ? Const::job_name(static_cast<int>(job)) : std::string_view())},
        {"等级：", core::isNothing(level) ? std::string("1") : core::toText(level)},
        {"金币：", util::numberText(avatarMoney(c.mGameMoney, c.mGameMoneyBind))},
        {"元宝：", util::numberText(avatarMoney(c.mVCoin, c.mVCoinBind))},
    };
}

std::vector<PanelAvatarnew::Row> PanelAvatarnew::attrRows() {
    // The order here is the order on screen, after the nine rows pushed first; 9 + 28 lines make
    // 37 rows. InitAtt passes kAttrRows as the list's length, so a line added or removed here
    // needs that constant changed as well.
    static constexpr AvatarAttrLine kLines[] = {
        {"真  伤：", "RealHurt", AvatarForm::Plain},
        {"杀怪爆率：", "BurstRate", AvatarForm::Rounded},
        {"PK增伤：", "PKIncrement", AvatarForm::Percent},
        {"PK减伤：", "PKReduce", AvatarForm::Percent},
        {"对怪增伤：", "MonDamIncrement", AvatarForm::Percent},
        {"对怪减伤：", "MonDamReduce", AvatarForm::Percent},
        {"吸血：", "AttackTreatPres", AvatarForm::Percent},
        {"每秒回血：", "HpRecoverValue", AvatarForm::Plain},
        {"倍攻", "DCUpPer", AvatarForm::Percent},
        {"倍防：", "ACUpPer", AvatarForm::Percent},
        {"格挡：", "ParryPres", AvatarForm::Percent},
        {"切割倍率：", "SlicingPer", AvatarForm::Percent},
        {"群体切割概率：", "SlicingAllProb", AvatarForm::Percent},
        {"群体切割比例：", "SlicingAllPres", AvatarForm::Percent},
        {"倍忽视防御：", "ACNeglectedPer", AvatarForm::Percent},
        {"体力：", "HpUpPer", AvatarForm::Percent},
        {"暴击：", "SmitePro", AvatarForm::Percent},
        {"暴击伤害：", "SmitePer", AvatarForm::Percent},
        {"麻痹：", "ParalyticPro", AvatarForm::Percent},
        {"复活：", "RevivePro", AvatarForm::Percent},
        {"反弹：", "ReboundPer", AvatarForm::Percent},
        {"刺杀伤害：", "CiShaIncrement", AvatarForm::Percent},
        {"逐日伤害：", "ZhuRiIncrement", AvatarForm::Percent},
        {"开天伤害：", "KaiTianIncrement", AvatarForm::Percent},
        {"烈火伤害：", "LieHuoIncrement", AvatarForm::Percent},
        {"杀人爆率", "BurstPlayerRate", AvatarForm::Rounded},
        {"死亡爆率降低：", "BurstReduce", AvatarForm::Rounded},
        {"破复活几率：", "BreakReviveProb", AvatarForm::Rounded},
    };
    const NetCharacter& c = NetClient.mCharacter;
    // Current health and mana come from the main role, their maxima from the attribute record, so
    // the two halves of a row can be updated at different times.
    const auto current = [](int index) { return core::toInt(avatarNet(index), 0); };
    std::vector<Row> rows;
    rows.reserve(kAttrRows);
    rows.push_back({"生命值：", avatarShort(current(Const::net_hp)) + "/" + avatarShort(avatarAttr("HpMax"))});
    rows.push_back({"魔法值：", avatarShort(current(Const::net_mp)) + "/" + avatarShort(avatarAttr("MpMax"))});
    rows.push_back({"准  确：", util::numberText(avatarAttr("Hit"))});
    rows.push_back({"敏  捷：", util::numberText(avatarAttr("Dodge"))});
    rows.push_back({"攻  击：", avatarRange(avatarAttr("DC"), avatarAttr("DCMax"))});
    // The attribute record has no magic or Taoist range; the character record has both.
    rows.push_back({"魔  法：", avatarRange(c.mMC.value_or(0), c.mMaxMC.value_or(0))});
    rows.push_back({"道  术：", avatarRange(c.mSC.value_or(0), c.mMaxSC.value_or(0))});
    rows.push_back({"防  御：", avatarRange(avatarAttr("AC"), avatarAttr("ACMax"))});
    rows.push_back({"魔  御：", avatarRange(avatarAttr("MAC"), avatarAttr("MACMax"))});
    for (const auto& line : kLines) {
        const int64_t v = avatarAttr(line.field);
        switch (line.form) {
        case AvatarForm::Plain:
            rows.push_back({line.label, util::numberText(v)});
            break;
        case AvatarForm::Percent:
            // The same stored 1250 reads "12.5%" in this form and "12%" in the rounded one.
            rows.push_back({line.label, plainPercent(v)});
            break;
        case AvatarForm::Rounded:
            rows.push_back({line.label, roundedPercent(v)});
            break;
        }
    }
    return rows;
}

PanelAvatarnew::ShowConf PanelAvatarnew::getShowConf() {
    return {stateRows(), attrRows()};
}

// Starts from the skills the character has and takes name, level, needed experience and icon from
// the matching description. A skill without a description is left out, as is the type
// SKILL_TYPE_YiBanGongJi, so the result can be shorter than m_netSkill. The rows follow that
// container's order.
std::vector<PanelAvatarnew::SkillRow> PanelAvatarnew::skillRows() {
    std::vector<SkillRow> rows;
    for (const auto& [key, skill] : NetClient.m_netSkill) {
        (void)key;
        if (skill.mTypeID == Const::SKILL_TYPE_YiBanGongJi)
            continue;
        if (const SkillDesp* d = game::getSkillDesp(NetClient.m_skillsDesp, skill.mTypeID))
            rows.push_back({skill.mTypeID, d->mName, d->mLevel, d->mNeedExp, d->mIconID});
    }
    return rows;
}

// One set of defaults for both holders, used again at each redraw in naikanDynamic, so a change
// here shows in both areas.
InnerLook::Defaults PanelAvatarnew::figureDefaults() {
    InnerLook::Defaults d;
    d.bodyId = kBareBody;
    d.place = host::Vec2{kBareX, kBareY};
    d.scale = kBareScale;
    d.hideWeapon = true;
    // An animated look takes its item's scale as configured, 0 included; the bare body's scale is
    // only for the bare body.
    d.itemScaleAsIs = true;
    d.still = InnerLook::StillLook::Keep;
    return d;
}

// No script path and no push types are given: the panel is refreshed by client events, not by a
// script's messages.
PanelAvatarnew::PanelAvatarnew() : ScriptPanel({"PanelAvatarnew", "", {}}) {}

host::WidgetPtr PanelAvatarnew::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    // The areas are looked up once and kept; one the layout lacks stays null, and initButton
    // passes over it.
    for (size_t i = 0; i < kAvatarAreas.size(); ++i)
        m_areas[i] = find<host::Widget>(kAvatarAreas[i]);
    if (auto weapon = find<host::Widget>("weapon_area"))
        weapon->setRotation(kWeaponAreaTurn);
    // Both holders carry a body layer from the start, so that a character without cloth shows the
    // bare body.
    for (const char* name : kAvatarHolders)
        if (auto holder = find<host::Widget>(name); holder && !holder->getChildByName(InnerLook::kBodyLayer)) {
            // Made only where no child of that name exists, so a holder whose layout already has a
            // body layer does not get a second one.
            auto body = host::Sprite::create();
            body->setName(InnerLook::kBodyLayer);
            holder->addChild(body, 0);
        }
    // The action is moved into the callback, which leaves out the widget and the touch type
    // because the actions need neither.
    const auto wire = [this](const char* name, std::function<void()> action) {
        UIRedPoint::addUIPoint(find<host::Widget>(name),
                               [action = std::move(action)](host::Widget&, host::TouchEventType) { action(); });
    };
    // area is captured by value, so each button keeps its own number after the loop has moved on.
    for (int area = 1; area <= 4; ++area)
        wire(kAvatarTabs[static_cast<size_t>(area - 1)].button, [this, area] { onTab(area); });
    // This button and the next just switch the visible area. They go round onTab, so they neither
    // fill an area nor mark one as opened; for area 5 that matters, as onTab's index is meant for
    // areas 1 to 4.
    wire("PanelAvatarnew_zbei", [this] {
        m_roletype = 1;
        initButton();
    });
    wire("PanelAvatarnew_fabao", [this] {
        m_roletype = 5;
        initButton();
    });
    wire("PanelAvatarnew_jneng", [] { HudPart::openPanel(kShortcutKey); });
    return root;
}

void PanelAvatarnew::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // Health and mana changes reach the attribute rows, attribute changes the state rows, and
    // avatar changes the figure. The handlers can run before their tab has been opened: UpdateAtt
    // then returns at once, while zhuangtaiAtt fills its list ahead of the first tap.
    events()
        .addEventListener(std::string(Notify::EVENT_SELF_HPMP_CHANGE), [this](const NotifyEvent&) { UpdateAtt(); })
        .addEventListener(std::string(Notify::EVENT_ATTRIBUTE_CHANGE), [this](const NotifyEvent&) { zhuangtaiAtt(); })
        .addEventListener(std::string(Notify::EVENT_AVATAR_CHANGE), [this](const NotifyEvent&) { naikanDynamic(); });
    // Every opening starts on the equipment, whatever page the record asks for.
    m_roletype = 1;
    initEquipBox();
    initButton();
}

// Expects an area from 1 to 4. The switch happens at each tap, the filling just at the first;
// after that the state and attribute rows are kept up by the events registered in onScreenOpen.
void PanelAvatarnew::onTab(int area) {
    m_roletype = area;
    initButton();
    // A reference, so that setting it below marks the area in m_openmain itself.
    bool& opened = m_openmain[static_cast<size_t>(area - 1)];
    if (opened)
        return;
    opened = true;
    switch (area) {
    case 1:
        initEquipBox();
        break;
    case 2:
        zhuangtaiAtt();
        break;
    case 3:
        InitAtt();
        break;
    default:
        InitSkil();
        break;
    }
}

void PanelAvatarnew::initButton() {
    // All tabs are set back to normal first and the chosen one is highlighted last; the other way
    // round, the loop would wipe out the highlight.
    for (const auto& tab : kAvatarTabs)
        if (auto b = find<host::Button>(tab.button))
            b->loadTextureNormal(tab.normal, host::TextureResType::Plist);
    for (int area = 1; area <= kAreas; ++area)
        if (const auto& w = m_areas[static_cast<size_t>(area - 1)])
            w->setVisible(area == m_roletype);
    // The treasure area has no tab of its own: the equipment tab stands for it.
    const auto& tab = kAvatarTabs[static_cast<size_t>(m_roletype >= 1 && m_roletype <= 4 ? m_roletype - 1 : 0)];
    if (auto b = find<host::Button>(tab.button))
        b->loadTextureNormal(tab.selected, host::TextureResType::Plist);
}

void PanelAvatarnew::initEquipBox() {
    naikanDynamic();
    // The same options serve the numbered cells and the two tap areas, so both open tips of the
    // same type.
    WornSlotOptions o;
    o.cellPrefix = kAvatarCellPrefix;
    o.iconType = Const::ICONTYPE::AVATAR;
    o.tipsType = Const::TIPS_TYPE::GENERAL;
    o.showEquipFlag = true;
    WornSlots::bind(view(), kAvatarEquipInfo, o);
    // The tap areas over the figure act as the cloth and weapon slots, without an icon of their own.
    for (const auto& [name, pos] :
         {std::pair{"role_area", Const::ITEM_CLOTH_POSITION}, std::pair{"weapon_area", Const::ITEM_WEAPON_POSITION}}) {
        auto area = find<host::Widget>(name);
        if (!area)
            continue;
        WornSlots::bindCell(area, WornSlotRow{pos, {}, {}, false, {}}, o);
        if (auto icon = area->getChildByName(UIItem::kSlotName))
            icon->setVisible(false);
    }
}

// The figure is worked out once and drawn into both holders, including the one in an area that is
// hidden at the moment. It runs at opening and again after each avatar change.
void PanelAvatarnew::naikanDynamic() {
    const InnerLook::Figure figure = InnerLook::wornFigure();
    const InnerLook::Defaults d = figureDefaults();
    for (const char* name : kAvatarHolders)
        InnerLook::draw(find<host::Widget>(name), figure, d);
}

// The rows are written through m_stateShown before the list is checked, so the shared vector is
// current even when the layout has no such list. This serves both the first tap and each attribute
// change.
void PanelAvatarnew::zhuangtaiAtt() {
    auto list = find<UITableView>("zhuangtailist");
    *m_stateShown = stateRows();
    if (!list)
        return;
    list->setAnimateEnabled(true);
    reloadList(*list, kStateRows, avatarRowFill(m_stateShown));
}

void PanelAvatarnew::InitAtt() {
    auto list = find<UITableView>("attlist");
    *m_attrsShown = attrRows();
    if (!list)
        return;
    list->setAnimateEnabled(true);
    reloadList(*list, kAttrRows, avatarRowFill(m_attrsShown));
    // Set only once the list has really been filled. Until then UpdateAtt skips its work, so
    // health changes cost nothing while the attributes have not been opened.
    m_attDrawn = true;
}

void PanelAvatarnew::UpdateAtt() {
    // Rows nobody sees are not worked out: this runs at every hit the character takes.
    if (!m_attDrawn)
        return;
    // The list found is kept in m_attList, which saves searching the whole view at each health
    // change.
    auto list = HudPart::findKept(m_attList, view(), "attlist");
    if (!list)
        return;
    // The visible rows are drawn again only when a value differs from the rows drawn last (the
    // table view's bindData rule, without making the rows into JSON at every hit).
    std::vector<Row> rows = attrRows();
    if (rows == *m_attrsShown)
        return;
    *m_attrsShown = std::move(rows);
    // The fill callback set in InitAtt reads the vector just assigned, so drawing the visible
    // cells again is enough. Rows further down pick up the new values when they are filled, and
    // the list is not reloaded.
    list->updateCellInView();
}

void PanelAvatarnew::InitSkil() {
    auto list = find<UITableView>("skillist");
    if (!list)
        return;
    // A fixed snapshot owned by the callback, unlike the attribute rows, which are overwritten in
    // place. It lives as long as the list holds the callback, so cells can be filled long after
    // this method has returned.
    auto rows = std::make_shared<const std::vector<SkillRow>>(skillRows());
    list->setAnimateEnabled(true);
    // The length comes from the rows themselves, since the number of skills varies; with no skills
    // the list is reloaded with 0 rows.
    reloadList(*list, static_cast<int64_t>(rows->size()), [rows](host::Widget& cell, int64_t k) {
        if (k < 1 || k > static_cast<int64_t>(rows->size()))
            return;
        const SkillRow& r = (*rows)[static_cast<size_t>(k - 1)];
        avatarSetText(cell, "skillname", r.name);
        avatarSetText(cell, "skilllevel", util::numberText(r.level));
        avatarSetText(cell, "skillexp", util::numberText(r.needExp));
        // The picture is named after the icon number, so icon 12 loads "pic/skill/12.png" as a
        // local file and not from a plist.
        if (auto icon = HudPart::find<host::ImageView>(cell.shared_from_this(), "bagimg_cellskill"))
            icon->loadTexture("pic/skill/" + std::to_string(r.icon) + ".png", host::TextureResType::Local);
    });
}
