// nor its headers.
// Refused: (host) includes the OS header <sys/time.h>
#pragma once
#include <sys/time.h>
