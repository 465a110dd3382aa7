/*
 * Loads a layout and makes one picture in it clickable: a click asks for another panel to open and
 * then for this one to close. If the layout fails to load the result is null, and without the
 * picture the view is returned unbound.
 */
#include "app/panels/world/PanelIconbox.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/panels/world/PanelPagodanew.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/zuvek/NetClient.h"

host::WidgetPtr PanelIconbox::initView(const NotifyEvent& record) {
    (void)record;
    auto root = UILayoutLoader::load(kLayout);
    if (!root)
        return nullptr;
    if (auto picture = HudPart::find<host::Widget>(root, kPicture)) {
        picture->setTouchEnabled(true);
        // Opens first: the icon's own closing ends this screen, so nothing of it is touched after.
        GameEvent::addClickEventListener(picture, [](host::Widget&) {
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", PanelPagodanew::kKey}}));
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
        });
    }
    return root;
}
