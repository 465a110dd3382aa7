// A check box: background and tick pictures, a selected state toggled by a tap.
#pragma once
#include "host/Widget.h"

namespace host {

// Declares a widget that pairs five picture names with a selected flag and a single listener. A
// tap arrives through releaseUpEvent(), which toggles the flag and raises the event, whereas
// setSelected() only writes the flag. Cloning goes through createCloneInstance() for an empty box
// and copySpecialProperties() for its contents.
class CheckBox;
using CheckBoxPtr = std::shared_ptr<CheckBox>;

enum class CheckBoxEventType { Selected, Unselected };

class CheckBox : public Widget {
public:
    static CheckBoxPtr create();
    // The selected background and both disabled pictures are left empty.
    static CheckBoxPtr create(const std::string& background, const std::string& cross,
                              TextureResType type = TextureResType::Local);
    CheckBox();
    const char* typeName() const override { return "CheckBox"; }

    // Replaces all five names at once, so an empty string clears a picture instead of keeping the
    // old one. The one type applies to all five.
    void loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                      const std::string& backgroundDisabled, const std::string& crossDisabled,
                      TextureResType type = TextureResType::Local);
    const std::string& getBackgroundTexture() const { return m_background; }
    const std::string& getCrossTexture() const { return m_cross; }

    // Setting the state in code raises no event; only taps do.
    void setSelected(bool selected) { m_selected = selected; }
    bool isSelected() const { return m_selected; }
    using EventCallback = std::function<void(CheckBox& sender, CheckBoxEventType type)>;
    // There is a single slot: a second call replaces the first listener, and an empty function
    // removes it.
    void addEventListener(EventCallback cb) { m_event = std::move(cb); }

    // The cross has no part in the size, even when it is larger than the background.
    Size getVirtualRendererSize() const override { return m_backgroundSize; }

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;
    void onRelease() override;
    void releaseUpEvent() override;

private:
    std::string m_background, m_backgroundSelected, m_cross, m_backgroundDisabled, m_crossDisabled;
    TextureResType m_type = TextureResType::Local;
    Size m_backgroundSize;
    bool m_selected = false;
    EventCallback m_event;
};

} // namespace host
