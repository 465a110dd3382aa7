// The shared definitions the login scene loads once per process, after the hot update:
// app-wide constants, global switches, constant tables (with the visible area found at start-up),
// interface strings and the session table, whose variables are then initialised.
#pragma once

namespace shareddefs {

// Runs once per process; later calls do nothing.
void load();
bool loaded();
// Forgets that load() ran (tests that start the client afresh).
void reset();

} // namespace shareddefs
