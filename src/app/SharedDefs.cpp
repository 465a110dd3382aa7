/*
 * Runs the start-up loads in a fixed order behind a flag, ending with the session variables.
 */
#include "app/SharedDefs.h"

#include "app/Const.h"
#include "app/GlobalDef.h"
#include "app/init.h"
#include "app/zuvek/game.h"
#include "config.h"

namespace shareddefs {

namespace {
bool g_loaded = false;
}

bool loaded() {
    return g_loaded;
}

void load() {
    if (g_loaded)
        return;
    // Set before the loads, so a nested load() returns at once and a load that throws is not
    // repeated.
    g_loaded = true;
    const auto& s = buildSwitches;
    appinit::load(s.TEST_SERVER_HOST, VISIBLE_RECT.size,
                  host::Size(static_cast<float>(s.DESIGN_WIDTH), static_cast<float>(s.DESIGN_HEIGHT)),
                  s.TEST_SERVER_PORT, s.TEST_WEB_PORT);
    GlobalDef::load();
    Const::load(VISIBLE_RECT);
    game::initVar();
    game::initSvrVar();
}

void reset() {
    g_loaded = false;
}

} // namespace shareddefs
