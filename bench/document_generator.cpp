// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/document_generator.h"

#include <cstdint>
#include <string_view>

namespace tagwright {

namespace {

// Builds repeatable HTML text of an exact length for the benchmarks. A fixed page head is written
// first, then random-looking body lines until the size is reached, and the result is cut to
// length. Each generation starts its own number sequence from the same state, and every choice of
// line, word and number draws from it in turn. Adding a word or a draw, or changing their order,
// therefore changes the text that follows and breaks comparison with earlier measurements.
constexpr std::string_view kWords[] = {
    "the",     "page",   "source",  "editor",  "markup", "table",  "river",  "summer",
    "garden",  "window", "letter",  "morning", "travel", "number", "yellow", "station",
    "library", "simple", "history", "friend",  "market", "little", "button", "reader",
    "and",     "of",     "with",    "for",     "over",   "under",  "about",  "between",
};

// A fixed linear congruential sequence: deterministic on every platform, unlike the
// standard distributions.
class Sequence {
public:
    // The result runs from 0 to bound - 1, and bound must not be zero. The multiplication wraps at
    // 32 bits by design. The low eight bits are dropped because they repeat quickly in such a
    // sequence; the lowest merely alternates.
    std::uint32_t next(std::uint32_t bound)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % bound;
    }

private:
    std::uint32_t m_state = 20240601u;
};

void appendWords(std::string &out, Sequence &sequence, std::uint32_t least, std::uint32_t most)
{
    // Both ends are included: for 2 and 5 the draw is from 0 to 3, giving two to five words.
    const std::uint32_t count = least + sequence.next(most - least + 1);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i > 0)
            out += ' ';
        out += kWords[sequence.next(std::size(kWords))];
    }
}

// One line of a page's body.
void appendLine(std::string &out, Sequence &sequence)
{
    // Four of the eight values fall to the default, so about half the lines are plain sentences.
    switch (sequence.next(8)) {
    case 0:
        out += "<H2>";
        appendWords(out, sequence, 2, 5);
        out += "</H2>";
        break;
    case 1:
        out += "<LI>";
        appendWords(out, sequence, 3, 9);
        break;
    case 2:
        out += "<P>";
        appendWords(out, sequence, 3, 8);
        out += " <A HREF=\"page";
        out += std::to_string(sequence.next(1000));
        out += ".htm\">";
        appendWords(out, sequence, 1, 3);
        out += "</A> ";
        appendWords(out, sequence, 2, 6);
        out += '.';
        break;
    case 3:
        out += "<IMG SRC=\"images/photo";
        out += std::to_string(sequence.next(100));
        out += ".gif\" ALT=\"";
        appendWords(out, sequence, 1, 3);
        out += "\">";
        break;
    default:
        appendWords(out, sequence, 6, 16);
        out += sequence.next(3) == 0 ? " <B>" : " ";
        appendWords(out, sequence, 1, 4);
        out += sequence.next(3) == 0 ? ".</B>" : ".";
        break;
    }
}

std::string generate(std::size_t bytes, std::string_view separator)
{
    std::string out;
    // The text overshoots by at most one line or the page head, both shorter than 256 bytes, so
    // the string does not have to grow again.
    out.reserve(bytes + 256);
    for (const std::string_view line :
         {"<HTML>", "<HEAD>", "<TITLE>Generated page</TITLE>", "</HEAD>", "<BODY>"}) {
        out.append(line).append(separator);
    }
    Sequence sequence;
    while (out.size() < bytes) {
        appendLine(out, sequence);
        out.append(separator);
    }
    // The loop ends at or past the size, so this only ever cuts, possibly in the middle of a tag.
    // A very small size cuts the page head itself.
    out.resize(bytes);
    // A cut through the last CR LF would leave a lone CR, a break of another kind.
    if (!out.empty() && out.back() == '\r')
        out.back() = '>';
    return out;
}

} // namespace

std::string generateDocument(std::size_t bytes)
{
    return generate(bytes, "\r\n");
}

std::string generateSingleLine(std::size_t bytes)
{
    return generate(bytes, " ");
}

} // namespace tagwright
