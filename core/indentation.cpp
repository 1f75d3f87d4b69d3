// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/indentation.h"

#include <algorithm>
#include <array>

namespace tagwright {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Calls visit(line) for each line of text without its break, and appends each break to out
// unchanged; visit appends what stands for the line.
template<typename Visit>
std::string eachLine(std::string_view text, Visit &&visit)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = at;
        while (end < text.size() && !isBreak(text[end]))
            ++end;
        visit(out, text.substr(at, end - at));
        if (end == text.size())
            break;
        const std::size_t breakSize = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        out.append(text.substr(end, breakSize));
        at = end + breakSize;
    }
    return out;
}

} // namespace

std::string leadingIndent(const TextBuffer &buffer, std::size_t from, std::size_t to)
{
    // Read in small pieces: the blanks rarely reach past the first.
    constexpr std::size_t kPiece = 256;
    std::string indent;
    while (from < to) {
        const std::string piece = buffer.bytes(from, std::min(kPiece, to - from));
        const auto blanks = std::find_if_not(piece.begin(), piece.end(), isBlank);
        indent.append(piece.begin(), blanks);
        if (blanks != piece.end() || piece.empty())
            break;
        from += piece.size();
    }
    return indent;
}

std::string indentUnitOf(std::string_view text)
{
    std::size_t tabLines = 0;
    std::size_t spaceLines = 0;
    // How often each step of leading spaces from one line to the next was seen, by size.
    std::array<std::size_t, 17> steps{};
    std::size_t previousSpaces = 0;
    eachLine(text, [&](std::string &, std::string_view line) {
        if (line.empty() || std::all_of(line.begin(), line.end(), isBlank))
            return; // a blank line says nothing of the levels around it
        std::size_t spaces = 0;
        while (spaces < line.size() && line[spaces] == ' ')
            ++spaces;
        if (line.front() == '\t')
            ++tabLines;
        else if (spaces > 0)
            ++spaceLines;
        if (spaces > previousSpaces && spaces - previousSpaces < steps.size())
            ++steps[spaces - previousSpaces];
        previousSpaces = line.front() == '\t' ? 0 : spaces;
    });
    if (tabLines >= spaceLines)
        return "\t";
    const auto commonest = std::max_element(steps.begin() + 1, steps.end());
    if (*commonest == 0)
        return "\t";
    return std::string(static_cast<std::size_t>(commonest - steps.begin()), ' ');
}

std::string indentUnitOf(const TextBuffer &buffer)
{
    return indentUnitOf(buffer.bytes(0, kIndentSample));
}

std::string indentLines(std::string_view lines, std::string_view unit)
{
    return eachLine(lines, [unit](std::string &out, std::string_view line) {
        if (!line.empty())
            out.append(unit);
        out.append(line);
    });
}

std::string unindentLines(std::string_view lines, std::string_view unit)
{
    const std::size_t width = unit == "\t" ? kTabSpaces : unit.size();
    return eachLine(lines, [width](std::string &out, std::string_view line) {
        std::size_t taken = 0;
        if (!line.empty() && line.front() == '\t')
            taken = 1;
        else
            while (taken < std::min(width, line.size()) && line[taken] == ' ')
                ++taken;
        out.append(line.substr(taken));
    });
}

} // namespace tagwright
