// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/toolbar_faces.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>

namespace tagwright {

namespace {

// The pictures are drawn on a 24 x 22 grid, the faces' design size, and scaled to the
// control.
constexpr QSizeF kGrid(24, 22);

// Outlines use this colour, while drawTextLines, drawBevel and the handles in Cut bring pens of
// their own.
const QColor kInk(0x20, 0x20, 0x20);
const QColor kPaper(Qt::white);

// Draws a sheet with its top right corner folded, in the caller's pen. The outline cuts the corner
// diagonally and the two last lines add the flap: for {7.5, 3.5, 10, 14} the cut runs from (13.5,
// 3.5) to (17.5, 7.5). The brush is left at kPaper, so a caller that fills something else next
// must set its own.
void drawPage(QPainter &p, QRectF r)
{
    QPainterPath page;
    const qreal fold = 4;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(page);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void drawTextLines(QPainter &p, QRectF r, int count)
{
    // Copy draws a second sheet after these lines, and its outline needs the ink pen back.
    p.save();
    p.setPen(QPen(QColor(0x40, 0x60, 0xA0), 1));
    for (int i = 0; i < count; ++i) {
        const qreal y = r.top() + 2.5 + i * 2.5;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
    p.restore();
}

// Shapes are painted back to front, each fill hiding what lies under it. Most coordinates end in
// .5 so that a pen one unit wide covers a whole pixel at scale 1: a line at 4.5 fills 4 to 5,
// where one at 4 would blur over two pixels.
void drawPicture(QPainter &p, ToolbarFace face)
{
    p.setPen(QPen(kInk, 1));
    switch (face) {
    case ToolbarFace::New:
        drawPage(p, {7.5, 3.5, 10, 14});
        break;
    case ToolbarFace::Open: {
        p.setBrush(QColor(0xE8, 0xC0, 0x40));
        p.drawRect(QRectF(4.5, 6.5, 13, 10));
        p.drawRect(QRectF(4.5, 5.5, 5, 1));
        // The flap leans to the right but shares the folder's bottom edge at 16.5, and so looks
        // like an open front.
        QPainterPath flap;
        flap.moveTo(6.5, 9.5);
        flap.lineTo(19.5, 9.5);
        flap.lineTo(17.5, 16.5);
        flap.lineTo(4.5, 16.5);
        flap.closeSubpath();
        p.setBrush(QColor(0xF8, 0xE0, 0x80));
        p.drawPath(flap);
        break;
    }
    case ToolbarFace::Save:
        p.setBrush(QColor(0x30, 0x50, 0x90));
        p.drawRect(QRectF(5.5, 3.5, 13, 14));
        p.setBrush(kPaper);
        p.drawRect(QRectF(7.5, 3.5, 9, 5));
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawRect(QRectF(8.5, 12.5, 7, 5));
        break;
    case ToolbarFace::Print:
        drawPage(p, {8.5, 2.5, 7, 6});
        p.setBrush(QColor(0xB0, 0xB0, 0xB0));
        p.drawRect(QRectF(4.5, 8.5, 15, 6));
        p.setBrush(kPaper);
        p.drawRect(QRectF(7.5, 14.5, 9, 4));
        p.setBrush(QColor(0x30, 0xA0, 0x30));
        p.drawRect(QRectF(16.5, 10.5, 1, 1));
        break;
    case ToolbarFace::Cut:
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(9, 3), QPointF(14.5, 13));
        p.drawLine(QPointF(15, 3), QPointF(9.5, 13));
        p.setPen(QPen(QColor(0xA0, 0x20, 0x20), 1.5));
        p.drawEllipse(QPointF(9, 15.5), 2.5, 2.5);
        p.drawEllipse(QPointF(15, 15.5), 2.5, 2.5);
        break;
    case ToolbarFace::Copy:
        drawPage(p, {4.5, 3.5, 9, 11});
        drawTextLines(p, {4.5, 3.5, 9, 11}, 3);
        drawPage(p, {10.5, 7.5, 9, 11});
        drawTextLines(p, {10.5, 7.5, 9, 11}, 3);
        break;
    case ToolbarFace::Paste:
        p.setBrush(QColor(0xB0, 0x80, 0x40));
        p.drawRect(QRectF(4.5, 4.5, 11, 14));
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawRect(QRectF(7.5, 3.5, 5, 2));
        drawPage(p, {10.5, 8.5, 9, 10});
        drawTextLines(p, {10.5, 8.5, 9, 10}, 3);
        break;
    }
}

// The lines run half a unit inside r, which keeps their full width within the pixmap. Swapping the
// two colours is what turns raised into sunken.
void drawBevel(QPainter &p, QRectF r, bool pressed)
{
    const QColor light(Qt::white);
    const QColor dark(0x80, 0x80, 0x80);
    p.setPen(QPen(pressed ? dark : light, 1));
    p.drawLine(QPointF(r.left() + 0.5, r.bottom() - 0.5), QPointF(r.left() + 0.5, r.top() + 0.5));
    p.drawLine(QPointF(r.left() + 0.5, r.top() + 0.5), QPointF(r.right() - 0.5, r.top() + 0.5));
    p.setPen(QPen(pressed ? light : dark, 1));
    p.drawLine(QPointF(r.right() - 0.5, r.top() + 0.5), QPointF(r.right() - 0.5, r.bottom() - 0.5));
    p.drawLine(QPointF(r.right() - 0.5, r.bottom() - 0.5),
               QPointF(r.left() + 0.5, r.bottom() - 0.5));
}

} // namespace

QPixmap drawToolbarFace(ToolbarFace face, bool pressed, QSize size, qreal devicePixelRatio)
{
    // The pixmap holds device pixels, while the painter works in logical ones once the ratio is
    // set, which has to happen before painting begins. A 24 x 22 face at ratio 2 gets 48 x 44
    // pixels and is still drawn at scale 1.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / kGrid.width(), size.height() / kGrid.height());
    drawBevel(p, QRectF(QPointF(0, 0), kGrid), pressed);
    // Moved after the bevel is drawn, so the picture shifts by one grid unit and the edge stays
    // put.
    if (pressed)
        p.translate(1, 1);
    drawPicture(p, face);
    return pixmap;
}

QIcon appIcon()
{
    return appIcon(appIconPictures());
}

// Converting to QPixmap belongs on the GUI thread, unlike the decoding into QImage. No pictures
// give a null icon.
QIcon appIcon(const std::vector<QImage> &pictures)
{
    QIcon icon;
    for (const QImage &picture : pictures)
        icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

std::vector<QImage> appIconPictures()
{
    // The pictures the desktop's icon theme gets too, rendered from one drawing at build time.
    std::vector<QImage> pictures;
    const QDir folder(QStringLiteral(":/icons"));
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files)) {
        QImage picture(file.filePath());
        // A file that does not decode is left out, so the result can be shorter than the folder's
        // list, or empty.
        if (!picture.isNull())
            pictures.push_back(std::move(picture));
    }
    return pictures;
}

} // namespace tagwright
