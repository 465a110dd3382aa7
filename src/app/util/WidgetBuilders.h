// Small builders and timers on top of the host widgets: edit boxes, labels, the system alert,
// look-ups and hit tests, the breathing halo, underlines and countdowns.
#pragma once
#include "host/Button.h"
#include "host/DrawNode.h"
#include "host/EditBox.h"
#include "host/ImageView.h"
#include "host/Scheduler.h"
#include "host/Text.h"
#include "host/TextField.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace util {

using EditListener = std::function<void(const std::string& event, host::EditBox& box)>;

struct EditBoxParams {
    // "#" + a sprite-frame name, an image file, or a prepared nine-slice image.
    std::variant<std::string, host::ImageViewPtr> image;
    host::Size size;
    std::optional<std::string> name;
    std::optional<host::Color4B> color;
    EditListener listener;
    std::optional<float> x, y;
    std::optional<host::Vec2> anchor;
    std::optional<std::string> placeHolder;
    std::optional<host::Color4B> placeHolderColor;
    std::optional<float> placeHolderSize, fontSize;
    std::optional<int> maxlen;
    std::optional<host::EditBox::InputMode> inputMode;
};
host::EditBoxPtr newEditBox(const EditBoxParams& p);

struct TextFieldParams {
    std::optional<host::Size> size; // content and touch size; turns the touch area on
    std::optional<float> x, y;
    std::optional<std::string> place; // placeholder; none: empty
    std::optional<float> fontSize;    // 22 when absent
    std::optional<int> maxlen;        // unlimited when absent
    std::optional<host::Vec2> anchor;
    host::TextField::EventCallback listener;
    std::optional<std::string> text;
};
host::TextFieldPtr newTextField(const TextFieldParams& p);

struct LabelParams {
    std::optional<std::string> text, font;
    std::optional<float> fontSize;
    std::optional<host::Color3B> color;
    std::optional<host::Size> contentSize;
    std::optional<host::Vec2> anchor, position;
    std::optional<std::string> mName;
    std::optional<uint8_t> opacity;
    std::optional<host::Color4B> outlineColor;
    std::optional<int> outlineStrength;
};
// Fills in the defaults (written back into p) and builds the label.
host::TextPtr newUILabel(LabelParams& p);

struct FillEditBoxParams {
    host::NodePtr parent; // required
    std::optional<host::EditBox::InputMode> inputMode;
    std::optional<float> fontSize;
    std::optional<int64_t> color; // 0xRRGGBB
    std::optional<std::string> name, placeHolder;
    EditListener listener;
    // createEditBox / newCustomEditBox
    host::TextPtr bindLabel;
    std::function<void(const std::string& text)> endCallFunc;
};
host::EditBoxPtr addEditBoxTo(const FillEditBoxParams& p);
host::EditBoxPtr createEditBox(const FillEditBoxParams& p);
host::EditBoxPtr newCustomEditBox(const FillEditBoxParams& p);

// The system alert; the listener gets the pressed button (from 1), and only while guard lives.
void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               std::function<void(int buttonIndex)> listener, const host::NodePtr& guard = nullptr);

bool isObjectExist(const host::Node* node);
inline bool isObjectExist(const host::NodePtr& node) {
    return isObjectExist(node.get());
}
std::optional<host::Vec2> getWidgetCenterPos(const host::NodePtr& widget);
// Loads the file into the child image of that name when the texture has arrived (a late picture:
// the child's last ask wins); touch off unless given.
void asyncload(const host::NodePtr& parent, const std::string& childName, const std::string& file,
               std::optional<bool> touch = std::nullopt);
void btnSetEnable(host::Widget* button, bool flag);
void runDelayCallfunc(const host::NodePtr& node, std::optional<double> delay, std::function<void()> fn);
// True when the world point lies in the node (a scroll view: in its visible area). Nothing for a released node.
std::optional<bool> hitTest(const host::NodePtr& node, host::Vec2 worldPoint);
// The point is the sender widget's touch-end position.
std::optional<bool> hitTest(const host::NodePtr& node, const host::Widget& sender);
// Draws the node itself "gray" or with an "outline" of the colour "r,g,b" (channels 0..1).
// Unknown kinds and malformed colours leave the node as it is.
void shadeNode(const host::NodePtr& node, const std::string& kind, const std::string& rgbFString = "0.2,1,0.3");
host::NodePtr getChildFromNode(const host::NodePtr& root, const std::string& name);

// Title counts times, times-1 ... 1, one per interval; then touch back on and callback(button).
void setCountDown(const host::ButtonPtr& button, int times, double interval,
                  std::function<void(host::Button&)> callback);
// listener runs total-1 times, every interval seconds, then endListener once; the handle can cancel it.
host::Scheduler::TimerId performWithInterval(std::function<void()> listener, std::function<void()> endListener,
                                             int total, double interval = 1);
void updateNamePos(const host::NodePtr& nameSprite);
host::DrawNodePtr addUnderLine(const host::NodePtr& label, host::Color4F color, float width,
                               std::optional<float> posY = std::nullopt);
void addHaloToButton(const host::NodePtr& target, const std::string& res, std::optional<host::Vec2> pos = {},
                     float width = 0, float height = 0);
void removeHaloFromButton(const host::NodePtr& target);
// cb(widget, seconds left) now and then once a second, count + 1 times, on the wall clock.
void runCountDown(const host::NodePtr& widget, int64_t count, std::function<void(host::Node&, int64_t)> cb);
// Writes the table to the log; filter skips "_class_type" and "DeleteMe" at the top level.
void PrintTable(const nlohmann::json& tbl, int level = 1, bool filter = true);

} // namespace util
