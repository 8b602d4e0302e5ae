#include "terminal/locale_glyphs.h"

#include <langinfo.h>
#include <strings.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kmap {

GlyphSet localeGlyphs() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    const bool utf8 =
        codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8 ? GlyphSet::Utf8 : GlyphSet::Ascii;
}

bool isTerminal(int fd) { return isatty(fd) == 1; }

bool showsColour(int fd) {
    const char* term = std::getenv("TERM");
    return isTerminal(fd) && term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

}  // namespace kmap
