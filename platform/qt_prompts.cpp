// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_prompts.h"

#include "platform/topmost.h"
#include "platform/translation.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <limits>

namespace tagwright {

Answer QtPrompts::ask(std::string_view text, std::string_view title, QuestionButtons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(translated(text));
    box.setWindowTitle(translated(title));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    // A Yes/No box shows no Cancel, but Escape or its close box must not count as a No that
    // throws text away: they answer Cancel, which every caller takes as "do nothing".
    box.setEscapeButton(QMessageBox::Cancel);
    if (buttons == QuestionButtons::YesNo)
        box.button(QMessageBox::Cancel)->hide();
    keepAboveTopmost(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::string QtPrompts::input(std::string_view prompt, std::string_view title)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(translated(title));
    box.setLabelText(translated(prompt));
    box.setInputMode(QInputDialog::TextInput);
    // Its field would keep only the first 32767 characters of a long text pasted into it.
    if (auto *field = box.findChild<QLineEdit *>())
        field->setMaxLength(std::numeric_limits<int>::max());
    keepAboveTopmost(box);
    if (box.exec() != QDialog::Accepted)
        return {};
    return box.textValue().toStdString();
}

void QtPrompts::tell(std::string_view text, std::string_view title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(translated(text));
    box.setWindowTitle(translated(title));
    box.setStandardButtons(QMessageBox::Ok);
    keepAboveTopmost(box);
    box.exec();
}

} // namespace tagwright
