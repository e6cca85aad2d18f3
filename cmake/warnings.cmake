# The project's warnings, for its own targets only: each links
# folienreihe_warnings PRIVATE, so outside code (GoogleTest built from its
# sources, for one) is built as its authors build it. Warnings are errors
# only when asked (./run-tests asks): a compiler newer than ours may warn
# where ours does not, and a user's build should not fail for it.
include_guard(GLOBAL)

option(FOLIENREIHE_WERROR "Treat the compiler's warnings as errors" OFF)

add_library(folienreihe_warnings INTERFACE)
target_compile_options(folienreihe_warnings INTERFACE
  -Wall -Wextra -Wpedantic $<$<BOOL:${FOLIENREIHE_WERROR}>:-Werror>)
