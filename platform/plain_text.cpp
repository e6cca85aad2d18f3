#include "platform/plain_text.h"

#include "platform/host/host_plain_text.h"

namespace {

// What became of each stream's texts, as a C stream keeps its error flag.
LostOutput& LostOn(PlainStream stream) {
  static LostOutput lost[2] = {LostOutput::kNone, LostOutput::kNone};
  return lost[stream == PlainStream::kOutput ? 0 : 1];
}

}  // namespace

void WritePlainText(PlainStream stream, const Text& text) {
  const LostOutput lost = WriteHostPlainText(stream, text);
  if (LostOn(stream) == LostOutput::kNone) LostOn(stream) = lost;
}

LostOutput PlainTextLost(PlainStream stream) { return LostOn(stream); }
