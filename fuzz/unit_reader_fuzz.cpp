// The unit reader over any bytes: reading the bytes is reading their decoded text, and the rows read,
// written in the fixed layout and read again, come back the same whenever the layout can hold them (no "="
// or ";" in a name or value, no TAB at the start of a name, lines within the 32,767 characters that the
// field splitter cuts).

#include "core/code_page.h"
#include "core/unit_file.h"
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
    require(content.dropped == fromText.dropped, "reading the bytes drops what their decoded text drops");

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
    require(again.dropped.comments == 0 && again.dropped.trailingTexts == 0,
            "the fixed layout has no comments and no text after a row");
    return 0;
}
