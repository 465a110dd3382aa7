/*
 * Asks the server for the ranking when the view is built and fills the screen when the answer
 * comes. The answer goes to draw, which keeps its own copy of the places, sets the player's labels
 * and the claim button, and reloads the list. The list calls update with a row and its place, and
 * update reads the kept copy. Floor counts of the player and of the rows both go through
 * convert2chinese.
 */
#include "app/panels/world/PanelYuanshenChart.h"

#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <cmath>

namespace {

// The field the panel manager reads from a close button when it reopens the screen named by "from".
constexpr const char* kYuanshenReturnParam = "mParam";

// An absent key and a record that is no object both give the one shared null value. Otherwise the
// reference points into the record, so it must not outlive it.
const nlohmann::json& yuanshenField(const nlohmann::json& record, const char* key) {
    static const nlohmann::json absent;
    if (!record.is_object())
        return absent;
    auto it = record.find(key);
    return it == record.end() ? absent : *it;
}

// A missing label, or a widget of another kind under that name, casts to null and is skipped.
void yuanshenLabel(host::Widget& row, const char* name, const std::string& value) {
    if (auto* label = dynamic_cast<host::Text*>(row.findByName(name).get()))
        label->setString(value);
}

} // namespace

const std::array<const char*, 7> PanelYuanshenChart::kDifficulties{"简单", "普通", "困难", "高手",
                                                                   "大师", "噩梦", "炼狱"};

PanelYuanshenChart::PanelYuanshenChart() : ScriptPanel({kModule, kPath, {kAnswerType}}) {
    // The answer's cmd is not read.
    onBody(kAnswerType, [this](const nlohmann::json& body) { draw(body); });
}

host::WidgetPtr PanelYuanshenChart::initView(const NotifyEvent& record) {
    (void)record;
    m_charts = nlohmann::json::array();
    auto root = loadView();
    if (!root)
        return nullptr;
    send(kAction, {{"params", nlohmann::ordered_json::array({"getChartStr"})}});
    // A plain click binding: the claim plays no click sound.
    if (auto get = find("btn_get"))
        get->addClickEventListener([this](host::Widget&) {
            send(kAction, {{"params", nlohmann::ordered_json::array({"getDailyAward"})}});
        });
    return root;
}

void PanelYuanshenChart::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // Whatever the opening carried, the screen named by "from" reopens on its third tab.
    if (auto close = find("panel_close"))
        close->setUserValue(kYuanshenReturnParam, nlohmann::json{{"tab", kReturnTab}});
}

std::string PanelYuanshenChart::convert2chinese(const nlohmann::json& count) {
    const std::optional<double> n = ScriptPanel::number(count);
    if (!n || *n == 0)
        return "0层";
    // For 30 floors, 30 / 12 rounds up to 3 and the remainder is 6, so the text is "困难6层". For 85
    // the quotient rounds up to 8, past the seven names, which gives "85层".
    const double difficulty = std::ceil(*n / kFloorsPerDifficulty);
    // Only counts that a difficulty covers have a name; any other is written as it stands.
    if (!(difficulty >= 1 && difficulty <= static_cast<double>(kDifficulties.size())))
        return util::numberText(*n) + "层";
    // A multiple of 12 is the top floor of its difficulty: 24 has difficulty 2 and remainder 0,
    // and reads "普通12层".
    double floor = std::fmod(*n, kFloorsPerDifficulty);
    if (floor == 0)
        floor = kFloorsPerDifficulty;
    return std::string(kDifficulties[static_cast<std::size_t>(difficulty) - 1]) + util::numberText(floor) + "层";
}

void PanelYuanshenChart::draw(const nlohmann::json& answer) {
    const nlohmann::json* charts = list(answer, "charts");
    // An answer without the list leaves the labels, the button and the rows as they were.
    if (!charts)
        return;
    // Copied before the reload, because the row callback reads m_charts and not the answer.
    m_charts = *charts;
    setText("lbl_myProcess", convert2chinese(yuanshenField(answer, "myMaxTower")));
    setText("lbl_myRanking", text(answer, "myRanking"));
    if (auto get = find("btn_get")) {
        get->setEnabled(flag(yuanshenField(answer, "isGetAward")));
    }
    if (auto view = find<UITableView>("chartList"))
        reloadList(*view, static_cast<int64_t>(m_charts.size()),
                   [this](host::Widget& row, int64_t place) { update(row, place); });
}

// A place with no entry is drawn from an empty object: it shows kFreePlace as its name and "0层" as
// its floor.
void PanelYuanshenChart::update(host::Widget& row, int64_t place) {
    static const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json* found = at(m_charts, place);
    const nlohmann::json& e = found ? *found : none;
    yuanshenLabel(row, "lbl_ranking", util::numberText(place));
    // Names go into a plain label: a name never reads as mark-up.
    const std::string name = text(e, "name");
    yuanshenLabel(row, "lbl_name", name.empty() ? kFreePlace : name);
    yuanshenLabel(row, "lbl_jindu", convert2chinese(yuanshenField(e, "lv")));
    if (auto* medal = dynamic_cast<host::ImageView*>(row.findByName("img_ranking").get())) {
        // Visibility is set both ways, so a row widget drawn again for a place past the third
        // loses its medal.
        const bool shown = place >= 1 && place <= kMedals;
        medal->setVisible(shown);
        if (shown)
            medal->loadTexture("img_chart_" + util::numberText(place), host::TextureResType::Plist);
    }
    if (auto cell = std::dynamic_pointer_cast<host::Widget>(row.findByName("img_item"))) {
        ItemSlotParam p;
        p.parent = cell;
        p.typeId = ScriptPanel::int32(yuanshenField(e, "award"));
        // Without a numeric "num" the slot keeps the default count of ItemSlotParam.
        if (auto n = ScriptPanel::number(yuanshenField(e, "num")))
            p.num = ItemCount(*n);
        UIItem::getItem(p);
    }
}
