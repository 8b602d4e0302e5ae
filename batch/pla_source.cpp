// PLA files, the format two-level logic tools exchange: .i, .o, .ilb, .ob,
// .p, .type (f, fd, fr, fdr), .e, "#" comments and cubes of 0, 1 and - with
// outputs 0, 1, - and ~. Input j is the map variable in slot j, the letter
// "A" + j; each output becomes a function of its own.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "batch/line_reader.h"
#include "batch/source.h"

namespace kmap {

namespace {

// Each output is a function of its own, minimised in turn.
constexpr int MAX_OUTPUTS = 4096;

struct PlaError {
    std::string message;
    bool readFailed = false;
};

struct PlaCube {
    std::string inputs;
    std::string outputs;
    long line = 0;
};

struct PlaFile {
    int inputs = -1;
    int outputs = -1;
    std::vector<std::string> inputNames;
    std::vector<std::string> outputNames;
    std::string type = "fd";
    long cubeCount = -1;  // .p, when given
    long cubeCountLine = 0;
    std::vector<PlaCube> cubes;
};

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> list;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
        if (at > start) list.emplace_back(text.substr(start, at - start));
    }
    return list;
}

class PlaReader {
public:
    explicit PlaReader(std::string name) : name_(std::move(name)) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw PlaError{name_ + ":" + std::to_string(line_) + ": " + what};
    }

    // Reads the stream up to .e or its end.
    PlaFile read(std::FILE* stream) {
        LineReader reader(stream);
        while (const auto text = reader.next()) {
            line_ = reader.lineNumber();
            if (reader.tooLong()) fail("longer than " + std::string(MAX_LINE_NAME));
            if (!readLine(*text)) break;
        }
        if (reader.error() != 0) {
            throw PlaError{name_ + ": cannot read: " + std::strerror(reader.error()), true};
        }
        if (file_.inputs < 0 || file_.outputs < 0) throw PlaError{name_ + ": no .i and .o lines"};
        if (file_.cubeCount >= 0 && file_.cubeCount != static_cast<long>(file_.cubes.size())) {
            line_ = file_.cubeCountLine;
            fail(".p says " + std::to_string(file_.cubeCount) + " cubes, the file has " +
                 std::to_string(file_.cubes.size()));
        }
        return file_;
    }

private:
    // One line; false after .e.
    bool readLine(std::string_view text) {
        text = text.substr(0, text.find('#'));
        const auto list = words(text);
        if (list.empty()) return true;
        if (list[0][0] != '.') {
            readCube(list);
            return true;
        }
        if (list[0] == ".e" || list[0] == ".end") return false;
        readKeyword(list);
        return true;
    }

    int count(const std::vector<std::string>& list, int low, int high) const {
        if (list.size() != 2) fail(list[0] + " takes one number");
        int value = 0;
        for (const char ch : list[1]) {
            if (ch < '0' || ch > '9' || value > high) fail(list[0] + ": '" + list[1] + "' is not a number");
            value = value * 10 + (ch - '0');
        }
        if (value < low) fail(list[0] + ": '" + list[1] + "' is below " + std::to_string(low));
        return value;
    }

    void readKeyword(const std::vector<std::string>& list) {
        const std::string& key = list[0];
        if (key != ".p" && !file_.cubes.empty()) fail(key + " after the first cube");
        if ((key == ".i" && file_.inputs >= 0) || (key == ".o" && file_.outputs >= 0))
            fail("a second " + key);
        if (key == ".i") {
            file_.inputs = count(list, 1, 100000);
            if (file_.inputs > MAX_INPUTS) fail(".i " + list[1] + ": a map has at most 11 inputs");
        } else if (key == ".o") {
            file_.outputs = count(list, 1, 100000);
            if (file_.outputs > MAX_OUTPUTS) fail(".o " + list[1] + ": kmap reads at most 4096 outputs");
        } else if (key == ".ilb" || key == ".ob") {
            readNames(list);
        } else if (key == ".p") {
            file_.cubeCount = count(list, 0, 100000000);
            file_.cubeCountLine = line_;
        } else if (key == ".type") {
            if (list.size() != 2 ||
                (list[1] != "f" && list[1] != "fd" && list[1] != "fr" && list[1] != "fdr")) {
                fail(".type takes f, fd, fr or fdr");
            }
            file_.type = list[1];
        } else {
            fail("'" + key + "' is not a keyword kmap reads");
        }
    }

    void readNames(const std::vector<std::string>& list) {
        const bool inputs = list[0] == ".ilb";
        const int wanted = inputs ? file_.inputs : file_.outputs;
        if (wanted < 0) fail(list[0] + " before " + (inputs ? ".i" : ".o"));
        if (static_cast<int>(list.size()) - 1 != wanted) {
            fail(list[0] + " names " + std::to_string(list.size() - 1) + ", " + (inputs ? ".i" : ".o") +
                 " says " + std::to_string(wanted));
        }
        (inputs ? file_.inputNames : file_.outputNames).assign(list.begin() + 1, list.end());
    }

    void readCube(const std::vector<std::string>& list) {
        if (file_.inputs < 0 || file_.outputs < 0) fail("a cube before .i and .o");
        std::string cube;
        for (const auto& word : list) cube += word;
        const std::size_t wanted =
            static_cast<std::size_t>(file_.inputs) + static_cast<std::size_t>(file_.outputs);
        if (cube.size() != wanted) {
            fail("the cube has " + std::to_string(cube.size()) + " characters, .i and .o make " +
                 std::to_string(wanted));
        }
        PlaCube row{cube.substr(0, file_.inputs), cube.substr(file_.inputs), line_};
        for (const char ch : row.inputs) {
            if (ch != '0' && ch != '1' && ch != '-')
                fail(std::string("'") + ch + "' in the inputs is not 0, 1 or -");
        }
        for (const char ch : row.outputs) {
            if (ch != '0' && ch != '1' && ch != '-' && ch != '~') {
                fail(std::string("'") + ch + "' in the outputs is not 0, 1, - or ~");
            }
        }
        file_.cubes.push_back(std::move(row));
    }

    std::string name_;
    long line_ = 0;
    PlaFile file_;
};

// The minterms of a cube's input part.
TruthTable cubeMinterms(const std::string& inputs) {
    unsigned mask = 0;
    unsigned value = 0;
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        if (inputs[j] == '-') continue;
        mask |= 1U << j;
        if (inputs[j] == '1') value |= 1U << j;
    }
    TruthTable table;
    for (unsigned m = 0; m < (1U << inputs.size()); ++m) {
        if ((m & mask) == value) table.set(m);
    }
    return table;
}

// Output k as a function: '1' is ON; '-' a don't-care in types fd and fdr;
// '0' OFF in types fr and fdr, where the minterms no cube names are don't-cares.
BooleanFunction outputFunction(const PlaFile& file, int k, const std::string& fileName,
                               const std::string& name) {
    const bool dontCares = file.type == "fd" || file.type == "fdr";
    const bool offSet = file.type == "fr" || file.type == "fdr";
    BooleanFunction function;
    function.variableCount = file.inputs;
    TruthTable off;
    for (const auto& cube : file.cubes) {
        const char out = cube.outputs[k];
        if (out == '1') function.on |= cubeMinterms(cube.inputs);
        if (out == '-' && dontCares) function.dontCare |= cubeMinterms(cube.inputs);
        if (out == '0' && offSet) off |= cubeMinterms(cube.inputs);
    }
    if (!offSet) return function;
    for (const auto& cube : file.cubes) {
        if (cube.outputs[k] == '0' && (cubeMinterms(cube.inputs) & function.on & ~function.dontCare).any()) {
            std::string message = fileName;
            message.append(":").append(std::to_string(cube.line)).append(": output ").append(name);
            throw PlaError{message.append(": an OFF cube covers a minterm that is ON")};
        }
    }
    TruthTable all;
    for (unsigned m = 0; m < (1U << file.inputs); ++m) all.set(m);
    function.dontCare |= all & ~(function.on | off);
    return function;
}

std::vector<MappedFunction> plaFunctions(const PlaFile& file, const std::string& fileName,
                                         const BatchOptions& options) {
    const Settings settings{options.settings.gridType, static_cast<float>(file.inputs), 1};
    std::vector<MappedFunction> functions;
    for (int k = 0; k < file.outputs; ++k) {
        MappedFunction mapped = emptyFunction(settings, "");
        mapped.name =
            !file.outputNames.empty() ? file.outputNames[k] : std::string("F").append(std::to_string(k));
        mapped.inputNames = file.inputNames;
        mapped.text = mapped.name;
        mapped.function = outputFunction(file, k, fileName, mapped.name);
        functions.push_back(std::move(mapped));
    }
    return functions;
}

}  // namespace

SourceResult readPlaStream(std::FILE* stream, const std::string& name, const BatchOptions& options) {
    SourceResult result;
    try {
        const PlaFile file = PlaReader(name).read(stream);
        result.functions = plaFunctions(file, name, options);
    } catch (const PlaError& error) {
        result.error = error.message;
        result.readFailed = error.readFailed;
    }
    return result;
}

SourceResult readPla(const BatchOptions& options) {
    if (options.plaPath == "-") return readPlaStream(stdin, "standard input", options);
    std::FILE* stream = std::fopen(options.plaPath.c_str(), "r");
    if (stream == nullptr) return {{}, options.plaPath + ": " + std::strerror(errno)};
    SourceResult result = readPlaStream(stream, options.plaPath, options);
    std::fclose(stream);
    return result;
}

}  // namespace kmap
