// The text of --explain, --all and --check.
#include <algorithm>
#include <cstdio>

#include "batch/prime_terms.h"
#include "batch/step_writing.h"
#include "console/utf8.h"

namespace kmap {

namespace {

std::string numberList(const std::vector<unsigned>& numbers) {
    std::string text;
    for (const unsigned number : numbers)
        text.append(text.empty() ? "" : ", ").append(std::to_string(number));
    return text;
}

// "1 term", "2 terms".
std::string counted(long long count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string termText(const Cube& cube, const VariableLetters& letters, bool productOfSums,
                     const NotationStyle& style) {
    return styledTerms(Cover{{cube}, true}, letters, productOfSums, style).front();
}

// "  TERM    REST": the terms in a column as wide as the widest shows.
std::string listed(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, shownCharacters(row.first));
    std::string text;
    for (const auto& [term, rest] : rows) {
        text.append("  ")
            .append(term)
            .append(width - shownCharacters(term) + 2, ' ')
            .append(rest)
            .append("\n");
    }
    return text;
}

std::string costText(const TermCost& cost, bool productOfSums) {
    return counted(cost.terms, productOfSums ? "factor" : "term", productOfSums ? "factors" : "terms") +
           ", " + counted(cost.literals, "literal", "literals");
}

std::string reductionsText(const Explanation& e, std::string_view minterm) {
    std::string text = e.reductionsFinished ? "reductions: " : "reductions, stopped by the time limit: ";
    if (e.taken == 0) {
        text += "took no prime";
    } else if (e.taken == e.essentials) {
        text += "took the " + counted(e.essentials, "essential prime", "essential primes");
    } else {
        text += "took " + counted(e.taken, "prime", "primes") + ", " + std::to_string(e.essentials) +
                " essential and " + std::to_string(e.taken - e.essentials) + " the only one left for some " +
                std::string(minterm);
    }
    const std::string minterms(std::string(minterm) + "s");
    text += "; removed " + counted(e.mintermsDominated, minterm, minterms) + " and " +
            counted(e.primesDominated, "prime", "primes") + " that others dominate; ";
    if (e.coreMinterms == 0) return text + "no cyclic core remained\n";
    return text + "a cyclic core of " + counted(e.coreMinterms, minterm, minterms) + " and " +
           counted(e.corePrimes, "prime", "primes") + " remained, for the search\n";
}

}  // namespace

std::string cellLabel(const MapGeometry& geometry, unsigned textbook) {
    std::string label;
    const int n = geometry.variableCount;
    for (int slot = 0; slot < n; ++slot) {
        const char letter = slotLetter(geometry, slot);
        const bool one = ((textbook >> (n - 1 - slot)) & 1U) != 0;
        label += one ? letter : static_cast<char>(letter - 'A' + 'a');
    }
    return label;
}

std::string explanationText(const Answer& answer, const NotationStyle& style) {
    if (!answer.explanation) return {};
    const Explanation& e = *answer.explanation;
    const bool pos = answer.productOfSums;
    const VariableLetters letters = mapLetters(answer.mapped.geometry);
    const int n = answer.mapped.geometry.variableCount;
    const std::string_view minterm = pos ? "maxterm" : "minterm";
    const std::string_view on = pos ? "OFF" : "ON";
    std::string text;
    if (e.primes.empty()) {
        text += pos ? "no prime implicate: the function has no OFF maxterm\n"
                    : "no prime implicant: the function has no ON minterm\n";
    } else {
        text += std::string(pos ? "prime implicates" : "prime implicants") + " that cover an " +
                std::string(on) + " " + std::string(minterm) + " (" + std::to_string(e.primes.size()) +
                "), each with its " + std::string(minterm) + "s (" + std::string(on) + " and don't-care):\n";
        std::vector<std::pair<std::string, std::string>> rows;
        std::vector<std::pair<std::string, std::string>> essentials;
        for (const ExplainedPrime& prime : e.primes) {
            const std::string term = termText(prime.cube, letters, pos, style);
            if (rows.size() < EXPLAINED_PRIMES)
                rows.emplace_back(term, numberList(textbookCells(prime.cube, n)));
            if (prime.essential && essentials.size() < EXPLAINED_PRIMES)
                essentials.emplace_back(term, std::to_string(prime.onlyMinterm));
        }
        text += listed(rows);
        if (e.primes.size() > rows.size())
            text += "  and " + std::to_string(e.primes.size() - rows.size()) + " more\n";
        if (e.essentials == 0) {
            text += "essential: none\n";
        } else {
            text += "essential (" + std::to_string(e.essentials) + "), each with an " + std::string(on) +
                    " " + std::string(minterm) + " only it covers:\n";
            text += listed(essentials);
            if (static_cast<std::size_t>(e.essentials) > essentials.size())
                text += "  and " +
                        std::to_string(static_cast<std::size_t>(e.essentials) - essentials.size()) +
                        " more\n";
        }
        text += reductionsText(e, minterm);
    }
    const Cover& cover = *answer.cover;
    text += "cover: " + costText(termCost(cover.cubes), pos) + ", " +
            (cover.proven ? "proven minimal" : "not proven minimal within the time limit") + "\n";
    return text;
}

std::string allText(const Answer& answer, const NotationStyle& style, const std::string& prefix) {
    const AllCovers& all = *answer.all;
    std::string text;
    const VariableLetters letters = mapLetters(answer.mapped.geometry);
    for (const Cover& cover : all.covers)
        text += prefix + styledCover(cover, letters, answer.productOfSums, style) + "\n";
    const long long more = all.count - static_cast<long long>(all.covers.size());
    if (more > 0 || !all.complete) {
        text += std::string("and ") + (all.complete ? "" : "at least ") +
                std::to_string(std::max(more, 0LL)) + " more minimal expressions" +
                (all.complete ? "" : " (the count stopped there)") + "\n";
    }
    return text;
}

std::string checkText(const Answer& answer, const NotationStyle& style) {
    if (!answer.check) return {};
    const AnswerCheck& check = *answer.check;
    const MapGeometry& geometry = answer.mapped.geometry;
    const bool pos = answer.productOfSums;
    const VariableLetters letters = mapLetters(geometry);
    std::string text;
    if (!check.equal) {
        text += "the answer is not the function: " +
                counted(static_cast<long long>(check.differenceCount), "cell differs", "cells differ") + "\n";
        for (const CellDifference& d : check.differences) {
            text += "  " + cellLabel(geometry, d.textbook) + " (minterm " + std::to_string(d.textbook) +
                    "): the answer is " + (d.answerOn ? "1" : "0") + ", the function " +
                    (d.answerOn ? "0" : "1") + "\n";
        }
        if (check.differenceCount > check.differences.size())
            text += "  and " + std::to_string(check.differenceCount - check.differences.size()) + " more\n";
        return text;
    }
    if (!check.weighed) {
        return std::string("the answer is the function, but not written as a ") +
               (pos ? "product of sums" : "sum of products") + ": it is not weighed against the minimum\n";
    }
    text += "the answer is the function";
    // A minimum the time limit cut short is only the best cover found.
    const bool proven = answer.cover->proven;
    if (check.minimal) {
        text += ", and minimal: " + costText(check.cost, pos) +
                (proven ? "\n" : " (as the best cover found, not proven minimal within the time limit)\n");
    } else {
        text += ", not minimal: " + costText(check.cost, pos) +
                (proven ? ", the minimum " : ", the best cover found ") + costText(check.minimum, pos) + "\n";
    }
    for (const NotPrimeTerm& term : check.notPrime) {
        text += "  not prime: " + termText(term.term, letters, pos, style) + ", inside the prime " +
                termText(term.prime, letters, pos, style) + "\n";
    }
    for (const Cube& term : check.redundant)
        text += "  redundant: " + termText(term, letters, pos, style) + "\n";
    return text;
}

}  // namespace kmap
