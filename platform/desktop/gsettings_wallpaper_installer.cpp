#include "platform/desktop/gsettings_wallpaper_installer.h"

#include "common/errors.h"
#include "platform/desktop/alternating_copy.h"
#include "platform/desktop/file_uri.h"
#include "platform/desktop/glib_owned.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ternak::platform {
namespace {

using Form = BackgroundSchema::Form;
using PictureKey = BackgroundSchema::PictureKey;

// Set to "wallpaper": tiled.
const std::string kOptionsKey = "picture-options";

const std::array<BackgroundSchema, 3>& DesktopSchemas() {
    static const std::array<BackgroundSchema, 3> schemas{
        BackgroundSchema{
            "gnome",
            "org.gnome.desktop.background",
            {{"picture-uri", Form::FileUri, true}, {"picture-uri-dark", Form::FileUri, false}}},
        BackgroundSchema{
            "cinnamon", "org.cinnamon.desktop.background", {{"picture-uri", Form::FileUri, true}}},
        BackgroundSchema{"mate", "org.mate.background", {{"picture-filename", Form::Path, true}}},
    };
    return schemas;
}

using OwnedSchema = std::unique_ptr<GSettingsSchema, GDeleter<g_settings_schema_unref>>;
using OwnedSettings = OwnedObject<GSettings>;

// GIO ends the process when asked for the settings of a schema it does not know, so the schema
// is looked up first.
OwnedSchema InstalledSchema(const std::string& id) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    OwnedSchema schema(source != nullptr ? g_settings_schema_source_lookup(source, id.c_str(), TRUE)
                                         : nullptr);
    if (!schema) {
        throw Error(MessageId::SchemaMissing, {id});
    }
    return schema;
}

std::string KeyValue(Form form, const std::string& path) {
    return form == Form::Path ? path : FileUri(path);
}

} // namespace

GSettingsWallpaperInstaller::GSettingsWallpaperInstaller(BackgroundSchema schema)
    : schema_(std::move(schema)) {}

std::string_view GSettingsWallpaperInstaller::Name() const {
    return schema_.installerName;
}

void GSettingsWallpaperInstaller::Install(const std::string& picturePath) {
    const OwnedSchema schema = InstalledSchema(schema_.id);
    const OwnedSettings settings(g_settings_new_full(schema.get(), nullptr, nullptr));
    const auto has = [&](const std::string& key) {
        return g_settings_schema_has_key(schema.get(), key.c_str());
    };
    // Everything is checked before the desktop is told anything.
    const auto check = [&](const std::string& key) {
        if (!has(key)) {
            throw Error(MessageId::SchemaKeyMissing, {schema_.id, key});
        }
        if (!g_settings_is_writable(settings.get(), key.c_str())) {
            throw Error(MessageId::SettingLocked, {key, schema_.id});
        }
    };
    check(kOptionsKey);
    std::vector<const PictureKey*> pictureKeys;
    for (const PictureKey& key : schema_.pictureKeys) {
        if (key.required || has(key.name)) {
            check(key.name);
            pictureKeys.push_back(&key);
        }
    }

    const std::string copy = AlternatingCopy(picturePath);
    // Applied together, the desktop sees one change.
    g_settings_delay(settings.get());
    g_settings_set_string(settings.get(), kOptionsKey.c_str(), "wallpaper");
    for (const PictureKey* key : pictureKeys) {
        g_settings_set_string(settings.get(), key->name.c_str(), KeyValue(key->form, copy).c_str());
    }
    g_settings_apply(settings.get());
    // The backend writes in the background, and this process may end right after.
    g_settings_sync();
}

std::unique_ptr<WallpaperInstaller> MakeGnomeWallpaperInstaller() {
    return std::make_unique<GSettingsWallpaperInstaller>(DesktopSchemas()[0]);
}

std::unique_ptr<WallpaperInstaller> MakeCinnamonWallpaperInstaller() {
    return std::make_unique<GSettingsWallpaperInstaller>(DesktopSchemas()[1]);
}

std::unique_ptr<WallpaperInstaller> MakeMateWallpaperInstaller() {
    return std::make_unique<GSettingsWallpaperInstaller>(DesktopSchemas()[2]);
}

} // namespace ternak::platform
