# The fuzz targets (tests/fuzz/<name>_fuzz.cpp, listed in cmake/sources.cmake),
# each linked with the core library alone. With FOLIENREIHE_FUZZ (clang) they
# are libFuzzer programs, which tests/fuzz/run fuzzes; with any other compiler
# a small main replays the inputs named on its command line. Either way CTest
# replays every kept input of each target, one test per input (label fuzz):
# the seeds in tests/fuzz/corpus/<name>/ and the inputs that once failed in
# tests/fuzz/regressions/<name>/. So a kept regression fails `ctest` in every
# build, and a new one is picked up at the next build.

# Most targets take their input apart with libFuzzer's FuzzedDataProvider.h,
# a header of clang's. Other compilers get a copy of it alone, not clang's
# include directory, whose own <stddef.h> and the like are not theirs.
set(fuzz_provider_dir "")
if(NOT CMAKE_CXX_COMPILER_ID MATCHES Clang)
  file(GLOB provider_candidates
    /usr/lib/llvm-*/lib/clang/*/include/fuzzer/FuzzedDataProvider.h)
  list(SORT provider_candidates COMPARE NATURAL ORDER DESCENDING)
  list(POP_FRONT provider_candidates provider_found)
  set(FOLIENREIHE_FUZZED_DATA_PROVIDER "${provider_found}" CACHE FILEPATH
      "libFuzzer's fuzzer/FuzzedDataProvider.h (clang; Debian: libclang-common-16-dev)")
  if(FOLIENREIHE_FUZZED_DATA_PROVIDER)
    set(fuzz_provider_dir ${CMAKE_BINARY_DIR}/fuzz_include)
    configure_file(${FOLIENREIHE_FUZZED_DATA_PROVIDER}
      ${fuzz_provider_dir}/fuzzer/FuzzedDataProvider.h COPYONLY)
  endif()
endif()

add_custom_target(fuzz_targets)
foreach(name IN LISTS fuzz_targets)
  set(source ${PROJECT_SOURCE_DIR}/tests/fuzz/${name}_fuzz.cpp)
  file(STRINGS ${source} provider_include REGEX "FuzzedDataProvider\\.h")
  if(provider_include AND NOT fuzz_provider_dir
     AND NOT CMAKE_CXX_COMPILER_ID MATCHES Clang)
    message(STATUS "No FuzzedDataProvider.h (FOLIENREIHE_FUZZED_DATA_PROVIDER): "
                   "the kept inputs of ${name} are not replayed")
    continue()
  endif()

  set(target ${name}_fuzz)
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE core folienreihe_warnings)
  if(FOLIENREIHE_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  endif()
  if(fuzz_provider_dir)
    target_include_directories(${target} SYSTEM PRIVATE ${fuzz_provider_dir})
  endif()
  if(WIN32)
    target_link_options(${target} PRIVATE -static)
  endif()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzz_targets ${target})

  foreach(kind corpus regressions)
    file(GLOB inputs LIST_DIRECTORIES false CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/tests/fuzz/${kind}/${name}/*)
    foreach(input IN LISTS inputs)
      get_filename_component(input_name ${input} NAME)
      set(test fuzz.${name}.${kind}.${input_name})
      add_test(NAME ${test} COMMAND ${target} ${input})
      set_tests_properties(${test} PROPERTIES LABELS fuzz TIMEOUT 60)
    endforeach()
  endforeach()
endforeach()
