// The seals page of the official rank screen: the seal list with its selection mark, the selected
// seal (name, bonuses, picture, looping effect, the rank and honour requirement lines, the
// remaining time of the seal in force), the exchange with its replace confirmation, and the honour
// sub-page that sells honour items for ingots. Pushes that arrive before the page is built are
// dropped.
#pragma once
#include "app/panels/base/BuyPage.h"
#include "host/Sprite.h"
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIRichLabel;
struct NetBuff;

// What the rank page and the seals page share while the screen is open.
struct OfficialState { // NOLINT(bugprone-exception-escape): its JSON member only holds a push's value
    int64_t curSelectIdx = 1;
    int64_t buffIndex = 0;
    nlohmann::json gyData; // the last seal data push; null before the first
    std::weak_ptr<host::Widget> selectedCell;
};

class OfficialSealPage : public std::enable_shared_from_this<OfficialSealPage> {
public:
    static constexpr const char* kModule = "PanelOfficial";
    static constexpr const char* kPath = "gui.PanelOfficial.onPanelData";
    static constexpr const char* kLayout = "uilayout/PanelOfficial_guanyin.uif";
    static constexpr const char* kHonourLayout = "uilayout/PanelOfficial_buyHonour.uif";
    static constexpr const char* kRichName = "richWidget";
    static constexpr const char* kEffectName = "sealEffect";
    // A seal's effect loops this many times before its sprite goes.
    static constexpr int kEffectLoops = 10000;

    explicit OfficialSealPage(std::shared_ptr<OfficialState> state);

    // Once, right after the page is built.
    void build(host::Widget& page);
    // At every showing.
    void opened();

    void onList(const nlohmann::json& body);
    void onSeal(const nlohmann::json& body);
    void onReplaceTip();
    void onHonour(const nlohmann::json& body);

    // Selects seal t (from 1); cell is the list cell that shows it, if any.
    void select(int64_t t, const host::WidgetPtr& cell);
    // Takes the selection mark off the selected cell and forgets it.
    void dropSelection();
    void hideHonour();

    host::WidgetPtr page() const;
    host::WidgetPtr honour() const;
    host::SpritePtr effect() const;
    std::shared_ptr<UIRichLabel> rankLine() const;
    std::shared_ptr<UIRichLabel> honourLine() const;
    const nlohmann::json& honourOffers() const { return m_honourShop.rows(); }

    static const std::vector<std::string>& sealHelp();
    // The offer's id as pushed (a number or a text), for a buy request; nothing for an offer without one.
    static std::optional<nlohmann::ordered_json> storeIdOf(const nlohmann::json& row);
    // A request on the screen's channel, sent whether or not the screen is still open.
    static void request(std::string_view action, const nlohmann::ordered_json& params);

private:
    void fillCell(host::Widget& cell, int64_t t);
    void drawSeal(const nlohmann::json& seal);
    void playEffect(const nlohmann::json& seal);
    void updateCount(const NetBuff* buff);
    void showBuffLabels(bool visible);
    host::WidgetPtr buildHonour();

    std::shared_ptr<OfficialState> m_state;
    std::weak_ptr<host::Widget> m_page, m_honour;
    std::weak_ptr<host::Sprite> m_effect;
    std::weak_ptr<UIRichLabel> m_rankLine, m_honourLine;
    BuyPage m_honourShop;
};
