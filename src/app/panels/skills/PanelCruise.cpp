/*
 * Fills each check box from the stored setting that shares its name, then writes every later
 * toggle back under that name, so box names and setting keys must stay equal.
 */
#include "app/panels/skills/PanelCruise.h"

#include "app/UserConfig.h"
#include "app/UserSettingManager.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/zuvek/NetClient.h"
#include "host/CheckBox.h"

#include <string>

host::WidgetPtr PanelCruise::initView(const NotifyEvent& record) {
    (void)record;
    m_root = UILayoutLoader::load(kLayout);
    for (std::string_view key : kSwitches) {
        auto box = HudPart::find<host::CheckBox>(m_root, std::string(key));
        if (!box)
            continue;
        // The patrol rules read the same table.
        box->setSelected(UserSettingManager::isOn(key));
        // Added after setSelected, so showing the stored value on open cannot reach this handler
        // and cause a save and a notice.
        box->addEventListener([key = std::string(key)](host::CheckBox&, host::CheckBoxEventType type) {
            const bool on = type == host::CheckBoxEventType::Selected;
            UserConfig::setConf(key, on);
            UserConfig::save();
            NetClient.alertLocalMsg(std::string(on ? kOnNotice : kOffNotice), "alert");
        });
    }
    return m_root;
}
