// A bar picture filled to a percentage from the left or the right.
#pragma once
#include "host/ActionTargets.h"
#include "host/Widget.h"

namespace host {

class LoadingBar;
using LoadingBarPtr = std::shared_ptr<LoadingBar>;

// Holds only the bar's settings. The percentage can be set under two names, its own and the one
// PercentTarget declares, and both end in the same field.
class LoadingBar : public Widget, public PercentTarget {
public:
    enum class Direction { Left, Right }; // the side the fill starts from
    static LoadingBarPtr create();
    static LoadingBarPtr create(const std::string& texture, TextureResType type = TextureResType::Local,
                                float percent = 0);
    LoadingBar() { m_ignoreSize = true; }
    const char* typeName() const override { return "LoadingBar"; }

    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    // A reference into m_picture, so it lasts no longer than the bar; copy it to keep it.
    const std::string& getTextureName() const { return m_picture.name; }
    TextureResType getTextureType() const { return m_picture.type; }
    // Kept within 0..100; a value that is not a number counts as 0.
    void setPercent(float percent);
    float getPercent() const { return m_percent; }
    // Goes through setPercent so that callers holding a PercentTarget get the same limits.
    void setPercentage(float percent) override { setPercent(percent); }
    float getPercentage() const override { return m_percent; }
    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return m_slice.enabled; }
    // Stored whether or not nine-slice is on, so the order of the two setters doesn't matter.
    void setCapInsets(Rect insets) { m_slice.capInsets = insets; }
    Rect getCapInsets() const { return m_slice.capInsets; }
    // The whole picture's size, whatever the percentage.
    Size getVirtualRendererSize() const override { return m_picture.size; }

protected:
    // Gives a bar with default settings; copySpecialProperties supplies the rest.
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;

private:
    Picture m_picture;
    NineSlice m_slice;
    // Stays within 0..100: only setPercent and copying from another bar write it.
    float m_percent = 0;
    Direction m_direction = Direction::Left;
};

} // namespace host
