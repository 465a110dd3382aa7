/*
 * Keeps what sessions and the HTTP side share: registered accounts, tickets and each account's
 * characters. The mutable state is read and written under m_mu, while the scenario is constant and
 * read without it. Lookups hand out copies, so a result stays usable after the lock is released.
 */
#include "Realm.h"

#include "core/Codec.h"

#include <algorithm>

namespace testserver {

// The characters are copied from the scenario, so creating, deleting and renaming leave the
// scenario unchanged.
Realm::Realm(const Scenario& scenario) : m_scenario(scenario), m_chars(scenario.characters) {}

std::optional<Account> Realm::login(const std::string& account, const std::string& password) const {
    auto a = byName(account);
    if (!a || a->password != password)
        return std::nullopt;
    return a;
}

std::optional<Account> Realm::byName(const std::string& account) const {
    if (const Account* a = m_scenario.findAccount(account))
        return *a;
    std::lock_guard lock(m_mu);
    for (const Account& a : m_registered)
        if (a.account == account)
            return a;
    return std::nullopt;
}

std::optional<Account> Realm::byLoginKey(const std::string& key) const {
    // An account stored with an empty key cannot be found through a request that sent none.
    if (key.empty())
        return std::nullopt;
    for (const Account& a : m_scenario.accounts)
        if (a.loginKey == key)
            return a;
    std::lock_guard lock(m_mu);
    for (const Account& a : m_registered)
        if (a.loginKey == key)
            return a;
    return std::nullopt;
}

bool Realm::registerAccount(const std::string& account, const std::string& password) {
    if (!validName(account) || password.empty() || password.size() > 64 || byName(account))
        return false;
    std::lock_guard lock(m_mu);
    Account a;
    a.account = account;
    a.password = password;
    // The size is read before the account is added, so the first registration gets 20000 and the
    // next 20001.
    a.accountId = 20000 + int64_t(m_registered.size());
    a.loginKey = "key-" + core::codec::md5Hex("key:" + account).substr(0, 16);
    m_registered.push_back(a);
    return true;
}

std::string Realm::issueTicket(const std::string& account) {
    std::lock_guard lock(m_mu);
    // The counter goes into the digest, so repeated logins of one account hash different texts,
    // "name:1" and then "name:2". Earlier tickets stay in the map.
    std::string ticket = core::codec::md5Hex(account + ":" + std::to_string(++m_ticketCount));
    m_tickets[ticket] = account;
    return ticket;
}

// Redeeming does not remove the ticket, so asking again gives the same account.
std::optional<std::string> Realm::redeem(const std::string& ticket) const {
    std::lock_guard lock(m_mu);
    auto it = m_tickets.find(ticket);
    if (it == m_tickets.end())
        return std::nullopt;
    return it->second;
}

std::vector<Character> Realm::characters(const std::string& account) const {
    std::lock_guard lock(m_mu);
    auto it = m_chars.find(account);
    return it == m_chars.end() ? std::vector<Character>{} : it->second;
}

bool Realm::validName(const std::string& name) {
    // The limit counts bytes, not characters: 48 bytes hold 16 Chinese characters of three UTF-8
    // bytes each.
    if (name.empty() || name.size() > 48)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, the bytes of non-ASCII text are negative and would be refused as
        // control characters without this cast.
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == ' ' || c == '|' || c == '<' || c == '>';
    });
}

// Looks through all accounts, since character names are unique across the realm. It takes no lock
// itself; the caller must hold m_mu.
bool Realm::nameTaken(const std::string& name) const {
    for (auto& [account, list] : m_chars)
        for (const Character& c : list)
            if (c.name == name)
                return true;
    return false;
}

// Returns 100 when created, 104 for an invalid name, 102 for a full list and 103 for a taken name,
// tested in that order. seedName is written only on success.
int Realm::createCharacter(const std::string& account, Character c, std::string& seedName) {
    if (!validName(c.name))
        return 104;
    std::lock_guard lock(m_mu);
    auto& list = m_chars[account];
    if (list.size() >= size_t(m_scenario.maxCharacters))
        return 102;
    if (nameTaken(c.name))
        return 103;
    // The counter gives a character deleted and created again under the same name a different
    // digest input.
    c.seedName =
        "seed-" + core::codec::md5Hex(account + "/" + c.name + "/" + std::to_string(++m_seedCount)).substr(0, 12);
    // Copied out before the move below empties c.
    seedName = c.seedName;
    list.push_back(std::move(c));
    return 100;
}

bool Realm::deleteCharacter(const std::string& account, const std::string& name) {
    std::lock_guard lock(m_mu);
    auto it = m_chars.find(account);
    if (it == m_chars.end())
        return false;
    auto before = it->second.size();
    std::erase_if(it->second, [&](const Character& c) { return c.name == name; });
    return it->second.size() != before;
}

bool Realm::renameCharacter(const std::string& account, const std::string& from, const std::string& to) {
    if (!validName(to))
        return false;
    std::lock_guard lock(m_mu);
    // The character's own current name counts as taken, so renaming to the same name is refused.
    if (nameTaken(to))
        return false;
    auto it = m_chars.find(account);
    if (it == m_chars.end())
        return false;
    for (Character& c : it->second)
        if (c.name == from) {
            c.name = to;
            return true;
        }
    return false;
}

// The position holds only until the account's list changes, as a deletion shifts the later
// characters down. An unknown account and an unknown name both give -1.
int Realm::indexOf(const std::string& account, const std::string& name) const {
    std::lock_guard lock(m_mu);
    auto it = m_chars.find(account);
    if (it == m_chars.end())
        return -1;
    for (size_t i = 0; i < it->second.size(); ++i)
        if (it->second[i].name == name)
            return int(i);
    return -1;
}

} // namespace testserver
