/*
 * Loads the rename form, checks the typed name locally and handles both ends of the exchange:
 * confirm() sends "Rename", and an "initexit" message runs onInitExit(). The typed text is kept
 * nowhere but in the input field, which initView() creates and confirm() finds again by name.
 */
#include "app/panels/character/PanelRename.h"

#include "app/Notify.h"
#include "app/util.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "host/TextField.h"

double PanelRename::nameWidth(std::string_view name) {
    auto [wide, narrow] = util::getStrLen(name);
    return wide * 2 + narrow;
}

// The first check that fails picks the notice. The width limit is inclusive: five three-byte
// characters and four letters make 5 * 2 + 4 = 14 and pass, one more letter makes 15 and is
// refused.
const char* PanelRename::refusal(std::string_view name) {
    if (name.empty())
        return kEmpty;
    if (util::toNumber(name))
        return kDigits;
    if (nameWidth(name) > kMaxWidth)
        return kTooLong;
    if (util::checkInvalidChar(name))
        return kInvalid;
    return nullptr;
}

PanelRename::PanelRename() : ScriptPanel({kModule, kPath, {}}) {
    on("initexit", [](const nlohmann::json& body) { onInitExit(body); });
}

host::WidgetPtr PanelRename::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    // A plain touch listener: this button plays no click sound.
    if (auto button = find("Button1")) {
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](host::Widget&, host::TouchEventType type) {
            if (type == host::TouchEventType::Ended)
                confirm();
        });
    }
    if (auto holder = find("gaimingka_bj2")) {
        util::TextFieldParams p;
        p.size = host::Size{kFieldWidth, kFieldHeight};
        p.x = kFieldX;
        p.y = kFieldY;
        p.fontSize = kFieldFont;
        p.maxlen = kFieldMaxChars;
        p.text = kPrompt;
        // Every focus starts from an empty field: the first one takes the prompt away.
        p.listener = [](host::TextField& sender, host::TextFieldEventType type) {
            if (type == host::TextFieldEventType::AttachWithIME)
                sender.setString("");
        };
        auto name = util::newTextField(p);
        name->setName(kFieldName);
        holder->addChild(name);
    }
    return root;
}

std::shared_ptr<host::TextField> PanelRename::field() const {
    return find<host::TextField>(kFieldName);
}

// A field still holding the prompt is refused as too long, since its eight wide characters measure
// 16.
void PanelRename::confirm() {
    auto name = field();
    if (!name)
        return;
    const std::string typed = name->getString();
    if (const char* notice = refusal(typed)) {
        NetClient.alertLocalMsg(notice, "alert");
        return;
    }
    send("Rename", {{"name", typed}});
}

// Static, so it needs no panel member after the close event. The old name in game::chrName selects
// the entries to change; without a "name" in the body the list stays as it is, but the player
// still goes to the login.
void PanelRename::onInitExit(const nlohmann::json& body) {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
    if (const auto renamed = textOf(body, "name")) {
        for (NetChar& c : NetClient._netChars)
            if (c.mName == game::chrName)
                c.mName = *renamed;
    }
    game::ExitToRelogin();
}
