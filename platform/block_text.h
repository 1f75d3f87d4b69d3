#pragma once

#include "core/text_encoding.h"

#include <QString>
#include <QStringView>
#include <QTextBlockFormat>
#include <QTextLayout>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace tagwright {

// The byte-exact layer between core text and a QTextDocument. The document keeps only
// blocks, so the kind of the line break in front of each block is kept in that block's
// format: formats travel with undo and redo, and a block split off by an insertion is given
// the kind of the break that split it.

// Laying out a paragraph costs time in proportion to its length, and the widget lays out
// the whole paragraph again on every change to it. So a line longer than this many bytes
// is held as several blocks, cut after a space or a tag where it can be; the blocks after
// the first continue the line, with no break in front. On screen such a cut looks like
// the line wrapping a little early.
inline constexpr std::size_t kLongLinePiece = 16 * 1024;
// Text typed or put into a piece adds to it; a piece that this takes past this many bytes
// is cut again in the same undo step, so that no block grows without bound. (Deleting a
// line break can also join two pieces; typing into the result cuts it.)
inline constexpr std::size_t kLongBlockLimit = 2 * kLongLinePiece;

// The kind of the break in front of block; nullopt when the block continues the line of
// the block before it. Meaningless for the first block.
std::optional<BreakKind> breakBefore(const QTextBlock &block);
// The bytes in front of block: its break's, or none when it continues a line.
std::string_view bytesBefore(const QTextBlock &block);
// format, recording a break of that kind in front of its block.
QTextBlockFormat withBreakBefore(QTextBlockFormat format, BreakKind kind);
// format, recording that its block continues the line of the block before it.
QTextBlockFormat asContinuation(QTextBlockFormat format);

// Walks the pieces of a line as ForEachLine walks lines: onPiece(piece) for each piece and
// onCut() between two pieces. A line no longer than kLongLinePiece is one piece; a longer
// one is cut into pieces of at most that many bytes, never inside a character.
template<typename OnPiece, typename OnCut>
void forEachPiece(std::string_view line, TextEncoding encoding, OnPiece &&onPiece, OnCut &&onCut);

// UTF-8 as a QString, keeping leading byte order marks, which QString::fromUtf8 drops.
QString fromUtf8Exact(std::string_view utf8);
// How many bytes the text takes in UTF-8.
std::size_t utf8Length(QStringView text);

// Replaces the cursor's selection with utf8, recording the kind of every break in it, as one
// undo step. The cursor ends after the inserted text. A piece of a long line that grows past
// kLongBlockLimit is cut again in the same step.
void insertExact(QTextCursor &cursor, std::string_view utf8);

// The cuts of long lines as the user sees them: not at all. Either side of a cut, the end of
// a piece or the start of the piece that continues it, is one place in the text.

// position moved over the cuts directly after it (forward) or before it, so that the
// character next to it in that direction is a real one, or a real line break.
int pastCuts(const QTextDocument &document, int position, bool forward);
// True when position is at either side of a cut.
bool atCut(const QTextDocument &document, int position);
// Where a move by a character or a word from position lands in the text as it would be laid
// out without cuts; at a cut, on the side nearer to position. A line break is one step.
int moveOverCuts(const QTextDocument &document, int position, bool forward,
                 QTextLayout::CursorMode mode);
// True when block, with `added` bytes more, is longer than kLongBlockLimit bytes.
bool isOverLong(const QTextBlock &block, std::size_t added = 0);
// Cuts an overlong block into pieces of about equal size and at most kLongLinePiece bytes,
// with cursor; the caller brackets the edit in the undo step it belongs to.
void cutOverLongBlock(QTextCursor &cursor, const QTextBlock &block);

// The characters between two document positions, every break as its recorded bytes, in the
// given encoding; nullopt when the text holds a character that encoding cannot store.
std::optional<std::string> exactText(const QTextDocument &document, int from, int to,
                                     TextEncoding encoding);
// The whole document, likewise.
std::optional<std::string> exactText(const QTextDocument &document, TextEncoding encoding);

// Hands the whole document's UTF-8, as exactText() gives it, to put in pieces of about
// `pieceSize` bytes that end on block boundaries, so that no whole copy of the text is made.
// False when put returned false.
bool forEachExactPiece(const QTextDocument &document,
                       const std::function<bool(std::string_view)> &put,
                       std::size_t pieceSize = 1 << 20);

// Position in the document of a byte offset into its UTF-8 text, and back.
int positionOfUtf8Offset(const QTextDocument &document, std::size_t offset);
std::size_t utf8OffsetOfPosition(const QTextDocument &document, int position);

// Where to cut a line longer than limit: after the last space or '>' near the limit, else at
// the limit moved back to the start of a character.
std::size_t longLineCut(std::string_view line, TextEncoding encoding,
                        std::size_t limit = kLongLinePiece);

template<typename OnPiece, typename OnCut>
void forEachPiece(std::string_view line, TextEncoding encoding, OnPiece &&onPiece, OnCut &&onCut)
{
    while (line.size() > kLongLinePiece) {
        const std::size_t cut = longLineCut(line, encoding);
        onPiece(line.substr(0, cut));
        onCut();
        line.remove_prefix(cut);
    }
    onPiece(line);
}

} // namespace tagwright
