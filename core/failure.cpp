#include "core/failure.h"

#include <array>
#include <cstddef>
#include <string>

#include "core/cp437.h"

namespace {

struct MessageRow {
  Failure failure;
  const char* utf8;
};

constexpr std::array<MessageRow, 17> kMessages = {{
    {Failure::kIllegalFunctionCall, "Unzulässiger Funktionsaufruf"},
    {Failure::kOutOfMemory, "Speicherkapazität reicht nicht aus"},
    {Failure::kOutOfTextSpace, "Platz für Zeichenkette nicht ausreichend"},
    {Failure::kDeviceTimeout, "Laufzeitfehler am Gerät"},
    {Failure::kDeviceFault, "Gerätefehler"},
    {Failure::kOutOfPaper, "Papier zu Ende"},
    {Failure::kFileNotFound, "Datei nicht gefunden"},
    {Failure::kDeviceIoError, "Geräte-E/A-Fehler"},
    {Failure::kDiskFull, "Diskette/Festplatte voll"},
    {Failure::kBadFileName, "Unzulässiger Dateiname"},
    {Failure::kTooManyFiles, "Zu viele Dateien"},
    {Failure::kDeviceUnavailable, "Gerät nicht verfügbar"},
    {Failure::kPermissionDenied, "Zugriff nicht gestattet"},
    {Failure::kDiskNotReady, "Diskette nicht bereit"},
    {Failure::kMediumError, "Datenträgerfehler"},
    {Failure::kPathFileAccessError, "Pfad-/Datei-Zugriffsfehler"},
    {Failure::kPathNotFound, "Pfad nicht gefunden"},
}};

constexpr char kModuleName[] = "FO_LOTS ";  // a fixed field of eight

// The file name without its directories: the same source file gets the
// same number wherever the build tree lies.
constexpr std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// FNV-1a, folded to 16 bits.
constexpr std::uint16_t HashOf(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619u;
  }
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

void AppendHex4(Text& text, std::uint16_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) {
    text.push_back(kDigits[(value >> shift) & 0xF]);
  }
}

}  // namespace

Text FailureMessage(Failure failure) {
  for (const MessageRow& row : kMessages) {
    if (row.failure == failure) return Cp437(row.utf8);
  }
  // No operation of the program fails with another number.
  return "Fehler " + std::to_string(static_cast<int>(failure));
}

CodePosition PositionOf(const std::source_location& at) {
  return CodePosition{.segment = HashOf(BaseName(at.file_name())),
                      .offset = static_cast<std::uint16_t>(at.line())};
}

Text FormatReport(Failure failure, CodePosition position) {
  Text report = "\r\n";
  report += FailureMessage(failure);
  report += " in ";
  report += "Modul ";
  report += kModuleName;
  report += " an Adresse ";
  AppendHex4(report, position.segment);
  report += ':';
  AppendHex4(report, position.offset);
  report += "\r\n";
  return report;
}
