// A test of folienreihe.exe under Wine that its CMake file names only in a
// comment.
// Refused: named nowhere in tests/e2e/wine/CMakeLists.txt
