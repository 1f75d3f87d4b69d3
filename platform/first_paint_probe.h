#pragma once

namespace tagwright {

// For the start-up benchmark only: when the environment holds TAGWRIGHT_BENCH_FIRST_PAINT,
// the end of the first paint of any window prints the steady clock's time in nanoseconds
// on standard output and ends the process at once. Without that variable it does nothing.
// Call it right after the application object is made.
void InstallFirstPaintProbe();

} // namespace tagwright
