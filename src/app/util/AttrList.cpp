/*
 * Turns attribute keys and numbers into display text, in two ways that share one label table and
 * the four lower/upper pairs. For lists, clearup indexes the incoming entries by key and then
 * walks the table, so the table and not the data sets the order of the rows. For a change of
 * attributes, handleAttrChange builds the gain lines at once through attrGainLines, which removes
 * the handled keys from the caller's map, and announces them after a short wait that a newer
 * change can replace.
 */
#include "app/util/AttrList.h"

#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "host/Action.h"

#include <array>
#include <unordered_map>

namespace util {

namespace {

struct Range {
    std::string_view lower, upper, label;
};
// The position here is the slot number that rangeSlot returns and clearup uses for its ranges
// array, so it sets the order of the range rows, and the count must match the 4 there.
constexpr std::array<Range, 4> kRanges{{
    {"DC", "DCMax", "攻击"},
    {"MC", "MCMax", "法术"},
    {"SC", "SCMax", "道术"},
    {"AC", "ACMax", "防御"},
}};

// Either key of a pair gives the same slot: DC and DCMax both give 0, AC and ACMax both give 3.
// Other keys give nothing.
std::optional<size_t> rangeSlot(std::string_view key) {
    for (size_t i = 0; i < kRanges.size(); ++i)
        if (kRanges[i].lower == key || kRanges[i].upper == key)
            return i;
    return std::nullopt;
}

// The second table differs in four labels.
std::string_view newLabel(const AttrLabel& a) {
    if (a.key == "ReboundPer")
        return "伤害反弹";
    if (a.key == "ACNeglectedPer")
        return "忽视防御";
    if (a.key == "DCUpPer")
        return "攻击伤害";
    if (a.key == "DiamondRecycled")
        return "回收元宝加成";
    return a.label;
}

// Text that toNumber can't read, and values that are neither number nor text, count as 0, so the
// row is still shown.
double valueOf(const nlohmann::json& v) {
    if (v.is_number())
        return v.get<double>();
    if (v.is_string())
        return toNumber(v.get<std::string>()).value_or(0);
    return 0;
}

std::optional<std::vector<AttrRow>> clearup(const nlohmann::json& data, bool second) {
    // Null gives no list at all, while other data that is not an array gives an empty one, so
    // callers can tell the two apart.
    if (data.is_null())
        return std::nullopt;
    std::vector<AttrRow> rows;
    if (!data.is_array())
        return rows;
    std::unordered_map<std::string, double> values;
    for (const auto& entry : data) {
        if (!entry.is_array() || entry.empty() || !entry[0].is_string())
            continue;
        // A repeated key keeps its last value, and an entry with a key alone counts as 0.
        values[entry[0].get<std::string>()] = entry.size() > 1 ? valueOf(entry[1]) : 0;
    }
    std::array<std::optional<AttrRow>, 4> ranges;
    std::vector<AttrRow> others;
    for (const auto& a : BUffinfoConf()) {
        auto it = values.find(std::string(a.key));
        if (it == values.end())
            continue;
        // Whichever key of the pair comes up first builds the whole row and looks up both sides
        // itself; the other key then finds the slot taken. With DCMax alone the lower side reads
        // 0, and the second list, which shows that side only, reads just 0.
        if (auto slot = rangeSlot(a.key)) {
            if (ranges[*slot])
                continue;
            const Range& r = kRanges[*slot];
            auto side = [&](std::string_view k) {
                auto v = values.find(std::string(k));
                return v == values.end() ? std::string("0") : CurrencyTransition(v->second);
            };
            std::string text = second ? side(r.lower) : side(r.lower) + "-" + side(r.upper);
            ranges[*slot] = AttrRow{std::string(r.label) + ":", text};
        } else if (a.listPercent) {
            // Percent values are kept in hundredths of a percent: 250 becomes 2.5%.
            others.emplace_back(std::string(second ? newLabel(a) : a.label) + ":", numberText(it->second / 100) + "%");
        } else {
            others.emplace_back(std::string(second ? newLabel(a) : a.label) + ":", CurrencyTransition(it->second));
        }
    }
    for (auto& r : ranges)
        if (r)
            rows.push_back(std::move(*r));
    rows.insert(rows.end(), others.begin(), others.end());
    return rows;
}

} // namespace

const std::vector<AttrLabel>& BUffinfoConf() {
    // The order here is the order of the list rows and, within each pass, of the gain lines. The
    // two flags can differ: SlicingResist at 250 is not divided in a list but reads 2.5% as a
    // gain, while MovePer is divided in lists and not in gains.
    static const std::vector<AttrLabel> table{
        {"DC", "攻击下限", false, false},
        {"DCMax", "攻击上限", false, false},
        {"MC", "法术下限", false, false},
        {"MCMax", "法术上限", false, false},
        {"SC", "道术下限", false, false},
        {"SCMax", "道术上限", false, false},
        {"AC", "防御下限", false, false},
        {"ACMax", "防御上限", false, false},
        {"HpMax", "生命值", false, false},
        {"MpMax", "魔法值", false, false},
        {"Hit", "命中", false, false},
        {"Dodge", "闪避", false, false},
        {"Luck", "幸运", false, false},
        {"HpRecoverValue", "每秒回血", false, false},
        {"HpRecoverPer", "每秒回血比例", true, true},
        {"HpRecoverPerCD", "回血百分比CD", false, false},
        {"AtkSpeed", "攻速", false, false},
        {"MpRecoverValue", "每秒回蓝", false, false},
        {"MpRecoverPer", "每秒回蓝比例", true, true},
        {"MpRecoverPerCD", "每秒回蓝百分比CD", false, false},
        {"AttackTreatProb", "吸血概率", true, true},
        {"AttackTreatPres", "吸血系数", true, true},
        {"HitTreat", "刀刀吸血", false, false},
        {"Move", "移动速度", false, false},
        {"MovePer", "移动速度", true, false},
        {"RevivePro", "复活概率", true, true},
        {"ReviveCD", "复活时间", false, false},
        {"ReviveHp", "复活恢复血量", true, true},
        {"ProtectedPer", "护身比例", true, true},
        {"ReboundPro", "反弹概率", true, true},
        {"ReboundPer", "反弹系数", true, true},
        {"SmitePro", "暴击几率", true, true},
        {"SmitePer", "暴击伤害", true, true},
        {"SmiteResistPro", "抗暴几率", true, true},
        {"SmiteResistPer", "抗暴伤害", true, true},
        {"Slicing", "切割伤害", false, false},
        {"SlicingPer", "切割倍率", true, true},
        {"SlicingResist", "切割抗性", false, true},
        {"ExpUp", "经验倍率", true, true},
        {"PKIncrement", "PK增伤", true, true},
        {"PKReduce", "pk减伤", true, true},
        {"MonDamIncrement", "对怪增伤", true, true},
        {"MonDamReduce", "对怪减伤", true, true},
        {"ACNeglected", "忽视防御", false, true},
        {"ACNeglectedPer", "倍忽视防御", true, true},
        {"BurstRate", "爆率", true, true},
        {"HpUpPer", "体力", true, true},
        {"MpUpPer", "倍魔法值", true, true},
        {"DCUpPer", "倍攻", true, true},
        {"MCUpPer", "倍法", true, true},
        {"SCUpPer", "倍道", true, true},
        {"ACUpPer", "倍防", true, true},
        {"MACUpPer", "倍魔防", true, true},
        {"DiamondRecycled", "回收金币加成", true, true},
        {"ParalyticPro", "麻痹概率", true, true},
        {"ParalyticTime", "麻痹持续时间", true, false},
        {"ParalyticResistPro", "抗麻痹概率", true, true},
        {"DoubleDrop", "鞭尸2次概率", true, true},
        {"DoubleDropReduce", "鞭尸抗性", true, true},
        {"RealHurtPro", "绝对攻击概率", true, true},
        {"RealHurt", "真实伤害", false, false},
        {"RealHurtReduce", "真实伤害抵抗", false, false},
        {"SlicingAllProb", "群体切割概率", true, true},
        {"SlicingAllPres", "群体切割比例", true, true},
        {"ParryProb", "格挡概率", true, true},
        {"ParryPres", "格挡比例", true, true},
        {"BurstPlayerRate", "杀人爆率", true, true},
        {"BurstReduce", "死亡爆率降低", true, true},
        {"BreakReviveProb", "破复活几率", true, true},
        {"CiShaIncrement", "刺杀增伤", true, true},
        {"CiShaReduce", "刺杀减免", true, true},
        {"ZhuRiIncrement", "逐日增伤", true, true},
        {"ZhuRiReduce", "逐日减免", true, true},
        {"KaiTianIncrement", "开天增伤", true, true},
        {"KaiTianReduce", "开天减免", true, true},
        {"LieHuoIncrement", "烈火增伤", true, true},
        {"LieHuoReduce", "烈火减免", true, true},
    };
    return table;
}

// The pointer leads into the static table, so it stays valid and must not be deleted; an unknown
// key gives null.
const AttrLabel* findAttrLabel(std::string_view key) {
    for (const auto& a : BUffinfoConf())
        if (a.key == key)
            return &a;
    return nullptr;
}

std::optional<std::vector<AttrRow>> BUffAttclearup(const nlohmann::json& data) { return clearup(data, false); }
std::optional<std::vector<AttrRow>> NewBUffAttclearup(const nlohmann::json& data) { return clearup(data, true); }

std::vector<std::string> attrGainLines(std::map<std::string, double>& diff) {
    std::vector<std::string> lines;
    // Removes the key whatever its value, and reports a loss or a missing key as 0.
    auto take = [&](std::string_view key) {
        auto it = diff.find(std::string(key));
        if (it == diff.end())
            return 0.0;
        double v = it->second;
        diff.erase(it);
        return v > 0 ? v : 0.0;
    };
    for (const auto& r : kRanges) {
        // Both sides leave diff even when no line follows. The pair keys are in the label table
        // too, so left in place they would come up again as single lines in the last pass.
        double lo = take(r.lower), hi = take(r.upper);
        if (lo > 0 && hi > 0)
            lines.push_back("+" + std::string(r.label) + ":" + numberText(lo) + "-" + numberText(hi));
    }
    // The percent keys go before the plain ones and are erased once printed, otherwise the last
    // pass would print them again undivided. Losses stay in diff.
    for (const auto& a : BUffinfoConf()) {
        if (!a.gainPercent)
            continue;
        auto it = diff.find(std::string(a.key));
        if (it == diff.end() || !(it->second > 0))
            continue;
        lines.push_back("+" + std::string(a.label) + ":" + numberText(it->second / 100) + "%");
        diff.erase(it);
    }
    for (const auto& a : BUffinfoConf()) {
        auto it = diff.find(std::string(a.key));
        if (it == diff.end() || !(it->second > 0))
            continue;
        lines.push_back("+" + std::string(a.label) + ":" + numberText(it->second));
        diff.erase(it);
    }
    return lines;
}

void handleAttrChange(std::map<std::string, double>& diff, const AttrGainTarget& target) {
    // Without a live node diff is left untouched, as nothing has been taken from it yet.
    if (!target.infoPart || target.infoPart->isReleased())
        return;
    auto lines = attrGainLines(diff);
    // The stop comes before the new action starts and happens even when lines is empty, so a
    // change without gains also discards lines still waiting.
    target.infoPart->stopActionByTag(kAttrGainActionTag);
    auto announce = target.announce;
    auto wait = host::Sequence::create({host::DelayTime::create(0.2), host::CallFunc::create([lines, announce] {
                                            if (!announce)
                                                return;
                                            for (size_t i = 0; i < lines.size(); ++i)
                                                announce(lines[i], i == 0);
                                        })});
    wait->setTag(kAttrGainActionTag);
    target.infoPart->runAction(wait);
}

} // namespace util
