// The in-game scene controller: builds the main screen when the native game scene is entered and
// tears it down when it is left, runs the frame loop, watches the connection and reconnects,
// draws the target frames and boss bars, answers the native core's actor callbacks and shows the
// automatic-action badges and bars, the damage numbers and the short scene effects. Its engine
// callbacks are registered by name at module load.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Scene.h"
#include "host/Widget.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LayerPanel;
class UILoadingBar;
namespace core {
class PixesGhost;
}
namespace mainrole {
struct MainRoleState;
struct AimGhost;
} // namespace mainrole

// The main role as the scene uses it, until its module installs every operation. An empty link
// does nothing (a query reads as none).
struct SceneMainRoleLinks {
    std::function<void()> update;                            // per-frame work
    std::function<void(bool isDead)> initVar;                // reset
    std::function<int64_t()> getAimGhostID;                  // 0: none
    std::function<void(int64_t id)> setAimGhostID;           // 0 clears
    std::function<double(int64_t ghostId)> getGhostDistance; // tiles, -1 without the ghost
    std::function<void(const std::string& mapId, int x, int y, int flag)> startAutoMoveToMap;
    std::function<mainrole::MainRoleState*()> state; // the flags the scene reads and writes
    // What a tap on the map asks of the main role.
    std::function<void(std::optional<int> skill)> quickAttack;
    std::function<void(int skill)> startCastSkill;
    std::function<int()> checkDefaultSkillAttack;
    std::function<void(int skill, int64_t x, int64_t y)> pushGridSkillWait;
    std::function<void()> stopAutoFight;
    std::function<void()> stopAutoDart;
};

class UISceneGameObject {
public:
    // Timed-action tags of the scene node (each job stops only its own).
    static constexpr int kPingTag = 0x5350;
    static constexpr int kChainTag = 0x5351;
    static constexpr int kSpinTag = 0x5352;
    static constexpr int kPongTag = 0x5353; // cResPing's watchdog
    static constexpr int kBlinkTag = 0x5354;
    static constexpr int kStepTag = 0x5355;
    static constexpr int kOfflineTag = 0x5360; // the offline-play countdown
    static constexpr int kShakeTag = 0x5356;

    // --- the main screen, reached by other modules through these fields
    host::WidgetPtr m_ltPartUI, m_rtPartUI, m_rbPartUI, m_lcPartUI, m_lbPartUI, m_tcPartUI, m_cbPartUI, InfoPart,
        uiWanfaTips;
    host::NodePtr m_layerGuide, m_LayerRockerRunning, m_layerRocker, m_layerTips, m_layerTouch, m_layerAlert,
        m_tipsManager, m_layerVoice;
    std::shared_ptr<LayerPanel> m_LayerPanel;

    SceneMainRoleLinks mainRole;

    // The way in from the loading and reconnect scenes: a new native game scene replaces the
    // running scene (its entry runs scene_game_enter); returns it.
    static host::ScenePtr enterGameScene();

    // The scene state record shared by the scene's operations.
    struct BossBars {
        int64_t boss_zuida = 0, boss_zuidanummr = 9, boss_timeRemainnum = 1, boss_before = 0, boss_deductxl = 0,
                boss_zuidanum = 0, boss_schedule = 0;
    };
    struct State {
        host::NodePtr scene, destlayer, alivelayer;
        int tick = 0;
        std::optional<int64_t> t;
        int64_t showTargetID = 0;
        int64_t lastAttackTime = 0;
        std::optional<int> ghostType;
        std::optional<int64_t> selectOth; // selectTab.oth
        std::optional<int64_t> selectNpc; // selectTab.npc
        std::vector<int64_t> nearbyGhosts, mAutoSelectedGhosts;
        std::optional<int> attackTargetType;
        std::vector<host::NodePtr> clickAnim;
        bool touchMap = false;
        bool isRunningAction = false;
        host::WidgetPtr uiPlayer, uiPlayernew, uimonsternew;
        std::shared_ptr<UILoadingBar> LBPart_hp, LBPart_hp1, monsterBar;
        int64_t shownMonsterID = 0;
        BossBars boss;
        host::NodePtr autoActionWidget, autoActionSprite;
        std::optional<int> curAcitonId;
        host::NodePtr cruiseProgressMainBg, imgTaskTips, directFlyWidget;
        std::optional<nlohmann::json> directFlyId; // the fly id of the last offer
    };
    const State& record() const { return m_st; }
    State& record() { return m_st; }

    // --- module load: fresh record, engine callbacks registered by name
    void loadModule();
    // Unregisters the callbacks (tests, full restart).
    void unloadModule();

    // --- entry and exit
    void initVar();
    void scene_game_enter(const host::NodePtr& scene);
    void scene_game_exit(const host::NodePtr& scene);
    void setMainUIVisible(bool visible);
    void handleMainUIVisible(const NotifyEvent* event);
    void handleShowPlot(const NotifyEvent* event);
    // The widget named `node` under the root named `root` (see the entry rules), or nothing.
    host::NodePtr getGuideWidget(const nlohmann::json& param, const std::string& label = {});
    // Every entry of the two settings pages stored again (absent: on unless hidden).
    static void applySettingsPresets();

    // --- frame loop and connection
    void game_scene_update(double dt);
    void onSocketError(const NotifyEvent* event = nullptr);
    void onConnect(const NotifyEvent* event = nullptr);
    void onPlatformLogout(const NotifyEvent* event = nullptr);
    void pong(const NotifyEvent* event = nullptr);
    void setGameScale(double val);
    void application_did_enter_background(int64_t time);
    void application_will_enter_foreground(int64_t time);

    // --- target frames and boss bars
    void showUIPlayer(int64_t ghostId);
    void hideUIPlayer();
    void freshHP();
    void boss_xuetiao();
    void updateMonsterOwner(const NotifyEvent* event = nullptr);
    void updatepos();
    void handleHPMPChange(const NotifyEvent* event = nullptr);
    static int getCurHpIndex(int64_t hp, int64_t hpPerBar, int64_t bars);
    // The bar colours by index.
    static const std::string& colorlist(int index);

    // --- actor callbacks
    void ghost_map_meet(int64_t id);
    void ghost_map_bye(int64_t id);
    void after_add_net_ghost(int64_t id);
    static void ghost_settings(int64_t id);
    void select_some_one(int64_t flag, const std::shared_ptr<core::PixesGhost>& actor);
    void showDartHalo(int64_t kind, const std::shared_ptr<core::PixesGhost>& actor);
    void updatePkEnable(const NotifyEvent* event = nullptr);

    // --- badges and bars
    void mainrole_auto_move(int64_t state, int64_t x, int64_t y);
    void showAutoActionAnima(int effectId);
    void hideAutoActionAnima(int effectId);
    void showCruiseProgress(double seconds, std::function<void()> done);
    void hideCruiseProgress();
    // The cruise label for a fill share (0..1).
    static std::string cruiseLabel(double share);
    void onShowProgressbar(const NotifyEvent& event);
    void onHideProgressbar(const NotifyEvent* event = nullptr);
    void showTaskActionAnima(int effectId);
    void onSwitchTaskAnim(const NotifyEvent& event);
    void showTaskTips(const NotifyEvent& event);
    void onKeyboard(const NotifyEvent*) {}

    // --- map touch and target choice (screen points; map points are in the destination layer)
    // True when a ghost under the point took the tap.
    bool handleGhostsTouched(host::Vec2 screen);
    void handleGridSkillTouched(host::Vec2 screen);
    void startAutoMoveToPos(host::Vec2 screen);
    // EVENT_MAP_TOUCHED with `pos` {x, y}: a walk there and a click marker.
    void handleMapTouched(const NotifyEvent& event);
    void addClickAnim(host::Vec2 mapPoint);
    void findingTouchStart(host::Vec2 screen);
    void findingTouchMove(host::Vec2 screen);
    void findingTouchEnd(host::Vec2 screen);
    // EVENT_HANDLE_CHG_AVA with an optional `targetType`: the next nearby target of that kind.
    void handleAutoChangeAim(const NotifyEvent& event);
    // The screen point of the centre of the character's tile, or nothing.
    std::optional<host::Vec2> get_mainrole_pixespos() const;
    // The attackable monsters or players near the character, best first: nearer, then lower HP,
    // then lower id; one on the character's own tile after every other. Empty for other kinds.
    static std::vector<mainrole::AimGhost> getAimGhosts(int kind, int attackMode);
    // The engine's hit-test questions about the two statues drawn by shape.
    static bool check_touch_pos(int64_t kind, int64_t cloth);
    static bool handleTouchPixels(int64_t cloth, double x, double y);
    static constexpr size_t kMaxClickMarkers = 3;

    // --- server pushes that belong to no screen
    void handlePanelData(const NotifyEvent& event);
    // Fills the boss box's six drop slots from the decoded push record.
    void setBossDropShow(const nlohmann::json& data);
    static constexpr double kOfflineSeconds = 60;
    // --- damage numbers and scene effects
    // The number kinds of show_hp_mp_change.
    enum DamageEffectKind : int {
        DAMAGE_EFFECT_DAMAGE = 0,
        DAMAGE_EFFECT_QIEGE = 1,
        DAMAGE_EFFECT_BAOJI = 2,
        DAMAGE_EFFECT_REALHURT = 3,
        DAMAGE_EFFECT_PARRY = 4,
        DAMAGE_EFFECT_MISS = 5,
        DAMAGE_EFFECT_FANTAN = 6,
        DAMAGE_EFFECT_HUIFU = 7,
        DAMAGE_EFFECT_HUIFUPERCENT = 8,
        DAMAGE_EFFECT_XIXUE = 9,
        DAMAGE_EFFECT_MABI = 10,
        DAMAGE_EFFECT_GLOVE = 11,
        DAMAGE_EFFECT_FATE_SWORD = 12,
        DAMAGE_EFFECT_SELF_DAMAGE = 13,
    };
    // How one kind of number looks and moves.
    struct DamageEffect {
        std::optional<int> titleEffect; // effect id of group EFFECT
        std::string titlePicture;       // texture file; "" none
        std::string font;               // bitmap font; "": no number, only the title
        float diff = 0;                 // the title's right edge inside the label
        float scale = 1;
        host::Vec2 start, motion; // pixels from the sprite's position; travelled in the rise
    };
    using DamageEffectMap = std::map<int, DamageEffect>;
    static const DamageEffectMap& PlayerDamageEffectMap(); // players and the own character
    static const DamageEffectMap& MonsterDamageEffectMap();
    // The picture stem of a buff that flies to the buff button, or nothing.
    static std::optional<std::string_view> buffStem(int64_t buffId);
    // The hidden wait of a floating number in seconds: the native delay / 1500, held within 0 and 5.
    static double floatDelay(double delay);

    void show_hp_mp_change(int64_t id, int64_t hp, int64_t mp, double delay, int64_t kind);
    // Damage numbers float in a layer of the scene above the HUD parts and below the screens; it
    // follows the map's camera and zoom, so a number stays over its actor. Without a running game
    // scene over the actor's map the numbers go to the actor's own layer.
    static constexpr int kDamageLayerZ = 20;
    static constexpr const char* kDamageLayerName = "damage_layer";
    // Lays the damage layer over the current map's actor layer; the frame loop calls it.
    void syncDamageLayer();
    void handleBuffGotAnimation(const NotifyEvent* event);
    void handleTaskFly(const NotifyEvent* event);
    void onShakeScene(const NotifyEvent* event = nullptr);

private:
    // The visible size of the screen.
    static host::Size screenSize();
    void registerTouchCallbacks();
    static void unregisterTouchCallbacks();
    bool selectable(int64_t id) const;
    void runBuildChain();
    void buildPart(host::WidgetPtr& field, const char* layout, const char* module, int z);
    void buildLayer(host::NodePtr& field, const char* module, int z);
    void buildTargetFrames();
    void sendEntryRequests();
    void subscribeListeners();
    void clearFields();
    void startBossStepping();
    void loadEffects();
    void unloadEffects();
    host::NodePtr overlay();
    // The damage layer over the actor layer of an actor's sprite, made on first use; nothing when
    // the sprite is not on the current map of the running game scene.
    host::NodePtr damageLayerFor(const host::NodePtr& sprite);
    State m_st;
};

inline UISceneGameObject UISceneGame;
