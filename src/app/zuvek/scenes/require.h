// The game module reload run at every entry of the login scene. Compiled modules cannot be
// loaded again, so each module of the list has an explicit reset that gives it the state of a
// fresh load; the list runs them in its fixed order (the order matters where a module's fresh
// state reads one reset earlier, as the network client's listen flags read the id table), then
// resets the main role.
#pragma once
#include <functional>
#include <span>
#include <string_view>

struct ReloadEntry {
    std::string_view module; // path below the source root, without extension
    // Gives the module the state of a fresh load; nullptr: the module is not built yet.
    void (*reset)();
};

// The 69 modules in reload order.
std::span<const ReloadEntry> reloadList();

// Runs the reset of one module of the list by name ("src.app.zuvek.NetClient" or its path); false
// for a module outside the list or not built yet.
bool reload(std::string_view moduleName);

// Runs the whole list, then MainRole.initVar(). `onStep` (tests) hears each module's name as its
// reset runs, and "MainRole.initVar" last.
void runReloadList(const std::function<void(std::string_view)>& onStep = {});
// Forgets that a run of the list loaded the cross-server module, which it loads once (tests).
void forgetLoadedOnce();
