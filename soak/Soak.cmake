# The soak program (scripts/soak): the game engine, the automation script runner, and the
# invariants it checks in every frame.
add_executable(soak ${CMAKE_CURRENT_LIST_DIR}/SoakMain.cpp ${CMAKE_CURRENT_LIST_DIR}/Invariants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RandomPlay.cpp ${CMAKE_CURRENT_LIST_DIR}/MissionPlay.cpp)
target_link_libraries(soak PRIVATE script_runner)
