// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recovery_session.h"
#include "tests/support/bracketing_translator.h"
#include "tests/support/memory_file_store.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/string_text_buffer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace tagwright {
namespace {

std::size_t journalsIn(const std::string &folder)
{
    std::size_t count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        count += entry.path().extension() == ".journal";
    return count;
}

// One run that ends with unsaved text, and the next, which is offered it and restores it.
TEST(RecoverySession, NextRunRestoresWhatARunLeft)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString() + "/tagwright";
    {
        RecoverySession run(folder);
        ASSERT_TRUE(run.enabled()) << run.error();
        StringTextBuffer buffer("<HTML>\r\n</HTML>");
        run.track(buffer, {"/site/caf\xe9.html", "UTF-8"});
        buffer.replace(8, 0, "typed, never saved\r\n");
        // The run ends with the change only pending, and an Exit whose save failed.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    ASSERT_EQ(journalsIn(folder), 1u);

    RecoverySession next(folder);
    StringTextBuffer buffer;
    std::string restoredPath;
    ScriptedPrompts prompts;
    MemoryFileStore files;
    prompts.answers = {Answer::Yes};
    EXPECT_TRUE(next.offerAtStart(prompts, files, [&](RecoveredText &&recovered) {
        restoredPath = recovered.header.path;
        buffer.replace(0, 0, recovered.bytes); // an edit, so the document is modified
        RecoveryJournal &journal = next.track(buffer, recovered.header);
        return journal.writeNow().ok;
    }));
    EXPECT_EQ(restoredPath, "/site/caf\xe9.html");
    EXPECT_EQ(buffer.text(), "<HTML>\r\ntyped, never saved\r\n</HTML>");
    ASSERT_EQ(prompts.asked.size(), 1u);
    // The old file is gone; the restored text is in this run's own.
    EXPECT_EQ(journalsIn(folder), 1u);
    EXPECT_FALSE(next.offerAtStart(prompts, files, [](RecoveredText &&) { return true; }));
}

// The question is put in the user's language through Qt's translation before the path goes in.
TEST(RecoverySession, AsksInTheUsersLanguage)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString() + "/tagwright";
    {
        RecoverySession run(folder);
        StringTextBuffer buffer("text");
        run.track(buffer, {"/site/a.html", "UTF-8"});
        buffer.replace(0, 0, "typed ");
        run.guard().flushAll();
    }
    RecoverySession next(folder);
    ScriptedPrompts prompts;
    MemoryFileStore files;
    prompts.answers = {Answer::Cancel};
    BracketingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    EXPECT_FALSE(next.offerAtStart(prompts, files, [](RecoveredText &&) { return true; }));
    QCoreApplication::removeTranslator(&translator);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(prompts.asked[0].text.starts_with(
        "[Tagwright ended before this document was saved:\n\n/site/a.html\nlast changed "))
        << prompts.asked[0].text;
    EXPECT_TRUE(prompts.asked[0].text.ends_with("ask again at the next start.]"));
    EXPECT_EQ(prompts.asked[0].title, "Recover Unsaved Text");
}

TEST(RecoverySession, UnusableFolderTurnsRecoveryOff)
{
    RecoverySession run("/proc/self/no/such/folder");
    EXPECT_FALSE(run.enabled());
    EXPECT_FALSE(run.error().empty());
    ScriptedPrompts prompts;
    MemoryFileStore files;
    EXPECT_FALSE(run.offerAtStart(prompts, files, [](RecoveredText &&) { return true; }));
}

// A plain file where the folder should be: the writes fail, the user hears why once, and
// once the folder can be made the journal is written under this run's lock.
TEST(RecoverySession, AFolderThatCannotBeMadeIsToldAndUsedOnceItCan)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString() + "/tagwright";
    ASSERT_TRUE(QFile(QString::fromStdString(folder)).open(QIODevice::WriteOnly));
    RecoverySession run(folder);
    ASSERT_FALSE(run.enabled());
    std::vector<IoResult> told;
    run.guard().setFailureHandler([&told](const IoResult &result) { told.push_back(result); });
    StringTextBuffer buffer("<HTML>");
    run.track(buffer, {"/site/page.htm", "UTF-8"});
    buffer.replace(6, 0, "unsaved");
    run.guard().flushAll();
    buffer.replace(0, 0, "more ");
    run.guard().flushAll();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].ok);
    EXPECT_FALSE(told[0].error.empty());
    EXPECT_TRUE(run.guard().failing());

    ASSERT_TRUE(std::filesystem::remove(folder));
    run.guard().flushAll();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[1].ok);
    EXPECT_TRUE(run.enabled());
    ASSERT_EQ(journalsIn(folder), 1u);
    // Held by this run: another start offers nothing of it.
    RecoverySession other(folder);
    ScriptedPrompts prompts;
    MemoryFileStore files;
    EXPECT_FALSE(other.offerAtStart(prompts, files, [](RecoveredText &&) { return true; }));
    EXPECT_TRUE(prompts.asked.empty());
}

} // namespace
} // namespace tagwright
