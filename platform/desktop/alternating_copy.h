#pragma once

#include <string>

namespace ternak::platform {

// Several desktops keep a wallpaper by its path and miss that the file behind the path was
// rewritten. This copies the picture to one of two hidden files beside it,
// "<dir>/.<name>.wallpaper-a.<ext>" and "...-b.<ext>", the one not written last time, and gives
// its path, so that every installation hands the desktop a path other than the one it shows. The
// picture file itself stays where it is. Raises FileError when the copy cannot be made.
std::string AlternatingCopy(const std::string& picturePath);

} // namespace ternak::platform
