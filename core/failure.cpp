#include "core/failure.h"

#include <cstddef>
#include <string>

#include "core/cp437.h"

namespace {

// The message in UTF-8, or nullptr for a number the program never fails
// with. A switch without default: -Wswitch names a failure without its
// message.
const char* Utf8Message(Failure failure) {
  switch (failure) {
    case Failure::kIllegalFunctionCall:
      return "Unzulässiger Funktionsaufruf";
    case Failure::kOutOfMemory:
      return "Speicherkapazität reicht nicht aus";
    case Failure::kOutOfTextSpace:
      return "Platz für Zeichenkette nicht ausreichend";
    case Failure::kDeviceTimeout:
      return "Laufzeitfehler am Gerät";
    case Failure::kDeviceFault:
      return "Gerätefehler";
    case Failure::kOutOfPaper:
      return "Papier zu Ende";
    case Failure::kFileNotFound:
      return "Datei nicht gefunden";
    case Failure::kDeviceIoError:
      return "Geräte-E/A-Fehler";
    case Failure::kDiskFull:
      return "Diskette/Festplatte voll";
    case Failure::kBadFileName:
      return "Unzulässiger Dateiname";
    case Failure::kTooManyFiles:
      return "Zu viele Dateien";
    case Failure::kDeviceUnavailable:
      return "Gerät nicht verfügbar";
    case Failure::kPermissionDenied:
      return "Zugriff nicht gestattet";
    case Failure::kDiskNotReady:
      return "Diskette nicht bereit";
    case Failure::kMediumError:
      return "Datenträgerfehler";
    case Failure::kPathFileAccessError:
      return "Pfad-/Datei-Zugriffsfehler";
    case Failure::kPathNotFound:
      return "Pfad nicht gefunden";
  }
  return nullptr;
}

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
  if (const char* utf8 = Utf8Message(failure)) return Cp437(utf8);
  // No operation of the program fails with another number.
  return "Fehler " + std::to_string(static_cast<int>(failure));
}

CodePosition PositionOf(const std::source_location& at) {
  return PositionOf(at.file_name(), at.line());
}

CodePosition PositionOf(std::string_view file_name, std::uint_least32_t line) {
  return CodePosition{.segment = HashOf(BaseName(file_name)),
                      .offset = static_cast<std::uint16_t>(line)};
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
