// The picture formats of a printed map: an SVG document or a LaTeX document,
// each of one map, with its cover drawn on it when --cover asks for one.
#include "batch/writer.h"
#include "picture/svg_writer.h"
#include "picture/tex_writer.h"

namespace kmap {

namespace {

// Writes each answer's picture with `document`.
class PictureWriter : public Writer {
public:
    PictureWriter(std::string (*document)(const MapPicture&), const WriterContext& context)
        : document_(document), naming_(context.naming) {}

    std::string write(const AnswerGroup& group) override {
        std::string text;
        const NotationStyle style = groupStyle(group, naming_);
        for (const Answer& answer : group.answers) text += document_(answerPicture(answer, style));
        return text;
    }

private:
    std::string (*document_)(const MapPicture&);
    Naming naming_;
};

}  // namespace

std::unique_ptr<Writer> makeSvgWriter(const WriterContext& context) {
    return std::make_unique<PictureWriter>(svgDocument, context);
}

std::unique_ptr<Writer> makeTexWriter(const WriterContext& context) {
    return std::make_unique<PictureWriter>(texDocument, context);
}

}  // namespace kmap
