// A directory of one test case's own below the current one (the prefix's
// TEMP may name anything): CTest runs the cases side by side.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline std::filesystem::path MakeTestDirectory(const std::string& prefix) {
  std::filesystem::path directory =
      std::filesystem::current_path() /
      (prefix + "-" +
       testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(directory);
  return directory;
}
