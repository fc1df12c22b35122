#pragma once

// The "--selftest-<topic>" groups that are plain lists of suites of the table,
// run by name: zeroed counters, the group's banner, its registry set-up, the
// suites in order and the summary line.
namespace tevak2 {

// The exit status of the group of that option (0 when no check failed, else 1);
// -1 for an option that names no such group.
int runTopicGroup(const char* option);

} // namespace tevak2
