// The resource files the background download can fetch in one pack: clothing, weapon and wing
// images and map tiles, each list in descending byte order of its names.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace FileList {

struct List {
    std::string folder; // "cloth/", "weapon/", "wing/", "map/"
    std::vector<std::string> names;
};

// CLOTH, WEAPON, WING and MAP, in that order.
const std::vector<List>& lists();
const List& CLOTH();
const List& WEAPON();
const List& WING();
const List& MAP();

// The listed paths not found in any search path (clothing first, map tiles last, each list in
// ascending byte order), and the number of listed names.
std::pair<std::vector<std::string>, int> getList();

} // namespace FileList
