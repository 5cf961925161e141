# kt_system_sources(VAR): drops from the list VAR the files of the other system. What differs
# between Linux and Windows sits in a file pair NAME_posix.cpp / NAME_win.cpp behind one header.
function(kt_system_sources var)
  set(files ${${var}})
  if(WIN32)
    list(FILTER files EXCLUDE REGEX "_posix\\.(cpp|h)$")
  else()
    list(FILTER files EXCLUDE REGEX "_win\\.(cpp|h)$")
  endif()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# kt_library(NAME DIR DEPS...): a static library of every .cpp/.h/.qrc directly in DIR, of this
# system's files of a per-system pair (kt_system_sources).
# A folder that holds no sources yet gives an interface library, so the tree always configures.
function(kt_library name dir)
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  kt_system_sources(srcs)
  set(cpp ${srcs})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# kt_unread_result_is_error(TARGET): a call whose result must be read ([[nodiscard]], as Qt
# Test's waits are) and is not fails the build of TARGET: a wait that times out must not go on
# silently.
function(kt_unread_result_is_error target)
  target_compile_options(${target} PRIVATE -Werror=unused-result)
endfunction()

# kt_test(DIR NAME LIBS...): the Qt Test executable DIR/NAME.cpp linked with LIBS, registered
# with CTest under the label of its folder ("unit", "gui", "system"). Tests run on the
# offscreen platform unless KT_TEST_ENVIRONMENT says otherwise; with KT_TEST_FIXTURE set they
# also require that CTest fixture and run one at a time. A wait whose result is thrown away
# unread does not build (kt_unread_result_is_error).
function(kt_test dir name)
  get_filename_component(label ${dir} NAME)
  if(dir STREQUAL ".")
    get_filename_component(label ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  endif()
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${name}.cpp)
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  kt_unread_result_is_error(${name})
  target_compile_definitions(${name} PRIVATE KT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KT_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  add_test(NAME ${label}/${name} COMMAND ${name})
  if(DEFINED KT_TEST_ENVIRONMENT)
    set(env "${KT_TEST_ENVIRONMENT}")
  else()
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(KT_SANITIZE)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
                    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
                    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  set_tests_properties(${label}/${name} PROPERTIES LABELS ${label} ENVIRONMENT "${env}")
  if(DEFINED KT_TEST_FIXTURE)
    set_tests_properties(${label}/${name} PROPERTIES FIXTURES_REQUIRED ${KT_TEST_FIXTURE} RUN_SERIAL ON)
  endif()
endfunction()
