// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/text_view.h"

#include <QWidget>

namespace tagwright {

// The strip in the view's left viewport margin that numbers the lines on screen, in the
// view's font and colours: the numbers a little dimmer than the text, on a shade off the
// text's background. It paints only the lines on screen and asks the buffer for nothing.
// A click in it selects the line, with its break.
class TextView::Gutter final : public QWidget {
public:
    explicit Gutter(TextView &view);

    // The width that numbers lines up to lineCount.
    int widthFor(std::size_t lineCount) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TextView &m_view;
};

} // namespace tagwright
