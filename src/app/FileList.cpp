/*
 * Expands numeric ranges into the relative paths of clothing, weapon and wing images and map
 * tiles, then reports which of them the device lacks. Each builder collects bare file names and
 * passes them through sorted(), which pairs them with their folder. lists() runs the builders
 * once, and the four accessors pick from its result by position. getList() walks the same shared
 * lists and looks up folder plus name through the host's file utilities.
 */
#include "app/FileList.h"

#include "host/FileUtils.h"

#include <algorithm>
#include <functional>

namespace FileList {
namespace {

// Pads the ending to two digits, so group 31599 with ending 4 gives "3159904.png" and with ending
// 54 gives "3159954.png".
std::string seven(int group, int ending) {
    std::string e = std::to_string(ending);
    if (e.size() < 2)
        e = "0" + e;
    return std::to_string(group) + e + ".png";
}

void addGroups(std::vector<std::string>& out, int from, int to, std::initializer_list<int> endings) {
    for (int g = from; g <= to; ++g)
        for (int e : endings)
            out.push_back(seven(g, e));
}

// The sort has to come before unique(), which drops only neighbouring duplicates. Overlapping
// ranges in a builder therefore do no harm, and the order of its addGroups() calls does not
// matter.
List sorted(std::string folder, std::vector<std::string> names) {
    std::sort(names.begin(), names.end(), std::greater<>());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return List{std::move(folder), std::move(names)};
}

List buildCloth() {
    // Our choice of groups, matching the shipped clothing images.
    std::vector<std::string> n;
    addGroups(n, 42000, 42024, {0});
    addGroups(n, 41071, 41071, {0, 1, 4});
    addGroups(n, 41000, 41020, {0});
    addGroups(n, 40000, 40020, {0});
    addGroups(n, 31601, 31601, {0, 1, 4, 7});
    addGroups(n, 31600, 31600, {0, 1, 4});
    addGroups(n, 31599, 31599, {0, 54, 58, 62, 66, 70, 74, 78, 82, 86, 97});
    addGroups(n, 31570, 31598, {0});
    n.push_back(seven(31568, 71));
    return sorted("cloth/", std::move(n));
}

List buildWeapon() {
    std::vector<std::string> n;
    const std::initializer_list<int> endings = {0, 2, 3, 4, 5, 7};
    addGroups(n, 50004, 50013, endings);
    addGroups(n, 50021, 50028, endings);
    addGroups(n, 50036, 50048, endings);
    addGroups(n, 60005, 60013, endings);
    addGroups(n, 60021, 60028, endings);
    addGroups(n, 60036, 60048, endings);
    return sorted("weapon/", std::move(n));
}

List buildWing() {
    std::vector<std::string> n;
    const std::initializer_list<int> endings = {0, 2, 3, 4, 5};
    addGroups(n, 70000, 70000, endings);
    addGroups(n, 70006, 70013, endings);
    return sorted("wing/", std::move(n));
}

List buildMap() {
    // The tiles of map v422: rows 2 to 9, columns 1 to 12.
    std::vector<std::string> n;
    // Row and column are not padded, so byte order is not numeric order: in ascending order c1 is
    // followed by c10, c11 and c12, and only then by c2.
    for (int r = 2; r <= 9; ++r)
        for (int c = 1; c <= 12; ++c)
            n.push_back("v422/v422_r" + std::to_string(r) + "_c" + std::to_string(c) + ".jpg");
    return sorted("map/", std::move(n));
}

} // namespace

const std::vector<List>& lists() {
    // Built on the first call and kept until the program ends, so references handed out stay
    // valid. The accessors below index by position: reordering this initializer means changing
    // their indexes too.
    static const std::vector<List> all = {buildCloth(), buildWeapon(), buildWing(), buildMap()};
    return all;
}

const List& CLOTH() {
    return lists()[0];
}
const List& WEAPON() {
    return lists()[1];
}
const List& WING() {
    return lists()[2];
}
const List& MAP() {
    return lists()[3];
}

std::pair<std::vector<std::string>, int> getList() {
    auto& files = host::FileUtils::getInstance();
    std::vector<std::string> missing;
    int total = 0;
    // Thousands of lookups miss on a fresh device: no notice line for each.
    const bool notify = files.isPopupNotify();
    files.setPopupNotify(false);
    for (const auto& list : lists()) {
        total += static_cast<int>(list.names.size());
        // Names are stored in descending order, so walking backwards yields the ascending order
        // callers receive.
        for (auto it = list.names.rbegin(); it != list.names.rend(); ++it) {
            std::string path = list.folder + *it;
            if (!files.isFileExist(path))
                missing.push_back(std::move(path));
        }
    }
    // Puts back the value read earlier instead of forcing true, so a caller that had notices off
    // keeps them off.
    files.setPopupNotify(notify);
    return {std::move(missing), total};
}

} // namespace FileList
