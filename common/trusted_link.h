#pragma once

#include <filesystem>

namespace ternak {

// Whether a write of this program may follow the symbolic link at `link`. A link that another
// user planted in a folder that user may write could aim a write of ours (of root's above all)
// at any file this program may write: such a link is followed only when this program's user or
// root owns it. In a folder that only this program's user may write, every link is theirs to
// follow.
bool MayWriteThroughLink(const std::filesystem::path& link);

} // namespace ternak
