// The file layer above the platforms' file calls (host/host_files.h): file
// number 1, the 512-byte write buffer, CR LF, the lines of the list file,
// closing, and the report of every failure at the caller's position.
#include "platform/files.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/dos_path.h"
#include "core/failure.h"
#include "core/line_reader.h"
#include "platform/host/host_files.h"

namespace {

constexpr std::size_t kWriteBufferSize = 512;

// File number 1: the program never has two files open at a time.
struct OpenFile {
  OwnedHostFile host;  // the host's file behind it
  bool writing = false;
  std::optional<LineReader> reader;
  std::string unwritten;
  // Where the running read was called, for a failure inside the reader.
  CallSite call_site;
};

OpenFile g_file;

void Forget() {
  g_file.reader.reset();
  g_file.unwritten.clear();
  g_file.writing = false;
}

std::size_t ReadSome(char* buffer, std::size_t size) {
  const HostResult<std::size_t> got =
      ReadHostFile(g_file.host.get(), buffer, size);
  if (got.failure) ReportRunTimeError(*got.failure, g_file.call_site);
  return got.value;
}

// Writes |bytes| whole. A write that fails closes the file before the
// report, so nothing touches it again; one that takes nothing means a full
// disk.
void WriteAll(std::string_view bytes, CallSite at) {
  while (!bytes.empty()) {
    const HostResult<std::size_t> written =
        WriteHostFile(g_file.host.get(), bytes);
    if (!written.failure && written.value > 0) {
      bytes.remove_prefix(written.value);
      continue;
    }
    const Failure failure = written.failure.value_or(Failure::kDiskFull);
    g_file.host.Close();
    Forget();
    ReportRunTimeError(failure, at);
  }
}

// Writes the whole 512-byte blocks of the buffer, or with |all| everything.
void WriteOut(bool all, CallSite at) {
  std::string& unwritten = g_file.unwritten;
  const std::size_t count =
      all ? unwritten.size()
          : unwritten.size() - unwritten.size() % kWriteBufferSize;
  if (count == 0) return;
  WriteAll(std::string_view(unwritten).substr(0, count), at);
  unwritten.erase(0, count);
}

}  // namespace

void OpenForReading(const Text& name, CallSite at) {
  CloseAllFiles();
  const HostResult<HostFile> opened = OpenHostFileForReading(name);
  if (opened.failure) ReportRunTimeError(*opened.failure, at);
  g_file.host.Reset(opened.value);
  g_file.reader.emplace(
      [](char* buffer, std::size_t size) { return ReadSome(buffer, size); });
}

bool AtEndOfFile(CallSite at) {
  if (!g_file.reader) return true;
  g_file.call_site = at;
  return g_file.reader->AtEnd();
}

Text ReadTextLine(CallSite at) {
  if (!g_file.reader) return {};
  g_file.call_site = at;
  std::optional<Text> line = g_file.reader->ReadLine();
  if (!line) ReportRunTimeError(Failure::kIllegalFunctionCall, at);
  return std::move(*line);
}

std::optional<Text> ReadTextLineOrLength(std::size_t& length, CallSite at) {
  length = 0;
  if (!g_file.reader) return Text();
  g_file.call_site = at;
  return g_file.reader->ReadLine(&length);
}

void OpenForWriting(const Text& name, CallSite at) {
  CloseAllFiles();
  if (!IsValidFileName(name)) ReportRunTimeError(Failure::kBadFileName, at);
  const HostResult<HostFile> opened = OpenHostFileForWriting(name);
  if (opened.failure) ReportRunTimeError(*opened.failure, at);
  g_file.host.Reset(opened.value);
  g_file.writing = true;
}

void WriteTextLine(const Text& line, CallSite at) {
  if (!g_file.writing) return;
  g_file.unwritten += line;
  g_file.unwritten += "\r\n";
  WriteOut(/*all=*/false, at);
}

void CloseFile(CallSite at) {
  if (!g_file.host.is_open()) return;
  if (g_file.writing) WriteOut(/*all=*/true, at);
  Forget();
  if (const std::optional<Failure> failure = g_file.host.Close()) {
    ReportRunTimeError(*failure, at);
  }
}

void DeleteFile(const Text& name, CallSite at) {
  if (const std::optional<Failure> failure = DeleteHostFile(name)) {
    ReportRunTimeError(*failure, at);
  }
}

void CloseAllFiles() {
  if (g_file.writing && g_file.host.is_open()) {
    std::string_view rest = g_file.unwritten;
    while (!rest.empty()) {
      const HostResult<std::size_t> written =
          WriteHostFile(g_file.host.get(), rest);
      if (written.failure || written.value == 0) break;
      rest.remove_prefix(written.value);
    }
  }
  Forget();
  g_file.host.Close();
}
