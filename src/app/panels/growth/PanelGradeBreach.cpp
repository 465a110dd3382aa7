/*
 * Shows a two-page screen whose contents come from lists pushed by the server and read by
 * position. Opening sends GetData; the reply arrives in postData, which stores both lists and
 * fills the first page's lines. heCheng switches to the compose page and fans the recipes out into
 * table rows, and fanHui switches back. m_compose records which page is showing, and followRecipes
 * combines it with the held recipes to decide whether btn_2 shows, so both must be up to date
 * before it is called.
 */
#include "app/panels/growth/PanelGradeBreach.h"

#include "app/Notify.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/Text.h"

#include <string>

namespace {

constexpr const char* kGradeBreachComposeLine =
    "<font color=#40E0D0 "
    "size=20>在我这里可以合成等级丹哦，合成是个技术活不是什么人都可以成功的也是要看运气的，当然也不是免费的"
    "了。。。</font>";

// The entry at a 1-based position of a list as text: a text as it stands, a number in its short
// form; a missing position or an entry of another kind reads as "".
std::string gradeBreachAt(const nlohmann::json& list, int64_t position) {
    const nlohmann::json* v = ScriptPanel::at(list, position);
    return v ? ScriptPanel::text(*v) : std::string();
}

// A list of the push, or an empty one when it is missing or of another kind.
nlohmann::json gradeBreachList(const nlohmann::json& body, const char* key) {
    // Returns a copy, so the lists kept in the members do not depend on the message body after the
    // handler ends.
    const nlohmann::json* l = ScriptPanel::list(body, key);
    return l ? *l : nlohmann::json::array();
}

} // namespace

PanelGradeBreach::PanelGradeBreach() : ScriptPanel({kModule, kPath, {}, "type"}) {
    on("postdata", [this](const nlohmann::json& body) { postData(body); });
    on("guanbi", [](const nlohmann::json&) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
    });
}

host::WidgetPtr PanelGradeBreach::initView(const NotifyEvent& record) {
    (void)record;
    // Resetting here makes a rebuilt view start on the first page with no recipes from an earlier
    // opening.
    m_data = nlohmann::json::array();
    m_recipes = nlohmann::json::array();
    m_shownRecipes = nlohmann::json::array();
    m_compose = false;
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "panel_bgkuang", "needload/bg_role_small.png");
    util::asyncload(root, "panel_bgimg", "needload/page_role_bg.jpg");
    for (const char* name : {"btn_1", "btn_2", "btn_3"})
        if (auto button = find(name))
            UIRedPoint::addUIPoint(button,
                                   [this](host::Widget& w, host::TouchEventType) { pushBagButton(w.getName()); });
    return root;
}

void PanelGradeBreach::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // Until the reply arrives m_recipes is empty, so the followRecipes call below hides btn_2.
    send("GetData");
    followRecipes();
    show("btn_3", false);
    show("tabList", false);
}

void PanelGradeBreach::pushBagButton(const std::string& name) {
    if (name == "btn_1")
        send("shengji");
    else if (name == "btn_2")
        heCheng();
    else if (name == "btn_3")
        fanHui();
}

void PanelGradeBreach::postData(const nlohmann::json& body) {
    // A push can arrive while no view exists; it is then dropped and the lists stay as they were.
    if (!view())
        return;
    m_data = gradeBreachList(body, "dataTable");
    m_recipes = gradeBreachList(body, "hcTable");
    const auto d = [this](int64_t n) { return gradeBreachAt(m_data, n); };
    rich("text1",
         "<font color=#FFB400 size=20>玩家等级达到" + level() +
             "级以后就可以到我这边进行等级突破了哦，当然不是免费的了...</font>",
         20);
    rich("text2",
         "<font color=#FFEEC7 size=20>【等级要求】:</font><font color=#FFB400 size=20>玩家等级达到" + level() +
             "级</font>",
         kLineSize);
    // The two costs run through their entries in different orders: 5 then 4, but 6 then 7. With
    // entry 5 "A", 4 "2", 6 "B" and 7 "30" the line shows A*2 and B*30.
    rich("text3",
         "<font color=#FFEEC7 size=20>【消耗材料】:</font><font color=#FFB400 size=20>" + d(5) + "*" + d(4) +
             "</font>    <font color=#FFD700 size=20>" + d(6) + "*" + d(7) + "</font>",
         kLineSize);
    rich("text4",
         "<font color=#FFEEC7 size=20>【成功几率】:</font><font color=#FFB400 size=20>" + d(8) +
             "%几率突破到下一级</font>",
         kLineSize);
    if (!m_compose)
        followRecipes();
}

void PanelGradeBreach::heCheng() {
    m_compose = true;
    show("btn_3", true);
    show("tabList", true);
    rich("text1", kGradeBreachComposeLine, 20);
    for (const char* name : {"text2", "text3", "text4", "btn_1", "btn_2"})
        show(name, false);
    // The rows draw from this copy because cells can be redrawn after a push has replaced
    // m_recipes; reading the live list would mix old and new recipes on one page.
    m_shownRecipes = m_recipes;
    if (auto list = find<UITableView>("tabList"))
        reloadList(*list, static_cast<int64_t>(m_shownRecipes.size()),
                   [this](host::Widget& cell, int64_t row) { drawRecipe(cell, row); });
}

void PanelGradeBreach::fanHui() {
    // Must be cleared before followRecipes below, which keeps btn_2 hidden while it is set.
    m_compose = false;
    show("btn_3", false);
    show("tabList", false);
    rich("text1",
         "<font color=#40E0D0 size=20>玩家等级达到" + level() +
             "级以后就可以到我这边进行等级突破了哦，当然不是免费的了。。。</font>",
         20);
    // btn_2 is left out on purpose: it may only return if recipes are held, which followRecipes
    // decides.
    for (const char* name : {"text2", "text3", "text4", "btn_1"})
        show(name, true);
    // Back on this page the switch follows the recipes held now, which a push on the compose page
    // may have emptied.
    followRecipes();
}

void PanelGradeBreach::drawRecipe(host::Widget& cell, int64_t row) {
    const nlohmann::json* recipe = at(m_shownRecipes, row);
    const nlohmann::json none = nlohmann::json::array();
    // A row without a recipe reads from the empty array, so its fields become "". The lambda below
    // holds r by reference, so none has to live until the end of the method.
    const nlohmann::json& r = recipe ? *recipe : none;
    const auto p = [&r](int64_t n) { return gradeBreachAt(r, n); };
    if (auto button = std::dynamic_pointer_cast<host::Button>(cell.findByName("hcbtn"))) {
        button->setTitleText("合成" + p(5));
        // The tag carries the row to dianJi. Reading it at the tap gives the row the cell was last
        // drawn for.
        button->setTag(static_cast<int>(row));
        // A drag that starts on the button still scrolls the list.
        button->setSwallowTouches(false);
        UIRedPoint::addUIPoint(button, [this](host::Widget& w, host::TouchEventType) { dianJi(w.getTag()); });
    }
    // Entries 2 "A", 3 "2", 7 "B" and 8 "1" give "A*2 + B*1".
    if (auto label = std::dynamic_pointer_cast<host::Text>(cell.findByName("hc1")))
        label->setString(p(2) + "*" + p(3) + " + " + p(7) + "*" + p(8));
    if (auto label = std::dynamic_pointer_cast<host::Text>(cell.findByName("hc2")))
        label->setString("成功几率" + p(9) + "%");
}

void PanelGradeBreach::dianJi(int64_t row) {
    // The row counts from 1, as at() does when drawRecipe looks the recipe up.
    send("hecheng", {{"xuhao", row}});
}

void PanelGradeBreach::followRecipes() {
    show("btn_2", !m_compose && !m_recipes.empty());
}

void PanelGradeBreach::rich(const std::string& name, const std::string& markup, float size) const {
    if (auto label = find<UIRichLabel>(name))
        label->setRichLabel(markup, std::string(kKey), size);
}

void PanelGradeBreach::show(const std::string& name, bool shown) const {
    if (auto w = find(name))
        w->setVisible(shown);
}

std::string PanelGradeBreach::level() const {
    // Before the first push m_data is empty and this gives "", so the lines show no number.
    return gradeBreachAt(m_data, 1);
}
