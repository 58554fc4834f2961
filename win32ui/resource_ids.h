#pragma once

// The identifiers of the program's resources, shared by the resource script and the code.
#define TERNAK_PROGRAM_ICON 1
