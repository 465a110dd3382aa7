/*
 * Holds the item records and finds them by id, by name, or by sell type and level. LoadConfig puts
 * one shared, immutable record into the id and name indexes and then drops the oldest ones past
 * the caps. Loading does not touch the sell table: SetAllConfigsType rebuilds it from the id
 * index, so it has to run after the loads it should reflect. The tables share ownership, so a
 * record lives as long as one of them still holds it.
 */
#include "app/config/ItemConfig.h"

#include "app/Const.h"
#include "app/config/WireFields.h"

#include <algorithm>

ItemConfigTable ItemConfig;

namespace {

using ItemField = wirefields::Field<ItemCfg>;
// Position decides which value lands in which field, so a new field must enter here at its wire
// position and kWireValues must grow with it.
const std::array<ItemField, ItemCfg::kWireValues> kItemFields = {
    ItemField{&ItemCfg::Id},
    ItemField{&ItemCfg::Name},
    ItemField{&ItemCfg::Type},
    ItemField{&ItemCfg::SubType},
    ItemField{&ItemCfg::AttrId},
    ItemField{&ItemCfg::IconId},
    ItemField{&ItemCfg::IconDynamic},
    ItemField{&ItemCfg::Show},
    ItemField{&ItemCfg::InternalShow},
    ItemField{&ItemCfg::InternalShowDynamic},
    ItemField{&ItemCfg::InternalShowScale},
    ItemField{&ItemCfg::InternalShowX},
    ItemField{&ItemCfg::InternalShowY},
    ItemField{&ItemCfg::Job},
    ItemField{&ItemCfg::Sex},
    ItemField{&ItemCfg::Color},
    ItemField{&ItemCfg::Banner},
    ItemField{&ItemCfg::Frame},
    ItemField{&ItemCfg::Effect},
    ItemField{&ItemCfg::Beam},
    ItemField{&ItemCfg::Need},
    ItemField{&ItemCfg::NeedLevel},
    ItemField{&ItemCfg::SellType},
    ItemField{&ItemCfg::SellLevel},
    ItemField{&ItemCfg::PriceId},
    ItemField{&ItemCfg::PriceCount},
    ItemField{&ItemCfg::DestroyShow},
    ItemField{&ItemCfg::IsBind},
    ItemField{&ItemCfg::CanUse},
    ItemField{&ItemCfg::CanTurn},
    ItemField{&ItemCfg::CanDestroy},
    ItemField{&ItemCfg::CanDepot},
    ItemField{&ItemCfg::CanPush},
    ItemField{&ItemCfg::BagShow},
    ItemField{&ItemCfg::StackMax},
    ItemField{&ItemCfg::Script},
    ItemField{&ItemCfg::Desp},
    ItemField{&ItemCfg::Source},
};

struct CodeName {
    int code;
    const char* name;
};

// The codes have gaps: 22 is followed by 26, so 23 to 25 give no name.
const CodeName kEquipTypeNames[] = {
    {1, "武器"},       {2, "衣服"},       {3, "头盔"},      {4, "项链"},      {5, "手镯"},       {6, "戒指"},
    {7, "腰带"},       {8, "鞋子"},       {9, "勋章"},      {10, "法宝1"},    {11, "麻痹特戒"},  {12, "反弹特戒"},
    {13, "复活特戒"},  {14, "神力特戒"},  {15, "永生劫刃"}, {16, "轮回号角"}, {17, "净世莲台"},  {18, "天元戮盘"},
    {19, "混沌宝玉"},  {20, "五行灵珠"},  {21, "上古法器"}, {22, "星座"},     {26, "本命法宝6"}, {27, "本命法宝7"},
    {28, "本命法宝8"}, {29, "本命法宝9"}, {101, "子鼠"},    {102, "丑牛"},    {103, "寅虎"},     {104, "卯兔"},
    {105, "辰龙"},     {106, "巳蛇"},     {107, "午马"},    {108, "未羊"},    {109, "申猴"},     {110, "酉鸡"},
    {111, "戌狗"},     {112, "亥猪"},     {201, "水瓶"},    {202, "双鱼"},    {203, "白羊"},     {204, "金牛"},
    {205, "狮子"},     {206, "处女"},     {207, "双子"},    {208, "巨蟹"},    {209, "天秤"},     {210, "天蝎"},
    {211, "射手"},     {212, "摩羯"},     {301, "麻痹"},    {302, "护身"},    {303, "复活"},     {304, "神力"},
};

// The code is compared as 64 bits, so a huge value cannot wrap into a match. The view points at a
// literal and stays valid.
std::optional<std::string_view> findName(const CodeName* begin, const CodeName* end, int64_t code) {
    for (auto it = begin; it != end; ++it)
        if (it->code == code)
            return std::string_view(it->name);
    return std::nullopt;
}

} // namespace

std::optional<ItemCfg> ItemCfg::fromValues(const ConfigValues& values) {
    return wirefields::fill(kItemFields, values);
}

namespace {
// Byte totals are raised and lowered by this figure, so it must give the same result for a record
// throughout its life; the records being const ensures that.
size_t bytesOf(const ItemCfg& c) {
    return sizeof(ItemCfg) + c.Name.size() + c.Script.size() + c.Desp.size() + c.Source.size();
}
} // namespace

// Two items may carry the same name, and the last one loaded owns it. The identity check keeps the
// entry when a different record has taken the name over.
void ItemConfigTable::dropName(const CfgPtr& rec) {
    auto n = _cfgsByName.find(rec->Name);
    if (n != _cfgsByName.end() && n->second == rec)
        _cfgsByName.erase(n);
}

void ItemConfigTable::LoadConfig(const ItemCfg& cfg) {
    auto rec = std::make_shared<const ItemCfg>(cfg);
    if (auto old = _cfgs.find(rec->Id); old != _cfgs.end()) {
        // A replaced record stays found by its old name; those names are capped on their own.
        _order.bytes -= bytesOf(*old->second);
        if (old->second->Name != rec->Name) {
            auto n = _cfgsByName.find(old->second->Name);
            // Only a record that still owns its old name needs a stale entry. With item 5 renamed
            // from A to B, B finds the new record and A still finds the old one until the stale
            // limit pushes it out.
            if (n != _cfgsByName.end() && n->second == old->second) {
                _staleBytes += bytesOf(*old->second);
                _stale.emplace_back(old->second->Name, old->second);
            }
        }
        // The id keeps its place in the load order, so a replacement does not make it younger.
        old->second = rec;
    } else {
        _cfgs.emplace(rec->Id, rec);
        _order.keys.push_back(rec->Id);
    }
    _order.bytes += bytesOf(*rec);
    _cfgsByName[rec->Name] = rec;
    size_t dropped = 0;
    // One record larger than the byte limit by itself empties the table, itself included.
    while (!_order.keys.empty() &&
           (_cfgs.size() > Const::CAP::itemCfgEntries || _order.bytes > Const::CAP::itemCfgBytes)) {
        auto it = _cfgs.find(_order.keys.front());
        _order.keys.pop_front();
        if (it == _cfgs.end())
            continue;
        _order.bytes -= bytesOf(*it->second);
        dropName(it->second);
        _cfgs.erase(it);
        ++dropped;
    }
    while (!_stale.empty() &&
           (_stale.size() > Const::CAP::itemCfgEntries / 4 || _staleBytes > Const::CAP::itemCfgBytes / 4)) {
        // Moved out before pop_front, so the record is still alive for bytesOf and dropName.
        auto [name, old] = std::move(_stale.front());
        _stale.pop_front();
        _staleBytes -= bytesOf(*old);
        dropName(old);
        ++dropped;
    }
    if (dropped)
        _capLog.dropped("ItemConfig", dropped, util::Dropped::Oldest);
}

const ItemCfg* ItemConfigTable::GetConfig(int64_t id) const {
    if (id < INT32_MIN || id > INT32_MAX)
        return nullptr;
    auto it = _cfgs.find(static_cast<int32_t>(id));
    return it == _cfgs.end() ? nullptr : it->second.get();
}

const ItemCfg* ItemConfigTable::GetConfigByName(std::string_view name) const {
    auto it = _cfgsByName.find(name);
    return it == _cfgsByName.end() ? nullptr : it->second.get();
}

// Records dropped or replaced since the last call stay listed until the next one or reset().
void ItemConfigTable::SetAllConfigsType() {
    _cfgstype.clear();
    // Items whose SellType or SellLevel is 0 or less are left out.
    for (const auto& [id, cfg] : _cfgs)
        if (cfg->SellType > 0 && cfg->SellLevel > 0)
            _cfgstype[cfg->SellType][cfg->SellLevel].push_back(cfg);
    for (auto& [type, levels] : _cfgstype)
        for (auto& [level, list] : levels)
            std::stable_sort(list.begin(), list.end(), [](const CfgPtr& a, const CfgPtr& b) { return a->Id < b->Id; });
}

const ItemConfigTable::LevelTable& ItemConfigTable::GetAllConfigsType(int64_t type) const {
    // An unknown type gives this shared empty table, so callers can iterate without a check.
    static const LevelTable empty;
    if (type < INT32_MIN || type > INT32_MAX)
        return empty;
    auto it = _cfgstype.find(static_cast<int32_t>(type));
    return it == _cfgstype.end() ? empty : it->second;
}

std::optional<std::string_view> ItemConfigTable::GetTypeName(int64_t kind) {
    static const CodeName names[] = {
        {Const::ITEM_TYPE_MONEY, "货币"},
        {Const::ITEM_TYPE_MATERIAL, "材料"},
        {Const::ITEM_TYPE_NORMAL, "道具"},
        {Const::ITEM_TYPE_EQUIP, "装备"},
        {Const::ITEM_TYPE_GEM, "宝石"},
        {Const::ITEM_TYPE_FASHION, "时装"},
        {Const::ITEM_TYPE_SHENGXIAO, "生肖"},
        {Const::ITEM_TYPE_CONSTELLATION, "星座"},
        {Const::TEM_TYPE_SPECIALRING, "特戒"},
        {Const::TEM_TYPE_FABAO, "法宝"},
        {Const::TEM_TYPE_SPECIALFABAO, "本命法宝"},
    };
    return findName(std::begin(names), std::end(names), kind);
}

std::optional<std::string_view> ItemConfigTable::GetEquipTypeName(int64_t code) {
    return findName(std::begin(kEquipTypeNames), std::end(kEquipTypeNames), code);
}

// Lists and byte counts are cleared together; a leftover count would make later loads drop records
// too early.
void ItemConfigTable::reset() {
    _cfgs.clear();
    _cfgsByName.clear();
    _cfgstype.clear();
    _order = {};
    _stale.clear();
    _staleBytes = 0;
}
