#include "app/tips/UITipsManager.h"

#include "app/Notify.h"
#include "app/tips/TipsAchieveComplete.h"
#include "app/tips/TipsAddFriend.h"
#include "app/tips/TipsAlert.h"
#include "app/tips/TipsCompose.h"
#include "app/tips/TipsConfirm.h"
#include "app/tips/TipsCreateGuild.h"
#include "app/tips/TipsDefendResult.h"
#include "app/tips/TipsEnemyTrack.h"
#include "app/tips/TipsFly.h"
#include "app/tips/TipsFriendOperate.h"
#include "app/tips/TipsGotCallFriend.h"
#include "app/tips/TipsGuildMember.h"
#include "app/tips/TipsKingCityStamp.h"
#include "app/tips/TipsOpenFun.h"
#include "app/tips/TipsQuickBuy.h"
#include "app/tips/TipsRevenge.h"
#include "app/tips/TipsSendCallFriend.h"
#include "app/tips/TipsUseItem.h"
#include "app/tips/TipsWelcome.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILayoutNode.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "host/Director.h"
#include "host/Display.h"
#include "host/FileUtils.h"
#include "host/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

namespace UITipsManager {
namespace {

State g_state;

// The layout rows read in the current frame, by path: a burst of shows in one frame builds each
// tip from them instead of reading and parsing its file again. Another frame, search path or
// resource root reads anew, so a hot-updated file is seen from the next frame on.
struct FrameLayouts {
    uint64_t frame = 0;
    uint64_t generation = 0; // counts the renewals
    std::string resourceRoot;
    std::vector<std::string> searchPaths;
    std::map<std::string, std::vector<UILayoutNode>, std::less<>> rows;
    // Roots of refillable tips built from these rows and pushed aside since, off the layer, by
    // path: a later show of the same layout in the frame fills one again.
    std::map<std::string, host::WidgetPtr, std::less<>> kept;
};
FrameLayouts g_layouts;

void releaseKept() {
    for (auto& [path, root] : g_layouts.kept)
        if (root)
            root->removeFromParent();
    g_layouts.kept.clear();
}

// Starts the frame's rows anew when the frame, search path or resource root changed.
void renewLayouts() {
    auto& files = host::FileUtils::getInstance();
    const uint64_t frame = host::Director::getInstance().getTotalFrames();
    if (g_layouts.frame == frame && g_layouts.resourceRoot == files.getResourceRoot() &&
        g_layouts.searchPaths == files.getSearchPaths())
        return;
    releaseKept();
    g_layouts.rows.clear();
    g_layouts.frame = frame;
    ++g_layouts.generation;
    g_layouts.resourceRoot = files.getResourceRoot();
    g_layouts.searchPaths = files.getSearchPaths();
}

// UILayoutLoader::load, with the rows kept for the rest of the frame.
host::WidgetPtr loadLayout(const std::string& path) {
    renewLayouts();
    auto it = g_layouts.rows.find(path);
    if (it == g_layouts.rows.end()) {
        auto rows = UILayoutLoader::readRows(path);
        if (!rows)
            return nullptr;
        it = g_layouts.rows.emplace(path, std::move(*rows)).first;
    }
    return UILayoutLoader::buildRows(it->second, path);
}

// A kept root of that layout from this frame's rows, taken out of the keep; null when none.
host::WidgetPtr takeKept(const std::string& path) {
    renewLayouts();
    auto it = g_layouts.kept.find(path);
    if (it == g_layouts.kept.end())
        return nullptr;
    host::WidgetPtr root = std::move(it->second);
    g_layouts.kept.erase(it);
    return host::Node::isNull(root) ? nullptr : root;
}

template <class T> TipsModuleFactory make() {
    return [] { return std::make_unique<T>(); };
}

std::map<std::string, TipsRow>& rows() {
    static std::map<std::string, TipsRow> table = {
        {"confirm", {"TipsConfirm", "TipsConfirm", false, make<TipsConfirm>()}},
        {"alert", {"TipsAlert", "TipsAlert", false, make<TipsAlert>()}},
        {"sendCallFriend", {"TipsSendCallFriend", "TipsSendCallFriend", false, make<TipsSendCallFriend>()}},
        {"gotCallFriend", {"TipsGotCallFriend", "TipsGotCallFriend", false, make<TipsGotCallFriend>()}},
        {"addFriend", {"TipsAddFriend", "TipsAddFriend", false, make<TipsAddFriend>()}},
        {"revenge", {"TipsRevenge", "TipsRevenge", false, make<TipsRevenge>()}},
        {"enemytrack", {"TipsEnemyTrack", "TipsEnemyTrack", false, make<TipsEnemyTrack>()}},
        {"friendOperate", {"TipsFriendOperate", "TipsPlayerOperate", false, make<TipsFriendOperate>()}},
        {"useItem", {"TipsUseItem", "TipsUseItem", false, make<TipsUseItem>()}},
        {"createGuild", {"TipsCreateGuild", "TipsCreateGuild", false, make<TipsCreateGuild>()}},
        {"guildMember", {"TipsGuildMember", "TipsGuildMember", false, make<TipsGuildMember>()}},
        {"quickBuy", {"TipsQuickBuy", "TipsQuickBuy", false, make<TipsQuickBuy>()}},
        {"kingcity", {"TipsKingCityStamp", "TipsKingCityStamp", false, make<TipsKingCityStamp>()}},
        {"compose", {"TipsCompose", "TipsCompose", false, make<TipsCompose>()}},
        {"welcome", {"TipsWelcome", "TipsWelcome", false, make<TipsWelcome>()}},
        {"taskFly", {"TipsFly", "TipsFly", false, make<TipsFly>()}},
        {"achieveComplete", {"TipsAchieveComplete", "TipsAchieveComplete", true, make<TipsAchieveComplete>()}},
        {"defendResult", {"TipsDefendResult", "TipsDefendResult", false, make<TipsDefendResult>()}},
        {"funOpen", {"TipsOpenFun", "TipsOpenFun", false, make<TipsOpenFun>()}},
    };
    return table;
}

host::WidgetPtr live(const std::weak_ptr<host::Widget>& w) {
    auto p = w.lock();
    return host::Node::isNull(p) ? nullptr : p;
}

// A key for the log: server text is shown only when it is a plain name.
std::string loggable(const std::string& key) {
    bool plain = key.size() <= 40 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
                     return std::isalnum(c) || c == '_' || c == '.' || c == '-';
                 });
    return plain ? "\"" + key + "\"" : std::string("(not a name)");
}

std::string keyOf(const NotifyEvent& event) {
    return event.get<std::string>("str", "");
}

// keyOf(event) == key, without a copy of the key.
bool hasKey(const NotifyEvent& event, const std::string& key) {
    auto str = event.fields.find("str");
    if (str == event.fields.end() || !str->is_string())
        return key.empty();
    return str->get_ref<const std::string&>() == key;
}

// Removes the built tip's widget (when it still exists) and forgets it; its closeCall is the
// caller's business. A refillable root built from this frame's rows is kept for a later show;
// inPlace leaves it on the layer for a build that follows at once.
void dropBuilt(bool inPlace = false) {
    host::WidgetPtr root = g_state.tipsCached ? g_state.tipsCached->xmlTips : nullptr;
    if (!host::Node::isNull(root)) {
        renewLayouts();
        if (g_state.builtModule && g_state.builtModule->canRefill() && !g_state.builtPath.empty() &&
            g_state.builtGeneration == g_layouts.generation) {
            if (!inPlace)
                root->removeFromParent(false);
            auto& slot = g_layouts.kept[g_state.builtPath];
            if (slot && slot != root)
                slot->removeFromParent();
            slot = root;
        } else {
            root->removeFromParent();
        }
    }
    g_state.built = false;
    g_state.builtKey.clear();
    g_state.builtPath.clear();
    g_state.tipsCached.reset();
    g_state.builtModule.reset();
}

// Steps 2 and 3 of a hide: the entry leaves, then the front is built or the layer hidden.
void removeEntryAndShowNext(const std::string& key) {
    auto& q = g_state.eventQuene;
    for (auto it = q.begin(); it != q.end(); ++it)
        if (hasKey(*it, key)) {
            q.erase(it);
            break;
        }
    showNextTips();
}

void hide(const std::string& key) {
    if (g_state.built && g_state.builtKey == key) {
        auto module = g_state.builtModule;
        auto record = g_state.tipsCached;
        if (module && record && module->hasCloseCall())
            module->closeCall(*record);
        // closeCall may have re-entered the manager: forget only what is still this tip.
        if (g_state.tipsCached == record)
            dropBuilt();
    }
    removeEntryAndShowNext(key);
}

} // namespace

const std::map<std::string, TipsRow>& tipsConfig() {
    return rows();
}

void setTipsFactory(const std::string& key, TipsModuleFactory factory) {
    auto it = rows().find(key);
    if (it != rows().end())
        it->second.factory = std::move(factory);
}

State& state() {
    return g_state;
}

void reset() {
    dropBuilt();
    g_state = State{};
    releaseKept();
    g_layouts = FrameLayouts{};
}

host::WidgetPtr init() {
    auto& display = host::Display::getInstance();
    host::Size size = display.getVisibleSize();
    host::Vec2 origin = display.getVisibleOrigin();
    auto layer = host::Widget::create();
    layer->setName(kLayerName);
    layer->setContentSize(size);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    layer->setTouchEnabled(true);
    layer->setSwallowTouches(true);
    layer->setVisible(false);
    layer->addClickEventListener([](host::Widget&) { clickLayerTips(); });
    g_state.layer = layer;
    // The built tip of an earlier layer went with it.
    if (g_state.tipsCached && host::Node::isNull(g_state.tipsCached->xmlTips))
        dropBuilt();
    NetClient.proxy(layer)
        .addEventListener(std::string(Notify::EVENT_SHOW_TIPS), handleShowTips)
        .addEventListener(std::string(Notify::EVENT_HIDE_TIPS), handleHideTips);
    return layer;
}

void handleShowTips(const NotifyEvent& event) {
    auto str = event.fields.find("str");
    if (str == event.fields.end() || !str->is_string()) {
        host::log("tips: a show request without a key refused");
        return;
    }
    std::string key = str->get<std::string>();
    auto row = rows().find(key);
    if (row == rows().end() || !row->second.factory) {
        // A tip without a built module would only block the screen.
        host::log("tips: no tip for key " + loggable(key));
        return;
    }
    if (!g_state.eventQuene.empty() && g_state.built)
        dropBuilt(g_state.builtPath == "uilayout/" + row->second.uif + ".uif");
    g_state.eventQuene.push_front(event);
    if (g_state.eventQuene.size() > kQueueCap)
        g_state.eventQuene.pop_back();
    showTips(g_state.eventQuene.front());
}

void handleHideTips(const NotifyEvent& event) {
    auto str = event.fields.find("str");
    if (str == event.fields.end() || !str->is_string())
        return;
    hide(str->get<std::string>());
}

namespace {

// A root kept on the layer for a build leaves it when that build did not take it.
struct KeptOffLayer {
    KeptOffLayer() = default;
    KeptOffLayer(const KeptOffLayer&) = delete;
    KeptOffLayer& operator=(const KeptOffLayer&) = delete;
    ~KeptOffLayer() {
        for (auto& entry : g_layouts.kept)
            if (entry.second && entry.second->getParent())
                entry.second->removeFromParent(false);
    }
};

} // namespace

void showTips(const NotifyEvent& queued) {
    const KeptOffLayer settle;
    // A copy: the queue may change under initView.
    const NotifyEvent entry = queued; // NOLINT(performance-unnecessary-copy-initialization)
    std::string key = keyOf(entry);
    auto row = rows().find(key);
    if (row == rows().end() || !row->second.factory)
        return;
    std::shared_ptr<TipsModule> module = row->second.factory();
    auto layer = live(g_state.layer);
    if (layer)
        layer->setVisible(true);
    if (g_state.built && g_state.builtKey == key)
        dropBuilt();
    auto record = std::make_shared<TipRecord>();
    record->str = key;
    const std::string path = "uilayout/" + row->second.uif + ".uif";
    host::WidgetPtr root = module->canRefill() ? takeKept(path) : nullptr;
    if (root) {
        record->xmlTips = root;
        module->clearForRefill(*record, entry);
    } else {
        root = loadLayout(path);
    }
    if (!root) {
        host::log("tips: layout " + row->second.uif + " did not load; tip " + key + " dropped");
        removeEntryAndShowNext(key);
        return;
    }
    root->setAnchorPoint({0.5f, 0.5f});
    if (layer) {
        host::Size s = layer->getContentSize();
        root->setPosition(s.width / 2, s.height / 2);
        if (root->getParent() != layer.get()) {
            root->removeFromParent(false);
            layer->addChild(root);
        }
    }
    root->setName("tips" + row->second.name);
    root->setTouchEnabled(true);
    root->setSwallowTouches(true);
    root->setVisible(true);
    record->xmlTips = root;
    g_state.built = true;
    g_state.builtKey = key;
    g_state.builtPath = path;
    g_state.builtGeneration = g_layouts.generation;
    g_state.tipsCached = record;
    g_state.builtModule = module;
    module->initView(*record, entry);
}

void showNextTips() {
    if (!g_state.eventQuene.empty()) {
        showTips(g_state.eventQuene.front());
        return;
    }
    if (auto layer = live(g_state.layer))
        layer->setVisible(false);
}

void clickLayerTips() {
    if (g_state.eventQuene.empty())
        return;
    std::string key = keyOf(g_state.eventQuene.front());
    auto row = rows().find(key);
    if (row == rows().end() || !row->second.layerBlock)
        hide(key);
}

} // namespace UITipsManager
