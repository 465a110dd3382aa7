// The skill screen lists the held skills, names and levels in plain labels.
#include "app/panels/skills/PanelSkill.h"
#include "app/ui/UITableView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

namespace panel_skill_test {

// Puts skills straight into NetClient, opens the skill screen and reads its list cells after two
// frames. learn can leave the description out, since a skill and its description are separate
// records and one may be there without the other.
class SkillScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "main_skill";
    void learn(int32_t id, int32_t level, std::optional<std::string> name) {
        NetClient.m_netSkill[id] = netSkill{id, level, 0, 0};
        if (name) {
            SkillDesp d;
            d.skill_id = id;
            d.mName = *name;
            NetClient.m_skillsDesp.push_back(d);
        }
    }
};

TEST_F(SkillScreen, ListsEveryHeldSkillByIdWithItsNameAndLevel) {
    learn(201, 3, "烈火剑法");
    learn(105, 12, std::nullopt); // no description yet
    learn(300, 1, "<font color='red'>x</font>");
    open(kKey);
    ASSERT_TRUE(isOpen(kKey));
    frames(2);
    auto list = widget<UITableView>(kKey, "list_skill");
    ASSERT_TRUE(list);
    const struct {
        int64_t row;
        // Rows are ordered by skill id, not by the order of learning: 105 was learned second but
        // comes first. Without a description the name stays empty and the level still shows.
        // Markup in a name appears as typed.
        const char* name;
        const char* level;
    } cases[] = {{1, "", "12级"}, {2, "烈火剑法", "3级"}, {3, "<font color='red'>x</font>", "1级"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto cell = list->getModelByIndex(c.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(text(cell, "lbl_skill_name"), c.name);
        EXPECT_EQ(text(cell, "lbl_skill_level"), c.level);
    }
    // Three skills give three rows, so row 4 must have no cell.
    EXPECT_FALSE(list->getModelByIndex(4));
    close(kKey);
    EXPECT_FALSE(isOpen(kKey));
}

TEST_F(SkillScreen, OpensEmptyWithoutSkills) {
    open(kKey);
    ASSERT_TRUE(isOpen(kKey));
    frames(2);
    EXPECT_TRUE(module<PanelSkill>(kKey)->rows().empty());
    EXPECT_FALSE(widget<UITableView>(kKey, "list_skill")->getModelByIndex(1));
}

} // namespace panel_skill_test
