// Plain text as each platform writes it, for plain_text.cpp, which keeps
// what was lost.
#pragma once

#include "core/text.h"
#include "platform/plain_text.h"

// Writes |text| to |stream| as WritePlainText describes; kNone when all of
// it was written.
LostOutput WriteHostPlainText(PlainStream stream, const Text& text);
