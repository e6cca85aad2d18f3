// Listed, but not where its folder's sources are.
// Refused: missing from posix_sources in cmake/sources.cmake
