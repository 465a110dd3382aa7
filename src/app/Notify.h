// Event names: each name is its own text, so a logged name is the name in the table.
// EVENT_CHANGE_PANELMENU is the one exception: it carries "EVENT_CHANGE_MENU".
#pragma once
#include <span>
#include <string_view>

namespace Notify {

// X(name, text) for every event.
#define NOTIFY_EVENT_LIST(X)                                                                                           \
    X(EVENT_ADD_ALERT, "EVENT_ADD_ALERT")                                                                              \
    X(EVENT_ALL_ITEM_LOADED, "EVENT_ALL_ITEM_LOADED")                                                                  \
    X(EVENT_ATTACKMODE_CHANGE, "EVENT_ATTACKMODE_CHANGE")                                                              \
    X(EVENT_ATTRIBUTE_CHANGE, "EVENT_ATTRIBUTE_CHANGE")                                                                \
    X(EVENT_AUTHENTICATE, "EVENT_AUTHENTICATE")                                                                        \
    X(EVENT_AVATAR_CHANGE, "EVENT_AVATAR_CHANGE")                                                                      \
    X(EVENT_BAG_UNFULL, "EVENT_BAG_UNFULL")                                                                            \
    X(EVENT_BETTER_ITEM, "EVENT_BETTER_ITEM")                                                                          \
    X(EVENT_BUFF_CHANGE, "EVENT_BUFF_CHANGE")                                                                          \
    X(EVENT_BUFF_GOT_ANIMATION, "EVENT_BUFF_GOT_ANIMATION")                                                            \
    X(EVENT_CHANGE_MAP, "EVENT_CHANGE_MAP")                                                                            \
    X(EVENT_CHANGE_PANELMENU, "EVENT_CHANGE_MENU")                                                                     \
    X(EVENT_CHANGE_ROCKER, "EVENT_CHANGE_ROCKER")                                                                      \
    X(EVENT_CHAT_MSG, "EVENT_CHAT_MSG")                                                                                \
    X(EVENT_CHAT_RECENT, "EVENT_CHAT_RECENT")                                                                          \
    X(EVENT_CHAT_VISIBLE, "EVENT_CHAT_VISIBLE")                                                                        \
    X(EVENT_CHECK_BETTER_EQUIP, "EVENT_CHECK_BETTER_EQUIP")                                                            \
    X(EVENT_CHECK_MAIL_FULL, "EVENT_CHECK_MAIL_FULL")                                                                  \
    X(EVENT_CLOSE_EXTEND_MOREFUNC, "EVENT_CLOSE_EXTEND_MOREFUNC")                                                      \
    X(EVENT_CLOSE_PANEL, "EVENT_CLOSE_PANEL")                                                                          \
    X(EVENT_CONNECT_FAIL, "EVENT_CONNECT_FAIL")                                                                        \
    X(EVENT_CONNECT_GAME_ON, "EVENT_CONNECT_GAME_ON")                                                                  \
    X(EVENT_CONNECT_ON, "EVENT_CONNECT_ON")                                                                            \
    X(EVENT_CONSIGN_BUY_RESULT, "EVENT_CONSIGN_BUY_RESULT")                                                            \
    X(EVENT_CONSIGN_LIST, "EVENT_CONSIGN_LIST")                                                                        \
    X(EVENT_CONSIGN_RESULT, "EVENT_CONSIGN_RESULT")                                                                    \
    X(EVENT_CONTINUE_TASK, "EVENT_CONTINUE_TASK")                                                                      \
    X(EVENT_COUNT_DOWN, "EVENT_COUNT_DOWN")                                                                            \
    X(EVENT_CREATECHARACTOR, "EVENT_CREATECHARACTOR")                                                                  \
    X(EVENT_DOWNLOAD_SUCCESS, "EVENT_DOWNLOAD_SUCCESS")                                                                \
    X(EVENT_END_GUIDE, "EVENT_END_GUIDE")                                                                              \
    X(EVENT_EXP_CAHNEG, "EVENT_EXP_CAHNEG")                                                                            \
    X(EVENT_EXP_CHANGE, "EVENT_EXP_CHANGE")                                                                            \
    X(EVENT_EXTEND_VISIBLE, "EVENT_EXTEND_VISIBLE")                                                                    \
    X(EVENT_FLY_NEW_SKILL, "EVENT_FLY_NEW_SKILL")                                                                      \
    X(EVENT_FRESH_FUBEN, "EVENT_FRESH_FUBEN")                                                                          \
    X(EVENT_FRESH_ITEM_PANEL, "EVENT_FRESH_ITEM_PANEL")                                                                \
    X(EVENT_FRESH_NPC, "EVENT_FRESH_NPC")                                                                              \
    X(EVENT_FRIEND_FRESH, "EVENT_FRIEND_FRESH")                                                                        \
    X(EVENT_GAME_MONEY_CHANGE, "EVENT_GAME_MONEY_CHANGE")                                                              \
    X(EVENT_GESTURE_BLOCK, "EVENT_GESTURE_BLOCK")                                                                      \
    X(EVENT_GESTURE_CLOSE, "EVENT_GESTURE_CLOSE")                                                                      \
    X(EVENT_GET_MAILS, "EVENT_GET_MAILS")                                                                              \
    X(EVENT_GRID_SKILL_STATE, "EVENT_GRID_SKILL_STATE")                                                                \
    X(EVENT_GROUND_SKILL_STATE, "EVENT_GROUND_SKILL_STATE")                                                            \
    X(EVENT_GROUP_LIST_CHANGED, "EVENT_GROUP_LIST_CHANGED")                                                            \
    X(EVENT_GUILD_HONGBAO_LOG, "EVENT_GUILD_HONGBAO_LOG")                                                              \
    X(EVENT_GUILD_HONGBAO_LOGS, "EVENT_GUILD_HONGBAO_LOGS")                                                            \
    X(EVENT_GUILD_INFO, "EVENT_GUILD_INFO")                                                                            \
    X(EVENT_GUILD_ITEM_LOGS, "EVENT_GUILD_ITEM_LOGS")                                                                  \
    X(EVENT_GUILD_LIST, "EVENT_GUILD_LIST")                                                                            \
    X(EVENT_GUILD_MEMBER, "EVENT_GUILD_MEMBER")                                                                        \
    X(EVENT_GUILD_MEMBER_CHANGE, "EVENT_GUILD_MEMBER_CHANGE")                                                          \
    X(EVENT_GUILD_MSG, "EVENT_GUILD_MSG")                                                                              \
    X(EVENT_GUILD_REPERTORY, "EVENT_GUILD_REPERTORY")                                                                  \
    X(EVENT_GUILD_WAR_CHANGE, "EVENT_GUILD_WAR_CHANGE")                                                                \
    X(EVENT_GUI_BUTTON, "EVENT_GUI_BUTTON")                                                                            \
    X(EVENT_GUI_STATE, "EVENT_GUI_STATE")                                                                              \
    X(EVENT_HANDLE_ALL_TRANSLUCENTBG, "EVENT_HANDLE_ALL_TRANSLUCENTBG")                                                \
    X(EVENT_HANDLE_CHG_AVA, "EVENT_HANDLE_CHG_AVA")                                                                    \
    X(EVENT_HANDLE_FUNC_PREVIEW, "EVENT_HANDLE_FUNC_PREVIEW")                                                          \
    X(EVENT_HANDLE_LAYERPANEL_VISIBLE, "EVENT_HANDLE_LAYERPANEL_VISIBLE")                                              \
    X(EVENT_HANDLE_TIPS, "EVENT_HANDLE_TIPS")                                                                          \
    X(EVENT_HAND_MODEL, "EVENT_HAND_MODEL")                                                                            \
    X(EVENT_HIDE_TIPS, "EVENT_HIDE_TIPS")                                                                              \
    X(EVENT_HORN_CHAT, "EVENT_HORN_CHAT")                                                                              \
    X(EVENT_INNERPOWER_CHANGE, "EVENT_INNERPOWER_CHANGE")                                                              \
    X(EVENT_ITEM_CHANGE, "EVENT_ITEM_CHANGE")                                                                          \
    X(EVENT_ITEM_GOT_ANIMATION, "EVENT_ITEM_GOT_ANIMATION")                                                            \
    X(EVENT_ITEM_TIME, "EVENT_ITEM_TIME")                                                                              \
    X(EVENT_ITEM_USELIMIT_CHANGE, "EVENT_ITEM_USELIMIT_CHANGE")                                                        \
    X(EVENT_KEYBOARD_PASSED, "EVENT_KEYBOARD_PASSED")                                                                  \
    X(EVENT_KUAFU_ENTER_MAIN_SERVER, "EVENT_KUAFU_ENTER_MAIN_SERVER")                                                  \
    X(EVENT_LABEL_ZC, "EVENT_LABEL_ZC")                                                                                \
    X(EVENT_LEVEL_CHANGE, "EVENT_LEVEL_CHANGE")                                                                        \
    X(EVENT_LOADCHAR_LIST, "EVENT_LOADCHAR_LIST")                                                                      \
    X(EVENT_MAINUI_VISIBLE, "EVENT_MAINUI_VISIBLE")                                                                    \
    X(EVENT_MAIN_ATTR_PLUS, "EVENT_MAIN_ATTR_PLUS")                                                                    \
    X(EVENT_MAP_ENTER, "EVENT_MAP_ENTER")                                                                              \
    X(EVENT_MAP_LEAVE, "EVENT_MAP_LEAVE")                                                                              \
    X(EVENT_MAP_TOUCHED, "EVENT_MAP_TOUCHED")                                                                          \
    X(EVENT_MENPAI_BATTLE, "EVENT_MENPAI_BATTLE")                                                                      \
    X(EVENT_MODEL_SET, "EVENT_MODEL_SET")                                                                              \
    X(EVENT_MONSTER_OWNER_CHANGE, "EVENT_MONSTER_OWNER_CHANGE")                                                        \
    X(EVENT_MOUNT_CHANGE, "EVENT_MOUNT_CHANGE")                                                                        \
    X(EVENT_MOVE_END, "EVENT_MOVE_END")                                                                                \
    X(EVENT_NET_NPC_SHOP, "EVENT_NET_NPC_SHOP")                                                                        \
    X(EVENT_NOTIFY_GETITEMDESP, "EVENT_NOTIFY_GETITEMDESP")                                                            \
    X(EVENT_ONEKEY_SHOW, "EVENT_ONEKEY_SHOW")                                                                          \
    X(EVENT_OPEN_NEWFUNC, "EVENT_OPEN_NEWFUNC")                                                                        \
    X(EVENT_OPEN_PANEL, "EVENT_OPEN_PANEL")                                                                            \
    X(EVENT_PANEL_EQUIP_STATE, "EVENT_PANEL_EQUIP_STATE")                                                              \
    X(EVENT_PANEL_ON_ALERT, "EVENT_PANEL_ON_ALERT")                                                                    \
    X(EVENT_PLATFORM_LOGOUT, "EVENT_PLATFORM_LOGOUT")                                                                  \
    X(EVENT_PLAYEREQUIP_INFO, "EVENT_PLAYEREQUIP_INFO")                                                                \
    X(EVENT_PLAYER_INFO, "EVENT_PLAYER_INFO")                                                                          \
    X(EVENT_PLAYER_RELIVE, "EVENT_PLAYER_RELIVE")                                                                      \
    X(EVENT_POWER_CHANGE, "EVENT_POWER_CHANGE")                                                                        \
    X(EVENT_PUSH_DART_DATA, "EVENT_PUSH_DART_DATA")                                                                    \
    X(EVENT_PUSH_PANEL_DATA, "EVENT_PUSH_PANEL_DATA")                                                                  \
    X(EVENT_QUICKBUTTON_STATE, "EVENT_QUICKBUTTON_STATE")                                                              \
    X(EVENT_REFRESH_BOSS, "EVENT_REFRESH_BOSS")                                                                        \
    X(EVENT_REMOVE_GESTURE_GUIDE, "EVENT_REMOVE_GESTURE_GUIDE")                                                        \
    X(EVENT_REMOVE_REDPOINT, "EVENT_REMOVE_REDPOINT")                                                                  \
    X(EVENT_REQCHART_LIST, "EVENT_REQCHART_LIST")                                                                      \
    X(EVENT_RES_ENTER_GAME, "EVENT_RES_ENTER_GAME")                                                                    \
    X(EVENT_RES_LOADED, "EVENT_RES_LOADED")                                                                            \
    X(EVENT_REVENGE_CHANGE, "EVENT_REVENGE_CHANGE")                                                                    \
    X(EVENT_SAFE_GUAJI, "EVENT_SAFE_GUAJI")                                                                            \
    X(EVENT_SCENE_EXIT, "EVENT_SCENE_EXIT")                                                                            \
    X(EVENT_SCENE_SHAKE, "EVENT_SCENE_SHAKE")                                                                          \
    X(EVENT_SCREEN_TOUCHED, "EVENT_SCREEN_TOUCHED")                                                                    \
    X(EVENT_SELF_HPMP_CHANGE, "EVENT_SELF_HPMP_CHANGE")                                                                \
    X(EVENT_SERVER_BUZY, "EVENT_SERVER_BUZY")                                                                          \
    X(EVENT_SERVER_PONG, "EVENT_SERVER_PONG")                                                                          \
    X(EVENT_SERVER_TIME, "EVENT_SERVER_TIME")                                                                          \
    X(EVENT_SET_SHORTCUT, "EVENT_SET_SHORTCUT")                                                                        \
    X(EVENT_SET_TARGET, "EVENT_SET_TARGET")                                                                            \
    X(EVENT_SHOW_BOTTOM, "EVENT_SHOW_BOTTOM")                                                                          \
    X(EVENT_SHOW_CHAT_SELL, "EVENT_SHOW_CHAT_SELL")                                                                    \
    X(EVENT_SHOW_FLY, "EVENT_SHOW_FLY")                                                                                \
    X(EVENT_SHOW_GESTURE_GUIDE, "EVENT_SHOW_GESTURE_GUIDE")                                                            \
    X(EVENT_SHOW_GUIDE, "EVENT_SHOW_GUIDE")                                                                            \
    X(EVENT_SHOW_PLOT, "EVENT_SHOW_PLOT")                                                                              \
    X(EVENT_SHOW_REDPOINT, "EVENT_SHOW_REDPOINT")                                                                      \
    X(EVENT_SHOW_SELECT_ROLE, "EVENT_SHOW_SELECT_ROLE")                                                                \
    X(EVENT_SHOW_TASK_ANIM, "EVENT_SHOW_TASK_ANIM")                                                                    \
    X(EVENT_SHOW_TASK_TIPS, "EVENT_SHOW_TASK_TIPS")                                                                    \
    X(EVENT_SHOW_TIPS, "EVENT_SHOW_TIPS")                                                                              \
    X(EVENT_SKILL_CHANGE, "EVENT_SKILL_CHANGE")                                                                        \
    X(EVENT_SKILL_COOLDOWN, "EVENT_SKILL_COOLDOWN")                                                                    \
    X(EVENT_SKILL_LEVEL_UP, "EVENT_SKILL_LEVEL_UP")                                                                    \
    X(EVENT_SKILL_STATE, "EVENT_SKILL_STATE")                                                                          \
    X(EVENT_SOCKET_ERROR, "EVENT_SOCKET_ERROR")                                                                        \
    X(EVENT_SOLT_CHANGE, "EVENT_SOLT_CHANGE")                                                                          \
    X(EVENT_START_PROGRESS, "EVENT_START_PROGRESS")                                                                    \
    X(EVENT_STOP_PROGRESS, "EVENT_STOP_PROGRESS")                                                                      \
    X(EVENT_STOP_SLIDE, "EVENT_STOP_SLIDE")                                                                            \
    X(EVENT_SWITCH_AUTO_SKILL, "EVENT_SWITCH_AUTO_SKILL")                                                              \
    X(EVENT_SWITCH_UI_MODE, "EVENT_SWITCH_UI_MODE")                                                                    \
    X(EVENT_TAKE_CONSIGN_RESULT, "EVENT_TAKE_CONSIGN_RESULT")                                                          \
    X(EVENT_TAKE_VCOIN_RESULT, "EVENT_TAKE_VCOIN_RESULT")                                                              \
    X(EVENT_TALK_PANEL, "EVENT_TALK_PANEL")                                                                            \
    X(EVENT_TASK_CHANGE, "EVENT_TASK_CHANGE")                                                                          \
    X(EVENT_TASK_GET_EQUIP, "EVENT_TASK_GET_EQUIP")                                                                    \
    X(EVENT_TRADE_ITEMCHANGE, "EVENT_TRADE_ITEMCHANGE")                                                                \
    X(EVENT_TRADE_MONEYCHANGE, "EVENT_TRADE_MONEYCHANGE")                                                              \
    X(EVENT_UPDATE_MENUDICT, "EVENT_UPDATE_MENUDICT")                                                                  \
    X(EVENT_UPDATE_PANELDICT, "EVENT_UPDATE_PANELDICT")                                                                \
    X(EVENT_VOICE_CALLBACK, "EVENT_VOICE_CALLBACK")                                                                    \
    X(EVENT_VOICE_HANDLE, "EVENT_VOICE_HANDLE")                                                                        \
    X(EVENT_VOICE_HANDLE_MSG, "EVENT_VOICE_HANDLE_MSG")                                                                \
    X(EVENT_VOICE_PLAY_FINISH, "EVENT_VOICE_PLAY_FINISH")

// Turns one row of the list into a constant. The row for EVENT_CHANGE_PANELMENU becomes a
// string_view of that name with the value "EVENT_CHANGE_MENU", so code that compares or logs
// events sees the second text and not the first. Being inline, the constants can stand in a header
// that many source files include without being defined twice, and being constexpr, they are ready
// before any dynamic initialization, so static objects can use them.
#define NOTIFY_DECLARE(name, text) inline constexpr std::string_view name = text;
// Declares the whole list inside the namespace. A new event needs only a new row: it gets its
// constant here and its place in the array behind all(). A name used twice stops the compilation,
// but a text used twice does not, and two such events would then compare equal. The text is
// matched as a whole, so EVENT_GUILD_HONGBAO_LOG and EVENT_GUILD_HONGBAO_LOGS are separate events.
// The position of a row matters only for the order in which all() lists the texts.
NOTIFY_EVENT_LIST(NOTIFY_DECLARE)
#undef NOTIFY_DECLARE

// Every event text, in table order (the names are declared above).
std::span<const std::string_view> all();

} // namespace Notify
