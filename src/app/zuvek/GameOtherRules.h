// Small shared rules: enhancement glow, head frames, guild caps and titles, quick-slot, batch and sale rules,
// items that open a screen, puzzle pieces, main-task tests and the main-function button names.
#pragma once
#include "app/zuvek/GameMirror.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// Enhancement glow.
std::optional<int> getLow(std::optional<int64_t> level);
// Front (resPre) and back (resLater) effect ids of a glow level.
std::optional<std::pair<int, int>> getQiangHuaResid(int64_t level);
// The glow level of a table of enhancement levels: the lowest of them (at most 300) through getLow; nothing
// when `data` is not a table. Values that are not numbers are skipped.
std::optional<int> qiangHuaGlowLevel(const nlohmann::json& data);
// Hands the glow level to the main role (MainRole.handleQiangHuaChange).
void setQiangHuaEffect(const nlohmann::json& data, const std::function<void(int)>& handleQiangHuaChange);
// The push "changeQiangHuaLev": replaces NetClient.equipTable with the table and sets the glow; anything but
// a table changes nothing.
void setQiangHuaTable(const nlohmann::json& data, nlohmann::json& equipTable,
                      const std::function<void(int)>& handleQiangHuaChange);

// Characters and guilds.
std::optional<std::string_view> getHeadRes(std::optional<int> job, std::optional<int> gender);
int getGuildMemberMax(int64_t level);
// The suffix of a guild title: 102 "[弟子]", 200 "[长老]", 300 "[副会长]", 1000 "[会长]", else none.
std::string_view guildTitleSuffix(int64_t guildTitle);
// guildName: the own avatar's net_guild_name, nothing without an avatar.
std::string getpartyRoleName(const std::optional<std::string>& guildName, int64_t guildTitle);

// Bag items.
bool checkShortCutItem(int typeId);
bool canBatchUse(int typeId);
bool checkBatchSell(int typeId);
// The panel key that using this item from the bag opens (gameItemsOpen), or nothing.
std::optional<std::string_view> itemOpenPanel(int typeId);
// Opens that screen through openPanel(panel key, type id) (EVENT_OPEN_PANEL with str and id) and says so.
bool useItemOpen(int typeId, const std::function<void(std::string_view, int)>& openPanel);
inline bool checkEquipDress(int) {
    return true;
}
inline bool checkItemShowUse(int) {
    return false;
}
bool isBloodStone(std::optional<int> typeId);
bool isUsageTipProp(std::optional<int> typeId);
bool checkBagItem(const ItemMirrorView& mirror, int typeId);
bool isPinTu(int typeId);
// Bag positions holding a puzzle piece, ascending, over the same bag range as every bag scan.
std::vector<int> getPinTuPos(const ItemMirrorView& mirror);

// Main task and buttons. mainTaskState: the state of task 1000 in NetClient.mTasks, nothing when unknown.
bool checkMainTaskUsable(std::optional<int64_t> mainTaskState);
// Any of the session flags guiding, isNewFunc, isNewSkill, equipsTipsOn, isStoryLine, isQiangHua, rechargeOn.
bool checkMainTaskPaused();
bool isMainButton(std::string_view name);

// Whether the joystick is being touched (game::touchingRocker, which game::initVar clears).
void setTouchingRocker(bool touching);
bool isTouchingRocker();

std::string clearNumStr(std::string_view str);
} // namespace game
