/*
 * Ties GLib allocations to unique_ptr: each alias fixes its free function at compile time, so the
 * deleter stores nothing, and null pointers are skipped.
 */
#pragma once

#include <gio/gio.h>
#include <memory>

namespace ternak::platform {

// GLib's objects, freed by their own calls.
template <auto Free>
struct GDeleter {
    template <typename T>
    void operator()(T* pointer) const {
        Free(pointer);
    }
};

using OwnedText = std::unique_ptr<char, GDeleter<g_free>>;
using OwnedError = std::unique_ptr<GError, GDeleter<g_error_free>>;
template <typename T>
using OwnedObject = std::unique_ptr<T, GDeleter<g_object_unref>>;

} // namespace ternak::platform
