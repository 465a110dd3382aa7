// The primordial spirit: twenty stages of ten stars, one page per stage reached, each a chain of
// ten node circles joined by bars. The nodes reached, the ones broken through, the next one to
// break through and the ones that can be skipped to it each have their picture and effect; a tap on
// a node opens its tip. Beside the pages: title, star and soul names, the promotion cost, the
// attributes, and a shop sub-page that sells spirit items for ingots. The server decides all.
#pragma once
#include "app/panels/base/BuyPage.h"
#include "app/panels/base/ScriptPanel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {
class PageView;
class TextAtlas;
} // namespace host

class PanelYuanshen : public ScriptPanel {
public:
    static constexpr const char* kKey = "menu_spirit";
    static constexpr const char* kModule = "PanelYuanshen";
    static constexpr const char* kPath = "gui.PanelYuanshen.onPanelData";
    static constexpr const char* kBuyLayout = "uilayout/PanelYuanshen_buy.uif";
    static constexpr int64_t kStages = 20;
    static constexpr int64_t kStars = 10;
    // The spirit digits: a strip of 0 to 9.
    static constexpr const char* kDigitsPicture = "fonts/yuanshen_shuzi.png";
    static constexpr float kDigitWidth = 20, kDigitHeight = 31;
    static constexpr const char* kDigitsName = "ysExp";
    // The effect sprite of each node circle and the spirit's own effect on the root.
    static constexpr const char* kNodeEffect = "ys_action";
    static constexpr const char* kSpiritEffect = "yuanshenEff";
    static constexpr int kSpiritEffectId = 87005;
    static constexpr int kBrokenEffectId = 50001;
    static constexpr int kReachedEffectId = 50027;
    // The node number a drawn circle stands for.
    static constexpr const char* kNodeKey = "ysNode";

    PanelYuanshen();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;
    std::vector<std::string> getBlockedArea() override { return {"pageView"}; }

    // Adds the pages of stages 1 to n that do not exist yet.
    void initPageview(int64_t n);
    // Draws page p (from 0) of the page view.
    void updatePageView(std::size_t p);

    int64_t jie() const { return m_jie; }
    int64_t xing() const { return m_xing; }
    int64_t tpJie() const { return m_tpJie; }
    int64_t tpXing() const { return m_tpXing; }
    const std::vector<std::string>& yslAttr() const { return m_yslAttr; }
    int pressed() const { return m_pressed; }
    const nlohmann::json& buyData() const { return m_buyData; }
    std::shared_ptr<host::TextAtlas> digits() const { return m_digits.lock(); }
    host::WidgetPtr buyPage() const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void prepareTemplate();
    void bindButtons();
    void update(const nlohmann::json& body);
    void drawAttributes(const nlohmann::json& body);
    void showTip(const host::Widget& circle, int64_t node);
    void initBuy(const nlohmann::json& body);
    std::shared_ptr<host::PageView> pages() const;
    // The last node reached and the last one broken through, each at least 0.
    int64_t reached() const;
    int64_t broken() const;

    int64_t m_jie = 0, m_xing = 0, m_tpJie = 0, m_tpXing = 0;
    std::vector<std::string> m_yslAttr;
    int m_pressed = 1;
    nlohmann::json m_buyData = nlohmann::json::array();
    std::weak_ptr<host::Widget> m_template;
    std::weak_ptr<host::TextAtlas> m_digits;
    std::weak_ptr<host::Widget> m_buyPage;
    BuyPage m_buyRows;
};
