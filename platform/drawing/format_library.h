#pragma once

#include "platform/drawing/decoded_picture.h"

#include <stdexcept>
#include <string>

namespace ternak::platform {

// The functions of a format's library, a struct of a SharedLibrary and its functions
// (TERNAK_LIBRARY_FUNCTION), loaded by the first call and kept. Raises Error naming the path and
// the library when the library or one of its functions is missing.
template <typename Library>
const Library& LoadedLibrary(const std::string& path) {
    try {
        static const Library library;
        return library;
    } catch (const std::runtime_error& failure) {
        throw Error(MessageId::PictureDecoderFailed, {path, failure.what()});
    }
}

} // namespace ternak::platform
