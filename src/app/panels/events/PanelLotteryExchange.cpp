/*
 * Turns server pushes into the exchange screen and sends the player's choices back. A tab event
 * sends the tab's tag as "fresh"; a pushed "fresh" sets the points and replaces m_offers, from
 * which fillOffer draws one cell per row. A tap on a cell's button passes through clickBuy, which
 * sends the offer's id and nothing else. A pushed "updateLotteryRecord" goes through recordText
 * into the rolling list, either as a whole new list or as one added row.
 */
#include "app/panels/events/PanelLotteryExchange.h"

#include "app/GameEvent.h"
#include "app/config/ItemConfig.h"
#include "app/panels/base/RecordList.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/PushFields.h"
#include "host/Button.h"
#include "host/ListView.h"
#include "host/Text.h"
#include "host/Utf8.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kExchangeBg = "needload/panel_lottery_exchangbg.jpg";
// A name or item of a record is kept to this many bytes (our cap): other players' text.
constexpr std::size_t kExchangeFieldBytes = 256;

// The cap is the same kRecordRows that limits the loop in updateContent, so a full world list fits
// the view exactly; change both together.
RecordListOptions exchangeRecordOptions() {
    RecordListOptions o;
    o.width = 250;
    o.height = 20;
    o.lineSpace = 2;
    o.fontSize = 20;
    o.margin = 2;
    o.cap = PanelLotteryExchange::kRecordRows;
    return o;
}

// Gives null when the cell has no child of that name or the child is of another type, so callers
// test the result before using it.
template <class T> std::shared_ptr<T> exchangePart(host::Widget& cell, const char* name) {
    return std::dynamic_pointer_cast<T>(cell.findByName(name));
}

// The colour of the item's quality; a type the registry does not know keeps the layout's.
void exchangeColour(const std::shared_ptr<host::Text>& label, const nlohmann::json& offer, const char* key) {
    if (!label)
        return;
    // Stays empty when the key is absent or its value gives no int32, and then the registry is not
    // asked at all.
    const std::optional<int32_t> id = [&]() -> std::optional<int32_t> {
        auto it = offer.find(key);
        return it == offer.end() ? std::nullopt : ScriptPanel::int32(*it);
    }();
    const ItemCfg* cfg = id ? ItemConfig.GetConfig(*id) : nullptr;
    if (!cfg)
        return;
    const host::Color3B c = game::getItemColor(cfg->Color);
    label->setTextColor({c.r, c.g, c.b, 255});
}

} // namespace

PanelLotteryExchange::PanelLotteryExchange() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("fresh", [this](const nlohmann::json& body) {
        setPoints(body);
        initExchangeList(body);
    });
    on("updateLotteryRecord", [this](const nlohmann::json& body) { updateContent(body); });
}

host::WidgetPtr PanelLotteryExchange::initView(const NotifyEvent& record) {
    (void)record;
    // Emptied before the layout loads, so offers of an earlier opening cannot be drawn in this
    // one.
    m_offers = nlohmann::json::array();
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "imgBg", kExchangeBg);
    if (auto tab = find<UITab>("box_tab"))
        tab->addTabEventListener([this](host::Button& sender) { send("fresh", {{"tabIdx", sender.getTag()}}); });
    // The key has to match PanelLottery::kKey letter for letter, odd spelling included.
    if (auto hunt = find("btnLottery"))
        GameEvent::addClickEventListener(hunt, [](host::Widget&) { HudPart::openPanel("extend_lottory"); });
    return root;
}

void PanelLotteryExchange::onScreenOpen(const NotifyEvent& record) {
    // Always tab 1, whatever the opener named.
    (void)record;
    if (auto tab = find<UITab>("box_tab"))
        tab->setSelectedTab(1);
}

void PanelLotteryExchange::setPoints(const nlohmann::json& body) {
    if (auto points = number(body, "curJiFen"))
        setText("curJiFen", util::numberText(*points));
}

void PanelLotteryExchange::initExchangeList(const nlohmann::json& body) {
    const nlohmann::json* offers = list(body, "exchangeData");
    auto grid = find<UITableView>("listExchange");
    if (!offers || !grid)
        return;
    // Stored before the reload because fillOffer reads its row from m_offers. A push without a
    // list returns above and leaves the earlier offers standing.
    m_offers = *offers;
    grid->setSliderVisible(false);
    reloadList(*grid, static_cast<int64_t>(m_offers.size()),
               [this](host::Widget& cell, int64_t row) { fillOffer(cell, row); });
}

void PanelLotteryExchange::fillOffer(host::Widget& cell, int64_t row) {
    // Static so that the reference taken below stays valid. A row that is missing or not an object
    // reads as an empty offer: blank name, "0积分", no extra item, and a button that sends nothing.
    static const nlohmann::json kNone = nlohmann::json::object();
    const nlohmann::json* entry = at(m_offers, row);
    const nlohmann::json& offer = entry && entry->is_object() ? *entry : kNone;
    auto name = exchangePart<host::Text>(cell, "labName");
    if (name) {
        name->setString(text(offer, "name"));
        exchangeColour(name, offer, "typeId");
    }
    // An offer costs an extra item only when needId is above 0; with 0 or no needId, both the
    // item's name and the plus sign are hidden. Visibility is set either way, so a cell that
    // showed another offer before cannot keep the wrong state.
    const bool extra = number(offer, "needId").value_or(0) > 0;
    if (auto need = exchangePart<host::Text>(cell, "needItem")) {
        need->setString(text(offer, "needName"));
        need->setVisible(extra);
        exchangeColour(need, offer, "needId");
    }
    if (auto plus = exchangePart<host::Widget>(cell, "img_add"))
        plus->setVisible(extra);
    if (auto score = exchangePart<host::Text>(cell, "needJiFen"))
        score->setString(std::to_string(integer(offer, "needScore").value_or(0)) + "积分");
    if (auto icon = exchangePart<host::Widget>(cell, "icon")) {
        ItemSlotParam p;
        p.parent = icon;
        auto type = offer.find("typeId");
        // Without a usable typeId the count and bind mark are skipped too, and the slot is still
        // requested with the parameter's defaults.
        if (const auto id = type != offer.end() ? ScriptPanel::int32(*type) : std::nullopt) {
            p.typeId = *id;
            if (auto num = number(offer, "itemNum"))
                p.num = ItemCount(*num);
            // Flag bit 0x1 is the bound mark: set for a bound item (bind 1), clear for bind 0.
            p.bind = static_cast<int32_t>(2 - (integer(offer, "bind").value_or(0) == 1 ? 1 : 0));
        }
        UIItem::getItem(p);
    }
    if (auto button = exchangePart<host::Widget>(cell, "btnExchange")) {
        // Copied into the click handler because offer refers into m_offers, which the next "fresh"
        // replaces. The contains test is needed since offer is const, and indexing a const object
        // by an absent key is undefined.
        const nlohmann::json id = offer.contains("id") ? offer["id"] : nlohmann::json();
        GameEvent::addClickEventListener(button, [this, id](host::Widget& sender) { clickBuy(sender, id); });
    }
}

void PanelLotteryExchange::clickBuy(const host::Widget& sender, const nlohmann::json& id) {
    // An offer without an id names nothing the server could sell.
    if (text(id).empty())
        return;
    auto grid = find("listExchange");
    // Anything but a definite hit counts as outside, so a failed test never sends a purchase.
    if (!grid || util::hitTest(grid, sender) != true)
        return; // the tap ended outside the list's visible area
    send("buy", {{"id", id}});
}

std::optional<std::string> PanelLotteryExchange::recordText(const nlohmann::json& record) {
    // A name is read only from an array of two or more entries, so a name that is not empty also
    // proves that record[1] below exists.
    const std::string name = record.is_array() && record.size() >= 2 ? text(record[0]) : std::string();
    if (name.empty())
        return std::nullopt;
    const std::optional<std::string> item = pushfields::keyText(&record[1]);
    if (!item)
        return std::nullopt;
    // Clipped first and escaped second: the other order could cut an escape sequence in half. The
    // byte cap therefore applies to the raw text, and the escaped text may be longer.
    const std::string who = util::escapeRichText(host::utf8::clip(name, kExchangeFieldBytes));
    std::string what = util::escapeRichText(host::utf8::clip(*item, kExchangeFieldBytes));
    // "#" would close the item mark early.
    std::string safe;
    // Going byte by byte is sound in UTF-8, where the byte of "#" never occurs inside a longer
    // character. An item "A#B" becomes "A＃B" and is shown between the marks as "##A＃B##".
    for (char c : what)
        safe += c == '#' ? std::string("＃") : std::string(1, c);
    return "<font color='#1debde'>" + who + "</font><font color='#9b9079'>兑换:</font><font color='#a77602'><p>##" +
           safe + "##</p></font>";
}

void PanelLotteryExchange::updateContent(const nlohmann::json& body) {
    setPoints(body);
    auto view = find<host::ListView>("exchangeList");
    if (!view)
        return;
    RecordList records(view, exchangeRecordOptions());
    std::vector<std::string> rows;
    if (const nlohmann::json* world = list(body, "curWorldRecord")) {
        // A world list replaces what is shown, even when none of its records is readable. The loop
        // walks from the end and inserts at the front, which keeps the order: of 12 readable
        // records, the 3rd to the 12th remain, with the 3rd first. Unreadable ones are skipped and
        // do not use up a row.
        records.clear();
        // Only the newest rows can stay.
        for (auto it = world->rbegin(); it != world->rend() && rows.size() < kRecordRows; ++it)
            if (auto row = recordText(*it))
                rows.insert(rows.begin(), *row);
    } else if (auto mine = body.find("myRecord"); mine != body.end()) {
        // A single record is added below the rows already there, without clearing them.
        if (auto row = recordText(*mine))
            rows.push_back(*row);
    } else {
        return;
    }
    records.append(rows);
}
