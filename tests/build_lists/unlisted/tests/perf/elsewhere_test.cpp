// A test in a folder that no build list takes.
// Refused: no build list takes a source of this folder
