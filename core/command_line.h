// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

// The program's version, from the project's.
inline constexpr std::string_view kVersion = TAGWRIGHT_VERSION;

// What `tagwright [--new-instance] [FILE...]`, `--help` or `--version` asks for.
struct CommandLine {
    enum class Action { Run, Help, Version, Misuse };
    Action action = Action::Run;
    std::vector<std::string> files; // each FILE's bytes exactly as given, in order, with Run
    // With Run: a program of its own, even while one runs on the same display.
    bool newInstance = false;
    // With Misuse: what was wrong, marked for translation, with %1 for `culprit`.
    std::string_view error;
    std::string culprit;
};

// Reads the arguments after the program's name. "--" ends the options, so a FILE may start
// with "-"; a lone "-" is a file name. Options may stand among the files.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

// What the command line prints: the usage for --help and after a misuse, and why a start
// without any display stops, both marked for translation; "Tagwright " and the version for
// --version.
std::string_view usageText();
std::string versionText();
std::string_view noDisplayText();

// False when Qt would find no display to show the windows on: neither DISPLAY nor
// WAYLAND_DISPLAY is set, and QT_QPA_PLATFORM (empty when unset) does not name a platform
// that needs none, such as offscreen.
bool hasDisplay(std::string_view display, std::string_view waylandDisplay,
                std::string_view platform);

// `path` made absolute against `workingFolder` (itself absolute), without "." parts and
// repeated slashes. ".." stays: through a symbolic link it need not lead where the name
// before it was, so taking both out could name another file.
std::string absolutePath(std::string_view path, std::string_view workingFolder);

} // namespace tagwright
