#include "control/options.h"

#include "core/cp437.h"
#include "core/encoding.h"

namespace {

// The usage as a speaker or an organiser reads it, in UTF-8 as written here.
constexpr char kUsage[] =
    "Aufruf: folienreihe [--check | --help | --version]\n"
    "\n"
    "Folienreihenschaltwerk wählt und startet Präsentationen mit den Tasten\n"
    "eines Funk-Präsentators. Es liest inhalt.txt im aktuellen Verzeichnis:\n"
    "je Zeile eine Befehlszeile, höchstens 20 Zeilen, jede mit CR LF beendet.\n"
    "%PWD% in einer Zeile steht für das Verzeichnis, in dem es gestartet wurde.\n"
    "\n"
    "Tasten:\n"
    "  Bild ab (Page Down)   nächster Eintrag\n"
    "  Bild auf (Page Up)    voriger Eintrag\n"
    "  .                     Eintrag starten, danach ist der nächste gewählt\n"
    "  F5 oder Esc           \"Beenden?\": . beendet, F5 oder Esc kehrt zurück\n"
    "\n"
    "Die Stapeldatei ~zeig_pr.bat und die Ausgaben des Befehls, ~OUT.TXT und\n"
    "~ERR.TXT, liegen im Verzeichnis, das TEMP nennt. Unter Linux ohne TEMP:\n"
    "$XDG_RUNTIME_DIR/folienreihe, sonst ~/.cache/folienreihe.\n"
    "\n"
    "Optionen:\n"
    "  --check       inhalt.txt prüfen, ohne etwas zu starten: eine Zeile je\n"
    "                Eintrag; Status 0, wenn alles in Ordnung ist, sonst 1\n"
    "  -h, --help    diese Hilfe zeigen\n"
    "  --version     Name und Version zeigen\n";

constexpr char kProgramName[] = "folienreihe";

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
  bool help = false;
  bool version = false;
  bool check = false;
  for (const std::string_view argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--check") {
      check = true;
    } else {
      return {Request::kRefused, Text(argument)};
    }
  }
  if (help) return {Request::kHelp, {}};
  if (version) return {Request::kVersion, {}};
  if (check) return {Request::kCheck, {}};
  return {};
}

Text UsageText() { return Cp437(kUsage); }

Text VersionText() {
  return Text(kProgramName) + " (Folienreihenschaltwerk) " +
         FOLIENREIHE_VERSION + "\n";
}

Text RefusalText(std::string_view argument) {
  const Text kind = argument.starts_with('-') ? Cp437("unbekannte Option")
                                              : Cp437("unbekanntes Argument");
  return Text(kProgramName) + ": " + kind + " '" + ShownText(Text(argument)) +
         "'; " + Cp437("Hilfe mit: folienreihe --help") + "\n";
}
