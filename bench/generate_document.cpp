// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a generated document to standard output: generate_document MEGABYTES [single-line]

#include "bench/document_generator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace tagwright;

// Builds the whole document in memory and writes it in one call, returning 2 for bad arguments and
// 1 for a short write.
int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "single-line") != 0)) {
        std::fprintf(stderr, "usage: %s MEGABYTES [single-line]\n", argv[0]);
        return 2;
    }
    const std::size_t bytes = std::strtoull(argv[1], nullptr, 10) * kMegabyte;
    // The check above lets a third argument through only as "single-line", so the count alone
    // decides.
    const std::string text = argc == 3 ? generateSingleLine(bytes) : generateDocument(bytes);
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
