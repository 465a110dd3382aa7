// Undoes what opening the login scene leaves behind (its module's first load, the scene names,
// the key handler, the reloaded network client and engine callbacks), for tests that reach it.
#pragma once
#include "app/GameEvent.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/base.h"
#include "app/zuvek/scenes/login.h"
#include "host/Director.h"

inline void forgetLoginScene() {
    host::Director::getInstance().reset();
    loginkeys::uninstall();
    zuvekscenes::clear();
    SceneLogin::resetModule();
    NetClient.reload();
    GameEvent::reset();
}
