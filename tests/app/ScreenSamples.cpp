#include "ScreenSamples.h"

namespace screentest {

// One row per panel key whose screen takes pushes; a body per push type, as the server sends it.
const SampleTable& screenSamples() {
    static const SampleTable table{
        {"panel_menu", {}},
    };
    return table;
}

} // namespace screentest
