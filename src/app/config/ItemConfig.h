// Item configuration registry: the static data of every item type, sent by the server as one list message.
#pragma once
#include "app/config/ConfigValue.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/util/Capped.h"

// One item type, fields in wire order (38 values).
struct ItemCfg {
    int32_t Id = 0;
    std::string Name;
    int32_t Type = 0;
    int32_t SubType = 0;
    int32_t AttrId = 0;
    int32_t IconId = 0;
    int32_t IconDynamic = 0;
    int32_t Show = 0;
    int32_t InternalShow = 0;
    int32_t InternalShowDynamic = 0;
    int32_t InternalShowScale = 0;
    int32_t InternalShowX = 0;
    int32_t InternalShowY = 0;
    int32_t Job = 0;
    int32_t Sex = 0;
    int32_t Color = 0;
    int32_t Banner = 0;
    int32_t Frame = 0;
    int32_t Effect = 0;
    int32_t Beam = 0;
    int32_t Need = 0;
    int32_t NeedLevel = 0;
    int32_t SellType = 0;
    int32_t SellLevel = 0;
    int32_t PriceId = 0;
    int32_t PriceCount = 0;
    int32_t DestroyShow = 0;
    int32_t IsBind = 0;
    int32_t CanUse = 0;
    int32_t CanTurn = 0;
    int32_t CanDestroy = 0;
    int32_t CanDepot = 0;
    int32_t CanPush = 0;
    int32_t BagShow = 0;
    int32_t StackMax = 0;
    std::string Script;
    std::string Desp;
    std::string Source;

    static constexpr size_t kWireValues = 38;
    // The record from one decoded run of 38 values; nothing when the count or a value's kind does not fit.
    static std::optional<ItemCfg> fromValues(const ConfigValues& values);
};

class ItemConfigTable {
public:
    using CfgPtr = std::shared_ptr<const ItemCfg>;
    // sale level -> records sorted by Id
    using LevelTable = std::map<int32_t, std::vector<CfgPtr>>;

    void LoadConfig(const ItemCfg& cfg);
    const ItemCfg* GetConfig(int64_t id) const;
    const ItemCfg* GetConfigByName(std::string_view name) const;
    const std::map<int32_t, CfgPtr>& GetAllConfigs() const { return _cfgs; }
    // Rebuilds the sale index from scratch, so entering the game scene again does not duplicate records.
    void SetAllConfigsType();
    // The level table of a sale type; empty when the type has no records (or the index is not built yet).
    const LevelTable& GetAllConfigsType(int64_t type) const;
    static std::optional<std::string_view> GetTypeName(int64_t kind);
    static std::optional<std::string_view> GetEquipTypeName(int64_t code);

    // Fresh state, as when the game modules are loaded again.
    void reset();

private:
    std::map<int32_t, CfgPtr> _cfgs;
    std::map<std::string, CfgPtr, std::less<>> _cfgsByName;
    std::map<int32_t, LevelTable> _cfgstype;
    // Load order and bytes, so that the oldest records go at the cap.
    util::TableOrder<int32_t> _order;
    // Replaced records still found by their old names, oldest first, and their bytes.
    std::deque<std::pair<std::string, CfgPtr>> _stale;
    size_t _staleBytes = 0;
    util::CapLog _capLog;
    void dropName(const CfgPtr& rec);
};

extern ItemConfigTable ItemConfig;
