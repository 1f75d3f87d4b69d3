// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page (docs/tagwright.1) against the program's own tables, so that it cannot fall
// behind them: every menu item under its menu, every key as Help > Keyboard Shortcuts lists
// it, what the settings file holds and where the files are; and, through groff, that no path
// is hyphenated or broken at any width a terminal might have.
#include "app/program.h"
#include "core/command.h"
#include "mainwindow/menus.h"
#include "platform/recovery_store.h"
#include "platform/user_settings.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

namespace {

// Parses the manual page with a small roff reader and compares it with what the program's own
// functions and tables return. Raw lines become sections holding tagged entries; a test finds its
// section by exact name, then its entry by exact tag, and searches the entry's body for whole
// phrases. The title line is read from the raw lines instead, and the width test hands the page to
// groff and looks for the parsed words in its output. Each test reads the page anew, so the
// process environment is the one thing a test changes, and a guard puts that back.
QString fromView(std::string_view text)
{
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString captionOf(const MenuRow &row)
{
    return fromView(row.caption).remove(QLatin1Char('&'));
}

// A text of the page as a reader sees it, without roff's escapes. Only what the page uses is
// known; any other escape keeps its character.
QString unescaped(const QString &roff)
{
    QString text;
    for (qsizetype i = 0; i < roff.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (roff[i] != QLatin1Char('\\') || i + 1 == roff.size()) {
            text += roff[i];
            continue;
        }
        const QChar escape = roff[++i];
        if (escape == QLatin1Char('-') || escape == QLatin1Char('e'))
            text += escape == QLatin1Char('e') ? QLatin1Char('\\') : QLatin1Char('-');
        else if (escape == QLatin1Char(' ') || escape == QLatin1Char('~'))
            text += QLatin1Char(' ');
        else if (escape == QLatin1Char('f') && i + 1 < roff.size()) {
            // \fB, \f(CW, \f[BI]: a change of font, no text.
            ++i;
            // i must end on the last character of the font name, because the loop's own increment
            // then steps past it: the B of \fB, the W of \f(CW, the closing bracket of \f[BI].
            if (roff[i] == QLatin1Char('('))
                i += 2;
            else if (roff[i] == QLatin1Char('['))
                i = roff.indexOf(QLatin1Char(']'), i);
        } else if (QStringLiteral("%&:/,").contains(escape))
            continue; // no hyphenation, zero width, break point, italic corrections
        else
            text += escape;
    }
    return text;
}

// A macro line's arguments, with roff's double quotes around an argument with spaces.
QStringList argumentsOf(const QString &line)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    // Tells an empty quoted argument from no argument at all: "" x gives two arguments, the first
    // one empty, while a run of spaces adds none.
    bool any = false;
    for (const QChar c : line) {
        // Quotes only switch the mode and never reach the argument, so a"b c"d is the single
        // argument ab cd.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (any)
                arguments.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    // The last argument has no space after it, so it is stored here.
    if (any)
        arguments.push_back(current);
    return arguments;
}

struct Entry {
    QString tag;  // the line after .TP
    QString body; // what follows it, up to the next entry, paragraph or section
};

// Entries stay in page order, which the tests of the menus and keys compare with the program's
// order.
struct Section {
    QString name;
    QString text; // all of it, entries too
    std::vector<Entry> entries;
};

void append(QString &to, const QString &text)
{
    // One space joins two source lines, as when roff fills a paragraph, so a phrase that runs over
    // a line end can still be found. Empty text adds no space, so blank lines leave no double
    // spaces behind.
    if (!to.isEmpty() && !text.isEmpty())
        to += QLatin1Char(' ');
    to += text;
}

QStringList manPageLines()
{
    QFile file(QStringLiteral(TAGWRIGHT_MAN_PAGE));
    // A failed open is recorded without stopping the test; the caller then gets a single empty
    // line and finds no sections or title in it.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << TAGWRIGHT_MAN_PAGE;
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// The page's sections, each as text with its .TP entries.
std::vector<Section> manPage()
{
    std::vector<Section> sections;
    // Set by .TP until the next line that yields text, which is the tag. inEntry then sends
    // further text to that entry's body.
    bool tagNext = false;
    bool inEntry = false;
    for (const QString &line : manPageLines()) {
        if (line.startsWith(QLatin1String(".\\\"")))
            continue;
        // Stays unset for a macro that prints nothing here, so that such a line neither becomes a
        // tag nor adds to a body.
        std::optional<QString> text;
        if (line.startsWith(QLatin1Char('.'))) {
            const qsizetype space = line.indexOf(QLatin1Char(' '));
            // For ".SH FILES" the space is at 3, so two characters from position 1 give SH.
            // Without a space, -1 takes the rest of the line.
            const QString macro = line.mid(1, space < 0 ? -1 : space - 1);
            QStringList arguments = argumentsOf(space < 0 ? QString() : line.mid(space + 1));
            // Escapes are resolved after the split, so that the space made from \~ does not divide
            // an argument.
            for (QString &argument : arguments)
                argument = unescaped(argument);
            if (macro == QLatin1String("SH")) {
                sections.push_back({arguments.join(QLatin1Char(' ')), {}, {}});
                inEntry = false;
            } else if (macro == QLatin1String("TP")) {
                // inEntry may still be set from the entry before. That does no harm, since the tag
                // is tested for first below and cannot slip into the old body.
                tagNext = true;
            } else if (macro == QLatin1String("PP") || macro == QLatin1String("LP") ||
                       macro == QLatin1String("P")) {
                // Text after a paragraph macro counts for the section but for no entry, so a
                // phrase there does not satisfy a check of an entry's body.
                inEntry = false;
            } else if (QStringList{QStringLiteral("BR"), QStringLiteral("RB"), QStringLiteral("BI"),
                                   QStringLiteral("IB"), QStringLiteral("IR"), QStringLiteral("RI")}
                           .contains(macro)) {
                // For example, .BR groff (1) reads as groff(1).
                text = arguments.join(QString()); // alternating fonts, no space between
            } else if (QStringList{QStringLiteral("B"), QStringLiteral("I"), QStringLiteral("MT"),
                                   QStringLiteral("ME")}
                           .contains(macro)) {
                text = arguments.join(QLatin1Char(' '));
            }
        } else {
            text = unescaped(line);
        }
        // Text ahead of the first .SH has no section to go to and is dropped.
        if (!text || sections.empty())
            continue;
        Section &section = sections.back();
        // Tags are added here as well, so a search of the section's text also sees paths that
        // stand only in a tag.
        append(section.text, *text);
        if (tagNext) {
            section.entries.push_back({*text, {}});
            tagNext = false;
            inEntry = true;
        } else if (inEntry) {
            // back() is valid because inEntry is set only after an entry was pushed, and every .SH
            // clears it for the new section.
            append(section.entries.back().body, *text);
        }
    }
    return sections;
}

// The pointer leads into the caller's vector, so the vector must outlive it; that is why the tests
// keep the page in a local variable. A missing section is reported here, but the caller still has
// to stop on null.
const Section *sectionNamed(const std::vector<Section> &sections, QLatin1String name)
{
    for (const Section &section : sections) {
        if (section.name == name)
            return &section;
    }
    ADD_FAILURE() << "the manual page has no section " << name.data();
    return nullptr;
}

// Returns null without reporting, so that each caller can say what is missing and choose whether
// to go on. The match is exact, and the first of two equal tags wins.
const Entry *entryTagged(const Section &section, const QString &tag)
{
    for (const Entry &entry : section.entries) {
        if (entry.tag == tag)
            return &entry;
    }
    return nullptr;
}

// Whether `phrase` stands in `text` as words of its own: "Form" is not found in "Formatting".
bool holdsPhrase(const QString &text, const QString &phrase)
{
    const auto isWordCharacter = [](QChar c) { return c.isLetterOrNumber(); };
    // A rejected hit does not end the search: for "Form" in "Formatting Form" the hit at 0 is
    // followed by a letter, and the one at 11 is accepted.
    for (qsizetype at = text.indexOf(phrase); at >= 0; at = text.indexOf(phrase, at + 1)) {
        const qsizetype end = at + phrase.size();
        if ((at == 0 || !isWordCharacter(text[at - 1])) &&
            (end == text.size() || !isWordCharacter(text[end])))
            return true;
    }
    return false;
}

// The captions of every item and submenu below the menu named `menu`, in their order.
QStringList captionsBelow(std::string_view menu)
{
    QStringList captions;
    for (const MenuRow &row : mainMenuRows()) {
        if (row.parent != menu || row.kind == MenuRowKind::Separator)
            continue;
        if (!row.caption.empty())
            captions.push_back(captionOf(row));
        // A submenu's items follow its own caption, at any depth, so the page has to name them all
        // in the entry of the top-level menu. The recursion ends as long as no menu lies below
        // itself.
        if (row.kind == MenuRowKind::Menu)
            captions.append(captionsBelow(row.name));
    }
    return captions;
}

TEST(ManPage, NamesTheProgramsVersion)
{
    // Taken from the raw lines because manPage yields no text for .TH.
    QStringList title;
    for (const QString &line : manPageLines()) {
        if (line.startsWith(QLatin1String(".TH ")))
            title = argumentsOf(line.mid(4));
    }
    ASSERT_EQ(title.size(), 5) << title.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(title[0].toStdString(), "TAGWRIGHT");
    EXPECT_EQ(title[1].toStdString(), "1");
    // These arguments still carry their escapes, so the name and version must stand in the page
    // without any.
    EXPECT_EQ(title[3].toStdString(), "Tagwright " TAGWRIGHT_VERSION);
}

TEST(ManPage, ListsTheMenusInTheirOrder)
{
    const std::vector<Section> page = manPage();
    const Section *menus = sectionNamed(page, QLatin1String("MENUS"));
    ASSERT_NE(menus, nullptr);
    QStringList expected;
    for (const MenuRow &row : mainMenuRows()) {
        if (row.kind == MenuRowKind::Menu && row.parent.empty())
            expected.push_back(captionOf(row));
    }
    QStringList listed;
    for (const Entry &entry : menus->entries)
        listed.push_back(entry.tag);
    // Comparing the joined lists catches a missing, extra, repeated or moved menu at once, and a
    // failure prints both orders in full.
    EXPECT_EQ(listed.join(QLatin1String(", ")).toStdString(),
              expected.join(QLatin1String(", ")).toStdString());
}

TEST(ManPage, ListsEveryMenuItemUnderItsMenu)
{
    const std::vector<Section> page = manPage();
    const Section *menus = sectionNamed(page, QLatin1String("MENUS"));
    ASSERT_NE(menus, nullptr);
    for (const MenuRow &menu : mainMenuRows()) {
        if (menu.kind != MenuRowKind::Menu || !menu.parent.empty())
            continue;
        const Entry *entry = entryTagged(*menus, captionOf(menu));
        if (entry == nullptr) {
            ADD_FAILURE() << "MENUS has no entry for " << captionOf(menu).toStdString();
            continue;
        }
        // Only presence counts here, not order, and one mention is enough for two items with the
        // same caption.
        for (const QString &caption : captionsBelow(menu.name)) {
            EXPECT_TRUE(holdsPhrase(entry->body, caption))
                << "MENUS > " << entry->tag.toStdString() << " does not name "
                << caption.toStdString();
        }
    }
}

TEST(ManPage, ListsEveryKeyAsTheShortcutsWindowDoes)
{
    const std::vector<Section> page = manPage();
    const Section *keys = sectionNamed(page, QLatin1String("KEYS"));
    ASSERT_NE(keys, nullptr);
    const std::vector<ShortcutEntry> expected = programKeys();
    QStringList expectedOrder;
    for (const ShortcutEntry &key : expected) {
        // Stored before the lookup, so that a key the page lacks still has its place in the
        // expected order.
        expectedOrder.push_back(key.keys);
        const Entry *entry = entryTagged(*keys, key.keys);
        if (entry == nullptr) {
            ADD_FAILURE() << "KEYS lacks " << key.keys.toStdString() << " ("
                          << key.does.toStdString() << ")";
            continue;
        }
        // What the key does, as the window says it, and perhaps more after it.
        EXPECT_TRUE(entry->body.startsWith(key.does))
            << key.keys.toStdString() << ": \"" << entry->body.toStdString()
            << "\" does not start with \"" << key.does.toStdString() << "\"";
    }
    // The other direction: the loop above finds keys that the page lacks, this one finds entries
    // that the program does not have.
    QStringList listedOrder;
    for (const Entry &entry : keys->entries) {
        listedOrder.push_back(entry.tag);
        EXPECT_TRUE(expectedOrder.contains(entry.tag))
            << "KEYS lists " << entry.tag.toStdString() << ", which is no key of the program";
    }
    EXPECT_EQ(listedOrder.join(QLatin1String(", ")).toStdString(),
              expectedOrder.join(QLatin1String(", ")).toStdString())
        << "KEYS lists the keys in the order of Help > Keyboard Shortcuts";
}

TEST(ManPage, TellsWhatTheSettingsFileHolds)
{
    const std::vector<Section> page = manPage();
    const Section *files = sectionNamed(page, QLatin1String("FILES"));
    ASSERT_NE(files, nullptr);
    // Where UserSettings keeps the file, below the user's config folder.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString path = UserSettings().fileName();
    // The added slash keeps a sibling such as .config2 from passing as the config folder.
    ASSERT_TRUE(path.startsWith(config + QLatin1Char('/'))) << path.toStdString();
    // Keeps the leading slash: /home/reader/.config/Tagwright/Tagwright.conf leaves
    // /Tagwright/Tagwright.conf, ready to follow either the variable or ~/.config.
    const QString below = path.mid(config.size());
    const Entry *entry = entryTagged(*files, QLatin1String("$XDG_CONFIG_HOME") + below);
    ASSERT_NE(entry, nullptr) << "FILES has no entry $XDG_CONFIG_HOME" << below.toStdString();
    EXPECT_TRUE(holdsPhrase(entry->body, QLatin1String("~/.config") + below));

    // The recent files and every View choice that the program keeps.
    EXPECT_TRUE(holdsPhrase(entry->body, QStringLiteral("recent files")));
    for (const MenuRow &row : mainMenuRows()) {
        // Rows without a command are passed over before the command is looked up.
        if (row.command && rowOf(*row.command).kind == CommandKind::ViewToggle) {
            EXPECT_TRUE(holdsPhrase(entry->body, captionOf(row))) << captionOf(row).toStdString();
        }
    }
}

// Sets an environment variable, or unsets it for a null value, for the guard's lifetime.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char *name, const char *value)
        : m_name(name)
    {
        // The old value is copied before the change, since setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char *old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // A copy would restore the variable a second time, perhaps after later code had set it anew.
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;
    ~EnvironmentGuard()
    {
        // No stored value means the variable was unset before, which is not the same as empty, so
        // it is unset again.
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Not copied, so the name must outlive the guard; the string literals used here do.
    const char *m_name;
    std::optional<std::string> m_old;
};

TEST(ManPage, TellsWhereTheRecoveryFilesAre)
{
    const std::vector<Section> page = manPage();
    const Section *files = sectionNamed(page, QLatin1String("FILES"));
    ASSERT_NE(files, nullptr);
    const EnvironmentGuard home("HOME", "/home/reader");
    std::string withVariable;
    std::string withoutVariable;
    {
        // The folder must be asked for while the guard lives; the end of the block restores the
        // variable before the next case sets it.
        const EnvironmentGuard state("XDG_STATE_HOME", "/state");
        withVariable = defaultRecoveryFolder();
    }
    {
        const EnvironmentGuard state("XDG_STATE_HOME", nullptr);
        withoutVariable = defaultRecoveryFolder();
    }
    // These checks also make the cuts below valid: "/state" has 6 characters and "/home/reader"
    // 12, so both remainders begin with their slash.
    ASSERT_TRUE(withVariable.starts_with("/state/")) << withVariable;
    ASSERT_TRUE(withoutVariable.starts_with("/home/reader/")) << withoutVariable;
    const QString tag = QLatin1String("$XDG_STATE_HOME") +
                        QString::fromStdString(withVariable.substr(6)) + QLatin1Char('/');
    const Entry *entry = entryTagged(*files, tag);
    ASSERT_NE(entry, nullptr) << "FILES has no entry " << tag.toStdString();
    const QString byDefault =
        QLatin1Char('~') + QString::fromStdString(withoutVariable.substr(12)) + QLatin1Char('/');
    EXPECT_TRUE(holdsPhrase(entry->body, byDefault)) << entry->body.toStdString();
}

// Every word of the page with a slash in it: the paths, and the markup of the keys.
QStringList wordsWithSlashes(const std::vector<Section> &page)
{
    QStringList words;
    for (const Section &section : page) {
        for (QString word : section.text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // "(~/.config/x)." loses its full stop and closing bracket here and its opening
            // bracket below. The test for empty comes first because a word of punctuation alone is
            // used up.
            while (!word.isEmpty() && QStringLiteral("().,;:").contains(word.back()))
                word.chop(1);
            while (!word.isEmpty() && QStringLiteral("(").contains(word.front()))
                word.remove(0, 1);
            if (word.contains(QLatin1Char('/')))
                words.push_back(word);
        }
    }
    return words;
}

TEST(ManPage, NoPathIsBrokenAtAnyWidth)
{
    const QString groff = QStandardPaths::findExecutable(QStringLiteral("groff"));
    if (groff.isEmpty())
        GTEST_SKIP() << "groff is not installed";
    const QStringList words = wordsWithSlashes(manPage());
    // Guards against an empty list, with which the loop below would pass without checking
    // anything.
    ASSERT_TRUE(words.contains(QLatin1String("~/.config/Tagwright/Tagwright.conf")))
        << words.join(QLatin1Char(' ')).toStdString();
    for (const int width : {30, 40, 50, 60, 80, 120}) {
        // As man(1) asks for a terminal of that width; plain text, without bold or underline.
        QProcess process;
        // LL is the line length and LT that of the title lines, so width 30 is passed as -rLL=30n
        // and -rLT=30n.
        process.start(groff,
                      {QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-P-cbou"),
                       QStringLiteral("-rLL=%1n").arg(width), QStringLiteral("-rLT=%1n").arg(width),
                       QStringLiteral(TAGWRIGHT_MAN_PAGE)});
        ASSERT_TRUE(process.waitForFinished(30000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QString shown = QString::fromUtf8(process.readAllStandardOutput());
        // A word that groff divides has a line end inside it, so it no longer occurs in the output
        // as one piece.
        for (const QString &word : words)
            EXPECT_TRUE(shown.contains(word))
                << word.toStdString() << " is broken at width " << width;
    }
}

} // namespace

} // namespace tagwright
