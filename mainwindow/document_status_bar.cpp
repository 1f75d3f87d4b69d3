// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/document_status_bar.h"

#include "core/caret_status.h"
#include "core/document_state.h"
#include "core/line_breaks.h"
#include "core/text_document.h"
#include "platform/text_view.h"
#include "platform/translation.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace tagwright {

namespace {

// Shows the caret's position, whether the text has changed, its encoding and its line ends in a
// row of labels. Signals from the view and listeners on the document don't write to the labels;
// they keep the changed flag and the column cache current and start a timer. When it fires,
// showStatus reads everything afresh. Requests are dropped while the bar is hidden or the view
// shows another document.
QLabel *addField(QStatusBar &bar, const char *name, bool stretch)
{
    auto *label = new QLabel(&bar);
    label->setObjectName(QLatin1String(name));
    // Room between the fields, which the bar's own spacing keeps too tight to read apart.
    label->setContentsMargins(6, 0, 6, 0);
    bar.addPermanentWidget(label, stretch ? 1 : 0);
    return label;
}

} // namespace

DocumentStatusBar::DocumentStatusBar(TextView &view, TextDocument &text, DocumentState &document,
                                     QWidget *parent)
    : QStatusBar(parent)
    , m_view(view)
    , m_document(document)
    , m_position(addField(*this, "lblPosition", true))
    , m_modified(addField(*this, "lblModified", false))
    , m_encoding(addField(*this, "lblEncoding", false))
    , m_lineEnd(addField(*this, "lblLineEnd", false))
    , m_lineBreaks(addField(*this, "lblLineBreaks", false))
{
    setObjectName(QStringLiteral("statusBar"));
    setSizeGripEnabled(false);
    m_update.setSingleShot(true);
    // Zero fires once control is back in the event loop, so one key that moves the caret and edits
    // the text costs one refresh.
    m_update.setInterval(0);
    connect(&m_update, &QTimer::timeout, this, &DocumentStatusBar::showStatus);

    follow(text);
    // The view showing this document again after another.
    connect(&m_view, &TextView::textChanged, this, &DocumentStatusBar::scheduleUpdate);
    // The flag only rises here: a document edited and then saved still counts as changed, until a
    // reset or follow sets it anew.
    connect(&m_view, &TextView::modificationChanged, this, [this](bool modified) {
        m_changed = m_changed || modified;
        scheduleUpdate();
    });
    connect(&m_view, &TextView::cursorPositionChanged, this, &DocumentStatusBar::scheduleUpdate);
    m_document.addResetListener([this](const std::optional<FileIdentity> &) {
        m_changed = false;
        scheduleUpdate();
    });
}

void DocumentStatusBar::follow(TextDocument &text)
{
    // The old listener must go before m_listening is overwritten, or the former document would go
    // on changing this bar's flag and columns.
    TextDocument *const before = m_text;
    if (before)
        before->removeListener(m_listening);
    m_text = &text;
    m_changed = text.isModified();
    m_columns.clear();
    m_listening = text.addListener({
        [this](const DocumentChange &change) {
            m_changed = true;
            // Re-encoding can alter bytes throughout the text, so no cached column survives it; an
            // ordinary edit passes on just where it began.
            if (change.reencoded)
                m_columns.clear();
            else
                m_columns.changed(change.text.offset);
            scheduleUpdate();
        },
        [this] {
            m_columns.clear();
            scheduleUpdate();
        },
    });
    if (before)
        scheduleUpdate();
}

QStringList DocumentStatusBar::texts() const
{
    return {m_position->text(), m_modified->text(), m_encoding->text(), m_lineEnd->text(),
            m_lineBreaks->text()};
}

void DocumentStatusBar::setEncodingMenu(QMenu *menu)
{
    m_encodingMenu = menu;
    m_encoding->installEventFilter(this);
    m_encoding->setCursor(Qt::PointingHandCursor);
    m_encoding->setToolTip(
        translated(QT_TRANSLATE_NOOP("Tagwright", "Click to choose the document's encoding")));
}

bool DocumentStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_encoding && m_encodingMenu && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Above the field, as the bar stands at the window's foot.
        const QPoint corner = m_encoding->mapToGlobal(QPoint(0, 0));
        // popup takes the menu's top left corner: with the label at y 700 and a menu 120 high it
        // opens at 580, ending where the label starts.
        m_encodingMenu->popup(corner - QPoint(0, m_encodingMenu->sizeHint().height()));
        return true;
    }
    return QStatusBar::eventFilter(watched, event);
}

// Makes up at once for the updates scheduleUpdate dropped while the bar was hidden.
void DocumentStatusBar::showEvent(QShowEvent *event)
{
    QStatusBar::showEvent(event);
    showStatus();
}

void DocumentStatusBar::scheduleUpdate()
{
    if (!isHidden() && showsText())
        m_update.start();
}

bool DocumentStatusBar::showsText() const
{
    return &m_view.document() == m_text;
}

void DocumentStatusBar::showStatus()
{
    m_update.stop();
    // Checked again because the view may have changed documents since the timer started, and its
    // caret would then be an offset into another text.
    if (!showsText())
        return;
    const CaretStatus status =
        caretStatus(m_text->buffer(), m_view.caret(), m_text->storedEncoding(),
                    m_document.finalBreak(), m_text->fileEncoding(), m_columns);
    m_position->setText(translated(positionPattern())
                            .arg(QString::number(status.line), QString::number(status.column)));
    m_modified->setText(translated(modifiedName(m_changed)));
    m_encoding->setText(translated(encodingName(m_text->fileEncoding())));
    m_lineEnd->setText(translated(lineEndName(status.lineEnd)));
    m_lineBreaks->setText(translated(lineBreaksPattern())
                              .arg(translated(lineEndName(lineEndOf(m_text->lineBreak())))));
}

} // namespace tagwright
