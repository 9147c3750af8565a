# Shared helpers for the project's targets.

# Console engine program: plain C++, no Qt. Output lands in bin/ beside the others.
function(velmora_add_engine name)
    add_executable(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# A library of the program (util_dna, vx_impl/*): static, or shared with every symbol visible when
# VELMORA_SHARED_LIBS is on, as these libraries carry no export decoration.
function(velmora_add_library name)
    if(VELMORA_SHARED_LIBS)
        add_library(${name} SHARED ${ARGN})
        set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
    else()
        add_library(${name} STATIC ${ARGN})
    endif()
endfunction()

# One GoogleTest program per component. Extra arguments after LIBS are linked.
# RELEASE: the program loads libraries or starts programs, so what it checks depends on how the
# optimiser and the linker treated them; it gets the label "release" and a place in the target
# release_tests, and test.sh runs it in the Release build too, the build users run. Only programs
# that need none of the program's own libraries: those would double the price of test.sh.
function(velmora_add_test name)
    cmake_parse_arguments(T "RELEASE" "WORKING_DIRECTORY" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${T_LIBS})
    # Few tests declare QObjects of their own; for the others moc would scan and compile an empty unit.
    set(needs_moc OFF)
    foreach(source IN LISTS T_SOURCES)
        get_filename_component(path ${source} ABSOLUTE)
        file(READ ${path} text)
        if(text MATCHES "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc\"")
            set(needs_moc ON)
        endif()
    endforeach()
    set_target_properties(${name} PROPERTIES AUTOMOC ${needs_moc})
    if(VELMORA_SANITIZE)
        # Test code runs little of the time; the libraries it drives keep -O1. Still sanitized.
        target_compile_options(${name} PRIVATE -O0)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        # GCC 12 optimising takes the copy inside "text" + std::string for one that may overlap (its
        # bug 105651) and warns in the Release build of tests that put names together that way.
        target_compile_options(${name} PRIVATE -Wno-restrict)
    endif()
    # Batching would gain nothing on a program of one or two files, and it would make GCC take each
    # test's anonymous-namespace fixtures for header types (-Wsubobject-linkage).
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                             UNITY_BUILD OFF)
    if(NOT T_WORKING_DIRECTORY)
        set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    # One CTest test per program, running all its cases: a process per case started Qt and the
    # sanitizer runtime anew for each of nearly a thousand cases, and listing the cases ran every
    # program once more at build time. A failing case is named in the program's output.
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(T_RELEASE)
        set_tests_properties(${name} PROPERTIES LABELS release)
        add_dependencies(release_tests ${name})
    endif()
endfunction()

# Benchmark program, run by ./bench.sh with the path of tests/data as its one argument.
function(velmora_add_benchmark name)
    add_executable(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Platform executable suffix for engine programs started by name (empty on Linux).
set(VELMORA_EXE_SUFFIX "${CMAKE_EXECUTABLE_SUFFIX}")

# Analysis plug-in: builds SOURCES into the MODULE library <name>.vxp (no "lib" prefix) in its own
# folder of the install-like tree, plugins/<name>/ by default, and copies the engine programs
# (ENGINES, targets) and data files (DATA) it runs with beside it; they are refreshed whenever they
# change. The plug-in links the support library qlx_util and the open API; LIBS adds more.
# OUTPUT_DIRECTORY puts a test plug-in elsewhere, so that the program never finds it among its own.
function(velmora_add_plugin name)
    cmake_parse_arguments(P "" "OUTPUT_DIRECTORY" "SOURCES;LIBS;ENGINES;DATA" ${ARGN})
    if(NOT P_OUTPUT_DIRECTORY)
        set(P_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins/${name})
    endif()
    set(target qlx_${name})
    add_library(${target} MODULE ${P_SOURCES})
    target_link_libraries(${target} PRIVATE qlx_util vx_openapi ${P_LIBS})
    file(RELATIVE_PATH lib_from_plugin ${P_OUTPUT_DIRECTORY} ${CMAKE_BINARY_DIR}/lib)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${name} PREFIX "" SUFFIX ".vxp" UNITY_BUILD OFF
        LIBRARY_OUTPUT_DIRECTORY ${P_OUTPUT_DIRECTORY}
        INSTALL_RPATH "$ORIGIN/${lib_from_plugin}")

    set(copies)
    foreach(engine IN LISTS P_ENGINES)
        # OUTPUT takes no target-dependent generator expression, so the file name is built here.
        get_target_property(engine_name ${engine} OUTPUT_NAME)
        if(NOT engine_name)
            set(engine_name ${engine})
        endif()
        set(copy ${P_OUTPUT_DIRECTORY}/${engine_name}${CMAKE_EXECUTABLE_SUFFIX})
        add_custom_command(OUTPUT ${copy}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${P_OUTPUT_DIRECTORY}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${engine}> ${copy}
            DEPENDS ${engine} $<TARGET_FILE:${engine}>
            COMMENT "Placing engine ${engine} beside plug-in ${name}" VERBATIM)
        list(APPEND copies ${copy})
    endforeach()
    foreach(file IN LISTS P_DATA)
        get_filename_component(source ${file} ABSOLUTE)
        get_filename_component(file_name ${file} NAME)
        set(copy ${P_OUTPUT_DIRECTORY}/${file_name})
        add_custom_command(OUTPUT ${copy}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${copy}
            DEPENDS ${source}
            COMMENT "Placing ${file_name} beside plug-in ${name}" VERBATIM)
        list(APPEND copies ${copy})
    endforeach()
    if(copies)
        add_custom_target(${target}_files ALL DEPENDS ${copies})
        add_dependencies(${target} ${target}_files)
    endif()
endfunction()
