// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/dialogs/dialog_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace tagwright {

// Fills the editing area and drives a dialog's widgets with simulated keys and clicks, finding
// each widget by object name through child().
void DialogTest::select(const std::string &before, const std::string &selected,
                        const std::string &after)
{
    area.setText(before + selected + after);
    area.select(before.size(), selected.size());
}

void DialogTest::type(const QWidget &window, const char *field, const std::string &text)
{
    QWidget &widget = child(window, field);
    QWidget *keys = &widget;
    if (auto *line = qobject_cast<QLineEdit *>(&widget)) {
        line->clear();
    } else if (auto *combo = qobject_cast<QComboBox *>(&widget)) {
        // Keys for an editable combo box belong in its inner line edit, so that is cleared and
        // typed into. A combo that is not editable has no line edit, and this would dereference
        // null.
        combo->lineEdit()->clear();
        keys = combo->lineEdit();
    } else if (auto *box = qobject_cast<QPlainTextEdit *>(&widget)) {
        box->clear();
    }
    QTest::keyClicks(keys, QString::fromStdString(text));
}

void DialogTest::click(const QWidget &window, const char *control)
{
    QTest::mouseClick(&child(window, control), Qt::LeftButton);
}

void DialogTest::show(QWidget &window)
{
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace tagwright
