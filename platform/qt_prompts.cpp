#include "platform/qt_prompts.h"

#include "platform/block_text.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

Answer QtPrompts::Ask(std::string_view text, std::string_view title, QuestionButtons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(FromUtf8Exact(text));
    box.setWindowTitle(FromUtf8Exact(title));
    QMessageBox::StandardButtons standard = QMessageBox::Yes | QMessageBox::No;
    if (buttons == QuestionButtons::YesNoCancel)
        standard |= QMessageBox::Cancel;
    box.setStandardButtons(standard);
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Closing a Yes/No box by its frame is the same as No; a box with Cancel, as Cancel.
        return buttons == QuestionButtons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
}

std::string QtPrompts::Input(std::string_view prompt, std::string_view title)
{
    bool accepted = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), FromUtf8Exact(title),
                              FromUtf8Exact(prompt), QLineEdit::Normal, QString(), &accepted);
    return accepted ? text.toStdString() : std::string();
}

void QtPrompts::Tell(std::string_view text, std::string_view title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(FromUtf8Exact(text));
    box.setWindowTitle(FromUtf8Exact(title));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}
