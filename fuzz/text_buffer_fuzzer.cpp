// SPDX-License-Identifier: GPL-3.0-or-later
// Random edits, typing, groups, undo and redo on a text buffer, against a plain string and a
// list of whole-text snapshots: the bytes, the line index, the modified mark and what the
// change listener reports must agree after every step. The texts are large enough to span
// several leaves, and many edits aim at the leaf boundaries of a loaded text, where CR LF
// pairs are most easily torn apart or miscounted.

#include "core/text_buffer.h"
#include "fuzz/fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tagwright::LineEnd;
using tagwright::TextBuffer;
using tagwright::TextChange;

// Where a loaded text's leaves meet; edits near these are the interesting ones.
constexpr std::size_t kLeafBytes = 64 * 1024;

class Input {
public:
    explicit Input(std::string_view bytes)
        : m_bytes(bytes)
    {}
    bool done() const { return m_position >= m_bytes.size(); }
    std::uint8_t byte() { return done() ? 0 : static_cast<std::uint8_t>(m_bytes[m_position++]); }
    std::size_t word() { return byte() | std::size_t{byte()} << 8; }

private:
    std::string_view m_bytes;
    std::size_t m_position = 0;
};

// Text rich in breaks of every kind: a stretch of one long random text, which is made once
// so that the runs spend their time in the buffer.
std::string generate(std::size_t length, std::uint32_t seed)
{
    static constexpr std::size_t kPoolBytes = 1024 * 1024;
    static const std::string pool = [] {
        static constexpr char kAlphabet[] = {'\r', '\n', 'a', '\r', '\n', '\0', 'b', '\xE2'};
        std::string text(kPoolBytes, ' ');
        std::uint32_t state = 1;
        for (char &c : text) {
            state = state * 1103515245u + 12345u;
            c = kAlphabet[(state >> 16) % sizeof kAlphabet];
        }
        return text;
    }();
    length = std::min(length, kPoolBytes / 2);
    return pool.substr(seed * 1031u % (kPoolBytes / 2), length);
}

std::size_t offset(Input &input, std::size_t size)
{
    const std::size_t leaves = size / kLeafBytes;
    if (leaves > 0 && input.byte() % 2 == 0) {
        const std::size_t boundary = (1 + input.byte() % leaves) * kLeafBytes;
        return std::min(size, boundary + input.byte() % 8 - std::min<std::size_t>(boundary, 4));
    }
    return size == 0 ? 0 : input.word() * 64 % (size + 1);
}

std::string randomBytes(Input &input)
{
    const std::uint8_t shape = input.byte();
    if (shape % 16 == 0) // large enough to split leaves
        return generate(input.word() * 4, shape);
    std::string bytes;
    for (std::size_t count = shape % 6; count > 0; --count)
        bytes.push_back("\r\nxy"[input.byte() % 4]);
    return bytes;
}

// The naive line index: offsets of line starts.
std::vector<std::size_t> lineStartsOf(std::string_view text)
{
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool crLf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if ((text[i] == '\n' || text[i] == '\r') && !crLf)
            starts.push_back(i + 1);
    }
    return starts;
}

std::string textOf(const TextBuffer &buffer)
{
    std::string text;
    buffer.forEachPiece([&](std::string_view piece) {
        FUZZ_CHECK(!piece.empty());
        text.append(piece);
    });
    return text;
}

void checkLines(const TextBuffer &buffer, std::string_view text)
{
    const std::vector<std::size_t> starts = lineStartsOf(text);
    FUZZ_CHECK(buffer.lineCount() == starts.size());
    // Every line of a short text; of a long one a sample, and the lines about each place
    // where leaves are cut.
    std::vector<std::size_t> lines;
    for (std::size_t line = 0; line < starts.size(); ++line) {
        if (starts.size() < 2000 || line % 61 == 0)
            lines.push_back(line);
    }
    for (std::size_t cut = kLeafBytes / 2; cut < text.size(); cut += kLeafBytes / 2) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), cut);
        const auto line = static_cast<std::size_t>(after - starts.begin());
        for (std::size_t near = line > 3 ? line - 3 : 0; near < line + 3; ++near)
            lines.push_back(std::min(near, starts.size() - 1));
    }
    for (const std::size_t line : lines) {
        const std::size_t next = line + 1 < starts.size() ? starts[line + 1] : text.size();
        const std::string_view whole = text.substr(starts[line], next - starts[line]);
        LineEnd end = LineEnd::None;
        if (whole.ends_with("\r\n"))
            end = LineEnd::CrLf;
        else if (whole.ends_with('\n'))
            end = LineEnd::Lf;
        else if (whole.ends_with('\r'))
            end = LineEnd::Cr;
        const std::size_t breakLength = end == LineEnd::None ? 0 : end == LineEnd::CrLf ? 2 : 1;
        FUZZ_CHECK(buffer.lineStart(line) == starts[line]);
        FUZZ_CHECK(buffer.lineEnd(line) == end);
        FUZZ_CHECK(buffer.lineLength(line) == whole.size() - breakLength);
        FUZZ_CHECK(buffer.lineOf(starts[line]) == line);
        if (next > starts[line])
            FUZZ_CHECK(buffer.lineOf(next - 1) == line);
    }
    FUZZ_CHECK(buffer.lineOf(text.size()) == starts.size() - 1);
}

bool holdsBreak(std::string_view bytes)
{
    return bytes.find_first_of("\r\n") != std::string_view::npos;
}

// Undo history as whole texts, with the grouping rules spelled out plainly.
struct Model {
    std::vector<std::string> states{std::string()};
    std::size_t current = 0;
    std::size_t savePoint = 0; // SIZE_MAX when no state is the saved one
    int depth = 0;
    bool groupOpen = false;
    bool typingOpen = false;
    std::size_t caret = 0;

    std::string &text() { return states[current]; }

    void edit(std::size_t offset, std::size_t length, const std::string &bytes, bool typing)
    {
        offset = std::min(offset, text().size());
        length = std::min(length, text().size() - offset);
        if (length == 0 && bytes.empty())
            return;
        const bool sameLine = !holdsBreak(bytes) && !holdsBreak(text().substr(offset, length));
        bool join = false;
        if (depth > 0) {
            join = groupOpen;
            groupOpen = true;
            typingOpen = false;
        } else {
            join =
                typing && typingOpen && sameLine && (offset == caret || offset + length == caret);
            typingOpen = typing && sameLine;
            caret = offset + bytes.size();
        }
        std::string next = text();
        next.replace(offset, length, bytes);
        if (join) {
            text() = next;
            return;
        }
        states.resize(current + 1);
        if (savePoint != SIZE_MAX && savePoint > current)
            savePoint = SIZE_MAX;
        states.push_back(next);
        ++current;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Input input(std::string_view(reinterpret_cast<const char *>(data), size));

    // Most texts are short, for speed; the rest span up to three leaves.
    const std::size_t shape = input.byte() % 8;
    const std::size_t leaves = shape < 5 ? 0 : shape - 4;
    const std::string loaded = generate(leaves * kLeafBytes + input.word() % 64, input.byte());
    TextBuffer buffer;
    // Loaded in pieces cut anywhere, a CR LF split between two of them now and then.
    for (std::size_t at = 0; at < loaded.size();) {
        const std::size_t piece = std::max<std::size_t>(1, input.word() * 16);
        buffer.append(std::string_view(loaded).substr(at, piece));
        at += piece;
    }
    Model model;
    model.text() = loaded;

    std::string followed = loaded;
    buffer.addChangeListener([&](const TextChange &change) {
        FUZZ_CHECK(change.offset + change.removed <= followed.size());
        followed.replace(change.offset, change.removed, change.inserted);
    });

    while (!input.done()) {
        switch (input.byte() % 8) {
        case 0:
        case 1:
        case 2: {
            const bool typing = input.byte() % 2 == 0;
            const std::size_t at = offset(input, model.text().size());
            const std::size_t length = input.byte() % 4 == 0 ? input.word() * 8 : input.byte() % 4;
            const std::string bytes = randomBytes(input);
            if (typing)
                buffer.type(at, length, bytes);
            else
                buffer.replace(at, length, bytes);
            model.edit(at, length, bytes, typing);
            break;
        }
        case 3:
            FUZZ_CHECK(buffer.canUndo() == (model.current > 0));
            buffer.undo();
            model.current -= model.current > 0 ? 1 : 0;
            model.groupOpen = model.typingOpen = false;
            break;
        case 4:
            FUZZ_CHECK(buffer.canRedo() == (model.current + 1 < model.states.size()));
            buffer.redo();
            model.current += model.current + 1 < model.states.size() ? 1 : 0;
            model.groupOpen = model.typingOpen = false;
            break;
        case 5:
            if (model.depth < 3 && input.byte() % 2 == 0) {
                buffer.beginGroup();
                if (model.depth++ == 0)
                    model.groupOpen = model.typingOpen = false;
            } else if (model.depth > 0) {
                buffer.endGroup();
                if (--model.depth == 0)
                    model.groupOpen = model.typingOpen = false;
            }
            break;
        case 6:
            buffer.markUnmodified();
            model.savePoint = model.current;
            model.groupOpen = model.typingOpen = false;
            break;
        case 7:
            buffer.breakTyping();
            model.typingOpen = false;
            break;
        }
        FUZZ_CHECK(buffer.size() == model.text().size());
        FUZZ_CHECK(buffer.isModified() == (model.savePoint != model.current));
        FUZZ_CHECK(followed == model.text());
    }
    FUZZ_CHECK(textOf(buffer) == model.text());
    checkLines(buffer, model.text());
    const std::size_t middle = model.text().size() / 3;
    FUZZ_CHECK(buffer.bytes(middle, kLeafBytes + 3) == model.text().substr(middle, kLeafBytes + 3));
    return 0;
}
