/*
 * Answers from two fixed tables how long an effect runs, which picture each frame shows and which
 * sound goes with it, and builds the preview stages from small recipes. The frame table and the
 * sound table are keyed independently, so an effect may have an entry in one and not in the other.
 * The stages start from casterOnly, withTarget or summon, and some are then adjusted field by
 * field. Each table is created at its first use and stays unchanged afterwards.
 */
#include "app/battle/skillFrameRate.h"

namespace skillFrameRate {

namespace {

// Pictures per facing, frame count, then one picture index per frame. Rage variants (base + 2000)
// share their base's timing unless their art differs.
const std::map<int, std::vector<int>>& frameTable() {
    // Reading 11020: 7 pictures, 12 frames, nothing in the first frame, picture 0 in the second,
    // picture 1 in the third and fourth, and so on to picture 6 in the last two. A list holds F +
    // 2 numbers, so a change of F must change the run of indexes with it.
    static const std::map<int, std::vector<int>> table{
        {11020, {7, 12, -1, 0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 6}},
        {13020, {7, 12, -1, 0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 6}},
        {11030, {7, 12, -1, 0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 6}},
        {13030, {7, 12, -1, 0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 6}},
        {11050, {9, 16, -1, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 8}},
        {13050, {9, 16, -1, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 8}},
        {11060, {5, 13, -1, -1, -1, -1, -1, -1, 0, 0, 1, 2, 2, 3, 3}},
        {13060, {5, 13, -1, -1, -1, -1, -1, -1, 0, 0, 1, 2, 2, 3, 3}},
        {11040, {6, 12, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},
        {21330, {3, 15, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 1, 1, 2, 2}},
        {23330, {3, 15, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 1, 1, 2, 2}},
        {21370, {9, 18, -1, -1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8}},
        {23370, {9, 18, -1, -1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8}},
        {21320, {6, 16, -1, -1, -1, -1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},
        {21350, {6, 16, -1, -1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5}},
        {23350, {6, 16, -1, -1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5}},
        {21360, {10, 15, -1, -1, -1, -1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {21340, {8, 15, -1, -1, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7}},
        {23340, {8, 15, -1, -1, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7}},
        {31610, {10, 18, -1, -1, 0, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9}},
        {33610, {10, 18, -1, -1, 0, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9}},
        {31620, {11, 19, -1, -1, 0, 1, 2, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10}},
        {33620, {9, 19, -1, -1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8}},
        {31630, {12, 18, -1, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 9, 10, 10, 11, 11}},
        {33630, {12, 19, -1, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 9, 10, 10, 11, 11, 11}},
        {31640, {9, 17, -1, -1, 0, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8}},
        {33640, {9, 17, -1, -1, 0, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8}},
        {31650, {15, 27, 0, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14}},
        {33650, {15, 27, 0, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14}},
        {31660, {8, 17, -1, -1, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}},
    };
    return table;
}

struct Sound {
    int id, frame;
};

// Related effects share one sound; the frame is where it starts.
const std::map<int, Sound>& soundTable() {
    // A rage variant may sound different though its timing is shared: 11020 plays 10000 from frame
    // 1, 13020 plays 10100 from frame 6.
    static const std::map<int, Sound> table{
        {11020, {10000, 1}},  {13020, {10100, 6}},  {10110, {10100, 6}}, {10120, {10100, 6}}, {10130, {10100, 6}},
        {10200, {10200, 6}},  {10210, {10200, 6}},  {10220, {10200, 6}}, {10230, {10200, 6}}, {10300, {10300, 7}},
        {10310, {10300, 7}},  {10320, {10300, 7}},  {10400, {10400, 5}}, {10410, {10400, 5}}, {20001, {20001, 4}},
        {20003, {20001, 4}},  {20100, {20100, 5}},  {20200, {20200, 6}}, {20201, {20200, 6}}, {20203, {20200, 6}},
        {20300, {20300, 4}},  {20302, {20300, 4}},  {20400, {20400, 8}}, {20401, {20400, 8}}, {20500, {20500, 3}},
        {20502, {20500, 3}},  {30000, {30000, 11}}, {30001, {30001, 9}}, {30002, {30002, 9}}, {30003, {30000, 11}},
        {30004, {30004, 10}}, {30005, {30004, 10}}, {30200, {30200, 3}}, {30201, {30100, 3}}, {30202, {30200, 3}},
        {30203, {30100, 3}},  {30300, {30300, 5}},  {30301, {30300, 5}}, {30400, {30400, 4}}, {30401, {30400, 4}},
        {30402, {30400, 4}},  {30403, {30400, 4}},  {30600, {30600, 7}}, {30601, {30600, 7}}, {30700, {30700, 2}},
        {30702, {30700, 2}},  {50001, {50001, 1}},  {50002, {50001, 1}},
    };
    return table;
}

SkillPreview casterOnly(int res1, int rep = 1) {
    SkillPreview p;
    p.mine.pos = pos1;
    p.mine.res1 = res1;
    p.rep = rep;
    return p;
}

SkillPreview withTarget(int res1, int targetRes) {
    SkillPreview p = casterOnly(res1);
    // The values follow the field order of PreviewOther: direction 6, the target's effect, visible
    // from the start, no cloth, weapon or wing.
    p.other = PreviewOther{pos2, 6, targetRes, 1, 0, 0, 0};
    return p;
}

SkillPreview summon(int res1, int cloth) {
    SkillPreview p = casterOnly(res1);
    // Direction 2 as the caster has, no effect of its own, and vis 0, so the creature appears only
    // when the cast ends.
    p.other = PreviewOther{pos3, 2, 0, 0, cloth, 0, 0};
    return p;
}

std::map<int, SkillPreview> buildConfig() {
    std::map<int, SkillPreview> c;
    for (int id : {11020, 13020, 11030, 13030, 11050, 13050, 11060, 13060})
        c[id] = casterOnly(id, 3);
    // Assigning a whole stage replaces the entry, so the single-field changes must follow it.
    c[11040] = casterOnly(11040);
    c[11040].mine.move = host::Vec2{198, 0}; // three tiles
    c[11040].mine.action = 2;                // the run action
    c[21330] = withTarget(21330, 21331);
    c[23330] = withTarget(23330, 23331);
    c[21320] = casterOnly(21320);
    for (int id : {21370, 23370}) {
        // The target's effect carries the next id: 21370 on the caster, 21371 on the target.
        c[id] = withTarget(id, id + 1);
        c[id].mine.zorder = -1;
    }
    for (int id : {21350, 23350}) {
        c[id] = casterOnly(id);
        // Three phases on consecutive ids: 21350 opens, 21351 repeats 60 times, 21352 closes.
        c[id].mine.res2 = id + 1;
        c[id].mine.rep2 = 60;
        c[id].mine.res3 = id + 2;
    }
    c[21360] = casterOnly(21360);
    for (int id : {21340, 23340}) {
        c[id] = withTarget(id, id + 1);
        c[id].huoqiang = 1;
    }
    for (int id : {31610, 33610}) {
        // The target effect is id + 2 because id + 1 is the projectile: 31610 casts, 31611 flies,
        // 31612 hits.
        c[id] = withTarget(id, id + 2);
        c[id].mine.res2 = id + 1;
    }
    c[31640] = withTarget(31640, 31641);
    c[33640] = withTarget(33640, 33641);
    c[31660] = casterOnly(31660);
    c[31660].mine.opacity = 127.5f;
    for (int id : {31650, 33650, 31630, 33630})
        c[id] = casterOnly(id);
    c[0] = casterOnly(0);
    c[31620] = summon(31620, 32000);
    c[33620] = summon(33620, 33000);
    return c;
}

} // namespace

// The pointer leads into the static table, so it stays valid and callers share one list.
const std::vector<int>* getRate(int effectResId) {
    auto it = frameTable().find(effectResId);
    return it == frameTable().end() ? nullptr : &it->second;
}

double getSkillTime(int effectResId) {
    const std::vector<int>* r = getRate(effectResId);
    // The frame count is the second number, so a shorter list has no length to give.
    if (!r || r->size() < 2)
        return 0;
    // 11020 has 12 frames: 12 / 30 = 0.4 seconds.
    return (*r)[1] * delayPerUnit;
}

std::pair<int, int> getSkillSound(int effectResId) {
    auto it = soundTable().find(effectResId);
    // 31610 has timing but no sound entry, so it ends here; 30201 goes on to give (30100, 3).
    if (it == soundTable().end())
        return {0, 0};
    return {it->second.id, it->second.frame};
}

const std::map<int, SkillPreview>& skillConfig() {
    static const std::map<int, SkillPreview> config = buildConfig();
    return config;
}

} // namespace skillFrameRate
