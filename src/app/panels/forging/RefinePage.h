// The refining page of the refining screen: the piece in the refining slot, its stars and chance
// bar, the stone and gold costs, its seven refined rows with a lock each, the two ingot switches,
// the lock reset, the refine button and the result effect. It lists worn pieces below kLevelBound
// and the bag pieces of PanelDuanZaomy::bagLists.
#pragma once
#include "app/panels/base/ResultEffect.h"
#include "app/panels/forging/ForgeScreen.h"
#include "app/panels/forging/PanelDuanZaomy.h"

#include <memory>
#include <string>
#include <vector>

class RefinePage : public ForgeScreen::Page {
public:
    static constexpr const char* kLayout = "uilayout/PanelDuanZaomy_qiangHua.uif";
    static constexpr int32_t kLevelBound = 21;
    // From this many stars the piece is at its top: nothing more to refine.
    static constexpr int kTopLevel = 8;
    static constexpr int kStars = 7;
    static constexpr int kRows = RefineLocks::kRows;
    static constexpr int kSucceedEffect = 60015;
    static constexpr host::Vec2 kEffectAt{278, 490};
    static constexpr int kStoneEffect = 34048;
    static constexpr host::Vec2 kStoneEffectAt{28, 318};
    // The second material whose tips icon2 opens.
    static constexpr int32_t kSecondMaterial = 13500022;
    static constexpr const char* kNoPiece = "<font color='#30ff00'>请先放入需要精炼的装备";
    static constexpr const char* kLockReset = "<font color='#30ff00'>精炼加锁已重置，请重新选择！";
    static constexpr const char* kResetOpens = "main_xilian";

    // Null when the layout cannot be loaded.
    static std::unique_ptr<ForgeScreen::Page> make(ForgeScreen& screen, std::shared_ptr<RefineLocks> locks);
    // The notice of a lock asked for while kMax rows are locked.
    static std::string lockLimitNotice();
    // The lines the help control shows while it is held.
    static std::vector<std::string> helpLines();

    RefinePage(ForgeScreen& screen, host::WidgetPtr root, std::shared_ptr<RefineLocks> locks);

    void init() override;
    void shown() override;
    bool lists(const NetItem& item) const override;
    void choose(int32_t pos) override { changQiangHuaEquip(pos); }
    void onPush(const std::string& cmd, const nlohmann::json& body) override;
    void removed() override;

    void changQiangHuaEquip(int32_t pos);
    void updateQiangHua(const nlohmann::json& record);
    // The refine button's action.
    void startQiangHua();
    // Lock row (1..7) toggles, within the limit.
    void toggleLock(int row);
    // Clears every lock, opens the re-roll screen and says so.
    void resetLocks();
    void successAnimate(int64_t effectId);
    // The result effect's holder while it plays.
    host::SpritePtr effectHolder() const { return m_effect.holder(); }

private:
    void toggle(bool ForgeScreen::Data::*flag, const std::string& button);
    void clearLocks();
    void drawLocks();

    std::shared_ptr<RefineLocks> m_locks;
    ResultEffect m_effect{kEffectAt};
};
