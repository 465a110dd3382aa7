// The one place where the client's modules are linked to each other and to the host and core.
//
// Modules talk through narrow link structs that do nothing until installed; this module installs
// every link whose other end exists. Links to modules this client does not have yet (the main
// role, the game scene and its layers, the item slots, the voice layer, the other scenes) stay
// empty, so their callers keep doing nothing there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <memory>

struct StartupHooks;
class LayerPanel;
namespace game {
struct TimerHandle;
}

// The phone-bridge steps of the entry module's start-up: bind the bridge to the network client,
// then register its host listener.
void bindStartupHooks(StartupHooks& hooks);
// The entry module's start-up hooks: the host's display, search paths and writable folder, and
// the phone-bridge steps above.
StartupHooks hostStartupHooks();

// Installs the links between the client modules and to the host and core. Run once after start-up
// (and again after a Director reset in tests); installing twice changes nothing.
void bindAppLinks();
// Empties what bindAppLinks and the phone-bridge step installed, leaving the network client's own
// links; a run that ends with it leaves no call into its modules behind.
void unbindAppLinks();

// Points the links that ask for the panel manager (util::services().getPanel) at this manager; the
// game scene calls it when it creates the manager. The links answer nothing once it is gone.
void bindPanelManager(const std::shared_ptr<LayerPanel>& panels);
// The link slots that no module has filled, as "owner.slot", the start-up hooks included. An
// empty slot does nothing when called; the list shows what the client still lacks.
std::vector<std::string> emptyLinkSlots(const StartupHooks& startup);
// Logs the empty slots, one line per link struct (once, at start-up).
void logEmptyLinkSlots(const StartupHooks& startup);

// A session-table timer handle for an entry of the Director's global scheduler: resetting the
// handle cancels that entry.
game::TimerHandle globalTimerHandle(uint64_t timerId);
