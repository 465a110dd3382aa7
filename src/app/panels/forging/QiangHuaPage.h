// The strengthening page of the strengthening screen: the chosen piece, its stars and success bar,
// the stone and ingot costs, its present and next attribute lines, the strengthen button and the
// result effect. It lists pieces below kLevelBound.
#pragma once
#include "app/panels/base/ResultEffect.h"
#include "app/panels/forging/ForgeScreen.h"

#include <memory>
#include <string>
#include <vector>

class QiangHuaPage : public ForgeScreen::Page {
public:
    static constexpr const char* kLayout = "uilayout/PanelDuanZao_qiangHua.uif";
    static constexpr int32_t kLevelBound = 20;
    static constexpr int kMaxLevel = 30;
    static constexpr int kStars = 10;
    static constexpr int kValueLines = 3;
    static constexpr int kSucceedEffect = 60015, kFailedEffect = 65400;
    static constexpr host::Vec2 kEffectAt{278, 490};
    static constexpr int kStoneEffect = 34048;
    static constexpr host::Vec2 kStoneEffectAt{28, 318};

    // Null when the layout cannot be loaded.
    static std::unique_ptr<ForgeScreen::Page> make(ForgeScreen& screen);
    // The stars a level lights (0 to 10) and whether they take the yang pictures.
    static int litStars(int64_t level);
    static bool yangStars(int64_t level);
    // The lines the help label shows while it is held.
    static std::vector<std::string> helpLines();

    QiangHuaPage(ForgeScreen& screen, host::WidgetPtr root);

    void init() override;
    void shown() override;
    bool lists(const NetItem& item) const override;
    void choose(int32_t pos) override;
    void onPush(const std::string& cmd, const nlohmann::json& body) override;
    void removed() override;

    // The strengthen button's action.
    void startQiangHua();
    void updateQiangHua(const nlohmann::json& record);
    void successAnimate(int64_t effectId);
    // The result effect's holder while it plays.
    host::SpritePtr effectHolder() const { return m_effect.holder(); }

private:
    void toggle(bool ForgeScreen::Data::*flag, const std::string& button);
    void setValueLines(const std::string& prefix, const nlohmann::json* lines);

    ResultEffect m_effect{kEffectAt};
};
