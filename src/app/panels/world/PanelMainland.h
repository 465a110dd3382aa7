// The continent chooser: the continents, open or locked; the chosen one's map and items; and the
// enter button, which stops automatic fighting before it asks the server for the move.
#pragma once
#include "app/panels/world/MapListScreen.h"

class PanelMainland : public MapListScreen {
public:
    static constexpr const char* kKey = "extend_Mainland";
    static constexpr const char* kModule = "PanelMainland";

    PanelMainland();

protected:
    void enter() override;
};
