// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tagwright {

namespace {

using Action = CommandLine::Action;

// Arguments and the full result expected from them. newInstance comes last with a default, so that
// only the rows expecting it have to name it.
struct ParseCase {
    std::vector<std::string_view> arguments;
    CommandLine::Action action;
    std::vector<std::string> files;
    // The refused argument exactly as it was given, including any "=value" part, and empty for
    // every action but Misuse.
    std::string culprit;
    bool newInstance = false;
};

// An argument that starts with a dash is an option unless it is a lone "-" or follows "--", which
// itself is dropped. Names keep their order, their duplicates and their bytes.
TEST(CommandLineTest, ArgumentsSayWhatToDo)
{
    // Several rules meet in these rows. An unknown option wins over an earlier --help, and
    // --version wins over a --help after it. Help, Version and Misuse come back without files and
    // with newInstance unset, even when a name or --new-instance came first. An option that takes
    // no value is refused when given one, as with "--new-instance=1".
    const ParseCase cases[] = {
        {{}, Action::Run, {}, ""},
        {{"page.html"}, Action::Run, {"page.html"}, ""},
        {{"/abs/page.html"}, Action::Run, {"/abs/page.html"}, ""},
        {{"\xff\xfe name.htm"}, Action::Run, {"\xff\xfe name.htm"}, ""}, // not UTF-8
        {{"-"}, Action::Run, {"-"}, ""},
        {{"--help"}, Action::Help, {}, ""},
        {{"--version"}, Action::Version, {}, ""},
        {{"--version", "--help"}, Action::Version, {}, ""},
        {{"page.html", "--help"}, Action::Help, {}, ""},
        {{"--", "--help"}, Action::Run, {"--help"}, ""},
        {{"--", "-x.html"}, Action::Run, {"-x.html"}, ""},
        {{"--", "--"}, Action::Run, {"--"}, ""},
        {{"-x"}, Action::Misuse, {}, "-x"},
        {{"--open", "page.html"}, Action::Misuse, {}, "--open"},
        {{"-platform", "offscreen"}, Action::Misuse, {}, "-platform"},
        {{"--help", "--bogus"}, Action::Misuse, {}, "--bogus"},
        {{"a.html", "b.html"}, Action::Run, {"a.html", "b.html"}, ""},
        {{"b.html", "a.html", "b.html"}, Action::Run, {"b.html", "a.html", "b.html"}, ""},
        {{"a.html", "--", "b.html", "--x"}, Action::Run, {"a.html", "b.html", "--x"}, ""},
        {{"--new-instance"}, Action::Run, {}, "", true},
        {{"a.html", "--new-instance", "b.html"}, Action::Run, {"a.html", "b.html"}, "", true},
        {{"--", "--new-instance"}, Action::Run, {"--new-instance"}, ""},
        {{"--new-instance", "--help"}, Action::Help, {}, ""},
        {{"--new-instance=1"}, Action::Misuse, {}, "--new-instance=1"},
    };
    for (const ParseCase &c : cases) {
        // The arguments joined by spaces serve as the label of a failure, since the rows have no
        // names.
        std::string shown;
        for (const std::string_view argument : c.arguments)
            shown.append(shown.empty() ? "" : " ").append(argument);
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.files, c.files) << shown;
        EXPECT_EQ(line.culprit, c.culprit) << shown;
        EXPECT_EQ(line.newInstance, c.newInstance) << shown;
        // The error text is filled exactly when the action is Misuse, so its emptiness can be
        // compared with the action directly.
        EXPECT_EQ(line.error.empty(), c.action != Action::Misuse) << shown;
    }
}

// The usage text is a block that ends with its own line break.
TEST(CommandLineTest, VersionAndUsage)
{
    EXPECT_EQ(versionText(), "Tagwright 1.3");
    EXPECT_TRUE(usageText().starts_with("Usage: tagwright [--new-instance] [FILE...]\n"));
    EXPECT_TRUE(usageText().ends_with("\n"));
    // This message stays on one line and carries no break of its own, so whoever prints it has to
    // add one.
    EXPECT_EQ(noDisplayText().find('\n'), std::string_view::npos);
}

// A named display is enough whatever the platform says. Without one, the answer rests on whether
// the platform can run without a display.
TEST(CommandLineTest, ADisplayIsThereWhenOneIsNamedOrThePlatformNeedsNone)
{
    struct Case {
        std::string_view display, wayland, platform;
        bool found;
    };
    // The platform may be a list split by semicolons, and one entry that needs no display is
    // enough: "offscreen;xcb" passes while "wayland;xcb" does not. What follows a colon belongs to
    // the entry's options, so "vnc:size=800x600" passes too. An empty platform with no display is
    // refused.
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

// The path is worked out from the two strings alone. A path that is already absolute ignores the
// folder but is still tidied.
TEST(CommandLineTest, PathsAreMadeAbsoluteKeepingTheirBytes)
{
    struct Case {
        std::string_view path, folder, absolute;
    };
    // Single dots and doubled slashes go, so "docs//a.html" in "/home/u/" becomes
    // "/home/u/docs/a.html" whether or not the folder ends in a slash. The root folder must not
    // yield a double slash either. Bytes that are not UTF-8, spaces and "&" pass through
    // unescaped.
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
