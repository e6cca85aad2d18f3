// A fuzz target whose name fuzz_targets lacks.
// Refused: unlisted is missing from fuzz_targets in cmake/sources.cmake
