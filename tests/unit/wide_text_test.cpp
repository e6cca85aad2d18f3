#include "core/wide_text.h"

#include <gtest/gtest.h>

namespace {

TEST(WideText, Cp437BytesAndWideCharactersBothWays) {
  // clang-format off
  const Text bytes = "C:\\Vortr\x84ge\\Gr\x81\xe1" "e";
  // clang-format on
  const std::wstring wide = L"C:\\Vorträge\\Grüße";
  EXPECT_EQ(WideFromCp437(bytes), wide);
  EXPECT_EQ(Cp437FromWide(wide), bytes);
}

TEST(WideText, ControlBytesStayControlCharacters) {
  // clang-format off
  EXPECT_EQ(WideFromCp437("a\x01" "b"), L"a\x01" L"b");
  // clang-format on
}

TEST(WideText, CharacterMissingFromTheCodePageGivesNothing) {
  EXPECT_EQ(Cp437FromWide(L"Caf\u00e9 \u20ac"), std::nullopt);
  // A glyph that code page 437 shows for a control byte names no file.
  EXPECT_EQ(Cp437FromWide(L"\u263a"), std::nullopt);
}

TEST(WideText, ShownFormHasAQuestionMarkForEachMissingCharacter) {
  // clang-format off
  EXPECT_EQ(Cp437ShownFromWide(L"C:\\\u0141ukasz \u20ac\\Gr\u00fc\u00dfe"),
            "C:\\?ukasz ?\\Gr\x81\xe1" "e");
  // clang-format on
}

}  // namespace
