// The network attribute indexes of a ghost, shared by the native core and the client. A header
// of its own without includes, so the client's constant table can derive from it cheaply.
#pragma once

namespace core {

// The network attributes of a ghost in index order (the order is binding: the client reads them
// by the same indexes). The client's net_* constants are derived from this list.
// clang-format off
#define NET_GHOST_ATTRS(X) \
    X(id) \
    X(type) \
    X(cloth) \
    X(weapon) \
    X(mount) \
    X(wing) \
    X(exp) \
    X(x) \
    X(y) \
    X(dir) \
    X(speed) \
    X(attrspeed) \
    X(hp) \
    X(maxhp) \
    X(mp) \
    X(maxmp) \
    X(burden) \
    X(state) \
    X(show) \
    X(fabao) \
    X(fashion) \
    X(createtime) \
    X(level) \
    X(zslevel) \
    X(job) \
    X(gender) \
    X(dead) \
    X(teamid) \
    X(pkstate) \
    X(pkvalue) \
    X(fabaolv) \
    X(collecttime) \
    X(monType) \
    X(name) \
    X(seedname) \
    X(love_name) \
    X(team_name) \
    X(guild_name) \
    X(guild_title) \
    X(guild_id) \
    X(name_pre) \
    X(name_pro) \
    X(item_owner) \
    X(item_id) \
    X(item_type) \
    X(fight_point) \
    X(show_head) \
    X(show_count) \
    X(disapear_time) \
    X(power) \
    X(maxpower) \
    X(bemonster) \
    X(attacked_time) \
    X(touch) \
    X(low)
// clang-format on

namespace attr {
namespace detail {
enum Index : int {
#define NET_GHOST_ATTR_ENUM(name) name,
    NET_GHOST_ATTRS(NET_GHOST_ATTR_ENUM)
#undef NET_GHOST_ATTR_ENUM
        count
};
} // namespace detail
#define NET_GHOST_ATTR_INDEX(name) inline constexpr int name = detail::name;
NET_GHOST_ATTRS(NET_GHOST_ATTR_INDEX)
#undef NET_GHOST_ATTR_INDEX
inline constexpr int count = detail::count;
} // namespace attr

} // namespace core
