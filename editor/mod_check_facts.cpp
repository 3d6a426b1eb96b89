#include "editor/mod_check_facts.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <filesystem>

namespace nirb::editor {

std::string ModCheckFacts::pathInMod(const QString& unitPath) const {
    std::error_code error;
    const std::filesystem::path unit =
        std::filesystem::absolute(QFile::encodeName(unitPath).toStdString(), error).lexically_normal();
    return unit.lexically_relative(root).generic_string();
}

std::string ModCheckFactsCache::rootOf(const QString& unitPath) {
    const QString folder = QFileInfo(unitPath).absolutePath();
    auto known = m_rootOfFolder.constFind(folder);
    if (known == m_rootOfFolder.constEnd())
        known = m_rootOfFolder.insert(folder, core::modRootOf(QFile::encodeName(unitPath).toStdString()));
    return *known;
}

std::shared_ptr<const ModCheckFacts> ModCheckFactsCache::read(const QString& unitPath,
                                                              const core::CheckConfig* config) {
    if (unitPath.isEmpty())
        return nullptr;
    const std::string root = rootOf(unitPath);
    if (root.empty())
        return nullptr;
    std::shared_ptr<const ModCheckFacts> facts;
    try {
        auto read = std::make_shared<ModCheckFacts>();
        read->root = root;
        read->references = core::readModReferences(root);
        read->identities = core::readModUnitIdentities(root, config);
        facts = std::move(read);
    } catch (const std::exception&) {
        // Running out of memory, or a folder that fails while it is listed, only costs these checks: the
        // unit itself still opens.
    }
    m_byRoot[root] = facts;
    return facts;
}

std::shared_ptr<const ModCheckFacts> ModCheckFactsCache::of(const QString& unitPath,
                                                            const core::CheckConfig* config) {
    // A unit of no mod has no root among those read: read() then answers nothing.
    if (!unitPath.isEmpty()) {
        if (const auto known = m_byRoot.find(rootOf(unitPath)); known != m_byRoot.end())
            return known->second;
    }
    return read(unitPath, config);
}

} // namespace nirb::editor
