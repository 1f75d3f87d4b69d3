#pragma once

#include "core/text_encoding.h"

#include <QString>
#include <QStringView>
#include <QTextBlockFormat>

#include <optional>
#include <string>
#include <string_view>

class QTextBlock;
class QTextCursor;
class QTextDocument;

// The byte-exact layer between core text and a QTextDocument. The document keeps only
// blocks, so the kind of the line break in front of each block is kept in that block's
// format: formats travel with undo and redo, and a block split off by an insertion is given
// the kind of the break that split it.

// The kind of the break in front of block; meaningless for the first block.
BreakKind BreakBefore(const QTextBlock &block);
// format, recording a break of that kind in front of its block.
QTextBlockFormat WithBreakBefore(QTextBlockFormat format, BreakKind kind);

// UTF-8 as a QString, keeping leading byte order marks, which QString::fromUtf8 drops.
QString FromUtf8Exact(std::string_view utf8);
// How many bytes the text takes in UTF-8.
std::size_t Utf8Length(QStringView text);

// Replaces the cursor's selection with utf8, recording the kind of every break in it, as one
// undo step. The cursor ends after the inserted text.
void InsertExact(QTextCursor &cursor, std::string_view utf8);

// The characters between two document positions, every break as its recorded bytes, in the
// given encoding; nullopt when the text holds a character that encoding cannot store.
std::optional<std::string> ExactText(const QTextDocument &document, int from, int to,
                                     TextEncoding encoding);
// The whole document, likewise.
std::optional<std::string> ExactText(const QTextDocument &document, TextEncoding encoding);

// Position in the document of a byte offset into its UTF-8 text, and back.
int PositionOfUtf8Offset(const QTextDocument &document, std::size_t offset);
std::size_t Utf8OffsetOfPosition(const QTextDocument &document, int position);
