/*
 * Shows the alert dialogs and attribute-change messages on one layer, driven by events. init
 * builds the layer with its backdrop and message layer and registers two handlers;
 * handlePanelOnAlert then picks a dialog by the record's panel name, loading it at its first
 * request and reusing it afterwards. Welcome, Editbox and Hint are children of the backdrop, while
 * Tips sits directly on the layer. The handlers reach their widgets through weak references in one
 * shared state, so before init or after exit they open nothing. Buttons and backdrop clicks end in
 * handleAlertClose, which hides dialogs without removing them.
 */
#include "app/layers/LayerAlert.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/ui/UIAlertAttrPlus.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UIRichLabel.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "core/CacheManager.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/Display.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Text.h"

#include <cctype>

namespace LayerAlert {

namespace {

// Holds weak references to the widgets, so it does not keep them alive; the node tree does. Read
// them through live().
State g_state;

// Gives nullptr both when the object is gone and when isNull rejects it, so callers need a single
// check.
template <class T> std::shared_ptr<T> live(const std::weak_ptr<T>& w) {
    auto p = w.lock();
    return host::Node::isNull(p) ? nullptr : p;
}

// The visible area need not start at zero: with origin (0, 40) and size 1280 x 720 the centre is
// (640, 400).
host::Vec2 screenCentre() {
    host::Size s = host::Display::getInstance().getVisibleSize();
    return host::Display::getInstance().getVisibleOrigin() + host::Vec2{s.width / 2, s.height / 2};
}

// Returns null for a missing root, an unknown name or a widget of another type, so a layout
// without that widget merely skips the step that uses it.
template <class T> std::shared_ptr<T> child(const host::WidgetPtr& root, const std::string& name) {
    return root ? std::dynamic_pointer_cast<T>(root->findByName(name)) : nullptr;
}

// A text field of the record, or nothing.
std::optional<std::string> text(const NotifyEvent& r, std::string_view key) {
    auto it = r.fields.find(key);
    if (it == r.fields.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// A text or a list of texts; anything else is no line.
std::vector<std::string> lines(const NotifyEvent& r, std::string_view key) {
    std::vector<std::string> out;
    auto it = r.fields.find(key);
    if (it == r.fields.end())
        return out;
    if (it->is_string())
        out.push_back(it->get<std::string>());
    else if (it->is_array())
        for (const auto& v : *it)
            if (v.is_string())
                out.push_back(v.get<std::string>());
    return out;
}

// Copies the function out of the record, because the button listeners that capture it run after
// the record's handler has returned. An absent callback becomes an empty function, hence the
// checks before each call.
template <class F> F callback(const NotifyEvent& r, std::string_view key) {
    const F* fn = r.ref<F>(key);
    return fn ? *fn : F{};
}

// Loads a dialog layout, centred on the screen (in the layer's space, which covers the screen).
host::WidgetPtr newDialog(const std::string& path, const std::string& name, const host::WidgetPtr& parent) {
    auto dialog = UILayoutLoader::load(path);
    if (!dialog)
        return nullptr;
    dialog->setAnchorPoint({0.5f, 0.5f});
    host::Size s = host::Display::getInstance().getVisibleSize();
    dialog->setPosition(s.width / 2, s.height / 2);
    dialog->setName(name);
    parent->addChild(dialog);
    return dialog;
}

// The rich-text lines of the hint and the tips box; the summed heights plus margins.
float fillList(const host::ListViewPtr& list, const std::vector<std::string>& items, bool tipsStyle) {
    // The margin is added after every line, the last included: heights 30 and 48 with margin 5
    // give 30 + 5 + 48 + 5 = 88. A missing list gives 0.
    float total = 0;
    if (!list)
        return total;
    // The dialog is reused, so lines of the previous request have to go first.
    list->removeAllItems();
    int i = 0;
    for (const auto& line : items) {
        UIRichLabel::Options o;
        o.size = {list->getContentSize().width, 30};
        o.space = 3;
        o.name = "hintMsg" + std::to_string(++i);
        auto label = UIRichLabel::create(o);
        label->setName(*o.name);
        host::Size laid = tipsStyle ? label->setRichLabel(kTipsFont + line + "</font>", std::nullopt, kTipsFontSize)
                                    : label->setRichLabel(line);
        list->pushBackCustomItem(label);
        total += laid.height + list->getItemsMargin();
    }
    return total;
}

// The dialog of a slot, loaded at its first request.
host::WidgetPtr dialogOf(std::weak_ptr<host::Widget>& slot, const std::string& path, const std::string& name,
                         const host::WidgetPtr& parent) {
    // A failed load leaves the slot as it was, so the next request tries again.
    if (auto d = live(slot))
        return d;
    auto d = newDialog(path, name, parent);
    if (d)
        slot = d;
    return d;
}

// The dialog is a child of the backdrop, so both are switched together; a hidden backdrop would
// hide the dialog too.
void showWithBackdrop(const host::WidgetPtr& dialog, bool visible) {
    dialog->setTouchEnabled(true);
    dialog->setVisible(visible);
    if (auto backdrop = live(g_state.backdrop))
        backdrop->setVisible(visible);
}

void Welcome(const NotifyEvent& r, bool visible) {
    auto backdrop = live(g_state.backdrop);
    if (!backdrop)
        return;
    auto dialog = dialogOf(g_state.welcome, "uilayout/AlertWelcome.uif", "AlertWelcome", backdrop);
    if (!dialog)
        return;
    auto start = callback<StartCallBack>(r, "startCallBack");
    // The callback runs first, and the alert closes even if the record brought none.
    UIRedPoint::addUIPoint(child<host::Widget>(dialog, "btnStart"), [start](host::Widget&, host::TouchEventType) {
        if (start)
            start();
        handleAlertClose();
    });
    // Loading may finish after the dialog is gone, so the callback holds the picture weakly and
    // does nothing when it no longer exists.
    if (auto picture = child<host::ImageView>(dialog, "welcome_bg"))
        asyncload_callback(kWelcomePicture, picture,
                           [weak = std::weak_ptr<host::ImageView>(picture)](const std::string& path,
                                                                            const std::shared_ptr<core::Texture>&) {
                               if (auto p = live(weak))
                                   p->loadTexture(path);
                           });
    showWithBackdrop(dialog, visible);
    // The delay runs as an action of the dialog, and handleAlertClose stops its actions, so
    // closing the dialog before the delay ends also cancels the guide event.
    dialog->runAction(
        host::Sequence::create({host::DelayTime::create(kWelcomeGuideDelay), host::CallFunc::create([] {
                                    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_GUIDE, {{"lv", 1}}));
                                })}));
}

void Editbox(const NotifyEvent& r, bool visible) {
    auto backdrop = live(g_state.backdrop);
    if (!backdrop)
        return;
    auto dialog = live(g_state.editbox);
    // Does not use dialogOf, because the input box has to be created together with the dialog and
    // only once; a reused dialog already has it. Both slots are filled at the end of this block.
    if (!dialog) {
        dialog = newDialog("uilayout/AlertEditbox.uif", "AlertEditbox", backdrop);
        if (!dialog)
            return;
        dialog->setTouchEnabled(true);
        util::EditBoxParams p;
        p.image = std::string(kEditBoxPicture);
        p.size = {240, 32};
        p.color = host::Color4B{200, 200, 200, 255};
        p.placeHolder = text(r, "placehold");
        p.anchor = host::Vec2{0, 0};
        p.x = 60;
        p.y = 120;
        auto box = util::newEditBox(p);
        dialog->addChild(box, 10);
        g_state.editbox = dialog;
        g_state.editText = box;
    }
    auto box = live(g_state.editText);
    // The dialog and its box outlive a request, so text typed earlier is cleared here.
    if (box)
        box->setText("");
    auto confirm = callback<ConfirmCallBack>(r, "confirmCallBack");
    auto cancel = callback<CancelCallBack>(r, "cancelCallBack");
    if (auto b = child<host::Button>(dialog, "btnConfirm")) {
        // A title that is missing or not a string falls back to the default, so the button does
        // not keep the title of an earlier request.
        b->setTitleText(text(r, "confirmTitle").value_or(std::string(Const::str_titletext_confirm)));
        UIRedPoint::addUIPoint(b, [confirm](host::Widget&, host::TouchEventType) {
            // Read before closing: the box is emptied only at the next request.
            auto box = live(g_state.editText);
            std::string typed = box ? box->getText() : std::string();
            // Closing comes before the callback, so an alert that the callback opens is not hidden
            // again by this close.
            handleAlertClose();
            if (confirm)
                confirm(typed);
        });
    }
    if (auto b = child<host::Button>(dialog, "btnCancel")) {
        b->setTitleText(text(r, "cancelTitle").value_or(std::string(Const::str_titletext_cancel)));
        UIRedPoint::addUIPoint(b, [cancel](host::Widget&, host::TouchEventType) {
            handleAlertClose();
            if (cancel)
                cancel();
        });
    }
    dialog->setVisible(visible);
    backdrop->setVisible(visible);
    if (visible)
        if (auto label = child<host::Text>(dialog, "lblConfirm"))
            label->setString(text(r, "lblConfirm").value_or(""));
}

void Hint(const NotifyEvent& r, bool visible) {
    auto backdrop = live(g_state.backdrop);
    if (!backdrop)
        return;
    auto dialog = dialogOf(g_state.hint, "uilayout/AlertHint.uif", "AlertHint", backdrop);
    if (!dialog)
        return;
    auto start = callback<StartCallBack>(r, "startCallBack");
    if (auto b = child<host::Button>(dialog, "btnAlert")) {
        b->setTitleText(text(r, "alertTitle").value_or(std::string(Const::str_titletext_alert)));
        UIRedPoint::addUIPoint(b, [start](host::Widget&, host::TouchEventType) {
            if (start)
                start();
            handleAlertClose();
        });
    }
    if (auto title = child<host::Text>(dialog, "lblAlert1"))
        title->setString(text(r, "lblAlert1").value_or(""));
    fillList(child<host::ListView>(dialog, "listAlert2"), lines(r, "lblAlert2"), false);
    showWithBackdrop(dialog, visible);
}

// Unlike the other dialogs this one is a child of the layer, so it can show while the backdrop is
// hidden. Its z-order 3 puts it above the backdrop (1) and the message layer (2).
void Tips(const NotifyEvent& r, bool visible) {
    auto layer = live(g_state.layer);
    if (!layer)
        return;
    auto dialog = dialogOf(g_state.tips, "uilayout/AlertTips.uif", "AlertTips", layer);
    if (!dialog)
        return;
    dialog->setLocalZOrder(3);
    auto list = child<host::ListView>(dialog, "tipsList");
    auto items = lines(r, "infoTable");
    if (list) {
        list->removeAllItems();
        // Without infoTable the list stays empty and both sizes stay as they were. With a total of
        // 88 the list becomes 98 high and its background 138, which leaves room around the text.
        if (r.has("infoTable")) {
            float total = fillList(list, items, true);
            list->setContentSize({list->getInnerContainerSize().width, total + 10});
            if (auto bg = child<host::Widget>(dialog, "tipsInfoBg"))
                bg->setContentSize({bg->getContentSize().width, total + 50});
        }
    }
    dialog->setTouchEnabled(true);
    dialog->setVisible(visible);
    // The backdrop follows bgVisible, not visible, and stays hidden unless the record asks for it.
    if (auto backdrop = live(g_state.backdrop))
        backdrop->setVisible(r.get<bool>("bgVisible", false));
}

} // namespace

// init and exit assign to this same object, so the reference stays valid while its slots are
// emptied.
State& state() {
    return g_state;
}

// The state keeps only weak references, so the caller has to hold the returned layer or add it to
// a scene; otherwise it is destroyed.
host::WidgetPtr init() {
    const host::Size screen = host::Display::getInstance().getVisibleSize();
    auto layer = host::Widget::create();
    layer->setContentSize(screen);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(screenCentre());
    layer->setTouchEnabled(false);

    auto backdrop = host::ImageView::create(kBackdrop, host::TextureResType::Plist);
    backdrop->setScale9Enabled(true);
    backdrop->setContentSize(screen);
    backdrop->setTouchEnabled(true);
    backdrop->setAnchorPoint({0.5f, 0.5f});
    backdrop->setPosition(screen.width / 2, screen.height / 2);
    backdrop->setVisible(false);
    layer->addChild(backdrop, 1);
    backdrop->addClickEventListener([](host::Widget&) { handleAlertClose(); });

    auto msgLayer = host::Widget::create();
    msgLayer->setContentSize(screen);
    layer->addChild(msgLayer, 2);

    // Clears the dialog slots as well. A dialog of an earlier layer that is still alive would
    // otherwise be reused by dialogOf and appear in the old tree.
    g_state = State{};
    g_state.layer = layer;
    g_state.backdrop = backdrop;
    g_state.msgLayer = msgLayer;

    NetClient.proxy(layer)
        .addEventListener(std::string(Notify::EVENT_PANEL_ON_ALERT), handlePanelOnAlert)
        .addEventListener(std::string(Notify::EVENT_MAIN_ATTR_PLUS), handleAttrPlus);
    return layer;
}

// Only the first letter is raised, so "hint" and "Hint" both match while "editBox" becomes
// "EditBox" and matches no dialog. A missing panel gives an empty kind, which must not be indexed.
// The cast to unsigned char is needed because toupper is undefined for negative values.
void handlePanelOnAlert(const NotifyEvent& record) {
    std::string kind = text(record, "panel").value_or("");
    if (!kind.empty())
        kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
    const bool visible = record.get<bool>("visible", false);
    // This kind only closes; with visible true it opens no dialog.
    if (kind == "All") {
        if (!visible)
            handleAlertClose();
    } else if (kind == "Welcome") {
        Welcome(record, visible);
    } else if (kind == "Editbox") {
        Editbox(record, visible);
    } else if (kind == "Hint") {
        Hint(record, visible);
    } else if (kind == "Tips") {
        Tips(record, visible);
    }
    // Hides the translucent backgrounds while an alert is up; handleAlertClose sends the opposite
    // event. Tips leaves them alone.
    if (visible && kind != "Tips")
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_ALL_TRANSLUCENTBG, {{"visible", false}}));
}

// Hides whichever dialogs exist and keeps them for reuse; slots never loaded or already dead are
// skipped by live(). The event at the end goes out even when no dialog was open.
void handleAlertClose() {
    for (const auto* dialog : {&g_state.welcome, &g_state.editbox, &g_state.hint, &g_state.tips})
        if (auto d = live(*dialog)) {
            d->setVisible(false);
            d->stopAllActions();
        }
    if (auto backdrop = live(g_state.backdrop))
        backdrop->setVisible(false);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_ALL_TRANSLUCENTBG, {{"visible", true}}));
}

// Messages go to their own layer above the backdrop, independent of the dialogs; without that
// layer the record is dropped.
void handleAttrPlus(const NotifyEvent& record) {
    auto msgLayer = live(g_state.msgLayer);
    if (msgLayer)
        UIAlertAttrPlus::handleValueChange(msgLayer, record);
}

// Forgets the widgets but does not remove them from the tree. Handlers called later find empty
// slots and return early.
void exit() {
    g_state = State{};
}

} // namespace LayerAlert
