// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command_line.h"

#include "core/translation.h"

namespace tagwright {

namespace {

// Interprets the program's arguments and the conditions it starts under, and supplies the texts to
// print. The functions work only on what they are passed: they read no environment variable, look
// at no file and print nothing, which is left to the caller. parseCommandLine reports a misuse as
// a marked message and its culprit, so that the message can be translated before the argument is
// filled in.
constexpr std::string_view kUsage = QT_TRANSLATE_NOOP(
    "Tagwright", "Usage: tagwright [FILE]\n"
                 "       tagwright --help | --version\n"
                 "\n"
                 "Tagwright writes the HTML source of web pages. With FILE it opens that file\n"
                 "after its start-up notice, as File > Open would.\n"
                 "\n"
                 "  --help     print this help and exit\n"
                 "  --version  print the version and exit\n");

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
        // The size test lets a lone "-" through as a file name. Once "--" was seen, everything is
        // a file name, even a second "--".
        if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            // The first of --help and --version wins; an unknown option anywhere is a misuse.
            if (argument == "--help" || argument == "--version") {
                // The loop goes on after the option is noted, so "--help --bad" still ends as a
                // misuse.
                if (line.action == Run)
                    line.action = argument == "--help" ? Help : Version;
                continue;
            }
            return {Misuse, std::nullopt, QT_TRANSLATE_NOOP("Tagwright", "unknown option %1"),
                    std::string(argument)};
        }
        // This holds beside --help and --version too: two files are a misuse whichever action was
        // noted.
        if (line.file)
            return {Misuse, std::nullopt,
                    QT_TRANSLATE_NOOP("Tagwright", "one FILE at the most, and %1 is a second"),
                    std::string(argument)};
        line.file = std::string(argument);
    }
    // A file given along with --help or --version is dropped, as only Run carries one.
    if (line.action != Run)
        line.file.reset();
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
    // With neither display set, "offscreen:size" is cut to "offscreen" and passes, "wayland-egl"
    // fails by its prefix, and an empty platform fails as well.
    return !platform.empty() && !needsDisplay(platform);
}

std::string absolutePath(std::string_view path, std::string_view workingFolder)
{
    std::string whole = path.starts_with('/')
                            ? std::string(path)
                            : std::string(workingFolder) + "/" + std::string(path);
    std::string kept;
    std::size_t start = 0;
    // Against "/home", "./a//b.html" becomes "/home/./a//b.html" and leaves the loop as
    // "/home/a/b.html". A trailing slash gives one last empty name, which is dropped.
    while (start <= whole.size()) {
        std::size_t end = whole.find('/', start);
        if (end == std::string::npos)
            end = whole.size();
        const std::string_view name = std::string_view(whole).substr(start, end - start);
        if (!name.empty() && name != ".")
            kept.append("/").append(name);
        start = end + 1;
    }
    // Nothing is kept of a path such as "/.", which means the root.
    return kept.empty() ? "/" : kept;
}

} // namespace tagwright
