// The fragment resolve screen: the resolutions the server offers, two lines each, with a button per
// entry that asks the server to resolve it. The server decides what an entry means and yields; the
// screen sends the entry's 1-based number.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>

class DebrisResolve : public ScriptPanel {
public:
    static constexpr const char* kKey = "debrisResolve";
    static constexpr const char* kModule = "debrisResolve";
    static constexpr const char* kPath = "gui.debrisResolve.onPanelData";

    DebrisResolve();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The entries of the last answer (an empty list before the first).
    const nlohmann::json& entries() const { return m_entries; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void takeEntries(const nlohmann::json& body);
    void fillRow(host::Widget& cell, int64_t row);

    nlohmann::json m_entries = nlohmann::json::array();
};
