// The exact minimiser beside its peers, measured in one run: SymPy's SOPform
// and the espresso heuristic, and the covering step (the same prime
// implicants) solved by the MILP solvers HiGHS, CBC and GLPK, all as child
// processes with a time limit per case. For each set of cases: the median
// and the longest time per function, the cases not proven minimal or timed
// out, those proven within 10 s, and how many cases each peer ends with more
// (or fewer) terms or literals than kmap. Then the time limit held on large
// functions, the batch mode's stream, and the targets.
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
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
#include <thread>
#include <vector>

#include "bench/support/minimize_cases.h"
#include "bench/support/peer_process.h"
#include "minimize/minimizer.h"
#include "minimize/prime_implicants.h"
#include "picture/cover_text.h"

namespace {

using namespace kmap;
using namespace kmap::bench;
using Clock = std::chrono::steady_clock;

double kmapLimitSeconds = 10;  // the program's default --time-limit (-l S)
constexpr double PEER_LIMIT_SECONDS = 2;
constexpr double MILP_LIMIT_SECONDS = 60;
constexpr double MILP_MARGIN_SECONDS = 30;  // for writing and reading the problem
constexpr double PEER_START_SECONDS = 30;   // the first answer includes the peer's start-up
constexpr double PROVEN_SOON_MS = 10000;
constexpr double PEER_PROVEN_QUICKLY_MS = 1000;
constexpr int STREAM_LINES = 10000;
constexpr int EMPTY_LINES = 1000000;

struct Outcome {
    bool done = false;  // false: timed out or failed
    bool proven = false;
    int terms = 0;
    int literals = 0;
    double ms = 0;
};

using Solver = std::function<Outcome(const MinimizeCase&)>;

// A peer makes one solver (one child process) per worker thread.
struct Peer {
    std::string name;
    std::function<Solver()> make;
    bool onTyped = true;
    bool proves = false;  // reports whether its answer is proven minimal
};

bool verbose = false;  // one line per case and minimiser

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The order the batch mode prints terms in, on a map of the letters A to K:
// the program's choice among equally minimal covers.
std::uint64_t printedFirst(const Cube& cube) {
    static const VariableLetters letters{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K'};
    return printKey(cube, letters, false);
}

Outcome runKmap(const MinimizeCase& c) {
    const auto start = Clock::now();
    const Cover cover = minimizeSum(
        c.function,
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kmapLimitSeconds)),
        {}, printedFirst);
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
    std::istringstream fields(answer ? *answer : std::string());
    if (!(fields >> outcome.terms >> outcome.literals >> microseconds))
        return {false, false, 0, 0, seconds * 1000};
    int proven = 0;
    outcome.proven = (fields >> proven) && proven == 1;
    outcome.done = true;
    outcome.ms = microseconds / 1000;
    return outcome;
}

// The covering problem of f for the MILP peers: the ON minterms are the
// rows, the prime implicants covering some the columns, each with its literals.
std::string coverRequest(const BooleanFunction& f) {
    const int n = f.variableCount;
    const TruthTable on = f.on & ~f.dontCare;
    std::vector<int> rowOf(static_cast<std::size_t>(1) << n, -1);
    int rows = 0;
    for (int m = 0; m < (1 << n); ++m) {
        if (on[m]) rowOf[m] = rows++;
    }
    std::string text = std::to_string(rows) + "|";
    TruthTable cells;
    for (int m = 0; m < (1 << n); ++m) cells.set(m);
    for (const Cube& prime : primeImplicants((f.on | f.dontCare) & cells, n)) {
        std::string covered;
        const unsigned free = ((1U << n) - 1) & ~static_cast<unsigned>(prime.mask);
        for (unsigned part = free;; part = (part - 1) & free) {
            if (rowOf[prime.value | part] >= 0) covered += std::to_string(rowOf[prime.value | part]) + " ";
            if (part == 0) break;
        }
        if (!covered.empty())
            text += std::to_string(std::popcount(static_cast<unsigned>(prime.mask))) + ":" + covered + ";";
    }
    return text;
}

MinimizeCase probeCase() {
    MinimizeCase probe{"probe", {2, {}, {}}, ""};
    probe.function.on.set(3);
    return probe;
}

// A peer worth a column: a first process answers a probe. Each worker's
// process answers a probe before it is timed, so start-up is never timed.
std::optional<Peer> startPeer(const std::string& name, const std::vector<std::string>& argv,
                              const std::vector<std::string>& environment, bool onTyped, bool milp) {
    const auto ask = [milp](PeerProcess& process, const MinimizeCase& c, double seconds) {
        if (!milp) return runPeer(process, c, seconds);
        const std::optional<std::string> answer = process.ask(coverRequest(c.function), seconds);
        std::istringstream fields(answer ? *answer : std::string());
        Outcome o;
        double microseconds = 0;
        int proven = 0;
        if (!(fields >> o.terms >> o.literals >> microseconds >> proven))
            return Outcome{false, false, 0, 0, seconds * 1000};
        return Outcome{true, proven == 1, o.terms, o.literals, microseconds / 1000};
    };
    PeerProcess first(argv, environment);
    if (!ask(first, probeCase(), PEER_START_SECONDS).done) return std::nullopt;
    const double limit = milp ? MILP_LIMIT_SECONDS + MILP_MARGIN_SECONDS : PEER_LIMIT_SECONDS;
    const auto make = [=]() -> Solver {
        auto process = std::make_shared<PeerProcess>(argv, environment);
        ask(*process, probeCase(), PEER_START_SECONDS);
        return [process, ask, limit](const MinimizeCase& c) { return ask(*process, c, limit); };
    };
    return Peer{name, make, onTyped, milp};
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
    int missedQuickProofs = 0;  // a peer proves within 1 s, kmap not within 10 s
};

bool lessThan(const Outcome& a, const Outcome& b) {
    return a.terms != b.terms ? a.terms < b.terms : a.literals < b.literals;
}

void printRow(const std::string& set, const std::string& name, const std::vector<Outcome>& outcomes,
              const std::vector<Outcome>& kmap, bool isKmap, bool proves) {
    std::vector<double> times;
    int missing = 0, worse = 0, better = 0, soon = 0;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        times.push_back(outcomes[i].ms);
        if (!outcomes[i].done || (proves && !outcomes[i].proven)) ++missing;
        if (outcomes[i].done && proves && outcomes[i].proven && outcomes[i].ms <= PROVEN_SOON_MS) ++soon;
        if (isKmap || !outcomes[i].done) continue;
        if (lessThan(kmap[i], outcomes[i])) ++worse;
        if (lessThan(outcomes[i], kmap[i])) ++better;
    }
    std::printf("| %s | %s | %zu | %s | %s | %d | %s | %s | %s |\n", set.c_str(), name.c_str(),
                outcomes.size(), ms(median(times)).c_str(), ms(longest(times)).c_str(), missing,
                proves ? std::to_string(soon).c_str() : "-", isKmap ? "-" : std::to_string(worse).c_str(),
                isKmap ? "-" : std::to_string(better).c_str());
}

void printCase(const std::string& name, const std::string& solver, const Outcome& o) {
    std::fprintf(stderr, "%s: %s: %d terms %d literals %s ms%s\n", name.c_str(), solver.c_str(), o.terms,
                 o.literals, ms(o.ms).c_str(),
                 !o.done    ? " (timed out)"
                 : o.proven ? ""
                            : " (not proven)");
}

int workers = 1;  // cases measured at once (-j N)
int every = 1;    // only every k-th case of each set (-e K)

// Runs kmap and then each peer on every case, `workers` cases at a time;
// each worker has its own peer processes.
SetResult runSet(const std::string& set, const std::vector<MinimizeCase>& all, const std::vector<Peer>& peers,
                 bool typed) {
    std::vector<MinimizeCase> cases;
    for (std::size_t i = 0; i < all.size(); i += static_cast<std::size_t>(every)) cases.push_back(all[i]);
    SetResult result{set, std::vector<Outcome>(cases.size()), 0, 0, 0, {}, 0, 0};
    std::vector<std::vector<Outcome>> peerOutcomes(peers.size());
    for (std::size_t p = 0; p < peers.size(); ++p) {
        if (!typed || peers[p].onTyped) peerOutcomes[p].resize(cases.size());
    }
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        std::vector<Solver> solvers;
        for (std::size_t p = 0; p < peers.size(); ++p)
            solvers.push_back(peerOutcomes[p].empty() ? Solver() : peers[p].make());
        for (std::size_t i; (i = next++) < cases.size();) {
            result.kmap[i] = runKmap(cases[i]);
            for (std::size_t p = 0; p < peers.size(); ++p) {
                if (solvers[p]) peerOutcomes[p][i] = solvers[p](cases[i]);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; verbose && i < cases.size(); ++i) {
        printCase(cases[i].name, "kmap", result.kmap[i]);
        for (std::size_t p = 0; p < peers.size(); ++p) {
            if (!peerOutcomes[p].empty()) printCase(cases[i].name, peers[p].name, peerOutcomes[p][i]);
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
            if (peerOutcomes[p][i].done && lessThan(peerOutcomes[p][i], result.kmap[i])) ++result.kmapWorse;
        }
        result.peerMedians.emplace_back(peers[p].name, median(peerTimes));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const bool kmapSoon = result.kmap[i].proven && result.kmap[i].ms <= PROVEN_SOON_MS;
        bool peerQuick = false;
        for (std::size_t p = 0; p < peers.size(); ++p) {
            if (peerOutcomes[p].empty() || !peers[p].proves) continue;
            const Outcome& o = peerOutcomes[p][i];
            peerQuick = peerQuick || (o.done && o.proven && o.ms <= PEER_PROVEN_QUICKLY_MS);
        }
        if (peerQuick && !kmapSoon) ++result.missedQuickProofs;
    }
    std::fflush(stdout);
    return result;
}

int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Seconds for `kmap --minimize ARGS -` over `lines`; nothing when the
// program has no batch mode or fails.
std::optional<double> streamSeconds(const std::vector<std::string>& lines, const std::string& arguments) {
    const std::string binary = KMAP_BINARY;
    if (shell("'" + binary + "' --minimize A </dev/null >/dev/null 2>&1") != 0) return std::nullopt;
    const std::filesystem::path input = std::filesystem::temp_directory_path() / "kmap_minimize_lines.txt";
    {
        std::ofstream out(input);
        for (const std::string& line : lines) out << line << '\n';
    }
    const auto start = Clock::now();
    const int status =
        shell("'" + binary + "' --minimize " + arguments + " - <'" + input.string() + "' >/dev/null");
    const double seconds = msSince(start) / 1000;
    std::filesystem::remove(input);
    if (status != 0) return std::nullopt;
    return seconds;
}

// A MILP peer over the covering problem: `solver` of milp_cover.py, where
// `program` is on the path and some python3 has what the script needs.
void addMilpPeer(std::vector<Peer>& peers, std::vector<std::string>& notes, const std::string& name,
                 const std::string& solver, const std::string& needs) {
    const std::string script = std::string(KMAP_BENCH_SUPPORT_DIR) + "/milp_cover.py";
    const std::string seconds = std::to_string(static_cast<int>(MILP_LIMIT_SECONDS));
    // The Debian python3 first: its packages (python3-scipy) are where another python3 on the path may not
    // look.
    for (const std::string python : {"/usr/bin/python3", "python3"}) {
        if (auto peer = startPeer(name, {python, script, solver, seconds}, {}, false, true)) {
            peers.push_back(*peer);
            return;
        }
    }
    notes.push_back(name + ": not run (needs " + needs + ")");
}

std::vector<Peer> startPeers(std::vector<std::string>& notes) {
    std::vector<Peer> peers;
    const std::string support = KMAP_BENCH_SUPPORT_DIR;
    if (auto sympy =
            startPeer("SymPy SOPform", {"python3", support + "/sympy_minimize.py"}, {}, true, false)) {
        peers.push_back(*sympy);
    } else {
        notes.push_back("SymPy: not run (python3 with sympy did not answer)");
    }
    const std::string modules = std::string(KMAP_ESPRESSO_DIR) + "/node_modules";
    if (!std::filesystem::exists(modules + "/espresso-logic-minimizer")) {
        notes.push_back("espresso: not run (the npm package espresso-logic-minimizer is not installed)");
    } else if (auto esp = startPeer("espresso", {"node", support + "/espresso_minimize.js"},
                                    {"NODE_PATH=" + modules}, true, false)) {
        peers.push_back(*esp);
    } else {
        notes.push_back("espresso: not run (node did not answer)");
    }
    addMilpPeer(peers, notes, "HiGHS cover", "highs", "python3-scipy");
    addMilpPeer(peers, notes, "CBC cover", "cbc", "coinor-cbc");
    addMilpPeer(peers, notes, "GLPK cover", "glpk", "glpk-utils");
    return peers;
}

// Wall time of minimizeSum at a time limit of `limit` seconds, and whether
// its answer covers the function exactly (every ON minterm, no OFF one).
struct HeldLimit {
    double ms = 0;
    bool valid = false;
};

HeldLimit heldLimit(const BooleanFunction& f, double limit) {
    const auto start = Clock::now();
    const Cover cover = minimizeSum(
        f, start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit)));
    HeldLimit held{msSince(start), true};
    TruthTable covered;
    for (int m = 0; m < (1 << f.variableCount); ++m) {
        for (const Cube& cube : cover.cubes) {
            if ((static_cast<unsigned>(m) & cube.mask) == cube.value)
                covered.set(static_cast<std::size_t>(m));
        }
    }
    TruthTable cells;
    for (int m = 0; m < (1 << f.variableCount); ++m) cells.set(static_cast<std::size_t>(m));
    const TruthTable on = f.on & ~f.dontCare & cells;
    held.valid = (on & ~covered).none() && (covered & ~(f.on | f.dontCare)).none();
    return held;
}

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", value);
    return text;
}

// The time limit held on large functions: at 1 ms and at 1 s.
void heldLimitRows(const std::function<void(const std::string&, const std::string&, bool)>& target) {
    BooleanFunction band{MAX_INPUTS, {}, {}};
    for (int m = 0; m < TRUTH_TABLE_SIZE; ++m) {
        const int ones = std::popcount(static_cast<unsigned>(m));
        if (ones >= 3 && ones <= 7) band.on.set(static_cast<std::size_t>(m));
    }
    const std::vector<MinimizeCase> dense = denseCases();
    const std::vector<std::pair<std::string, BooleanFunction>> functions = {
        {"3 to 7 of 11 true", band}, {dense.back().name, dense.back().function}};
    for (const auto& [name, function] : functions) {
        for (const double limit : {0.001, 1.0}) {
            const HeldLimit held = heldLimit(function, limit);
            target("--time-limit=" + ms(limit * 1000) + " ms on " + name +
                       ": a valid cover within the limit + 50 ms",
                   ms(held.ms) + " ms" + (held.valid ? "" : ", NOT A COVER"),
                   held.valid && held.ms <= limit * 1000 + 50);
        }
    }
}

// The stream: typed lines on one thread and on several, and empty lines.
void streamRows(const std::function<void(const std::string&, const std::string&, bool)>& target) {
    const std::vector<std::string> typed = typedLines(STREAM_LINES);
    const std::optional<double> one = streamSeconds(typed, "");
    if (!one) {
        std::printf("| the stream | n/a (no batch mode in this build) | |\n");
        return;
    }
    target("kmap --minimize - over 10,000 typed lines under 0.15 s", seconds(*one), *one < 0.15);
    const std::optional<double> empty = streamSeconds(std::vector<std::string>(EMPTY_LINES), "");
    target("kmap --minimize - over a million empty lines under 1 s", empty ? seconds(*empty) : "failed",
           empty && *empty < 1);
    const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    for (const int jobs : {2, cores}) {
        const std::optional<double> many = streamSeconds(typed, "--jobs=" + std::to_string(jobs));
        char text[64];
        std::snprintf(text, sizeof text, "%s, %.1fx one thread", many ? seconds(*many).c_str() : "failed",
                      many ? *one / *many : 0.0);
        std::printf("| --jobs=%d over the 10,000 typed lines | %s | |\n", jobs, text);
    }
}

void printTarget(const std::string& name, const std::string& measured, bool met) {
    std::printf("| %s | %s | %s |\n", name.c_str(), measured.c_str(), met ? "met" : "MISSED");
}

}  // namespace

// Arguments: -v prints every case on standard error; "typed", "random",
// "classic" or "symmetric" runs only those sets (all when none is named), "stream" alone
// only the stream's rows; -j N measures N cases at a time (each on a core of
// its own, when pinned to at least N); -e K takes only every K-th case of
// each set; -p runs no peers; -l S gives kmap a limit of S seconds.
int main(int argc, char** argv) {
    std::vector<std::string> only;
    bool noPeers = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-v") {
            verbose = true;
        } else if (arg == "-p") {
            noPeers = true;
        } else if (arg == "-l" && i + 1 < argc) {
            kmapLimitSeconds = std::max(0.001, std::atof(argv[++i]));
        } else if ((arg == "-j" || arg == "-e") && i + 1 < argc) {
            (arg == "-j" ? workers : every) = std::max(1, std::atoi(argv[++i]));
        } else {
            only.push_back(arg);
        }
    }
    if (only.size() == 1 && only[0] == "stream") {
        std::printf("\n| target | measured | |\n|---|---|---|\n");
        streamRows(printTarget);
        return 0;
    }
    const auto wanted = [&](const std::string& set) {
        return only.empty() || std::find(only.begin(), only.end(), set) != only.end();
    };
    std::vector<std::string> notes;
    const std::vector<Peer> peers = noPeers ? std::vector<Peer>() : startPeers(notes);
    std::printf("\nminimiser: kmap's exact minimum sum of products beside its peers\n");
    std::printf(
        "(limits per function: kmap %.0f s; SymPy and espresso %.0f s; HiGHS, CBC and GLPK %.0f s, one "
        "thread, on kmap's prime implicants, not on the typed set)\n\n",
        kmapLimitSeconds, PEER_LIMIT_SECONDS, MILP_LIMIT_SECONDS);
    std::printf(
        "| set | minimiser | cases | median ms | max ms | not proven or timed out | proven within 10 s | "
        "more "
        "terms or literals than kmap | fewer than kmap |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    const SetResult typed = wanted("typed") ? runSet("typed", typedCases(), peers, true) : SetResult{};
    const SetResult dense =
        wanted("random") ? runSet("random tables", denseCases(), peers, false) : SetResult{};
    const SetResult classic =
        wanted("classic") ? runSet("classic", classicCases(), peers, false) : SetResult{};
    const SetResult symmetric =
        wanted("symmetric") ? runSet("symmetric", symmetricCases(), peers, false) : SetResult{};
    if (!only.empty()) return 0;
    std::printf("\n| target | measured | |\n|---|---|---|\n");
    bool allMet = true;
    const auto target = [&](const std::string& name, const std::string& measured, bool met) {
        allMet = allMet && met;
        printTarget(name, measured, met);
    };
    const int worse = typed.kmapWorse + dense.kmapWorse + classic.kmapWorse + symmetric.kmapWorse;
    target("kmap never worse than any peer", std::to_string(worse) + " cases worse", worse == 0);
    target("typed: every case proven, median under 0.1 ms",
           std::to_string(typed.unproven) + " unproven, median " + ms(typed.medianMs) + " ms",
           typed.unproven == 0 && typed.medianMs < 0.1);
    const int missed = dense.missedQuickProofs + classic.missedQuickProofs + symmetric.missedQuickProofs;
    target("every case a MILP peer proves within 1 s proven by kmap within 10 s",
           std::to_string(missed) + " not", missed == 0);
    target("symmetric: every case proven within 10 s",
           std::to_string(symmetric.unproven) + " of " + std::to_string(symmetric.kmap.size()) + " unproven",
           symmetric.unproven == 0);
    target("classic: every case proven within 2 s",
           std::to_string(classic.unproven) + " unproven, max " + ms(classic.maxMs) + " ms",
           classic.unproven == 0 && classic.maxMs < 2000);
    const int dueProven = (85 * static_cast<int>(dense.kmap.size()) + 99) / 100;
    const int provenDense = static_cast<int>(dense.kmap.size()) - dense.unproven;
    target("random tables: proven within 10 s on 85 of 100",
           std::to_string(provenDense) + " of " + std::to_string(dense.kmap.size()),
           provenDense >= dueProven);
    heldLimitRows(target);
    streamRows(target);
    for (const std::string& note : notes) std::printf("\nnote: %s", note.c_str());
    std::printf("\n%s\n", allMet ? "all minimiser targets met" : "some minimiser targets missed");
    return 0;
}
