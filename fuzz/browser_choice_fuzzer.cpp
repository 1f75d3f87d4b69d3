// SPDX-License-Identifier: GPL-3.0-or-later
// Random desktop entries and association files through the choice of a browser. An Exec line
// that is taken gives the page whole, as the address or the path and never a piece of one,
// and none of the programs chosen is Tagwright, whatever the files say.
//
// An input is the files' texts, each ended by byte 0x1F: the user's mimeapps.list, then
// desktop entries named a.desktop, b.desktop, ...; every program an entry names is found
// where it says, except those the entry's own name makes a link to Tagwright.

#include "core/browser_choice.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

namespace {

// Bytes no input holds (inputs with them are skipped), so that a piece of the page shows.
constexpr std::string_view kUrl = "\x01url\x01";
constexpr std::string_view kPath = "\x02path\x02";
constexpr std::string_view kOwnProgram = "/usr/bin/tagwright";

class FuzzedDesktop final : public DesktopFiles {
public:
    std::map<std::string, std::string> files;

    std::optional<std::string> read(const std::string &path) const override
    {
        const auto found = files.find(path);
        return found == files.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::string> findProgram(const std::string &command) const override
    {
        if (command.empty())
            return {};
        return command.front() == '/' ? command : "/usr/bin/" + command;
    }
    // Every third program is a link to Tagwright under another name.
    std::string realPath(const std::string &path) const override
    {
        return path.size() % 3 == 0 ? std::string(kOwnProgram) : path;
    }
};

bool holdsOnlyWholeMarkers(std::string argument)
{
    for (const std::string_view marker : {kUrl, kPath}) {
        for (std::size_t at = argument.find(marker); at != std::string::npos;
             at = argument.find(marker))
            argument.erase(at, marker.size());
    }
    return argument.find_first_of("\x01\x02") == std::string::npos;
}

} // namespace

} // namespace tagwright

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tagwright;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    if (input.find_first_of("\x01\x02") != std::string_view::npos)
        return 0;

    std::vector<std::string> texts;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\x1F', start), input.size());
        texts.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }

    FuzzedDesktop desktop;
    desktop.files["/home/u/.config/mimeapps.list"] = texts.front();
    for (std::size_t i = 1; i < texts.size() && i <= 26; ++i) {
        desktop.files["/usr/share/applications/" + std::string(1, char('a' + i - 1)) + ".desktop"] =
            texts[i];
        // Each text is an Exec line of its own too.
        if (const auto arguments = execArguments(texts[i], kUrl, kPath)) {
            FUZZ_CHECK(!arguments->empty() && !arguments->front().empty());
            bool givesPage = false;
            for (const std::string &argument : *arguments) {
                FUZZ_CHECK(holdsOnlyWholeMarkers(argument));
                givesPage = givesPage || argument.find(kUrl) != std::string::npos ||
                            argument.find(kPath) != std::string::npos;
            }
            FUZZ_CHECK(givesPage);
        }
    }

    BrowserSearch search;
    search.places = {"/home/u/.config", {"/etc/xdg"}, "/home/u/.local/share", {"/usr/share"}, {}};
    search.ownProgram = kOwnProgram;
    search.url = kUrl;
    search.path = kPath;
    for (const BrowserLaunch &launch : browserLaunches(search, desktop)) {
        FUZZ_CHECK(desktop.realPath(launch.program) != kOwnProgram);
        FUZZ_CHECK(!launch.program.ends_with("/tagwright"));
    }
    return 0;
}
