# Builds the reader's fuzz target with clang and runs it for a few seconds,
# seeded from our own cabinet writer and from the sample cabinets when they
# are there. Exits with 77 (skipped) without clang/libFuzzer. Missing samples
# fail the run when VELMORA_REQUIRE_SAMPLES is set.
# -DROOT=<source root> -DWORK=<scratch folder> -DCLANGXX=<clang++> -DSECONDS=n
# -DSEEDER=<cab_fuzz_seeds> -DSAMPLES=<sample folder>
set(seeds ${WORK}/seeds)
file(REMOVE_RECURSE ${seeds})
file(MAKE_DIRECTORY ${seeds} ${WORK}/corpus)
execute_process(COMMAND ${SEEDER} ${seeds} RESULT_VARIABLE seeded)
if(NOT seeded EQUAL 0)
  message(FATAL_ERROR "the seed cabinets could not be written")
endif()
set(corpora ${WORK}/corpus ${seeds})
if(IS_DIRECTORY ${SAMPLES})
  list(APPEND corpora ${SAMPLES})
elseif("$ENV{VELMORA_REQUIRE_SAMPLES}" AND NOT "$ENV{VELMORA_REQUIRE_SAMPLES}" STREQUAL "0")
  message(FATAL_ERROR "needs the sample files in ${SAMPLES} (not found)")
else()
  message("sample cabinets not found at ${SAMPLES}: seeded from our own writer only")
endif()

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
execute_process(COMMAND ${WORK}/build/cab_reader_fuzz -max_total_time=${SECONDS} -rss_limit_mb=1024
                        -timeout=10 ${corpora}
                RESULT_VARIABLE fuzzed TIMEOUT 120)
if(NOT fuzzed EQUAL 0)
  message(FATAL_ERROR "the fuzz run found a fault")
endif()
