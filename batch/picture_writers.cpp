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
    explicit PictureWriter(std::string (*document)(const MapPicture&)) : document_(document) {}

    std::string write(const AnswerGroup& group) override {
        std::string text;
        for (const Answer& answer : group.answers) text += document_(answerPicture(answer));
        return text;
    }

private:
    std::string (*document_)(const MapPicture&);
};

}  // namespace

std::unique_ptr<Writer> makeSvgWriter(const WriterContext&) {
    return std::make_unique<PictureWriter>(svgDocument);
}

std::unique_ptr<Writer> makeTexWriter(const WriterContext&) {
    return std::make_unique<PictureWriter>(texDocument);
}

}  // namespace kmap
