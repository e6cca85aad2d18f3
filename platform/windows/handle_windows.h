// A Win32 handle that the program owns: closed when its owner goes; and the
// writing of all of some bytes to one.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { Close(); }

  HANDLE get() const { return handle_; }
  // Some calls give INVALID_HANDLE_VALUE for none, others a null handle.
  bool is_open() const {
    return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr;
  }

  // Closes the handle; the error of a failed close, else 0.
  DWORD Close() {
    if (!is_open()) return 0;
    const BOOL closed =
        CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    return closed ? 0 : GetLastError();
  }

  // Gives the handle up without closing it.
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Writes |bytes| whole to the file or pipe |handle|, as far as it takes
// them; false, with GetLastError() telling why, when it took not all.
inline bool WriteAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 16));
    if (!WriteFile(handle, bytes.data(), size, &written, nullptr)) {
      return false;
    }
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}
