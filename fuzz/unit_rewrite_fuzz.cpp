// Saving into a unit's own text after random edits: over the rows read from any bytes, each row is kept,
// given a new value or removed, and new rows are added between them. The text written reads back as exactly
// the rows asked for, in their order (an added row's name behind the blanks its line is indented with);
// nothing but a line grown too long is refused, and a value that would end itself is refused by its index.

#include "core/blanks.h"
#include "core/sourced_row.h"
#include "core/unit_file.h"
#include "core/unit_rewrite.h"
#include "fuzz/fuzz_support.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using nirb::core::SourcedRow;
using nirb::core::UnwritableField;
using nirb::fuzz::require;

namespace {

// Whether name reads back as asked: the same, or behind blanks of the line's indentation.
bool readsBackAs(std::u16string_view read, std::u16string_view asked) {
    return read.ends_with(asked) &&
           read.substr(0, read.size() - asked.size()).find_first_not_of(u" \t") == std::u16string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nirb::fuzz::Input input(data, size);
    std::minstd_rand random(input.word() | (std::uint32_t(input.word()) << 16));
    const std::string_view bytes = input.restAsBytes();
    const std::vector<SourcedRow> read = nirb::core::sourcedRows(nirb::core::readUnitBytes(bytes).rows);

    // A badly formed value now and then, which must be refused with the index of its row.
    static const std::u16string kValues[] = {u"", u"1", u"x y", u"\u00E9\u20AC", u" 2 ", u"a;b"};
    std::vector<SourcedRow> rows;
    std::size_t firstBad = SIZE_MAX;
    const auto addRows = [&] {
        while (random() % 5 == 0) {
            const std::u16string& value = kValues[random() % std::size(kValues)];
            if (value == u"a;b" && firstBad == SIZE_MAX)
                firstBad = rows.size();
            rows.push_back(
                {u"New" + std::u16string(1, char16_t(u'A' + rows.size() % 26)), value, std::nullopt});
        }
    };
    addRows();
    for (const SourcedRow& row : read) {
        switch (random() % 6) {
        case 0:
            break; // removed
        case 1:
            rows.push_back(row);
            rows.back().value = rows.back().value == u"v" ? u"w" : u"v";
            break;
        default:
            rows.push_back(row);
        }
        addRows();
    }

    const auto written = nirb::core::rewriteUnitRows(bytes, rows);
    require(written.has_value(), "rows kept in their order always match their text");
    if (const auto* bad = std::get_if<UnwritableField>(&*written)) {
        if (bad->reason == UnwritableField::Reason::EndsValue) {
            require(bad->row == firstBad && bad->character == u';' && !bad->inName,
                    "a value that would end itself is refused by its row");
        } else {
            require(bad->reason == UnwritableField::Reason::LineTooLong && bad->row < firstBad,
                    "only a line grown too long is refused otherwise");
        }
        return 0;
    }
    require(firstBad == SIZE_MAX, "a value holding \";\" is never written");
    const std::vector<nirb::core::UnitRow> back =
        nirb::core::readUnitBytes(std::get<std::string>(*written)).rows;
    require(back.size() == rows.size(), "the text holds as many rows as asked for");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The blanks around a value belong to its line: the new value stands between the old one's.
        require(nirb::core::trimBlanks(back[i].value) == nirb::core::trimBlanks(rows[i].value),
                "each row reads back with its value");
        require(rows[i].sourceRow ? back[i].name == rows[i].name : readsBackAs(back[i].name, rows[i].name),
                "each row reads back with its name");
    }

    // Kept as they stand, the rows give the very bytes back.
    const auto same = nirb::core::rewriteUnitRows(bytes, read);
    require(same && std::get<std::string>(*same) == bytes, "unchanged rows rewrite to the same bytes");
    return 0;
}
