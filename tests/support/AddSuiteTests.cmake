# Run by ctest (through the include file tests/CMakeLists.txt writes per executable): lists the cases
# of a test executable and registers one test per GoogleTest suite, run as
# `<executable> --gtest_filter=<suite>.*`. A GUI test process spends about half a second of CPU just
# loading its libraries and starting the application object, so a process per case cost more than the
# cases themselves; a process per suite pays it once per suite and keeps `ctest -R <suite>` working.
# One case alone: run the executable with --gtest_filter=<suite>.<case>.
#
# Inputs: DZ_EXECUTABLE, DZ_NAME (the executable's name, the tests' prefix), DZ_OUTPUT (the file of
# add_test calls to write), DZ_WORKING_DIR, DZ_TIMEOUT (seconds per suite).

execute_process(
  COMMAND "${DZ_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${DZ_WORKING_DIR}"
  TIMEOUT 120
  OUTPUT_VARIABLE _output
  ERROR_VARIABLE _errors
  RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "Listing the cases of ${DZ_EXECUTABLE} failed (${_result}):\n${_output}\n${_errors}")
endif()

# Brackets and semicolons would break the list handling below; suite names never hold them, but the
# comments after a parameterised case (its parameter's value) may.
string(REGEX REPLACE "[][;]" "_" _output "${_output}")
string(REPLACE "\n" ";" _lines "${_output}")

set(_suites)
set(_suite)
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^([^ #][^ #]*)\\.( *#.*)?$")
    set(_suite "${CMAKE_MATCH_1}")
    list(APPEND _suites "${_suite}")
    set(_count_${_suite} 0)
  elseif(_suite AND _line MATCHES "^  [^ ]")
    math(EXPR _count_${_suite} "${_count_${_suite}} + 1")
  endif()
endforeach()

set(_script "")
foreach(_suite IN LISTS _suites)
  set(_name "${DZ_NAME}:${_suite}")
  string(APPEND _script
    "add_test([==[${_name}]==] \"${DZ_EXECUTABLE}\" [==[--gtest_filter=${_suite}.*]==])\n"
    # COST lets a fresh build start its largest suites first, before ctest has timed any.
    "set_tests_properties([==[${_name}]==] PROPERTIES WORKING_DIRECTORY \"${DZ_WORKING_DIR}\""
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${DZ_TIMEOUT} COST ${_count_${_suite}})\n")
  if(_suite MATCHES "^DISABLED_")
    string(APPEND _script "set_tests_properties([==[${_name}]==] PROPERTIES DISABLED TRUE)\n")
  endif()
endforeach()
file(WRITE "${DZ_OUTPUT}" "${_script}")
