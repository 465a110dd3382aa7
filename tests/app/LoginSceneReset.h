// Undoes what opening the login scene leaves behind (its module's first load with the shared
// definitions and the visible area, the scene names, the key handler, the module list's one-time
// load, the reloaded network client and engine callbacks), for tests that reach it.
#pragma once
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/SharedDefs.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/base.h"
#include "app/zuvek/scenes/login.h"
#include "app/zuvek/scenes/require.h"
#include "host/Director.h"

inline void forgetLoginScene() {
    host::Director::getInstance().reset();
    loginkeys::uninstall();
    zuvekscenes::clear();
    SceneLogin::resetModule();
    shareddefs::reset();
    Const::load({0, 0, Const::WIN_WIDTH, Const::WIN_HEIGHT});
    forgetLoadedOnce();
    NetClient.reload();
    GameEvent::reset();
}
