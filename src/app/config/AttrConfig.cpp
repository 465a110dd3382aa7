/*
 * Turns decoded runs of 80 numbers into attribute sets and keeps them by id under a size cap.
 * fromValues builds a record from one run, LoadConfig stores it in the table, and GetConfig looks
 * it up by id. The global AttrConfig is the table that other code shares.
 */
#include "app/config/AttrConfig.h"

#include "app/Const.h"
#include "app/config/WireFields.h"

AttrConfigTable AttrConfig;

namespace {

using F = wirefields::Field<AttrCfg>;
// The position decides which value of the run lands in which field, so this list must not be
// sorted or regrouped. Swapping DC and DCMAX would still fill without an error, since both are
// 64-bit numbers, and leave the two values exchanged.
const std::array<F, AttrCfg::kWireValues> kAttrFields = {
    F{&AttrCfg::Id},
    F{&AttrCfg::DC},
    F{&AttrCfg::DCMAX},
    F{&AttrCfg::MC},
    F{&AttrCfg::MCMAX},
    F{&AttrCfg::SC},
    F{&AttrCfg::SCMAX},
    F{&AttrCfg::AC},
    F{&AttrCfg::ACMAX},
    F{&AttrCfg::MAC},
    F{&AttrCfg::MACMAX},
    F{&AttrCfg::Hp},
    F{&AttrCfg::Mp},
    F{&AttrCfg::Hit},
    F{&AttrCfg::Dodge},
    F{&AttrCfg::Luck},
    F{&AttrCfg::HpRecoverValue},
    F{&AttrCfg::HpRecoverPer},
    F{&AttrCfg::HpRecoverPerCD},
    F{&AttrCfg::AtkSpeed},
    F{&AttrCfg::MpRecoverValue},
    F{&AttrCfg::MpRecoverPer},
    F{&AttrCfg::MpRecoverPerCD},
    F{&AttrCfg::AttackTreatProb},
    F{&AttrCfg::AttackTreatPres},
    F{&AttrCfg::HitTreat},
    F{&AttrCfg::Move},
    F{&AttrCfg::MovePer},
    F{&AttrCfg::RevivePro},
    F{&AttrCfg::ReviveCD},
    F{&AttrCfg::ReviveHp},
    F{&AttrCfg::ProtectedPer},
    F{&AttrCfg::ReboundPro},
    F{&AttrCfg::ReboundPer},
    F{&AttrCfg::SmitePro},
    F{&AttrCfg::SmitePer},
    F{&AttrCfg::SmiteResistPro},
    F{&AttrCfg::SmiteResistPer},
    F{&AttrCfg::Slicing},
    F{&AttrCfg::SlicingPer},
    F{&AttrCfg::SlicingResist},
    F{&AttrCfg::ExpUp},
    F{&AttrCfg::PKIncrement},
    F{&AttrCfg::PKReduce},
    F{&AttrCfg::MonDamIncrement},
    F{&AttrCfg::MonDamReduce},
    F{&AttrCfg::ACNeglected},
    F{&AttrCfg::ACNeglectedPer},
    F{&AttrCfg::BurstRate},
    F{&AttrCfg::HpUpPer},
    F{&AttrCfg::MpUpPer},
    F{&AttrCfg::DCUpPer},
    F{&AttrCfg::MCUpPer},
    F{&AttrCfg::SCUpPer},
    F{&AttrCfg::ACUpPer},
    F{&AttrCfg::MACUpPer},
    F{&AttrCfg::DiamondRecycled},
    F{&AttrCfg::ParalyticPro},
    F{&AttrCfg::ParalyticTime},
    F{&AttrCfg::ParalyticResistPro},
    F{&AttrCfg::DoubleDrop},
    F{&AttrCfg::DoubleDropReduce},
    F{&AttrCfg::RealHurtPro},
    F{&AttrCfg::RealHurt},
    F{&AttrCfg::RealHurtReduce},
    F{&AttrCfg::SlicingAllProb},
    F{&AttrCfg::SlicingAllPres},
    F{&AttrCfg::ParryProb},
    F{&AttrCfg::ParryPres},
    F{&AttrCfg::BurstPlayerRate},
    F{&AttrCfg::BurstReduce},
    F{&AttrCfg::BreakReviveProb},
    F{&AttrCfg::CiShaIncrement},
    F{&AttrCfg::CiShaReduce},
    F{&AttrCfg::ZhuRiIncrement},
    F{&AttrCfg::ZhuRiReduce},
    F{&AttrCfg::KaiTianIncrement},
    F{&AttrCfg::KaiTianReduce},
    F{&AttrCfg::LieHuoIncrement},
    F{&AttrCfg::LieHuoReduce},
};

} // namespace

std::optional<AttrCfg> AttrCfg::fromValues(const ConfigValues& values) {
    return wirefields::fill(kAttrFields, values);
}

void AttrConfigTable::LoadConfig(const AttrCfg& cfg) {
    // Every record weighs the same, so the byte limit is just the entry limit times that size and
    // is not reached before it.
    util::putCapped(
        _cfgs, _order, cfg.Id, cfg, {Const::CAP::attrCfgEntries, Const::CAP::attrCfgEntries * sizeof(AttrCfg)},
        [](const AttrCfg&) { return sizeof(AttrCfg); }, _capLog, "AttrConfig");
}

// The pointer leads into the map: do not keep it across a LoadConfig, which may drop old records,
// or a reset().
const AttrCfg* AttrConfigTable::GetConfig(int64_t id) const {
    // Without this check the cast would wrap: id 4294967301 (2^32 + 5) would return the record of
    // id 5.
    if (id < INT32_MIN || id > INT32_MAX)
        return nullptr;
    auto it = _cfgs.find(static_cast<int32_t>(id));
    return it == _cfgs.end() ? nullptr : &it->second;
}
