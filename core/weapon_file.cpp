#include "core/weapon_file.h"

#include "core/blanks.h"
#include "core/code_page.h"
#include "core/text_lines.h"
#include "core/unit_file.h"

#include <algorithm>

namespace nirb::core {

namespace {

bool isSpace(char c) {
    return isBlank(c) || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The span of the text between begin and end without the blanks around it.
LineSpan trimmedSpan(std::string_view line, std::size_t begin, std::size_t end) {
    while (begin < end && isBlank(line[begin]))
        ++begin;
    while (end > begin && isBlank(line[end - 1]))
        --end;
    return {begin, end};
}

std::u16string decodeSpan(std::string_view line, LineSpan span) {
    return decodeCodePage(line.substr(span.begin, span.end - span.begin));
}

// Walks a weapon file line by line, following its weapons, sub-sections and braces.
class WeaponFileReader {
public:
    explicit WeaponFileReader(std::string_view bytes) : m_bytes(bytes) {}

    WeaponFile read() {
        ByteLineReader lines(m_bytes);
        std::string_view line;
        while (lines.next(line)) {
            ++m_line;
            if (line.find(';') != std::string_view::npos)
                rowLine(line);
            else if (!m_file.stop)
                otherLine(line);
        }
        if (!m_file.stop && m_depth > 0)
            stop(WeaponReadStop::Reason::UnclosedWeapon, m_file.weapons[m_weapon].line);
        return std::move(m_file);
    }

private:
    struct OpenSection {
        std::u16string header;
        std::size_t line;
        long depth; // the brace depth at its header
    };
    struct PendingHeader {
        std::u16string name;
        std::size_t line;
        LineSpan span;
    };

    void rowLine(std::string_view line) {
        WeaponRow row;
        row.line = m_line;
        const RowLineParts parts = splitRowLine(line);
        row.commentedOut = trimBlanks(line).starts_with("//");
        // A weapon written on one line ("[V] { b=6; }") has its header and braces around the row.
        const std::size_t keyBegin = m_file.stop || row.commentedOut
                                         ? parts.nameBegin
                                         : std::max(parts.nameBegin, prefixEnd(line, parts));
        if (keyBegin > parts.nameBegin)
            structure(line.substr(0, keyBegin));
        row.keySpan = trimmedSpan(line, keyBegin, parts.nameEnd);
        row.valueSpan = trimmedSpan(line, parts.valueBegin, parts.valueEnd);
        row.key = decodeSpan(line, row.keySpan);
        row.value = decodeSpan(line, row.valueSpan);
        row.hasEquals = parts.hasEquals;
        // "{ //x=1;": a key commented out behind the braces that open its weapon.
        row.commentedOut = row.commentedOut || row.key.starts_with(u"//");
        if (!m_file.stop && m_depth > 0) {
            row.weapon = m_weapon;
            row.section = currentSection();
            ++m_file.weapons[m_weapon].rowCount;
        }
        m_file.rows.push_back(std::move(row));
        const WeaponRow& added = m_file.rows.back();
        if (!m_file.stop && m_depth == 0 && added.hasEquals && !added.commentedOut && !added.key.empty())
            stop(WeaponReadStop::Reason::RowOutsideWeapon, m_line);
        if (m_depth == 0)
            m_pending.reset(); // a header followed by a row has no braces of its own
        // Braces after the row's ";" close what it stands in.
        if (!m_file.stop && !added.commentedOut) {
            const std::size_t semicolon = line.find(';', keyBegin);
            std::string_view rest =
                semicolon == std::string_view::npos ? std::string_view() : line.substr(semicolon + 1);
            rest = rest.substr(0, rest.find("//"));
            if (rest.find_first_of("{}") != std::string_view::npos)
                braces(rest);
        }
    }

    // Where the headers and braces in front of a row's key end: 0 when the line begins with neither.
    static std::size_t prefixEnd(std::string_view line, const RowLineParts& parts) {
        std::size_t at = 0;
        std::size_t end = 0;
        while (at < parts.nameEnd) {
            const char c = line[at];
            if (c == '[') {
                const std::size_t close = line.find(']', at);
                if (close == std::string_view::npos || close >= parts.nameEnd)
                    break;
                at = end = close + 1;
            } else if (c == '{' || c == '}') {
                end = ++at;
            } else if (isBlank(c)) {
                ++at;
            } else {
                break;
            }
        }
        return end;
    }

    void otherLine(std::string_view line) {
        const std::string_view code = line.substr(0, line.find("//"));
        if (m_depth == 0) {
            const std::string_view trimmed = trimBlanks(code);
            if (!trimmed.empty() && trimmed.front() != '[' && trimmed.front() != '{' &&
                trimmed.front() != '}')
                m_pending.reset(); // text between a header and its "{"
        }
        structure(code);
    }

    // A header at the start of code, then its braces.
    void structure(std::string_view code) {
        const std::string_view trimmed = trimBlanks(code);
        std::size_t from = 0;
        if (!trimmed.empty() && trimmed.front() == '[') {
            const auto open = static_cast<std::size_t>(trimmed.data() - code.data());
            const std::size_t close = code.find(']', open);
            if (close != std::string_view::npos) {
                header(code, trimmedSpan(code, open + 1, close));
                from = close + 1;
            }
        }
        braces(code.substr(from));
    }

    void braces(std::string_view code) {
        for (std::size_t i = 0; i < code.size() && !m_file.stop; ++i) {
            if (code[i] == '{')
                openBrace();
            else if (code[i] == '}')
                closeBrace();
        }
    }

    void header(std::string_view line, LineSpan span) {
        std::u16string name = decodeSpan(line, span);
        if (m_depth == 0) {
            if (name.empty())
                m_pending.reset();
            else
                m_pending = PendingHeader{std::move(name), m_line, span};
            return;
        }
        closeSections(m_depth);
        m_open.push_back({u"[" + name + u"]", m_line, m_depth});
        m_sectionKnown = false;
    }

    void openBrace() {
        if (m_depth == 0) {
            if (!m_pending) {
                stop(WeaponReadStop::Reason::StrayBrace, m_line);
                return;
            }
            Weapon weapon;
            weapon.name = std::move(m_pending->name);
            weapon.line = m_pending->line;
            weapon.nameSpan = m_pending->span;
            weapon.openLine = m_line;
            weapon.firstRow = m_file.rows.size();
            weapon.sections.push_back({u"", weapon.line});
            m_pending.reset();
            m_weapon = m_file.weapons.size();
            m_file.weapons.push_back(std::move(weapon));
            m_sectionKnown = false;
        }
        ++m_depth;
    }

    void closeBrace() {
        if (m_depth == 0) {
            stop(WeaponReadStop::Reason::StrayBrace, m_line);
            return;
        }
        --m_depth;
        closeSections(m_depth);
        if (m_depth == 0) {
            m_file.weapons[m_weapon].closeLine = m_line;
            m_weapon = kNoWeapon;
        }
    }

    void closeSections(long depth) {
        while (!m_open.empty() && m_open.back().depth >= depth) {
            m_open.pop_back();
            m_sectionKnown = false;
        }
    }

    // The section of the current weapon that the open sub-sections name, added when it is new.
    std::size_t currentSection() {
        if (m_sectionKnown)
            return m_section;
        std::u16string header;
        for (const OpenSection& open : m_open)
            header += open.header;
        std::vector<WeaponSection>& sections = m_file.weapons[m_weapon].sections;
        m_section = 0;
        while (m_section < sections.size() && sections[m_section].header != header)
            ++m_section;
        if (m_section == sections.size())
            sections.push_back({std::move(header), m_open.back().line});
        m_sectionKnown = true;
        return m_section;
    }

    void stop(WeaponReadStop::Reason reason, std::size_t line) {
        m_file.stop = WeaponReadStop{reason, line};
        // The weapon left open ends where the reader stopped: no later row is counted in it.
        m_depth = 0;
        m_weapon = kNoWeapon;
    }

    std::string_view m_bytes;
    WeaponFile m_file;
    std::size_t m_line = 0;
    long m_depth = 0;
    std::size_t m_weapon = kNoWeapon;
    std::optional<PendingHeader> m_pending;
    std::vector<OpenSection> m_open;
    std::size_t m_section = 0;
    bool m_sectionKnown = false;
};

} // namespace

WeaponFile readWeaponFile(std::string_view bytes) {
    return WeaponFileReader(bytes).read();
}

std::vector<std::u16string> readWeaponNames(std::string_view bytes) {
    std::vector<std::u16string> names;
    std::size_t depth = 0;
    // A header at the outermost level that waits for its "{".
    std::string_view pending;
    bool havePending = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '/' && i + 1 < bytes.size() && bytes[i + 1] == '/') {
            const std::size_t end = bytes.find_first_of("\r\n", i);
            i = end == std::string_view::npos ? bytes.size() : end;
            continue;
        }
        if (c == '{') {
            if (depth == 0 && havePending) {
                names.push_back(decodeCodePage(pending));
                havePending = false;
            }
            ++depth;
        } else if (c == '}') {
            // A "}" too many closes nothing: the next header still stands at the outermost level.
            if (depth > 0)
                --depth;
        } else if (c == '[' && depth == 0) {
            // A header ends on its own line; a "[" without its "]" is text.
            const std::size_t close = bytes.find_first_of("]\r\n", i + 1);
            if (close != std::string_view::npos && bytes[close] == ']') {
                pending = trimBlanks(bytes.substr(i + 1, close - i - 1));
                havePending = !pending.empty();
                i = close + 1;
                continue;
            }
            havePending = false;
        } else if (!isSpace(c)) {
            // Text between a header and "{" means the header has no braces of its own.
            if (depth == 0)
                havePending = false;
        }
        ++i;
    }
    return names;
}

} // namespace nirb::core
