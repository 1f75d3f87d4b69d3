// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editing-area contract as one typed suite, run on every implementation. A fixture type
// F has a member `area` (an EditingArea) and is default-constructible.

#include "core/editing_area.h"
#include "core/fixed_commands.h"
#include "tests/support/memory_clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwright {

template<typename F>
class EditingAreaContract : public ::testing::Test {
protected:
    F fixture;
    EditingArea &area() { return fixture.area; }
};

TYPED_TEST_SUITE_P(EditingAreaContract);

// Awkward bytes that must come back as they went in: every kind of line break, NUL,
// byte 26, a no-break space, U+2028, the two characters the widget takes for line ends, a
// leading byte order mark and a character outside the BMP.
inline const std::string kAwkwardUtf8 = std::string("\xEF\xBB\xBF"
                                                    "a\r\nb\nc\rd\r\r\n\n") +
                                        std::string(1, '\0') +
                                        "\x1A \xC2\xA0 \xE2\x80\xA8 \xE2\x80\xA9"
                                        "e\xEF\xB7\x90"
                                        "f\xEF\xB7\x91"
                                        "g \xF0\x9F\x98\x80\r";

TYPED_TEST_P(EditingAreaContract, GivesBackTheTextItWasGiven)
{
    for (const std::string &text :
         {std::string(), std::string("x"), std::string("\r\n"), kAwkwardUtf8}) {
        this->area().setText(text);
        EXPECT_EQ(this->area().text(), text);
        EXPECT_EQ(this->area().contents(), text);
        EXPECT_EQ(this->area().holdsText(), !text.empty());
        EXPECT_FALSE(this->area().isModified());
        EXPECT_EQ(this->area().selectionStart(), 0u);
        EXPECT_EQ(this->area().selectionLength(), 0u);
        EXPECT_EQ(this->area().selectedText(), "");
    }
}

TYPED_TEST_P(EditingAreaContract, ReplacingTheSelectionLeavesTheCaretAfterTheNewText)
{
    EditingArea &area = this->area();
    area.setText("one\ntwo\r\nthree");
    area.select(2, 7);
    EXPECT_EQ(area.selectedText(), "e\ntwo\r\n");

    area.setSelectedText("[\r]");
    EXPECT_EQ(area.text(), "on[\r]three");
    EXPECT_EQ(area.selectionStart(), 5u);
    EXPECT_EQ(area.selectionLength(), 0u);
    EXPECT_TRUE(area.isModified());

    // With only a caret the text goes in at the caret.
    area.setSelectedText("\xC3\xA9");
    EXPECT_EQ(area.text(), "on[\r]\xC3\xA9three");
    EXPECT_EQ(area.selectionStart(), 7u);
}

TYPED_TEST_P(EditingAreaContract, ReplacingWholeLinesKeepsTheBreakInFrontOfThem)
{
    // Selections that start at a line start and end in a later line, after breaks of
    // another kind than the one in front of them.
    struct Case {
        std::string text;
        std::size_t start;
        std::size_t length;
        std::string expected;
    };
    const Case cases[] = {
        {"x\nab\r\nyz", 2, 5, "x\nQz"},
        {"x\n\r\nyz", 2, 3, "x\nQz"},        // from an empty line
        {"x\rab\ncd\r\nyz", 2, 7, "x\rQyz"}, // over two breaks, up to a line start
        {"x\r\nab\ryz", 3, 4, "x\r\nQz"},
        {"x\xE2\x80\xA9"
         "ab\ryz",
         4, 4, "x\xE2\x80\xA9Qz"},
    };
    for (const Case &c : cases) {
        this->area().setText(c.text);
        this->area().select(c.start, c.length);
        this->area().setSelectedText("Q");
        EXPECT_EQ(this->area().text(), c.expected) << ::testing::PrintToString(c.text);
    }
}

TYPED_TEST_P(EditingAreaContract, WrappingKeepsTheBreaksOfTheSelection)
{
    // The markup's own breaks are the text's first one; the selection's stay as they are.
    const struct {
        std::string text;
        std::string lineBreak;
    } cases[] = {
        {"x\ny\rz\r\nw", "\n"},
        {"x\r\ny\rz\nw", "\r\n"},
        {"x\ry\nz", "\r"},
        {"x", "\r\n"},
    };
    EditingArea &area = this->area();
    for (const auto &[text, lineBreak] : cases) {
        MemoryClipboard clipboard;
        area.setText(text);
        area.select(0, text.size());
        runFixedCommand({area, clipboard}, Command::OrderedList);
        EXPECT_EQ(area.text(), "<OL>" + lineBreak + "<LI>" + text + lineBreak + "</OL>")
            << ::testing::PrintToString(text);
        EXPECT_EQ(clipboard.text(), text);
    }
}

TYPED_TEST_P(EditingAreaContract, ReadsBytesThatAreNotUtf8OneCharacterPerByte)
{
    EditingArea &area = this->area();
    const std::string bytes = "caf\xE9\r\n\xFF\x80\xC0\x80\n\xA0";
    area.setContents(bytes);
    EXPECT_EQ(area.encoding(), TextEncoding::Latin1);
    EXPECT_EQ(area.contents(), bytes);
    EXPECT_EQ(area.text(), "caf\xC3\xA9\r\n\xC3\xBF\xC2\x80\xC3\x80\xC2\x80\n\xC2\xA0");

    area.select(0, 3);
    area.setSelectedText("\xC3\x89t\xC3\xA9");
    EXPECT_EQ(area.contents(), "\xC9t\xE9\xE9\r\n\xFF\x80\xC0\x80\n\xA0");

    // A character a single-byte file cannot hold is reported, never dropped or replaced.
    area.setSelectedText("\xE2\x82\xAC");
    EXPECT_EQ(area.contents(), std::nullopt);

    area.setContents("valid \xC3\xA9");
    EXPECT_EQ(area.encoding(), TextEncoding::Utf8);
    EXPECT_EQ(area.contents(), "valid \xC3\xA9");
}

REGISTER_TYPED_TEST_SUITE_P(EditingAreaContract, GivesBackTheTextItWasGiven,
                            ReplacingTheSelectionLeavesTheCaretAfterTheNewText,
                            ReplacingWholeLinesKeepsTheBreakInFrontOfThem,
                            WrappingKeepsTheBreaksOfTheSelection,
                            ReadsBytesThatAreNotUtf8OneCharacterPerByte);

} // namespace tagwright
