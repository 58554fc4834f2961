#include "platform/system/shared_library.h"

#include <dlfcn.h>
#include <stdexcept>

namespace ternak::platform {
namespace {

std::string LastLoaderError() {
    const char* why = dlerror();
    return why != nullptr ? why : "unknown error";
}

} // namespace

SharedLibrary::SharedLibrary(const std::string& name) : name_(name) {
    // RTLD_LOCAL: its symbols do not take the place of the program's own or another library's.
    handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        throw std::runtime_error("cannot load " + name + ": " + LastLoaderError());
    }
}

void* SharedLibrary::Symbol(const char* name) const {
    dlerror();
    void* symbol = dlsym(handle_, name);
    if (symbol == nullptr) {
        throw std::runtime_error(name_ + " lacks " + name + ": " + LastLoaderError());
    }
    return symbol;
}

} // namespace ternak::platform
