// The file calls that each platform gives the file layer (files.cpp), one
// host operation each. The file layer holds the policy both platforms
// share: file number 1, the 512-byte write buffer, CR LF, reading lines,
// closing and reporting. A call that fails returns the failure number its
// OS error means, chosen in one place per platform (its table of errors:
// file_errors_posix.cpp, file_errors_windows.cpp); nothing is reported here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "core/failure.h"
#include "core/text.h"

// A file that the host has open for the program: a descriptor on POSIX, a
// handle on Windows, as a number.
using HostFile = std::intptr_t;

// What a call gives: its value, or the failure of its OS error.
template <typename Value>
struct HostResult {
  Value value{};
  std::optional<Failure> failure;
};

// Opens the existing file |name| (a DOS path) for reading. What cannot end
// (a FIFO, a device, a socket) is refused with 75.
HostResult<HostFile> OpenHostFileForReading(const Text& name);

// Creates |name| (a valid DOS file name) or opens it when it is there, and
// empties it, without following a link. Only a plain file of the user's own
// with no second name is taken; anything else is refused with 75 and left
// as it is.
HostResult<HostFile> OpenHostFileForWriting(const Text& name);

// Opens |name| (a valid DOS file name) as OpenHostFileForWriting does, but
// shared with the other processes that open it, and takes an exclusive lock
// on it without waiting; the system releases the lock when the file is
// closed or its process ends, however it ends. Nothing (and no failure)
// when another process holds the lock.
HostResult<std::optional<HostFile>> OpenLockedHostFile(const Text& name);

// Reads up to |size| bytes into |buffer|: how many, 0 at the end.
HostResult<std::size_t> ReadHostFile(HostFile file, char* buffer,
                                     std::size_t size);

// Writes a first part of |bytes|, at least one byte unless the device
// takes none: how many.
HostResult<std::size_t> WriteHostFile(HostFile file, std::string_view bytes);

// Closes |file|; it is closed even when that fails.
std::optional<Failure> CloseHostFile(HostFile file);

// Removes the file |name| (a DOS path).
std::optional<Failure> DeleteHostFile(const Text& name);

// A host file that the program owns: closed when its owner goes.
class OwnedHostFile {
 public:
  OwnedHostFile() = default;
  explicit OwnedHostFile(HostFile file) : file_(file) {}
  OwnedHostFile(OwnedHostFile&& other) noexcept
      : file_(std::exchange(other.file_, std::nullopt)) {}
  OwnedHostFile& operator=(OwnedHostFile&&) = delete;
  OwnedHostFile(const OwnedHostFile&) = delete;
  OwnedHostFile& operator=(const OwnedHostFile&) = delete;
  ~OwnedHostFile() { Close(); }

  HostFile get() const { return *file_; }
  bool is_open() const { return file_.has_value(); }

  // Closes the file held and takes |file| instead.
  void Reset(HostFile file) {
    Close();
    file_ = file;
  }

  // Closes the file; the failure of a failed close.
  std::optional<Failure> Close() {
    if (!file_) return std::nullopt;
    return CloseHostFile(*std::exchange(file_, std::nullopt));
  }

 private:
  std::optional<HostFile> file_;
};
