// The player menu: who the player is, and a row of buttons chosen by the relation to that player.
#pragma once
#include "app/tips/TipsModule.h"

#include <string_view>
#include <vector>

class TipsFriendOperate : public TipsModule {
public:
    void initView(TipRecord& self, const NotifyEvent& event) override;
    void initOperateBtn(TipRecord& self, const nlohmann::json& record);
    void close();

    // The buttons of a row ("call" or a relation code; other codes take row 0) in the edition.
    static std::vector<std::string_view> btnArrs(const std::string& row, bool review);
    static std::string_view btnNames(std::string_view button);

private:
    void act(const std::string& button);
    std::string m_key;
    std::string m_btnType;
    std::string m_name;
};
