// The binary avatar indexes (".biz" files) by resource group: the loading scene reads them before
// the game scene needs them. The files' format belongs to the avatar renderer; this loader keeps
// each group's bytes as read.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace core {

class BinaryResLoader {
public:
    static BinaryResLoader& getInstance();
    // Reads the file through the host's search paths into the group; false (with a log line) when
    // the path is unsafe or the file is missing, and the group keeps what it had.
    bool load(int group, const std::string& file);
    bool isLoaded(int group) const { return m_groups.count(group) != 0; }
    size_t bytesOf(int group) const;
    void reset() { m_groups.clear(); }

private:
    std::map<int, std::vector<unsigned char>> m_groups;
};

} // namespace core
