/*
 * Starts sounds through the engine and remembers the returned ids in cache, so that stop, pause
 * and resume can find a sound by its key. music keeps a single slot under "music", while play
 * files its entry under the effect's own name; both do nothing when their switch is 0 or the name
 * is empty. An entry leaves the cache when its sound finishes, when it is stopped by key, or on
 * clear and reset. Volumes are read from UserConfig at the moment a sound starts.
 */
#include "app/PlayAudio.h"

#include "app/GlobalDef.h"
#include "app/UserConfig.h"
#include "host/Director.h"

#include <algorithm>

namespace PlayAudio {
namespace {

constexpr std::string_view kPreload[] = {
    "sound/10000.mp3",
    "sound/10010.mp3",
    "sound/10100.mp3",
    "sound/10200.mp3",
    "sound/10300.mp3",
    "sound/10400.mp3",
    "sound/11201.mp3",
    "sound/11202.mp3",
    "sound/11203.mp3",
    "sound/11204.mp3",
    "sound/11205.mp3",
    "sound/11207.mp3",
    "sound/11209.mp3",
    "sound/11301.mp3",
    "sound/11306.mp3",
    "sound/11309.mp3",
    "sound/13000.mp3",
    "sound/13001.mp3",
    "sound/20100.mp3",
    "sound/20300.mp3",
    "sound/20500.mp3",
    "sound/50001.mp3",
    "sound/accept.mp3",
    "sound/bagsort.mp3",
    "sound/banyuezhan.mp3",
    "sound/bingxuepaoxiao.mp3",
    "sound/btnclick.mp3",
    "sound/btnclose.mp3",
    "sound/cishajianjue.mp3",
    "sound/click.mp3",
    "sound/die_f.mp3",
    "sound/die_m.mp3",
    "sound/equipcloth.mp3",
    "sound/equipweapon.mp3",
    "sound/gold.mp3",
    "sound/guaiwugongji.mp3",
    "sound/guaiwuyidong.mp3",
    "sound/guanrihongjianjue.mp3",
    "sound/huoqiang.mp3",
    "sound/huoqiushu.mp3",
    "sound/hurt.mp3",
    "sound/injure_m.mp3",
    "sound/injure_w.mp3",
    "sound/kangjuguanghuan.mp3",
    "sound/leiguangfengbao.mp3",
    "sound/lieyanjianfa.mp3",
    "sound/linghuofu.mp3",
    "sound/loading.mp3",
    "sound/login.mp3",
    "sound/lvup.mp3",
    "sound/quntiyinshenshu.mp3",
    "sound/quntizhiliaoshu.mp3",
    "sound/role.mp3",
    "sound/shenshengzhuangjiashu.mp3",
    "sound/tucheng.mp3",
    "sound/walk.mp3",
    "sound/yemanchongzhuang.mp3",
    "sound/zhang_attack.mp3",
};

host::AudioEngine& engine() {
    return host::AudioEngine::getInstance();
}

} // namespace

std::span<const std::string_view> preloadList() {
    return kPreload;
}

void reset() {
    cache.clear();
    musicName.clear();
}

// confNumber already replaces absent, non-numeric and non-finite values with 50, so the clamp only
// sees real numbers: 80 gives 0.8, 250 gives 1 and -5 gives 0.
float volumeOf(const std::string& settingKey) {
    // Settings are read back from disk: keep the volume in 0..100 whatever was stored.
    double v = std::clamp(UserConfig::confNumber(settingKey, 50), 0.0, 100.0);
    return static_cast<float>(v / 100);
}

void preload() {
    engine().setMaxAudioInstance(32);
    for (auto name : kPreload)
        engine().preload(std::string(name));
}

// Only map "10001" has music here; entering it again restarts the track, because music does not
// compare names. Other maps empty the slot.
void mapMusic(const std::string& mapId) {
    if (mapId == "10001") {
        music("sound/tucheng.mp3");
        return;
    }
    stop(std::string("music"));
    musicName.clear();
}

void music(const std::string& name) {
    if (G_SwitchMusic == 0 || name.empty())
        return;
    musicName = name;
    // The old id is stopped and erased before the new start, so a failed start leaves the slot
    // empty instead of pointing at a stopped sound.
    if (auto it = cache.find("music"); it != cache.end()) {
        engine().stop(it->second);
        cache.erase(it);
    }
    host::AudioId id = engine().playMusic(name, volumeOf("establishBackgroundZoom"));
    if (id != host::kInvalidAudioId)
        cache["music"] = id;
}

void play(const std::string& name) {
    if (G_SwitchEffect == 0 || name.empty())
        return;
    host::AudioId id = engine().playEffect(name, volumeOf("establishGameZoom"));
    if (id == host::kInvalidAudioId)
        return;
    cache[name] = id;
    // The callback outlives this call, so it holds its own copy of the name.
    engine().setFinishCallback(id, [name](host::AudioId done, const std::string&) { playcallback(done, name); });
}

// Runs when an effect ends. If the entry is already gone, for example after stop or clear, the
// engine is left alone.
void playcallback(host::AudioId id, const std::string& name) {
    if (name.empty())
        return;
    auto it = cache.find(name);
    if (it == cache.end())
        return;
    engine().stop(id);
    cache.erase(it);
}

// Without a key only the engine is told to stop; cache and musicName stay as they are, and clear
// is the call that empties them too.
void stop(const std::optional<std::string>& key) {
    if (!key) {
        engine().stopAll();
        return;
    }
    auto it = cache.find(*key);
    if (it == cache.end())
        return;
    engine().stop(it->second);
    cache.erase(it);
}

void pause(const std::optional<std::string>& key) {
    if (!key) {
        engine().pauseAll();
        return;
    }
    if (auto it = cache.find(*key); it != cache.end())
        engine().pause(it->second);
}

void resume(const std::optional<std::string>& key) {
    if (!key) {
        engine().resumeAll();
        return;
    }
    if (auto it = cache.find(*key); it != cache.end())
        engine().resume(it->second);
}

void clear() {
    engine().stopAll();
    musicName.clear();
    cache.clear();
}

void init() {
    host::Director::getInstance().getScheduler().scheduleOnce(
        [] {
            // The zeros go through setConf and are then saved, so sounds started later, also after
            // a restart, are silent until the volumes are set again.
            UserConfig::setConf("establishBackgroundZoom", 0);
            UserConfig::setConf("establishGameZoom", 0);
            UserConfig::save("Data");
            stop();
        },
        1200, "audio switch-off");
}

} // namespace PlayAudio
