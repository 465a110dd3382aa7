// The optional reward pick through the real panel manager: the "update" request at opening, the
// twelve places drawn from "update" pushes (five, then fewer, entries of the wrong kind), the pick
// buttons that send their place also when it is empty, pushes that change nothing, and the close
// button the panel manager binds.
#include "app/panels/events/PanelOptional.h"

#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_optional_test {

using nlohmann::json;
using utiltest::tapThrough;

// Key and type are the same string but play different parts: widgets are looked up by the key,
// pushes are addressed by the type, and requests are read back by the path.
constexpr const char* kOptionalKey = "PanelOptional";
constexpr const char* kOptionalPath = "gui.PanelOptional.onPanelData";
constexpr const char* kOptionalType = "PanelOptional";

// A place: an item slot with a type, or an empty slot (no type); nothing when there is no slot.
struct OptionalPlace {
    bool slot = false;
    std::optional<int32_t> type;
    std::string count;
    bool operator==(const OptionalPlace& o) const { return slot == o.slot && type == o.type && count == o.count; }
};

// GoogleTest prints a failed comparison through this; it has to stay in the namespace of
// OptionalPlace to be found.
std::ostream& operator<<(std::ostream& os, const OptionalPlace& p) {
    if (!p.slot)
        return os << "no slot";
    return os << (p.type ? std::to_string(*p.type) + " x" + p.count : std::string("empty"));
}

// Entry i carries item 20000 + i and count i + 1, so n = 2 gives 20001 x2 and 20002 x3. No count
// is 1, which the page would draw without a number.
json optionalEntries(int n) {
    json data = json::array();
    for (int i = 1; i <= n; ++i)
        data.push_back({{"itemid", 20000 + i}, {"num", i + 1}});
    return data;
}

class OptionalPick : public screentest::ScreenFixture {
protected:
    OptionalPick() {
        // 20013 is configured too, so a thirteenth entry is left out for want of a place and not
        // of an item.
        for (int32_t id = 20001; id <= 20014; ++id) {
            ItemCfg c;
            c.Id = id;
            c.Name = "自选" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
        // Each test starts with the screen open and its opening request already recorded; a test
        // that counts only its own requests has to call forgetRequests() first.
        open(kOptionalKey);
        frames(1);
    }

    void update(const json& data) {
        push(kOptionalType, json{{"cmd", "update"}, {"data", data}});
        frames(1);
    }
    std::vector<OptionalPlace> places() {
        std::vector<OptionalPlace> out;
        for (int n = 1; n <= 12; ++n) {
            auto box = widget(kOptionalKey, "itembox_" + std::to_string(n));
            auto slot = box ? box->getChildByName(UIItem::kSlotName) : nullptr;
            auto st = UIItem::slotState(slot);
            // The label lookup below dereferences the slot, so it has to stay behind this check.
            if (!st) {
                out.push_back({});
                continue;
            }
            auto num = std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num"));
            // The count is read only for a slot with a type, so an empty slot compares equal to
            // one from drawn() whatever its label still holds.
            out.push_back({true, st->typeId, st->typeId && num ? num->getString() : ""});
        }
        return out;
    }
    // Places 1..filled.size() as given (type 0: an empty slot), the rest empty slots.
    static std::vector<OptionalPlace> drawn(const std::vector<std::pair<int32_t, std::string>>& filled) {
        // Starts from twelve empty slots and overwrites from the front: drawn({{20001, "2"}}) has
        // 20001 x2 in place 1 and eleven empty slots after it.
        std::vector<OptionalPlace> out(12, OptionalPlace{true, std::nullopt, ""});
        for (std::size_t i = 0; i < filled.size() && i < 12; ++i)
            if (filled[i].first)
                out[i] = {true, filled[i].first, filled[i].second};
        return out;
    }
    std::vector<json> sent() { return scriptsTo(kOptionalPath); }
};

TEST_F(OptionalPick, OpeningAsksForTheRewardsAndDrawsNothingBeforeThem) {
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "update"}})});
    for (const auto& p : places())
        EXPECT_FALSE(p.slot) << "no slot before the first update";
}

TEST_F(OptionalPick, FiveEntriesFillFivePlacesAndAShorterUpdateEmptiesTheRest) {
    update(optionalEntries(5));
    EXPECT_EQ(places(), drawn({{20001, "2"}, {20002, "3"}, {20003, "4"}, {20004, "5"}, {20005, "6"}}));

    pushZipped(kOptionalType, json{{"cmd", "update"}, {"data", optionalEntries(2)}});
    frames(1);
    EXPECT_EQ(places(), drawn({{20001, "2"}, {20002, "3"}}));

    // All twelve places are filled first, so the empty list has something to clear in each of
    // them.
    update(optionalEntries(12));
    update(json::array());
    EXPECT_EQ(places(), drawn({}));
}

TEST_F(OptionalPick, EntriesOfTheWrongKindLeaveTheirPlaceEmpty) {
    // Entry k belongs to place k even when it is unusable, so nothing moves up. Number strings
    // count as numbers; a missing or unreadable num keeps the item without a count; an id that is
    // 0, not a number or beyond int32_t, as 99999999999 is, leaves the slot empty. A num of 1
    // shows no text.
    update(json::array({
        {{"itemid", 20001}, {"num", 4}},
        {{"itemid", "abc"}, {"num", 4}},
        {{"num", 4}},
        nullptr,
        7,
        {{"itemid", "20006"}, {"num", "3"}},
        {{"itemid", 20007}},
        {{"itemid", 20008}, {"num", "many"}},
        {{"itemid", 0}, {"num", 2}},
        {{"itemid", 99999999999}, {"num", 2}},
        {{"itemid", 20011}, {"num", 1}},
        {{"itemid", 20012}, {"num", 9}},
        {{"itemid", 20013}, {"num", 9}},
    }));
    EXPECT_EQ(places(), drawn({{20001, "4"},
                               {0, ""},
                               {0, ""},
                               {0, ""},
                               {0, ""},
                               {20006, "3"},
                               {20007, ""},
                               {20008, ""},
                               {0, ""},
                               {0, ""},
                               {20011, ""},
                               {20012, "9"}}))
        << "the thirteenth entry has no place";

    // A list of another kind empties every place.
    update("[{\"itemid\":20001}]");
    // The data was a string whose text looks like a list; it is not parsed a second time.
    EXPECT_EQ(places(), drawn({}));
}

TEST_F(OptionalPick, PushesOfAnotherCmdOrTypeOrUndecodableChangeNothing) {
    update(optionalEntries(3));
    const auto before = places();
    // Eight entries against the three drawn: had this push or the next been accepted, places 4 to
    // 8 would fill.
    push(kOptionalType, json{{"cmd", "fresh"}, {"data", optionalEntries(8)}});
    push("PanelOptionalX", json{{"cmd", "update"}, {"data", optionalEntries(8)}});
    push(kOptionalType, "{\"cmd\":\"update\",\"data\":[");
    push(kOptionalType, "[1,2,3]");
    frames(1);
    EXPECT_EQ(places(), before);
}

TEST_F(OptionalPick, EachPickButtonSendsItsPlaceAlsoWhenTheyAreEmpty) {
    update(optionalEntries(5));
    forgetRequests();
    // Places 1 and 5 hold an item; 6, 12 and 7 are empty. The index sent is the place number
    // counted from 1.
    for (int n : {1, 5, 6, 12, 7}) {
        SCOPED_TRACE(n);
        tapThrough(widget(kOptionalKey, "Button_" + std::to_string(n)));
        frames(1);
        EXPECT_EQ(lastScript(),
                  (std::pair<std::string, json>{kOptionalPath, {{"actionid", "Optional"}, {"index", n}}}));
    }
    EXPECT_EQ(sent().size(), 5u) << "one request per press, no confirmation";
    EXPECT_EQ(places(), drawn({{20001, "2"}, {20002, "3"}, {20003, "4"}, {20004, "5"}, {20005, "6"}}))
        << "a pick changes nothing until the server answers";
}

TEST_F(OptionalPick, TheCloseButtonClosesTheScreen) {
    tapThrough(widget(kOptionalKey, "panel_close"));
    frames(30);
    EXPECT_FALSE(isOpen(kOptionalKey));
}

} // namespace panel_optional_test
