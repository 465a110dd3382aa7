// The re-roll page of the re-roll screen: the piece put in, its present attribute lines, the range
// of each attribute on the next re-roll, the material and its count, the re-roll button (or the
// full mark once the piece cannot be re-rolled further) and the success effect. It lists worn
// pieces at any re-roll level and bag pieces below kBagLevelBound.
#pragma once
#include "app/panels/base/ResultEffect.h"
#include "app/panels/forging/PanelXiLian.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XiLianPage : public PanelXiLian::AttrPage {
public:
    static constexpr const char* kLayout = "uilayout/PanelXiLian_xilian.uif";
    static constexpr int16_t kBagLevelBound = 20;
    static constexpr int kLines = 9;
    static constexpr int kSucceedEffect = 60050;
    static constexpr host::Vec2 kEffectAt{292, 430};
    static constexpr const char* kNoPiece = "请先放入需要洗炼的装备";
    static constexpr const char* kNeverRolled = "还未洗练";

    // Null when the layout cannot be loaded or the screen is not the re-roll screen.
    static std::unique_ptr<ForgeScreen::Page> make(ForgeScreen& screen);
    static std::vector<std::string> helpLines();

    XiLianPage(PanelXiLian& screen, host::WidgetPtr root);

    void init() override;
    void shown() override;
    bool lists(const NetItem& item) const override;
    void choose(int32_t pos) override;
    void onPush(const std::string& cmd, const nlohmann::json& body) override;
    void removed() override;

    // The re-roll button's action.
    void startXiLian();
    void updateXiLian(const nlohmann::json& body);
    // The success effect's holder while it plays.
    host::SpritePtr effectHolder() const { return m_effect.holder(); }

private:
    ResultEffect m_effect{kEffectAt};
};
