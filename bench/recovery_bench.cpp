// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery journal: what a keystroke costs it, whatever the document's size, and what a
// snapshot of a large document costs. Files go to a new folder in $TMPDIR (or /tmp); point
// it at the disk the state folder is on to measure that disk.

#include "bench/document_generator.h"
#include "core/recovery_journal.h"
#include "platform/posix_file.h"
#include "platform/recovery_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace tagwright;

// Pieces of the size a piece table's original buffer is walked in, so the writer meets
// what forEachPiece gives it in the program.
constexpr std::size_t kPieceSize = 64 * 1024;

TextSource piecesOf(const std::string &text)
{
    return {[&text] { return text.size(); },
            [&text](const PieceVisitor &visit) {
                const std::string_view bytes = text;
                for (std::size_t at = 0; at < bytes.size(); at += kPieceSize)
                    visit(bytes.substr(at, kPieceSize));
            },
            [] { return true; }};
}

class BenchFolder {
public:
    BenchFolder()
    {
        const char *base = std::getenv("TMPDIR");
        std::string name = std::string(base && *base ? base : "/tmp") + "/recovery-bench-XXXXXX";
        m_path = ::mkdtemp(name.data()) ? name : std::string(".");
    }
    ~BenchFolder() { std::filesystem::remove_all(m_path); }
    std::string file(const char *name) const { return m_path + '/' + name; }

private:
    std::string m_path;
};

// A benchmark of writes that fail measures nothing.
void expectWritten(benchmark::State &state, const IoResult &result)
{
    if (!result.ok)
        state.SkipWithError(result.error.c_str());
}

// A document of state.range(0) MB with its journal open: the first change and its snapshot
// are behind it, as after the first keystroke of a session.
struct OpenJournal {
    explicit OpenJournal(std::size_t megabytes)
        : text(generateDocument(megabytes * kMegabyte))
        , storage(folder.file("doc.journal"))
        , journal(storage, piecesOf(text))
    {
        journal.reset({"/home/user/pages/index.htm", "UTF-8"});
        journal.onChange({text.size() / 2, 0, "a"});
        started = journal.sync();
    }

    BenchFolder folder;
    IoResult started;
    std::string text;
    PosixJournalStorage storage;
    RecoveryJournal journal;
};

// The change listener's work for one typed character: a record in memory.
void BM_JournalKeystroke(benchmark::State &state)
{
    OpenJournal open(static_cast<std::size_t>(state.range(0)));
    expectWritten(state, open.started);
    std::size_t offset = open.text.size() / 2;
    for (auto _ : state)
        open.journal.onChange({++offset, 0, "a"});
    expectWritten(state, open.journal.flush());
}

// The same with every keystroke its own batch, written with write(2): the most a keystroke
// can cost the journal, compactions included when they come.
void BM_JournalKeystrokeWritten(benchmark::State &state)
{
    OpenJournal open(static_cast<std::size_t>(state.range(0)));
    expectWritten(state, open.started);
    std::size_t offset = open.text.size() / 2;
    for (auto _ : state) {
        open.journal.onChange({++offset, 0, "a"});
        expectWritten(state, open.journal.flush());
    }
}

// One timer tick after a burst of typing: 20 records written, then fdatasync.
void BM_JournalBatchSynced(benchmark::State &state)
{
    OpenJournal open(static_cast<std::size_t>(state.range(0)));
    expectWritten(state, open.started);
    std::size_t offset = open.text.size() / 2;
    for (auto _ : state) {
        for (int key = 0; key < 20; ++key)
            open.journal.onChange({++offset, 0, "a"});
        expectWritten(state, open.journal.sync());
    }
}

// The first snapshot, from the text's pieces: written, fdatasync'ed, renamed into place.
void BM_JournalSnapshot(benchmark::State &state)
{
    OpenJournal open(static_cast<std::size_t>(state.range(0)));
    expectWritten(state, open.started);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        expectWritten(state, open.journal.writeNow());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * open.text.size()));
}

// The first snapshot of a document whose bytes are its file's: a copy_file_range of the file.
void BM_JournalSnapshotCopy(benchmark::State &state)
{
    BenchFolder folder;
    const std::string text = generateDocument(static_cast<std::size_t>(state.range(0)) * kMegabyte);
    const std::string path = folder.file("page.htm");
    std::ofstream(path, std::ios::binary) << text;
    const FileIdentity identity = *identityOf(path);
    PosixJournalStorage storage(folder.file("doc.journal"));
    const std::string head = encodeJournalHead({path, "UTF-8"}, identity.size);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!storage.replaceCopying(head, path, identity).ok)
            state.SkipWithError("copy failed");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Reading a recovery file back at start: the snapshot and 10,000 typed characters.
void BM_JournalReplay(benchmark::State &state)
{
    OpenJournal open(static_cast<std::size_t>(state.range(0)));
    expectWritten(state, open.started);
    std::size_t offset = open.text.size() / 2;
    for (int key = 0; key < 10'000; ++key)
        open.journal.onChange({++offset, 0, "a"});
    expectWritten(state, open.journal.flush());
    std::ifstream in(open.storage.path(), std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state)
        benchmark::DoNotOptimize(replayJournal(file));
}

// What the store adds to start-up when nothing is left to recover: the folder made, this
// run's lock taken, the folder read.
void BM_RecoveryStart(benchmark::State &state)
{
    BenchFolder folder;
    for (auto _ : state) {
        RecoveryStore store(folder.file("tagwright"));
        expectWritten(state, store.open());
        benchmark::DoNotOptimize(store.list());
    }
}

} // namespace

BENCHMARK(BM_JournalKeystroke)->Arg(1)->Arg(100)->Iterations(1 << 20);
BENCHMARK(BM_JournalKeystrokeWritten)->Arg(1)->Arg(100);
BENCHMARK(BM_JournalBatchSynced)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JournalSnapshot)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalSnapshotCopy)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalReplay)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RecoveryStart)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
