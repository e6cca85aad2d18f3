// A fresh directory for one test: made private (mkdtemp) under the system's
// temporary directory and removed with all it holds when the object goes,
// so tests that CTest runs side by side never meet in one.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

class TemporaryDirectory {
 public:
  // Makes the directory; its name begins with |prefix|. Throws
  // std::filesystem::filesystem_error when it cannot, which fails the test.
  explicit TemporaryDirectory(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / prefix).string();
    pattern += ".XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::filesystem::filesystem_error(
          "mkdtemp", pattern, std::error_code(errno, std::generic_category()));
    }
    // The physical path: the tests compare it with what the program finds.
    path_ = std::filesystem::canonical(pattern);
  }
  ~TemporaryDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    if (error)
      ADD_FAILURE() << "cannot remove " << path_ << ": " << error.message();
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  // The directory's path, without a symbolic link in it.
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
