# Runs one fuzz target for a fixed number of inputs from its committed seeds.
# New inputs go to a scratch folder emptied first, so every run starts alike
# and the seeds in the source tree are never written.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}" "${ARTIFACTS}")
execute_process(
  COMMAND "${FUZZER}" -runs=${RUNS} -seed=1 -timeout=10 -close_fd_mask=2 -print_final_stats=1
          "-artifact_prefix=${ARTIFACTS}" "${SCRATCH}" "${SEEDS}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${status})")
endif()
