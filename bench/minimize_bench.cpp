// The exact minimiser beside its peers, measured in one run: SymPy's SOPform
// and the espresso heuristic (as child processes with a time limit per
// case) and, where this build has it, the covering step solved by CBC. For
// each set of cases: the median and the longest time per function, the
// cases not proven minimal or timed out, and how many cases each peer ends
// with more (or fewer) terms or literals than kmap. Then the targets, and
// the batch mode of the program over 10,000 typed expressions.
#include <sys/wait.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/cbc_cover.h"
#include "bench/support/minimize_cases.h"
#include "bench/support/peer_process.h"
#include "minimize/minimizer.h"

namespace {

using namespace kmap;
using namespace kmap::bench;
using Clock = std::chrono::steady_clock;

constexpr double KMAP_LIMIT_SECONDS = 10;  // the program's default --time-limit
constexpr double PEER_LIMIT_SECONDS = 2;
constexpr double CBC_LIMIT_SECONDS = 10;
constexpr double PEER_START_SECONDS = 30;  // the first answer includes the peer's start-up
constexpr int STREAM_LINES = 10000;

struct Outcome {
    bool done = false;  // false: timed out or failed
    bool proven = false;
    int terms = 0;
    int literals = 0;
    double ms = 0;
};

using Solver = std::function<Outcome(const MinimizeCase&)>;

struct Peer {
    std::string name;
    Solver solve;
    bool onTyped = true;
    bool proves = false;  // reports whether its answer is proven minimal
};

bool verbose = false;  // one line per case and minimiser

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Outcome runKmap(const MinimizeCase& c) {
    const auto start = Clock::now();
    const Cover cover =
        minimizeSum(c.function, start + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(KMAP_LIMIT_SECONDS)));
    Outcome outcome{true, cover.proven, static_cast<int>(cover.cubes.size()), 0, msSince(start)};
    for (const Cube& cube : cover.cubes) outcome.literals += std::popcount(static_cast<unsigned>(cube.mask));
    return outcome;
}

std::string request(const BooleanFunction& f) {
    std::string on, dc;
    for (int m = 0; m < (1 << f.variableCount); ++m) {
        if (f.dontCare[m]) {
            dc += std::to_string(m) + " ";
        } else if (f.on[m]) {
            on += std::to_string(m) + " ";
        }
    }
    return std::to_string(f.variableCount) + "|" + on + "|" + dc;
}

// Asks a peer; its own timing of the call is the time, the limit applies to the whole answer.
Outcome runPeer(PeerProcess& peer, const MinimizeCase& c, double seconds) {
    const std::optional<std::string> answer = peer.ask(request(c.function), seconds);
    Outcome outcome;
    double microseconds = 0;
    if (!answer || !(std::istringstream(*answer) >> outcome.terms >> outcome.literals >> microseconds)) {
        return {false, false, 0, 0, seconds * 1000};
    }
    outcome.done = true;
    outcome.ms = microseconds / 1000;
    return outcome;
}

// A peer worth a column: it answers a first request.
std::optional<Peer> startPeer(const std::string& name, std::vector<std::string> argv,
                              std::vector<std::string> environment, bool onTyped) {
    auto process = std::make_shared<PeerProcess>(std::move(argv), std::move(environment));
    MinimizeCase probe{"probe", {2, {}, {}}, ""};
    probe.function.on.set(3);
    if (!runPeer(*process, probe, PEER_START_SECONDS).done) return std::nullopt;
    return Peer{name, [process](const MinimizeCase& c) { return runPeer(*process, c, PEER_LIMIT_SECONDS); },
                onTyped};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double longest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

std::string ms(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value < 10 ? "%.3f" : "%.0f", value);
    return text;
}

struct SetResult {
    std::string name;
    std::vector<Outcome> kmap;
    double medianMs = 0;
    double maxMs = 0;
    int unproven = 0;
    std::vector<std::pair<std::string, double>> peerMedians;
    int kmapWorse = 0;
};

bool lessThan(const Outcome& a, const Outcome& b) {
    return a.terms != b.terms ? a.terms < b.terms : a.literals < b.literals;
}

void printRow(const std::string& set, const std::string& name, const std::vector<Outcome>& outcomes,
              const std::vector<Outcome>& kmap, bool isKmap, bool proves) {
    std::vector<double> times;
    int missing = 0, worse = 0, better = 0;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        times.push_back(outcomes[i].ms);
        if (!outcomes[i].done || (proves && !outcomes[i].proven)) ++missing;
        if (isKmap || !outcomes[i].done) continue;
        if (lessThan(kmap[i], outcomes[i])) ++worse;
        if (lessThan(outcomes[i], kmap[i])) ++better;
    }
    std::printf("| %s | %s | %zu | %s | %s | %d | %s | %s |\n", set.c_str(), name.c_str(), outcomes.size(),
                ms(median(times)).c_str(), ms(longest(times)).c_str(), missing,
                isKmap ? "-" : std::to_string(worse).c_str(), isKmap ? "-" : std::to_string(better).c_str());
}

void printCase(const std::string& name, const std::string& solver, const Outcome& o) {
    std::fprintf(stderr, "%s: %s: %d terms %d literals %s ms%s\n", name.c_str(), solver.c_str(), o.terms,
                 o.literals, ms(o.ms).c_str(),
                 !o.done    ? " (timed out)"
                 : o.proven ? ""
                            : " (not proven)");
}

SetResult runSet(const std::string& set, const std::vector<MinimizeCase>& cases,
                 const std::vector<Peer>& peers, bool typed) {
    SetResult result{set, {}, 0, 0, 0, {}, 0};
    std::vector<std::vector<Outcome>> peerOutcomes(peers.size());
    for (const MinimizeCase& c : cases) {
        result.kmap.push_back(runKmap(c));
        if (verbose) printCase(c.name, "kmap", result.kmap.back());
        for (std::size_t p = 0; p < peers.size(); ++p) {
            if (typed && !peers[p].onTyped) continue;
            peerOutcomes[p].push_back(peers[p].solve(c));
            if (verbose) printCase(c.name, peers[p].name, peerOutcomes[p].back());
        }
    }
    printRow(set, "kmap", result.kmap, result.kmap, true, true);
    std::vector<double> times;
    for (const Outcome& o : result.kmap) {
        times.push_back(o.ms);
        if (!o.proven) ++result.unproven;
    }
    result.medianMs = median(times);
    result.maxMs = longest(times);
    for (std::size_t p = 0; p < peers.size(); ++p) {
        if (peerOutcomes[p].empty()) continue;
        printRow(set, peers[p].name, peerOutcomes[p], result.kmap, false, peers[p].proves);
        std::vector<double> peerTimes;
        for (std::size_t i = 0; i < peerOutcomes[p].size(); ++i) {
            peerTimes.push_back(peerOutcomes[p][i].ms);
            // CBC is an experiment on the covering step, not a peer the targets name.
            if (peers[p].proves) continue;
            if (peerOutcomes[p][i].done && lessThan(peerOutcomes[p][i], result.kmap[i])) ++result.kmapWorse;
        }
        result.peerMedians.emplace_back(peers[p].name, median(peerTimes));
    }
    std::fflush(stdout);
    return result;
}

int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Seconds for `kmap --minimize -` over 10,000 typed lines; nothing when the
// program has no batch mode.
std::optional<double> streamSeconds() {
    const std::string binary = KMAP_BINARY;
    if (shell("'" + binary + "' --minimize A </dev/null >/dev/null 2>&1") != 0) return std::nullopt;
    const std::filesystem::path input = std::filesystem::temp_directory_path() / "kmap_minimize_lines.txt";
    {
        std::ofstream out(input);
        for (const std::string& line : typedLines(STREAM_LINES)) out << line << '\n';
    }
    const auto start = Clock::now();
    const int status = shell("'" + binary + "' --minimize - <'" + input.string() + "' >/dev/null");
    const double seconds = msSince(start) / 1000;
    std::filesystem::remove(input);
    if (status != 0) return std::nullopt;
    return seconds;
}

std::vector<Peer> startPeers(std::vector<std::string>& notes) {
    std::vector<Peer> peers;
    const std::string support = KMAP_BENCH_SUPPORT_DIR;
    if (auto sympy = startPeer("SymPy SOPform", {"python3", support + "/sympy_minimize.py"}, {}, true)) {
        peers.push_back(*sympy);
    } else {
        notes.push_back("SymPy: not run (python3 with sympy did not answer)");
    }
    const std::string modules = std::string(KMAP_ESPRESSO_DIR) + "/node_modules";
    if (!std::filesystem::exists(modules + "/espresso-logic-minimizer")) {
        notes.push_back("espresso: not run (the npm package espresso-logic-minimizer is not installed)");
    } else if (auto esp = startPeer("espresso", {"node", support + "/espresso_minimize.js"},
                                    {"NODE_PATH=" + modules}, true)) {
        peers.push_back(*esp);
    } else {
        notes.push_back("espresso: not run (node did not answer)");
    }
    if (cbcAvailable()) {
        peers.push_back({"CBC cover",
                         [](const MinimizeCase& c) {
                             const auto start = Clock::now();
                             const CbcResult r = cbcMinimizeSum(c.function, CBC_LIMIT_SECONDS);
                             return Outcome{true, r.proven, r.terms, r.literals, msSince(start)};
                         },
                         false, true});
    } else {
        notes.push_back("CBC cover: not built (no coinor-libcbc-dev)");
    }
    return peers;
}

}  // namespace

// Arguments: -v prints every case on standard error; "typed", "random" or
// "classic" runs only those sets (all when none is named).
int main(int argc, char** argv) {
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-v") {
            verbose = true;
        } else {
            only.push_back(arg);
        }
    }
    const auto wanted = [&](const std::string& set) {
        return only.empty() || std::find(only.begin(), only.end(), set) != only.end();
    };
    std::vector<std::string> notes;
    const std::vector<Peer> peers = startPeers(notes);
    std::printf("\nminimiser: kmap's exact minimum sum of products beside its peers\n");
    std::printf(
        "(kmap limit %.0f s, SymPy and espresso %.0f s, CBC %.0f s per function; CBC only off the typed "
        "set)\n\n",
        KMAP_LIMIT_SECONDS, PEER_LIMIT_SECONDS, CBC_LIMIT_SECONDS);
    std::printf(
        "| set | minimiser | cases | median ms | max ms | not proven or timed out | more terms or literals "
        "than kmap | fewer than kmap |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    const SetResult typed = wanted("typed") ? runSet("typed", typedCases(), peers, true) : SetResult{};
    const SetResult dense =
        wanted("random") ? runSet("random tables", denseCases(), peers, false) : SetResult{};
    const SetResult classic =
        wanted("classic") ? runSet("classic", classicCases(), peers, false) : SetResult{};
    if (!only.empty()) return 0;
    const std::optional<double> stream = streamSeconds();
    std::printf("\n| target | measured | |\n|---|---|---|\n");
    bool allMet = true;
    const auto target = [&](const std::string& name, const std::string& measured, bool met) {
        allMet = allMet && met;
        std::printf("| %s | %s | %s |\n", name.c_str(), measured.c_str(), met ? "met" : "MISSED");
    };
    const int worse = typed.kmapWorse + dense.kmapWorse + classic.kmapWorse;
    target("kmap never worse than SymPy or espresso", std::to_string(worse) + " cases worse", worse == 0);
    bool fastest = true;
    for (const auto& [name, peerMedian] : typed.peerMedians) fastest = fastest && typed.medianMs < peerMedian;
    target("typed: median under 1 ms and below every peer's", ms(typed.medianMs) + " ms",
           typed.medianMs < 1 && fastest);
    target("typed: every case proven within 2 s",
           std::to_string(typed.unproven) + " unproven, max " + ms(typed.maxMs) + " ms",
           typed.unproven == 0 && typed.maxMs < 2000);
    target("classic: every case proven within 2 s",
           std::to_string(classic.unproven) + " unproven, max " + ms(classic.maxMs) + " ms",
           classic.unproven == 0 && classic.maxMs < 2000);
    target("random tables: every case proven within 10 s",
           std::to_string(dense.unproven) + " of 100 unproven", dense.unproven == 0);
    target("random tables: median under 200 ms", ms(dense.medianMs) + " ms", dense.medianMs < 200);
    if (stream) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f s", *stream);
        target("kmap --minimize - over 10,000 typed lines under 2 s", text, *stream < 2);
    } else {
        std::printf(
            "| kmap --minimize - over 10,000 typed lines under 2 s | n/a (no batch mode in this build) | "
            "|\n");
    }
    for (const std::string& note : notes) std::printf("\nnote: %s", note.c_str());
    std::printf("\n%s\n", allMet ? "all minimiser targets met" : "some minimiser targets missed");
    return 0;
}
