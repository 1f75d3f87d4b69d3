// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/find_dialog.h"

#include "platform/topmost.h"
#include "platform/translation.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tagwright {

namespace {

using Kind = FindDialog::Kind;

// A button of the window's column, top to bottom, and the windows that have it.
struct ButtonRow {
    const char *name;
    // Only marked for translation here; the constructor translates it when it builds the button,
    // because a constexpr table cannot hold a translated text.
    const char *caption;
    bool inFind;
    bool inReplace;
    bool pressedByEnter; // in the fields
    // One of the dialog's signals, not a handler: a click is passed on as that signal and the
    // dialog itself does nothing more.
    void (FindDialog::*clicked)();
};

// The constructor walks the rows in this order and skips those whose flag for its kind is false.
// Find gets Find Next and Find Previous; Replace gets Find Next, Replace and Replace All. Only one
// row may have pressedByEnter, since a dialog has one default button.
constexpr ButtonRow kButtons[] = {
    {"cmdFindNext", QT_TRANSLATE_NOOP("Tagwright", "Find &Next"), true, true, true,
     &FindDialog::findNextClicked},
    {"cmdFindPrevious", QT_TRANSLATE_NOOP("Tagwright", "Find &Previous"), true, false, false,
     &FindDialog::findPreviousClicked},
    {"cmdReplace", QT_TRANSLATE_NOOP("Tagwright", "&Replace"), false, true, false,
     &FindDialog::replaceClicked},
    {"cmdReplaceAll", QT_TRANSLATE_NOOP("Tagwright", "Replace &All"), false, true, false,
     &FindDialog::replaceAllClicked},
};

// Puts a caption and its field side by side in one grid row. The accessible name is a separate
// text because the caption carries an ampersand and a colon that should not be read out.
QLineEdit *addField(QGridLayout &grid, int row, const char *name, const char *caption,
                    const char *accessibleName, QWidget *window)
{
    auto *label = new QLabel(translated(caption), window);
    auto *field = new QLineEdit(window);
    field->setObjectName(QLatin1String(name));
    field->setAccessibleName(translated(accessibleName));
    // The buddy makes the caption's ampersand work: its shortcut moves the focus into the field.
    label->setBuddy(field);
    grid.addWidget(label, row, 0);
    grid.addWidget(field, row, 1);
    return field;
}

QCheckBox *addOption(QVBoxLayout &column, const char *name, const char *caption, QWidget *window)
{
    auto *option = new QCheckBox(translated(caption), window);
    option->setObjectName(QLatin1String(name));
    column.addWidget(option);
    return option;
}

} // namespace

// CustomizeWindowHint switches off the default title bar hints, so that only the title and the
// close button asked for here remain.
FindDialog::FindDialog(Kind kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_kind(kind)
{
    const bool replacing = kind == Kind::Replace;
    setObjectName(replacing ? QStringLiteral("frmReplace") : QStringLiteral("frmFind"));
    setWindowTitle(replacing ? translated(QT_TRANSLATE_NOOP("Tagwright", "Replace"))
                             : translated(QT_TRANSLATE_NOOP("Tagwright", "Find")));
    keepAboveTopmost(*this);

    auto *fields = new QGridLayout;
    m_pattern = addField(*fields, 0, "txtFind", QT_TRANSLATE_NOOP("Tagwright", "&Find what:"),
                         QT_TRANSLATE_NOOP("Tagwright", "Find what"), this);
    // In the Find window m_replacement stays null, which is why replacement() and setReplacement()
    // test it first.
    if (replacing) {
        m_replacement =
            addField(*fields, 1, "txtReplace", QT_TRANSLATE_NOOP("Tagwright", "Re&place with:"),
                     QT_TRANSLATE_NOOP("Tagwright", "Replace with"), this);
    }
    auto *options = new QVBoxLayout;
    m_matchCase =
        addOption(*options, "chkMatchCase", QT_TRANSLATE_NOOP("Tagwright", "Match &case"), this);
    m_wholeWords =
        addOption(*options, "chkWholeWords", QT_TRANSLATE_NOOP("Tagwright", "&Whole words"), this);
    m_regularExpression = addOption(*options, "chkRegularExpression",
                                    QT_TRANSLATE_NOOP("Tagwright", "Regular e&xpression"), this);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblNote"));
    m_note->setWordWrap(true);
    // Read out as it changes, so that "not found" is heard as well as seen.
    m_note->setAccessibleName(translated(QT_TRANSLATE_NOOP("Tagwright", "Search result")));

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    left->addWidget(m_note);
    left->addStretch();

    auto *buttons = new QVBoxLayout;
    for (const ButtonRow &row : kButtons) {
        if (!(replacing ? row.inReplace : row.inFind))
            continue;
        auto *button = new QPushButton(translated(row.caption), this);
        button->setObjectName(QLatin1String(row.name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one
        // would then take Enter over from Find Next.
        button->setAutoDefault(false);
        button->setDefault(row.pressedByEnter);
        connect(button, &QPushButton::clicked, this, row.clicked);
        buttons->addWidget(button);
    }
    auto *close = new QPushButton(translated(QT_TRANSLATE_NOOP("Tagwright", "Close")), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    // Escape in a QDialog also ends in reject(), so both ways of closing share one path.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    // The stretch of 1 gives any extra width to the fields; the button column keeps its own width.
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // Comes after the layouts are filled, because the size hint is computed from them, and before
    // the centring, which needs the final size.
    resize(sizeHint().width() + 120, sizeHint().height());
    centerOnScreen(*this);
}

// The values are matched to SearchOptions by position, so their order here must follow the order
// of its members. The two checkbox flags in the middle could be swapped without a compile error.
SearchOptions FindDialog::options() const
{
    return {m_pattern->text(), m_matchCase->isChecked(), m_wholeWords->isChecked(),
            m_regularExpression->isChecked()};
}

void FindDialog::setOptions(const SearchOptions &options)
{
    m_pattern->setText(options.pattern);
    m_matchCase->setChecked(options.matchCase);
    m_wholeWords->setChecked(options.wholeWords);
    m_regularExpression->setChecked(options.regularExpression);
}

QString FindDialog::replacement() const
{
    return m_replacement ? m_replacement->text() : QString();
}

// Does nothing in the Find window, so a caller can treat both kinds alike.
void FindDialog::setReplacement(const QString &replacement)
{
    if (m_replacement)
        m_replacement->setText(replacement);
}

void FindDialog::say(const QString &note)
{
    m_note->setText(note);
}

QString FindDialog::note() const
{
    return m_note->text();
}

// With the old pattern selected, the first key typed replaces it.
void FindDialog::focusPattern()
{
    m_pattern->setFocus();
    m_pattern->selectAll();
}

} // namespace tagwright
