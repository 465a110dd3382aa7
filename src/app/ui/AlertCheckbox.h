// The "do not show again" box of the confirm and alert tips: a check box with its label. Ticking
// it by hand keeps its message in the settings list "AlertCheckbox" for this run; nothing reads
// that list to decide anything (the tips remember choices in NetClient.AlertCheckbox).
#pragma once
#include "host/CheckBox.h"
#include "host/Text.h"
#include "host/Widget.h"

#include <memory>
#include <string>

class AlertCheckbox;
using AlertCheckboxPtr = std::shared_ptr<AlertCheckbox>;

class AlertCheckbox : public host::Widget {
public:
    static constexpr const char* kSettingsKey = "AlertCheckbox";
    static AlertCheckboxPtr create(const std::string& message);
    explicit AlertCheckbox(std::string message);
    const char* typeName() const override { return "AlertCheckbox"; }

    AlertCheckbox& setString(const std::string& text);
    bool isSelected() const;
    // Ticks or unticks without storing anything.
    AlertCheckbox& setSelected(bool flag);

    const host::CheckBoxPtr& box() const { return m_box; }
    const host::TextPtr& label() const { return m_label; }

private:
    void build();
    void store(bool ticked);

    std::string m_message;
    host::CheckBoxPtr m_box;
    host::TextPtr m_label;
};
