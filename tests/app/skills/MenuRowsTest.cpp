// Every button of the function menu opens a screen: the grid's skill, friend and mail buttons and
// the settings side button, each tapped in the menu the real panel manager opened.
#include "app/panels/skills/PanelMenu.h"
#include "app/panels/skills/PanelSetting.h"
#include "app/panels/skills/PanelSkill.h"
#include "app/panels/social/PanelContact.h"
#include "support/ScreenFixture.h"

#include <functional>

namespace menu_rows_test {

class MenuRows : public screentest::ScreenFixture {
protected:
    ~MenuRows() override {
        NetClient.m_func = nlohmann::json::object();
        NetClient.menuChange = false;
    }
};

TEST_F(MenuRows, EachMenuButtonOpensItsScreen) {
    const struct {
        const char* button;
        std::function<bool(PanelModule*)> isScreen;
        const char* contactPage; // for the contacts screen, the page it shows
    } cases[] = {
        {"menu_skill", [](PanelModule* m) { return dynamic_cast<PanelSkill*>(m) != nullptr; }, nullptr},
        {"menu_friend", [](PanelModule* m) { return dynamic_cast<PanelContact*>(m) != nullptr; },
         PanelContact::kFriendPage},
        {"menu_mail", [](PanelModule* m) { return dynamic_cast<PanelContact*>(m) != nullptr; },
         PanelContact::kMailPage},
        {"menu_set", [](PanelModule* m) { return dynamic_cast<PanelSetting*>(m) != nullptr; }, nullptr},
    };
    NetClient.m_func["menu"] = {{"menu_skill", 1}, {"menu_friend", 1}, {"menu_mail", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        open(PanelMenu::kKey);
        auto button = std::dynamic_pointer_cast<host::Widget>(holder(PanelMenu::kKey)->findByName(c.button));
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isTouchEnabled());
        hudtest::tap(button);
        completeAtlas(c.button);
        ASSERT_TRUE(isOpen(c.button)) << "a dead menu button";
        EXPECT_TRUE(c.isScreen(panels->moduleOf(c.button)));
        if (c.contactPage) {
            EXPECT_EQ(module<PanelContact>(c.button)->currentPage(), c.contactPage);
        }
        close(c.button);
        close(PanelMenu::kKey);
    }
}

} // namespace menu_rows_test
