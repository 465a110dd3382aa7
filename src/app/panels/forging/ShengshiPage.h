// The combine page of the creation-god screen: the player puts a main piece (never combined) into
// the main slot; the server names the parts that fit it and the ingot cost ("updateShengshi"); of
// the fitting parts in the bag the page takes the one of the highest item type, shows it and the
// preview of the result, and the combine button asks for the combination. "dazaoSucess" plays the
// result effect and empties the three slots. The choice lives in PanelDaZao::Choice and is
// forgotten with the page.
#pragma once
#include "app/panels/base/ResultEffect.h"
#include "app/panels/forging/ForgeScreen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PanelDaZao;

class ShengshiPage : public ForgeScreen::Page {
public:
    static constexpr const char* kLayout = "uilayout/PanelDaZao_Shengshi.uif";
    static constexpr const char* kPicture = "needload/img_shengshi.jpg";
    static constexpr int kCombineEffect = 60050;
    static constexpr host::Vec2 kEffectAt{300, 450};
    static constexpr const char* kCombined = "当前装备已经打造过，无法继续打造！";
    static constexpr const char* kNoPiece = "当前没有可打造的装备！";
    static constexpr const char* kNoPart = "当前缺少可打造材料！";

    // Null when the layout cannot be loaded.
    static std::unique_ptr<ForgeScreen::Page> make(PanelDaZao& screen);
    // The lines the help picture shows while it is held.
    static std::vector<std::string> helpLines();

    ShengshiPage(PanelDaZao& screen, host::WidgetPtr root);

    void init() override;
    bool lists(const NetItem& item) const override;
    void choose(int32_t pos) override { changeShengShiEquip(pos); }
    void onPush(const std::string& cmd, const nlohmann::json& body) override;
    void removed() override;

    // Puts the piece at pos into the main slot and asks what fits it; a combined piece gives the
    // notice instead, a position without an item does nothing.
    void changeShengShiEquip(int32_t pos);
    // The combine record (its fields stand at the top of the push): the cost, the part and the
    // preview.
    void updateShengshi(const nlohmann::json& data);
    // The combine button's action.
    void startShengshi();
    // The result: the effect, then the three slots empty and the cost "0".
    void successAnimate(int64_t effectId);
    host::SpritePtr effectHolder() const { return m_effect.holder(); }

private:
    PanelDaZao& m_dazao;
    ResultEffect m_effect{kEffectAt};
};
