/*
 * Installs pictures through the GSettings wallpaper installers and reads the settings back to
 * learn which file a desktop would show. A global environment first ties GIO to a private keyfile,
 * and every test depends on that having happened. The tests that run once per desktop go through
 * InstallAndReadBack, which turns URI and path settings alike into one plain path to compare. The
 * last tests hand the installer schemas made up on the spot, to check what it skips and what it
 * refuses.
 */
#include "common/errors.h"
#include "common/temp_folder.h"
#include "platform/desktop/gsettings_wallpaper_installer.h"
#include "platform/desktop/wallpaper_installers.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gio/gio.h>
// GIO declares the backend calls only to code that asks for them.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

namespace fs = std::filesystem;

// GIO picks its settings backend and the user's configuration folder once per process. This
// makes them a keyfile in a private folder before any test runs, so that no test ever changes
// the settings of the user who runs it.
class PrivateSettings : public ::testing::Environment {
public:
    void SetUp() override {
        // Copies, not the pointers getenv returns, because the setenv calls below may invalidate
        // those.
        const std::optional<std::string> oldBackend = Get("GSETTINGS_BACKEND");
        const std::optional<std::string> oldConfig = Get("XDG_CONFIG_HOME");
        setenv("GSETTINGS_BACKEND", "keyfile", 1);
        setenv("XDG_CONFIG_HOME", folder_.Path("").c_str(), 1);
        // The default backend is created here and GIO keeps it, so the two variables matter only
        // up to this call and can be put back before any test runs.
        GSettingsBackend* backend = g_settings_backend_get_default();
        const std::string backendType = G_OBJECT_TYPE_NAME(backend);
        g_object_unref(backend);
        Restore("GSETTINGS_BACKEND", oldBackend);
        Restore("XDG_CONFIG_HOME", oldConfig);
        // A fatal failure in a global SetUp makes GoogleTest skip the tests, so with another
        // backend no installer runs at all. It comes after the variables are restored because
        // ASSERT_EQ returns at once.
        ASSERT_EQ(backendType, "GKeyfileSettingsBackend") << "refusing to touch real settings";
    }

private:
    static std::optional<std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    testing::TempFolder folder_;
};

// Initialised before main, which registers the environment ahead of RUN_ALL_TESTS. GoogleTest owns
// the object, so nothing here may delete it.
[[maybe_unused]] const ::testing::Environment* const kPrivateSettings =
    ::testing::AddGlobalTestEnvironment(new PrivateSettings);

// GIO ends the process on an unknown schema or key, so callers may pass only installed ones. The
// text is copied before GIO's string is freed; a key never written gives the schema's default.
std::string ReadSetting(const std::string& schema, const std::string& key) {
    GSettings* settings = g_settings_new(schema.c_str());
    gchar* value = g_settings_get_string(settings, key.c_str());
    std::string text = value;
    g_free(value);
    g_object_unref(settings);
    return text;
}

// Undoes the percent-encoding. For a URI that names no local file the result is a text in
// parentheses that matches no absolute path, so the caller's comparison fails and shows the URI.
std::string FileFromUri(const std::string& uri) {
    gchar* path = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    if (path == nullptr) {
        return "(not a file URI: " + uri + ")";
    }
    std::string text = path;
    g_free(path);
    return text;
}

// A file URI whose every byte outside printable ASCII, and every character a URI may not
// hold as it is, is percent-encoded.
bool IsPercentEncodedFileUri(const std::string& uri) {
    // Works whether char is signed or not: the byte 0xD0 is -48 when signed and fails the first
    // test, or 208 when unsigned and fails the second.
    const auto plain = [](char c) {
        return c > ' ' && c < 0x7f && std::string_view("\"<>\\^`{|}").find(c) == std::string::npos;
    };
    return uri.starts_with("file:///") && std::ranges::all_of(uri, plain);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(fs::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A desktop and how its setting names the picture.
struct DesktopCase {
    std::string installer;
    std::string schema;
    // Must hold at least one key, because InstallAndReadBack takes the first of the names it
    // collects.
    std::vector<std::string> keys;
    bool uri; // the keys hold file URIs, else plain paths
};

void PrintTo(const DesktopCase& c, std::ostream* out) {
    *out << c.installer;
}

const DesktopCase kDesktops[] = {
    {"gnome", "org.gnome.desktop.background", {"picture-uri", "picture-uri-dark"}, true},
    {"cinnamon", "org.cinnamon.desktop.background", {"picture-uri"}, true},
    {"mate", "org.mate.background", {"picture-filename"}, false},
};

class GSettingsInstallerTest : public ::testing::TestWithParam<DesktopCase> {
protected:
    // Installs the picture at `path` and gives the file the setting names; every picture key
    // must name the same file, and the picture must be tiled.
    std::string InstallAndReadBack(const std::string& path) {
        const std::unique_ptr<WallpaperInstaller> installer =
            WallpaperInstallerNamed(GetParam().installer);
        EXPECT_NE(installer, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so a null installer is
        // reported above and the function is left here by hand.
        if (installer == nullptr) {
            return "";
        }
        EXPECT_EQ(installer->Name(), GetParam().installer);
        installer->Install(path);

        // A set drops duplicates: two GNOME keys that name the same file leave one entry, while a
        // disagreement leaves two.
        std::set<std::string> named;
        for (const std::string& key : GetParam().keys) {
            const std::string value = ReadSetting(GetParam().schema, key);
            if (GetParam().uri) {
                EXPECT_TRUE(IsPercentEncodedFileUri(value)) << value;
            }
            named.insert(GetParam().uri ? FileFromUri(value) : value);
        }
        EXPECT_EQ(named.size(), 1u) << "the picture keys name different files";
        EXPECT_EQ(ReadSetting(GetParam().schema, "picture-options"), "wallpaper");
        return *named.begin();
    }
};

TEST_P(GSettingsInstallerTest, ShowsATiledCopyBesideThePicture) {
    const testing::TempFolder folder;
    const std::string picture = folder.Write("reminders.bmp", "BM first picture");

    const std::string shown = InstallAndReadBack(picture);
    EXPECT_NE(shown, picture);
    EXPECT_EQ(fs::path(shown).parent_path(), fs::path(picture).parent_path());
    EXPECT_TRUE(fs::path(shown).filename().string().starts_with(".")) << shown;
    EXPECT_EQ(ReadFile(shown), "BM first picture");
    EXPECT_EQ(folder.Read("reminders.bmp"), "BM first picture");
}

// Three installs of one path show that the copies alternate: A, then B, then A again with new
// content. The setting's value thus changes each time although the picture's path does not.
TEST_P(GSettingsInstallerTest, EveryInstallNamesTheOtherCopy) {
    const testing::TempFolder folder;
    const std::string picture = folder.Write("reminders.bmp", "BM first");
    const std::string first = InstallAndReadBack(picture);
    folder.Write("reminders.bmp", "BM second");
    const std::string second = InstallAndReadBack(picture);
    folder.Write("reminders.bmp", "BM third");
    const std::string third = InstallAndReadBack(picture);

    EXPECT_NE(second, first);
    EXPECT_EQ(third, first);
    // Read after the third install, so it also shows that this one left the second copy alone.
    EXPECT_EQ(ReadFile(second), "BM second");
    EXPECT_EQ(ReadFile(third), "BM third");
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"reminders.bmp", fs::path(first).filename(),
                                                     fs::path(second).filename()}));
}

// The name mixes characters special to shells, URIs and quoted text with a line break and Cyrillic
// letters, and serves as both folder and file name. Only the folder is compared, since the copy
// has a file name of its own.
TEST_P(GSettingsInstallerTest, NamesAnyPathVerbatim) {
    const std::string nasty = "a b \"q\" 'q' $(touch x) back\\slash\nline; *.bmp Кириллица";
    const testing::TempFolder folder;
    fs::create_directory(folder.Path(nasty));
    const std::string picture = folder.Write(nasty + "/" + nasty + ".bmp", "BM nasty");

    const std::string shown = InstallAndReadBack(picture);
    EXPECT_EQ(fs::path(shown).parent_path(), folder.Path(nasty));
    EXPECT_EQ(ReadFile(shown), "BM nasty");
}

TEST_P(GSettingsInstallerTest, NamesARelativePictureByItsAbsolutePath) {
    const testing::TempFolder folder;
    folder.Write("reminders.bmp", "BM relative");
    const fs::path oldFolder = fs::current_path();
    fs::current_path(folder.Path(""));
    std::string shown;
    // The working directory belongs to the whole process, so an exception must not skip the line
    // that restores it.
    EXPECT_NO_THROW(shown = InstallAndReadBack("reminders.bmp"));
    fs::current_path(oldFolder);

    EXPECT_TRUE(fs::path(shown).is_absolute()) << shown;
    EXPECT_EQ(ReadFile(shown), "BM relative");
}

TEST_P(GSettingsInstallerTest, LeavesTheSettingWhenThePictureIsMissing) {
    const testing::TempFolder folder;
    // A successful install first gives the setting a known value, which the failed one must leave
    // in place.
    const std::string shown = InstallAndReadBack(folder.Write("reminders.bmp", "BM shown"));

    EXPECT_THROW(WallpaperInstallerNamed(GetParam().installer)->Install(folder.Path("gone.bmp")),
                 FileError);
    for (const std::string& key : GetParam().keys) {
        const std::string value = ReadSetting(GetParam().schema, key);
        EXPECT_EQ(GetParam().uri ? FileFromUri(value) : value, shown) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, GSettingsInstallerTest, ::testing::ValuesIn(kDesktops));

using Form = BackgroundSchema::Form;

// The Cinnamon schema stands for one that lacks GNOME's later key "picture-uri-dark".
TEST(GSettingsWallpaperInstaller, SkipsAnOptionalKeyTheSchemaLacks) {
    const testing::TempFolder folder;
    const std::string picture = folder.Write("reminders.bmp", "BM optional");
    // The last field of each key tells whether the schema must have it; with true for the dark
    // key, the same schema is refused in the cases below.
    GSettingsWallpaperInstaller installer(
        {"test",
         "org.cinnamon.desktop.background",
         {{"picture-uri", Form::FileUri, true}, {"picture-uri-dark", Form::FileUri, false}}});

    ASSERT_NO_THROW(installer.Install(picture));
    const std::string shown =
        FileFromUri(ReadSetting("org.cinnamon.desktop.background", "picture-uri"));
    EXPECT_EQ(fs::path(shown).parent_path(), fs::path(picture).parent_path());
    EXPECT_EQ(ReadFile(shown), "BM optional");
}

struct RefusalCase {
    std::string what;
    BackgroundSchema schema;
    std::string named; // what the message must name
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.what;
}

class GSettingsRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// GIO would end the process on a schema it does not know; the installer says what is missing
// instead, before it writes anything.
TEST_P(GSettingsRefusalTest, NamesWhatIsMissingAndWritesNothing) {
    const testing::TempFolder folder;
    const std::string picture = folder.Write("reminders.bmp", "BM refused");
    // Earlier tests may have written this key, so the check compares with the value found now, not
    // with a fixed one.
    const std::string before = ReadSetting("org.cinnamon.desktop.background", "picture-uri");
    GSettingsWallpaperInstaller installer(GetParam().schema);

    try {
        installer.Install(picture);
        FAIL() << "installed";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + GetParam().named + "\""), std::string::npos)
            << error.what();
    }
    // In the second case picture-uri exists and is listed first, so an unchanged value shows that
    // the keys are checked before any is written.
    EXPECT_EQ(ReadSetting("org.cinnamon.desktop.background", "picture-uri"), before);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"reminders.bmp"}));
}

INSTANTIATE_TEST_SUITE_P(
    Schemas, GSettingsRefusalTest,
    ::testing::Values(
        RefusalCase{"schema not installed",
                    {"test", "org.example.ternak.absent", {{"picture-uri", Form::FileUri, true}}},
                    "org.example.ternak.absent"},
        RefusalCase{
            "required key missing",
            {"test",
             "org.cinnamon.desktop.background",
             {{"picture-uri", Form::FileUri, true}, {"picture-uri-dark", Form::FileUri, true}}},
            "picture-uri-dark"}));

} // namespace
} // namespace ternak::platform
