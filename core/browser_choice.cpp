// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/browser_choice.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace tagwright {

namespace {

constexpr std::string_view kWhitespace = " \t\r\n";

// When text holds more than whitespace, the second search cannot fail, so the length needs no
// check of its own: for "  a b " first is 2, last is 4, and the 3 characters "a b" remain. The
// result is a view into text and is valid only as long as that is.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

// Cuts at each separator, trims each part and drops the empty ones, so a closing separator adds
// nothing: "a; ;b;" split at ';' gives "a" and "b".
std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    while (!text.empty()) {
        // Without a further separator, find gives npos, the largest value there is, and min turns
        // it into the end of the text.
        const std::size_t end = std::min(text.find(separator), text.size());
        const std::string_view part = trimmed(text.substr(0, end));
        if (!part.empty())
            parts.emplace_back(part);
        // After the last part end + 1 would lie beyond the text, and remove_prefix must not be
        // asked for more than there is.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return parts;
}

// The XDG rules ignore a folder that is not absolute, and an unset or empty variable means
// its default.
std::string folderOf(const EnvironmentVariable &variable, const char *name,
                     const std::string &fallback)
{
    const std::optional<std::string> value = variable(name);
    return value && value->starts_with('/') ? *value : fallback;
}

// Each folder is judged alone: "rel:/opt/share" keeps /opt/share. The fallback stands in only when
// no absolute folder is left, and is never mixed with folders from the variable.
std::vector<std::string> foldersOf(const EnvironmentVariable &variable, const char *name,
                                   std::vector<std::string> fallback)
{
    std::vector<std::string> folders;
    if (const std::optional<std::string> value = variable(name)) {
        for (std::string &folder : split(*value, ':')) {
            if (folder.starts_with('/'))
                folders.push_back(std::move(folder));
        }
    }
    return folders.empty() ? fallback : folders;
}

// A missing group and a missing key both read as an empty list, so callers need not tell them
// apart.
std::vector<std::string> valuesOf(const KeyFile &file, std::string_view group, std::string_view key)
{
    const auto inGroup = file.find(group);
    if (inGroup == file.end())
        return {};
    const auto value = inGroup->second.find(key);
    return value == inGroup->second.end() ? std::vector<std::string>{} : split(value->second, ';');
}

std::string_view baseName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The program an argument list really runs: through `env VAR=value ... program` too.
std::string_view runProgram(const std::vector<std::string> &arguments)
{
    if (arguments.empty() || baseName(arguments.front()) != "env")
        return arguments.empty() ? std::string_view() : std::string_view(arguments.front());
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (!argument.starts_with('-') && argument.find('=') == std::string::npos)
            return argument;
    }
    // An env with options and assignments alone runs no program; entryLaunch refuses the entry on
    // this empty name.
    return {};
}

// Gathers the ways to open the page, best first: the desktop's entries for the browser type, then
// sensible-browser, then x-www-browser. Whatever the source, a program has to pass browserProgram,
// which keeps Tagwright from starting itself.
class Finder {
public:
    Finder(const BrowserSearch &search, const DesktopFiles &files)
        : m_search(search)
        , m_files(files)
    {}

    // Where a program a command names leads, when it is there and is not Tagwright.
    std::optional<std::string> browserProgram(const std::string &command) const
    {
        if (baseName(command) == kOwnProgramName)
            return {};
        const std::optional<std::string> found = m_files.findProgram(command);
        if (!found)
            return {};
        // A name such as x-www-browser is usually a link, so the name alone doesn't show that it
        // ends at Tagwright. Both the resolved name and the resolved path are compared, which also
        // catches our program under another file name.
        const std::string real = m_files.realPath(*found);
        if (baseName(real) == kOwnProgramName || real == m_search.ownProgram)
            return {};
        // The path as found, not the resolved one: a program reached through a link may go by the
        // name it was called with.
        return found;
    }

    // The order of the result is the order of preference, and an entry that can't be used is
    // passed over rather than ending the search.
    std::vector<BrowserLaunch> launches() const
    {
        std::vector<BrowserLaunch> found;
        // Several entries may come to the same launch; the earlier one keeps its place, so a
        // program isn't listed again with the same arguments.
        const auto add = [&found](BrowserLaunch launch) {
            if (std::find(found.begin(), found.end(), launch) == found.end())
                found.push_back(std::move(launch));
        };
        for (const std::string &entry : handlerEntries()) {
            if (std::optional<BrowserLaunch> launch = entryLaunch(entry))
                add(std::move(*launch));
        }
        const std::vector<std::string> page{m_search.url};
        if (std::optional<std::string> sensible = browserProgram("sensible-browser")) {
            if (sensibleBrowserAvoidsUs())
                add({std::move(*sensible), page});
        }
        if (std::optional<std::string> alternative = browserProgram("x-www-browser"))
            add({std::move(*alternative), page});
        return found;
    }

private:
    // A file that can't be read counts as an empty one. The order of both lists must stay that of
    // the path functions, since associatedEntries gives the earlier ones precedence.
    std::vector<std::string> handlerEntries() const
    {
        std::vector<KeyFile> lists;
        for (const std::string &path : mimeAppsListPaths(m_search.places))
            lists.push_back(parseKeyFile(m_files.read(path).value_or("")));
        std::vector<KeyFile> caches;
        for (const std::string &folder : applicationFolders(m_search.places))
            caches.push_back(parseKeyFile(m_files.read(folder + "/mimeinfo.cache").value_or("")));
        return associatedEntries(lists, caches, kBrowserMimeType);
    }

    // The entry's text from the first folder that has it; an entry in a subfolder has its
    // folder's name and a dash in front of its own.
    std::optional<std::string> entryText(const std::string &entry) const
    {
        for (const std::string &folder : applicationFolders(m_search.places)) {
            if (std::optional<std::string> text = m_files.read(folder + '/' + entry))
                return text;
            // One dash at a time becomes a slash, since any of them may end the folder's name: for
            // "a-b-c.desktop" it tries a/b-c.desktop, then a-b/c.desktop.
            for (std::size_t dash = entry.find('-'); dash != std::string::npos;
                 dash = entry.find('-', dash + 1)) {
                std::string nested = folder + '/' + entry;
                // The entry begins after the folder and its slash: with folder "/x" and a dash at
                // 1 in "a-b.desktop", position 2 + 1 + 1 = 4 is the dash in "/x/a-b.desktop".
                nested[folder.size() + 1 + dash] = '/';
                if (std::optional<std::string> text = m_files.read(nested))
                    return text;
            }
        }
        return {};
    }

    // Turns an entry into a program and its arguments, or into nothing when it is Tagwright's own,
    // missing, hidden, not an application or without a usable command.
    std::optional<BrowserLaunch> entryLaunch(const std::string &entry) const
    {
        if (entry == kOwnDesktopEntry)
            return {};
        const std::optional<std::string> text = entryText(entry);
        if (!text)
            return {};
        const KeyFile file = parseKeyFile(*text);
        const auto group = file.find("Desktop Entry");
        if (group == file.end())
            return {};
        const auto value = [&group](std::string_view key) {
            const auto found = group->second.find(key);
            return found == group->second.end() ? std::string() : found->second;
        };
        // Since entryText stops at the first folder that has the entry, a Hidden one in the user's
        // folder also hides the system's entry of that name.
        if (value("Hidden") == "true" || value("Type") != "Application")
            return {};
        // An entry without TryExec passes. One that has it must name a program that is there and
        // is not Tagwright.
        if (const std::string tryExec = value("TryExec");
            !tryExec.empty() && !browserProgram(tryExec))
            return {};
        std::optional<std::vector<std::string>> arguments =
            execArguments(value("Exec"), m_search.url, m_search.path);
        if (!arguments)
            return {};
        // Two programs are checked, as they differ behind env: for `env A=1 viewer` the first
        // argument is env, which is what gets started, and viewer is what finally runs. An
        // execArguments result holds at least the program, so front() has something to give.
        std::optional<std::string> program = browserProgram(arguments->front());
        const std::string runs(runProgram(*arguments));
        if (!program || runs.empty() || !browserProgram(runs))
            return {};
        // The launch holds the program by its found path, so its name must leave the arguments or
        // it would be passed to itself.
        arguments->erase(arguments->begin());
        return BrowserLaunch{std::move(*program), std::move(*arguments)};
    }

    // sensible-browser runs $BROWSER when it is set, else x-www-browser: either may be
    // Tagwright even when the script is not.
    bool sensibleBrowserAvoidsUs() const
    {
        // An empty variable counts as unset. When the variable is set, its value alone decides,
        // and x-www-browser is not asked.
        if (m_search.browserVariable && !m_search.browserVariable->empty())
            return browserProgram(*m_search.browserVariable).has_value();
        return browserProgram("x-www-browser").has_value();
    }

    // References only: the search and the files must outlive the Finder.
    const BrowserSearch &m_search;
    const DesktopFiles &m_files;
};

} // namespace

XdgPlaces xdgPlaces(const EnvironmentVariable &variable)
{
    const std::string home = variable("HOME").value_or("");
    XdgPlaces places;
    places.configHome = folderOf(variable, "XDG_CONFIG_HOME", home + "/.config");
    places.configDirs = foldersOf(variable, "XDG_CONFIG_DIRS", {"/etc/xdg"});
    places.dataHome = folderOf(variable, "XDG_DATA_HOME", home + "/.local/share");
    places.dataDirs = foldersOf(variable, "XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"});
    // Taken by value because the name is changed in place. The desktop's name goes into file names
    // in lower case: "X:GNOME" gives x and gnome, hence gnome-mimeapps.list.
    for (std::string desktop : split(variable("XDG_CURRENT_DESKTOP").value_or(""), ':')) {
        // The parameter is unsigned char because tolower is undefined for negative values, which a
        // plain char may hold.
        std::transform(desktop.begin(), desktop.end(), desktop.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        places.desktops.push_back(std::move(desktop));
    }
    return places;
}

// Highest precedence first: configuration folders before data folders, the user's before the
// system's, and within a folder the desktops' own lists before the general one.
std::vector<std::string> mimeAppsListPaths(const XdgPlaces &places)
{
    std::vector<std::string> folders{places.configHome};
    folders.insert(folders.end(), places.configDirs.begin(), places.configDirs.end());
    folders.push_back(places.dataHome + "/applications");
    for (const std::string &folder : places.dataDirs)
        folders.push_back(folder + "/applications");
    std::vector<std::string> paths;
    for (const std::string &folder : folders) {
        for (const std::string &desktop : places.desktops)
            paths.push_back(folder + '/' + desktop + "-mimeapps.list");
        paths.push_back(folder + "/mimeapps.list");
    }
    return paths;
}

// The user's folder comes first, so that its entries win over the system's of the same name.
std::vector<std::string> applicationFolders(const XdgPlaces &places)
{
    std::vector<std::string> folders{places.dataHome + "/applications"};
    for (const std::string &folder : places.dataDirs)
        folders.push_back(folder + "/applications");
    return folders;
}

// Lines ahead of the first group, comments and lines without '=' are dropped. A group that appears
// again goes on filling the same one.
KeyFile parseKeyFile(std::string_view text)
{
    KeyFile file;
    std::map<std::string, std::string, std::less<>> *group = nullptr;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line.front() == '#')
            continue;
        // A lone "[" fails the test on its last character, so there are at least two characters
        // here and size() - 2 can't wrap around.
        if (line.front() == '[' && line.back() == ']') {
            group = &file[std::string(line.substr(1, line.size() - 2))];
            continue;
        }
        // Only the first '=' divides, so "Exec=env A=1 viewer" keeps "env A=1 viewer" as its
        // value. As emplace leaves an existing key alone, the first of two equal keys wins.
        const std::size_t equals = line.find('=');
        if (group && equals != std::string_view::npos)
            group->emplace(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }
    return file;
}

// Defaults come first, then added associations, then the caches. An entry named more than once
// keeps its earliest place, and removals don't touch the defaults.
std::vector<std::string> associatedEntries(const std::vector<KeyFile> &lists,
                                           const std::vector<KeyFile> &caches,
                                           std::string_view mimeType)
{
    std::vector<std::string> entries;
    const auto add = [&entries](const std::string &entry) {
        if (std::find(entries.begin(), entries.end(), entry) == entries.end())
            entries.push_back(entry);
    };
    for (const KeyFile &list : lists) {
        for (const std::string &entry : valuesOf(list, "Default Applications", mimeType))
            add(entry);
    }
    // Grows list by list, so a removal counts for its own list and those after it, not for those
    // before: an entry the user's list adds stays even if a system list removes it.
    std::set<std::string, std::less<>> removed;
    for (const KeyFile &list : lists) {
        for (std::string &entry : valuesOf(list, "Removed Associations", mimeType))
            removed.insert(std::move(entry));
        for (const std::string &entry : valuesOf(list, "Added Associations", mimeType)) {
            if (!removed.contains(entry))
                add(entry);
        }
    }
    // By now the removals of all the lists are known, and each applies to every cache.
    for (const KeyFile &cache : caches) {
        for (const std::string &entry : valuesOf(cache, "MIME Cache", mimeType)) {
            if (!removed.contains(entry))
                add(entry);
        }
    }
    return entries;
}

// Splits an Exec value into arguments with the page filled in: `viewer --name=%u` gives "viewer"
// and "--name=" followed by the url. The result, when there is one, starts with a program name
// that isn't empty.
std::optional<std::vector<std::string>> execArguments(std::string_view exec, std::string_view url,
                                                      std::string_view path)
{
    // The escapes of a string value come first; what they leave of a backslash belongs to
    // the quoting that follows.
    std::string line;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char next = i + 1 < exec.size() ? exec[i + 1] : '\0';
        // '\0' means no escape: the backslash is then kept for the second pass, as in \" or \$.
        // Four backslashes become two here, and the quoting makes one of those.
        const char unescaped = exec[i] != '\\' ? '\0'
                               : next == 's'   ? ' '
                               : next == 'n'   ? '\n'
                               : next == 't'   ? '\t'
                               : next == 'r'   ? '\r'
                               : next == '\\'  ? '\\'
                                               : '\0';
        line += unescaped ? unescaped : exec[i];
        i += unescaped ? 1 : 0;
    }

    std::vector<std::string> arguments;
    std::string argument;
    bool holdsArgument = false; // an empty pair of quotes is an argument, a dropped code not
    bool takesPage = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (holdsArgument)
                arguments.push_back(std::move(argument));
            // A moved-from string has no specified content, so it must be cleared before the next
            // argument is built in it.
            argument.clear();
            holdsArgument = false;
        } else if (c == '"') {
            holdsArgument = true;
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // Within quotes a backslash escapes only these four characters; in front of any
                // other it stays as text.
                if (line[i] == '\\' && i + 1 < line.size() &&
                    std::string_view("\"`$\\").find(line[i + 1]) != std::string_view::npos)
                    ++i;
                // A field code within quotes is not allowed: a shell command in the quotes
                // would take the page's name as part of its text.
                else if (line[i] == '%' && i + 1 < line.size() && line[i + 1] != '%')
                    return {};
                else if (line[i] == '%')
                    ++i;
                argument += line[i];
            }
            if (i == line.size())
                return {};
        } else if (c == '%') {
            // A '%' at the very end gives '\0', which is among none of the known codes, so the
            // whole line is refused.
            const char code = i + 1 < line.size() ? line[++i] : '\0';
            if (code == '%') {
                argument += '%';
                holdsArgument = true;
            } else if (code == 'u' || code == 'U' || code == 'f' || code == 'F') {
                // There is a single page, so the list codes U and F are treated as u and f. The
                // text joins the current argument and is not split again, so spaces in a path do
                // no harm.
                argument += code == 'u' || code == 'U' ? url : path;
                holdsArgument = takesPage = true;
            } else if (std::string_view("ickdDnNvm").find(code) == std::string_view::npos) {
                return {};
            }
        } else {
            // Outside quotes a backslash takes the next character as it is, even a space; at the
            // very end it stands for itself.
            argument += c == '\\' && i + 1 < line.size() ? line[++i] : c;
            holdsArgument = true;
        }
    }
    if (holdsArgument)
        arguments.push_back(std::move(argument));
    if (arguments.empty() || arguments.front().empty())
        return {};
    // A command without a code for the page would open the browser without it, so the url goes
    // last: `viewer --new` becomes viewer, --new, url.
    if (!takesPage)
        arguments.emplace_back(url);
    return arguments;
}

// The Finder lives only within this call, so the references it keeps stay valid, and the launches
// returned are values of their own.
std::vector<BrowserLaunch> browserLaunches(const BrowserSearch &search, const DesktopFiles &files)
{
    return Finder(search, files).launches();
}

} // namespace tagwright
