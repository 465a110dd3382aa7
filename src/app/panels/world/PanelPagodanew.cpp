#include "app/panels/world/PanelPagodanew.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "host/Action.h"
#include "host/Clock.h"
#include "host/ImageView.h"

#include <string>

namespace {

// Sent without the screen: the close before it has ended the screen.
void pagodanewReturnToTown() {
    const nlohmann::ordered_json body{{"actionid", "useRandomhuicheng"}};
    NetClient.PushScriptTable(PanelPagodanew::kTownPath, util::encode(body));
}

void pagodanewClose() {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", PanelPagodanew::kKey}}));
}

void pagodanewShow(const host::WidgetPtr& w, bool visible) {
    if (w)
        w->setVisible(visible);
}

} // namespace

PanelPagodanew::PanelPagodanew() : ScriptPanel({kModule, kPath, {}}) {
    on("reqData", [this](const nlohmann::json& body) { takeData(body); });
}

host::WidgetPtr PanelPagodanew::initView(const NotifyEvent& record) {
    (void)record;
    m_timenum = 0;
    m_count.reset();
    m_number = 0;
    m_data = nullptr;
    auto root = loadView();
    if (!root)
        return nullptr;
    m_panel1 = find("panel_1");
    m_panel2 = find("panel_2");
    m_panel3 = find("panel_3");
    m_dice = find("PanelPagodanew_sz1");
    if (auto town = find("Button1"))
        GameEvent::addClickEventListener(town, [](host::Widget&) {
            pagodanewClose();
            pagodanewReturnToTown();
        });
    if (auto rollButton = find("Button2"))
        GameEvent::addClickEventListener(rollButton, [this](host::Widget& button) {
            // One roll per opening: the counter runs on, so a second roll would be kept at once.
            button.setEnabled(false);
            roll();
        });
    if (auto close = find("Button3"))
        GameEvent::addClickEventListener(close, [](host::Widget&) { pagodanewClose(); });
    return root;
}

void PanelPagodanew::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("pagupdate");
}

void PanelPagodanew::takeData(const nlohmann::json& body) {
    // Each answer's own record: one without it has no cost to show.
    const nlohmann::json* data = object(body, "data");
    m_data = data ? *data : nlohmann::json();
    if (auto level = number(body, "level")) {
        m_number = *level;
        setText("datainfo1", text(body, "level") + "层");
    }
    // The amount of the first cost entry; without one the cost shows empty.
    std::string cost;
    if (const nlohmann::json* gold = list(m_data, "gold"))
        if (const nlohmann::json* entry = at(*gold, 1); entry && entry->is_array())
            if (const nlohmann::json* amount = at(*entry, 2))
                cost = ScriptPanel::text(*amount);
    setText("datainfo3", "消耗金币*" + cost);
}

void PanelPagodanew::roll() {
    if (!m_panel2)
        return;
    pagodanewShow(m_panel1, false);
    pagodanewShow(m_panel2, true);
    pagodanewShow(m_panel3, false);
    m_panel2->stopAllActions();
    waitThen(&PanelPagodanew::initsmallmapGhosts);
}

void PanelPagodanew::waitThen(void (PanelPagodanew::*tick)()) {
    // The ticks are panel_2's actions: they end with the screen's widgets.
    m_panel2->runAction(host::RepeatForever::create(host::Sequence::create(
        {host::CallFunc::create([this, tick] { (this->*tick)(); }), host::DelayTime::create(kTick)})));
}

void PanelPagodanew::initsmallmapGhosts() {
    ++m_timenum;
    const int64_t face = host::Clock::randomInt(1, 6);
    if (auto dice = std::dynamic_pointer_cast<host::ImageView>(m_dice))
        dice->loadTexture(kFace + std::to_string(face), host::TextureResType::Plist);
    if (m_timenum <= kRollTicks)
        return;
    m_count = face;
    const std::string result = "你当前摇中:" + std::to_string(face) + "点";
    setText("info199", result);
    setText("info16", result);
    m_panel2->stopAllActions();
    send("pagupdatenum", {{"index", face}});
    // Past the top: the floor plus the roll, compared without adding (the floor is the server's).
    if (m_number > static_cast<double>(kTopFloor - face)) {
        pagodanewShow(m_panel3, true);
        waitThen(&PanelPagodanew::initsmallmapGhosts2);
    } else {
        waitThen(&PanelPagodanew::initsmallmapGhosts1);
    }
}

void PanelPagodanew::initsmallmapGhosts1() {
    waitTick(kCloseTicks);
}

void PanelPagodanew::initsmallmapGhosts2() {
    waitTick(kFarCloseTicks);
}

void PanelPagodanew::waitTick(int64_t bound) {
    if (++m_timenum <= bound)
        return;
    m_panel2->stopAllActions();
    pagodanewClose();
}
