// A core header that reaches into the platform: the check must fail.
// Refused: (core) includes "platform/terminal.h"
#pragma once
#include "platform/terminal.h"
