/*
 * Checks at compile time that the constants shared with the native core agree, then turns the
 * visible rectangle into anchor points and a layout scale, and answers small lookups by code or
 * key. load() writes the VISIBLE_ and SCALE_ variables that the anchors and gameScale() read, so
 * those calls give the header's default area until it has run. The lookups use fixed tables and do
 * not depend on load().
 */
#include "app/Const.h"

#include "core/GameMap.h"
#include "core/NetGhost.h"
#include "core/PixesGhost.h"

#include <algorithm>

// Values the client and the native core both hold: the core keeps only those it reads itself, so
// each pair is checked here.
static_assert(Const::GHOST_NPC == core::GHOST_NPC && Const::GHOST_PLAYER == core::GHOST_PLAYER &&
              Const::GHOST_MONSTER == core::GHOST_MONSTER && Const::GHOST_ITEM == core::GHOST_ITEM &&
              Const::GHOST_SLAVE == core::GHOST_SLAVE && Const::GHOST_NEUTRAL == core::GHOST_NEUTRAL &&
              Const::GHOST_DART == core::GHOST_DART && Const::GHOST_THIS == core::GHOST_THIS);
// The last condition is a bounds check: the flag's index must lie below the core's attribute
// count, besides matching the core's own index.
static_assert(Const::avatar_id == core::avatar::id && Const::avatar_type == core::avatar::type &&
              Const::avatar_state == core::avatar::state && Const::avatar_x == core::avatar::x &&
              Const::avatar_y == core::avatar::y && Const::avatar_dir == core::avatar::dir &&
              Const::avatar_target_x == core::avatar::target_x && Const::avatar_target_y == core::avatar::target_y &&
              Const::AVATAR_AUTOMOVE_FLAG == core::avatar::automove_flag &&
              Const::AVATAR_AUTOMOVE_FLAG < core::avatar::count);
static_assert(Const::STATE_IDLE == core::STATE_IDLE && Const::STATE_WALK == core::STATE_WALK &&
              Const::STATE_RUN == core::STATE_RUN && Const::STATE_ATTACK == core::STATE_ATTACK &&
              Const::STATE_MAGIC == core::STATE_MAGIC && Const::STATE_DIE == core::STATE_DIE &&
              Const::STATE_MIDLE == core::STATE_MIDLE && Const::STATE_MWALK == core::STATE_MWALK &&
              Const::STATE_MRUN == core::STATE_MRUN);
static_assert(Const::map_count == core::kMapSwitchCount && Const::map_pkprohibit == core::kSwitchPkProhibit &&
              Const::map_wanderfight == core::kSwitchWanderFight);

namespace Const {

void load(const host::Rect& visible) {
    VISIBLE_X = visible.origin.x;
    VISIBLE_Y = visible.origin.y;
    VISIBLE_WIDTH = visible.size.width;
    VISIBLE_HEIGHT = visible.size.height;
    SCALE_X = VISIBLE_WIDTH / WIN_WIDTH;
    SCALE_Y = VISIBLE_HEIGHT / WIN_HEIGHT;
    // Drops the cached scale, or gameScale() would keep answering for the previous rectangle.
    SCALE.reset();
}

float gameScale() {
    // The smaller ratio lets the whole layout base fit both ways: a 2500 x 704 area gives ratios 2
    // and 1, so the scale is 1.
    if (!SCALE)
        SCALE = SCALE_X < SCALE_Y ? SCALE_X : SCALE_Y;
    return *SCALE;
}

host::Vec2 left(float x, float y) {
    return {VISIBLE_X + x, VISIBLE_Y + VISIBLE_HEIGHT / 2 + y};
}
// Offsets are added, not measured inwards, so a negative x moves left from this edge; likewise a
// negative y moves down from the top anchors.
host::Vec2 right(float x, float y) {
    return {VISIBLE_X + VISIBLE_WIDTH + x, VISIBLE_Y + VISIBLE_HEIGHT / 2 + y};
}
host::Vec2 top(float x, float y) {
    return {VISIBLE_X + VISIBLE_WIDTH / 2 + x, VISIBLE_Y + VISIBLE_HEIGHT + y};
}
host::Vec2 bottom(float x, float y) {
    return {VISIBLE_X + VISIBLE_WIDTH / 2 + x, VISIBLE_Y + y};
}
// Ignores the visible rectangle: with no offsets this is (625, 352) whatever load() received.
host::Vec2 center(float x, float y) {
    return {WIN_WIDTH / 2.0f + x, WIN_HEIGHT / 2.0f + y};
}
host::Vec2 leftTop(float x, float y) {
    return {VISIBLE_X + x, VISIBLE_Y + VISIBLE_HEIGHT + y};
}
host::Vec2 rightTop(float x, float y) {
    return {VISIBLE_X + VISIBLE_WIDTH + x, VISIBLE_Y + VISIBLE_HEIGHT + y};
}
host::Vec2 leftBottom(float x, float y) {
    return {VISIBLE_X + x, VISIBLE_Y + y};
}
host::Vec2 rightBottom(float x, float y) {
    return {VISIBLE_X + VISIBLE_WIDTH + x, VISIBLE_Y + y};
}

std::optional<host::Color3B> color(int index) {
    static constexpr host::Color3B kPalette[9] = {
        {255, 255, 240}, {205, 133, 63},  {250, 250, 210}, {138, 105, 89}, {169, 169, 169},
        {224, 164, 96},  {105, 105, 105}, {255, 0, 0},     {20, 160, 20},
    };
    // Must come before the lookup, since index 0 would read before the array; index 8 reads
    // kPalette[7], the pure red.
    if (index < 1 || index > 9)
        return std::nullopt;
    return kPalette[index - 1];
}

// Exact, case-sensitive linear search. "DC" gives 0, a valid position, so callers must test
// whether the optional holds a value, not whether the number is nonzero.
std::optional<int> attrIndex(std::string_view key) {
    auto it = std::find(Attr.begin(), Attr.end(), key);
    if (it == Attr.end())
        return std::nullopt;
    return static_cast<int>(it - Attr.begin());
}

std::string_view job_name(int job) {
    switch (job) {
    case JOB_ZS:
        return str_zs;
    case JOB_FS:
        return str_fs;
    case JOB_DS:
        return str_ds;
    default:
        return {};
    }
}

std::string_view gender_name(int gender) {
    switch (gender) {
    case SEX_MALE:
        return str_male;
    case SEX_FEMALE:
        return str_female;
    default:
        return {};
    }
}

// Compares case and length exactly, so "Admin" or "admin1" is not blocked.
bool pingbizhi(std::string_view text) {
    // Only the one fixed entry so far; the server refuses what else it does not want.
    return text == "admin";
}

} // namespace Const
