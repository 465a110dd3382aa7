/*
 * Moves eighteen flags between the server and the check boxes cbox1 to cbox18, keeping no copy of
 * its own. Opening the screen sends a request, getServerData ticks boxes from the answer, and the
 * save button sends what flags reads from the boxes at that moment.
 */
#include "app/panels/forging/PanelRecycleSet.h"

#include "app/ui/UIRedPoint.h"
#include "app/util/Encoding.h"
#include "app/util/WidgetBuilders.h"
#include "host/CheckBox.h"

#include <algorithm>
#include <string>

namespace {

std::string boxName(int i) {
    return "cbox" + std::to_string(i);
}

} // namespace

PanelRecycleSet::PanelRecycleSet() : ScriptPanel({kModule, kLoadPath, {}, "type"}) {
    on("getPlayerData", [this](const nlohmann::json& body) { getServerData(body); });
}

host::WidgetPtr PanelRecycleSet::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "background", kBackground);
    if (auto save = find<host::Widget>("btn1"))
        UIRedPoint::addUIPoint(save, [this](host::Widget& sender, host::TouchEventType) {
            if (sender.getName() == "btn1")
                onClickButton();
        });
    return root;
}

void PanelRecycleSet::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    sendBare("");
}

void PanelRecycleSet::getServerData(const nlohmann::json& body) {
    // The flags come as a JSON text inside the push.
    const std::string packed = text(body, "dataTable");
    if (packed.empty())
        return;
    const auto flags = util::decode(packed);
    if (!flags || !flags->is_array())
        return;
    // Takes the shorter of the two lengths: 20 entries fill 18 boxes, and 5 entries touch only the
    // first 5.
    const int count = static_cast<int>(std::min<std::size_t>(flags->size(), kBoxes));
    for (int i = 1; i <= count; ++i) {
        const nlohmann::json& entry = (*flags)[static_cast<std::size_t>(i - 1)];
        // Only an entry equal to 1 ticks its box. Other entries leave the box as it stands, since
        // this loop never clears one.
        if (ScriptPanel::number(entry) != std::optional<double>(1))
            continue;
        if (auto box = find<host::CheckBox>(boxName(i)))
            box->setSelected(true);
    }
}

std::vector<int> PanelRecycleSet::flags() const {
    std::vector<int> out;
    out.reserve(kBoxes);
    for (int i = 1; i <= kBoxes; ++i) {
        auto box = find<host::CheckBox>(boxName(i));
        // A box missing from the layout counts as 0 instead of being left out, so entry i - 1
        // always belongs to box i.
        out.push_back(box && box->isSelected() ? 1 : 0);
    }
    return out;
}

void PanelRecycleSet::onClickButton() {
    sendTo(kSavePath, "set", {{"param", flags()}});
}
