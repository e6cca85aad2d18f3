# The lists of a small tree whose sources are missing from them.
set(core_sources
  platform/posix/in_the_core_list_posix.cpp
)
set(fuzz_targets
  listed
)
