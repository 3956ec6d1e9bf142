# Helpers shared by every folder of the tree.

# kelvano_library(<name> SOURCES ... [LIBS ...])
# One static library per source folder; the folder itself is on the include path of its users.
function(kelvano_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  kelvano_precompile(${name} LIB)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# kelvano_test(<name> SOURCES ... [LIBS ...])
# A GoogleTest binary whose main() builds a QApplication (see tests/support).
function(kelvano_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kelvano_test_support ${ARG_LIBS})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  target_compile_options(${name} PRIVATE ${KELVANO_TEST_COMPILE_OPTIONS})
  kelvano_precompile(${name} TEST)
  # Tests of one folder that share an outside resource (KELVANO_TEST_RESOURCE_LOCK) run one at a time.
  set(lock_props "")
  if(KELVANO_TEST_RESOURCE_LOCK)
    set(lock_props RESOURCE_LOCK ${KELVANO_TEST_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${ARG_TIMEOUT} ${lock_props})
endfunction()

# kelvano_folder_library(<name> [LIBS ...]): a static library of every .cpp/.h/.ui/.qrc in the
# current source folder, so new units need no edit here.
function(kelvano_folder_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  # A folder whose units are still to come still yields a library to link.
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_unit.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// translation unit that keeps an empty library linkable\n")
  endif()
  list(APPEND srcs ${stub})
  # An empty unit has nothing to gain from the precompiled header, and would wait for it.
  set_source_files_properties(${stub} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  kelvano_library(${name} SOURCES ${srcs} LIBS ${ARG_LIBS})
endfunction()

# kelvano_folder_tests(LIBS ...): one test binary for the *Test.cpp files of the current folder,
# named after the folder (tests/platform/db -> platform_db_tests); each test still runs in a
# process of its own. One binary a folder keeps the link and precompiled-header work per folder,
# not per file. The target's name is in KELVANO_FOLDER_TEST_TARGET for the folder's own settings.
function(kelvano_folder_tests)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Fixture.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*Fixture.h)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name "${folder}_tests")
  kelvano_test(${name} SOURCES ${tests} ${helpers} LIBS ${ARG_LIBS} TIMEOUT ${ARG_TIMEOUT})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  set(KELVANO_FOLDER_TEST_TARGET ${name} PARENT_SCOPE)
endfunction()

# kelvano_precompile(<target> LIB|TEST): the heavy headers that nearly every unit includes,
# compiled once for all libraries and once for all test binaries (a precompiled header costs about
# 200 MB, too much to keep one a target).
function(kelvano_precompile target kind)
  if(NOT KELVANO_PCH)
    return()
  endif()
  set(holder kelvano_pch_${kind})
  if(NOT TARGET ${holder})
    # A library of nothing whose compile options the others share, holding the header.
    set(stub ${CMAKE_BINARY_DIR}/${holder}.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// holds the precompiled header that the other targets reuse\n")
    endif()
    add_library(${holder} STATIC ${stub})
    target_link_libraries(${holder} PRIVATE Qt6::Widgets)
    if(kind STREQUAL "TEST")
      # Not Qt6::Test: it defines the test's own folders, which differ from binary to binary and
      # would make the header unusable for all but one.
      target_link_libraries(${holder} PRIVATE GTest::gtest)
      target_compile_options(${holder} PRIVATE ${KELVANO_TEST_COMPILE_OPTIONS})
    endif()
    target_precompile_headers(${holder} PRIVATE ${KELVANO_PCH_${kind}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()
