// The martial-arts screen: it asks for its data when it opens and shows its layout as loaded; no
// reply is heard and no control is bound.
#pragma once
#include "app/panels/base/AdvancementScreen.h"

class PanelGongfu : public AdvancementScreen {
public:
    static constexpr const char* kKey = "PanelGongfu";

    PanelGongfu() : AdvancementScreen(kKey, "uilayout/PanelGongfu.uif", false) {}

protected:
    void rebuildRows(const nlohmann::json& reply) override { (void)reply; }
    void redrawDetail(const nlohmann::json& reply) override { (void)reply; }
};
