// A newly opened function: its icon flies in, then the card shows and closes after 7 seconds or
// on a tap, opening the function's screen.
#pragma once
#include "app/tips/TipsModule.h"

#include <string>

class TipsOpenFun : public TipsModule {
public:
    static constexpr const char* kKey = "funOpen";
    static constexpr double kFlySeconds = 0.5;
    static constexpr double kSeconds = 7;
    void initView(TipRecord& self, const NotifyEvent& event) override;

private:
    void arrive(const host::WidgetPtr& root);
    void close();
    std::string m_openpanel;
    bool m_closed = false;
};
