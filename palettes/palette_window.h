// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "palettes/palette_designs.h"

#include <QWidget>

#include <functional>

namespace tagwright {

// One palette: a fixed-size, always-on-top tool window holding its design's buttons.
class PaletteWindow : public QWidget {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(const PaletteButton &)>;

    // A top-level window over parent (it stays with it but is not inside it), whose keys
    // (parent's actions) work here too; onClick runs with the button's row when a button is
    // clicked.
    PaletteWindow(const PaletteDesign &design, ClickHandler onClick, QWidget *parent);

signals:
    // The window is closing by its close box or by close(); it is deleted afterwards.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace tagwright
