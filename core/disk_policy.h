#pragma once

#include <string>
#include <vector>

namespace nirb::core {

// What happened to an open file on disk, as its watch or a save found it.
enum class DiskEvent {
    Same,     // it holds what was read or last written
    Changed,  // it holds other bytes
    Deleted,  // it is gone
    BackSame, // it was gone and came back with the very bytes that were read
};

// Who asks: the editor's watch on its file, the editor's Save writing over it, or the field table's Save
// All writing its edits into it.
enum class DiskAsker { Watch, Save, SaveAll };

// The answers a question about a changed file offers.
enum class DiskAnswer {
    ReadAgain, // read the file again and lose the unsaved edits
    KeepMine,  // keep the edits; the change on disk is not asked about again
    Merge,     // apply the edits to the file as it is now (conflicts listed before anything changes)
    Replace,   // write over the change
    LeaveIt,   // write nothing
};

enum class DiskAction {
    Nothing,       // nothing to do
    ReloadQuietly, // read the file again without a word: nothing unsaved is lost
    Ask,           // ask, offering the decision's answers (the first is the default)
    Tell,          // say it once: the unit stays open and counts as changed, and Save writes the file again
    Refuse,        // write nothing over the change, and name the file
    Write,         // write as usual
};

struct DiskSituation {
    DiskEvent event = DiskEvent::Same;
    DiskAsker asker = DiskAsker::Watch;
    bool unsavedEdits = false;
    // Whether the edits can be merged into the file as it is now (a unit file's rows; not a weapon file).
    bool mergeable = false;
    // The user already chose to keep the edits over this very change (the watch does not ask again).
    bool keptOverThisChange = false;

    bool operator==(const DiskSituation&) const = default;
};

struct DiskDecision {
    DiskAction action = DiskAction::Nothing;
    std::vector<DiskAnswer> answers; // for Ask, in the order they are offered

    bool operator==(const DiskDecision&) const = default;
};

// The one rule for a file changed on disk under the editor or Save All: a change is read quietly when
// nothing would be lost, asked about when edits would be, never written over unasked; a deleted file is
// said, and the unit stays.
DiskDecision decideDiskChange(const DiskSituation& situation);

// "ask (read again, keep mine, merge)" and the like, for the log.
std::string describe(const DiskDecision& decision);
const char* nameOf(DiskEvent event);

} // namespace nirb::core
