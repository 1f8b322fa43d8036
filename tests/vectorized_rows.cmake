# Fails unless every AVX2 clone in the given objects holds AVX2 (ymm) instructions: the blit rows
# are plain loops that only the compiler's vectorizer turns into vector code, and a change of
# build type or flags that stops it (GCC's -O2 does) would quietly halve the drawing speed.
#   cmake -DOBJDUMP=objdump -DOBJECTS="a.o|b.o" -P vectorized_rows.cmake
if(NOT OBJDUMP OR NOT OBJECTS)
  message(FATAL_ERROR "usage: cmake -DOBJDUMP=<objdump> -DOBJECTS=<objects> -P vectorized_rows.cmake")
endif()

string(REPLACE "|" ";" OBJECTS "${OBJECTS}")
set(clones 0)
set(scalar "")
foreach(object IN LISTS OBJECTS)
  if(object STREQUAL "")
    continue()
  endif()
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${object}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} could not read ${object}")
  endif()
  # One function per paragraph: "<symbol>:" then its instructions.
  string(REPLACE ";" "," listing "${listing}")
  string(REGEX REPLACE "\n\n" ";" functions "${listing}")
  foreach(function IN LISTS functions)
    if(function MATCHES "<([^>]*\\.avx2(\\.[0-9]+)?)>:")
      set(name "${CMAKE_MATCH_1}")
      math(EXPR clones "${clones} + 1")
      if(NOT function MATCHES "%ymm")
        list(APPEND scalar "${name}")
      endif()
    endif()
  endforeach()
endforeach()

if(clones EQUAL 0)
  message(FATAL_ERROR "no AVX2 clone found in ${OBJECTS}")
endif()
if(scalar)
  message(FATAL_ERROR "AVX2 clones compiled without vector instructions (build type or flags?): ${scalar}")
endif()
message(STATUS "${clones} AVX2 clones, each with vector instructions")
