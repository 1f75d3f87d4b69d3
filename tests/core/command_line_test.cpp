// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tagwright {

namespace {

using Action = CommandLine::Action;

// Checks the command line's pure functions through tables of inputs and expected results: which
// action the arguments ask for, the fixed texts, whether a display is available, and how a path is
// made absolute. Parsing yields an action with either a file or the argument at fault. Paths are
// treated as bytes throughout, so names that are not UTF-8 must come through unchanged.
struct ParseCase {
    std::vector<std::string_view> arguments;
    CommandLine::Action action;
    std::optional<std::string> file;
    std::string culprit;
};

TEST(CommandLineTest, ArgumentsSayWhatToDo)
{
    // Of several known options the first decides, but an unknown option or a second file makes the
    // whole line a misuse, even after --help. Behind a -- everything is a file name, yet still
    // only one is allowed. A lone - is a file name too.
    const ParseCase cases[] = {
        {{}, Action::Run, std::nullopt, ""},
        {{"page.html"}, Action::Run, "page.html", ""},
        {{"/abs/page.html"}, Action::Run, "/abs/page.html", ""},
        {{"\xff\xfe name.htm"}, Action::Run, "\xff\xfe name.htm", ""}, // bytes that are not UTF-8
        {{"-"}, Action::Run, "-", ""},
        {{"--help"}, Action::Help, std::nullopt, ""},
        {{"--version"}, Action::Version, std::nullopt, ""},
        {{"--version", "--help"}, Action::Version, std::nullopt, ""},
        {{"page.html", "--help"}, Action::Help, std::nullopt, ""},
        {{"--", "--help"}, Action::Run, "--help", ""},
        {{"--", "-x.html"}, Action::Run, "-x.html", ""},
        {{"--", "--"}, Action::Run, "--", ""},
        {{"-x"}, Action::Misuse, std::nullopt, "-x"},
        {{"--open", "page.html"}, Action::Misuse, std::nullopt, "--open"},
        {{"-platform", "offscreen"}, Action::Misuse, std::nullopt, "-platform"},
        {{"--help", "--bogus"}, Action::Misuse, std::nullopt, "--bogus"},
        {{"a.html", "b.html"}, Action::Misuse, std::nullopt, "b.html"},
        {{"a.html", "--", "b.html"}, Action::Misuse, std::nullopt, "b.html"},
    };
    for (const ParseCase &c : cases) {
        // The arguments joined by spaces, to name the failing row in the messages.
        std::string shown;
        for (const std::string_view argument : c.arguments)
            shown.append(shown.empty() ? "" : " ").append(argument);
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.file, c.file) << shown;
        EXPECT_EQ(line.culprit, c.culprit) << shown;
        // An error text must be present for a misuse and absent for every other action.
        EXPECT_EQ(line.error.empty(), c.action != Action::Misuse) << shown;
    }
}

TEST(CommandLineTest, VersionAndUsage)
{
    EXPECT_EQ(versionText(), "Tagwright 1.3");
    EXPECT_TRUE(usageText().starts_with("Usage: tagwright [FILE]\n"));
    EXPECT_TRUE(usageText().ends_with("\n"));
    // This message must stay on one line and carry no break of its own, unlike the usage text.
    EXPECT_EQ(noDisplayText().find('\n'), std::string_view::npos);
}

TEST(CommandLineTest, ADisplayIsThereWhenOneIsNamedOrThePlatformNeedsNone)
{
    struct Case {
        std::string_view display, wayland, platform;
        bool found;
    };
    // A name in either of the first two columns is enough, whatever the platform. With both empty
    // the platform decides: xcb and the wayland kinds need a display. In a list such as
    // offscreen;xcb the first entry counts, and options after a colon do not matter.
    const Case cases[] = {
        {"", "", "", false},
        {":0", "", "", true},
        {"", "wayland-0", "", true},
        {"", "", "xcb", false},
        {"", "", "wayland", false},
        {"", "", "wayland-egl", false},
        {"", "", "wayland;xcb", false},
        {"", "", "offscreen", true},
        {"", "", "minimal", true},
        {"", "", "vnc:size=800x600", true},
        {"", "", "offscreen;xcb", true},
        {":0", "", "xcb", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hasDisplay(c.display, c.wayland, c.platform), c.found)
            << "DISPLAY=" << c.display << " WAYLAND_DISPLAY=" << c.wayland
            << " QT_QPA_PLATFORM=" << c.platform;
    }
}

TEST(CommandLineTest, PathsAreMadeAbsoluteKeepingTheirBytes)
{
    struct Case {
        std::string_view path, folder, absolute;
    };
    // Single dots and doubled slashes are dropped, so docs//a.html in /home/u/ becomes
    // /home/u/docs/a.html. An absolute path ignores the folder but is tidied in the same way.
    const Case cases[] = {
        {"a.html", "/home/u", "/home/u/a.html"},
        {"./a.html", "/home/u", "/home/u/a.html"},
        {"docs//a.html", "/home/u/", "/home/u/docs/a.html"},
        {"../a.html", "/home/u", "/home/u/../a.html"}, // a link's ".." is not its folder's
        {"/etc/./x", "/home/u", "/etc/x"},
        {"\xe9t\xe9.htm", "/home/\xff", "/home/\xff/\xe9t\xe9.htm"},
        {"a b&c.htm", "/", "/a b&c.htm"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(absolutePath(c.path, c.folder), c.absolute) << c.path;
}

} // namespace

} // namespace tagwright
