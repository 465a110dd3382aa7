// The shared game rules of the session table. The session table derives from GameRules, so every rule is
// reachable as game.rule(...) as well as GameRules::rule(...).
#pragma once
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/GameFightRules.h"
#include "app/zuvek/GameGemRules.h"
#include "app/zuvek/GameItemRules.h"
#include "app/zuvek/GameOtherRules.h"
#include "app/zuvek/GameSkillRules.h"

struct GameRules : GameColourRules, GameItemRules, GameFightRules, GameGemRules, GameSkillRules, GameOtherRules {};
