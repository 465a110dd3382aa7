// The gameplay entry cards near the top right: one card per open gameplay with its pictures, an
// enter button and a close button; an arrow folds the row away and brings it back.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Widget.h"

#include <cstddef>

namespace UIWanfaTips {

void init_ui(const host::WidgetPtr& infoPart);
// Push "PanelWanfa" {cmd "openOrClose", data}: the card list.
void handleMsg(const NotifyEvent& event);
void refreshWanfaShow();
void jiantouClick();
// The card row (its children are the cards, in list order) and whether the cards are out.
host::WidgetPtr cardRow();
bool cardsOut();
size_t cardCount();

} // namespace UIWanfaTips
