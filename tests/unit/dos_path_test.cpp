/*
 * Checks how HostPathOf turns a DOS path into a host path: backslashes become slashes, drive Z is
 * dropped in either case, and other drive letters give no path. Just a single letter before the
 * colon is a drive, so 1: and Zeta: stay.
 */
#include "core/dos_path.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

struct PathCase {
  const char* dos;
  // Without a value there is no host path, whereas an empty string is a result, as for a bare Z:.
  std::optional<std::string> host;
};

class HostPathOfTest : public testing::TestWithParam<PathCase> {};

TEST_P(HostPathOfTest, MapsToHostPath) {
  EXPECT_EQ(HostPathOf(GetParam().dos), GetParam().host) << GetParam().dos;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, HostPathOfTest,
    testing::Values(
        PathCase{"inhalt.txt", "inhalt.txt"},
        PathCase{"Z:\\home\\anna\\talks", "/home/anna/talks"},
        PathCase{"z:\\tmp\\~zeig_pr.bat", "/tmp/~zeig_pr.bat"},
        PathCase{"Z:/tmp/a\\b", "/tmp/a/b"},
        PathCase{"\\~OUT.TXT", "/~OUT.TXT"},
        PathCase{"/tmp/x", "/tmp/x"},
        PathCase{"Z:", ""},
        PathCase{"Z:Datei.TXT", "Datei.TXT"},
        PathCase{"sub\\Datei.TXT", "sub/Datei.TXT"},
        PathCase{"a b \\Vortr\x84" "ge", "a b /Vortr\x84" "ge"},
        PathCase{"..\\x", "../x"},
        PathCase{"C:\\x", std::nullopt},
        PathCase{"c:x", std::nullopt},
        PathCase{"Y:\\", std::nullopt},
        PathCase{"1:\\x", "1:/x"},
        PathCase{"Zeta:\\x", "Zeta:/x"},
        PathCase{"", ""}));
// clang-format on

}  // namespace
