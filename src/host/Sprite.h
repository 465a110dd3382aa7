// A picture node: one sprite frame (by name) or one picture file; drivable by frame animations.
#pragma once
#include "host/ActionTargets.h"
#include "host/Widget.h"

namespace host {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite : public Node, public FrameTarget, public Cloneable {
public:
    static SpritePtr create();
    static SpritePtr create(const std::string& fileName);
    static SpritePtr createWithSpriteFrameName(const std::string& frameName);
    Sprite() { setAnchorPoint({0.5f, 0.5f}); }
    const char* typeName() const override { return "Sprite"; }

    // Shows the sprite frame of that name; the content size becomes the frame's (0 x 0 when unknown).
    void setSpriteFrame(const std::string& frameName);
    void setTexture(const std::string& fileName);
    void setDisplayFrameName(const std::string& frameName) override { setSpriteFrame(frameName); }
    std::string getDisplayFrameName() const override { return showsFrame() ? m_picture : std::string(); }
    // The frame name or file name shown, whichever was set last.
    const std::string& getPictureName() const { return m_picture; }
    TextureResType getPictureType() const { return m_type; }
    bool showsFrame() const { return m_type == TextureResType::Plist && !m_picture.empty(); }

    void setFlippedX(bool f) { m_flipX = f; }
    void setFlippedY(bool f) { m_flipY = f; }
    bool isFlippedX() const { return m_flipX; }
    bool isFlippedY() const { return m_flipY; }
    // Additive blending (glow effects) instead of normal alpha blending.
    void setBlendAdditive(bool additive) { m_additive = additive; }
    bool isBlendAdditive() const { return m_additive; }

    NodePtr cloneNode() const override;

private:
    void show(const std::string& name, TextureResType type);
    std::string m_picture;
    TextureResType m_type = TextureResType::Local;
    bool m_flipX = false, m_flipY = false, m_additive = false;
};

} // namespace host
