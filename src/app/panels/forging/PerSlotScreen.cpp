/*
 * Drives four enhancement screens from one class: a static table describes each member, and the
 * kind in its row picks the reply handler. The view is built first, then "reqData" goes out with
 * the index, and the handlers redraw from what the server answers. The two slot-choosing kinds
 * keep the last record of each slot, so picking another slot redraws without a request; the other
 * two take their index from the reply. The buttons send "repair" or "clearatt" with the index
 * current at the press. initView resets this state, so it has to come before any reply is drawn.
 */
#include "app/panels/forging/PerSlotScreen.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/panels/base/AttrRows.h"
#include "app/panels/base/WornPreview.h"
#include "app/panels/growth/RepairStageScreen.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/AttrList.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/PushFields.h"
#include "core/AnimationManager.h"
#include "host/Sprite.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

using json = nlohmann::json;

// The order is part of the protocol: the row at place i is slot i + 1, and that number is sent as
// the index and ends the names of the slot's widgets. Slot 3, for example, is the row at place 2,
// the first ring position. Moving a row would pair a slot's records with another worn piece.
constexpr std::array<WornSlotRow, PerSlotScreen::kSlots> kPerSlotEquipInfo{{
    {Const::ITEM_WEAPON_POSITION, {}, Const::EQUIP_TAG::WEAPON, false, {}},
    {Const::ITEM_GLOVE1_POSITION, {}, Const::EQUIP_TAG::GLOVE, false, {}},
    {Const::ITEM_RING1_POSITION, {}, Const::EQUIP_TAG::RING, false, {}},
    {Const::ITEM_BELT_POSITION, {}, Const::EQUIP_TAG::BELT, false, {}},
    {Const::ITEM_BOOT_POSITION, {}, Const::EQUIP_TAG::BOOT, false, {}},
    {Const::ITEM_RING2_POSITION, {}, Const::EQUIP_TAG::RING, false, {}},
    {Const::ITEM_GLOVE2_POSITION, {}, Const::EQUIP_TAG::GLOVE, false, {}},
    {Const::ITEM_NICKLACE_POSITION, {}, Const::EQUIP_TAG::NECKLACE, false, {}},
    {Const::ITEM_HAT_POSITION, {}, Const::EQUIP_TAG::HAT, false, {}},
    {Const::ITEM_CLOTH_POSITION, {}, Const::EQUIP_TAG::CLOTH, false, {}},
    {Const::ITEM_JADE_PENDANT_POSITION, {}, Const::EQUIP_TAG::ALL, false, {}},
    {Const::ITEM_SHIELD_POSITION, {}, Const::EQUIP_TAG::ALL, false, {}},
    {Const::ITEM_MIRROR_ARMOUR_POSITION, {}, Const::EQUIP_TAG::ALL, false, {}},
    {Const::ITEM_FACE_CLOTH_POSITION, {}, Const::EQUIP_TAG::ALL, false, {}},
    {Const::ITEM_DRAGON_HEART_POSITION, {}, Const::EQUIP_TAG::ALL, false, {}},
    {Const::ITEM_WOLFANG_POSITION, {}, Const::EQUIP_TAG::ALL, false, {}},
    {Const::ITEM_DRAGON_BONE_POSITION, {}, Const::EQUIP_TAG::ALL, false, {}},
    {Const::ITEM_CATILLA_POSITION, {}, Const::EQUIP_TAG::ALL, false, {}},
    {Const::ITEM_ACHIEVE_MEDAL_POSITION, {}, Const::EQUIP_TAG::ALL, false, {}},
    {Const::ITEM_ACHIEVE_FABAO6_POSITION, {}, Const::EQUIP_TAG::ALL, false, {}},
}};

// The further arguments of the effects, handed to the animation manager as they are.
constexpr int kPerSlotEffectParam = 4;
constexpr int kPerSlotEffectDir = 0;
constexpr int kPerSlotEffectExtra = 5;

constexpr float kPerSlotCostRowX = 575, kPerSlotCostRowY = 170;
constexpr int kPerSlotAttrLines = 4;
constexpr int kPerSlotInfoLines = 3;

std::string perSlotNumbered(std::string_view prefix, int64_t n) {
    return std::string(prefix) + std::to_string(n);
}

// A value as the server sent it; nothing shows as "".
std::string perSlotShown(const json* v) {
    return v ? RepairStageScreen::valueText(*v) : std::string();
}

// The entry at a 1-based place of a list, or nothing when the value is no list or too short.
const json* perSlotAt(const json* list, int64_t n) {
    // A null list comes back as null, so lookups can be chained through nested lists and only the
    // last result needs a test.
    return list && list->is_array() ? ScriptPanel::at(*list, n) : nullptr;
}

// An empty id equals none of the constants, so a currency that is not an integer also ends at the
// empty name.
std::string perSlotCurrency(std::optional<int64_t> id) {
    if (id == Const::PP_DEFINITION_BINDQUICK || id == Const::PP_DEFINITION_QUICK)
        return "金币";
    if (id == Const::PP_DEFINITION_BINDGOLD || id == Const::PP_DEFINITION_GOLD)
        return "元宝";
    // A currency the screen has no name for shows its amount alone.
    return "";
}

void perSlotShow(const host::NodePtr& node, bool shown) {
    if (!host::Node::isNull(node))
        node->setVisible(shown);
}

// The name yields three strings: "Awakening" gives the module "PanelAwakening", the channel
// "gui.PanelAwakening.handlePanelData" and, in initView, the layout "uilayout/PanelAwakening.uif".
// The data reply is put in for every member; further cmds are appended to it.
PerSlotScreen::Member perSlotMember(const std::string& name, PerSlotScreen::Kind kind) {
    PerSlotScreen::Member m;
    m.module = "Panel" + name;
    m.path = "gui.Panel" + name + ".handlePanelData";
    m.kind = kind;
    m.cmds = {PerSlotScreen::kDataAction};
    return m;
}

} // namespace

const std::vector<PerSlotScreen::Member>& PerSlotScreen::members() {
    // Built once at the first call and not changed afterwards. Screens keep a reference to their
    // row and factories keep a pointer, so adding rows later could move the vector's storage and
    // leave both dangling.
    static const std::vector<Member> rows = [] {
        std::vector<Member> out;
        Member awakening = perSlotMember("Awakening", Kind::Awakening);
        awakening.cellPrefix = "item_box";
        awakening.upgradeButton = "awakening";
        awakening.upgrade = Upgrade::WithPiece;
        awakening.clearButton = "clearatt";
        awakening.clearQuestion = "确认后该装备觉醒提升的属性将全部归零，是否确认清理该装备的觉醒？";
        awakening.figure = true;
        out.push_back(awakening);

        Member satellite = perSlotMember("Satellite", Kind::Satellite);
        satellite.requestAtBuild = true;
        satellite.cellPrefix = "equip_box";
        satellite.upgradeButton = "Button";
        satellite.upgrade = Upgrade::WithPiece;
        satellite.figure = true;
        out.push_back(satellite);

        Member treasure = perSlotMember("Treasure", Kind::Treasure);
        treasure.upgradeButton = "Button";
        treasure.upgrade = Upgrade::OncePerReply;
        treasure.effects = {{"PanelTreasure_bj3", 1140015, 250, 190, 0}};
        // This cmd draws nothing; its handler only releases the upgrade button, which OncePerReply
        // holds back after a press.
        treasure.cmds.push_back("reqDatatrue");
        out.push_back(treasure);

        Member telomers = perSlotMember("Telomers", Kind::Telomers);
        telomers.upgradeButton = "Button";
        telomers.upgrade = Upgrade::Always;
        telomers.clearButton = "Button1";
        telomers.clearQuestion = "确认后祭炼获得属性将全部归零，是否确认清理该部位的祭炼？";
        telomers.effects = {{"PanelTelomers_1", 1140021, 150, 180, 45}, {"PanelTelomers_2", 1140027, 130, 180, 45}};
        out.push_back(telomers);
        return out;
    }();
    return rows;
}

const PerSlotScreen::Member* PerSlotScreen::member(std::string_view module) {
    for (const auto& m : members())
        if (m.module == module)
            return &m;
    // A miss is reported as null, which factory() turns into a maker that produces no screen.
    return nullptr;
}

PanelFactory PerSlotScreen::factory(std::string_view module) {
    const Member* row = member(module);
    // The lookup happens once, when the factory is made, and not per screen. Capturing the bare
    // pointer works because the rows live as long as the program.
    return [row]() -> std::unique_ptr<PanelModule> {
        if (!row)
            return nullptr;
        return std::make_unique<PerSlotScreen>(*row);
    };
}

WornSlotTable PerSlotScreen::equipInfo() {
    return kPerSlotEquipInfo;
}

// The row is kept by reference, so the Member passed in has to outlive the screen; rows of
// members() do.
PerSlotScreen::PerSlotScreen(const Member& member) : ScriptPanel({member.module, member.path, {}}), m_member(member) {
    // The cmd is copied into each handler because the handler runs long after this loop variable
    // is gone. Only the data cmd reaches reply(); any other cmd in the row just ends the wait of
    // the upgrade button.
    for (const auto& cmd : m_member.cmds)
        on(cmd, [this, cmd](const json& body) {
            if (cmd == kDataAction)
                reply(body);
            else
                m_busy = false;
        });
}

PerSlotScreen::~PerSlotScreen() = default;

host::WidgetPtr PerSlotScreen::initView(const NotifyEvent& record) {
    (void)record;
    *m_index = 1;
    // The index above is written through its shared pointer and not replaced by a new one, because
    // a clearing question that is still open holds the same pointer. The rest is dropped so that a
    // rebuilt view starts at slot 1 without records or highlight.
    m_busy = false;
    m_shownHighlight.reset();
    m_records.fill(std::nullopt);
    auto root = loadView("uilayout/" + m_member.module + ".uif");
    if (!root)
        return nullptr;
    // Sent only after the layout has loaded, so a screen that cannot be built asks for nothing.
    if (m_member.requestAtBuild)
        send(kDataAction, {{"index", *m_index}});
    bindButtons();
    if (m_member.kind == Kind::Satellite) {
        // The cost line sits in the lower backdrop, where its numbers place it.
        auto db = find("PanelSatellite_db1");
        for (const char* name : {"consume", "consumenum"}) {
            auto node = find(name);
            // A label that already sits in the backdrop stays as it is, and a missing label or
            // backdrop skips only this move.
            if (!node || !db || node->getParent() == db.get())
                continue;
            // A node has one parent at a time, so it is detached before the backdrop takes it.
            node->removeFromParent(false);
            db->addChild(node);
        }
    }
    addEffects();
    if (m_member.figure)
        fbnaikanDynamic();
    if (!m_member.cellPrefix.empty())
        initEquipBox();
    return root;
}

void PerSlotScreen::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // The counterpart of the request in initView: the flag lets only one of the two places send,
    // so building and then opening a screen makes one request.
    if (!m_member.requestAtBuild)
        send(kDataAction, {{"index", *m_index}});
}

void PerSlotScreen::bindButtons() {
    UIRedPoint::addUIPoint(find(m_member.upgradeButton), [this](host::Widget&, host::TouchEventType) { upgrade(); });
    if (!m_member.clearButton.empty())
        UIRedPoint::addUIPoint(find(m_member.clearButton), [this](host::Widget&, host::TouchEventType) { askClear(); });
}

// Each case either returns without sending or falls out of the switch to the common "repair" at
// the end, so a new rule needs only its own guard here.
void PerSlotScreen::upgrade() {
    switch (m_member.upgrade) {
    case Upgrade::WithPiece: {
        // The index is 64 bits wide and can come from a reply, so it is clamped before it is used
        // as an array place: 0 would read the first row and 25 the last. The request below still
        // carries the index unclamped.
        const auto& row = kPerSlotEquipInfo[static_cast<std::size_t>(std::clamp<int64_t>(*m_index, 1, kSlots) - 1)];
        if (!NetClient.getNetItem(row.pos)) {
            NetClient.alertLocalMsg(kNoPiece, "alert");
            return;
        }
        break;
    }
    case Upgrade::OncePerReply:
        if (m_busy)
            return;
        // Set before sending, so a second press is dropped silently until a reply handler or a
        // rebuilt view clears it.
        m_busy = true;
        break;
    case Upgrade::Always:
        break;
    }
    send(kRepairAction, {{"index", *m_index}});
}

void PerSlotScreen::askClear() {
    // The titles are swapped: the confirm button cancels, the cancel button clears. The clearing
    // takes the index of the moment it is pressed.
    NotifyEvent ask(
        Notify::EVENT_SHOW_TIPS,
        {{"str", "confirm"}, {"lblConfirm", m_member.clearQuestion}, {"btnConfirm", "取消"}, {"btnCancel", "确定"}});
    // The callback holds the path by value and the index by shared pointer, never the screen
    // itself, so it still works when the question outlives the screen. If the question is opened
    // on slot 3 and slot 7 is chosen before the press, 7 is sent.
    ask.setRef("cancelCallBack", std::function<void()>([path = m_member.path, index = m_index] {
                   nlohmann::ordered_json body{{"actionid", kClearAction}, {"index", *index}};
                   NetClient.PushScriptTable(path, util::encode(body));
               }));
    NetClient.dispatchEvent(ask);
}

void PerSlotScreen::addEffects() {
    for (const Effect& e : m_member.effects) {
        auto holder = find(e.holder);
        if (!holder)
            continue;
        // Removing the sprite by name first keeps a single effect in the holder however often this
        // runs.
        holder->removeChildByName(kEffectSprite);
        auto sprite = host::Sprite::create();
        sprite->setName(kEffectSprite);
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(e.x, e.y);
        sprite->setRotation(e.rotation);
        holder->addChild(sprite);
        core::AnimationManager::getInstance().loadAnimationAsync(sprite, AVATAR_RES::EFFECT, e.id, kPerSlotEffectParam,
                                                                 kPerSlotEffectDir, kPerSlotEffectExtra, true);
    }
}

void PerSlotScreen::fbnaikanDynamic() {
    WornPreview::draw(find(kFigureHolder));
}

void PerSlotScreen::initEquipBox() {
    WornSlotOptions o;
    o.cellPrefix = m_member.cellPrefix;
    for (std::size_t i = 0; i < kPerSlotEquipInfo.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        // The highlight is handled before the cell lookup, so the selected slot is lit even if its
        // cell is missing. Remembering it lets select() put out exactly this one.
        if (slot == *m_index) {
            perSlotShow(find(perSlotNumbered("guangzhu", slot)), true);
            m_shownHighlight = slot;
        }
        auto cell = find<host::Widget>(WornSlots::cellName(kPerSlotEquipInfo[i], i + 1, o));
        if (!cell)
            continue;
        ItemSlotParam p;
        p.parent = cell;
        p.pos = kPerSlotEquipInfo[i].pos;
        p.mShowEquipFlag = true;
        p.iconType = Const::ICONTYPE::NOTIP;
        // The item slot's callback may be called after the screen is gone. The weak pointer
        // expires together with m_alive, a member of the screen, so the check fails then and
        // select() is not run on a destroyed object.
        std::weak_ptr<int> alive = m_alive;
        p.callBack = [this, alive, slot] {
            if (alive.lock())
                select(slot);
        };
        UIItem::getItem(p);
    }
}

// No request is sent; the detail comes from the stored records. The old highlight is hidden before
// the new one is shown, so picking slot 5 again still leaves it lit. The index has to be set
// before the redraw, because both drawing functions read it. For the satellite kind only the cost
// line depends on the slot, so only that is redrawn.
void PerSlotScreen::select(int slot) {
    if (m_shownHighlight)
        perSlotShow(find(perSlotNumbered("guangzhu", *m_shownHighlight)), false);
    perSlotShow(find(perSlotNumbered("guangzhu", slot)), true);
    m_shownHighlight = slot;
    *m_index = slot;
    if (m_member.kind == Kind::Satellite)
        drawSatelliteCost();
    else
        initInterface();
}

void PerSlotScreen::reply(const json& body) {
    switch (m_member.kind) {
    case Kind::Awakening:
        replyAwakening(body);
        break;
    case Kind::Satellite:
        replySatellite(body);
        break;
    case Kind::Treasure:
        replyTreasure(body);
        break;
    case Kind::Telomers:
        replyTelomers(body);
        break;
    }
}

// Either pointer may be null, and then that half of the drawing is left untouched. With levelFirst
// a record is a list whose first place is the level; otherwise it is an object with a "level"
// field.
void PerSlotScreen::drawSlots(const json* records, const json* flags, bool levelFirst) {
    if (records) {
        // Entries past the twentieth are ignored, since m_records and the widgets end there.
        const auto n = std::min<std::size_t>(records->size(), kSlots);
        for (std::size_t i = 0; i < n; ++i) {
            const json& rec = (*records)[i];
            // Kept as a copy, since select() and the satellite total read it after this reply has
            // been handled.
            m_records[i] = rec;
            // A level that is no number counts as not raised.
            const json* level = levelFirst ? perSlotAt(&rec, 1) : pushfields::field(&rec, "level");
            const double value = level ? ScriptPanel::number(*level).value_or(0) : 0;
            setText(perSlotNumbered("level", static_cast<int64_t>(i) + 1),
                    value > 0 ? "+" + util::numberText(value) : std::string());
        }
    }
    if (flags) {
        const auto n = std::min<std::size_t>(flags->size(), kSlots);
        for (std::size_t i = 0; i < n; ++i)
            perSlotShow(find(perSlotNumbered("img_red_dot", static_cast<int64_t>(i) + 1)),
                        pushfields::isSet(&(*flags)[i]));
    }
}

void PerSlotScreen::replyAwakening(const json& body) {
    // The records have to be stored first, because initInterface() reads the selected slot from
    // m_records and not from the reply.
    drawSlots(list(body, "data"), list(body, "red_data"), false);
    initInterface();
}

void PerSlotScreen::initInterface() {
    const auto& rec = m_records[static_cast<std::size_t>(std::clamp<int64_t>(*m_index, 1, kSlots) - 1)];
    // Without an object record for the slot, nothing in the detail is touched.
    if (!rec || !rec->is_object())
        return;
    const json* buff = list(*rec, "buffinfo");
    const json* first = perSlotAt(buff, 1);
    // "buffinfo" is a list of pairs of attribute and value. For [[3, 50], [4, 20]] the value is
    // 50, and the label is formatted from [3, 50] alone.
    const json* value = perSlotAt(first, 2);
    const auto raised = value ? ScriptPanel::number(*value) : std::nullopt;
    if (raised && *raised > 0) {
        // The label is the first pair's own: the formatter puts range rows first, so its first row
        // for the whole list may name another attribute than the value shown.
        const auto rows = util::BUffAttclearup(json::array({*first}));
        const std::string label = rows && !rows->empty() ? rows->front().first : std::string();
        setText("attnum", label + perSlotShown(value));
        perSlotShow(find("PanelAwakening_ss"), true);
    } else {
        setText("attnum", "暂无");
        perSlotShow(find("PanelAwakening_ss"), false);
    }
    // A list [5, 10] shows as "5-10"; without the list the label keeps its text.
    if (const json* rand = list(*rec, "rand"))
        setText("range", perSlotShown(perSlotAt(rand, 1)) + "-" + perSlotShown(perSlotAt(rand, 2)));
    if (const json* consume = list(*rec, "consume")) {
        fillCost("item_boox1", *consume, 1);
        fillCost("item_boox2", *consume, 2);
    }
}

void PerSlotScreen::fillCost(const std::string& cell, const json& costs, int64_t number) const {
    auto parent = find(cell);
    if (!parent)
        return;
    ItemSlotParam p;
    p.parent = parent;
    if (auto cost = RepairStageScreen::costAt(&costs, number)) {
        p.typeId = cost->first;
        p.num = cost->second;
    } else {
        // The cell is filled even without a cost, with type 0 and count 0, so that an item drawn
        // for another slot does not stay. With a list of one pair, the second cell takes this
        // branch.
        p.typeId = 0;
        p.num = ItemCount(0.0);
    }
    UIItem::getItem(p);
}

void PerSlotScreen::replySatellite(const json& body) {
    const json* data = object(body, "data");
    // A reply without "data" can still update the red dots, so this runs before the check below.
    // It may also store the record that the check looks for.
    drawSlots(data ? list(*data, "Datalist") : nullptr, list(body, "red_data"), true);
    const auto& selected = m_records[static_cast<std::size_t>(std::clamp<int64_t>(*m_index, 1, kSlots) - 1)];
    if (!data || !selected)
        return;
    // The sum runs over all records kept so far, not just those in this reply, because a short
    // reply leaves the later slots as they were. Levels 3, 0 and 5 give 8; levels that are not
    // positive numbers add nothing.
    double total = 0;
    for (const auto& rec : m_records) {
        const json* level = rec ? perSlotAt(&*rec, 1) : nullptr;
        const double value = level ? ScriptPanel::number(*level).value_or(0) : 0;
        if (value > 0)
            total += value;
    }
    drawSatelliteCost();
    setText("attnum1", util::numberText(total) + "/" + text(*data, "satenum"));
    setText("attnum2", text(*data, "DC"));
    setText("attnum3", text(*data, "AC"));
    setText("attnum4", text(*data, "MAC"));
    setText("info3", text(*data, "HpMax") + "点");
    setText("satellitenum", util::numberText(total) + "星");
}

void PerSlotScreen::drawSatelliteCost() {
    const auto& rec = m_records[static_cast<std::size_t>(std::clamp<int64_t>(*m_index, 1, kSlots) - 1)];
    // The second place of a record is a list of costs, and only its first pair of currency and
    // amount is shown. For [2, [[c, 500]]] the text is 500 followed by the name of currency c. An
    // incomplete pair leaves the label alone.
    const json* cost = rec ? perSlotAt(&*rec, 2) : nullptr;
    const json* pair = perSlotAt(cost, 1);
    if (!pair || !pair->is_array() || pair->size() < 2)
        return;
    setText("consumenum", perSlotShown(&(*pair)[1]) + perSlotCurrency(ScriptPanel::integer((*pair)[0])));
}

void PerSlotScreen::replyTreasure(const json& body) {
    // Cleared before any early return, so a reply without usable data still releases the upgrade
    // button.
    m_busy = false;
    if (auto index = integer(body, "index"))
        *m_index = *index;
    const json* data = list(body, "data");
    const json* cur = perSlotAt(data, 1);
    if (!cur || !cur->is_object())
        return;
    const json* next = perSlotAt(data, 2);
    // When the reply has no following stage, the current one stands on both sides, and its own
    // level and cost are shown as the next.
    if (!next || !next->is_object())
        next = cur;

    // At most one widget of each prefix stays visible: index 4 shows the fourth of each, and an
    // index outside 1 to 6 hides them all.
    for (int i = 1; i <= kStages; ++i)
        for (const char* prefix : {"dangqian_", "xiajie_", "PanelTreasure_icon"})
            perSlotShow(find(perSlotNumbered(prefix, i)), i == *m_index);
    for (int i = 1; i <= 3; ++i)
        perSlotShow(find(perSlotNumbered("beccl_", i)), false);

    if (auto bj = find("PanelTreasure_bj1")) {
        // The cost row is built anew at each reply, so the old one is taken out by name or the
        // rows would pile up.
        bj->removeChildByName(kCostRow);
        std::vector<RepairStageScreen::CostEntry> items = RepairStageScreen::costEntries(list(*next, "consume"));
        // cloneCount decides the final length; places the resize adds hold type 0 with count 0.
        items.resize(cloneCount(items.size(), "treasure cost row"), {0, ItemCount(0.0)});
        auto row = UIItem::getItems(items);
        row->setName(kCostRow);
        row->setPosition(kPerSlotCostRowX, kPerSlotCostRowY);
        bj->addChild(row);
    }
    setText("dqian_level",
            pushfields::isSet(pushfields::field(cur, "atttype1")) ? "Lv." + text(*cur, "level") : "Lv.0");
    setText("xjie_level", "Lv." + text(*next, "level"));

    // Stands in for a missing attribute list, so both sides are still passed to fill and not
    // skipped. It is static because fill is given a reference to it.
    static const json kNone;
    const json* dateinfo = list(body, "dateinfo");
    const json* curAttrs = perSlotAt(dateinfo, 1);
    const json* nextAttrs = perSlotAt(dateinfo, 2);
    AttrRows::Options o;
    o.missing = AttrRows::Missing::Empty;
    AttrRows::fill(view(), AttrRows::numbered("dqian_att", kPerSlotAttrLines), curAttrs ? *curAttrs : kNone, o);
    AttrRows::fill(view(), AttrRows::numbered("xiajie_att", kPerSlotAttrLines), nextAttrs ? *nextAttrs : kNone, o);
}

void PerSlotScreen::replyTelomers(const json& body) {
    if (auto index = integer(body, "index"))
        *m_index = *index;
    const json* rec = object(body, "data");
    if (!rec)
        return;
    const json* info = list(*rec, "info");
    for (int i = 1; i <= kPerSlotInfoLines; ++i) {
        const json* line = perSlotAt(info, i);
        // Only lines that carry text are written; for a missing or empty line the label keeps what
        // it had.
        if (line && !text(*line).empty())
            setText(perSlotNumbered("attinfo", i), perSlotShown(line));
    }
    // Index 1 shows the first holder and its backdrop, any other index the second pair, so exactly
    // one pair is visible.
    const bool first = *m_index == 1;
    perSlotShow(find("PanelTelomers_1"), first);
    perSlotShow(find("PanelTelomers_hstk1"), first);
    perSlotShow(find("PanelTelomers_2"), !first);
    perSlotShow(find("PanelTelomers_hstk2"), !first);
    if (const json* consume = list(*rec, "consume")) {
        fillCost("item_box1", *consume, 1);
        fillCost("item_box2", *consume, 2);
    }

    const json* own = list(*rec, "own");
    const json* key = perSlotAt(own, 1);
    std::optional<util::AttrRow> row;
    if (key && !key->is_null()) {
        // "own" is a single pair, while the formatter takes a list of pairs, hence the wrapping. A
        // pair with a null key skips this and leaves the row empty.
        auto rows = util::BUffAttclearup(json::array({*own}));
        if (rows && !rows->empty())
            row = rows->front();
    }
    // A row of name 攻击 and value 5 reads "获得攻击+5". Without a row the label is emptied and hidden,
    // so a cleared attribute does not stay on screen.
    setText("attnum", row ? "获得" + row->first + "+" + row->second : std::string());
    perSlotShow(find("attnum"), row.has_value());
}
