// SPDX-License-Identifier: GPL-3.0-or-later
// Random text, selections and commands on the in-memory editing area: every fixed command
// and every replacement leaves exactly before + prefix + selection + suffix + after, the
// old selection on the clipboard and the caret after the new text.

#include "core/fixed_commands.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/memory_clipboard.h"
#include "tests/support/memory_editing_area.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace tagwright;

namespace {

std::string withBreak(std::string_view markup, std::string_view lineBreak)
{
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t found = markup.find("\r\n", at);
        out.append(markup.substr(at, found - at));
        if (found == std::string_view::npos)
            return out;
        out.append(lineBreak);
        at = found + 2;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    MemoryEditingArea area;
    MemoryClipboard clipboard;
    const MarkupTarget target{area, clipboard};

    area.setText(input.ConsumeRandomLengthString());
    const int kReplace = static_cast<int>(fixedCommands().size());
    for (int step = 0; step < 8 && input.remaining_bytes() > 0; ++step) {
        const std::string before = area.text();
        // Mostly inside the text, now and then one past its end.
        const std::size_t start = input.ConsumeIntegral<std::uint16_t>() % (before.size() + 2);
        const std::size_t length = input.ConsumeIntegral<std::uint16_t>() % (before.size() + 2);
        const int operation = input.ConsumeIntegralInRange(0, kReplace);
        area.select(start, length);

        const std::size_t expectedStart = std::min(start, before.size());
        const std::size_t expectedLength = std::min(length, before.size() - expectedStart);
        FUZZ_CHECK(area.selectionStart() == expectedStart);
        FUZZ_CHECK(area.selectionLength() == expectedLength);
        const std::string selection = before.substr(expectedStart, expectedLength);
        FUZZ_CHECK(area.selectedText() == selection);

        // What the commands put in has the document's own line break for every CR LF.
        const std::string lineBreak(area.lineBreak());
        std::string inserted;
        if (operation == kReplace) {
            const std::string given = input.ConsumeRandomLengthString();
            replaceSelection(target, given);
            inserted = withBreak(given, lineBreak);
        } else {
            const FixedCommandRow &row = fixedCommands()[static_cast<std::size_t>(operation)];
            inserted.append(withBreak(row.prefix, lineBreak))
                .append(selection)
                .append(withBreak(row.suffix, lineBreak));
            runFixedCommand(target, row.command);
        }

        FUZZ_CHECK(area.text() == before.substr(0, expectedStart) + inserted +
                                      before.substr(expectedStart + expectedLength));
        FUZZ_CHECK(clipboard.text() == selection);
        FUZZ_CHECK(clipboard.holdsText());
        FUZZ_CHECK(area.selectionStart() == expectedStart + inserted.size());
        FUZZ_CHECK(area.selectionLength() == 0);
        FUZZ_CHECK(area.selectedText().empty());
        FUZZ_CHECK(area.isModified());
        FUZZ_CHECK(area.holdsText() == !area.text().empty());
    }
    return 0;
}
