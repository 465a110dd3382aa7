#include "app/panels/forging/DebrisResolve.h"

#include "app/ui/UITableView.h"
#include "host/Text.h"

#include <string>

namespace {

constexpr const char* kDebrisList = "datalist";

void debrisWrite(host::Widget& cell, const char* name, const std::string& value) {
    if (auto label = std::dynamic_pointer_cast<host::Text>(cell.findByName(name)))
        label->setString(value);
}

} // namespace

DebrisResolve::DebrisResolve() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("reqData", [this](const nlohmann::json& body) { takeEntries(body); });
}

host::WidgetPtr DebrisResolve::initView(const NotifyEvent& record) {
    (void)record;
    m_entries = nlohmann::json::array();
    return loadView();
}

void DebrisResolve::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("reqData");
}

void DebrisResolve::takeEntries(const nlohmann::json& body) {
    // Every answer replaces the list whole; one without a list of entries leaves none.
    const nlohmann::json* data = list(body, "data");
    m_entries = data ? *data : nlohmann::json::array();
    if (auto view = find<UITableView>(kDebrisList))
        reloadList(*view, static_cast<int64_t>(m_entries.size()),
                   [this](host::Widget& cell, int64_t row) { fillRow(cell, row); });
}

void DebrisResolve::fillRow(host::Widget& cell, int64_t row) {
    const nlohmann::json* entry = at(m_entries, row);
    debrisWrite(cell, "info1", entry ? text(*entry, "info1") : std::string());
    debrisWrite(cell, "info2", entry ? text(*entry, "info2") : std::string());
    auto button = std::dynamic_pointer_cast<host::Widget>(cell.findByName("Button"));
    if (!button)
        return;
    // A drag that starts on the button still scrolls the list.
    button->setSwallowTouches(false);
    // A plain touch listener: the request goes when the touch ends, without a sound.
    button->addTouchEventListener([this, row](host::Widget&, host::TouchEventType phase) {
        if (phase == host::TouchEventType::Ended)
            send("Resolve", {{"index", row}});
    });
}
