/*
 * Holds a fixed list of blocked substrings with a plain containment test over it, and gives the
 * shared client globals their start values. A file-local flag lets load() act once, so values
 * written during the run survive further calls until reset() drops the flag.
 */
#include "app/zuvek/api.h"

namespace {

constexpr std::string_view kPingbi[] = {
    "0",  "1",    "2",    "3",  "4",  "5",  "6",  "7",  "8",  "9",  "+",    "微信", "技术", "灵符", "荣耀",
    "卖", "充值", "推广", "群", "号", "扣", "妈", "技", "加", "术", "管理", "关",   "傻",   "脑残", "服",
    "充", "钱",   "值",   "冲", "不", "别", "拖", "托", "脱", "都", "豆",   "币",   "人民", "元宝", "一",
    "二", "三",   "四",   "五", "六", "七", "八", "九", "a",  "b",  "c",    "g",    "m",    "o",    "q",
    "r",  "v",    "w",    "A",  "B",  "C",  "G",  "M",  "O",  "Q",  "R",    "V",    "W",    "X",
};

} // namespace

std::span<const std::string_view> zuvek_pingbi() {
    return kPingbi;
}

bool zuvekPingbiBlocks(std::string_view text) {
    // The first hit ends the scan: "Tom1" misses "0" and is blocked at "1". Empty text contains no
    // entry and passes.
    for (std::string_view w : kPingbi)
        if (text.find(w) != std::string_view::npos)
            return true;
    return false;
}

namespace zuvekinit {

namespace {
bool g_loaded = false;
}

void load() {
    if (g_loaded)
        return;
    g_loaded = true;
    zuvekKuaFu = ZuvekKuaFu{};
    zuvek_ZoneId.clear();
    zuvek_prefix.clear();
    zuvek_nowServerId.clear();
    zuvek_quick_setplayer = true;
    STEP1_X.reset();
    STEP1_Y.reset();
    Tab_huishou.fill(0);
    ZLtimeCD = 15000;
    ZLtimeok = 0;
    SJtimeCD = 5000;
    SJtimeok = 0;
    fuhuotime = 0;
    locknums = 0;
    StepVoskPK.clear();
}

bool loaded() {
    return g_loaded;
}

void reset() {
    // Only the flag changes; the globals keep their values until the next load() overwrites them.
    g_loaded = false;
}

} // namespace zuvekinit
