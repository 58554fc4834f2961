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
    std::vector<std::pair<std::string, std::string>> values{{kOptionsKey, "wallpaper"}};
    for (const PictureKey* key : pictureKeys) {
        values.emplace_back(key->name, KeyValue(key->form, copy));
    }
    // Applied together, the desktop sees one change.
    g_settings_delay(settings.get());
    for (const auto& [key, value] : values) {
        g_settings_set_string(settings.get(), key.c_str(), value.c_str());
    }
    g_settings_apply(settings.get());
    // The backend writes in the background, and this process may end right after.
    g_settings_sync();
    // A write the backend could not save (dconf without its service or without a session bus)
    // is only warned of; once synced it is dropped, and the settings read what they held.
    const OwnedSettings saved(g_settings_new_full(schema.get(), nullptr, nullptr));
    for (const auto& [key, value] : values) {
        const OwnedText held(g_settings_get_string(saved.get(), key.c_str()));
        if (value != held.get()) {
            throw Error(MessageId::SettingNotSaved, {key, schema_.id});
        }
    }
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
