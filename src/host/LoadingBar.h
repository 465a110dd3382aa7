// A bar picture filled to a percentage from the left or the right.
#pragma once
#include "host/ActionTargets.h"
#include "host/Widget.h"

namespace host {

class LoadingBar;
using LoadingBarPtr = std::shared_ptr<LoadingBar>;

class LoadingBar : public Widget, public PercentTarget {
public:
    enum class Direction { Left, Right }; // the side the fill starts from
    static LoadingBarPtr create();
    static LoadingBarPtr create(const std::string& texture, TextureResType type = TextureResType::Local,
                                float percent = 0);
    LoadingBar() { m_ignoreSize = true; }
    const char* typeName() const override { return "LoadingBar"; }

    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    const std::string& getTextureName() const { return m_texture; }
    TextureResType getTextureType() const { return m_type; }
    // Kept within 0..100; a value that is not a number counts as 0.
    void setPercent(float percent);
    float getPercent() const { return m_percent; }
    void setPercentage(float percent) override { setPercent(percent); }
    float getPercentage() const override { return m_percent; }
    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(Rect insets) { m_capInsets = insets; }
    Rect getCapInsets() const { return m_capInsets; }
    Size getVirtualRendererSize() const override { return m_pictureSize; }

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;

private:
    std::string m_texture;
    TextureResType m_type = TextureResType::Local;
    Size m_pictureSize;
    float m_percent = 0;
    Direction m_direction = Direction::Left;
    bool m_scale9 = false;
    Rect m_capInsets;
};

} // namespace host
