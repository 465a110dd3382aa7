// Attribute set registry: the attribute sets that item configurations point to, sent by the server as one list.
#pragma once
#include "app/config/ConfigValue.h"
#include "app/util/Capped.h"

#include <cstdint>
#include <map>
#include <optional>

// One attribute set, fields in wire order (80 values); only DC, DCMAX, Hp and Mp are 64-bit.
struct AttrCfg {
    int32_t Id = 0;
    int64_t DC = 0;
    int64_t DCMAX = 0;
    int32_t MC = 0;
    int32_t MCMAX = 0;
    int32_t SC = 0;
    int32_t SCMAX = 0;
    int32_t AC = 0;
    int32_t ACMAX = 0;
    int32_t MAC = 0;
    int32_t MACMAX = 0;
    int64_t Hp = 0;
    int64_t Mp = 0;
    int32_t Hit = 0;
    int32_t Dodge = 0;
    int32_t Luck = 0;
    int32_t HpRecoverValue = 0;
    int32_t HpRecoverPer = 0;
    int32_t HpRecoverPerCD = 0;
    int32_t AtkSpeed = 0;
    int32_t MpRecoverValue = 0;
    int32_t MpRecoverPer = 0;
    int32_t MpRecoverPerCD = 0;
    int32_t AttackTreatProb = 0;
    int32_t AttackTreatPres = 0;
    int32_t HitTreat = 0;
    int32_t Move = 0;
    int32_t MovePer = 0;
    int32_t RevivePro = 0;
    int32_t ReviveCD = 0;
    int32_t ReviveHp = 0;
    int32_t ProtectedPer = 0;
    int32_t ReboundPro = 0;
    int32_t ReboundPer = 0;
    int32_t SmitePro = 0;
    int32_t SmitePer = 0;
    int32_t SmiteResistPro = 0;
    int32_t SmiteResistPer = 0;
    int32_t Slicing = 0;
    int32_t SlicingPer = 0;
    int32_t SlicingResist = 0;
    int32_t ExpUp = 0;
    int32_t PKIncrement = 0;
    int32_t PKReduce = 0;
    int32_t MonDamIncrement = 0;
    int32_t MonDamReduce = 0;
    int32_t ACNeglected = 0;
    int32_t ACNeglectedPer = 0;
    int32_t BurstRate = 0;
    int32_t HpUpPer = 0;
    int32_t MpUpPer = 0;
    int32_t DCUpPer = 0;
    int32_t MCUpPer = 0;
    int32_t SCUpPer = 0;
    int32_t ACUpPer = 0;
    int32_t MACUpPer = 0;
    int32_t DiamondRecycled = 0;
    int32_t ParalyticPro = 0;
    int32_t ParalyticTime = 0;
    int32_t ParalyticResistPro = 0;
    int32_t DoubleDrop = 0;
    int32_t DoubleDropReduce = 0;
    int32_t RealHurtPro = 0;
    int32_t RealHurt = 0;
    int32_t RealHurtReduce = 0;
    int32_t SlicingAllProb = 0;
    int32_t SlicingAllPres = 0;
    int32_t ParryProb = 0;
    int32_t ParryPres = 0;
    int32_t BurstPlayerRate = 0;
    int32_t BurstReduce = 0;
    int32_t BreakReviveProb = 0;
    int32_t CiShaIncrement = 0;
    int32_t CiShaReduce = 0;
    int32_t ZhuRiIncrement = 0;
    int32_t ZhuRiReduce = 0;
    int32_t KaiTianIncrement = 0;
    int32_t KaiTianReduce = 0;
    int32_t LieHuoIncrement = 0;
    int32_t LieHuoReduce = 0;

    static constexpr size_t kWireValues = 80;
    // The record from one decoded run of 80 values; nothing when the count or a value's kind does not fit.
    static std::optional<AttrCfg> fromValues(const ConfigValues& values);
};

class AttrConfigTable {
public:
    void LoadConfig(const AttrCfg& cfg);
    const AttrCfg* GetConfig(int64_t id) const;
    void reset() {
        _cfgs.clear();
        _order = {};
    }

private:
    std::map<int32_t, AttrCfg> _cfgs;
    // Load order, so that the oldest records go at the cap.
    util::TableOrder<int32_t> _order;
    util::CapLog _capLog;
};

extern AttrConfigTable AttrConfig;
