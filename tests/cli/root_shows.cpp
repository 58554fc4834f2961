// root_shows PICTURE [FROM_ROW]: exits 0 when the X root window shows PICTURE tiled from its
// top-left corner (from row FROM_ROW down, below a panel) and names it as the wallpaper pixmap;
// prints what differs and exits 1 otherwise.

#include "platform/desktop/picture_file.h"
#include "platform/desktop/root_window_probe.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: root_shows PICTURE [FROM_ROW]\n";
        return 2;
    }
    const ternak::testing::RootWindowProbe probe;
    if (!probe.Connected()) {
        std::cerr << "no X display\n";
        return 1;
    }
    const unsigned long pixmap = probe.PropertyPixmap("_XROOTPMAP_ID");
    if (pixmap == 0 || pixmap != probe.PropertyPixmap("ESETROOT_PMAP_ID")) {
        std::cerr << "the root window names no wallpaper pixmap\n";
        return 1;
    }
    const std::string mismatch = probe.TilingMismatch(ternak::platform::ReadPictureFile(argv[1]),
                                                      argc == 3 ? std::atoi(argv[2]) : 0);
    if (!mismatch.empty()) {
        std::cerr << mismatch << '\n';
        return 1;
    }
    return 0;
}
