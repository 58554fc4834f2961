/*
 * Installs pictures on a live X display and inspects the root window through a probe: what tiles
 * it, which pixmap two root properties name, and whether a given pixmap still exists. The fixture
 * saves a generated picture, hands its path to the "x11" installer, and the tests compare the
 * screen with that same picture. Later tests follow ownership: a pixmap outlives the install that
 * made it, is freed by the next one if both properties name it, and stays when a picture is
 * refused.
 */
#include "common/errors.h"
#include "common/temp_folder.h"
#include "platform/desktop/picture_file.h"
#include "platform/desktop/root_window_probe.h"
#include "platform/desktop/test_pictures.h"
#include "platform/desktop/wallpaper_installers.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

const std::string kRootPixmap = "_XROOTPMAP_ID";
const std::string kEsetrootPixmap = "ESETROOT_PMAP_ID";

// These tests change the wallpaper of the display they find.
class X11WallpaperInstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a display the tests are skipped, unless TERNAK_REQUIRE_DISPLAY is set to
        // anything, even an empty string; then a missing display is a failure and cannot pass
        // unnoticed.
        if (std::getenv("DISPLAY") == nullptr) {
            if (std::getenv("TERNAK_REQUIRE_DISPLAY") != nullptr) {
                FAIL() << "DISPLAY is not set";
            }
            GTEST_SKIP() << "no X display";
        }
        ASSERT_TRUE(probe_.Connected()) << "cannot open " << std::getenv("DISPLAY");
        // Every test starts on a desktop whose wallpaper no one has claimed.
        probe_.DeleteProperty(kRootPixmap);
        // A pixmap still named by both properties would be freed by the next install, so leftovers
        // from an earlier test would mix into the result.
        probe_.DeleteProperty(kEsetrootPixmap);
    }

    std::string SavePicture(const std::string& name, const RgbPicture& picture) {
        const std::string path = folder_.Path(name);
        EXPECT_TRUE(testing::SaveAsBmp(picture, path)) << path;
        return path;
    }

    void Install(const std::string& path) { WallpaperInstallerNamed("x11")->Install(path); }

    bool Exists(unsigned long pixmap) const { return probe_.Geometry(pixmap).has_value(); }

    // Both properties name the same pixmap, which exists; that pixmap.
    unsigned long AnnouncedPixmap() const {
        const unsigned long pixmap = probe_.PropertyPixmap(kRootPixmap);
        EXPECT_NE(pixmap, 0u);
        EXPECT_EQ(probe_.PropertyPixmap(kEsetrootPixmap), pixmap);
        EXPECT_TRUE(Exists(pixmap));
        return pixmap;
    }

    const testing::TempFolder folder_;
    testing::RootWindowProbe probe_;
};

TEST_F(X11WallpaperInstallerTest, TilesThePictureOverTheRootAndAnnouncesItsPixmap) {
    const RgbPicture picture = testing::Pattern(5, 3, 0);
    Install(SavePicture("wallpaper.bmp", picture));

    EXPECT_EQ(probe_.TilingMismatch(picture), "");
    EXPECT_EQ(probe_.Geometry(AnnouncedPixmap()),
              (testing::RootWindowProbe::PixmapGeometry{5, 3, probe_.ScreenDepth()}));
}

TEST_F(X11WallpaperInstallerTest, TakesPicturesAsLargeAsXAllows) {
    // One side at a time is taken to the limit, which keeps the files small: 32767 is accepted,
    // and 32768 is refused in the last test.
    for (const auto& [width, height] : {std::pair(32767, 1), std::pair(1, 32767)}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const RgbPicture picture = testing::Pattern(width, height, 9);
        ASSERT_NO_THROW(Install(SavePicture("large.bmp", picture)));
        EXPECT_EQ(probe_.TilingMismatch(picture), "");
        AnnouncedPixmap();
    }
}

TEST_F(X11WallpaperInstallerTest, ReadsTheBmpWhateverTheFileIsCalled) {
    const RgbPicture picture = testing::Pattern(6, 5, 7);
    Install(SavePicture("wallpaper.png", picture));
    EXPECT_EQ(probe_.TilingMismatch(picture), "");
}

TEST_F(X11WallpaperInstallerTest, ASecondInstallFreesTheFirstPixmap) {
    Install(SavePicture("first.bmp", testing::Pattern(5, 3, 0)));
    const unsigned long first = AnnouncedPixmap();

    const RgbPicture second = testing::Pattern(7, 2, 101);
    // Size and seed both differ from the first picture, so a root still showing the old one cannot
    // match.
    Install(SavePicture("second.bmp", second));

    EXPECT_FALSE(Exists(first));
    EXPECT_NE(AnnouncedPixmap(), first);
    EXPECT_EQ(probe_.TilingMismatch(second), "");
}

TEST_F(X11WallpaperInstallerTest, FreesOnlyAPixmapBothPropertiesName) {
    // The values index the pixmaps array below, so the order of both must agree; kNothing stands
    // for deleting the property, not for storing 0.
    enum Holds { kNothing, kFirst, kSecond, kFreedId };
    struct Case {
        std::string what;
        Holds rootProperty;
        Holds esetrootProperty;
        bool firstFreed;
    };
    const Case cases[] = {
        {"both name it", kFirst, kFirst, true},
        {"only _XROOTPMAP_ID names it", kFirst, kNothing, false},
        {"only ESETROOT_PMAP_ID names it", kNothing, kFirst, false},
        {"they name different pixmaps", kFirst, kSecond, false},
        {"both name a pixmap already freed", kFreedId, kFreedId, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned long first = probe_.RetainedPixmap();
        const unsigned long second = probe_.RetainedPixmap();
        const unsigned long freed = probe_.RetainedPixmap();
        ASSERT_TRUE(Exists(first) && Exists(second) && Exists(freed));
        // Freed before the install so that its ID refers to nothing; the installer has to cope
        // with such a stale ID without throwing.
        probe_.FreeRetained(freed);
        const unsigned long pixmaps[] = {0, first, second, freed};
        for (const auto& [property, holds] : {std::pair(kRootPixmap, c.rootProperty),
                                              std::pair(kEsetrootPixmap, c.esetrootProperty)}) {
            if (holds == kNothing) {
                probe_.DeleteProperty(property);
            } else {
                probe_.SetPropertyPixmap(property, pixmaps[holds]);
            }
        }

        const RgbPicture picture = testing::Pattern(3, 4, 50);
        ASSERT_NO_THROW(Install(SavePicture("wallpaper.bmp", picture)));

        // In the case "only _XROOTPMAP_ID names it" the root property holds pixmaps[1], the other
        // is deleted and firstFreed is false, so first must still exist.
        EXPECT_EQ(Exists(first), !c.firstFreed);
        EXPECT_TRUE(Exists(second));
        AnnouncedPixmap();
        EXPECT_EQ(probe_.TilingMismatch(picture), "");
        // What the install did not free is released here; the check keeps first from being freed
        // twice.
        for (unsigned long left : {first, second}) {
            if (Exists(left)) {
                probe_.FreeRetained(left);
            }
        }
    }
}

TEST_F(X11WallpaperInstallerTest, APictureItCannotUseLeavesTheWallpaperAlone) {
    const RgbPicture shown = testing::Pattern(5, 3, 0);
    Install(SavePicture("shown.bmp", shown));
    const unsigned long pixmap = AnnouncedPixmap();

    struct Case {
        std::string what;
        std::string path;
    };
    // Text that begins with BM has the BMP signature but no valid header after it, so a look at
    // the first two bytes is not enough to refuse it.
    const Case cases[] = {
        {"missing file", folder_.Path("missing.bmp")},
        {"not a picture", folder_.Write("text.bmp", "BM but nothing after it")},
        {"wider than X allows", SavePicture("wide.bmp", testing::Pattern(32768, 1, 0))},
        {"higher than X allows", SavePicture("high.bmp", testing::Pattern(1, 32768, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Install(c.path);
            ADD_FAILURE() << "installed";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + c.path + "\""), std::string::npos)
                << error.what();
        }
        // The same ID as before the attempt shows that the old pixmap was neither freed nor
        // replaced.
        EXPECT_EQ(AnnouncedPixmap(), pixmap);
        EXPECT_EQ(probe_.TilingMismatch(shown), "");
    }
}

} // namespace
} // namespace ternak::platform
