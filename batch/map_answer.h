// The answer stage of the batch mode: a group of outputs on one map becomes
// what --print shows (each map itself, with --cover its minimal cover drawn
// on it) or what --minimize finds (the group's minimal covers). An answerer
// makes the covers of a whole group, so one that minimises the outputs
// together answers in the same shape as one that takes them one by one.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "batch/all_covers.h"
#include "batch/answer_check.h"
#include "batch/batch_options.h"
#include "batch/explain.h"
#include "batch/map_function.h"
#include "minimize/boolean_function.h"
#include "minimize/shared_cover.h"

namespace kmap {

struct Answer {
    MappedFunction mapped;
    // --minimize and --print --cover: the minimal cover of the function, or
    // with --pos of its complement (each cube a factor of the product of sums).
    std::optional<Cover> cover;
    bool productOfSums = false;
    bool printed = false;  // --print: the map is the answer (with the cover drawn on it, if any)
    std::optional<Explanation> explanation;  // --explain
    std::optional<AllCovers> all;            // --all
    std::optional<AnswerCheck> check;        // --check
    MapLayout layout = MapLayout::Screen;    // of the printed map
    CellText cells = CellText::Marks;        // what its cells show
    bool caption = false;                    // its expressions under the printed map
    bool each = false;                       // its terms' groups on maps of their own too
    // False when the time limit cut the minimisation short.
    bool proven() const { return !cover || cover->proven; }
};

// The answers to one group: one an output, in the group's order, each with
// its cover when the options ask for one. The writers get the whole group.
struct AnswerGroup {
    std::vector<Answer> answers;
    std::vector<std::string> inputNames;  // the group's
    long line = 0;                        // the line of standard input it was read from, 0 for none
    // When reading the group began: the first answer's time limit counts
    // from then, so that reading is part of it; each later answer's from its own start.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    // The group's distinct terms when its outputs were minimised together
    // (each answer's cover then holds the terms that feed it).
    std::optional<SharedCover> shared;
};

// Answers a group in place: each answer holds its output on its map, and
// gets the cover the options ask for; a minimisation stops at the time limit.
using GroupAnswerer = void (*)(AnswerGroup& group, const BatchOptions& options);
// Each output minimised as a function of its own.
void answerEachAlone(AnswerGroup& group, const BatchOptions& options);
// The outputs minimised together, sharing terms, within one time limit.
void answerTogether(AnswerGroup& group, const BatchOptions& options);
// The answerer the options choose.
GroupAnswerer groupAnswerer(const BatchOptions& options);

// What --explain, --all and --check add to each answer of a group that
// has its covers; a message when the group cannot have them (an ANSWER
// that cannot be read, several outputs to check, too many primes for --all),
// else "". Each answer's steps have the time limit from their own start.
std::string addSteps(AnswerGroup& group, const BatchOptions& options);

// What the options say of an answer (its form, whether it is printed and
// how), its cover cleared.
void takeOptions(Answer& answer, const BatchOptions& options);
// The answer the options ask for, in place, for an answer that holds only
// its function on its map; a minimisation stops at the time limit.
// The time limit counts from `start`.
void answerInPlace(Answer& answer, const BatchOptions& options,
                   std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now());

}  // namespace kmap
