// A source of the core in no list: it would never build.
// Refused: missing from core_sources in cmake/sources.cmake
