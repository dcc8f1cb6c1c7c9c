# Helpers shared by every folder's CMakeLists.txt.
include_guard(GLOBAL)
find_package(GTest REQUIRED)
include(GoogleTest)

# Adds every direct subfolder of DIR (recursively for folders without a CMakeLists.txt of their own)
# that has a CMakeLists.txt, in name order, so new subsystem folders join the build without edits here.
function(kyx_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    set(path ${dir}/${child})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${path})
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${path}/CMakeLists.txt)
        add_subdirectory(${path})
      else()
        kyx_add_subdirectories(${path})
      endif()
    endif()
  endforeach()
endfunction()

# kyx_library(NAME SOURCES ... [DEPS ...]) — one static library per folder, included as <folder>/<file>.h
# from the repository root.
function(kyx_library name)
  cmake_parse_arguments(K "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${K_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${K_DEPS} PRIVATE ${K_PRIVATE_DEPS})
endfunction()

# kyx_test(NAME SOURCES ... DEPS ... [LABELS ...] [TIMEOUT SECONDS]) — a GoogleTest program whose
# cases CTest lists one by one; TIMEOUT raises the limit of each case above the suite's default.
function(kyx_test name)
  cmake_parse_arguments(K "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  target_link_libraries(${name} PRIVATE ${K_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE KYX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KYX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(props ENVIRONMENT "KYX_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(K_LABELS)
    list(APPEND props LABELS "${K_LABELS}")
  endif()
  if(K_TIMEOUT)
    list(APPEND props TIMEOUT ${K_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()
