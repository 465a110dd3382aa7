// The sprite-frame cache: atlases loaded at once or asynchronously, the frames they hold by
// name, and their release.
//
// An atlas (name, type) is a description file name + ".atlas" beside its picture name + type
// (e.g. "uipic/MainUI" + ".png"). The description has one record per line:
//   frame <frame name> <x> <y> <width> <height>
//   sound <frame name> <sound id>
// Blank lines and lines starting with '#' are skipped; malformed lines are ignored.
// An asynchronous load completes on a later update() with engine event 2 (atlas name), also
// when the atlas is missing: a screen waiting for its atlas must never hang on missing art.
#pragma once
#include "host/Types.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace core {

struct SpriteFrame {
    std::string name;
    std::string texture; // picture file of the atlas
    host::Rect rect;
    std::string atlas;
    std::string sound; // sound id played when the frame shows, or empty
};

class SpriteFrameManager {
public:
    static SpriteFrameManager& getInstance();

    // Loads at once; false when the description is missing or holds no frame.
    bool addSpriteFrames(const std::string& name, const std::string& type);
    // Queues an asynchronous load; completion is engine event 2 with the name, on a later update.
    void addSpriteFramesAsync(const std::string& name, const std::string& type);
    // Drops the frames that came from the atlas.
    void removeSpriteFramesFromFile(const std::string& name);
    void removeAllSpriteFrames();

    bool hasSpriteFrame(const std::string& frameName) const { return m_frames.count(frameName) != 0; }
    const SpriteFrame* getSpriteFrame(const std::string& frameName) const;
    bool isAtlasLoaded(const std::string& name) const { return m_atlases.count(name) != 0; }
    // Frame names of an atlas in file order.
    std::vector<std::string> getAtlasFrames(const std::string& name) const;

    // Delivers the asynchronous loads requested before this frame.
    void update();
    size_t pendingCount() const { return m_pending.size(); }
    void reset();

    static constexpr size_t kMaxFramesPerAtlas = 20000;

private:
    struct Pending {
        std::string name, type;
        uint64_t frame;
    };
    bool load(const std::string& name, const std::string& type);
    std::unordered_map<std::string, SpriteFrame> m_frames;
    std::map<std::string, std::vector<std::string>> m_atlases;
    std::vector<Pending> m_pending;
    uint64_t m_frame = 0;
};

} // namespace core
