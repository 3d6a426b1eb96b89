#include "editor/kept_lines.h"

#include "core/sourced_row.h"
#include "core/text_lines.h"

namespace nirb::editor {

std::size_t sectionLevel(std::u16string_view sectionName) {
    return core::sectionLevel(sectionName);
}

std::shared_ptr<const KeptLine> keptLineAt(std::string_view text, std::size_t lineNumber,
                                           const QString& sectionName) {
    core::ByteLineReader lines(text);
    std::string_view line;
    for (std::size_t n = 1; lines.next(line); ++n) {
        if (n != lineNumber)
            continue;
        const auto end = static_cast<std::size_t>(line.data() - text.data()) + line.size();
        std::size_t endLength = 0;
        if (end < text.size())
            endLength = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
        return std::make_shared<const KeptLine>(
            KeptLine{std::string(line), std::string(text.substr(end, endLength)),
                     sectionLevel(sectionName.toStdU16String()), sectionName});
    }
    return nullptr;
}

std::int32_t sectionNumbered(core::UnitFileContent& outline, const QString& sectionName,
                             std::size_t rowCount) {
    if (sectionName.isEmpty())
        return -1;
    const std::u16string wanted = sectionName.toStdU16String();
    for (std::size_t s = 0; s < outline.sections.size(); ++s) {
        if (outline.sections[s].name == wanted)
            return static_cast<std::int32_t>(s);
    }
    outline.sections.push_back({rowCount, 0, wanted});
    return static_cast<std::int32_t>(outline.sections.size() - 1);
}

} // namespace nirb::editor
