#include "batch/writer.h"

#include <cstdlib>

namespace kmap {

namespace {

struct WriterEntry {
    OutputFormat format;
    std::unique_ptr<Writer> (*make)(const WriterContext&);
};

constexpr WriterEntry WRITERS[] = {
    {OutputFormat::Text, makeTextWriter}, {OutputFormat::Json, makeJsonWriter},
    {OutputFormat::Pla, makePlaWriter},   {OutputFormat::Svg, makeSvgWriter},
    {OutputFormat::Tex, makeTexWriter},
};

}  // namespace

std::unique_ptr<Writer> makeWriter(OutputFormat format, const WriterContext& context) {
    for (const auto& entry : WRITERS) {
        if (entry.format == format) return entry.make(context);
    }
    std::abort();  // every format of the command line has its writer
}

std::string coverExpression(const Answer& answer) {
    const VariableLetters letters = mapLetters(answer.mapped.geometry);
    return answer.productOfSums ? productText(*answer.cover, letters) : sumText(*answer.cover, letters);
}

MapPicture answerPicture(const Answer& answer) {
    const MappedFunction& mapped = answer.mapped;
    MapPicture picture =
        mapPicture(mapped.text, mapped.geometry, mapped.function, gridLabels(mapped.gridType));
    if (answer.cover) {
        addCover(picture,
                 orderedTerms(*answer.cover, mapLetters(answer.mapped.geometry), answer.productOfSums),
                 answer.productOfSums);
    }
    return picture;
}

}  // namespace kmap
