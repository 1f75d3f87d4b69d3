// SPDX-License-Identifier: GPL-3.0-or-later
// Random bytes as a file through the real editing widget on the offscreen platform: the
// widget gives back the same bytes; after a markup command on a random selection it holds
// what the in-memory reference holds; one undo gives back the file again.

#include "fuzz/fuzz_check.h"
#include "platform/text_view.h"
#include "platform/text_view_area.h"
#include "tests/support/memory_editing_area.h"
#include "tests/support/reference_edit.h"

#include <QApplication>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace tagwright {

namespace {

void print(const char *name, const EditOutcome &outcome)
{
    std::fprintf(stderr, "%s: caret %zu\n  text %s\n  clipboard %s\n  contents %s\n", name,
                 outcome.caret, escaped(outcome.text).c_str(), escaped(outcome.clipboard).c_str(),
                 outcome.contents ? escaped(*outcome.contents).c_str() : "(none)");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the whole run, and still reachable when it ends.
    new QApplication(*argc, *argv);
    return 0;
}

} // namespace tagwright

using namespace tagwright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const Command command =
        fixedCommands()[input.ConsumeIntegralInRange<std::size_t>(0, fixedCommands().size() - 1)]
            .command;
    const auto rawStart = input.ConsumeIntegral<std::uint16_t>();
    const auto rawLength = input.ConsumeIntegral<std::uint16_t>();
    const std::string file = input.ConsumeRemainingBytesAsString();

    // A widget of its own for every input, so that what one input leaves behind (the undo
    // history, the layout) is freed with it and the leak check after each input has nothing
    // to look at but real leaks.
    TextView box;
    TextViewArea area(box);
    area.setContents(file);
    FUZZ_CHECK(area.contents() == file);
    FUZZ_CHECK(area.encoding() == detectEncoding(file));

    MemoryEditingArea reference;
    reference.setContents(file);
    const std::string text = reference.text();
    FUZZ_CHECK(area.text() == text);
    // A UTF-16 file of its mark alone holds no text.
    FUZZ_CHECK(area.holdsText() == !text.empty());
    const std::size_t start = selectableOffset(text, rawStart % (text.size() + 1));
    const std::size_t end = selectableOffset(text, start + rawLength % (text.size() - start + 1));
    const EditOutcome expected = editFile(reference, file, start, end - start, command);
    const EditOutcome outcome = editFile(area, file, start, end - start, command);
    if (!(outcome == expected)) {
        std::fprintf(stderr, "selection %zu + %zu, command %d\n", start, end - start,
                     static_cast<int>(command));
        print("expected", expected);
        print("got", outcome);
    }
    FUZZ_CHECK(outcome == expected);

    box.undo();
    FUZZ_CHECK(area.contents() == file);
    return 0;
}
