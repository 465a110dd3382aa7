/*
 * Lets the player pick one of fourteen worn pieces to raise to a given level. initView takes the
 * level from the record's value field and the id to spend from its id field, then wires the
 * buttons to tapSlot. tapSlot checks the piece and both numbers and opens a confirmation tip; the
 * request is sent only from that tip's callback.
 */
#include "app/panels/forging/PanelQuickAddEquip.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"

#include <functional>

namespace {

// The order is tied to the layout: Button_n uses row n - 1, so Button_4 is the necklace. Moving a
// row changes which piece a button raises.
constexpr std::array<PanelQuickAddEquip::Slot, 14> kQuickAddEquipSlots{{
    {Const::ITEM_WEAPON_POSITION, "武器"},
    {Const::ITEM_CLOTH_POSITION, "衣服"},
    {Const::ITEM_HAT_POSITION, "头盔"},
    {Const::ITEM_NICKLACE_POSITION, "项链"},
    {Const::ITEM_BELT_POSITION, "腰带"},
    {Const::ITEM_BOOT_POSITION, "鞋子"},
    {Const::ITEM_GLOVE1_POSITION, "左手套"},
    {Const::ITEM_GLOVE2_POSITION, "右手套"},
    {Const::ITEM_RING1_POSITION, "左戒指"},
    {Const::ITEM_RING2_POSITION, "右戒指"},
    {Const::ITEM_MIRROR_ARMOUR_POSITION, "护心镜"},
    {Const::ITEM_DRAGON_BONE_POSITION, "龙骨"},
    {Const::ITEM_FACE_CLOTH_POSITION, "面巾"},
    {Const::ITEM_CATILLA_POSITION, "虎符"},
}};

} // namespace

const std::array<PanelQuickAddEquip::Slot, 14>& PanelQuickAddEquip::slots() {
    return kQuickAddEquipSlots;
}

// For 项链 and 5 this gives "确认将项链强化到5级吗？".
std::string PanelQuickAddEquip::question(const std::string& slotName, int64_t level) {
    return "确认将" + slotName + "强化到" + std::to_string(level) + "级吗？";
}

PanelQuickAddEquip::PanelQuickAddEquip() : ScriptPanel({kModule, kPath, {}}) {}

host::WidgetPtr PanelQuickAddEquip::initView(const NotifyEvent& record) {
    // Gives nothing for a value outside the 32-bit range: 2147483648 is dropped, not wrapped.
    const auto whole = [&record](const char* key) -> std::optional<int64_t> {
        const auto n = integer(record.fields, key);
        return n && *n >= INT32_MIN && *n <= INT32_MAX ? n : std::nullopt;
    };
    m_level = whole("value");
    m_scroll = whole("id");
    auto root = loadView();
    if (!root)
        return nullptr;
    for (int n = 1; n <= static_cast<int>(slots().size()); ++n) {
        auto button = find("Button_" + std::to_string(n));
        if (!button)
            continue;
        // A plain touch listener: these buttons play no click sound.
        button->setTouchEnabled(true);
        button->addTouchEventListener([this, n](host::Widget&, host::TouchEventType type) {
            if (type == host::TouchEventType::Ended)
                tapSlot(n);
        });
    }
    return root;
}

void PanelQuickAddEquip::tapSlot(int n) {
    // Guards the array access below, which turns the button number, counted from 1, into an index.
    if (n < 1 || n > static_cast<int>(slots().size()))
        return;
    const Slot& slot = slots()[static_cast<std::size_t>(n - 1)];
    // Checked before the level and id, so an empty slot gets its message even when those are
    // missing; a missing level or id ends the tap silently.
    if (!NetClient.getItemCfgByPos(slot.pos)) {
        NetClient.alertLocalMsg(kNoPiece, "alert");
        return;
    }
    if (!m_level || !m_scroll)
        return;
    // The tip may outlive the dialog, so the confirmation carries its own request.
    nlohmann::ordered_json body{{"actionid", kAction}, {"pos", slot.pos}, {"nextlevel", *m_level}, {"id", *m_scroll}};
    NotifyEvent ask(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"},
                                              {"lblConfirm", question(slot.name, *m_level)},
                                              {"btnConfirm", "确认"},
                                              {"btnCancel", "取消"}});
    // The request is encoded now and captured by value, so the level sent is the one named in the
    // question, whatever happens to the dialog's members afterwards.
    ask.setRef("confirmCallBack",
               std::function<void()>([payload = util::encode(body)] { NetClient.PushScriptTable(kPath, payload); }));
    NetClient.dispatchEvent(ask);
}
