// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/frm_find.h"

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

using Kind = FrmFind::Kind;

// A button of the window's column, top to bottom, and the windows that have it.
struct ButtonRow {
    const char *name;
    const char *caption;
    bool inFind;
    bool inReplace;
    bool pressedByEnter; // in the fields
    // One of FrmFind's signals, so a click on the button is passed straight on to whoever listens
    // to the window.
    void (FrmFind::*clicked)();
};

// The Find window gets Find Next and Find Previous; the Replace window gets Find Next, Replace and
// Replace All. Only one row of a window should have pressedByEnter, since a dialog has a single
// default button.
constexpr ButtonRow kButtons[] = {
    {"cmdFindNext", QT_TRANSLATE_NOOP("Tagwright", "Find &Next"), true, true, true,
     &FrmFind::findNextClicked},
    {"cmdFindPrevious", QT_TRANSLATE_NOOP("Tagwright", "Find &Previous"), true, false, false,
     &FrmFind::findPreviousClicked},
    {"cmdReplace", QT_TRANSLATE_NOOP("Tagwright", "&Replace"), false, true, false,
     &FrmFind::replaceClicked},
    {"cmdReplaceAll", QT_TRANSLATE_NOOP("Tagwright", "Replace &All"), false, true, false,
     &FrmFind::replaceAllClicked},
};

// The caption carries the mnemonic and the colon, so assistive tools are given a separate plain
// name. The window owns the returned field.
QLineEdit *addField(QGridLayout &grid, int row, const char *name, const char *caption,
                    const char *accessibleName, QWidget *window)
{
    auto *label = new QLabel(translated(caption), window);
    auto *field = new QLineEdit(window);
    field->setObjectName(QLatin1String(name));
    field->setAccessibleName(translated(accessibleName));
    // The buddy lets the caption's mnemonic move the focus into the field, as Alt+F does for the
    // pattern.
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

// CustomizeWindowHint turns off the default title bar hints, so the bar has just the title and the
// close button asked for here. The kind is fixed for the window's life: it decides the names, the
// buttons and whether m_txtReplace exists or stays null.
FrmFind::FrmFind(Kind kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_kind(kind)
{
    const bool replacing = kind == Kind::Replace;
    setObjectName(replacing ? QStringLiteral("frmReplace") : QStringLiteral("frmFind"));
    setWindowTitle(replacing ? translated(QT_TRANSLATE_NOOP("Tagwright", "Replace"))
                             : translated(QT_TRANSLATE_NOOP("Tagwright", "Find")));
    keepAboveTopmost(*this);

    // The inner layouts are made without a parent; adding them to the outer layout, which is set
    // on the window below, gives them their owner.
    auto *fields = new QGridLayout;
    m_txtFind = addField(*fields, 0, "txtFind", QT_TRANSLATE_NOOP("Tagwright", "&Find what:"),
                         QT_TRANSLATE_NOOP("Tagwright", "Find what"), this);
    if (replacing) {
        m_txtReplace =
            addField(*fields, 1, "txtReplace", QT_TRANSLATE_NOOP("Tagwright", "Re&place with:"),
                     QT_TRANSLATE_NOOP("Tagwright", "Replace with"), this);
    }
    auto *options = new QVBoxLayout;
    m_chkMatchCase =
        addOption(*options, "chkMatchCase", QT_TRANSLATE_NOOP("Tagwright", "Match &case"), this);
    m_chkWholeWords =
        addOption(*options, "chkWholeWords", QT_TRANSLATE_NOOP("Tagwright", "&Whole words"), this);
    m_chkRegularExpression = addOption(*options, "chkRegularExpression",
                                       QT_TRANSLATE_NOOP("Tagwright", "Regular e&xpression"), this);
    m_lblNote = new QLabel(this);
    m_lblNote->setObjectName(QStringLiteral("lblNote"));
    m_lblNote->setWordWrap(true);
    // Read out as it changes, so that "not found" is heard as well as seen.
    m_lblNote->setAccessibleName(translated(QT_TRANSLATE_NOOP("Tagwright", "Search result")));

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    left->addWidget(m_lblNote);
    left->addStretch();

    auto *buttons = new QVBoxLayout;
    for (const ButtonRow &row : kButtons) {
        if (!(replacing ? row.inReplace : row.inFind))
            continue;
        auto *button = new QPushButton(translated(row.caption), this);
        button->setObjectName(QLatin1String(row.name));
        // Push buttons in a dialog are auto-default from the start, and one with the focus would
        // take over Enter; with that off, Enter stays with the row marked pressedByEnter.
        button->setAutoDefault(false);
        button->setDefault(row.pressedByEnter);
        connect(button, &QPushButton::clicked, this, row.clicked);
        buttons->addWidget(button);
    }
    // Close stands outside kButtons because it ends in reject() rather than in one of the window's
    // signals.
    auto *close = new QPushButton(translated(QT_TRANSLATE_NOOP("Tagwright", "Close")), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // The hint is asked for once the widgets are in the layout. A hint of 300 by 200 gives a
    // window of 420 by 200, and the stretch factor of 1 hands the extra width to the fields' side.
    resize(sizeHint().width() + 120, sizeHint().height());
    // Centring depends on the final size, so it follows the resize.
    CenterOnScreen(*this);
}

SearchOptions FrmFind::options() const
{
    // The values are positional and must follow the order of the members of SearchOptions; two
    // swapped flags would still compile.
    return {m_txtFind->text(), m_chkMatchCase->isChecked(), m_chkWholeWords->isChecked(),
            m_chkRegularExpression->isChecked()};
}

void FrmFind::setOptions(const SearchOptions &options)
{
    m_txtFind->setText(options.pattern);
    m_chkMatchCase->setChecked(options.matchCase);
    m_chkWholeWords->setChecked(options.wholeWords);
    m_chkRegularExpression->setChecked(options.regularExpression);
}

QString FrmFind::replacement() const
{
    return m_txtReplace ? m_txtReplace->text() : QString();
}

void FrmFind::setReplacement(const QString &replacement)
{
    // The Find window has no such field, so there the text is dropped and callers need not ask for
    // the kind first.
    if (m_txtReplace)
        m_txtReplace->setText(replacement);
}

void FrmFind::say(const QString &note)
{
    m_lblNote->setText(note);
}

QString FrmFind::note() const
{
    return m_lblNote->text();
}

void FrmFind::focusPattern()
{
    m_txtFind->setFocus();
    // With the whole pattern selected, typing replaces the old one at once.
    m_txtFind->selectAll();
}

} // namespace tagwright
