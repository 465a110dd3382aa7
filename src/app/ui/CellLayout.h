// The layout state of a reused cell. A table or list that refills its cells for other rows keeps
// whatever the last fill set; the first prepare of a cell records each of its widgets as the
// layout built them, every later prepare puts them back, so a fill sets only what its row has.
#pragma once
#include "host/Widget.h"

namespace CellLayout {

// Records the cell's layout on its first call, restores it on every later one: texts, pictures,
// colours, visibility, position and scale, enabled and touch flags. Children a fill added (item
// slots, effects, badges) are taken out and actions run by a fill below the cell stop. Scroll
// views and tables inside the cell keep their own items.
void prepare(host::Widget& cell);

} // namespace CellLayout
