// Text metrics answered by the real font, installed while a window (or an off-screen canvas)
// exists, so widget sizes match what is drawn.
#pragma once
#include "desktop/FontLibrary.h"
#include "host/TextMetrics.h"

#include <memory>

namespace desktop {

class FontTextMetrics : public host::TextMetrics {
public:
    explicit FontTextMetrics(std::shared_ptr<FontLibrary> fonts) : m_fonts(std::move(fonts)) {}
    host::TextLayout layout(const std::string& text, const host::TextStyle& style, float maxWidth) const override;

private:
    std::shared_ptr<FontLibrary> m_fonts;
};

} // namespace desktop
