// The skill screen: the skills the network client holds, by id, with their names and levels.
#pragma once
#include "app/layers/LayerPanel.h"

#include <cstdint>
#include <string>
#include <vector>

class PanelSkill : public PanelModule {
public:
    static constexpr const char* kLayout = "uilayout/PanelSkill.uif";
    struct Row {
        int32_t skillId = 0;
        std::string name; // "" while the skill has no description
        int32_t level = 0;
    };
    // The held skills in id order.
    static std::vector<Row> heldSkills();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelOpen(const NotifyEvent& record) override;

    const std::vector<Row>& rows() const { return m_rows; }

private:
    host::WidgetPtr m_root;
    std::vector<Row> m_rows;
};
