#include "mainwindow/toolbar_image.h"

#include <QMouseEvent>

ToolbarImage::ToolbarImage(QLabel &pressedFace, QLabel &releasedFace, QWidget *parent)
    : QLabel(parent)
    , m_pressedFace(pressedFace)
    , m_releasedFace(releasedFace)
{
    setPixmap(m_releasedFace.pixmap());
}

void ToolbarImage::mousePressEvent(QMouseEvent *event)
{
    setPixmap(m_pressedFace.pixmap());
    m_leftPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ToolbarImage::mouseReleaseEvent(QMouseEvent *event)
{
    setPixmap(m_releasedFace.pixmap());
    const bool click = m_leftPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_leftPressed = false;
    event->accept();
    if (click)
        emit clicked();
}
