// The engine callback layer: the engine event ids, the handlers bound to them by name, the
// functions the native core calls by name (sounds, the relive countdown, name plates, items on
// the ground), the widget overrides and the asynchronous texture and atlas loaders.
//
// GameEvent::load() runs once per process: it registers every function below by its own name
// with core::ScriptEvents and binds the handled event ids. Handlers find their collaborators at
// call time; what is not built into this client yet is reached through GameEvent::links, each
// link doing nothing while empty.
#pragma once
#include "core/ScriptEvents.h"
#include "host/Types.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class PixesGhost;
struct Texture;
} // namespace core
namespace host {
class Node;
class Widget;
class Text;
class ImageView;
class Button;
enum class TextureResType;
} // namespace host
struct ItemCfg;

// Engine event ids by name; the numbers are the core's.
namespace EVENT {
#define GAME_EVENT_LIST(X)                                                                                             \
    X(SCRIPTEVENT_INIT_GAME)                                                                                           \
    X(SCRIPTEVENT_ASYNCLOAD_TEXTURE)                                                                                   \
    X(SCRIPTEVENT_ASYNCLOAD_FRAMES)                                                                                    \
    X(SCRIPTEVENT_SOCKET_ERROR)                                                                                        \
    X(SCRIPTEVENT_ON_MESSAGE)                                                                                          \
    X(SCRIPTEVENT_AFTER_ADD_NET_GHOST)                                                                                 \
    X(SCRIPTEVENT_WALK_UPDATE)                                                                                         \
    X(SCRIPTEVENT_ENTER_GAME)                                                                                          \
    X(SCRIPTEVENT_ENTER_MAP)                                                                                           \
    X(SCRIPTEVENT_SCENE_GAME_ENTER)                                                                                    \
    X(SCRIPTEVENT_SCENE_GAME_EXIT)                                                                                     \
    X(SCRIPTEVENT_SCENE_GAME_UPDATE)                                                                                   \
    X(SCRIPTEVENT_SELECT_SOME_ONE)                                                                                     \
    X(SCRIPTEVENT_ON_ATTACKED)                                                                                         \
    X(SCRIPTEVENT_DO_ACTION)                                                                                           \
    X(SCRIPTEVENT_AUTOMOVE_START)                                                                                      \
    X(SCRIPTEVENT_AUTOMOVE_END)                                                                                        \
    X(SCRIPTEVENT_MAINROLE_ATTACH)                                                                                     \
    X(SCRIPTEVENT_MAINROLE_DETACH)                                                                                     \
    X(SCRIPTEVENT_MAINROLE_UPDATE)                                                                                     \
    X(SCRIPTEVENT_MAINROLE_TICK_UPDATE)                                                                                \
    X(SCRIPTEVENT_MAINROLE_ACTIONSTART)                                                                                \
    X(SCRIPTEVENT_MAINROLE_ACTIONEND)                                                                                  \
    X(SCRIPTEVENT_MAP_MEET)                                                                                            \
    X(SCRIPTEVENT_MAP_BYE)                                                                                             \
    X(SCRIPTEVENT_GHOST_DIE)                                                                                           \
    X(SCRIPTEVENT_MAINROLE_STATUS)                                                                                     \
    X(SCRIPTEVENT_MAINROLE_AUTOMOVE)                                                                                   \
    X(SCRIPTEVENT_CAST_SKILL)                                                                                          \
    X(SCRIPTEVENT_DOWNLOAD_SUCCESS)                                                                                    \
    X(SCRIPTEVENT_DOWNLOAD_PROGRESS)                                                                                   \
    X(SCRIPTEVENT_DOWNLOAD_FAILED)                                                                                     \
    X(SCRIPTEVENT_PROTECTBODY_CHANGE)                                                                                  \
    X(SCRIPTEVENT_BUFF_CHANGE)                                                                                         \
    X(SCRIPTEVENT_HIDE_PLAYER_HEAD)                                                                                    \
    X(SCRIPTEVENT_PLAY_HURT)                                                                                           \
    X(SCRIPTEVENT_LIANYU_SB)                                                                                           \
    X(SCRIPTEVENT_BING_DONG)                                                                                           \
    X(SCRIPTEVENT_JIE_DONG)                                                                                            \
    X(SCRIPTEVENT_SHOW_AUTOBLOOD)                                                                                      \
    X(SCRIPTEVENT_SHOW_HP_MP_CHANGE)                                                                                   \
    X(SCRIPTEVENT_APPLICATION_DID_ENTER_BACKGROUND)                                                                    \
    X(SCRIPTEVENT_APPLICATION_WILL_ENTER_FOREGROUND)

#define GAME_EVENT_CONST(name) inline constexpr int name = core::name;
GAME_EVENT_LIST(GAME_EVENT_CONST)
#undef GAME_EVENT_CONST

struct Entry {
    std::string_view name;
    int id;
};
// Every id in number order.
std::span<const Entry> table();
// The id of a name, or nothing.
std::optional<int> idOf(std::string_view name);
} // namespace EVENT

namespace GameEvent {

// Neighbours this layer calls that are not part of it. Each does nothing (or answers "no") while
// empty; bindAppLinks() installs those whose other end exists (sounds, settings, effects, icons).
struct Links {
    // PlayAudio.play: a one-shot effect (it plays nothing itself while G_SwitchEffect is 0).
    std::function<void(const std::string& path)> playEffect;
    // Whether the local setting is set (UserConfig.getConf), e.g. "HideEffect".
    std::function<bool(const std::string& key)> isConfSet;
    // NetClient.getPlayerModel() (0 when unset); model 5 is the VIP level.
    std::function<int64_t(int64_t ghostId, int model)> getPlayerModel;
    // NetClient.KHcandidate: the guild of the castle-siege candidate.
    std::function<std::string()> KHcandidate;
    // Tab_huishou1 .. Tab_huishou21 of the login platform client (index 1 to 21).
    std::function<double(int index)> tabHuishou;
    // MAIN_IS_IN_GAME.
    std::function<bool()> isInGame;
    // MainRole.setStatus; empty while the main-role module is not loaded.
    std::function<void(int64_t status, int64_t duration, int64_t param)> mainRoleSetStatus;
    // The centre-bottom part's automatic-HP indicator.
    std::function<void(bool visible)> showAutoBlood;
    // UISceneGame.showDartHalo.
    std::function<void(int kind, const std::shared_ptr<core::PixesGhost>& ghost)> showDartHalo;
    // UIRedDot.addRedPointToTarget.
    std::function<void(const std::shared_ptr<host::Widget>& widget)> addRedPointToTarget;
    // The crash reporter.
    std::function<void(const std::string& message, const std::string& detail)> reportError;
    // util.createItemIconSprite (named, without animation); nothing when it cannot build one.
    std::function<std::shared_ptr<host::Node>(const ItemCfg& cfg, const std::string& name)> createItemIconSprite;
    // util.addEffect / util.removeEffect.
    std::function<void(const std::shared_ptr<host::Node>& parent, const std::string& name, int group, int id,
                       host::Vec2 pos)>
        addEffect;
    std::function<void(const std::shared_ptr<host::Node>& parent, const std::string& name)> removeEffect;
    // utilapp.setTimeFormat(seconds, 2): "hh:mm:ss".
    std::function<std::string(int64_t seconds)> setTimeFormat2;
};
inline Links links;

// Registers the functions and binds the handled ids; later calls do nothing.
void load();
bool loaded();
// Forgets the registrations and the pending loads (tests, a full restart).
void reset();

// Our own cast sounds, keyed by effect id text; nothing for an id without a sound.
std::optional<std::string_view> skillSound(std::string_view effectId);

// ---- widget overrides: the host's own methods stay; these add the client's rules.
// Name of a node; empty for an absent or released one.
std::string getName(const std::shared_ptr<host::Node>& node);
// Registers a click listener; clicks on buttons play the click sound first.
using ClickCallback = std::function<void(host::Widget& sender)>;
std::shared_ptr<host::Widget> addClickEventListener(const std::shared_ptr<host::Widget>& widget, ClickCallback cb);
// Child lookup by name; nothing (and a crash report) on an absent or released widget.
std::shared_ptr<host::Node> getWidgetByName(const std::shared_ptr<host::Widget>& widget, const std::string& name);
void setRedPointVisible(const std::shared_ptr<host::Widget>& widget, bool visible);
// Anchor from one point or two numbers; with neither, a log line and no change.
std::shared_ptr<host::Node> setAnchorPoint(const std::shared_ptr<host::Node>& node, std::optional<host::Vec2> point);
std::shared_ptr<host::Node> setAnchorPoint(const std::shared_ptr<host::Node>& node, std::optional<double> x,
                                           std::optional<double> y);
// Label text from a number or a text; any other value is ignored.
std::shared_ptr<host::Text> setString(const std::shared_ptr<host::Text>& label, const core::Value& value);
// Texture loads: frames only when their atlas is loaded, missing files fetched on demand.
std::shared_ptr<host::ImageView> loadTexture(const std::shared_ptr<host::ImageView>& image, const std::string& name,
                                             std::optional<host::TextureResType> type = std::nullopt);
std::shared_ptr<host::Button> loadTextureNormal(const std::shared_ptr<host::Button>& button, const std::string& name,
                                                std::optional<host::TextureResType> type = std::nullopt);
std::shared_ptr<host::Button> loadTexturePressed(const std::shared_ptr<host::Button>& button, const std::string& name,
                                                 std::optional<host::TextureResType> type = std::nullopt);
std::shared_ptr<host::Button> loadTextureDisabled(const std::shared_ptr<host::Button>& button, const std::string& name,
                                                  std::optional<host::TextureResType> type = std::nullopt);
std::shared_ptr<host::Button> loadTextures(const std::shared_ptr<host::Button>& button, const std::string& normal,
                                           const std::string& pressed, const std::string& disabled,
                                           std::optional<host::TextureResType> type = std::nullopt);

// Runs fn once when the node leaves the running tree (also when it is released while running).
void onNodeExit(const std::shared_ptr<host::Node>& node, std::function<void()> fn);

// Number of atlases with queued callbacks (tests).
size_t pendingFrameAtlases();

} // namespace GameEvent

// ---- handlers bound to engine ids (on_message and on_socket_error live with the network client)
void on_bing_dong(int64_t option);
void on_jie_dong(int64_t option);
void cast_skill_effect(int64_t casterId, int64_t castKind, int64_t effectId);
void attacked_callback(int64_t kind);
void walk_update(int64_t kind);
void play_hurt(int64_t kind);
void mainrole_status(int64_t status, int64_t duration, int64_t param);
void downFileSuccess(const std::string& fileName);
void showBloodEff(int64_t opcode);

// ---- called by name by the native core
void play_effect_sound(const std::string& soundId, int64_t frame, int64_t ownerId);
void set_relive_time(int64_t seconds, const std::shared_ptr<host::Node>& label);
void set_item_sprite(int64_t typeId, const std::shared_ptr<host::Node>& drop);
void set_blood_pos(double y, const std::shared_ptr<host::Node>& sprite, int64_t ghostId);
void show_monster_name(int64_t flags, const std::shared_ptr<host::Node>& plate, const std::string& name);
void show_ghost_name(int64_t ghostId, const std::shared_ptr<host::Node>& plate, const std::string& name);
void show_dart_name(const std::shared_ptr<host::Node>& plate, std::optional<std::string> name);
void show_npc_flags(int64_t flag, const std::shared_ptr<host::Node>& plate, const std::string& name);
void show_player_title(int64_t ghostId, const std::shared_ptr<host::Node>& plate);
void show_monster_title(int64_t ghostId, const std::shared_ptr<host::Node>& plate);
void updateNameColor(int64_t ghostId);
void show_player_vip(int64_t ghostId);
void handleMonsterVisible(int64_t kind, const std::shared_ptr<core::PixesGhost>& ghost);

// ---- asynchronous loaders
using TextureCallback = std::function<void(const std::string& path, const std::shared_ptr<core::Texture>& texture)>;
// Loads one texture; false when the file was missing and a fetch was started (the load runs again
// when it arrives), true otherwise. The callback never runs once the node has exited or gone;
// `failed` runs instead when the fetch fails, while the node lives.
bool asyncload_callback(const std::string& path, const std::shared_ptr<host::Node>& node, TextureCallback callback,
                        bool retain = false, std::function<void()> failed = nullptr);
using TextureListCallback = std::function<void(const std::vector<std::string>& paths,
                                               const std::map<std::string, std::shared_ptr<core::Texture>>& textures)>;
// Loads every texture of the list and calls back once with all of them.
void asyncload_list(const std::vector<std::string>& paths, const std::shared_ptr<host::Node>& node,
                    TextureListCallback callback);
using FramesCallback = std::function<void(const std::string& atlas)>;
void asyncload_frames(const std::string& atlas, const std::string& type, FramesCallback callback,
                      const std::shared_ptr<host::Node>& node = nullptr);
void frames_callback(const std::string& atlas);
void remove_frames(const std::string& atlas, const std::optional<std::string>& type = std::nullopt);
void clearFramesCallback();
