// Named in the CMake file of the Wine tests: nothing planted.
