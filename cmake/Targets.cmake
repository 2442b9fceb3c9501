# Sources are globbed per folder: a folder is a library (or a test program), so
# adding a type's file is all it takes and no list can drift from the tree.
# CONFIGURE_DEPENDS re-globs when files come or go. A missing folder or a target
# without a source is an error, never a silent skip (a folder of headers alone,
# inside a library of several, is fine).
function(kv_sources out)
  set(sources)
  foreach(folder ${ARGN})
    if(NOT IS_DIRECTORY ${folder})
      message(FATAL_ERROR "no folder ${folder}")
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "no sources under ${ARGN}")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A library over one or more folders; `include_root` is what it exposes to
# whoever links it.
function(kv_library target include_root)
  kv_sources(sources ${ARGN})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${include_root})
  kv_warnings(${target})
endfunction()

# One test program per folder of tests/, discovered by ctest.
function(kv_test target folder)
  kv_sources(sources ${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${KV_ROOT})
  target_compile_definitions(${target} PRIVATE KV_RESOURCES_DIR="${KV_RESOURCES_DIR}")
  kv_warnings(${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
