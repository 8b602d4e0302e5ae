// The JSON keys of --explain, --all and --check, after the answer's own.
#include "batch/json_string.h"
#include "batch/prime_terms.h"
#include "batch/step_writing.h"

namespace kmap {

namespace {

std::string boolean(bool value) { return value ? "true" : "false"; }

template <typename Items, typename Item>
std::string array(const Items& items, Item item) {
    std::string json(1, '[');
    for (const auto& each : items) {
        if (json.size() > 1) json += ',';
        json += item(each);
    }
    return json + ']';
}

std::string termJson(const Cube& cube, const VariableLetters& letters, bool productOfSums,
                     const NotationStyle& style) {
    return jsonString(styledTerms(Cover{{cube}, true}, letters, productOfSums, style).front());
}

std::string explanationJson(const Answer& answer, const VariableLetters& letters,
                            const NotationStyle& style) {
    const Explanation& e = *answer.explanation;
    const int n = answer.mapped.geometry.variableCount;
    const bool pos = answer.productOfSums;
    const std::size_t listed = std::min(e.primes.size(), EXPLAINED_PRIMES);
    const std::vector<ExplainedPrime> shown(e.primes.begin(),
                                            e.primes.begin() + static_cast<std::ptrdiff_t>(listed));
    return ",\"primes\":" +
           array(shown,
                 [&](const ExplainedPrime& p) {
                     return "{\"term\":" + termJson(p.cube, letters, pos, style) + ",\"minterms\":" +
                            array(textbookCells(p.cube, n), [](unsigned m) { return std::to_string(m); }) +
                            ",\"essential\":" + boolean(p.essential) + "}";
                 }) +
           ",\"primes_omitted\":" + std::to_string(e.primes.size() - listed) +
           ",\"essential_count\":" + std::to_string(e.essentials) +
           ",\"reductions\":{\"taken\":" + std::to_string(e.taken) +
           ",\"minterms_dominated\":" + std::to_string(e.mintermsDominated) +
           ",\"primes_dominated\":" + std::to_string(e.primesDominated) +
           ",\"core_minterms\":" + std::to_string(e.coreMinterms) +
           ",\"core_primes\":" + std::to_string(e.corePrimes) +
           ",\"finished\":" + boolean(e.reductionsFinished) + "}";
}

std::string allJson(const Answer& answer, const VariableLetters& letters, const NotationStyle& style) {
    const AllCovers& all = *answer.all;
    const bool pos = answer.productOfSums;
    return ",\"all\":" +
           array(all.covers,
                 [&](const Cover& cover) { return jsonString(styledCover(cover, letters, pos, style)); }) +
           ",\"all_count\":" + std::to_string(all.count) + ",\"all_complete\":" + boolean(all.complete);
}

std::string checkJson(const Answer& answer, const VariableLetters& letters, const NotationStyle& style) {
    const AnswerCheck& check = *answer.check;
    const bool pos = answer.productOfSums;
    const MapGeometry& geometry = answer.mapped.geometry;
    std::string json = ",\"check\":{\"equal\":" + boolean(check.equal) +
                       ",\"minimal\":" + boolean(check.minimal) + ",\"differences\":" +
                       array(check.differences,
                             [&](const CellDifference& d) {
                                 return "{\"cell\":" + jsonString(cellLabel(geometry, d.textbook)) +
                                        ",\"minterm\":" + std::to_string(d.textbook) +
                                        ",\"answer\":" + (d.answerOn ? "1" : "0") +
                                        ",\"function\":" + (d.answerOn ? "0" : "1") + "}";
                             }) +
                       ",\"difference_count\":" + std::to_string(check.differenceCount) +
                       ",\"weighed\":" + boolean(check.weighed);
    if (check.equal && check.weighed) {
        json += ",\"term_count\":" + std::to_string(check.cost.terms) +
                ",\"literal_count\":" + std::to_string(check.cost.literals) +
                ",\"minimum_term_count\":" + std::to_string(check.minimum.terms) +
                ",\"minimum_literal_count\":" + std::to_string(check.minimum.literals) + ",\"not_prime\":" +
                array(check.notPrime,
                      [&](const NotPrimeTerm& t) {
                          return "{\"term\":" + termJson(t.term, letters, pos, style) +
                                 ",\"prime\":" + termJson(t.prime, letters, pos, style) + "}";
                      }) +
                ",\"redundant\":" +
                array(check.redundant, [&](const Cube& cube) { return termJson(cube, letters, pos, style); });
    }
    return json + "}";
}

}  // namespace

std::string stepsJson(const Answer& answer, const NotationStyle& style) {
    const VariableLetters letters = mapLetters(answer.mapped.geometry);
    std::string json;
    if (answer.explanation) json += explanationJson(answer, letters, style);
    if (answer.all) json += allJson(answer, letters, style);
    if (answer.check) json += checkJson(answer, letters, style);
    return json;
}

}  // namespace kmap
