// What /proc tells about a process, for the end-to-end tests that watch the
// program stop, spin or change its descriptors. Each gives an "unknown"
// value where /proc is not there.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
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

// The file status flags of a descriptor of the process, -1 when unknown.
inline int descriptorFlags(pid_t pid, int fd) {
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd));
    for (std::string line; std::getline(info, line);) {
        if (line.rfind("flags:", 0) == 0) return std::stoi(line.substr(6), nullptr, 8);
    }
    return -1;
}

// The file status flags of the program's standard output, -1 when unknown.
inline int outputFlags(pid_t pid) { return descriptorFlags(pid, 1); }

// What a descriptor of the process is open on, "" when unknown.
inline std::string descriptorTarget(pid_t pid, int fd) {
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    char target[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

// The descriptors past 2 that the process has open on its standard output's file.
inline std::vector<int> moreOutputDescriptors(pid_t pid) {
    const std::string output = descriptorTarget(pid, 1);
    std::vector<int> found;
    for (int fd = 3; fd < 64 && !output.empty(); ++fd) {
        if (descriptorTarget(pid, fd) == output) found.push_back(fd);
    }
    return found;
}

// A child of the process, -1 when none is found.
inline pid_t childOf(pid_t parent) {
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return -1;
    pid_t child = -1;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        const std::vector<std::string> fields = pid > 0 ? statFields(pid) : std::vector<std::string>{};
        if (fields.size() > 1 && std::stoi(fields[1]) == parent) {
            child = pid;
            break;
        }
    }
    closedir(proc);
    return child;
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
