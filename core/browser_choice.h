// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

// Finding a web browser to show a page in, without ever choosing Tagwright itself. The
// package makes Tagwright a handler of HTML files, so asking the desktop to open the file
// could start a second Tagwright; the browser is instead the desktop's handler of http
// addresses, read from the XDG association files, then Debian's sensible-browser and
// x-www-browser. Nothing here touches the machine: files and programs are looked up through
// DesktopFiles.

inline constexpr std::string_view kOwnDesktopEntry = "org.tagwright.Tagwright.desktop";
inline constexpr std::string_view kOwnProgramName = "tagwright";
inline constexpr std::string_view kBrowserMimeType = "x-scheme-handler/http";

// The XDG base folders and the names of the running desktop, defaults filled in.
struct XdgPlaces {
    std::string configHome;
    std::vector<std::string> configDirs;
    std::string dataHome;
    std::vector<std::string> dataDirs;
    std::vector<std::string> desktops; // XDG_CURRENT_DESKTOP's names, in lower case
};

// An environment variable's value; none when it is not set.
using EnvironmentVariable = std::function<std::optional<std::string>(const char *name)>;

XdgPlaces xdgPlaces(const EnvironmentVariable &variable);

// The mimeapps.list files, the one that takes precedence first.
std::vector<std::string> mimeAppsListPaths(const XdgPlaces &places);
// The folders that hold desktop entries, the one that takes precedence first.
std::vector<std::string> applicationFolders(const XdgPlaces &places);

// The groups of a desktop entry, a mimeapps.list or a mimeinfo.cache: group name, then key,
// then the value as written. The first of repeated keys counts.
using KeyFile = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;
KeyFile parseKeyFile(std::string_view text);

// The desktop entries associated with mimeType, the preferred first, each once: the defaults
// of every mimeapps.list in turn, then their added associations, then the entries that
// declare the type themselves (the folders' mimeinfo.cache), without the associations a list
// of the same or a higher precedence removes. `lists` and `caches` go in precedence order.
std::vector<std::string> associatedEntries(const std::vector<KeyFile> &lists,
                                           const std::vector<KeyFile> &caches,
                                           std::string_view mimeType);

// A desktop entry's Exec line as the arguments of the program to start, the first being the
// program: quoting and escapes undone, %u and %U giving `url`, %f and %F `path`, %% a percent
// sign, %i %c %k and the deprecated codes dropped. An Exec that takes neither a file nor an
// address is given `url` as its last argument. None when the line is malformed (an open
// quote, an unknown field code, a field code within quotes) or names no program.
std::optional<std::vector<std::string>> execArguments(std::string_view exec, std::string_view url,
                                                      std::string_view path);

// What finding a browser asks of the machine.
class DesktopFiles {
public:
    DesktopFiles() = default;
    DesktopFiles(const DesktopFiles &) = delete;
    DesktopFiles &operator=(const DesktopFiles &) = delete;
    virtual ~DesktopFiles() = default;

    // The file's bytes; none when it cannot be read.
    virtual std::optional<std::string> read(const std::string &path) const = 0;
    // The executable a command names: an absolute path as it is, a bare name searched on
    // PATH; none when there is no such executable.
    virtual std::optional<std::string> findProgram(const std::string &command) const = 0;
    // The path with every symbolic link on it resolved.
    virtual std::string realPath(const std::string &path) const = 0;
};

// One program to try, with its arguments (the program not among them).
struct BrowserLaunch {
    std::string program;
    std::vector<std::string> arguments;

    bool operator==(const BrowserLaunch &) const = default;
};

struct BrowserSearch {
    XdgPlaces places;
    std::string ownProgram;                     // the running program, links resolved
    std::optional<std::string> browserVariable; // $BROWSER, which sensible-browser runs first
    std::string url;                            // the page as a file: URL
    std::string path;                           // the page's path
};

// The browsers to try in turn, none of them Tagwright; empty when there is none.
std::vector<BrowserLaunch> browserLaunches(const BrowserSearch &search, const DesktopFiles &files);

} // namespace tagwright
