/*
 * Adds a card check to the map list: takeExtra keeps the flag from the answer, and enter reads it
 * to choose between a notice and the request.
 */
#include "app/panels/world/PanelSafeGuaJi.h"

#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/zuvek/NetClient.h"

PanelSafeGuaJi::PanelSafeGuaJi() : MapListScreen({kModule, "reqDataSafeGuaJi", false}) {}

void PanelSafeGuaJi::onScreenOpen(const NotifyEvent& record) {
    // Cleared before the base class opens the screen, so a flag from an earlier opening does not
    // count.
    m_realRecharge = false;
    // Bound to the screen: a confirmation after closing starts nothing.
    events().addEventListener(std::string(Notify::EVENT_SAFE_GUAJI),
                              [](const NotifyEvent&) { MainRole.startAutoFight(); });
    MapListScreen::onScreenOpen(record);
}

void PanelSafeGuaJi::takeExtra(const nlohmann::json& body) {
    m_realRecharge = flagPresent(body, "realRecharge");
}

void PanelSafeGuaJi::enter() {
    if (!m_realRecharge) {
        NetClient.alertLocalMsg(kNoCardNotice, "alert");
        return;
    }
    send("safeguaji", {{"index", index()}});
}
