// Timing of skill effect animations at 30 frames per second: which picture of an effect shows in
// each frame, which sound starts at which frame, and the stage of the skill screen's preview.
// Pure data with three lookups.
#pragma once
#include "host/Types.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace skillFrameRate {

// One frame of an effect lasts this long.
inline constexpr double delayPerUnit = 1.0 / 30.0;

// A frame record: N (pictures per facing), F (frames), then F picture indexes (0 to N - 1; -1 shows
// nothing and stands only in the leading frames). The table's own list: read it, never change it.
const std::vector<int>* getRate(int effectResId);
// F / 30 seconds, or 0 without a record.
double getSkillTime(int effectResId);
// (sound id, frame at which it starts), or (0, 0) without an entry.
std::pair<int, int> getSkillSound(int effectResId);

// The caster of a preview stage.
struct PreviewMine {
    host::Vec2 pos;
    int dir = 2;
    int res1 = 0;
    std::optional<int> res2; // the projectile with a target effect, else the lasting phase
    std::optional<int> rep2; // repeats of the lasting phase
    std::optional<int> res3; // the closing phase
    int zorder = 1;          // against the figures; -1 draws the effect behind them
    std::optional<host::Vec2> move;
    std::optional<int> action; // action state of the cast instead of the job's default
    std::optional<float> opacity;
};

// The second figure: a target, or a summoned creature (cloth > 0).
struct PreviewOther {
    host::Vec2 pos;
    int dir = 6;
    int res1 = 0;
    int vis = 1; // 0: hidden until the cast ends
    int cloth = 0, weapon = 0, wing = 0;
};

struct SkillPreview {
    PreviewMine mine;
    std::optional<PreviewOther> other;
    int rep = 1;
    int huoqiang = 0; // 1: the fire-wall kind, its target effect burns on five tiles
};

inline const host::Vec2 pos1{120, 110}; // the caster
inline const host::Vec2 pos2{390, 110}; // a target
inline const host::Vec2 pos3{180, 110}; // a summoned creature

// The preview stages keyed by effect id; 0 is the stage of a skill without effect.
const std::map<int, SkillPreview>& skillConfig();

} // namespace skillFrameRate
