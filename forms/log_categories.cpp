#include "forms/log_categories.h"

namespace nirb::forms {

Q_LOGGING_CATEGORY(logDiskWatch, "nirb.disk", QtWarningMsg)
Q_LOGGING_CATEGORY(logSaving, "nirb.save", QtWarningMsg)
Q_LOGGING_CATEGORY(logOutOfMemory, "nirb.memory", QtWarningMsg)

} // namespace nirb::forms
