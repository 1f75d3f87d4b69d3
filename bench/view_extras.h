// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QtGlobal>

namespace tagwright {

// The View menu's line numbers and status bar are on in a run with TAGWRIGHT_BENCH_VIEW=on
// (bench/run --view), so that the figures can be taken both ways.
inline bool viewExtrasOn()
{
    static const bool on = qgetenv("TAGWRIGHT_BENCH_VIEW") == "on";
    return on;
}

// Within the timing, when they are on: what an edit leaves the line numbers and the status
// bar to do at the next turn of the event loop, the status bar's new texts and the repaints
// of both. Nothing when they are off, so those figures stay comparable with earlier runs.
inline void finishViewExtras()
{
    if (viewExtrasOn())
        QCoreApplication::processEvents();
}

} // namespace tagwright
