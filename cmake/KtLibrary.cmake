# kt_library(NAME DIR DEPS...): a static library of every .cpp/.h/.qrc directly in DIR.
# A folder that holds no sources yet gives an interface library, so the tree always configures.
function(kt_library name dir)
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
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

# kt_tests(DIR LABEL DEPS...): one Qt Test executable per DIR/tst_*.cpp, registered with CTest.
# Tests run on the offscreen platform unless KT_TEST_ENVIRONMENT says otherwise; with
# KT_TEST_FIXTURE set they also require that CTest fixture.
function(kt_tests dir label)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tst_*.cpp)
  foreach(t ${tests})
    get_filename_component(n ${t} NAME_WE)
    add_executable(${n} ${t})
    # A test names the libraries it needs in a first-lines comment: "// deps: kt_rtf kt_pages".
    file(STRINGS ${t} deps_line LIMIT_COUNT 5 REGEX "^// deps:")
    string(REGEX REPLACE "^// deps:" "" deps "${deps_line}")
    separate_arguments(deps)
    kt_whole_archive(deps ${deps})
    target_link_libraries(${n} PRIVATE Qt6::Test ${deps} ${ARGN})
    target_compile_definitions(${n} PRIVATE KT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KT_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    add_test(NAME ${label}/${n} COMMAND ${n})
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
    set_tests_properties(${label}/${n} PROPERTIES LABELS ${label} ENVIRONMENT "${env}")
    if(DEFINED KT_TEST_FIXTURE)
      set_tests_properties(${label}/${n} PROPERTIES FIXTURES_REQUIRED ${KT_TEST_FIXTURE} RUN_SERIAL ON)
    endif()
  endforeach()
endfunction()

# kt_whole_archive(VAR libs...): VAR = the libraries wrapped so that the linker keeps every
# object file (self-registering classes); folders without sources stay plain.
function(kt_whole_archive var)
  set(out)
  foreach(lib ${ARGN})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      # Plain flags rather than CMake's WHOLE_ARCHIVE feature, which refuses a library that
      # also arrives without the feature through another library's dependencies.
      # The whole archive comes first: were the plain library first, the members it pulled in
      # would be loaded a second time by the whole archive and clash.
      list(APPEND out "-Wl,--whole-archive" "$<TARGET_FILE:${lib}>" "-Wl,--no-whole-archive" ${lib})
    else()
      list(APPEND out ${lib})
    endif()
  endforeach()
  set(${var} ${out} PARENT_SCOPE)
endfunction()
