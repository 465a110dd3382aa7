// The face-to-face trade window: both sides' five offered items, ingots and gold, each side's
// confirmation, and the player's unbound bag items to put in. The network client opens and closes
// it from its trade info; the window sends the player's offers and confirmation and, on closing,
// stores the finished-trade records of the character and ends the trade.
#pragma once
#include "app/layers/LayerPanel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class EditBox;
}

class PanelTrade : public PanelModule {
public:
    static constexpr const char* kKey = "panel_trade";
    static constexpr const char* kLayout = "uilayout/PanelTrade.uif";
    static constexpr const char* kBackground = "needload/bg_vosk.png";
    static constexpr const char* kBoxBackground = "picicon/null.png";
    // The two amount boxes, made over their hosts.
    static constexpr const char* kVcoinBox = "self_vcoin_edit";
    static constexpr const char* kMoneyBox = "self_money_edit";
    static constexpr int kBagCells = 75;
    static constexpr int kOfferRows = 5;
    static constexpr int kMaxOffered = 5;
    static constexpr float kBoxFont = 20;
    static constexpr const char* kNoVcoin = "您的元宝不足！";
    static constexpr const char* kNoMoney = "您的金币不足！";
    static constexpr const char* kCancelAsk = "是否取消交易？";
    static constexpr const char* kConfirmed = "已确认";
    static constexpr const char* kOfferedCell = "img_cell_max";
    static constexpr const char* kEmptyOwnCell = "trade_gezi";

    PanelTrade();
    ~PanelTrade() override;
    PanelTrade(const PanelTrade&) = delete;
    PanelTrade& operator=(const PanelTrade&) = delete;

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelOpen(const NotifyEvent& record) override;
    bool checkPanelClose() override;
    void onPanelClose() override;

    // A typed amount: a whole number that fits in 64 bits, blanks around it allowed; else nothing.
    static std::optional<int64_t> typedAmount(std::string_view text);
    // Fills the network client's empty record list from the store, under the character's seed name.
    static void getLocalRecord();
    // The record list in the hint alert.
    static void showTradeRecord();

    // The bag positions listed, in cell order.
    const std::vector<int32_t>& bagList() const { return *m_bagList; }
    int tradeNum() const { return *m_tradeNum; }
    bool closeEnabled() const { return m_closeEnabled; }

private:
    void updateMoney();
    void updateItem();
    void setTargetInfo(const NotifyEvent& event);
    void setPanelText();
    void buildBagList();
    void addAmountBox(const std::string& host, const char* name, bool vcoin);
    void onAmountEdit(bool vcoin, const std::string& event, host::EditBox& box);
    void endAmount(bool vcoin, const std::string& typed);
    void leftWithoutReturn(bool vcoin);
    void endEditing();
    void pressConfirm();
    template <class T = host::Widget> std::shared_ptr<T> find(const std::string& name) const;

    host::WidgetPtr m_root;
    // The count of own offered items, which the put-in step reads. The item tips and the cancel
    // tip may outlive the window, so they hold it weakly: it is also the window's life.
    std::shared_ptr<int> m_tradeNum;
    std::shared_ptr<std::vector<int32_t>> m_bagList;
    bool m_closeEnabled = true;
    bool m_needClose = false;
    // Per box (ingots, gold): the host sends "ended" just before "return", so a box left with
    // "ended" waits one frame for its "return" before it counts as left without one.
    enum class Edit { Idle, Editing, Ended };
    Edit m_edit[2] = {Edit::Idle, Edit::Idle};
    bool m_setOpen = false;
};
