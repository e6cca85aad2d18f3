// Nor through a header of the seam that it includes.
// Refused: (seam header) includes "platform/host/host_files.h"
#pragma once
#include "platform/host/host_files.h"
