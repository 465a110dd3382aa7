// The step guide: the server pushes guide levels, the guide points at each level's target widget
// with a bobbing arrow, darkens the rest of the screen for a forced step and lets only the target
// be touched; a tap on the target completes the level and starts the next queued one. The same
// layer carries the two-finger gesture guide.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Node.h"
#include "host/Widget.h"

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace LayerGuide {

enum GuideType { COMP = 1, WEAK = 2 };
enum ArrowType { TOP = 1, DOWN = 2, LEFT = 3, RIGHT = 4 };

struct GuideStep {
    int gType = COMP;
    std::string root;  // "LayerPanel" or a field of the game scene holding a part or a layer
    std::string panel; // panel key, read for "LayerPanel" only
    std::string node;  // the target widget's name
    int arrow = LEFT;
    std::optional<int> times;
    std::optional<float> offX, offY, maskoffX, maskoffY;
    std::optional<std::string> bubble;
};
// Level -> step number -> step.
using GuideTable = std::map<int, std::map<int, GuideStep>>;

// The client's levels.
const GuideTable& guideTable();

struct State {
    GuideTable table;
    std::optional<int> guideLevel, guideIndex;
    std::deque<int> guideArray;
    std::string waitingPanel;
    std::set<std::string> panelDict; // keys of the open screens, as last received
    std::weak_ptr<host::Node> guideWidget;
    bool isComGuide = false;
    std::string slideGuide;
    // The drawing, created on first use.
    std::weak_ptr<host::Widget> layerGuide;
    std::weak_ptr<host::Node> guideHand, guideSprite, lblGuide, lblTimes, guideBubble, labelBubble, guideClip, stencil;
};

// Fresh state and layer with its touch layers and listeners (once per entry into the game scene).
host::NodePtr init();
// The same with another table (tests).
host::NodePtr init(const GuideTable& table);
const State& state();

// Every tenth frame: follows the target, or looks for it again while a level runs.
void updateGuidePosition();

// The guide events.
void handleGuideArray(const NotifyEvent& e);
void handleStopGuide(const NotifyEvent& e);
void handlePanelOpen(const NotifyEvent& e);
void handlePanelDictUpdate(const NotifyEvent& e);
void handleGuideStart(int level);
void doGuideAction();
void doNextGuide();
void handleGuideEnded();

// The gesture guide.
void showGestureGuide(const NotifyEvent& e);
void removeGestureGuide(const NotifyEvent& e);

} // namespace LayerGuide
