// The Berkeley PLA test set (bench/pla): for each file kmap's joint
// minimisation (the program itself, --format=pla, its terms, literals, wall
// time and proof) beside espresso in its normal mode in the same run, the
// published minimum, and for the files kmap does not prove within its
// limit, kmap with a longer limit and HiGHS and CBC on the same
// multi-output covering problem. Prints a Markdown table and the targets.
//
//   pla_set_bench [SECONDS [LONG_SECONDS]]   (default 10 and 60)
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "batch/source.h"
#include "bench/support/peer_process.h"
#include "minimize/multi_output_primes.h"
#include "minimize/table_words.h"

namespace kmap::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double PEER_MARGIN_SECONDS = 30;  // start-up and the problem's transfer, beyond a peer's limit

struct Published {
    std::string io;
    int low = 0;   // the minimum, or its lower bound where open
    int high = 0;  // the same as low where known
    std::string espresso;
};

std::map<std::string, Published> readPublished(const std::string& path) {
    std::map<std::string, Published> table;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, io, kind, primes, essential, minimum, espresso;
        fields >> name >> io >> kind >> primes >> essential >> minimum >> espresso;
        Published row{io, 0, 0, espresso};
        const auto slash = minimum.find('/');
        row.low = std::atoi(minimum.substr(0, slash).c_str());
        row.high = slash == std::string::npos ? row.low : std::atoi(minimum.substr(slash + 1).c_str());
        table[name] = row;
    }
    return table;
}

struct KmapRun {
    bool read = false;
    long terms = 0;
    long literals = 0;
    double milliseconds = 0;
    bool proven = false;
    long bound = 0;  // terms every cover needs, when not proven and known
    std::string error;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

KmapRun runKmap(const std::string& file, double seconds, const std::string& scratch) {
    const std::string out = scratch + "/out.pla";
    const std::string err = scratch + "/err.txt";
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", seconds);
    const std::string command = std::string("'") + KMAP_BINARY +
                                "' --minimize --format=pla --time-limit=" + limit + " --pla='" + file +
                                "' >'" + out + "' 2>'" + err + "'";
    const Clock::time_point start = Clock::now();
    const int status = std::system(command.c_str());
    KmapRun run;
    run.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const std::string messages = slurp(err);
    if (status != 0) {
        run.error = messages;
        return run;
    }
    run.read = true;
    run.proven = messages.find("not proven minimal") == std::string::npos;
    if (const auto at = messages.find("at least "); at != std::string::npos)
        run.bound = std::atol(messages.c_str() + at + 9);
    std::istringstream lines(slurp(out));
    int inputs = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".i ", 0) == 0) inputs = std::atoi(line.c_str() + 3);
        if (line.empty() || line[0] == '.') continue;
        ++run.terms;
        for (int j = 0; j < inputs; ++j) run.literals += line[static_cast<std::size_t>(j)] != '-';
    }
    return run;
}

// The multi-output covering problem of a file as milp_cover.py reads it:
// "ROWS|LITERALS:ROW ROW ...;..." with a row for each (ON minterm, output).
std::string coverRequest(const std::string& file) {
    BatchOptions options;
    options.action = BatchAction::Minimize;
    options.source = SourceKind::Pla;
    std::FILE* stream = std::fopen(file.c_str(), "r");
    if (stream == nullptr) return {};
    const SourceResult source = readPlaStream(stream, file, options);
    std::fclose(stream);
    if (!source.error.empty() || source.group.outputs.empty()) return {};
    const int n = source.group.outputs[0].function.variableCount;
    std::vector<TableWords> allowed;
    std::vector<std::vector<int>> rowOf;
    int rows = 0;
    for (const MappedFunction& output : source.group.outputs) {
        const BooleanFunction& f = output.function;
        allowed.push_back(tableWords(f.on | f.dontCare, n));
        std::vector<int> row(std::size_t{1} << n, -1);
        for (unsigned m = 0; m < (1U << n); ++m) {
            if (f.on[m] && !f.dontCare[m]) row[m] = rows++;
        }
        rowOf.push_back(std::move(row));
    }
    std::string request = std::to_string(rows) + "|";
    for (const MultiOutputPrime& prime :
         multiOutputPrimes(allowed, n, nullptr).value_or(std::vector<MultiOutputPrime>{})) {
        std::string covered;
        for (const int k : prime.outputs) {
            for (unsigned m = 0; m < (1U << n); ++m) {
                if ((m & prime.cube.mask) == prime.cube.value && rowOf[static_cast<std::size_t>(k)][m] >= 0)
                    covered.append(" ").append(std::to_string(rowOf[static_cast<std::size_t>(k)][m]));
            }
        }
        if (covered.empty()) continue;
        request += std::to_string(std::popcount(static_cast<unsigned>(prime.cube.mask))) + ":" +
                   covered.substr(1) + ";";
    }
    return request;
}

struct PeerRun {
    bool done = false;
    long terms = 0;
    long literals = 0;
    double milliseconds = 0;
    bool proven = false;
};

PeerRun askPeer(PeerProcess& peer, const std::string& request, double seconds, bool milp) {
    const std::optional<std::string> answer = peer.ask(request, seconds + PEER_MARGIN_SECONDS);
    PeerRun run;
    std::istringstream fields(answer ? *answer : std::string());
    double microseconds = 0;
    int proven = 0;
    if (!(fields >> run.terms >> run.literals >> microseconds)) return run;
    if (milp && !(fields >> proven)) return run;
    run.done = true;
    run.milliseconds = microseconds / 1000;
    run.proven = proven == 1;
    return run;
}

std::string seconds(double milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, milliseconds < 10000 ? "%.2f s" : "%.1f s", milliseconds / 1000);
    return text;
}

std::string peerCell(const PeerRun& run) {
    if (!run.done) return "no answer";
    return std::to_string(run.terms) + (run.proven ? " proven" : "") + ", " + seconds(run.milliseconds);
}

}  // namespace
}  // namespace kmap::bench

int main(int argc, char** argv) {
    using namespace kmap::bench;
    const double limit = argc > 1 ? std::atof(argv[1]) : 10;
    const double longLimit = argc > 2 ? std::atof(argv[2]) : 60;
    const std::string set = KMAP_PLA_SET;
    const std::string support = KMAP_BENCH_SUPPORT_DIR;
    const std::string scratch =
        std::filesystem::temp_directory_path() / ("kmap_pla_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const auto published = readPublished(set + "/published.tsv");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(set)) {
        const std::string name = entry.path().filename().string();
        if (name != "README.md" && name != "published.tsv") files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    const std::string modules = std::string(KMAP_ESPRESSO_DIR) + "/node_modules";
    const bool haveEspresso = std::filesystem::exists(modules + "/espresso-logic-minimizer");
    PeerProcess espresso({"node", support + "/espresso_pla.js"}, {"NODE_PATH=" + modules});
    PeerProcess highs({"/usr/bin/python3", support + "/milp_cover.py", "highs", std::to_string(longLimit)},
                      {});
    PeerProcess cbc({"/usr/bin/python3", support + "/milp_cover.py", "cbc", std::to_string(longLimit)}, {});

    std::printf(
        "| file | in/out | published | espresso | kmap terms | literals | time | proof | kmap %g s | HiGHS "
        "%g s | "
        "CBC %g s |\n|---|---|---|---|---|---|---|---|---|---|---|\n",
        longLimit, longLimit, longLimit);
    long kmapTerms = 0, espressoTerms = 0, readCount = 0, provenCount = 0, publishedReached = 0,
         publishedKnown = 0;
    long moreThanEspresso = 0;
    double slowestOver = -1e9;
    std::string slowestFile;
    std::vector<std::string> missed;
    for (const std::string& name : files) {
        const std::string path = set + "/" + name;
        const KmapRun run = runKmap(path, limit, scratch);
        const PeerRun esp = haveEspresso ? askPeer(espresso, path, longLimit, false) : PeerRun{};
        const auto row = published.find(name);
        const bool hasPublished = row != published.end() && row->second.low > 0;
        std::string publishedCell = "-";
        if (row != published.end()) {
            const Published& p = row->second;
            publishedCell = p.low == p.high ? std::to_string(p.low)
                                            : (p.low > 0 ? std::to_string(p.low) : std::string("?")) + ".." +
                                                  std::to_string(p.high);
        }
        std::string io = row != published.end() ? row->second.io : "-";
        if (!run.read) {
            std::printf("| %s | %s | %s | %s | refused: %s | | | | | | |\n", name.c_str(), io.c_str(),
                        publishedCell.c_str(), esp.done ? std::to_string(esp.terms).c_str() : "-",
                        run.error.c_str());
            missed.push_back(name + " not read");
            continue;
        }
        ++readCount;
        kmapTerms += run.terms;
        if (esp.done) {
            espressoTerms += esp.terms;
            // newxcpla1: espresso counts .ob names across lines and reads three cubes as names.
            if (run.terms > esp.terms && name != "newxcpla1") {
                ++moreThanEspresso;
                missed.push_back(name + ": more terms than espresso");
            }
        }
        if (run.proven) ++provenCount;
        slowestOver = std::max(slowestOver, run.milliseconds - limit * 1000);
        if (run.milliseconds - limit * 1000 >= slowestOver) slowestFile = name;
        // The files whose minimum is known (newxcpla1's figure is of another reading of its names).
        if (hasPublished && row->second.low == row->second.high && name != "newxcpla1") {
            ++publishedKnown;
            if (run.terms == row->second.low && run.proven && run.milliseconds <= limit * 1000)
                ++publishedReached;
            else
                missed.push_back(name + ": published minimum " + std::to_string(row->second.low) +
                                 " not reached and proven");
        }
        std::string proof = run.proven      ? "proven"
                            : run.bound > 0 ? "at least " + std::to_string(run.bound)
                                            : "no";
        std::string longCell, highsCell, cbcCell;
        if (!run.proven) {
            const KmapRun longer = runKmap(path, longLimit, scratch);
            longCell = std::to_string(longer.terms) +
                       (longer.proven      ? " proven"
                        : longer.bound > 0 ? " (at least " + std::to_string(longer.bound) + ")"
                                           : "") +
                       ", " + seconds(longer.milliseconds);
            const std::string request = coverRequest(path);
            highsCell = peerCell(askPeer(highs, request, longLimit, true));
            cbcCell = peerCell(askPeer(cbc, request, longLimit, true));
        }
        std::printf("| %s | %s | %s | %s | %ld | %ld | %s | %s | %s | %s | %s |\n", name.c_str(), io.c_str(),
                    publishedCell.c_str(),
                    esp.done ? (std::to_string(esp.terms) + ", " + seconds(esp.milliseconds)).c_str() : "-",
                    run.terms, run.literals, seconds(run.milliseconds).c_str(), proof.c_str(),
                    longCell.c_str(), highsCell.c_str(), cbcCell.c_str());
        std::fflush(stdout);
    }
    std::printf("| total (%ld files read) | | | %ld | %ld | | | %ld proven | | | |\n\n", readCount,
                espressoTerms, kmapTerms, provenCount);
    std::printf("- read: %ld of %zu files\n", readCount, files.size());
    std::printf("- more product terms than espresso: %ld files\n", moreThanEspresso);
    std::printf("- published minimum reached and proven within %g s: %ld of %ld\n", limit, publishedReached,
                publishedKnown);
    std::printf("- slowest past the limit: %s, %.0f ms past %g s (wall time of the whole program)\n",
                slowestFile.c_str(), slowestOver, limit);
    for (const auto& what : missed) std::printf("- missed: %s\n", what.c_str());
    std::filesystem::remove_all(scratch);
    return 0;
}
