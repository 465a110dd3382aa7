/*
 * Registers one builder per page with a PagedPanel and lets the opening record choose which page
 * is shown. initView has to come first: it finds the tab group and binds it to the page keys, and
 * onScreenOpen then just selects a tab number, which that binding turns into a page. The builders
 * store the page objects in m_role and m_innerPower, which stay null until then, so code that
 * reaches for them checks first.
 */
#include "app/panels/character/PanelAvatar.h"

#include "app/ui/HudPart.h"
#include "app/ui/UITab.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// A choice that names a tab: a whole number within the tab numbers' range.
std::optional<int> panelAvatarTabNumber(const nlohmann::json& v) {
    const auto n = ScriptPanel::numberOnly(v);
    if (!n)
        return std::nullopt;
    const double d = *n;
    // The range is tested on the double, since converting one that does not fit an int is
    // undefined. 3.0 gives 3; 2.5, NaN and infinities give nothing.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(d);
}

// A JSON null counts as absent. The pointer leads into obj, so obj must outlive its use.
const nlohmann::json* panelAvatarField(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object())
        return nullptr;
    auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
}

} // namespace

const std::vector<std::string>& PanelAvatar::pageKeys() {
    static const std::vector<std::string> keys{RolePage::key(), InnerPowerPage::key(), "fashion", "reborn", "gem"};
    return keys;
}

PanelAvatar::PanelAvatar() : ScriptPanel({"PanelAvatar", InnerPowerPage::kPath, {InnerPowerPage::kPushType}}) {
    // A push that comes before the page has been built is dropped.
    onBody(InnerPowerPage::kPushType, [this](const nlohmann::json& body) {
        if (m_innerPower)
            m_innerPower->onPush(InnerPowerPage::kPushType, body);
    });
}

// Members are destroyed in reverse order of declaration. m_alive is the last one, so it goes
// first, and a send made while the pages are torn down finds it expired.
PanelAvatar::~PanelAvatar() = default;

host::WidgetPtr PanelAvatar::initView(const NotifyEvent& record) {
    (void)record;
    m_root = loadView();
    if (!m_root)
        return nullptr;
    // The group may be missing: the pages are still set up and showPanelPage works, but the
    // opening record can then select nothing.
    auto tabs = HudPart::find<UITab>(m_root, "box_tab");
    m_tabs = tabs;

    std::vector<PagedPanel::Page> pages;
    pages.push_back({RolePage::key(),
                     [this]() -> host::WidgetPtr {
                         m_role = RolePage::make(RolePage::Frame{m_tabs});
                         return m_role ? m_role->root() : nullptr;
                     },
                     [this](host::Widget&) {
                         if (m_role)
                             m_role->init();
                     },
                     {}});
    pages.push_back({InnerPowerPage::key(),
                     [this]() -> host::WidgetPtr {
                         InnerPowerPage::Frame f;
                         // The weak m_alive is checked before this is touched, so a page's late
                         // request after the panel has gone does nothing.
                         f.send = [this, alive = std::weak_ptr<int>(m_alive)](const std::string& path,
                                                                              std::string_view action,
                                                                              const nlohmann::ordered_json& fields) {
                             if (alive.lock())
                                 sendTo(path, action, fields);
                         };
                         m_innerPower = InnerPowerPage::make(std::move(f));
                         return m_innerPower ? m_innerPower->root() : nullptr;
                     },
                     [this](host::Widget&) {
                         if (m_innerPower)
                             m_innerPower->init();
                     },
                     {}});
    // The other keys have no page: asked for, they show none.
    for (std::size_t i = 2; i < pageKeys().size(); ++i)
        pages.push_back({pageKeys()[i], {}, {}, {}});
    m_pages = std::make_shared<PagedPanel>(m_root, std::move(pages));
    if (tabs)
        m_pages->bindTab(*tabs, pageKeys());
    return m_root;
}

void PanelAvatar::onScreenOpen(const NotifyEvent& record) {
    const nlohmann::json& f = record.fields;
    // A page choice handed on in mParam wins whatever its kind; one that names no tab shows none.
    if (const nlohmann::json* param = panelAvatarField(f, "mParam"))
        if (const nlohmann::json* tab = panelAvatarField(*param, "tab")) {
            selectTab(*tab);
            return;
        }
    // "tab" comes before "index", and a value that is no number is passed over for the next key. A
    // number such as 2.5 does end the search, though selectTab then ignores it, so page 1 is not
    // shown in its place.
    for (const char* key : {"tab", "index"})
        if (const nlohmann::json* v = panelAvatarField(f, key); v && ScriptPanel::numberOnly(*v)) {
            selectTab(*v);
            return;
        }
    selectTab(1);
}

// Checks just that the choice is a whole int, not that a tab with that number exists.
void PanelAvatar::selectTab(const nlohmann::json& choice) {
    const std::optional<int> n = panelAvatarTabNumber(choice);
    if (!n)
        return;
    if (auto tabs = m_tabs.lock())
        tabs->setSelectedTab(*n);
}

void PanelAvatar::showPanelPage(int64_t n) {
    const auto& keys = pageKeys();
    // Compared as 64-bit values before the cast, so a large n cannot wrap round to a valid index.
    if (n < 1 || n > static_cast<int64_t>(keys.size()) || !m_pages)
        return;
    m_pages->show(keys[static_cast<std::size_t>(n - 1)]);
}

std::string PanelAvatar::currentPage() const {
    return m_pages ? m_pages->current() : std::string();
}

host::WidgetPtr PanelAvatar::pageRoot(const std::string& key) const {
    return m_pages ? m_pages->page(key) : nullptr;
}
