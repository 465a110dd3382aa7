/*
 * Runs five panels through one screen class: a row of members() names the module, its buttons and
 * when it asks for data, and supplies a Drawing that knows the panel's own widgets. The screen
 * loads the layout, wires the buttons, sends the requests and hands each data reply to the
 * Drawing. The order is fixed: the Drawing is created, the layout loaded, build() looks up or adds
 * widgets, and only then is data requested, since draw() relies on what build() prepared. Cost
 * lists go through the same small readers, which drop malformed entries instead of failing.
 */
#include "app/panels/growth/RepairStageScreen.h"

#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/panels/base/AttrRows.h"
#include "app/panels/growth/PanelCheats.h"
#include "app/panels/growth/PanelElementPractice.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/AttrList.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/PushFields.h"
#include "host/Text.h"

#include <array>

namespace {

using nlohmann::json;

std::string repairNumbered(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

// One entry of a cost list, or nothing for an entry of another shape.
std::optional<RepairStageScreen::CostEntry> repairCost(const json& entry) {
    // An entry is an array of id and count, and anything after these two is ignored: [1001, 5]
    // gives item 1001 with count 5.
    if (!entry.is_array() || entry.size() < 2)
        return std::nullopt;
    auto id = ScriptPanel::int32(entry[0]);
    // An id that is missing, zero or negative voids the whole entry, while a count that is not a
    // number only becomes 0.
    if (!id || *id <= 0)
        return std::nullopt;
    // The count is stored as a number, and costLine() relies on this when it takes a double out of
    // it.
    return RepairStageScreen::CostEntry{*id, ItemCount(ScriptPanel::number(entry[1]).value_or(0))};
}

// The entry at a 1-based position of a cost list, read in place: a bad entry does not move the
// ones after it into its slot.
std::optional<RepairStageScreen::CostEntry> repairCostAt(const json* list, int64_t index) {
    const json* e = list ? ScriptPanel::at(*list, index) : nullptr;
    return e ? repairCost(*e) : std::nullopt;
}

// ---- tribulation crossing: four ways, each with its rate, its cost line, its dot and its button

class CorssRobberyDrawing : public RepairStageScreen::Drawing {
public:
    static constexpr int kWays = 4;
    static constexpr int kAttrLines = 8;
    static constexpr float kLineHeight = 30;
    static constexpr float kLineSpace = 3;
    static constexpr float kLineFont = 20;

    // Looks the labels up once and keeps them by slot, number n at index n - 1. They are cleared
    // at once so that the layout's own texts don't show before the first reply.
    void build(RepairStageScreen& screen) override {
        for (int n = 1; n <= kAttrLines; ++n) {
            m_attr[n - 1] = screen.find<host::Text>(repairNumbered("Label_attrid", n));
            screen.clear(repairNumbered("Label_attrid", n));
        }
        for (int n = 1; n <= kWays; ++n) {
            m_rank[n - 1] = screen.find<host::Text>(repairNumbered("Label_rank", n));
            m_way[n - 1] = screen.find<host::Text>(repairNumbered("Label_way", n));
            screen.clear(repairNumbered("Label_rank", n));
            screen.clear(repairNumbered("Label_way", n));
        }
    }

    void draw(RepairStageScreen& screen, const json& reply) override {
        // Stands in for a missing "nextData", so the drawing runs to its end and blanks the name,
        // rates, costs and attributes instead of leaving those of the last reply.
        static const json kNone = json::object();
        const json* red = ScriptPanel::list(reply, "red_data");
        const json* next = ScriptPanel::object(reply, "nextData");
        const json& tribulation = next ? *next : kNone;

        screen.setText("corssRobberyName", ScriptPanel::text(tribulation, "name"));
        drawAttributes(screen, tribulation);
        for (int n = 1; n <= kWays; ++n) {
            // A dot is hidden unless its entry is present and set, so a reply without "red_data"
            // clears all four.
            if (auto dot = screen.find(repairNumbered("img_red_dot", n)))
                dot->setVisible(red && pushfields::isSet(ScriptPanel::at(*red, n)));
            // A way without a rate shows no line rather than a rate of nothing.
            const std::string rand = repairNumbered("rand", n);
            // The fields are numbered like the ways: "rand2" holding 30 makes the second label
            // read "渡劫方式2：成功概率30%".
            const bool hasRate = ScriptPanel::number(tribulation, rand).has_value();
            setLabel(m_rank[n - 1], hasRate ? "渡劫方式" + std::to_string(n) + "：成功概率" +
                                                  ScriptPanel::text(tribulation, rand) + "%"
                                            : std::string());
            setLabel(m_way[n - 1], costLine(screen, ScriptPanel::list(tribulation, repairNumbered("way", n))));
        }
    }

private:
    static void setLabel(const std::weak_ptr<host::Text>& weak, const std::string& value) {
        // The view may have gone, or the layout may have lacked the label; both end here without
        // an effect.
        auto label = weak.lock();
        if (!host::Node::isNull(label))
            label->setString(value);
    }

    // Each entry as the item's name, "*" and its count in the short form, joined by "+".
    static std::string costLine(RepairStageScreen& screen, const json* list) {
        std::vector<RepairStageScreen::CostEntry> entries = RepairStageScreen::costEntries(list);
        // The list comes from the server, so its length is held to what cloneCount() allows. The
        // fill value would matter only if that count were larger than the number of entries.
        entries.resize(screen.cloneCount(entries.size(), "cost line entries"), {0, ItemCount(0.0)});
        std::string line;
        for (const auto& [typeId, count] : entries) {
            const ItemCfg* cfg = ItemConfig.GetConfig(typeId);
            // An item the configuration doesn't know yet is named by its type id.
            const std::string name = cfg ? cfg->Name : std::to_string(typeId);
            if (!line.empty())
                line += "+";
            line += name + "*" + util::CurrencyTransition(std::get<double>(count));
        }
        return line;
    }

    void drawAttributes(RepairStageScreen& screen, const json& tribulation) {
        auto bg = screen.find("PanelCorssRobbery_bg");
        if (!bg)
            return;
        const json* attrs = ScriptPanel::list(tribulation, "buffattinfo");
        // A missing list and one that can't be converted both give no lines, which blanks the
        // slots below.
        const std::vector<util::AttrRow> lines =
            attrs ? util::BUffAttclearup(*attrs).value_or(std::vector<util::AttrRow>{}) : std::vector<util::AttrRow>{};
        for (int n = 1; n <= kAttrLines; ++n) {
            auto rich = richLine(bg, n);
            if (!rich)
                continue;
            // Slots past the last line get an empty markup, so a shorter list leaves nothing of a
            // longer one before it: with 3 lines, slots 4 to 8 are emptied.
            const auto i = static_cast<std::size_t>(n - 1);
            const std::string markup = i < lines.size()
                                           ? "<font color='#C9C6A9'>" + lines[i].first +
                                                 "</font><font color='#36EE36'>" + lines[i].second + "</font>"
                                           : std::string();
            rich->setRichLabel(markup, std::nullopt, kLineFont);
        }
    }

    // The rich line of slot n, made at its first use where the slot's label stands.
    UIRichLabelPtr richLine(const host::WidgetPtr& bg, int n) {
        // A line made earlier is reused as long as its node lives, so repeated replies change its
        // text rather than adding another line on top.
        auto& kept = m_rich[static_cast<std::size_t>(n - 1)];
        auto rich = kept.lock();
        if (!host::Node::isNull(rich))
            return rich;
        auto slot = m_attr[static_cast<std::size_t>(n - 1)].lock();
        if (host::Node::isNull(slot))
            return nullptr;
        UIRichLabel::Options o;
        // The line takes its width and anchor from the layout's label, so the layout still decides
        // where and how wide the text runs.
        o.size = {slot->getContentSize().width, kLineHeight};
        o.space = kLineSpace;
        o.anchor = slot->getAnchorPoint();
        o.name = repairNumbered("richLabel", n);
        rich = UIRichLabel::create(o);
        // The position is copied unchanged, which puts the line on the label only while the
        // label's parent is this background.
        rich->setPosition(slot->getPosition());
        bg->addChild(rich);
        kept = rich;
        return rich;
    }

    // Weak pointers, because the widget tree owns the labels and lines; each use checks that they
    // still exist.
    std::array<std::weak_ptr<host::Text>, kAttrLines> m_attr;
    std::array<std::weak_ptr<host::Text>, kWays> m_rank, m_way;
    std::array<std::weak_ptr<UIRichLabel>, kAttrLines> m_rich;
};

// ---- ascension: nine level requirements gate the slots of three ways

class EmergenceAscensionDrawing : public RepairStageScreen::Drawing {
public:
    static constexpr int kWays = 3;
    static constexpr int kRequirements = 9;

    void build(RepairStageScreen& screen) override {
        m_unmet = screen.find("image_djck");
        m_met = screen.find("image_rl");
        // Neither picture shows until a reply has settled whether the requirements are met.
        show(m_unmet, false);
        show(m_met, false);
        if (auto label = screen.find<host::Text>("Label"))
            label->enableOutline({0, 0, 0, 255}, 1);
    }

    // Compares nine levels with nine limits, shows one of two pictures for the result, and fills
    // the item slots only when all nine are met.
    void draw(RepairStageScreen& screen, const json& reply) override {
        const json* levels = ScriptPanel::list(reply, "levels");
        const json* conf = ScriptPanel::list(reply, "conf");
        // The limits are read from the first row of "conf" alone; the rows of the other ways serve
        // only for their items.
        const json* first = conf ? ScriptPanel::at(*conf, 1) : nullptr;
        bool allMet = true;
        for (int n = 1; n <= kRequirements; ++n) {
            const std::string key = repairNumbered("limit", n);
            const json* current = levels ? ScriptPanel::at(*levels, n) : nullptr;
            screen.setText(repairNumbered("LabelLv", n), first ? ScriptPanel::text(*first, key) : std::string());
            screen.setText(repairNumbered("Label_curLv", n),
                           current ? RepairStageScreen::valueText(*current) : std::string());
            // A requirement the reply leaves without a level or a limit is not met.
            const std::optional<double> limit = first ? ScriptPanel::number(*first, key) : std::nullopt;
            const std::optional<double> level = current ? ScriptPanel::number(*current) : std::nullopt;
            // A level equal to its limit is enough: 50 against 50 passes, 49 fails. The loop goes
            // on after a failure because the labels of the remaining requirements still have to be
            // written.
            if (!limit || !level || *level < *limit)
                allMet = false;
        }
        show(m_unmet, !allMet);
        show(m_met, allMet);
        // With a requirement open, the slots are not touched at all.
        if (!allMet)
            return;
        for (int w = 1; w <= kWays; ++w) {
            const json* way = conf ? ScriptPanel::at(*conf, w) : nullptr;
            const json* items = way ? ScriptPanel::list(*way, "items") : nullptr;
            const json* item = way ? ScriptPanel::list(*way, "item") : nullptr;
            // The slot name is the way followed by the position: way 2 fills "item21" and "item22"
            // from its "items" list and "item23" from the first entry of its "item" list. A
            // missing row or list gives a slot without an item.
            const std::string prefix = "item" + std::to_string(w);
            screen.fillSlot(prefix + "1", repairCostAt(items, 1));
            screen.fillSlot(prefix + "2", repairCostAt(items, 2));
            screen.fillSlot(prefix + "3", repairCostAt(item, 1));
        }
    }

private:
    static void show(const host::NodeWeak& weak, bool visible) {
        auto n = weak.lock();
        if (!host::Node::isNull(n))
            n->setVisible(visible);
    }

    host::NodeWeak m_unmet, m_met;
};

// ---- the chaos tree: its level, four attribute lines and two cost slots

class ChaosTreeDrawing : public RepairStageScreen::Drawing {
public:
    static constexpr int kAttrLines = 4;
    static constexpr const char* kHint = "每次吞噬可获得属性加成";
    static constexpr float kHintFont = 26;
    static constexpr float kHintX = 330, kHintY = 120;

    // The hint is not in the layout but added in code, once for each view, which is why it belongs
    // here and not in draw().
    void build(RepairStageScreen& screen) override {
        auto main = screen.find("PanelChaosTree_main");
        if (!main)
            return;
        util::LabelParams p;
        p.text = kHint;
        p.font = std::string(FONT_NAME);
        p.fontSize = kHintFont;
        p.color = host::Color3B{255, 50, 20};
        p.outlineColor = host::Color4B{0x49, 0x55, 0x66, 255};
        p.outlineStrength = 2;
        p.anchor = host::Vec2{0.5f, 0.5f};
        p.position = host::Vec2{kHintX, kHintY};
        p.mName = "chaosTreeHint";
        main->addChild(util::newUILabel(p));
    }

    void draw(RepairStageScreen& screen, const json& reply) override {
        // The level stands at the top of the reply and everything else under "data", so a reply
        // without "data" still updates the level.
        screen.setText("level", "Lv." + ScriptPanel::text(reply, "level"));
        const json* data = ScriptPanel::object(reply, "data");
        if (!data)
            return;
        const json* attrs = ScriptPanel::list(*data, "buffinfo");
        AttrRows::Options o;
        o.missing = AttrRows::Missing::Empty;
        // Without "buffinfo" a null value is passed instead of returning early, so the four rows
        // are still gone through and the cost slots below still get their turn.
        AttrRows::fill(screen.view(), AttrRows::numbered("attinfo", kAttrLines, "attnum"),
                       attrs ? *attrs : json(nullptr), o);
        // Without a cost list the two slots keep what they showed; with one that is too short, the
        // missing slot is filled without an item.
        if (const json* consume = ScriptPanel::list(*data, "consume")) {
            screen.fillSlot("item_box1", repairCostAt(consume, 1));
            screen.fillSlot("item_box2", repairCostAt(consume, 2));
        }
    }
};

// Returns a maker rather than an object, since a drawing keeps pointers to the widgets of one view
// and must not be shared between screens. P needs a default constructor.
template <class P> std::function<std::unique_ptr<RepairStageScreen::Drawing>()> repairDrawing() {
    return [] { return std::make_unique<P>(); };
}

// The action button matters only when ways is 0; otherwise the buttons are "Button1" up to
// "Button" with the number of ways.
RepairStageScreen::Member repairMember(const std::string& module, int ways, bool atBuild,
                                       std::function<std::unique_ptr<RepairStageScreen::Drawing>()> drawing,
                                       const std::string& actionButton = "Button") {
    RepairStageScreen::Member m;
    m.actionButton = actionButton;
    m.module = module;
    m.path = "gui." + module + ".handlePanelData";
    m.ways = ways;
    m.requestAtBuild = atBuild;
    m.drawing = std::move(drawing);
    return m;
}

} // namespace

const std::vector<RepairStageScreen::Member>& RepairStageScreen::members() {
    // Built at the first call and never changed afterwards, so the pointers that member() returns
    // and factory() keeps stay valid until the program ends.
    static const std::vector<Member> rows{
        repairMember("PanelCorssRobbery", CorssRobberyDrawing::kWays, false, repairDrawing<CorssRobberyDrawing>()),
        repairMember("PanelEmergenceAscension", EmergenceAscensionDrawing::kWays, false,
                     repairDrawing<EmergenceAscensionDrawing>()),
        repairMember("PanelChaosTree", 0, true, repairDrawing<ChaosTreeDrawing>()),
        repairMember(PanelElementPractice::kModule, 0, false, repairDrawing<PanelElementPractice>(),
                     PanelElementPractice::kPractise),
        repairMember(PanelCheats::kModule, 0, false, repairDrawing<PanelCheats>()),
    };
    return rows;
}

// The name has to match exactly; an unknown module gives null.
const RepairStageScreen::Member* RepairStageScreen::member(std::string_view module) {
    for (const auto& m : members())
        if (m.module == module)
            return &m;
    return nullptr;
}

PanelFactory RepairStageScreen::factory(std::string_view module) {
    // The row is looked up when the factory is made, not when a panel is. An unknown module still
    // gives a callable factory, which then returns no panel.
    const Member* row = member(module);
    return [row]() -> std::unique_ptr<PanelModule> {
        if (!row)
            return nullptr;
        return std::make_unique<RepairStageScreen>(*row);
    };
}

RepairStageScreen::RepairStageScreen(const Member& member)
    : ScriptPanel({member.module, member.path, {}}), m_member(member) {
    // A reply that arrives before initView() has made a drawing is dropped.
    on(kDataAction, [this](const nlohmann::json& body) {
        if (m_drawing)
            m_drawing->draw(*this, body);
    });
}

RepairStageScreen::~RepairStageScreen() = default;

host::WidgetPtr RepairStageScreen::initView(const NotifyEvent& record) {
    (void)record;
    // Each view gets a new drawing, so pointers to the widgets of an earlier view go away with the
    // old one.
    m_drawing = m_member.drawing ? m_member.drawing() : nullptr;
    auto root = loadView("uilayout/" + m_member.module + ".uif");
    if (!root)
        return nullptr;
    if (m_member.ways == 0) {
        UIRedPoint::addUIPoint(find(m_member.actionButton), [this](host::Widget&, host::TouchEventType) {
            // The choice is read at the tap, not when the button is bound, so it is the one
            // current at that moment; without a drawing or a choice, no index is sent.
            repair(m_drawing ? m_drawing->selected() : std::nullopt);
        });
    } else {
        // Here each button carries its own fixed number, counted from 1, and the drawing is not
        // asked.
        for (int n = 1; n <= m_member.ways; ++n)
            UIRedPoint::addUIPoint(find(repairNumbered("Button", n)),
                                   [this, n](host::Widget&, host::TouchEventType) { repair(n); });
    }
    if (m_drawing)
        m_drawing->build(*this);
    // This flag and its opposite in onScreenOpen() make sure that only one of the two sends the
    // request when the panel opens.
    if (m_member.requestAtBuild)
        requestData();
    return root;
}

void RepairStageScreen::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    if (!m_member.requestAtBuild)
        requestData();
}

void RepairStageScreen::requestData() {
    // A drawing can add fields of its own to the request; without one, an empty object is sent.
    send(kDataAction, m_drawing ? m_drawing->dataFields() : nlohmann::ordered_json::object());
}

// Without an index the field is left out altogether, rather than sent as 0, which could be taken
// for a choice.
void RepairStageScreen::repair(std::optional<int> index) {
    if (index)
        send(kRepairAction, {{"index", *index}});
    else
        send(kRepairAction);
}

// Offers the same reading to drawings defined elsewhere, since the helper above is visible only in
// this source.
std::optional<RepairStageScreen::CostEntry> RepairStageScreen::costAt(const nlohmann::json* list, int64_t index) {
    return repairCostAt(list, index);
}

// Bad entries are left out and the rest move up: of three entries with a bad second, two remain.
// Where the position picks a slot, costAt() is the one to use.
std::vector<RepairStageScreen::CostEntry> RepairStageScreen::costEntries(const nlohmann::json* list) {
    std::vector<CostEntry> out;
    if (!list || !list->is_array())
        return out;
    for (const auto& e : *list)
        if (auto c = repairCost(e))
            out.push_back(*c);
    return out;
}

std::string RepairStageScreen::valueText(const nlohmann::json& value) {
    return ScriptPanel::text(value);
}

// Puts an item, or an empty slot, under the named parent; a parent the layout lacks is skipped.
void RepairStageScreen::fillSlot(const std::string& parent, const std::optional<CostEntry>& entry) const {
    auto slotParent = find(parent);
    if (!slotParent)
        return;
    ItemSlotParam p;
    p.parent = slotParent;
    // Without an entry the type and count keep their defaults, and getItem() is still called with
    // the parent.
    if (entry) {
        p.typeId = entry->first;
        p.num = entry->second;
    }
    UIItem::getItem(p);
}
