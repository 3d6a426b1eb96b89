#pragma once

#include <QLoggingCategory>

// What the program can tell of its own work, for a user's report: off but for warnings unless asked for,
// as in QT_LOGGING_RULES="nirb.*=true" nirb tank.fbi 2> report.txt
namespace nirb::forms {

// Files watched on disk: what changed, and what the editor did about it.
Q_DECLARE_LOGGING_CATEGORY(logDiskWatch)
// Files saved: which, how many bytes, and why a save failed.
Q_DECLARE_LOGGING_CATEGORY(logSaving)
// Commands ended because memory ran out, and what was made whole again afterwards.
Q_DECLARE_LOGGING_CATEGORY(logOutOfMemory)

} // namespace nirb::forms
