// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/instance_message.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tagwright {

namespace {

using namespace std::string_literals;
using State = ReadInstanceMessage::State;

// The s suffix keeps the NUL that ends the header; a plain literal would be cut off at it.
const std::string kHeader = "tagwright-open 1\0"s;

// The cases reach both limits exactly: a path of the greatest length, its slash included, and the
// greatest number of files. Bytes that are not UTF-8, line breaks and repeated paths have to come
// back unchanged.
TEST(InstanceMessageTest, WhatIsSentIsReadBack)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"/a.html"},
        {"/home/u/b.html", "/home/u/a.html", "/home/u/b.html"},
        {"/\xff\xfe caf\xc3\xa9.htm", "/x\ny\t\x01"},
        {"/" + std::string(kMaximumInstancePathSize - 1, 'p')},
        std::vector<std::string>(kMaximumInstanceFiles, "/f"),
    };
    for (const std::vector<std::string> &files : cases) {
        const std::string bytes = encodeInstanceMessage({files});
        // An empty string is how the encoder refuses, so even a message without files must have
        // bytes.
        ASSERT_FALSE(bytes.empty()) << files.size();
        // The cuts tried below are 1 + size / 64 bytes apart: a message under 64 bytes is cut at
        // every length, a long one at no more than 64 places.
        const ReadInstanceMessage read = decodeInstanceMessage(bytes);
        EXPECT_EQ(read.state, State::Complete) << files.size();
        EXPECT_EQ(read.message.files, files);
        // Every piece short of the whole is the start of a message, never a message.
        for (std::size_t size = 0; size < bytes.size(); size += 1 + bytes.size() / 64)
            EXPECT_EQ(decodeInstanceMessage(bytes.substr(0, size)).state, State::Incomplete)
                << size;
    }
}

// A message is turned down as soon as its bytes cannot begin a valid one, without waiting for the
// rest: "x" already differs from the header, and "r" cannot start an absolute path.
TEST(InstanceMessageTest, WhatNoSenderWritesIsMalformed)
{
    // One byte over the limit, because the slash counts too.
    const std::string longPath = "/" + std::string(kMaximumInstancePathSize, 'p');
    std::string manyFiles = kHeader;
    // The "<=" makes one file more than allowed.
    for (std::size_t i = 0; i <= kMaximumInstanceFiles; ++i)
        manyFiles += "/f\0"s;
    // Each path ends with a NUL and one more NUL ends the list, so the count of files is what is
    // wrong here.
    manyFiles += '\0';
    const std::string tooLarge = kHeader + std::string(kMaximumInstanceMessageSize, '/');
    const std::string cases[] = {
        "x",
        "tagwright-open 2\0\0"s,
        "tagwright-open\0\0"s,
        "tagwright-open 10\0\0"s,
        "\0\0"s,
        "TAGWRIGHT-OPEN 1"s,
        kHeader + "relative.html\0\0"s,
        kHeader + "r"s,
        kHeader + "/a.html\0\0/b.html\0\0"s,
        kHeader + "\0\0"s,
        kHeader + "\0x"s,
        kHeader + longPath,
        manyFiles,
        tooLarge,
    };
    for (const std::string &bytes : cases)
        EXPECT_EQ(decodeInstanceMessage(bytes).state, State::Malformed)
            << ::testing::PrintToString(bytes.substr(0, 40));
}

// The encoder keeps to the limits of the decoder and answers with an empty string. A NUL within a
// path would read back as the end of that path, and the last list has an allowed number of files
// but too many bytes in all.
TEST(InstanceMessageTest, WhatCannotBeReadBackIsNotSent)
{
    const std::vector<std::vector<std::string>> cases = {
        {"relative.html"},
        {"/a.html", ""},
        {"/a\0b.html"s},
        {"/" + std::string(kMaximumInstancePathSize, 'p')},
        std::vector<std::string>(kMaximumInstanceFiles + 1, "/f"),
        std::vector<std::string>(kMaximumInstanceFiles, "/" + std::string(4095, 'p')),
    };
    for (const std::vector<std::string> &files : cases)
        EXPECT_EQ(encodeInstanceMessage({files}), "") << files.size();
}

// The screen number is dropped, so ":0" and ":0.1" share a socket. A colon, slash or space becomes
// "_" and its two hex digits, which keeps the name a single path component. A platform that is
// named decides between the two displays.
TEST(InstanceMessageTest, EachDisplayHasASocketOfItsOwn)
{
    struct Case {
        std::string_view display, wayland, platform;
        // No value where the platform is neither of the two kinds, even with a display set, or
        // where its display is empty.
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {":0", "", "", "x11-_3a0"},
        {":0.1", "", "", "x11-_3a0"},
        {":12", "", "xcb", "x11-_3a12"},
        {"host.example:3.0", "", "", "x11-host.example_3a3"},
        {":0/../x", "", "", "x11-_3a0_2f.._2fx"},
        {"", "wayland-0", "", "wayland-wayland-0"},
        {":0", "wayland-1", "wayland", "wayland-wayland-1"},
        {":0", "wayland-1", "xcb", "x11-_3a0"},
        {"", "/run/w 0", "wayland-egl", "wayland-_2frun_2fw_200"},
        {":0", "", "offscreen", std::nullopt},
        {":0", "wayland-0", "minimal", std::nullopt},
        {"", "", "", std::nullopt},
        {"", "", "wayland", std::nullopt},
        {"", "", "xcb", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(instanceSocketName(c.display, c.wayland, c.platform), c.name)
            << c.display << " " << c.wayland << " " << c.platform;
}

} // namespace

} // namespace tagwright
