// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_buffer.h"
#include "core/text_encoding.h"

#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>

namespace tagwright {

// What to look for. Without `regularExpression` the pattern is plain text; whole words are
// matches with no letter, digit or underscore right before or after them.
struct SearchOptions {
    QString pattern;
    bool matchCase = false;
    bool wholeWords = false;
    bool regularExpression = false;

    bool operator==(const SearchOptions &) const = default;
};

// A match as byte offsets into the buffer. A match lies within one line: it never holds a
// line break, so nothing a search replaces ever touches one.
struct TextMatch {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::size_t end() const { return offset + length; }
    bool operator==(const TextMatch &) const = default;
};

enum class SearchDirection { Forward, Backward };

// A match found by find(), and whether the search went round the end (or the start) to it.
struct FoundMatch {
    TextMatch match;
    bool wrapped = false;
};

// One edit that replaces every match: the bytes to put in place of [offset, offset + length),
// which runs from the first match's start to the last match's end. Between the matches the
// bytes are the buffer's own.
struct ReplaceAllEdit {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string bytes;
    std::size_t count = 0;
};

// Looks for matches of one pattern in a TextBuffer, line by line, so that no more than one
// line is ever converted to a QString. The buffer's bytes are UTF-8 (valid) or Latin-1, as
// `encoding` says; a pattern with a character Latin-1 lacks finds nothing in a Latin-1 buffer.
// Case is folded by Qt. Nothing here changes the buffer.
class TextSearch {
public:
    explicit TextSearch(const SearchOptions &options);

    // False for an empty pattern or a regular expression that does not compile.
    bool isValid() const;
    // Why the regular expression does not compile; empty when it does.
    QString errorString() const;

    // The first match after the selection [from, to) in the direction given: forward, the
    // first that starts at or after `to`; backward, the last that ends at or before `from`.
    // An empty match equal to the selection is passed over. When there is none that way the
    // search goes round from the other end of the buffer back to the selection's line, where
    // the selection itself may be the one match; nullopt when there is none at all.
    std::optional<FoundMatch> find(const TextBuffer &buffer, TextEncoding encoding,
                                   std::size_t from, std::size_t to,
                                   SearchDirection direction) const;
    // The match that is exactly [offset, offset + length), if that is one.
    std::optional<QRegularExpressionMatch> matchAt(const TextBuffer &buffer, TextEncoding encoding,
                                                   TextMatch match) const;
    // What replaces a match: the replacement as written, or with a regular expression its \0
    // to \9 put in for the match and its captured groups and \\ for one backslash.
    QString expanded(const QRegularExpressionMatch &match, const QString &replacement) const;
    // The one edit that replaces every match in the buffer, the replacement stored in
    // `encoding` (which must hold it: see TextDocument::storable); count 0 when there is none.
    ReplaceAllEdit replaceAll(const TextBuffer &buffer, TextEncoding encoding,
                              const QString &replacement) const;

private:
    QRegularExpression m_expression;
    bool m_regularExpression = false;
};

} // namespace tagwright
