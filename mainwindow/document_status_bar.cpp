// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/document_status_bar.h"

#include "core/caret_status.h"
#include "core/document_state.h"
#include "platform/text_view.h"
#include "platform/translation.h"

#include <QLabel>

namespace tagwright {

namespace {

// Makes one field, owned by the bar. Permanent widgets stand in the order they are added, so the
// order in which the constructor initialises its label members is the order of the fields on
// screen. Only a stretched field takes up spare width.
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

DocumentStatusBar::DocumentStatusBar(TextView &view, DocumentState &document, QWidget *parent)
    : QStatusBar(parent)
    , m_view(view)
    , m_document(document)
    , m_position(addField(*this, "lblPosition", true))
    , m_modified(addField(*this, "lblModified", false))
    , m_encoding(addField(*this, "lblEncoding", false))
    , m_lineEnd(addField(*this, "lblLineEnd", false))
{
    setObjectName(QStringLiteral("statusBar"));
    setSizeGripEnabled(false);
    // Starting the timer again while it runs leaves one timeout pending, so a burst of changes
    // ends in a single showStatus().
    m_update.setSingleShot(true);
    m_update.setInterval(0);
    connect(&m_update, &QTimer::timeout, this, &DocumentStatusBar::showStatus);

    m_view.addChangeListener([this](const TextChange &change) {
        m_changed = true;
        m_edited = true;
        // The counter is told where the text changed before the next showStatus() hands it to
        // caretStatus().
        m_columns.changed(change.offset);
        scheduleUpdate();
    });
    // A text changed without an edit is a new document (or a preview, or the one kept
    // aside coming back), whose lines the counts were not of.
    connect(&m_view, &TextView::textChanged, this, [this] {
        if (!m_edited)
            m_columns.clear();
        // Used up here, so that a later textChanged that no edit announced is again taken for a
        // new text.
        m_edited = false;
        scheduleUpdate();
    });
    connect(&m_view, &TextView::modificationChanged, this, [this](bool modified) {
        // This can set the flag but not clear it: undoing back to an unmodified text leaves it
        // set, and only the reset listener below lowers it.
        m_changed = m_changed || modified;
        scheduleUpdate();
    });
    connect(&m_view, &TextView::cursorPositionChanged, this, &DocumentStatusBar::scheduleUpdate);
    m_document.addResetListener([this](const std::optional<FileIdentity> &) {
        m_changed = false;
        scheduleUpdate();
    });
}

// Reads the labels as they stand, so a change still waiting for the timer is not in them, and
// before the first showStatus() all four are empty.
QStringList DocumentStatusBar::texts() const
{
    return {m_position->text(), m_modified->text(), m_encoding->text(), m_lineEnd->text()};
}

void DocumentStatusBar::showEvent(QShowEvent *event)
{
    QStatusBar::showEvent(event);
    // Changes made while the bar was hidden started no timer, so the labels may be out of date and
    // are filled at once.
    showStatus();
}

void DocumentStatusBar::scheduleUpdate()
{
    // The listeners set their flags before they come here, so what happened while the bar was
    // hidden still counts at the next showStatus().
    if (!isHidden() && !m_view.showsPreview())
        m_update.start();
}

void DocumentStatusBar::showStatus()
{
    // When showEvent() calls this, an update may still be pending, which would only do the same
    // work again.
    m_update.stop();
    const CaretStatus status =
        caretStatus(m_view.buffer(), m_view.caret(), m_view.encoding(), m_document.finalBreak(),
                    m_view.documentEncoding(), m_columns);
    // Both numbers go into one arg() call, which fills the two places of the pattern in a single
    // pass.
    m_position->setText(translated(positionPattern())
                            .arg(QString::number(status.line), QString::number(status.column)));
    m_modified->setText(translated(modifiedName(m_changed)));
    m_encoding->setText(translated(encodingName(m_view.documentEncoding())));
    m_lineEnd->setText(translated(lineEndName(status.lineEnd)));
}

} // namespace tagwright
