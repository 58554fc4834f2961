/*
 * Reads a whole input into memory under a size limit, which a file meets by its reported size and
 * standard input by counting as it arrives.
 */
#include "common/bounded_input.h"

#include "common/errors.h"
#include "common/file_reader.h"
#include "common/files.h"

#include <array>
#include <cstdio>

namespace ternak {
namespace {

Error TooLarge(const std::string& path, std::uint64_t limit) {
    // Bytes to whole megabytes: 3145728 >> 20 is 3.
    return Error(MessageId::FileTooLarge, {path, std::to_string(limit >> 20)});
}

std::string ReadStandardInput(std::uint64_t limit) {
    std::string bytes;
    std::array<char, 1 << 16> chunk;
    while (const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), stdin)) {
        // Tested before appending, so the text never outgrows the limit; exactly the limit passes.
        if (bytes.size() + got > limit) {
            throw TooLarge("-", limit);
        }
        bytes.append(chunk.data(), got);
    }
    // fread gives 0 at the end and on failure alike; this tells them apart.
    if (std::ferror(stdin)) {
        throw FileError(MessageId::CannotOpenFile, {"-"});
    }
    return bytes;
}

} // namespace

std::string ReadInputUpTo(const std::string& path, std::uint64_t limit) {
    if (path == "-") {
        return ReadStandardInput(limit);
    }
    const FileReader file(path);
    if (file.Size() > limit) {
        throw TooLarge(path, limit);
    }
    return ReadWholeFile(file);
}

} // namespace ternak
