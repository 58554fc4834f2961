#include "platform/desktop/kde_wallpaper_installer.h"

#include "common/errors.h"
#include "platform/desktop/alternating_copy.h"
#include "platform/desktop/file_uri.h"
#include "platform/desktop/glib_owned.h"

#include <string>

namespace ternak::platform {
namespace {

constexpr int kTimeoutMs = 10000;

using OwnedConnection = OwnedObject<GDBusConnection>;
using OwnedVariant = std::unique_ptr<GVariant, GDeleter<g_variant_unref>>;

// FillMode 3 is Qt Quick's Image.Tile. The mode goes first, so that the new picture never
// shows stretched. A file URI is plain ASCII with its quotes, backslashes and control characters
// percent-encoded: in double quotes it is a JavaScript string literal as it stands.
std::string Script(const std::string& url) {
    return "var url = \"" + url +
           "\";\n"
           "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "    var desktop = all[i];\n"
           "    desktop.wallpaperPlugin = \"org.kde.image\";\n"
           "    desktop.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    desktop.writeConfig(\"FillMode\", 3);\n"
           "    desktop.writeConfig(\"Image\", url);\n"
           "}\n";
}

// A connection of its own: GIO's shared session connection would end the whole program when
// the bus goes away.
OwnedConnection SessionBus() {
    GError* failure = nullptr;
    const OwnedText address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &failure));
    OwnedConnection bus;
    if (address) {
        bus.reset(g_dbus_connection_new_for_address_sync(
            address.get(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &failure));
    }
    const OwnedError error(failure);
    if (!bus) {
        throw Error(MessageId::PlasmaWithoutBus, {error->message});
    }
    return bus;
}

} // namespace

std::string_view KdeWallpaperInstaller::Name() const {
    return "kde";
}

// Plasma loads the picture again only when its URL changes, so it gets the alternating copy.
void KdeWallpaperInstaller::Install(const std::string& picturePath) {
    const std::string url = FileUri(AlternatingCopy(picturePath));
    const OwnedConnection bus = SessionBus();
    GError* failure = nullptr;
    const OwnedVariant reply(g_dbus_connection_call_sync(
        bus.get(), "org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript",
        g_variant_new("(s)", Script(url).c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, kTimeoutMs,
        nullptr, &failure));
    const OwnedError error(failure);
    if (!reply) {
        // The error's D-Bus name would only repeat what its message says.
        g_dbus_error_strip_remote_error(error.get());
        throw Error(MessageId::PlasmaRefused, {error->message});
    }
}

} // namespace ternak::platform
