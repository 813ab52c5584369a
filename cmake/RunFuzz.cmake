# Builds and runs libFuzzer targets with clang.
#  -DMODE=build -DPROJECT=<fuzz project folder> -DWORK=<folder> -DCLANGXX=<clang++> [-DJOBS=n]
#    configures and builds every target of the project into WORK/build. Ends
#    with 77 (skipped) when clang or libFuzzer is missing here; a project that
#    does not build where libFuzzer works is a failure.
#  -DMODE=run -DWORK=<folder> -DTARGET=<name> -DSECONDS=n [-DSEEDS=<folder;...>]
#    writes the target's own seeds (<target> -write_seeds=...), then fuzzes
#    from them, the extra seed folders and the corpus kept in WORK/corpus for
#    n seconds. A finding fails the run; its input stays in WORK/findings.
# Limits: one input may take 10 s, one allocation 32 MB, the process 2 GB.
get_filename_component(WORK ${WORK} ABSOLUTE)
if(MODE STREQUAL "build")
  if(NOT CLANGXX)
    message("clang++ not found: fuzz targets not built")
    cmake_language(EXIT 77)
  endif()
  file(MAKE_DIRECTORY ${WORK}/probe)
  file(WRITE ${WORK}/probe/probe.cpp
       "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(COMMAND ${CLANGXX} -fsanitize=fuzzer,address ${WORK}/probe/probe.cpp -o ${WORK}/probe/probe
                  RESULT_VARIABLE probed OUTPUT_QUIET ERROR_QUIET)
  if(NOT probed EQUAL 0)
    message("clang++ cannot link libFuzzer here: fuzz targets not built")
    cmake_language(EXIT 77)
  endif()
  if(NOT JOBS)
    cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${PROJECT} -B ${WORK}/build -G Ninja
                          -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_BUILD_TYPE=Release
                  RESULT_VARIABLE configured)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "the fuzz project does not configure")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build -j ${JOBS} RESULT_VARIABLE built)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "the fuzz targets do not build")
  endif()
elseif(MODE STREQUAL "run")
  set(binary ${WORK}/build/${TARGET})
  if(NOT EXISTS ${binary})
    message("${TARGET} was not built here: fuzz run skipped")
    cmake_language(EXIT 77)
  endif()
  set(seeds ${WORK}/seeds/${TARGET})
  set(corpus ${WORK}/corpus/${TARGET})
  set(findings ${WORK}/findings/${TARGET}/)
  file(REMOVE_RECURSE ${seeds})
  file(MAKE_DIRECTORY ${corpus} ${findings})
  execute_process(COMMAND ${binary} -write_seeds=${seeds} RESULT_VARIABLE wrote)
  if(NOT wrote EQUAL 0)
    message(FATAL_ERROR "${TARGET} could not write its seeds")
  endif()
  set(extra "")
  foreach(folder ${SEEDS})
    if(IS_DIRECTORY ${folder})
      list(APPEND extra ${folder})
    endif()
  endforeach()
  math(EXPR limit "${SECONDS} * 4 + 60")
  execute_process(COMMAND ${binary} -max_total_time=${SECONDS} -timeout=10 -malloc_limit_mb=32
                          -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=${findings}
                          ${corpus} ${seeds} ${extra}
                  RESULT_VARIABLE fuzzed TIMEOUT ${limit})
  if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "${TARGET} found a fault (input kept in ${findings})")
  endif()
else()
  message(FATAL_ERROR "RunFuzz.cmake: MODE must be build or run")
endif()
