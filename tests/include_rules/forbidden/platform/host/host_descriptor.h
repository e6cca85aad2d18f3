// A primitive is declared for both platforms: it names neither's files
// Refused: (host) includes "platform/posix/descriptor_posix.h"
#pragma once
#include "platform/posix/descriptor_posix.h"
