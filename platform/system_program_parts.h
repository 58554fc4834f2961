#pragma once

#include "composer/canvas.h"
#include "composer/picture_decoder.h"
#include "composer/wallpaper_installer.h"
#include "program/program_environment.h"

#include <memory>
#include <string>

namespace ternak::platform {

// What this system lends the window program: the wallpaper installer for the desktop it runs on,
// the system's painter and decoders, and the environment that points at them with the folder's
// files, the user's date format and the clocks. The window adds the screen. Make it after the
// toolkit's application object and keep it for as long as the program runs.
class SystemProgramParts {
public:
    SystemProgramParts();

    program::ProgramEnvironment Environment(const std::string& appDir) const;

private:
    std::unique_ptr<WallpaperInstaller> installer_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<PictureDecoder> decoder_;
};

} // namespace ternak::platform
