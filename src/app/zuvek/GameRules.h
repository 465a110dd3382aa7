// The shared game rules of the session table, all in namespace game next to the session fields of game.h.
#pragma once
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/GameFightRules.h"
#include "app/zuvek/GameGemRules.h"
#include "app/zuvek/GameItemRules.h"
#include "app/zuvek/GameOtherRules.h"
#include "app/zuvek/GameSkillRules.h"
