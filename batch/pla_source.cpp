// PLA files, the format two-level logic tools exchange, binary-valued:
// .i, .o, .ilb, .ob, .p, .type (f, fd, fr, fdr), .e or .end, "#" comments
// anywhere, and cubes of 0, 1 and - (2 for -) with outputs 0, 1, - and ~
// (4 for 1, 2 for -, 3 for ~); blanks and "|" inside a cube are ignored.
// Input j is the map variable in slot j, the letter "A" + j; each output
// becomes a function of its own.
//
// The cubes are not kept: each is added to the ON, don't-care and OFF
// tables of the outputs it names as it is read, so the memory is three
// tables of 2^11 cells per output (at most 3 MiB for 4096 outputs) and the
// longest line, whatever the number of cubes.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/expression_check.h"
#include "batch/line_reader.h"
#include "batch/source.h"

namespace kmap {

namespace {

constexpr int MAX_OUTPUTS = 4096;
// A file contradicting itself (a minterm both ON and OFF) this often before
// a don't-care could excuse it is refused at once.
constexpr std::size_t CONFLICT_LIMIT = 4096;

struct PlaError {
    std::string message;
    bool readFailed = false;
};

// One output's minterms as the cubes name them.
struct OutputTables {
    TruthTable on;
    TruthTable dontCare;
    TruthTable off;
};

// A minterm set ON and OFF for an output (types fr and fdr): an error unless
// a don't-care takes it.
struct Conflict {
    long line = 0;
    int output = 0;
    TruthTable minterms;
    bool onCube = false;  // the later cube was the ON one
};

struct PlaFile {
    int inputs = -1;
    int outputs = -1;
    std::vector<std::string> inputNames;
    std::vector<std::string> outputNames;
    std::string type = "fd";
    long cubeCount = -1;  // .p, when given
    long cubeCountLine = 0;
    long cubesRead = 0;
    std::vector<OutputTables> tables;  // one per output, from the first cube
};

bool blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\f' || ch == '\v'; }

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> list;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && blank(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !blank(text[at])) ++at;
        if (at > start) list.push_back(text.substr(start, at - start));
    }
    return list;
}

// A character of a cube: an input or output value, or the separator.
bool cubeCharacter(char ch) { return std::strchr("01-~234|", ch) != nullptr && ch != '\0'; }

bool readsAsCube(std::string_view word) { return std::all_of(word.begin(), word.end(), cubeCharacter); }

// The keywords of multiple-valued and symbolic files.
bool multiValuedKeyword(std::string_view key) {
    for (const char* name : {".mv", ".label", ".symbolic", ".symbolic-output", ".kiss", ".pair", ".phase"}) {
        if (key == name) return true;
    }
    return false;
}

std::string plural(long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// F0, F1, ...: never one of the map's letters, which a file without .ilb
// has as its input names.
std::string defaultOutputName(int k) {
    std::string name = "F";
    name.append(std::to_string(k));
    return name;
}

class PlaReader {
public:
    explicit PlaReader(std::string name) : name_(std::move(name)) {}

    // Reads the stream up to .e or its end.
    PlaFile read(std::FILE* stream, std::vector<std::string>& warnings) {
        warnings_ = &warnings;
        LineReader reader(stream);
        while (const auto text = reader.next()) {
            line_ = reader.lineNumber();
            if (reader.tooLong()) fail("longer than " + std::string(MAX_LINE_NAME));
            if (!readLine(*text)) break;
        }
        if (reader.error() != 0) {
            throw PlaError{name_ + ": cannot read: " + std::strerror(reader.error()), true};
        }
        endNames();
        if (file_.inputs < 0 || file_.outputs < 0) throw PlaError{name_ + ": no .i and .o lines"};
        if (file_.cubeCount >= 0 && file_.cubeCount != file_.cubesRead) {
            line_ = file_.cubeCountLine;
            fail(".p says " + plural(file_.cubeCount, "cube", "cubes") + ", the file has " +
                 std::to_string(file_.cubesRead));
        }
        startCubes();
        checkConflicts(true);
        return std::move(file_);
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw PlaError{name_ + ":" + std::to_string(line_) + ": " + what};
    }

    void warn(long line, const std::string& what) const {
        warnings_->push_back(name_ + ":" + std::to_string(line) + ": warning: " + what);
    }

    // One line; false after .e.
    bool readLine(std::string_view text) {
        text = text.substr(0, text.find('#'));
        const auto list = words(text);
        if (list.empty()) return true;
        if (namesWanted_ > 0) {
            if (list[0][0] != '.' && !readsAsCube(list[0])) {
                addNames(list.begin(), list.end());
                return true;
            }
            endNames();
        }
        if (list[0][0] != '.') {
            if (file_.inputs < 0 || file_.outputs < 0) {
                if (std::all_of(list.begin(), list.end(), readsAsCube)) fail("a cube before .i and .o");
                warn(line_, "a line of text before .i and .o, skipped as a title");
                return true;
            }
            readCube(list);
            return true;
        }
        if (list[0] == ".e" || list[0] == ".end") return false;
        readKeyword(list);
        return true;
    }

    // A count: digits only, at least `low`, up to `high` or reported as
    // itself by the caller (values above are kept as high + 1).
    long count(const std::vector<std::string_view>& list, long low, long high) const {
        const std::string key(list[0]);
        if (list.size() != 2) fail(key + " takes one number");
        const std::string text(list[1]);
        const bool negative = text.size() > 1 && text[0] == '-';
        const std::string digits = negative ? text.substr(1) : text;
        if (digits.empty() ||
            !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            fail(key + ": " + quotedText(text) + " is not a number");
        long value = 0;
        for (const char ch : digits) value = std::min(high + 1, value * 10 + (ch - '0'));
        if (negative || value < low) fail(key + ": '" + text + "' is below " + std::to_string(low));
        return value;
    }

    void readKeyword(const std::vector<std::string_view>& list) {
        const std::string key(list[0]);
        if (multiValuedKeyword(key)) fail(key + " is not supported (binary-valued files only)");
        if (key != ".p" && file_.cubesRead > 0) fail(key + " after the first cube");
        if ((key == ".i" && file_.inputs >= 0) || (key == ".o" && file_.outputs >= 0))
            fail("a second " + key);
        const bool again = !seen_.insert(key);
        if (key == ".i") {
            file_.inputs = static_cast<int>(count(list, 1, MAX_INPUTS));
            if (file_.inputs > MAX_INPUTS)
                fail(".i " + std::string(list[1]) + ": a map has at most 11 inputs");
        } else if (key == ".o") {
            file_.outputs = static_cast<int>(count(list, 1, MAX_OUTPUTS));
            if (file_.outputs > MAX_OUTPUTS)
                fail(".o " + std::string(list[1]) + ": kmap reads at most 4096 outputs");
        } else if (key == ".ilb" || key == ".ob") {
            startNames(list);
        } else if (key == ".p") {
            file_.cubeCount = count(list, 0, 1L << 40);
            file_.cubeCountLine = line_;
        } else if (key == ".type") {
            if (list.size() != 2 ||
                (list[1] != "f" && list[1] != "fd" && list[1] != "fr" && list[1] != "fdr")) {
                fail(".type takes f, fd, fr or fdr");
            }
            file_.type = std::string(list[1]);
        } else {
            fail(quotedText(key) + " is not a keyword kmap reads");
        }
        if (again) warn(line_, "a second " + key + ": the last one counts");
    }

    // .ilb and .ob: the names may go on over the following lines.
    void startNames(const std::vector<std::string_view>& list) {
        namesInputs_ = list[0] == ".ilb";
        const int wanted = namesInputs_ ? file_.inputs : file_.outputs;
        if (wanted < 0) fail(std::string(list[0]) + " before " + (namesInputs_ ? ".i" : ".o"));
        namesLine_ = line_;
        names().clear();
        namesWanted_ = wanted;
        addNames(list.begin() + 1, list.end());
    }

    std::vector<std::string>& names() { return namesInputs_ ? file_.inputNames : file_.outputNames; }

    void addNames(std::vector<std::string_view>::const_iterator from,
                  std::vector<std::string_view>::const_iterator to) {
        const long given = static_cast<long>(names().size()) + (to - from);
        if (given > namesWanted_) {
            fail(std::string(namesInputs_ ? ".ilb names " : ".ob names ") + std::to_string(given) + ", " +
                 (namesInputs_ ? ".i" : ".o") + " says " + std::to_string(namesWanted_));
        }
        names().insert(names().end(), from, to);
        if (given == namesWanted_) namesWanted_ = 0;
    }

    // A list of names cut short by a cube or a keyword: the rest take their defaults.
    void endNames() {
        if (namesWanted_ == 0) return;
        std::vector<std::string>& list = names();
        const int given = static_cast<int>(list.size());
        const int wanted = namesWanted_;
        for (int k = given; k < wanted; ++k) {
            list.push_back(namesInputs_ ? std::string(1, static_cast<char>('A' + k)) : defaultOutputName(k));
        }
        warn(namesLine_,
             std::string(namesInputs_ ? ".ilb" : ".ob") + " names " + std::to_string(given) + " of the " +
                 plural(wanted, namesInputs_ ? "input" : "output", namesInputs_ ? "inputs" : "outputs") +
                 ": the others are " + list[given] + (wanted - given > 1 ? " to " + list.back() : ""));
        namesWanted_ = 0;
    }

    void startCubes() {
        if (file_.tables.empty()) file_.tables.resize(static_cast<std::size_t>(file_.outputs));
    }

    void readCube(const std::vector<std::string_view>& list) {
        startCubes();
        std::string cube;
        for (const auto word : list) {
            for (const char ch : word) {
                if (ch != '|') cube += ch;
            }
        }
        const std::size_t wanted =
            static_cast<std::size_t>(file_.inputs) + static_cast<std::size_t>(file_.outputs);
        if (cube.size() != wanted) {
            fail("the cube has " + std::to_string(cube.size()) + " characters, .i and .o make " +
                 std::to_string(wanted));
        }
        Cube inputs;
        for (int j = 0; j < file_.inputs; ++j) {
            const char ch = cube[static_cast<std::size_t>(j)];
            if (ch == '0' || ch == '1') {
                inputs.mask = static_cast<std::uint16_t>(inputs.mask | (1U << j));
                if (ch == '1') inputs.value = static_cast<std::uint16_t>(inputs.value | (1U << j));
            } else if (ch != '-' && ch != '2') {
                fail(characterAt(cube, static_cast<std::size_t>(j)).name +
                     " in the inputs is not 0, 1, - or 2");
            }
        }
        const bool readsDontCares = file_.type == "fd" || file_.type == "fdr";
        const bool readsOff = file_.type == "fr" || file_.type == "fdr";
        const TruthTable minterms = cubeMinterms(inputs, file_.inputs);
        for (int k = 0; k < file_.outputs; ++k) {
            const char ch = cube[static_cast<std::size_t>(file_.inputs) + static_cast<std::size_t>(k)];
            OutputTables& tables = file_.tables[static_cast<std::size_t>(k)];
            if (ch == '1' || ch == '4') {
                tables.on |= minterms;
                if (readsOff) noteConflict(k, minterms & tables.off, true);
            } else if (ch == '-' || ch == '2') {
                if (readsDontCares) tables.dontCare |= minterms;
            } else if (ch == '0') {
                if (readsOff) {
                    tables.off |= minterms;
                    noteConflict(k, minterms & tables.on, false);
                }
            } else if (ch != '~' && ch != '3') {
                fail(characterAt(cube, static_cast<std::size_t>(file_.inputs) + static_cast<std::size_t>(k))
                         .name +
                     " in the outputs is not 0, 1, -, ~, 2, 3 or 4");
            }
        }
        ++file_.cubesRead;
    }

    // Without don't-cares a minterm ON and OFF is an error at once; with
    // them (fdr) only when no don't-care takes it by the end of the file.
    void noteConflict(int k, const TruthTable& minterms, bool onCube) {
        if (minterms.none()) return;
        conflicts_.push_back({line_, k, minterms, onCube});
        if (file_.type != "fdr" || conflicts_.size() >= CONFLICT_LIMIT) checkConflicts(false);
    }

    // Drops the conflicts a don't-care has taken; at the end, or with too
    // many left, the first that stays is the error.
    void checkConflicts(bool atEnd) {
        std::erase_if(conflicts_, [&](const Conflict& c) {
            return (c.minterms & ~file_.tables[static_cast<std::size_t>(c.output)].dontCare).none();
        });
        if (conflicts_.empty() || (!atEnd && file_.type == "fdr" && conflicts_.size() < CONFLICT_LIMIT))
            return;
        const Conflict& first = conflicts_.front();
        line_ = first.line;
        const std::string& name = file_.outputNames.empty()
                                      ? defaultOutputName(first.output)
                                      : file_.outputNames[static_cast<std::size_t>(first.output)];
        fail("output " + name +
             (first.onCube ? ": an ON cube covers a minterm that is OFF"
                           : ": an OFF cube covers a minterm that is ON"));
    }

    // The keywords read so far, for the warning on a repeated one.
    struct SeenKeywords {
        std::vector<std::string> keys;
        bool insert(const std::string& key) {
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
            keys.push_back(key);
            return true;
        }
    };

    std::string name_;
    long line_ = 0;
    PlaFile file_;
    std::vector<std::string>* warnings_ = nullptr;
    SeenKeywords seen_;
    bool namesInputs_ = false;
    int namesWanted_ = 0;  // names still to come on the following lines
    long namesLine_ = 0;
    std::vector<Conflict> conflicts_;
};

// Output k as a function: in types fr and fdr the minterms no cube names are don't-cares.
BooleanFunction outputFunction(const PlaFile& file, int k) {
    const OutputTables& tables = file.tables[static_cast<std::size_t>(k)];
    BooleanFunction function{file.inputs, tables.on, tables.dontCare};
    if (file.type == "fr" || file.type == "fdr") {
        const TruthTable all = ~TruthTable() >> (TRUTH_TABLE_SIZE - (1 << file.inputs));
        function.dontCare |= all & ~(tables.on | tables.off);
    }
    return function;
}

// Every output on the map of the file's inputs, as one group.
FunctionGroup plaFunctions(const PlaFile& file, const BatchOptions& options) {
    const Settings settings{options.settings.gridType, static_cast<float>(file.inputs), 1};
    FunctionGroup group;
    group.inputNames = file.inputNames;
    std::vector<MappedFunction>& functions = group.outputs;
    functions.reserve(static_cast<std::size_t>(file.outputs));
    for (int k = 0; k < file.outputs; ++k) {
        MappedFunction mapped = emptyFunction(settings, "");
        mapped.name =
            !file.outputNames.empty() ? file.outputNames[static_cast<std::size_t>(k)] : defaultOutputName(k);
        mapped.text = mapped.name;
        mapped.function = outputFunction(file, k);
        functions.push_back(std::move(mapped));
    }
    return group;
}

}  // namespace

SourceResult readPlaStream(std::FILE* stream, const std::string& name, const BatchOptions& options) {
    SourceResult result;
    try {
        const PlaFile file = PlaReader(name).read(stream, result.warnings);
        result.group = plaFunctions(file, options);
    } catch (const PlaError& error) {
        result.error = error.message;
        result.readFailed = error.readFailed;
    }
    return result;
}

namespace {

// The text is the name of the file, "-" for standard input.
class PlaSource : public Source {
public:
    explicit PlaSource(const BatchOptions& options) : options_(options) {}

    SourceResult read(std::string_view text) override {
        const std::string path(text);
        if (path == "-") return readPlaStream(stdin, "standard input", options_);
        std::FILE* stream = std::fopen(path.c_str(), "r");
        if (stream == nullptr) return {{}, path + ": cannot open: " + std::strerror(errno), true};
        SourceResult result = readPlaStream(stream, path, options_);
        std::fclose(stream);
        return result;
    }

private:
    const BatchOptions& options_;
};

}  // namespace

std::unique_ptr<Source> makePlaSource(const BatchOptions& options) {
    return std::make_unique<PlaSource>(options);
}

}  // namespace kmap
