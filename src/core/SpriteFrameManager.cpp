/*
 * Parses atlas description files into two linked tables: m_frames finds a frame by its name, and
 * m_atlases keeps the names an atlas brought in, so that releasing it can find them again. Both
 * the immediate and the queued path end in load(). Queued requests wait in m_pending until
 * update() runs them and dispatches the event, so without calls to update() they do not complete.
 */
#include "core/SpriteFrameManager.h"

#include "core/ScriptEvents.h"
#include "host/FileUtils.h"
#include "host/Log.h"

#include <cmath>
#include <sstream>

namespace core {

SpriteFrameManager& SpriteFrameManager::getInstance() {
    static SpriteFrameManager instance;
    return instance;
}

bool SpriteFrameManager::load(const std::string& name, const std::string& type) {
    if (name.empty())
        return false;
    // The name alone is the key: asking again with another type returns true and keeps the texture
    // first loaded.
    if (m_atlases.count(name))
        return true;
    auto text = host::FileUtils::getInstance().getContents(name + ".atlas");
    if (!text || text->size() > (8u << 20)) {
        host::log("sprite frames missing: " + name + type);
        return false;
    }
    std::vector<std::string> names;
    std::vector<std::pair<std::string, std::string>> sounds;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line) && names.size() < kMaxFramesPerAtlas) {
        std::istringstream ls(line);
        std::string word;
        if (!(ls >> word) || word[0] == '#')
            continue;
        if (word == "frame") {
            SpriteFrame f;
            float x, y, w, h;
            if (!(ls >> f.name >> x >> y >> w >> h) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) ||
                !std::isfinite(h) || w < 0 || h < 0)
                continue;
            f.rect = host::Rect(x, y, w, h);
            f.texture = name + type;
            f.atlas = name;
            if (!m_frames.count(f.name))
                names.push_back(f.name);
            m_frames[f.name] = f;
        } else if (word == "sound") {
            std::string frame, sound;
            if (ls >> frame >> sound)
                sounds.emplace_back(frame, sound);
        }
    }
    // Sounds are applied once the lines are read, so a sound line may come before its frame line.
    // One that names a frame of another atlas is dropped.
    for (auto& [frame, sound] : sounds)
        if (auto it = m_frames.find(frame); it != m_frames.end() && it->second.atlas == name)
            it->second.sound = sound;
    if (names.empty())
        return false;
    m_atlases[name] = std::move(names);
    return true;
}

bool SpriteFrameManager::addSpriteFrames(const std::string& name, const std::string& type) {
    return load(name, type);
}

void SpriteFrameManager::addSpriteFramesAsync(const std::string& name, const std::string& type) {
    m_pending.push_back({name, type, m_frame});
}

void SpriteFrameManager::removeSpriteFramesFromFile(const std::string& name) {
    auto it = m_atlases.find(name);
    if (it == m_atlases.end())
        return;
    for (auto& f : it->second) {
        auto fi = m_frames.find(f);
        // A frame name taken over by another atlas carries that atlas's name and must survive this
        // release.
        if (fi != m_frames.end() && fi->second.atlas == name)
            m_frames.erase(fi);
    }
    m_atlases.erase(it);
}

void SpriteFrameManager::removeAllSpriteFrames() {
    m_frames.clear();
    m_atlases.clear();
}

// The pointer goes straight into m_frames: adding other frames leaves it valid, but it dangles
// once its frame is released.
const SpriteFrame* SpriteFrameManager::getSpriteFrame(const std::string& frameName) const {
    auto it = m_frames.find(frameName);
    return it == m_frames.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteFrameManager::getAtlasFrames(const std::string& name) const {
    auto it = m_atlases.find(name);
    return it == m_atlases.end() ? std::vector<std::string>() : it->second;
}

void SpriteFrameManager::update() {
    ++m_frame;
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (auto& p : m_pending)
        (p.frame < m_frame ? due : later).push_back(std::move(p));
    // The due requests leave m_pending before any event goes out, so a listener can queue another
    // load without disturbing the loop. That request is stamped with the current count, say 8, and
    // is due when the next update() makes it 9.
    m_pending = std::move(later);
    for (auto& p : due) {
        load(p.name, p.type);
        ScriptEvents::getInstance().dispatchEvent(SCRIPTEVENT_ASYNCLOAD_FRAMES, {p.name});
    }
}

void SpriteFrameManager::reset() {
    removeAllSpriteFrames();
    m_pending.clear();
}

} // namespace core
