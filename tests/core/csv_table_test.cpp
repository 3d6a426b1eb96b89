#include "core/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace nirb::core {
namespace {

CsvRecords recordsOf(std::string_view text) {
    auto read = readCsv(text);
    if (const CsvError* error = std::get_if<CsvError>(&read)) {
        ADD_FAILURE() << "error at " << error->line << ":" << error->column;
        return {};
    }
    return std::get<CsvRecords>(std::move(read));
}

TEST(CsvTableTest, QuotesOnlyFieldsThatNeedItAndEndsRecordsWithCrLf) {
    struct Case {
        std::string field;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"lf\nonly", "\"lf\nonly\""},
        {"cr\ronly", "\"cr\ronly\""},
        {" blanks kept ", " blanks kept "},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr\xC3\xBC\xC3\x9F"
         "e"}, // UTF-8 as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::vector<CsvRecord> records = {{"x", c.field}, {c.field}};
        const std::string text = writeCsv(records);
        EXPECT_EQ(text, "x," + c.written + "\r\n" + c.written + "\r\n");
        EXPECT_EQ(recordsOf(text).records, records);
    }
}

TEST(CsvTableTest, ReadsWhatOtherProgramsWrite) {
    struct Case {
        std::string text;
        std::vector<CsvRecord> records;
        std::vector<std::size_t> lines;
    };
    const std::vector<Case> cases = {
        {"", {}, {}},
        {"a,b", {{"a", "b"}}, {1}},
        {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"\xEF\xBB\xBF"
         "File,x\r\n",
         {{"File", "x"}},
         {1}},
        {"\"multi\r\nline\",2\r\nnext,3\r\n", {{"multi\r\nline", "2"}, {"next", "3"}}, {1, 3}},
        {"a,\r\n,\r\n\r\n", {{"a", ""}, {"", ""}, {""}}, {1, 2, 3}},
        {"\"\",\"\"\"\"", {{"", "\""}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CsvRecords read = recordsOf(c.text);
        EXPECT_EQ(read.records, c.records);
        EXPECT_EQ(read.lines, c.lines);
    }
}

TEST(CsvTableTest, MalformedTextSaysWhereItBreaks) {
    struct Case {
        std::string text;
        CsvError error;
    };
    const std::vector<Case> cases = {
        {"a,\"open\r\nstill open", {CsvError::Reason::UnclosedQuote, 1, 3}},
        {"ok\r\nx,y,\"", {CsvError::Reason::UnclosedQuote, 2, 5}},
        {"ab\"c,d", {CsvError::Reason::StrayQuote, 1, 3}},
        {"a\r\n\"quoted\"after,b", {CsvError::Reason::StrayQuote, 2, 9}},
        {"\"two\nlines\" x", {CsvError::Reason::StrayQuote, 2, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = readCsv(c.text);
        ASSERT_TRUE(std::holds_alternative<CsvError>(read));
        EXPECT_EQ(std::get<CsvError>(read), c.error);
    }
}

TEST(CsvTableTest, AppendsRecordsOfViews) {
    std::string out = "head\r\n";
    appendCsvRecord(out, std::vector<std::string_view>{"a", "b,c"});
    EXPECT_EQ(out, "head\r\na,\"b,c\"\r\n");
}

} // namespace
} // namespace nirb::core
