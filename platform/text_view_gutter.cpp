// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_view_gutter.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tagwright {

namespace {

// Room on either side of the numbers, in pixels.
constexpr int kPadding = 4;

// `from` moved towards `to` by `share` (0 to 1), so that a shade suits light and dark
// backgrounds alike.
QColor mixed(const QColor &from, const QColor &to, qreal share)
{
    const auto channel = [share](int a, int b) { return qRound(a + (b - a) * share); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

int digitsOf(std::size_t number)
{
    int digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

} // namespace

TextView::Gutter::Gutter(TextView &view)
    : QWidget(&view)
    , m_view(view)
{
    setObjectName(QStringLiteral("lineNumbers"));
    setCursor(Qt::ArrowCursor);
    hide();
}

int TextView::Gutter::widthFor(std::size_t lineCount) const
{
    const int digitWidth = QFontMetrics(m_view.shownFont()).horizontalAdvance(QLatin1Char('9'));
    return digitsOf(lineCount) * digitWidth + 2 * kPadding;
}

void TextView::Gutter::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QColor text = m_view.palette().color(QPalette::Text);
    const QColor base = m_view.palette().color(QPalette::Base);
    painter.fillRect(event->rect(), mixed(base, text, 0.06));
    painter.setPen(mixed(text, base, 0.45));
    painter.setFont(m_view.shownFont());
    const qreal rowHeight = m_view.m_layouts.rowHeight();
    const qreal right = width() - kPadding;
    // The viewport and the gutter share their top, so the view's rows are the gutter's.
    for (const auto &[line, y] : m_view.visibleLineStarts()) {
        if (y + rowHeight < event->rect().top() || y > event->rect().bottom())
            continue;
        painter.drawText(QRectF(0, y, right, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(line + 1));
    }
}

void TextView::Gutter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const std::size_t offset = m_view.offsetAt(QPointF(0, event->position().y()));
    const auto [start, end] = m_view.lineAt(offset);
    m_view.select(start, end);
    m_view.setFocus(Qt::MouseFocusReason);
}

} // namespace tagwright
