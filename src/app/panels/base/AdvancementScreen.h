// The advancement screens' pattern: the screen asks for "fresh" when it opens; a "fresh" reply
// stores its Data and rebuilds the row list, an "updatefresh" reply stores it and redraws the
// detail only; a row tap selects the row and asks for "updatefresh" with its number. Members give
// their layout, their rows and their detail.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

class AdvancementScreen : public ScriptPanel {
public:
    // Requests go to "gui." + module + ".onPanelData"; replies of the module's type are heard,
    // unless hearsReplies is false: then the screen only asks and every reply passes it by.
    explicit AdvancementScreen(const std::string& module, std::string layout = "", bool hearsReplies = true);

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The Data of the last reply (null before the first) and the selected row (1 at opening).
    const nlohmann::json& data() const { return m_data; }
    int64_t key() const { return m_key; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;
    // The member's drawing; the reply is passed whole for its other fields.
    virtual void rebuildRows(const nlohmann::json& reply) = 0;
    virtual void redrawDetail(const nlohmann::json& reply) = 0;
    // A row tap: selects the row and asks for its detail, with any further fields after "key".
    void selectRow(int64_t row, const nlohmann::ordered_json& extra = nlohmann::ordered_json::object());
    // Sets the selection without asking (a member whose key is a kind chosen by its own tabs).
    void setKey(int64_t key) { m_key = key; }
    // The stored Data itself, for a member whose reply replaces one entry of it.
    nlohmann::json& storedData() { return m_data; }
    // Whether an "updatefresh" reply is taken at all; one that is not changes nothing.
    virtual bool takesUpdate(const nlohmann::json& reply) const {
        (void)reply;
        return true;
    }

private:
    void store(const nlohmann::json& reply);

    std::string m_layout;
    nlohmann::json m_data;
    int64_t m_key = 1;
};
