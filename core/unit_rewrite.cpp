#include "core/unit_rewrite.h"

#include "core/code_page.h"
#include "core/text_lines.h"

namespace nirb::core {

namespace {

// Whether bytes in the code page decode to text, compared without decoding them into a copy.
bool decodesTo(std::string_view bytes, std::u16string_view text) {
    if (bytes.size() != text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // ASCII is the same number in both; only the other bytes need the code page's table.
        if (byte < 0x80 ? text[i] != byte : decodeByte(byte) != text[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<WrittenUnit> rewriteUnitBytes(std::string_view source, const std::vector<UnitRow>& rows) {
    return rewriteUnitBytes(source, rows.size(), [&rows](std::size_t row) {
        return RowText{rows[row].name, rows[row].value};
    });
}

std::optional<WrittenUnit> rewriteUnitBytes(std::string_view source, std::size_t rowCount,
                                            const std::function<RowText(std::size_t row)>& rowAt) {
    std::string out;
    out.reserve(source.size() + source.size() / 8);
    std::size_t copiedTo = 0; // the source is copied in runs up to each replaced value
    std::size_t row = 0;

    ByteLineReader lines(source);
    std::string_view line;
    while (lines.next(line)) {
        if (line.find(';') == std::string_view::npos) {
            continue;
        }
        if (row == rowCount) {
            return std::nullopt;
        }
        const RowLineParts parts = splitRowLine(line);
        const RowText wanted = rowAt(row);
        if (!decodesTo(line.substr(parts.nameBegin, parts.nameEnd - parts.nameBegin), wanted.name)) {
            return std::nullopt;
        }
        const std::string_view value = line.substr(parts.valueBegin, parts.valueEnd - parts.valueBegin);
        if (!decodesTo(value, wanted.value)) {
            if (auto bad = checkValue(row, wanted.value)) {
                return WrittenUnit(*bad);
            }
            // A line without "=" gets both the "=" and a ";" to end the value, as the fixed layout has them.
            const std::size_t added = parts.hasEquals ? 0 : 2;
            const std::size_t lineLength = line.size() - value.size() + wanted.value.size() + added;
            if (lineLength > kMaxLineLength) {
                return WrittenUnit(UnwritableField{row, UnwritableField::Reason::LineTooLong, 0, lineLength});
            }
            const auto valueAt = static_cast<std::size_t>(line.data() - source.data()) + parts.valueBegin;
            out.append(source.substr(copiedTo, valueAt - copiedTo));
            if (!parts.hasEquals) {
                out += '=';
            }
            out += *encodeCodePage(wanted.value); // checked above
            if (!parts.hasEquals) {
                out += ';';
            }
            copiedTo = valueAt + value.size();
        }
        ++row;
    }
    if (row != rowCount) {
        return std::nullopt;
    }
    out.append(source.substr(copiedTo));
    return WrittenUnit(std::move(out));
}

} // namespace nirb::core
