// The appearance activation screen: entries of four kinds behind four tabs, shown as cards with an
// animated preview; the selected card is drawn large with its attributes, its activation cost and
// the one action that fits it (activate, wear or take off). The server decides every outcome.
#pragma once
#include "app/panels/base/AdvancementScreen.h"
#include "app/panels/base/RowSelection.h"

#include <memory>

class PanelActivate : public AdvancementScreen {
public:
    static constexpr const char* kKey = "PanelActivate";
    static constexpr int kKinds = 4;

    PanelActivate();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The selected card (1 at opening); key() is the kind on show.
    int64_t index() const { return m_index; }

protected:
    void rebuildRows(const nlohmann::json& reply) override;
    void redrawDetail(const nlohmann::json& reply) override;
    // An "updatefresh" is taken only for the kind on show, with a list of entries.
    bool takesUpdate(const nlohmann::json& reply) const override;

private:
    void bindControls();
    void chooseKind(int64_t kind);
    void adjustButton(int64_t kind);
    void act(const char* action);
    void fillCard(host::Widget& card, int64_t t);
    void tapCard(int64_t t);
    void updatainfoatt();

    nlohmann::json m_appaarel = nlohmann::json::array();
    int64_t m_index = 1;
    std::unique_ptr<RowSelection> m_selection;
};
