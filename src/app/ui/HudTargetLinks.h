// How the HUD parts (the skill wheel, the right-bottom player rows, the left-centre rows) pick and
// attack a target: they take the candidates near the character, select one through the native
// ghost manager and hand the attack to the main role. They never send a skill request themselves.
// An empty slot does nothing (the candidate list reads as empty); AppLinks installs those whose
// other end exists, tests install their own.
#pragma once
#include "app/MainRole.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace HudTarget {

struct Links {
    // UISceneGame.getAimGhosts(kind, attackMode): the candidates of a ghost kind near the
    // character, players filtered by the attack mode, in the scene's order.
    std::function<std::vector<mainrole::AimGhost>(int kind, int attackMode)> getAimGhosts;
    // selectSomeOne(id) of the native ghost manager: makes that ghost the selected one and so the
    // main role's target (0: none).
    std::function<void(int64_t id)> selectSomeOne;
    // MainRole.quickAttack(skill): no skill attacks the target with the job's default attack and
    // keeps attacking.
    std::function<void(std::optional<int> skill)> quickAttack;
};
inline Links links;

// The candidates, empty while the link is.
inline std::vector<mainrole::AimGhost> aimGhosts(int kind, int attackMode) {
    return links.getAimGhosts ? links.getAimGhosts(kind, attackMode) : std::vector<mainrole::AimGhost>{};
}
inline void selectSomeOne(int64_t id) {
    if (links.selectSomeOne)
        links.selectSomeOne(id);
}
inline void quickAttack(std::optional<int> skill = std::nullopt) {
    if (links.quickAttack)
        links.quickAttack(skill);
}

} // namespace HudTarget
