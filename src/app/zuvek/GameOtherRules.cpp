/*
 * Answers small game questions from constant tables, item configuration, session flags and the
 * arguments passed in. The enhancement glow is a chain: setQiangHuaTable stores a pushed table,
 * setQiangHuaEffect passes it to qiangHuaGlowLevel, and getLow rounds the lowest level down to a
 * threshold, whose effect ids getQiangHuaResid then looks up. Bag questions read items through
 * ItemMirrorView and stop at its bagScanEnd(). Unknown input yields an empty optional, false, zero
 * or a fixed text instead of an error.
 */
#include "app/zuvek/GameOtherRules.h"

#include "app/Const.h"
#include "app/config/ItemConfig.h"
#include "app/zuvek/GameItemRules.h"
#include "app/zuvek/game.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

struct Glow {
    int level;
    int resPre;
    int resLater;
};
// resTable, highest first so getLow can take the first level reached.
constexpr Glow kGlow[] = {
    {200, 1000800, 1000801}, {190, 1000700, 1000701}, {170, 1000600, 1000601},
    {140, 1000500, 1000501}, {110, 1000400, 1000401}, {80, 1000300, 1000301},
};

// The order is fixed by getHeadRes, which computes an index: two neighbouring entries per job, one
// for each gender.
constexpr std::string_view kHeadKeys[] = {"head_mzs", "head_fzs", "head_mfs", "head_ffs", "head_mds", "head_fds"};

// guildInfo: the member cap (upper_limit) by guild level 1..7.
constexpr int kGuildUpperLimit[] = {100, 90, 80, 70, 60, 55, 50};

struct ItemOpen {
    int typeId;
    std::string_view panel;
};
// gameItemsOpen: items that open a screen when used from the bag (util has a table of its own).
constexpr ItemOpen kGameItemsOpen[] = {
    {24000001, "extend_mars"}, {24060001, "extend_lottory"}, {24020001, "main_forge"},      {24020002, "main_forge"},
    {24020003, "main_forge"},  {24020004, "main_forge"},     {24120005, "extend_ChuanYin"},
};

// These three lists are checked separately, so an id added to one gains nothing in the others.
// 20001004 is in the first two, 20001001 only in the sale list.
constexpr int kShortCutItems[] = {32010001, 32010002, 32010003, 20001004, 20001005, 20001006};
constexpr int kCanSellId[] = {32010001, 32010002, 32010003, 20001001, 20001002, 20001003, 20001004, 20001005, 20001006};
constexpr int kBloodStones[] = {20003001, 20003002, 20003003};

constexpr std::string_view kBasicFunc[] = {
    "btn_main_avatar",  "btn_main_skill",    "btn_main_equip",   "btn_main_wing",    "btn_main_puzzle",
    "btn_main_achieve", "btn_main_social",   "btn_main_rank",    "btn_main_system",  "btn_main_forge",
    "btn_main_furnace", "btn_main_official", "btn_main_compose", "btn_main_convert", "btn_main_friend",
    "btn_main_group",   "btn_main_guild",    "btn_main_mail",    "btn_main_consign",
};

template <class Range, class V> bool contains(const Range& r, const V& v) {
    return std::find(std::begin(r), std::end(r), v) != std::end(r);
}

} // namespace

// Rounds a level down to a glow threshold: 185 gives 170, 80 gives 80 and 79 gives 0. An absent
// level stays absent, which differs from 0, a known level without glow.
std::optional<int> game::getLow(std::optional<int64_t> level) {
    if (!level)
        return std::nullopt;
    for (const Glow& g : kGlow)
        if (*level >= g.level)
            return g.level;
    return 0;
}

// Matches thresholds exactly, so pass it a result of getLow: 170 finds a pair, while 185 or 0
// finds nothing.
std::optional<std::pair<int, int>> game::getQiangHuaResid(int64_t level) {
    for (const Glow& g : kGlow)
        if (g.level == level)
            return std::pair{g.resPre, g.resLater};
    return std::nullopt;
}

std::optional<int> game::qiangHuaGlowLevel(const nlohmann::json& data) {
    if (!data.is_object() && !data.is_array())
        return std::nullopt;
    // The start value is also the cap, so a table without a usable number, even an empty one, ends
    // at 300 and gets the top glow of 200. With 185 and 172.5 the lowest is 172.5, floored to 172,
    // which gives 170. The lower bound of -1e9 keeps the conversion to an integer defined for huge
    // negative numbers.
    double lowest = 300;
    for (const auto& v : data)
        if (v.is_number() && !std::isnan(v.get<double>()))
            lowest = std::min(lowest, v.get<double>());
    // Levels are whole numbers; a fraction cannot reach the next threshold.
    return getLow(static_cast<int64_t>(std::floor(std::max(lowest, -1e9))));
}

void game::setQiangHuaEffect(const nlohmann::json& data, const std::function<void(int)>& handleQiangHuaChange) {
    auto glow = qiangHuaGlowLevel(data);
    if (glow && handleQiangHuaChange)
        handleQiangHuaChange(*glow);
}

void game::setQiangHuaTable(const nlohmann::json& data, nlohmann::json& equipTable,
                            const std::function<void(int)>& handleQiangHuaChange) {
    if (!data.is_object() && !data.is_array())
        return;
    // The table is stored before the handler runs, so a handler that reads equipTable sees the new
    // levels.
    equipTable = data;
    setQiangHuaEffect(data, handleQiangHuaChange);
}

std::optional<std::string_view> game::getHeadRes(std::optional<int> job, std::optional<int> gender) {
    if (!job || !gender)
        return kHeadKeys[0];
    // This check must stay ahead of the array access, because out-of-range values would index
    // outside kHeadKeys.
    if (*job < Const::JOB_ZS || *job > Const::JOB_DS || *gender < Const::SEX_MALE || *gender > Const::SEX_FEMALE)
        return std::nullopt;
    // The second job with the first gender gives 1 * 2 + 0 = 2, which is "head_mfs".
    return kHeadKeys[(*job - Const::JOB_ZS) * 2 + (*gender - Const::SEX_MALE)];
}

int game::getGuildMemberMax(int64_t level) {
    // Level 1 maps to index 0 and a cap of 100, level 7 to index 6 and 50; any other level gives
    // 0.
    if (level < 1 || level > static_cast<int64_t>(std::size(kGuildUpperLimit)))
        return 0;
    return kGuildUpperLimit[level - 1];
}

std::string_view game::guildTitleSuffix(int64_t guildTitle) {
    switch (guildTitle) {
    case 102:
        return "[弟子]";
    case 200:
        return "[长老]";
    case 300:
        return "[副会长]";
    case 1000:
        return "[会长]";
    default:
        return {};
    }
}

std::string game::getpartyRoleName(const std::optional<std::string>& guildName, int64_t guildTitle) {
    if (!guildName || guildName->empty())
        return "无帮会名称";
    return *guildName + std::string(guildTitleSuffix(guildTitle));
}

bool game::checkShortCutItem(int typeId) {
    if (!ItemConfig.GetConfig(typeId))
        return false;
    return game::IsDrug(typeId) || contains(kShortCutItems, typeId);
}

bool game::canBatchUse(int typeId) {
    const ItemCfg* cfg = ItemConfig.GetConfig(typeId);
    return cfg && cfg->CanUse == 2;
}

bool game::checkBatchSell(int typeId) {
    return contains(kCanSellId, typeId);
}

std::optional<std::string_view> game::itemOpenPanel(int typeId) {
    for (const ItemOpen& o : kGameItemsOpen)
        if (o.typeId == typeId)
            return o.panel;
    return std::nullopt;
}

// Returns true whenever the item has a panel, even with an empty openPanel, so true doesn't prove
// that a screen opened.
bool game::useItemOpen(int typeId, const std::function<void(std::string_view, int)>& openPanel) {
    auto panel = itemOpenPanel(typeId);
    if (!panel)
        return false;
    if (openPanel)
        openPanel(*panel, typeId);
    return true;
}

bool game::isBloodStone(std::optional<int> typeId) {
    return typeId && contains(kBloodStones, *typeId);
}

bool game::isUsageTipProp(std::optional<int> typeId) {
    return isBloodStone(typeId);
}

bool game::checkBagItem(const ItemMirrorView& mirror, int typeId) {
    for (int pos = Const::ITEM_BAG_BEGIN; pos < mirror.bagScanEnd(); ++pos)
        if (auto item = mirror.itemAt(pos); item && item->mTypeID == typeId)
            return true;
    return false;
}

bool game::isPinTu(int typeId) {
    return typeId >= 33000001 && typeId <= 33001809;
}

std::vector<int> game::getPinTuPos(const ItemMirrorView& mirror) {
    std::vector<int> out;
    for (int pos = Const::ITEM_BAG_BEGIN; pos < mirror.bagScanEnd(); ++pos)
        if (auto item = mirror.itemAt(pos); item && isPinTu(item->mTypeID))
            out.push_back(pos);
    return out;
}

bool game::checkMainTaskUsable(std::optional<int64_t> mainTaskState) {
    if (!mainTaskState)
        return false;
    // The remainder of a negative number is negative in C++, so ten is added and the remainder
    // taken again: -3 becomes 7. State 23 ends in 3 and passes, 41 ends in 1 and doesn't.
    int64_t lastDigit = ((*mainTaskState % 10) + 10) % 10;
    return lastDigit > 1;
}

// isQiangHua is optional, and while unset it counts as not pausing.
bool game::checkMainTaskPaused() {
    return guiding || isNewFunc || isNewSkill || equipsTipsOn || isStoryLine || isQiangHua.value_or(false) ||
           rechargeOn;
}

void game::setTouchingRocker(bool touching) {
    touchingRocker = touching;
}

bool game::isTouchingRocker() {
    return touchingRocker;
}

bool game::isMainButton(std::string_view name) {
    return contains(kBasicFunc, name);
}

std::string game::clearNumStr(std::string_view str) {
    std::string out;
    // Works byte by byte; the bytes of multi-byte UTF-8 characters are never ASCII digits, so
    // Chinese text survives intact.
    for (char c : str)
        if (c < '0' || c > '9')
            out.push_back(c);
    return out;
}
