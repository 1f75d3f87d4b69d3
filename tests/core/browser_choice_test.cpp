// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/browser_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tagwright {

// GoogleTest calls this to print a launch when a comparison fails. It finds the function by the
// argument's type, so it must stay in the namespace of BrowserLaunch, outside the unnamed one.
void PrintTo(const BrowserLaunch &launch, std::ostream *out)
{
    *out << launch.program;
    // The brackets show where an argument begins and ends: one argument "a b" prints as [a b], two
    // as [a] [b].
    for (const std::string &argument : launch.arguments)
        *out << " [" << argument << "]";
}

namespace {

using Arguments = std::vector<std::string>;

// The same page as an address and as a path. The space, written %20 in the address, shows whether
// the path is wrongly split into two arguments.
constexpr std::string_view kUrl = "file:///docs/a%20b.htm";
constexpr std::string_view kPath = "/docs/a b.htm";

struct ExecRow {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must not occur twice in a table.
    const char *name;
    std::string_view exec; // as written in the file
    // The program comes first, then its arguments. No value means that the line is refused, which
    // is not the same as a list without arguments.
    std::optional<Arguments> arguments;
};

class ExecArgumentsTest : public ::testing::TestWithParam<ExecRow> {};

TEST_P(ExecArgumentsTest, GivesTheProgramAndItsArguments)
{
    // Compares the optionals themselves, so refused lines and accepted ones need no separate
    // tests.
    EXPECT_EQ(execArguments(GetParam().exec, kUrl, kPath), GetParam().arguments);
}

// Strings rather than views, since Arguments holds strings and a literal such as "--url=" can be
// joined to them with a plus.
const std::string kU(kUrl);
const std::string kF(kPath);

// Escapes are undone twice within quotes, first those of the key file's strings, then those of the
// quoting: four backslashes become two, then one. A \s or \t outside quotes turns into white space
// first and so separates words. Codes such as %i and %c vanish with their word, which leaves " %i
// " without a program. An empty pair of quotes does give an argument, but not a program. A line
// without a page code gets the address appended.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExecArgumentsTest,
    ::testing::Values(
        ExecRow{"UrlCode", "firefox %u", Arguments{"firefox", kU}},
        ExecRow{"UrlListCode", "browser --new-window %U", Arguments{"browser", "--new-window", kU}},
        ExecRow{"FileCodeKeepsThePathOneArgument", "viewer %f", Arguments{"viewer", kF}},
        ExecRow{"FileListCode", "viewer %F", Arguments{"viewer", kF}},
        ExecRow{"CodeWithinAWord", "browser --url=%u", Arguments{"browser", "--url=" + kU}},
        ExecRow{"DroppedCodesLeaveNoArgument", "browser %i %c %k %u %d", Arguments{"browser", kU}},
        ExecRow{"NoPageCodeTakesTheAddressLast", "browser --private",
                Arguments{"browser", "--private", kU}},
        ExecRow{"PercentSigns", "browser 100%% \"50%%\" %u",
                Arguments{"browser", "100%", "50%", kU}},
        ExecRow{"QuotedProgramWithSpaces", "\"/opt/my browser/run\"  %u",
                Arguments{"/opt/my browser/run", kU}},
        ExecRow{"EscapesWithinQuotes", R"(b "say \"hi\" \$HOME \`x\`" %u)",
                Arguments{"b", "say \"hi\" $HOME `x`", kU}},
        ExecRow{"FourBackslashesAreOneInQuotes", R"(b "a\\\\b" %u)", Arguments{"b", "a\\b", kU}},
        ExecRow{"EmptyQuotesAreAnArgument", "b \"\" %u", Arguments{"b", "", kU}},
        ExecRow{"StringEscapeOfASpace", "b\\s--x\\t%u", Arguments{"b", "--x", kU}},
        ExecRow{"CodeWithinQuotesIsRefused", "sh -c \"firefox %u\"", std::nullopt},
        ExecRow{"OpenQuoteIsRefused", "browser \"%u", std::nullopt},
        ExecRow{"UnknownCodeIsRefused", "browser %z", std::nullopt},
        ExecRow{"LonePercentAtTheEndIsRefused", "browser %", std::nullopt},
        ExecRow{"NoProgramIsRefused", " %i ", std::nullopt},
        ExecRow{"EmptyProgramIsRefused", "\"\" %u", std::nullopt},
        ExecRow{"EmptyIsRefused", "", std::nullopt}),
    [](const auto &test) { return std::string(test.param.name); });

TEST(XdgPlacesTest, FillsInDefaultsAndOrdersTheLists)
{
    // XDG_DATA_HOME and XDG_CONFIG_DIRS are not set, so their defaults are needed, and the
    // relative paths must be passed over: the one for XDG_CONFIG_HOME gives way to
    // /home/u/.config, the one among the data folders is left out.
    const std::map<std::string, std::string> environment{
        {"HOME", "/home/u"},
        {"XDG_CONFIG_HOME", "relative/is/ignored"},
        {"XDG_DATA_DIRS", "/opt/share:relative:/usr/share"},
        {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"},
    };
    // The environment is read through a function, so the test needs no change to the real one. An
    // unset variable gives no value rather than an empty string.
    const XdgPlaces places = xdgPlaces([&environment](const char *name) {
        const auto found = environment.find(name);
        return found == environment.end() ? std::nullopt : std::optional(found->second);
    });
    // The user's own data folder comes before the shared ones, which keep the order of the
    // variable.
    EXPECT_EQ(applicationFolders(places),
              (Arguments{"/home/u/.local/share/applications", "/opt/share/applications",
                         "/usr/share/applications"}));
    // Five folders with three names each: the configuration folders first, then the applications
    // folders. Within a folder the lists of the current desktops come before the plain one, in the
    // variable's order and in lower case, so GNOME gives gnome-mimeapps.list.
    EXPECT_EQ(mimeAppsListPaths(places),
              (Arguments{
                  "/home/u/.config/ubuntu-mimeapps.list",
                  "/home/u/.config/gnome-mimeapps.list",
                  "/home/u/.config/mimeapps.list",
                  "/etc/xdg/ubuntu-mimeapps.list",
                  "/etc/xdg/gnome-mimeapps.list",
                  "/etc/xdg/mimeapps.list",
                  "/home/u/.local/share/applications/ubuntu-mimeapps.list",
                  "/home/u/.local/share/applications/gnome-mimeapps.list",
                  "/home/u/.local/share/applications/mimeapps.list",
                  "/opt/share/applications/ubuntu-mimeapps.list",
                  "/opt/share/applications/gnome-mimeapps.list",
                  "/opt/share/applications/mimeapps.list",
                  "/usr/share/applications/ubuntu-mimeapps.list",
                  "/usr/share/applications/gnome-mimeapps.list",
                  "/usr/share/applications/mimeapps.list",
              }));
}

TEST(AssociatedEntriesTest, DefaultsThenAddedThenDeclaredWithoutTheRemoved)
{
    // Ordered by precedence, the user's list first. It also covers what the parser has to accept:
    // a comment, CR LF, spaces around the equals sign, and values with or without a final
    // semicolon.
    const std::vector<KeyFile> lists{
        parseKeyFile("# the user's\r\n"
                     "[Removed Associations]\r\n"
                     "x-scheme-handler/http=old.desktop;\r\n"
                     "[Default Applications]\r\n"
                     "x-scheme-handler/http = first.desktop;second.desktop\r\n"
                     "text/html=html-only.desktop\r\n"),
        parseKeyFile("[Added Associations]\n"
                     "x-scheme-handler/http=old.desktop;added.desktop;first.desktop;\n"
                     "[Removed Associations]\n"
                     "x-scheme-handler/http=declared.desktop\n"
                     "[Default Applications]\n"
                     "x-scheme-handler/http=system.desktop;\n"
                     "x-scheme-handler/http=repeated-key-ignored.desktop;\n"),
    };
    // The cache holds what the applications declare for themselves; it comes last in the result.
    const std::vector<KeyFile> caches{
        parseKeyFile("[MIME Cache]\nx-scheme-handler/http=declared.desktop;cached.desktop;"
                     "old.desktop;\n"),
    };
    // The defaults of both lists come first, without the repeated key. Of the added ones,
    // old.desktop was removed by the user's list and first.desktop is there already, so
    // added.desktop is left. In the cache, declared.desktop was removed by the second list and
    // old.desktop by the first, which leaves cached.desktop.
    EXPECT_EQ(associatedEntries(lists, caches, kBrowserMimeType),
              (Arguments{"first.desktop", "second.desktop", "system.desktop", "added.desktop",
                         "cached.desktop"}));
}

// A machine of files and programs: a program is found when it is in `programs`, under its
// name or its path.
class FakeDesktop final : public DesktopFiles {
public:
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> programs; // command -> where PATH finds it
    std::map<std::string, std::string> links;    // path -> where its links lead

    // A path that isn't in the map reads as a missing file, so a test lists just the files its
    // machine has.
    std::optional<std::string> read(const std::string &path) const override
    {
        const auto found = files.find(path);
        return found == files.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::string> findProgram(const std::string &command) const override
    {
        // The command is looked up exactly as written; a program run by its full path needs an
        // entry under that path too.
        const auto found = programs.find(command);
        return found == programs.end() ? std::nullopt : std::optional(found->second);
    }
    std::string realPath(const std::string &path) const override
    {
        // Looks up one step and doesn't follow the result any further, so a link must be given
        // with its final target. A path without an entry leads to itself.
        const auto found = links.find(path);
        return found == links.end() ? path : found->second;
    }
};

// Ends in a slash, since the file ids are appended to it directly.
constexpr std::string_view kApplications = "/usr/share/applications/";
constexpr std::string_view kOwnProgram = "/usr/bin/tagwright";
// The running program, which need not be named tagwright.
constexpr std::string_view kRunning = "/opt/tw/editor";
// Both the command in the entry and the place where it is found, as the entry names the program by
// its full path.
constexpr std::string_view kFirefox = "/usr/lib/firefox-esr/firefox-esr";

struct ChoiceRow {
    const char *name;
    // Written into the user's list as it stands, separated by semicolons and tried in that order;
    // an empty string leaves no default.
    std::string defaults;                        // the user's x-scheme-handler/http defaults
    // An id with a slash is a file in a subfolder. The defaults name it with a hyphen instead:
    // kde4-konqueror.desktop is found as kde4/konqueror.desktop.
    std::map<std::string, std::string> entries;  // desktop file id -> Exec and more
    std::map<std::string, std::string> programs; // beside tagwright and firefox-esr
    // Used to recognise Tagwright behind another name: "web" is found at /usr/local/bin/web, which
    // leads to /usr/bin/tagwright, so its entry is skipped.
    std::map<std::string, std::string> links;
    // No value means that the variable isn't set. It matters for sensible-browser: with "lynx"
    // that stays a choice even when x-www-browser leads to Tagwright, with "tagwright" it is
    // dropped.
    std::optional<std::string> browserVariable;
    // In the order they are to be tried; empty when no browser is left.
    std::vector<BrowserLaunch> launches;
};

class BrowserLaunchesTest : public ::testing::TestWithParam<ChoiceRow> {};

TEST_P(BrowserLaunchesTest, NeverChoosesTagwright)
{
    const ChoiceRow &row = GetParam();
    FakeDesktop desktop;
    desktop.files["/home/u/.config/mimeapps.list"] =
        "[Default Applications]\nx-scheme-handler/http=" + row.defaults + "\n";
    const auto addEntry = [&desktop](const std::string &id, const std::string &keys) {
        // The action's group comes first and has an Exec of its own, so a search that took the
        // first Exec in the file, whatever its group, would get the wrong command.
        desktop.files[std::string(kApplications) + id] =
            "[Desktop Action new]\nExec=other\n[Desktop Entry]\nType=Application\n" + keys + "\n";
    };
    // These two entries are on the machine in each row, yet being installed is not enough: a row
    // whose defaults name only Tagwright expects no launch of Firefox.
    addEntry(std::string(kOwnDesktopEntry), "Exec=tagwright %f");
    addEntry("firefox-esr.desktop", "Exec=" + std::string(kFirefox) + " %u");
    for (const auto &[id, keys] : row.entries)
        addEntry(id, keys);
    desktop.programs = row.programs;
    // Must come after the assignment above, which replaces the whole map.
    desktop.programs["tagwright"] = kOwnProgram;
    desktop.programs[std::string(kFirefox)] = kFirefox;
    desktop.links = row.links;

    BrowserSearch search;
    // The members in order: the user's configuration folder, the shared ones, the user's data
    // folder, the shared ones, and the current desktops, of which there are none here. The first
    // has to match the folder of the list written above.
    search.places = {"/home/u/.config", {"/etc/xdg"}, "/home/u/.local/share", {"/usr/share"}, {}};
    // Differs from the path that "tagwright" is found at, so the rows tell apart recognising the
    // program by its name and by being the one that runs.
    search.ownProgram = kRunning;
    search.browserVariable = row.browserVariable;
    search.url = kUrl;
    search.path = kPath;
    EXPECT_EQ(browserLaunches(search, desktop), row.launches);
}

const std::string kOwn(kOwnProgram);
// Built from the strings defined above; within a file such constants are initialised in the order
// they are written, so this must stay below them.
const BrowserLaunch kFirefoxLaunch{std::string(kFirefox), {kU}};
const BrowserLaunch kSensible{"/usr/bin/sensible-browser", {kU}};
const BrowserLaunch kAlternative{"/usr/bin/x-www-browser", {kU}};

// A launch carries the path where the program was found, not where its links lead: x-www-browser
// stays /usr/bin/x-www-browser although it leads to chromium. The target /opt/tw/tagwright is
// neither the running program nor the installed one and is recognised by its file name. In the env
// row the name is found among the arguments, behind the LANG setting. The last row is the reverse,
// a program with another name whose links lead to the running one.
INSTANTIATE_TEST_SUITE_P(
    Desktops, BrowserLaunchesTest,
    ::testing::Values(
        ChoiceRow{"TagwrightAsTheDefaultGivesTheNext",
                  "org.tagwright.Tagwright.desktop;firefox-esr.desktop",
                  {},
                  {},
                  {},
                  {},
                  {kFirefoxLaunch}},
        ChoiceRow{"NothingButTagwrightGivesNone",
                  "org.tagwright.Tagwright.desktop",
                  {{"my-editor.desktop", "Exec=tagwright --new %u"}},
                  {},
                  {},
                  {},
                  {}},
        ChoiceRow{"EntriesThatRunTagwrightAreSkipped",
                  "by-name.desktop;by-env.desktop;by-link.desktop;firefox-esr.desktop",
                  {{"by-name.desktop", "Exec=/opt/tw/bin/tagwright %f"},
                   {"by-env.desktop", "Exec=env LANG=C tagwright %u"},
                   {"by-link.desktop", "Exec=web %u"}},
                  {{"/opt/tw/bin/tagwright", "/opt/tw/bin/tagwright"},
                   {"env", "/usr/bin/env"},
                   {"web", "/usr/local/bin/web"}},
                  {{"/usr/local/bin/web", kOwn}},
                  {},
                  {kFirefoxLaunch}},
        ChoiceRow{"MissingHiddenAndUntriedEntriesAreSkipped",
                  "gone.desktop;missing.desktop;hidden.desktop;untried.desktop;"
                  "firefox-esr.desktop",
                  {{"missing.desktop", "Exec=not-installed %u"},
                   {"hidden.desktop", "Exec=/usr/lib/firefox-esr/firefox-esr %u\nHidden=true"},
                   {"untried.desktop",
                    "TryExec=not-installed\nExec=/usr/lib/firefox-esr/firefox-esr --x %u"}},
                  {},
                  {},
                  {},
                  {kFirefoxLaunch}},
        ChoiceRow{"EntryInASubfolderWithItsArguments",
                  "kde4-konqueror.desktop",
                  {{"kde4/konqueror.desktop", "Exec=konqueror --profile web %f %i"}},
                  {{"konqueror", "/usr/bin/konqueror"}},
                  {},
                  {},
                  {{"/usr/bin/konqueror", {"--profile", "web", kF}}}},
        ChoiceRow{"DebianFallbacksWhenNoHandlerIsLeft",
                  "org.tagwright.Tagwright.desktop",
                  {},
                  {{"sensible-browser", "/usr/bin/sensible-browser"},
                   {"x-www-browser", "/usr/bin/x-www-browser"}},
                  {{"/usr/bin/x-www-browser", "/usr/bin/chromium"}},
                  {},
                  {kSensible, kAlternative}},
        ChoiceRow{"SensibleBrowserLinkedToTagwrightIsSkipped",
                  "",
                  {},
                  {{"sensible-browser", "/usr/bin/sensible-browser"},
                   {"x-www-browser", "/usr/bin/x-www-browser"}},
                  {{"/usr/bin/sensible-browser", kOwn}},
                  {},
                  {kAlternative}},
        ChoiceRow{"AlternativeLeadingToTagwrightTakesSensibleBrowserWithIt",
                  "",
                  {},
                  {{"sensible-browser", "/usr/bin/sensible-browser"},
                   {"x-www-browser", "/usr/bin/x-www-browser"}},
                  {{"/usr/bin/x-www-browser", "/opt/tw/tagwright"}},
                  {},
                  {}},
        ChoiceRow{"BrowserVariableKeepsSensibleBrowser",
                  "",
                  {},
                  {{"sensible-browser", "/usr/bin/sensible-browser"},
                   {"x-www-browser", "/usr/bin/x-www-browser"},
                   {"lynx", "/usr/bin/lynx"}},
                  {{"/usr/bin/x-www-browser", kOwn}},
                  "lynx",
                  {kSensible}},
        ChoiceRow{"BrowserVariableNamingTagwrightSkipsSensibleBrowser",
                  "",
                  {},
                  {{"sensible-browser", "/usr/bin/sensible-browser"}},
                  {},
                  "tagwright",
                  {}},
        ChoiceRow{"TheRunningProgramUnderAnotherName",
                  "dev.desktop",
                  {{"dev.desktop", "Exec=/work/build/tw-dev %u"}},
                  {{"/work/build/tw-dev", "/work/build/tw-dev"}},
                  {{"/work/build/tw-dev", std::string(kRunning)}},
                  {},
                  {}}),
    [](const auto &test) { return std::string(test.param.name); });

} // namespace

} // namespace tagwright
