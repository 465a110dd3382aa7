#include "app/tips/TipsCompose.h"

#include "app/util/AnnounceText.h"
#include "host/ImageView.h"

#include <string>
#include <vector>

using namespace TipsModuleUtil;

namespace {

// The description: one row for a text, one per element for a list (an element that is no text
// shows an empty row), none otherwise.
std::vector<std::string> despRows(const nlohmann::json& data) {
    const nlohmann::json desp = data.value("desp", nlohmann::json());
    if (auto one = text(desp))
        return {*one};
    std::vector<std::string> rows;
    if (desp.is_array())
        for (const auto& e : desp)
            rows.push_back(text(e).value_or(""));
    return rows;
}

} // namespace

void TipsCompose::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    nlohmann::json data = event.fields.value("tipsdata", nlohmann::json::object());
    if (!data.is_object())
        data = nlohmann::json::object();
    setLabel(self, "lbl_name", text(data, "name").value_or(""));
    setLabel(self, "lbl_type", text(data, "type").value_or("装备"));
    setLabel(self, "lbl_level", text(data, "level").value_or(""));
    if (auto icon = child<host::ImageView>(self, "img_icon")) {
        std::string path = text(data, "icon").value_or("null");
        if (!util::isSafePicturePath(path, "synthesis picture"))
            path = "null";
        icon->loadTexture(path);
    }
    fillRichRows(self, "list", despRows(data), {6, 16});
}
