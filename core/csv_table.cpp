#include "core/csv_table.h"

namespace nirb::core {

namespace {

bool needsQuotes(std::string_view field) {
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

void appendField(std::string& out, std::string_view field) {
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

template <typename Fields> void appendRecord(std::string& out, const Fields& fields) {
    bool first = true;
    for (const auto& field : fields) {
        if (!first)
            out += ',';
        first = false;
        appendField(out, field);
    }
    out += "\r\n";
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

void appendCsvRecord(std::string& out, const std::vector<std::string_view>& fields) {
    appendRecord(out, fields);
}

void appendCsvRecord(std::string& out, const CsvRecord& fields) {
    appendRecord(out, fields);
}

std::string writeCsv(const std::vector<CsvRecord>& records) {
    std::string out;
    for (const CsvRecord& record : records)
        appendRecord(out, record);
    return out;
}

std::variant<CsvRecords, CsvError> readCsv(std::string_view text) {
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    CsvRecords result;
    std::size_t i = 0;
    std::size_t line = 1;
    std::size_t lineStart = 0; // where line begins in text
    const auto columnOf = [&](std::size_t at) { return at - lineStart + 1; };
    // Steps over the line break at i (CR LF, LF or CR), counting the line.
    const auto passLineBreak = [&] {
        i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        ++line;
        lineStart = i;
    };
    while (i < text.size()) {
        CsvRecord record;
        result.lines.push_back(line);
        while (true) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                const std::size_t openLine = line;
                const std::size_t openColumn = columnOf(i);
                ++i;
                while (true) {
                    if (i >= text.size())
                        return CsvError{CsvError::Reason::UnclosedQuote, openLine, openColumn};
                    const char c = text[i];
                    if (c == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == '\r' || c == '\n') {
                        const std::size_t start = i;
                        passLineBreak();
                        field.append(text.substr(start, i - start));
                        continue;
                    }
                    field += c;
                    ++i;
                }
                if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
                    return CsvError{CsvError::Reason::StrayQuote, line, columnOf(i)};
            } else {
                const std::size_t start = i;
                while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"')
                        return CsvError{CsvError::Reason::StrayQuote, line, columnOf(i)};
                    ++i;
                }
                field.assign(text.substr(start, i - start));
            }
            record.push_back(std::move(field));
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            if (i < text.size())
                passLineBreak();
            break;
        }
        result.records.push_back(std::move(record));
    }
    return result;
}

} // namespace nirb::core
