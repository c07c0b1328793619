# cmake -DPROGRAM=FILE -DNEEDS=NAME -DLACKS=NAME -P linked_libraries.cmake: fails unless the
# program's dynamic section names a library matching NEEDS (so that the check reads real
# dependencies) and none matching LACKS.
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf cannot read ${PROGRAM}")
endif()
if(NOT dynamic MATCHES "NEEDED[^\n]*${NEEDS}")
  message(FATAL_ERROR "${PROGRAM} does not link ${NEEDS}:\n${dynamic}")
endif()
if(dynamic MATCHES "NEEDED[^\n]*${LACKS}")
  message(FATAL_ERROR "${PROGRAM} links ${LACKS}:\n${dynamic}")
endif()
message(STATUS "${PROGRAM} links ${NEEDS} and no ${LACKS}")
