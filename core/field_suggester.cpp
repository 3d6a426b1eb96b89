#include "core/field_suggester.h"

#include "core/code_page.h"

#include <algorithm>
#include <numeric>

namespace nirb::core {

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Where the digits at the end of name begin: name.size() when it ends in none.
std::size_t digitsStart(std::u16string_view name) {
    std::size_t start = name.size();
    while (start > 0 && isDigit(name[start - 1]))
        --start;
    return start;
}

// Names of six letters or more may be two edits from what was meant; shorter ones one, or nearly every
// short name would be a likely mistake for some other short name.
std::size_t editsAllowed(std::size_t length) {
    return length >= 6 ? 2 : 1;
}

} // namespace

std::u16string foldedName(std::u16string_view name) {
    std::u16string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), foldLetterCase);
    return folded;
}

std::size_t editDistance(std::u16string_view a, std::u16string_view b, std::size_t limit) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    if ((n > m ? n - m : m - n) > limit)
        return limit + 1;
    // Three rows of the usual table: the one two back is needed for swaps.
    std::vector<std::size_t> before(m + 1), previous(m + 1), current(m + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    for (std::size_t i = 1; i <= n; ++i) {
        current[0] = i;
        std::size_t rowBest = current[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            std::size_t d = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, before[j - 2] + 1);
            current[j] = d;
            rowBest = std::min(rowBest, d);
        }
        if (rowBest > limit)
            return limit + 1;
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return std::min(previous[m], limit + 1);
}

FieldSuggester::FieldSuggester(const Catalog& catalog) : m_catalog(catalog) {
    for (std::size_t i = 0; i < catalog.FieldNames.size(); ++i) {
        if (catalog.FieldNames[i].empty())
            continue;
        std::u16string folded = foldedName(catalog.FieldNames[i]);
        const auto entry = static_cast<std::int32_t>(i);
        const std::size_t digits = digitsStart(folded);
        if (digits > 0 && digits < folded.size())
            m_families.emplace(folded.substr(0, digits), entry);
        if (m_byLength.size() <= folded.size())
            m_byLength.resize(folded.size() + 1);
        m_byLength[folded.size()].emplace_back(std::move(folded), entry);
    }
}

FieldSuggester::Answer FieldSuggester::ask(std::u16string_view field) {
    const std::int32_t entry = m_catalog.nameIndex.find(m_catalog.FieldNames, field);
    if (entry >= 0 && !field.empty())
        return {true, entry, -1};
    std::u16string folded = foldedName(field);
    if (const auto cached = m_unknown.find(folded); cached != m_unknown.end())
        return cached->second;
    Answer answer;
    if (const std::int32_t family = findFamily(folded); family >= 0)
        answer = {true, family, -1};
    else
        answer.suggestion = closest(folded);
    m_unknown.emplace(std::move(folded), answer);
    return answer;
}

std::int32_t FieldSuggester::findFamily(std::u16string_view folded) const {
    const std::size_t digits = digitsStart(folded);
    if (digits == 0 || digits == folded.size())
        return -1;
    const auto found = m_families.find(std::u16string(folded.substr(0, digits)));
    return found == m_families.end() ? -1 : found->second;
}

std::int32_t FieldSuggester::closest(std::u16string_view folded) const {
    if (folded.empty())
        return -1;
    const std::size_t allowed = editsAllowed(folded.size());
    std::size_t best = allowed + 1;
    std::int32_t bestEntry = -1;
    const std::size_t shortest = folded.size() > allowed ? folded.size() - allowed : 0;
    const std::size_t longest =
        std::min(folded.size() + allowed, m_byLength.empty() ? 0 : m_byLength.size() - 1);
    for (std::size_t length = shortest; length <= longest && length < m_byLength.size(); ++length) {
        for (const auto& [name, entry] : m_byLength[length]) {
            const std::size_t distance = editDistance(folded, name, std::min(best, allowed));
            // The nearest name wins; among equally near ones, the first in the catalog.
            if (distance < best || (distance == best && distance <= allowed && entry < bestEntry)) {
                best = distance;
                bestEntry = entry;
            }
        }
    }
    return best <= allowed ? bestEntry : -1;
}

} // namespace nirb::core
