// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/controls.h"

namespace tagwright {

// A toolbar button drawn as a picture: any mouse button going down shows the pressed face,
// coming up shows the released face, and an ordinary left click runs the command. The two
// faces are pictures of their own, held by hidden image controls. Assistive technology sees
// it as a button and can press it.
class ToolbarImage : public PictureButton {
    Q_OBJECT
public:
    ToolbarImage(QLabel &pressedFace, QLabel &releasedFace, QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel &m_pressedFace;
    QLabel &m_releasedFace;
};

} // namespace tagwright
