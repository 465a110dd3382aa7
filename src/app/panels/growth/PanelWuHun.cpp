/*
 * Joins two page objects to one tab bar and passes the server's pushes on to them. initView
 * creates the page objects first and then the PagedPanel, whose build callbacks hold them weakly;
 * the pushes reach them through m_fortune and m_stage. Entering the stage page sends "freshwuhun",
 * and the push of that name is drawn by the stage page.
 */
#include "app/panels/growth/PanelWuHun.h"

#include "app/GameEvent.h"
#include "app/panels/growth/WuHunFortunePage.h"
#include "app/panels/growth/WuHunStagePage.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITab.h"
#include "app/util/WidgetBuilders.h"
#include "host/Button.h"

#include <string>
#include <vector>

PanelWuHun::PanelWuHun() : ScriptPanel({kModule, kPath, {}}) {
    on("checkRedPoint", [this](const nlohmann::json& body) { showRedDot(body); });
    // The handlers are registered in the constructor, before initView has made any page, so each
    // one that uses a page checks for it first.
    on("freshwuhun", [this](const nlohmann::json& body) {
        if (m_stage)
            m_stage->draw(body);
    });
    // Makes a handler from a method of the fortune page. The page is looked up when the push
    // arrives, so a page made by a later initView is the one called.
    const auto game = [this](void (WuHunFortunePage::*handle)(const nlohmann::json&)) {
        return [this, handle](const nlohmann::json& body) {
            if (m_fortune)
                ((*m_fortune).*handle)(body);
        };
    };
    on("updateTimesShow", game(&WuHunFortunePage::updateTimesShow));
    on("updateShowInfo", game(&WuHunFortunePage::updateShowInfo));
    on("hideLingBox", game(&WuHunFortunePage::hideLingBox));
    on("startYaoAction", [this](const nlohmann::json&) {
        if (m_fortune)
            m_fortune->startYaoAction();
    });
    on("startGaiYunAction", [this](const nlohmann::json&) {
        if (m_fortune)
            m_fortune->startGaiYunAction();
    });
    on("setBtnEnable", [this](const nlohmann::json&) {
        if (m_fortune)
            m_fortune->setBtnEnable();
    });
}

PanelWuHun::~PanelWuHun() = default;

std::shared_ptr<UITab> PanelWuHun::tabs() const {
    return find<UITab>("box_tab");
}

host::WidgetPtr PanelWuHun::initView(const NotifyEvent& record) {
    (void)record;
    // Old pages go before the view is loaded: if loading fails, no handler can reach a page of the
    // earlier view.
    m_pages.reset();
    m_fortune.reset();
    m_stage.reset();
    auto root = loadView();
    if (!root)
        return nullptr;

    m_fortune = std::make_shared<WuHunFortunePage>();
    m_stage = std::make_shared<WuHunStagePage>(root, [this] { selectTab(1); });
    // Returns a loader that runs only when the paged panel calls it, so no layout file is read
    // here.
    const auto layout = [](const char* file) { return [file] { return UILayoutLoader::load(file); }; };
    std::vector<PagedPanel::Page> pages;
    pages.push_back({kFortunePage, layout(WuHunFortunePage::kLayout),
                     [fortune = std::weak_ptr<WuHunFortunePage>(m_fortune)](host::Widget& page) {
                         if (auto f = fortune.lock())
                             f->build(page);
                     },
                     nullptr});
    pages.push_back({kStagePage, layout(WuHunStagePage::kLayout),
                     [stage = std::weak_ptr<WuHunStagePage>(m_stage)](host::Widget& page) {
                         if (auto s = stage.lock())
                             s->build(page);
                     },
                     [this](host::Widget&) { send("freshwuhun"); }});
    m_pages = std::make_unique<PagedPanel>(root, std::move(pages));

    if (auto bar = tabs()) {
        bar->setTabRes("tab2_nor", "tab2_sel");
        // The order gives tab 1 the fortune page and tab 2 the stage page, the same pairing that
        // selectTab uses when there is no bar.
        m_pages->bindTab(*bar, {kFortunePage, kStagePage});
    }
    util::asyncload(root, "img_bg", kBackground);
    return root;
}

void PanelWuHun::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    selectTab(1);
    send("checkRedPoint");
}

void PanelWuHun::selectTab(int tab) {
    if (auto bar = tabs()) {
        bar->setSelectedTab(tab);
        return;
    }
    // Without a bar the page is shown directly: 2 is the stage page, and any other number falls
    // back to the fortune page.
    if (m_pages)
        m_pages->show(tab == 2 ? kStagePage : kFortunePage);
}

const std::string& PanelWuHun::currentPage() const {
    // The result is a reference, so the empty name must outlive the call; a local string would
    // leave it dangling.
    static const std::string none;
    return m_pages ? m_pages->current() : none;
}

void PanelWuHun::showRedDot(const nlohmann::json& body) {
    auto bar = tabs();
    host::ButtonPtr button = bar ? bar->getItemByIndex(2) : nullptr;
    if (!button)
        return;
    // The dot is looked up after this call and placed only if the button then has a child of that
    // name.
    GameEvent::setRedPointVisible(button, flag(body, "red"));
    if (auto dot = button->getChildByName("redPoint"))
        dot->setPosition(kRedDotX, kRedDotY);
}
