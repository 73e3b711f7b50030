# Runs one libFuzzer target for a fixed time on a scratch copy of its seed corpora (SEEDS, folders
# separated by "|"). The run fails on what fuzzing finds: a crash, a sanitizer's report, a leak, an
# input that takes longer than its limit or memory beyond the limit. How many inputs a second it
# ran is printed as a figure only: a busy machine runs fewer, and that is no fault of the code
# (tools/fuzzbench measures the speeds on their own).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
string(REPLACE "|" ";" seeds "${SEEDS}")
foreach(seed IN LISTS seeds)
  if(NOT IS_DIRECTORY ${seed})
    message(FATAL_ERROR "seed corpus ${seed} is missing")
  endif()
  file(COPY ${seed}/ DESTINATION ${WORK})
endforeach()
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -rss_limit_mb=2048 -timeout=${INPUT_SECONDS}
                        -print_final_stats=1 ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzer ${FUZZER} failed (${rc})")
endif()
get_filename_component(name ${FUZZER} NAME)
if(out MATCHES "stat::average_exec_per_sec: *([0-9]+)")
  message(STATUS "fuzzer ${name}: ${CMAKE_MATCH_1} inputs a second")
endif()
