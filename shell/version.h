#pragma once

#include <QString>

namespace nirb::shell {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline const QString kVersionComments = QStringLiteral("Build 103");

// "Version 1.0"
inline QString versionText() {
    return QStringLiteral("Version %1.%2").arg(kVersionMajor).arg(kVersionMinor);
}

// "Version 1.0 (Build 103)"
inline QString versionTextWithComments() {
    return versionText() + QStringLiteral(" (") + kVersionComments + QStringLiteral(")");
}

} // namespace nirb::shell
