# One short libFuzzer run of a fuzz target, as a test:
#   -DBINARY=<target> -DWORK=<folder> -DSECONDS=n [-DSEEDER=<program>]
#   [-DSAMPLES=<folder>] [-DMALLOC_MB=n]
# Writes the target's seeds (SEEDER <folder> when given, else <target>
# -write_seeds=<folder>), then fuzzes from them, the corpus kept in
# WORK/corpus and the sample folder for n seconds. A finding fails the run;
# its input stays in WORK/findings. A missing sample folder fails the run
# when VELMORA_REQUIRE_SAMPLES is set.
# Limits: one input may take 10 s, one allocation MALLOC_MB (32) MB, the
# process 2 GB.
get_filename_component(WORK ${WORK} ABSOLUTE)
set(seeds ${WORK}/seeds)
set(corpus ${WORK}/corpus)
set(findings ${WORK}/findings/)
file(REMOVE_RECURSE ${seeds})
file(MAKE_DIRECTORY ${seeds} ${corpus} ${findings})
if(SEEDER)
  execute_process(COMMAND ${SEEDER} ${seeds} RESULT_VARIABLE wrote)
else()
  execute_process(COMMAND ${BINARY} -write_seeds=${seeds} RESULT_VARIABLE wrote)
endif()
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "the seeds of ${BINARY} could not be written")
endif()
set(corpora ${corpus} ${seeds})
if(SAMPLES)
  if(IS_DIRECTORY ${SAMPLES})
    list(APPEND corpora ${SAMPLES})
  elseif("$ENV{VELMORA_REQUIRE_SAMPLES}" AND NOT "$ENV{VELMORA_REQUIRE_SAMPLES}" STREQUAL "0")
    message(FATAL_ERROR "needs the sample files in ${SAMPLES} (not found)")
  else()
    message("samples not found at ${SAMPLES}: seeded from our own writers only")
  endif()
endif()
if(NOT MALLOC_MB)
  set(MALLOC_MB 32)
endif()
math(EXPR limit "${SECONDS} * 4 + 60")
execute_process(COMMAND ${BINARY} -max_total_time=${SECONDS} -timeout=10 -malloc_limit_mb=${MALLOC_MB}
                        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=${findings} ${corpora}
                RESULT_VARIABLE fuzzed TIMEOUT ${limit})
if(NOT fuzzed EQUAL 0)
  message(FATAL_ERROR "${BINARY} found a fault (input kept in ${findings})")
endif()
