// control/ never reaches the primitives beneath the seam's policy.
// Refused: (control) includes "platform/host/host_files.h"
#include "platform/host/host_files.h"
