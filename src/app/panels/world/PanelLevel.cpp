/*
 * Lets the player tick one of several numbered boxes and sends that number to the server. The Kind
 * supplies the layout, the number of boxes, the look, the request path and the key to close by. A
 * box tap goes through checkboxSelect into m_choice, the button reads it in enterMap, and the next
 * push after the request closes the screen.
 */
#include "app/panels/world/PanelLevel.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/CheckBox.h"
#include "host/ImageView.h"

#include <charconv>

PanelFactory PanelLevel::factory(Kind kind) {
    return [kind] { return std::make_unique<PanelLevel>(kind); };
}

PanelLevel::PanelLevel(Kind kind) : m_kind(kind) {}

std::vector<std::string> PanelLevel::controls() const {
    std::vector<std::string> names;
    for (int i = 1; i <= m_kind.choices; ++i)
        names.push_back(kBoxPrefix + std::to_string(i));
    names.emplace_back(kEnterButton);
    return names;
}

std::optional<int64_t> PanelLevel::choiceNumber(const std::string& choice) {
    const auto cut = choice.find('_');
    if (cut == std::string::npos)
        return std::nullopt;
    // Everything after the first underscore must be one number: "a_3" gives 3, while "a_", "a_3x"
    // and a number beyond 64 bits give nothing.
    const char* first = choice.data() + cut + 1;
    const char* last = choice.data() + choice.size();
    int64_t n = 0;
    auto [end, err] = std::from_chars(first, last, n);
    if (first == last || err != std::errc() || end != last)
        return std::nullopt;
    return n;
}

host::WidgetPtr PanelLevel::initView(const NotifyEvent& record) {
    (void)record;
    const bool small = m_kind.look == Look::SmallBackdrop;
    // Warmed for the layout's pictures; nothing waits for it.
    if (!small)
        asyncload_frames(kReinAtlas, ".png", nullptr);
    auto root = UILayoutLoader::load(std::string("uilayout/") + m_kind.module + ".uif");
    if (!root)
        return nullptr;
    // Set before initTabs, which finds its controls through m_root.
    m_root = root;
    if (small) {
        util::asyncload(root, "panel_bg", kLevelBackground);
        util::asyncload(root, "panel_dt", kLevelMapPicture);
    } else if (auto bg = HudPart::find<host::ImageView>(root, "panel_bg")) {
        bg->loadTexture(kReinBackground);
    }
    initTabs();
    return root;
}

void PanelLevel::initTabs() {
    auto root = m_root.lock();
    for (const auto& name : controls()) {
        auto w = HudPart::find<host::Widget>(root, name);
        if (auto box = std::dynamic_pointer_cast<host::CheckBox>(w)) {
            UIRedPoint::addUIPoint(box, [this](host::Widget& sender, host::TouchEventType) { checkboxSelect(sender); });
            // The box flips itself after the tap action; the choice puts its tick back.
            box->addEventListener([this](host::CheckBox& sender, host::CheckBoxEventType) {
                sender.setSelected(sender.getName() == m_choice);
            });
        } else if (std::dynamic_pointer_cast<host::Button>(w)) {
            UIRedPoint::addUIPoint(w, [this](host::Widget&, host::TouchEventType) { enterMap(); });
        }
    }
}

void PanelLevel::checkboxSelect(host::Widget& sender) {
    auto root = m_root.lock();
    // Clearing all boxes before ticking the sender leaves a single tick.
    for (int i = 1; i <= m_kind.choices; ++i)
        if (auto box = HudPart::find<host::CheckBox>(root, kBoxPrefix + std::to_string(i)))
            box->setSelected(false);
    if (auto* box = dynamic_cast<host::CheckBox*>(&sender))
        box->setSelected(true);
    // The box's own listener runs after this and compares names with m_choice; without the new
    // name it would take the tick away again.
    m_choice = sender.getName();
}

void PanelLevel::enterMap() {
    const auto n = choiceNumber(m_choice);
    // A negative number parses in choiceNumber, so values below 1 are refused here, with an alert
    // and no request.
    if (!n || *n < 1) {
        NetClient.alertLocalMsg(kNoChoice, "alert");
        return;
    }
    NetClient.PushScriptTable(m_kind.path, std::to_string(*n));
    m_asked = true;
}

void PanelLevel::onPushPanelData(const std::string& type, const std::string& data) {
    (void)type;
    (void)data;
    // Other screens' pushes before the request are no answer to it.
    if (!m_asked)
        return;
    // Cleared before the close event, so one request closes the screen once and no member is
    // touched after the panel may have ended.
    m_asked = false;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", m_kind.key}}));
}
