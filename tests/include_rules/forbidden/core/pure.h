// A core header that reaches into the platform: the check must fail.
#pragma once
#include "platform/terminal.h"
