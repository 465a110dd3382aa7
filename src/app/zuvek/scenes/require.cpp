/*
 * Puts the game's modules back to their starting state by walking a fixed table of module names
 * and reset functions. The login scene runs the whole table on entry through runReloadList, while
 * reload handles a single module by name. Entries run in table order, and the main role's
 * variables are initialised last, through a hook in game.
 */
#include "app/zuvek/scenes/require.h"

#include "app/PlayAudio.h"
#include "app/config/AttrConfig.h"
#include "app/config/ItemConfig.h"
#include "app/layers/LayerAlert.h"
#include "app/layers/LayerLoading.h"
#include "app/tips/UITipsManager.h"
#include "app/ui/UIBasicFunc.h"
#include "app/ui/UIBottomTipManager.h"
#include "app/ui/UIInfoPart.h"
#include "app/ui/UILeftBottom.h"
#include "app/ui/UILeftCenter.h"
#include "app/ui/UINewsManager.h"
#include "app/ui/UIRightBottom.h"
#include "app/ui/UIScrollFight.h"
#include "app/ui/UISkillModel.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/scenes/login.h"
#include "app/zuvek/scenes/waiting.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "host/Log.h"

#include <algorithm>
#include <string>

namespace {

// Modules whose whole content is fixed at compile time (id tables, event names, widget classes
// without module state): a fresh load equals the one there is.
void noModuleState() {}

// The socket callbacks are attached after the reload, so that they belong to the reloaded client.
void resetNetClient() {
    NetClient.reload();
    NetClient.attachSocketCallbacks();
}
void resetPlayAudio() {
    PlayAudio::reset();
}
void resetLeftBottom() {
    UILeftBottom::reset();
}
void resetLeftCenter() {
    UILeftCenter::reset();
}
void resetScrollFight() {
    UIScrollFight::clearData();
}
// state() gives a reference, so assigning a default State resets all its fields at once, including
// ones added later.
void resetLayerLoading() {
    LayerLoading::state() = LayerLoading::State{};
}
void resetTipsManager() {
    UITipsManager::reset();
}
void resetInfoPart() {
    UIInfoPart::reset();
}
void resetNewsManager() {
    UINewsManager::reset();
}
void resetRightBottom() {
    UIRightBottom::reset();
}
void resetSkillModel() {
    UISkillModel::reset();
}
void resetBasicFunc() {
    UIBasicFunc::reset();
}
void resetBottomTipManager() {
    UIBottomTipManager::reset();
}
void resetLayerAlert() {
    LayerAlert::state() = LayerAlert::State{};
}
// Calls reloadModule rather than loadModule, which would return at once because the module is
// already loaded by then.
void resetLoginModule() {
    SceneLogin::reloadModule();
}
void resetSceneGame() {
    UISceneGame.loadModule();
}
// Covers both config tables under the single entry "src/app/config/init".
void resetConfigInit() {
    ItemConfig.reset();
    AttrConfig.reset();
}

// The two kinds of entry without real work differ. With noModuleState a module counts as reloaded
// and reload returns true; with nullptr it counts as missing, is skipped, and reload returns
// false. The order matters to whoever adds an entry: the NetClient reset, for one, runs before the
// login entry resets the session variables.
constexpr ReloadEntry kList[] = {
    {"src/app/ui/UICenterBottom", nullptr},
    {"src/app/NetProtocol", noModuleState},
    {"src/app/zuvek/NetClient", resetNetClient},
    {"src/app/Notify", noModuleState},
    {"src/app/ui/UIRedPoint", noModuleState},
    {"src/app/PlayAudio", resetPlayAudio},
    {"src/app/FileList", noModuleState},
    {"src/app/zuvek/ui/UISceneGame", resetSceneGame},
    {"src/app/ui/UILeftTop", nullptr},
    {"src/app/ui/UILeftBottom", resetLeftBottom},
    {"src/app/ui/UILeftCenter", resetLeftCenter},
    {"src/app/ui/UIRightBottom", resetRightBottom},
    {"src/app/ui/UIRightTop", nullptr},
    {"src/app/ui/UITopCenter", nullptr},
    {"src/app/ui/UIAnimation", noModuleState},
    {"src/app/ui/UIInfoPart", resetInfoPart},
    {"src/app/ui/UIAttackModel", nullptr},
    {"src/app/ui/UISkillModel", resetSkillModel},
    {"src/app/ui/UIPropModel", nullptr},
    {"src/app/ui/UIBasicFunc", resetBasicFunc},
    {"src/app/ui/UIMiniMap", nullptr},
    {"src/app/ui/UITaskModel", nullptr},
    {"src/app/ui/UIUsageTip", nullptr},
    {"src/app/ui/UIQuickSuccession", nullptr},
    {"src/app/ui/UIRedDot", nullptr},
    {"src/app/ui/UIFuncPreview", nullptr},
    {"src/app/ui/UIWanfaTips", nullptr},
    {"src/app/ui/UIRecycleView", noModuleState},
    {"src/app/ui/UIAsyncPageView", noModuleState},
    {"src/app/ui/UIExtendModel", nullptr},
    {"src/app/ui/UINewsManager", resetNewsManager},
    {"src/app/ui/UIPixesGhost", noModuleState},
    {"src/app/ui/UIItem", nullptr},
    {"src/app/ui/UIList", noModuleState},
    {"src/app/ui/UIBottomTipManager", resetBottomTipManager},
    {"src/app/ui/UIRichLabel", noModuleState},
    {"src/app/ui/AlertCheckbox", noModuleState},
    {"src/app/ui/UILoadingBar", noModuleState},
    {"src/app/ui/UIScrollFight", resetScrollFight},
    {"src/app/MainRole", nullptr},
    {"src/app/battle/skillFrameRate", nullptr},
    {"src/app/layers/LayerBattle", nullptr},
    {"src/app/mixData", nullptr},
    {"src/app/manager/HttpManager", nullptr},
    {"src/app/ui/UIProgressBar", noModuleState},
    {"src/app/ui/UIAlertAttrPlus", noModuleState},
    {"src/app/ui/UITableView", noModuleState},
    {"src/app/ui/UITab", noModuleState},
    {"src/app/tips/UITipsManager", resetTipsManager},
    {"src/app/layers/LayerTips", nullptr},
    {"src/app/layers/LayerTouch", nullptr},
    {"src/app/layers/LayerVoice", nullptr},
    {"src/app/ui/UITips", nullptr},
    {"src/app/scenes/SceneLoading", noModuleState},
    {"src/app/zuvek/scenes/waiting", waitingmodule::load},
    {"src/app/scenes/SceneKuaFu", noModuleState},
    {"src/app/zuvek/scenes/SceneNewCreateRole", noModuleState},
    {"src/app/zuvek/scenes/createrole", nullptr},
    {"src/app/zuvek/scenes/selectrole", nullptr},
    {"src/app/zuvek/scenes/login", resetLoginModule},
    {"src/app/zuvek/scenes/notice", noModuleState},
    {"src/app/zuvek/scenes/selectserver", noModuleState},
    {"src/app/layers/LayerAlert", resetLayerAlert},
    {"src/app/layers/LayerRocker", nullptr},
    {"src/app/layers/LayerRockerRunning", nullptr},
    {"src/app/layers/LayerGuide", nullptr},
    {"src/app/layers/LayerLoading", resetLayerLoading},
    {"src/app/util", noModuleState},
    {"src/app/config/init", resetConfigInit},
};
// Pins the length of the table, so adding or removing an entry does not compile until this number
// is changed too.
static_assert(std::size(kList) == 69);

// The cross-server scene class keeps its first binding for the run.
constexpr std::string_view kLoadedOnce = "src/app/scenes/SceneKuaFu";

// Accepts dotted module names as well: "src.app.Notify" becomes "src/app/Notify". A name written
// with slashes and no dots passes through unchanged.
std::string asPath(std::string_view name) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '.', '/');
    return path;
}

// Set by the first full run and kept for the process, until forgetLoadedOnce clears it.
bool g_kuaFuLoaded = false;

} // namespace

std::span<const ReloadEntry> reloadList() {
    return kList;
}

// Returns true only if a reset function was found and run; an unknown name and an entry with
// nullptr both give false. It does not look at the loaded-once flag, so naming that module here
// runs its reset again.
bool reload(std::string_view moduleName) {
    const std::string path = asPath(moduleName);
    for (const ReloadEntry& e : kList) {
        if (e.module != path)
            continue;
        if (!e.reset)
            return false;
        e.reset();
        return true;
    }
    return false;
}

// onStep, when given, is told each module's name just before its reset and finally
// "MainRole.initVar". Skipped and missing modules are not reported to it.
void runReloadList(const std::function<void(std::string_view)>& onStep) {
    int missing = 0;
    for (const ReloadEntry& e : kList) {
        // The first run marks this module and resets it like the others; later runs pass over it.
        // The flag is set only if there is a reset function, so a nullptr entry would be counted
        // as missing on each run.
        if (e.module == kLoadedOnce) {
            if (g_kuaFuLoaded)
                continue;
            if (e.reset)
                g_kuaFuLoaded = true;
        }
        if (!e.reset) {
            ++missing;
            continue;
        }
        if (onStep)
            onStep(e.module);
        e.reset();
    }
    // The missing modules are summed up in one log line instead of one line each.
    if (missing > 0)
        host::logDetail("module reload: " + std::to_string(missing) + " of " + std::to_string(std::size(kList)) +
                        " modules not built yet");
    // This step is reported even when the hook below is empty. It comes after the loop so that the
    // main role's variables are set on top of modules already reset.
    if (onStep)
        onStep("MainRole.initVar");
    if (game::hooks.mainRoleInitVar)
        game::hooks.mainRoleInitVar();
}

// Lets the next runReloadList treat the loaded-once module as new.
void forgetLoadedOnce() {
    g_kuaFuLoaded = false;
}
