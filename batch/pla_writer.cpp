// The PLA format: the minimal sums of every output as one file, .i, .o,
// .ilb, .ob, .type f, .p, the cubes and .e; a cube that several outputs
// share is written once with each of their output bits set. Type f says
// what the cover is: each output is ON exactly on its cubes (the OFF set
// is the rest), which every reader takes without an OFF plane to list.
#include <string>
#include <vector>

#include "batch/writer.h"

namespace kmap {

namespace {

struct Row {
    Cube cube;
    std::string outputs;
};

// The cube's input part: input j is the map variable in slot j.
std::string inputPart(const Cube& cube, int inputs) {
    std::string text;
    for (int j = 0; j < inputs; ++j) {
        text += ((cube.mask >> j) & 1) == 0 ? '-' : ((cube.value >> j) & 1) != 0 ? '1' : '0';
    }
    return text;
}

// The terms of outputs minimised together, each with the outputs it feeds.
std::vector<Row> groupRows(const SharedCover& shared, std::size_t outputs) {
    std::vector<Row> rows;
    rows.reserve(shared.terms.size());
    for (const SharedTerm& term : shared.terms) {
        Row& row = rows.emplace_back(Row{term.cube, std::string(outputs, '0')});
        for (const int k : term.outputs) row.outputs[static_cast<std::size_t>(k)] = '1';
    }
    return rows;
}

// The covers of outputs minimised each alone, a cube the same in several written once.
std::vector<Row> sharedRows(const std::vector<Answer>& answers) {
    std::vector<Row> rows;
    for (std::size_t k = 0; k < answers.size(); ++k) {
        for (const Cube& cube : answers[k].cover->cubes) {
            Row* found = nullptr;
            for (Row& row : rows) {
                if (row.cube.mask == cube.mask && row.cube.value == cube.value) found = &row;
            }
            if (found == nullptr) found = &rows.emplace_back(Row{cube, std::string(answers.size(), '0')});
            found->outputs[k] = '1';
        }
    }
    return rows;
}

std::string names(const char* keyword, const std::vector<std::string>& list) {
    std::string text = keyword;
    for (const auto& name : list) text += " " + name;
    return text + "\n";
}

class PlaWriter : public Writer {
public:
    explicit PlaWriter(const WriterContext& context) : naming_(context.naming) {}

    std::string write(const AnswerGroup& group) override {
        const std::vector<Answer>& answers = group.answers;
        if (answers.empty()) return {};
        const MappedFunction& first = answers[0].mapped;
        const int inputs = first.geometry.variableCount;
        // --names, else the file's names, else the letters.
        const std::vector<std::string> inputNames = groupInputNames(group, naming_);
        std::vector<std::string> outputNames;
        outputNames.reserve(answers.size());
        for (const Answer& answer : answers)
            outputNames.push_back(answer.mapped.name.empty() ? "F0" : answer.mapped.name);
        const std::vector<Row> rows =
            group.shared ? groupRows(*group.shared, answers.size()) : sharedRows(answers);
        std::string text = ".i " + std::to_string(inputs) + "\n.o " + std::to_string(answers.size()) + "\n";
        if (inputs > 0) text += names(".ilb", inputNames);
        text += names(".ob", outputNames);
        text += ".type f\n";
        text += ".p " + std::to_string(rows.size()) + "\n";
        for (const Row& row : rows) text += inputPart(row.cube, inputs) + " " + row.outputs + "\n";
        return text + ".e\n";
    }

private:
    Naming naming_;
};

}  // namespace

std::unique_ptr<Writer> makePlaWriter(const WriterContext& context) {
    return std::make_unique<PlaWriter>(context);
}

}  // namespace kmap
