/*
 * Remembers how a cell looked before its first fill and puts that look back before later fills.
 * prepare keeps a Layout in the cell's user values; recordNode fills it by walking the tree,
 * parents before children, and restoreNode applies one entry to one node after pruneNode has
 * removed foreign children. The first prepare must come before the first fill, or the filled look
 * becomes the recorded one.
 */
#include "app/ui/CellLayout.h"
#include "app/ui/UIItem.h"
#include "host/Button.h"
#include "host/CheckBox.h"
#include "host/ImageView.h"
#include "host/LoadingBar.h"
#include "host/ScrollView.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace CellLayout {

namespace {

constexpr const char* kLayoutKey = "cellLayout";

struct WidgetFlags {
    bool enabled = true, bright = true, touch = false, swallow = true, propagate = true;
    std::optional<host::Size> size; // widgets whose size does not follow what they show
};
struct TextLook {
    std::string text;
    host::Color4B colour;
    float fontSize = 0;
    host::TextOutline outline;
    host::TextShadow shadow;
};
struct ButtonLook {
    std::string normal, pressed, disabled, title;
    host::TextureResType type = host::TextureResType::Local;
    host::Color3B titleColour;
};
struct Picture {
    std::string name;
    host::TextureResType type = host::TextureResType::Local;
};

// What one node looked like when recorded. The optional members are set just for the kinds of node
// they fit, and restoreNode takes an empty one as nothing to put back.
struct NodeLayout {
    // Weak, so the record does not keep a node alive that has left the cell.
    std::weak_ptr<host::Node> node;
    // Addresses for comparison in pruneNode; they are not dereferenced.
    std::unordered_set<const host::Node*> children;
    bool keepsChildren = false; // scroll views and tables own what they hold
    bool visible = true;
    uint8_t opacity = 255;
    host::Color3B colour;
    host::Vec2 position;
    float scaleX = 1, scaleY = 1, rotation = 0;
    std::optional<WidgetFlags> widget;
    std::optional<TextLook> text;
    std::optional<std::string> bmText;
    std::optional<Picture> image, sprite;
    std::optional<ButtonLook> button;
    std::optional<float> percent;
    std::optional<bool> selected;
};

struct Layout {
    std::weak_ptr<host::Node> root;
    std::vector<NodeLayout> nodes; // the root first, then its subtree in order
};

// Appends the entry for this node before going down to its children, which gives the order prepare
// relies on to tell the root from the rest. The node must be owned by a shared_ptr, or its weak
// pointer stays empty and the entry is skipped on restore.
void recordNode(host::Node& node, Layout& layout) {
    NodeLayout n;
    n.node = node.weak_from_this();
    n.visible = node.isVisible();
    n.opacity = node.getOpacity();
    n.colour = node.getColor();
    n.position = node.getPosition();
    n.scaleX = node.getScaleX();
    n.scaleY = node.getScaleY();
    n.rotation = node.getRotation();
    if (auto* w = dynamic_cast<host::Widget*>(&node)) {
        WidgetFlags f{
            w->isEnabled(), w->isBright(), w->isTouchEnabled(), w->isSwallowTouches(), w->isPropagateTouchEvents(),
            std::nullopt};
        // A widget that adapts to its content gets no recorded size, since its size follows from
        // the text or picture put back.
        if (!w->isIgnoreContentAdaptWithSize())
            f.size = w->getContentSize();
        n.widget = f;
    }
    if (auto* t = dynamic_cast<host::Text*>(&node))
        n.text = TextLook{t->getString(), t->getTextColor(), t->getFontSize(), t->getOutline(), t->getShadow()};
    else if (auto* bm = dynamic_cast<host::TextBMFont*>(&node))
        n.bmText = bm->getString();
    else if (auto* img = dynamic_cast<host::ImageView*>(&node))
        n.image = Picture{img->getTextureName(), img->getTextureType()};
    else if (auto* b = dynamic_cast<host::Button*>(&node))
        n.button = ButtonLook{b->getNormalTexture(), b->getPressedTexture(),    b->getDisabledTexture(),
                              b->getTitleText(),     b->getNormalTextureType(), b->getTitleColor()};
    else if (auto* bar = dynamic_cast<host::LoadingBar*>(&node))
        n.percent = bar->getPercent();
    else if (auto* box = dynamic_cast<host::CheckBox*>(&node))
        n.selected = box->isSelected();
    else if (auto* s = dynamic_cast<host::Sprite*>(&node))
        n.sprite = Picture{s->getPictureName(), s->getPictureType()};
    n.keepsChildren = dynamic_cast<host::ScrollView*>(&node) != nullptr;
    for (const auto& child : node.getChildren())
        if (child)
            n.children.insert(child.get());
    // Read before n is moved into the list, after which its contents are no longer to be relied
    // on.
    const bool descend = !n.keepsChildren;
    layout.nodes.push_back(std::move(n));
    if (!descend)
        return;
    for (const auto& child : node.getChildren())
        if (child)
            recordNode(*child, layout);
}

// Takes out what a fill added under node; an item slot also gives back its parent's touch.
void pruneNode(host::Node& node, const NodeLayout& n) {
    // Collected first and removed afterwards, because removing a child changes the list being
    // walked.
    std::vector<host::NodePtr> added;
    for (const auto& child : node.getChildren())
        if (child && !n.children.count(child.get()))
            added.push_back(child);
    for (const auto& child : added) {
        if (child->getName() == UIItem::kSlotName)
            if (auto* w = dynamic_cast<host::Widget*>(&node)) {
                // dropSlot does the whole removal here, hence the continue; a slot under a node
                // that is not a widget falls through to the plain removal.
                UIItem::dropSlot(*w);
                continue;
            }
        child->removeFromParent();
    }
}

// Puts back the values of one node but does not re-attach children. A fill should therefore hide a
// recorded child rather than remove it, as a removed one does not come back here.
void restoreNode(host::Node& node, const NodeLayout& n, bool root) {
    if (!n.keepsChildren)
        pruneNode(node, n);
    // The root runs the table's own update, which is what calls the fill.
    if (!root)
        node.stopAllActions();
    node.setVisible(n.visible);
    node.setOpacity(n.opacity);
    node.setColor(n.colour);
    node.setPosition(n.position);
    node.setScale(n.scaleX, n.scaleY);
    node.setRotation(n.rotation);
    if (n.text)
        if (auto* t = dynamic_cast<host::Text*>(&node)) {
            // Each setter lays the text out again: only what a fill changed is put back.
            if (t->getString() != n.text->text)
                t->setString(n.text->text);
            t->setTextColor(n.text->colour);
            if (t->getFontSize() != n.text->fontSize)
                t->setFontSize(n.text->fontSize);
            // Clears the effects of the last fill before the recorded ones are turned on: a text
            // recorded plain and outlined by a fill ends plain again.
            t->disableEffect();
            if (n.text->outline.enabled)
                t->enableOutline(n.text->outline.color, n.text->outline.size);
            if (n.text->shadow.enabled)
                t->enableShadow(n.text->shadow.color, n.text->shadow.offset, n.text->shadow.blur);
        }
    if (n.bmText)
        if (auto* bm = dynamic_cast<host::TextBMFont*>(&node))
            bm->setString(*n.bmText);
    if (n.image)
        if (auto* img = dynamic_cast<host::ImageView*>(&node)) {
            // An empty name means the view had no picture when recorded, so there is nothing to
            // load and the fill's picture is cleared.
            if (n.image->name.empty())
                img->clearTexture();
            else if (img->getTextureName() != n.image->name || img->getTextureType() != n.image->type)
                img->loadTexture(n.image->name, n.image->type);
        }
    if (n.button)
        if (auto* b = dynamic_cast<host::Button*>(&node)) {
            // The recorded type is that of the normal picture and serves all three states, so a
            // button's pictures are expected to share one type.
            if (b->getNormalTexture() != n.button->normal)
                b->loadTextureNormal(n.button->normal, n.button->type);
            if (b->getPressedTexture() != n.button->pressed)
                b->loadTexturePressed(n.button->pressed, n.button->type);
            if (b->getDisabledTexture() != n.button->disabled)
                b->loadTextureDisabled(n.button->disabled, n.button->type);
            b->setTitleText(n.button->title);
            b->setTitleColor(n.button->titleColour);
        }
    if (n.percent)
        if (auto* bar = dynamic_cast<host::LoadingBar*>(&node))
            bar->setPercent(*n.percent);
    if (n.selected)
        if (auto* box = dynamic_cast<host::CheckBox*>(&node))
            box->setSelected(*n.selected);
    if (n.sprite)
        if (auto* s = dynamic_cast<host::Sprite*>(&node)) {
            if (s->getPictureName() != n.sprite->name && !n.sprite->name.empty()) {
                // A sprite names its picture either as a frame of a sheet or as a file, and each
                // kind has its own setter.
                if (n.sprite->type == host::TextureResType::Plist)
                    s->setSpriteFrame(n.sprite->name);
                else
                    s->setTexture(n.sprite->name);
            }
        }
    if (n.widget)
        if (auto* w = dynamic_cast<host::Widget*>(&node)) {
            // Enabling first: it also sets the bright look.
            w->setEnabled(n.widget->enabled);
            w->setBright(n.widget->bright);
            w->setTouchEnabled(n.widget->touch);
            w->setSwallowTouches(n.widget->swallow);
            w->setPropagateTouchEvents(n.widget->propagate);
            if (n.widget->size)
                w->setContentSize(*n.widget->size);
        }
}

} // namespace

// Finds the record, checks that it belongs to this very cell, then either records or restores. The
// cell must be owned by a shared_ptr: otherwise the weak root never matches and each call records
// anew.
void prepare(host::Widget& cell) {
    const auto* held = cell.getUser<std::shared_ptr<Layout>>(kLayoutKey);
    std::shared_ptr<Layout> layout = held ? *held : nullptr;
    // A cell cloned from a recorded one carries its model's record: it records its own.
    if (!layout || layout->root.lock().get() != &cell) {
        // A new Layout rather than a cleared one, because the one found may be shared with the
        // model cell, which still needs it.
        layout = std::make_shared<Layout>();
        layout->root = cell.weak_from_this();
        recordNode(cell, *layout);
        cell.setUserValue(kLayoutKey, layout);
        return;
    }
    bool root = true;
    for (const NodeLayout& n : layout->nodes) {
        // Nodes destroyed or released since the recording are passed over.
        if (auto node = n.node.lock(); node && !node->isReleased())
            restoreNode(*node, n, root);
        // Cleared after the first entry even when that entry was skipped, so no child is ever
        // treated as the root.
        root = false;
    }
}

} // namespace CellLayout
