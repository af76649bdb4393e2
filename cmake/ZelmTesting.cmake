# zelm_add_test(NAME <target> LABEL <core|gui> SOURCES <files...> LIBRARIES <targets...>)
# Builds one GoogleTest executable and registers each of its tests with CTest under the label.
function(zelm_add_test)
  cmake_parse_arguments(ARG "" "NAME;LABEL" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL core)
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${ARG_NAME} PRIVATE
    ZELM_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZELM_BINARY_DIR="${PROJECT_BINARY_DIR}"
    ZELM_DATA_DIR="${ZELM_DATA_DIR}" ZELM_CLI="$<TARGET_FILE:zelm-shaft>")
  add_dependencies(${ARG_NAME} zelm-shaft)
  gtest_discover_tests(${ARG_NAME}
    PROPERTIES LABELS ${ARG_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()

# zelm_add_layer_tests(<dir> LIBRARIES <targets...>)
# One test executable <dir>_tests from tests/<dir>/*.cpp, label core.
function(zelm_add_layer_tests dir)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(sources)
    zelm_add_test(NAME ${dir}_tests LABEL core SOURCES ${sources} LIBRARIES ${ARG_LIBRARIES})
  endif()
endfunction()
