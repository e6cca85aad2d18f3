// A primitive defined beside its header instead of in a platform's folder:
// neither build would take it.
// Refused: no build list takes a source of this folder
