// Directory reads that fail part way, as a failing disk or network file system makes them: linked
// into a test, it stands in for readdir and closedir of the C library, and while set, every read
// of one directory fails with EIO after a given number of entries.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lx::test {

void fail_reads_of(const std::string& host_dir, size_t after_entries);
void stop_failing_reads();
// The names that reads of that directory returned before they failed, since fail_reads_of.
std::vector<std::string> names_read_before_failing();
// Dates a directory an hour back, as an old one is: a listing read of it is trusted at once, and
// kept until the directory changes.
void date_back(const std::string& host_dir);

}  // namespace lx::test
