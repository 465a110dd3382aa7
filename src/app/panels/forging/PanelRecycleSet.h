// The recycle settings: eighteen boxes choosing which classes of equipment the server recycles.
// The choices live on the server: the screen asks for them on opening and sends all eighteen back
// on saving.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <nlohmann/json.hpp>

#include <vector>

class PanelRecycleSet : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelRecycleSet";
    static constexpr const char* kModule = "PanelRecycleSet";
    static constexpr const char* kLoadPath = "gui.recycleSet.getPlayerData";
    static constexpr const char* kSavePath = "gui.recycleSet.savePlayerData";
    static constexpr const char* kBackground = "needload/bg_role_small.png";
    static constexpr int kBoxes = 18;

    PanelRecycleSet();
    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The boxes in order, 1 ticked and 0 not.
    std::vector<int> flags() const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void getServerData(const nlohmann::json& body);
    void onClickButton();
};
