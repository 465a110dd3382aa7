/*
 * Runs a small dialog that picks an amount and sends it as a split, a drop or a destroy request.
 * The opening record fills in the title, the icon, the stack size and the target; the buttons and
 * the edit box then change one shared amount. The action button reads that amount and the target
 * together and does nothing unless both are there. An empty amount means that the box holds no
 * number.
 */
#include "app/panels/character/PanelBagThrowSplit.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/EditBox.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// A number outside 32 bits counts as missing. A plain cast would wrap it: 4294967297 would turn
// into 1 and name another position or type.
std::optional<int32_t> throwSplitInt32(const nlohmann::json& obj, std::string_view key) {
    auto v = ScriptPanel::integer(obj, key);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*v);
}

// The typed requests carry whole 32-bit counts; the amount is at most kMaxTyped here.
int32_t throwSplitCount(double amount) {
    // Cuts the fraction off, so 2.7 goes as 2. clickBtn has refused anything below 1 by then, so
    // the result cannot become 0.
    return static_cast<int32_t>(std::trunc(amount));
}

// A whole amount goes as an integer, as the script reads it.
nlohmann::ordered_json throwSplitNumber(double amount) {
    // Left as a double, 3 would be written as 3.0; a real fraction such as 2.5 is passed on
    // unchanged.
    if (amount == std::trunc(amount))
        return static_cast<int64_t>(amount);
    return amount;
}

// The ordered object writes its keys as inserted, so "num" gets its place as null first and its
// value after.
void throwSplitDestroy(int32_t pos, int32_t typeId, double amount) {
    nlohmann::ordered_json body{{"actionid", "distroy"}, {"pos", pos}, {"typeId", typeId}, {"num", nullptr}};
    body["num"] = throwSplitNumber(amount);
    NetClient.PushScriptTable(PanelBagThrowSplit::kPath, util::encode(body));
}

void throwSplitClose() {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", PanelBagThrowSplit::kKey}}));
}

} // namespace

// Stops at 1: 5 gives 4, while 1.5, 0 and an empty amount all give 1.
double PanelBagThrowSplit::minusAmount(std::optional<double> amount) {
    if (!amount || *amount < 2)
        return 1;
    return *amount - 1;
}

// With a stack of 10, an amount of 3 becomes 4, 10 stays 10 and a typed 12 falls back to 10.
double PanelBagThrowSplit::plusAmount(std::optional<double> amount, std::optional<double> stack) {
    if (!amount)
        return 1;
    if (!stack)
        return *amount;
    if (*amount >= *stack)
        return *stack;
    return *amount + 1;
}

std::optional<double> PanelBagThrowSplit::typedAmount(const std::string& text) {
    auto n = util::toNumber(text);
    // NaN has to be dropped here: it compares false with everything, so it would slip past both
    // the upper limit and the "less than 1" test in clickBtn.
    if (!n || std::isnan(*n))
        return std::nullopt;
    // Only the top is limited, so 12000 becomes 9999 while 0 or -5 is kept as typed and later
    // refused by clickBtn.
    return std::min(*n, kMaxTyped);
}

PanelBagThrowSplit::PanelBagThrowSplit() : ScriptPanel({kModule, kPath, {}}) {}

host::WidgetPtr PanelBagThrowSplit::initView(const NotifyEvent& record) {
    (void)record;
    // Has to agree with the "1" written into the edit box below.
    m_amount = 1;
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto sprite = find("Sprite")) {
        // Behind the dialog's widgets and around them: a tap anywhere but on the body closes it.
        auto outside = host::Widget::create();
        outside->setName(kOutside);
        outside->setContentSize({kOutsideSize, kOutsideSize});
        outside->setAnchorPoint({0.5f, 0.5f});
        outside->setPosition(kOutsideCentre, kOutsideCentre);
        outside->setTouchEnabled(true);
        outside->addTouchEventListener([](host::Widget&, host::TouchEventType type) {
            if (type == host::TouchEventType::Ended)
                throwSplitClose();
        });
        sprite->addChild(outside, -10);
    }
    // The body takes its own taps; otherwise they would reach the layer behind it and close the
    // dialog.
    if (auto body = find("PanelBagThrowSplit_bg"))
        body->setTouchEnabled(true);
    if (auto close = find("panel_close"))
        close->setVisible(false);
    if (auto minus = find("Button_jian"))
        GameEvent::addClickEventListener(minus, [this](host::Widget&) {
            m_amount = minusAmount(m_amount);
            showAmount();
        });
    // The stack is read at the tap and not when the button is bound, since it is filled in only
    // after the view is built.
    if (auto plus = find("Button_jia"))
        GameEvent::addClickEventListener(plus, [this](host::Widget&) {
            m_amount = plusAmount(m_amount, m_stack);
            showAmount();
        });
    if (auto action = find("Button"))
        GameEvent::addClickEventListener(action, [this](host::Widget&) { clickBtn(); });
    if (auto amountBg = find("PanelBagThrowSplit_srbg")) {
        util::EditBoxParams p;
        p.image = std::string();
        p.size = {kBoxWidth, kBoxHeight};
        p.name = kAmountBox;
        p.fontSize = kBoxFont;
        const host::Size area = amountBg->getContentSize();
        p.x = area.width / 2;
        p.y = area.height / 2;
        p.listener = [this](const std::string& event, host::EditBox& box) { onEdit(event, box); };
        auto box = util::newEditBox(p);
        box->setText("1");
        amountBg->addChild(box);
    }
    return root;
}

void PanelBagThrowSplit::onScreenOpen(const NotifyEvent& record) {
    refreshPanelRewards(record);
}

// Clears the old target first, so a record without an item leaves the action button without effect
// instead of acting on the previous stack.
void PanelBagThrowSplit::refreshPanelRewards(const NotifyEvent& record) {
    m_target.reset();
    m_stack.reset();
    const nlohmann::json* item = object(record.fields, "item");
    if (!item)
        return;
    const NetItem* netItem = record.ref<NetItem>("netItem");
    // The record refers to a pointer, so both the reference and the pointer it holds are tested.
    const ItemCfg* const* cfg = record.ref<const ItemCfg*>("itemCfg");
    if (cfg && *cfg)
        setText("Label_name", (*cfg)->Name);
    if (netItem)
        m_stack = netItem->mNumber;

    // A missing or unknown form equals neither constant: the title and the button words stay as
    // the layout has them, and no target is stored.
    const auto form = integer(*item, "windowType");
    const bool drop = form == kDropForm, split = form == kSplitForm;
    if (drop || split) {
        setText("Label_type", drop ? kDropTitle : kSplitTitle);
        if (auto word = find("btn_zt_throw"))
            word->setVisible(drop);
        if (auto word = find("btn_zt_split"))
            word->setVisible(split);
    }

    const auto typeId = throwSplitInt32(*item, "typeId");
    // The icon needs only a type; the count is added when the item itself came along.
    if (auto box = find("box"); box && typeId) {
        ItemSlotParam p;
        p.parent = box;
        p.typeId = *typeId;
        if (netItem)
            p.num = static_cast<double>(netItem->mNumber);
        UIItem::getItem(p);
    }

    // Only a whole record is acted on: the bind bit and the stack come with the item.
    const auto pos = throwSplitInt32(*item, "itemPos");
    // The item is copied, so the target keeps its own bind bit and does not depend on the record.
    // Reading the form is sound here because drop or split implies that it has a value.
    if ((drop || split) && pos && typeId && netItem)
        m_target = Target{static_cast<int>(*form), *pos, *typeId, *netItem};
}

// With no amount the box keeps its text, so clearing it does not make a number jump back in.
void PanelBagThrowSplit::showAmount() {
    auto box = find<host::EditBox>(kAmountBox);
    if (box && m_amount)
        box->setText(util::numberText(*m_amount));
}

// While typing, the text is only read, so it does not change under the player's fingers; "return"
// also writes the result back, and a typed 12000 then shows as 9999.
void PanelBagThrowSplit::onEdit(const std::string& event, host::EditBox& box) {
    if (event == "changed") {
        m_amount = typedAmount(box.getText());
    } else if (event == "return") {
        m_amount = typedAmount(box.getText());
        showAmount();
    }
}

void PanelBagThrowSplit::clickBtn() {
    if (!m_amount || *m_amount < 1 || !m_target)
        return;
    const Target t = *m_target;
    const double amount = *m_amount;
    // Splitting is decided before the bind bit is looked at, so a bound stack splits without a
    // question.
    if (t.form == kSplitForm) {
        NetClient.SplitItem(t.pos, t.typeId, throwSplitCount(amount));
        throwSplitClose();
        return;
    }
    if (!(t.item.mItemFlags & Const::ITEM_FLAG_BIND)) {
        NetClient.DropItem(t.pos, t.typeId, throwSplitCount(amount));
        throwSplitClose();
        return;
    }
    // The tip may outlive the dialog, so the confirmation carries its own values.
    NotifyEvent ask(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"},
                                              {"lblConfirm", kDestroyAsk},
                                              {"btnConfirm", "确定"},
                                              {"btnCancel", "取消"},
                                              {"checkBox", kCheckKey}});
    ask.setRef("confirmCallBack", std::function<void()>([t, amount] {
                   throwSplitDestroy(t.pos, t.typeId, amount);
                   throwSplitClose();
               }));
    // Cancelling does nothing here, so the dialog stays open with its amount; only confirming
    // sends the request and closes it.
    ask.setRef("cancelCallBack", std::function<void()>([] {}));
    NetClient.dispatchEvent(ask);
}
