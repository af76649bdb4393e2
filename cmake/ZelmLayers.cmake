# zelm_add_layer(<layer> [OUTSIDE_CORE] [DEPENDS <targets...>])
# Builds src/<layer>/*.cpp into the static library zelm_<layer>; includes are rooted at src/.
# A layer without sources yet is an interface library, so that the layers above can name it.
# The core layers (all but OUTSIDE_CORE) build with GCC's -Wconversion: a value narrowed
# implicitly is a warning, so every narrowing is written out (toInt16 where the platform's 16-bit
# overflow is an error).
function(zelm_add_layer layer)
  cmake_parse_arguments(ARG "OUTSIDE_CORE" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp)
  if(sources)
    add_library(zelm_${layer} STATIC ${sources})
    target_include_directories(zelm_${layer} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(zelm_${layer} PUBLIC ${ARG_DEPENDS})
    if(NOT ARG_OUTSIDE_CORE)
      target_compile_options(zelm_${layer} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wconversion>)
    endif()
  else()
    add_library(zelm_${layer} INTERFACE)
    target_include_directories(zelm_${layer} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(zelm_${layer} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()
