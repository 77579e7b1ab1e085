# The fuzz targets: name, source and the definitions that pick what the source reads. Shared by
# the libFuzzer build (fuzz/CMakeLists.txt) and the replay of every committed input in the test
# suite (tests/fuzz).
set(FUZZ_TARGETS content catalog script prefs)
# The automation script runner outside the executable, for both builds.
set(SCRIPT_RUNNER_SOURCES ${CMAKE_SOURCE_DIR}/apps/cardrive/ScriptTokens.cpp
  ${CMAKE_SOURCE_DIR}/apps/cardrive/ScriptRunner.cpp ${CMAKE_SOURCE_DIR}/apps/cardrive/ObjectPath.cpp
  ${CMAKE_SOURCE_DIR}/apps/cardrive/CarCommands.cpp ${CMAKE_SOURCE_DIR}/apps/cardrive/RaceTypeLog.cpp
  ${CMAKE_SOURCE_DIR}/apps/cardrive/BackKey.cpp ${CMAKE_SOURCE_DIR}/apps/cardrive/PlayLoop.cpp)
set(FUZZ_SOURCE_content ${CMAKE_CURRENT_LIST_DIR}/ContentFuzz.cpp)
set(FUZZ_DEFINES_content FUZZ_FILES_CONTENT)
set(FUZZ_SOURCE_catalog ${CMAKE_CURRENT_LIST_DIR}/ContentFuzz.cpp)
set(FUZZ_DEFINES_catalog FUZZ_FILES_CATALOG)
set(FUZZ_SOURCE_script ${CMAKE_CURRENT_LIST_DIR}/ScriptFuzz.cpp)
set(FUZZ_DEFINES_script "")
set(FUZZ_SOURCE_prefs ${CMAKE_CURRENT_LIST_DIR}/PrefsFuzz.cpp)
set(FUZZ_DEFINES_prefs "")
