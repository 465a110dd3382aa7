// Widget overrides, asynchronous texture and atlas loads, and items on the ground.
#include "app/GameEvent.h"

#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/zuvek/GameColourRules.h"
#include "core/CacheManager.h"
#include "core/Downloader.h"
#include "core/SpriteFrameManager.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Log.h"
#include "host/Text.h"
#include "host/Widget.h"

#include <string_view>

namespace {

// A node given to an asynchronous call: absent, or held weakly and checked when the answer comes.
struct Guard {
    // Tells "no node was given" from "the node has since gone"; the weak pointer alone is null in
    // both cases.
    bool had = false;
    host::NodeWeak node;
    explicit Guard(const host::NodePtr& n) : had(n != nullptr), node(n) {}
    // True when the answer may still be delivered.
    bool alive() const {
        // A request made without a node has nothing to outlive, so its answer is still delivered.
        if (!had)
            return true;
        auto n = node.lock();
        return !host::Node::isNull(n);
    }
};

struct FramesEntry {
    FramesCallback callback;
    Guard guard;
};
// Requests waiting for each atlas name, several per name if need be. asyncload_frames adds them,
// frames_callback takes them out, and clearFramesCallback drops them.
std::map<std::string, std::vector<FramesEntry>> g_framesPending;

// The exit watch: a bare child whose exit comes with its parent's.
constexpr const char* kExitWatchName = "__exit_watch";
using ExitList = std::vector<std::function<void()>>;

// Shared path of the texture setters. A file on disk is applied at once and a missing one is
// fetched and applied later, so getting the widget back does not mean that the texture is already
// set.
template <class W, class Load>
std::shared_ptr<W> applyTexture(const std::shared_ptr<W>& widget, const std::string& name,
                                std::optional<host::TextureResType> type, Load load) {
    if (host::Node::isNull(widget))
        return widget;
    const auto kind = type.value_or(host::TextureResType::Local);
    if (kind == host::TextureResType::Plist) {
        // An atlas frame that is not loaded yet is skipped without a fetch, and the widget keeps
        // its present look.
        if (core::SpriteFrameManager::getInstance().hasSpriteFrame(name))
            load(*widget, name, kind);
        return widget;
    }
    if (host::FileUtils::getInstance().isFileExist(name)) {
        load(*widget, name, kind);
        return widget;
    }
    // Held weakly so that a slow download does not keep a removed widget alive.
    std::weak_ptr<W> weak = widget;
    core::Downloader::getInstance().fetchFile(name, [weak, name, load](bool ok) {
        auto w = weak.lock();
        // On a failed download or a vanished widget nothing is applied.
        if (!ok || host::Node::isNull(w))
            return;
        load(*w, name, host::TextureResType::Local);
    });
    return widget;
}

} // namespace

namespace GameEvent {

std::string getName(const std::shared_ptr<host::Node>& node) {
    return host::Node::isNull(node) ? std::string() : node->getName();
}

// Wraps the callback so that buttons also play a sound; widgets of other types click silently. An
// empty callback is allowed and leaves just the sound.
std::shared_ptr<host::Widget> addClickEventListener(const std::shared_ptr<host::Widget>& widget, ClickCallback cb) {
    if (host::Node::isNull(widget))
        return widget;
    widget->addClickEventListener([cb = std::move(cb)](host::Widget& sender) {
        // The sender's name is read before the callback runs, so a callback that closes the panel
        // cannot affect the choice of sound.
        if (std::string_view(sender.typeName()) == "Button" && links.playEffect)
            links.playEffect(sender.getName() == "panel_close" ? "sound/btnclose.mp3" : "sound/click.mp3");
        if (cb)
            cb(sender);
    });
    return widget;
}

// The search starts at the children, so the widget's own name is not tested. Children are tried in
// order, and the first one whose findByName gives a node wins.
std::shared_ptr<host::Node> getWidgetByName(const std::shared_ptr<host::Widget>& widget, const std::string& name) {
    if (host::Node::isNull(widget)) {
        if (links.reportError)
            links.reportError("parent widget is null", "getWidgetByName:" + name);
        return nullptr;
    }
    for (const auto& child : widget->getChildren())
        if (auto found = child->findByName(name))
            return found;
    return nullptr;
}

void setRedPointVisible(const std::shared_ptr<host::Widget>& widget, bool visible) {
    if (host::Node::isNull(widget))
        return;
    // The hook runs first so that the dot exists when it is looked up below. Hiding creates
    // nothing: without a dot the call has no effect.
    if (visible && links.addRedPointToTarget)
        links.addRedPointToTarget(widget);
    if (auto dot = widget->getChildByName("redPoint"))
        dot->setVisible(visible);
}

std::shared_ptr<host::Node> setAnchorPoint(const std::shared_ptr<host::Node>& node, std::optional<host::Vec2> point) {
    if (host::Node::isNull(node))
        return node;
    // A missing point is logged and the old anchor stays; the node is still returned so that calls
    // can be chained.
    if (!point) {
        host::log("node setAnchorPoint params error " + node->getName());
        return node;
    }
    node->setAnchorPoint(*point);
    return node;
}

std::shared_ptr<host::Node> setAnchorPoint(const std::shared_ptr<host::Node>& node, std::optional<double> x,
                                           std::optional<double> y) {
    // Both coordinates are needed. With just one, the call goes on without a point and ends in the
    // logging branch above.
    if (x && y)
        return setAnchorPoint(node, host::Vec2{static_cast<float>(*x), static_cast<float>(*y)});
    return setAnchorPoint(node, std::optional<host::Vec2>());
}

std::shared_ptr<host::Text> setString(const std::shared_ptr<host::Text>& label, const core::Value& value) {
    if (host::Node::isNull(label))
        return label;
    // Only text and numbers are written; for any other kind of value the label keeps its present
    // text instead of going blank.
    if (std::holds_alternative<std::string>(value) || std::holds_alternative<int64_t>(value) ||
        std::holds_alternative<double>(value))
        label->setString(core::toText(value));
    return label;
}

std::shared_ptr<host::ImageView> loadTexture(const std::shared_ptr<host::ImageView>& image, const std::string& name,
                                             std::optional<host::TextureResType> type) {
    return applyTexture(image, name, type,
                        [](host::ImageView& w, const std::string& n, host::TextureResType t) { w.loadTexture(n, t); });
}

std::shared_ptr<host::Button> loadTextureNormal(const std::shared_ptr<host::Button>& button, const std::string& name,
                                                std::optional<host::TextureResType> type) {
    return applyTexture(button, name, type, [](host::Button& w, const std::string& n, host::TextureResType t) {
        w.loadTextureNormal(n, t);
    });
}

std::shared_ptr<host::Button> loadTexturePressed(const std::shared_ptr<host::Button>& button, const std::string& name,
                                                 std::optional<host::TextureResType> type) {
    return applyTexture(button, name, type, [](host::Button& w, const std::string& n, host::TextureResType t) {
        w.loadTexturePressed(n, t);
    });
}

std::shared_ptr<host::Button> loadTextureDisabled(const std::shared_ptr<host::Button>& button, const std::string& name,
                                                  std::optional<host::TextureResType> type) {
    return applyTexture(button, name, type, [](host::Button& w, const std::string& n, host::TextureResType t) {
        w.loadTextureDisabled(n, t);
    });
}

std::shared_ptr<host::Button> loadTextures(const std::shared_ptr<host::Button>& button, const std::string& normal,
                                           const std::string& pressed, const std::string& disabled,
                                           std::optional<host::TextureResType> type) {
    // An empty name means "leave this state alone": a normal name with empty pressed and disabled
    // names changes the normal picture only.
    const auto kind = type.value_or(host::TextureResType::Local);
    if (!normal.empty())
        loadTextureNormal(button, normal, kind);
    if (!pressed.empty())
        loadTexturePressed(button, pressed, kind);
    if (!disabled.empty())
        loadTextureDisabled(button, disabled, kind);
    return button;
}

// Runs fn when the node exits, without touching the node's own event handler. All functions
// registered on one node share a single hidden child and its list.
void onNodeExit(const std::shared_ptr<host::Node>& node, std::function<void()> fn) {
    if (host::Node::isNull(node) || !fn)
        return;
    auto watch = node->getChildByName(kExitWatchName);
    const std::shared_ptr<ExitList>* listRef = watch ? watch->getUser<std::shared_ptr<ExitList>>("list") : nullptr;
    if (!listRef) {
        auto list = std::make_shared<ExitList>();
        watch = host::Node::create();
        watch->setVisible(false);
        watch->setUserValue("list", list);
        // The watch owns the list through its user value and the handler has only a weak link, so
        // the list goes away with the watch.
        std::weak_ptr<ExitList> weakList = list;
        watch->setNodeEventHandler([weakList](host::NodeEvent e) {
            if (e != host::NodeEvent::Exit)
                return;
            auto l = weakList.lock();
            if (!l)
                return;
            // The list is emptied before anything runs, so each function runs once. A function
            // that registers another one on the same node adds to the emptied list and does not
            // disturb this loop.
            ExitList run;
            run.swap(*l);
            for (auto& f : run)
                f();
        });
        node->addChild(watch, 0, kExitWatchName);
        // Read back from the watch because listRef must point at the stored pointer; the local
        // list ends with this block.
        listRef = watch->getUser<std::shared_ptr<ExitList>>("list");
    }
    (*listRef)->push_back(std::move(fn));
}

size_t pendingFrameAtlases() {
    // Counts atlas names, not requests: two requests waiting for the same atlas count as one.
    return g_framesPending.size();
}

} // namespace GameEvent

// ---------------------------------------------------------------- asynchronous loaders

bool asyncload_callback(const std::string& path, const std::shared_ptr<host::Node>& node, TextureCallback callback,
                        bool retain, std::function<void()> failed) {
    // Returns true when the file is on disk and has been handed to the cache, and false when a
    // download has to come first. After false the callback can still come later; asyncload_list
    // relies on this difference.
    Guard guard(node);
    if (!host::FileUtils::getInstance().isFileExist(path)) {
        core::Downloader::getInstance().fetchFile(path, [path, guard, callback, retain, failed](bool ok) {
            // When the node has gone during the download, neither callback nor failed is run.
            if (guard.had && !guard.alive())
                return;
            if (!ok) {
                if (failed)
                    failed();
                return;
            }
            // Starts over now that the file has arrived, which leads to the cache branch. A
            // request made without a node passes null again and so stays unguarded.
            asyncload_callback(path, guard.had ? guard.node.lock() : nullptr, callback, retain, failed);
        });
        return false;
    }
    // A node can leave the scene and still be alive, which Guard cannot see. The exit hook sets
    // this shared flag so that a late texture is not delivered to it.
    auto exited = std::make_shared<bool>(false);
    const bool started = core::CacheManager::getInstance().addImageAsync(
        path,
        [guard, exited, callback](const std::string& p, const core::TexturePtr& texture) {
            if (!callback || *exited || !guard.alive())
                return;
            callback(p, texture);
        },
        retain);
    if (started && node)
        GameEvent::onNodeExit(node, [exited] { *exited = true; });
    return true;
}

void asyncload_list(const std::vector<std::string>& paths, const std::shared_ptr<host::Node>& node,
                    TextureListCallback callback) {
    struct State {
        size_t total = 0, arrived = 0;
        std::map<std::string, core::TexturePtr> textures;
        bool stopped = false;
    };
    // All the answers and the exit hook share this one state, which lives until the last closure
    // holding it is gone.
    auto st = std::make_shared<State>();
    st->total = paths.size();
    Guard guard(node);
    // An empty list starts nothing, so its callback is not run.
    for (const auto& path : paths) {
        const bool ok = asyncload_callback(
            path, node, [st, guard, paths, callback](const std::string& p, const core::TexturePtr& t) {
                if (st->stopped)
                    return;
                // Counts answers, not distinct paths. For the paths a, b, a the total is 3, so the
                // callback waits for three answers, though the map then holds two textures.
                ++st->arrived;
                st->textures[p] = t;
                if (st->arrived < st->total)
                    return;
                st->stopped = true;
                if (callback && guard.alive())
                    callback(paths, st->textures);
                // Drops the references held here once the callback has had its turn. It also lets
                // the exit hook find an empty map and log nothing.
                st->textures.clear();
            });
        // One path that is not on disk ends the whole list. Answers still on their way, including
        // the one from the started download, find stopped set and are ignored, so the list
        // callback does not run.
        if (!ok) {
            st->textures.clear();
            st->stopped = true;
            host::log("async list load stop !!!");
            return;
        }
    }
    if (node) {
        // On exit the textures gathered so far are released and later answers are ignored; the log
        // line appears only if some were being held.
        GameEvent::onNodeExit(node, [st] {
            if (!st->textures.empty()) {
                st->textures.clear();
                host::log("async list load stop !!!");
            }
            st->stopped = true;
        });
    } else {
        host::log("asyncload_callback has not target !!!");
    }
}

void asyncload_frames(const std::string& atlas, const std::string& type, FramesCallback callback,
                      const std::shared_ptr<host::Node>& node) {
    // Queued before the load starts, so that a report arriving during the call below already finds
    // its entry.
    g_framesPending[atlas].push_back({std::move(callback), Guard(node)});
    core::SpriteFrameManager::getInstance().addSpriteFramesAsync(atlas, type);
}

void frames_callback(const std::string& atlas) {
    auto it = g_framesPending.find(atlas);
    if (it == g_framesPending.end())
        return;
    // Taken out first: a callback that asks for the same atlas again waits for the next report.
    auto entries = std::move(it->second);
    g_framesPending.erase(it);
    // Each guard is checked just before its own call, because an earlier callback in this loop may
    // have removed a later entry's node.
    for (auto& e : entries)
        if (e.callback && e.guard.alive())
            e.callback(atlas);
}

void remove_frames(const std::string& atlas, const std::optional<std::string>& type) {
    core::SpriteFrameManager::getInstance().removeSpriteFramesFromFile(atlas);
    // The texture is cached under atlas plus type, so "ui/a" with ".png" removes "ui/a.png".
    // Without a type only the frames go and the texture stays cached.
    if (type)
        core::CacheManager::getInstance().removeTextureForKey(atlas + *type);
}

void clearFramesCallback() {
    // Only the waiting callbacks are dropped. The loads themselves go on, and their reports find
    // no entry in frames_callback.
    g_framesPending.clear();
}

// ---------------------------------------------------------------- items on the ground

void set_item_sprite(int64_t typeId, const std::shared_ptr<host::Node>& drop) {
    const ItemCfg* cfg = ItemConfig.GetConfig(typeId);
    if (!cfg || host::Node::isNull(drop))
        return;
    if (GameEvent::links.createItemIconSprite)
        if (auto icon = GameEvent::links.createItemIconSprite(*cfg, "icon"))
            if (auto holder = drop->getChildByName("icon"); !host::Node::isNull(holder))
                holder->addChild(icon);
    // Moves the drop by +38.5 in x and -26 in y from wherever it stands.
    drop->setPosition(drop->getPositionX() + 77.f / 2, drop->getPositionY() - 78.f / 3);
    float nameWidth = 0;
    if (auto name = std::dynamic_pointer_cast<host::Text>(drop->getChildByName("name")); !host::Node::isNull(name)) {
        name->setString(cfg->Name);
        host::Color3B c = game::getItemColor(cfg->Color);
        name->setTextColor({c.r, c.g, c.b, 255});
        // Measured after the text is set, so it is the width of the new name. A width of 90 puts
        // the beam at x 45; without a name label the width stays 0.
        nameWidth = name->getContentSize().width;
    }
    if (cfg->Beam <= 0)
        return;
    const int beam = cfg->Beam;
    // The drop runs the action holding these closures, so they keep it weakly and check it again
    // when they fire, as it may be gone within the three seconds.
    host::NodeWeak weak = drop;
    auto add = host::CallFunc::create([weak, beam, nameWidth] {
        auto d = weak.lock();
        if (!host::Node::isNull(d) && GameEvent::links.addEffect)
            GameEvent::links.addEffect(d, "spriteEffect", AVATAR_RES::BEAM, beam, {nameWidth / 2, 160});
    });
    // Must use the same effect name as the add step, since the name is all that links the two.
    auto remove = host::CallFunc::create([weak] {
        auto d = weak.lock();
        if (!host::Node::isNull(d) && GameEvent::links.removeEffect)
            GameEvent::links.removeEffect(d, "spriteEffect");
    });
    drop->runAction(host::Sequence::create({add, host::DelayTime::create(3), remove}));
}
