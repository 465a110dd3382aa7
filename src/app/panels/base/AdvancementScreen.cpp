/*
 * Keeps the last reply's Data and one selected row, and turns replies into redraws. Data is stored
 * before the drawing call, so an override can read data() as well as the whole reply. Selecting a
 * row draws nothing itself; the detail waits for the answer.
 */
#include "app/panels/base/AdvancementScreen.h"

AdvancementScreen::AdvancementScreen(const std::string& module, std::string layout, bool hearsReplies)
    : ScriptPanel({module, "gui." + module + ".onPanelData", {}}), m_layout(std::move(layout)) {
    if (!hearsReplies)
        return;
    on("fresh", [this](const nlohmann::json& reply) {
        store(reply);
        rebuildRows(reply);
    });
    on("updatefresh", [this](const nlohmann::json& reply) {
        // Asked before storing, so a refused reply leaves the earlier Data in place.
        if (!takesUpdate(reply))
            return;
        store(reply);
        redrawDetail(reply);
    });
}

host::WidgetPtr AdvancementScreen::initView(const NotifyEvent& record) {
    (void)record;
    m_data = nullptr;
    m_key = 1;
    return loadView(m_layout);
}

void AdvancementScreen::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("fresh");
}

void AdvancementScreen::store(const nlohmann::json& reply) {
    auto it = reply.find("Data");
    // A reply without Data clears the stored value to null instead of keeping the last one.
    m_data = it == reply.end() ? nlohmann::json() : *it;
}

void AdvancementScreen::selectRow(int64_t row, const nlohmann::ordered_json& extra) {
    m_key = row;
    nlohmann::ordered_json fields{{"key", row}};
    // An extra "key" is passed over, so the request carries the same row as m_key: row 3 with
    // {key: 9, n: 2} sends key 3 and n 2.
    if (extra.is_object())
        for (const auto& [k, v] : extra.items())
            if (k != "key")
                fields[k] = v;
    send("updatefresh", fields);
}
