/*
 * Keeps the last node list from the server and redraws from it. Opening the screen sends
 * "reqData"; the push of the same name replaces the list, writes the node labels and redraws the
 * selected node through initInterface, which a tap on a node also calls. The button sends "repair"
 * for the selected node and then stays dead until a push sets m_isbutton again.
 */
#include "app/panels/growth/PanelRuleMethod.h"

#include "app/GameEvent.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"
#include "core/AnimationManager.h"
#include "host/Sprite.h"

#include <array>
#include <string>

namespace {

struct RuleEffectPlace {
    float x, y;
    int id;
};
// Row order is node order: the first row belongs to node 1 and addEffects reads row i - 1. With
// fewer rows than kNodes the rest would be zero-filled without a compile error.
constexpr std::array<RuleEffectPlace, PanelRuleMethod::kNodes> kRuleEffects{{
    {255, 450, 1140022},
    {440, 320, 1140024},
    {370, 85, 1140026},
    {130, 90, 1140025},
    {65, 310, 1140023},
}};
// The further arguments the animation manager is asked with.
constexpr int kRuleAnimParam = 4, kRuleAnimDir = 0, kRuleAnimExtra = 5;

std::string ruleNumbered(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

} // namespace

PanelRuleMethod::PanelRuleMethod() : ScriptPanel({kModule, kPath, {}}) {
    on("reqData", [this](const nlohmann::json& body) { reqData(body); });
}

host::WidgetPtr PanelRuleMethod::initView(const NotifyEvent& record) {
    (void)record;
    m_dataList = nlohmann::json::array();
    m_index = 1;
    m_isbutton = true;
    auto root = loadView();
    if (!root)
        return nullptr;
    for (int i = 1; i <= kNodes; ++i)
        if (auto node = find(ruleNumbered("PanelRuleMethod_jz", i))) {
            node->setTouchEnabled(true);
            GameEvent::addClickEventListener(node, [this, i](host::Widget&) {
                m_index = i;
                initInterface();
            });
        }
    if (auto button = find("Button"))
        GameEvent::addClickEventListener(button, [this](host::Widget&) {
            // A second tap before the answer sends nothing, so one press makes one request. The
            // index is read at the tap, so it names the node selected at that moment.
            if (!m_isbutton)
                return;
            m_isbutton = false;
            send("repair", {{"index", m_index}});
        });
    // The list is still empty here, so this only marks node 1 and leaves the cost and rate alone.
    initInterface();
    addEffects();
    return root;
}

void PanelRuleMethod::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("reqData");
}

// Re-arms the button on each push, even one without a list. A node missing from the list keeps the
// labels it had.
void PanelRuleMethod::reqData(const nlohmann::json& body) {
    m_isbutton = true;
    const nlohmann::json* data = list(body, "data");
    m_dataList = data ? *data : nlohmann::json::array();
    for (int i = 1; i <= kNodes; ++i) {
        const nlohmann::json* node = at(m_dataList, i);
        if (!node || !node->is_object())
            continue;
        // A node not yet learnt shows no percentage, whatever the record says.
        const bool learnt = number(*node, "level").value_or(0) >= 1;
        // Level 3 with a refreshtime of 40 gives ":40%"; level 0 gives ":0%".
        setText(ruleNumbered("attinfp", i), learnt ? ":" + text(*node, "refreshtime") + "%" : std::string(":0%"));
        setText(ruleNumbered("level", i), text(*node, "level") + "级");
    }
    initInterface();
}

void PanelRuleMethod::initInterface() {
    // The marks come before the data check, so a selection shows even when the node has no data
    // yet.
    for (int i = 1; i <= kNodes; ++i)
        if (auto mark = find(ruleNumbered("guangquan", i)))
            mark->setVisible(i == m_index);
    const nlohmann::json* node = at(m_dataList, m_index);
    if (!node || !node->is_object())
        return;
    const nlohmann::json* consume = list(*node, "consume");
    for (int i = 1; i <= kCostCells; ++i) {
        auto cell = find(ruleNumbered("item_box", i));
        if (!cell)
            continue;
        // The slot starts as id 0 and count 0, and only a pair [id, count] with both values
        // readable changes it. With a consume of [[1001, 5]] the first cell shows 5 of item 1001
        // and the second is drawn with id 0.
        ItemSlotParam p;
        p.parent = cell;
        p.typeId = 0;
        p.num = ItemCount(0.0);
        const nlohmann::json* entry = consume ? at(*consume, i) : nullptr;
        if (entry && entry->is_array() && entry->size() == 2) {
            const auto id = ScriptPanel::int32((*entry)[0]);
            const auto count = ScriptPanel::number((*entry)[1]);
            if (id && count) {
                p.typeId = *id;
                p.num = ItemCount(*count);
            }
        }
        UIItem::getItem(p);
    }
    setText("rate", text(*node, "succeed") + "%");
    setText("minimum", text(*node, "bdnum") + "/" + text(*node, "minimum"));
}

void PanelRuleMethod::addEffects() {
    auto holder = find("PanelRuleMethod_zb");
    if (!holder)
        return;
    auto& anims = core::AnimationManager::getInstance();
    for (int i = 1; i <= kNodes; ++i) {
        const RuleEffectPlace& e = kRuleEffects[static_cast<std::size_t>(i - 1)];
        auto sprite = host::Sprite::create();
        sprite->setName(ruleNumbered(kEffectSprite, i));
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(e.x, e.y);
        holder->addChild(sprite);
        anims.loadAnimationAsync(sprite, AVATAR_RES::EFFECT, e.id, kRuleAnimParam, kRuleAnimDir, kRuleAnimExtra, true);
    }
}
