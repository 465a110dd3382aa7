/*
 * Collects the sign-in data from two kinds of push and rebuilds the day list from it. take()
 * stores the day table, the award table and the days signed in optionals; once none is absent,
 * rebuild() reloads the list and fillDay() dresses each cell. The cell of the signable day selects
 * itself through selectDay(), the same method a tap on a day calls. selectDay() records the day in
 * m_selected, which signIn() sends before it closes the screen.
 */
#include "app/panels/events/Panelmeiriqiandao.h"

#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/panels/world/PanelNpcTalk.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/Text.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kSigninBackdrop = "needload/bg_max1.png";
constexpr const char* kSigninList = "SigninList";
constexpr const char* kSigninCellButton = "SigninbtnMode";
constexpr const char* kSigninCellCaption = "ItembName";
constexpr const char* kSigninButton = "Signin1";
constexpr float kSigninMarkSize = 20;
constexpr float kSigninCellScaleX = 1.2f, kSigninCellScaleY = 0.6f;
const host::Color4B kSigninCaptionColour{0xCA, 0xB2, 0x5E, 255};

// Indexed by day - 1, with the size tied to kDays; fillDay() checks the range before it reads.
const std::array<const char*, Panelmeiriqiandao::kDays> kSigninCaptions{"第一天", "第二天", "第三天", "第四天",
                                                                        "第五天", "第六天", "第七天"};

// The first seven entries of a pushed list.
nlohmann::json signinFirstDays(const nlohmann::json& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& entry : list) {
        // A list of ten keeps its first seven entries. A shorter list stays short, and the day
        // list then has fewer cells.
        if (static_cast<int64_t>(out.size()) >= Panelmeiriqiandao::kDays)
            break;
        out.push_back(entry);
    }
    return out;
}

// A count shown as it came: a text as it stands, a number in its shortest form; nothing for
// another kind.
std::optional<std::string> signinCount(const nlohmann::json& body, const char* key) {
    std::string shown = ScriptPanel::text(body, key);
    // An empty text counts as absent, so take() ends up without a count and does not rebuild.
    if (shown.empty())
        return std::nullopt;
    return shown;
}

// Accepts null, so the result of find() can be passed straight in.
void signinShow(const host::WidgetPtr& w, bool on) {
    if (w)
        w->setVisible(on);
}

} // namespace

void Panelmeiriqiandao::showAwards(const host::WidgetPtr& root, const nlohmann::json& awards, const SlotDress& dress) {
    // Anything but an array counts as no awards. Seven awards fill the five slots; two fill icon1
    // and icon2, and icon3 to icon5 are emptied.
    const std::size_t shown = awards.is_array() ? std::min<std::size_t>(awards.size(), kAwardSlots) : 0;
    for (int n = 1; n <= kAwardSlots; ++n) {
        auto slot = HudPart::find<host::Widget>(root, "icon" + std::to_string(n));
        if (!slot)
            continue;
        if (static_cast<std::size_t>(n) <= shown) {
            PanelNpcTalk::awardSlot(slot, awards[static_cast<std::size_t>(n - 1)], "id");
        } else {
            // An item parameter with a parent but no type empties the slot.
            ItemSlotParam p;
            p.parent = slot;
            UIItem::getItem(p);
        }
        // Runs after the slot's content is set, and for emptied slots too, so that a dress can
        // take off what it added for an earlier day.
        if (dress)
            dress(slot, static_cast<std::size_t>(n) <= shown);
    }
}

Panelmeiriqiandao::Panelmeiriqiandao() : ScriptPanel({kModule, kPath, {kModule}, "type"}) {
    // The whole module body goes to take(), which tells the messages apart by "cmd".
    onBody(kModule, [this](const nlohmann::json& body) { take(body); });
}

host::WidgetPtr Panelmeiriqiandao::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "bg", kSigninBackdrop);
    if (auto button = find(kSigninButton))
        UIRedPoint::addUIPoint(button, [this](host::Widget&, host::TouchEventType) { signIn(); });
    send("GetData");
    send("GetItemData");
    return root;
}

void Panelmeiriqiandao::take(const nlohmann::json& body) {
    const std::string which = text(body, "cmd");
    if (which == "updateItemShow") {
        // A push without the award table keeps the former one, while the count is replaced even by
        // nothing. A missing day table below likewise makes m_days absent, which holds back the
        // rebuild until a later push brings it.
        if (const nlohmann::json* awards = list(body, "SigninItemTable"))
            m_awards = signinFirstDays(*awards);
        m_signed = signinCount(body, "SigninDay");
    } else if (which == "updateClientShow") {
        const nlohmann::json* days = list(body, "SigninTable");
        m_days = days ? std::optional<nlohmann::json>(signinFirstDays(*days)) : std::nullopt;
    }
    // Tests presence, not content. The members start with empty tables and "0", so a first push
    // with the days alone already rebuilds, and the awards follow with the rebuild after their own
    // push.
    if (m_days && m_awards && m_signed)
        rebuild();
}

void Panelmeiriqiandao::rebuild() {
    auto days = find<UITableView>(kSigninList);
    if (!days)
        return;
    reloadList(*days, static_cast<int64_t>(m_days->size()),
               [this](host::Widget& cell, int64_t day) { fillDay(cell, day); });
    // Shown again once the signable day's cell fills.
    signinShow(find(kSigninButton), false);
}

void Panelmeiriqiandao::fillDay(host::Widget& cell, int64_t day) {
    // Protects the caption array, which is read at day - 1: day 1 takes entry 0 and day 7 entry 6.
    if (day < 1 || day > kDays)
        return;
    auto root = cell.shared_from_this();
    if (auto button = HudPart::find<host::Widget>(root, kSigninCellButton)) {
        button->setBright(true);
        button->setHighlighted(false);
        button->setScaleX(kSigninCellScaleX);
        button->setScaleY(kSigninCellScaleY);
        // A drag that starts on a day scrolls the list.
        button->setSwallowTouches(false);
        UIRedPoint::addUIPoint(button, [this, day](host::Widget&, host::TouchEventType) { selectDay(day); });
    }
    if (auto caption = HudPart::find<host::Text>(root, kSigninCellCaption)) {
        caption->setString(kSigninCaptions[static_cast<std::size_t>(day - 1)]);
        caption->setTextColor(kSigninCaptionColour);
        caption->enableOutline({0, 0, 0, 255}, 1);
    }
    // Selects the signable day without a tap as its cell fills. When no day is signable, nothing
    // is selected here.
    if (openState(day) == kSignable)
        selectDay(day);
}

std::optional<int64_t> Panelmeiriqiandao::openState(int64_t day) const {
    // The day goes to at() as it is, counted from 1, unlike the caption index. Without a record or
    // an "openState" the result is absent.
    const nlohmann::json* record = m_days ? at(*m_days, day) : nullptr;
    return record ? integer(*record, "openState") : std::nullopt;
}

void Panelmeiriqiandao::selectDay(int64_t day) {
    const std::optional<int64_t> state = openState(day);
    // State 1 shows the button, 3 the first text and 2 the second. An absent state equals none of
    // them, so the three are hidden.
    signinShow(find(kSigninButton), state == kSignable);
    signinShow(find("Signin1_txt1"), state == 3);
    signinShow(find("Signin1_txt2"), state == 2);
    if (m_signed)
        if (auto label = find<UIRichLabel>("Signin_day_txt"))
            label->setRichLabel(" " + *m_signed + "天</font>", std::nullopt, kSigninMarkSize);

    const nlohmann::json* record = m_awards ? at(*m_awards, day) : nullptr;
    // Leaves before m_selected is set: a day without an award record changes the state shown above
    // but not the day that signIn() sends.
    if (!record || !record->is_object())
        return;
    static const nlohmann::json kNoAwards = nlohmann::json::array();
    const nlohmann::json* awards = list(*record, "awards");
    if (awards && !awards->empty())
        if (auto label = find<UIRichLabel>("Signin_sum_txt"))
            label->setRichLabel(" " + text(*record, "day") + "</font>", std::nullopt, kSigninMarkSize);
    // A record without awards still passes an empty array, which clears the slots of the day shown
    // before.
    showAwards(view(), awards ? *awards : kNoAwards);
    m_selected = day;
}

void Panelmeiriqiandao::signIn() {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // With no day selected the request goes out without "xuhao".
    if (m_selected)
        fields["xuhao"] = *m_selected;
    send("SigninEnter", fields);
    // The open key toggles: this closes the screen, and nothing of it may be used afterwards.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", kKey}}));
}
