// The unit reader over any bytes: reading the bytes is reading their decoded text, and the rows read,
// written in the fixed layout and read again, come back the same whenever the layout can hold them (no "="
// or ";" in a name or value, no TAB at the start of a name, lines within the 32,767 characters that the
// field splitter cuts). Written back into the bytes they came from, unchanged rows give the same bytes,
// and a changed value reads back as it was set.

#include "core/blanks.h"
#include "core/code_page.h"
#include "core/unit_file.h"
#include "core/unit_rewrite.h"
#include "fuzz/fuzz_support.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using nirb::core::UnitFileContent;
using nirb::core::UnitRow;
using nirb::fuzz::require;

namespace {

bool layoutHolds(const UnitRow& row) {
    const std::size_t lineLength = 1 + row.name.size() + 1 + row.value.size() + 1; // TAB name=value;
    return row.name.find_first_of(u"=;") == std::u16string::npos &&
           row.value.find_first_of(u"=;") == std::u16string::npos && !row.name.starts_with(u'\t') &&
           lineLength <= 32767;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const UnitFileContent content = nirb::core::readUnitBytes(bytes);

    const UnitFileContent fromText = nirb::core::readUnitText(nirb::core::decodeCodePage(bytes));
    require(content.rows == fromText.rows, "reading the bytes gives the rows of their decoded text");
    require(content.sections == fromText.sections &&
                content.fixedLayoutHoldsAll == fromText.fixedLayoutHoldsAll &&
                content.places == fromText.places && content.unitHeader == fromText.unitHeader &&
                content.bracesPair == fromText.bracesPair,
            "reading the bytes finds the sections, places, header and layout of their decoded text");
    require(content.places.size() == content.rows.size(), "every row has its place");
    for (std::size_t i = 1; i < content.places.size(); ++i)
        require(content.places[i - 1].line < content.places[i].line, "rows stand on lines in file order");

    const auto same = nirb::core::rewriteUnitBytes(bytes, content.rows);
    require(same && std::get<std::string>(*same) == bytes, "unchanged rows rewrite to the same bytes");
    if (!content.rows.empty()) {
        std::vector<UnitRow> edited = content.rows;
        UnitRow& middle = edited[edited.size() / 2];
        middle.value = middle.value == u"x" ? u"" : u"x";
        const auto rewritten = nirb::core::rewriteUnitBytes(bytes, edited);
        require(rewritten.has_value(), "rows that match their text can be rewritten");
        if (const auto* text = std::get_if<std::string>(&*rewritten)) {
            // The blanks around a value belong to its line: the new value stands between the old one's.
            const std::vector<UnitRow> back = nirb::core::readUnitBytes(*text).rows;
            bool same = back.size() == edited.size();
            for (std::size_t i = 0; same && i < back.size(); ++i)
                same = back[i].name == edited[i].name &&
                       nirb::core::trimBlanks(back[i].value) == nirb::core::trimBlanks(edited[i].value);
            require(same, "a rewritten value reads back");
        } else {
            require(bytes.size() > 32000, "only a line near the longest length refuses a one-letter value");
        }
    }

    std::vector<UnitRow> rows;
    for (const UnitRow& row : content.rows) {
        require(row.name.find_first_of(u"\r\n") == std::u16string::npos &&
                    row.value.find_first_of(u"\r\n") == std::u16string::npos,
                "no name or value holds a line end");
        if (layoutHolds(row)) {
            rows.push_back(row);
        }
    }

    const auto written = nirb::core::writeUnitBytes(rows);
    require(std::holds_alternative<std::string>(written), "rows read from bytes can be written as bytes");
    const std::string& writtenBytes = std::get<std::string>(written);
    require(std::u16string_view(nirb::core::decodeCodePage(writtenBytes)) == nirb::core::writeUnitText(rows),
            "the bytes written are the encoded layout");

    const UnitFileContent again = nirb::core::readUnitBytes(writtenBytes);
    require(again.rows == rows, "written rows read back the same");
    require(again.sections.empty(), "the fixed layout has no sub-sections");
    return 0;
}
