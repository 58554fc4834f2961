#pragma once

namespace ternak {

// Tells libical where its zone files are, where the program ships them, before its first look
// into them: it reads the list of zones once and keeps what it found.
void FindZoneFiles();

} // namespace ternak
