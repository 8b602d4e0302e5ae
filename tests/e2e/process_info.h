// What /proc tells about a process, for the end-to-end tests that watch the
// program stop, spin or change its descriptors. Each gives an "unknown"
// value where /proc is not there.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace kmap::e2e {

// The fields of /proc/<pid>/stat after the command name; empty when unreadable.
inline std::vector<std::string> statFields(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t close = all.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream rest(all.substr(close + 1));
    std::vector<std::string> fields;
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

inline bool procAvailable() { return !statFields(getpid()).empty(); }

// The file status flags of the program's standard output, -1 when unknown.
inline int outputFlags(pid_t pid) {
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/1");
    for (std::string line; std::getline(info, line);) {
        if (line.rfind("flags:", 0) == 0) return std::stoi(line.substr(6), nullptr, 8);
    }
    return -1;
}

// The process state letter ('T' when stopped), '?' when unknown.
inline char processState(pid_t pid) {
    const std::vector<std::string> fields = statFields(pid);
    return fields.empty() ? '?' : fields[0][0];
}

// User and system CPU time in clock ticks, -1 when unknown.
inline long cpuTicks(pid_t pid) {
    const std::vector<std::string> fields = statFields(pid);
    if (fields.size() < 13) return -1;
    return std::stol(fields[11]) + std::stol(fields[12]);
}

// The bytes the process has read ("rchar") or written ("wchar") so far, from
// /proc/<pid>/io; -1 when unknown.
inline long ioCount(pid_t pid, const std::string& field) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string name;
    long value = -1;
    while (io >> name >> value) {
        if (name == field + ":") return value;
    }
    return -1;
}
inline long bytesRead(pid_t pid) { return ioCount(pid, "rchar"); }
inline long bytesWritten(pid_t pid) { return ioCount(pid, "wchar"); }

}  // namespace kmap::e2e
