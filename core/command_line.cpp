// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command_line.h"

#include "core/translation.h"

namespace tagwright {

namespace {

// Turns the program's arguments into a CommandLine and supplies the texts a start can print.
// parseCommandLine() makes one pass and gives either an action with its files or a misuse with its
// culprit. hasDisplay() judges from settings passed in as plain strings, and absolutePath() works
// on the text of a path without looking at the disk. The functions share no state and print
// nothing; translating and showing the marked texts is left to the caller.
constexpr std::string_view kUsage = QT_TRANSLATE_NOOP(
    "Tagwright", "Usage: tagwright [--new-instance] [FILE...]\n"
                 "       tagwright --help | --version\n"
                 "\n"
                 "Tagwright writes the HTML source of web pages. Each FILE opens in a tab of\n"
                 "its own, in the order given, as File > Open would. While Tagwright runs on\n"
                 "the same display, the files open in its window instead, and this command\n"
                 "ends at once.\n"
                 "\n"
                 "  --new-instance  start a program of its own even while one runs\n"
                 "  --help          print this help and exit\n"
                 "  --version       print the version and exit\n");

// The platforms of Qt that show windows on a display server.
bool needsDisplay(std::string_view platform)
{
    return platform == "xcb" || platform.starts_with("wayland");
}

} // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments)
{
    using enum CommandLine::Action;
    CommandLine line;
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        // A lone "-" is too short to be an option, and so is an empty argument; both become file
        // names.
        if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            // The first of --help and --version wins; an unknown option anywhere is a misuse.
            if (argument == "--help" || argument == "--version") {
                if (line.action == Run)
                    line.action = argument == "--help" ? Help : Version;
                // Going on instead of returning lets an unknown option further along still be
                // found.
                continue;
            }
            if (argument == "--new-instance") {
                line.newInstance = true;
                continue;
            }
            // Files gathered so far are dropped. The error is a view of a literal and outlives the
            // call; the culprit is copied.
            return {Misuse,
                    {},
                    false,
                    QT_TRANSLATE_NOOP("Tagwright", "unknown option %1"),
                    std::string(argument)};
        }
        line.files.emplace_back(argument);
    }
    // Help and Version carry no files and no newInstance, wherever those stood among the
    // arguments.
    if (line.action != Run) {
        line.files.clear();
        line.newInstance = false;
    }
    return line;
}

std::string_view usageText()
{
    return kUsage;
}

std::string versionText()
{
    return "Tagwright " + std::string(kVersion);
}

std::string_view noDisplayText()
{
    return QT_TRANSLATE_NOOP("Tagwright",
                             "tagwright: needs a graphical session (X11 or Wayland), and "
                             "neither DISPLAY nor WAYLAND_DISPLAY is set");
}

bool hasDisplay(std::string_view display, std::string_view waylandDisplay,
                std::string_view platform)
{
    if (!display.empty() || !waylandDisplay.empty())
        return true;
    // The first platform of a list is the one Qt tries first; options follow a colon.
    platform = platform.substr(0, platform.find_first_of(";:"));
    // "wayland;xcb" is cut to "wayland", which needs a display, so the answer is false;
    // "offscreen" gives true. An empty platform gives false.
    return !platform.empty() && !needsDisplay(platform);
}

std::string absolutePath(std::string_view path, std::string_view workingFolder)
{
    std::string whole = path.starts_with('/')
                            ? std::string(path)
                            : std::string(workingFolder) + "/" + std::string(path);
    std::string kept;
    std::size_t start = 0;
    // The last round may start exactly at the end, after a trailing slash, and finds an empty
    // name. With "/home" as the folder, "./a//b/" becomes "/home/a/b".
    while (start <= whole.size()) {
        std::size_t end = whole.find('/', start);
        if (end == std::string::npos)
            end = whole.size();
        const std::string_view name = std::string_view(whole).substr(start, end - start);
        if (!name.empty() && name != ".")
            kept.append("/").append(name);
        start = end + 1;
    }
    // Only a path without any real name, such as "/" or "/.", leaves nothing kept.
    return kept.empty() ? "/" : kept;
}

} // namespace tagwright
