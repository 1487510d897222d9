# zeba_add_gtest(<name> [AUTOMOC] SOURCES <files...> LIBS <targets...>)
#   A GoogleTest executable, registered with CTest test by test; AUTOMOC for one whose
#   sources declare Qt objects.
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
    # Logic tests declare no Qt objects; skipping the scan for them saves a step per target.
    if(NOT ARG_AUTOMOC)
        set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    endif()
endfunction()

function(zeba_add_gtest name)
    cmake_parse_arguments(ARG "AUTOMOC" "" "SOURCES;LIBS" ${ARGN})
    set(automoc)
    if(ARG_AUTOMOC)
        set(automoc AUTOMOC)
    endif()
    zeba_add_test_program(${name} ${automoc} SOURCES ${ARG_SOURCES}
        LIBS ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}
        TEST_PREFIX "${name}."
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 60)
endfunction()

function(zeba_add_qtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    zeba_add_test_program(${name} AUTOMOC SOURCES ${ARG_SOURCES}
        LIBS ${ARG_LIBS} Qt6::Test Qt6::Widgets)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
