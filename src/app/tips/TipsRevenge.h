// Editing the revenge words mailed to an enemy on a kill: fetched when built, stored on "btn_sure".
#pragma once
#include "app/tips/TipsModule.h"

class TipsRevenge : public TipsModule {
public:
    static constexpr int kMaxChars = 30;
    void initView(TipRecord& self, const NotifyEvent& event) override;

private:
    void showWords();
    std::string m_words;
    std::weak_ptr<host::Widget> m_rich;
};
