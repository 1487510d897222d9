# zeba_add_gtest(<name> [AUTOMOC] [ONE_PROCESS] SOURCES <files...> LIBS <targets...>)
#   A GoogleTest executable, registered with CTest test by test; AUTOMOC for one whose
#   sources declare Qt objects; ONE_PROCESS registers it as one test, for tests that share a
#   costly fixture that each process would otherwise build again.
# zeba_add_qtest(<name> SOURCES <files...> LIBS <targets...>)
#   A Qt Test executable, run on the offscreen platform so no display is needed.
# zeba_add_test_program(<name> [AUTOMOC] SOURCES <files...> LIBS <targets...>)
#   A program that tests run, built as test code but registered by the caller: one that runs
#   several times in different environments, or a helper that a test starts.
include(GoogleTest)

# A test's own code needs neither optimisation nor the sanitizers' instrumentation: the code
# under test is built with both, and the sanitizer runtime is linked in all the same. This
# keeps the test command within its time on a small machine.
function(zeba_test_code_options name)
    target_compile_options(${name} PRIVATE -O0)
    if(ZEBA_SANITIZE)
        target_compile_options(${name} PRIVATE -fno-sanitize=all)
    endif()
endfunction()

function(zeba_add_test_program name)
    cmake_parse_arguments(ARG "AUTOMOC" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    zeba_test_code_options(${name})
    set_property(GLOBAL APPEND PROPERTY ZEBA_TEST_TARGETS ${name})
    # Logic tests declare no Qt objects; skipping the scan for them saves a step per target.
    if(NOT ARG_AUTOMOC)
        set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    endif()
endfunction()

# zeba_test_label(<program> <var>)
#   "window" for a test program that reaches Qt's widgets, else "core"; the sanitizer pass
#   may leave the window tests out (ZEBA_WINDOW_FREE_ONLY).
function(zeba_test_label program var)
    zeba_link_closure(${program} reached paths)
    if(Qt6::Widgets IN_LIST reached)
        set(${var} window PARENT_SCOPE)
    else()
        set(${var} core PARENT_SCOPE)
    endif()
endfunction()

function(zeba_add_gtest name)
    cmake_parse_arguments(ARG "AUTOMOC;ONE_PROCESS" "" "SOURCES;LIBS" ${ARGN})
    set(automoc)
    if(ARG_AUTOMOC)
        set(automoc AUTOMOC)
    endif()
    zeba_add_test_program(${name} ${automoc} SOURCES ${ARG_SOURCES}
        LIBS ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    set_property(GLOBAL APPEND PROPERTY ZEBA_GTEST_PROGRAMS ${name})
    zeba_test_label(${name} label)
    if(ARG_ONE_PROCESS)
        add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            LABELS ${label})
        return()
    endif()
    gtest_discover_tests(${name}
        TEST_PREFIX "${name}."
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${label}
        DISCOVERY_TIMEOUT 60)
endfunction()

function(zeba_add_qtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    zeba_add_test_program(${name} AUTOMOC SOURCES ${ARG_SOURCES}
        LIBS ${ARG_LIBS} Qt6::Test Qt6::Widgets)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        LABELS window)
    set_property(GLOBAL APPEND PROPERTY ZEBA_QTEST_PROGRAMS ${name})
endfunction()

# zeba_share_test_headers()
#   Called once every test program is declared. Parsing the test framework and Qt's widget
#   headers is much of the cost of building a test, so they are precompiled once and every
#   test program reuses them: a GoogleTest program that reaches Qt's widgets the framework and
#   the widgets, one that does not the framework alone, a Qt Test program the widgets alone.
#   A precompiled header serves only programs built with its definitions and code options, so
#   each program takes the Qt module of its set directly.
function(zeba_share_test_headers)
    set(standard <algorithm> <cstdint> <cstring> <filesystem> <fstream> <functional> <map>
        <memory> <set> <sstream> <string> <vector>)
    set(framework <gmock/gmock.h> <gtest/gtest.h>)
    set(host_source ${CMAKE_SOURCE_DIR}/tests/support/shared_headers.cpp)
    # Not Qt Test: its headers read the test's own build folder, which each program defines.
    set(hosts zeba_test_headers zeba_window_test_headers zeba_qt_test_headers)
    set(modules Qt6::Core Qt6::Widgets Qt6::Widgets)
    foreach(host module IN ZIP_LISTS hosts modules)
        add_library(${host} STATIC ${host_source})
        target_link_libraries(${host} PRIVATE ${module})
        zeba_test_code_options(${host})
        set_target_properties(${host} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
        set_property(GLOBAL APPEND PROPERTY ZEBA_TEST_TARGETS ${host})
    endforeach()
    target_link_libraries(zeba_test_headers PRIVATE GTest::gtest GTest::gmock)
    target_link_libraries(zeba_window_test_headers PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(zeba_test_headers PRIVATE ${standard} ${framework})
    target_precompile_headers(zeba_window_test_headers PRIVATE ${standard} ${framework}
        <QtWidgets/QtWidgets>)
    target_precompile_headers(zeba_qt_test_headers PRIVATE ${standard} <QtWidgets/QtWidgets>)

    get_property(programs GLOBAL PROPERTY ZEBA_GTEST_PROGRAMS)
    foreach(program IN LISTS programs)
        zeba_link_closure(${program} reached paths)
        if(Qt6::Widgets IN_LIST reached)
            target_link_libraries(${program} PRIVATE Qt6::Widgets)
            target_precompile_headers(${program} REUSE_FROM zeba_window_test_headers)
        else()
            target_link_libraries(${program} PRIVATE Qt6::Core)
            target_precompile_headers(${program} REUSE_FROM zeba_test_headers)
        endif()
    endforeach()
    get_property(programs GLOBAL PROPERTY ZEBA_QTEST_PROGRAMS)
    foreach(program IN LISTS programs)
        target_precompile_headers(${program} REUSE_FROM zeba_qt_test_headers)
    endforeach()
endfunction()
