// The queue of pop-up tips: every show request is queued newest first, only the front one is
// built on the layer, and a hide by key brings the next one back (built again from its event). A
// tip that can be refilled reuses a root it left earlier in the same frame.
#pragma once
#include "app/NotifyEvent.h"
#include "app/tips/TipsModule.h"
#include "host/Widget.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace UITipsManager {

inline constexpr const char* kLayerName = "layerTipsManager";
// Our cap: the oldest queued request goes beyond it.
inline constexpr std::size_t kQueueCap = 100;

struct TipsRow {
    std::string name; // the tip module
    std::string uif;  // the layout, "uilayout/" + uif + ".uif"
    bool layerBlock = false;
    // Builds the module; empty while the module is not built (such keys are refused).
    TipsModuleFactory factory;
};
// The registry by tip key.
const std::map<std::string, TipsRow>& tipsConfig();
// Replaces the module of a row (the queue tests put a stand-in there).
void setTipsFactory(const std::string& key, TipsModuleFactory factory);

struct State {
    std::weak_ptr<host::Widget> layer;
    std::deque<NotifyEvent> eventQuene; // newest first
    // The built tip: its key, layout path, record and module, and the renewal of the frame's
    // layout rows it was built from.
    std::string builtKey;
    std::string builtPath;
    uint64_t builtGeneration = 0;
    std::shared_ptr<TipRecord> tipsCached;
    std::shared_ptr<TipsModule> builtModule;
    bool built = false;
};
State& state();
// A fresh load: empty queue, nothing built.
void reset();

// Builds the layer and subscribes it to the show and hide events; the caller adds it to its scene.
host::WidgetPtr init();
void handleShowTips(const NotifyEvent& event);
void handleHideTips(const NotifyEvent& event);
void showTips(const NotifyEvent& event);
void showNextTips();
void clickLayerTips();

} // namespace UITipsManager
