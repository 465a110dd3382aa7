// The function bar of the right-bottom part: ten buttons that open screens or drop up the equipment
// and social sub-menus, a toggle that folds the row away (it folds itself 5 s after an unfolding),
// the chat strip hidden while the row shows, and the mail button's mark of a full mailbox.
#pragma once
#include "host/Widget.h"

#include <string>

namespace UIBasicFunc {

inline constexpr double kFoldDelay = 5;
inline constexpr size_t kMailFull = 25;

// Sets up the bar in box_basic_func (nothing without it); the bar starts folded.
void init(const host::WidgetPtr& basicFunc);
void handleBasicFuncVisible(bool visible);
void doDelayHideBasicFunc();
void handleSubMenuBox(const std::string& type, float x);
void handleMailFull(bool full);
void pushBasicFuncButton(const std::string& name);
void pushSubMenuButton(const std::string& name);

// The toggle's flag: true while the bar is unfolded (the red dots read it).
bool showProps();
// The type the sub-menu box shows ("" before the first), and whether it is visible.
std::string subMenuType();
bool subMenuVisible();
// A fresh load: no bar.
void reset();

} // namespace UIBasicFunc
