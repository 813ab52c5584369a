# Builds the reader's fuzz target with clang and runs it for a few seconds
# from the sample cabinets. Exits with 77 (skipped) without clang/libFuzzer.
# -DROOT=<source root> -DWORK=<scratch folder> -DCLANGXX=<clang++> -DSECONDS=n
if(NOT CLANGXX)
  message("clang++ not found: fuzz run skipped")
  cmake_language(EXIT 77)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${ROOT}/tools/cabfuzz -B ${WORK}/build -G Ninja
                        -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_BUILD_TYPE=Release
                RESULT_VARIABLE configured OUTPUT_QUIET)
if(configured EQUAL 0)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build -j 2 RESULT_VARIABLE built OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT configured EQUAL 0 OR NOT built EQUAL 0)
  message("the fuzz target does not build here (no libFuzzer?): fuzz run skipped")
  cmake_language(EXIT 77)
endif()
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(COMMAND ${WORK}/build/cab_reader_fuzz -max_total_time=${SECONDS} -rss_limit_mb=1024
                        -timeout=10 ${WORK}/corpus ${ROOT}/../shared/testdata/cab
                RESULT_VARIABLE fuzzed TIMEOUT 120)
if(NOT fuzzed EQUAL 0)
  message(FATAL_ERROR "the fuzz run found a fault")
endif()
