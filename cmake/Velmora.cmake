# Shared helpers for the project's targets.

# Console engine program: plain C++, no Qt. Output lands in bin/ beside the others.
function(velmora_add_engine name)
    add_executable(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# One GoogleTest program per component. Extra arguments after LIBS are linked.
function(velmora_add_test name)
    cmake_parse_arguments(T "" "WORKING_DIRECTORY" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${T_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(NOT T_WORKING_DIRECTORY)
        set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${T_WORKING_DIRECTORY}
                         DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Benchmark program, run by ./bench.sh with the path of tests/data as its one argument.
function(velmora_add_benchmark name)
    add_executable(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Platform executable suffix for engine programs started by name (empty on Linux).
set(VELMORA_EXE_SUFFIX "${CMAKE_EXECUTABLE_SUFFIX}")
