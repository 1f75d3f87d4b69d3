// SPDX-License-Identifier: GPL-3.0-or-later
// The text view's HTML colours: drawn from the markup and the view's colours, recoloured as
// far as an edit reaches, and never a change to the document.

#include "core/highlight_colours.h"
#include "platform/text_view.h"
#include "platform/text_view_area.h"
#include "platform/text_view_look.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tagwright {
namespace {

constexpr std::size_t kLines = 60;
constexpr std::string_view kLine = "<P CLASS=\"x\">line &amp; more</P>\r\n";

std::string page()
{
    std::string text;
    for (std::size_t line = 0; line < kLines; ++line)
        text += kLine;
    return text;
}

Rgb rgbOf(const QColor &colour)
{
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

class TextViewHighlightTest : public ::testing::Test {
protected:
    TextViewHighlightTest()
    {
        view.resize(400, 300);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.setBuffer(std::make_unique<TextBuffer>(page()), TextEncoding::Utf8);
    }
    // Where a column of a line is.
    std::size_t at(std::size_t line, std::size_t column) const
    {
        return view.document().buffer().lineStart(line) + column;
    }
    QColor colourOf(HtmlPart part) const { return view.highlighter().colourOf(part); }
    void paint() { view.viewport()->repaint(); }

    TextView view;
    TextViewArea area{view};
};

TEST_F(TextViewHighlightTest, ColoursEachPartAndRecoloursTheLinesAnEditReaches)
{
    view.setHighlightsHtml(true);
    paint();
    const struct {
        std::size_t column;
        HtmlPart part;
    } columns[] = {
        {0, HtmlPart::Tag},     {3, HtmlPart::AttributeName}, {9, HtmlPart::AttributeValue},
        {13, HtmlPart::Text},   {18, HtmlPart::Entity},        {28, HtmlPart::Tag},
    };
    for (const auto &[column, part] : columns) {
        const QColor expected =
            part == HtmlPart::Text ? view.palette().color(QPalette::Text) : colourOf(part);
        EXPECT_EQ(view.colourAt(at(6, column)), expected) << "column " << column;
    }
    EXPECT_NE(colourOf(HtmlPart::Tag), view.palette().color(QPalette::Text));

    // A comment opened on line 5 takes in every line below it that is drawn.
    view.select(at(5, 0), at(5, 0));
    view.replaceSelection("<!--");
    paint();
    for (const std::size_t line : {std::size_t{6}, std::size_t{12}, kLines - 1})
        EXPECT_EQ(view.colourAt(at(line, 0)), colourOf(HtmlPart::Comment)) << "line " << line;
    EXPECT_EQ(view.colourAt(at(4, 0)), colourOf(HtmlPart::Tag));
    view.undo();
    paint();
    EXPECT_EQ(view.colourAt(at(6, 0)), colourOf(HtmlPart::Tag));

    // A dark background chosen for the text: new colours, all still legible.
    TextViewLook look(view);
    look.setBackgroundColor(0x201810);
    look.setTextColor(0xE0E0E0);
    paint();
    const QColor background = view.palette().color(QPalette::Base);
    for (const auto &[column, part] : columns) {
        EXPECT_GE(contrastRatio(rgbOf(view.colourAt(at(6, column))), rgbOf(background)),
                  kLeastHighlightContrast)
            << "column " << column;
    }
    EXPECT_EQ(view.colourAt(at(6, 13)), QColor(0xE0, 0xE0, 0xE0));
}

// The pixels of a part of a picture drawn in about the colour given.
int pixelsNear(const QImage &drawn, const QRect &part, const QColor &colour)
{
    int near = 0;
    for (int y = part.top(); y <= part.bottom() && y < drawn.height(); ++y) {
        for (int x = part.left(); x <= part.right() && x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - colour.red()) +
                                 std::abs(pixel.green() - colour.green()) +
                                 std::abs(pixel.blue() - colour.blue());
            near += distance < 40;
        }
    }
    return near;
}

// The pixels of the row holding offset that are drawn in about the colour given.
int pixelsNear(TextView &view, std::size_t offset, const QColor &colour)
{
    const QImage drawn = view.viewport()->grab().toImage();
    // The picture is in device pixels, the caret's place in the view's.
    const qreal ratio = drawn.devicePixelRatio();
    const QRect caret = view.rectAt(offset);
    return pixelsNear(
        drawn, QRect(0, qRound(caret.top() * ratio), drawn.width(), qRound(caret.height() * ratio)),
        colour);
}

// What is drawn, not only what the layouts hold: the pieces' kept pictures go with their
// colours and with the view's.
TEST_F(TextViewHighlightTest, TheScreenShowsTheColoursAsTheyChange)
{
    QFont large = view.font();
    large.setPointSize(18);
    view.setFont(large);
    view.setHighlightsHtml(true);
    paint();
    // Edges of the glyphs come near any colour; the colour of the part is the one seen most.
    const auto seen = [this](HtmlPart part) { return pixelsNear(view, at(2, 0), colourOf(part)); };
    EXPECT_GT(seen(HtmlPart::Tag), 3 * seen(HtmlPart::Comment) + 20);

    view.select(at(1, 0), at(1, 0));
    view.replaceSelection("<!--");
    paint();
    EXPECT_GT(seen(HtmlPart::Comment), 3 * seen(HtmlPart::Tag) + 20);

    // Selected, the row shows the selection's colours over the picture.
    view.select(at(2, 0), at(3, 0));
    paint();
    EXPECT_GT(pixelsNear(view, at(2, 0), view.palette().color(QPalette::Highlight)), 200);

    TextViewLook look(view);
    look.setBackgroundColor(0x201810);
    look.setTextColor(0xE0E0E0);
    view.select(at(0, 0), at(0, 0));
    paint();
    EXPECT_EQ(pixelsNear(view, at(4, 0), Qt::white), 0) << "a picture kept its old background";
    EXPECT_GT(pixelsNear(view, at(4, 0), QColor(0x20, 0x18, 0x10)), 200);
}

TEST_F(TextViewHighlightTest, AnEditBelowScansNothingAboveAgain)
{
    view.setHighlightsHtml(true);
    paint();
    view.select(at(kLines - 2, 1), at(kLines - 2, 1));
    view.replaceSelection("!--");
    paint();
    const std::size_t scanned = view.highlighter().states().scannedBytes();
    view.verticalScrollBar()->setValue(0);
    paint();
    // At most the lines from the edit on, which the scroll's arithmetic lays out.
    EXPECT_LE(view.highlighter().states().scannedBytes() - scanned,
              view.document().buffer().size() - at(kLines - 2, 0));
    EXPECT_EQ(view.colourAt(at(0, 0)), colourOf(HtmlPart::Tag));
    EXPECT_EQ(view.colourAt(at(kLines - 1, 0)), colourOf(HtmlPart::Comment));
}

// A line laid out in several pieces takes its state from piece to piece.
TEST_F(TextViewHighlightTest, APieceOfALongLineTakesTheStateTheOnesBeforeItLeft)
{
    const std::string line = "<B>" + std::string(kLayoutPiece, 'a') + "<!-- " +
                             std::string(2 * kLayoutPiece, 'c') + " --> <I>";
    view.setBuffer(std::make_unique<TextBuffer>(line), TextEncoding::Utf8);
    view.setHighlightsHtml(true);
    const std::size_t inComment = kLayoutPiece + 3 + 5 + kLayoutPiece + 10;
    view.select(inComment, inComment);
    paint();
    EXPECT_EQ(view.colourAt(inComment), colourOf(HtmlPart::Comment));
    EXPECT_EQ(view.colourAt(line.size() - 2), colourOf(HtmlPart::Tag));
    EXPECT_EQ(view.colourAt(line.size() - 4), view.palette().color(QPalette::Text));
}

// Colours go on characters, whose UTF-16 positions differ from the bytes' offsets.
TEST_F(TextViewHighlightTest, ColoursFallOnTheRightCharactersInEveryEncoding)
{
    struct Row {
        const char *what;
        std::string bytes;
        TextEncoding encoding;
    };
    const Row rows[] = {
        {"UTF-8", "caf\xc3\xa9 \xf0\x9f\x98\x80 <B>x</B>", TextEncoding::Utf8},
        {"Latin-1", "caf\xe9 \xe9\xe9 <B>x</B>", TextEncoding::Latin1},
    };
    view.setHighlightsHtml(true);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        view.setBuffer(std::make_unique<TextBuffer>(row.bytes), row.encoding);
        paint();
        const std::size_t tag = row.bytes.find('<');
        EXPECT_EQ(view.colourAt(tag - 1), view.palette().color(QPalette::Text));
        EXPECT_EQ(view.colourAt(tag), colourOf(HtmlPart::Tag));
        EXPECT_EQ(view.colourAt(tag + 2), colourOf(HtmlPart::Tag));
        EXPECT_EQ(view.colourAt(tag + 3), view.palette().color(QPalette::Text));
        EXPECT_EQ(view.colourAt(row.bytes.size() - 1), colourOf(HtmlPart::Tag));
    }
}

// A paint of a long line scans only the pieces drawn, and only once.
TEST_F(TextViewHighlightTest, RepaintingALongLineScansNothingAgain)
{
    std::string line;
    while (line.size() < 2 * 1024 * 1024)
        line += "<A HREF=\"x.htm\">a link</A> and <!-- a comment --> ";
    view.setBuffer(std::make_unique<TextBuffer>(line), TextEncoding::Utf8);
    view.setHighlightsHtml(true);
    view.select(line.size() / 2, line.size() / 2);
    paint();
    const std::size_t scanned = view.highlighter().states().scannedBytes();
    EXPECT_LE(scanned, line.size());
    paint();
    paint();
    EXPECT_EQ(view.highlighter().states().scannedBytes(), scanned);
    // A row further down: at most the pieces that come on screen.
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    paint();
    EXPECT_LE(view.highlighter().states().scannedBytes() - scanned, 4 * kLayoutPiece);
}

// The pixels drawn in about the colour given between the caret's places before and after the
// character at offset: its own cell, however wide the font draws it.
int pixelsOfCharacterNear(TextView &view, const QImage &drawn, std::size_t offset,
                          std::size_t next, const QColor &colour)
{
    const qreal ratio = drawn.devicePixelRatio();
    const QRect before = view.rectAt(offset);
    const QRect after = view.rectAt(next);
    EXPECT_EQ(before.top(), after.top()) << "the character's cell is split between rows";
    const int left = std::min(before.left(), after.left());
    const int right = std::max(before.left(), after.left());
    // The caret's width off each end: the caret itself may stand there, and a neighbour's
    // antialiased edge reaches about as far.
    const int inset = before.width();
    EXPECT_GT(right - left, 2 * inset) << "no cell at " << offset;
    return pixelsNear(drawn,
                      QRect(qRound((left + inset) * ratio), qRound(before.top() * ratio),
                            qRound((right - left - 2 * inset) * ratio),
                            qRound(before.height() * ratio)),
                      colour);
}

// The rows of a long line are drawn apart from its colours: each character still shows in its
// own, whether a glyph stands for each character or the characters need the layout's shaping.
TEST_F(TextViewHighlightTest, ALongLineShowsEachCharacterInItsColour)
{
    // The characters of a unit of the line in the tags' colour and in the text's; not a
    // character beside a right-to-left word, where the caret's place is either end of the word
    // and so no measure of the character's cell.
    const struct {
        const char *what;
        std::string unit;
        std::vector<std::size_t> tag;
        std::vector<std::size_t> text;
    } lines[] = {
        {"ASCII", "<B>bold</B> plain ", {0, 2, 7, 10}, {3, 6, 12, 16}},
        {"accents", "<B>b\xc3\xb6ld</B> pl\xc3\xa1in ", {0, 2, 8, 11}, {3, 7, 13, 17}},
        {"right to left",
         "<B>\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d</B> plain ",
         {11, 12, 14},
         {16, 17, 20}},
    };
    QFont large = view.font();
    large.setPointSize(18);
    view.setFont(large);
    view.setHighlightsHtml(true);
    const QColor tag = colourOf(HtmlPart::Tag);
    const QColor text = view.palette().color(QPalette::Text);
    for (const auto &line : lines) {
        SCOPED_TRACE(line.what);
        std::string bytes;
        while (bytes.size() < 3 * kLayoutPiece)
            bytes += line.unit;
        view.setBuffer(std::make_unique<TextBuffer>(bytes), TextEncoding::Utf8);
        // A unit well inside a piece of many rows.
        const std::size_t start =
            (kLayoutPiece + kLayoutPiece / 2) / line.unit.size() * line.unit.size();
        view.select(start, start);
        paint();
        const QImage drawn = view.viewport()->grab().toImage();
        const auto near = [&](std::size_t at, const QColor &colour) {
            std::size_t next = at + 1;
            while (next < line.unit.size() && (line.unit[next] & 0xc0) == 0x80)
                ++next;
            return pixelsOfCharacterNear(view, drawn, start + at, start + next, colour);
        };
        for (const std::size_t at : line.tag)
            EXPECT_GT(near(at, tag), 2 * near(at, text) + 5) << "character " << at;
        for (const std::size_t at : line.text)
            EXPECT_GT(near(at, text), 2 * near(at, tag) + 5) << "character " << at;
    }
}

// Text being composed takes the colour of where it stands, and holds no byte until committed.
TEST_F(TextViewHighlightTest, TextBeingComposedIsColouredAndWritesNothing)
{
    view.setBuffer(std::make_unique<TextBuffer>("<A HREF=\"\">x</A>"), TextEncoding::Utf8);
    view.setHighlightsHtml(true);
    view.setFocus();
    view.select(9, 9);
    QInputMethodEvent composing(QStringLiteral("ab"), {});
    QApplication::sendEvent(&view, &composing);
    paint();
    EXPECT_EQ(view.document().buffer().bytes(0, view.document().buffer().size()), "<A HREF=\"\">x</A>");
    // At the caret stands the composed text, in the value's colour; the ">" after it.
    EXPECT_EQ(view.colourAt(9), colourOf(HtmlPart::AttributeValue));
    EXPECT_EQ(view.colourAt(10), colourOf(HtmlPart::Tag));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ab"));
    QApplication::sendEvent(&view, &commit);
    paint();
    EXPECT_EQ(view.document().buffer().bytes(0, view.document().buffer().size()), "<A HREF=\"ab\">x</A>");
    EXPECT_EQ(view.colourAt(10), colourOf(HtmlPart::AttributeValue));
    EXPECT_EQ(view.colourAt(12), colourOf(HtmlPart::Tag));
    EXPECT_EQ(view.colourAt(13), view.palette().color(QPalette::Text));
}

TEST_F(TextViewHighlightTest, NeverChangesTheDocument)
{
    const std::string before = page();
    QSignalSpy changed(&view, &TextView::textChanged);
    QSignalSpy modified(&view, &TextView::modificationChanged);
    QSignalSpy undoable(&view, &TextView::undoAvailable);
    int told = 0;
    view.document().addListener({[&told](const DocumentChange &) { ++told; }, {}});

    view.setHighlightsHtml(true);
    paint();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    paint();
    TextViewLook(view).setBackgroundColor(0x000000);
    paint();
    view.setHighlightsHtml(false);
    view.setHighlightsHtml(true);
    view.grab();

    EXPECT_EQ(view.document().buffer().bytes(0, view.document().buffer().size()), before);
    EXPECT_FALSE(view.document().isModified());
    EXPECT_FALSE(view.document().buffer().canUndo());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(modified.count(), 0);
    EXPECT_EQ(undoable.count(), 0);
    EXPECT_EQ(told, 0);
}

} // namespace
} // namespace tagwright
