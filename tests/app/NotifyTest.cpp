/*
 * Checks the event names and the event object that carries them. The names come from one macro
 * list, so the first two tests compare each constant with its own identifier and count the
 * distinct texts. The last test covers reading fields and references out of an event.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/Notify.h"
#include "app/NotifyEvent.h"

namespace notify_test {

TEST(Notify, EveryNameIsItsOwnTextButPanelMenu) {
// #name turns the identifier into text to compare with the constant's value. The text argument of
// the list is left unused, so a wrong text in the list fails here.
#define CHECK_NAME(name, text)                                                                                         \
    if (std::string_view(#name) == "EVENT_CHANGE_PANELMENU")                                                           \
        EXPECT_EQ(Notify::name, "EVENT_CHANGE_MENU");                                                                  \
    else                                                                                                               \
        EXPECT_EQ(Notify::name, #name);
    NOTIFY_EVENT_LIST(CHECK_NAME)
#undef CHECK_NAME
    EXPECT_EQ(Notify::EVENT_OPEN_PANEL, "EVENT_OPEN_PANEL");
}

TEST(Notify, NamesAreDistinctChannels) {
    auto all = Notify::all();
    EXPECT_EQ(all.size(), 153u);
    std::set<std::string_view> unique(all.begin(), all.end());
    EXPECT_EQ(unique.size(), all.size());
    // These two spellings are separate channels, and a listener on one does not hear the other.
    EXPECT_TRUE(unique.count("EVENT_EXP_CAHNEG"));
    EXPECT_TRUE(unique.count("EVENT_EXP_CHANGE"));
    EXPECT_FALSE(unique.count("EVENT_CHANGE_PANELMENU"));
}

TEST(NotifyEvent, TypedReadsFallBackOnAbsentOrMistypedFields) {
    NotifyEvent ev(Notify::EVENT_OPEN_PANEL, {{"str", "panel_bag"}, {"tab", 2}});
    EXPECT_EQ(ev.name, "EVENT_OPEN_PANEL");
    EXPECT_EQ(ev.get<std::string>("str"), "panel_bag");
    EXPECT_EQ(ev.get<int>("tab"), 2);
    EXPECT_EQ(ev.get<int>("str", -1), -1); // wrong type
    EXPECT_EQ(ev.get<int>("page", 7), 7);  // absent
    EXPECT_FALSE(ev.has("page"));

    NotifyEvent notObject(Notify::EVENT_SOCKET_ERROR, nlohmann::json::array({1, 2}));
    EXPECT_TRUE(notObject.fields.is_object());

    int shared = 5;
    // The event keeps the pointer itself, so ref returns a pointer to an int* and reading the
    // number takes two dereferences. Asking for another type gives null.
    ev.setRef("table", &shared);
    ASSERT_NE(ev.ref<int*>("table"), nullptr);
    EXPECT_EQ(**ev.ref<int*>("table"), 5);
    EXPECT_EQ(ev.ref<double>("table"), nullptr);
}

} // namespace notify_test
