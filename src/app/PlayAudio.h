// Background music and sound effects over the host's audio engine: one looping music slot under
// the key "music" and one entry per effect file, volumes from the local settings, and the
// switches G_SwitchMusic and G_SwitchEffect.
#pragma once
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/Audio.h"

namespace PlayAudio {

// Sound key (effect file name, or "music") to the engine id playing under it.
inline std::map<std::string, host::AudioId> cache;
// The music last started; empty when none.
inline std::string musicName;

// The common sounds preloaded at login, in order.
std::span<const std::string_view> preloadList();

// Module reload: state emptied without touching the engine.
void reset();
void preload();
void mapMusic(const std::string& mapId);
void music(const std::string& name);
void play(const std::string& name);
void playcallback(host::AudioId id, const std::string& name);
// No key: every sound in the engine; a key without an entry does nothing.
void stop(const std::optional<std::string>& key = std::nullopt);
void pause(const std::optional<std::string>& key = std::nullopt);
void resume(const std::optional<std::string>& key = std::nullopt);
void clear();
// After 1200 seconds: both volumes to 0, Data saved, every sound stopped.
void init();

// Engine volume (0..1) of a volume setting: absent counts as 50.
float volumeOf(const std::string& settingKey);

} // namespace PlayAudio
