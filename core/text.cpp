/*
 * Checks the combined length before appending, so exactly 32767 bytes still pass.
 */
#include "core/text.h"

#include "core/failure.h"

void AppendText(Text& text, std::string_view piece, std::source_location at) {
  if (text.size() + piece.size() > kMaxTextLength) {
    ReportRunTimeError(Failure::kIllegalFunctionCall, at);
  }
  text.append(piece);
}
