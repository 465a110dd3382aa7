// The skill wheel of the right-bottom part: eight skill boxes bound to the shortcut bar's skill
// positions with their cool-down masks, the main attack button that picks a target nearby, and
// the forced-attack button that repeats one fixed skill while held. Every attack goes to the main
// role; the only request the wheel sends itself is the shortcut bar when it binds a new skill.
#pragma once
#include "host/Types.h"
#include "host/Widget.h"

#include <optional>
#include <string>

namespace UISkillModel {

inline constexpr int kBoxes = 8;
// Where a touch on the wheel counts as the wheel's (from the centre of box_skills).
inline constexpr float kWheelRadius = 430;
// A release this far (or less) from the press, up or down, is no swipe.
inline constexpr float kSwipeDistance = 30;
inline constexpr double kForcedAttackInterval = 0.05;
inline constexpr int kPreferPlayers = 1, kPreferMonsters = 2;

// The place of box n (1..8) around the centre of box_skills.
host::Vec2 boxPosition(int n);

// Builds the wheel on skill_touch (resets the state only without it); clears the cool-down flags a
// wheel before it left and stops its forced-attack repeat.
void init(const host::WidgetPtr& skillModel);

// The handlers of the wheel's events.
void updateAllSkill();
void handleCoolDown(int usedSkill);
void handleGridSkillState();
void handleSkillLevelUp(int skillType);
void flyNewSkill(int skillId, host::Vec2 position);
// One touch event of the main attack button.
void handleMainAttack(host::TouchEventType phase, host::Vec2 began, host::Vec2 moved, host::Vec2 ended);

// What a box shows, for the wheel's neighbours and tests.
struct BoxView {
    std::string icon;
    bool masked = false;
    float maskPercent = 0;
    bool catcherTouchable = false;
    bool glow = false;
    std::optional<int> coolingSkill;
};
BoxView box(int n);
// A fresh load: no wheel, no repeat.
void reset();
int preferredKind();
bool forcedAttackRunning();

} // namespace UISkillModel
