#pragma once

#include "core/check_config.h"
#include "core/mod_references.h"
#include "core/unit_identities.h"

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <string>

namespace nirb::editor {

// What the check of an open unit needs of its mod beyond its weapons: the names the mod's other folders
// define (features, sound categories, movement classes, models, pictures) and the names and numbers of its
// units, as the command-line check of the mod's folder finds them.
struct ModCheckFacts {
    std::string root; // the mod's folder (core::modRootOf)
    core::ModReferences references;
    core::ModUnitIdentities identities;

    // The path of the unit at unitPath as the check of the mod's folder names it: below the mod's folder.
    std::string pathInMod(const QString& unitPath) const;
};

// The facts of each mod the window opened a unit of. The window does not watch the mod's other folders:
// they are read again each time a unit of the mod is opened (read), and a save or an edit looks them up as
// they were (of), so that no keystroke and no save reads the mod.
class ModCheckFactsCache {
public:
    // The facts of the mod of the unit at unitPath, read now; nullptr for a unit of no mod, or when the mod
    // could not be read (no memory for it).
    std::shared_ptr<const ModCheckFacts> read(const QString& unitPath, const core::CheckConfig* config);
    // The facts as last read for the mod of unitPath, read now when they never were.
    std::shared_ptr<const ModCheckFacts> of(const QString& unitPath, const core::CheckConfig* config);

private:
    // The mod's folder of the unit at unitPath, looked up once per folder of units; empty for none.
    std::string rootOf(const QString& unitPath);

    QHash<QString, std::string> m_rootOfFolder;
    std::map<std::string, std::shared_ptr<const ModCheckFacts>> m_byRoot;
};

} // namespace nirb::editor
