# Included by the test suite: each fuzz target built with the game's own compiler and a plain
# main that replays the target's committed seeds and regression inputs (fuzz/corpus/NAME,
# fuzz/regressions/NAME). Inputs under fuzz/known/ wait for a fix and are not replayed.
include(${CMAKE_CURRENT_LIST_DIR}/Targets.cmake)
# The automation script runner outside the executable, for the replays, the soak and the tests
# that play scripts in-process.
add_library(script_runner STATIC ${SCRIPT_RUNNER_SOURCES})
target_include_directories(script_runner PUBLIC ${CMAKE_SOURCE_DIR}/apps/cardrive)
target_link_libraries(script_runner PUBLIC game)
add_library(fuzz_replay_support STATIC ${CMAKE_CURRENT_LIST_DIR}/FuzzSupport.cpp)
target_include_directories(fuzz_replay_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(fuzz_replay_support PUBLIC CARDRIVE_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
target_link_libraries(fuzz_replay_support PUBLIC script_runner)
foreach(target ${FUZZ_TARGETS})
  add_executable(fuzz_replay_${target} ${FUZZ_SOURCE_${target}} ${CMAKE_CURRENT_LIST_DIR}/ReplayMain.cpp)
  target_compile_definitions(fuzz_replay_${target} PRIVATE ${FUZZ_DEFINES_${target}})
  target_link_libraries(fuzz_replay_${target} PRIVATE fuzz_replay_support)
  add_test(NAME fuzz.${target} COMMAND fuzz_replay_${target}
    ${CMAKE_CURRENT_LIST_DIR}/corpus/${target} ${CMAKE_CURRENT_LIST_DIR}/regressions/${target})
endforeach()
