#include "platform/desktop/file_uri.h"

#include "common/errors.h"
#include "platform/desktop/glib_owned.h"

namespace ternak::platform {

// GLib takes the path's bytes as they are, whatever their encoding, and keeps a path that
// begins with "//" a path, not a host.
std::string FileUri(const std::string& absolutePath) {
    const OwnedText uri(g_filename_to_uri(absolutePath.c_str(), nullptr, nullptr));
    if (!uri) {
        throw Error(MessageId::NoFileUri, {absolutePath});
    }
    return uri.get();
}

} // namespace ternak::platform
