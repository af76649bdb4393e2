# zelm_add_test(NAME <target> LABEL <core|gui> [COMMAND_LINE] SOURCES <files...> LIBRARIES <targets...>)
# Builds one GoogleTest executable and registers each of its tests with CTest under the label.
# Only tests of the command line (COMMAND_LINE) depend on the zelm-shaft program and know its path
# (ZELM_CLI); the core tests build and run without it.
function(zelm_add_test)
  cmake_parse_arguments(ARG "COMMAND_LINE" "NAME;LABEL" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL core)
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${ARG_NAME} PRIVATE
    ZELM_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZELM_BINARY_DIR="${PROJECT_BINARY_DIR}"
    ZELM_DATA_DIR="${ZELM_DATA_DIR}")
  if(ARG_COMMAND_LINE)
    target_compile_definitions(${ARG_NAME} PRIVATE ZELM_CLI="$<TARGET_FILE:zelm-shaft>")
    add_dependencies(${ARG_NAME} zelm-shaft)
  endif()
  if(TARGET zelm_data)
    add_dependencies(${ARG_NAME} zelm_data)
  endif()
  gtest_discover_tests(${ARG_NAME}
    PROPERTIES LABELS ${ARG_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()

# zelm_add_layer_tests(<dir> [COMMAND_LINE] LIBRARIES <targets...>)
# One test executable <dir>_tests from tests/<dir>/*.cpp, label core.
function(zelm_add_layer_tests dir)
  cmake_parse_arguments(ARG "COMMAND_LINE" "" "LIBRARIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  set(command_line)
  if(ARG_COMMAND_LINE)
    set(command_line COMMAND_LINE)
  endif()
  if(sources)
    zelm_add_test(NAME ${dir}_tests LABEL core ${command_line} SOURCES ${sources} LIBRARIES ${ARG_LIBRARIES})
  endif()
endfunction()
