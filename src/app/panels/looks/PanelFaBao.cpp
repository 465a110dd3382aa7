/*
 * Describes the treasure as data and hands it to the PanelCheng constructor; no behaviour is added
 * here. The member record goes into a track of twelve tiers, and both are function-local statics,
 * built on first use and shared by every instance of the panel.
 */
#include "app/panels/looks/PanelFaBao.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const StarUpScreen::Member& faBaoMember() {
    static const StarUpScreen::Member m = [] {
        StarUpScreen::Member r;
        r.module = "PanelFaBao";
        r.path = "gui.PanelFaBao.handlePanelData";
        r.levelCmd = "updateFaBao";
        r.dataRequest = "reqFaBaoData";
        r.starUp = "reqFaBaoShenJi";
        r.material = "fabaosuipian";
        r.closesKey = PanelFaBao::kKey;
        r.ownedText = "拥有法宝石:";
        r.neededText = "本次升星消耗:";
        r.countSuffix = "个";
        r.fallback = {68991, "一阶法宝"};
        r.floorEffect = 50031;
        r.extra = StarUpScreen::StandingEffect{"fabaoEff", 50031};
        r.touchImage = "imgfabao";
        r.nameLabel = "labFbName";
        return r;
    }();
    return m;
}

constexpr int kFaBaoTiers = 12;

// Fills the three lists in step, so tier t sits at index t - 1 in each. Tier 1 gives look fb01 and
// preview 68991, tier 9 gives fb09 and 68999, and tier 10 starts the second run at 69810, which
// ends with 69812 for tier 12.
PanelCheng::Track faBaoTrack() {
    std::vector<std::string> looks, names;
    std::vector<StarUpScreen::EffectRecord> previews;
    // Records 1 to 9 run on from 68991; the last three from 69810.
    const int firstIds[] = {68991, 69810};
    for (int t = 1; t <= kFaBaoTiers; ++t) {
        char look[8];
        std::snprintf(look, sizeof look, "fb%02d", t);
        looks.emplace_back(look);
        names.push_back(std::to_string(t) + "阶法宝");
        const int id = t <= 9 ? firstIds[0] + t - 1 : firstIds[1] + t - 10;
        previews.push_back({id, std::to_string(t) + "阶"});
    }
    // The values are matched by position, so their order must follow Track. The lists are moved
    // out and must not be read afterwards.
    return PanelCheng::Track{
        faBaoMember(),
        PanelFaBao::kKey,
        kFaBaoTiers,
        std::move(looks),
        std::move(names),
        std::move(previews),
        "img_fabao_view",
        "imgfabao",
        "uilayout/PanelFaBao_buy.uif",
        "uilayout/PanelFaBao_biao.uif",
        "您没有当前法宝！",
        {"<font color=#E7BA52 size=18>法宝提升</font>",
         "<font color=#00ff00>1.法宝提升:</font>使用法宝石提升法宝可获得属性加成",
         "<font color=#00ff00>2.法宝装备:</font>法宝每一阶升满10星获得当前阶位法宝装备",
         "<font color=#00ff00>3.材料获取:</font>材料副本、BOSS爆出、购买",
         "<font color=#00ff00>4.法宝切换:</font>法宝切换界面可切换已拥有的法宝外观！"},
    };
}

} // namespace

const PanelCheng::Track& PanelFaBao::treasureTrack() {
    static const PanelCheng::Track t = faBaoTrack();
    return t;
}

PanelFaBao::PanelFaBao() : PanelCheng(treasureTrack()) {}
