// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tagwright {

namespace {

// Acts on the message box once its modal loop runs.
void whenTheBoxShows(std::function<void(QMessageBox &)> act)
{
    // A zero timer fires only once an event loop runs, here the one inside ask(). It therefore has
    // to be armed before ask() is called, which blocks until the box closes.
    QTimer::singleShot(0, [act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(*box);
    });
}

TEST(QtPrompts, ShowsExactlyTheTextTitleAndButtons)
{
    QtPrompts prompts;
    for (const QuestionButtons buttons : {QuestionButtons::YesNo, QuestionButtons::YesNoCancel}) {
        whenTheBoxShows([buttons](QMessageBox &box) {
            EXPECT_EQ(box.text(), "Do you want to save?");
            EXPECT_EQ(box.windowTitle(), "Save?");
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            QStringList shown;
            for (QAbstractButton *button : box.buttons()) {
                // A box can own a button that it does not show, so hidden ones are left out. The
                // ampersand only marks the shortcut key.
                if (!button->isHidden())
                    shown << button->text().remove('&');
            }
            // Button order depends on the platform's style, so the names are compared sorted.
            shown.sort();
            EXPECT_EQ(shown, buttons == QuestionButtons::YesNo
                                 ? QStringList({"No", "Yes"})
                                 : QStringList({"Cancel", "No", "Yes"}));
            // The click ends the modal loop, which lets ask() return.
            box.button(QMessageBox::No)->click();
        });
        EXPECT_EQ(prompts.ask("Do you want to save?", "Save?", buttons), Answer::No);
    }
}

TEST(QtPrompts, EscapeOnAYesNoBoxIsNotANo)
{
    QtPrompts prompts;
    // Neither way of dismissing the box picks a button, and the caller must be able to tell that
    // from a chosen No, even though this box shows no Cancel.
    whenTheBoxShows([](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(prompts.ask("Do you want to save?", "Save?", QuestionButtons::YesNo), Answer::Cancel);
    whenTheBoxShows([](QMessageBox &box) { box.close(); });
    EXPECT_EQ(prompts.ask("Overwrite File?", "Overwrite", QuestionButtons::YesNo), Answer::Cancel);
}

TEST(QtPrompts, AnInputBoxTakesAMegabytePastedIntoItWhole)
{
    std::string pasted;
    // Each round adds 19 bytes but 16 characters, so the loop ends at 1,048,591 bytes. A QLineEdit
    // left at its default limit of 32,767 characters would cut the text.
    while (pasted.size() < (1 << 20))
        pasted += "cgi/post?caf\xC3\xA9=\xE2\x82\xAC&";
    QApplication::clipboard()->setText(QString::fromStdString(pasted));
    QtPrompts prompts;
    for (const bool accepted : {true, false}) {
        QTimer::singleShot(0, [accepted] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "Insert Action");
            EXPECT_EQ(box->labelText(), "Please Insert Action for POST");
            auto *field = box->findChild<QLineEdit *>();
            ASSERT_NE(field, nullptr);
            // The key press takes the same path as a user's paste, length limit included, which a
            // direct setText on the field would not show.
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            if (accepted)
                box->accept();
            else
                box->reject();
        });
        // The paste is in the field both times, so the empty result comes from rejecting the box.
        EXPECT_EQ(prompts.input("Please Insert Action for POST", "Insert Action"),
                  accepted ? pasted : "");
    }
}

} // namespace

} // namespace tagwright
