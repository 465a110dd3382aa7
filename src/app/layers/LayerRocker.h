// The walk stick of the game scene, and the first router of every map touch: a touch that does not
// begin on the stick goes to the scene's actor touch, tile skill and touch walk. The run stick
// (LayerRockerRunning) shares its touch flags and finishes the touches neither stick owns. Neither
// layer consumes a touch.
//
// Each stick follows the touch that took it: a second finger neither takes a held stick over nor
// changes how the held finger's moves and release are treated (the flags are kept per touch).
#pragma once
#include "host/Layer.h"
#include "host/Widget.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace LayerRocker {

// Design-resolution zones, bounds excluded.
inline constexpr float kWalkMinX = 109, kWalkMaxX = 270, kWalkMinY = 164, kWalkMaxY = 348;
inline constexpr float kKnobRadius = 60;
inline constexpr float kFreeStartDistance = 10;
inline constexpr float kFreeTapDistance = 3;
inline constexpr float kWalkPace = 0.6f;
inline constexpr float kRunPace = 1;
inline constexpr float kChatStripMaxX = 280, kChatStripAboveBottom = 50;
inline constexpr uint8_t kOpacityRest = 240;    // the knob at start, 94 %
inline constexpr uint8_t kOpacityTouched = 252; // the knob once touched, 99 %
inline constexpr uint8_t kRingRest = 252;       // the ring at start, 99 %
inline constexpr uint8_t kRingTouched = 214;    // the ring once touched, 84 %

// Operations of the game scene and the left-bottom HUD part; empty ones do nothing (the HUD's chat
// box answers "not hit").
struct Links {
    std::function<void(host::Vec2)> handleGhostsTouched;
    std::function<void(host::Vec2)> handleGridSkillTouched;
    std::function<void(host::Vec2)> findingTouchMove;
    std::function<void(host::Vec2)> findingTouchEnd;
    std::function<std::optional<host::Vec2>()> get_mainrole_pixespos;
    // UILeftBottom.hitTestCall: the point lies on the chat box.
    std::function<bool(host::Vec2)> hitTestCall;
    // NetClient.mSelectGridSkill: a tile skill is armed and waits for a tap; and its clearing.
    std::function<bool()> gridSkillArmed;
    std::function<void()> clearGridSkill;
};
inline Links links;

// One stick: its widgets, mode, centre and the state of the touch that holds it.
struct StickLook {
    host::Vec2 defaultPos;
    float upscale, downscale, offxy;
    const char* layout;
    const char* rootName;
    // Rest positions for the hand sides "normal" and "reverse".
    host::Vec2 normalPos, reversePos;
};

// A stick layer's touch handler, by touch id and point.
struct TouchHandlers {
    bool (*began)(int, host::Vec2);
    void (*moved)(int, host::Vec2);
    void (*ended)(int, host::Vec2);
    void (*cancelled)(int, host::Vec2);
};

class RockerStick {
public:
    explicit RockerStick(const StickLook& look) : defaultPos(look.defaultPos), m_look(look) {}
    // Loads the layout onto a new layer and places it (fixed mode, knob shown at the rest position),
    // subscribes the mode and hand events and registers the touch handler (not consuming).
    host::LayerPtr build(const TouchHandlers& handlers);

    void setRockerfreeRocker(bool free);
    void changeRockerMode() { setRockerfreeRocker(!freeRocker); }
    void changeRockerSide(const std::string& hand);
    // A given point becomes the centre; the knob goes to the centre, the ring beside it.
    void setRockerPosition(std::optional<host::Vec2> point = std::nullopt);
    // The knob follows within the radius; with `moved` the touch walk is steered.
    void onRockerMoved(host::Vec2 widgetPoint, bool moved);
    host::Vec2 getScreenPosition(host::Vec2 centre, host::Vec2 point) const;
    // Knob back at rest (shown at the rest position when visible, else hidden).
    void releaseLook(bool visible);
    void pressedLook(bool scaleDown);
    host::Vec2 toWidget(host::Vec2 screen) const;

    // Touch handling shared by both sticks.
    void press(int touchId, host::Vec2 screen);
    void drag(host::Vec2 screen);

    host::WidgetPtr root() const;
    host::WidgetPtr ring() const;
    host::WidgetPtr knob() const;

    bool freeRocker = false;
    host::Vec2 rockerCenter;
    host::Vec2 defaultPos;
    std::optional<host::Vec2> TBPos;
    bool showRocker = false;
    bool active = false;
    std::optional<int> owner; // the touch that holds the stick

private:
    StickLook m_look;
    std::weak_ptr<host::Widget> m_root, m_ring, m_knob;
};

// What one touch began with; both sticks read it for the touch's moves and release.
struct TouchFlags {
    bool walk = false, run = false, templock = false;
    bool spare = false; // began on a stick that another finger held: its release does nothing
};

struct State {
    RockerStick stick{
        StickLook{{180, 230}, 0.5f, 0.4f, 10, "uilayout/LayerRocker.uif", "LayerRocker", {150, 220}, {-150, 220}}};
    std::map<int, TouchFlags> touches; // by touch id, from touch-down to the run stick's release
};
State& state();

// Public flags: the latest touch's zones, and the walk stick's requests for the current touch.
inline bool is_touch_walk_rocker = false;
inline bool is_set_walk = false;
inline bool is_default_rocker = false;

bool CheckRockerTouch(host::Vec2 point);
// The walk request (pace 0.6), once per touch; and the run request (pace 1) after it.
void SetNetWalk();
void reSetDefault();
void changeRockerMode();
void onRockerReleased(bool visible = false);

// Builds the layer, loads its layout, subscribes the mode and hand events, registers its touch
// handler and sends the run request once; the caller adds it at z-order 5.
host::LayerPtr init();

// The touch handler, exposed for the run stick's shared reasoning and for tests.
bool onTouchBegan(int id, host::Vec2 p);
void onTouchMoved(int id, host::Vec2 p);
void onTouchEnded(int id, host::Vec2 p);
void onTouchCancelled(int id, host::Vec2 p);

// Shared helpers of both sticks.
bool inChatStrip(host::Vec2 p);
bool chatBoxHit(host::Vec2 p);
host::Vec2 centerPos();
void dispatchMapTouched(host::Vec2 p);
void findingTouchMove(host::Vec2 p);
void findingTouchEnd(host::Vec2 p);
// The main role's avatar pace factor, when the avatar exists.
void setPace(float factor);

} // namespace LayerRocker
