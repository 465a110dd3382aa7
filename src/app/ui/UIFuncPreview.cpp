/*
 * Builds and updates one preview widget on the game scene from JSON pushed by the network client.
 * init binds the scene, replays the push NetClient already holds, then listens for new ones; both
 * paths go through applyPreview, which fills or hides the view. State holds only weak pointers, so
 * the scene graph owns the view, and a destroyed one is loaded again when next needed.
 */
#include "app/ui/UIFuncPreview.h"

#include "app/Notify.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/util/AnnounceText.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/ImageView.h"

namespace UIFuncPreview {

namespace {

struct State {
    std::weak_ptr<host::Node> scene;
    std::weak_ptr<host::Widget> view;
};
State state;

// Null and false count as no; anything else, even 0 or an empty string, counts as yes.
bool truthy(const nlohmann::json& v) {
    return !v.is_null() && !(v.is_boolean() && !v.get<bool>());
}

void show(const nlohmann::json& data) {
    auto scene = state.scene.lock();
    auto v = view();
    if (!v) {
        if (host::Node::isNull(scene))
            return;
        v = UILayoutLoader::load("uilayout/UIFuncPreview.uif");
        if (!v)
            return;
        v->setAnchorPoint({1, 1});
        host::Rect s = HudPart::screen();
        // With anchor {1, 1} this places the view's top right corner: flush with the right edge,
        // 195 below the top.
        v->setPosition(s.maxX(), s.maxY() - 195);
        scene->addChild(v, 10);
        state.view = v;
    }
    if (auto level = HudPart::integer(data, "level"); level && *level >= 1 && *level <= 5)
        if (auto img = HudPart::find<host::ImageView>(v, "word_func_level"))
            img->loadTexture("word_func_level_" + util::numberText(*level), host::TextureResType::Plist);
    std::string name;
    if (data.is_object())
        if (auto icon = data.find("pushicon"); icon != data.end() && icon->is_string())
            name = icon->get<std::string>();
    // The name becomes part of a file path, so it must pass the name check; without a usable one
    // the view keeps whatever icon it had.
    if (!name.empty() && name != "null" && util::isSafeResName(name, "function preview icon")) {
        util::asyncload(v, "img_func_icon", "needload/OpenFun/" + name + ".png");
        util::asyncload(v, "word_func_name", "needload/OpenFun/word_func_" + name + ".png");
        if (auto img = v->findByName("img_func_icon"))
            img->setScale(0.7f);
    }
    v->setVisible(true);
}

} // namespace

host::WidgetPtr view() {
    auto v = state.view.lock();
    return host::Node::isNull(v) ? nullptr : v;
}

void applyPreview(bool visible, const nlohmann::json& data) {
    if (visible)
        show(data);
    else if (auto v = view())
        v->setVisible(false);
}

void init(const host::NodePtr& scene) {
    // Dropping the old pointers first keeps a view of an earlier scene from being reused.
    state = State{};
    if (host::Node::isNull(scene))
        return;
    state.scene = scene;
    const auto& last = NetClient.mFuncPreview;
    if (last.is_object() && last.contains("data"))
        applyPreview(truthy(last.value("visible", nlohmann::json())), last["data"]);
    NetClient.proxy(scene).addEventListener(std::string(Notify::EVENT_HANDLE_FUNC_PREVIEW), [](const NotifyEvent& e) {
        auto it = e.fields.find("visible");
        applyPreview(it != e.fields.end() && truthy(*it), e.fields.value("data", nlohmann::json()));
    });
}

} // namespace UIFuncPreview
