// The guild-member menu: nine management actions; the server decides what the rank allows.
#pragma once
#include "app/tips/TipsModule.h"

class TipsGuildMember : public TipsModule {
public:
    void initView(TipRecord& self, const NotifyEvent& event) override;
};

// The stranger record kept for a player the character has no relation with, so that a later
// look-up by name finds the player; nothing when a relation exists.
void registerStranger(const nlohmann::json& record, const char* onlineField);
