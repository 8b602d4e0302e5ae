// The picture formats of a printed map: an SVG document or a LaTeX document
// of one map, with its cover drawn on it when --cover asks for one; the
// outputs of a PLA file in one document, each map under its output's name,
// a term shared by several with the same tag and colour on each.
#include "batch/writer.h"
#include "picture/svg_writer.h"
#include "picture/tex_writer.h"

namespace kmap {

namespace {

using Document = std::string (*)(const MapPicture&);
using GroupDocument = std::string (*)(const std::vector<NamedPicture>&);

// Writes a lone answer's picture with `document`, several with `groupDocument`.
class PictureWriter : public Writer {
public:
    PictureWriter(Document document, GroupDocument groupDocument, const WriterContext& context)
        : document_(document), groupDocument_(groupDocument), naming_(context.naming) {}

    std::string write(const AnswerGroup& group) override {
        const NotationStyle style = groupStyle(group, naming_);
        if (group.answers.size() == 1) return document_(answerPicture(group.answers[0], style, &group));
        std::vector<NamedPicture> pictures;
        for (const Answer& answer : group.answers)
            pictures.push_back({answer.mapped.name, answerPicture(answer, style, &group)});
        return groupDocument_(pictures);
    }

private:
    Document document_;
    GroupDocument groupDocument_;
    Naming naming_;
};

}  // namespace

std::unique_ptr<Writer> makeSvgWriter(const WriterContext& context) {
    return std::make_unique<PictureWriter>(Document{svgDocument}, GroupDocument{svgDocument}, context);
}

std::unique_ptr<Writer> makeTexWriter(const WriterContext& context) {
    return std::make_unique<PictureWriter>(Document{texDocument}, GroupDocument{texDocument}, context);
}

}  // namespace kmap
