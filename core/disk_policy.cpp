#include "core/disk_policy.h"

namespace nirb::core {

DiskDecision decideDiskChange(const DiskSituation& situation) {
    switch (situation.event) {
    case DiskEvent::Same:
        return {DiskAction::Nothing, {}};
    case DiskEvent::Deleted:
        // A save writes the file again; only the watch has something to say.
        if (situation.asker == DiskAsker::Watch)
            return {DiskAction::Tell, {}};
        return situation.asker == DiskAsker::Save ? DiskDecision{DiskAction::Write, {}}
                                                  : DiskDecision{DiskAction::Refuse, {}};
    case DiskEvent::BackSame:
        // The unit holds what the file holds again: only the edits, if any, count.
        return {DiskAction::Nothing, {}};
    case DiskEvent::Changed:
        break;
    }
    switch (situation.asker) {
    case DiskAsker::Watch:
        if (!situation.unsavedEdits)
            return {DiskAction::ReloadQuietly, {}};
        if (situation.keptOverThisChange)
            return {DiskAction::Nothing, {}};
        // Keeping the edits comes first: it is what Esc or the close box answer, and it loses nothing.
        if (situation.mergeable)
            return {DiskAction::Ask, {DiskAnswer::KeepMine, DiskAnswer::ReadAgain, DiskAnswer::Merge}};
        return {DiskAction::Ask, {DiskAnswer::KeepMine, DiskAnswer::ReadAgain}};
    case DiskAsker::Save:
        return {DiskAction::Ask, {DiskAnswer::LeaveIt, DiskAnswer::Replace}};
    case DiskAsker::SaveAll:
        // Save All never writes over a change; it can only bring its edits to the file as it is now.
        if (situation.mergeable)
            return {DiskAction::Ask, {DiskAnswer::LeaveIt, DiskAnswer::Merge}};
        return {DiskAction::Refuse, {}};
    }
    return {DiskAction::Nothing, {}};
}

namespace {

const char* nameOf(DiskAction action) {
    switch (action) {
    case DiskAction::Nothing:
        return "nothing";
    case DiskAction::ReloadQuietly:
        return "read again quietly";
    case DiskAction::Ask:
        return "ask";
    case DiskAction::Tell:
        return "tell";
    case DiskAction::Refuse:
        return "refuse";
    case DiskAction::Write:
        return "write";
    }
    return "";
}

const char* nameOf(DiskAnswer answer) {
    switch (answer) {
    case DiskAnswer::ReadAgain:
        return "read again";
    case DiskAnswer::KeepMine:
        return "keep mine";
    case DiskAnswer::Merge:
        return "merge";
    case DiskAnswer::Replace:
        return "replace";
    case DiskAnswer::LeaveIt:
        return "leave it";
    }
    return "";
}

} // namespace

std::string describe(const DiskDecision& decision) {
    std::string text = nameOf(decision.action);
    if (decision.answers.empty())
        return text;
    text += " (";
    for (std::size_t i = 0; i < decision.answers.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += nameOf(decision.answers[i]);
    }
    return text + ")";
}

const char* nameOf(DiskEvent event) {
    switch (event) {
    case DiskEvent::Same:
        return "same";
    case DiskEvent::Changed:
        return "changed";
    case DiskEvent::Deleted:
        return "deleted";
    case DiskEvent::BackSame:
        return "back with the same bytes";
    }
    return "";
}

} // namespace nirb::core
