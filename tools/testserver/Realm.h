// What the test server's peers share: the characters of each account, the accounts registered
// since the start, and the tickets and login keys handed out. Thread-safe: the HTTP side issues
// tickets, the game side redeems them, and tests may look in from another thread.
#pragma once
#include "Scenario.h"

#include <mutex>

namespace testserver {

class Realm {
public:
    explicit Realm(const Scenario& scenario);

    // --- accounts
    // The account when the password fits (registered accounts included), else nothing.
    std::optional<Account> login(const std::string& account, const std::string& password) const;
    std::optional<Account> byLoginKey(const std::string& key) const;
    std::optional<Account> byName(const std::string& account) const;
    // False when the name is taken or empty.
    bool registerAccount(const std::string& account, const std::string& password);

    // --- tickets: one per verification; the same sequence of requests gives the same tickets
    std::string issueTicket(const std::string& account);
    // The account of a ticket issued before, or nothing.
    std::optional<std::string> redeem(const std::string& ticket) const;

    // --- characters of an account
    std::vector<Character> characters(const std::string& account) const;
    // 100 done, 102 full, 103 name taken, 104 bad name; the new seed name in seedName.
    int createCharacter(const std::string& account, Character c, std::string& seedName);
    bool deleteCharacter(const std::string& account, const std::string& name);
    // Renames a character of the account; false when there is none or the new name is taken or bad.
    bool renameCharacter(const std::string& account, const std::string& from, const std::string& to);
    // The character's place in the account's list, or -1.
    int indexOf(const std::string& account, const std::string& name) const;

    static bool validName(const std::string& name);

private:
    const Scenario& m_scenario;
    mutable std::mutex m_mu;
    std::vector<Account> m_registered;
    std::map<std::string, std::vector<Character>> m_chars;
    std::map<std::string, std::string> m_tickets; // ticket -> account
    uint64_t m_ticketCount = 0, m_seedCount = 0;
    bool nameTaken(const std::string& name) const;
};

} // namespace testserver
