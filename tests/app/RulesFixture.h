// A small mirror of the network client for the rule tests: items by position, item definitions, upgrade bonuses,
// and the item registry filled and emptied around each test.
#pragma once
#include "app/config/ItemConfig.h"
#include "app/zuvek/GameMirror.h"

#include <gtest/gtest.h>

#include <map>

// Gives rule tests a small item world in memory: a test fills the maps and the item registry, then
// hands view() to the rules, whose lookups read those maps. The registry is shared between tests,
// so it is emptied on both sides of each one.
class RulesFixture : public ::testing::Test {
protected:
    void SetUp() override { ItemConfig.reset(); }
    void TearDown() override { ItemConfig.reset(); }

    static void addCfg(int id, int type, int subType = 0) {
        ItemCfg c;
        c.Id = id;
        c.Name = "item" + std::to_string(id);
        c.Type = type;
        c.SubType = subType;
        ItemConfig.LoadConfig(c);
    }

    void put(int pos, int typeId, int level = 0) { items[pos] = RuleItem{typeId, level}; }

    // The three lookups capture this, so later changes to the maps show through an existing view,
    // which must not outlive the fixture. bagSlotAdd and job are copied here, so set them before
    // the call. A missing key gives nullopt.
    ItemMirrorView view() {
        ItemMirrorView v;
        v.getNetItem = [this](int pos) -> std::optional<RuleItem> {
            auto it = items.find(pos);
            return it == items.end() ? std::nullopt : std::optional(it->second);
        };
        v.getItemDefByID = [this](int id) -> std::optional<FightRecord> {
            auto it = defs.find(id);
            return it == defs.end() ? std::nullopt : std::optional(it->second);
        };
        v.getUpgradeDesp = [this](int64_t key) -> std::optional<UpgradeBonus> {
            auto it = upgrades.find(key);
            return it == upgrades.end() ? std::nullopt : std::optional(it->second);
        };
        v.mBagSlotAdd = bagSlotAdd;
        v.avatarJob = job;
        return v;
    }

    std::map<int, RuleItem> items;
    std::map<int, FightRecord> defs;
    std::map<int64_t, UpgradeBonus> upgrades;
    int bagSlotAdd = 0;
    std::optional<int> job = 100;
};
