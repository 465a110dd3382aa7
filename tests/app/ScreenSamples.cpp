#include "ScreenSamples.h"

namespace screentest {

// One row per panel key whose screen takes pushes, with a body for each of its push types as the
// server sends it, e.g. {"panel_boss", {{"PanelBoss", R"({"cmd":"fresh","list":[...]})"}}}.
const SampleTable& screenSamples() {
    static const SampleTable table{};
    return table;
}

} // namespace screentest
