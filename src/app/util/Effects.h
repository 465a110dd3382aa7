// Effect animations on nodes, item icons, frame animations from files or atlases, numbered image
// sequences, and the scroll items that open a screen instead of being used.
#pragma once
#include "app/init.h"
#include "host/Action.h"
#include "host/Sprite.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace util {

struct OptionalPos {
    std::optional<float> x, y;
};

// The effect sprite named `name` under parent (reused when there, its running actions stopped), or
// nothing without parent, name or id.
host::SpritePtr addEffect(const host::NodePtr& parent, const std::string& name, std::optional<int> group,
                          std::optional<int> id, std::optional<OptionalPos> pos = {},
                          std::optional<host::Vec2> anchor = {}, bool async = false, std::optional<float> zoom = {});
void removeEffect(const host::NodePtr& parent, const std::string& name);
// The effect child `name` of parent plays the looping animation (group, id) in place of its own.
// No such child, an id of 0 or less, or a resource not on the device: it keeps what it plays.
void updateEffect(const host::NodePtr& parent, const std::string& name, int id, int group);

// How an effect is asked of the animation manager and how many passes a played one makes.
struct EffectRun {
    int group = AVATAR_RES::EFFECT;
    int runs = 1;
    int param = 4, extra = 3;
    bool keep = false; // the sprite stays, on its last frame, after the end
};
// The sprite plays the effect for its passes in place of whatever it ran (a replay restarts it);
// right after the last frame onEnd runs once and the sprite goes, unless kept. A released parent
// releases the sprite, and its end never comes. An id not above 0, a missing animation or a gone
// sprite: false, and the sprite keeps what it plays.
bool playEffectOn(const host::SpritePtr& sprite, int64_t id, std::function<void()> onEnd = nullptr,
                  const EffectRun& run = {});
// The same on a new sprite under parent, centred at pos; nothing (and no sprite) when it cannot play.
host::SpritePtr playEffectOnce(const host::NodePtr& parent, int64_t id, host::Vec2 pos,
                               std::function<void()> onEnd = nullptr, const EffectRun& run = {});
// The holder plays the effect again and again in place of its loop, never beside it. An id not
// above 0 or a missing animation: false, and it keeps what it plays.
bool playEffectLoop(const host::NodePtr& holder, int64_t id, int group = AVATAR_RES::EFFECT, int param = 4,
                    int extra = 3);

inline constexpr const char* kMissingItemIcon = "pic/item/10000000.png";
// Sets the item's icon on a sprite (or an image widget).
void loadItemIconSprite(const host::NodePtr& sprite, int64_t itemId);
host::SpritePtr createItemIconSprite(int64_t itemId, const std::optional<std::string>& name = std::nullopt);

std::vector<std::string> getFilelist(const std::string& path, int first, int last, int digits,
                                     const std::string& suffix = "png");
// Frames of whole textures, delay seconds each. With a callback the files load asynchronously and
// the animation arrives only while node lives; without one it is built at once (or nothing).
using AnimationCallback = std::function<void(const host::Animation&)>;
std::optional<host::Animation> getAnimateByFileList(const std::vector<std::string>& list, const host::NodePtr& node,
                                                    float delay, AnimationCallback callback = nullptr);
void getAnimateByFrameList(const std::string& file, const std::string& ftype, const std::vector<std::string>& frames,
                           const host::NodePtr& node, float delay, AnimationCallback callback);

struct RunEffectParams {
    std::string resPath;
    int startRes = 0, endRes = 0;
    host::NodePtr parent;
    host::Vec2 pos;
    float delay = 0.1f;
    bool once = false;
    std::function<void()> onceCallBack;
    bool bNotClean = false;
    std::optional<std::string> name;
    bool plistType = false;
    std::optional<int> loopStart;
    std::function<void()> frameCallBack;
    bool frameCallBackLoop = false;
    bool addItive = false;
    std::function<void()> startCallBack;
};
host::SpritePtr runEffect(const RunEffectParams& params);

struct ItemOpenRow {
    int typeId;
    std::string_view item, panel;
    int value;
};
const std::vector<ItemOpenRow>& itemsOpen();
// Opens the screen of a scroll item (EVENT_OPEN_PANEL) and says so.
bool useItemOpen(int64_t typeId);

} // namespace util
