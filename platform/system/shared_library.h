#pragma once

#include <string>

namespace ternak::platform {

// A system library loaded when a feature first needs it rather than at the program's start, so
// that a program that never needs it does not pay for loading it. It stays loaded until the
// process ends: libraries such as GLib's cannot be unloaded safely.
class SharedLibrary {
public:
    // Loads the library by its file name (its soname, "libjpeg.so.62"). Raises std::runtime_error
    // saying why when it cannot.
    explicit SharedLibrary(const std::string& name);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The function of that name in the library or in the libraries it depends on, of the type
    // its header declares. Raises std::runtime_error when there is none.
    template <typename Function>
    Function* Find(const char* name) const {
        return reinterpret_cast<Function*>(Symbol(name));
    }

private:
    void* Symbol(const char* name) const;

    std::string name_;
    void* handle_ = nullptr;
};

} // namespace ternak::platform

// A member `name` of a struct that also holds a SharedLibrary called `library` before it: the
// function of the library's header with that name, found in the loaded library.
#define TERNAK_LIBRARY_FUNCTION(name) decltype(&::name) name = library.Find<decltype(::name)>(#name)
