// The title advancement screen: the list of title names; the selected title is drawn with its
// animated effect, its cost, its attributes and the one action that fits it (activate, wear or
// take off). The server decides every outcome.
#pragma once
#include "app/panels/base/AdvancementScreen.h"

class PanelTitle : public AdvancementScreen {
public:
    static constexpr const char* kKey = "PanelTitle";
    static constexpr int kCostSlots = 3;

    PanelTitle();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void rebuildRows(const nlohmann::json& reply) override;
    void redrawDetail(const nlohmann::json& reply) override;

private:
    void storeState(const nlohmann::json& reply);
    void updatainfoatt();

    // The names of the rows as last built.
    nlohmann::json m_names = nlohmann::json::array();
    double m_activate = 0;
    int64_t m_current = 0;
};
