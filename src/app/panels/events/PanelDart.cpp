/*
 * Draws the escort state and sends a request for each of its two buttons. Building the view shows
 * the four grades unmarked, opening asks for the data, and an "updateDart" push then fills the
 * labels and marks the current grade. No state is held between pushes: what a push leaves out
 * stays on its label, while the grade mark is redrawn from that push alone.
 */
#include "app/panels/events/PanelDart.h"

#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "host/ImageView.h"

#include <string>

namespace {

constexpr const char* kDartHelp =
    "<font "
    "color=#B2A58B>如果你还不会取经的话，那就找群主吧！群主可是看过好多遍西游记的人。<br>星河长明<br><br><br></font>"
    "<font color=#FF3E3E>友情提示：当你被攻击时，可能是有人想吃唐僧肉...！！！</font>";

// The requests carry their parameters in an object under "params"; with nothing to pass it is
// still sent, as an empty object.
nlohmann::ordered_json dartNoParams() {
    return {{"params", nlohmann::ordered_json::object()}};
}

} // namespace

PanelDart::PanelDart() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("updateDart", [this](const nlohmann::json& body) { update(body); });
}

host::WidgetPtr PanelDart::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto button = find("btnRefreshDart"))
        UIRedPoint::addUIPoint(button,
                               [this](host::Widget&, host::TouchEventType) { send("reqRefreshDart", dartNoParams()); });
    if (auto button = find("btnStartDart"))
        UIRedPoint::addUIPoint(button,
                               [this](host::Widget&, host::TouchEventType) { send("reqStartDart", dartNoParams()); });
    // Drawn before the server has answered, so the list has its four cells from the start.
    drawGrades(std::nullopt);
    if (auto help = find<UIRichLabel>("richLabel_labDesp"))
        help->setRichLabel(kDartHelp, std::string(kHelpKey), kHelpFont);
    return root;
}

void PanelDart::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("reqDartData", dartNoParams());
}

void PanelDart::update(const nlohmann::json& body) {
    static const nlohmann::json kNone = nlohmann::json::object();
    const nlohmann::json* found = object(body, "curData");
    // Without a "curData" object the labels fed from it keep their texts and the grade mark is
    // cleared.
    const nlohmann::json& cur = found ? *found : kNone;
    // An empty text or a field that is neither a text nor a number leaves its label as it was.
    auto show = [this](const char* label, const nlohmann::json& from, const char* field, const char* unit) {
        // The unit is added only to a value that is there: a limitTime of 30 becomes "30分钟", while
        // a missing one does not leave a bare unit.
        if (const std::string shown = text(from, field); !shown.empty())
            setText(label, shown + unit);
    };
    show("labTime", cur, "limitTime", "分钟");
    show("labAward", cur, "awardDesp", "");
    // The node names do not follow their captions: gold stands beside "金币奖励：" in lanExp, the
    // inner-power experience beside "内功经验：" in labMoney.
    show("lanExp", cur, "moneyNum", "");
    show("labMoney", cur, "expNum", "");
    // Read from the push itself, not from "curData" like the others.
    show("labYuTimes", body, "yuTimes", "");
    // A fraction or a text that is no whole number is no grade.
    drawGrades(ScriptPanel::whole(cur, "dartLev"));
}

void PanelDart::drawGrades(std::optional<int64_t> grade) {
    auto list = find<UITableView>("listDart");
    if (!list)
        return;
    list->setSliderVisible(false);
    list->setTouchEnabled(false);
    // Cells are numbered from 1, so 0 matches none of them: grade 3 marks the third cell, grade 5
    // or no grade becomes 0 and hides every mark.
    const int64_t marked = grade && *grade >= 1 && *grade <= kGrades ? *grade : 0;
    // The mark is captured by value, so the cell callback does not depend on this call's locals.
    reloadList(*list, kGrades, [marked](host::Widget& cell, int64_t n) {
        auto root = cell.shared_from_this();
        if (auto bg = HudPart::find<host::ImageView>(root, "renderBg"))
            bg->loadTexture("img_dart_" + std::to_string(n), host::TextureResType::Plist);
        if (auto select = HudPart::find<host::Widget>(root, "selectBg"))
            select->setVisible(n == marked);
    });
}
