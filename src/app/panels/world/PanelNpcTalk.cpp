/*
 * Draws an NPC's reply from one server record and sends the matching request when the main button
 * is pressed. initView resets the state, loads the layout and binds the buttons; onPanelOpen has
 * to follow it, because it copies the record into the members and has updatePanelType arrange the
 * widgets for the record's kind. pushTaskChange later reads the same members to choose the
 * request, then closes the dialog. The award, background and arrow helpers are static: they work
 * on the widgets and records passed in and use no state of this dialog.
 */
#include "app/panels/world/PanelNpcTalk.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/PlayAudio.h"
#include "app/init.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/Effects.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/Display.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Text.h"

#include <limits>

namespace {

constexpr const char* kReplyTitle = "talk_title";
constexpr const char* kReplyButton = "btn_task_change";
constexpr const char* kReplyName = "lbl_task_name";
constexpr const char* kReplyCount = "lbl_task_count";
constexpr const char* kReplyAwardBox = "box_task_award";
constexpr const char* kReplyAwardCaption = "lbl_task_award";
constexpr const char* kReplyLine1 = "img_npc_talk_line1";
constexpr const char* kReplyLine2 = "img_npc_talk_line2";
constexpr float kReplyRootY = 550;

// Neither the kind nor the NPC's name goes along, so path and cmd alone tell the requests of this
// dialog apart.
void replySend(const std::string& path, const std::string& cmd) {
    nlohmann::ordered_json body{{"cmd", cmd}};
    NetClient.PushScriptTable(path, util::encode(body));
}

} // namespace

template <class T> std::shared_ptr<T> PanelNpcTalk::find(const std::string& name) const {
    return HudPart::find<T>(m_root, name);
}

// A widget that the layout lacks is passed over, so updatePanelType can name parts without
// checking for them first.
void PanelNpcTalk::show(const std::string& name, bool visible) const {
    if (auto w = find(name))
        w->setVisible(visible);
}

void PanelNpcTalk::loadTalkBackground(const host::WidgetPtr& root, const std::string& file) {
    auto bg = HudPart::find<host::ImageView>(root, "talk_bg");
    if (!bg)
        return;
    bg->loadTexture(file);
    bg->setTouchEnabled(true);
}

// A value outside the range gives nothing instead of wrapping: 2147483648 would otherwise turn
// into a negative id in the cast.
std::optional<int32_t> PanelNpcTalk::int32Field(const nlohmann::json& obj, std::string_view key) {
    auto id = ScriptPanel::integer(obj, key);
    if (!id || *id < std::numeric_limits<int32_t>::min() || *id > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*id);
}

namespace {

// An award's "num", a number or a text; nothing without one.
std::optional<ItemCount> awardCount(const nlohmann::json& award) {
    if (!award.is_object())
        return std::nullopt;
    auto it = award.find("num");
    if (it == award.end())
        return std::nullopt;
    // A text is handed on unparsed and a number as a number; a value that is neither leaves the
    // slot without a count.
    if (it->is_string())
        return ItemCount(it->get<std::string>());
    if (auto n = ScriptPanel::number(*it))
        return ItemCount(*n);
    return std::nullopt;
}

} // namespace

// An id that is missing or out of range leaves typeId unset, and the slot is still requested.
// Icons without any record are hidden by drawDartAwards and drawKuangzhuAwards before they get
// here.
void PanelNpcTalk::awardSlot(const host::WidgetPtr& icon, const nlohmann::json& award, std::string_view idKey,
                             bool withBind) {
    ItemSlotParam p;
    p.parent = icon;
    p.typeId = int32Field(award, idKey);
    p.num = awardCount(award);
    if (withBind)
        p.bind = int32Field(award, "bind");
    UIItem::getItem(p);
}

void PanelNpcTalk::typeIdSlot(const host::WidgetPtr& holder, const nlohmann::json& record) {
    ItemSlotParam p;
    p.parent = holder;
    p.typeId = int32Field(record, "typeId");
    p.num = awardCount(record);
    p.bind = int32Field(record, "bind");
    p.isshowtip = ScriptPanel::flag(record, "isshowtip");
    UIItem::getItem(p);
}

void PanelNpcTalk::bindArrowClose(const host::WidgetPtr& root, const std::string& key, std::function<void()> onSlide) {
    auto arrow = HudPart::find<host::Widget>(root, "arrow_close");
    if (!arrow)
        return;
    // key and onSlide are held by value, since the tap comes after this call has returned and
    // references to its parameters would dangle.
    UIRedPoint::addUIPoint(arrow, [key, onSlide = std::move(onSlide)](host::Widget&, host::TouchEventType) {
        // Runs before the close event, so the owner has already set its flag when the closing
        // starts.
        if (onSlide)
            onSlide();
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", key}, {"anima", true}, {"dir", 0}}));
    });
}

host::WidgetPtr PanelNpcTalk::initView(const NotifyEvent& record) {
    (void)record;
    // Drops what an earlier opening left: a stale m_closing would mute the main button, and a
    // stale m_btn or m_func would send the request of another NPC. "npc" is also the kind that
    // stays when the record names none.
    m_kind = "npc";
    m_content = nlohmann::json::object();
    m_npcName.clear();
    m_btn.reset();
    m_func.reset();
    m_closing = false;
    m_root = UILayoutLoader::load(kLayout);
    if (!m_root)
        return nullptr;
    if (auto name = find<host::Text>(kReplyName))
        name->setString("");
    loadTalkBackground(m_root, kBackground);
    if (auto button = find<host::Button>(kReplyButton)) {
        button->setPressedActionEnabled(true);
        GameEvent::addClickEventListener(button, [this](host::Widget&) { pushTaskChange(); });
    }
    for (const char* name : {"btn_tripple_award", "btn_double_award", "btn_get_award"})
        if (auto button = find<host::Button>(name)) {
            button->setPressedActionEnabled(true);
            // The click sound is all these do here.
            GameEvent::addClickEventListener(button, [](host::Widget&) {});
        }
    bindArrowClose(m_root, kKey, [this] { m_closing = true; });
    return m_root;
}

// Reads the record in two steps: kind, content, name and btn before the drawing, resData and func
// after it. A record without "result" still draws, as kind "npc" with an empty greeting.
void PanelNpcTalk::onPanelOpen(const NotifyEvent& record) {
    m_content = nlohmann::json::object();
    auto result = record.fields.find("result");
    if (result != record.fields.end() && ScriptPanel::flagPresent(record.fields, "result")) {
        if (auto kind = ScriptPanel::textOnly(*result, "panelType"))
            m_kind = *kind;
        // Taken over in whatever type it has: kind "npc" reads the content itself as its greeting,
        // while the other kinds look up fields in it.
        if (ScriptPanel::flagPresent(*result, "talk_str"))
            m_content = (*result)["talk_str"];
        if (auto name = ScriptPanel::textOnly(*result, "npcName"))
            m_npcName = *name;
        if (auto btn = ScriptPanel::textOnly(*result, "btn"))
            m_btn = *btn;
    }
    updatePanelType(m_kind);
    if (m_content.is_object()) {
        // Has to run after updatePanelType, which writes default captions for some kinds; in the
        // opposite order those defaults would replace the server's captions.
        if (const nlohmann::json* res = ScriptPanel::object(m_content, "resData"))
            setPanelResource(*res);
        if (auto func = ScriptPanel::textOnly(m_content, "func"))
            m_func = *func;
    }
}

// The size is set first because updateList takes the width of its labels from the list.
void PanelNpcTalk::fillList1(const nlohmann::json& strs) {
    if (auto list = find<host::ListView>("lblList1"))
        list->setContentSize({kListWidth, kListHeight});
    updateList("lblList1", strs);
}

// The first lines set a common state, and the branch of the kind then changes what differs from
// it. All texts come from m_content and m_npcName, so both must be filled before the call.
void PanelNpcTalk::updatePanelType(const std::string& kind) {
    if (!m_root)
        return;
    show(kReplyLine1, true);
    show(kReplyLine2, false);
    show(kReplyCount, false);
    const host::Size screen = host::Display::getInstance().getVisibleSize();
    // A quarter of the visible width: on a screen 1920 wide the root stands at x 480.
    m_root->setPosition(screen.width / 4, kReplyRootY);

    const nlohmann::json& c = m_content;
    // A missing key gives a JSON null, which updateList answers by emptying the list, so no
    // entries of an earlier drawing stay in it.
    auto strs = [&c](const char* key) { return c.is_object() && c.contains(key) ? c[key] : nlohmann::json(); };
    auto awardRow = [this](bool visible) {
        show(kReplyAwardBox, visible);
        show(kReplyAwardCaption, visible);
    };
    // Puts the field "count" directly behind the caption: "Left: " with a count of "3" shows as
    // "Left: 3".
    auto countLine = [this](const std::string& caption) {
        show(kReplyCount, true);
        if (auto count = find<host::Text>(kReplyCount))
            count->setString(caption + ScriptPanel::text(m_content, "count"));
    };
    if (kind == "npc") {
        const std::string greeting = ScriptPanel::textOnly(c).value_or("");
        fillList1("     <font color=#dfcdaa>" + greeting + "</font>");
        show("lblList2", false);
        // These captions are final when the content is a text, since only an object can carry a
        // resData to replace them.
        setPanelResource({{"talkTitle", "对话"}, {"btnName", "关闭"}});
        awardRow(false);
        if (auto name = find<host::Text>(kReplyName))
            name->setString(m_npcName);
        show(kReplyLine1, false);
        show(kReplyLine2, true);
    } else if (kind == "city" || kind == "huanggong" || kind == "common") {
        fillList1(strs("strs1"));
        show("lblList2", true);
        updateList("lblList2", strs("strs2"));
        // Kind "common" gets no default captions here: its title and button keep the texts they
        // have unless resData brings others.
        if (kind == "city")
            setPanelResource({{"talkTitle", "皇城战"}, {"btnName", "申请皇城战"}});
        else if (kind == "huanggong")
            setPanelResource({{"talkTitle", "皇宫"}, {"btnName", "进入皇宫"}});
        awardRow(false);
        show(kReplyName, false);
    } else if (kind == "dartaward") {
        fillList1(strs("strs1"));
        show("lblList2", false);
        awardRow(true);
        drawDartAwards();
        show(kReplyLine2, true);
        show(kReplyName, false);
    } else if (kind == "shaozhu") {
        fillList1(strs("strs1"));
        show("lblList2", true);
        updateList("lblList2", strs("strs2"));
        awardRow(false);
        show(kReplyLine2, true);
        show(kReplyName, false);
        countLine(ScriptPanel::text(c, "countstr"));
    } else if (kind == "kuangzhu") {
        fillList1(strs("strs1"));
        show("lblList2", false);
        show("lblList3", true);
        updateList("lblList3", strs("strs3"));
        show("lblList4", true);
        updateList("lblList4", strs("strs4"));
        awardRow(true);
        drawKuangzhuAwards();
        show(kReplyLine2, true);
        show(kReplyName, false);
        // In this kind "strs2" is the caption of the count line, whereas "shaozhu" and the city
        // kinds use the same key for their second list.
        countLine(ScriptPanel::text(c, "strs2"));
        const nlohmann::json* res = ScriptPanel::object(c, "resData");
        // The button goes away for a btnRes that is present but empty. A missing one is an empty
        // optional, which never equals a text, so the button stays.
        if (res && ScriptPanel::textOnly(*res, "btnRes") == std::string())
            show(kReplyButton, false);
    }
    // "kingguard" and unknown kinds: the common first step only.
}

// Sets two slots on either side of the box's middle: with a box 400 wide and a first icon 70 wide
// they stand at x 115 and 215. Without the box the middle counts as 0.
void PanelNpcTalk::drawDartAwards() {
    auto box = find(kReplyAwardBox);
    const float c = box ? box->getContentSize().width / 2 : 0;
    if (auto first = find("item_icon_1"))
        first->setPositionX(c - first->getContentSize().width - kDartGap);
    if (auto second = find("item_icon_2"))
        second->setPositionX(c + kDartGap);
    show("item_icon_3", false);
    show("item_icon_4", false);
    const nlohmann::json* awards = ScriptPanel::list(m_content, "awards");
    if (!awards)
        return;
    for (int i = 1; i <= 2; ++i) {
        auto icon = find("item_icon_" + std::to_string(i));
        if (!icon)
            continue;
        const nlohmann::json* award = ScriptPanel::at(*awards, i);
        // A list with one award hides the second slot, and a later list with two shows it again.
        icon->setVisible(award != nullptr);
        if (award)
            awardSlot(icon, *award, "id");
    }
}

// The slots stand at x 0, 78, 156 and so on, up to 702 for the tenth. They are placed in a pass of
// their own, so their positions depend neither on the number of awards nor on the list being
// there.
void PanelNpcTalk::drawKuangzhuAwards() {
    for (int i = 1; i <= kAwardSlots; ++i)
        if (auto icon = find("item_icon_" + std::to_string(i)))
            icon->setPositionX(kSlotStep * static_cast<float>(i - 1));
    const nlohmann::json* awards = ScriptPanel::list(m_content, "awards");
    if (!awards)
        return;
    for (int i = 1; i <= kAwardSlots; ++i) {
        auto icon = find("item_icon_" + std::to_string(i));
        if (!icon)
            continue;
        const nlohmann::json* award = ScriptPanel::at(*awards, i);
        icon->setVisible(award != nullptr);
        if (!award)
            continue;
        awardSlot(icon, *award, "id");
        // The effect is optional: a record without a 32-bit whole number in "texiao" gets a plain
        // slot.
        if (auto effect = int32Field(*award, "texiao"))
            util::addEffect(icon, "spriteEffect", AVATAR_RES::EFFECT, *effect, util::OptionalPos{35.f, 35.f});
    }
}

void PanelNpcTalk::updateList(const std::string& listName, const nlohmann::json& strs) {
    auto list = find<host::ListView>(listName);
    if (!list)
        return;
    // The texts are gathered before any label is built, so the cap also limits how many widgets a
    // long server list can create.
    std::vector<std::string> entries;
    std::size_t dropped = 0;
    if (strs.is_string()) {
        entries.push_back(strs.get<std::string>());
    } else if (strs.is_array()) {
        for (const auto& s : strs) {
            // Values that are no text are skipped without being counted as dropped, so the log
            // line speaks of texts beyond the cap alone.
            if (!s.is_string())
                continue;
            if (entries.size() < ScriptPanel::kCloneCap)
                entries.push_back(s.get<std::string>());
            else
                ++dropped;
        }
    }
    if (dropped > 0)
        m_capLog.dropped(std::string(kKey) + " " + listName, dropped, util::Dropped::Newest);
    // Without this a second call would append its entries below those of the first.
    list->removeAllItems();
    list->setItemsMargin(kEntrySpace);
    const float width = list->getContentSize().width;
    for (size_t i = 0; i < entries.size(); ++i) {
        UIRichLabel::Options o;
        o.size = {width, kEntryHeight};
        o.space = kEntrySpace;
        o.name = "hintMsg" + std::to_string(i + 1);
        auto label = UIRichLabel::create(o);
        label->setName(*o.name);
        // No owner key: links act as for an owner-less label.
        label->setRichLabel(entries[i], std::nullopt, 20.f, int64_t{0xffffff});
        list->pushBackCustomItem(label);
    }
}

// Each caption is handled on its own: a record with just btnName changes the button and leaves the
// title as it stands.
void PanelNpcTalk::setPanelResource(const nlohmann::json& resData) {
    if (auto title = ScriptPanel::textOf(resData, "talkTitle"))
        if (auto label = find<host::Text>(kReplyTitle))
            label->setString(*title);
    if (auto caption = ScriptPanel::textOf(resData, "btnName"))
        if (auto button = find<host::Button>(kReplyButton))
            button->setTitleText(*caption);
}

// The request goes out before the close event, because it is built from members that may be gone
// afterwards. Kind "npc" and unknown kinds send nothing, so for them the button just closes the
// dialog.
void PanelNpcTalk::pushTaskChange() {
    if (m_closing)
        return;
    const std::string& k = m_kind;
    if (k == "city") {
        // With a btn of "gate" the request goes to "npc.gate.onPanelData" with the cmd "gate";
        // without a btn it equals the request of kind "kingguard".
        if (m_btn)
            replySend("npc." + *m_btn + ".onPanelData", *m_btn);
        else
            replySend(kKingCityPath, "openKingCity");
    } else if (k == "huanggong") {
        replySend(kKingCityPath, "enterKingCity");
    } else if (k == "kingguard") {
        replySend(kKingCityPath, "openKingCity");
    } else if (k == "common" || k == "dartaward" || k == "shaozhu" || k == "kuangzhu") {
        // Without a func there is no path to send to; the dialog still closes below.
        if (m_func)
            replySend(*m_func, "enter");
    }
    // Closing ends this screen: nothing of it is touched afterwards.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
    PlayAudio::play("sound/accept.mp3");
}
