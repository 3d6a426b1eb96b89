#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nirb::core {

// Comma-separated values as RFC 4180 has them, for spreadsheets: fields of UTF-8 bytes, a field holding ",",
// '"', CR or LF written between double quotes with each '"' doubled, every record ended by CR LF.
using CsvRecord = std::vector<std::string>;

// Appends one record with its CR LF to out.
void appendCsvRecord(std::string& out, const std::vector<std::string_view>& fields);
void appendCsvRecord(std::string& out, const CsvRecord& fields);
// Every record, each ended by CR LF.
std::string writeCsv(const std::vector<CsvRecord>& records);

// Where a text stopped being comma-separated values.
struct CsvError {
    enum class Reason {
        UnclosedQuote, // a quoted field runs to the end of the text (line, column: its opening quote)
        StrayQuote, // a '"' inside a field that is not quoted, or text after a quoted field's closing quote
    };
    Reason reason = Reason::UnclosedQuote;
    std::size_t line = 0;   // counted from 1; a line break inside a quoted field starts a new line
    std::size_t column = 0; // in bytes, counted from 1

    bool operator==(const CsvError&) const = default;
};

struct CsvRecords {
    std::vector<CsvRecord> records;
    std::vector<std::size_t> lines; // parallel to records: the line each record starts on, counted from 1
};

// The records of text. Records end with CR LF, LF or CR alone (as other programs write them); a line break
// inside quotes is part of the field, kept as written. A UTF-8 byte order mark at the start is skipped, and a
// last line break ends the last record rather than starting an empty one. An empty line is a record of one
// empty field.
std::variant<CsvRecords, CsvError> readCsv(std::string_view text);

} // namespace nirb::core
