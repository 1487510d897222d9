# Runs the generator on a source folder that fails and checks that it says why and where,
# exits non-zero and leaves the output folder empty.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${TOOL} ${SOURCE} ${OUT}
    RESULT_VARIABLE result ERROR_VARIABLE message OUTPUT_QUIET)
if(result EQUAL 0)
    message(FATAL_ERROR "the generator succeeded on ${SOURCE}")
endif()
if(NOT message MATCHES "^make_ingredients: .*${EXPECT}")
    message(FATAL_ERROR "unexpected message: ${message}")
endif()
file(GLOB left ${OUT}/*)
if(left)
    message(FATAL_ERROR "the generator left files behind: ${left}")
endif()
