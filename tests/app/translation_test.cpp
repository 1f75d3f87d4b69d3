// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/main_window.h"
#include "platform/qt_prompts.h"
#include "platform/translation.h"
#include "tests/app/translated.h"
#include "tests/support/scripted_program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

namespace tagwright {

namespace {

// Checks the German translation in two ways: as a running window and message box show it, and as
// the table file on disk holds it. The window tests install a language first and build the
// ScriptedProgram afterwards, then read the menus and the save question through the helpers below.
// The Translated fixture takes the translators out again after each of those tests. The last test
// installs nothing: it parses the table's XML into Message records and compares each translation
// with its source.
QStringList menuBarCaptions(MainWindow &window)
{
    QStringList captions;
    for (QAction *menu : window.menuBar()->actions())
        captions << menu->text();
    return captions;
}

QStringList captions(const QMenu &menu)
{
    QStringList captions;
    for (QAction *item : menu.actions()) {
        // Separators are actions too; left in, they would add entries that the expected lists
        // don't have.
        if (!item->isSeparator())
            captions << item->text();
    }
    return captions;
}

// Uses EXPECT, so one run reports each clash in a menu and not just the first. accessKey()
// lower-cases, so "&Datei" and "&drucken" would clash as "d".
void expectUniqueAccessKeys(const QList<QAction *> &items, const QString &where)
{
    QStringList keys;
    for (QAction *item : items) {
        const QString key = accessKey(item->text());
        // Items without a key must be skipped, or the second one would count as a repeat of the
        // empty key.
        if (key.isEmpty())
            continue;
        EXPECT_FALSE(keys.contains(key)) << where.toStdString() << ": '" << key.toStdString()
                                         << "' again in " << item->text().toStdString();
        keys << key;
    }
}

// Asks the way the program asks before a document is replaced, and reads the box it shows.
struct ShownBox {
    QString text;
    QString title;
    QStringList buttons;
};

// ask() does not return until the box is answered, so the reading and the answer are queued
// beforehand. The timer fires inside the box's own event loop, while shown is still alive to be
// written to by reference.
ShownBox saveQuestionAsShown()
{
    ShownBox shown;
    QTimer::singleShot(0, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown.text = box->text();
        shown.title = box->windowTitle();
        // The '&' goes because it depends on the platform whether a button shows an access key.
        for (QAbstractButton *button : box->buttons())
            shown.buttons << button->text().remove(QLatin1Char('&'));
        // Button order differs between platforms; sorting gives one order to compare with.
        shown.buttons.sort();
        // Some button has to be clicked to end the box and let ask() return. The answer itself is
        // not used.
        box->button(QMessageBox::No)->click();
    });
    QtPrompts prompts;
    prompts.ask("Do you want to save?", "Save?", QuestionButtons::YesNoCancel);
    return shown;
}

TEST_F(Translated, GermanShowsGermanMenusAndMessages)
{
    // Must come before the ScriptedProgram: tr() looks a text up at the moment it is called, so
    // captions set earlier would stay English.
    EXPECT_EQ(installTranslations(QLocale(QLocale::German, QLocale::Germany)), "de");
    ScriptedProgram run;
    MainWindow &window = run.program.mainWindow();
    EXPECT_EQ(menuBarCaptions(window),
              QStringList({"&Datei", "&Bearbeiten", "&Suchen", "Forma&tierung", "D&okument",
                           "&Fenster", "&Ansicht", "&Hilfe"}));
    EXPECT_EQ(
        captions(*window.findChild<QMenu *>("mnufile")),
        QStringList({"&Neu", "Ö&ffnen …", "&Zuletzt geöffnet", "&Speichern", "Speichern &unter …",
                     "&Drucken", "Druck&vorschau …", "Als &PDF exportieren …", "&Beenden",
                     "Neuer &Tab", "In neuem T&ab öffnen …", "Tab s&chließen"}));
    EXPECT_EQ(window.findChild<QMenu *>("mnuEdit")->actions().constFirst()->text(),
              "&Ausschneiden");

    // The question is passed to ask() in English, so German in the box shows that it was looked up
    // on the way there.
    const ShownBox box = saveQuestionAsShown();
    EXPECT_EQ(box.text, "Möchten Sie speichern?");
    EXPECT_EQ(box.title, "Speichern?");
    // Qt's own German, from the system's translations.
    EXPECT_EQ(box.buttons, QStringList({"Abbrechen", "Ja", "Nein"}));
}

TEST_F(Translated, GermanNamesAutoIndentAndTheLineBreaks)
{
    installTranslations(QLocale(QLocale::German));
    ScriptedProgram run;
    MainWindow &window = run.program.mainWindow();
    EXPECT_EQ(window.action(Command::AutoIndent)->text(), "Automatisch ei&nrücken");
    EXPECT_EQ(window.findChild<QMenu *>("mnuLineBreaks")->title(), "&Zeilenumbrüche");
    EXPECT_EQ(captions(*window.findChild<QMenu *>("mnuLineBreaks")),
              QStringList({"&Windows (CR LF)", "&Unix (LF)", "Klassischer &Mac (CR)"}));
}

TEST_F(Translated, GermanAccessKeysAreUniqueInEachMenu)
{
    installTranslations(QLocale(QLocale::German));
    ScriptedProgram run;
    MainWindow &window = run.program.mainWindow();
    expectUniqueAccessKeys(window.menuBar()->actions(), "the menu bar");
    // findChildren() searches recursively, so submenus are checked as well. Each menu is checked
    // by itself: "&Datei" in the menu bar and "&Drucken" in the file menu may share "d".
    for (const QMenu *menu : window.findChildren<QMenu *>())
        expectUniqueAccessKeys(menu->actions(), menu->objectName());
}

TEST_F(Translated, EnglishAndCInstallNothing)
{
    // An English choice ahead of German is the user's wish for the texts as written.
    for (const char *language : {"C", "en", "en_GB", "en_US"}) {
        EXPECT_EQ(installTranslations(QLocale(QString::fromLatin1(language))), "") << language;
        // Installed translators are children of the application, which is also how
        // removeTranslations() finds them. An empty list means that not even one for Qt's own
        // texts went in.
        EXPECT_TRUE(qApp->findChildren<QTranslator *>().isEmpty()) << language;
    }
    ScriptedProgram run;
    EXPECT_EQ(menuBarCaptions(run.program.mainWindow()),
              QStringList({"&File", "&Edit", "&Search", "Form&atting", "&Document", "&Window",
                           "&View", "&Help"}));
    const ShownBox box = saveQuestionAsShown();
    EXPECT_EQ(box.text, "Do you want to save?");
    EXPECT_EQ(box.buttons, QStringList({"Cancel", "No", "Yes"}));
}

// The language the environment asks for, as main() installs it; ctest runs this once with the
// tests' own LANGUAGE=C and again with LANGUAGE set to de and to en_US.
TEST_F(Translated, FollowsTheLanguageVariable)
{
    const QString language = qEnvironmentVariable("LANGUAGE");
    const QString installed = installTranslations();
    ScriptedProgram run;
    const QString file = menuBarCaptions(run.program.mainWindow()).value(0);
    // LANGUAGE can be a list in order of preference. Only its beginning decides here: "de:en"
    // expects German, "en:de" English.
    if (language.startsWith(QLatin1String("de"))) {
        EXPECT_EQ(installed, "de");
        EXPECT_EQ(file, "&Datei");
    } else {
        EXPECT_EQ(installed, "") << language.toStdString();
        EXPECT_EQ(file, "&File") << language.toStdString();
    }
}

struct Message {
    QString context;
    QString source;
    QString translation;
    bool unfinished = false;
};

// lupdate writes control characters as <byte value="xd"/>.
QString readText(QXmlStreamReader &reader)
{
    QString text;
    // Reads up to the end tag of the element the reader stands on; the end tag of a <byte> inside
    // it doesn't count. For a<byte value="xd"/>b the "x" is cut off, "d" is read as hexadecimal
    // 13, and the result is "a\rb".
    while (reader.readNext() != QXmlStreamReader::EndElement || reader.name() == u"byte") {
        if (reader.isCharacters())
            text += reader.text();
        else if (reader.isStartElement() && reader.name() == u"byte")
            text += QChar(char16_t(reader.attributes().value("value").mid(1).toUInt(nullptr, 16)));
        // In broken or cut-off XML the end tag never comes, and without this the loop would not
        // stop. readMessages() then reports the error.
        if (reader.atEnd())
            break;
    }
    return text;
}

std::vector<Message> readMessages(const QString &path)
{
    QFile file(path);
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader reader(&file);
    std::vector<Message> messages;
    QString context;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"name") {
            // The context's name stays in force for the messages after it, until the next <name>.
            context = reader.readElementText();
        } else if (reader.name() == u"message") {
            // The record is added empty at the start tag and filled in through back(), so
            // <message> has to come before its <source> and <translation>.
            messages.push_back({context, {}, {}, false});
        } else if (reader.name() == u"source") {
            messages.back().source = readText(reader);
        } else if (reader.name() == u"translation") {
            // Any type counts, so entries marked vanished or obsolete fail like unfinished ones.
            // The attribute must be read before readText() moves the reader on.
            messages.back().unfinished = reader.attributes().hasAttribute("type");
            messages.back().translation = readText(reader);
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return messages;
}

// Lets placeholders be compared regardless of order: a translation may turn "%1 of %2" round, but
// may not drop or repeat one.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QStringList matches(const QString &text, const QRegularExpression &pattern)
{
    QStringList found;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
        found << match.captured();
    return found;
}

// What a translation must keep of its source: the placeholders, the access key, the
// separators of a file filter, and the line breaks of a notice or a question.
TEST(GermanTable, EveryMessageIsFinishedAndKeepsItsPlaceholdersAndKeys)
{
    const std::vector<Message> messages =
        readMessages(QStringLiteral(TAGWRIGHT_TRANSLATIONS "/tagwright_de.ts"));
    // Without a lower bound, a table that yielded no messages would pass, as the loop would check
    // nothing.
    EXPECT_GT(messages.size(), 150u);
    const QRegularExpression placeholder(QStringLiteral("%[0-9]+"));
    // Matches a single '&' only: "&File" gives one, "A && B" none. Just the number is compared
    // below, since the letter may change, as from "&File" to "&Datei".
    const QRegularExpression key(QStringLiteral("(?<!&)&(?!&)"));
    for (const Message &message : messages) {
        const std::string where = (message.context + ": " + message.source).toStdString();
        EXPECT_FALSE(message.unfinished) << where;
        EXPECT_FALSE(message.translation.isEmpty()) << where;
        EXPECT_EQ(sorted(matches(message.translation, placeholder)),
                  sorted(matches(message.source, placeholder)))
            << where;
        EXPECT_EQ(matches(message.translation, key).size(), matches(message.source, key).size())
            << where;
        EXPECT_EQ(message.translation.count(QLatin1Char('|')), message.source.count('|')) << where;
        // Depends on readText() having turned the <byte> elements back into carriage returns.
        EXPECT_EQ(message.translation.count(QLatin1String("\r\n")),
                  message.source.count(QLatin1String("\r\n")))
            << where;
    }
}

} // namespace

} // namespace tagwright
