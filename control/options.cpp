#include "control/options.h"

#include <string>

#include "core/cp437.h"

namespace {

// The usage as a speaker or an organiser reads it, in UTF-8 as written here;
// the names in braces stand for the platform's parts.
constexpr std::string_view kUsage =
    "Aufruf: folienreihe [--check | --help{or help} | --version]\n"
    "\n"
    "Folienreihenschaltwerk wählt und startet Präsentationen mit den Tasten\n"
    "eines Funk-Presenters. Es liest inhalt.txt im aktuellen Ordner: je Zeile\n"
    "eine Befehlszeile, höchstens 20 Zeilen, jede mit CR LF beendet. %PWD% in\n"
    "einer Zeile steht für den Ordner, in dem es gestartet wurde.\n"
    "\n"
    "Tasten:\n"
    "  Bild ab (Page Down)   nächster Eintrag\n"
    "  Bild auf (Page Up)    voriger Eintrag\n"
    "  .                     Eintrag starten, danach ist der nächste gewählt\n"
    "  F5 oder Esc           »Beenden?«: . beendet, F5 oder Esc kehrt zurück\n"
    "\n"
    "Die Stapeldatei ~zeig_pr.bat und die Ausgaben des Befehls, ~OUT.TXT und\n"
    "~ERR.TXT, liegen im Ordner, den TEMP nennt.\n"
    "{temp}"
    "\n"
    "Optionen:\n"
    "  --check       inhalt.txt prüfen, ohne etwas zu starten: eine Zeile je\n"
    "                Eintrag; Exit-Status 0, wenn alles in Ordnung ist, "
    "sonst 1\n"
    "  -h, --help    diese Hilfe zeigen{also help}\n"
    "  --version     Name, Version und Lizenz zeigen\n";

constexpr char kProgramName[] = "folienreihe";

// The same years and holder as LICENSE.
constexpr char kCopyright[] =
    "Copyright (C) 2009-2027 Projektteam Folienreihenschaltwerk\n";
constexpr char kLicence[] =
    "Lizenz: MIT <https://opensource.org/licenses/MIT>; ohne jede "
    "Gewährleistung.\n";

// |text| with every |name| replaced by |value|.
std::string Replaced(std::string text, std::string_view name,
                     std::string_view value) {
  for (std::size_t at = text.find(name); at != std::string::npos;
       at = text.find(name, at + value.size())) {
    text.replace(at, name.size(), value);
  }
  return text;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<Text>& arguments,
                             std::string_view platform_help) {
  bool help = false;
  bool version = false;
  bool check = false;
  bool options_ended = false;
  for (const Text& argument : arguments) {
    if (options_ended) return {Request::kRefused, argument, false};
    if (argument == "--help" || argument == "-h" ||
        (!platform_help.empty() && argument == platform_help)) {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--check") {
      check = true;
    } else if (argument == "--") {
      options_ended = true;
    } else {
      return {Request::kRefused, argument, argument.starts_with('-')};
    }
  }
  if (help) return {Request::kHelp, {}};
  if (version) return {Request::kVersion, {}};
  if (check) return {Request::kCheck, {}};
  return {};
}

Text UsageText(std::string_view platform_help,
               std::string_view unset_temp_lines) {
  const std::string help(platform_help);
  std::string usage = Replaced(std::string(kUsage), "{temp}", unset_temp_lines);
  usage = Replaced(usage, "{or help}", help.empty() ? "" : " | " + help);
  usage = Replaced(usage, "{also help}",
                   help.empty() ? "" : " (auch " + help + ")");
  return Cp437(usage);
}

Text VersionText() {
  return Text(kProgramName) + " (Folienreihenschaltwerk) " +
         FOLIENREIHE_VERSION + "\n" + kCopyright + Cp437(kLicence);
}

Text RefusalText(const CommandLine& command_line) {
  const Text kind = command_line.refused_option ? Cp437("unbekannte Option")
                                                : Cp437("unbekanntes Argument");
  return Text(kProgramName) + ": " + kind + " " + Quoted(command_line.refused) +
         " (" + Cp437("Hilfe: ") + Quoted("folienreihe --help") + ")\n";
}

Text LostOutputText(LostOutput lost) {
  const char* why = "Schreibfehler";
  switch (lost) {
    case LostOutput::kDiskFull:
      why = "Datenträger voll";
      break;
    case LostOutput::kClosed:
      why = "Ausgabe geschlossen";
      break;
    case LostOutput::kNone:
    case LostOutput::kWriteError:
      break;
  }
  return Text(kProgramName) + ": " +
         Cp437(std::string("Ausgabe nicht geschrieben: ") + why) + "\n";
}
