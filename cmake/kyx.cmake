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
  # A package's own compile options (-pthread, -D_REENTRANT from pkg-config) change what the
  # standard headers mean, so the compiler would refuse the shared precompiled header: such a
  # library parses its own. Seen here, where the folder's imported packages are visible.
  foreach(dep IN LISTS K_DEPS K_PRIVATE_DEPS)
    if(TARGET ${dep})
      get_target_property(options ${dep} INTERFACE_COMPILE_OPTIONS)
      if(options)
        set_property(TARGET ${name} PROPERTY KYX_PACKAGE_OPTIONS TRUE)
      endif()
    endif()
  endforeach()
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
    # A raised limit marks a long case: it starts before the short ones, so that a parallel run
    # does not end with it running alone.
    list(APPEND props TIMEOUT ${K_TIMEOUT} COST ${K_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()

# kyx_share_precompiled_headers() — every C++ target of the build reads the heavy common headers
# (the standard library, nlohmann-json and, for GoogleTest programs, GoogleTest) from one
# precompiled header instead of parsing them again in each source: one for the test programs, one
# for everything else. Called once, after every folder has defined its targets.
set(KYX_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory>
  <optional> <set> <string> <string_view> <vector> <nlohmann/json.hpp>)
function(kyx_share_precompiled_headers)
  if(NOT KYX_PCH)
    return()
  endif()
  find_package(nlohmann_json REQUIRED)
  add_library(kyx_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(kyx_pch PRIVATE nlohmann_json::nlohmann_json)
  target_precompile_headers(kyx_pch PRIVATE ${KYX_PCH_HEADERS})
  # GoogleTest's headers depend on its definitions, which every program linking it has alike.
  add_library(kyx_pch_gtest OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(kyx_pch_gtest PRIVATE nlohmann_json::nlohmann_json GTest::gtest GTest::gmock)
  target_precompile_headers(kyx_pch_gtest PRIVATE ${KYX_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  kyx_collect_targets(targets ${PROJECT_SOURCE_DIR})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$" OR target MATCHES "^kyx_pch")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(own_options ${target} KYX_PACKAGE_OPTIONS)
    if(own_options)
      continue()
    elseif("GTest::gtest" IN_LIST links)
      set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM kyx_pch_gtest)
    else()
      set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM kyx_pch)
    endif()
  endforeach()
endfunction()

# kyx_collect_targets(OUT DIR) — the targets defined in DIR and all folders below it.
function(kyx_collect_targets out dir)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    kyx_collect_targets(below ${subdir})
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
