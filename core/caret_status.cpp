// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/caret_status.h"

#include "core/line_breaks.h"
#include "core/translation.h"

#include <algorithm>

namespace tagwright {

// Works out the caret's line, column and line end, and supplies the untranslated texts to show
// them with. caretStatus() gets the column from a ColumnCounter, which adds up block totals made
// here and keeps them between calls, so it has to hear of edits through changed() and of a new
// text through clear(). UTF-8 is counted by skipping continuation bytes, those of the form
// 10xxxxxx, so a block border may split a character and the sums still come out right.
std::size_t characterCount(std::string_view bytes, TextEncoding stored)
{
    if (stored != TextEncoding::Utf8)
        return bytes.size();
    return static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::size_t ColumnCounter::columnAt(const TextBuffer &buffer, std::size_t lineStart,
                                    std::size_t offset, TextEncoding stored)
{
    // A text stored anew as UTF-8 has other offsets and counts, though no edit said so.
    if (lineStart != m_lineStart || stored != m_stored) {
        m_lineStart = lineStart;
        m_stored = stored;
        m_counts.clear();
    }
    // Whole blocks before the offset, which must not lie before lineStart. An offset 150000 bytes
    // into the line gives 2 blocks, and the last 18928 bytes are counted afresh below.
    const std::size_t steps = (offset - lineStart) / kStep;
    while (m_counts.size() < steps) {
        const std::size_t from = lineStart + m_counts.size() * kStep;
        const std::size_t before = m_counts.empty() ? 0 : m_counts.back();
        m_counts.push_back(before + characterCount(buffer.bytes(from, kStep), stored));
    }
    const std::size_t from = lineStart + steps * kStep;
    // Not m_counts.back(): after the caret moved back, the list may reach further than this
    // offset.
    const std::size_t before = steps == 0 ? 0 : m_counts[steps - 1];
    return before + characterCount(buffer.bytes(from, offset - from), stored) + 1;
}

void ColumnCounter::changed(std::size_t offset)
{
    // An edit ahead of the line can move its start, so the remembered position no longer
    // identifies it.
    if (m_lineStart == kNoLine || offset < m_lineStart) {
        clear();
        return;
    }
    // Keeps the totals of blocks that end at or before the edit: one for an edit 65536 bytes into
    // the line, none at 65535. The minimum stops resize() from adding zero totals for blocks never
    // counted.
    m_counts.resize(std::min(m_counts.size(), (offset - m_lineStart) / kStep));
}

void ColumnCounter::clear()
{
    m_lineStart = kNoLine;
    m_counts.clear();
}

CaretStatus caretStatus(const TextBuffer &buffer, std::size_t caret, TextEncoding stored,
                        std::string_view finalBreak, TextEncoding file, ColumnCounter &columns)
{
    caret = std::min(caret, buffer.size());
    const std::size_t line = buffer.lineOf(caret);
    const std::size_t start = buffer.lineStart(line);
    CaretStatus status;
    status.line = line + 1;
    status.column = columns.columnAt(buffer, start, caret, stored);
    status.lineEnd = buffer.lineEnd(line);
    // The buffer holds no break for its last line, so the one kept apart decides. UTF-16 is
    // converted first, and a failed conversion counts as an empty break.
    if (line + 1 == buffer.lineCount()) {
        const std::string utf8 = isUtf16(file)
                                     ? utf16ToUtf8(finalBreak, file).value_or(std::string())
                                     : std::string(finalBreak);
        status.lineEnd = lineEndOf(utf8);
    }
    return status;
}

std::string_view encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QT_TRANSLATE_NOOP("Tagwright", "UTF-8");
    case TextEncoding::Latin1:
        return QT_TRANSLATE_NOOP("Tagwright", "Latin-1");
    case TextEncoding::Utf16Le:
        return QT_TRANSLATE_NOOP("Tagwright", "UTF-16 LE");
    case TextEncoding::Utf16Be:
        return QT_TRANSLATE_NOOP("Tagwright", "UTF-16 BE");
    case TextEncoding::Utf8WithMark:
        return QT_TRANSLATE_NOOP("Tagwright", "UTF-8 with BOM");
    case TextEncoding::Windows1252:
        return QT_TRANSLATE_NOOP("Tagwright", "Windows-1252");
    }
    return {};
}

std::string_view lineEndName(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::CrLf:
        return QT_TRANSLATE_NOOP("Tagwright", "CR LF");
    case LineEnd::Lf:
        return QT_TRANSLATE_NOOP("Tagwright", "LF");
    case LineEnd::Cr:
        return QT_TRANSLATE_NOOP("Tagwright", "CR");
    case LineEnd::None:
        return QT_TRANSLATE_NOOP("Tagwright", "No line break");
    }
    return {};
}

std::string_view positionPattern()
{
    return QT_TRANSLATE_NOOP("Tagwright", "Line %1, Column %2");
}

std::string_view lineBreaksPattern()
{
    return QT_TRANSLATE_NOOP("Tagwright", "Line breaks: %1");
}

std::string_view modifiedName(bool modified)
{
    return modified ? QT_TRANSLATE_NOOP("Tagwright", "Modified")
                    : QT_TRANSLATE_NOOP("Tagwright", "Unchanged");
}

} // namespace tagwright
